/*
 * Checks the fit of a plane to measured points and the change of a position into that plane's own
 * frame. Points are put into the transform, Solve derives the reference point and the axes from
 * them, and Apply then turns an offset from the reference into in-plane X and Y and a height. The
 * cases cover horizontal and vertical planes, the sign of the height, and the two ways Solve can
 * fail, which differ in what they do to Valid. The unit cross product is tested on its own.
 */
#include "machine/PlaneTransform.h"

#include "MachineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

TImgPoint At(double x, double y, double z)
{
    TImgPoint p;
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

// Only replaces the points; Reference, Transform and Valid keep their old values until Solve runs.
void Calibrate(TPlaneTransform& plane, std::initializer_list<TImgPoint> points)
{
    plane.Points.assign(points.begin(), points.end());
}

// A machine position read in the plane frame, as the counter card does it.
TImgPoint InPlane(const TPlaneTransform& plane, double x, double y, double z)
{
    // Apply works in place on an offset, so Reference has to be subtracted first.
    TImgPoint p = At(x - plane.Reference.X, y - plane.Reference.Y, z - plane.Reference.Z);
    EXPECT_TRUE(plane.Apply(p));
    return p;
}

class PlaneTransform : public EnglishMessages {};

}  // namespace

// The reference is the point of the plane at X = 10, Y = 10. A step of +10 in X from there reads
// (10/√2, -10/√2, 0), so the in-plane axes lie at 45 degrees to the machine's.
TEST_F(PlaneTransform, FramesTheHorizontalPlaneAtZFive)
{
    TPlaneTransform plane;
    Calibrate(plane, {At(0, 0, 5), At(50, 0, 5), At(0, 80, 5), At(30, 40, 5)});
    ASSERT_TRUE(plane.Solve());
    EXPECT_TRUE(plane.Valid);
    EXPECT_FALSE(plane.Enabled);
    EXPECT_EQ(plane.Points.size(), 4u);
    EXPECT_NEAR(plane.Reference.X, 10.0, 1e-9);
    EXPECT_NEAR(plane.Reference.Y, 10.0, 1e-9);
    EXPECT_NEAR(plane.Reference.Z, 5.0, 1e-9);

    const TImgPoint p = InPlane(plane, 20, 10, 5);
    EXPECT_NEAR(p.X, 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(p.Y, -10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(p.Z, 0.0, 1e-9);
    // A point 3 mm above the plane reads height 3.
    EXPECT_NEAR(InPlane(plane, 60, 70, 8).Z, 3.0, 1e-9);
    EXPECT_TRUE(ShownMessages().empty());
}

// The plane Z = -5 in the form a·X + b·Y + c·Z = 1 has c = -0.2, so its normal points down. A
// point at Z = -2 is 3 mm above the plane, and its offset of +3 times -1 reads -3.
TEST_F(PlaneTransform, HeightSignFollowsTheSideOfTheOriginTheFittedPlaneLiesOn)
{
    TPlaneTransform plane;
    Calibrate(plane, {At(0, 0, -5), At(50, 0, -5), At(0, 80, -5)});
    ASSERT_TRUE(plane.Solve());
    EXPECT_NEAR(plane.Transform.RowPtr[2][2], -1.0, 1e-9);  // the normal is (0, 0, -1)
    EXPECT_NEAR(InPlane(plane, 20, 30, -2).Z, -3.0, 1e-9);
}

// No Z can be solved for on the plane X = 50, so the reference takes Y = Z = 10 and gets its X
// from the plane. The offset (2, 10, 10) then reads 20/√2 = 10·√2 along the plane and 2 in height.
TEST_F(PlaneTransform, VerticalPlaneTakesItsPointsAlongX)
{
    TPlaneTransform plane;
    Calibrate(plane, {At(50, 0, 0), At(50, 100, 0), At(50, 0, 100), At(50, 60, 40)});
    ASSERT_TRUE(plane.Solve());
    EXPECT_NEAR(plane.Reference.X, 50.0, 1e-9);
    EXPECT_NEAR(plane.Reference.Y, 10.0, 1e-9);
    EXPECT_NEAR(plane.Reference.Z, 10.0, 1e-9);
    // In-plane axis along (0, 1, 1)/√2, height along X.
    const TImgPoint p = InPlane(plane, 52, 20, 20);
    EXPECT_NEAR(p.X, 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(p.Z, 2.0, 1e-9);
}

// With too few points Solve stops before touching the old result, so Valid stays as it was,
// whether true or false.
TEST_F(PlaneTransform, TooFewPointsShowsTheMessageAndKeepsValid)
{
    for (bool wasValid : {false, true}) {
        TPlaneTransform plane;
        plane.Valid = wasValid;
        Calibrate(plane, {At(0, 0, 5), At(50, 0, 5)});
        AnswerOk();
        EXPECT_FALSE(plane.Solve());
        EXPECT_EQ(plane.Valid, wasValid);
    }
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>(2, "Input numbers need to greater than 3!!")));
}

TEST_F(PlaneTransform, PlaneThroughTheOriginFailsAndInvalidatesTheTransform)
{
    TPlaneTransform plane;
    Calibrate(plane, {At(0, 0, 5), At(50, 0, 5), At(0, 80, 5)});
    // A good fit first, so that Valid is true and Reference is set before the failure.
    ASSERT_TRUE(plane.Solve());
    const double oldReferenceZ = plane.Reference.Z;

    // Z = 0 cannot be written a·X + b·Y + c·Z = 1: singular normal equations.
    Calibrate(plane, {At(0, 0, 0), At(50, 0, 0), At(0, 80, 0), At(20, 20, 0)});
    AnswerOk();
    EXPECT_FALSE(plane.Solve());
    EXPECT_FALSE(plane.Valid);
    EXPECT_EQ(plane.Reference.Z, oldReferenceZ);
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"Can't calculate the matrix of transformation!"}));

    // With Valid false, Apply refuses and leaves the point as it was.
    TImgPoint p = At(1, 2, 3);
    EXPECT_FALSE(plane.Apply(p));
    EXPECT_EQ(p.X, 1.0);
    EXPECT_EQ(p.Y, 2.0);
    EXPECT_EQ(p.Z, 3.0);
}

TEST(PlaneUnitCross, NormalisesTheCrossProductOrReportsAZeroOne)
{
    struct Case {
        Vector3 u, v, expected;
        bool normalised;
    };
    // Second row: (0, 0, 2) × (3, 0, 0) = (0, 6, 0), which is scaled to (0, 1, 0). In the last row
    // the product has length 1e-10 and is returned unscaled.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true},
        {{0, 0, 2}, {3, 0, 0}, {0, 1, 0}, true},
        {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}, true},
        {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}, false},          // parallel
        {{1e-5, 0, 0}, {0, 1e-5, 0}, {0, 0, 1e-10}, false},  // too short: kept as it is
    };
    for (const Case& c : cases) {
        // The nines show up if the output is not written, also in the parallel case, which must
        // give zeros.
        Vector3 out{9, 9, 9};
        EXPECT_EQ(TPlaneTransform::UnitCross(out, c.u, c.v), c.normalised);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[static_cast<size_t>(i)], c.expected[static_cast<size_t>(i)], 1e-15);
    }
}
