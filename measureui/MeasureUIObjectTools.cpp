// The object tools with a clicked outline and the rectangle tool on the
// measuring-window overlay.

#include "measureui/MeasureUI.h"
#include "measureui/OutlineMask.h"
#include "measureui/ToolResults.h"

#include "document/GeometricSet.h"
#include "imaging/QevImage.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cstdlib>

// Turns mouse clicks on the overlay into measured elements, by two separate ways. ObjectToolClick
// gathers outline corners with the left button; the right button masks the camera frame with them,
// binarizes it, runs the selected tool and adds its results to the document. PolygonCount carries
// the outline from press to press, and refused presses leave it as it is. RectToolClick lets the
// user drag handles of an overlay figure, and the right button turns the figure into a circle or a
// rectangle, converted to machine coordinates when a calibration exists.
void TMeasureUI::ObjectToolClick(int x, int y, TShiftState, TMouseButton button, TImgPoint)
{
    if (!Measure.UseMask)
        return;
    if (button == mbLeft) {
        if (ShiftKeyDown())
            return;
        if (PolygonCount >= MaxPolygonPoints) {
            Application->MessageBox(VmMessage->CalibrationResultTexts[2], VmMessage->EditionCaption, MB_OK);
            return;
        }
        PolygonPoints[static_cast<size_t>(PolygonCount)] = TPoint(x, y);
        ++PolygonCount;
        return;
    }
    if (button != mbRight)
        return;
    if (PolygonCount < 3) {
        Application->MessageBox(VmMessage->CalibrationResultTexts[3], VmMessage->EditionCaption, MB_OK);
        return;
    }
    // Without a camera frame there is nothing to measure; the corners stay.
    if (!ColorFrame || ColorFrame->GetWidth() <= 0 || ColorFrame->GetHeight() <= 0)
        return;

    const int corners = PolygonCount;
    int minX = PolygonPoints[0].x, maxX = minX, minY = PolygonPoints[0].y, maxY = minY;
    double sumX = 0.0, sumY = 0.0;
    for (int i = 0; i < corners; ++i) {
        const TPoint& p = PolygonPoints[static_cast<size_t>(i)];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        sumX += p.x;
        sumY += p.y;
    }
    // The seed point of the fill goes into the spare entry behind the corners.
    PolygonPoints[static_cast<size_t>(corners)] =
        TPoint(static_cast<int>(sumX / corners), static_cast<int>(sumY / corners));
    // The seed now counts as an entry, so PolygonPoints needs room for MaxPolygonPoints + 1.
    // Corners (10,10), (20,10) and (10,30) give the seed (13,16), the fractions being cut off.
    ++PolygonCount;

    // A margin of three pixels around the outline, held at the image edge: a minX of 2 gives 0,
    // not -1.
    const TPoint a(std::max(0, minX - 3), std::max(0, minY - 3));
    const TPoint b(maxX + 3, maxY + 3);

    ColorToGray(*ColorFrame, WorkImage);
    QevImageBW8 mask;
    mask.Resize(WorkImage.GetWidth(), WorkImage.GetHeight());
    {
        QevImage operation;
        operation.Fill(&mask, 255);
    }
    // Image and mask are cut with the same corners and seed, so that they agree pixel for pixel.
    ApplyOutlineMask(WorkImage, PolygonPoints.data(), PolygonCount);
    ApplyOutlineMask(mask, PolygonPoints.data(), PolygonCount);
    Measure.CopyBinaryImage(mask);
    Measure.SetWindow(a, b);
    Measure.BinarizeImage(WorkImage, bBlackWhiteExchange);
    // RunTool takes no arguments and works on what Measure holds, so the mask, window and
    // binarized image must be set first.
    Measure.RunTool();

    AddToolResultsToDocument(*this, Measure.ToolKind, true);
    PolygonCount = 0;
}

void TMeasureUI::RectToolClick(int x, int y, TMouseButton button, TImgPoint stage)
{
    // State 1 ends as a circle, state 2 as a rectangle; in other states the overlay takes no
    // presses.
    if (RectToolState != 1 && RectToolState != 2)
        return;
    RectTool.HitTestHandle1(x, y);
    RectTool.HitTestHandle5(x, y);
    RectTool.HitTestHandle6(x, y);
    RectTool.HitTestHandle2(x, y);
    RectTool.HitTestHandle3(x, y);
    RectTool.HitTestHandle4(x, y);
    if (button != mbRight)
        return;
    RectTool.ReleaseHandle();
    const size_t before = Document ? Document->Elements.size() : 0;
    if (RectToolState == 1) {
        TImgCircle circle;
        double cx = 0.0, cy = 0.0, r = 0.0;
        RectTool.GetCircle(cx, cy, r);
        circle.Centre.PixelX = cx;
        circle.Centre.PixelY = cy;
        circle.PixelRadius = r;
        if (Calibrate)
            Calibrate->CircleToMachine(circle);
        // Must follow CircleToMachine, which supplies Radius. A drawn circle has no scatter, so
        // both distances equal the radius and the deviation is zero.
        circle.MaxDistance = circle.Radius;
        circle.MinDistance = circle.Radius;
        circle.Deviation = 0.0;
        AddElementToDocument(circle);
    } else {
        TImgRect rect = RectFromOverlay();
        if (Calibrate)
            Calibrate->RectToMachine(rect);
        AddElementToDocument(rect);
    }
    // A step is recorded only if the element count rose, so a rejected element leaves none.
    if (Document && Document->Elements.size() > before)
        RecordMatchStep(x, y, stage);
}

TImgRect TMeasureUI::RectFromOverlay() const
{
    TImgRect rect;
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0, halfWidth = 0.0, length = 0.0;
    RectTool.GetControlPoints(ax, ay, bx, by, halfWidth, length);
    TImgPoint corners[4];
    TImgPoint first, second;
    RectTool.GetResultElements(corners, first, second);
    for (size_t i = 0; i < 4; ++i) {
        rect.FitPoints[i].PixelX = corners[i].PixelX;
        rect.FitPoints[i].PixelY = corners[i].PixelY;
        rect.Corners[i].PixelX = corners[i].PixelX;
        rect.Corners[i].PixelY = corners[i].PixelY;
        // The fifth point ends as the fourth corner.
        rect.FitPoints[4].PixelX = corners[i].PixelX;
        rect.FitPoints[4].PixelY = corners[i].PixelY;
    }
    // Still in pixels; the caller converts. A half width of 4 gives a Width of 8, while the length
    // is taken as it is.
    rect.Width = halfWidth * 2.0;
    rect.Height = length;
    return rect;
}
