// The chart components: the points a series keeps, the axes' automatic
// ranges, and the picture Draw renders (read pixel by pixel).
#include "support/Operator.h"

#include "platform/chart/Series.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QChartView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Colours no part of a chart uses of itself, so that a pixel of one of them
// belongs to the series or shape drawn in it.
constexpr TColor kSeriesA = RGB(10, 200, 30);
constexpr TColor kSeriesB = RGB(200, 20, 140);
constexpr TColor kShapeLow = RGB(250, 120, 10);
constexpr TColor kShapeMid = RGB(30, 90, 250);
constexpr TColor kShapeHigh = RGB(140, 60, 20);
constexpr TColor kShapeFull = RGB(90, 180, 170);
constexpr TColor kWall = RGB(255, 240, 200);

// The bounds are inclusive, so a single pixel gives left == right, and a width is right - left +
// 1. They start inverted (left and top huge, right and bottom -1) so that the first pixel found
// sets all four. With no pixel found they keep those values and mean nothing, so check Empty()
// before reading them.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool Empty() const { return count == 0; }
};

// Where the pixels of a colour lie in a picture.
Box Find(TBitmap& picture, TColor color, const TRect& in = TRect(0, 0, 1 << 20, 1 << 20))
{
    Box b;
    // The region is cut to the picture, with Right and Bottom exclusive. This is why the default
    // region of 1 << 20 each way simply means the whole picture, and why a region reaching past
    // the edge is harmless.
    const int right = std::min(in.Right, picture.Width());
    const int bottom = std::min(in.Bottom, picture.Height());
    for (int y = std::max(in.Top, 0); y < bottom; ++y)
        for (int x = std::max(in.Left, 0); x < right; ++x)
            if (picture.Canvas()->Pixels(x, y) == color) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

// Renders into a bitmap of its own on each call, so that pictures taken before and after a change
// can be held side by side and compared.
std::unique_ptr<TBitmap> Picture(TChart& chart, int width, int height)
{
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(width, height);
    chart.Draw(picture->Canvas(), TRect(0, 0, width, height));
    return picture;
}

// The sizes are compared first, then the images as wholes, so a single pixel of another colour
// makes the pictures differ.
bool SamePixels(TBitmap& a, TBitmap& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Image() == b.Image();
}

// A chart of the kind the control charts are: no legend, a clear back wall.
struct ChartFixture {
    ChartFixture()
    {
        chart.SetBounds(0, 0, 400, 300);
        chart.Legend()->SetVisible(false);
        chart.BackWall()->Brush()->SetStyle(bsClear);
    }
    // Adds a horizontal line at height y from x0 to x1. Only the pen gets the colour, so the
    // pixels Find reports for it are those of the line itself. The shape belongs to the form, and
    // the pointer returned is good for as long as the fixture lives.
    TChartShape* Line(TColor color, double x0, double x1, double y)
    {
        auto* shape = new TChartShape(&form);
        shape->SetParentChart(&chart);
        shape->SetStyle(chasHorizLine);
        shape->Pen()->SetColor(color);
        shape->SetX0(x0);
        shape->SetX1(x1);
        shape->SetY0(y);
        shape->SetY1(y);
        return shape;
    }
    // The points go in one by one in the order given, after the series has joined the chart, so
    // the axes must follow a series that fills up while it is already attached.
    TLineSeries* Series(TColor color, const std::vector<std::pair<double, double>>& points)
    {
        auto* series = new TLineSeries(&form);
        series->SetParentChart(&chart);
        series->SetSeriesColor(color);
        for (auto [x, y] : points)
            series->AddXY(x, y);
        return series;
    }
    // Declared before chart, which takes its address when built. Members are destroyed in reverse
    // order, so the chart is gone before the form that owns it.
    TForm form{nullptr};
    TChart chart{&form, &form};
};

}  // namespace

TEST(ChartSeries, KeepsItsPointsInOrderAndClearsThem)
{
    TForm form(nullptr);
    TLineSeries series(&form);
    series.SetSeriesColor(clFuchsia);
    // AddXY returns the index the point got. Without a sort order that is the end of the list,
    // whatever the X, so the points added at X 3, 1 and 2 get 0, 1 and 2.
    EXPECT_EQ(series.AddXY(3, 74.01), 0);
    EXPECT_EQ(series.AddXY(1, 73.99, "b", clBlue), 1);
    EXPECT_EQ(series.AddXY(2, 74.00), 2);
    ASSERT_EQ(series.Count(), 3);
    EXPECT_DOUBLE_EQ(series.XValue(1), 1);
    EXPECT_DOUBLE_EQ(series.YValue(0), 74.01);
    EXPECT_EQ(series.XLabel(1), "b");
    EXPECT_EQ(series.ValueColor(1), clBlue);
    EXPECT_EQ(series.ValueColor(2), clFuchsia);  // no colour of its own
    EXPECT_DOUBLE_EQ(series.FirstXValue(), 3);  // the first added, not the smallest
    // The extremes are searched over all the points and do not rely on their order: the largest X
    // stands first here and the smallest in the middle.
    EXPECT_DOUBLE_EQ(series.MaxXValue(), 3);
    EXPECT_DOUBLE_EQ(series.MinXValue(), 1);
    EXPECT_DOUBLE_EQ(series.MaxYValue(), 74.01);
    EXPECT_DOUBLE_EQ(series.XValue(3), 0);  // outside the list
    EXPECT_DOUBLE_EQ(series.YValue(-1), 0);

    series.Clear();
    EXPECT_EQ(series.Count(), 0);
    EXPECT_DOUBLE_EQ(series.FirstXValue(), 0);
    EXPECT_DOUBLE_EQ(series.MaxXValue(), 0);
    EXPECT_EQ(series.AddXY(5, 1), 0);  // a new fill starts afresh
    EXPECT_EQ(series.Count(), 1);
}

TEST(ChartSeries, AscendingXValuesPlaceEachPointWhereItsXSorts)
{
    TForm form(nullptr);
    TBarSeries bars(&form);
    // The order is set while the list is empty, so each point is sorted in as it comes. 0.3 goes
    // to 0, 0.1 goes before it, the second 0.3 lands at 2 and 0.2 at 1, which reads a, b, c, d.
    bars.XValues()->SetOrder(loAscending);
    bars.AddXY(0.3, 3, "c");
    bars.AddXY(0.1, 1, "a");
    EXPECT_EQ(bars.AddXY(0.3, 4, "d"), 2);  // after the equal X already there
    EXPECT_EQ(bars.AddXY(0.2, 2, "b"), 1);
    std::vector<AnsiString> labels;
    for (int i = 0; i < bars.Count(); ++i)
        labels.push_back(bars.XLabel(i));
    EXPECT_EQ(labels, (std::vector<AnsiString>{"a", "b", "c", "d"}));
    // The Y travels with its X and label: 4 was given to the second 0.3, now the last point.
    EXPECT_DOUBLE_EQ(bars.YValue(3), 4);
    EXPECT_DOUBLE_EQ(bars.XValues()->First(), 0.1);
}

TEST(ChartSeries, MarksAndColoursOfEachPoint)
{
    TForm form(nullptr);
    TBarSeries bars(&form);
    bars.SetSeriesColor(clRed);
    bars.SetColorEachPoint(true);
    bars.Marks()->SetStyle(smsLabelPercent);
    bars.AddXY(0, 1);
    bars.AddXY(0.1, 2, "two");
    bars.AddXY(0.2, 0, "", clBlue);
    bars.AddXY(0.3, 1);
    // The share is the value over the sum of all the values, here 1 + 2 + 0 + 1 = 4, so 1 gives 25
    // % and 2 gives 50 %. A point without a label shows its value in the label's place, hence "1
    // 25 %".
    EXPECT_EQ(bars.MarkText(0), "1 25 %");
    EXPECT_EQ(bars.MarkText(1), "two 50 %");
    EXPECT_EQ(bars.MarkText(2), "0 0 %");
    bars.Marks()->SetStyle(smsValue);
    EXPECT_EQ(bars.MarkText(1), "2");
    // Each point without a colour its own palette colour, none the series'.
    EXPECT_EQ(bars.ValueColor(2), clBlue);
    EXPECT_NE(bars.ValueColor(0), bars.ValueColor(1));
    EXPECT_NE(bars.ValueColor(1), bars.ValueColor(3));
    // The palette is indexed by the point's position, so point 0 takes the palette's first colour
    // and not the clRed set for the series.
    EXPECT_EQ(bars.ValueColor(0), ChartPaletteColor(0));

    TBarSeries empty(&form);
    empty.Marks()->SetStyle(smsPercent);
    empty.AddXY(0, 0);
    EXPECT_EQ(empty.MarkText(0), "0 %");  // a zero total gives no share
}

TEST(ChartAxis, AutomaticRangeIsThatOfTheActiveSeriesAfterEachFill)
{
    ChartFixture f;
    TChartAxis* bottom = f.chart.BottomAxis();
    TChartAxis* left = f.chart.LeftAxis();
    EXPECT_TRUE(bottom->Automatic());
    EXPECT_DOUBLE_EQ(bottom->Maximum(), 0);  // nothing on the chart
    EXPECT_DOUBLE_EQ(left->Minimum(), 0);

    TLineSeries* means = f.Series(kSeriesA, {{0, 74.001}, {1, 73.990}, {2, 74.012}});
    TLineSeries* other = f.Series(kSeriesB, {{-5, 10}, {40, 90}});
    // Left active, this series would stretch the axes to -5..40 and 10..90. The ranges expected
    // below are those of means alone.
    other->SetActive(false);
    EXPECT_DOUBLE_EQ(bottom->Minimum(), 0);
    EXPECT_DOUBLE_EQ(bottom->Maximum(), 2);
    EXPECT_DOUBLE_EQ(left->Minimum(), 73.990);
    EXPECT_DOUBLE_EQ(left->Maximum(), 74.012);

    // A limit line takes its height, not its length.
    TChartShape* limit = f.Line(kShapeHigh, 0, 30, 74.020);
    // The shape runs to X 30 at height 74.020. The height lifts the left axis from 74.012, while
    // the bottom axis stays at 2, the last X of means.
    EXPECT_DOUBLE_EQ(left->Maximum(), 74.020);
    EXPECT_DOUBLE_EQ(bottom->Maximum(), 2);
    limit->SetActive(false);
    EXPECT_DOUBLE_EQ(left->Maximum(), 74.012);

    // Read back right after a new fill, before anything is shown.
    means->Clear();
    for (int k = 0; k < 22; ++k)
        means->AddXY(k, 5 + k);
    // The new points run from (0, 5) to (21, 26). Nothing has been drawn since the fill, so the
    // limits have to be right on reading and not only after a Draw.
    EXPECT_DOUBLE_EQ(bottom->Maximum(), 21);
    EXPECT_DOUBLE_EQ(left->Minimum(), 5);

    other->SetActive(true);
    // Active again, other counts beside means: its -5 lies below 0 and its 90 above 26.
    EXPECT_DOUBLE_EQ(bottom->Minimum(), -5);
    EXPECT_DOUBLE_EQ(left->Maximum(), 90);

    // Fixed, the axis keeps its values whatever the series do.
    bottom->SetMinMax(3, 9);
    EXPECT_FALSE(bottom->Automatic());
    means->AddXY(100, 0);
    EXPECT_DOUBLE_EQ(bottom->Minimum(), 3);
    EXPECT_DOUBLE_EQ(bottom->Maximum(), 9);
    bottom->SetAutomatic(true);
    // The point at X 100 was added while the axis was fixed. Going back to automatic takes the
    // range from the points as they are now, so 100 beats the 40 of other.
    EXPECT_DOUBLE_EQ(bottom->Maximum(), 100);
}

TEST(ChartAxis, BarsTakeRoomForTheirWidthAndReachDownToZero)
{
    ChartFixture f;
    // Declared after the fixture, so it is destroyed while the chart and the form it is tied to
    // still exist.
    TBarSeries bars(&f.form);
    bars.SetParentChart(&f.chart);
    for (double x : {0.0, 0.1, 0.2, 0.3, 0.4, 0.5})
        bars.AddXY(x, 2 + x * 10);
    // The bars stand 0.1 apart and take half that on each side, so the range 0..0.5 grows to
    // -0.05..0.55. The comparison has a tolerance because these decimals have no exact binary
    // form.
    EXPECT_NEAR(f.chart.BottomAxis()->Minimum(), -0.05, 1e-12);
    EXPECT_NEAR(f.chart.BottomAxis()->Maximum(), 0.55, 1e-12);
    // The values run from 2 to 7, yet the axis starts at 0, because a bar is drawn from zero up to
    // its value.
    EXPECT_DOUBLE_EQ(f.chart.LeftAxis()->Minimum(), 0);
    EXPECT_DOUBLE_EQ(f.chart.LeftAxis()->Maximum(), 7);
}

TEST(ChartAxis, PointsThatAreNoNumberTakeNoRoomAndAreNotDrawn)
{
    ChartFixture f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A point counts only if both its values are finite, which leaves (0, 1) and (2, 3). Were the
    // values judged one by one, the 4 of the last point would widen the bottom axis and the 5 of
    // the fourth the left one.
    f.Series(kSeriesA, {{0, 1}, {1, nan}, {2, 3}, {inf, 5}, {4, -inf}});
    EXPECT_DOUBLE_EQ(f.chart.BottomAxis()->Minimum(), 0);
    EXPECT_DOUBLE_EQ(f.chart.BottomAxis()->Maximum(), 2);
    EXPECT_DOUBLE_EQ(f.chart.LeftAxis()->Maximum(), 3);
    f.Line(kShapeMid, 0, 2, nan);
    EXPECT_DOUBLE_EQ(f.chart.LeftAxis()->Minimum(), 1);
    f.chart.LeftAxis()->SetMinMax(nan, inf);  // fixed at no number: a picture all the same
    EXPECT_FALSE(Find(*Picture(f.chart, 200, 150), kSeriesA).Empty());
}

TEST(ChartAxis, LabelsAtTheIncrementInTheValueFormat)
{
    ChartFixture f;
    f.Series(kSeriesA, {{0, 0}, {24, 47}});
    TChartAxis* left = f.chart.LeftAxis();
    left->SetIncrement(10);
    left->SetAxisValuesFormat("0.000");
    // The automatic range is 0..47, so the labels stop at 40: the next step, 50, lies outside it.
    EXPECT_EQ(left->LabelValues(), (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_EQ(left->LabelText(10), "10.000");
    left->SetIncrement(0);  // a round step of its own
    const std::vector<double> own = left->LabelValues();
    // An assertion that ends the test, because own[1] is read below and a shorter list would be
    // indexed past its end.
    ASSERT_GE(own.size(), 3u);
    EXPECT_DOUBLE_EQ(own.front(), 0);
    EXPECT_DOUBLE_EQ(own[1] - own[0], 10);
}

TEST(ChartDraw, PictureFillsExactlyTheRectangleAsked)
{
    ChartFixture f;
    f.chart.SetColor(clWhite);
    f.Series(kSeriesA, {{0, 1}, {1, 3}, {2, 2}});
    // The control's own size, the picture halves of "Chart.bmp", a small one.
    for (const TRect& rect : {TRect(0, 0, 400, 300), TRect(0, 0, 781, 205), TRect(0, 206, 781, 410),
                              TRect(13, 7, 133, 67)}) {
        SCOPED_TRACE(testing::Message() << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom);
        TBitmap picture;
        picture.SetSize(800, 420);
        picture.Canvas()->Brush()->SetColor(clFuchsia);
        // The bitmap is larger than each of the rectangles and starts out in one colour. Whatever
        // Draw does not touch keeps it, so both a spill and a hole can be counted.
        picture.Canvas()->FillRect(TRect(0, 0, 800, 420));
        f.chart.Draw(picture.Canvas(), rect);
        const Box inside = Find(picture, clWhite);
        // The rectangle's Right and Bottom are exclusive and the box's are inclusive, hence the -
        // 1 on those two sides only.
        EXPECT_EQ(inside.left, rect.Left);
        EXPECT_EQ(inside.top, rect.Top);
        EXPECT_EQ(inside.right, rect.Right - 1);
        EXPECT_EQ(inside.bottom, rect.Bottom - 1);
        const int outside = picture.Width() * picture.Height() - rect.Width() * rect.Height();
        // For the small rectangle this is 800 * 420 - 120 * 60 = 328800. More pixels would mean
        // that Draw left some of the rectangle unpainted, fewer that it painted beyond it.
        EXPECT_EQ(Find(picture, clFuchsia).count, outside);
        EXPECT_FALSE(Find(picture, kSeriesA, rect).Empty());
    }
}

TEST(ChartDraw, ShapesStandAtTheRowsTheirHeightsMapTo)
{
    ChartFixture f;
    // Both axes are fixed, so the rows and columns depend on the values alone and adding another
    // shape cannot shift the ones already there.
    f.chart.BottomAxis()->SetMinMax(0, 10);
    f.chart.LeftAxis()->SetMinMax(0, 100);
    // Grid lines are turned off so that none can run across the shapes, whose pixels are counted
    // below.
    f.chart.BottomAxis()->Grid()->SetVisible(false);
    f.chart.LeftAxis()->Grid()->SetVisible(false);
    f.Line(kShapeLow, 2, 8, 20);
    f.Line(kShapeMid, 2, 8, 50);
    f.Line(kShapeHigh, 2, 8, 80)->Pen()->SetStyle(psDashDotDot);
    // This line spans the whole bottom axis, so its two ends serve as the columns of X 0 and X 10
    // further down.
    f.Line(kShapeFull, 0, 10, 35);
    auto picture = Picture(f.chart, 400, 300);
    const Box low = Find(*picture, kShapeLow);
    const Box mid = Find(*picture, kShapeMid);
    const Box high = Find(*picture, kShapeHigh);
    const Box full = Find(*picture, kShapeFull);
    for (const Box* b : {&low, &mid, &high, &full}) {
        ASSERT_FALSE(b->Empty());
        EXPECT_EQ(b->top, b->bottom);  // one row each: a horizontal line
    }
    // Higher values higher up, rows in proportion to the values.
    EXPECT_GT(low.top, mid.top);
    EXPECT_GT(mid.top, high.top);
    // 20, 50 and 80 are equally far apart, so their rows must be too. Each row is rounded to a
    // whole pixel, hence the tolerance of 1.
    EXPECT_NEAR(low.top - mid.top, mid.top - high.top, 1);
    // 35 lies 15 above 20, and 50 lies 30 above it, so this distance is half that from low to mid.
    EXPECT_NEAR(low.top - full.top, (low.top - mid.top) * 15.0 / 30.0, 1);
    // X: 2 to 8 of the 0 to 10 the full line spans.
    const double width = full.right - full.left;
    EXPECT_GT(width, 200);
    EXPECT_NEAR(low.left - full.left, width * 0.2, 1.5);
    EXPECT_NEAR(full.right - low.right, width * 0.2, 1.5);
    EXPECT_EQ(high.left, low.left);
    // The dash-dot-dot line leaves gaps, the solid one none.
    EXPECT_EQ(low.count, low.right - low.left + 1);
    EXPECT_LT(high.count, high.right - high.left);

    // Another range of the left axis moves the same line to its new row.
    f.chart.LeftAxis()->SetMinMax(0, 50);
    auto moved = Picture(f.chart, 400, 300);
    const Box midNow = Find(*moved, kShapeMid);
    const Box lowNow = Find(*moved, kShapeLow);
    ASSERT_FALSE(midNow.Empty());
    // The same 30 units now belong to a range of 50 instead of 100 and take twice the rows.
    // Doubling the old distance doubles its rounding error as well, hence the tolerance of 2.
    EXPECT_NEAR(lowNow.top - midNow.top, 2 * (low.top - mid.top), 2);
    EXPECT_TRUE(Find(*moved, kShapeHigh).Empty());  // 80 lies above the plot
}

TEST(ChartDraw, ShapeTextStandsOnTheLineAtItsRightEnd)
{
    ChartFixture f;
    f.chart.BottomAxis()->SetMinMax(0, 24);
    f.chart.LeftAxis()->SetMinMax(73.95, 74.05);
    TChartShape* ucl = f.Line(kShapeMid, 0, 24, 74.015);
    // The text has two lines, a blank one above the label. The last line is the one expected to
    // stand on the shape's line.
    ucl->Text()->Add("  ");
    ucl->Text()->Add("UCLX:74.015");
    ucl->Font()->SetName("Arial");
    ucl->Font()->SetHeight(-11);
    // The font and the pen have different colours, so the text and the line can be found apart
    // from each other in one picture.
    ucl->Font()->SetColor(kShapeLow);
    ucl->Font()->SetStyle(TFontStyles() << fsBold);
    ucl->SetAlignment(taRightJustify);
    auto picture = Picture(f.chart, 500, 300);
    const Box line = Find(*picture, kShapeMid);
    const Box text = Find(*picture, kShapeLow);
    ASSERT_FALSE(text.Empty());
    EXPECT_LT(text.bottom, line.top);      // above the line
    // Find counts only pixels of exactly the font's colour, so the box is that of the fully
    // coloured parts of the letters. The margin of 6 leaves room for this and for the space around
    // the text.
    EXPECT_GE(text.bottom, line.top - 6);  // right on it
    EXPECT_LE(text.right, line.right);
    EXPECT_GE(text.right, line.right - 6);  // at its right end
    EXPECT_GT(text.right - text.left, 40);  // the whole label
}

TEST(ChartDraw, InactiveSeriesAreLeftOutOfThePicture)
{
    ChartFixture f;
    f.Series(kSeriesA, {{0, 1}, {1, 4}, {2, 2}});
    auto without = Picture(f.chart, 400, 300);
    // The points lie far outside those of the first series, so showing this one stretches both
    // axes and moves the first curve. If its range still counted once it is inactive, the last
    // comparison would fail even with nothing of it drawn.
    TLineSeries* far = f.Series(kSeriesB, {{-10, -50}, {30, 70}});
    far->Pointer()->SetVisible(true);
    TChartShape* shape = f.Line(kShapeHigh, 0, 2, 3);
    auto with = Picture(f.chart, 400, 300);
    EXPECT_FALSE(Find(*with, kSeriesB).Empty());
    EXPECT_FALSE(Find(*with, kShapeHigh).Empty());
    EXPECT_FALSE(SamePixels(*with, *without));
    far->SetActive(false);
    shape->SetActive(false);
    auto inactive = Picture(f.chart, 400, 300);
    EXPECT_TRUE(SamePixels(*inactive, *without));  // not drawn, not in the axes
    EXPECT_FALSE(Find(*inactive, kSeriesA).Empty());
}

TEST(ChartDraw, ThreeDimensionalViewSetsTheBackWallBack)
{
    ChartFixture f;
    // The fixture clears this brush. It has to be solid again for the wall to leave pixels that
    // can be found.
    f.chart.BackWall()->Brush()->SetStyle(bsSolid);
    f.chart.BackWall()->SetColor(kWall);
    f.chart.BottomAxis()->SetMinMax(0, 10);
    f.chart.LeftAxis()->SetMinMax(0, 10);
    // The front plane's top edge, from the left end to the right one.
    f.Line(kShapeFull, 0, 10, 10);
    auto flat = Picture(f.chart, 400, 300);
    f.chart.SetView3D(true);
    auto deep = Picture(f.chart, 400, 300);
    f.chart.SetView3D(false);
    // Rendered once more after the switch back, to show that the view in depth leaves nothing
    // behind in the layout.
    auto flatAgain = Picture(f.chart, 400, 300);

    const Box flatFront = Find(*flat, kShapeFull);
    const Box flatWall = Find(*flat, kWall);
    const Box deepFront = Find(*deep, kShapeFull);
    const Box deepWall = Find(*deep, kWall);
    ASSERT_FALSE(flatWall.Empty());
    ASSERT_FALSE(deepWall.Empty());
    // Flat: the wall is the plot area itself.
    EXPECT_LE(flatWall.left, flatFront.left + 1);
    EXPECT_GE(flatWall.top, flatFront.top - 1);
    // In depth: set back up and to the right of the front plane.
    EXPECT_GE(deepWall.left, deepFront.left + 4);
    EXPECT_LE(deepWall.top, deepFront.top - 4);
    EXPECT_GE(deepWall.right, deepFront.right + 4);
    EXPECT_TRUE(SamePixels(*flatAgain, *flat));
}

TEST(ChartDraw, BarsInTheirColoursAsHighAsTheirValues)
{
    ChartFixture f;
    TBarSeries bars(&f.form);
    bars.SetParentChart(&f.chart);
    bars.AddXY(0, 1, "", kSeriesA);
    bars.AddXY(1, 3, "", kSeriesB);
    auto picture = Picture(f.chart, 400, 300);
    const Box low = Find(*picture, kSeriesA);
    const Box high = Find(*picture, kSeriesB);
    ASSERT_FALSE(low.Empty());
    ASSERT_FALSE(high.Empty());
    EXPECT_NEAR(low.bottom, high.bottom, 1);  // both from 0
    // The values are 1 and 3 and both bars start at 0, so the heights stand at 1 to 3. An error of
    // one row in the low bar counts three times here, hence the tolerance.
    EXPECT_NEAR((high.bottom - high.top), 3 * (low.bottom - low.top), 3);
    EXPECT_LT(low.right, high.left);
}

TEST(Chart, SeriesAndChartLetGoOfEachOther)
{
    TForm form(nullptr);
    auto chart = std::make_unique<TChart>(&form, &form);
    // The series have no owner, so their lifetimes are decided by this test alone: b goes before
    // the chart, a after it.
    TLineSeries a(nullptr);
    auto b = std::make_unique<TFastLineSeries>(nullptr);
    a.SetParentChart(chart.get());
    b->SetParentChart(chart.get());
    ASSERT_EQ(chart->SeriesCount(), 2);
    EXPECT_EQ(chart->Series(1), b.get());
    b.reset();
    // A series that is destroyed leaves the chart's list, and those behind it would move up. Here
    // a keeps index 0, and the chart holds no pointer to b.
    EXPECT_EQ(chart->SeriesCount(), 1);
    EXPECT_EQ(chart->Series(0), &a);
    chart.reset();
    // a outlives the chart, so its pointer back must be cleared, or its own destruction would work
    // with a chart that is gone.
    EXPECT_EQ(a.ParentChart(), nullptr);
}

TEST(Chart, ClickOnAPointShownFiresOnClickSeries)
{
    ChartFixture f;
    f.form.SetBounds(0, 0, 420, 320);
    f.form.Show();
    TLineSeries* series = f.Series(kSeriesB, {{0, 1}, {1, 3}, {2, 2}});
    series->Pointer()->SetVisible(true);
    series->Pointer()->SetStyle(psCircle);
    series->Pen()->SetVisible(false);  // markers only
    // The range ends above the highest point, 3, so that its marker is not cut by the plot's upper
    // edge.
    f.chart.LeftAxis()->SetMinMax(0, 4);
    QApplication::processEvents();  // the view refreshes and lays out
    // Where the marker of the point (1, 3), the highest, lies in the
    // chart's own picture.
    auto picture = Picture(f.chart, f.chart.Width(), f.chart.Height());
    // The inner Find gives the topmost row of the colour, which belongs to the highest marker. The
    // outer one looks only at the 12 rows from there down, so the lower markers at 2 and 1 do not
    // widen the box.
    const Box marker = Find(*picture, kSeriesB, TRect(0, 0, picture->Width(), Find(*picture, kSeriesB).top + 12));
    ASSERT_FALSE(marker.Empty());
    std::vector<std::pair<TChartSeries*, int>> clicked;
    f.chart.OnClickSeries = [&](TChart* sender, TChartSeries* s, int index, TMouseButton, TShiftState, int, int) {
        EXPECT_EQ(sender, &f.chart);
        clicked.emplace_back(s, index);
    };
    // The operator's mouse reaches the view's viewport.
    QWidget* viewport = static_cast<QChartView*>(f.chart.Widget())->viewport();
    // The picture was drawn at the control's own size, so its pixel positions serve as positions
    // in the viewport without conversion.
    op::Click(viewport, QPoint((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].first, series);
    EXPECT_EQ(clicked[0].second, 1);
    // Beside the marker, and far from any point.
    op::Click(viewport, QPoint(marker.right + 4, (marker.top + marker.bottom) / 2));
    op::Click(viewport, QPoint(2, 2));
    EXPECT_EQ(clicked.size(), 1u);

    // Over the point the mouse shows the series' cursor.
    series->SetCursor(crHandPoint);
    const auto moveTo = [&](QPoint p) {
        // The event carries no button, so it is a hover and not a drag. It is sent straight to the
        // viewport, and the cursor can be read as soon as sendEvent returns.
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        return viewport->cursor().shape();
    };
    EXPECT_EQ(moveTo(QPoint((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2)), Qt::PointingHandCursor);
    EXPECT_NE(moveTo(QPoint(2, 2)), Qt::PointingHandCursor);
}

TEST(Chart, ViewOnScreenFollowsTheMembers)
{
    ChartFixture f;
    f.form.SetBounds(0, 0, 420, 320);
    f.form.Show();
    TLineSeries* series = f.Series(kSeriesA, {{0, 1}, {1, 3}, {2, 2}});
    const auto shown = [&] {
        QApplication::processEvents();  // the refresh asked by the changes
        // Grabs what the viewport paints, not a new Draw of the chart, so a refresh that was not
        // asked for shows up as an old picture.
        const QImage screen = static_cast<QChartView*>(f.chart.Widget())->viewport()->grab().toImage();
        auto picture = std::make_unique<TBitmap>();
        picture->SetImage(screen);
        return picture;
    };
    auto first = shown();
    EXPECT_FALSE(Find(*first, kSeriesA).Empty());
    // The screen shows what Draw renders at the control's size.
    auto drawn = Picture(f.chart, f.chart.Width(), f.chart.Height());
    EXPECT_EQ(Find(*first, kSeriesA).top, Find(*drawn, kSeriesA).top);
    EXPECT_EQ(Find(*first, kSeriesA).left, Find(*drawn, kSeriesA).left);

    series->SetActive(false);
    TChartShape* line = f.Line(kShapeMid, 0, 2, 2);
    auto second = shown();
    EXPECT_TRUE(Find(*second, kSeriesA).Empty());
    EXPECT_FALSE(Find(*second, kShapeMid).Empty());

    // A pen changed through its pointer shows once the chart is invalidated.
    line->Pen()->SetColor(kShapeHigh);
    f.chart.Invalidate();
    auto third = shown();
    EXPECT_TRUE(Find(*third, kShapeMid).Empty());
    EXPECT_FALSE(Find(*third, kShapeHigh).Empty());

    // And when a hidden chart comes on screen again.
    f.chart.Hide();
    // There is no Invalidate this time: the colour changes while the chart is hidden, and Show
    // alone has to bring the new one on screen.
    line->Pen()->SetColor(kShapeLow);
    f.chart.Show();
    auto fourth = shown();
    EXPECT_TRUE(Find(*fourth, kShapeHigh).Empty());
    EXPECT_FALSE(Find(*fourth, kShapeLow).Empty());
}

TEST(Chart, MouseZoomFixesTheAxesUnlessTurnedOff)
{
    ChartFixture f;
    f.form.SetBounds(0, 0, 420, 320);
    f.form.Show();
    f.Series(kSeriesA, {{0, 0}, {10, 10}});
    QApplication::processEvents();
    QWidget* viewport = static_cast<QChartView*>(f.chart.Widget())->viewport();
    const auto drag = [&] {
        op::Press(viewport, QPoint(150, 100));
        // The move holds the left button down between press and release, as a drag does. The
        // rectangle from (150, 100) to (250, 200) lies inside the plot, so zooming to it must
        // narrow both axes.
        QMouseEvent move(QEvent::MouseMove, QPointF(250, 200), viewport->mapToGlobal(QPointF(250, 200)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        op::Release(viewport, QPoint(250, 200));
        QApplication::processEvents();
    };
    // Zooming off is tried first, while the axes are still automatic. After a successful zoom they
    // are fixed, and the check could no longer tell whether the drag was ignored.
    f.chart.SetAllowZoom(false);
    drag();
    EXPECT_TRUE(f.chart.BottomAxis()->Automatic());
    EXPECT_TRUE(f.chart.LeftAxis()->Automatic());

    f.chart.SetAllowZoom(true);
    drag();
    TChartAxis* bottom = f.chart.BottomAxis();
    TChartAxis* left = f.chart.LeftAxis();
    EXPECT_FALSE(bottom->Automatic());
    EXPECT_FALSE(left->Automatic());
    // The data spans 0..10 on both axes, so limits strictly inside it show that the range was
    // taken from the rectangle dragged.
    EXPECT_GT(bottom->Minimum(), 0);
    EXPECT_LT(bottom->Maximum(), 10);
    EXPECT_LT(bottom->Minimum(), bottom->Maximum());
    EXPECT_GT(left->Minimum(), 0);
    EXPECT_LT(left->Maximum(), 10);
}
