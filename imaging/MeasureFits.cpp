// The engine's circle fits, the arc one of them derives from its circle, and
// the rectangle built from five edge points.
//
// Every circle fit solves u^2 + v^2 + D u + E v + F = 0 in the least-squares
// sense through the normal equations, in coordinates taken about the points'
// mean: in raw machine coordinates far from the origin the squares of the
// positions swamp the circle's own size and cost digits of the radius. On
// exact data this is the same circle as the form a(u^2 + v^2) + d u + e v = 1,
// and unlike that form it also holds a circle through the origin. A point set
// that leaves the normal matrix singular (fewer than three distinct points)
// has no circle: the fit fails instead of going on with the partly reduced
// inverse.
#include "imaging/Measure.h"

#include "platform/win/WinApi.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double MaxRadius = 10000000.0;

struct TCircleSolution {
    double Uc = 0.0;
    double Vc = 0.0;
    double S = 0.0;  // squared radius
};

// The least-squares circle through (u[i], v[i]); false when the normal
// matrix is singular.
bool SolveCircle(const std::vector<double>& u, const std::vector<double>& v, TCircleSolution& out)
{
    const size_t n = u.size();
    if (n == 0) return false;
    double mu = 0.0, mv = 0.0;
    for (size_t i = 0; i < n; ++i) {
        mu += u[i];
        mv += v[i];
    }
    mu /= static_cast<double>(n);
    mv /= static_cast<double>(n);
    const int rows = static_cast<int>(n);
    Matrix A(rows, 3), At(3, rows), b(rows, 1);
    for (int i = 0; i < rows; ++i) {
        const double x = u[static_cast<size_t>(i)] - mu;
        const double y = v[static_cast<size_t>(i)] - mv;
        A.RowPtr[i][0] = At.RowPtr[0][i] = x;
        A.RowPtr[i][1] = At.RowPtr[1][i] = y;
        A.RowPtr[i][2] = At.RowPtr[2][i] = 1.0;
        b.RowPtr[i][0] = -(x * x + y * y);
    }
    const Matrix inverse = (At * A).Inverse();
    if (inverse.InverseFailed()) return false;
    const Matrix r = (inverse * At) * b;
    const double D = r.RowPtr[0][0], E = r.RowPtr[1][0], F = r.RowPtr[2][0];
    const double xc = -D / 2.0, yc = -E / 2.0;
    out.Uc = mu + xc;
    out.Vc = mv + yc;
    out.S = xc * xc + yc * yc - F;
    return true;
}

void MachineCoordinates(const PointVector& points, std::vector<double>& u, std::vector<double>& v)
{
    u.clear();
    v.clear();
    for (const TImgPoint& p : points) {
        u.push_back(p.X);
        v.push_back(p.Y);
    }
}

void PixelCoordinates(const PointVector& points, std::vector<double>& u, std::vector<double>& v)
{
    u.clear();
    v.clear();
    for (const TImgPoint& p : points) {
        u.push_back(p.PixelX);
        v.push_back(p.PixelY);
    }
}

// |x| with its fraction dropped: differences below one unit count as 0.
double WholeDeviation(double x) { return std::fabs(std::trunc(x)); }

// Mean distance of the points from (cx, cy) and the mean whole-number
// deviation of the distances from that mean.
double DistanceSpread(const std::vector<double>& u, const std::vector<double>& v, double cx, double cy)
{
    const size_t n = u.size();
    std::vector<double> d(n);
    double mean = 0.0;
    for (size_t i = 0; i < n; ++i) {
        d[i] = std::hypot(u[i] - cx, v[i] - cy);
        mean += d[i];
    }
    mean /= static_cast<double>(n);
    double spread = 0.0;
    for (size_t i = 0; i < n; ++i) spread += WholeDeviation(mean - d[i]);
    return spread / static_cast<double>(n);
}

// Largest and smallest distance of the machine positions from the centre and
// the mean absolute difference of the distances from the radius.
void CircleStatistics(const std::vector<double>& x, const std::vector<double>& y, TImgCircle& circle)
{
    double sum = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double d = std::hypot(x[i] - circle.Centre.X, y[i] - circle.Centre.Y);
        if (i == 0 || d > circle.MaxDistance) circle.MaxDistance = d;
        if (i == 0 || d < circle.MinDistance) circle.MinDistance = d;
        sum += std::fabs(d - circle.Radius);
    }
    circle.Deviation = sum / static_cast<double>(x.size());
}

bool Fail()
{
    Beep(700, 50);
    return false;
}

bool Succeed()
{
    Beep(1000, 50);
    return true;
}

}  // namespace

bool TMeasure::FitCirclePixelPlain(const PointVector& points, TImgCircle& circle)
{
    if (points.size() < 3) return Fail();
    std::vector<double> u, v;
    PixelCoordinates(points, u, v);
    TCircleSolution c;
    if (!SolveCircle(u, v, c)) return Fail();
    circle.Centre.PixelX = c.Uc;
    circle.Centre.PixelY = c.Vc;
    Calibrate->ImageToMachine(circle.Centre);
    circle.PixelRadius = c.S > 0.0 ? std::sqrt(c.S) : 0.0;
    if (!(circle.PixelRadius > 0.0 && circle.PixelRadius <= MaxRadius)) return Fail();
    Calibrate->CircleToMachine(circle);
    // The statistics in machine units, each point converted on a scratch copy.
    std::vector<double> x, y;
    for (const TImgPoint& p : points) {
        TImgPoint scratch(p.PixelX, p.PixelY);
        Calibrate->ImageToMachine(scratch);
        x.push_back(scratch.X);
        y.push_back(scratch.Y);
    }
    CircleStatistics(x, y, circle);
    return Succeed();
}

bool TMeasure::FitCircleMachineChecked(const PointVector& points, TImgCircle& circle, double tolerance)
{
    if (points.size() < 3) return Fail();
    std::vector<double> u, v;
    MachineCoordinates(points, u, v);
    TCircleSolution c;
    if (!SolveCircle(u, v, c)) return Fail();
    const double r = c.S > 0.0 ? std::sqrt(c.S) : 0.0;
    if (DistanceSpread(u, v, c.Uc, c.Vc) >= tolerance) return Fail();
    circle.Centre.X = c.Uc;
    circle.Centre.Y = c.Vc;
    circle.Radius = r;
    if (!(circle.Radius > 0.0 && circle.Radius <= MaxRadius)) return Fail();
    circle.PixelRadius = Calibrate->MachineLengthToPixel(r);
    circle.Diameter = 2.0 * r;
    circle.Area = 3.1415926535 * r * r;
    Calibrate->CircleToImage(circle);
    CircleStatistics(u, v, circle);
    return Succeed();
}

bool TMeasure::FitCircleFiltered(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck)
{
    return FitCircleTwoPass(points, circle, tolerance, skipPrecheck, true, false, false);
}

bool TMeasure::FitCircleWholeUnits(const PointVector& points, TImgCircle& circle, double threshold, TSpreadTest spread,
                                   bool relativeRejection)
{
    const size_t n = points.size();
    if (n < 3) return false;
    std::vector<double> u, v;
    MachineCoordinates(points, u, v);
    TCircleSolution first;
    if (!SolveCircle(u, v, first) || first.S <= 0.0) return false;
    const double r = std::sqrt(first.S);
    if (spread != TSpreadTest::None) {
        double s = DistanceSpread(u, v, first.Uc, first.Vc);
        if (spread == TSpreadTest::RelativeToMean) {
            double mean = 0.0;
            for (size_t i = 0; i < n; ++i) mean += std::hypot(u[i] - first.Uc, v[i] - first.Vc);
            s /= mean / static_cast<double>(n);
        }
        if (!(s < threshold)) return false;
    }
    PointVector kept;
    for (size_t i = 0; i < n; ++i) {
        const double d = std::hypot(u[i] - first.Uc, v[i] - first.Vc);
        double deviation = WholeDeviation(r - d);
        if (relativeRejection) deviation /= r;
        if (deviation < threshold) kept.push_back(points[i]);
    }
    if (kept.size() < 3) return false;
    std::vector<double> ku, kv;
    MachineCoordinates(kept, ku, kv);
    TCircleSolution second;
    if (!SolveCircle(ku, kv, second) || second.S <= 0.0) return false;
    const double r2 = std::sqrt(second.S);
    circle.Centre.X = second.Uc;
    circle.Centre.Y = second.Vc;
    circle.Radius = r2;
    circle.Diameter = 2.0 * r2;
    if (!(circle.Radius > 0.0 && circle.Radius <= MaxRadius)) return false;
    CircleStatistics(u, v, circle);
    circle.Area = 3.1415926535 * r2 * r2;
    return true;
}

void TMeasure::BuildArc(const PointVector& points, const TImgCircle& circle, TImgArc& arc)
{
    const size_t n = points.size();
    arc.Centre = circle.Centre;
    arc.Radius = circle.Radius;
    arc.Diameter = 2.0 * circle.Radius;
    TImgPoint q[3];
    GetPointMachine(q[0].X, q[0].Y, points, 0);
    GetPointMachine(q[1].X, q[1].Y, points, 1);
    GetPointMachine(q[2].X, q[2].Y, points, n - 1);
    TImgPoint p0 = ProjectOntoCircle(arc.Centre, q[0], arc.Radius);
    const TImgPoint p1 = ProjectOntoCircle(arc.Centre, q[1], arc.Radius);
    TImgPoint p2 = ProjectOntoCircle(arc.Centre, q[2], arc.Radius);
    // Counter-clockwise with the Y axis up.
    if (IsClockwise(p1.X - p0.X, p1.Y - p0.Y, p2.X - p0.X, p2.Y - p0.Y)) std::swap(p0, p2);
    const double start = DirectionAngle(p0.X - arc.Centre.X, p0.Y - arc.Centre.Y);
    const double end = DirectionAngle(p2.X - arc.Centre.X, p2.Y - arc.Centre.Y);
    double sweep = end - start;
    if (sweep <= 0.0) sweep += 6.2831852;
    arc.Span = sweep * 180.0 / 3.1415926;
    arc.StartAngle = start * 180.0 / 3.1415926;
    arc.EndAngle = end * 180.0 / 3.1415926;
    arc.ArcLength = arc.Span * arc.Radius * 3.1415926 / 180.0;
    arc.Point1 = p0;
    arc.Point2 = p2;
    arc.Point3 = p1;
}

bool TMeasure::FitCircleTwoPass(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck,
                                bool toolFit, bool plainFit, bool arcFit)
{
    if (!toolFit) {
        // Whole machine units: the core of the clicked-point fits.
        const TSpreadTest spread = skipPrecheck ? TSpreadTest::None : TSpreadTest::MeanWhole;
        if (!FitCircleWholeUnits(points, circle, tolerance, spread, false)) return Fail();
        if (arcFit) {
            Calibrate->MachineToImage(circle.Centre);
            BuildArc(points, circle, AutoArc);
        }
        return Succeed();
    }
    (void)plainFit;
    const size_t n = points.size();
    if (n < 3) return Fail();
    std::vector<double> u, v;
    MachineCoordinates(points, u, v);
    TCircleSolution first;
    if (!SolveCircle(u, v, first) || first.S <= 0.0) return Fail();
    const double r = std::sqrt(first.S);
    if (!skipPrecheck && DistanceSpread(u, v, first.Uc, first.Vc) >= tolerance) return Fail();

    // Rejection relative to the radius for the circle tools. A first radius
    // of 1e-8 or less gives no relative measure, and no point is kept.
    PointVector kept;
    for (size_t i = 0; i < n; ++i) {
        const double d = std::hypot(u[i] - first.Uc, v[i] - first.Vc);
        if (!(std::fabs(r) > 1e-8)) continue;
        if (std::fabs(r - d) / r < tolerance) kept.push_back(points[i]);
    }
    if (kept.size() < 3) return Fail();

    std::vector<double> ku, kv;
    MachineCoordinates(kept, ku, kv);
    TCircleSolution second;
    if (!SolveCircle(ku, kv, second) || second.S <= 0.0) return Fail();
    const double r2 = std::sqrt(second.S);
    circle.Centre.X = second.Uc;
    circle.Centre.Y = second.Vc;
    circle.Radius = r2;
    if (!(circle.Radius > 0.0 && circle.Radius <= MaxRadius)) return Fail();
    circle.PixelRadius = Calibrate->MachineLengthToPixel(r2);
    circle.Diameter = 2.0 * r2;
    circle.Area = 3.1415926535 * r2 * r2;
    Calibrate->CircleToImage(circle);
    // Fit method 1 (tool fit without the spread test) judges the circle by
    // the points it kept; the others by all points.
    if (skipPrecheck)
        CircleStatistics(ku, kv, circle);
    else
        CircleStatistics(u, v, circle);
    return Succeed();
}

bool TMeasure::FitCircleTwoPassPixels(const PointVector& points, TImgCircle& circle, double tolerance)
{
    if (points.size() < 3) return Fail();
    std::vector<double> u, v;
    PixelCoordinates(points, u, v);
    TCircleSolution first;
    if (!SolveCircle(u, v, first) || first.S <= 0.0) return Fail();
    const double r = std::sqrt(first.S);
    PointVector kept;
    if (r > 1e-8)
        for (size_t i = 0; i < points.size(); ++i) {
            const double d = std::hypot(u[i] - first.Uc, v[i] - first.Vc);
            if (std::fabs(r - d) / r < tolerance) kept.push_back(points[i]);
        }
    if (kept.size() < 3) return Fail();
    PixelCoordinates(kept, u, v);
    TCircleSolution second;
    if (!SolveCircle(u, v, second) || second.S <= 0.0) return Fail();
    circle.Centre.PixelX = second.Uc;
    circle.Centre.PixelY = second.Vc;
    circle.PixelRadius = std::sqrt(second.S);
    if (!(circle.PixelRadius > 0.0 && circle.PixelRadius <= MaxRadius)) return Fail();
    circle.Radius = Calibrate->PixelLengthToMachine(circle.PixelRadius);
    circle.Diameter = 2.0 * circle.Radius;
    circle.Area = 3.1415926535 * circle.Radius * circle.Radius;
    return Succeed();
}

void TMeasure::GetPointPixel(double& x, double& y, const PointVector& points, size_t index)
{
    const TImgPoint p = points[index];
    x = p.PixelX;
    y = p.PixelY;
}

void TMeasure::GetPointMachine(double& x, double& y, const PointVector& points, size_t index)
{
    const TImgPoint p = points[index];
    x = p.X;
    y = p.Y;
}

bool TMeasure::IsClockwise(double a, double b, double c, double d) { return a * d - c * b < 0.0; }

TImgPoint TMeasure::ProjectOntoCircle(TImgPoint centre, TImgPoint point, double radius)
{
    TImgPoint result;
    const double d = std::hypot(point.X - centre.X, point.Y - centre.Y);
    // A point at the centre has no ray of its own: the one along +X serves.
    if (d == 0.0) {
        result.X = centre.X + radius;
        result.Y = centre.Y;
        return result;
    }
    result.X = centre.X + radius / d * (point.X - centre.X);
    result.Y = centre.Y + radius / d * (point.Y - centre.Y);
    return result;
}

namespace {

// Solves the 2 x 2 system (a b; c d) (x, y) = (e, f); false when singular.
bool Solve2(double a, double b, double c, double d, double e, double f, double& x, double& y)
{
    Matrix m(2, 2);
    m.RowPtr[0][0] = a;
    m.RowPtr[0][1] = b;
    m.RowPtr[1][0] = c;
    m.RowPtr[1][1] = d;
    const Matrix inverse = m.Inverse();
    if (inverse.InverseFailed()) return false;
    x = inverse.RowPtr[0][0] * e + inverse.RowPtr[0][1] * f;
    y = inverse.RowPtr[1][0] * e + inverse.RowPtr[1][1] * f;
    return true;
}

void SetMachine(TImgPoint& p, double x, double y)
{
    p.X = x;
    p.Y = y;
}

}  // namespace

void TMeasure::LineThroughPoints(const TImgPoint& a, const TImgPoint& b, double& slope, double& intercept)
{
    if (!Solve2(a.X, 1.0, b.X, 1.0, a.Y, b.Y, slope, intercept)) slope = intercept = std::nan("");
}

void TMeasure::PerpendicularThrough(const TImgPoint& point, double& slope, double& intercept, double crossedSlope)
{
    slope = -1.0 / crossedSlope;
    intercept = point.Y - slope * point.X;
}

void TMeasure::IntersectLines(double slope1, double intercept1, double slope2, double intercept2, TImgPoint& point)
{
    double x = point.X, y = point.Y;
    if (Solve2(slope1, -1.0, slope2, -1.0, -intercept1, -intercept2, x, y)) SetMachine(point, x, y);
}

bool TMeasure::RectangleFromPoints(const PointVector& points, TImgRect& rect)
{
    if (points.size() < 5) return false;
    for (size_t i = 0; i < 5; ++i) rect.FitPoints[i] = points[i];
    const TImgPoint* P = points.data();

    // The side through P0 and P1 as p X + q Y = 1. A side through the machine
    // origin has no such form: it is then told apart by its direction.
    enum class TSide { Vertical, Horizontal, Slanted } side;
    double constant = 0.0;  // X of a vertical side, Y of a horizontal one
    double p = 0.0, q = 0.0;
    if (Solve2(P[0].X, P[0].Y, P[1].X, P[1].Y, 1.0, 1.0, p, q)) {
        if (std::fabs(q) < 1e-7) {
            side = TSide::Vertical;
            constant = 1.0 / p;
        } else if (std::fabs(p) < 1e-7) {
            side = TSide::Horizontal;
            constant = 1.0 / q;
        } else {
            side = TSide::Slanted;
        }
    } else if (P[0].X == P[1].X && P[0].Y == P[1].Y) {
        return false;
    } else if (P[0].X == P[1].X) {
        side = TSide::Vertical;
        constant = P[0].X;
    } else if (P[0].Y == P[1].Y) {
        side = TSide::Horizontal;
        constant = P[0].Y;
    } else {
        side = TSide::Slanted;
    }

    std::array<TImgPoint, 4>& C = rect.Corners;
    switch (side) {
    case TSide::Vertical:
        SetMachine(C[0], constant, P[2].Y);
        SetMachine(C[1], P[3].X, P[2].Y);
        SetMachine(C[2], P[3].X, P[4].Y);
        SetMachine(C[3], constant, P[4].Y);
        break;
    case TSide::Horizontal:
        SetMachine(C[0], P[2].X, constant);
        SetMachine(C[1], P[2].X, P[3].Y);
        SetMachine(C[2], P[4].X, P[3].Y);
        SetMachine(C[3], P[4].X, constant);
        break;
    case TSide::Slanted: {
        // A corner whose lines cannot be intersected stays not a number.
        for (TImgPoint& c : C) SetMachine(c, std::nan(""), std::nan(""));
        double k1, m1, k2, m2, k3, m3, k4, m4;
        LineThroughPoints(P[0], P[1], k1, m1);
        PerpendicularThrough(P[2], k2, m2, k1);
        PerpendicularThrough(P[3], k3, m3, k2);
        PerpendicularThrough(P[4], k4, m4, k3);
        IntersectLines(k1, m1, k2, m2, C[0]);
        IntersectLines(k2, m2, k3, m3, C[1]);
        IntersectLines(k3, m3, k4, m4, C[2]);
        IntersectLines(k1, m1, k4, m4, C[3]);
        break;
    }
    }
    for (const TImgPoint& c : C)
        if (!std::isfinite(c.X) || !std::isfinite(c.Y)) return false;
    // The side from C1 to C2 is kept as the height, the one from C1 to C4 as
    // the width.
    rect.Height = std::hypot(C[1].X - C[0].X, C[1].Y - C[0].Y);
    rect.Width = std::hypot(C[3].X - C[0].X, C[3].Y - C[0].Y);
    return true;
}
