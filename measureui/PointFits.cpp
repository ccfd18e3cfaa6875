// Lines, circles, ellipses and arcs fitted to the points clicked with the
// geometry tools, and the elements the right click makes of them. The fits
// work about the mean of the points: the normalised conic forms cannot hold a
// figure through the machine origin, and in raw machine coordinates they
// lose digits far from it.

#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "geometry/Grid.h"
#include "geometry/Matrix.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double AreaPi = 3.1415926535;

// (M^T M)^-1 M^T 1 for the rows of M; false when the normal matrix is singular.
bool SolveNormal(const Matrix& m, const Matrix& rhs, Matrix& out)
{
    const Matrix mt = m.Transpose();
    // The matrix has one row per point and one column per unknown, so this is 2 by 2 for a line
    // and 5 by 5 for an ellipse however many points were clicked. Too few distinct points make it
    // singular. In that case out keeps its old content.
    const Matrix inverse = (mt * m).Inverse();
    if (inverse.InverseFailed())
        return false;
    out = (inverse * mt) * rhs;
    return true;
}

// The list must not be empty, or the division by the count gives NaN. Both callers check their
// minimum first.
void MeanOf(const PointVector& points, double& mx, double& my)
{
    mx = 0.0;
    my = 0.0;
    for (const TImgPoint& p : points) {
        mx += p.X;
        my += p.Y;
    }
    mx /= static_cast<double>(points.size());
    my /= static_cast<double>(points.size());
}

void DataStructureError()
{
    Application->MessageBox(AnsiString(VmMessage->ElementErrorTexts[3]), VmMessage->EditionCaption, MB_OK);
}

}  // namespace

bool TMeasureUI::FitRegressionLine(const PointVector& points, TImgLine& line)
{
    const size_t n = points.size();
    if (n < 2)
        return false;
    double mx, my;
    MeanOf(points, mx, my);
    double sxx = 0.0, syy = 0.0;
    for (const TImgPoint& p : points) {
        sxx += (mx - p.X) * (mx - p.X);
        syy += (my - p.Y) * (my - p.Y);
    }
    // All points at one place: no direction.
    if (sxx == 0.0 && syy == 0.0)
        return false;
    // Along X the line is Y = a X + b; along Y it is X = a Y + b.
    const bool alongX = sxx > syy;
    const auto indep = [&](const TImgPoint& p) { return alongX ? p.X - mx : p.Y - my; };
    const auto dep = [&](const TImgPoint& p) { return alongX ? p.Y - my : p.X - mx; };
    const int rows = static_cast<int>(n);
    Matrix m(rows, 2), v(rows, 1), ab(2, 1);
    for (int i = 0; i < rows; ++i) {
        m.RowPtr[i][0] = indep(points[static_cast<size_t>(i)]);
        m.RowPtr[i][1] = 1.0;
        v.RowPtr[i][0] = dep(points[static_cast<size_t>(i)]);
    }
    if (!SolveNormal(m, v, ab))
        return false;
    const double a = ab.RowPtr[0][0];
    const double b = ab.RowPtr[1][0];
    // The ends come from the outermost points along the independent axis, so Start is at the lower
    // coordinate whatever the order of the clicks.
    double lo = indep(points[0]), hi = lo;
    for (const TImgPoint& p : points) {
        lo = std::min(lo, indep(p));
        hi = std::max(hi, indep(p));
    }
    // Undoes the centring: the fitted coordinate and the independent one each get their own mean
    // back.
    const auto place = [&](TImgPoint& p, double t) {
        const double other = a * t + b;
        p.X = alongX ? t + mx : other + mx;
        p.Y = alongX ? other + my : t + my;
    };
    place(line.Start, lo);
    place(line.End, hi);
    // Turns the offset along the dependent axis into the perpendicular distance. With a = 0.75 the
    // divisor is 1.25, so an offset of 1 counts as 0.8.
    const double norm = std::sqrt(a * a + 1.0);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = std::fabs(a * indep(points[i]) - dep(points[i]) + b) / norm;
        // The first point overwrites whatever line held before; MakeRegressionLineFromPoints
        // passes the same FitLine each time.
        if (i == 0 || d > line.MaxDeviation)
            line.MaxDeviation = d;
        if (i == 0 || d < line.MinDeviation)
            line.MinDeviation = d;
        sum += d;
    }
    line.MeanDeviation = sum / static_cast<double>(n);
    return true;
}

bool TMeasureUI::FitCircleToPoints(const PointVector& points, TImgCircle& circle, double threshold)
{
    return TMeasure::FitCircleWholeUnits(points, circle, threshold, TMeasure::TSpreadTest::RelativeToMean, true);
}

bool TMeasureUI::FitEllipseToPoints(const PointVector& points, TImgEllipse& ellipse)
{
    const size_t n = points.size();
    // The conic has five unknown coefficients, so fewer points cannot settle it.
    if (n < 5)
        return false;
    double mx, my;
    MeanOf(points, mx, my);
    const int rows = static_cast<int>(n);
    Matrix m(rows, 5), ones(rows, 1), k(5, 1);
    for (int i = 0; i < rows; ++i) {
        const double x = points[static_cast<size_t>(i)].X - mx;
        const double y = points[static_cast<size_t>(i)].Y - my;
        // One row of A x^2 + B xy + C y^2 + D x + E y = 1, with x and y taken from the mean.
        m.RowPtr[i][0] = x * x;
        m.RowPtr[i][1] = x * y;
        m.RowPtr[i][2] = y * y;
        m.RowPtr[i][3] = x;
        m.RowPtr[i][4] = y;
        ones.RowPtr[i][0] = 1.0;
    }
    if (!SolveNormal(m, ones, k))
        return false;
    const double A = k.RowPtr[0][0], B = k.RowPtr[1][0], C = k.RowPtr[2][0], D = k.RowPtr[3][0],
                 E = k.RowPtr[4][0];
    // A positive discriminant means a hyperbola; the small tolerance lets rounding near zero pass.
    if (B * B - 4.0 * A * C > 1e-7) {
        DataStructureError();
        return false;
    }
    if (std::fabs(A - C) < 1e-5 && A / C > -1e-5 && A / C < 1e-5)
        return false;
    // Equal A and C: the limit of the axis angle, a quarter turn's half with
    // the sign of B; 0 for a circle.
    double theta;
    if (A - C == 0.0)
        theta = B > 0.0 ? 3.14159265358979 / 4.0 : (B < 0.0 ? -3.14159265358979 / 4.0 : 0.0);
    else
        theta = 0.5 * std::atan(B / (A - C));
    const double c = std::cos(theta), s = std::sin(theta);
    const double a1 = c * c * A + s * c * B + s * s * C;
    const double c1 = s * s * A - s * c * B + c * c * C;
    const double d1 = c * D + s * E;
    const double e1 = c * E - s * D;
    // Both are divisors below; one near zero means the curve does not close along that axis.
    if (std::fabs(a1) <= 1e-8 || std::fabs(c1) <= 1e-8)
        return false;
    // The right side after completing both squares, so each semi-axis is the root of q over its
    // coefficient. A circle of radius 2 about the mean has A = C = 0.25 and B = D = E = 0: q is 1
    // and both axes are 2.
    const double q = d1 * d1 * 0.25 / a1 + e1 * e1 * 0.25 / c1 + 1.0;
    if (q / a1 < 0.0 || q / c1 < 0.0)
        return false;
    const double det = 4.0 * A * C - B * B;
    // The centre is where both derivatives of the conic vanish. It is found relative to the mean,
    // which is added back.
    const double x0 = mx + (B * E - 2.0 * C * D) / det;
    const double y0 = my + (B * D - 2.0 * A * E) / det;
    const double a = std::sqrt(q / a1), b = std::sqrt(q / c1);
    ellipse.Angle = theta;
    ellipse.Centre.X = x0;
    ellipse.Centre.Y = y0;
    // The centre in the frame of the axes: turned by -theta about the machine origin.
    double u0, v0;
    // TraceEllipse relies on this form: it adds the axes to FrameCentre and then turns the sum by
    // Angle.
    RotatePoint(-theta, x0, y0, u0, v0);
    ellipse.FrameCentre.X = u0;
    ellipse.FrameCentre.Y = v0;
    const double ends[4][2] = {{u0 + a, v0}, {u0 - a, v0}, {u0, v0 + b}, {u0, v0 - b}};
    for (int i = 0; i < 4; ++i)
        RotatePoint(theta, ends[i][0], ends[i][1], ellipse.AxisPoints[size_t(i)].X, ellipse.AxisPoints[size_t(i)].Y);
    ellipse.SemiAxisA = a;
    ellipse.SemiAxisB = b;
    // The absolute value is needed because B may be the longer axis.
    ellipse.FocalDistance = std::sqrt(std::fabs(a * a - b * b));
    // Written as a negation so that NaN is caught too. The ellipse has been filled in by now, so
    // its content means nothing to a caller unless the result is true.
    if (!(a > 0.0 && b > 0.0)) {
        DataStructureError();
        return false;
    }
    if (Calibrate) {
        Calibrate->MachineToImage(ellipse.Centre);
        Calibrate->MachineToImage(ellipse.FrameCentre);
        for (TImgPoint& p : ellipse.AxisPoints)
            Calibrate->MachineToImage(p);
        ellipse.PixelSemiAxisA = Calibrate->MachineLengthToPixel(a);
        ellipse.PixelSemiAxisB = Calibrate->MachineLengthToPixel(b);
        ellipse.PixelFocalDistance = Calibrate->MachineLengthToPixel(ellipse.FocalDistance);
    }
    ellipse.Area = a * b * AreaPi;
    return true;
}

bool TMeasureUI::FitArcToPoints(const PointVector& points, TImgCircle& circle, double threshold)
{
    const auto fail = [] {
        Beep(700, 50);
        return false;
    };
    // Comes before the fit and also covers the access to points[1] below.
    if (points.size() < 3)
        return fail();
    if (!TMeasure::FitCircleWholeUnits(points, circle, threshold, TMeasure::TSpreadTest::None, false))
        return fail();
    if (Calibrate)
        Calibrate->MachineToImage(circle.Centre);
    // A start, middle or end click at the centre has no direction.
    for (const TImgPoint* p : {&points.front(), &points[1], &points.back()})
        if (p->X == circle.Centre.X && p->Y == circle.Centre.Y)
            return fail();
    // The arc goes to the member FitArc, while the caller's circle holds just the fitted circle.
    // MakeArcFromPoints picks up FitArc, so it must be read before the next fit.
    Measure.BuildArc(points, circle, FitArc);
    Beep(1000, 50);
    return true;
}

TImgPoint TMeasureUI::ProjectOntoCircle(TImgPoint centre, TImgPoint point, double radius)
{
    return Measure.ProjectOntoCircle(centre, point, radius);
}

// The sign of the cross product of u and v, for axes with Y pointing up: (1,0) to (0,-1) gives -1,
// so true. Parallel vectors give 0 and count as not clockwise.
bool TMeasureUI::IsClockwise(double ux, double uy, double vx, double vy) { return ux * vy - vx * uy < 0.0; }

void TMeasureUI::MakeRegressionLineFromPoints()
{
    if (FitRegressionLine(ClickedPoints, FitLine)) {
        // Two points determine the line exactly, so it is stored plain. With more, the points go
        // along with the line they were fitted to.
        if (ClickedPoints.size() == 2) {
            AddElementToDocument(FitLine);
        } else {
            TImgRegressionLine line;
            line.Line = FitLine;
            line.Points = ClickedPoints;
            AddElementToDocument(line);
        }
    }
    // Runs after a failed fit too, so the next line starts from no points.
    ClickedPoints.clear();
}

void TMeasureUI::MakeCircleFromPoints()
{
    // A failed fit returns before the clearing, so the clicked points stay for another try; the
    // arc below does the same.
    if (!FitCircleToPoints(ClickedPoints, FitCircle, 1.0))
        return;
    AddElementToDocument(FitCircle);
    ClickedPoints.clear();
}

void TMeasureUI::MakeArcFromPoints()
{
    TImgCircle circle;
    if (!FitArcToPoints(ClickedPoints, circle, Measure.FitTolerance))
        return;
    AddElementToDocument(FitArc);
    ClickedPoints.clear();
}

void TMeasureUI::MakeEllipseFromPoints()
{
    if (FitEllipseToPoints(ClickedPoints, FitEllipse))
        AddElementToDocument(FitEllipse);
    // Unlike the circle and the arc, a failed ellipse drops its points.
    ClickedPoints.clear();
}

void TMeasureUI::MakePointGroupFromPoints()
{
    if (!ClickedPoints.empty()) {
        TImgPointGroup group;
        group.Points = ClickedPoints;
        AddElementToDocument(group);
    }
    ClickedPoints.clear();
}

void TMeasureUI::AddCollectedPoint(int32_t x, int32_t y)
{
    TImgPoint p(x, y);
    // The fits read the machine coordinates, so the click is converted before it is stored.
    // Without a calibration the point keeps what its constructor gave it.
    if (Calibrate)
        Calibrate->ImageToMachine(p);
    ClickedPoints.push_back(p);
}

void TMeasureUI::AddPointFromImageClick(int32_t x, int32_t y)
{
    TImgPoint p(x, y);
    if (Calibrate)
        Calibrate->ImageToMachine(p);
    // The point becomes an element at once and does not join ClickedPoints, so a figure being
    // collected is not disturbed.
    AddElementToDocument(p);
}
