#include "geometry/PolarAngle.h"

#include <cmath>

double PolarAngle(double x, double y)
{
    const double pi = PolarAnglePi;
    const double halfPi = pi / 2.0;
    if (x * x + y * y == 0.0) return 0.0;
    const double a = std::acos(x / std::sqrt(x * x + y * y));
    // The arc cosine lies in [0, pi]; the quadrant decides how it is read.
    if (x > 0.0 && y > 0.0) return a > halfPi ? pi - a : a;
    if (x < 0.0 && y > 0.0) return a < halfPi ? pi - a : a;
    if (x < 0.0 && y < 0.0) return a < halfPi ? pi + a : 2.0 * pi - a;
    if (x > 0.0 && y < 0.0) return a >= halfPi ? pi + a : 2.0 * pi - a;
    if (x == 0.0) return y > 0.0 ? halfPi : 3.0 * halfPi;
    if (y == 0.0) return x > 0.0 ? 0.0 : pi;
    // Only a vector with a NaN coordinate gets here.
    return a;
}
