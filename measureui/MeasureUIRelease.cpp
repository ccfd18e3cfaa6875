// Moves and releases on the live image: the window drag, the window and
// object tool runs on release, the calibration points and the gauging tools.

#include "measureui/MeasureUI.h"
#include "measureui/ToolResults.h"

#include "document/GeometricSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "program/MeasuringProgram.h"
#include "platform/win/WinApi.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns mouse moves and releases on the live image into measurements. A move updates the drag
// corner or the active tool's handles; the release runs either the window tool between the press
// and release points or the active gauging tool. A result becomes a calibration pair, or goes into
// the document. While a program is taught, the matching step is recorded after the element has
// joined, so both paths compare the element count before and after. The press point, the drag
// point and the current tool kind are shared state that recording reads back.
void TMeasureUI::RawImageMouseMove(int x, int y, TShiftState shift)
{
    const bool shiftKey = ShiftKeyDown();
    if (shiftKey && shift.Contains(ssLeft))
        Measure.SetObjectPoint(x, y);
    if (!bImageToolArmed || bGeometryToolArmed || shiftKey)
        return;
    // An automatic or gauging tool takes the move for itself, so the window's drag corner stays
    // where it was.
    if (Measure.AutoMode || Measure.MlToolActive) {
        Measure.MouseMove(x, y);
    } else if (bMouseDown && shift.Contains(ssLeft) && Measure.BinarizeMode) {
        if (RawImage) {
            // The clamped values replace x and y, so the rectangle tool further down gets them
            // too.
            x = std::min(x, RawImage->Width());
            y = std::min(y, RawImage->Height());
        }
        DragPoint = TPoint(x, y);
    }
    if (RectToolState == 1)
        RectTool.MoveHandle(x, y);
    else if (RectToolState == 2)
        RectTool.MouseMove(x, y);
    if (Measure.AutoMode && Measure.ShowDetectArea && IsAutoKind(Measure.ToolKind))
        DrawDetectSquare(x, y, Measure.DetectPixels);
}

// Reads the stage position before the guards, so a release that is otherwise ignored still does
// this. Window tools need a press that was seen here, while the gauging tools get the release of
// either button without one.
void TMeasureUI::RawImageMouseUp(int x, int y, TShiftState, TMouseButton button)
{
    ReadStagePosition();
    if (!bImageToolArmed || bGeometryToolArmed || ShiftKeyDown())
        return;
    if (Measure.AutoMode)
        Measure.EndDrag();
    RectTool.ReleaseHandle();
    if (bMouseDown) {
        bMouseDown = false;
        // Drag length is the sum of both axis distances: a press at (100, 50) released at (130,
        // 40) gives 30 + 10 = 40.
        const int d = std::abs(MouseDownPoint.x - x) + std::abs(MouseDownPoint.y - y);
        if (Measure.BinarizeMode)
            WindowRelease(x, y, d);
    }
    if (Measure.MlToolActive)
        GaugingToolRelease(x, y, button);
}

// Runs the window tool from MouseDownPoint to (x, y), so the caller must have set the press point
// first. A replay calls it as well, with the stored rectangle in place of a real drag.
void TMeasureUI::WindowRelease(int x, int y, int dragLength)
{
    const int kind = Measure.ToolKind;
    if (!IsWindowKind(kind) || kind == NoWindowToolKind)
        return;
    // These four shapes need a real drag. Leaving before the clearing below keeps the previous
    // results after a mere click; the point and object tools go on with length 0.
    if ((kind == LineInRectangleKind || kind == ArcInRectangleKind || kind == CircleInRectangleKind ||
         kind == EllipseInRectangleKind) &&
        dragLength <= 0)
        return;
    // Clearing comes before the frame test, so without a frame the list stays empty instead of
    // showing the results of an older window.
    switch (kind) {
    case PointInRectangleKind: case ObjectOfPointKind: Measure.PointResults.clear(); break;
    case LineInRectangleKind: case ObjectOfLineKind: Measure.LineResults.clear(); break;
    case ArcInRectangleKind: Measure.ArcResults.clear(); break;
    case CircleInRectangleKind: case ObjectOfCircleKind: Measure.CircleResults.clear(); break;
    case EllipseInRectangleKind: case ObjectOfEllipseKind: Measure.EllipseResults.clear(); break;
    default: break;
    }
    DragPoint = TPoint(x, y);
    if (!ColorFrame)
        return;
    Measure.SetToolOption(GrayThresholdMode);
    // BinarizeWindow is given no rectangle, so the window has to be set before it, and the tool
    // runs last on the binarized result.
    Measure.SetWindow(MouseDownPoint, DragPoint);
    Measure.BinarizeWindow(*ColorFrame, bBlackWhiteExchange);
    Measure.RunTool();
    // No circle or several count as a failed measurement. This is set ahead of the calibration
    // exits, so it is up to date there too.
    if (kind == ObjectOfCircleKind && Document)
        Document->bLastMeasureOk = Measure.CircleResults.size() == 1;

    // While calibrating, circles and ellipses end here as calibration pairs; points, lines and
    // arcs still go on to the document.
    if (Calibrate && (kind == CircleInRectangleKind || kind == EllipseInRectangleKind || kind == ObjectOfCircleKind ||
                      kind == ObjectOfEllipseKind) &&
        Calibrate->Calibrating) {
        TakeCalibrationPoint();
        return;
    }
    // The lens-centre and ratio calibrations take the circles themselves;
    // nothing of theirs goes into the document.
    if (Calibrate && kind == ObjectOfCircleKind && Calibrate->LensCenterCalibrating) {
        LensCentreRelease();
        return;
    }
    if (Calibrate && kind == ObjectOfCircleKind && Calibrate->RatioCalibrating) {
        RatioRelease();
        return;
    }

    // A step repeats one element. While teaching, a window that found
    // several adds none of them: they would join the document without a
    // step of their own, and every later reference of the program would
    // name the wrong element.
    if (RecordingSteps() && WindowResultCount(kind) > 1) {
        Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
        return;
    }

    const size_t before = Document ? Document->Elements.size() : 0;
    // The object tools of points, lines, circles and ellipses add what the
    // window tools of the same shapes add, except that only the object
    // tool's ellipses are converted to machine coordinates.
    switch (kind) {
    case PointInRectangleKind:
    case LineInRectangleKind:
    case ArcInRectangleKind:
    case CircleInRectangleKind:
    case EllipseInRectangleKind:
        AddToolResultsToDocument(*this, kind, false);
        break;
    case ObjectOfPointKind: AddToolResultsToDocument(*this, PointInRectangleKind, false); break;
    case ObjectOfLineKind: AddToolResultsToDocument(*this, LineInRectangleKind, false); break;
    case ObjectOfCircleKind: AddToolResultsToDocument(*this, CircleInRectangleKind, false); break;
    case ObjectOfEllipseKind: AddToolResultsToDocument(*this, EllipseInRectangleKind, true); break;
    case ObjectOfCentroidKind:
        // The conversion works in place, so CentroidPoint itself holds machine coordinates
        // afterwards; without a calibration it is added as measured.
        if (Calibrate)
            Calibrate->ImageToMachine(Measure.CentroidPoint);
        AddElementToDocument(Measure.CentroidPoint);
        break;
    default: break;
    }
    // A run that added nothing leaves no step, which keeps steps and elements matched one to one.
    if (Document && Document->Elements.size() > before)
        RecordWindowStep(kind);
}

void TMeasureUI::RecordWindowStep(int kind)
{
    // Op codes of the window kinds, indexed by kind (NoWindowToolKind has no
    // window).
    static constexpr uint16_t Ops[LastWindowKind + 1] = {
        OpNone,           OpRectSelectPoint, OpRectSelectLine, OpRectSelectArc,
        OpNone,           OpRectSelectCircle, OpRectSelectEllipse, OpObjectPoint,
        OpObjectLine,     OpObjectCircle,     OpObjectEllipse,     OpRectSelectCentroid};
    // The kind test stands before the table lookup because the kind is used as the index.
    if (!RecordingSteps() || !IsWindowKind(kind) || Ops[kind] == OpNone)
        return;
    // The alternate variants collect several windows into one element.
    if (kind <= LastRectangleKind && Measure.AlternateVariant)
        return;
    TAutoMethodInspection step = ImageStep(Ops[kind], PressStage());
    // Works on copies, so ordering the corners leaves the press and drag points as they were.
    TPoint a = MouseDownPoint;
    TPoint b = DragPoint;
    NormaliseCorners(a, b);
    step.PixelRect = TRect(a.x, a.y, b.x, b.y);
    // A click window of one pixel also keeps where it lies on the machine.
    if (Ops[kind] <= OpRectSelectArc && b.x - a.x <= 1 && b.y - a.y <= 1) {
        step.ImagePoint1 = TImgPoint(a.x, a.y);
        step.ImagePoint2 = TImgPoint(b.x, b.y);
        if (Calibrate) {
            Calibrate->ImageToMachine(step.ImagePoint1);
            Calibrate->ImageToMachine(step.ImagePoint2);
        }
    }
    RecordImageStep(step);
}

// Pairs the pixel centre of the first circle or ellipse found with the stage position. Calibrate
// must be set, which the caller has checked; if nothing was found, no pair is added.
void TMeasureUI::TakeCalibrationPoint()
{
    const int kind = Measure.ToolKind;
    const TImgPoint* centre = nullptr;
    if ((kind == CircleInRectangleKind || kind == ObjectOfCircleKind) && !Measure.CircleResults.empty())
        centre = &Measure.CircleResults.front().Centre;
    else if ((kind == EllipseInRectangleKind || kind == ObjectOfEllipseKind) && !Measure.EllipseResults.empty())
        centre = &Measure.EllipseResults.front().Centre;
    if (!centre)
        return;
    // The copy keeps its pixel position while X and Y are replaced by the stage's, and the
    // measured result stays unchanged.
    TImgPoint pair = *centre;
    pair.X = Calibrate->StagePosition.X;
    pair.Y = Calibrate->StagePosition.Y;
    Calibrate->CalibrationPoints.push_back(pair);
}

// Hands the release to the gauging tool and adds its result when MouseUp reports true. A replay
// comes through here too, with a right-button release at the first handle.
void TMeasureUI::GaugingToolRelease(int x, int y, TMouseButton button)
{
    MLMeasureTool* tool = Measure.GaugingTool(Measure.ToolKind);
    if (!tool)
        return;
    const size_t before = Document ? Document->Elements.size() : 0;
    if (tool->MouseUp(x, y, static_cast<BYTE>(button)))
        AddElementToDocument(tool->Result());
    if (Document && Document->Elements.size() > before)
        RecordGaugingStep(Measure.ToolKind);
}

// Orders two opposite corners in place and cuts the low one at zero: (80, 60) and (20, -5) become
// (20, 0) and (80, 60).
void TMeasureUI::NormaliseCorners(TPoint& a, TPoint& b)
{
    const TPoint low(std::max(0, std::min(a.x, b.x)), std::max(0, std::min(a.y, b.y)));
    const TPoint high(std::max(a.x, b.x), std::max(a.y, b.y));
    a = low;
    b = high;
}

void TMeasureUI::DrawDetectSquare(int x, int y, int halfSize)
{
    if (!RawImage)
        return;
    TCanvas* canvas = RawImage->Canvas();
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(TColor(0x00FFFF));  // yellow
    // A clear brush leaves the image visible inside the square.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(x - halfSize, y - halfSize, x + halfSize, y + halfSize);
}

void TMeasureUI::DrawCrossMark(int halfSize, TColor colour, TImgPoint point)
{
    // A negative pixel position draws no mark.
    if (!RawImage || point.PixelX < 0.0 || point.PixelY < 0.0)
        return;
    const auto round = [](double v) {
        // An exact half rounds down: 10.5 gives 10 and 10.6 gives 11.
        const double whole = std::floor(v);
        return static_cast<int>(whole) + (v - whole > 0.5 ? 1 : 0);
    };
    const int x = round(point.PixelX);
    const int y = round(point.PixelY);
    TCanvas* canvas = RawImage->Canvas();
    canvas->Pen()->SetColor(colour);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Brush()->SetStyle(bsClear);
    canvas->MoveTo(x - halfSize, y);
    canvas->LineTo(x + halfSize, y);
    canvas->MoveTo(x, y - halfSize);
    canvas->LineTo(x, y + halfSize);
}
