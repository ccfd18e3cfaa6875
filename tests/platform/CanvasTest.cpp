/*
 * Checks the canvas pixel by pixel against the drawing rules it must keep: which end points and
 * edges are painted, how pen modes combine colours, and what happens far outside the picture. Most
 * tests draw on a fresh white 60 x 60 bitmap and count or read pixels. The later ones compare
 * thousands of drawings with a rule computed in the test, or two drawing paths with each other.
 * Canvas state such as pen, brush and position carries over from one call to the next, so the
 * loops set it again before each drawing. The call log and the number composing switch are shared
 * by all canvases and have to be put back after use.
 */
#include "platform/vcl/Graphics.h"

#include "support/CanvasCallLog.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// A white 60 x 60 picture and its canvas.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bitmap.SetSize(60, 60);
        // The canvas belongs to the bitmap, so this pointer must not outlive it.
        canvas = bitmap.Canvas();
    }

    int CountColor(TColor c) const
    {
        int n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (canvas->Pixels(x, y) == c) ++n;
        return n;
    }

    // Fills the picture with a pattern of distinct colours, so that pen
    // modes meet many pixel values.
    void Pattern()
    {
        // The factor 4 keeps the values within a byte, 59 * 4 = 236, and the product is cut to its
        // low byte.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) canvas->SetPixels(x, y, RGB(x * 4, y * 4, (x * y) & 0xFF));
    }

    TBitmap bitmap;
    TCanvas* canvas = nullptr;
};

}  // namespace

TEST_F(CanvasTest, LineToPaintsTheStartButNotTheEndPixel)
{
    struct Case { int x0, y0, x1, y1; };
    // The cases cover level, upright, diagonal and two slanted lines, one mostly level and one
    // mostly upright, in several directions.
    const Case cases[] = {{5, 5, 25, 5}, {30, 40, 30, 10}, {10, 10, 30, 30}, {40, 50, 20, 42}, {7, 3, 9, 40}};
    for (const Case& c : cases) {
        // The picture is cleared for each case, since the count below must see one line only.
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(Rect(0, 0, 60, 60));
        canvas->Pen()->SetColor(clRed);
        canvas->MoveTo(c.x0, c.y0);
        canvas->LineTo(c.x1, c.y1);
        EXPECT_EQ(canvas->Pixels(c.x0, c.y0), clRed) << c.x0 << "," << c.y0;
        EXPECT_EQ(canvas->Pixels(c.x1, c.y1), clWhite) << c.x1 << "," << c.y1;
        // A line has one pixel for each step along its longer axis, with the end left out. From
        // (7, 3) to (9, 40) that is max(2, 37) = 37.
        EXPECT_EQ(CountColor(clRed), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
        EXPECT_EQ(canvas->PenPos(), Point(c.x1, c.y1));
    }
}

TEST_F(CanvasTest, ConsecutiveLinesMeetWithoutGapsOrDoubledCorners)
{
    // An XOR outline drawn with line-tos: a doubled corner would cancel out.
    canvas->Pen()->SetMode(pmXor);
    // White XOR white gives black, and a pixel hit twice turns white again, which makes a doubled
    // corner visible.
    canvas->Pen()->SetColor(clWhite);
    canvas->MoveTo(10, 10);
    canvas->LineTo(40, 10);
    canvas->LineTo(40, 30);
    canvas->LineTo(10, 30);
    canvas->LineTo(10, 10);
    for (TPoint p : {Point(10, 10), Point(40, 10), Point(40, 30), Point(10, 30)}) EXPECT_EQ(canvas->Pixels(p.x, p.y), clBlack);
    // Each side paints its start and leaves its end to the next side, so the four sides give 30 +
    // 20 + 30 + 20 = 100 pixels.
    EXPECT_EQ(CountColor(clBlack), 2 * 30 + 2 * 20);
}

TEST_F(CanvasTest, RectangleLeavesOutTheRightColumnAndBottomRow)
{
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clBlue);
    canvas->Rectangle(5, 5, 15, 12);
    EXPECT_EQ(canvas->Pixels(5, 5), clRed);
    EXPECT_EQ(canvas->Pixels(14, 11), clRed);
    EXPECT_EQ(canvas->Pixels(15, 11), clWhite);
    EXPECT_EQ(canvas->Pixels(14, 12), clWhite);
    EXPECT_EQ(canvas->Pixels(10, 8), clBlue);
    // The figure covers columns 5 to 14 and rows 5 to 11. Its top and bottom take 10 pixels each,
    // and the sides add 5 each between them.
    EXPECT_EQ(CountColor(clRed), 2 * 10 + 2 * 5);
    EXPECT_EQ(CountColor(clBlue), 8 * 5);

    // Corners given the other way round draw the same rectangle.
    canvas->Pen()->SetColor(clGreen);
    // A clear brush leaves the blue inside alone, so the second rectangle must repaint just the
    // outline.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(15, 12, 5, 5);
    EXPECT_EQ(CountColor(clGreen), 2 * 10 + 2 * 5);
    EXPECT_EQ(CountColor(clBlue), 8 * 5);
}

TEST_F(CanvasTest, RectangleWithoutPenFillsOnePixelLess)
{
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetColor(clBlue);
    canvas->Rectangle(0, 0, 10, 10);
    EXPECT_EQ(canvas->Pixels(8, 8), clBlue);
    EXPECT_EQ(canvas->Pixels(9, 9), clWhite);
    // Without an outline the fill ends one pixel earlier on the right and bottom: 9 x 9 and not 10
    // x 10.
    EXPECT_EQ(CountColor(clBlue), 81);
}

TEST_F(CanvasTest, EllipseTouchesAllFourSidesOfItsBoxButNotRightOrBottom)
{
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clLime);
    canvas->Ellipse(10, 20, 40, 36);
    // The two helpers find out whether a colour occurs anywhere in a row or column, which gives
    // the figure's extent without fixing its exact shape.
    auto rowHas = [&](int y, TColor c) {
        for (int x = 0; x < 60; ++x)
            if (canvas->Pixels(x, y) == c) return true;
        return false;
    };
    auto colHas = [&](int x, TColor c) {
        for (int y = 0; y < 60; ++y)
            if (canvas->Pixels(x, y) == c) return true;
        return false;
    };
    // The box spans rows 20 to 35 and columns 10 to 39 once its right and bottom edges are left
    // out. The outline must reach these and go no further.
    EXPECT_TRUE(rowHas(20, clRed));
    EXPECT_TRUE(rowHas(35, clRed));
    EXPECT_FALSE(rowHas(19, clRed));
    EXPECT_FALSE(rowHas(36, clRed));
    EXPECT_TRUE(colHas(10, clRed));
    EXPECT_TRUE(colHas(39, clRed));
    EXPECT_FALSE(colHas(9, clRed));
    EXPECT_FALSE(colHas(40, clRed));
    EXPECT_EQ(canvas->Pixels(25, 28), clLime);
    EXPECT_EQ(canvas->Pixels(10, 20), clWhite);  // the box corner is outside the ellipse
    // The figure is symmetric about the box centre.
    for (int y = 20; y < 36; ++y)
        for (int x = 10; x < 40; ++x) EXPECT_EQ(canvas->Pixels(x, y), canvas->Pixels(49 - x, 55 - y)) << x << "," << y;
}

TEST_F(CanvasTest, OutlineIsClosedAroundTheFill)
{
    // No fill pixel may touch the outside: the outline closes the ellipse.
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clLime);
    canvas->Ellipse(3, 7, 54, 50);
    // The border pixels are skipped so that all four neighbours lie within the picture, where a
    // read gives a real colour.
    for (int y = 1; y < 59; ++y)
        for (int x = 1; x < 59; ++x)
            if (canvas->Pixels(x, y) == clLime) {
                // Only the four direct neighbours are checked. Outline pixels may therefore join
                // diagonally without counting as a gap.
                for (TPoint d : {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1)})
                    EXPECT_NE(canvas->Pixels(x + d.x, y + d.y), clWhite) << x << "," << y;
            }
}

TEST_F(CanvasTest, ArcRunsCounterClockwiseFromStartRadialToEndRadial)
{
    // Circle of the box (10, 10)-(51, 51), centre (30, 30), radius about 20.
    canvas->Pen()->SetColor(clRed);
    // The first four numbers are the box, then come a point on the start radial and one on the end
    // radial. Only their directions from the centre count.
    canvas->Arc(10, 10, 51, 51, 50, 30, 30, 10);  // from the right to the top
    // The signs choose the quadrant; y grows downwards, so sy = -1 is the upper half. The margin
    // of 2 ignores pixels near the axes, where the arc's ends may lie.
    auto quadrantHas = [&](int sx, int sy) {
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (canvas->Pixels(x, y) == clRed && (x - 30) * sx > 2 && (y - 30) * sy > 2) return true;
        return false;
    };
    EXPECT_TRUE(quadrantHas(1, -1));   // upper right
    EXPECT_FALSE(quadrantHas(-1, -1));  // upper left
    EXPECT_FALSE(quadrantHas(-1, 1));   // lower left
    EXPECT_FALSE(quadrantHas(1, 1));    // lower right
    // At 45 degrees a radius of 20 gives about 14 pixels each way, so the point is (30 + 14, 30 -
    // 14).
    EXPECT_EQ(canvas->Pixels(44, 16), clRed);  // on the circle at 45 degrees

    // From the top to the right the other way round: three quarters.
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, 60, 60));
    // Swapping the radials draws the complementary part of the circle, since the direction of
    // travel does not change.
    canvas->Arc(10, 10, 51, 51, 30, 10, 50, 30);
    EXPECT_FALSE(quadrantHas(1, -1));
    EXPECT_TRUE(quadrantHas(-1, -1));
    EXPECT_TRUE(quadrantHas(-1, 1));
    EXPECT_TRUE(quadrantHas(1, 1));
}

TEST_F(CanvasTest, ArcWithOneRadialIsTheWholeEllipse)
{
    canvas->Pen()->SetColor(clRed);
    // Start and end are the same point, which must mean a full turn and not an empty arc.
    canvas->Arc(10, 10, 51, 51, 50, 30, 50, 30);
    const int arc = CountColor(clRed);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBlue);
    canvas->Ellipse(10, 10, 51, 51);
    EXPECT_EQ(CountColor(clBlue), arc);
    // Equal counts alone could hide a shift. No red being left proves that the ellipse covered
    // every pixel of the arc.
    EXPECT_EQ(CountColor(clRed), 0);
}

TEST_F(CanvasTest, PenModesDrawnTwiceRestoreThePicture)
{
    // Each case is a mode that undoes itself when the same drawing is repeated, with thin, wide
    // and dashed pens.
    struct Case { TPenMode mode; int width; TPenStyle style; };
    const Case cases[] = {{pmXor, 1, psSolid}, {pmNotXor, 1, psSolid}, {pmNot, 1, psSolid},
                          {pmXor, 10, psSolid}, {pmNotXor, 4, psSolid}, {pmXor, 1, psDash}};
    for (const Case& c : cases) {
        Pattern();
        // A deep copy is needed, as the drawing below changes the bitmap's own image.
        const QImage before = bitmap.Image().copy();
        // The figures overlap each other on purpose. Every overlap is repeated in the second run,
        // so the whole must still cancel out.
        auto figures = [&] {
            canvas->Pen()->SetMode(c.mode);
            canvas->Pen()->SetWidth(c.width);
            canvas->Pen()->SetStyle(c.style);
            canvas->Pen()->SetColor(0x00FF00);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(0x3060C0);
            canvas->MoveTo(0, 5);
            canvas->LineTo(59, 40);
            canvas->LineTo(20, 59);
            canvas->Rectangle(5, 5, 30, 25);
            canvas->Ellipse(20, 20, 55, 45);
            canvas->Arc(0, 0, 60, 60, 60, 30, 0, 30);
            const TPoint tri[] = {{10, 50}, {50, 10}, {55, 55}};
            canvas->Polygon(tri);
            canvas->Polyline(tri);
        };
        figures();
        // This guards against a pass that means nothing: a canvas that drew nothing would also
        // restore the picture.
        EXPECT_NE(bitmap.Image(), before) << c.mode;
        figures();
        EXPECT_EQ(bitmap.Image(), before) << "mode " << c.mode << " width " << c.width;
    }
}

TEST_F(CanvasTest, PenModesCombineTheColourValues)
{
    canvas->Brush()->SetColor(0x123456);
    canvas->FillRect(Rect(0, 0, 60, 60));
    struct Case { TPenMode mode; TColor expected; };
    // With the background 0x123456 and pen 0x00F0F0, XOR gives 0x12C4A6 and its inverse is
    // 0xED3B59. Inverting the background alone gives 0xEDCBA9, whatever the pen colour.
    const Case cases[] = {{pmCopy, 0x00F0F0}, {pmXor, 0x123456 ^ 0x00F0F0}, {pmNotXor, ~(0x123456 ^ 0x00F0F0) & 0xFFFFFF},
                          {pmNot, ~0x123456 & 0xFFFFFF}};
    int y = 0;
    for (const Case& c : cases) {
        canvas->Pen()->SetMode(c.mode);
        canvas->Pen()->SetColor(0x00F0F0);
        canvas->MoveTo(0, y);
        canvas->LineTo(10, y);
        EXPECT_EQ(canvas->Pixels(3, y), c.expected) << c.mode;
        // Lines are two rows apart, so each mode meets untouched background.
        y += 2;
    }
}

TEST_F(CanvasTest, ColoursLandExactlyAndPixelsOutsideReadMinusOne)
{
    // The first two colours have three different bytes, so exchanged red and blue would be
    // noticed.
    for (TColor c : {TColor(0x010203), TColor(0xFEDCBA), TColor(0x00FF00), TColor(0x808080)}) {
        canvas->Pen()->SetColor(c);
        canvas->MoveTo(0, 0);
        canvas->LineTo(5, 5);
        EXPECT_EQ(canvas->Pixels(2, 2), c);
        canvas->SetPixels(30, 30, c);
        EXPECT_EQ(canvas->Pixels(30, 30), c);
    }
    // One step beyond each edge and a far point must all read -1, which is no valid colour.
    for (TPoint p : {Point(-1, 0), Point(0, -1), Point(60, 0), Point(0, 60), Point(1000000, 5)})
        EXPECT_EQ(canvas->Pixels(p.x, p.y), -1) << p.x << "," << p.y;
    // Writes outside the picture have to be ignored without an error and without landing in a
    // neighbouring row.
    const QImage before = bitmap.Image().copy();
    canvas->SetPixels(-1, 3, clRed);
    canvas->SetPixels(60, 3, clRed);
    canvas->SetPixels(3, 60, clRed);
    EXPECT_EQ(bitmap.Image(), before);

    // A canvas without a bitmap has no pixels, so even (0, 0) counts as outside.
    TCanvas blank;
    EXPECT_EQ(blank.Pixels(0, 0), -1);
}

TEST_F(CanvasTest, LinesFarOutsideThePictureDrawOnlyTheirVisiblePart)
{
    canvas->Pen()->SetColor(clRed);
    // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the line's length
    // needs wider arithmetic.
    canvas->MoveTo(-2000000000, 10);
    canvas->LineTo(2000000000, 10);
    EXPECT_EQ(CountColor(clRed), 60);
    // Cutting the line at the picture's edge must not change its slope: the diagonal still has to
    // run through both corners.
    canvas->MoveTo(-100, -100);
    canvas->LineTo(200, 200);
    EXPECT_EQ(canvas->Pixels(0, 0), clRed);
    EXPECT_EQ(canvas->Pixels(59, 59), clRed);
}

TEST_F(CanvasTest, HugeFiguresDrawTheirVisiblePart)
{
    // A circle of radius a million whose top touches row 30 at column 30:
    // across the picture it is flat.
    const int r = 1000000;
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clBlue);
    // The box is 2r + 1 wide, which puts the centre on column 30. At column 0 the circle has
    // dropped by only 30 * 30 / (2 * r) = 0.00045 pixels, so row 30 is red all the way.
    canvas->Ellipse(30 - r, 30, 30 + r + 1, 30 + 2 * r + 1);
    for (int x = 0; x < 60; ++x) EXPECT_EQ(canvas->Pixels(x, 30), clRed) << x;
    EXPECT_EQ(canvas->Pixels(30, 29), clWhite);
    EXPECT_EQ(canvas->Pixels(30, 45), clBlue);

    canvas->Pen()->SetColor(clGreen);
    canvas->Arc(30 - r, 30, 30 + r + 1, 30 + 2 * r + 1, 30 + r, 30 + r, 30, 30);  // right to top: x >= 30
    // The arc covers the right-hand part only; on the left of column 30 the red outline of the
    // ellipse stays.
    EXPECT_EQ(canvas->Pixels(40, 30), clGreen);
    EXPECT_EQ(canvas->Pixels(20, 30), clRed);

    canvas->Brush()->SetColor(clYellow);
    canvas->Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    // The outline lies far outside, so all 60 * 60 pixels get the fill.
    EXPECT_EQ(CountColor(clYellow), 3600);
}

TEST_F(CanvasTest, DashedPenFollowsItsPatternAndWidePensAreSolid)
{
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psDash);
    canvas->Pen()->SetColor(clRed);
    canvas->MoveTo(0, 10);
    canvas->LineTo(59, 10);
    std::vector<int> on;
    for (int x = 0; x < 59; ++x) on.push_back(canvas->Pixels(x, 10) == clRed ? 1 : 0);
    // The pattern repeats every 24 pixels: columns 0 to 17 are inked, 18 to 23 are the gap, and
    // column 24 starts the next dash.
    for (int x = 0; x < 59; ++x) EXPECT_EQ(on[static_cast<size_t>(x)], (x % 24) < 18 ? 1 : 0) << x;

    // With a solid brush the gaps take the brush colour.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->MoveTo(0, 20);
    canvas->LineTo(59, 20);
    // Column 20 lies in the first gap, which stayed unpainted while the brush was clear.
    EXPECT_EQ(canvas->Pixels(20, 20), clBlue);

    // The style is still psDash here. At a width above 1 it no longer applies, so no column may
    // show a gap.
    canvas->Pen()->SetWidth(3);
    canvas->MoveTo(0, 30);
    canvas->LineTo(59, 30);
    for (int x = 1; x < 59; ++x) EXPECT_EQ(canvas->Pixels(x, 30), clRed) << x;
}

TEST_F(CanvasTest, WidePenCoversHalfItsWidthOnEachSide)
{
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(5);
    canvas->MoveTo(10, 30);
    canvas->LineTo(50, 30);
    // Width 5 means the centre row and two on each side, rows 28 to 32.
    for (int y = 28; y <= 32; ++y) EXPECT_EQ(canvas->Pixels(30, y), clRed) << y;
    EXPECT_EQ(canvas->Pixels(30, 27), clWhite);
    EXPECT_EQ(canvas->Pixels(30, 33), clWhite);
    // The round end reaches two pixels beyond the start: 10 - 2 = 8.
    EXPECT_EQ(canvas->Pixels(8, 30), clRed);  // round end
    EXPECT_EQ(canvas->Pixels(7, 30), clWhite);
}

TEST_F(CanvasTest, PolygonFillsInsideAndOutlinesAllEdges)
{
    // The array need not repeat its first point; the polygon closes itself.
    const TPoint square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetColor(clBlue);
    canvas->Polygon(square);
    EXPECT_EQ(CountColor(clBlue), 100);  // right and bottom edges stay out
    EXPECT_EQ(canvas->Pixels(19, 19), clBlue);
    EXPECT_EQ(canvas->Pixels(20, 20), clWhite);

    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clLime);
    canvas->Polygon(square);
    // Unlike Rectangle, the polygon's outline includes the right column and bottom row. The frame
    // is 11 x 11 and has 4 * 10 pixels, with 9 x 9 left inside.
    EXPECT_EQ(CountColor(clRed), 40);
    EXPECT_EQ(CountColor(clLime), 81);

    // A polyline leaves out its last point and does not move the pen.
    canvas->MoveTo(1, 1);
    const TPoint path[] = {{30, 40}, {40, 40}, {40, 50}};
    canvas->Polyline(path);
    EXPECT_EQ(canvas->Pixels(40, 49), clRed);
    EXPECT_EQ(canvas->Pixels(40, 50), clWhite);
    // The position set by MoveTo must survive, so code may mix polylines with its own chain of
    // LineTo calls.
    EXPECT_EQ(canvas->PenPos(), Point(1, 1));
}

TEST_F(CanvasTest, FillAndFrameUseTheBrushWhateverThePenMode)
{
    canvas->Pen()->SetMode(pmXor);
    canvas->Brush()->SetColor(clYellow);
    canvas->FillRect(Rect(5, 5, 15, 15));
    // Filling twice would cancel out if the pen's XOR mode applied, so the remaining 100 pixels
    // prove that it does not.
    canvas->FillRect(Rect(5, 5, 15, 15));
    EXPECT_EQ(CountColor(clYellow), 100);
    EXPECT_EQ(canvas->Pixels(15, 15), clWhite);

    canvas->Brush()->SetColor(clRed);
    canvas->FrameRect(Rect(20, 20, 30, 26));
    // The frame is one pixel wide inside a 10 x 6 box: two rows of 10, and two columns of the 4
    // rows between.
    EXPECT_EQ(CountColor(clRed), 2 * 10 + 2 * 4);
    EXPECT_EQ(canvas->Pixels(29, 25), clRed);
    EXPECT_EQ(canvas->Pixels(25, 23), clWhite);

    canvas->Brush()->SetStyle(bsClear);
    // A clear brush fills nothing, so this call must leave the picture white.
    canvas->FillRect(Rect(40, 40, 50, 50));
    EXPECT_EQ(canvas->Pixels(45, 45), clWhite);
}

TEST_F(CanvasTest, TextIsDrawnInTheFontColourOnlyWithoutAntialiasing)
{
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(0x4080FF);
    canvas->Font()->SetHeight(-14);
    canvas->TextOut(2, 2, "Wg8");
    // Collecting every colour in the picture exposes antialiasing, as any blended edge pixel would
    // add a third colour.
    std::set<TColor> seen;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) seen.insert(canvas->Pixels(x, y));
    EXPECT_EQ(seen, (std::set<TColor>{clWhite, 0x4080FF}));
    // The set alone would pass with a single inked pixel, so a minimum amount of ink is required
    // too.
    EXPECT_GT(CountColor(0x4080FF), 20);
    // TextOut moves the pen to the end of the text, on the same row, so a second text could follow
    // directly.
    EXPECT_EQ(canvas->PenPos(), Point(2 + canvas->TextWidth("Wg8"), 2));
    EXPECT_GT(canvas->TextHeight("Wg8"), 10);

    // A solid brush paints the text's cell first.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clYellow);
    canvas->TextOut(2, 30, "i");
    EXPECT_EQ(canvas->Pixels(2, 30), clYellow);
}

TEST_F(CanvasTest, TurnedTextRunsCounterClockwise)
{
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clRed);
    canvas->Font()->SetHeight(-12);
    // Orientation is in tenths of a degree, counted counter-clockwise, so 900 is a quarter turn.
    canvas->Font()->SetOrientation(900);  // upwards
    canvas->TextOut(20, 55, "HHHHH");
    // The bounds start inverted, so the first red pixel sets all four. A bottom still at -1 means
    // that no text was drawn.
    int top = 60, bottom = -1, left = 60, right = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (canvas->Pixels(x, y) == clRed) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_LE(bottom, 55);               // the text rises from its start
    EXPECT_GT(bottom - top, right - left);  // taller than wide
    EXPECT_GE(left, 20);                 // the cell's top edge now faces left
}

TEST_F(CanvasTest, TextRectClipsToItsRectangle)
{
    canvas->Brush()->SetColor(clYellow);
    canvas->Font()->SetColor(clBlack);
    canvas->Font()->SetHeight(-20);
    // Letters 20 pixels high cannot fit the 10 x 10 rectangle, so the clipping is really put to
    // use.
    canvas->TextRect(Rect(10, 10, 20, 20), 10, 10, "WWWW");
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // The rectangle's right and bottom edges count as outside.
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            if (!inside) {
                EXPECT_EQ(canvas->Pixels(x, y), clWhite) << x << "," << y;
            }
        }
    // Some ink must remain inside, or clipping everything away would pass as well.
    EXPECT_GT(CountColor(clBlack), 0);
}

TEST_F(CanvasTest, CallLogRecordsEachCallWithItsPenAndBrush)
{
    // Recording lasts as long as this object lives, so it has to exist before the first call that
    // is to be logged.
    const CanvasCallLog callLog;  // reads the drawing calls
    canvas->ClearCalls();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(3);
    canvas->Pen()->SetMode(pmNotXor);
    canvas->Brush()->SetStyle(bsClear);
    canvas->MoveTo(1, 2);
    canvas->LineTo(3, 4);
    canvas->Font()->SetColor(clBlue);
    canvas->TextOut(5, 6, "abc");
    // Changing the pen, brush or font adds no entry; those values are kept with the drawing calls
    // that follow them.
    ASSERT_EQ(canvas->Calls().size(), 3u);
    const TCanvasCall& line = canvas->Calls()[1];
    EXPECT_EQ(line.Name, "LineTo");
    EXPECT_EQ(line.Args, (std::vector<int>{3, 4}));
    EXPECT_EQ(line.PenColor, clRed);
    EXPECT_EQ(line.PenWidth, 3);
    EXPECT_EQ(line.PenMode, pmNotXor);
    EXPECT_EQ(line.BrushStyle, bsClear);
    const TCanvasCall& text = canvas->Calls()[2];
    EXPECT_EQ(text.Name, "TextOut");
    EXPECT_EQ(text.Text, "abc");
    EXPECT_EQ(text.FontColor, clBlue);

    // The log keeps only the newest calls.
    for (size_t i = 0; i < TCanvas::MaxLoggedCalls + 5; ++i) canvas->MoveTo(static_cast<int>(i), 0);
    // Five calls too many are made, so the oldest ones must have been dropped. The newest has i =
    // MaxLoggedCalls + 4.
    EXPECT_EQ(canvas->Calls().size(), TCanvas::MaxLoggedCalls);
    EXPECT_EQ(canvas->Calls().back().Args[0], static_cast<int>(TCanvas::MaxLoggedCalls + 4));
}

TEST_F(CanvasTest, DrawStretchDrawAndCopyRectPlacePixelsByNearestNeighbour)
{
    TBitmap small;
    // Four different colours let each pixel be traced to its place after copying.
    small.SetSize(2, 2);
    small.Canvas()->SetPixels(0, 0, clRed);
    small.Canvas()->SetPixels(1, 0, clLime);
    small.Canvas()->SetPixels(0, 1, clBlue);
    small.Canvas()->SetPixels(1, 1, clYellow);

    canvas->Draw(5, 5, &small);
    EXPECT_EQ(canvas->Pixels(5, 5), clRed);
    EXPECT_EQ(canvas->Pixels(6, 6), clYellow);
    EXPECT_EQ(canvas->Pixels(7, 7), clWhite);

    // Each source pixel becomes a 2 x 2 block, with no mixing at the borders.
    canvas->StretchDraw(Rect(20, 20, 24, 24), &small);
    const TColor expected[4][4] = {{clRed, clRed, clLime, clLime},
                                   {clRed, clRed, clLime, clLime},
                                   {clBlue, clBlue, clYellow, clYellow},
                                   {clBlue, clBlue, clYellow, clYellow}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas->Pixels(20 + x, 20 + y), expected[y][x]) << x << "," << y;

    TBitmap copy;
    copy.SetSize(3, 3);
    // The source square holds the four middle pixels of the stretched picture, where its colour
    // blocks meet. One pixel of each colour is copied back.
    copy.Canvas()->CopyRect(Rect(0, 0, 2, 2), canvas, Rect(21, 21, 23, 23));
    EXPECT_EQ(copy.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clYellow);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 2), clWhite);
}

TEST(Bitmap, ResizeKeepsPixelsAndAddsWhite)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(4, 3);
    b.Canvas()->SetPixels(3, 2, clRed);
    b.SetSize(6, 5);
    EXPECT_EQ(b.Canvas()->Pixels(3, 2), clRed);
    // Growing adds white on the right and below, and the old pixels keep their coordinates.
    EXPECT_EQ(b.Canvas()->Pixels(5, 4), clWhite);
    b.SetWidth(2);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 5);
    // Column 3 no longer exists at width 2, so the read counts as outside.
    EXPECT_EQ(b.Canvas()->Pixels(3, 2), -1);
}

TEST(Bitmap, ScanLineGivesTheRowInThePixelFormat)
{
    TBitmap b;
    b.SetSize(5, 2);
    b.Canvas()->SetPixels(1, 1, RGB(10, 20, 30));
    b.SetPixelFormat(pf24bit);
    const uint8_t* row = b.ScanLine(1);
    // Pixel 1 starts at byte 3, as each pixel takes three bytes.
    EXPECT_EQ(row[3], 30);  // blue, green, red
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    b.ScanLine(0)[0] = 0;  // writes show on the canvas
    b.ScanLine(0)[1] = 0;
    b.ScanLine(0)[2] = 255;
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);

    b.SetPixelFormat(pf32bit);
    // With four bytes a pixel, the blue byte of pixel 1 moves to offset 4. The picture itself must
    // survive the change of format.
    EXPECT_EQ(b.ScanLine(1)[4], 30);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), RGB(10, 20, 30));

    b.SetPixelFormat(pf8bit);
    b.SetPalette({clBlack, clRed, clLime});
    // In this format the row holds palette indices, and 2 stands for the third entry.
    b.ScanLine(1)[4] = 2;
    EXPECT_EQ(b.Canvas()->Pixels(4, 1), clLime);
    // The value is red 240. The entry clRed is 15 away and black 240, so index 1 is stored.
    b.Canvas()->SetPixels(0, 0, 0x0000F0);  // nearest palette entry
    EXPECT_EQ(b.ScanLine(0)[0], 1);

    // The bitmap has rows 0 and 1. A bad row throws, since a pointer outside the pixels would let
    // the caller write anywhere.
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, XorOnAPalettisedBitmapRestoresItsIndices)
{
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(20, 20);
    // The largest index is 19 * 12 + 19 = 247, so none wraps round within the byte.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) b.ScanLine(y)[x] = static_cast<uint8_t>(x * 12 + y);
    const QImage before = b.Image().copy();
    b.Canvas()->Pen()->SetMode(pmXor);
    b.Canvas()->Pen()->SetColor(clWhite);
    // The ellipse crosses the line. Because XOR does not depend on order, the second pass still
    // undoes both completely.
    for (int pass = 0; pass < 2; ++pass) {
        b.Canvas()->MoveTo(0, 0);
        b.Canvas()->LineTo(19, 13);
        b.Canvas()->Ellipse(2, 2, 18, 18);
    }
    EXPECT_EQ(b.Image(), before);
}

TEST(Bitmap, AssignCopiesAndCanvasChangesNotify)
{
    TBitmap a;
    a.SetSize(3, 3);
    a.Canvas()->SetPixels(1, 1, clRed);
    int changes = 0;
    TBitmap b;
    b.OnChange = [&] { ++changes; };
    b.Assign(&a);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
    a.Canvas()->SetPixels(1, 1, clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);  // a copy, not shared
    b.Canvas()->SetPixels(0, 0, clBlue);
    // One notice comes from Assign and one from drawing on b. The change to a between them must
    // not count.
    EXPECT_EQ(changes, 2);
    // Assigning null empties the bitmap and is no error.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch)
{
    TFont f;
    EXPECT_EQ(f.Size(), 8);
    f.SetSize(12);
    // A point is 1/72 inch, so 12 points are 12 * 96 / 72 = 16 pixels. The sign marks a character
    // height as opposed to a cell height. Back again, 20 * 72 / 96 = 15.
    EXPECT_EQ(f.Height(), -16);
    f.SetHeight(-20);
    EXPECT_EQ(f.Size(), 15);
    f.SetStyle(TFontStyles() << fsBold);
    EXPECT_TRUE(f.Style().Contains(fsBold));
    EXPECT_FALSE(f.Style().Contains(fsItalic));
}

namespace {

// The rule of a wide pen: the pixels whose centres lie within half the width
// of the segment (an even width centres between pixels).
bool UnderWidePen(int x, int y, int x0, int y0, int x1, int y1, int width)
{
    // With width 4 the centre moves by half a pixel, so the rows from -1 to +2 lie 1.5 or less
    // away and four rows are covered. Width 5 needs no shift and covers -2 to +2.
    const double r = width / 2.0, shift = width % 2 == 0 ? 0.5 : 0.0;
    const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    const double px = x - x0 - shift, py = y - y0 - shift;
    // This is the nearest point of the segment, as a fraction of its length. Clamping to 0 and 1
    // produces the round ends, and a segment without length becomes a disc.
    const double t = std::clamp(len2 > 0 ? (px * vx + py * vy) / len2 : 0.0, 0.0, 1.0);
    const double ex = px - t * vx, ey = py - t * vy;
    // Squares are compared to avoid a root. A centre exactly at half the width still counts as
    // covered.
    return ex * ex + ey * ey <= r * r;
}

}  // namespace

TEST_F(CanvasTest, WidePenCoversExactlyThePixelsWithinHalfItsWidth)
{
    struct Segment { int x0, y0, x1, y1; };
    // The fixed cases include a single point and strokes that begin or end outside the picture.
    std::vector<Segment> segments{{10, 30, 50, 30}, {30, 5, 30, 55}, {8, 9, 47, 41}, {50, 10, 12, 48},
                                  {20, 20, 20, 20}, {5, 40, 55, 37}, {33, 2, 29, 58}, {-15, 10, 40, 75},
                                  {58, 58, 75, 40}, {0, 0, 59, 59},  {17, 23, 18, 29}};
    // And short segments of every slant, as a traced curve has them.
    unsigned seed = 12345;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    // Unsigned arithmetic lets the multiplication wrap without undefined behaviour.
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 30; ++i) {
        // Starts run from -5 to 64, so some lie just off the picture, and each end is within 15 of
        // its start on both axes.
        const int x = next(70) - 5, y = next(70) - 5;
        segments.push_back({x, y, x + next(31) - 15, y + next(31) - 15});
    }
    for (const TPenMode mode : {pmCopy, pmXor})
        for (int width = 2; width <= 13; ++width)
            for (const Segment& s : segments) {
                canvas->Pen()->SetMode(pmCopy);
                canvas->Brush()->SetColor(clWhite);
                canvas->FillRect(Rect(0, 0, 60, 60));
                canvas->Pen()->SetColor(clRed);
                canvas->Pen()->SetWidth(width);
                // Red in XOR mode turns white into another colour, so "not white" means "inked" in
                // both modes. In that mode a pixel that one stroke hits twice would turn white
                // again and be counted as wrong.
                canvas->Pen()->SetMode(mode);
                canvas->MoveTo(s.x0, s.y0);
                canvas->LineTo(s.x1, s.y1);
                int wrong = 0;
                // The two truth values are compared, so missing and surplus pixels both count. One
                // sum for the whole picture keeps a failure to a single message.
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 60; ++x)
                        wrong += (canvas->Pixels(x, y) != clWhite) != UnderWidePen(x, y, s.x0, s.y0, s.x1, s.y1, width);
                EXPECT_EQ(wrong, 0) << "width " << width << " from " << s.x0 << "," << s.y0 << " to " << s.x1 << ","
                                    << s.y1 << (mode == pmXor ? " xor" : " copy");
            }
}

// A stroke's pixels depend on its shape alone: the same shape drawn again
// at other places (partly off the picture, far from it, after a different
// shape, and longer than any kept shape) covers exactly the pixels the
// distance rule gives there.
TEST_F(CanvasTest, WidePenStrokesOfOneShapeCoverTheSameRuleWhereverTheyLie)
{
    struct Shape { int dx, dy; };
    // The last two shapes are much longer than the picture, and {0, 0} is a dot.
    const Shape shapes[] = {{6, 0}, {0, 6}, {-9, 12}, {13, -4}, {0, 0}, {1, 1}, {-7, -7}, {25, 3}, {900, 20}, {-5, 700}};
    // The starts lie inside, near the corners, outside, and so far away that the stroke cannot be
    // seen. The first start returns at the end, after the same shape has been drawn in many other
    // places.
    const TPoint starts[] = {{30, 30}, {2, 57}, {-4, -6}, {58, 1}, {-20, 30}, {30, 70}, {-1000003, 40}, {20, 2000000001},
                             {31, 29}, {30, 30}};
    // The widths 2, 5, 8 and 11 alternate between even and odd, since the two are centred
    // differently.
    for (int width = 2; width <= 13; width += 3)
        for (const Shape& sh : shapes)
            for (const TPoint& p : starts) {
                canvas->Pen()->SetMode(pmCopy);
                canvas->Pen()->SetWidth(1);
                canvas->Brush()->SetColor(clWhite);
                canvas->FillRect(Rect(0, 0, 60, 60));
                canvas->Pen()->SetColor(clRed);
                canvas->Pen()->SetWidth(width);
                // The sum is formed in 64 bits, because overflow of an int is undefined. An end
                // that does not fit an int is left out.
                const long long x1 = static_cast<long long>(p.x) + sh.dx, y1 = static_cast<long long>(p.y) + sh.dy;
                if (x1 > INT_MAX || y1 > INT_MAX) continue;
                canvas->MoveTo(p.x, p.y);
                canvas->LineTo(static_cast<int>(x1), static_cast<int>(y1));
                int wrong = 0;
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 60; ++x)
                        wrong += (canvas->Pixels(x, y) != clWhite) !=
                                 UnderWidePen(x, y, p.x, p.y, static_cast<int>(x1), static_cast<int>(y1), width);
                EXPECT_EQ(wrong, 0) << "width " << width << " shape " << sh.dx << "," << sh.dy << " from " << p.x
                                    << "," << p.y;
            }
}

TEST_F(CanvasTest, RectanglesInTheCopyModeFrameAndFillRowByRow)
{
    struct Box { int x1, y1, x2, y2; };
    // The list holds a box larger than the picture, one hanging over its right edge, one a single
    // column wide, one a single row high, one with no width, and one with reversed corners.
    const Box boxes[] = {{10, 10, 30, 20}, {-5, -5, 70, 70}, {50, 5, 75, 25}, {20, 30, 21, 50},
                         {5, 40, 45, 41},  {30, 30, 30, 40}, {40, 10, 12, 52}};
    for (const bool pen : {true, false})
        for (const bool filled : {true, false})
            for (const Box& b : boxes) {
                canvas->Pen()->SetStyle(psSolid);
                // The previous round may have left a clear brush, with which the white fill would
                // do nothing and old figures would stay.
                canvas->Brush()->SetStyle(bsSolid);
                canvas->Brush()->SetColor(clWhite);
                canvas->FillRect(Rect(0, 0, 60, 60));
                canvas->Pen()->SetColor(clRed);
                canvas->Pen()->SetWidth(1);
                canvas->Pen()->SetStyle(pen ? psSolid : psClear);
                canvas->Brush()->SetColor(clBlue);
                canvas->Brush()->SetStyle(filled ? bsSolid : bsClear);
                canvas->Rectangle(b.x1, b.y1, b.x2, b.y2);
                const int l = std::min(b.x1, b.x2), t = std::min(b.y1, b.y2);
                // These are the last column and row that the outline covers, one less than the
                // given corner.
                const int r = std::max(b.x1, b.x2) - 1, bottom = std::max(b.y1, b.y2) - 1;
                int wrong = 0;
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 60; ++x) {
                        TColor expected = clWhite;
                        // For a box without width r is less than l, and nothing at all is
                        // expected.
                        const bool inBox = x >= l && x <= r && y >= t && y <= bottom && r >= l && bottom >= t;
                        // With a pen, the edge is red and the rest is filled. Without one, the
                        // fill stops a pixel earlier still: the box from (10, 10) to (30, 20) is
                        // framed up to (29, 19) but filled only up to (28, 18).
                        if (pen && inBox && (x == l || x == r || y == t || y == bottom)) expected = clRed;
                        else if (pen && inBox && filled) expected = clBlue;
                        else if (!pen && filled && x >= l && x < r && y >= t && y < bottom) expected = clBlue;
                        wrong += canvas->Pixels(x, y) != expected;
                    }
                EXPECT_EQ(wrong, 0) << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2 << (pen ? " pen" : "")
                                    << (filled ? " filled" : "");
            }
}

TEST(Bitmap, DrawingCopiesEachPixelByNearestNeighbourIntoEveryFormat)
{
    TBitmap source;
    source.SetSize(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) source.Canvas()->SetPixels(x, y, RGB(x * 11, y * 15, (x * y * 7) & 0xFF));
    // The first three places keep the size of 23 x 17, and the second and third hang over an edge.
    // The fourth doubles it, and the last two stretch one direction while shrinking the other.
    const TRect places[] = {TRect(5, 6, 28, 23), TRect(-7, -3, 16, 14), TRect(30, 25, 53, 42), TRect(3, 4, 49, 38),
                            TRect(10, 2, 21, 60), TRect(-20, 10, 70, 19)};
    for (const TPixelFormat format : {pf32bit, pf24bit, pf8bit})
        for (const TRect& d : places) {
            TBitmap target;
            target.SetPixelFormat(format);
            target.SetSize(40, 30);
            target.Canvas()->StretchDraw(d, &source);
            int wrong = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    TColor expected = clWhite;
                    if (x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom) {
                        // Integer division picks the source pixel. At double size, offset 5 gives
                        // 5 * 23 / 46 = 2, so source column 2 fills offsets 4 and 5.
                        const int sx = (x - d.Left) * 23 / d.Width(), sy = (y - d.Top) * 17 / d.Height();
                        expected = source.Canvas()->Pixels(sx, sy);
                    }
                    // No palette is set here, so the expected value comes from 256 greys. White
                    // needs no search, as it is itself one of them.
                    if (format == pf8bit && expected != clWhite) {
                        // The nearest grey of the palette stands for the colour.
                        int best = 0;
                        // The value -1 means that no grey has been tried yet.
                        long bestDistance = -1;
                        for (int g = 0; g < 256; ++g) {
                            const long dr = GetRValue(expected) - g, dg = GetGValue(expected) - g,
                                       db = GetBValue(expected) - g;
                            const long distance = dr * dr + dg * dg + db * db;
                            // The comparison is strict, so the darker of two equally near greys
                            // wins. The drawing code has to settle ties in the same way.
                            if (bestDistance < 0 || distance < bestDistance) {
                                bestDistance = distance;
                                best = g;
                            }
                        }
                        expected = RGB(best, best, best);
                    }
                    wrong += target.Canvas()->Pixels(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0) << "format " << format << " at " << d.Left << "," << d.Top << " " << d.Right << ","
                                << d.Bottom;
        }
}

TEST(Canvas, KeepsItsCallRecordOnlyWhileATestAsksForIt)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TCanvas* canvas = bitmap.Canvas();
    // Logging left on by another test would spoil the check below, so the test stops here in that
    // case.
    ASSERT_FALSE(TCanvas::CallLogging());
    canvas->MoveTo(1, 1);
    canvas->LineTo(5, 5);
    canvas->Polyline(std::vector<TPoint>{TPoint(0, 0), TPoint(3, 3)});
    EXPECT_TRUE(canvas->Calls().empty());
    EXPECT_EQ(canvas->Pixels(2, 2), clBlack);  // drawn all the same
    {
        // The inner block limits the life of the log object and with it the recording.
        const CanvasCallLog callLog;
        canvas->LineTo(8, 1);
        canvas->Polyline(std::vector<TPoint>{TPoint(0, 0), TPoint(3, 3)});
        ASSERT_EQ(canvas->Calls().size(), 2u);
        EXPECT_EQ(canvas->Calls()[0].Name, "LineTo");
        // A polyline is logged as one call, with its points laid out as x, y, x, y.
        EXPECT_EQ(canvas->Calls()[1].Args, (std::vector<int>{0, 0, 3, 3}));
    }
    canvas->LineTo(1, 8);
    // The later LineTo adds nothing, while the entries already recorded stay readable after
    // logging has ended.
    EXPECT_EQ(canvas->Calls().size(), 2u);
}

namespace {

// Each text drawn on a white picture in the given font, with number texts
// composed from their characters' shapes or laid out whole.
struct DrawnText {
    // This is a deep copy, which stays valid after the bitmap it came from is gone.
    QImage Pixels;
    int Width = 0;
};

DrawnText DrawNumberText(const AnsiString& name, int height, bool bold, const AnsiString& text, bool composed)
{
    // The switch is static and acts on every canvas, so it is set before anything is drawn and put
    // back to true before returning.
    TCanvas::SetComposedNumbers(composed);
    TBitmap bitmap;
    bitmap.SetSize(90, 30);
    TCanvas* canvas = bitmap.Canvas();
    // An empty name or a height of 0 leaves the canvas's own default in place.
    if (!name.str().empty()) canvas->Font()->SetName(name);
    if (height) canvas->Font()->SetHeight(height);
    if (bold) canvas->Font()->SetStyle(TFontStyles() << fsBold);
    canvas->Font()->SetColor(clRed);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(3, 4, text);
    // Clipped by a rectangle, as the number labels are drawn.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    // The text starts at row 16, one row above the rectangle, so its top is cut off as well.
    canvas->TextRect(TRect(2, 17, 40, 29), 3, 16, text);
    // The width is taken while the switch is still set, so that it is measured in the way being
    // tested.
    DrawnText drawn{bitmap.Image().copy(), canvas->TextWidth(text)};
    TCanvas::SetComposedNumbers(true);
    return drawn;
}

}  // namespace

TEST(CanvasNumberText, ComposedNumbersInkTheSamePixelsAsTextsLaidOutWhole)
{
    std::vector<std::string> texts;
    // The numbers up to 2000 bring together every pair of neighbouring digits from 00 to 99, where
    // spacing between characters would show.
    for (int n = 1; n <= 2000; ++n) texts.push_back(std::to_string(n));
    // These add signs, points and strings that are no numbers, such as "1-2" or a lone point.
    for (const char* t : {"-1", "-42", "-1999", "0", "0.5", "-0.25", "3.14159", "100000", "99999", "12.0", "-7.07",
                          "1.000", "-", ".", "1-2", "88.88"})
        texts.push_back(t);
    struct FontCase {
        const char* Name;
        int Height;
        bool Bold;
    };
    // The canvas's own font (the views' number labels), the 8 point font of
    // the cross axes and picks, the Tahoma of the overlay's labels and the
    // manual input's font.
    const FontCase fonts[] = {{"", 0, false},        {"", -11, false},     {"Tahoma", -11, false},
                              {"Tahoma", -16, false}, {"MS Sans Serif", 0, false}, {"", 0, true}};
    for (const FontCase& font : fonts) {
        int inked = 0;
        for (const std::string& t : texts) {
            const DrawnText whole = DrawNumberText(font.Name, font.Height, font.Bold, t, false);
            const DrawnText composed = DrawNumberText(font.Name, font.Height, font.Bold, t, true);
            // The first difference ends the test, since one fault would otherwise be reported for
            // thousands of texts.
            ASSERT_EQ(composed.Width, whole.Width) << font.Name << " " << font.Height << " \"" << t << "\"";
            ASSERT_TRUE(composed.Pixels == whole.Pixels) << font.Name << " " << font.Height << " \"" << t << "\"";
            for (int y = 0; y < whole.Pixels.height(); ++y)
                for (int x = 0; x < whole.Pixels.width(); ++x)
                    if (whole.Pixels.pixel(x, y) != QColor(Qt::white).rgb()) ++inked;
        }
        // The texts really were drawn.
        EXPECT_GT(inked, static_cast<int>(texts.size()) * 20) << font.Name << " " << font.Height;
    }
}

// Segments draws each segment as MoveTo and LineTo would, one after the
// other: the same pixels (a wide copying pen fills shared pixels once, which
// must change none), the same call record, pen position and change notices,
// on every pixel format, for outlines that overlap themselves, leave the
// picture, are longer than a kept stroke shape or have no length.
TEST(Canvas, SegmentsDrawWhatMoveToAndLineToDrawInTurn)
{
    using Segment = std::array<int, 4>;
    // In order: a triangle with a cross, lines leaving the picture with a dot among them, very
    // long lines, a lone dot, one line drawn three times over, and an empty outline.
    const std::vector<std::vector<Segment>> outlines{
        {{30, 22, 23, 35}, {23, 35, 38, 35}, {38, 35, 30, 22}, {27, 30, 33, 30}, {30, 27, 30, 33}},
        {{-8, 5, 12, -6}, {12, -6, 70, 40}, {70, 40, 5, 62}, {55, 55, 55, 55}},
        {{-700, 30, 800, 31}, {31, -600, 29, 900}, {10, 10, 50, 50}, {50, 10, 10, 50}},
        {{20, 20, 20, 20}},
        {{5, 5, 40, 8}, {40, 8, 5, 5}, {5, 5, 40, 8}},
        {},
    };
    for (const TPixelFormat format : {pf32bit, pf24bit, pf8bit})
        for (const TPenMode mode : {pmCopy, pmXor})
            for (const int width : {1, 2, 5, 10})
                for (size_t k = 0; k < outlines.size(); ++k) {
                    // Overlaps matter most with XOR: the line drawn three times must end up inked,
                    // as it would from separate calls.
                    const std::vector<Segment>& outline = outlines[k];
                    TBitmap expected, drawn;
                    int expectedChanges = 0, drawnChanges = 0;
                    // Both bitmaps get exactly the same background and pen, so any difference
                    // comes from the way the lines are drawn.
                    for (TBitmap* b : {&expected, &drawn}) {
                        b->SetSize(60, 60);
                        b->SetPixelFormat(format);
                        for (int y = 0; y < 60; ++y)
                            for (int x = 0; x < 60; ++x) b->Canvas()->SetPixels(x, y, RGB(x * 4, y * 4, (x * y) & 0xFF));
                        TCanvas* c = b->Canvas();
                        c->Pen()->SetColor(clRed);
                        c->Pen()->SetWidth(width);
                        c->Pen()->SetMode(mode);
                        // The start position matters for the empty outline, after which both pens
                        // must still stand at (3, 4).
                        c->MoveTo(3, 4);
                        c->ClearCalls();
                    }
                    // The counters are attached after the preparation, so they count the notices
                    // of the drawing under test alone.
                    expected.Canvas()->OnChange = [&] { ++expectedChanges; };
                    drawn.Canvas()->OnChange = [&] { ++drawnChanges; };
                    {
                        // Both ways of drawing run while the log exists, so each canvas records
                        // its own calls.
                        CanvasCallLog log;
                        for (const Segment& s : outline) {
                            expected.Canvas()->MoveTo(s[0], s[1]);
                            expected.Canvas()->LineTo(s[2], s[3]);
                        }
                        // The whole outline is handed over in one call, which must still leave the
                        // trace of a MoveTo and a LineTo for each segment.
                        drawn.Canvas()->Segments(outline);
                    }
                    const std::string what = "outline " + std::to_string(k) + " width " + std::to_string(width) +
                                             (mode == pmXor ? " xor" : " copy") + " format " +
                                             std::to_string(static_cast<int>(format));
                    int wrong = 0;
                    for (int y = 0; y < 60; ++y)
                        for (int x = 0; x < 60; ++x)
                            wrong += expected.Canvas()->Pixels(x, y) != drawn.Canvas()->Pixels(x, y);
                    EXPECT_EQ(wrong, 0) << what;
                    EXPECT_EQ(drawn.Canvas()->PenPos().x, expected.Canvas()->PenPos().x) << what;
                    EXPECT_EQ(drawn.Canvas()->PenPos().y, expected.Canvas()->PenPos().y) << what;
                    EXPECT_EQ(drawnChanges, expectedChanges) << what;
                    const auto& a = expected.Canvas()->Calls();
                    const auto& b = drawn.Canvas()->Calls();
                    // The sizes have to agree before the loop, which uses one index for both
                    // records.
                    ASSERT_EQ(b.size(), a.size()) << what;
                    for (size_t i = 0; i < a.size(); ++i) {
                        EXPECT_EQ(b[i].Name, a[i].Name) << what << " call " << i;
                        EXPECT_EQ(b[i].Args, a[i].Args) << what << " call " << i;
                        EXPECT_EQ(b[i].PenWidth, a[i].PenWidth) << what << " call " << i;
                    }
                }
}

// A solid one-pixel copying pen on 32-bit pixels walks a line by address
// where both ends lie on the picture; on 24-bit pixels every line takes the
// clipped walk. Both must ink the same pixels, for LineTo and for Segments,
// for lines inside the picture, touching its edges, crossing or missing it.
TEST(Canvas, OnePixelLinesOn32BitPixelsInkWhatTheClippedWalkInks)
{
    // The fixed lines include the picture's edges and diagonals, a single point, two lines
    // crossing the picture and one that misses it.
    std::vector<std::array<int, 4>> lines{{0, 0, 59, 59}, {59, 0, 0, 59}, {0, 59, 59, 0}, {30, 30, 30, 30},
                                          {0, 0, 59, 0},  {59, 59, 0, 59}, {0, 0, 0, 59}, {12, 7, 13, 50},
                                          {50, 3, 2, 4},  {-5, 20, 70, 25}, {20, -9, 22, 80}, {-30, -30, -2, 40}};
    unsigned seed = 7;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    // Values inside braces are evaluated from left to right, so the generator yields the same
    // lines with every compiler.
    for (int i = 0; i < 300; ++i) lines.push_back({next(60), next(60), next(60), next(60)});
    // These coordinates run from -15 to 74, giving a mix of lines inside, partly outside and
    // wholly outside.
    for (int i = 0; i < 100; ++i) lines.push_back({next(90) - 15, next(90) - 15, next(90) - 15, next(90) - 15});
    for (const bool batched : {false, true}) {
        TBitmap wide, narrow;
        for (TBitmap* b : {&wide, &narrow}) {
            b->SetSize(60, 60);
            // The pixel format is the one difference between the two bitmaps, and it decides which
            // way a line is walked.
            b->SetPixelFormat(b == &wide ? pf32bit : pf24bit);
            b->Canvas()->Pen()->SetColor(clRed);
        }
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::array<int, 4>& l = lines[k];
            for (TBitmap* b : {&wide, &narrow}) {
                TCanvas* c = b->Canvas();
                c->Brush()->SetColor(clWhite);
                // Both pictures are cleared before each line, so a wrong pixel can be traced to
                // the line named in the message.
                c->FillRect(Rect(0, 0, 60, 60));
                if (batched) {
                    // The span wraps one line without copying it, so Segments is tested with a
                    // batch of one.
                    c->Segments(std::span<const std::array<int, 4>>(&l, 1));
                } else {
                    c->MoveTo(l[0], l[1]);
                    c->LineTo(l[2], l[3]);
                }
            }
            int wrong = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x) wrong += wide.Canvas()->Pixels(x, y) != narrow.Canvas()->Pixels(x, y);
            // The message gives the line's index and the way it was drawn, which together with the
            // fixed seed is enough to repeat the case.
            EXPECT_EQ(wrong, 0) << "line " << k << (batched ? " in Segments" : " by LineTo");
        }
    }
}
