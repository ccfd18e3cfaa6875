// The SPC window's control charts: the five charts on the graph sheet with
// their series and limit lines, the chart kinds, the views and the chart
// picture. Only the charts themselves are made so far; filling them follows.
#include "spc/SpcFm.h"

#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

namespace {

constexpr int ChartWidth = 781;
constexpr int ChartHeight = 205;
constexpr int LowerChartTop = 210;

TChart* MakeChart(TSpcFm* form, const char* name, int top, int height)
{
    auto* chart = new TChart(form, form->GraphTbSht);
    chart->SetName(name);
    chart->SetBounds(0, top, ChartWidth, height);
    return chart;
}

template <class Series>
Series* MakeSeries(TSpcFm* form, TChart* chart, const char* name)
{
    auto* series = new Series(form);
    series->SetName(name);
    series->SetParentChart(chart);
    return series;
}

}  // namespace

void TSpcFm::BuildCharts()
{
    Chart1 = MakeChart(this, "Chart1", 0, ChartHeight);
    Chart2 = MakeChart(this, "Chart2", 0, ChartHeight);
    Chart3 = MakeChart(this, "Chart3", LowerChartTop, ChartHeight);
    Chart4 = MakeChart(this, "Chart4", LowerChartTop, ChartHeight);
    Chart5 = MakeChart(this, "Chart5", 0, LowerChartTop + ChartHeight);
    Chart5->SetVisible(false);

    XSeriesX_R = MakeSeries<TLineSeries>(this, Chart1, "XSeriesX_R");
    XSeriesXm_R = MakeSeries<TLineSeries>(this, Chart1, "XSeriesXm_R");
    XSeriesX_S = MakeSeries<TLineSeries>(this, Chart1, "XSeriesX_S");
    CLXChartShape = MakeSeries<TChartShape>(this, Chart1, "CLXChartShape");
    UCLXChartShape = MakeSeries<TChartShape>(this, Chart1, "UCLXChartShape");
    LCLXChartShape = MakeSeries<TChartShape>(this, Chart1, "LCLXChartShape");
    XSeriesX_Rm = MakeSeries<TLineSeries>(this, Chart2, "XSeriesX_Rm");
    CLXChartShape1 = MakeSeries<TChartShape>(this, Chart2, "CLXChartShape1");
    UCLXChartShape1 = MakeSeries<TChartShape>(this, Chart2, "UCLXChartShape1");
    LCLXChartShape1 = MakeSeries<TChartShape>(this, Chart2, "LCLXChartShape1");
    RSeriesX_R = MakeSeries<TLineSeries>(this, Chart3, "RSeriesX_R");
    RSeriesXm_R = MakeSeries<TLineSeries>(this, Chart3, "RSeriesXm_R");
    RSeriesX_S = MakeSeries<TLineSeries>(this, Chart3, "RSeriesX_S");
    CLRChartShape = MakeSeries<TChartShape>(this, Chart3, "CLRChartShape");
    UCLRChartShape = MakeSeries<TChartShape>(this, Chart3, "UCLRChartShape");
    LCLRChartShape = MakeSeries<TChartShape>(this, Chart3, "LCLRChartShape");
    RSeriesX_Rm = MakeSeries<TLineSeries>(this, Chart4, "RSeriesX_Rm");
    CLRChartShape1 = MakeSeries<TChartShape>(this, Chart4, "CLRChartShape1");
    UCLRChartShape1 = MakeSeries<TChartShape>(this, Chart4, "UCLRChartShape1");
    LCLRChartShape1 = MakeSeries<TChartShape>(this, Chart4, "LCLRChartShape1");
    Series1 = MakeSeries<TBarSeries>(this, Chart5, "Series1");
    Series2 = MakeSeries<TFastLineSeries>(this, Chart5, "Series2");
}

void TSpcFm::InitCharts() {}

void TSpcFm::FillSeries(const TSpcStatistic&) {}

void TSpcFm::DrawXLimits(int) {}

void TSpcFm::DrawRLimits(int) {}

void TSpcFm::SetAxesAutomatic() {}

double TSpcFm::RoundToDisplay(double value) { return StrToFloat(FormatFloat(VmMessage->DroFormat, value)); }

void TSpcFm::SpcXRSBtnClick(TObject*) {}

void TSpcFm::SpcXmRSBtnClick(TObject*) {}

void TSpcFm::SpcXSSBtnClick(TObject*) {}

void TSpcFm::SpcXRmSBtnClick(TObject*) {}

void TSpcFm::XFullView1Click(TObject*) {}

void TSpcFm::X3DView1Click(TObject*) {}

void TSpcFm::X2DView1Click(TObject*) {}

void TSpcFm::Chart1ClickSeries(TChart*, TChartSeries*, int, TMouseButton, TShiftState, int, int) {}

void TSpcFm::Chart2ClickSeries(TChart*, TChartSeries*, int, TMouseButton, TShiftState, int, int) {}

void TSpcFm::SaveChartBitmap() {}
