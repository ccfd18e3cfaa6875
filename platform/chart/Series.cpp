/*
 * Keeps the points of a chart's series in parallel lists that share one index, and works out from
 * them the colours, mark texts and axis ranges a picture needs. AddXY finds a point's place from
 * the X values alone and inserts into the other lists at the same index. Changes made here reach
 * the chart through Changed, which does nothing while the series is on none. AxisRange answers for
 * one direction at a time: the base takes the points, bars widen that result, and shapes use their
 * two corners instead.
 */
#include "platform/chart/Series.h"

#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

TColor ChartPaletteColor(int index)
{
    static constexpr TColor palette[] = {clRed,    clGreen, clYellow, clBlue, clWhite,  clGray,
                                         clFuchsia, clTeal, clNavy,   clMaroon, clLime, clOlive,
                                         clPurple, clSilver, clAqua,  clBlack};
    constexpr int n = static_cast<int>(std::size(palette));
    // The second modulo brings negative indexes into range as well: 17 gives 1 (clGreen), and -1
    // gives -1 + 16 = 15 (clBlack).
    return palette[((index % n) + n) % n];
}

double TChartValueList::Value(int index) const
{
    if (index < 0 || index >= Count())
        return 0.0;
    return values_[static_cast<size_t>(index)];
}

double TChartValueList::MinValue() const
{
    return values_.empty() ? 0.0 : *std::min_element(values_.begin(), values_.end());
}

double TChartValueList::MaxValue() const
{
    return values_.empty() ? 0.0 : *std::max_element(values_.begin(), values_.end());
}

double TChartValueList::Total() const
{
    double total = 0;
    for (double v : values_)
        total += v;
    return total;
}

TChartSeries::TChartSeries(TComponent* AOwner) : TComponent(AOwner) {}

TChartSeries::~TChartSeries() { SetParentChart(nullptr); }

void TChartSeries::SetParentChart(TChart* chart)
{
    // Setting the chart the series is already on does nothing, so it is not taken off and added
    // again at the end.
    if (chart == chart_)
        return;
    if (chart_)
        chart_->RemoveSeries(this);
    chart_ = chart;
    if (chart_)
        chart_->AddSeries(this);
}

void TChartSeries::Changed()
{
    if (chart_)
        chart_->Changed();
}

void TChartSeries::SetActive(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    Changed();
}

void TChartSeries::SetTitle(const AnsiString& title)
{
    title_ = title;
    Changed();
}

void TChartSeries::SetSeriesColor(TColor color)
{
    color_ = color;
    Changed();
}

void TChartSeries::SetColorEachPoint(bool on)
{
    colorEachPoint_ = on;
    Changed();
}

void TChartSeries::Clear()
{
    // All four lists are emptied together, since one index must mean the same point in each of
    // them.
    XValues_.values_.clear();
    YValues_.values_.clear();
    labels_.clear();
    colors_.clear();
    Changed();
}

int TChartSeries::AddXY(double x, double y, const AnsiString& label, TColor color)
{
    std::vector<double>& xs = XValues_.values_;
    size_t at = xs.size();
    // The binary search relies on the X values already being in this order; SetOrder does not
    // rearrange points added before it. Equal values keep the order they were added in: with 1, 3,
    // 3, 5 ascending, another 3 goes to index 3. Points behind the new one move up, so indexes
    // returned for them earlier no longer fit.
    if (XValues_.order_ == loAscending)
        at = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    else if (XValues_.order_ == loDescending)
        at = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), x, std::greater<>()) - xs.begin());
    const auto offset = static_cast<std::ptrdiff_t>(at);
    xs.insert(xs.begin() + offset, x);
    YValues_.values_.insert(YValues_.values_.begin() + offset, y);
    // Labels and colours take room only once a point has one of its own:
    // until then every point has the empty label and the series colour.
    if (!labels_.empty() || !label.IsEmpty()) {
        // xs already holds the new point, so size - 1 is the count before it. The resize gives the
        // earlier points empty labels when this is the first label, which makes the insert
        // position valid.
        labels_.resize(xs.size() - 1);
        labels_.insert(labels_.begin() + offset, label);
    }
    if (!colors_.empty() || color != clTeeColor) {
        colors_.resize(xs.size() - 1, clTeeColor);
        colors_.insert(colors_.begin() + offset, color);
    }
    Changed();
    return static_cast<int>(at);
}

AnsiString TChartSeries::XLabel(int index) const
{
    if (index < 0 || index >= Count())
        return AnsiString();
    return static_cast<size_t>(index) < labels_.size() ? labels_[static_cast<size_t>(index)] : AnsiString();
}

TColor TChartSeries::ValueColor(int index) const
{
    if (index < 0 || index >= Count())
        return color_;
    const TColor c = static_cast<size_t>(index) < colors_.size() ? colors_[static_cast<size_t>(index)] : clTeeColor;
    if (c != clTeeColor)
        return c;
    // The palette goes by the current index, so a point sorted in ahead of others shifts their
    // palette colours by one.
    return colorEachPoint_ ? ChartPaletteColor(index) : color_;
}

AnsiString TChartSeries::MarkText(int index) const
{
    if (index < 0 || index >= Count())
        return AnsiString();
    const double y = YValue(index);
    const AnsiString value = FormatFloat("#,##0.###", y);
    const double total = YValues_.Total();
    // The total is summed anew on each call and takes in negative values too. A Y of 5 in a total
    // of 20 gives "25 %"; a total of 0 gives "0 %" instead of a division by zero.
    const AnsiString percent = FormatFloat("##0.##", total == 0 ? 0.0 : 100.0 * y / total) + " %";
    const AnsiString label = XLabel(index).IsEmpty() ? value : XLabel(index);
    switch (marks_.Style()) {
    case smsValue: return value;
    case smsPercent: return percent;
    case smsLabel: return label;
    case smsLabelPercent: return label + " " + percent;
    case smsLabelValue: return label + " " + value;
    }
    return label;
}

// A point with one unusable coordinate is skipped for both directions. When no point counts,
// minimum and maximum are left as the caller passed them.
bool TChartSeries::AxisRange(bool horizontal, double& minimum, double& maximum) const
{
    // Points that are no finite number are not drawn and take no room.
    bool any = false;
    for (int i = 0; i < Count(); ++i) {
        const double x = XValue(i);
        const double y = YValue(i);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double v = horizontal ? x : y;
        minimum = any ? std::min(minimum, v) : v;
        maximum = any ? std::max(maximum, v) : v;
        any = true;
    }
    return any;
}

TLineSeries::TLineSeries(TComponent* AOwner) : TChartSeries(AOwner) {}

TFastLineSeries::TFastLineSeries(TComponent* AOwner) : TChartSeries(AOwner) {}

TBarSeries::TBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {}

void TBarSeries::SetBarWidthPercent(int percent)
{
    barWidthPercent_ = std::clamp(percent, 1, 100);
    Changed();
}

double TBarSeries::SlotWidth() const
{
    std::vector<double> xs;
    for (int i = 0; i < Count(); ++i)
        xs.push_back(XValue(i));
    std::sort(xs.begin(), xs.end());
    double slot = std::numeric_limits<double>::infinity();
    // Equal X values are passed over, as a gap of 0 would leave bars without width: 1, 3, 4, 4
    // gives gaps of 2 and 1, so the slot is 1. With no two different values the slot stays
    // infinite and 1 is returned.
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] > xs[i - 1])
            slot = std::min(slot, xs[i] - xs[i - 1]);
    return std::isfinite(slot) ? slot : 1.0;
}

bool TBarSeries::AxisRange(bool horizontal, double& minimum, double& maximum) const
{
    // The base must run first, because the steps below only widen the range it fills in.
    if (!TChartSeries::AxisRange(horizontal, minimum, maximum))
        return false;
    if (horizontal) {
        // X values 1, 2 and 3 have a slot of 1, so the axis runs from 0.5 to 3.5 and the outer
        // bars fit whole.
        const double half = SlotWidth() / 2;
        minimum -= half;
        maximum += half;
    } else {
        minimum = std::min(minimum, 0.0);
        maximum = std::max(maximum, 0.0);
    }
    return true;
}

TChartShape::TChartShape(TComponent* AOwner) : TChartSeries(AOwner) { brush_.SetColor(clWhite); }

void TChartShape::SetStyle(TChartShapeStyle s)
{
    style_ = s;
    Changed();
}

void TChartShape::SetX0(double v)
{
    x0_ = v;
    Changed();
}

void TChartShape::SetX1(double v)
{
    x1_ = v;
    Changed();
}

void TChartShape::SetY0(double v)
{
    y0_ = v;
    Changed();
}

void TChartShape::SetY1(double v)
{
    y1_ = v;
    Changed();
}

void TChartShape::SetAlignment(TAlignment a)
{
    alignment_ = a;
    Changed();
}

bool TChartShape::AxisRange(bool horizontal, double& minimum, double& maximum) const
{
    // One corner value that is not finite takes the shape out of both directions, even the one
    // that value does not belong to.
    if (!std::isfinite(x0_) || !std::isfinite(x1_) || !std::isfinite(y0_) || !std::isfinite(y1_))
        return false;
    // A horizontal line marks a height and a vertical one a place: each
    // takes its own direction only, its length follows the other axis.
    if ((style_ == chasHorizLine && horizontal) || (style_ == chasVertLine && !horizontal))
        return false;
    const double a = horizontal ? x0_ : y0_;
    const double b = horizontal ? x1_ : y1_;
    // The corners may come in either order: X0 = 5 and X1 = 2 give 2 to 5.
    minimum = std::min(a, b);
    maximum = std::max(a, b);
    return true;
}
