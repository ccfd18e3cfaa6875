#include "ConstructionSupport.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/ElementRegistry.h"
#include "geometry/TwoCircleCenterDis.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

TEST_F(ElementTest, CircleToCircleDistanceByMode)
{
    // Radii 1 and 2, centres 10 apart; any mode but 0 and 1 is the smallest.
    struct Case {
        int Mode;
        double Length, StartX, EndX;
    };
    const Case cases[] = {{0, 10, 0, 10}, {1, 13, -1, 12}, {2, 7, 1, 8}, {7, 7, 1, 8}, {-1, 7, 1, 8}};
    for (const Case& c : cases) {
        TTwoCircleCenterDis distance;
        distance.DistanceMode = c.Mode;
        ASSERT_TRUE(distance.Compute(CircleAt(0, 0, 1), CircleAt(10, 0, 2))) << c.Mode;
        EXPECT_NEAR(distance.Length, c.Length, 1e-12) << c.Mode;
        EXPECT_NEAR(distance.Start.X, c.StartX, 1e-12) << c.Mode;
        EXPECT_NEAR(distance.End.X, c.EndX, 1e-12) << c.Mode;
        EXPECT_NEAR(distance.Mid.X, (c.StartX + c.EndX) / 2, 1e-12) << c.Mode;
    }
    // Along a slanted line of centres 5 long, overlapping circles of radii 3
    // and 5: crossings at -3 and 3, and at 0 and 10 along the line.
    TTwoCircleCenterDis slanted;
    slanted.DistanceMode = 1;
    ASSERT_TRUE(slanted.Compute(CircleAt(0, 0, 3), CircleAt(3, 4, 5)));
    EXPECT_NEAR(slanted.Length, 13.0, 1e-12);
    slanted.DistanceMode = 2;
    ASSERT_TRUE(slanted.Compute(CircleAt(0, 0, 3), CircleAt(3, 4, 5)));
    EXPECT_NEAR(slanted.Length, 3.0, 1e-12);
    EXPECT_NEAR(slanted.Start.X, 1.8, 1e-12);  // on a tie the segments from the second crossing win
    EXPECT_NEAR(slanted.End.X, 0.0, 1e-12);
    // Concentric circles have no line of centres to measure along.
    EXPECT_FALSE(slanted.Compute(CircleAt(1, 1, 3), CircleAt(1, 1, 5)));
}

TEST_F(ElementTest, CircleToLineDistanceByMode)
{
    struct Case {
        int Mode;
        double Length, StartY;
    };
    const Case cases[] = {{0, 5, 5}, {1, 6, 6}, {2, 4, 4}, {9, 4, 4}};
    for (const Case& c : cases) {
        TCircleCenterLineDis distance;
        distance.DistanceMode = c.Mode;
        distance.PickedCircle = CircleAt(3, 5, 1);
        ASSERT_TRUE(distance.Compute(distance.PickedCircle.Center, LineFrom(-10, 0, 10, 0))) << c.Mode;
        distance.UpdateLength();
        EXPECT_NEAR(distance.Length, c.Length, 1e-12) << c.Mode;
        EXPECT_NEAR(distance.Start.Y, c.StartY, 1e-12) << c.Mode;
        EXPECT_NEAR(distance.End.X, 3.0, 1e-12) << c.Mode;
        EXPECT_NEAR(distance.End.Y, 0.0, 1e-12) << c.Mode;
    }
    // A slanted line, and a circle whose centre lies on the line: the far and
    // the near point are both a radius away.
    TCircleCenterLineDis distance;
    distance.DistanceMode = 1;
    distance.PickedCircle = CircleAt(0, 5, 2);
    ASSERT_TRUE(distance.Compute(distance.PickedCircle.Center, LineFrom(-5, 0, 5, 10)));
    distance.UpdateLength();
    EXPECT_NEAR(distance.Length, 2.0, 1e-12);
    distance.PickedCircle = CircleAt(0, 5, 1);
    ASSERT_TRUE(distance.Compute(distance.PickedCircle.Center, LineFrom(-5, 5, 5, 10)));
    distance.UpdateLength();
    EXPECT_NEAR(distance.Length, std::sqrt(5.0) + 1.0, 1e-12);
}

TEST_F(ElementTest, CircleDistancesAreSavedAsPlainLines)
{
    FakeDocument document;
    TBitmap view;
    view.SetSize(20, 20);
    TCircleCenterLineDis toLine;
    toLine.DistanceMode = 1;
    toLine.PickedCircle = CircleAt(3, 5, 1);
    TPointLineDis& asPointDistance = toLine;  // the tool calls it through its base
    ASSERT_TRUE(asPointDistance.Construct(toLine.PickedCircle.Center, LineFrom(-10, 0, 10, 0), view.Canvas(), document));
    TTwoCircleCenterDis toCircle;
    toCircle.DistanceMode = 2;
    ASSERT_TRUE(toCircle.Construct(CircleAt(0, 0, 1), CircleAt(10, 0, 2), view.Canvas(), document));
    EXPECT_FALSE(toCircle.Construct(CircleAt(0, 0, 1), CircleAt(0, 0, 2), view.Canvas(), document));
    ASSERT_EQ(document.Elements.size(), 2u);

    for (const auto& element : document.Elements) {
        EXPECT_EQ(element->GetTypeName(), "Line");
        std::ostringstream out = RecordStream();
        element->WriteToStream(out);
        std::istringstream in(out.str());
        std::string first;
        in >> first;
        EXPECT_EQ(first, "Line");
        std::istringstream again(out.str());
        std::unique_ptr<TElement> read = CreateElement(first);
        read->ReadFromStream(again);
        EXPECT_TRUE(again);
        EXPECT_NEAR(dynamic_cast<const TLine&>(*read).Length, dynamic_cast<const TLine&>(*element).Length, 1e-9);
    }
    EXPECT_NEAR(dynamic_cast<const TLine&>(*document.Elements[0]).Length, 6.0, 1e-12);
    const auto& between = dynamic_cast<const TLine&>(*document.Elements[1]);
    EXPECT_NEAR(between.Length, 7.0, 1e-12);
    // Placed on the view by the document's grid.
    EXPECT_EQ(between.Start.PixelX, 1);
    EXPECT_EQ(between.End.PixelX, 8);
}
