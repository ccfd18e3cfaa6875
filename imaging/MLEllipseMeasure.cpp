/*
 * Measures an ellipse from edges found in a band around an ellipse through five clicked points.
 * The mouse handlers collect the points, preview the ellipse once four are placed, then drag
 * points or band edges; a right release runs Detect, which casts calipers across the band, fits,
 * drops outliers and fits again. FitEllipseTo does the fitting in pixels or machine units and
 * leaves its conic in Conic, so a caller that needs that conic copies it before the next fit.
 * Machine positions are the lasting ones: pixels are projected again before use, since the stage
 * may move between events. The handlers record their outcome in event and drag flags, from which
 * DrawLive picks what to draw.
 */
#include "imaging/MLEllipseMeasure.h"

#include "geometry/EllipseFit.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A band edge is within reach this many pixels of equivalent radius off it.
constexpr double EdgeGrabDistance = 8.0;
constexpr double MinOuterWidth = 6.0;
constexpr double MinInnerWidth = 8.0;
constexpr int MarkHalfSize = 4;
// Detect steps 6 degrees per caliper, so 60 make exactly one turn; the count and that step have to
// change together.
constexpr int Calipers = 60;
// An ellipse is measured only from kept edges of at least this share of the
// calipers, with no stretch wider than this share of the turn without one.
// Its five parameters need more edges than a circle's three: from 23 kept
// edges an ellipse came out half a pixel off, from 24 or more spread round
// it no farther off than in the band's middle.
constexpr TRingCoverage::TShare KeptShare = {2, 5};
// With 60 calipers the two shares come to 24 kept edges and a gap of 30 calipers, half the turn.
constexpr TRingCoverage::TShare GapShare = {1, 2};
// DrawTool sets its vertices 6 degrees apart, so 60 go round once; another count needs another
// step there.
constexpr int OutlinePoints = 60;
constexpr double AreaPi = 3.1415926535;
constexpr double OutlineTurn = 6.283185307;
constexpr double OutlineStepPixels = 3.0;
constexpr double MaxOutlineSegments = 20000.0;
// Below this the tool ellipse counts as unturned.
constexpr double UnturnedAngle = 1e-7;

// Frame coordinates of (x, y) relative to the ellipse of angle theta and
// frame centre (uf, vf).
void FrameCoordinates(double x, double y, double theta, double uf, double vf, double& u, double& v)
{
    // Turns by -theta first and subtracts afterwards, so (uf, vf) has to be the centre in the
    // turned axes, not its image position. At theta = 90 degrees and a zero frame centre, (0, 10)
    // gives u = 10, v = 0.
    const double c = std::cos(theta), s = std::sin(theta);
    u = x * c + y * s - uf;
    v = -x * s + y * c - vf;
}

// Image position of the frame position (s, t).
void FromFrame(double s, double t, double theta, double& x, double& y)
{
    // The inverse turn without the shift: callers add the frame centre to (s, t) beforehand. At 90
    // degrees (10, 0) goes back to (0, 10).
    const double c = std::cos(theta), sn = std::sin(theta);
    x = s * c - t * sn;
    y = s * sn + t * c;
}

// The major semi-axis of the ellipse through (u, v) with the axis ratio of
// semi-axes a, b and focal distance c.
double EquivalentRadius(double u, double v, double a, double b, double c)
{
    // k is the squared ratio of the smaller to the larger semi-axis. For a = 50, b = 30, c = 40 it
    // is 1 - 0.8 * 0.8 = 0.36, so (0, 30), the end of the short axis, gives sqrt(900 / 0.36) = 50,
    // just as (50, 0) does. With c = 0 the result is the plain distance.
    const double m = std::max(a, b);
    const double e = m != 0.0 ? c / m : 0.0;
    const double k = 1.0 - e * e;
    return a >= b ? std::sqrt(u * u + v * v / k) : std::sqrt(v * v + u * u / k);
}

// The parameter phi in [0, 2 pi] of the point (u, v) on the ellipse whose equivalent radius is r.
// It is the phi of PointOfParameter, which differs from the polar angle of (u, v) unless the axes
// are equal.
double ParameterAngle(double u, double v, double r, double a, double b, double c)
{
    const double m = std::max(a, b);
    const double e = m != 0.0 ? c / m : 0.0;
    // q is the semi-axis along u: r itself when a is the larger one, otherwise r scaled down to
    // the smaller one.
    const double q = a >= b ? r : r * std::sqrt(1.0 - e * e);
    // Rounding can push u / q just past 1, where acos gives NaN, hence the clamp. acos covers the
    // half with v >= 0 only; the next line mirrors the angle for the other half.
    double phi = q != 0.0 ? std::acos(std::clamp(u / q, -1.0, 1.0)) : 0.0;
    if (v < 0.0) phi = 2.0 * MLPi - phi;
    return phi;
}

// The image point of parameter phi on the ellipse of the pixel angle and
// frame centre of `e` with semi-axes alpha and beta.
void PointOfParameter(const TImgEllipse& e, double alpha, double beta, double phi, double& x, double& y)
{
    FromFrame(e.FrameCentre.PixelX + alpha * std::cos(phi), e.FrameCentre.PixelY + beta * std::sin(phi), e.Angle, x, y);
}

// The pixel frame centre of an ellipse of pixel angle from its projected
// centre: the frame centre is no position on the part, so projecting it as
// a point goes wrong for a turned ellipse once the stage has moved.
void TurnFrameCentre(TImgEllipse& e)
{
    const double c = std::cos(e.Angle), s = std::sin(e.Angle);
    const double x = e.Centre.PixelX, y = e.Centre.PixelY;
    e.FrameCentre.PixelX = x * c + y * s;
    e.FrameCentre.PixelY = -x * s + y * c;
}

// The normal's direction on the screen, in [0, pi), chooses the cursor.
TCursor NormalCursor(double psi)
{
    // Four sectors of 45 degrees, centred on the cursor directions: up to 22.5 and from 157.5
    // degrees is west-east, and 60 degrees falls into the second sector, north-east to south-west.
    const double q = MLPi / 4.0;
    if (psi <= 0.5 * q || psi >= 3.5 * q) return crSizeWE;
    if (psi > 0.5 * q && psi < 1.5 * q) return crSizeNESW;
    if (psi >= 1.5 * q && psi <= 2.5 * q) return crSizeNS;
    return crSizeNWSE;
}

// Direction in degrees of the gradient of the conic at (x, y).
double GradientDegrees(const MLEllipseMeasure::TConic& k, double x, double y)
{
    // With the x^2 coefficient at -1 the conic's value grows toward the inside of an ellipse, so
    // this gradient points inward. The arrow angles in DrawLive count on that sign.
    const double gx = 2.0 * k[0] * x + k[1] * y + k[3];
    const double gy = k[1] * x + 2.0 * k[2] * y + k[4];
    return std::atan2(gy, gx) * 180.0 / MLPi;
}

}  // namespace

void MLEllipseMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
    ResetPending = false;
    if (View) View->Canvas()->Pen()->SetWidth(2);
}

void MLEllipseMeasure::Select() { Reset(); }

void MLEllipseMeasure::Reset()
{
    // SearchSide 0 makes Detect search from the outer edge inward, and ReleaseCount 0 lets the
    // next complete set of handles raise EvDefined.
    ResetRing();
    ReleaseCount = 0;
    ToolValid = 0;
    SearchSide = 0;
}

// ---- Fits and geometry ------------------------------------------------------

bool MLEllipseMeasure::FitEllipseTo(const PointVector& points, TImgEllipse& g, bool inPixels)
{
    // Five points are the least that determine a conic. This return comes before Conic or g is
    // touched, so with four points the previous ellipse stays as it was.
    if (points.size() < 5) return false;
    std::vector<double> xs, ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (const TImgPoint& p : points) {
        xs.push_back(inPixels ? p.PixelX : p.X);
        ys.push_back(inPixels ? p.PixelY : p.Y);
    }
    TEllipseFit fit;
    const TEllipseFit::Outcome outcome = FitEllipse(xs, ys, fit);
    if (fit.Solved) {
        // The scaled conic s^2 (A u^2 + B u v + C v^2 + D u + E v - 1) = 0
        // with u = (x - mx) / s, v = (y - my) / s, multiplied out and
        // divided so that its x^2 coefficient is -1.
        const double a = fit.Conic[0], b = fit.Conic[1], c = fit.Conic[2];
        const double d = fit.Conic[3] * fit.Scale, e = fit.Conic[4] * fit.Scale;
        const double mx = fit.MeanX, my = fit.MeanY;
        TConic k{a,
                 b,
                 c,
                 -2.0 * a * mx - b * my + d,
                 -b * mx - 2.0 * c * my + e,
                 a * mx * mx + b * mx * my + c * my * my - d * mx - e * my - fit.Scale * fit.Scale};
        // The division also settles the sign: the same ellipse could come out of the fit with all
        // coefficients negated, which would turn every gradient taken from it by 180 degrees.
        if (a != 0.0)
            for (double& v : k) v /= -a;
        // Stored for a solved fit even if the ellipse is rejected further down, so a false return
        // does not mean that Conic is unchanged.
        Conic = k;
    }

    // Writes just the coordinate pair that was fitted; the other units come from the Calib
    // conversion in finish.
    const auto setPoint = [inPixels](TImgPoint& p, double x, double y) {
        if (inPixels) {
            p.PixelX = x;
            p.PixelY = y;
        } else {
            p.X = x;
            p.Y = y;
        }
    };
    // Has to run last, once the angle, centres and axis points are set, because it hands the whole
    // of g to Calib for conversion. The absolute value lets either axis be the longer: 50 and 30
    // give 40, and so do 30 and 50.
    const auto finish = [&](double a, double b) {
        const double c = std::sqrt(std::fabs(a * a - b * b));
        if (inPixels) {
            g.PixelSemiAxisA = a;
            g.PixelSemiAxisB = b;
            g.PixelFocalDistance = c;
            Calib->EllipseToMachine(g);
        } else {
            g.SemiAxisA = a;
            g.SemiAxisB = b;
            g.FocalDistance = c;
            g.Area = a * b * AreaPi;
            Calib->EllipseToImage(g);
        }
    };

    // Makes the circle test independent of the conic's scale: B and A - C are compared with the
    // size of A and C, not with a fixed limit.
    const double size = std::fabs(fit.Conic[0]) + std::fabs(fit.Conic[2]);
    const bool circular = fit.Solved && outcome != TEllipseFit::NotAnEllipse &&
                          std::fabs(fit.Conic[1]) <= EllipseFitCircleRatio * size &&
                          std::fabs(fit.Conic[0] - fit.Conic[2]) <= EllipseFitCircleRatio * size;
    if (circular) {
        // Five points on a circle leave the angle undefined: the tools'
        // least-squares circle stands in, unturned.
        TImgCircle circle;
        if (!(inPixels ? FitCircleInPixels(points, circle) : FitCircleInMachine(points, circle))) return false;
        const double cx = inPixels ? circle.Centre.PixelX : circle.Centre.X;
        const double cy = inPixels ? circle.Centre.PixelY : circle.Centre.Y;
        const double r = inPixels ? circle.PixelRadius : circle.Radius;
        // Written as a negation so that a NaN radius is refused too; the semi-axes below are
        // tested the same way.
        if (!(r > 0.0)) return false;
        g.Angle = 0.0;
        setPoint(g.Centre, cx, cy);
        setPoint(g.FrameCentre, cx, cy);
        setPoint(g.AxisPoints[0], cx + r, cy);
        setPoint(g.AxisPoints[1], cx - r, cy);
        setPoint(g.AxisPoints[2], cx, cy + r);
        setPoint(g.AxisPoints[3], cx, cy - r);
        finish(r, r);
        return true;
    }
    // NoAxes passes here because its angle and centres are still stored in g, yet the call returns
    // false right after them. A failed fit can therefore leave g partly changed.
    if (outcome != TEllipseFit::Fitted && outcome != TEllipseFit::NoAxes) return false;

    g.Angle = fit.Angle;
    setPoint(g.FrameCentre, fit.PrincipalX, fit.PrincipalY);
    setPoint(g.Centre, fit.CenterX, fit.CenterY);
    if (outcome == TEllipseFit::NoAxes) return false;
    // The axis ends turned by the angle: along it for a, across it for b.
    for (int i = 0; i < 4; ++i) setPoint(g.AxisPoints[static_cast<size_t>(i)], fit.AxisEndX[i], fit.AxisEndY[i]);
    const double a = fit.SemiAxisA, b = fit.SemiAxisB;
    if (!(a > 0.0) || !(b > 0.0)) return false;
    finish(a, b);
    return true;
}

bool MLEllipseMeasure::FitEllipseInPixels(PointVector& points, TImgEllipse& ellipse)
{
    if (!Bound()) return false;
    // The pixels are worked out afresh from the machine positions and written back into points.
    // Points known only in pixels must go through Calib to machine units before this call, or
    // their pixels are overwritten from unset positions.
    for (TImgPoint& p : points) Calib->MachineToImage(p);
    return FitEllipseTo(points, ellipse, true);
}

bool MLEllipseMeasure::FitEllipseInMachine(const PointVector& points, TImgEllipse& ellipse)
{
    if (!Bound()) return false;
    return FitEllipseTo(points, ellipse, false);
}

// Signed: positive outside the ellipse, negative inside. It is measured on the scale of the larger
// axis, so off the short side it exceeds the true gap: with semi-axes 50 and 30, the frame point
// (0, 36) has r = 60 and a distance of 10.
double MLEllipseMeasure::EllipseDistance(const TImgPoint& point, const TImgEllipse& g) const
{
    double u = 0.0, v = 0.0;
    FrameCoordinates(point.PixelX, point.PixelY, g.Angle, g.FrameCentre.PixelX, g.FrameCentre.PixelY, u, v);
    const double a = g.PixelSemiAxisA, b = g.PixelSemiAxisB;
    const double r = EquivalentRadius(u, v, a, b, ResultEllipse.PixelFocalDistance);
    return a >= b ? r - a : r - b;
}

void MLEllipseMeasure::ProjectToolEllipse()
{
    Calib->EllipseToImage(ToolEllipse);
    // Needs the centre that the line above has just projected, and replaces the projected frame
    // centre with one derived from it.
    TurnFrameCentre(ToolEllipse);
}

void MLEllipseMeasure::SetBandConic(TConic& conic, double width, double sign)
{
    // The axis-parallel band ellipse about the tool ellipse's centre.
    const double x0 = ToolEllipse.Centre.PixelX, y0 = ToolEllipse.Centre.PixelY;
    const double alpha = ToolEllipse.PixelSemiAxisA + sign * width;
    const double beta = ToolEllipse.PixelSemiAxisB + sign * width;
    // A band edge shrunk to nothing has no conic; the earlier one is then kept, and the division
    // by beta below is avoided.
    if (alpha == 0.0 || beta == 0.0) return;
    const double q = (alpha * alpha) / (beta * beta);
    // This is (x - x0)^2 + q (y - y0)^2 = alpha^2 multiplied out, with -1 at x^2 as FitEllipseTo
    // leaves it. For alpha = 60 and beta = 40, q is 2.25, and the point 40 above the centre gives
    // 2.25 * 1600 = 3600 = 60^2.
    conic = {-1.0, 0.0, -q, 2.0 * x0, 2.0 * y0 * q, alpha * alpha - x0 * x0 - q * y0 * y0};
}

// Refits the tool from the handles and derives the conics of the tool and both band edges, which
// the arrows in DrawLive need. If the fit fails, ToolEllipse may still be an earlier preview.
void MLEllipseMeasure::UpdateToolGeometry()
{
    if (!Bound()) return;
    if (!FitEllipseInPixels(HandlePoints, ToolEllipse)) return;
    // Copied at once, as are the six coefficients below: the band fits further down go through
    // FitEllipseTo and overwrite Conic.
    ToolConic = Conic;
    const double A = Conic[0], B = Conic[1], C = Conic[2], D = Conic[3], E = Conic[4], F = Conic[5];
    const double theta = ToolEllipse.Angle;
    if (std::fabs(theta) < UnturnedAngle) {
        SetBandConic(OuterConic, OuterWidth, 1.0);
        SetBandConic(InnerConic, InnerWidth, -1.0);
        return;
    }
    // Points of horizontal tangent (top, bottom) and vertical tangent (left,
    // right) of the tool ellipse.
    const auto roots = [](double qa, double qb, double qc, double& r1, double& r2) {
        // Rounding may leave a slightly negative discriminant, which is taken as a double root.
        const double disc = std::sqrt(std::max(0.0, qb * qb - 4.0 * qa * qc));
        r1 = (-qb - disc) / (2.0 * qa);
        r2 = (-qb + disc) / (2.0 * qa);
        // qa is negative for an ellipse, so the first formula gives the larger root; the swap puts
        // top before bottom and left before right.
        if (r1 > r2) std::swap(r1, r2);
    };
    const double k = B * B - 4.0 * A * C;
    double yTop = 0.0, yBottom = 0.0, xLeft = 0.0, xRight = 0.0;
    // Seen as a quadratic in x, the conic has a single x at its top and bottom. Setting that
    // discriminant to zero gives this quadratic in y, and the next line does the same with x and y
    // exchanged. xAt and yAt then return the double root as the missing coordinate.
    roots(k, 2.0 * B * D - 4.0 * A * E, D * D - 4.0 * A * F, yTop, yBottom);
    roots(k, 2.0 * B * E - 4.0 * C * D, E * E - 4.0 * C * F, xLeft, xRight);
    const auto xAt = [&](double y) { return -(B * y + D) / (2.0 * A); };
    const auto yAt = [&](double x) { return -(B * x + E) / (2.0 * C); };
    const double uf = ToolEllipse.FrameCentre.PixelX, vf = ToolEllipse.FrameCentre.PixelY;
    const double a = ToolEllipse.PixelSemiAxisA;
    // A turned band edge is the conic through five points: the four extremes moved out by w and
    // the end of the A axis lengthened by w. The inner edge uses a negative w.
    const auto bandConic = [&](double w, TConic& out) {
        PointVector points(5);
        const double px[4] = {xAt(yTop), xAt(yBottom), xLeft - w, xRight + w};
        const double py[4] = {yTop - w, yBottom + w, yAt(xLeft), yAt(xRight)};
        for (int i = 0; i < 4; ++i) points[static_cast<size_t>(i)] = TImgPoint(px[i], py[i]);
        double ax = 0.0, ay = 0.0;
        FromFrame(uf + a + w, vf, theta, ax, ay);
        points[4] = TImgPoint(ax, ay);
        // FitEllipseInPixels projects from machine positions, and these points so far have pixels
        // only.
        Calib->PointsToMachine(points);
        TImgEllipse scratch;
        FitEllipseInPixels(points, scratch);
        out = Conic;
    };
    bandConic(OuterWidth, OuterConic);
    bandConic(-InnerWidth, InnerConic);
}

// ---- Mouse ------------------------------------------------------------------

int MLEllipseMeasure::PointHit(int x, int y) const { return HandlePointAt(x, y); }

int MLEllipseMeasure::BandEdgeAt(double r) const
{
    const double a = ToolEllipse.PixelSemiAxisA, b = ToolEllipse.PixelSemiAxisB;
    // Works on the larger semi-axis, matching the scale of EquivalentRadius. With a = 50 and
    // OuterWidth = 10, r from 52 to 68 takes the outer edge. In a narrow band the two reaches can
    // overlap, and the outer edge, tested first, wins.
    const double ro = a >= b ? a + OuterWidth : b + OuterWidth;
    const double ri = a >= b ? a - InnerWidth : b - InnerWidth;
    if (std::fabs(r - ro) <= EdgeGrabDistance) return GrabOuterEdge;
    if (std::fabs(r - ri) <= EdgeGrabDistance) return GrabInnerEdge;
    return GrabNone;
}

void MLEllipseMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    // The previous result stays on screen until this next press, whichever button it is.
    if (ResetPending) {
        ClearAfterSearch();
        SearchSide = 0;
    }
    if (button != mbLeft) return;
    if (ClickCount < 5) {
        if (ClickCount == 0) ClearEventFlags();
        // The press only arms the placing; MouseUp puts the point where the button is released.
        Placing = true;
        return;
    }
    if (ClickCount != 5) return;

    PressX = x;
    PressY = y;
    // The handles and the tool where they lie on the part now: the stage may
    // have moved since the last mouse move.
    for (TImgPoint& p : HandlePoints) Calib->MachineToImage(p);
    // Points come before band edges, so a handle within reach of an edge can still be grabbed.
    // SearchSide is left alone here: dragging a point keeps the direction chosen by the last edge.
    const int point = PointHit(x, y);
    if (point >= 0) {
        GrabHandlePoint(point);
        return;
    }
    if (!ToolValid) return;
    ProjectToolEllipse();
    double u = 0.0, v = 0.0;
    FrameCoordinates(x, y, ToolEllipse.Angle, ToolEllipse.FrameCentre.PixelX, ToolEllipse.FrameCentre.PixelY, u, v);
    const double r = EquivalentRadius(u, v, ToolEllipse.PixelSemiAxisA, ToolEllipse.PixelSemiAxisB,
                                      ToolEllipse.PixelFocalDistance);
    // d is the straight distance from the centre, which MouseMove computes again for DragHandle; r
    // serves just for the hit test.
    const double d = std::sqrt(u * u + v * v);
    const int edge = BandEdgeAt(r);
    if (edge == GrabNone) return;
    GrabBandEdge(edge, d);
    // The grabbed edge becomes the side where the calipers start: 1 runs from the inner edge
    // outward, 0 from the outer edge inward.
    SearchSide = edge == GrabInnerEdge ? 1 : 0;
}

// The flag slot for what is being dragged. MouseMove uses it in DragFlags and MouseUp in
// EventFlags, so a slot number has to mean the same in both; -1 means that nothing matching is
// held.
int MLEllipseMeasure::DragSlot() const
{
    const bool point = GrabbedHandle >= 1 && GrabbedHandle <= 5;
    if (SearchSide == 1) {
        if (point) return EvPointOutward;
        if (GrabbedHandle == GrabInnerEdge) return EvInnerReleased;
    } else {
        if (point) return EvPointInward;
        if (GrabbedHandle == GrabOuterEdge) return EvOuterReleased;
    }
    return -1;
}

void MLEllipseMeasure::MouseMove(int x, int y)
{
    if (!Bound()) return;
    if (ClickCount == 4) {
        if (HandlePoints.size() < 4) return;
        // Works on a copy, so the mouse position never becomes a handle. The four points are
        // projected first because PointsToMachine then derives machine positions from pixels, and
        // old pixels would shift them after a stage move.
        PointVector through(HandlePoints.begin(), HandlePoints.begin() + 4);
        for (TImgPoint& p : through) Calib->MachineToImage(p);
        through.emplace_back(x, y);
        Calib->PointsToMachine(through);
        ClearEventFlags();
        ToolValid = FitEllipseInPixels(through, ToolEllipse) ? 1 : 0;
        DragFlags[ToolValid ? DrPreview : DrPreviewFailed] = 1;
        return;
    }
    if (ClickCount != 5) return;

    // Hover.
    for (TImgPoint& p : HandlePoints) Calib->MachineToImage(p);
    if (PointHit(x, y) >= 0) {
        SetScreenCursor(crCross);
    } else if (!ToolValid) {
        SetScreenCursor(crDefault);
    } else {
        ProjectToolEllipse();
        const double a = ToolEllipse.PixelSemiAxisA, b = ToolEllipse.PixelSemiAxisB;
        double u = 0.0, v = 0.0;
        FrameCoordinates(x, y, ToolEllipse.Angle, ToolEllipse.FrameCentre.PixelX, ToolEllipse.FrameCentre.PixelY, u,
                         v);
        TCursor cursor = crDefault;
        // Leaves out the degenerate ellipse and points well outside the band before the costlier
        // hit test.
        if (std::max(a, b) >= 0.0001 && std::fabs(u) <= a + OuterWidth + 5.0 && std::fabs(v) <= b + OuterWidth + 5.0) {
            const double c = ToolEllipse.PixelFocalDistance;
            const double r = EquivalentRadius(u, v, a, b, c);
            if (BandEdgeAt(r) != GrabNone) {
                const double phi = ParameterAngle(u, v, r, a, b, c);
                double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
                // The chord between the points one degree either side of phi stands in for the
                // band's tangent.
                PointOfParameter(ToolEllipse, a + OuterWidth, b + OuterWidth, phi - MLPi / 180.0, x1, y1);
                PointOfParameter(ToolEllipse, a + OuterWidth, b + OuterWidth, phi + MLPi / 180.0, x2, y2);
                // Image y runs downward, so dx / dy of the chord is the tangent of its normal's
                // angle as seen on screen. A chord with dx = dy falls to the right and gives 45
                // degrees; a level chord, where the division would fail, gives 90.
                double psi = std::fabs(y1 - y2) < 0.0001 ? MLPi / 2.0 : std::atan((x1 - x2) / (y1 - y2));
                if (psi < 0.0) psi += MLPi;
                cursor = NormalCursor(psi);
            }
        }
        SetScreenCursor(cursor);
    }
    if (!Dragging) return;

    ClampDrag(x, y);
    double u = 0.0, v = 0.0;
    FrameCoordinates(x, y, ToolEllipse.Angle, ToolEllipse.FrameCentre.PixelX, ToolEllipse.FrameCentre.PixelY, u, v);
    const double d = std::sqrt(u * u + v * v);
    const double smaller = std::min(ToolEllipse.PixelSemiAxisA, ToolEllipse.PixelSemiAxisB);
    DragHandle(x, y, d, MinOuterWidth, smaller + MinOuterWidth, MinInnerWidth, smaller + MinInnerWidth);
    if (!FitEllipseInPixels(HandlePoints, ToolEllipse)) {
        // The tool is only marked unusable. The drag goes on, and the next move that fits sets
        // ToolValid again.
        ToolValid = 0;
        ClearEventFlags();
        DragFlags[DrDragFailed] = 1;
        return;
    }
    ToolValid = 1;
    const int slot = DragSlot();
    if (slot < 0) return;
    ClearEventFlags();
    DragFlags[static_cast<size_t>(slot)] = 1;
    LivePoint = TImgPoint(x, y);
    Calib->ImageToMachine(LivePoint);
}

bool MLEllipseMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    if (Placing && ClickCount < 5) {
        Placing = false;
        // A finished search sets ClickCount to 0 but leaves the handles, which DrawLive needs for
        // a failed tool. Any still there must go before the first new point, or the old and new
        // sets would mix.
        if (ClickCount == 0 && !HandlePoints.empty()) {
            HandlePoints.clear();
            HandleBackup.clear();
        }
        PlaceHandlePoint(x, y);
    }
    if (!Dragging && ClickCount == 5) {
        ++ReleaseCount;
        const bool fitted = FitEllipseInPixels(HandlePoints, ToolEllipse);
        // The first release with five handles and no drag completes the tool and reports
        // EvDefined. Later ones leave ToolValid alone here.
        if (ReleaseCount == 1) {
            ToolValid = fitted ? 1 : 0;
            if (fitted) {
                ClearEventFlags();
                LivePoint = TImgPoint(x, y);
                Calib->ImageToMachine(LivePoint);
                EventFlags[EvDefined] = 1;
            }
        }
    }
    if (button == mbLeft && ClickCount == 5 && FitEllipseInPixels(HandlePoints, ToolEllipse)) {
        ToolValid = 1;
        // Must be read before GrabbedHandle is cleared below. With nothing held the slot is -1 and
        // the flags, EvDefined among them, stay.
        const int slot = DragSlot();
        if (slot >= 0) {
            ClearEventFlags();
            EventFlags[static_cast<size_t>(slot)] = 1;
            LivePoint = TImgPoint(x, y);
            Calib->ImageToMachine(LivePoint);
        }
    }
    Dragging = false;
    GrabbedHandle = GrabNone;
    if (button != mbRight || ClickCount != 5) return false;

    ReleaseCount = 0;
    ResetPending = true;
    SetScreenCursor(crDefault);
    bool found = false;
    if (!ToolValid) {
        Beep(MLMissedBeepHz, MLBeepMs);
        ClearEventFlags();
        EventFlags[EvNoTool] = 1;
    } else if (Detect()) {
        ClearEventFlags();
        Beep(MLFoundBeepHz, MLBeepMs);
        EventFlags[EvFound] = 1;
        found = true;
    } else {
        Beep(MLMissedBeepHz, MLBeepMs);
        ClearEventFlags();
        EventFlags[EvMissed] = 1;
    }
    // The next left press starts a new ellipse. The edge lists were needed for the search alone;
    // ResultEllipse keeps the outcome.
    ClickCount = 0;
    EdgePoints.clear();
    KeptPoints.clear();
    return found;
}

// ---- Measurement -----------------------------------------------------------

bool MLEllipseMeasure::Detect()
{
    if (!Bound()) return false;
    // Prepares the caliper before any NearestEdge call in the loop below.
    ReadyBandCaliper();
    AngleStep = (1.0 / 180.0) * 6.0 * MLPi;
    ProjectToolEllipse();
    const double a = ToolEllipse.PixelSemiAxisA, b = ToolEllipse.PixelSemiAxisB;
    if (!GrabGrey()) return false;

    EdgePoints.clear();
    KeptPoints.clear();
    EdgeCalipers.clear();
    for (int k = 0; k < Calipers; ++k) {
        const double phi = k * AngleStep;
        double ox = 0.0, oy = 0.0, ix = 0.0, iy = 0.0;
        // Both ends share one parameter phi, so a caliper joins matching points of the two edges.
        // With semi-axes 50 and 30 and widths of 10, phi = 0 runs between (60, 0) and (40, 0) in
        // the frame, and phi = 90 degrees between (0, 40) and (0, 20).
        PointOfParameter(ToolEllipse, a + OuterWidth, b + OuterWidth, phi, ox, oy);
        PointOfParameter(ToolEllipse, a - InnerWidth, b - InnerWidth, phi, ix, iy);
        const double sx = SearchSide ? ix : ox, sy = SearchSide ? iy : oy;
        const double tx = SearchSide ? ox : ix, ty = SearchSide ? oy : iy;
        double px = 0.0, py = 0.0;
        if (!NearestEdge(sx, sy, tx, ty, EdgeRising, px, py, true)) continue;
        TImgPoint edge(px, py);
        Calib->ImageToMachine(edge);
        EdgePoints.push_back(edge);
        // Calipers without an edge are skipped, so an edge's index is not its caliper's; this
        // parallel list lets the coverage check find the gaps.
        EdgeCalipers.push_back(k);
    }

    // The first fit takes every edge and serves to judge outliers. It already writes
    // ResultEllipse, so after a failed search that holds no result; DrawLive shows it under
    // EvFound only.
    if (!FitEllipseInPixels(EdgePoints, ResultEllipse)) return false;
    TRingCoverage coverage;
    for (size_t i = 0; i < EdgePoints.size(); ++i)
        if (WithinOutlierLimit(EdgePoints[i])) {
            KeptPoints.push_back(EdgePoints[i]);
            coverage.Mark(EdgeCalipers[i]);
        }
    // Too few edges, or edges bunched on part of the turn, fix no ellipse
    // worth reporting, however well the fit runs through them.
    if (!coverage.Covers(static_cast<int>(KeptPoints.size()), Calipers, Calipers, KeptShare, GapShare))
        return false;
    // The final fit runs on machine positions, so the reported axes and area come directly from
    // the kept edges.
    return FitEllipseInMachine(KeptPoints, ResultEllipse);
}

bool MLEllipseMeasure::WithinOutlierLimit(const TImgPoint& edge) const
{
    // The limit scales with the whole width of the band, so a wider band tolerates edges further
    // out.
    return EllipseDistance(edge, ResultEllipse) <= (InnerWidth + OuterWidth) * OutlierFactor;
}

// ---- Drawing ---------------------------------------------------------------

void MLEllipseMeasure::DrawLive()
{
    if (!CanDraw() || HandlePoints.empty()) return;

    if (EventFlags[EvPlaced]) {
        if (HandlePoints.size() > 5) return;
        for (const TImgPoint& p : HandlePoints) DrawSquareAt(p, clYellow, MarkHalfSize);
    }
    const auto either = [this](int slot) { return EventFlags[slot] != 0 || DragFlags[slot] != 0; };
    if (EventFlags[EvDefined] || either(2) || either(3) || either(4) || either(5)) {
        // Runs first because the arrows below read the conics it sets, and ProjectToolEllipse then
        // brings the pixel values up to date.
        UpdateToolGeometry();
        DrawTool(ToolEllipse, true, true, true, clYellow, 5);
        Calib->MachineToImage(LivePoint);
        ProjectToolEllipse();
        const double lx = LivePoint.PixelX, ly = LivePoint.PixelY;
        const bool outer = EventFlags[EvDefined] || either(EvPointInward);
        const bool inner = either(EvPointOutward);
        if (outer || inner) {
            const TImgEllipse& g = ToolEllipse;
            const double a = g.PixelSemiAxisA, b = g.PixelSemiAxisB;
            double u = 0.0, v = 0.0;
            FrameCoordinates(lx, ly, g.Angle, g.FrameCentre.PixelX, g.FrameCentre.PixelY, u, v);
            // psiN is the direction of the normal and psiR that of the ray from the centre, both
            // in the turned frame.
            const double psiN = std::atan2(2.0 * v / (b * b), 2.0 * u / (a * a));
            const double psiR = std::atan2(v, u);
            const double cosDelta = std::cos(psiN - psiR);
            const double rho = std::sqrt(u * u + v * v);
            // Walks along the ray until the band width is covered across the curve. At an axis end
            // both directions agree and the step is the width itself; at 60 degrees between them
            // the cosine is 0.5 and the step doubles.
            const double reach = outer ? rho + OuterWidth / cosDelta : rho - InnerWidth / cosDelta;
            double fx = 0.0, fy = 0.0;
            FromFrame(g.FrameCentre.PixelX + reach * std::cos(psiR), g.FrameCentre.PixelY + reach * std::sin(psiR),
                      g.Angle, fx, fy);
            const double gamma = GradientDegrees(ToolConic, lx, ly);
            // The two angles are 180 degrees apart: one arrow for the inward search, its opposite
            // for the outward one.
            DrawArrowAt(fx, fy, outer ? 90.0 - gamma : -90.0 - gamma);
        }
        if (either(EvInnerReleased)) DrawArrowAt(lx, ly, -90.0 - GradientDegrees(InnerConic, lx, ly));
        if (either(EvOuterReleased)) DrawArrowAt(lx, ly, 90.0 - GradientDegrees(OuterConic, lx, ly));
    }
    if (EventFlags[EvFound]) DrawResultEllipse(ResultEllipse);
    // Where no ellipse fits the current handles, outline and band are off and just the squares are
    // drawn, since ToolEllipse could be an older shape.
    const struct {
        bool Set;
        bool Outline, Band;
        TColor Colour;
        int Count;
    } tools[] = {
        {EventFlags[EvMissed] != 0, true, true, clRed, 5},
        {EventFlags[EvNoTool] != 0, false, false, clRed, 5},
        {DragFlags[DrPreview] != 0, true, false, clYellow, 4},
        {DragFlags[DrPreviewFailed] != 0, false, false, clYellow, 4},
        {DragFlags[DrDragFailed] != 0, false, false, clYellow, 5},
    };
    for (const auto& t : tools) {
        if (!t.Set) continue;
        // With four points the refit fails and the preview through the
        // mouse stays.
        UpdateToolGeometry();
        DrawTool(ToolEllipse, true, t.Outline, t.Band, t.Colour, t.Count);
    }
}

void MLEllipseMeasure::DrawTool(TImgEllipse g, bool drawSquares, bool drawOutline, bool drawBand, TColor colour,
                                int count)
{
    if (!CanDraw()) return;
    // g is a copy, so projecting it leaves the caller's ellipse alone. The handles further down,
    // by contrast, are projected in place.
    Calib->EllipseToImage(g);
    TurnFrameCentre(g);
    const double a = g.PixelSemiAxisA, b = g.PixelSemiAxisB;
    TCanvas* canvas = View->Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(colour);
    // Init leaves a pen 2 pixels wide; Windows pens of the basic dash style show dashes at width 1
    // only, which the band needs.
    canvas->Pen()->SetWidth(1);
    if (drawSquares) {
        const size_t n = std::min(HandlePoints.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = 0; i < n; ++i) {
            TImgPoint& p = HandlePoints[i];
            Calib->MachineToImage(p);
            canvas->Rectangle(MLTrunc(p.PixelX - MarkHalfSize), MLTrunc(p.PixelY + MarkHalfSize),
                              MLTrunc(p.PixelX + MarkHalfSize), MLTrunc(p.PixelY - MarkHalfSize));
        }
    }
    const double step = 6.0 * MLPi / 180.0;
    const auto polygon = [&](double alpha, double beta, bool rounded) {
        int firstX = 0, firstY = 0;
        for (int k = 0; k < OutlinePoints; ++k) {
            double x = 0.0, y = 0.0;
            PointOfParameter(g, alpha, beta, k * step, x, y);
            const int ix = rounded ? MLRound(x) : MLTrunc(x), iy = rounded ? MLRound(y) : MLTrunc(y);
            if (k == 0) {
                canvas->MoveTo(ix, iy);
                firstX = ix;
                firstY = iy;
            } else {
                canvas->LineTo(ix, iy);
            }
        }
        // The last vertex stands at 354 degrees, so a line back to the first closes the figure.
        canvas->LineTo(firstX, firstY);
    };
    if (drawOutline) polygon(a, b, true);
    if (drawBand) {
        canvas->Pen()->SetStyle(psDash);
        polygon(a + OuterWidth, b + OuterWidth, false);
        polygon(a - InnerWidth, b - InnerWidth, false);
    }
}

void MLEllipseMeasure::DrawResultEllipse(TImgEllipse g)
{
    if (!CanDraw()) return;
    TCanvas* canvas = View->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clYellow);
    const double c = std::cos(g.Angle), s = std::sin(g.Angle);
    const auto at = [&](double phi, int& x, int& y) {
        // Vertices are computed in machine units and projected one by one, so the ellipse stays on
        // the part when the stage moves.
        const double fu = g.FrameCentre.X + g.SemiAxisA * std::cos(phi);
        const double fv = g.FrameCentre.Y + g.SemiAxisB * std::sin(phi);
        TImgPoint p;
        p.X = fu * c - fv * s;
        p.Y = fu * s + fv * c;
        Calib->MachineToImage(p);
        x = MLRound(p.PixelX);
        y = MLRound(p.PixelY);
    };
    int x = 0, y = 0;
    at(0.0, x, y);
    canvas->MoveTo(x, y);
    const double l3 = Calib->PixelLengthToMachine(OutlineStepPixels);
    // Both values are divisors or set the step count below; the negated test stops on NaN as well.
    if (!(g.SemiAxisA > 1e-6 && l3 > 1e-6)) return;
    // About one vertex every 3 pixels along the A axis's circle, and never
    // more than the cap of segments.
    const double n = std::min(OutlineTurn / (l3 / g.SemiAxisA), MaxOutlineSegments);
    const double step = OutlineTurn / n;
    double phi = 0.0;
    for (int k = 1; k < n; ++k) {
        phi += step;
        at(phi, x, y);
        canvas->LineTo(x, y);
    }
    TImgPoint centre = g.Centre;
    Calib->MachineToImage(centre);
    DrawCrossMark(View, MLTrunc(centre.PixelX), MLTrunc(centre.PixelY), clRed, 3);
}

void MLEllipseMeasure::GetResult(PointVector& points, int& innerWidth, int& outerWidth)
{
    // Hands out the tool's handles and band widths; the measured ellipse itself is in
    // ResultEllipse.
    GetRingHandles(points, innerWidth, outerWidth);
}
