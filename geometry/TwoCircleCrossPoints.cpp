#include "geometry/TwoCircleCrossPoints.h"

#include "geometry/CircleLineCrossPoints.h"
#include "geometry/DocumentServices.h"

#include <cmath>

namespace {

constexpr double Eps = 1e-10;

}  // namespace

TTwoCircleCrossPoints::TTwoCircleCrossPoints() : PickFlags{} {}

bool TTwoCircleCrossPoints::Intersect(const TCircle& circle1, const TCircle& circle2)
{
    const double x1 = circle1.Center.X;
    const double y1 = circle1.Center.Y;
    const double x2 = circle2.Center.X;
    const double y2 = circle2.Center.Y;
    const double r1 = circle1.Radius;
    const double r2 = circle2.Radius;
    // Centres this close have no direction between them to cross along.
    if (std::fabs(x2 - x1) <= Eps && std::fabs(y2 - y1) <= Eps) return false;
    const double d = std::hypot(x1 - x2, y1 - y2);
    if (d - (r1 + r2) > Eps || d < std::fabs(r1 - r2)) return false;

    if (std::fabs(d - (r1 + r2)) < Eps) {
        const double sum = r1 + r2;
        X = SecondPoint.X = r2 * x1 / sum + r1 * x2 / sum;
        Y = SecondPoint.Y = r2 * y1 / sum + r1 * y2 / sum;
        return true;
    }

    // Along the line of centres to the common chord, then across it. The
    // chord's slope form loses all precision for centres nearly level with
    // each other far from the origin; this does not.
    const double ex = (x2 - x1) / d;
    const double ey = (y2 - y1) / d;
    const double a = ((d - r2) * (d + r2) + r1 * r1) / (2.0 * d);
    const double h2 = (r1 - a) * (r1 + a);
    // Touching from inside: zero up to rounding.
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double mx = x1 + a * ex;
    const double my = y1 + a * ey;
    // Across the chord: (nx, ny) is the line of centres turned a quarter turn.
    const double nx = -ey;
    const double ny = ex;
    const bool levelCentres = !(std::fabs(y2 - y1) > Eps);
    const bool plus = levelCentres ? ny > 0.0 : nx > 0.0;
    const double sign = plus ? 1.0 : -1.0;
    X = mx + sign * h * nx;
    Y = my + sign * h * ny;
    SecondPoint.X = mx - sign * h * nx;
    SecondPoint.Y = my - sign * h * ny;
    return true;
}

bool TTwoCircleCrossPoints::Construct(const TCircle& circle1, const TCircle& circle2, TCanvas* canvas,
                                      TDocumentServices& document)
{
    if (!Intersect(circle1, circle2)) return false;
    AppendPointResult(*this, X, Y, canvas, document);
    return true;
}
