// The point relations, the snapping of picks to characteristic points and the
// small point operations they rest on.
#include "RelationFixtures.h"

#include "construct/CombineImageElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- Two points.

TEST(PointRelations, TwoPointsGiveTheSegmentFromTheFirst)
{
    TCombineImageElement builder;
    // Points left in both lists show that the relation clears them even though two points have no
    // candidates of their own.
    builder.FirstCandidates.push_back(At(9, 9));
    builder.SecondCandidates.push_back(At(9, 9));
    TImgPoint a = At(0, 0);
    a.PixelX = 12;
    TImageElement* result = builder.CombinePointPoint(a, At(3, 4));
    ASSERT_EQ(result, &builder.LineElement);
    EXPECT_EQ(builder.LineElement.Start.PixelX, 12);  // the whole point is copied
    EXPECT_EQ(builder.LineElement.End.X, 3);
    EXPECT_EQ(builder.LineElement.End.Y, 4);
    EXPECT_DOUBLE_EQ(builder.LineElement.Length, 5);
    EXPECT_TRUE(builder.FirstCandidates.empty());
    EXPECT_TRUE(builder.SecondCandidates.empty());

    // The same machine position twice: nothing, and the line is not touched.
    EXPECT_EQ(builder.CombinePointPoint(At(2, 2), At(2, 2)), nullptr);
    EXPECT_DOUBLE_EQ(builder.LineElement.Length, 5);
}

// ---- A point and a line.

TEST(PointRelations, APointAndALineGiveTheSegmentToThePickedPointOrThePerpendicular)
{
    // The points a pick can take are (0, 0), (10, 0) and the middle (5, 0). A pick near none of
    // them gives the perpendicular.
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    struct Case {
        const char* Name;
        TImgPoint Point;
        TImgPoint LinePick;
        // The foot is not held between the ends: from (12, -2) it is (12, 0), 2 past the end, and
        // the length is 2.
        double EndX, EndY, Length;
    };
    const Case cases[] = {
        {"picked away from ends and middle: the perpendicular", At(1, 1), At(5, 0.5), 1, 0, 1},
        {"picked near the start: the segment to it", At(1, 1), At(0.05, 0), 0, 0, std::sqrt(2.0)},
        {"picked exactly the snap distance from the start: no snap", At(1, 1), At(0.1, 0), 1, 0, 1},
        {"picked near the end", At(1, 1), At(9.95, 0.01), 10, 0, std::hypot(9.0, 1.0)},
        {"picked near the middle", At(1, 1), At(5.02, 0), 5, 0, std::hypot(4.0, 1.0)},
        {"the foot at the start", At(0, 3), At(5, 1), 0, 0, 3},
        {"the foot beyond the end", At(12, -2), At(5, 1), 12, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        TImageElement* result = builder.CombinePointLine(c.Point, line, c.Point, c.LinePick);
        ASSERT_EQ(result, &builder.LineElement);
        // The start is the given point itself and is compared exactly; the end may be a computed
        // foot, so it gets a tolerance.
        EXPECT_EQ(builder.LineElement.Start.X, c.Point.X);
        EXPECT_EQ(builder.LineElement.Start.Y, c.Point.Y);
        EXPECT_NEAR(builder.LineElement.End.X, c.EndX, 1e-12);
        EXPECT_NEAR(builder.LineElement.End.Y, c.EndY, 1e-12);
        EXPECT_NEAR(builder.LineElement.Length, c.Length, 1e-12);
    }
}

// Several points can lie within the snap distance, and this relation then compares their
// distances. The plain snapping functions tested further down take the first in order instead.
TEST(PointRelations, APickNearSeveralPointsOfAShortLineTakesTheNearestTheEarlierOfEquals)
{
    // Start (0, 0), end (1, 0), middle (0.5, 0); the snap reaches all.
    const TImgLine line = LineFrom(At(0, 0), At(1, 0));
    const TImgPoint point = At(0, 5);
    struct Case {
        // The values 0.25 and 0.75 have exact binary forms, so their two distances are truly equal
        // and the order start, end, middle decides.
        double PickX;
        double ChosenX;
    };
    const Case cases[] = {
        {0.4, 0.5},    // nearest the middle
        {0.1, 0.0},    // nearest the start
        {0.9, 1.0},    // nearest the end
        {0.25, 0.0},   // start and middle equally near: the start
        {0.75, 1.0},   // end and middle equally near: the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PickX);
        TCombineImageElement builder;
        // The snap distance is twice the line's length, so all three points are in reach of each
        // pick and only their distances matter.
        builder.SnapDistance = 2;
        ASSERT_NE(builder.CombinePointLine(point, line, point, At(c.PickX, 0)), nullptr);
        EXPECT_EQ(builder.LineElement.End.X, c.ChosenX);
        EXPECT_EQ(builder.LineElement.End.Y, 0);
    }
}

// The foot would be the point itself, and a segment to it would have no length. The result instead
// reaches half the line's length to either side: 10 / 2 = 5 gives (5, 5) to (5, -5).
TEST(PointRelations, APointOnTheLineGivesASegmentAcrossItAsLongAsTheLine)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    ASSERT_EQ(builder.CombinePointLine(At(5, 0), line, At(5, 0), At(2, 0.5)), &builder.LineElement);
    EXPECT_DOUBLE_EQ(builder.LineElement.Start.X, 5);
    EXPECT_DOUBLE_EQ(builder.LineElement.Start.Y, 5);
    EXPECT_DOUBLE_EQ(builder.LineElement.End.X, 5);
    EXPECT_DOUBLE_EQ(builder.LineElement.End.Y, -5);
    EXPECT_DOUBLE_EQ(builder.LineElement.Length, 10);

    // A slanted line: the segment is still centred on the point and across.
    const TImgLine slanted = LineFrom(At(0, 0), At(3, 4));
    // The line is 5 long with its middle at the given point. The pick is 1 away from that middle
    // and farther from both ends, so nothing snaps.
    ASSERT_NE(builder.CombinePointLine(At(1.5, 2), slanted, At(1.5, 2), At(0.5, 2)), nullptr);
    const TImgLine& r = builder.LineElement;
    EXPECT_NEAR((r.Start.X + r.End.X) / 2, 1.5, 1e-12);
    EXPECT_NEAR((r.Start.Y + r.End.Y) / 2, 2, 1e-12);
    // The scalar product with the line's direction (3, 4) is 0 only when the segment stands at a
    // right angle to it.
    EXPECT_NEAR((r.End.X - r.Start.X) * 3 + (r.End.Y - r.Start.Y) * 4, 0, 1e-12);
    EXPECT_NEAR(r.Length, 5, 1e-12);
}

TEST(PointRelations, ALineResultKeepsItsMiddleAndItsOtherValues)
{
    TCombineImageElement builder;
    // The relations write the ends and the length only. After the segment from (0, 0) to (3, 4)
    // the stored middle is still (77, 78), not (1.5, 2), so a user of the result must not take Mid
    // for its middle.
    builder.LineElement.Mid = At(77, 78);
    builder.LineElement.MeanDeviation = 1;
    builder.LineElement.MaxDeviation = 2;
    builder.LineElement.MinDeviation = 3;
    builder.SnapDistance = 0.1;
    ASSERT_NE(builder.CombinePointLine(At(1, 1), LineFrom(At(0, 0), At(10, 0)), At(1, 1), At(5, 0.5)), nullptr);
    ASSERT_NE(builder.CombinePointPoint(At(0, 0), At(3, 4)), nullptr);
    EXPECT_EQ(builder.LineElement.Mid.X, 77);
    EXPECT_EQ(builder.LineElement.Mid.Y, 78);
    EXPECT_EQ(builder.LineElement.MeanDeviation, 1);
    EXPECT_EQ(builder.LineElement.MaxDeviation, 2);
    EXPECT_EQ(builder.LineElement.MinDeviation, 3);
}

TEST(PointRelations, ALineWhoseEndsCoincide)
{
    const TImgLine dot = LineFrom(At(2, 2), At(2, 2));
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    builder.PointElement.PixelX = 33;

    // The foot is the line's start; only X and Y of the point member change.
    const TImgPoint foot = builder.FootOfPerpendicular(At(5, 6), dot);
    EXPECT_EQ(foot.X, 2);
    EXPECT_EQ(foot.Y, 2);
    EXPECT_EQ(builder.PointElement.X, 2);
    // The foot is returned with everything the point member holds, so pixel values from earlier
    // work come along with it. Only X and Y belong to the foot.
    EXPECT_EQ(foot.PixelX, 33);

    // A line without length relates to nothing: no result wherever the
    // point lies and wherever the line was picked (on its ends too), and the
    // line result keeps what it held.
    builder.LineElement.Length = 7;
    struct Case {
        TImgPoint Point, Pick;
    };
    // The four rows pair a point off and on the line with a pick off and on it, so neither
    // snapping nor the case of a point on the line gets round the refusal.
    const Case cases[] = {{At(5, 6), At(9, 9)}, {At(5, 6), At(2, 2)}, {At(2, 2), At(9, 9)}, {At(2, 2), At(2, 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Point.X << "," << c.Point.Y << " picked " << c.Pick.X);
        EXPECT_EQ(builder.CombinePointLine(c.Point, dot, c.Point, c.Pick), nullptr);
        EXPECT_EQ(builder.LineElement.Length, 7);
    }
}

// ---- A point and a point group.

TEST(PointRelations, APointAndAGroupGiveTheMinimumOrMaximumByWhereTheGroupWasPicked)
{
    // The nearest and the farthest point stand in the middle of the list, so taking the first or
    // last entry would fail. The pick at 5.5 is 4.5 from both and gives the maximum, although (5,
    // 0) is closer to it.
    const TImgPointGroup group = GroupOf({At(5, 0), At(1, 0), At(10, 0), At(7, 0)});
    const TImgPoint point = At(0, 0);
    struct Case {
        const char* Name;
        TImgPoint GroupPick;
        double EndX;
    };
    const Case cases[] = {
        {"picked near the nearest point: the minimum", At(1.2, 0.3), 1},
        {"picked near the farthest point: the maximum", At(9.5, -0.2), 10},
        {"picked halfway between them: the maximum", At(5.5, 0), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        ASSERT_EQ(builder.CombinePointPointGroup(point, group, point, c.GroupPick), &builder.LineElement);
        EXPECT_EQ(builder.LineElement.Start.X, 0);
        EXPECT_EQ(builder.LineElement.End.X, c.EndX);
        // The point is the origin and the group lies on the x axis, so the length equals the end's
        // X.
        EXPECT_DOUBLE_EQ(builder.LineElement.Length, c.EndX);
    }

    TCombineImageElement builder;
    builder.LineElement.Length = -1;
    // An empty group, and a group point on the picked point: nothing.
    EXPECT_EQ(builder.CombinePointPointGroup(point, TImgPointGroup(), point, point), nullptr);
    // The only group point is the given point itself, so the segment would have no length.
    EXPECT_EQ(builder.CombinePointPointGroup(At(1, 0), GroupOf({At(1, 0)}), point, point), nullptr);
    EXPECT_EQ(builder.LineElement.Length, -1);
}

// ---- Dividing points.

TEST(PointOperations, DividePointDividesInTheRatioFromTheFirstPoint)
{
    struct Case {
        // The weights divide the way from the first point as Wa : Wb, so the share is Wa / (Wa +
        // Wb): 1 : 3 gives 10 x 1 / 4 = 2.5. For 1 : -1 the sum is 0, and the call returns false
        // and leaves the output alone.
        double Wa, Wb;
        bool Ok;
        double X;
    };
    const Case cases[] = {
        {1, 1, true, 5}, {1, 3, true, 2.5}, {0, 1, true, 0}, {1, 0, true, 10}, {1, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Wa << " : " << c.Wb);
        TImgPoint output = At(-1, -1);
        output.PixelX = 7;
        EXPECT_EQ(TCombineImageElement::DividePoint(output, At(0, 0), At(10, 0), c.Wa, c.Wb), c.Ok);
        EXPECT_DOUBLE_EQ(output.X, c.Ok ? c.X : -1);
        EXPECT_DOUBLE_EQ(output.Y, c.Ok ? 0 : -1);
        // Only X and Y are written; the output keeps its pixel position on success as well as on
        // failure.
        EXPECT_EQ(output.PixelX, 7);
    }
}

// ---- Snapping.

TEST(PickSnapping, APickExactlyTheSnapDistanceAwayDoesNotSnap)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    TImgCircle circle;
    circle.Centre = At(0, 0);
    TImgPoint output = At(-1, -1);
    // The comparison is strict: a distance equal to the snap distance is a miss, and a miss does
    // not write the output.
    EXPECT_FALSE(builder.SnapToCentre(At(0.1, 0), circle, output));
    EXPECT_EQ(output.X, -1);
    EXPECT_TRUE(builder.SnapToCentre(At(0.0999, 0), circle, output));
    EXPECT_EQ(output.X, 0);
}

TEST(PickSnapping, TheFirstPointInOrderWinsNotTheNearest)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.2;
    // Start (0, 0), end (0.1, 0), middle (0.05, 0): the pick lies on the
    // middle and snaps to the start.
    const TImgLine shortLine = LineFrom(At(0, 0), At(0.1, 0));
    TImgPoint output;
    // The order is start, end, middle. The start is 0.05 away, within 0.2, so the search stops
    // there although the middle is at distance 0.
    ASSERT_TRUE(builder.SnapToLineEndOrMiddle(At(0.05, 0), shortLine, output));
    EXPECT_EQ(output.X, 0);
    ASSERT_TRUE(builder.SnapToLinePoint(At(0.05, 0), shortLine, output));
    EXPECT_EQ(output.X, 0);

    // A line whose ends coincide: the start.
    TImgLine dot = LineFrom(At(3, 3), At(3, 3));
    // The two ends share one position, so different pixel values are the only way to see which of
    // them was copied.
    dot.Start.PixelX = 1;
    dot.End.PixelX = 2;
    ASSERT_TRUE(builder.SnapToLineEndOrMiddle(At(3.1, 3), dot, output));
    EXPECT_EQ(output.PixelX, 1);
}

TEST(PickSnapping, TheEndOrMiddleSnapComputesTheMiddleAndTheLineSnapReadsTheStoredOne)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    TImgLine line = LineFrom(At(0, 0), At(10, 0));
    line.Start.PixelX = 100;
    line.End.PixelX = 300;
    // The stored middle is kept far from the true one at (5, 0), so each function can snap at only
    // one of the two places.
    line.Mid = At(7, 7);
    line.Mid.State = true;

    TImgPoint output;
    ASSERT_TRUE(builder.SnapToLineEndOrMiddle(At(5, 0.05), line, output));
    EXPECT_EQ(output.X, 5);
    EXPECT_EQ(output.Y, 0);
    EXPECT_EQ(output.PixelX, 200);  // all coordinates averaged
    EXPECT_EQ(output.GetTypeName(), "Point");
    // The computed middle is a new point, so it does not carry the mark set on the stored one.
    EXPECT_FALSE(output.State);
    EXPECT_FALSE(builder.SnapToLineEndOrMiddle(At(7, 7), line, output));

    ASSERT_TRUE(builder.SnapToLinePoint(At(7, 7.05), line, output));
    EXPECT_EQ(output.X, 7);
    EXPECT_TRUE(output.State);  // the stored middle, copied whole
    EXPECT_FALSE(builder.SnapToLinePoint(At(5, 0.05), line, output));
}

TEST(PickSnapping, ArcsAndEllipsesSnapOnlyToTheirCandidates)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.5;
    TImgArc arc;
    arc.Centre = At(0, 0);
    arc.Point1 = At(10, 0);
    arc.Point2 = At(0, 10);
    arc.Point3 = At(7.07, 7.07);
    TImgPoint output = At(-1, -1);
    // The pick is about 0.1 from the third point, well within the snap distance, but only the
    // centre and the two ends count.
    EXPECT_FALSE(builder.SnapToLinePoint(At(7, 7), arc, output));  // the third arc point is no candidate
    EXPECT_EQ(output.X, -1);
    ASSERT_TRUE(builder.SnapToLinePoint(At(0.2, 9.9), arc, output));
    EXPECT_EQ(output.Y, 10);

    TImgEllipse ellipse;
    ellipse.Centre = At(20, 20);
    ellipse.FrameCentre = At(0, 0);  // the centre in the ellipse's own frame: no candidate
    ellipse.AxisPoints = {At(25, 20), At(15, 20), At(20, 23), At(20, 17)};
    output = At(-1, -1);
    // The pick lies exactly on the frame centre and still does not snap, so that point is not
    // looked at.
    EXPECT_FALSE(builder.SnapToEllipsePoint(At(0, 0), ellipse, output));
    EXPECT_EQ(output.X, -1);
    const TImgPoint picks[] = {At(20.1, 20), At(24.9, 20), At(15, 20.2), At(20, 23.3), At(20.3, 17)};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(builder.SnapToEllipsePoint(picks[i], ellipse, output)) << i;
        // The first pick belongs to the centre; pick i after it belongs to axis point i - 1, in
        // the order the points are stored.
        const TImgPoint& expected = i == 0 ? ellipse.Centre : ellipse.AxisPoints[i - 1];
        EXPECT_EQ(output.X, expected.X) << i;
        EXPECT_EQ(output.Y, expected.Y) << i;
    }
}

// Along the axes the angle is a multiple of a quarter of 6.2831854. EXPECT_DOUBLE_EQ allows only a
// few units in the last place, so the true half pi, 1.5707963268, would fail against 1.57079635.
TEST(PointOperations, TheVectorAngleUsesItsOwnPi)
{
    // A vector without length has no direction, and its angle is defined as 0.
    EXPECT_EQ(TCombineImageElement::GetVectorAngle(0, 0), 0);
    EXPECT_EQ(TCombineImageElement::GetVectorAngle(1, 0), 0);
    EXPECT_DOUBLE_EQ(TCombineImageElement::GetVectorAngle(0, 1), 1.57079635);
    EXPECT_DOUBLE_EQ(TCombineImageElement::GetVectorAngle(-1, 0), 3.1415927);
    EXPECT_DOUBLE_EQ(TCombineImageElement::GetVectorAngle(0, -1), 4.71238905);
    // Below the x axis the arc cosine is taken off the full turn: 6.2831854 - 0.7853982 is about
    // 5.4977872, so angles run from 0 up to a full turn and are not negative.
    EXPECT_DOUBLE_EQ(TCombineImageElement::GetVectorAngle(1, -1), 6.2831854 - std::acos(1 / std::sqrt(2.0)));
}

}  // namespace
