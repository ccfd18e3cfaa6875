// The control charts of the SPC window: the five charts of the graph sheet
// with their series and limit lines, their filling from the selected item,
// the chart-kind buttons, the pop-up views and the chart picture.
//
// Two chart pairs lie on the sheet, each pair stacked at one place: Chart1
// (the X chart of X-R, Xm-R and X-S) over Chart2 (the X chart of X-Rm), and
// below them Chart3 (the R or S chart) over Chart4 (the moving range chart).
// The kind buttons show one chart of each pair; the histogram (Chart5)
// covers both places.
#include "spc/SpcFm.h"

#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <array>
#include <utility>

namespace {

// Colours, blue in the high byte.
constexpr TColor DarkBlueGreen = 0x804000;  // red 0, green 64, blue 128
constexpr TColor Orange = 0x0080FF;         // red 255, green 128, blue 0
constexpr TColor GreyTeal = 0x808040;       // red 64, green 128, blue 128
constexpr TColor BrightGreen = 0x40FF00;    // red 0, green 255, blue 64
constexpr TColor HistogramGradientEnd = 16744576;

// The places on the graph sheet: the lower pair stands a little below the
// upper one, the histogram covers both places.
constexpr int ChartWidth = 781;
constexpr int ChartHeight = 205;
constexpr int LowerChartTop = 210;
constexpr int HistogramHeight = LowerChartTop + ChartHeight;

// The left axes label their values in this pattern; the position display's
// own pattern (DroFormat) is the operator's and is not touched here.
const char* const AxisValueFormat = "0.000";

// A line of two blanks keeps a label's text off its line.
const char* const LabelSpacer = "  ";

// Subgroup indices up to this one draw the limit lines to the end of the
// bottom axis; beyond it to the last point.
constexpr int LimitLinesToAxisEnd = 20;

void SetTitle(TChart* chart, const AnsiString& title)
{
    chart->Title()->Text()->Clear();
    chart->Title()->Text()->Add(title);
    chart->Changed();
}

// The settings the four control charts share.
void SetUpControlChart(TChart* chart, TPopupMenu* menu)
{
    chart->BackWall()->Brush()->SetStyle(bsClear);
    chart->BottomAxis()->Grid()->SetColor(clBtnFace);
    chart->LeftAxis()->Grid()->SetColor(clBtnFace);
    chart->Legend()->SetVisible(false);
    chart->SetView3D(false);
    chart->SetBorderStyle(bsSingle);
    chart->SetAllowZoom(false);
    chart->SetPopupMenu(menu);
}

TChart* MakeChart(TComponent* owner, TWinControl* sheet, const char* name, int top, int height)
{
    auto* chart = new TChart(owner, sheet);
    chart->SetName(name);
    chart->SetBounds(0, top, ChartWidth, height);
    return chart;
}

// A line series with a circle at each point.
TLineSeries* MakeLineSeries(TComponent* owner, TChart* chart, const char* name, TColor color, int pointSize,
                            bool active)
{
    auto* series = new TLineSeries(owner);
    series->SetName(name);
    series->SetParentChart(chart);
    series->SetSeriesColor(color);
    series->Pointer()->SetVisible(true);
    series->Pointer()->SetStyle(psCircle);
    series->Pointer()->SetHorizSize(pointSize);
    series->Pointer()->SetVertSize(pointSize);
    series->SetActive(active);
    return series;
}

// A limit line: a horizontal line with its label in Arial bold blue at its
// right end; it shows once a fill has placed it.
TChartShape* MakeLimitShape(TComponent* owner, TChart* chart, const char* name, const TColor* penColor,
                            TPenStyle penStyle)
{
    auto* shape = new TChartShape(owner);
    shape->SetName(name);
    shape->SetParentChart(chart);
    shape->SetStyle(chasHorizLine);
    if (penColor)
        shape->Pen()->SetColor(*penColor);
    shape->Pen()->SetStyle(penStyle);
    shape->Font()->SetName("Arial");
    shape->Font()->SetStyle(TFontStyles() << fsBold);
    shape->Font()->SetColor(clBlue);
    shape->Font()->SetHeight(-11);
    shape->SetAlignment(taRightJustify);
    shape->SetActive(false);
    return shape;
}

// Places a limit line across the series' points at the limit's height and
// labels it. Lines of early subgroups run to the end of the bottom axis,
// later ones to the last point.
void PlaceLimit(TChartShape* shape, const TChartSeries* series, int last, double height,
                const AnsiString& label, double limit, bool spacerBefore, bool spacerAfter)
{
    TChart* chart = shape->ParentChart();
    shape->SetActive(true);
    shape->SetX0(series->FirstXValue());
    shape->SetX1(last <= LimitLinesToAxisEnd && chart ? chart->BottomAxis()->Maximum() : series->MaxXValue());
    shape->SetY0(height);
    shape->SetY1(height);
    TStringList* text = shape->Text();
    text->Clear();
    if (spacerBefore)
        text->Add(LabelSpacer);
    text->Add(label + FormatFloat(VmMessage->DroFormat, limit));
    if (spacerAfter)
        text->Add(LabelSpacer);
    if (chart)
        chart->Changed();
}

std::array<TChart*, 4> ControlCharts(const TSpcFm& w) { return {w.Chart1, w.Chart2, w.Chart3, w.Chart4}; }

std::array<TChartSeries*, 8> ControlSeries(const TSpcFm& w)
{
    return {w.XSeriesX_R, w.XSeriesXm_R, w.XSeriesX_S, w.XSeriesX_Rm,
            w.RSeriesX_R, w.RSeriesXm_R, w.RSeriesX_S, w.RSeriesX_Rm};
}

std::array<TChartShape*, 12> LimitShapes(const TSpcFm& w)
{
    return {w.CLXChartShape,  w.UCLXChartShape,  w.LCLXChartShape,  w.CLXChartShape1,
            w.UCLXChartShape1, w.LCLXChartShape1, w.CLRChartShape,  w.UCLRChartShape,
            w.LCLRChartShape,  w.CLRChartShape1,  w.UCLRChartShape1, w.LCLRChartShape1};
}

// Subgroup `last` of the current item; nullptr when there is none.
const TSpcBasicStatistic* CurrentSubgroup(const TSpcFm& w, int last)
{
    if (w.CurrentItem < 0 || w.CurrentItem >= static_cast<int>(w.Items.size()))
        return nullptr;
    const TSpcStatistic& item = w.Items[static_cast<size_t>(w.CurrentItem)];
    if (last < 0 || last >= static_cast<int>(item.Subgroups.size()) || item.SubgroupSize < 1 ||
        item.SubgroupSize > SpcMaxSubgroupSize)
        return nullptr;
    return &item.Subgroups[static_cast<size_t>(last)];
}

// The limits the shown charts take from a subgroup: the running individuals
// limits of its last value position while X-Rm is down, else those of the
// pressed subgroup kind.
const TSpcLimits& ShownLimits(const TSpcFm& w, const TSpcBasicStatistic& group)
{
    if (w.SpcXRmSBtn->Down())
        return group.PointLimits[static_cast<size_t>(w.Items[static_cast<size_t>(w.CurrentItem)].SubgroupSize - 1)];
    if (w.SpcXmRSBtn->Down())
        return group.LimitsXmR;
    if (w.SpcXSSBtn->Down())
        return group.LimitsXS;
    return group.LimitsXR;
}

// The three limit lines of one chart: centre, upper, lower.
struct TLimitLines {
    TChartShape* Center;
    TChartShape* Upper;
    TChartShape* Lower;
};

// Places the three lines of the shown X chart (or R chart) for subgroup
// `last`: labels such as "CLX:" and the limits CL, UCL, LCL in that order.
void DrawLimits(TSpcFm& w, int last, const TLimitLines& lines, const TChartSeries* series,
                const std::array<const char*, 3>& labels, const std::array<double, 3>& limits)
{
    // In the individuals charts the lower label has a blank line after it.
    const bool individuals = w.SpcXRmSBtn->Down();
    PlaceLimit(lines.Center, series, last, w.RoundToDisplay(limits[0]), labels[0], limits[0], true, false);
    PlaceLimit(lines.Upper, series, last, w.RoundToDisplay(limits[1]), labels[1], limits[1], true, false);
    PlaceLimit(lines.Lower, series, last, w.RoundToDisplay(limits[2]), labels[2], limits[2], false, individuals);
}

// A subgroup kind shown: its titles, Chart1 and Chart3 over the individuals
// charts, its two series alone active, the statistics grid for the kind and,
// from two subgroups on, the kind's limit lines.
void ShowSubgroupKind(TSpcFm& w, const char* xTitle, const char* rTitle, TLineSeries* xSeries,
                      TLineSeries* rSeries)
{
    if (w.Items.empty())
        return;
    SetTitle(w.Chart1, xTitle);
    SetTitle(w.Chart3, rTitle);
    w.Chart1->SetVisible(true);
    w.Chart3->SetVisible(true);
    w.Chart5->SetVisible(false);
    for (TChartSeries* series : ControlSeries(w))
        series->SetActive(false);
    xSeries->SetActive(true);
    rSeries->SetActive(true);
    w.FillStatistics(w.CurrentItem);
    if (w.LastSubgroup > 0) {
        w.DrawXLimits(w.LastSubgroup);
        w.DrawRLimits(w.LastSubgroup);
    }
}

}  // namespace

void TSpcFm::BuildCharts()
{
    // Each pair has its subgroup chart on top; the histogram lies over all.
    Chart2 = MakeChart(this, GraphTbSht, "Chart2", 0, ChartHeight);
    Chart4 = MakeChart(this, GraphTbSht, "Chart4", LowerChartTop, ChartHeight);
    Chart1 = MakeChart(this, GraphTbSht, "Chart1", 0, ChartHeight);
    Chart3 = MakeChart(this, GraphTbSht, "Chart3", LowerChartTop, ChartHeight);
    Chart5 = MakeChart(this, GraphTbSht, "Chart5", 0, HistogramHeight);
    Chart1->BringToFront();
    Chart3->BringToFront();
    Chart5->BringToFront();

    for (TChart* chart : ControlCharts(*this))
        SetUpControlChart(chart, XPopupMenu);
    SetTitle(Chart1, "X_R Chart: X Chart");
    SetTitle(Chart2, "X_Rm Chart: X Chart");
    SetTitle(Chart3, "X_R Chart: R Chart");
    SetTitle(Chart4, "X_Rm Chart: R Chart");

    // The kinds not pressed at the start have their series inactive.
    const struct {
        TLineSeries* TSpcFm::*Series;
        const char* Name;
        TChart* Chart;
        TColor Color;
        int PointSize;
        bool Active;
    } series[] = {
        {&TSpcFm::XSeriesX_R, "XSeriesX_R", Chart1, clRed, 3, true},
        {&TSpcFm::XSeriesXm_R, "XSeriesXm_R", Chart1, DarkBlueGreen, 3, false},
        {&TSpcFm::XSeriesX_S, "XSeriesX_S", Chart1, Orange, 3, false},
        {&TSpcFm::XSeriesX_Rm, "XSeriesX_Rm", Chart2, clFuchsia, 2, true},
        {&TSpcFm::RSeriesX_R, "RSeriesX_R", Chart3, clRed, 3, true},
        {&TSpcFm::RSeriesXm_R, "RSeriesXm_R", Chart3, DarkBlueGreen, 3, false},
        {&TSpcFm::RSeriesX_S, "RSeriesX_S", Chart3, Orange, 3, false},
        {&TSpcFm::RSeriesX_Rm, "RSeriesX_Rm", Chart4, clFuchsia, 2, true},
    };
    for (const auto& row : series)
        this->*row.Series = MakeLineSeries(this, row.Chart, row.Name, row.Color, row.PointSize, row.Active);

    // The subgroup charts' lines are dash-dot-dot, the individuals charts'
    // dash-dot; the individuals charts' centre lines keep the default pen.
    const struct {
        TChartShape* TSpcFm::*Shape;
        const char* Name;
        TChart* Chart;
        bool OwnColor;
        TColor Color;
        TPenStyle Style;
    } shapes[] = {
        {&TSpcFm::CLXChartShape, "CLXChartShape", Chart1, true, clRed, psDashDotDot},
        {&TSpcFm::UCLXChartShape, "UCLXChartShape", Chart1, true, clLime, psDashDotDot},
        {&TSpcFm::LCLXChartShape, "LCLXChartShape", Chart1, true, clLime, psDashDotDot},
        {&TSpcFm::CLXChartShape1, "CLXChartShape1", Chart2, false, 0, psDashDot},
        {&TSpcFm::UCLXChartShape1, "UCLXChartShape1", Chart2, true, BrightGreen, psDashDot},
        {&TSpcFm::LCLXChartShape1, "LCLXChartShape1", Chart2, true, BrightGreen, psDashDot},
        {&TSpcFm::CLRChartShape, "CLRChartShape", Chart3, true, GreyTeal, psDashDotDot},
        {&TSpcFm::UCLRChartShape, "UCLRChartShape", Chart3, true, clLime, psDashDotDot},
        {&TSpcFm::LCLRChartShape, "LCLRChartShape", Chart3, true, clLime, psDashDotDot},
        {&TSpcFm::CLRChartShape1, "CLRChartShape1", Chart4, false, 0, psDashDot},
        {&TSpcFm::UCLRChartShape1, "UCLRChartShape1", Chart4, true, BrightGreen, psDashDot},
        {&TSpcFm::LCLRChartShape1, "LCLRChartShape1", Chart4, true, BrightGreen, psDashDot},
    };
    for (const auto& row : shapes)
        this->*row.Shape = MakeLimitShape(this, row.Chart, row.Name, row.OwnColor ? &row.Color : nullptr, row.Style);

    // The histogram: bars in a colour each, joined by a thick red line; it
    // shows only while its button is down.
    SetTitle(Chart5, "Histogram");
    Chart5->Gradient()->SetVisible(true);
    Chart5->Gradient()->SetEndColor(HistogramGradientEnd);
    Chart5->LeftAxis()->SetIncrement(10);
    Chart5->Legend()->SetVisible(true);
    Chart5->Legend()->SetLegendStyle(lsValues);
    Chart5->BackWall()->SetColor(clWhite);
    Chart5->BackWall()->Brush()->SetStyle(bsClear);
    Chart5->SetVisible(false);
    Series1 = new TBarSeries(this);
    Series1->SetName("Series1");
    Series1->SetParentChart(Chart5);
    Series1->SetTitle("HistogramSeries");
    Series1->SetColorEachPoint(true);
    Series1->Marks()->SetVisible(true);
    Series1->Marks()->SetStyle(smsLabelPercent);
    Series1->SetSeriesColor(clRed);
    Series1->SetBarWidthPercent(80);
    Series1->SetHorizAxis(aBothHorizAxis);
    Series1->SetVertAxis(aBothVertAxis);
    Series1->XValues()->SetOrder(loAscending);
    Series2 = new TFastLineSeries(this);
    Series2->SetName("Series2");
    Series2->SetParentChart(Chart5);
    Series2->SetSeriesColor(clRed);
    Series2->LinePen()->SetWidth(5);
    Series2->Marks()->SetVisible(false);
}

void TSpcFm::InitCharts()
{
    SpcXRSBtn->SetDown(true);
    SpcXRSBtnClick(SpcXRSBtn);
    for (TChartSeries* series : ControlSeries(*this))
        series->Clear();
    SetAxesAutomatic();
    for (TChartSeries* series : ControlSeries(*this))
        series->SetCursor(crHandPoint);
    Chart1->SetVisible(true);
    Chart3->SetVisible(true);
    SetTitle(Chart1, "X_R Chart: X Chart");
    SetTitle(Chart3, "X_R Chart: R Chart");
    for (TChart* chart : ControlCharts(*this)) {
        chart->SetAnimatedZoom(true);
        chart->SetView3D(false);
    }
}

void TSpcFm::FillSeries(const TSpcStatistic& item)
{
    for (TChartSeries* series : ControlSeries(*this))
        series->Clear();
    PointCounter = 0;
    LastSubgroup = 0;
    const int n = item.SubgroupSize;
    if (n < 1 || n > SpcMaxSubgroupSize)
        return;
    const int subgroups = static_cast<int>(item.Subgroups.size());
    for (int k = 0; k < subgroups; ++k) {
        const TSpcBasicStatistic& group = item.Subgroups[static_cast<size_t>(k)];
        // The very first value has no moving range and is not drawn.
        for (int j = 0; j < n; ++j) {
            if (PointCounter != 0) {
                XSeriesX_Rm->AddXY(PointCounter, group.PointLimits[static_cast<size_t>(j)].CLX);
                RSeriesX_Rm->AddXY(PointCounter, group.MovingRanges[static_cast<size_t>(j)]);
            }
            ++PointCounter;
        }
        LastSubgroup = k;
        XSeriesX_R->AddXY(k, group.Mean);
        XSeriesXm_R->AddXY(k, group.Median);
        XSeriesX_S->AddXY(k, group.Mean);
        RSeriesX_R->AddXY(k, group.Range);
        RSeriesXm_R->AddXY(k, group.Range);
        RSeriesX_S->AddXY(k, group.StdDev);
    }
    if (subgroups > 0) {
        if (LastSubgroup > LimitLinesToAxisEnd) {
            for (TChart* chart : ControlCharts(*this))
                chart->BottomAxis()->SetAutomatic(true);
        } else {
            SetAxesAutomatic();
        }
        DrawXLimits(LastSubgroup);
        DrawRLimits(LastSubgroup);
    }
    const int open = item.ValueCount % n;
    for (int j = 0; j < open; ++j) {
        XSeriesX_Rm->AddXY(PointCounter, item.PointLimits[static_cast<size_t>(j)].CLX);
        RSeriesX_Rm->AddXY(PointCounter, item.MovingRanges[static_cast<size_t>(j)]);
        ++PointCounter;
    }
}

void TSpcFm::DrawXLimits(int last)
{
    const TSpcBasicStatistic* group = CurrentSubgroup(*this, last);
    if (!group)
        return;
    const TSpcLimits& limits = ShownLimits(*this, *group);
    if (SpcXRmSBtn->Down())
        DrawLimits(*this, last, {CLXChartShape1, UCLXChartShape1, LCLXChartShape1}, XSeriesX_Rm,
                   {"CLX:", "UCLX:", "LCLX:"}, {limits.CLX, limits.UCLX, limits.LCLX});
    else
        DrawLimits(*this, last, {CLXChartShape, UCLXChartShape, LCLXChartShape}, XSeriesX_R,
                   {"CLX:", "UCLX:", "LCLX:"}, {limits.CLX, limits.UCLX, limits.LCLX});
}

void TSpcFm::DrawRLimits(int last)
{
    const TSpcBasicStatistic* group = CurrentSubgroup(*this, last);
    if (!group)
        return;
    const TSpcLimits& limits = ShownLimits(*this, *group);
    if (SpcXRmSBtn->Down())
        DrawLimits(*this, last, {CLRChartShape1, UCLRChartShape1, LCLRChartShape1}, RSeriesX_Rm,
                   {"CLR:", "UCLR:", "LCLR:"}, {limits.CLR, limits.UCLR, limits.LCLR});
    else
        DrawLimits(*this, last, {CLRChartShape, UCLRChartShape, LCLRChartShape}, RSeriesX_R,
                   {"CLR:", "UCLR:", "LCLR:"}, {limits.CLR, limits.UCLR, limits.LCLR});
}

void TSpcFm::SetAxesAutomatic()
{
    for (TChart* chart : ControlCharts(*this)) {
        chart->BottomAxis()->SetAutomatic(true);
        chart->LeftAxis()->SetAxisValuesFormat(AxisValueFormat);
    }
    for (TChartShape* shape : LimitShapes(*this))
        shape->SetActive(false);
}

double TSpcFm::RoundToDisplay(double value)
{
    // A text that does not read back (a limit that is no finite number)
    // leaves the value as it is.
    double rounded = 0.0;
    return TryStrToFloat(FormatFloat(VmMessage->DroFormat, value), rounded) ? rounded : value;
}

void TSpcFm::SpcXRSBtnClick(TObject*)
{
    ShowSubgroupKind(*this, "X_R Chart: X Chart", "X_R Chart: R Chart", XSeriesX_R, RSeriesX_R);
}

void TSpcFm::SpcXmRSBtnClick(TObject*)
{
    ShowSubgroupKind(*this, "Xm_R Chart: X Chart", "Xm_R Chart: R Chart", XSeriesXm_R, RSeriesXm_R);
}

void TSpcFm::SpcXSSBtnClick(TObject*)
{
    ShowSubgroupKind(*this, "X_S Chart: X Chart", "X_S Chart: R Chart", XSeriesX_S, RSeriesX_S);
}

void TSpcFm::SpcXRmSBtnClick(TObject*)
{
    if (Items.empty())
        return;
    SetTitle(Chart2, "X_Rm Chart: X Chart");
    SetTitle(Chart4, "X_Rm Chart: R Chart");
    Chart1->SetVisible(false);
    Chart3->SetVisible(false);
    Chart5->SetVisible(false);
    for (TChartSeries* series : ControlSeries(*this))
        series->SetActive(false);
    XSeriesX_Rm->SetActive(true);
    RSeriesX_Rm->SetActive(true);
    FillStatistics(CurrentItem);
    if (CurrentItem >= 0 && CurrentItem < static_cast<int>(Items.size()) &&
        !Items[static_cast<size_t>(CurrentItem)].Subgroups.empty()) {
        DrawXLimits(LastSubgroup);
        DrawRLimits(LastSubgroup);
    }
}

void TSpcFm::XFullView1Click(TObject*)
{
    if (Items.empty() || CurrentItem < 0 || CurrentItem >= static_cast<int>(Items.size()) ||
        Items[static_cast<size_t>(CurrentItem)].Subgroups.empty())
        return;
    const std::array<std::pair<TChart*, TChartSeries*>, 4> mains{
        {{Chart1, XSeriesX_R}, {Chart2, XSeriesX_Rm}, {Chart3, RSeriesX_R}, {Chart4, RSeriesX_Rm}}};
    for (const auto& [chart, series] : mains) {
        chart->BottomAxis()->SetAutomatic(false);
        chart->BottomAxis()->SetMaximum(series->MaxXValue());
        chart->BottomAxis()->SetMinimum(series->FirstXValue());
        chart->LeftAxis()->SetAutomatic(true);
    }
}

void TSpcFm::X3DView1Click(TObject*)
{
    for (TChart* chart : ControlCharts(*this))
        chart->SetView3D(true);
}

void TSpcFm::X2DView1Click(TObject*)
{
    for (TChart* chart : ControlCharts(*this))
        chart->SetView3D(false);
}

void TSpcFm::Chart1ClickSeries(TChart*, TChartSeries*, int, TMouseButton, TShiftState, int, int) {}

void TSpcFm::Chart2ClickSeries(TChart*, TChartSeries*, int, TMouseButton, TShiftState, int, int) {}

void TSpcFm::SaveChartBitmap()
{
    const int width = Chart1->Width();
    const int height = Chart1->Height();
    TChart* upper = SpcXRmSBtn->Down() ? Chart2 : Chart1;
    TChart* lower = SpcXRmSBtn->Down() ? Chart4 : Chart3;
    // The lower chart starts one row below the upper chart's last.
    TBitmap picture;
    picture.SetSize(width, 2 * height);
    upper->Draw(picture.Canvas(), TRect(0, 0, width, height));
    lower->Draw(picture.Canvas(), TRect(0, height + 1, width, 2 * height));
    picture.SaveToFile(ChartFile);
}
