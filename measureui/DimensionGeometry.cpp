// Dimension geometry in machine coordinates: direction angles, snapping a
// probe to characteristic points, points on and segments across a segment,
// and arrowed dimension lines on the live image.

#include "measureui/MeasureUI.h"
#include "measureui/OverlaySupport.h"

#include "platform/vcl/ExtCtrls.h"

#include <cmath>
#include <initializer_list>

namespace {

// Slightly above pi, so angles built from it differ from exact ones by up to about 1e-7; compare
// them with a tolerance.
constexpr double P = 3.1415927;

// The first candidate strictly within the limit of the probe.
bool SnapFirst(const TImgPoint& probe, std::initializer_list<const TImgPoint*> candidates, double limit,
               TImgPoint& out)
{
    // List order is priority, not nearness: with a limit of 5, a first candidate at distance 4
    // wins over a second at distance 1. When none matches, out keeps its old value.
    for (const TImgPoint* c : candidates) {
        if (TMeasureUI::MachineDistance(probe, *c) < limit) {
            out = *c;
            return true;
        }
    }
    return false;
}

}  // namespace

double TMeasureUI::VectorAngle(double dx, double dy)
{
    // The zero vector has no direction and would divide by zero below.
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    // acos gives only 0 to pi and is blind to the sign of dy, so the quadrant tests below unfold
    // it to a full turn. For (-1, -1) t is about 2.356 and the result 2 * P - t, about 3.927,
    // which is 225 degrees.
    const double t = std::acos(dx / std::sqrt(dx * dx + dy * dy));
    if (dx > 0.0 && dy > 0.0)
        return t <= P / 2 ? t : P - t;
    if (dx < 0.0 && dy > 0.0)
        return t >= P / 2 ? t : P - t;
    if (dx < 0.0 && dy < 0.0)
        return t < P / 2 ? P + t : 2 * P - t;
    if (dx > 0.0 && dy < 0.0)
        return t < P / 2 ? 2 * P - t : P + t;
    // Only vectors along an axis get this far, since the four tests above need both components to
    // be nonzero.
    if (dx == 0.0)
        return dy > 0.0 ? P / 2 : 3 * P / 2;
    return dx > 0.0 ? 0.0 : P;
}

double TMeasureUI::MachineDistance(const TImgPoint& a, const TImgPoint& b)
{
    // Reads X and Y alone, so the points need no valid pixel fields.
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool TMeasureUI::PointOnSegment(TImgPoint& out, const TImgPoint& a, const TImgPoint& b, double wa, double wb)
{
    const double sum = wa + wb;
    if (sum == 0.0)
        return false;
    // Each end is weighted by the opposite share, so wa is the part of the way measured from a.
    // From (0, 0) to (10, 0) with wa 2 and wb 8 the point is (2, 0). Only the ratio counts, not
    // the unit of the weights.
    out.X = wb * a.X / sum + wa * b.X / sum;
    out.Y = wb * a.Y / sum + wa * b.Y / sum;
    return true;
}

bool TMeasureUI::PerpendicularSegment(const TImgPoint& p, const TImgLine& reference, TImgLine& out, double d)
{
    const double nx = -(reference.End.Y - reference.Start.Y);
    const double ny = reference.End.X - reference.Start.X;
    const double n2 = nx * nx + ny * ny;
    if (n2 == 0.0)
        return false;
    // The normal is scaled to length d, which is half the new segment. For a reference from (0, 0)
    // to (3, 4) and d 10, the normal is (-4, 3), k is 2, and the ends lie at p plus and minus (-8,
    // 6).
    const double k = std::sqrt(d * d / n2);
    out.Start.X = p.X + k * nx;
    out.Start.Y = p.Y + k * ny;
    out.End.X = p.X - k * nx;
    out.End.Y = p.Y - k * ny;
    out.Length = 2.0 * d;
    return true;
}

bool TMeasureUI::SnapToLinePoint(const TImgPoint& probe, TImgLine line, TImgPoint& out) const
{
    if (!Calibrate)
        return false;
    // The ends come before the middle in the list, so on a line short enough for several points to
    // be in reach, an end wins. PickDistance is converted from pixels because the points are
    // compared in machine units.
    const TImgPoint middle = (line.Start + line.End) / 2.0;
    return SnapFirst(probe, {&line.Start, &line.End, &middle}, Calibrate->PixelLengthToMachine(PickDistance), out);
}

bool TMeasureUI::SnapToArcPoint(const TImgPoint& probe, const TImgArc& arc, TImgPoint& out) const
{
    if (!Calibrate)
        return false;
    // The centre is tried first and therefore wins over an arc end that is also in reach.
    return SnapFirst(probe, {&arc.Centre, &arc.Point1, &arc.Point2}, Calibrate->PixelLengthToMachine(PickDistance),
                     out);
}

bool TMeasureUI::SnapToCircleCenter(const TImgPoint& probe, const TImgCircle& circle, TImgPoint& out) const
{
    if (!Calibrate)
        return false;
    return SnapFirst(probe, {&circle.Centre}, Calibrate->PixelLengthToMachine(PickDistance), out);
}

bool TMeasureUI::SnapToEllipsePoint(const TImgPoint& probe, TImgEllipse ellipse, TImgPoint& out) const
{
    if (!Calibrate)
        return false;
    const auto& e = ellipse.AxisPoints;
    return SnapFirst(probe, {&ellipse.Centre, &e[0], &e[1], &e[2], &e[3]},
                     Calibrate->PixelLengthToMachine(PickDistance), out);
}

namespace {

// One arrowhead with its tip at the tip point and its base h back along the
// segment (wa, wb place the base); the base point receives its pixels.
void Arrowhead(const TCalibrate& calibrate, TCanvas* canvas, TImgLine& segment, const TImgPoint& tip, double wa,
               double wb, double h, TImgPoint& base)
{
    using overlay::Round;
    TImgLine across;
    // The results of both calls are ignored: the callers have checked HasDirection, and their
    // weights add up to the segment's length, so neither divisor is zero.
    TMeasureUI::PointOnSegment(base, segment.Start, segment.End, wa, wb);
    // h is the half width here, so the head is h long and 2 * h wide at its base.
    TMeasureUI::PerpendicularSegment(base, segment, across, h);
    calibrate.MachineToImage(base);
    calibrate.LineToImage(across);
    // Fills the pixel fields of the caller's own segment; DrawSingleArrow reads its start pixels
    // from there afterwards.
    calibrate.LineToImage(segment);
    TImgPoint t = tip;
    calibrate.MachineToImage(t);
    const int sx = Round(across.Start.PixelX), sy = Round(across.Start.PixelY);
    const int ex = Round(across.End.PixelX), ey = Round(across.End.PixelY);
    const int tx = Round(t.PixelX), ty = Round(t.PixelY);
    canvas->MoveTo(sx, sy);
    canvas->LineTo(ex, ey);
    canvas->MoveTo(ex, ey);
    canvas->LineTo(tx, ty);
    canvas->MoveTo(tx, ty);
    canvas->LineTo(sx, sy);
}

bool HasDirection(const TImgLine& segment)
{
    // Both tests are needed because Length is a stored value, apart from the end points: a zero
    // Length would make the weights of PointOnSegment add up to zero, and equal ends would leave
    // PerpendicularSegment without a normal.
    return segment.Length != 0.0 && !(segment.Start.X == segment.End.X && segment.Start.Y == segment.End.Y);
}

}  // namespace

void TMeasureUI::DrawDoubleArrow(TImgLine& segment, unsigned arrowSize)
{
    if (!RawImage || !Calibrate || !HasDirection(segment))
        return;
    TCanvas* canvas = RawImage->Canvas();
    const double h = Calibrate->PixelLengthToMachine(arrowSize);
    const double length = segment.Length;
    canvas->Pen()->SetColor(clGreen);
    TImgPoint first, second;
    // The weights place this base h away from Start and the next one h away from End: with length
    // 10 and h 2 they lie at 2 and 8.
    Arrowhead(*Calibrate, canvas, segment, segment.Start, h, length - h, h, first);
    Arrowhead(*Calibrate, canvas, segment, segment.End, length - h, h, h, second);
    // The shaft joins the two bases rather than the tips, which leaves the heads as open outlines.
    // The pixels of first and second were set by Arrowhead, so this has to come last.
    canvas->MoveTo(overlay::Round(first.PixelX), overlay::Round(first.PixelY));
    canvas->LineTo(overlay::Round(second.PixelX), overlay::Round(second.PixelY));
}

void TMeasureUI::DrawSingleArrow(TImgLine& segment, unsigned arrowSize)
{
    if (!RawImage || !Calibrate || !HasDirection(segment))
        return;
    TCanvas* canvas = RawImage->Canvas();
    const double h = Calibrate->PixelLengthToMachine(arrowSize);
    TImgPoint base;
    // The head sits at End only, so the order of the segment's ends decides where the arrow
    // points. The pen colour is left as the caller set it, unlike in DrawDoubleArrow.
    Arrowhead(*Calibrate, canvas, segment, segment.End, segment.Length - h, h, h, base);
    canvas->MoveTo(overlay::Round(segment.Start.PixelX), overlay::Round(segment.Start.PixelY));
    canvas->LineTo(overlay::Round(base.PixelX), overlay::Round(base.PixelY));
}
