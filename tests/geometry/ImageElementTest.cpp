/*
 * Checks the image elements: what their records hold, how they are read back, how new elements are
 * made from a prototype, and the arithmetic of image points. A record is plain text with one
 * number on a line, written and read in a fixed order without names, so a value too many or too
 * few would shift all that follow. For that reason the tests count lines, look at what is left in
 * the stream and feed damaged records. Points, lines, circles and point groups have records; the
 * other elements leave the stream alone.
 */
#include "geometry/ImageElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <typeinfo>

namespace {

TImgPoint Point(double px, double py, double x, double y, double z)
{
    TImgPoint p(px, py);
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

// Compares the five coordinates, each to within a few last digits. The == of TImgPoint would not
// do, since it looks at machine X and Y alone. State is not covered, so tests that care about it
// check it themselves.
void ExpectSamePoint(const TImgPoint& actual, const TImgPoint& expected)
{
    EXPECT_DOUBLE_EQ(actual.PixelX, expected.PixelX);
    EXPECT_DOUBLE_EQ(actual.PixelY, expected.PixelY);
    EXPECT_DOUBLE_EQ(actual.X, expected.X);
    EXPECT_DOUBLE_EQ(actual.Y, expected.Y);
    EXPECT_DOUBLE_EQ(actual.Z, expected.Z);
}

// A measurement file stream: 12 significant digits.
std::ostringstream RecordStream()
{
    std::ostringstream out;
    out.precision(12);
    return out;
}

int LineCount(const std::string& text)
{
    // Each value ends its line, so the number of line ends is the number of values in the record.
    int n = 0;
    for (char c : text) n += (c == '\n');
    return n;
}

// Decimal comma, as a German user locale would have it.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(ImgPointRecord, WritesFiveLinesAndReadsThemBack)
{
    // At twelve digits 101.123456789012 loses its last three and -7.000000000001 becomes -7. The
    // point read back is therefore compared with the shortened values, not with the one written.
    const TImgPoint written = Point(12.25, -3.5, 101.123456789012, -7.000000000001, 0.5);
    std::ostringstream out = RecordStream();
    written.WriteToStream(out);
    EXPECT_EQ(out.str(), "12.25\n-3.5\n101.123456789\n-7\n0.5\n");

    TImgPoint read;
    std::istringstream in(out.str());
    read.ReadFromStream(in);
    EXPECT_TRUE(in);
    ExpectSamePoint(read, Point(12.25, -3.5, 101.123456789, -7.0, 0.5));
}

TEST(ImgPointRecord, NumbersUseTheDecimalPointWhateverTheStreamLocale)
{
    // The locale takes ownership of the facet, so nothing has to delete it. Under this locale a
    // plain read of 1.5 would stop after the 1, so writing and reading both have to set the
    // stream's own locale aside.
    const std::locale comma(std::locale::classic(), new CommaPoint);
    std::ostringstream out;
    out.imbue(comma);
    Point(1.5, 2.25, 3.125, 4.0, 0.75).WriteToStream(out);
    EXPECT_EQ(out.str(), "1.5\n2.25\n3.125\n4\n0.75\n");

    std::istringstream in("1.5 2.25 3.125 4 0.75");
    in.imbue(comma);
    TImgPoint read;
    read.ReadFromStream(in);
    ExpectSamePoint(read, Point(1.5, 2.25, 3.125, 4.0, 0.75));
}

TEST(ImgLineRecord, RestoresEndsAndValuesButNotTheMidPoint)
{
    TImgLine line;
    line.Start = Point(10, 20, 1.5, 2.5, 0.1);
    line.End = Point(110, 20, 3.5, 2.5, 0.2);
    line.Mid = Point(60, 20, 2.5, 2.5, 0.15);
    line.Length = 2.0;
    line.MeanDeviation = 0.001;
    line.MaxDeviation = 0.004;
    line.MinDeviation = -0.003;
    std::ostringstream out = RecordStream();
    line.WriteToStream(out);
    // Five values for each end and four for the line itself. Mid is not stored and stays at its
    // default after reading, so code that needs it has to form it again from the ends.
    EXPECT_EQ(LineCount(out.str()), 14);

    TImgLine read;
    std::istringstream in(out.str());
    read.ReadFromStream(in);
    ExpectSamePoint(read.Start, line.Start);
    ExpectSamePoint(read.End, line.End);
    ExpectSamePoint(read.Mid, TImgPoint());
    EXPECT_DOUBLE_EQ(read.Length, 2.0);
    EXPECT_DOUBLE_EQ(read.MeanDeviation, 0.001);
    EXPECT_DOUBLE_EQ(read.MaxDeviation, 0.004);
    EXPECT_DOUBLE_EQ(read.MinDeviation, -0.003);
    in >> std::ws;  // the whole record was consumed
    EXPECT_TRUE(in.eof());
}

TEST(ImgCircleRecord, RestoresCentreAndAllSevenValues)
{
    TImgCircle circle;
    circle.Centre = Point(320, 240, 15.5, 8.25, 1.0);
    circle.Radius = 1.0;
    circle.Diameter = 2.0;
    circle.Area = 3.1415926;
    circle.MaxDistance = 1.004;
    circle.MinDistance = 0.997;
    circle.Deviation = 0.007;
    circle.PixelRadius = 50.0;
    std::ostringstream out = RecordStream();
    circle.WriteToStream(out);
    // Five values of the centre and seven of the circle.
    EXPECT_EQ(LineCount(out.str()), 12);

    TImgCircle read;
    std::istringstream in(out.str());
    read.ReadFromStream(in);
    ExpectSamePoint(read.Centre, circle.Centre);
    EXPECT_DOUBLE_EQ(read.Radius, 1.0);
    EXPECT_DOUBLE_EQ(read.Diameter, 2.0);
    EXPECT_DOUBLE_EQ(read.Area, 3.1415926);
    EXPECT_DOUBLE_EQ(read.MaxDistance, 1.004);
    EXPECT_DOUBLE_EQ(read.MinDistance, 0.997);
    EXPECT_DOUBLE_EQ(read.Deviation, 0.007);
    EXPECT_DOUBLE_EQ(read.PixelRadius, 50.0);
}

TEST(ImgPointGroupRecord, ReadingAppendsToThePointsAlreadyHeld)
{
    TImgPointGroup source;
    source.Points = {Point(1, 2, 3, 4, 5), Point(6, 7, 8, 9, 10)};
    source.Points[0].State = true;
    std::ostringstream out = RecordStream();
    source.WriteToStream(out);
    EXPECT_EQ(out.str().substr(0, 2), "2\n");
    // The count and two points of five values. State is not among them, so a selected point comes
    // back unselected.
    EXPECT_EQ(LineCount(out.str()), 11);

    TImgPointGroup group;
    // With three points held beforehand, the third must stay as it is and the two read ones land
    // at index 3 and 4.
    group.Points = {Point(0, 0, 0.1, 0, 0), Point(0, 0, 0.2, 0, 0), Point(0, 0, 0.3, 0, 0)};
    std::istringstream in(out.str());
    group.ReadFromStream(in);
    EXPECT_TRUE(in);
    ASSERT_EQ(group.Points.size(), 5u);
    EXPECT_DOUBLE_EQ(group.Points[2].X, 0.3);
    ExpectSamePoint(group.Points[3], source.Points[0]);
    ExpectSamePoint(group.Points[4], source.Points[1]);
    EXPECT_FALSE(group.Points[3].State);
    EXPECT_EQ(group.Points[3].GetTypeName(), "Point");
}

TEST(ImgPointGroupRecord, DamagedCountIsRefusedWithoutAppending)
{
    // The count has to be checked as a whole word. Read as an integer, 1.5 would give 1 and leave
    // .5 in the stream; .5, 1, 2, 3 and 4 would then pass for one complete point, and the damage
    // would go unnoticed.
    const char* const records[] = {
        "-1\n1\n2\n3\n4\n5\n",       // negative
        "1000001\n1\n2\n3\n4\n5\n",  // more than a record may hold
        "99999999999999999999\n",    // beyond any integer
        "two\n1\n2\n3\n4\n5\n",      // not a number
        "1.5\n1\n2\n3\n4\n5\n",      // not a whole number
        "",                          // nothing at all
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        TImgPointGroup group;
        // One point held beforehand shows that a refused record neither adds nor clears.
        group.Points = {Point(1, 1, 1, 1, 1)};
        std::istringstream in(record);
        group.ReadFromStream(in);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(group.Points.size(), 1u);
    }
}

TEST(ImgPointGroupRecord, DamagedRecordAppendsNothing)
{
    // The points must be read completely before the first is appended. The records begin with one
    // good point, and a reader that appended as it went would leave that point in the group
    // although the stream has failed.
    const char* const records[] = {
        "3\n1\n2\n3\n4\n5\n6\n7\n",                  // cut in the second point
        "2\n1\n2\n3\n4\n5\n",                          // the second point missing
        "2\n1\n2\n3\n4\n5\n6\n7\nx\n9\n10\n",         // a word in the second point
        "2\n1\n2\n3\n4\n5\n6\n7\n8mm\n9\n10\n",       // a number run into a word
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        TImgPointGroup group;
        group.Points = {Point(0, 0, 0.5, 0, 0)};
        std::istringstream in(record);
        group.ReadFromStream(in);
        EXPECT_TRUE(in.fail());
        ASSERT_EQ(group.Points.size(), 1u);
        EXPECT_EQ(group.Points[0].X, 0.5);
    }
}

TEST(ImageElementRecord, ArcEllipseRegressionLineBSplineAndRectangleWriteAndReadNothing)
{
    TImgArc arc;
    arc.Radius = 3.0;
    TImgEllipse ellipse;
    ellipse.Area = 2.0;
    TImgRegressionLine regression;
    regression.Points.push_back(Point(1, 2, 3, 4, 5));
    TImgBSpline spline;
    spline.DefiningPoints.push_back(Point(1, 2, 3, 4, 5));
    TImgRect rect;
    rect.Width = 4.0;
    TImageElement* const elements[] = {&arc, &ellipse, &regression, &spline, &rect};
    for (TImageElement* e : elements) {
        SCOPED_TRACE(e->GetTypeName().c_str());
        std::ostringstream out;
        e->WriteToStream(out);
        EXPECT_EQ(out.str(), "");
        // None of these numbers may be consumed: in a longer stream they would belong to the
        // record that comes next.
        std::istringstream in("7 8 9");
        e->ReadFromStream(in);
        double next = 0;
        in >> next;
        EXPECT_EQ(next, 7.0);
    }
    EXPECT_EQ(arc.Radius, 3.0);
    EXPECT_EQ(regression.Points.size(), 1u);
}

TEST(ImageElement, CreateNewGivesAnIndependentDefaultOfTheSameClass)
{
    TImgPoint point = Point(1, 2, 3, 4, 5);
    TImgLine line;
    line.Length = 4;
    TImgCircle circle;
    circle.Radius = 4;
    TImgArc arc;
    arc.Span = 4;
    TImgEllipse ellipse;
    ellipse.Angle = 4;
    TImgPointGroup group;
    group.Points.resize(4);
    TImgRegressionLine regression;
    regression.Points.resize(4);
    TImgBSpline spline;
    spline.Knots.resize(4);
    TImgRect rect;
    rect.Height = 4;
    // The prototypes are the locals above, each with one field moved off its default. isDefault
    // looks at that same field and casts to the class of its own row, so a new row has to match
    // all three.
    struct Case {
        TImageElement* prototype;
        const char* typeName;
        std::function<bool(const TImageElement&)> isDefault;
    };
    const Case cases[] = {
        {&point, "Point", [](const TImageElement& e) { return static_cast<const TImgPoint&>(e).X == 0.0; }},
        {&line, "Line", [](const TImageElement& e) { return static_cast<const TImgLine&>(e).Length == 0.0; }},
        {&circle, "Circle", [](const TImageElement& e) { return static_cast<const TImgCircle&>(e).Radius == 0.0; }},
        {&arc, "Arc", [](const TImageElement& e) { return static_cast<const TImgArc&>(e).Span == 0.0; }},
        {&ellipse, "Ellipse", [](const TImageElement& e) { return static_cast<const TImgEllipse&>(e).Angle == 0.0; }},
        {&group, "PointGroup",
         [](const TImageElement& e) { return static_cast<const TImgPointGroup&>(e).Points.empty(); }},
        {&regression, "RegressionLine",
         [](const TImageElement& e) { return static_cast<const TImgRegressionLine&>(e).Points.empty(); }},
        {&spline, "BSpline", [](const TImageElement& e) { return static_cast<const TImgBSpline&>(e).Knots.empty(); }},
        {&rect, "Rectangle", [](const TImageElement& e) { return static_cast<const TImgRect&>(e).Height == 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        c.prototype->State = true;
        EXPECT_EQ(c.prototype->GetTypeName(), c.typeName);
        std::unique_ptr<TImageElement> made = c.prototype->CreateNew();
        // Stops here on null, as the lines below dereference the new element.
        ASSERT_TRUE(made);
        // typeid applied to a reference to a polymorphic object gives the real class, so a
        // CreateNew that made another class would be caught.
        const TImageElement& copy = *made;
        EXPECT_EQ(typeid(copy), typeid(*c.prototype));
        EXPECT_EQ(made->GetTypeName(), c.typeName);
        EXPECT_FALSE(made->State);
        EXPECT_TRUE(c.isDefault(*made));
        // Shows that the prototype kept its value, and that the predicate can tell a changed
        // element from a default one.
        EXPECT_FALSE(c.isDefault(*c.prototype));
    }
}

TEST(ImgPointOperators, SumAddsAllFiveCoordinatesAndIsNotSelected)
{
    TImgPoint a = Point(1, 2, 3, 4, 5);
    TImgPoint b = Point(10, 20, 30, 40, 50);
    // Both operands are selected, so an operator that copied State from either would be noticed.
    a.State = b.State = true;
    const TImgPoint sum = a + b;
    ExpectSamePoint(sum, Point(11, 22, 33, 44, 55));
    EXPECT_FALSE(sum.State);
    EXPECT_EQ(sum.GetTypeName(), "Point");
}

TEST(ImgPointOperators, DivisionKeepsSelectionAndDivisionByZeroGivesZeroPoint)
{
    TImgPoint p = Point(2, 4, 6, 8, 10);
    p.State = true;
    const TImgPoint half = p / 2.0;
    ExpectSamePoint(half, Point(1, 2, 3, 4, 5));
    EXPECT_TRUE(half.State);

    // Division by zero gives the default point instead of infinities, and the selection is dropped
    // with it, unlike in an ordinary division.
    const TImgPoint byZero = p / 0.0;
    ExpectSamePoint(byZero, TImgPoint());
    EXPECT_FALSE(byZero.State);

    // The mid point as the callers form it.
    ExpectSamePoint((Point(0, 0, 0, 0, 0) + Point(100, 50, 2, 1, 0)) / 2, Point(50, 25, 1, 0.5, 0));
}

TEST(ImgPointOperators, EqualityComparesMachineXAndYOnly)
{
    const TImgPoint p = Point(10, 20, 1.25, -3.5, 0);
    struct Case { TImgPoint other; bool equal; };
    // The comparison has no tolerance: the second and third rows are one representable step away
    // in X or Y and already unequal. In the first row the pixel position and Z differ, and the
    // points are still equal.
    const Case cases[] = {
        {Point(99, 77, 1.25, -3.5, 8), true},
        {Point(10, 20, std::nextafter(1.25, 2.0), -3.5, 0), false},
        {Point(10, 20, 1.25, std::nextafter(-3.5, 0.0), 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p == c.other, c.equal) << c.other.X << " " << c.other.Y;
        EXPECT_EQ(p != c.other, !c.equal);
    }
}

TEST(ImgPointDistance, MeasuresMachinePositionsOnly)
{
    // 3 across and 4 up give 5; the 500 pixels and the 9 in Z between the two points do not count.
    EXPECT_DOUBLE_EQ(ImgPointDistance(Point(0, 0, 1, 1, 0), Point(500, 500, 4, 5, 9)), 5.0);
}

TEST(ImgBSplineCopy, AssignmentReplacesEveryListAndBothPoints)
{
    TImgBSpline source;
    source.DefiningPoints = {Point(1, 1, 1, 1, 1)};
    source.CurvePoints = {Point(2, 2, 2, 2, 2), Point(3, 3, 3, 3, 3)};
    source.Knots = {0, 0.5, 1};
    source.StartTangent = Point(0, 0, 1, 0, 0);
    source.EndTangent = Point(0, 0, 0, 1, 0);
    source.State = true;

    TImgBSpline target;
    // The target starts with more than the source has: five defining points must shrink to one and
    // three control points must vanish. An assignment that only added or overwrote entries would
    // leave some behind.
    target.DefiningPoints.resize(5);
    target.SplineControlPoints.resize(3);
    target = source;
    EXPECT_EQ(target.DefiningPoints.size(), 1u);
    EXPECT_EQ(target.CurvePoints.size(), 2u);
    EXPECT_TRUE(target.SplineControlPoints.empty());
    EXPECT_EQ(target.Knots, source.Knots);
    ExpectSamePoint(target.EndTangent, source.EndTangent);
    EXPECT_TRUE(target.State);

    const TImgBSpline copy(source);
    ExpectSamePoint(copy.CurvePoints[1], Point(3, 3, 3, 3, 3));
    ExpectSamePoint(copy.StartTangent, source.StartTangent);
}
