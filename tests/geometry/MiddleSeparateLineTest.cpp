/*
 * Checks the line midway between two others, from the geometry up to the element added to a
 * document. Compute turns two lines into a Start, End and Length, and BisectorPoint supplies the
 * point on an angle's bisector. PairEndPoints orders a line's ends by a click, and Construct puts
 * the result into the document. Expected coordinates are exact fractions wherever the bisector
 * does not fall on round numbers.
 */
#include "ConstructionSupport.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "geometry/MiddleSeparateLine.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST_F(ElementTest, CentralLineOfTwoLines)
{
    struct Case {
        std::string Name;
        TLine A, B;
        double Sx, Sy, Ex, Ey;
    };
    // For crossing lines, an end can be checked by weighting each of the paired ends with the
    // other's distance from the crossing. With the crossing at (5, 0), starts (0, 0) and (5, 1)
    // lie 5 and 1 away, giving (1 * (0, 0) + 5 * (5, 1)) / 6 = (25/6, 5/6).
    const Case cases[] = {
        {"parallel", LineFrom(0, 0, 10, 0), LineFrom(0, 4, 10, 4), 0, 2, 10, 2},
        {"parallel, second reversed", LineFrom(0, 0, 10, 0), LineFrom(10, 4, 0, 4), 0, 2, 10, 2},
        {"parallel and slanted", LineFrom(0, 0, 4, 4), LineFrom(0, 2, 4, 6), -0.5, 0.5, 3.5, 4.5},
        {"V opening to the right", LineFrom(1, 1, 5, 5), LineFrom(1, -1, 5, -5), 1, 0, 5, 0},
        {"X", LineFrom(-5, -5, 5, 5), LineFrom(-5, 5, 5, -5), -5, 0, 5, 0},
        {"crossing within one, beyond the other", LineFrom(0, 0, 10, 10), LineFrom(7, 3, 9, 1), 5, 15.0 / 7.0, 5,
         5},
        {"crossing at an end of the other", LineFrom(0, 0, 10, 0), LineFrom(5, 1, 5, 6), 25.0 / 6.0, 5.0 / 6.0,
         85.0 / 11.0, 30.0 / 11.0},
        {"shared start", LineFrom(2, 3, 8, 3), LineFrom(2, 3, 2, 9), 2, 3, 5, 6},
        // An end at the crossing point: the bisector point is the crossing.
        {"end at the crossing", LineFrom(0, 0, 10, 0), LineFrom(0, 2, 0, 10), 0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMiddleSeparateLine central;
        ASSERT_TRUE(central.Compute(c.A, c.B));
        EXPECT_AT(central.Start, c.Sx, c.Sy, 1e-9);
        EXPECT_AT(central.End, c.Ex, c.Ey, 1e-9);
        EXPECT_NEAR(central.Length, std::hypot(c.Ex - c.Sx, c.Ey - c.Sy), 1e-9);
    }
    TMiddleSeparateLine central;
    // A second line of zero length has no direction, so Compute must report failure.
    EXPECT_FALSE(central.Compute(LineFrom(0, 0, 10, 0), LineFrom(3, 3, 3, 3)));
}

TEST_F(ElementTest, CentralLineBisectorPoint)
{
    // On the line through p and q, on the bisector of the angle p-c-q.
    const TPoint2D c = PointAt(1, 1);
    const TPoint2D p = PointAt(7, 1);
    const TPoint2D q = PointAt(1, 3);
    const TPoint2D r = TMiddleSeparateLine::BisectorPoint(p, q, c);
    // The cross product is zero when r is on the line through p and q. The next check needs equal
    // offsets from c because the two arms run along the axes; here r is (2.5, 2.5).
    EXPECT_NEAR((r.X - p.X) * (q.Y - p.Y) - (r.Y - p.Y) * (q.X - p.X), 0.0, 1e-12);
    EXPECT_NEAR(r.X - c.X, r.Y - c.Y, 1e-12);
    // p or q at the crossing point gives the crossing point, not the origin.
    for (const TPoint2D& at : {TMiddleSeparateLine::BisectorPoint(c, q, c), TMiddleSeparateLine::BisectorPoint(p, c, c),
                               TMiddleSeparateLine::BisectorPoint(c, c, c)})
        EXPECT_AT(at, 1.0, 1.0, 0.0);
}

TEST_F(ElementTest, CentralLinePairsEndsByTheClick)
{
    TLine line = LineFrom(0, 0, 10, 0);
    line.Start.PixelX = 10;
    line.Start.PixelY = 10;
    line.End.PixelX = 90;
    line.End.PixelY = 10;
    // The click is 10 pixels across from End and 70 from Start, so the ends swap. Pixel and model
    // coordinates must move together, while Length stays the same.
    TMiddleSeparateLine::PairEndPoints(80, 12, line);
    EXPECT_EQ(line.Start.PixelX, 90);
    EXPECT_EQ(line.Start.X, 10.0);
    EXPECT_EQ(line.End.X, 0.0);
    EXPECT_EQ(line.Length, 10.0);
    // Equal distances: unchanged.
    TMiddleSeparateLine::PairEndPoints(50, 40, line);
    EXPECT_EQ(line.Start.PixelX, 90);
    // Pixel positions out at the 2^28 bound do not overflow the comparison.
    const int far = 1 << 28;
    line.Start.PixelX = -far;
    line.Start.PixelY = -far;
    line.End.PixelX = far;
    line.End.PixelY = far;
    TMiddleSeparateLine::PairEndPoints(far - 5, far, line);
    EXPECT_EQ(line.Start.PixelX, far);
    TMiddleSeparateLine::PairEndPoints(-far, -far + 1, line);
    EXPECT_EQ(line.Start.PixelX, -far);
}

TEST_F(ElementTest, CentralLineConstructionAppendsAPlainLine)
{
    FakeDocument document;
    TBitmap view;
    view.SetSize(20, 20);
    TMiddleSeparateLine tool;
    tool.Line1 = LineFrom(1, 1, 5, 5);
    tool.Line2 = LineFrom(1, -1, 5, -5);
    ASSERT_TRUE(tool.Construct(tool.Line1, tool.Line2, view.Canvas(), document));
    // A failed construction must leave the document alone, which the count of one element below
    // confirms.
    EXPECT_FALSE(tool.Construct(tool.Line1, LineFrom(0, 0, 0, 0), view.Canvas(), document));
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto& line = dynamic_cast<const TLine&>(*document.Elements[0]);
    // The cast would also accept a class derived from TLine, so the type name is what shows that a
    // plain line was stored.
    EXPECT_EQ(line.GetTypeName(), "Line");
    EXPECT_AT(line.Start, 1.0, 0.0, 1e-9);
    EXPECT_AT(line.End, 5.0, 0.0, 1e-9);
    EXPECT_NEAR(line.Length, 4.0, 1e-9);
    // The model midpoint of 1 and 5 is 3, so this shows that the stored line has its pixel
    // positions filled in too.
    EXPECT_EQ(line.Mid.PixelX, 3);
}
