/*
 * Fits the conic A u² + B uv + C v² + D u + E v = 1 to points by least squares and reads an
 * ellipse from it. The points are first centred and scaled, the conic is solved and classified,
 * and its cross term is turned away to give centre, angle and semi-axes in the original
 * coordinates. A nearly circular conic goes to a circle fit instead. The outcome tells how much of
 * the result is usable, so callers must look at it first.
 */
#include "geometry/EllipseFit.h"

#include "geometry/Circle.h"
#include "geometry/Matrix.h"

#include <cmath>

namespace {

constexpr double HyperbolaLimit = 1e-7;
constexpr double AxisCoefficientLimit = 1e-8;

// Centre and Angle must already be set in fit. At angle 0 with a = 5 and b = 3 the offsets are (5,
// 0), (-5, 0), (0, 3) and (0, -3).
void SetAxisEnds(TEllipseFit& fit, double a, double b)
{
    const double c = std::cos(fit.Angle);
    const double s = std::sin(fit.Angle);
    const double dx[4] = {a * c, -a * c, -b * s, b * s};
    const double dy[4] = {a * s, -a * s, b * c, -b * c};
    for (int i = 0; i < 4; ++i) {
        fit.AxisEndX[i] = fit.CenterX + dx[i];
        fit.AxisEndY[i] = fit.CenterY + dy[i];
    }
}

TEllipseFit::Outcome FitAsCircle(const std::vector<double>& x, const std::vector<double>& y, TEllipseFit& fit)
{
    double cx = 0.0;
    double cy = 0.0;
    double r2 = 0.0;
    if (!FitCircleCentre(x, y, cx, cy, r2)) return TEllipseFit::NoCircle;
    const double r = std::sqrt(std::fabs(r2));
    // Clears the conic kept earlier, which is why FitEllipse stores it again after this call.
    fit = TEllipseFit();
    fit.Circle = true;
    fit.CenterX = fit.PrincipalX = cx;
    fit.CenterY = fit.PrincipalY = cy;
    fit.SemiAxisA = fit.SemiAxisB = r;
    fit.Angle = 0.0;
    SetAxisEnds(fit, r, r);
    return TEllipseFit::Fitted;
}

}  // namespace

TEllipseFit::Outcome FitEllipse(const std::vector<double>& x, const std::vector<double>& y, TEllipseFit& fit,
                                double circleRatio)
{
    const int n = static_cast<int>(x.size());
    if (n < 5 || y.size() != x.size()) return TEllipseFit::NoSolution;

    // Centroid and root-mean-square distance from it.
    double mx = 0.0;
    double my = 0.0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double spread = 0.0;
    for (int i = 0; i < n; ++i) spread += (x[i] - mx) * (x[i] - mx) + (y[i] - my) * (y[i] - my);
    const double scale = std::sqrt(spread / n);
    // Points that all coincide have scale 0 and could not be divided by it; the negated test also
    // catches NaN.
    if (!(scale > 0.0) || !std::isfinite(scale)) return TEllipseFit::NoSolution;

    Matrix m(n, 5);
    Matrix ones(n, 1);
    for (int i = 0; i < n; ++i) {
        // Scaling brings squares and linear terms to similar size, which keeps the normal matrix
        // well conditioned far from the origin.
        const double u = (x[i] - mx) / scale;
        const double v = (y[i] - my) / scale;
        double* row = m.RowPtr[i];
        row[0] = u * u;
        row[1] = u * v;
        row[2] = v * v;
        row[3] = u;
        row[4] = v;
        ones.RowPtr[i][0] = 1.0;
    }
    const Matrix mt = m.Transpose();
    // The normal equations are 5 by 5 for any number of points; the inverse fails when the points
    // fix no single conic.
    const Matrix inverse = (mt * m).Inverse();
    if (inverse.InverseFailed()) return TEllipseFit::NoSolution;
    const Matrix p = (inverse * mt) * ones;
    const double A = p.RowPtr[0][0];
    const double B = p.RowPtr[1][0];
    const double C = p.RowPtr[2][0];
    const double D = p.RowPtr[3][0];
    const double E = p.RowPtr[4][0];
    if (!(std::isfinite(A) && std::isfinite(B) && std::isfinite(C) && std::isfinite(D) && std::isfinite(E)))
        return TEllipseFit::NoSolution;
    const auto keepConic = [&](TEllipseFit& f) {
        f.Solved = true;
        f.MeanX = mx;
        f.MeanY = my;
        f.Scale = scale;
        const double conic[5] = {A, B, C, D, E};
        for (int i = 0; i < 5; ++i) f.Conic[i] = conic[i];
    };
    keepConic(fit);

    // The discriminant is negative for an ellipse and positive for a hyperbola: A = 1, B = 0, C =
    // -1 gives 4.
    if (B * B - 4.0 * A * C > HyperbolaLimit) return TEllipseFit::NotAnEllipse;

    const double size = std::fabs(A) + std::fabs(C);
    // Near a circle the axis direction is mere noise, and for B = 0 and A = C the angle below
    // would be 0 / 0.
    if (std::fabs(B) <= circleRatio * size && std::fabs(A - C) <= circleRatio * size) {
        const TEllipseFit::Outcome circle = FitAsCircle(x, y, fit);
        keepConic(fit);
        return circle;
    }

    // Principal frame of the scaled conic: the cross term turned away.
    const double theta = 0.5 * std::atan(B / (A - C));
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double a1 = A * c * c + B * s * c + C * s * s;
    const double c1 = A * s * s - B * s * c + C * c * c;
    const double d1 = D * c + E * s;
    const double e1 = E * c - D * s;

    TEllipseFit result;
    keepConic(result);
    result.Angle = theta;
    // Centre, taken back from the scaled coordinates.
    const double det = 4.0 * A * C - B * B;
    result.CenterX = mx + scale * (B * E - 2.0 * C * D) / det;
    result.CenterY = my + scale * (B * D - 2.0 * A * E) / det;
    result.PrincipalX = result.CenterX * c + result.CenterY * s;
    result.PrincipalY = -result.CenterX * s + result.CenterY * c;
    const double g = d1 * d1 * c1 + e1 * e1 * a1 + 4.0 * a1 * c1;
    // Equals the semi-axis formula below, but the absolute value gives axis ends even where the
    // outcome is NoAxes.
    const double halfA = scale * std::sqrt(std::fabs(g / (4.0 * c1 * a1 * a1)));
    const double halfB = scale * std::sqrt(std::fabs(g / (4.0 * a1 * c1 * c1)));
    SetAxisEnds(result, halfA, halfB);
    // A conic next to a parabola has its centre out at infinity: there is
    // nothing to take over.
    bool finite = std::isfinite(result.CenterX) && std::isfinite(result.CenterY);
    for (int i = 0; i < 4; ++i)
        finite = finite && std::isfinite(result.AxisEndX[i]) && std::isfinite(result.AxisEndY[i]);
    if (!finite) return TEllipseFit::NoSolution;

    // Right-hand side after completing the squares: a1 = 0.25, c1 = 1 and no linear terms give k =
    // 1 and semi-axes 2 and 1, times scale.
    const double k = (e1 * e1 * 0.25) / c1 + (d1 * d1 * 0.25) / a1 + 1.0;
    if (!(std::fabs(a1) > AxisCoefficientLimit && std::fabs(c1) > AxisCoefficientLimit && k / a1 >= 0.0 &&
          k / c1 >= 0.0)) {
        fit = result;
        return TEllipseFit::NoAxes;
    }
    result.SemiAxisA = scale * std::sqrt(k / a1);
    result.SemiAxisB = scale * std::sqrt(k / c1);
    fit = result;
    return TEllipseFit::Fitted;
}
