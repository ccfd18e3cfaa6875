/*
 * Checks the tangent tools on circles whose touch points can be worked out by hand.
 * ComputeTangents leaves one tangent in the tool object itself, which is a TLine, and the other in
 * its SecondTangent member, so the tests read both from one object. The two-circle tool has to be
 * given its circles through SetCircles first, while the point tool takes its input as arguments.
 * Construct goes a step further and appends the first tangent as a plain line to a document, here
 * a FakeDocument that the tests can look into. Refused input has to return false and append
 * nothing.
 */
#include "ConstructionSupport.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "geometry/PointCircleTangentLine.h"
#include "geometry/TwoCircleTangentLine.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Whether the segment lies on a tangent of the circle through the point p:
// p is on the circle and the segment's direction is perpendicular to the
// radius there.
void ExpectTouches(const TLine& tangent, const TPoint2D& p, const TCircle& circle, const std::string& what)
{
    const double rx = p.X - circle.Center.X;
    const double ry = p.Y - circle.Center.Y;
    EXPECT_NEAR(std::hypot(rx, ry), circle.Radius, 1e-9) << what;
    const double dx = tangent.End.X - tangent.Start.X;
    const double dy = tangent.End.Y - tangent.Start.Y;
    // Dividing by the segment's length turns the dot product into a distance, so the limit means
    // the same for short and long tangents. A segment without length gives 0/0, which is not a
    // number and fails the check.
    EXPECT_NEAR((rx * dx + ry * dy) / std::hypot(dx, dy), 0.0, 1e-9) << what;
}

}  // namespace

TEST_F(ElementTest, TangentsFromAPointToACircle)
{
    TPointCircleTangentLine tangents;
    const TPoint2D p = PointAt(10, 0);
    ASSERT_TRUE(tangents.ComputeTangents(p, CircleAt(0, 0, 5)));
    tangents.UpdateLength();
    // The touch point lies r*r/d = 25/10 = 2.5 from the centre towards the point and 5*sqrt(0.75)
    // = 4.3301 to the side; the length is sqrt(100 - 25) = 8.6603. End has to be the given point
    // exactly, hence the limit of zero.
    EXPECT_AT(tangents.Start, 2.5, 4.330127018922193, 1e-12);
    EXPECT_AT(tangents.End, 10.0, 0.0, 0.0);
    EXPECT_AT(tangents.SecondTangent.Start, 2.5, -4.330127018922193, 1e-12);
    EXPECT_AT(tangents.SecondTangent.End, 10.0, 0.0, 0.0);
    EXPECT_NEAR(tangents.Length, 8.660254037844386, 1e-12);
    EXPECT_NEAR(tangents.SecondTangent.Length, 8.660254037844386, 1e-12);

    // A point on the circle: both tangents have no length.
    ASSERT_TRUE(tangents.ComputeTangents(PointAt(5, 0), CircleAt(0, 0, 5)));
    EXPECT_AT(tangents.Start, 5.0, 0.0, 1e-12);
    // UpdateLength has not run since the new points were computed, so ComputeTangents has to
    // refresh this length itself; a leftover would still be 8.66.
    EXPECT_NEAR(tangents.SecondTangent.Length, 0.0, 1e-12);

    // Far from the origin, nearly level with the centre.
    const TCircle far = CircleAt(150, 80, 5);
    const TPoint2D q = PointAt(160, 80.000001);
    ASSERT_TRUE(tangents.ComputeTangents(q, far));
    // The first tangent now touches below the centre, while for the exactly level point it touched
    // above, so callers can't tie Start to one side. Raising the point by 1e-6 at distance 10
    // turns the figure by 1e-7, which moves X by 4.33e-7.
    EXPECT_AT(tangents.Start, 152.5000004330126769, 75.6698732310778212, 1e-9);
    EXPECT_AT(tangents.SecondTangent.Start, 152.4999995669872731, 84.3301272689221788, 1e-9);
    ExpectTouches(tangents, tangents.Start, far, "first");
    ExpectTouches(tangents.SecondTangent, tangents.SecondTangent.Start, far, "second");

    // Inside the circle or at its centre: false, nothing changes.
    for (const TPoint2D& inside : {PointAt(1, 1), PointAt(0, 0)}) {
        // A known result is put back before each refused point, so the check of Start below shows
        // that this very call left it alone.
        ASSERT_TRUE(tangents.ComputeTangents(p, CircleAt(0, 0, 5)));
        EXPECT_FALSE(tangents.ComputeTangents(inside, CircleAt(0, 0, 5)));
        EXPECT_AT(tangents.Start, 2.5, 4.330127018922193, 1e-12);
    }
}

TEST_F(ElementTest, PointTangentConstructionAppendsTheFirstTangent)
{
    FakeDocument document;
    TBitmap view;
    view.SetSize(20, 20);
    TPointCircleTangentLine tool;
    tool.GivenPoint = PointAt(10, 0);
    tool.GivenCircle = CircleAt(0, 0, 5);
    ASSERT_TRUE(tool.Construct(tool.GivenPoint, tool.GivenCircle, view.Canvas(), document));
    EXPECT_FALSE(tool.Construct(PointAt(1, 0), tool.GivenCircle, view.Canvas(), document));
    ASSERT_EQ(document.Elements.size(), 1u);
    // The cast to a reference throws if the element is no TLine, and the type name shows that a
    // plain line was stored, not the tool itself.
    const auto& line = dynamic_cast<const TLine&>(*document.Elements[0]);
    EXPECT_EQ(line.GetTypeName(), "Line");
    EXPECT_NEAR(line.Length, 8.660254037844386, 1e-12);
    EXPECT_NEAR(line.Mid.X, 6.25, 1e-12);
    EXPECT_AT(tool.SecondTangent.Start, 2.5, -4.330127018922193, 1e-12);
}

TEST_F(ElementTest, OuterTangentsOfTwoCircles)
{
    struct Case {
        std::string Name;
        TCircle A, B;
        // With unequal radii Start lies on the larger circle, whichever was given first. With
        // equal radii it depends on the layout: the slanted pair starts on B, the other two on A.
        double S1x, S1y, E1x, E1y, S2x, S2y, E2x, E2y;
    };
    // Both touch points share a unit normal n with n * (B - A) = rA - rB. For the first case 10*nx
    // + 10*ny = 2 gives n = (0.8, -0.6), so the ends are 5n = (4, -3) and (10, 10) + 3n = (12.4,
    // 8.2).
    const Case cases[] = {
        {"unequal", CircleAt(0, 0, 5), CircleAt(10, 10, 3), 4, -3, 12.4, 8.2, -3, 4, 8.2, 12.4},
        {"unequal, given the other way", CircleAt(10, 10, 3), CircleAt(0, 0, 5), 4, -3, 12.4, 8.2, -3, 4, 8.2,
         12.4},
        {"equal, level", CircleAt(0, 0, 5), CircleAt(10, 0, 5), 0, -5, 10, -5, 0, 5, 10, 5},
        {"equal, one above the other", CircleAt(0, 0, 5), CircleAt(0, 10, 5), -5, 0, -5, 10, 5, 0, 5, 10},
        {"equal, slanted", CircleAt(0, 0, 3), CircleAt(6, 8, 3), 3.6, 9.8, -2.4, 1.8, 8.4, 6.2, 2.4, -1.8},
        // Unequal radii exactly level or one above the other: two different
        // tangents, mirror images about the line of centres.
        {"unequal, level", CircleAt(0, 0, 2), CircleAt(10, 0, 1), 0.2, -std::sqrt(3.96), 10.1,
         -std::sqrt(0.99), 0.2, std::sqrt(3.96), 10.1, std::sqrt(0.99)},
        {"unequal, one above the other", CircleAt(0, 0, 2), CircleAt(0, 10, 1), -std::sqrt(3.96), 0.2,
         -std::sqrt(0.99), 10.1, std::sqrt(3.96), 0.2, std::sqrt(0.99), 10.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTwoCircleTangentLine tangents;
        ASSERT_TRUE(tangents.SetCircles(c.A, c.B)) << c.Name;
        ASSERT_TRUE(tangents.ComputeTangents()) << c.Name;
        EXPECT_AT(tangents.Start, c.S1x, c.S1y, 1e-9);
        EXPECT_AT(tangents.End, c.E1x, c.E1y, 1e-9);
        EXPECT_AT(tangents.SecondTangent.Start, c.S2x, c.S2y, 1e-9);
        EXPECT_AT(tangents.SecondTangent.End, c.E2x, c.E2y, 1e-9);
    }
}

TEST_F(ElementTest, OuterTangentsOfCirclesNearlyOneAboveTheOther)
{
    TTwoCircleTangentLine tangents;
    const TCircle lower = CircleAt(0.00932, -1.66528, 3.74244);
    const TCircle upper = CircleAt(0.00931, 13.03260, 1.55686);
    ASSERT_TRUE(tangents.SetCircles(lower, upper));
    ASSERT_TRUE(tangents.ComputeTangents());
    // A reference to the tool's own line, so it also shows the result of the second
    // ComputeTangents below.
    const TLine& first = tangents;
    ExpectTouches(first, first.Start, lower, "first on the larger circle");
    ExpectTouches(first, first.End, upper, "first on the smaller circle");
    ExpectTouches(tangents.SecondTangent, tangents.SecondTangent.Start, lower, "second on the larger circle");
    ExpectTouches(tangents.SecondTangent, tangents.SecondTangent.End, upper, "second on the smaller circle");
    // One on each side of the line of centres.
    EXPECT_LT(first.Start.X * tangents.SecondTangent.Start.X, 0.0);

    // Radii 1e-5 apart, the smaller circle below: a sign pair that is no
    // tangent comes within 2e-10 of the test before the right one.
    const TCircle top = CircleAt(0, 10, 5.00001);
    const TCircle bottom = CircleAt(0, 0, 5);
    // The smaller circle is passed first, yet Start is expected on the larger one.
    ASSERT_TRUE(tangents.SetCircles(bottom, top));
    ASSERT_TRUE(tangents.ComputeTangents());
    ExpectTouches(first, first.Start, top, "first on the larger circle");
    ExpectTouches(first, first.End, bottom, "first on the smaller circle");
    ExpectTouches(tangents.SecondTangent, tangents.SecondTangent.End, bottom, "second on the smaller circle");
}

TEST_F(ElementTest, NestedCirclesHaveNoOuterTangent)
{
    FakeDocument document;
    TBitmap view;
    view.SetSize(20, 20);
    TTwoCircleTangentLine tool;
    Responder().Answer(IDOK);
    Responder().Answer(IDOK);
    // The distance 1 is less than the difference of the radii, 4. The inner circle comes first
    // here and second in the later call.
    EXPECT_FALSE(tool.SetCircles(CircleAt(1, 0, 1), CircleAt(0, 0, 5)));
    EXPECT_FALSE(tool.OuterTangentsExist);
    EXPECT_FALSE(tool.ComputeTangents());
    EXPECT_FALSE(tool.Construct(view.Canvas(), document));
    // Touching from inside counts as nested.
    EXPECT_FALSE(tool.SetCircles(CircleAt(0, 0, 5), CircleAt(2, 0, 3)));
    // Four calls were refused but only two messages appeared, so a refusal does not always show a
    // box.
    ASSERT_EQ(Responder().Shown().size(), 2u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "No Tangent Line!!");
    EXPECT_EQ(Responder().Shown()[0].Request.Text, VmMessage->Slot(455));
    EXPECT_EQ(Responder().Shown()[0].Request.Caption, VmMessage->EditionCaption);
    EXPECT_TRUE(document.Elements.empty());

    ASSERT_TRUE(tool.SetCircles(CircleAt(0, 0, 5), CircleAt(10, 10, 3)));
    EXPECT_NEAR(tool.CentreDistance, std::sqrt(200.0), 1e-12);
    // Construct has to compute the tangents itself: the last ComputeTangents call was refused, and
    // none followed the new circles.
    ASSERT_TRUE(tool.Construct(view.Canvas(), document));
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto& line = dynamic_cast<const TLine&>(*document.Elements[0]);
    EXPECT_EQ(line.GetTypeName(), "Line");
    EXPECT_AT(line.Start, 4.0, -3.0, 1e-9);
    EXPECT_NEAR(line.Length, std::hypot(8.4, 11.2), 1e-9);
}
