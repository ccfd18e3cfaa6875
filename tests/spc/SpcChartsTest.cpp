// The control charts of the SPC window: their set-up, the series and limit
// lines filled by a selection, the kind buttons, the pop-up views and the
// chart picture "Chart.bmp".
#include "SpcChartFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"

#include <QWidget>

namespace {

// Copies the label into plain strings, so that a whole label can be compared at once and a failure
// prints each line.
std::vector<std::string> Lines(const TChartShape* shape)
{
    std::vector<std::string> lines;
    for (int i = 0; i < shape->Text()->Count(); ++i) lines.push_back(shape->Text()->Strings(i).c_str());
    return lines;
}

// The x values alone show which points a fill produced: subgroup series count from 0, while the
// individuals series may start at 1.
std::vector<double> Xs(const TChartSeries* series)
{
    std::vector<double> xs;
    for (int i = 0; i < series->Count(); ++i) xs.push_back(series->XValue(i));
    return xs;
}

// Both ends are included, so Span(1, 9) holds nine values. Callers pass whole numbers, which a
// double steps through exactly, and the result can be compared with ==.
std::vector<double> Span(double from, double to)
{
    std::vector<double> xs;
    for (double x = from; x <= to; x += 1) xs.push_back(x);
    return xs;
}

std::string TitleOf(TChart* chart)
{
    return chart->Title()->Text()->Count() > 0 ? chart->Title()->Text()->Strings(0).c_str() : "";
}

// The label line of a limit shape: its last line for the centre and upper
// lines, its first for the lower.
struct LimitLine {
    // Height is the value as the label shows it, not the unrounded limit.
    TChartShape* Shape;
    std::vector<std::string> Text;
    double Height;
};

// Checks the label and both ends of one line. Equal heights at X0 and X1 make it level, and the
// comparison with the rounded value is meant to be exact: a limit shown as 74.015 is also drawn at
// 74.015. Text must not be empty, since its last entry names the case in a failure.
void ExpectLimitLine(const LimitLine& line, double x0, double x1)
{
    SCOPED_TRACE(line.Text.back());
    EXPECT_TRUE(line.Shape->Active());
    EXPECT_EQ(Lines(line.Shape), line.Text);
    EXPECT_DOUBLE_EQ(line.Shape->Y0(), line.Height);
    EXPECT_DOUBLE_EQ(line.Shape->Y1(), line.Height);
    EXPECT_DOUBLE_EQ(line.Shape->X0(), x0);
    EXPECT_DOUBLE_EQ(line.Shape->X1(), x1);
}

class SpcCharts : public SpcChartWindow {
protected:
    // Names without a final 1 belong to Chart1 and Chart3, the subgroup kinds; those with it
    // belong to Chart2 and Chart4, the individuals kind. Each group has six lines.
    std::vector<TChartShape*> AllShapes()
    {
        return {W().CLXChartShape,  W().UCLXChartShape,  W().LCLXChartShape,  W().CLXChartShape1,
                W().UCLXChartShape1, W().LCLXChartShape1, W().CLRChartShape,  W().UCLRChartShape,
                W().LCLRChartShape,  W().CLRChartShape1,  W().UCLRChartShape1, W().LCLRChartShape1};
    }
    // Gives 0 when no line is drawn, 6 when one group is and 12 when both are. A line counts as
    // active even while its chart is hidden.
    int ActiveShapes()
    {
        int active = 0;
        for (TChartShape* s : AllShapes()) active += s->Active() ? 1 : 0;
        return active;
    }
    // The operator's click on a tool bar button.
    static void Press(TSpeedButton* button) { button->MouseClick(4, 4); }
};

// --- Set-up --------------------------------------------------------------

TEST_F(SpcCharts, ChartsLieInTwoStackedPairsWithTheHistogramOverBoth)
{
    // The lower pair starts at 210, five pixels below the upper one's end at 205. The histogram's
    // 415 is 210 + 205, so it covers both places and the gap.
    struct Place {
        TChart* Chart;
        int Top, Height;
    };
    for (const Place& p : {Place{W().Chart1, 0, 205}, Place{W().Chart2, 0, 205}, Place{W().Chart3, 210, 205},
                           Place{W().Chart4, 210, 205}, Place{W().Chart5, 0, 415}}) {
        SCOPED_TRACE(p.Chart->Name().c_str());
        EXPECT_EQ(p.Chart->Parent(), W().GraphTbSht);
        EXPECT_EQ(p.Chart->Left(), 0);
        EXPECT_EQ(p.Chart->Top(), p.Top);
        EXPECT_EQ(p.Chart->Width(), 781);
        EXPECT_EQ(p.Chart->Height(), p.Height);
    }
    // As the histogram lies over the other charts, it has to start hidden.
    EXPECT_FALSE(W().Chart5->Visible());
    for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4}) {
        SCOPED_TRACE(chart->Name().c_str());
        EXPECT_EQ(chart->BackWall()->Brush()->Style(), bsClear);
        EXPECT_EQ(chart->LeftAxis()->Grid()->Color(), clBtnFace);
        EXPECT_EQ(chart->BottomAxis()->Grid()->Color(), clBtnFace);
        EXPECT_FALSE(chart->Legend()->Visible());
        EXPECT_FALSE(chart->View3D());
        EXPECT_EQ(chart->BorderStyle(), bsSingle);
        EXPECT_FALSE(chart->AllowZoom());
        EXPECT_EQ(chart->PopupMenu(), W().XPopupMenu);
    }
}

TEST_F(SpcCharts, SeriesAndLimitLinesCarryTheirChartsColoursAndPens)
{
    struct SeriesRow {
        TLineSeries* Series;
        TChart* Chart;
        TColor Color;
        int PointSize;
        bool Active;
    };
    // A TColor holds blue in the high byte and red in the low one. So 0x0080FF is red 255 with
    // green 128, and 0x804000 is blue 128 with green 64.
    const TColor darkBlueGreen = 0x804000, orange = 0x0080FF;
    // Charts 1 and 3 each hold three series, of which only the X_R one starts active; the kind
    // buttons switch between them. Charts 2 and 4 have one series each, so theirs can stay active.
    for (const SeriesRow& r : {SeriesRow{W().XSeriesX_R, W().Chart1, clRed, 3, true},
                               SeriesRow{W().XSeriesXm_R, W().Chart1, darkBlueGreen, 3, false},
                               SeriesRow{W().XSeriesX_S, W().Chart1, orange, 3, false},
                               SeriesRow{W().XSeriesX_Rm, W().Chart2, clFuchsia, 2, true},
                               SeriesRow{W().RSeriesX_R, W().Chart3, clRed, 3, true},
                               SeriesRow{W().RSeriesXm_R, W().Chart3, darkBlueGreen, 3, false},
                               SeriesRow{W().RSeriesX_S, W().Chart3, orange, 3, false},
                               SeriesRow{W().RSeriesX_Rm, W().Chart4, clFuchsia, 2, true}}) {
        SCOPED_TRACE(r.Series->Name().c_str());
        EXPECT_EQ(r.Series->ParentChart(), r.Chart);
        EXPECT_EQ(r.Series->SeriesColor(), r.Color);
        EXPECT_TRUE(r.Series->Pointer()->Visible());
        EXPECT_EQ(r.Series->Pointer()->Style(), psCircle);
        EXPECT_EQ(r.Series->Pointer()->HorizSize(), r.PointSize);
        EXPECT_EQ(r.Series->Active(), r.Active);
    }
    struct ShapeRow {
        TChartShape* Shape;
        TChart* Chart;
        TColor Pen;
        TPenStyle Style;
    };
    // The default colour is read from a fresh pen, so the test follows the platform's default
    // instead of fixing a number for the two centre lines that use it.
    const TColor greyTeal = 0x808040, brightGreen = 0x40FF00, defaultPen = TPen().Color();
    for (const ShapeRow& r : {ShapeRow{W().CLXChartShape, W().Chart1, clRed, psDashDotDot},
                              ShapeRow{W().UCLXChartShape, W().Chart1, clLime, psDashDotDot},
                              ShapeRow{W().LCLXChartShape, W().Chart1, clLime, psDashDotDot},
                              ShapeRow{W().CLXChartShape1, W().Chart2, defaultPen, psDashDot},
                              ShapeRow{W().UCLXChartShape1, W().Chart2, brightGreen, psDashDot},
                              ShapeRow{W().LCLXChartShape1, W().Chart2, brightGreen, psDashDot},
                              ShapeRow{W().CLRChartShape, W().Chart3, greyTeal, psDashDotDot},
                              ShapeRow{W().UCLRChartShape, W().Chart3, clLime, psDashDotDot},
                              ShapeRow{W().LCLRChartShape, W().Chart3, clLime, psDashDotDot},
                              ShapeRow{W().CLRChartShape1, W().Chart4, defaultPen, psDashDot},
                              ShapeRow{W().UCLRChartShape1, W().Chart4, brightGreen, psDashDot},
                              ShapeRow{W().LCLRChartShape1, W().Chart4, brightGreen, psDashDot}}) {
        SCOPED_TRACE(r.Shape->Name().c_str());
        EXPECT_EQ(r.Shape->ParentChart(), r.Chart);
        EXPECT_EQ(r.Shape->Style(), chasHorizLine);
        EXPECT_EQ(r.Shape->Pen()->Color(), r.Pen);
        EXPECT_EQ(r.Shape->Pen()->Style(), r.Style);
        EXPECT_EQ(r.Shape->Font()->Name(), "Arial");
        EXPECT_TRUE(r.Shape->Font()->Style().Contains(fsBold));
        EXPECT_EQ(r.Shape->Font()->Color(), clBlue);
        // A negative font height gives the size of the characters themselves in pixels, without
        // the leading of the line.
        EXPECT_EQ(r.Shape->Font()->Height(), -11);
        EXPECT_EQ(r.Shape->Alignment(), taRightJustify);
    }
}

// What the operator sees at a place of the graph sheet: the chart on top.
TEST_F(SpcCharts, EachPlaceShowsTheChartOfThePressedKind)
{
    // childAt finds only visible widgets, so the window must be shown and the graph sheet must be
    // the active page before any place is looked up.
    W().Show();
    W().PageControl1->SetActivePage(W().GraphTbSht);
    AddAndSelect(PistonItem());
    // The widget that is hit may be the chart's own or one nested inside it, so the ancestors are
    // checked too. An empty name means that no chart lies there.
    auto shownAt = [this](int x, int y) -> std::string {
        QWidget* hit = W().GraphTbSht->ClientWidget()->childAt(x, y);
        for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4, W().Chart5})
            if (hit && (chart->Widget() == hit || chart->Widget()->isAncestorOf(hit))) return chart->Name().c_str();
        return "";
    };
    struct Step {
        TSpeedButton* Button;
        const char* Upper;
        const char* Lower;
    };
    // The steps build on each other. The null button stands for the state a selection leaves, and
    // the step after the histogram shows that a kind button takes the histogram away again. The
    // point at y 100 lies in the upper place and the one at y 310 in the lower.
    for (const Step& step : {Step{nullptr, "Chart1", "Chart3"}, Step{W().SpcXRmSBtn, "Chart2", "Chart4"},
                             Step{W().Btn_SPChistogram, "Chart5", "Chart5"}, Step{W().SpcXSSBtn, "Chart1", "Chart3"},
                             Step{W().SpcXRmSBtn, "Chart2", "Chart4"}, Step{W().SpcXmRSBtn, "Chart1", "Chart3"}}) {
        if (step.Button) Press(step.Button);
        SCOPED_TRACE(step.Button ? step.Button->Name().c_str() : "selection");
        EXPECT_EQ(shownAt(400, 100), step.Upper);
        EXPECT_EQ(shownAt(400, 310), step.Lower);
    }
}

// --- The piston rings ----------------------------------------------------

TEST_F(SpcCharts, PistonRingsShowTheirXRLimitsAsNumbers)
{
    // The ring data are 125 values in subgroups of 5, so the lines run from subgroup 0 to 24.
    // Centre and upper labels start with a blank line, while the lower ones here have a single
    // line.
    AddAndSelect(PistonItem());
    EXPECT_EQ(TitleOf(W().Chart1), "X_R Chart: X Chart");
    EXPECT_EQ(TitleOf(W().Chart3), "X_R Chart: R Chart");
    EXPECT_TRUE(W().Chart1->Visible());
    EXPECT_TRUE(W().Chart3->Visible());
    for (const LimitLine& line : {LimitLine{W().CLXChartShape, {"  ", "CLX:74.001"}, 74.001},
                                  LimitLine{W().UCLXChartShape, {"  ", "UCLX:74.015"}, 74.015},
                                  LimitLine{W().LCLXChartShape, {"LCLX:73.988"}, 73.988},
                                  LimitLine{W().CLRChartShape, {"  ", "CLR:0.023"}, 0.023},
                                  LimitLine{W().UCLRChartShape, {"  ", "UCLR:0.049"}, 0.049},
                                  LimitLine{W().LCLRChartShape, {"LCLR:0.000"}, 0.0}})
        ExpectLimitLine(line, 0, 24);
    // The individuals lines are not the subgroup kind's.
    EXPECT_FALSE(W().UCLXChartShape1->Active());

    // One selection fills the series of all three subgroup kinds, also the inactive ones, so a
    // kind button finds its points ready.
    for (TLineSeries* s : {W().XSeriesX_R, W().XSeriesXm_R, W().XSeriesX_S, W().RSeriesX_R, W().RSeriesXm_R,
                           W().RSeriesX_S})
        EXPECT_EQ(Xs(s), Span(0, 24)) << s->Name().c_str();
    // With 125 values the individuals points run from 1 to 124; value 0 gets no point once a
    // complete subgroup exists.
    EXPECT_EQ(Xs(W().XSeriesX_Rm), Span(1, 124));
    EXPECT_EQ(Xs(W().RSeriesX_Rm), Span(1, 124));
    // PointCounter counts the single values, 25 * 5, while LastSubgroup is an index from 0.
    EXPECT_EQ(W().PointCounter, 125);
    EXPECT_EQ(W().LastSubgroup, 24);
    // The first subgroup's mean and range, the last value's running mean.
    const TSpcStatistic& item = W().Items[0];
    // Add stored a copy of the item in the window, so the expected values are read from that copy.
    EXPECT_DOUBLE_EQ(W().XSeriesX_R->YValue(0), item.Subgroups[0].Mean);
    EXPECT_DOUBLE_EQ(W().RSeriesX_R->YValue(0), item.Subgroups[0].Range);
    EXPECT_DOUBLE_EQ(W().RSeriesX_S->YValue(3), item.Subgroups[3].StdDev);
    EXPECT_DOUBLE_EQ(W().XSeriesXm_R->YValue(3), item.Subgroups[3].Median);
    // Index 123 is the last of the 124 points and lies at x 124, because this series starts at x
    // 1.
    EXPECT_NEAR(W().XSeriesX_Rm->YValue(123), 74.001176, 1e-6);
}

TEST_F(SpcCharts, PistonRingsShowTheirXSLimitsUnderTheSTitles)
{
    AddAndSelect(PistonItem());
    // The selection has already drawn the X-R lines into the same shapes; the button must replace
    // both their labels and their heights.
    Press(W().SpcXSSBtn);
    EXPECT_EQ(TitleOf(W().Chart1), "X_S Chart: X Chart");
    EXPECT_EQ(TitleOf(W().Chart3), "X_S Chart: R Chart");
    EXPECT_TRUE(W().XSeriesX_S->Active());
    EXPECT_TRUE(W().RSeriesX_S->Active());
    // Only one subgroup kind may be active at a time, as all three share the same two charts.
    EXPECT_FALSE(W().XSeriesX_R->Active());
    EXPECT_FALSE(W().RSeriesX_R->Active());
    for (const LimitLine& line : {LimitLine{W().UCLXChartShape, {"  ", "UCLX:74.015"}, 74.015},
                                  LimitLine{W().LCLXChartShape, {"LCLX:73.988"}, 73.988},
                                  LimitLine{W().CLRChartShape, {"  ", "CLR:0.009"}, 0.009},
                                  LimitLine{W().UCLRChartShape, {"  ", "UCLR:0.020"}, 0.020},
                                  LimitLine{W().LCLRChartShape, {"LCLR:0.000"}, 0.0}})
        ExpectLimitLine(line, 0, 24);
    // The statistics grid follows the kind: the s chart's centre line.
    EXPECT_EQ(W().SpcAnalysisStrGd->Cells(1, 6), "0.009");
}

TEST_F(SpcCharts, PistonRingsShowTheRunningIndividualsLimitsWithXRm)
{
    AddAndSelect(PistonItem());
    // This kind changes the visible charts, where the other kinds change the active series within
    // Chart1 and Chart3.
    Press(W().SpcXRmSBtn);
    EXPECT_FALSE(W().Chart1->Visible());
    EXPECT_FALSE(W().Chart3->Visible());
    EXPECT_TRUE(W().Chart2->Visible());
    EXPECT_TRUE(W().Chart4->Visible());
    EXPECT_EQ(TitleOf(W().Chart2), "X_Rm Chart: X Chart");
    EXPECT_EQ(TitleOf(W().Chart4), "X_Rm Chart: R Chart");
    // The lower labels have the blank line after them here.
    for (const LimitLine& line : {LimitLine{W().CLXChartShape1, {"  ", "CLX:74.001"}, 74.001},
                                  LimitLine{W().UCLXChartShape1, {"  ", "UCLX:74.015"}, 74.015},
                                  LimitLine{W().LCLXChartShape1, {"LCLX:73.987", "  "}, 73.987},
                                  LimitLine{W().CLRChartShape1, {"  ", "CLR:0.011"}, 0.011},
                                  LimitLine{W().UCLRChartShape1, {"  ", "UCLR:0.023"}, 0.023},
                                  LimitLine{W().LCLRChartShape1, {"LCLR:0.000", "  "}, 0.0}})
        ExpectLimitLine(line, 1, 124);
}

TEST_F(SpcCharts, SelectingLeavesTheOperatorsDigitsAndUsesThem)
{
    // One digit more than the fixture's format tells apart code that reads the operator's format
    // from code with three digits built in.
    VmMessage->DroFormat = "0.0000";
    AddAndSelect(PistonItem());
    // The format belongs to the whole program, so a selection must leave it as it was.
    EXPECT_EQ(VmMessage->DroFormat, "0.0000");
    EXPECT_EQ(Lines(W().UCLXChartShape), (std::vector<std::string>{"  ", "UCLX:74.0146"}));
    // Height and label round alike: with four digits the line lies at 74.0146, with three at
    // 74.015. The axis labels keep their three digits in both cases.
    EXPECT_DOUBLE_EQ(W().UCLXChartShape->Y0(), 74.0146);
    for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4})
        EXPECT_EQ(chart->LeftAxis()->AxisValuesFormat(), "0.000") << chart->Name().c_str();
    // The rounding goes by the current format: 0.02324 becomes 0.0232 with four digits, and 74.6
    // becomes 75 with none.
    EXPECT_EQ(W().RoundToDisplay(0.02324), 0.0232);
    VmMessage->DroFormat = "0";
    EXPECT_EQ(W().RoundToDisplay(74.6), 75.0);
}

// --- The fill's edge cases -----------------------------------------------

struct FillCase {
    // Size is the subgroup size and Values the number of measured values, so Values / Size,
    // rounded down, gives the complete subgroups. ActiveShapes counts the lines on all four
    // charts, hidden ones included.
    const char* Name;
    int Size;
    int Values;
    bool Individuals;  // X-Rm pressed after the selection
    std::vector<double> SubgroupXs;
    std::vector<double> IndividualXs;
    int ActiveShapes;
};

// GoogleTest finds this function by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.Name; }

class SpcChartFill : public SpcCharts, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SpcChartFill, SeriesAndLimitLines)
{
    const FillCase& c = GetParam();
    // The item starts from an empty window each time, so the points and lines come from this one
    // fill.
    AddAndSelect(Item(c.Size, 10.0, 10.02, 9.98, Wobble(c.Values)));
    if (c.Individuals) Press(W().SpcXRmSBtn);
    EXPECT_EQ(Xs(W().XSeriesX_R), c.SubgroupXs);
    EXPECT_EQ(Xs(W().RSeriesX_S), c.SubgroupXs);
    EXPECT_EQ(Xs(W().XSeriesX_Rm), c.IndividualXs);
    EXPECT_EQ(Xs(W().RSeriesX_Rm), c.IndividualXs);
    EXPECT_EQ(ActiveShapes(), c.ActiveShapes);
}

// Ten values in fives give subgroups 0 and 1 and individuals 1 to 9. X-Rm then adds its six lines
// while the first six stay active, which makes 12. Three values of a subgroup of five complete
// nothing: no line is drawn, and the individuals start at 0 instead of 1. Five values in threes
// give one subgroup, whose six lines appear already, and the two open values still get their
// individuals points.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpcChartFill,
    ::testing::Values(FillCase{"TwoSubgroups", 5, 10, false, {0, 1}, Span(1, 9), 6},
                      FillCase{"TwoSubgroupsXRm", 5, 10, true, {0, 1}, Span(1, 9), 12},
                      FillCase{"ThreeOpenValues", 5, 3, false, {}, {0, 1, 2}, 0},
                      FillCase{"OneOpenValueXRm", 5, 1, true, {}, {0}, 0},
                      FillCase{"SizeOne", 1, 4, false, {0, 1, 2, 3}, {1, 2, 3}, 6},
                      FillCase{"OneSubgroupAndTwoOpen", 3, 5, false, {0}, {1, 2, 3, 4}, 6}));

// Lines of the first 21 subgroups run to the end of the bottom axis, later
// ones end at the last subgroup. The axis is set wider than the points so
// that the two ends differ.
TEST_F(SpcCharts, LimitLinesEndAtTheAxisUpToTwentyOneSubgroups)
{
    struct Case {
        int Subgroups;
        double End;
    };
    // 21 subgroups end at index 20, yet their lines reach the axis end at 30. With 22 the lines
    // stop at index 21 although the axis goes on.
    for (const Case& c : {Case{21, 30.0}, Case{22, 21.0}}) {
        SCOPED_TRACE(c.Subgroups);
        // Without the clear the second item would join the first in the list instead of taking its
        // place.
        W().Items.clear();
        AddAndSelect(Item(5, 10.0, 10.02, 9.98, Wobble(5 * c.Subgroups)));
        EXPECT_EQ(W().LastSubgroup, c.Subgroups - 1);
        EXPECT_DOUBLE_EQ(W().UCLXChartShape->X1(), c.Subgroups - 1.0);  // the axis spans the points
        // The axes are widened after the selection, and the button then redraws the lines against
        // the new range. Before that, axis end and last subgroup are the same number and the two
        // rules could not be told apart.
        W().Chart1->BottomAxis()->SetMinMax(0, 30);
        W().Chart3->BottomAxis()->SetMinMax(0, 30);
        Press(W().SpcXmRSBtn);
        for (TChartShape* s : {W().CLXChartShape, W().UCLXChartShape, W().LCLXChartShape, W().CLRChartShape})
            EXPECT_DOUBLE_EQ(s->X1(), c.End) << s->Name().c_str();
    }
}

// With a single subgroup a kind button leaves the lines of the last fill.
TEST_F(SpcCharts, KindButtonRedrawsLinesFromTwoSubgroupsOn)
{
    AddAndSelect(Item(5, 10.0, 10.02, 9.98, Wobble(5)));
    // Keeps the label drawn by the selection, to compare it after the button.
    const std::vector<std::string> xr = Lines(W().UCLXChartShape);
    Press(W().SpcXmRSBtn);
    EXPECT_EQ(Lines(W().UCLXChartShape), xr);

    W().Items.clear();
    AddAndSelect(Item(5, 10.0, 10.02, 9.98, Wobble(10)));
    Press(W().SpcXmRSBtn);
    // The limits come from the last complete subgroup, index 1 of two, because each subgroup
    // carries the limits reached up to it.
    const TSpcLimits& median = W().Items[0].Subgroups[1].LimitsXmR;
    EXPECT_EQ(Lines(W().UCLXChartShape).back(), ("UCLX:" + FormatFloat("0.000", median.UCLX)).c_str());
    EXPECT_TRUE(W().XSeriesXm_R->Active());
    EXPECT_EQ(TitleOf(W().Chart1), "Xm_R Chart: X Chart");
}

// The fixture's window starts with an empty item list, so there is no item a button could draw.
// Title, active series and visible chart all have to stay as at start-up.
TEST_F(SpcCharts, KindButtonsDoNothingWithoutItems)
{
    for (TSpeedButton* b : {W().SpcXmRSBtn, W().SpcXSSBtn, W().SpcXRmSBtn}) {
        Press(b);
        EXPECT_EQ(TitleOf(W().Chart1), "X_R Chart: X Chart");
        EXPECT_TRUE(W().XSeriesX_R->Active());
        EXPECT_FALSE(W().XSeriesXm_R->Active());
        EXPECT_TRUE(W().Chart1->Visible());
    }
}

TEST_F(SpcCharts, FullViewFitsTheBottomAxesToTheMainSeries)
{
    // 17 values in fives make three complete subgroups, 0 to 2, and leave two open values. The
    // individuals cover all 17 and so run from 1 to 16.
    AddAndSelect(Item(5, 10.0, 10.02, 9.98, Wobble(17)));
    W().XFullView1->Click();
    struct Bounds {
        TChart* Chart;
        double Min, Max;
    };
    for (const Bounds& b : {Bounds{W().Chart1, 0, 2}, Bounds{W().Chart2, 1, 16}, Bounds{W().Chart3, 0, 2},
                            Bounds{W().Chart4, 1, 16}}) {
        SCOPED_TRACE(b.Chart->Name().c_str());
        EXPECT_FALSE(b.Chart->BottomAxis()->Automatic());
        EXPECT_DOUBLE_EQ(b.Chart->BottomAxis()->Minimum(), b.Min);
        EXPECT_DOUBLE_EQ(b.Chart->BottomAxis()->Maximum(), b.Max);
        // Only the bottom axis gets fixed bounds; the left one keeps fitting itself to the values.
        EXPECT_TRUE(b.Chart->LeftAxis()->Automatic());
    }
}

TEST_F(SpcCharts, FullViewNeedsACompleteSubgroup)
{
    // Four values of a subgroup of five leave the main series without a point, so there are no
    // bounds to fit and the axes stay automatic.
    AddAndSelect(Item(5, 10.0, 10.02, 9.98, Wobble(4)));
    W().XFullView1Click(W().XFullView1);
    for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4})
        EXPECT_TRUE(chart->BottomAxis()->Automatic()) << chart->Name().c_str();
}

TEST_F(SpcCharts, PopupMenuSwitchesTheFourChartsBetween3DAnd2D)
{
    ASSERT_EQ(W().XPopupMenu->Items()->Count(), 4);
    W().X3DView1->Click();
    for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4}) EXPECT_TRUE(chart->View3D());
    // The menu belongs to the four control charts, so the histogram must not follow it.
    EXPECT_FALSE(W().Chart5->View3D());
    W().X2DView1->Click();
    for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4}) EXPECT_FALSE(chart->View3D());
    // A selection brings the flat view back.
    W().X3DView1Click(nullptr);
    AddAndSelect(PistonItem());
    for (TChart* chart : {W().Chart1, W().Chart2, W().Chart3, W().Chart4}) {
        EXPECT_FALSE(chart->View3D());
        EXPECT_TRUE(chart->AnimatedZoom());
    }
    for (TLineSeries* s : {W().XSeriesX_R, W().XSeriesX_Rm, W().RSeriesX_S}) EXPECT_EQ(s->Cursor(), crHandPoint);
}

TEST_F(SpcCharts, ASelectionPressesXRAndStartsTheLinesAfresh)
{
    AddAndSelect(PistonItem());
    Press(W().SpcXRmSBtn);
    // Pressing X-Rm after a selection leaves the six subgroup lines active behind the hidden
    // charts, so there are twelve lines for the next selection to take down.
    EXPECT_EQ(ActiveShapes(), 12);
    // An item without a complete subgroup: no line of the last one stays.
    AddAndSelect(Item(5, 10.0, 10.02, 9.98, Wobble(3)));
    // The button states, the visible chart and the lines must all return to X-R together, even
    // though this item has nothing to draw.
    EXPECT_TRUE(W().SpcXRSBtn->Down());
    EXPECT_FALSE(W().SpcXRmSBtn->Down());
    EXPECT_TRUE(W().Chart1->Visible());
    EXPECT_EQ(ActiveShapes(), 0);
    EXPECT_EQ(W().XSeriesX_R->Count(), 0);
}

// --- The chart picture ---------------------------------------------------

class SpcChartPicture : public SpcCharts {
protected:
    // The pixels of the picture file against the chart's own drawing into the
    // same rectangle; the number of pixels that differ.
    static int Differences(const BmpImage& file, TChart* chart, const TRect& rect)
    {
        // The chart draws into a bitmap as large as the file, so one pair of coordinates serves
        // both pictures. The right and bottom edges of the rectangle are not compared.
        TBitmap own;
        own.SetSize(file.Width, file.Height);
        chart->Draw(own.Canvas(), rect);
        int differ = 0;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            const uint8_t* row = file.Row(y);
            for (int x = rect.Left; x < rect.Right; ++x) {
                // Three bytes a pixel holds only for a 24-bit picture. The file stores blue first
                // and TColor keeps red lowest, so the bytes FF 80 00 become 0xFF8000.
                const uint8_t* p = row + 3 * x;
                const TColor color = static_cast<TColor>(p[2] | (p[1] << 8) | (p[0] << 16));
                if (color != own.Canvas()->Pixels(x, y)) ++differ;
            }
        }
        return differ;
    }
    // Row y is compared with row y + height + 1, so the picture needs at least 2 * height + 1
    // rows. For 204 the last pair is 203 and 408, which fits in 410 rows.
    static int RowsThatDiffer(const BmpImage& file, int height)
    {
        int rows = 0;
        for (int y = 0; y < height; ++y)
            if (!std::equal(file.Row(y), file.Row(y) + file.RowBytes(), file.Row(y + height + 1))) ++rows;
        return rows;
    }
    // An ASSERT cannot be used in a function that returns a value. A failed read is only recorded
    // here, and the callers check the picture's size before they touch its pixels.
    BmpImage Saved()
    {
        W().SaveChartBitmap();
        BmpImage image;
        std::string error;
        EXPECT_TRUE(ReadBmpFile(W().ChartFile.c_str(), image, &error)) << error;
        return image;
    }
};

TEST_F(SpcChartPicture, XChartOverRChartAsWideAsTheChartsAndTwiceAsHigh)
{
    AddAndSelect(PistonItem());
    EXPECT_EQ(std::string(W().ChartFile.c_str()), folder_ / "Chart.bmp");
    // Saving must replace a file that is already there, and the old text could not be read as a
    // bitmap.
    TempFolder::Write(folder_ / "Chart.bmp", "an older picture");
    const BmpImage image = Saved();
    ASSERT_EQ(image.BitCount, 24);
    ASSERT_EQ(image.Width, 781);
    // Two charts of 205 rows each make 410.
    ASSERT_EQ(image.Height, 410);
    EXPECT_EQ(Differences(image, W().Chart1, TRect(0, 0, 781, 205)), 0);
    // The second drawing starts at row 206, so row 205 between the two areas is left out of the
    // comparison.
    EXPECT_EQ(Differences(image, W().Chart3, TRect(0, 206, 781, 410)), 0);
    // The two halves are two different charts.
    EXPECT_GT(RowsThatDiffer(image, 204), 20);
    // A comparison with the wrong chart must find differences, or the zeros above would prove
    // nothing.
    EXPECT_GT(Differences(image, W().Chart2, TRect(0, 0, 781, 205)), 0);
}

TEST_F(SpcChartPicture, IndividualsChartsWhileXRmIsDown)
{
    AddAndSelect(PistonItem());
    // The picture follows the button that is down: with X-Rm it takes Chart2 and Chart4 in the
    // same layout.
    Press(W().SpcXRmSBtn);
    const BmpImage image = Saved();
    ASSERT_EQ(image.Width, 781);
    ASSERT_EQ(image.Height, 410);
    EXPECT_EQ(Differences(image, W().Chart2, TRect(0, 0, 781, 205)), 0);
    EXPECT_EQ(Differences(image, W().Chart4, TRect(0, 206, 781, 410)), 0);
    // Chart1 still holds its points while hidden, so this makes sure that it was not the one
    // drawn.
    EXPECT_GT(Differences(image, W().Chart1, TRect(0, 0, 781, 205)), 0);
}

TEST_F(SpcChartPicture, AFolderInThePictureFilesPlaceRaisesTheFileError)
{
    AddAndSelect(PistonItem());
    // A folder of that name keeps the file from being created. The error must reach the caller,
    // and the folder must still be there afterwards.
    std::filesystem::create_directory(folder_ / "Chart.bmp");
    EXPECT_THROW(W().SaveChartBitmap(), EFCreateError);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Chart.bmp"));
}

}  // namespace
