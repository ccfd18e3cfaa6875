/*
 * Checks that PolarAngle gives the counter-clockwise angle from the positive X axis, from 0 up to
 * a full turn, with 3.1415927 for pi. One test fixes axes, origin and diagonals, the other sweeps
 * the quadrants at several lengths.
 */
#include "geometry/PolarAngle.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PolarAngle, AxisDirectionsAndTheDiagonalTakePiAs3_1415927)
{
    struct Case {
        double X, Y, Angle;
    };
    const Case cases[] = {
        {0, 0, 0.0},          {1, 0, 0.0},          {0, 1, 1.57079635}, {-1, 0, 3.1415927},
        {0, -1, 4.71238905},  {1, -1, 5.49778724},  {0, 2.5, 1.57079635}, {-3, 0, 3.1415927},
        {-1, 1, 2.35619449},  {-1, -1, 3.92699091},
    };
    // The expected angles are written to eight decimals, hence the tolerance of 5e-9.
    for (const Case& c : cases) EXPECT_NEAR(PolarAngle(c.X, c.Y), c.Angle, 5e-9) << c.X << ", " << c.Y;
    // The axes are exact, not computed through the arc cosine.
    EXPECT_EQ(PolarAngle(0.0, 7.0), 3.1415927 / 2.0);
    EXPECT_EQ(PolarAngle(0.0, -7.0), 3.0 * 3.1415927 / 2.0);
}

TEST(PolarAngle, EveryQuadrantGivesTheCounterClockwiseAngleWhateverTheLength)
{
    const double pi = 3.14159265358979323846;
    for (int degree = 1; degree < 360; degree += 7) {
        if (degree % 90 == 0) continue;
        const double a = degree * pi / 180.0;
        for (double length : {1e-9, 1.0, 250.0, 1e6}) {
            // 2 x 3.1415927 exceeds the true full turn by about 9.3e-8, which the tolerance of
            // 1e-7 has to cover.
            const double got = PolarAngle(length * std::cos(a), length * std::sin(a));
            // Past pi the result is 2 x 3.1415927 minus the arc cosine.
            EXPECT_NEAR(got, a, 1e-7) << degree << " " << length;
            EXPECT_GE(got, 0.0);
            EXPECT_LT(got, 2.0 * 3.1415927);
        }
    }
}
