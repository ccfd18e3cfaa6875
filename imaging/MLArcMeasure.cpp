#include "imaging/MLArcMeasure.h"

#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DefaultWidth = 7.0;
// A band edge is grabbed within this many pixels of it.
constexpr double EdgeGrabDistance = 3.0;
constexpr double MinBandWidth = 6.0;
constexpr int MarkHalfSize = 4;
// Calipers lie at most this many degrees apart, and no farther apart than
// this many pixels of arc: a short arc's circle magnifies every caliper's
// error, and only many calipers hold it down.
constexpr double CaliperStepDegrees = 5.0;
constexpr double CaliperSpacingPixels = 2.0;
// An arc is measured only from kept edges of at least this share of its
// calipers, with no stretch wider than this share of the arc (from either
// end or between two kept edges) without one. The circle of an arc is held
// less firmly by its edges than that of a full turn, so more of them are
// needed than the circle tool asks for: with fewer, a pixel inside the
// band's end, arcs of 90 degrees came out pixels off and short ones tens of
// pixels; with these limits a clean edge two pixels inside the band's end is
// measured as in the band's middle.
constexpr TRingCoverage::TShare KeptShare = {1, 2};
constexpr TRingCoverage::TShare GapShare = {1, 3};
// The full value of pi, where the angles of the measured arc are turned
// into degrees and the arc's length is taken.
constexpr double FullPi = 3.141592653589793;
constexpr double FullTurnExact = 6.283185307179586;
// Radians of a degree with the tools' pi, for the drawn result.
constexpr double DrawDegree = 0.017453292222222222;
// Segments of the drawn result are about this many pixels long ...
constexpr double OutlineStepPixels = 3.0;
// ... but never more than this many, however large the arc.
constexpr double MaxOutlineSegments = 20000.0;
constexpr TColor ResultColour = clAqua;

// Sizing cursor over a band edge, by the mouse's angle about the centre
// (image axes), in units of pi / 8: horizontal about 0 and pi, vertical
// about pi / 2 and 3 pi / 2, the diagonals between.
TCursor EdgeCursor(double t)
{
    const double e = MLPi / 8.0;
    if (t <= e || (t >= 7 * e && t <= 9 * e) || t >= 15 * e) return crSizeWE;
    if ((t > e && t < 3 * e) || (t > 9 * e && t < 11 * e)) return crSizeNWSE;
    if ((t >= 3 * e && t <= 5 * e) || (t >= 11 * e && t <= 13 * e)) return crSizeNS;
    return crSizeNESW;
}

// A caliper's window across the band about the circle (cx, cy, r) at the
// angle a (image axes), from the band edge the search starts on. It runs
// along whichever of the eight directions of the axes and diagonals lies
// nearest the radius, so that every pixel the caliper takes lies on its
// line: along any other direction the caliper takes the pixel nearest its
// line, up to half a pixel beside it, and the edge it finds moves along the
// radius by as much as a third of a pixel, which the circle of a short arc
// magnifies many times over. The window's ends are whole pixels, through the
// point of the circle at a to within half a pixel on each axis, and the
// window reaches across the band's widths along the radius.
struct TCaliperWindow {
    int X1, Y1, X2, Y2;
};

TCaliperWindow BandCaliper(double cx, double cy, double r, double a, double innerWidth, double outerWidth,
                           bool fromInside)
{
    const double c = std::cos(a), s = std::sin(a);
    const double eighth = static_cast<double>(std::lround(a / (FullPi / 4.0))) * (FullPi / 4.0);
    const int dx = static_cast<int>(std::lround(std::cos(eighth)));
    const int dy = static_cast<int>(std::lround(std::sin(eighth)));
    const double length = std::hypot(dx, dy), ux = dx / length, uy = dy / length;
    // The direction leans at most 22.5 degrees off the radius.
    const double lean = c * ux + s * uy;
    const double along = fromInside ? -innerWidth / lean : outerWidth / lean;
    const int x1 = static_cast<int>(std::floor(cx + r * c + along * ux + 0.5));
    const int y1 = static_cast<int>(std::floor(cy + r * s + along * uy + 0.5));
    const int steps = std::max(1, static_cast<int>(std::lround((innerWidth + outerWidth) / lean / length)));
    const int toward = fromInside ? 1 : -1;
    return {x1, y1, x1 + toward * steps * dx, y1 + toward * steps * dy};
}

}  // namespace

void MLArcMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
}

// The flags stay: nothing is drawn while there are no handle points.
void MLArcMeasure::Select() { Reset(); }

void MLArcMeasure::Reset()
{
    ResetRing();
    SearchSide = false;
    ResetPending = false;
}

int MLArcMeasure::AngleOrder(double a, double b, double c)
{
    if (a < b && b < c) return 1;
    if (b < a && a < c) return 2;
    if (a < c && c < b) return 3;
    if (c < a && a < b) return 4;
    if (b < c && c < a) return 5;
    if (c < b && b < a) return 6;
    return 0;
}

bool MLArcMeasure::AngleInArc(double t) const
{
    const double s = ToolArc.StartAngle, m = MiddleAngle, e = ToolArc.EndAngle;
    if (s > e && s > m) return e <= t && t <= s;
    if (s < e) return (0.0 <= t && t <= s) || (e <= t && t <= 2.0 * MLPi);
    return false;
}

void MLArcMeasure::AngleAbout(double u, double v, double cu, double cv, double& slot)
{
    const double d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
    if (d == 0.0) return;
    double a = std::acos(std::clamp((u - cu) / d, -1.0, 1.0));
    if (v - cv < 0.0) a = 2.0 * MLPi - a;
    slot = a;
}

void MLArcMeasure::OrderArcAngles()
{
    const int o = AngleOrder(ToolArc.StartAngle, MiddleAngle, ToolArc.EndAngle);
    const double gap = std::fabs(ToolArc.StartAngle - ToolArc.EndAngle);
    ToolArc.Span = (o >= 2 && o <= 5) ? FullTurnExact - gap : gap;
    if (o == 1 || o == 4 || o == 5) std::swap(ToolArc.StartAngle, ToolArc.EndAngle);
}

void MLArcMeasure::ComputeArcAnglesInPixels(const TImgPoint& first, const TImgPoint& middle, const TImgPoint& last,
                                            const TImgPoint& centre)
{
    AngleAbout(first.PixelX, first.PixelY, centre.PixelX, centre.PixelY, ToolArc.StartAngle);
    AngleAbout(middle.PixelX, middle.PixelY, centre.PixelX, centre.PixelY, MiddleAngle);
    AngleAbout(last.PixelX, last.PixelY, centre.PixelX, centre.PixelY, ToolArc.EndAngle);
    OrderArcAngles();
}

void MLArcMeasure::ComputeArcAnglesInMachine(const TImgPoint& first, const TImgPoint& middle, const TImgPoint& last,
                                             const TImgPoint& centre)
{
    AngleAbout(first.X, first.Y, centre.X, centre.Y, ToolArc.StartAngle);
    AngleAbout(middle.X, middle.Y, centre.X, centre.Y, MiddleAngle);
    AngleAbout(last.X, last.Y, centre.X, centre.Y, ToolArc.EndAngle);
    OrderArcAngles();
}

bool MLArcMeasure::FitArcInPixels(PointVector points, TImgArc& target)
{
    if (!Bound()) return false;
    TImgCircle circle;
    if (!FitCircleInMachine(points, circle)) return false;
    Calib->CircleToImage(circle);
    target.Centre.PixelX = circle.Centre.PixelX;
    target.Centre.PixelY = circle.Centre.PixelY;
    target.PixelRadius = circle.PixelRadius;
    const size_t n = points.size();
    const size_t m = static_cast<size_t>(MLTrunc((static_cast<double>(n) - 1.0) * 0.5));
    for (size_t i : {size_t{0}, m, n - 1}) Calib->MachineToImage(points[i]);
    target.Point1 = points[0];
    target.Point3 = points[m];
    target.Point2 = points[n - 1];
    ComputeArcAnglesInPixels(points[0], points[m], points[n - 1], target.Centre);
    Calib->ArcToMachine(target);
    target.StartAngle = ToolArc.StartAngle;
    target.EndAngle = ToolArc.EndAngle;
    return true;
}

bool MLArcMeasure::FitArcInMachine(PointVector points, TImgArc& target)
{
    TImgCircle circle;
    if (!FitCircleInMachine(points, circle)) return false;
    target.Centre.X = circle.Centre.X;
    target.Centre.Y = circle.Centre.Y;
    target.Radius = circle.Radius;
    target.Diameter = 2.0 * target.Radius;
    const size_t n = points.size();
    const size_t m = static_cast<size_t>(MLTrunc((static_cast<double>(n) - 1.0) * 0.5));
    target.Point1 = points[0];
    target.Point3 = points[m];
    target.Point2 = points[n - 1];
    ComputeArcAnglesInMachine(points[0], points[m], points[n - 1], target.Centre);
    target.StartAngle = ToolArc.StartAngle;
    target.EndAngle = ToolArc.EndAngle;
    return true;
}

int MLArcMeasure::PointHit(int x, int y)
{
    for (size_t i = 0; i < HandlePoints.size() && i < 3; ++i) Calib->MachineToImage(HandlePoints[i]);
    return HandlePointAt(x, y);
}

int MLArcMeasure::BandHit(int x, int y, double& d) const
{
    const double cx = ToolArc.Centre.PixelX, cy = ToolArc.Centre.PixelY, r = ToolArc.PixelRadius;
    d = std::hypot(x - cx, y - cy);
    double t = 0.0;
    AngleAbout(x, y, cx, cy, t);
    if (!AngleInArc(t)) return GrabNone;
    if (std::fabs(d - r - OuterWidth) <= EdgeGrabDistance) return GrabOuterEdge;
    if (std::fabs(d - r + InnerWidth) <= EdgeGrabDistance) return GrabInnerEdge;
    return GrabNone;
}

void MLArcMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound() || button != mbLeft) return;
    if (ClickCount < 3) {
        if (ClickCount == 0) ClearEventFlags();
        Placing = true;
    }
    // Every left press after a measurement starts afresh, whatever cursor
    // other code has shown meanwhile.
    if (ResetPending) {
        KeptPoints.clear();
        EdgePoints.clear();
        InnerWidth = OuterWidth = DefaultWidth;
        ClickCount = 0;
        HandlePoints.clear();
        HandleBackup.clear();
        ResetPending = false;
    }
    if (ClickCount != 3) return;

    PressX = x;
    PressY = y;
    const int point = PointHit(x, y);
    if (point >= 0) {
        GrabHandlePoint(point);
        return;
    }
    double d = 0.0;
    const int edge = BandHit(x, y, d);
    if (edge == GrabNone) return;
    GrabBandEdge(edge, d);
    SearchSide = edge == GrabInnerEdge;
}

int MLArcMeasure::DragSlot() const
{
    if (GrabbedHandle >= 1 && GrabbedHandle <= 3) return SearchSide ? EvPointOutward : EvPointInward;
    if (GrabbedHandle == GrabInnerEdge) return EvInnerReleased;
    if (GrabbedHandle == GrabOuterEdge) return EvOuterReleased;
    return -1;
}

void MLArcMeasure::MouseMove(int x, int y)
{
    if (!Bound()) return;
    if (ClickCount == 2) {
        if (HandlePoints.size() < 2) return;
        // The two points where they lie on the part now, and the mouse.
        PointVector through{HandlePoints[0], HandlePoints[1]};
        for (TImgPoint& p : through) Calib->MachineToImage(p);
        through.emplace_back(x, y);
        Calib->PointsToMachine(through);
        if (FitArcInPixels(through, ToolArc)) {
            ClearEventFlags();
            DragFlags[DrPreview] = 1;
        }
        return;
    }
    if (ClickCount != 3) return;

    // Hover.
    if (PointHit(x, y) >= 0) {
        SetScreenCursor(crCross);
    } else {
        double d = 0.0;
        if (BandHit(x, y, d) != GrabNone) {
            double t = 0.0;
            AngleAbout(x, y, ToolArc.Centre.PixelX, ToolArc.Centre.PixelY, t);
            SetScreenCursor(EdgeCursor(t));
        } else {
            SetScreenCursor(crDefault);
        }
    }
    if (!Dragging) return;

    // Drag, the mouse held inside [2, width] x [2, height] of the view.
    ClampDrag(x, y);
    const double d = std::hypot(x - ToolArc.Centre.PixelX, y - ToolArc.Centre.PixelY);
    const double r = ToolArc.PixelRadius;
    DragHandle(x, y, d, MinBandWidth, r + 6.0, MinBandWidth, r - 8.0);
    if (!FitArcInPixels(HandlePoints, ToolArc)) return;
    const int slot = DragSlot();
    if (slot < 0) return;
    ClearEventFlags();
    LivePoint = TImgPoint(x, y);
    Calib->ImageToMachine(LivePoint);
    DragFlags[static_cast<size_t>(slot)] = 1;
}

bool MLArcMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    if (Placing && ClickCount < 3) {
        PlaceHandlePoint(x, y);
        if (ClickCount == 3 && FitArcInPixels(HandlePoints, ToolArc)) {
            ClearEventFlags();
            LivePoint = TImgPoint(x, y);
            Calib->ImageToMachine(LivePoint);
            EventFlags[EvDefined] = 1;
        }
    }
    if (button == mbLeft && ClickCount == 3 && FitArcInPixels(HandlePoints, ToolArc)) {
        Calib->ArcToMachine(ToolArc);
        const int slot = DragSlot();
        if (slot >= 0) {
            ClearEventFlags();
            LivePoint = TImgPoint(x, y);
            Calib->ImageToMachine(LivePoint);
            EventFlags[static_cast<size_t>(slot)] = 1;
        }
    }
    GrabbedHandle = GrabNone;
    Dragging = false;
    Placing = false;
    if (button != mbRight || ClickCount != 3) return false;

    ResetPending = true;
    SetScreenCursor(crDefault);
    ClearEventFlags();
    const bool found = Detect();
    Beep(found ? MLFoundBeepHz : MLMissedBeepHz, MLBeepMs);
    EventFlags[found ? EvFound : EvMissed] = 1;
    ClickCount = 0;
    EdgePoints.clear();
    KeptPoints.clear();
    return found;
}

bool MLArcMeasure::Detect()
{
    if (!Bound() || !GrabGrey()) return false;
    ReadyBandCaliper();
    // The tool arc where it lies on the part now.
    Calib->ArcToImage(ToolArc);
    const double cx = ToolArc.Centre.PixelX, cy = ToolArc.Centre.PixelY, r = ToolArc.PixelRadius;
    double step = CaliperStepDegrees * MLPi / 180.0;
    if (r * step > CaliperSpacingPixels) step = CaliperSpacingPixels / r;
    const double s = ToolArc.StartAngle;
    double e = ToolArc.EndAngle;
    if (e > s) e -= 2.0 * MLPi;

    EdgePoints.clear();
    KeptPoints.clear();
    EdgeCalipers.clear();
    int calipers = 0;
    for (double a = s; a > e; a -= step, ++calipers) {
        const TCaliperWindow w = BandCaliper(cx, cy, r, a, InnerWidth, OuterWidth, SearchSide);
        double px = 0.0, py = 0.0;
        if (!NearestEdge(w.X1, w.Y1, w.X2, w.Y2, EdgeRising, px, py, true)) continue;
        TImgPoint edge(px, py);
        Calib->ImageToMachine(edge);
        EdgePoints.push_back(edge);
        EdgeCalipers.push_back(calipers);
    }

    if (!FitArcInPixels(EdgePoints, ResultArc)) return false;
    TRingCoverage coverage;
    for (size_t i = 0; i < EdgePoints.size(); ++i) {
        TImgPoint p = EdgePoints[i];
        if (WithinOutlierLimit(p, ResultArc)) {
            Calib->ImageToMachine(p);
            KeptPoints.push_back(p);
            coverage.Mark(EdgeCalipers[i]);
        }
    }
    // Too few edges, or edges bunched on part of the arc, fix no arc worth
    // reporting, however well the fit runs through them.
    if (!coverage.CoversSpan(static_cast<int>(KeptPoints.size()), calipers, KeptShare, GapShare))
        return false;
    if (!FitArcInMachine(KeptPoints, ResultArc)) return false;

    // The slots run with decreasing angle; the measured arc with increasing.
    ResultArc.StartAngle = ToolArc.EndAngle * 180.0 / FullPi;
    ResultArc.EndAngle = ToolArc.StartAngle * 180.0 / FullPi;
    ResultArc.Span = ToolArc.Span * 180.0 / FullPi;
    ResultArc.ArcLength = ResultArc.Span * ResultArc.Radius * FullPi / 180.0;
    return true;
}

bool MLArcMeasure::WithinOutlierLimit(const TImgPoint& edge, const TImgArc& fit) const
{
    const double d = std::hypot(edge.PixelX - fit.Centre.PixelX, edge.PixelY - fit.Centre.PixelY);
    return std::fabs(d - fit.PixelRadius) <= OutlierFactor * (OuterWidth + InnerWidth);
}

void MLArcMeasure::DrawLive()
{
    if (!CanDraw() || HandlePoints.empty()) return;

    if (EventFlags[EvPlaced]) {
        if (HandlePoints.size() > 3) return;
        for (const TImgPoint& p : HandlePoints) DrawSquareAt(p, clYellow, MarkHalfSize);
    }

    const auto either = [this](int slot) { return EventFlags[slot] != 0 || DragFlags[slot] != 0; };
    const bool tool = EventFlags[EvDefined] || either(2) || either(3) || either(4) || either(5);
    if (tool) {
        DrawToolArc(ToolArc, true, true, true, clYellow, 3);
        Calib->ArcToImage(ToolArc);
        Calib->MachineToImage(LivePoint);
        const double cx = ToolArc.Centre.PixelX, cy = ToolArc.Centre.PixelY, r = ToolArc.PixelRadius;
        const double lx = LivePoint.PixelX, ly = LivePoint.PixelY;
        const double inward = 90.0 - std::atan2(cy - ly, cx - lx) * 180.0 / MLPi;
        const double outward = 90.0 - std::atan2(ly - cy, lx - cx) * 180.0 / MLPi;
        const auto onRay = [&](double radius, double angle) {
            if (r == 0.0) return;
            DrawArrowAt(cx + (lx - cx) * radius / r, cy + (ly - cy) * radius / r, angle);
        };
        if (EventFlags[EvDefined] || either(EvPointInward)) onRay(r + OuterWidth, inward);
        if (either(EvPointOutward)) onRay(r - InnerWidth, outward);
        if (either(EvInnerReleased)) DrawArrowAt(lx, ly, outward);
        if (either(EvOuterReleased)) DrawArrowAt(lx, ly, inward);
    }
    if (EventFlags[EvFound]) DrawResultArc(ResultArc);
    if (EventFlags[EvMissed]) DrawToolArc(ToolArc, true, true, true, clRed, 3);
    if (DragFlags[DrPreview]) DrawToolArc(ToolArc, true, true, false, clYellow, 2);
}

void MLArcMeasure::DrawToolArc(TImgArc arc, bool drawSquares, bool drawArc, bool drawBand, TColor colour, int count)
{
    if (!CanDraw()) return;
    Calib->ArcToImage(arc);
    const double r = arc.PixelRadius, cx = arc.Centre.PixelX, cy = arc.Centre.PixelY;
    const double rOut = r + OuterWidth, rIn = r - InnerWidth;
    const double s = arc.StartAngle, e = arc.EndAngle;
    const auto px = [&](double rho, double a) { return cx + rho * std::cos(a); };
    const auto py = [&](double rho, double a) { return cy + rho * std::sin(a); };
    TCanvas* canvas = View->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(colour);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    if (drawArc)
        canvas->Arc(MLRound(cx - r), MLRound(cy - r), MLRound(cx + r), MLRound(cy + r), MLRound(px(r, s)),
                    MLRound(py(r, s)), MLRound(px(r, e)), MLRound(py(r, e)));
    if (drawBand) {
        canvas->Pen()->SetStyle(psDash);
        for (double rho : {rOut, rIn})
            canvas->Arc(MLRound(cx - rho), MLRound(cy - rho), MLRound(cx + rho), MLRound(cy + rho),
                        MLTrunc(px(rho, s)), MLTrunc(py(rho, s)), MLTrunc(px(rho, e)), MLTrunc(py(rho, e)));
        for (double a : {s, e})
            DrawPlainLine(View, MLTrunc(px(rOut, a)), MLTrunc(py(rOut, a)), MLTrunc(px(rIn, a)), MLTrunc(py(rIn, a)));
    }
    if (drawSquares) {
        canvas->Pen()->SetStyle(psSolid);
        const size_t n = std::min(HandlePoints.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = 0; i < n; ++i) {
            TImgPoint& p = HandlePoints[i];
            Calib->MachineToImage(p);
            canvas->Rectangle(MLTrunc(p.PixelX - MarkHalfSize), MLTrunc(p.PixelY + MarkHalfSize),
                              MLTrunc(p.PixelX + MarkHalfSize), MLTrunc(p.PixelY - MarkHalfSize));
        }
    }
}

void MLArcMeasure::DrawResultArc(TImgArc arc)
{
    if (!CanDraw()) return;
    TCanvas* canvas = View->Canvas();
    canvas->Pen()->SetColor(ResultColour);
    const double xc = arc.Centre.X, yc = arc.Centre.Y, radius = arc.Radius;
    const auto at = [&](double g, int& x, int& y) {
        TImgPoint p;
        p.X = xc + radius * std::cos(g);
        p.Y = yc + radius * std::sin(g);
        Calib->MachineToImage(p);
        x = MLRound(p.PixelX);
        y = MLRound(p.PixelY);
    };
    int prevX = 0, prevY = 0;
    at(arc.StartAngle * DrawDegree, prevX, prevY);
    canvas->MoveTo(prevX, prevY);
    const double delta = Calib->PixelLengthToMachine(OutlineStepPixels);
    if (std::fabs(delta - radius) <= 1e-6 || radius <= 1e-6 || delta <= 1e-6) return;
    const double total = arc.Span * (1.0 / 180.0) * MLPi;
    // A step of about 3 pixels along the arc, longer when that would make
    // more than the cap of segments.
    double step = delta / radius;
    if (total / step > MaxOutlineSegments) step = total / MaxOutlineSegments;
    double g = arc.StartAngle * DrawDegree;
    for (int i = 1; i * step < total && i <= MaxOutlineSegments; ++i) {
        g += step;
        int x = 0, y = 0;
        at(g, x, y);
        DrawPlainLine(View, prevX, prevY, x, y);
        prevX = x;
        prevY = y;
    }
    int endX = 0, endY = 0;
    at(arc.EndAngle * DrawDegree, endX, endY);
    DrawPlainLine(View, prevX, prevY, endX, endY);

    canvas->Pen()->SetColor(clRed);
    for (TImgPoint p : {arc.Point1, arc.Point3, arc.Point2}) {
        Calib->MachineToImage(p);
        DrawPlainLine(View, MLRound(p.PixelX - 3), MLRound(p.PixelY), MLRound(p.PixelX + 3), MLRound(p.PixelY));
        DrawPlainLine(View, MLRound(p.PixelX), MLRound(p.PixelY - 3), MLRound(p.PixelX), MLRound(p.PixelY + 3));
    }
}

void MLArcMeasure::GetResult(PointVector& points, int& innerWidth, int& outerWidth)
{
    GetRingHandles(points, innerWidth, outerWidth);
}
