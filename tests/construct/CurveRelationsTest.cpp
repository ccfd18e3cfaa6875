// The relations of points, circles, arcs and ellipses, and the crossings and
// tangent points they rest on.
#include "RelationFixtures.h"

#include "construct/CombineImageElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A point that a computation must either leave alone or replace whole.
TImgPoint Marked()
{
    TImgPoint p = At(-99, -99);
    p.PixelX = 7;
    p.Z = 3;
    p.State = true;
    return p;
}

void ExpectMarked(const TImgPoint& p)
{
    EXPECT_EQ(p.X, -99);
    EXPECT_EQ(p.PixelX, 7);
    EXPECT_TRUE(p.State);
}

// ---- A line and a circle, two lines.

TEST(LineCrossings, ALineCrossesACircleFartherAlongItsDirectionFirst)
{
    struct Case {
        const char* Name;
        TImgLine Line;
        TImgCircle Circle;
        double X1, Y1, X2, Y2;
    };
    const Case cases[] = {
        {"through the centre, towards +X", LineFrom(At(-10, 0), At(10, 0)), CircleAt(0, 0, 5), 5, 0, -5, 0},
        {"through the centre, towards -X", LineFrom(At(10, 0), At(-10, 0)), CircleAt(0, 0, 5), -5, 0, 5, 0},
        {"a short line inside an offset circle", LineFrom(At(3, 3), At(3, 5)), CircleAt(3, 4, 5), 3, 9, 3, -1},
        {"off the centre", LineFrom(At(-10, 3), At(10, 3)), CircleAt(0, 0, 5), 4, 3, -4, 3},
        {"a touching line: its point twice", LineFrom(At(-10, 5), At(10, 5)), CircleAt(0, 0, 5), 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImgPoint first = Marked();
        TImgPoint second = Marked();
        ASSERT_TRUE(TCombineImageElement::LineCircleIntersection(c.Line, c.Circle, first, second));
        ExpectAt(first, c.X1, c.Y1);
        ExpectAt(second, c.X2, c.Y2);
        // New points: nothing of the outputs' old values is kept.
        for (const TImgPoint* p : {&first, &second}) {
            EXPECT_EQ(p->TypeName, "Point");
            EXPECT_FALSE(p->State);
            EXPECT_EQ(p->PixelX, 0);
            EXPECT_EQ(p->Z, 0);
        }
    }
}

TEST(LineCrossings, ALineThatMissesOrHasNoLengthCrossesNothing)
{
    struct Case {
        const char* Name;
        TImgLine Line;
    };
    const Case cases[] = {
        {"passing outside", LineFrom(At(-10, 5.001), At(10, 5.001))},
        {"ends coinciding inside", LineFrom(At(1, 1), At(1, 1))},
        {"ends coinciding on the circle", LineFrom(At(5, 0), At(5, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImgPoint first = Marked();
        TImgPoint second = Marked();
        EXPECT_FALSE(TCombineImageElement::LineCircleIntersection(c.Line, CircleAt(0, 0, 5), first, second));
        ExpectMarked(first);
        ExpectMarked(second);
    }
}

TEST(LineCrossings, TwoLinesCrossBeyondTheirSegmentsOrNotAtAll)
{
    TCombineImageElement builder;
    builder.PointElement.PixelX = 4;
    const std::optional<TImgPoint> crossing =
        builder.LineLineIntersection(LineFrom(At(0, 0), At(1, 0)), LineFrom(At(5, -1), At(5, 1)));
    ASSERT_TRUE(crossing.has_value());
    EXPECT_DOUBLE_EQ(crossing->X, 5);
    EXPECT_DOUBLE_EQ(crossing->Y, 0);
    EXPECT_DOUBLE_EQ(builder.PointElement.X, 5);
    EXPECT_EQ(crossing->PixelX, 4);  // the member's other values stay
    ExpectAt(*builder.LineLineIntersection(LineFrom(At(0, 0), At(2, 2)), LineFrom(At(0, 4), At(1, 3))), 2, 2);

    struct Case {
        const char* Name;
        TImgLine First, Second;
    };
    const Case none[] = {
        {"parallel", LineFrom(At(0, 0), At(1, 0)), LineFrom(At(0, 1), At(3, 1))},
        {"opposite directions on one line", LineFrom(At(0, 0), At(2, 2)), LineFrom(At(5, 5), At(4, 4))},
        {"a line of length 0", LineFrom(At(3, 3), At(3, 3)), LineFrom(At(5, -1), At(5, 1))},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.Name);
        builder.PointElement = Marked();
        EXPECT_FALSE(builder.LineLineIntersection(c.First, c.Second).has_value());
        ExpectMarked(builder.PointElement);
    }
}

// ---- Tangent points from a point.

TEST(TangentPoints, TheTangentsFromAPointTouchWhereTheChordOfContactCrossesTheCircle)
{
    const double h = 5 * std::sqrt(3.0) / 2;  // 4.330127
    // x + y = 2.5 on the circle of radius 5: x = (5 -+ sqrt(175)) / 4.
    const double low = (5 - std::sqrt(175.0)) / 4;
    const double high = (5 + std::sqrt(175.0)) / 4;
    struct Case {
        const char* Name;
        TImgPoint Point;
        TImgCircle Circle;
        double X1, Y1, X2, Y2;
    };
    const Case cases[] = {
        {"level with the centre: the upper first", At(10, 0), CircleAt(0, 0, 5), 2.5, h, 2.5, -h},
        {"above the centre: the right first", At(0, 10), CircleAt(0, 0, 5), h, 2.5, -h, 2.5},
        {"otherwise: farther from the X-axis crossing towards the Y-axis crossing", At(10, 10), CircleAt(0, 0, 5),
         low, high, high, low},
        {"the chord through the origin", At(4, -2), CircleAt(2, 2, 2), 4, 2, 0.8, 0.4},
        {"on the circle: the point twice", At(5, 0), CircleAt(0, 0, 5), 5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImgPoint first = Marked();
        TImgPoint second = Marked();
        ASSERT_TRUE(TCombineImageElement::PointCircleTangentPoints(c.Point, c.Circle, first, second));
        ExpectAt(first, c.X1, c.Y1);
        ExpectAt(second, c.X2, c.Y2);
        EXPECT_EQ(first.PixelX, 0);
        EXPECT_FALSE(second.State);
    }
}

TEST(TangentPoints, APointInsideOrAtTheCentreHasNone)
{
    for (const TImgPoint& point : {At(1, 1), At(0, 4.999), At(0, 0)}) {
        SCOPED_TRACE(point.Y);
        TImgPoint first = Marked();
        TImgPoint second = Marked();
        EXPECT_FALSE(TCombineImageElement::PointCircleTangentPoints(point, CircleAt(0, 0, 5), first, second));
        ExpectMarked(first);
        ExpectMarked(second);
    }
}

// Points a hair beside the vertical through a centre at machine-like
// coordinates: the chord of contact crosses the X axis far away there, and
// the tangent points must still lie on the circle, square to the line from
// the point, in the order of the chord run from its X-axis crossing towards
// its Y-axis crossing.
TEST(TangentPoints, BesideTheVerticalThroughTheCentreTheTangentPointsStayOnTheCircle)
{
    struct Circle {
        double X, Y, R;
    };
    const Circle circles[] = {{150.3, 200, 1.5}, {21.975, 11.985, 1.5}, {-87.4125, 63.0105, 4.2}};
    const double offsets[] = {1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12};
    for (const Circle& circle : circles) {
        for (double offset : offsets) {
            for (double side : {1.0, -1.0}) {
                for (double rise : {-12.0, 12.0, -6.5, 40.0}) {
                    const TImgPoint point = At(circle.X + side * offset, circle.Y + rise);
                    SCOPED_TRACE(testing::Message() << "centre (" << circle.X << ", " << circle.Y << ") offset "
                                                    << side * offset << " rise " << rise);
                    TImgPoint first = Marked();
                    TImgPoint second = Marked();
                    ASSERT_TRUE(TCombineImageElement::PointCircleTangentPoints(
                        point, CircleAt(circle.X, circle.Y, circle.R), first, second));
                    const double toPoint = std::hypot(point.X - circle.X, point.Y - circle.Y);
                    for (const TImgPoint* t : {&first, &second}) {
                        const double rX = t->X - circle.X;
                        const double rY = t->Y - circle.Y;
                        EXPECT_NEAR(std::hypot(rX, rY), circle.R, 1e-9);
                        // The radius to the tangent point is square to the
                        // tangent: 1e-9 mm off the point's place at most.
                        EXPECT_NEAR(rX * (point.X - t->X) + rY * (point.Y - t->Y), 0.0, 1e-9 * toPoint);
                    }
                    // Two distinct points, on either side of the vertical.
                    EXPECT_GT(std::abs(first.X - second.X), circle.R);
                    const double dX = point.X - circle.X;
                    const double dY = point.Y - circle.Y;
                    const double k = circle.R * circle.R + dX * circle.X + dY * circle.Y;
                    const double runX = 0.0 - k / dX;
                    const double runY = k / dY - 0.0;
                    EXPECT_GT((first.X - second.X) * runX + (first.Y - second.Y) * runY, 0.0);
                }
            }
        }
    }
}

TEST(TangentPoints, StraightAboveOrBelowTheCentreTheRightPointComesFirst)
{
    for (double rise : {-12.0, 12.0}) {
        SCOPED_TRACE(rise);
        TImgPoint first;
        TImgPoint second;
        ASSERT_TRUE(
            TCombineImageElement::PointCircleTangentPoints(At(150.3, 200 + rise), CircleAt(150.3, 200, 1.5), first,
                                                           second));
        const double half = 1.5 * std::sqrt(144 - 2.25) / 12;
        ExpectAt(first, 150.3 + half, 200 + 2.25 / rise);
        ExpectAt(second, 150.3 - half, 200 + 2.25 / rise);
    }
    // Level with the centre: the upper point first, on both sides.
    for (double run : {-12.0, 12.0}) {
        SCOPED_TRACE(run);
        TImgPoint first;
        TImgPoint second;
        ASSERT_TRUE(
            TCombineImageElement::PointCircleTangentPoints(At(150.3 + run, 200), CircleAt(150.3, 200, 1.5), first,
                                                           second));
        EXPECT_GT(first.Y, 200);
        EXPECT_LT(second.Y, 200);
        EXPECT_NEAR(first.X, 150.3 + 2.25 / run, 1e-12);
    }
}

// ---- A point and a curve.

TEST(PointCurveRelations, APointAndACircleGoToThePointOfTheCircleNearestItsPick)
{
    const double h = 5 * std::sqrt(3.0) / 2;
    struct Case {
        const char* Name;
        TImgPoint Point;
        TImgPoint CirclePick;
        double StartX, StartY, EndX, EndY, Length;
    };
    const Case cases[] = {
        {"the far side", At(0, 10), At(0, -5.2), 0, 10, 0, -5, 15},
        {"the near side", At(0, 10), At(0, 5), 0, 10, 0, 5, 5},
        {"near a tangent point", At(0, 10), At(4.4, 2.6), 0, 10, h, 2.5, std::sqrt(75.0)},
        {"within the snap of the centre", At(0, 10), At(0.05, 0.05), 0, 10, 0, 0, 10},
        {"inside, the near side", At(1, 0), At(4, 3), 1, 0, 5, 0, 4},
        {"inside, the far side", At(1, 0), At(-4, 3), 1, 0, -5, 0, 6},
        {"inside, no tangent point to pick", At(1, 0), At(0, 5), 1, 0, 0, 0, 1},
        {"at the centre: the far point lies to +X", At(0, 0), At(4, 1), 0, 0, 5, 0, 5},
        // The near point by the relations' own half turn lies a hair off the
        // point: still the point itself.
        {"on the circle at itself: the tangent there, centred on it", At(5, 0), At(5, 0.05), 5, 2.5, 5, -2.5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        ExpectLine(builder, builder.CombinePointCircle(c.Point, CircleAt(0, 0, 5), c.Point, c.CirclePick), c.StartX,
                   c.StartY, c.EndX, c.EndY, c.Length);
    }

    // Inside: the centre, the far and the near point, no tangent points.
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    builder.CombinePointCircle(At(1, 0), CircleAt(0, 0, 5), At(1, 0), At(0, 5));
    EXPECT_EQ(builder.SecondCandidates.size(), 3u);
    builder.CombinePointCircle(At(0, 10), CircleAt(0, 0, 5), At(0, 10), At(0, 5));
    EXPECT_EQ(builder.SecondCandidates.size(), 5u);
}

// 0.1 um beside the vertical through the centre, picked at the tangent
// point: the segment to that tangent point.
TEST(PointCurveRelations, APointBesideTheVerticalGoesToTheTangentPointItWasPickedAt)
{
    const TImgPoint point = At(150.3001, 188);
    const TImgCircle circle = CircleAt(150.3, 200, 1.5);
    const double dX = point.X - 150.3;
    const double dY = point.Y - 200;
    const double d2 = dX * dX + dY * dY;
    const double half = 1.5 * std::sqrt(d2 - 2.25) / d2;
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        const double tX = 150.3 + 2.25 / d2 * dX - side * half * dY;
        const double tY = 200 + 2.25 / d2 * dY + side * half * dX;
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        const TImageElement* result = builder.RelatePair(&point, &circle, point, At(tX, tY));
        ExpectLine(builder, result, point.X, point.Y, tX, tY, 11.905881);
        EXPECT_NEAR(builder.LineElement.Length, std::sqrt(d2 - 2.25), 1e-9);
    }
}

TEST(PointCurveRelations, APointAtTheCircleCentreGivesAPointTheDispatcherDrops)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    const TImgCircle circle = CircleAt(2, 3, 5);
    // Nearest the centre, not within the snap: the centre as a point.
    EXPECT_EQ(builder.CombinePointCircle(At(2, 3), circle, At(2, 3), At(2.5, 3)), &builder.PointElement);
    EXPECT_EQ(builder.PointElement.X, 2);
    EXPECT_EQ(builder.PointElement.Y, 3);
    // Within the snap of the centre: the centre to itself is nothing.
    EXPECT_EQ(builder.CombinePointCircle(At(2, 3), circle, At(2, 3), At(2.05, 3)), nullptr);

    TImgPoint point = At(2, 3);
    for (bool pointFirst : {true, false}) {
        EXPECT_EQ(pointFirst ? builder.RelatePair(&point, &circle, point, At(2.5, 3))
                             : builder.RelatePair(&circle, &point, At(2.5, 3), point),
                  nullptr);
    }
}

TEST(PointCurveRelations, APointAndAnArcGoToThePickedArcPointOrByItsFullCircle)
{
    // The quarter of the circle of radius 5 about the origin from +X to +Y.
    const TImgArc arc = ArcAt(0, 0, 5, 0, 90, 45);
    const TImgPoint point = At(-10, -10);
    const double s = std::sqrt(2.0);
    struct Case {
        const char* Name;
        TImgPoint ArcPick;
        double EndX, EndY, Length;
    };
    const Case cases[] = {
        {"near its second arc point", At(0.05, 4.98), 0, 5, std::hypot(10.0, 15.0)},
        {"near its first arc point", At(4.95, 0.02), 5, 0, std::hypot(15.0, 10.0)},
        {"near its centre", At(0.05, 0), 0, 0, 10 * s},
        // The third arc point is no candidate: the far point of the full
        // circle, which happens to lie there, is.
        {"near its third arc point only", At(3.6, 3.5), 2.5 * s, 2.5 * s, 10 * s + 5},
        {"the near point, off the arc", At(-3.6, -3.4), -2.5 * s, -2.5 * s, 10 * s - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        ExpectLine(builder, builder.CombinePointArc(point, arc, point, c.ArcPick), -10, -10, c.EndX, c.EndY,
                   c.Length);
    }
}

TEST(PointCurveRelations, TheFullCircleOfAnArcHasItsCentreAndRadius)
{
    TImgArc arc = ArcAt(3, 4, 2.5, 10, 80, 45);
    arc.Centre.PixelX = 120;
    arc.PixelRadius = 40;
    const TImgCircle circle = TCombineImageElement::FullCircleOf(arc);
    EXPECT_EQ(circle.Centre.X, 3);
    EXPECT_EQ(circle.Centre.Y, 4);
    EXPECT_EQ(circle.Centre.PixelX, 120);
    EXPECT_EQ(circle.Radius, 2.5);
    EXPECT_EQ(circle.Diameter, 5);
    EXPECT_EQ(circle.PixelRadius, 40);
    EXPECT_EQ(circle.Area, 0);
}

TEST(PointCurveRelations, APointAndAnEllipseGoToThePickedAxisEndOrTheCentre)
{
    const TImgEllipse ellipse = EllipseAt(0, 0, 4, 2);
    struct Case {
        const char* Name;
        TImgPoint Point;
        TImgPoint EllipsePick;
        double Snap;
        double EndX, EndY, Length;  // a negative length: nothing
    };
    const Case cases[] = {
        {"away from its points: the centre, not the outline", At(10, 0), At(3, 1.5), 0.1, 0, 0, 10},
        {"near an end of the first axis", At(10, 0), At(-3.95, 0), 0.1, -4, 0, 14},
        {"near an end of the second axis", At(10, 0), At(0.02, -1.97), 0.1, 0, -2, std::hypot(10.0, 2.0)},
        {"equally near the centre and an axis end: the centre", At(10, 0), At(2, 0), 3, 0, 0, 10},
        {"equally near two axis ends: the first axis", At(10, 0), At(2.5, 2), 3, 4, 0, 6},
        {"the point at the centre, picked away", At(0, 0), At(3, 1.5), 0.1, 0, 0, -1},
        {"the point at the picked axis end", At(4, 0), At(3.95, 0), 0.1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = c.Snap;
        TImageElement* result = builder.CombinePointEllipse(c.Point, ellipse, c.Point, c.EllipsePick);
        if (c.Length < 0) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ExpectLine(builder, result, c.Point.X, c.Point.Y, c.EndX, c.EndY, c.Length);
    }
}

// ---- Two circles.

TEST(CircleCircleRelation, TwoCirclesApartGiveThePointsOfEachNearestItsPick)
{
    // A about the origin, radius 3; B about (6, 8), radius 2; centres 10
    // apart along e = (0.6, 0.8).
    const TImgCircle a = CircleAt(0, 0, 3);
    const TImgCircle b = CircleAt(6, 8, 2);
    const double towards = std::atan2(8.0, 6.0);
    // The inner tangent touches A at u and B at -u, with the angle acos(5/10)
    // between u and e; the outer one touches both at u with acos(1/10).
    const double inner = towards - std::acos(0.5);
    const double outer = towards + std::acos(0.1);
    struct Case {
        const char* Name;
        TImgPoint PickA, PickB;
        double X1, Y1, X2, Y2, Length;
    };
    const Case cases[] = {
        {"both at the centres", At(0.01, 0), At(6, 8.01), 0, 0, 6, 8, 10},
        {"the facing sides", At(1.8, 2.5), At(4.8, 6.4), 1.8, 2.4, 4.8, 6.4, 5},
        {"the turned-away sides", At(-1.8, -2.4), At(7.3, 9.6), -1.8, -2.4, 7.2, 9.6, 15},
        {"the inner-tangent points", At(3 * std::cos(inner), 3 * std::sin(inner)),
         At(6 - 2 * std::cos(inner), 8 - 2 * std::sin(inner)), 3 * std::cos(inner), 3 * std::sin(inner),
         6 - 2 * std::cos(inner), 8 - 2 * std::sin(inner), std::sqrt(75.0)},
        {"the outer-tangent points", At(3 * std::cos(outer), 3 * std::sin(outer)),
         At(6 + 2 * std::cos(outer), 8 + 2 * std::sin(outer)), 3 * std::cos(outer), 3 * std::sin(outer),
         6 + 2 * std::cos(outer), 8 + 2 * std::sin(outer), std::sqrt(99.0)},
        {"A's centre only: to B's near side", At(0.01, 0), At(4.8, 6.3), 0, 0, 4.8, 6.4, 8},
        // The tangent from A's centre touches B where -e turned by acos(2/10)
        // points.
        {"A's centre only: to B's tangent point", At(0.01, 0), At(7.9, 7.3), 0, 0,
         6 + 2 * (-0.6 * 0.2 + 0.8 * std::sqrt(0.96)), 8 + 2 * (-0.8 * 0.2 - 0.6 * std::sqrt(0.96)),
         std::sqrt(96.0)},
        {"B's centre only: from it to A's far side", At(-1.8, -2.4), At(6, 8.01), 6, 8, -1.8, -2.4, 13},
        {"each by its own pick: A's facing side, B's turned-away side", At(1.8, 2.4), At(7.2, 9.6), 1.8, 2.4, 7.2,
         9.6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        ExpectLine(builder, builder.CombineCircleCircle(a, b, c.PickA, c.PickB), c.X1, c.Y1, c.X2, c.Y2, c.Length);
    }
}

TEST(CircleCircleRelation, APickExactlyTheSnapDistanceFromACentreIsNotAtIt)
{
    // The circles of the test above; picks 0.5 from a centre along an axis
    // lie exactly the snap distance away. The segment's direction tells
    // which way the relation went: from A's point when both circles offer
    // their points, from B's centre when B alone is picked at it.
    const TImgCircle a = CircleAt(0, 0, 3);
    const TImgCircle b = CircleAt(6, 8, 2);
    const double outer = std::atan2(8.0, 6.0) - std::acos(0.1);
    const double tX = 6 + 2 * std::cos(outer);
    const double tY = 8 + 2 * std::sin(outer);
    struct Case {
        const char* Name;
        TImgPoint PickA, PickB;
        double X1, Y1, X2, Y2, Length;
    };
    const Case cases[] = {
        {"A at the distance, B at its centre", At(0.5, 0), At(6, 8), 0, 0, 6, 8, 10},
        {"A at its far side, B at the distance", At(-1.8, -2.4), At(6.5, 8), -1.8, -2.4, 6, 8, 13},
        {"A at the distance, B at an outer-tangent point", At(0.5, 0), At(tX, tY), 0, 0, tX, tY,
         std::hypot(tX, tY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.5;
        ExpectLine(builder, builder.CombineCircleCircle(a, b, c.PickA, c.PickB), c.X1, c.Y1, c.X2, c.Y2, c.Length);
    }
}

TEST(CircleCircleRelation, CrossingCirclesGiveTheirCrossingOrTheCommonChord)
{
    const TImgCircle a = CircleAt(0, 0, 5);
    const TImgCircle b = CircleAt(6, 0, 5);
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    EXPECT_EQ(builder.CombineCircleCircle(a, b, At(3.05, 3.95), At(2.9, 4.1)), &builder.PointElement);
    EXPECT_DOUBLE_EQ(builder.PointElement.X, 3);
    EXPECT_DOUBLE_EQ(builder.PointElement.Y, 4);
    // The upper crossing is offered first on both circles.
    ASSERT_GE(builder.FirstCandidates.size(), 3u);
    EXPECT_DOUBLE_EQ(builder.FirstCandidates[1].Y, 4);
    EXPECT_DOUBLE_EQ(builder.SecondCandidates[2].Y, -4);
    ExpectLine(builder, builder.CombineCircleCircle(a, b, At(3, 4.05), At(3, -4.05)), 3, 4, 3, -4, 8);

    // Through the pair table, which passes the point on.
    EXPECT_EQ(builder.RelatePair(&a, &b, At(3.05, 3.95), At(2.9, 4.1)), &builder.PointElement);
}

TEST(CircleCircleRelation, OneCircleInsideTheOtherOffersCentresAndTheLineOfCentresOnly)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    ExpectLine(builder, builder.CombineCircleCircle(CircleAt(0, 0, 5), CircleAt(1, 0, 1), At(4.9, 0.5), At(1.9, 0.2)),
               5, 0, 2, 0, 3);
    EXPECT_EQ(builder.FirstCandidates.size(), 3u);
    EXPECT_EQ(builder.SecondCandidates.size(), 3u);

    // Concentric: each offers its centre only, and both are the same point.
    EXPECT_EQ(builder.CombineCircleCircle(CircleAt(2, 2, 5), CircleAt(2, 2, 3), At(7, 2), At(2, 5)),
              &builder.PointElement);
    EXPECT_EQ(builder.PointElement.X, 2);
    EXPECT_EQ(builder.PointElement.Y, 2);
    EXPECT_EQ(builder.FirstCandidates.size(), 1u);
    EXPECT_EQ(builder.SecondCandidates.size(), 1u);
    // The same circle twice, picked at its centre: nothing.
    EXPECT_EQ(builder.CombineCircleCircle(CircleAt(2, 2, 5), CircleAt(2, 2, 5), At(2, 2), At(2, 2)), nullptr);
}

TEST(CircleCircleRelation, CentresOnOneAxisOrDiagonalOfferEveryDefinedPoint)
{
    const double root99 = std::sqrt(0.99);
    struct Case {
        const char* Name;
        TImgCircle A, B;
        TImgPoint PickA, PickB;
        double X1, Y1, X2, Y2, Length;
    };
    const Case cases[] = {
        {"one vertical line, the facing sides", CircleAt(0, 0, 3), CircleAt(0, 10, 2), At(0.1, 2.9), At(-0.1, 8.1), 0,
         3, 0, 8, 5},
        {"one horizontal line, the turned-away sides", CircleAt(0, 0, 3), CircleAt(10, 0, 2), At(-2.9, 0.1),
         At(11.9, 0.1), -3, 0, 12, 0, 15},
        {"one vertical line, the outer tangent", CircleAt(0, 0, 3), CircleAt(0, 10, 2),
         At(3 * root99, 0.3), At(2 * root99, 10.2), 3 * root99, 0.3, 2 * root99, 10.2, std::sqrt(99.0)},
        {"one vertical line, crossings near different points", CircleAt(0, 0, 5), CircleAt(0, 6, 5), At(4.1, 3),
         At(-4.1, 3), 4, 3, -4, 3, 8},
        {"nearly one vertical line, crossings near different points", CircleAt(0, 0, 5), CircleAt(1e-12, 6, 5),
         At(4.1, 3), At(-4.1, 3), 4, 3, -4, 3, 8},
        {"nearly one vertical line, the outer tangent", CircleAt(0, 0, 3), CircleAt(-1e-12, 10, 2),
         At(-3 * root99, 0.3), At(-2 * root99, 10.2), -3 * root99, 0.3, -2 * root99, 10.2, std::sqrt(99.0)},
        {"a diagonal of slope 1, equal radii, the outer tangent", CircleAt(0, 0, 1), CircleAt(5, 5, 1),
         At(-0.7, 0.7), At(4.3, 5.7), -std::sqrt(0.5), std::sqrt(0.5), 5 - std::sqrt(0.5), 5 + std::sqrt(0.5),
         5 * std::sqrt(2.0)},
        // Radius 0: its inner tangent step gives nothing on it, two on the
        // other; each list is searched on its own.
        {"a circle of radius 0, to the other's tangent point", CircleAt(0, 0, 0), CircleAt(10, 0, 2), At(0.5, 0.5),
         At(9.7, 2.1), 0, 0, 9.6, std::sqrt(3.84), std::sqrt(96.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        ExpectLine(builder, builder.CombineCircleCircle(c.A, c.B, c.PickA, c.PickB), c.X1, c.Y1, c.X2, c.Y2,
                   c.Length);
    }

    // Crossings on one vertical line: the one of larger X first; both picked
    // near the other crossing give it as a point.
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    EXPECT_EQ(builder.CombineCircleCircle(CircleAt(0, 0, 5), CircleAt(0, 6, 5), At(-4.1, 3), At(-3.9, 3.1)),
              &builder.PointElement);
    ExpectAt(builder.PointElement, -4, 3);
    ASSERT_GE(builder.FirstCandidates.size(), 3u);
    ExpectAt(builder.FirstCandidates[1], 4, 3);
    ExpectAt(builder.FirstCandidates[2], -4, 3);
}

// Two holes one above the other, picked at the touching points of an inner
// common tangent: the point dividing their centres lies a rounding off their
// vertical, and the tangent points from it must hold.
TEST(CircleCircleRelation, HolesOnOneVerticalGiveTheirInnerTangentPoints)
{
    const TImgCircle upper = CircleAt(21.975, 11.985, 1.5);
    const TImgCircle lower = CircleAt(21.975, -0.015, 1.5);
    // From the middle (21.975, 5.985), 6 from each centre, the tangents
    // touch 0.375 from the centres towards it, 1.5 sqrt(33.75) / 6 aside.
    const double half = 1.5 * std::sqrt(33.75) / 6;
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        const TImgPoint onUpper = At(21.975 + side * half, 11.61);
        const TImgPoint onLower = At(21.975 - side * half, 0.36);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        for (bool upperFirst : {true, false}) {
            const TImageElement* result = upperFirst ? builder.RelatePair(&upper, &lower, onUpper, onLower)
                                                     : builder.RelatePair(&lower, &upper, onLower, onUpper);
            ASSERT_EQ(result, &builder.LineElement);
            EXPECT_NEAR(builder.LineElement.Length, 11.618950, 1e-6);
            EXPECT_NEAR(builder.LineElement.Length, std::sqrt(135.0), 1e-9);
        }
    }
}

// ---- Two curves of the other kinds.

TEST(CurveRelations, PickedCentresArcEndsAndAxisEndsDecideOrTheCentresDo)
{
    const TImgCircle circle = CircleAt(0, 0, 2);
    const TImgCircle coCentred = CircleAt(20, 0, 5);
    // The upper half of the circle of radius 3 about (10, 0).
    const TImgArc arc = ArcAt(10, 0, 3, 0, 180, 90);
    const TImgArc secondArc = ArcAt(30, 0, 3, 0, 90, 45);
    // The quarter of radius 3 about (10, 0) from +X to +Y.
    const TImgArc quarter = ArcAt(10, 0, 3, 0, 90, 45);
    const TImgEllipse ellipse = EllipseAt(20, 0, 4, 2);
    const TImgEllipse firstEllipse = EllipseAt(0, 0, 4, 2);
    struct Case {
        const char* Name;
        const TImageElement& First;
        const TImageElement& Second;
        TImgPoint FirstPick, SecondPick;
        double X1, Y1, X2, Y2, Length;  // a negative length: nothing
        bool Flips = false;             // picked the other way round, the segment turns
    };
    const Case cases[] = {
        {"circle and ellipse about one centre, neither snapped", coCentred, ellipse, At(25, 0), At(23, 1.3), 0, 0, 0,
         0, -1},
        {"circle at its centre, arc at its first point", circle, arc, At(0.05, 0), At(12.95, 0), 0, 0, 13, 0, 13},
        {"circle on its rim, arc at its centre: the arc centre's tangent", circle, arc, At(0, 2), At(10.05, 0), 10, 0,
         0.4, std::sqrt(3.84), std::sqrt(96.0)},
        {"circle and arc, neither snapped: the arc centre to the circle's far side", circle, arc, At(-2, 0.1),
         At(10, -3), 10, 0, -2, 0, 12},
        {"circle at its centre, ellipse off its points: the centre to the ellipse's", circle, ellipse, At(0, 0.05),
         At(21, 1.5), 0, 0, 20, 0, 20},
        {"circle on its rim, ellipse at an axis end: to the circle's near side", circle, ellipse, At(2, 0.1),
         At(16.05, 0), 16, 0, 2, 0, 14},
        {"two arcs, the first at its second point, the second by its full circle", quarter, secondArc,
         At(10, 3.05), At(27, 0), 10, 3, 30 - 3 * 20 / std::sqrt(409.0), 3 * 3 / std::sqrt(409.0),
         std::sqrt(409.0) - 3},
        {"two arcs, neither snapped: centre to centre", quarter, secondArc, At(7, 0), At(27, 0), 10, 0, 30, 0, 20, true},
        {"an arc at its third point only, an ellipse at an axis end", quarter, ellipse,
         At(10 + 1.5 * std::sqrt(2.0), 1.5 * std::sqrt(2.0)), At(16.05, 0), 16, 0, 11.5, std::sqrt(6.75),
         std::sqrt(27.0)},
        {"an arc at its first point, an ellipse off its points: to its centre", quarter, ellipse, At(12.95, 0.05),
         At(21, 1.5), 13, 0, 20, 0, 7},
        {"an arc and an ellipse, neither snapped: centre to centre", quarter, ellipse, At(7, 0), At(21, 1.5), 10, 0,
         20, 0, 10},
        {"two ellipses at axis ends", firstEllipse, ellipse, At(4.05, 0), At(15.95, 0), 4, 0, 16, 0, 12, true},
        {"two ellipses, the first at an axis end, the second off its points", firstEllipse, ellipse, At(0, 2.05),
         At(21, 1.5), 0, 2, 20, 0, std::hypot(20.0, 2.0)},
        {"two ellipses, neither snapped: centre to centre", firstEllipse, ellipse, At(1, 1), At(21, 1.5), 0, 0, 20,
         0, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        TImageElement* result = builder.RelatePair(&c.First, &c.Second, c.FirstPick, c.SecondPick);
        if (c.Length < 0) {
            EXPECT_EQ(result, nullptr);
        } else {
            ExpectLine(builder, result, c.X1, c.Y1, c.X2, c.Y2, c.Length);
        }

        // Picked the other way round: elements of two kinds give the same
        // relation; of two of one kind, a segment between their own points
        // runs from the one picked first.
        TCombineImageElement reversed;
        reversed.SnapDistance = 0.1;
        TImageElement* other = reversed.RelatePair(&c.Second, &c.First, c.SecondPick, c.FirstPick);
        if (c.Length < 0) {
            EXPECT_EQ(other, nullptr);
        } else if (c.Flips) {
            ExpectLine(reversed, other, c.X2, c.Y2, c.X1, c.Y1, c.Length);
        } else {
            ExpectLine(reversed, other, c.X1, c.Y1, c.X2, c.Y2, c.Length);
        }
    }
}

}  // namespace
