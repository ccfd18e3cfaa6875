// The drawing primitives of the overlay: crosses, point marks and labels,
// lines, rectangles, circles, arcs, ellipses, B-splines and point groups, each
// converted from machine coordinates to pixels at drawing time.

#include "measureui/MeasureUI.h"
#include "measureui/OverlaySupport.h"

#include "document/GeometricSet.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/Point2D.h"
#include "geometry/TextHelpers.h"
#include "imaging/MLMeasureTool.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Gdi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace overlay {

namespace {
// Far enough out that every drawing is clipped away, near enough that a cross
// arm or an arrowhead added to it stays an int.
constexpr int Limit = 1 << 30;
// Clamps to plus or minus 2^30, about half the int range, so a coordinate at the edge can still
// take the 3 pixels of a cross arm without overflowing.
int Hold(int v) { return std::clamp(v, -Limit, Limit); }
}  // namespace

int Trunc(double v) { return Hold(MLTrunc(v)); }
int Round(double v) { return Hold(MLRound(v)); }

// Both strokes go out in one Segments call. The arms are x - half to x + half, so x and y must
// already be held by Trunc or Round for the sums to stay in range.
void Cross(TCanvas* canvas, int x, int y, int half)
{
    const std::array<std::array<int, 4>, 2> arms{{{x - half, y, x + half, y}, {x, y - half, x, y + half}}};
    canvas->Segments(arms);
}

void SetLabelFont(TCanvas* canvas, int height, int tenths)
{
    // Zeroing the structure first leaves the unset fields at the font mapper's defaults. It also
    // ends the face name with a null, because the copy below stops one byte short of the array.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfEscapement = tenths;
    // In GDI's compatible graphics mode the two angles have to agree, so both get the same value:
    // 900 turns the text a quarter turn.
    lf.lfOrientation = tenths;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, "Tahoma", sizeof(lf.lfFaceName) - 1);
    canvas->Font()->SetHandle(CreateFontIndirectA(&lf));
}

AnsiString StripPadding(const AnsiString& text)
{
    const std::string& s = text.str();
    // The count below runs to end() - 1, which does not exist for an empty string.
    if (s.empty())
        return text;
    // "  12.50" has two spaces, so two characters go and "12.50" is left. The result is right as
    // long as the spaces all stand in front. Leaving out the last character keeps the count below
    // the length, so substr cannot run past the end.
    const auto spaces = std::count(s.begin(), s.end() - 1, ' ');
    return AnsiString(s.substr(static_cast<size_t>(spaces)));
}

AnsiString LengthText(const char* prefix, double millimetres, bool inches)
{
    const double v = inches ? millimetres * MmToInch : millimetres;
    // The unit is added before the stripping, so the character StripPadding leaves uncounted is a
    // letter of the unit. The prefix comes after it, so spaces in the prefix are not taken for
    // padding. With inches set, 25.4 mm is formatted as 1 and ends in "in".
    AnsiString text = FormatPaddedNumber(static_cast<float>(v), VmMessage->DroFormat);
    text += inches ? "in" : "mm";
    return AnsiString(prefix) + StripPadding(text);
}

namespace {
// Segment length in machine units, or 0 when the guard stops the outline.
double SegmentLength(const TMeasureUI& ui, double radius)
{
    // VsDist is a length in pixels. Converting it here lets the callers divide it by a radius in
    // machine units to get the angle of one step.
    const double len = ui.Calibrate->PixelLengthToMachine(ui.VsDist);
    // A length that passes is above 1e-6, so 0.0 is free to mean "stopped" and the callers can
    // compare with it exactly. The test also keeps them from dividing by a radius near zero.
    if (std::fabs(len - radius) <= 1e-6 || radius <= 1e-6 || len <= 1e-6)
        return 0.0;
    return len;
}
}  // namespace

bool TraceCircle(const TMeasureUI& ui, TCanvas* canvas, const TImgCircle& circle,
                 std::span<const std::array<int, 4>> after)
{
    // The kept outline is written through a const ui: it is a cache of the last trace, not part of
    // the visible state.
    TMeasureUI::TTracedOutline& kept = ui.TracedCircle;
    // The segments with what follows them, drawn in one call.
    static thread_local std::vector<std::array<int, 4>> all;
    // The segments in after are joined to a scratch copy and not to the kept list. A replay of the
    // outline can then bring its own cross without collecting those of earlier calls. With nothing
    // to add, the copy is skipped.
    const auto draw = [&](const std::vector<std::array<int, 4>>& segments) {
        if (after.empty()) {
            canvas->Segments(segments);
            return;
        }
        all.assign(segments.begin(), segments.end());
        all.insert(all.end(), after.begin(), after.end());
        canvas->Segments(all);
    };
    // On this path circle is not looked at. Held must therefore be false whenever the circle, the
    // calibration or the picture size differs from what the kept segments were traced with.
    if (kept.Keeping && kept.Held) {
        // The same circle in the same frame: the same segments, another pen.
        if (!kept.Drawn)
            canvas->Segments(kept.Segments);
        else
            draw(kept.Segments);
        return kept.Drawn;
    }
    // The state is reset before the guard is tested, so a circle the guard stops is remembered
    // too, as held but not drawn.
    if (kept.Keeping) {
        kept.Held = true;
        kept.Drawn = false;
        kept.Segments.clear();
    }
    const double r = circle.Radius;
    const double len = SegmentLength(ui, r);
    if (len == 0.0)
        return false;
    kept.Drawn = true;
    // The circumference divided by the segment length, usually not a whole number. Radius 10 and
    // length 0.5 give 125.66: the loop places points 1 to 125 at 0.05 rad apart, and the closing
    // segment covers the shorter rest.
    const double n = TwoPi / (len / r);
    const TImgPoint& c = circle.Centre;
    // The segments that reach the picture, in tracing order.
    static thread_local std::vector<std::array<int, 4>> traced;
    std::vector<std::array<int, 4>>& segments = kept.Keeping ? kept.Segments : traced;
    segments.clear();
    TPixelMapper map(*ui.Calibrate);
    // This refers to the mapper's single point, which the next call of map overwrites. The first
    // position is therefore copied into plain doubles before the tracing goes on.
    const TImgPoint& p = map.At;
    map(c.X + r, c.Y);
    const double firstX = p.PixelX, firstY = p.PixelY;
    double previousX = firstX, previousY = firstY;
    // A segment is kept when its end lies in the picture. The previous position moves on even when
    // the segment is dropped, so the next one kept starts at its true neighbour and does not
    // bridge the gap.
    const auto segmentTo = [&](double x, double y) {
        if (ui.IsInsidePixel(x, y))
            segments.push_back({Round(previousX), Round(previousY), Round(x), Round(y)});
        previousX = x;
        previousY = y;
    };
    // The turns of a step count are the same for every circle traced with it
    // (the document's circles mostly share one): worked once, kept for the next.
    struct TTurns {
        // A step count is positive, so -1 matches none and the first circle fills the table.
        double Steps = -1.0;
        std::vector<std::array<double, 2>> CosSin;
    };
    static thread_local TTurns turns;
    // The exact comparison is enough, since equal radius and length give the same n to the last
    // bit. The bound keeps the table below 4096 entries; a finer circle leaves the table as it is
    // and takes the direct loop below.
    if (!(turns.Steps == n) && n <= 4096.0) {
        turns.CosSin.clear();
        for (double i = 1.0; i < n; i += 1.0) {
            const double a = (TwoPi / n) * i;
            turns.CosSin.push_back({std::cos(a), std::sin(a)});
        }
        turns.Steps = n;
    }
    if (turns.Steps == n) {
        for (const std::array<double, 2>& cs : turns.CosSin) {
            map(c.X + r * cs[0], c.Y + r * cs[1]);
            segmentTo(p.PixelX, p.PixelY);
        }
    } else {
        for (double i = 1.0; i < n; i += 1.0) {
            // The same angle formula as in the table, so both branches place their points alike.
            const double a = (TwoPi / n) * i;
            map(c.X + r * std::cos(a), c.Y + r * std::sin(a));
            segmentTo(p.PixelX, p.PixelY);
        }
    }
    // Ends on the stored first position rather than on a computed angle, so the outline closes
    // exactly.
    segmentTo(firstX, firstY);
    draw(segments);
    return true;
}

void TraceCalibrationCircle(const TMeasureUI& ui, TCanvas* canvas, const TImgCircle& circle)
{
    // Works from the pixel centre and radius alone and asks nothing of the calibration, which is
    // still being set up when this is called.
    const double u = circle.Centre.PixelX, v = circle.Centre.PixelY, r = circle.PixelRadius;
    TImgPoint previous(u + r, v);
    for (int i = 1; i < 300; ++i) {
        // One three-hundredth of a turn per step. The loop ends at step 299, so the last 1.2
        // degrees stay open.
        const double a = i * 0.020943951023333334;
        const TImgPoint p(u + r * std::cos(a), v + r * std::sin(a));
        if (ui.IsInsideImage(p)) {
            canvas->MoveTo(Round(previous.PixelX), Round(previous.PixelY));
            canvas->LineTo(Round(p.PixelX), Round(p.PixelY));
        }
        previous = p;
    }
}

bool TraceArc(const TMeasureUI& ui, TCanvas* canvas, const TImgArc& arc)
{
    const double r = arc.Radius;
    const TImgPoint& c = arc.Centre;
    const auto at = [&](double angle) {
        TImgPoint p = MachineImgPoint(c.X + r * std::cos(angle), c.Y + r * std::sin(angle));
        ui.Calibrate->MachineToImage(p);
        return p;
    };
    const double start = arc.StartAngle * DegToRad;
    const double end = arc.EndAngle * DegToRad;
    // The sweep decides how many steps fit, while the last point comes from EndAngle. An arc from
    // 350 to 10 degrees thus needs a Span of 20: the angle climbs past 360 and the final line
    // lands at 10.
    const double sweep = arc.Span * (1.0 / 180.0) * Pi;
    const TImgPoint s = at(start);
    canvas->MoveTo(Round(s.PixelX), Round(s.PixelY));
    const double len = SegmentLength(ui, r);
    if (len == 0.0)
        return false;
    const double step = len / r;
    double angle = start;
    // Stops short of the sweep, so the end point is drawn once, by the line after the loop. Radius
    // 10, length 0.5 and 90 degrees give steps of 0.05 rad: 31 of them, up to 1.55, then the
    // closing piece to 1.5708.
    for (double i = 1.0; i * step < sweep; i += 1.0) {
        angle += step;
        const TImgPoint p = at(angle);
        canvas->LineTo(Round(p.PixelX), Round(p.PixelY));
    }
    const TImgPoint e = at(end);
    canvas->LineTo(Round(e.PixelX), Round(e.PixelY));
    return true;
}

bool TraceEllipse(const TMeasureUI& ui, TCanvas* canvas, const TImgEllipse& ellipse)
{
    const double a = ellipse.SemiAxisA, b = ellipse.SemiAxisB;
    const double ct = std::cos(ellipse.Angle), st = std::sin(ellipse.Angle);
    const TImgPoint& c2 = ellipse.FrameCentre;
    // The point is built in the frame of the axes around FrameCentre, and the sum is then turned
    // by Angle about the machine origin. Passing Centre here instead would turn the position
    // twice.
    const auto at = [&](double t) {
        const double u = a * std::cos(t) + c2.X, v = b * std::sin(t) + c2.Y;
        TImgPoint p = MachineImgPoint(ct * u - st * v, st * u + ct * v);
        ui.Calibrate->MachineToImage(p);
        return p;
    };
    const TImgPoint s = at(0.0);
    const int sx = Round(s.PixelX), sy = Round(s.PixelY);
    canvas->MoveTo(sx, sy);
    const double len = SegmentLength(ui, a);
    if (len == 0.0)
        return false;
    // The steps are equal in the parameter t and their number comes from semi-axis A alone, so the
    // drawn segments differ in length along the outline.
    const double n = TwoPi / (len / a);
    double t = 0.0;
    for (double i = 1.0; i < n; i += 1.0) {
        t += TwoPi / n;
        const TImgPoint p = at(t);
        canvas->LineTo(Round(p.PixelX), Round(p.PixelY));
    }
    // Returns to the stored start pixel, so the rounding gathered in t cannot leave a gap.
    canvas->LineTo(sx, sy);
    return true;
}

}  // namespace overlay

using namespace overlay;

void TMeasureUI::SetOverlayPen(TImage* image, int width, TColor colour)
{
    TCanvas* canvas = image->Canvas();
    canvas->Pen()->SetWidth(width);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    // A clear brush keeps the picture visible behind labels written on this canvas.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(colour);
}

// The point is a copy in machine coordinates. Its pixel fields are worked out here, so the caller
// need not convert it first.
void TMeasureUI::DrawPointCross(TColor colour, TImage* image, int width, TImgPoint point)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    Calibrate->MachineToImage(point);
    Cross(image->Canvas(), Round(point.PixelX), Round(point.PixelY), 3);
}

void TMeasureUI::DrawPointMark(int width, TImgPoint point)
{
    if (!RawImage || !Calibrate)
        return;
    SetOverlayPen(RawImage, width, clRed);
    // The cross uses a converted copy; DrawPointLabel gets the other one and does its own
    // conversion.
    TImgPoint p = point;
    Calibrate->MachineToImage(p);
    Cross(RawImage->Canvas(), Round(p.PixelX), Round(p.PixelY), 3);
    if (point.State)
        DrawPointLabel(point);
}

// Takes the point by reference and leaves its pixel position in it, so a caller that needs the old
// pixel fields must pass a copy.
void TMeasureUI::DrawPointLabel(TImgPoint& point)
{
    if (!RawImage || !Calibrate)
        return;
    TCanvas* canvas = RawImage->Canvas();
    SetLabelFont(canvas, 15, 0);
    // The point in the document's unit, then in its part system.
    const bool inches = Document && Document->InchFlag;
    const double f = inches ? MmToInch : 1.0;
    TPoint2D p;
    p.X = point.X * f;
    p.Y = point.Y * f;
    // Set beforehand so that without a document the label shows the machine coordinates.
    p.LocalX = p.X;
    p.LocalY = p.Y;
    if (Document)
        p.MachineToLocal(Document->Grid);
    const auto number = [](double v) {
        return StripPadding(FormatPaddedNumber(static_cast<float>(v), VmMessage->DroFormat));
    };
    const AnsiString text = AnsiString("(") + number(p.LocalX) + "," + number(p.LocalY) + ")";
    Calibrate->MachineToImage(point);
    canvas->Font()->SetColor(clRed);
    canvas->TextOut(Trunc(point.PixelX), Trunc(point.PixelY), text);
}

void TMeasureUI::DrawImgLine(TColor colour, TImage* image, int width, TImgLine line)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    Calibrate->LineToImage(line);
    TCanvas* canvas = image->Canvas();
    canvas->MoveTo(Round(line.Start.PixelX), Round(line.Start.PixelY));
    canvas->LineTo(Round(line.End.PixelX), Round(line.End.PixelY));
    // The end crosses convert the points again from their machine coordinates and set the same pen
    // again, so the line and its crosses match.
    DrawPointCross(colour, image, width, line.Start);
    DrawPointCross(colour, image, width, line.End);
}

namespace {
void RectOutline(TCanvas* canvas, const TImgRect& rect)
{
    for (size_t i = 0; i < rect.Corners.size(); ++i) {
        const TImgPoint& a = rect.Corners[i];
        // The remainder joins the last corner back to the first. The pixel fields are read as they
        // stand, so RectToImage must have run before.
        const TImgPoint& b = rect.Corners[(i + 1) % rect.Corners.size()];
        canvas->MoveTo(Trunc(a.PixelX), Trunc(a.PixelY));
        canvas->LineTo(Trunc(b.PixelX), Trunc(b.PixelY));
    }
}
}  // namespace

void TMeasureUI::DrawImgRect(TColor colour, TImage* image, int width, TImgRect rect)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    Calibrate->RectToImage(rect);
    for (const TImgPoint& corner : rect.Corners)
        DrawPointCross(colour, image, width, corner);
    RectOutline(image->Canvas(), rect);
}

void TMeasureUI::DrawImgRectMarked(int width, TImgRect rect)
{
    if (!RawImage || !Calibrate)
        return;
    SetOverlayPen(RawImage, width, clBlue);
    Calibrate->RectToImage(rect);
    for (const TImgPoint& corner : rect.Corners)
        DrawPointMark(width, corner);
    // DrawPointMark leaves the pen red, so without this line the outline would be red as well.
    RawImage->Canvas()->Pen()->SetColor(clBlue);
    RectOutline(RawImage->Canvas(), rect);
}

void TMeasureUI::DrawImgCircle(TColor colour, TImage* image, int width, TImgCircle circle)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    TCanvas* canvas = image->Canvas();
    // During either calibration the circle is drawn from its pixel fields as they are, before
    // CircleToImage could replace them through a scale that is not settled.
    if (Calibrate->Calibrating || Calibrate->RatioCalibrating) {
        TraceCalibrationCircle(*this, canvas, circle);
        Cross(canvas, Trunc(circle.Centre.PixelX), Trunc(circle.Centre.PixelY), 3);
        return;
    }
    Calibrate->CircleToImage(circle);
    // The centre's cross is drawn after the outline, in the same pen.
    std::array<std::array<int, 4>, 2> cross{};
    size_t arms = 0;
    if (IsInsideImage(circle.Centre)) {
        const int x = Trunc(circle.Centre.PixelX), y = Trunc(circle.Centre.PixelY);
        cross[0] = {x - 3, y, x + 3, y};
        cross[1] = {x, y - 3, x, y + 3};
        arms = 2;
    }
    // With the centre outside the picture the span is empty and the outline is drawn alone. If the
    // guard stops the outline, the cross is left out with it.
    TraceCircle(*this, canvas, circle, std::span<const std::array<int, 4>>(cross.data(), arms));
}

void TMeasureUI::DrawImgArc(TColor colour, TImage* image, int width, TImgArc arc)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    Calibrate->ArcToImage(arc);
    TCanvas* canvas = image->Canvas();
    if (!TraceArc(*this, canvas, arc))
        return;
    // The loop variable is a copy, so converting it leaves the arc untouched. An arc stopped by
    // the guard has already returned and gets no crosses.
    for (TImgPoint p : {arc.Point1, arc.Point2, arc.Centre}) {
        Calibrate->MachineToImage(p);
        if (IsInsideImage(p))
            Cross(canvas, Round(p.PixelX), Round(p.PixelY), 3);
    }
}

void TMeasureUI::DrawImgEllipse(TColor colour, TImage* image, int width, TImgEllipse ellipse)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    TCanvas* canvas = image->Canvas();
    if (!TraceEllipse(*this, canvas, ellipse))
        return;
    // The cross uses Centre, the true machine position; FrameCentre, used by the tracing, is the
    // same point in the turned frame.
    TImgPoint c = ellipse.Centre;
    Calibrate->MachineToImage(c);
    if (IsInsideImage(c))
        Cross(canvas, Trunc(c.PixelX), Trunc(c.PixelY), 3);
}

void TMeasureUI::DrawImgBSpline(TColor colour, TImage* image, int width, TImgBSpline spline)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    if (spline.CurvePoints.empty())
        return;
    TCanvas* canvas = image->Canvas();
    for (size_t i = 0; i < spline.CurvePoints.size(); ++i) {
        TImgPoint p = spline.CurvePoints[i];
        Calibrate->MachineToImage(p);
        // The first point moves the pen and then also runs the LineTo below, a line of no length
        // that leaves the pen in place for the next point.
        if (i == 0)
            canvas->MoveTo(Trunc(p.PixelX), Trunc(p.PixelY));
        canvas->LineTo(Trunc(p.PixelX), Trunc(p.PixelY));
    }
}

void TMeasureUI::DrawImgBSplineLive(int width, TImgBSpline spline)
{
    DrawImgBSpline(clAqua, RawImage, width, std::move(spline));
}

bool TMeasureUI::IsInsideImage(const TImgPoint& point) const { return IsInsideImageMargin(point, 0.0); }

// Measures against RawImage whichever image is being drawn on, and needs the pixel fields filled.
// The lower bound is open and the upper one closed: at width 640 and margin 0, x = 0 is outside
// and 640 inside; a margin of 10 moves the limits to -10 and 650.
bool TMeasureUI::IsInsideImageMargin(const TImgPoint& point, double margin) const
{
    if (!RawImage)
        return false;
    const double w = RawImage->Width(), h = RawImage->Height();
    return -margin < point.PixelX && point.PixelX <= w + margin && -margin < point.PixelY && point.PixelY <= h + margin;
}

// The same test as a zero margin, on bare coordinates, so the circle tracing needs no point for
// it.
bool TMeasureUI::IsInsidePixel(double x, double y) const
{
    if (!RawImage)
        return false;
    const double w = RawImage->Width(), h = RawImage->Height();
    return 0.0 < x && x <= w && 0.0 < y && y <= h;
}

void TMeasureUI::DrawPointGroupLive(TImgPointGroup group, int width)
{
    if (!RawImage || !Calibrate)
        return;
    SetOverlayPen(RawImage, width, clRed);
    TCanvas* canvas = RawImage->Canvas();
    for (TImgPoint p : group.Points) {
        Calibrate->MachineToImage(p);
        // The colour is handed over with the position, so these dots do not depend on the pen.
        canvas->SetPixels(Round(p.PixelX), Round(p.PixelY), clRed);
    }
}

void TMeasureUI::DrawPointGroup(TImgPointGroup group, TColor colour, int width, TImage* image)
{
    if (!image || !Calibrate)
        return;
    SetOverlayPen(image, width, colour);
    TCanvas* canvas = image->Canvas();
    for (TImgPoint p : group.Points) {
        Calibrate->MachineToImage(p);
        canvas->SetPixels(Round(p.PixelX - 3.0), Round(p.PixelY), colour);
    }
}
