/*
 * Checks the perpendicular from a point to a line, the test for a point on a line, the crossing of
 * two lines in slope form, and the tools that add a result to a document. The parameterised cases
 * call Compute directly and compare numbers. The tool tests call Construct with a FakeDocument and
 * a bitmap canvas and then look at the element that was appended. Its type name is checked as
 * well, because a saved record is turned back into an element through that name.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"

#include "geometry/ElementRegistry.h"
#include "geometry/Line.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/PointLineDis.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <typeinfo>

namespace {

TPoint2D At(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

TLine Through(double x1, double y1, double x2, double y2)
{
    TLine line;
    line.Start = At(x1, y1);
    line.End = At(x2, y2);
    // Setting the ends does not touch Length, so it is brought up to date before the line is
    // handed out.
    line.UpdateLength();
    return line;
}

// The point P, the line through A and B, and the expected foot and distance. For Diagonal, (3, 4)
// projects onto y = x at (3 + 4) / 2 = 3.5 in both axes, and the distance is sqrt(0.25 + 0.25).
struct FootCase {
    const char* Name;
    double Px, Py;
    double Ax, Ay, Bx, By;
    double FootX, FootY;
    double Distance;
    bool PointIsAfterFoot;  // the side the point lies on
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FootCase& c, std::ostream* os) { *os << c.Name; }

class PointToLineDistance : public ElementTest, public ::testing::WithParamInterface<FootCase> {};

}  // namespace

TEST_P(PointToLineDistance, EndsAtTheFootOfThePerpendicular)
{
    const FootCase& c = GetParam();
    TPointLineDis d;
    TPoint2D p = At(c.Px, c.Py);
    p.PixelX = 17;
    // Success is expected even for EndsCoincide, where the line has no direction: the foot is then
    // the point itself.
    EXPECT_TRUE(d.Compute(p, Through(c.Ax, c.Ay, c.Bx, c.By)));
    d.UpdateLength();
    EXPECT_EQ(d.Start.X, c.Px);
    EXPECT_EQ(d.Start.Y, c.Py);
    EXPECT_EQ(d.Start.PixelX, 17);  // the start takes the whole point
    EXPECT_NEAR(d.End.X, c.FootX, 1e-9);
    EXPECT_NEAR(d.End.Y, c.FootY, 1e-9);
    EXPECT_NEAR(d.Length, c.Distance, 1e-9);
    // At distance zero both ends are the same place, so there is no side to compare.
    if (c.Distance > 0) {
        EXPECT_EQ(d.StartIsAfterEnd(), c.PointIsAfterFoot);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PointToLineDistance,
    ::testing::Values(FootCase{"Diagonal", 3, 4, 0, 0, 10, 10, 3.5, 3.5, std::sqrt(0.5), false},
                      FootCase{"DiagonalOtherSide", 4, 3, 0, 0, 10, 10, 3.5, 3.5, std::sqrt(0.5), true},
                      FootCase{"PointOnTheLine", 2, 2, 0, 0, 10, 10, 2, 2, 0, false},
                      FootCase{"Vertical", 7, 1, 2, -5, 2, 100, 2, 1, 5, true},
                      FootCase{"HorizontalBelow", 0, 0, -1, 3, 4, 3, 0, 3, 3, false},
                      FootCase{"EndsCoincide", 5, 6, 1, 1, 1, 1, 5, 6, 0, false},
                      // Too close to vertical for the slope form: found by
                      // projection instead of from a singular system.
                      FootCase{"AlmostVertical", 103, 20, 100, 0, 100 + 1e-11, 50, 100, 20, 3, true},
                      // A short line far from the machine origin.
                      FootCase{"ShortFarOut", 300.04, 199.97, 300, 200, 300.03, 200.04, 300, 200, 0.05, true}));

TEST_F(ElementTest, PointOnLineAllowsFiveHundredthsOfAThousandth)
{
    const TLine line = Through(0, 0, 10, 0);
    EXPECT_TRUE(PointOnLine(At(3, 0.00004), line));
    // x = 30 lies beyond the end at x = 10 and still counts, so the endless line is meant and not
    // the segment.
    EXPECT_TRUE(PointOnLine(At(30, -0.00005), line));
    EXPECT_FALSE(PointOnLine(At(3, 0.00006), line));
}

TEST_F(ElementTest, SlopeFormsCrossWhereBothEquationsHold)
{
    // Row 0 holds the slope and row 1 the intercept. 2x + 1 = -x + 4 gives x = 1 and y = 3.
    Matrix a(2, 1);
    a.RowPtr[0][0] = 2.0;  // y = 2x + 1
    a.RowPtr[1][0] = 1.0;
    Matrix b(2, 1);
    b.RowPtr[0][0] = -1.0;  // y = -x + 4
    b.RowPtr[1][0] = 4.0;
    bool solved = false;
    const Matrix crossing = IntersectSlopeIntercept(a, b, &solved);
    EXPECT_TRUE(solved);
    EXPECT_NEAR(crossing.RowPtr[0][0], 1.0, 1e-12);
    EXPECT_NEAR(crossing.RowPtr[1][0], 3.0, 1e-12);

    // solved is still true from the call above, so this also shows that a singular system clears
    // it.
    IntersectSlopeIntercept(a, a, &solved);
    EXPECT_FALSE(solved);
}

TEST_F(ElementTest, PointToLineToolAppendsAPlainLineThatSavesAsLine)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    FakeDocument document;
    TBitmap view;
    view.SetSize(50, 50);
    TPointLineDis tool;
    tool.PickedPoint = At(3, -4);
    tool.PickedLine = Through(0, 0, 10, -10);
    ASSERT_TRUE(tool.Construct(tool.PickedPoint, tool.PickedLine, view.Canvas(), document));

    ASSERT_EQ(document.Elements.size(), 1u);
    TElement* made = document.Elements[0].get();
    // typeid wants exactly TLine, where a dynamic_cast would also accept a derived class.
    ASSERT_EQ(typeid(*made), typeid(TLine));
    const auto* line = static_cast<TLine*>(made);
    EXPECT_NEAR(line->Length, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(line->End.X, 3.5, 1e-12);
    EXPECT_NEAR(line->End.Y, -3.5, 1e-12);
    EXPECT_EQ(line->Start.PixelX, 3);  // refreshed with the document's grid
    EXPECT_EQ(line->Start.PixelY, 4);
    EXPECT_FALSE(view.Canvas()->Calls().empty());

    std::ostringstream out = RecordStream();
    made->WriteToStream(out);
    std::istringstream in(out.str());
    std::string firstWord;
    in >> firstWord;
    EXPECT_EQ(firstWord, "Line");
    EXPECT_EQ(tool.GetTypeName(), "Line");
}

TEST_F(ElementTest, MidPointHalvesPixelsTowardZeroAndSavesAsPoint)
{
    TLine line = Through(1.0, 2.0, 4.0, -6.0);
    line.Start.PixelX = 1;
    line.Start.PixelY = 1;
    line.End.PixelX = 2;
    line.End.PixelY = -6;
    FakeDocument document;
    TBitmap view;
    view.SetSize(50, 50);
    TMiddlePointLine tool;
    tool.LocalX = 9.0;
    ASSERT_TRUE(tool.Construct(line, view.Canvas(), document));
    EXPECT_EQ(tool.PixelX, 1);   // 3 * 0.5
    // Rounding down would give -3, so this value pins the cut toward zero.
    EXPECT_EQ(tool.PixelY, -2);  // -5 * 0.5
    EXPECT_DOUBLE_EQ(tool.X, 2.5);
    EXPECT_DOUBLE_EQ(tool.Y, -2.0);
    EXPECT_EQ(tool.LocalX, 9.0);

    ASSERT_EQ(document.Elements.size(), 1u);
    const auto* made = dynamic_cast<TPoint2D*>(document.Elements[0].get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeName(), "Point2D");
    EXPECT_EQ(made->PixelBounds, TRect(1, -2, 1, -2));
    EXPECT_DOUBLE_EQ(made->WorldBounds.Left, 2.5);
    EXPECT_NE(CreateElement(made->GetTypeName().str()), nullptr);
}
