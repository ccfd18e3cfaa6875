/*
 * Checks where a circle meets a line or another circle, and which of the two crossings comes
 * first. Intersect leaves the first crossing in the tool's own X and Y and the second in
 * SecondPoint, and a miss returns false and leaves both as they were. The order matters because
 * Construct adds just the first crossing to the document. Inputs are chosen so that the crossings
 * can be worked out by hand, with a few far from the origin to test rounding.
 */
#include "ConstructionSupport.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/TwoCircleCrossPoints.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// X1 and Y1 are the crossing expected in the tool itself, X2 and Y2 the one in SecondPoint, so
// swapped crossings fail. Tolerance is wider for shapes far from the origin, where rounding costs
// more digits.
struct LineCase {
    std::string Name;
    TCircle Circle;
    TLine Line;
    double X1, Y1, X2, Y2;
    double Tolerance;
};

// Same layout as LineCase. The cases without a crossing fill the numbers with zeros and do not
// read them.
struct CircleCase {
    std::string Name;
    TCircle First;
    TCircle Second;
    double X1, Y1, X2, Y2;
    double Tolerance;
};

}  // namespace

// The line counts as endless: in two cases its end points lie outside the circle on the same side.
// Order follows the direction from start to end even then. In the sloped case the line runs
// through the centre (1, 2) along (0.8, 0.6), so the crossings are 5 to either side: (-3, -1),
// then (5, 5).
TEST_F(ElementTest, CircleAndLineCrossInTheOrderAlongTheLine)
{
    const LineCase cases[] = {
        {"left to right", CircleAt(0, 0, 5), LineFrom(-10, 0, 10, 0), -5, 0, 5, 0, 1e-12},
        {"right to left", CircleAt(0, 0, 5), LineFrom(10, 0, -10, 0), 5, 0, -5, 0, 1e-12},
        {"vertical", CircleAt(0, 0, 5), LineFrom(3, -10, 3, 10), 3, -4, 3, 4, 1e-12},
        {"both ahead of the start", CircleAt(0, 0, 5), LineFrom(-20, 0, -10, 0), -5, 0, 5, 0, 1e-12},
        {"both behind the start", CircleAt(0, 0, 5), LineFrom(20, 0, 30, 0), -5, 0, 5, 0, 1e-12},
        {"sloped", CircleAt(1, 2, 5), LineFrom(-7, -4, 9, 8), -3, -1, 5, 5, 1e-12},
        // A crossing exactly at the start keeps the order found: larger X first.
        {"crossing at the start", CircleAt(1, 2, 5), LineFrom(-3, -1, 5, 5), 5, 5, -3, -1, 1e-12},
        // Nearly vertical, far from the origin.
        {"nearly vertical far out", CircleAt(150, 80, 5), LineFrom(153, 70, 153.00001, 90),
         153.0000030000011250, 76.0000022500026016, 153.0000069999973750, 83.9999947499923984, 1e-9},
    };
    for (const LineCase& c : cases) {
        TCircleLineCrossPoints crossings;
        ASSERT_TRUE(crossings.Intersect(c.Line, c.Circle)) << c.Name;
        EXPECT_NEAR(crossings.X, c.X1, c.Tolerance) << c.Name;
        EXPECT_NEAR(crossings.Y, c.Y1, c.Tolerance) << c.Name;
        EXPECT_NEAR(crossings.SecondPoint.X, c.X2, c.Tolerance) << c.Name;
        EXPECT_NEAR(crossings.SecondPoint.Y, c.Y2, c.Tolerance) << c.Name;
    }
}

TEST_F(ElementTest, CircleAndLineThatMissOrTouch)
{
    const TCircle circle = CircleAt(0, 0, 5);
    // The first two pass more than 5 from the centre. The last has equal ends and so no direction,
    // and is refused although its point lies inside the circle.
    for (const TLine& miss : {LineFrom(6, -10, 6, 10), LineFrom(-10, 6, 10, 7), LineFrom(1, 1, 1, 1)}) {
        TCircleLineCrossPoints crossings;
        // Marks one coordinate of each point, so that a miss which writes results before giving up
        // is caught.
        crossings.X = 7.0;
        crossings.SecondPoint.Y = 8.0;
        EXPECT_FALSE(crossings.Intersect(miss, circle));
        EXPECT_EQ(crossings.X, 7.0);
        EXPECT_EQ(crossings.SecondPoint.Y, 8.0);
    }
    // A sloped tangent (3-4-5 triangle) touches at (3, 4): both crossings
    // there.
    TCircleLineCrossPoints touching;
    // The line is 3x + 4y = 25, at distance 25 / 5 = 5 from the centre. Rounding must not turn
    // this touch into a miss.
    ASSERT_TRUE(touching.Intersect(LineFrom(-5, 10, 11, -2), circle));
    EXPECT_AT(touching, 3.0, 4.0, 1e-12);
    EXPECT_AT(touching.SecondPoint, 3.0, 4.0, 1e-12);
}

// With centres 8 apart and radii of 5, the crossings lie 4 along and 3 to either side. In these
// cases the larger X comes first, and the larger Y when X is equal. A height difference of 1e-7 is
// thus enough to put the lower crossing first, where exactly level centres give the upper one.
TEST_F(ElementTest, TwoCirclesCross)
{
    const CircleCase cases[] = {
        {"level centres", CircleAt(0, 0, 5), CircleAt(8, 0, 5), 4, 3, 4, -3, 1e-12},
        {"centres one above the other", CircleAt(0, 0, 5), CircleAt(0, 8, 5), 3, 4, -3, 4, 1e-12},
        {"touching outside", CircleAt(0, 0, 5), CircleAt(8, 0, 3), 5, 0, 5, 0, 1e-12},
        {"touching inside", CircleAt(0, 0, 5), CircleAt(2, 0, 3), 5, 0, 5, 0, 1e-12},
        {"nearly level far out", CircleAt(150, 80, 5), CircleAt(158, 80.0001, 5), 154.0000375, 77.00005000065104,
         153.9999625, 83.00004999934896, 1e-9},
        {"level within 1e-7 far out", CircleAt(150, 80, 5), CircleAt(158, 80.0000001, 5), 154.0000000375,
         77.00000005, 153.9999999625, 83.00000005, 1e-9},
    };
    for (const CircleCase& c : cases) {
        TTwoCircleCrossPoints crossings;
        ASSERT_TRUE(crossings.Intersect(c.First, c.Second)) << c.Name;
        EXPECT_NEAR(crossings.X, c.X1, c.Tolerance) << c.Name;
        EXPECT_NEAR(crossings.Y, c.Y1, c.Tolerance) << c.Name;
        EXPECT_NEAR(crossings.SecondPoint.X, c.X2, c.Tolerance) << c.Name;
        EXPECT_NEAR(crossings.SecondPoint.Y, c.Y2, c.Tolerance) << c.Name;
    }
}

// Centres 1e-11 apart are treated like concentric ones, as their direction would be mostly
// rounding. The third pair misses because 8.001 exceeds 5 + 3, the fourth because the distance 1
// is less than 5 - 2.
TEST_F(ElementTest, TwoCirclesWithoutCrossingAnswerFalseAndKeepThePoints)
{
    const CircleCase cases[] = {
        {"concentric", CircleAt(1, 1, 5), CircleAt(1, 1, 3), 0, 0, 0, 0, 0},
        {"centres 1e-11 apart", CircleAt(1, 1, 5), CircleAt(1 + 1e-11, 1, 5), 0, 0, 0, 0, 0},
        {"0.001 too far apart", CircleAt(0, 0, 5), CircleAt(8.001, 0, 3), 0, 0, 0, 0, 0},
        {"one inside the other", CircleAt(0, 0, 5), CircleAt(1, 0, 2), 0, 0, 0, 0, 0},
    };
    for (const CircleCase& c : cases) {
        TTwoCircleCrossPoints crossings;
        crossings.X = 9.0;
        crossings.SecondPoint.X = -9.0;
        EXPECT_FALSE(crossings.Intersect(c.First, c.Second)) << c.Name;
        EXPECT_EQ(crossings.X, 9.0) << c.Name;
        EXPECT_EQ(crossings.SecondPoint.X, -9.0) << c.Name;
    }
}

TEST_F(ElementTest, CrossingConstructionsAppendTheFirstPointOnly)
{
    FakeDocument document;
    TBitmap view;
    view.SetSize(50, 50);
    TCircleLineCrossPoints lineTool;
    lineTool.GivenLine = LineFrom(-10, 0, 10, 0);
    lineTool.GivenCircle = CircleAt(0, 0, 5);
    ASSERT_TRUE(lineTool.Construct(lineTool.GivenLine, lineTool.GivenCircle, view.Canvas(), document));
    TTwoCircleCrossPoints circleTool;
    circleTool.Circle1 = CircleAt(0, 0, 5);
    circleTool.Circle2 = CircleAt(0, 8, 5);
    ASSERT_TRUE(circleTool.Construct(circleTool.Circle1, circleTool.Circle2, view.Canvas(), document));
    // This and the next call have no crossing and must add nothing, which the count of two
    // elements confirms. They run on the same tools, so the SecondPoint checks at the end also
    // show that a failed Construct keeps the earlier result.
    EXPECT_FALSE(circleTool.Construct(CircleAt(0, 0, 1), CircleAt(0, 0, 2), view.Canvas(), document));
    EXPECT_FALSE(lineTool.Construct(LineFrom(-10, 9, 10, 9), lineTool.GivenCircle, view.Canvas(), document));

    // Fatal on purpose, because the lines below index both elements.
    ASSERT_EQ(document.Elements.size(), 2u);
    for (const auto& e : document.Elements) EXPECT_EQ(e->GetTypeName(), "Point2D");
    // A cast to a reference throws when the element is of another type, so the test cannot go on
    // with a wrong object.
    const auto& first = dynamic_cast<const TPoint2D&>(*document.Elements[0]);
    const auto& second = dynamic_cast<const TPoint2D&>(*document.Elements[1]);
    EXPECT_AT(first, -5.0, 0.0, 1e-12);
    EXPECT_AT(second, 3.0, 4.0, 1e-12);
    EXPECT_AT(lineTool.SecondPoint, 5.0, 0.0, 1e-12);
    EXPECT_AT(circleTool.SecondPoint, -3.0, 4.0, 1e-12);
    // The new point is placed on the view from the document's grid.
    EXPECT_EQ(second.PixelX, 3);
    // The vertical axis of the view points down, so Y = 4 becomes pixel -4 while X keeps its sign.
    EXPECT_EQ(second.PixelY, -4);
}
