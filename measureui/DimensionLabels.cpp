// Circles, lines, arcs and ellipses on the live image with their dimension
// (radius, length, radius and sweep, first semi-axis) when flagged, and the
// red marks of the characteristic points near the cursor.

#include "measureui/MeasureUI.h"
#include "measureui/OverlaySupport.h"

#include "document/GeometricSet.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/TextHelpers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>

using namespace overlay;

namespace {

constexpr int LabelHeight = 20;

// Escapements of the labels, tenths of a degree.
constexpr int CircleRadiusEscapement = 450;
int LineEscapement(double degrees) { return Trunc(10.0 * degrees); }
int ArcRadiusEscapement(double start) { return Trunc(10.0 * start); }
int ArcSweepEscapement(double middle) { return Trunc(10.0 * (middle - 90.0)); }

// Colours of the element strokes.
constexpr TColor CircleOutline = clGreen;
constexpr TColor LineOutline = clBlue;
constexpr TColor ArcOutline = clAqua;
constexpr TColor EllipseOutline = clYellow;
constexpr TColor MarkColour = clRed;

}  // namespace

// Marks of the characteristic points near the cursor. The snap of the
// element gives the first candidate within the pick distance; the width
// becomes 1 once a snapped point has been marked.
class TCursorMarks {
public:
    TCursorMarks(TMeasureUI& ui, int& width, bool snapped, const TImgPoint& found)
        : ui_(ui), width_(width), snapped_(snapped), found_(found)
    {
    }
    // Marked only when it is the point the cursor snapped to.
    void OnSnap(TImgPoint p)
    {
        if (snapped_ && found_ == p)
            Mark(p, true);
    }
    // Marked when nothing snapped, or when it is the snapped point.
    void UnlessOther(TImgPoint p)
    {
        if (!snapped_)
            Mark(p, false);
        else if (found_ == p)
            Mark(p, true);
    }

private:
    void Mark(TImgPoint& p, bool narrow)
    {
        ui_.Calibrate->MachineToImage(p);
        ui_.DrawPointMark(width_, p);
        if (narrow) {
            width_ = 1;
            ui_.RawImage->Canvas()->Pen()->SetWidth(1);
        }
    }
    TMeasureUI& ui_;
    int& width_;
    bool snapped_;
    TImgPoint found_;
};

void TMeasureUI::DrawCircleDimension(int width, TImgCircle circle)
{
    if (!RawImage || !Calibrate)
        return;
    TCanvas* canvas = RawImage->Canvas();
    SetOverlayPen(RawImage, width, MarkColour);
    if (Calibrate->Calibrating || Calibrate->RatioCalibrating) {
        canvas->Pen()->SetColor(CircleOutline);
        TraceCalibrationCircle(*this, canvas, circle);
    } else {
        Calibrate->CircleToImage(circle);
        TImgPoint found;
        const bool snapped = SnapToCircleCenter(CursorPoint, circle, found);
        TCursorMarks marks(*this, width, snapped, found);
        marks.OnSnap(circle.Centre);
        canvas->Pen()->SetColor(CircleOutline);
        if (!TraceCircle(*this, canvas, circle))
            return;
    }
    canvas->Pen()->SetColor(MarkColour);
    Cross(canvas, Trunc(circle.Centre.PixelX), Trunc(circle.Centre.PixelY), 3);

    if (circle.State) {
        canvas->Pen()->SetColor(CircleOutline);
        const double r = circle.Radius;
        const TImgPoint& c = circle.Centre;
        const TImgPoint p45 = MachineImgPoint(c.X + r * std::cos(0.78539815), c.Y + r * std::sin(0.78539815));
        TImgLine radius;
        radius.Start = c;
        radius.End = p45;
        radius.Length = r;
        DrawSingleArrow(radius, ArrowSize);
        SetLabelFont(canvas, LabelHeight, CircleRadiusEscapement);
        canvas->Pen()->SetWidth(1);
        TImgPoint m = MachineImgPoint((c.X + p45.X) / 2.0, (c.Y + p45.Y) / 2.0);
        Calibrate->MachineToImage(m);
        if (IsInsideImage(m)) {
            canvas->Font()->SetColor(MarkColour);
            canvas->TextOut(Trunc(m.PixelX), Trunc(m.PixelY), LengthText("R=", r, Document && Document->InchFlag));
        }
    }
    if (circle.Centre.State && IsInsideImage(circle.Centre))
        DrawPointLabel(circle.Centre);
}

bool TMeasureUI::IsCircleOffPicture(const TImgCircle& circle) const
{
    if (!RawImage || !Calibrate || circle.State || circle.Centre.State)
        return false;
    const TCalibrate& c = *Calibrate;
    if (c.Calibrating || c.RatioCalibrating || c.Method != TCalibrate::MethodLinear)
        return false;
    const double* a = c.CoeffLinear.Data;
    if (a[0] * a[4] - a[1] * a[3] == 0.0)
        return false;
    const double r = circle.Radius;
    // The margin also covers the rounding of the mapping, which grows with
    // the size of the terms it cancels (far off the stage's origin) and with
    // the zoom correction's scaling.
    const double p = std::fabs(circle.Centre.X - (c.StagePosition.X - c.InitialPoint.X)) + r + std::fabs(a[2]);
    const double q = std::fabs(circle.Centre.Y - (c.StagePosition.Y - c.InitialPoint.Y)) + r + std::fabs(a[5]);
    const double zoom = c.Rc != 0.0 ? std::max(1.0, std::fabs(c.CurrentZoomStep.Ratio / c.Rc)) : 1.0;
    const double rounding =
        1e-9 * zoom * (p * (std::fabs(a[3]) + std::fabs(a[4])) + q * (std::fabs(a[0]) + std::fabs(a[1]))) /
        std::fabs(a[0] * a[4] - a[1] * a[3]);
    if (!std::isfinite(rounding))
        return false;
    const double w = RawImage->Width(), h = RawImage->Height(), m = OffPictureMargin + rounding;
    overlay::TPixelMapper map(c);
    const TImgPoint& at = map.At;
    // A centre on the picture lies inside the box of the mapped corners (the
    // mapping is affine), so that box reaches the picture: most circles of a
    // frame are told at the cost of one mapping.
    map(circle.Centre.X, circle.Centre.Y);
    if (rounding < 1.0 && at.PixelX >= 0.0 && at.PixelX <= w && at.PixelY >= 0.0 && at.PixelY <= h)
        return false;
    // The mapped corners lie within r times the mapping's column sums (the
    // zoom correction scales them by at most zoom) of the mapped centre: a
    // centre that far past a side, with the rounding to spare, has the box
    // of the corners past it as well, which the corners need not tell.
    const double det = std::fabs(a[0] * a[4] - a[1] * a[3]);
    const double reachX = zoom * r * (std::fabs(a[4]) + std::fabs(a[1])) / det + rounding;
    const double reachY = zoom * r * (std::fabs(a[3]) + std::fabs(a[0])) / det + rounding;
    const bool beyond = rounding < 1.0 && std::isfinite(at.PixelX) && std::isfinite(at.PixelY) && reachX < 1e12 &&
                        reachY < 1e12 &&
                        (at.PixelX + reachX < -m || at.PixelX - reachX > w + m || at.PixelY + reachY < -m ||
                         at.PixelY - reachY > h + m);
    if (!beyond) {
        // The traced points lie in the square of side 2r about the centre; a
        // linear calibration (with or without the zoom correction) maps it
        // onto the parallelogram of its mapped corners.
        double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
        for (const double dx : {-r, r})
            for (const double dy : {-r, r}) {
                map(circle.Centre.X + dx, circle.Centre.Y + dy);
                if (!std::isfinite(at.PixelX) || !std::isfinite(at.PixelY))
                    return false;
                left = std::min(left, at.PixelX);
                right = std::max(right, at.PixelX);
                top = std::min(top, at.PixelY);
                bottom = std::max(bottom, at.PixelY);
            }
        if (!(right < -m || left > w + m || bottom < -m || top > h + m))
            return false;
    }
    // A segment-length guard that stops the outline also stops the centre's
    // cross, and a cursor mark may reach the picture: both are left to the
    // drawing.
    const double len = c.PixelLengthToMachine(VsDist);
    if (std::fabs(len - r) <= 1e-6 || r <= 1e-6 || len <= 1e-6)
        return false;
    TImgPoint found;
    return !SnapToCircleCenter(CursorPoint, circle, found);
}

void TMeasureUI::DrawCircleOffPicture(int liveWidth, TColor mapColour, int mapWidth, TImgCircle circle)
{
    SetOverlayPen(RawImage, liveWidth, MarkColour);
    Calibrate->MachineToImage(circle.Centre);
    Cross(RawImage->Canvas(), Trunc(circle.Centre.PixelX), Trunc(circle.Centre.PixelY), 3);
    // The trace DrawImgCircle would replay: no segment reached the picture.
    TracedCircle.Held = TracedCircle.Keeping;
    TracedCircle.Drawn = true;
    TracedCircle.Segments.clear();
    if (PlotImage)
        SetOverlayPen(PlotImage, mapWidth, mapColour);
}

void TMeasureUI::DrawLineDimension(int width, TImgLine line)
{
    if (!RawImage || !Calibrate)
        return;
    TCanvas* canvas = RawImage->Canvas();
    SetOverlayPen(RawImage, width, LineOutline);
    Calibrate->LineToImage(line);
    TImgPoint s = line.Start, e = line.End;
    const TImgPoint middle = (s + e) / 2.0;
    {
        TImgPoint found;
        const bool snapped = SnapToLinePoint(CursorPoint, line, found);
        TCursorMarks marks(*this, width, snapped, found);
        marks.OnSnap(middle);
        marks.OnSnap(s);
        marks.OnSnap(e);
    }
    if (line.State) {
        const double degrees = VectorAngle(e.X - s.X, e.Y - s.Y) * 0.31830989161357204 * 180.0;
        SetLabelFont(canvas, LabelHeight, LineEscapement(degrees));
        TImgPoint anchor = MachineImgPoint((s.X + e.X) / 2.0, (s.Y + e.Y) / 2.0);
        Calibrate->MachineToImage(anchor);
        canvas->Font()->SetColor(MarkColour);
        canvas->TextOut(Trunc(anchor.PixelX), Trunc(anchor.PixelY),
                        LengthText("D=", line.Length, Document && Document->InchFlag));
        DrawDoubleArrow(line, ArrowSize);
    } else {
        canvas->Pen()->SetColor(LineOutline);
        canvas->MoveTo(Round(s.PixelX), Round(s.PixelY));
        canvas->LineTo(Round(e.PixelX), Round(e.PixelY));
        DrawPointMark(1, s);
        DrawPointMark(1, e);
    }
    if (s.State)
        DrawPointLabel(s);
    if (e.State)
        DrawPointLabel(e);
}

void TMeasureUI::DrawArcDimension(int width, TImgArc arc)
{
    if (!RawImage || !Calibrate)
        return;
    TCanvas* canvas = RawImage->Canvas();
    SetOverlayPen(RawImage, width, canvas->Pen()->Color());
    Calibrate->ArcToImage(arc);
    {
        TImgPoint found;
        const bool snapped = SnapToArcPoint(CursorPoint, arc, found);
        TCursorMarks marks(*this, width, snapped, found);
        marks.UnlessOther(arc.Centre);
        marks.UnlessOther(arc.Point1);
        marks.UnlessOther(arc.Point2);
    }
    canvas->Pen()->SetColor(ArcOutline);
    if (!TraceArc(*this, canvas, arc))
        return;
    canvas->Pen()->SetColor(MarkColour);
    for (TImgPoint p : {arc.Point1, arc.Point2, arc.Centre}) {
        Calibrate->MachineToImage(p);
        if (IsInsideImage(p))
            Cross(canvas, Round(p.PixelX), Round(p.PixelY), 3);
    }
    if (arc.State) {
        const double r = arc.Radius;
        const TImgPoint& c = arc.Centre;
        const double s = arc.StartAngle * (1.0 / 180.0) * Pi;
        TImgLine radius;
        radius.Start = c;
        radius.End = MachineImgPoint(c.X + r * std::cos(s), c.Y + r * std::sin(s));
        radius.Length = r;
        DrawSingleArrow(radius, ArrowSize);

        SetLabelFont(canvas, LabelHeight, ArcRadiusEscapement(arc.StartAngle));
        canvas->Font()->SetColor(MarkColour);
        canvas->TextOut(Trunc(c.PixelX), Trunc(c.PixelY), LengthText("R=", r, Document && Document->InchFlag));

        // The middle of the swept angle: also the right side for an arc
        // whose folded end angle lies below its start angle.
        const double middle = arc.StartAngle + arc.Span * 0.5;
        const double m = middle * (1.0 / 180.0) * Pi;
        TImgPoint q = MachineImgPoint(c.X + r * std::cos(m), c.Y + r * std::sin(m));
        Calibrate->MachineToImage(q);
        SetLabelFont(canvas, LabelHeight, ArcSweepEscapement(middle));
        canvas->Font()->SetColor(MarkColour);
        const AnsiString sweep =
            StripPadding(FormatPaddedNumber(static_cast<float>(arc.Span), VmMessage->DroFormat) + "'") + "'";
        canvas->TextOut(Trunc(q.PixelX), Trunc(q.PixelY), sweep);
    }
    if (arc.Centre.State && IsInsideImage(arc.Centre))
        DrawPointLabel(arc.Centre);
}

void TMeasureUI::DrawEllipseDimension(int width, TImgEllipse ellipse)
{
    if (!RawImage || !Calibrate)
        return;
    TCanvas* canvas = RawImage->Canvas();
    SetOverlayPen(RawImage, width, MarkColour);
    {
        TImgPoint found;
        const bool snapped = SnapToEllipsePoint(CursorPoint, ellipse, found);
        TCursorMarks marks(*this, width, snapped, found);
        marks.OnSnap(ellipse.Centre);
        for (const TImgPoint& end : ellipse.AxisPoints)
            marks.UnlessOther(end);
    }
    canvas->Pen()->SetColor(EllipseOutline);
    if (!TraceEllipse(*this, canvas, ellipse))
        return;
    TImgPoint& c = ellipse.Centre;
    Calibrate->MachineToImage(c);
    if (IsInsideImage(c)) {
        canvas->Pen()->SetColor(MarkColour);
        Cross(canvas, Trunc(c.PixelX), Trunc(c.PixelY), 3);
    }
    if (ellipse.State) {
        canvas->Pen()->SetWidth(1);
        if (IsInsideImage(c)) {
            canvas->Font()->SetColor(MarkColour);
            canvas->TextOut(Trunc(c.PixelX), Trunc(c.PixelY), FloatToStr(ellipse.SemiAxisA));
        }
    }
    if (c.State && IsInsideImage(c))
        DrawPointLabel(c);
}
