// The histogram of the selected SPC item on Chart5: six classes between the
// limits, counted from the complete subgroups and the open values.
#include "SpcChartFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/vcl/Buttons.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Copies the points out in index order as x and y pairs, so that a whole series can be compared
// with a literal list.
Points PointsOf(const TChartSeries* series)
{
    Points points;
    for (int i = 0; i < series->Count(); ++i) points.emplace_back(series->XValue(i), series->YValue(i));
    return points;
}

void ExpectPoints(const TChartSeries* series, const Points& expected)
{
    const Points points = PointsOf(series);
    // A fatal failure here leaves this function before the loop could index past the shorter list;
    // the calling test goes on with its next check.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The x values come out of a division by six, so they get a tolerance. The counts are
        // whole numbers and are compared exactly.
        EXPECT_NEAR(points[i].first, expected[i].first, 1e-12) << "class " << i + 1;
        EXPECT_EQ(points[i].second, expected[i].second) << "class " << i + 1;
    }
}

// One parameter of ClassCounts. Counts needs six entries, lowest class first, because the test
// reads the indices 0 to 5. Values are in the order of entry, which decides what ends up in a
// subgroup and what stays open.
struct HistogramCase {
    const char* Name;
    int Size;
    double Lower, Upper;
    std::vector<double> Values;
    std::vector<double> Counts;
};

// GoogleTest finds this overload through the namespace of HistogramCase and then prints the case
// name instead of the raw bytes of the struct.
void PrintTo(const HistogramCase& c, std::ostream* os) { *os << c.Name; }

class SpcHistogram : public SpcChartWindow, public ::testing::WithParamInterface<HistogramCase> {
protected:
    void PressHistogram() { W().Btn_SPChistogram->MouseClick(4, 4); }
};

TEST_P(SpcHistogram, ClassCounts)
{
    const HistogramCase& c = GetParam();
    // The nominal is put in the middle of the band, and the upper limit goes in before the lower
    // one. SixValues gives nominal 0.3, upper 0.6, lower 0.
    AddAndSelect(Item(c.Size, (c.Lower + c.Upper) / 2, c.Upper, c.Lower, c.Values));
    PressHistogram();
    const double w = (c.Upper - c.Lower) / 6;
    Points expected;
    // A point stands at the lower edge of its class: SixValues has w = 0.1 and expects x = 0, 0.1,
    // 0.2, 0.3, 0.4 and 0.5. The upper limit itself gets no point.
    for (int k = 0; k < 6; ++k) expected.emplace_back(c.Lower + k * w, c.Counts[static_cast<size_t>(k)]);
    ExpectPoints(W().Series1, expected);
    ExpectPoints(W().Series2, expected);
    EXPECT_TRUE(W().Series1->Active());
    EXPECT_TRUE(W().Series2->Active());
    EXPECT_TRUE(W().Chart5->Visible());
    // Fatal, because the next line reads the first title line and needs it to exist.
    ASSERT_EQ(W().Chart5->Title()->Text()->Count(), 1);
    EXPECT_EQ(W().Chart5->Title()->Text()->Strings(0), "Histogram");
}

// The class edges as the histogram works them out: L + k (U - L) / 6.
std::vector<double> Edges(double lower, double upper)
{
    std::vector<double> edges;
    // The quotient is formed before it is multiplied, since another order of operations may round
    // to a neighbouring double and move the value into the next class. The five inner edges of
    // 10.0 to 10.6 lie near 10.1, 10.2, 10.3, 10.4 and 10.5.
    for (int k = 1; k <= 5; ++k) edges.push_back(lower + k * ((upper - lower) / 6));
    return edges;
}

// In SubgroupsAndOpenValues the 13 values make subgroups of 5 and 5 and leave 2.5 open three
// times. The stale slots behind them hold 0.5 and 1.5; counting those too would give 4 and 3 in
// the first two classes instead of 3 and 2. In SizeOne the 3.0 lies on the edge between classes 3
// and 4 and counts in class 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpcHistogram,
    ::testing::Values(
        // The limits themselves and what lies beyond them count for nothing.
        HistogramCase{"SixValues", 6, 0.0, 0.6, {0.05, 0.15, 0.15, 0.55, 0.6, 0.7}, {1, 2, 0, 0, 0, 1}},
        HistogramCase{"BelowTheLowerLimit", 6, 0.0, 0.6, {0.0, -0.1, 0.01, 0.59, 0.61, 0.33}, {1, 0, 0, 1, 0, 1}},
        // A value on an edge between two classes is the lower class's.
        HistogramCase{"EdgesInTheLowerClass", 5, 10.0, 10.6, Edges(10.0, 10.6), {1, 1, 1, 1, 1, 0}},
        // Two subgroups and three open values; the item's value slots still
        // hold two values of the second subgroup behind the open ones.
        HistogramCase{"SubgroupsAndOpenValues",
                      5,
                      0.0,
                      6.0,
                      {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 5.5, 0.5, 0.5, 1.5, 2.5, 2.5, 2.5},
                      {3, 2, 4, 1, 1, 2}},
        HistogramCase{"NoValues", 5, 1.0, 4.0, {}, {0, 0, 0, 0, 0, 0}},
        HistogramCase{"SizeOne", 1, 0.0, 6.0, {5.9, 0.1, 3.0}, {1, 0, 1, 0, 0, 1}}));

// A fixture without the parameter, since GetParam has a value in TEST_P bodies only.
class SpcHistogramPress : public SpcChartWindow {};

TEST_F(SpcHistogramPress, WithoutItemsTheChartStaysAsItWas)
{
    // A marker point: it would be gone if the handler cleared the series before finding that no
    // item is there.
    W().Series1->AddXY(1, 2);
    W().Btn_SPChistogramClick(W().Btn_SPChistogram);
    EXPECT_EQ(W().Series1->Count(), 1);
    EXPECT_EQ(W().Series2->Count(), 0);
    EXPECT_FALSE(W().Chart5->Visible());
}

TEST_F(SpcHistogramPress, ASecondPressReplacesThePoints)
{
    // Four values of a subgroup of five, so the counts come from open values alone.
    AddAndSelect(Item(5, 0.3, 0.6, 0.0, {0.05, 0.15, 0.15, 0.55}));
    W().Btn_SPChistogram->MouseClick(4, 4);
    W().Btn_SPChistogramClick(W().Btn_SPChistogram);
    // Appending instead of replacing would leave 12 points after the two presses.
    EXPECT_EQ(W().Series1->Count(), 6);
    EXPECT_EQ(W().Series2->Count(), 6);
    EXPECT_EQ(W().Series1->YValue(1), 2);
    // The other item's histogram after a selection.
    AddAndSelect(Item(5, 0.3, 0.6, 0.0, {0.35}));
    W().Btn_SPChistogramClick(W().Btn_SPChistogram);
    // The single 0.35 falls in the class from 0.3 to 0.4, and the counts of the first item are
    // gone.
    ExpectPoints(W().Series1, {{0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 1}, {0.4, 0}, {0.5, 0}});
}

TEST_F(SpcHistogramPress, AKindButtonHidesTheHistogram)
{
    AddAndSelect(Item(5, 0.3, 0.6, 0.0, {0.05, 0.15, 0.15, 0.55, 0.25, 0.3}));
    for (TSpeedButton* kind : {W().SpcXRSBtn, W().SpcXmRSBtn, W().SpcXRmSBtn, W().SpcXSSBtn}) {
        SCOPED_TRACE(kind->Name().c_str());
        // Pressed anew in each round, because the kind button of the round before has hidden the
        // chart.
        W().Btn_SPChistogram->MouseClick(4, 4);
        ASSERT_TRUE(W().Chart5->Visible());
        // The histogram button belongs to the kind buttons' group.
        EXPECT_TRUE(W().Btn_SPChistogram->Down());
        EXPECT_FALSE(kind->Down());
        kind->MouseClick(4, 4);
        EXPECT_FALSE(W().Chart5->Visible());
        EXPECT_TRUE(kind->Down());
    }
}

TEST_F(SpcHistogramPress, TheHistogramChartsOwnLook)
{
    TChart* chart = W().Chart5;
    EXPECT_TRUE(chart->Gradient()->Visible());
    EXPECT_EQ(chart->Gradient()->EndColor(), static_cast<TColor>(16744576));
    EXPECT_EQ(chart->LeftAxis()->Increment(), 10);
    EXPECT_TRUE(chart->Legend()->Visible());
    EXPECT_EQ(chart->Legend()->LegendStyle(), lsValues);
    EXPECT_EQ(chart->BackWall()->Color(), clWhite);
    EXPECT_EQ(chart->BackWall()->Brush()->Style(), bsClear);
    TBarSeries* bars = W().Series1;
    EXPECT_EQ(bars->ParentChart(), chart);
    EXPECT_EQ(bars->Title(), "HistogramSeries");
    EXPECT_TRUE(bars->ColorEachPoint());
    EXPECT_TRUE(bars->Marks()->Visible());
    EXPECT_EQ(bars->Marks()->Style(), smsLabelPercent);
    EXPECT_EQ(bars->SeriesColor(), clRed);
    EXPECT_EQ(bars->BarWidthPercent(), 80);
    EXPECT_EQ(bars->XValues()->Order(), loAscending);
    TFastLineSeries* line = W().Series2;
    EXPECT_EQ(line->ParentChart(), chart);
    EXPECT_EQ(line->SeriesColor(), clRed);
    EXPECT_EQ(line->LinePen()->Width(), 5);
    EXPECT_FALSE(line->Marks()->Visible());
}

}  // namespace
