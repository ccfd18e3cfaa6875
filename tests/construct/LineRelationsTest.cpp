// The relations of a picked line to another line, a circle, an arc, an
// ellipse and a point group, and the middle line of two lines.
#include "RelationFixtures.h"

#include "construct/CombineImageElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// What a relation gives: a line from (X1, Y1) to (X2, Y2) of the length, a
// point at (X1, Y1), or nothing.
enum class Gives { Nothing, Line, Point };
// Rows fill this by position: {Gives::Point, 5.8, 0} sets X1 and Y1, and {Gives::Nothing} sets no
// position at all. The values left out stay 0 and are not read for that kind.
struct Outcome {
    Gives Kind;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Length = 0;
};

// Checks which element came back as well as its values. The ASSERT in the point case returns from
// this helper only, so a caller's case loop goes on to its next row.
void ExpectOutcome(const TCombineImageElement& builder, const TImageElement* result, const Outcome& expected)
{
    switch (expected.Kind) {
    case Gives::Nothing: EXPECT_EQ(result, nullptr); break;
    case Gives::Line:
        ExpectLine(builder, result, expected.X1, expected.Y1, expected.X2, expected.Y2, expected.Length);
        break;
    case Gives::Point:
        // A point result is the builder's own PointElement, so it is recognised by address before
        // its position is read.
        ASSERT_EQ(result, &builder.PointElement);
        ExpectAt(builder.PointElement, expected.X1, expected.Y1);
        break;
    }
}

// The line at angle degrees through (x, y), reaching half the length to
// either side.
TImgLine LineThrough(double x, double y, double degrees, double length)
{
    // This takes pi at full precision, not one of the shortened constants the relations use. The
    // point (x, y) becomes the line's middle: for (3, 5) and length 6, both ends lie 3 away from
    // it.
    const double a = degrees * std::acos(-1.0) / 180;
    const double h = length / 2;
    return LineFrom(At(x - h * std::cos(a), y - h * std::sin(a)), At(x + h * std::cos(a), y + h * std::sin(a)));
}

// This line and the next are each 200 long and meet at (0, 0), which is also the middle of both,
// so the expected arc centre is the origin.
const TImgLine Horizontal = LineFrom(At(-100, 0), At(100, 0));
const TImgLine Vertical = LineFrom(At(0, -100), At(0, 100));

// ---- Two lines.

TEST(LineLineRelation, CrossingLinesGiveTheirAngleCounterClockwiseFromTheFirstPick)
{
    // The direction angle and the degrees use the relations' own pi: a
    // quarter turn shows as 1.57079635 x 180 / 3.1415926.
    const double quarter = 1.57079635;
    const double tenAndAHalf = 10.5 * std::acos(-1.0) / 180;
    const TImgLine at10_5 = LineThrough(0, 0, 10.5, 200);
    struct Case {
        const char* Name;
        // The rows hold references, so each line named in a row must outlive the table. The locals
        // above and the two constants at the top of the file do.
        const TImgLine& First;
        const TImgLine& Second;
        // The first pick alone sets the radius, through its foot on its own line: (50, 0.01)
        // projects to (50, 0), 50 from the crossing. The second pick, even at 99.95, leaves the
        // radius at 50.
        TImgPoint FirstPick, SecondPick;
        // Start, End and Sweep are degrees. When the second ray's angle is below the first's, it
        // counts as one turn further on: from 90.0000029 the arc runs to 360, not to 0, and sweeps
        // 360 - 90.0000029 = 269.9999971.
        double CentreX, CentreY, Radius, Start, End, Sweep;
        // In the other order the second ray's angle 0 becomes 6.2831852, twice 3.1415926, which
        // the conversion to degrees turns into 360.
        double A1, A2;  // the radians of the two rays
    };
    const Case cases[] = {
        {"in this order", Horizontal, Vertical, At(50, 0), At(0, 50), 0, 0, 50, 0, 90.0000029, 90.0000029, 0,
         quarter},
        {"in the other order", Vertical, Horizontal, At(0, 50), At(50, 0), 0, 0, 50, 90.0000029, 360, 269.9999971,
         quarter, 6.2831852},
        {"the first pick projects onto the crossing", Horizontal, Vertical, At(0, 3), At(0, 50), 0, 0, 0, 0,
         90.0000029, 90.0000029, 0, quarter},
        {"the second pick near an end, the first not", Horizontal, Vertical, At(50, 0), At(0, 99.95), 0, 0, 50, 0,
         90.0000029, 90.0000029, 0, quarter},
        {"lines at 10.5 degrees", Horizontal, at10_5, At(50, 0.01),
         At(50 * std::cos(tenAndAHalf), 50 * std::sin(tenAndAHalf)), 0, 0, 50, 0, tenAndAHalf * 180 / 3.1415926,
         tenAndAHalf * 180 / 3.1415926, 0, tenAndAHalf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        // With this snap distance the pick (0, 99.95) lies near the end (0, 100), yet an angle is
        // still expected. Only a pick near an end of the first line turns the relation into a
        // distance.
        builder.SnapDistance = 1;
        builder.ArcElement.PixelRadius = 17;  // kept as it was
        // The result points at a member of the builder, not at a new object. It needs no delete,
        // and the next relation that writes the arc changes what it shows.
        TImageElement* result = builder.CombineLineLine(c.First, c.Second, c.FirstPick, c.SecondPick);
        // A failure here ends the whole test, later rows included, because the checks below would
        // read an arc that was not the result.
        ASSERT_EQ(result, &builder.ArcElement);
        const TImgArc& arc = builder.ArcElement;
        ExpectAt(arc.Centre, c.CentreX, c.CentreY);
        EXPECT_NEAR(arc.Radius, c.Radius, Near);
        EXPECT_NEAR(arc.StartAngle, c.Start, 1e-6);
        // The tolerance is finer than the 0.0000029 degrees by which the quarter turn exceeds 90,
        // so an end angle of exactly 90 would fail.
        EXPECT_NEAR(arc.EndAngle, c.End, 1e-6);
        EXPECT_NEAR(arc.Span, c.Sweep, 1e-6);
        // The diameter and the arc length beside the radius.
        EXPECT_NEAR(arc.Diameter, 2 * c.Radius, Near);
        // The arc length comes from the radians: 50 x 1.57079635 = 78.5398175 in the first row,
        // and 50 x (6.2831852 - 1.57079635) = 235.6194425 in the other order.
        EXPECT_NEAR(arc.ArcLength, c.Radius * (c.A2 - c.A1), 1e-6);
        EXPECT_EQ(arc.PixelRadius, 17);
        // The ends on the two rays, the third point halfway round.
        ExpectAt(arc.Point1, c.Radius * std::cos(c.A1), c.Radius * std::sin(c.A1));
        ExpectAt(arc.Point2, c.Radius * std::cos(c.A2), c.Radius * std::sin(c.A2));
        // Halfway is measured along the sweep, so it tells the two orders apart. In the first row
        // the point lies at 45 degrees, near (35.36, 35.36); in the other order it lies at 225
        // degrees, near (-35.36, -35.36). With radius 0 all three points fall on the crossing.
        ExpectAt(arc.Point3, c.Radius * std::cos((c.A1 + c.A2) / 2), c.Radius * std::sin((c.A1 + c.A2) / 2));
    }
}

TEST(LineLineRelation, NearlyParallelLinesGiveTheDistanceFromTheShorterLinesMiddle)
{
    const TImgLine base = LineFrom(At(0, 0), At(10, 0));
    // The middle is (3, 5) and the length 6 against 10 for the base, so the expected segment runs
    // from (3, 5) down to (3, 0) whatever the small slope.
    const TImgLine at8 = LineThrough(3, 5, 8, 6);
    // At 173 degrees the line is 7 short of the opposite direction, so near parallel has to hold
    // for lines that run against each other too.
    const TImgLine at173 = LineThrough(3, 5, 173, 6);
    // Equal stored lengths: the first line's middle goes to the second.
    const TImgLine shifted = LineFrom(At(1, 2), At(11, 2));
    // Parallel, with a cosine that rounds to just above 1.
    const TImgLine steep = LineFrom(At(0, 0), At(-73.127, 69.487));
    // It has the same direction as steep and twice its length, so steep is the shorter line and
    // its middle is where the result must start.
    const TImgLine steepTwice = LineFrom(At(10, 0), At(10 - 2 * 73.127, 2 * 69.487));
    // The gap of two parallel lines is the offset between their starts, here (10, 0), taken across
    // the direction: 694.87 / 100.876, about 6.888.
    const double steepGap = 10 * 69.487 / std::hypot(73.127, 69.487);
    struct Case {
        const char* Name;
        const TImgLine& First;
        const TImgLine& Second;
        TImgPoint FirstPick, SecondPick;
        double X1, Y1, X2, Y2, Length;
    };
    const Case cases[] = {
        {"at 8 degrees, the shorter second", base, at8, At(2, 0), At(3, 5), 3, 5, 3, 0, 5},
        {"at 8 degrees, the shorter first", at8, base, At(3, 5), At(2, 0), 3, 5, 3, 0, 5},
        {"at 173 degrees", base, at173, At(2, 0), At(3, 5), 3, 5, 3, 0, 5},
        {"equal stored lengths", base, shifted, At(2, 0), At(3, 2), 5, 0, 5, 2, 2},
        {"equal stored lengths, the other first", shifted, base, At(3, 2), At(2, 0), 6, 2, 6, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        // The first picks must stay farther than this from the ends of their lines, or the
        // relation would start from that end and not from a middle. The pick (3, 5) on the line at
        // 8 degrees is 3 away from both ends.
        builder.SnapDistance = 0.1;
        ExpectLine(builder, builder.CombineLineLine(c.First, c.Second, c.FirstPick, c.SecondPick), c.X1, c.Y1, c.X2,
                   c.Y2, c.Length);
    }

    // Two lines parallel within rounding take the parallel case, never an
    // angle of no value.
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    // std::acos gives NaN for an argument above 1, and NaN compares false with any tolerance, so a
    // cosine left above 1 would miss the parallel case.
    TImageElement* result = builder.CombineLineLine(steep, steepTwice, At(-30, 30), At(-50, 60));
    ASSERT_EQ(result, &builder.LineElement);
    ExpectAt(builder.LineElement.Start, -73.127 / 2, 69.487 / 2);
    EXPECT_NEAR(builder.LineElement.Length, steepGap, 1e-9);

    // Without a tolerance, lines of one direction reach the angle case and
    // find no crossing: nothing.
    builder.ParallelAngleTolerance = 0;
    // This is the pair that gave the distance 2 in the table above; only the tolerance differs.
    EXPECT_EQ(builder.CombineLineLine(base, shifted, At(2, 0), At(3, 2)), nullptr);
}

// Once the first pick takes an end, the second pick decides where the segment goes: to an end or
// the middle of the second line when it lies near one, otherwise to the foot of the perpendicular.
TEST(LineLineRelation, APickAtAnEndOfTheFirstLineGivesADistanceFromThatEnd)
{
    const TImgLine first = LineFrom(At(0, 0), At(10, 0));
    // The line covers y from 5 to 15 with its middle at (12, 10). The foot from (10, 0) is (12,
    // 0), below the line's start, so a foot need not lie between the ends.
    const TImgLine upright = LineFrom(At(12, 5), At(12, 15));
    // It starts exactly where the first line ends. Joining the two picked ends would give a
    // segment of no length, and the relation returns nothing.
    const TImgLine fromTheEnd = LineFrom(At(10, 0), At(10, 10));
    // Shorter than twice the snap distance: a pick at its middle lies near
    // both its ends.
    const TImgLine tiny = LineFrom(At(0, 0), At(0.08, 0));
    // Its middle is (0, 5), so the pick (3, 5) is near none of its points and the perpendicular is
    // taken. The pick at 0.04 on the tiny line is equally far from both ends and takes the start;
    // at 0.05 the end is 0.03 away and wins.
    const TImgLine above = LineFrom(At(-10, 5), At(10, 5));
    struct Case {
        const char* Name;
        const TImgLine& First;
        const TImgLine& Second;
        TImgPoint FirstPick, SecondPick;
        Outcome Expected;
    };
    const Case cases[] = {
        {"end to end", first, upright, At(9.95, 0), At(12, 5.05), {Gives::Line, 10, 0, 12, 5, std::hypot(2.0, 5.0)}},
        {"end to end, the ends coincide", first, fromTheEnd, At(9.95, 0), At(10, 0.05), {Gives::Nothing}},
        {"end to line: the perpendicular", first, upright, At(9.95, 0), At(12, 8), {Gives::Line, 10, 0, 12, 0, 2}},
        {"end to the second line's middle", first, upright, At(9.95, 0), At(12.02, 10), {Gives::Line, 10, 0, 12, 10,
                                                                                          std::hypot(2.0, 10.0)}},
        {"a tiny line at its middle: the start", tiny, above, At(0.04, 0), At(3, 5), {Gives::Line, 0, 0, 0, 5, 5}},
        {"a tiny line nearer its end", tiny, above, At(0.05, 0), At(3, 5), {Gives::Line, 0.08, 0, 0.08, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        ExpectOutcome(builder, builder.CombineLineLine(c.First, c.Second, c.FirstPick, c.SecondPick), c.Expected);
    }
}

// A line whose ends coincide has no direction, so angle, foot and crossing are undefined. Each
// relation has to refuse it before any pick is looked at, even a pick that lies right on the line.
TEST(LineRelations, ALineWithoutLengthGivesNoRelation)
{
    const TImgLine none = LineFrom(At(3, 3), At(3, 3));
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    const TImgCircle circle = CircleAt(3, 5, 1);
    const TImgPointGroup group = GroupOf({At(1, 1), At(2, 4)});
    struct Case {
        const char* Name;
        // Lambdas without captures convert to this plain function pointer. All share one
        // signature, so each row takes the full set of elements and uses only those of its own
        // relation.
        TImageElement* (*Run)(TCombineImageElement&, const TImgLine&, const TImgLine&, const TImgCircle&,
                              const TImgPointGroup&);
    };
    const Case cases[] = {
        {"as the first of two lines, picked at its end",
         [](TCombineImageElement& b, const TImgLine& n, const TImgLine& l, const TImgCircle&, const TImgPointGroup&) {
             // The pick lies on both coinciding ends. If the end were taken before the length was
             // checked, the result would be the distance 3 down to (3, 0).
             return b.CombineLineLine(n, l, At(3, 3), At(5, 1));
         }},
        {"as the second of two lines",
         [](TCombineImageElement& b, const TImgLine& n, const TImgLine& l, const TImgCircle&, const TImgPointGroup&) {
             return b.CombineLineLine(l, n, At(5, 1), At(3, 3));
         }},
        {"with a circle",
         [](TCombineImageElement& b, const TImgLine& n, const TImgLine&, const TImgCircle& c, const TImgPointGroup&) {
             return b.CombineLineCircle(n, c, At(3, 3), At(3, 5));
         }},
        {"with a point group",
         [](TCombineImageElement& b, const TImgLine& n, const TImgLine&, const TImgCircle&, const TImgPointGroup& g) {
             return b.CombineLinePointGroup(n, g, At(3, 3), At(2, 4));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        // A leftover point shows that a refused relation still empties the list, so that after a
        // null result no candidates of an earlier pair remain in it.
        builder.FirstCandidates.push_back(At(-7, -7));
        EXPECT_EQ(c.Run(builder, none, line, circle, group), nullptr);
        EXPECT_TRUE(builder.FirstCandidates.empty());
    }

    // Two such lines picked at their middles: the middle line has no length.
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    // Each end of the shorter line is averaged with its foot on the longer one. Here both ends
    // give (5, 1).
    const TImgLine point = LineFrom(At(5, 2), At(5, 2));
    EXPECT_EQ(builder.RelatePair(&line, &point, At(5, 0), At(5, 2)), nullptr);
}

// ---- The middle line of two lines.

TEST(MiddleLineRelation, TwoLinesPickedAtTheirMiddlesGiveTheLineHalfwayOverTheShorter)
{
    // Each end of the shorter line is averaged with its foot on the longer: (2, 2) and (2, 0) give
    // (2, 1), (8, 2) and (8, 0) give (8, 1). The result keeps the direction of the shorter line,
    // whichever was picked first.
    const TImgLine longer = LineFrom(At(0, 0), At(10, 0));
    const TImgLine shorter = LineFrom(At(2, 2), At(8, 2));
    const TImgLine backwards = LineFrom(At(8, 2), At(2, 2));
    // Its length is about 6.32, so it is still the shorter one. The end (8, 4) and its foot (8, 0)
    // give (8, 2), and the result has half the slope of this line.
    const TImgLine sloping = LineFrom(At(2, 2), At(8, 4));
    // With equal lengths neither line is the shorter. The relation then gives nothing and does not
    // fall back to the distance of 2 between the lines.
    const TImgLine sameLength = LineFrom(At(0, 2), At(10, 2));
    struct Case {
        const char* Name;
        const TImgLine& First;
        const TImgLine& Second;
        TImgPoint FirstPick, SecondPick;
        Outcome Expected;
    };
    const Case cases[] = {
        {"the longer first", longer, shorter, At(5, 0.05), At(5, 2.05), {Gives::Line, 2, 1, 8, 1, 6}},
        {"the longer second", shorter, longer, At(5, 2.05), At(5, 0.05), {Gives::Line, 2, 1, 8, 1, 6}},
        {"in the shorter line's direction", longer, backwards, At(5, 0), At(5, 2), {Gives::Line, 8, 1, 2, 1, 6}},
        // Not parallel to either line.
        {"lines not parallel", longer, sloping, At(5, 0), At(5, 3), {Gives::Line, 2, 1, 8, 2, std::hypot(6.0, 1.0)}},
        {"equal lengths: nothing", longer, sameLength, At(5, 0), At(5, 2), {Gives::Nothing}},
        // The general relation: the start to the other line's middle.
        {"one pick near a start", longer, shorter, At(0.05, 0), At(5, 2), {Gives::Line, 0, 0, 5, 2,
                                                                             std::hypot(5.0, 2.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCombineImageElement builder;
        builder.SnapDistance = 0.1;
        builder.LineElement.Mid = At(-7, -7);
        builder.LineElement.MaxDeviation = 0.5;
        // RelatePair takes the middle line only when both picks lie near their lines' middles.
        // With one pick near a start, the same pair gives the ordinary relation of two lines.
        ExpectOutcome(builder, builder.RelatePair(&c.First, &c.Second, c.FirstPick, c.SecondPick), c.Expected);
        // The stored middle and the other values are not written.
        ExpectAt(builder.LineElement.Mid, -7, -7);
        EXPECT_EQ(builder.LineElement.MaxDeviation, 0.5);
    }
}

TEST(MiddleLineRelation, EqualLengthsLeaveTheOutputUntouched)
{
    TCombineImageElement builder;
    // The values are unlike any mean of the lines below, so a write before the lengths are
    // compared would show.
    TImgLine output = LineFrom(At(-1, -1), At(-2, -2));
    EXPECT_FALSE(builder.MiddleLine(LineFrom(At(0, 0), At(4, 0)), LineFrom(At(0, 1), At(4, 1)), output));
    ExpectAt(output.Start, -1, -1);
    ExpectAt(output.End, -2, -2);
    // The ends are whole means: pixel positions are averaged too.
    TImgLine longer = LineFrom(At(0, 0), At(10, 0));
    TImgLine shorter = LineFrom(At(2, 2), At(8, 2));
    shorter.Start.PixelX = 40;
    EXPECT_TRUE(builder.MiddleLine(longer, shorter, output));
    // The start is the mean of the shorter line's start, at pixel 40, and its counterpart on the
    // longer line, at 0: (40 + 0) / 2 = 20.
    EXPECT_EQ(output.Start.PixelX, 20);
    EXPECT_EQ(output.Start.TypeName, "Point");
}

// ---- A line and a circle.

TEST(LineCircleRelation, EachPickChoosesItsElementsPoint)
{
    // On the line the choice is among the foot of the centre and the crossings; on the circle
    // among the centre, the near and far points and the crossings. The nearest to each pick wins,
    // at any distance.
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    const TImgCircle above = CircleAt(5, 3, 1);
    // Crossing the line at x = 5 -+ 0.8.
    const TImgCircle across = CircleAt(5, 0.6, 1);
    // The centre is as far from the line as the radius, so foot, near point and touching point all
    // fall on (5, 0). Two picks that choose the same place give a point, not a line of no length.
    const TImgCircle touching = CircleAt(5, 1, 1);
    struct Case {
        const char* Name;
        const TImgCircle& Circle;
        // The pick (2, 0) is nearer to the line's start than to the foot (5, 0), yet the foot is
        // expected: an end counts only within the snap distance, as at (0.05, 0).
        TImgPoint LinePick, CirclePick;
        Outcome Expected;
    };
    const Case cases[] = {
        {"the near point", above, At(2, 0), At(5, 2), {Gives::Line, 5, 0, 5, 2, 2}},
        {"the centre", above, At(2, 0), At(5, 3), {Gives::Line, 5, 0, 5, 3, 3}},
        {"the far point", above, At(2, 0), At(5, 4), {Gives::Line, 5, 0, 5, 4, 4}},
        {"the line picked near its start", above, At(0.05, 0), At(5, 3),
         {Gives::Line, 0, 0, 5, 3, std::hypot(5.0, 3.0)}},
        {"both picks next to a crossing", across, At(5.79, 0.01), At(5.81, 0), {Gives::Point, 5.8, 0}},
        {"the line picked at a crossing, the circle at its centre", across, At(4.2, 0), At(5, 0.6),
         {Gives::Line, 4.2, 0, 5, 0.6, 1}},
        {"both picks next to the touching point", touching, At(4.7, 0), At(4.7, 0.05), {Gives::Point, 5, 0}},
    };
    for (const Case& c : cases) {
        // Both orders share one expected result, which begins on the line and ends on the circle,
        // so the order of picking does not turn it round.
        for (bool lineFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (lineFirst ? ", the line first" : ", the circle first"));
            TCombineImageElement builder;
            builder.SnapDistance = 0.1;
            // The picks are swapped together with the elements, because each pick belongs to the
            // element in the same position.
            TImageElement* result = lineFirst ? builder.RelatePair(&line, &c.Circle, c.LinePick, c.CirclePick)
                                              : builder.RelatePair(&c.Circle, &line, c.CirclePick, c.LinePick);
            ExpectOutcome(builder, result, c.Expected);
        }
    }
}

TEST(LineCircleRelation, TheCandidatesOfATouchingLineAndOfALineThroughTheCentre)
{
    TCombineImageElement builder;
    builder.SnapDistance = 0.1;
    // A touching line: the foot, then the touching point twice, on the line;
    // the centre, the points towards and away from the foot, then the
    // touching point twice, on the circle.
    builder.CombineLineCircle(LineFrom(At(0, 0), At(10, 0)), CircleAt(5, 1, 1), At(4.7, 0), At(4.7, 0.05));
    // The sizes are asserted first because the checks below index into the lists.
    ASSERT_EQ(builder.FirstCandidates.size(), 3u);
    ASSERT_EQ(builder.SecondCandidates.size(), 5u);
    for (const TImgPoint& p : builder.FirstCandidates) ExpectAt(p, 5, 0);
    ExpectAt(builder.SecondCandidates[0], 5, 1);
    ExpectAt(builder.SecondCandidates[1], 5, 0);
    ExpectAt(builder.SecondCandidates[2], 5, 2);
    ExpectAt(builder.SecondCandidates[3], 5, 0);
    ExpectAt(builder.SecondCandidates[4], 5, 0);

    // Through the centre, with the foot at the centre: the points at angle
    // 0 and at the relations' half turn.
    builder.CombineLineCircle(LineFrom(At(0, 3), At(10, 3)), CircleAt(5, 3, 1), At(2, 3), At(5.5, 3.5));
    // The count is again five on the same builder, so each call refills the lists and does not add
    // to them.
    ASSERT_EQ(builder.SecondCandidates.size(), 5u);
    ExpectAt(builder.SecondCandidates[0], 5, 3);
    // The way from the centre to a foot lying on it has no direction, and its angle counts as 0.
    // The point towards the foot is then (5 + 1, 3), and the one away from it (4, 3).
    ExpectAt(builder.SecondCandidates[1], 6, 3);
    ExpectAt(builder.SecondCandidates[2], 4, 3);
    // The crossings, farther along the line first, on both.
    ExpectAt(builder.FirstCandidates[1], 6, 3);
    ExpectAt(builder.FirstCandidates[2], 4, 3);
    ExpectAt(builder.SecondCandidates[3], 6, 3);
    ExpectAt(builder.SecondCandidates[4], 4, 3);
}

// ---- A line and an arc or an ellipse.

TEST(LineCurveRelation, TheSnappedPointsDecideTheRelation)
{
    // If both picks snap, the result joins the two points. If one snaps, its point is related to
    // the other element. If neither does, an arc acts as its full circle, and an ellipse gives the
    // perpendicular from its centre.
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    // The right half of the circle of radius 2 about (5, 5): its ends at
    // (5, 3) and (5, 7).
    const TImgArc arc = ArcAt(5, 5, 2, -90, 90, 0);
    // The upper part of the circle about (5, 1): its crossings with the line
    // at x = 5 -+ sqrt 3 lie outside the arc.
    const TImgArc upper = ArcAt(5, 1, 2, 30, 150, 90);
    TImgArc atTheEnd = ArcAt(10, 2, 2, -90, 90, 0);
    // The end is set by hand so that it matches the line's end exactly; cos and sin of -90 degrees
    // would leave a rounding error in it.
    atTheEnd.Point1 = At(10, 0);
    // The half axes are 2 and 1, so the axis ends are (7, 5), (3, 5), (5, 6) and (5, 4).
    const TImgEllipse ellipse = EllipseAt(5, 5, 2, 1);
    const TImgEllipse onTheEnd = EllipseAt(10, 1, 2, 1);  // its lower axis end at (10, 0)
    // The start of the line is 5s from the centre (5, 5). The far point of the arc's circle, (5 +
    // s, 5 + s), lies 2 beyond it, which gives the length 5s + 2.
    const double s = std::sqrt(2.0);
    struct Case {
        const char* Name;
        // The table holds arcs and ellipses through their base class, so RelatePair has to find
        // the kind of element from the object itself.
        const TImageElement& Other;
        TImgPoint LinePick, OtherPick;
        Outcome Expected;
    };
    const Case cases[] = {
        {"the line's end, the arc's centre", arc, At(9.95, 0), At(5.05, 5), {Gives::Line, 10, 0, 5, 5, 5 * s}},
        {"the line's middle, the arc's first point", arc, At(5.02, 0), At(5, 3.05), {Gives::Line, 5, 0, 5, 3, 3}},
        // The point-to-arc relation: the far point of the arc's circle.
        {"the line's end, the arc's rim", arc, At(0.05, 0), At(5 + s, 5 + s),
         {Gives::Line, 0, 0, 5 + s, 5 + s, 5 * s + 2}},
        {"the arc's centre, the line's open part", arc, At(3, 0), At(5.05, 5), {Gives::Line, 5, 5, 5, 0, 5}},
        {"neither: a crossing outside the arc", upper, At(6.72, 0.01), At(6.74, 0),
         {Gives::Point, 5 + std::sqrt(3.0), 0}},
        {"neither: the foot to the circle's near point", upper, At(5.3, 0), At(5, -0.9), {Gives::Line, 5, 0, 5, -1, 1}},
        {"the line's end on the arc's end", atTheEnd, At(9.95, 0), At(10, 0.05), {Gives::Nothing}},
        {"the ellipse's axis end, the line's open part", ellipse, At(3, 0), At(5, 4.05), {Gives::Line, 5, 4, 5, 0, 4}},
        {"neither on an ellipse: from its centre", ellipse, At(3, 0), At(6, 6.5), {Gives::Line, 5, 5, 5, 0, 5}},
        {"the line's end, the ellipse away from its points", ellipse, At(0.05, 0), At(6, 6.5),
         {Gives::Line, 0, 0, 5, 5, 5 * s}},
        {"the line's middle, the ellipse's axis end", ellipse, At(5, 0.05), At(6.95, 5), {Gives::Line, 5, 0, 7, 5,
                                                                                            std::hypot(2.0, 5.0)}},
        {"the line's end on the ellipse's axis end", onTheEnd, At(9.95, 0), At(10, 0.05), {Gives::Nothing}},
    };
    for (const Case& c : cases) {
        for (bool lineFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (lineFirst ? ", the line first" : ", the line second"));
            TCombineImageElement builder;
            builder.SnapDistance = 0.1;
            TImageElement* result = lineFirst ? builder.RelatePair(&line, &c.Other, c.LinePick, c.OtherPick)
                                              : builder.RelatePair(&c.Other, &line, c.OtherPick, c.LinePick);
            ExpectOutcome(builder, result, c.Expected);
        }
    }
}

// ---- A line and a point group.

TEST(LinePointGroupRelation, ThePickChoosesTheNearestOrFarthestGroupPoint)
{
    // Nearest and farthest are measured from the line, and the pick only chooses between those
    // two. The pick (6, 5) lies exactly on a farthest point, but the equally far (4, 5) stands
    // earlier in the group and is taken.
    const TImgLine line = LineFrom(At(0, 0), At(10, 0));
    struct Case {
        const char* Name;
        // The group is held by value, so a row can build its own and the address passed to
        // RelatePair stays valid through the loop.
        TImgPointGroup Group;
        TImgPoint LinePick, GroupPick;
        Outcome Expected;
    };
    const Case cases[] = {
        {"a group of one point", GroupOf({At(3, 4)}), At(2, 0), At(1, 1), {Gives::Line, 3, 4, 3, 0, 4}},
        {"picked near the nearest", GroupOf({At(2, 5), At(6, 1)}), At(2, 0), At(6, 1.2), {Gives::Line, 6, 1, 6, 0, 1}},
        {"picked halfway: the farthest", GroupOf({At(2, 1), At(2, 5)}), At(3, 0), At(2, 3),
         {Gives::Line, 2, 5, 2, 0, 5}},
        {"two farthest: the earlier", GroupOf({At(2, 1), At(4, 5), At(6, 5)}), At(3, 0), At(6, 5),
         {Gives::Line, 4, 5, 4, 0, 5}},
        {"two nearest: the earlier", GroupOf({At(2, 5), At(4, 1), At(6, 1)}), At(3, 0), At(6, 1),
         {Gives::Line, 4, 1, 4, 0, 1}},
        {"the line picked near its start", GroupOf({At(2, 1), At(2, 5)}), At(0.05, 0), At(2, 1.1),
         {Gives::Line, 2, 1, 0, 0, std::sqrt(5.0)}},
        {"an empty group", GroupOf({}), At(3, 0), At(2, 3), {Gives::Nothing}},
    };
    for (const Case& c : cases) {
        for (bool lineFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (lineFirst ? ", the line first" : ", the group first"));
            TCombineImageElement builder;
            builder.SnapDistance = 0.1;
            // In both orders the segment runs from the group's point to the line: to its foot, or
            // to the line's start when that was picked.
            TImageElement* result = lineFirst ? builder.RelatePair(&line, &c.Group, c.LinePick, c.GroupPick)
                                              : builder.RelatePair(&c.Group, &line, c.GroupPick, c.LinePick);
            ExpectOutcome(builder, result, c.Expected);
        }
    }
}

}  // namespace
