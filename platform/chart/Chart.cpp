/*
 * Keeps the chart's settings and brings them to the screen through a Qt Charts view that is
 * rebuilt from them. A setter that alters the picture stores its value and calls Changed, which
 * marks the view stale and queues one RefreshView on the event loop; that call has ChartPicture
 * fill the Qt chart anew. Mouse hits are tested against the Qt chart, so a stale view is refreshed
 * before the test. Draw goes round the view and renders from the members alone, so it also works
 * while the control is hidden.
 */
#include "platform/chart/Chart.h"

#include "platform/chart/ChartPicture.h"
#include "platform/chart/Series.h"
#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/SysUtils.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// The Qt Charts view inside the control: the chart from the members, with
// the parts Qt Charts does not draw (background, walls, texts over the
// plot) painted round it as Draw paints them.
class ChartWidget : public TControlWidget<QChartView> {
public:
    ChartWidget()
    {
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setRubberBand(QChartView::NoRubberBand);
        ChartPicture::PrepareChart(*chart());
    }

protected:
    TChart* Shown() const { return static_cast<TChart*>(Control()); }
    // RefreshView does nothing while the widget is hidden, so changes made until now are caught up
    // here. The base class comes first, and the refresh is guarded because it runs inside a Qt
    // event.
    void showEvent(QShowEvent* e) override
    {
        QChartView::showEvent(e);
        if (TChart* c = Shown())
            CallGuarded([c] { c->RefreshView(); });
    }
    void resizeEvent(QResizeEvent* e) override
    {
        TControlWidget<QChartView>::resizeEvent(e);
        if (TChart* c = Shown())
            c->Changed();  // the depth of the 3-D view follows the size
    }
    // Qt calls this before it draws the chart's items and drawForeground after them, so walls lie
    // under the series and marks over them.
    void drawBackground(QPainter* painter, const QRectF&) override
    {
        if (TChart* c = Shown())
            ChartPicture::PaintUnder(*c, *painter, *chart());
    }
    void drawForeground(QPainter* painter, const QRectF&) override
    {
        if (TChart* c = Shown())
            ChartPicture::PaintOver(*c, *painter, *chart());
    }
};

// A round step that puts about `labels` labels into the span.
double RoundStep(double span, int labels)
{
    // Written as a negation so that NaN is caught too. The step returned is above 0, so callers
    // can divide by it.
    if (!(span > 0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / labels;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first of 1, 2, 5 and 10 times the power of ten that is not below the raw step: a
    // span of 23 with 5 labels gives raw 4.6, power 1 and step 5. The small factor keeps a
    // rounding error in raw from pushing it to the next step up.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power * (1 + 1e-9))
            return m * power;
    return 10 * power;
}

}  // namespace

// ------------------------------------------------------------------ axis

void TChartAxis::Changed()
{
    if (chart_)
        chart_->Changed();
}

void TChartAxis::SetAutomatic(bool on)
{
    automatic_ = on;
    Changed();
}

// The first range found is taken as it is rather than merged with 0, so values from 5 to 9 do not
// stretch the axis down to 0. When the result is false, minimum and maximum are left untouched.
bool TChartAxis::SeriesRange(double& minimum, double& maximum) const
{
    bool any = false;
    for (int i = 0; i < chart_->SeriesCount(); ++i) {
        const TChartSeries* s = chart_->Series(i);
        double lo = 0;
        double hi = 0;
        if (!s->Active() || !s->AxisRange(Horizontal(), lo, hi))
            continue;
        if (!any) {
            minimum = lo;
            maximum = hi;
            any = true;
        } else {
            minimum = std::min(minimum, lo);
            maximum = std::max(maximum, hi);
        }
    }
    return any;
}

// While automatic, the range is worked out from the series on each call and not stored, so it
// can't go out of date.
double TChartAxis::Minimum() const
{
    if (!automatic_)
        return minimum_;
    double lo = 0;
    double hi = 0;
    return SeriesRange(lo, hi) ? lo : 0.0;
}

double TChartAxis::Maximum() const
{
    if (!automatic_)
        return maximum_;
    double lo = 0;
    double hi = 0;
    return SeriesRange(lo, hi) ? hi : 0.0;
}

void TChartAxis::SetMinimum(double v)
{
    minimum_ = v;
    Changed();
}

void TChartAxis::SetMaximum(double v)
{
    maximum_ = v;
    Changed();
}

void TChartAxis::SetMinMax(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    automatic_ = false;
    Changed();
}

void TChartAxis::SetIncrement(double v)
{
    // 0 stands for no fixed increment, which makes LabelValues choose the step; negative values
    // are treated the same.
    increment_ = v < 0 ? 0 : v;
    Changed();
}

void TChartAxis::SetAxisValuesFormat(const AnsiString& format)
{
    format_ = format;
    Changed();
}

void TChartAxis::SetVisible(bool on)
{
    visible_ = on;
    Changed();
}

// Guarantees minimum < maximum for ordinary values, which the label step and the Qt axis rely on.
// Limits set as 10 and 2 come out as 2 and 10, a lone value 5 as 4 to 6, and a chart without
// points as -1 to 1.
void TChartAxis::ShownRange(double& minimum, double& maximum) const
{
    minimum = Minimum();
    maximum = Maximum();
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        minimum = maximum = 0;  // fixed by the program at no number
    if (minimum > maximum)
        std::swap(minimum, maximum);
    if (!(maximum > minimum)) {
        // One value: it stands in the middle of a span of 2.
        minimum -= 1;
        maximum += 1;
    }
}

std::vector<double> TChartAxis::LabelValues() const
{
    double lo = 0;
    double hi = 0;
    ShownRange(lo, hi);
    const double span = hi - lo;
    // Two finite ends can still be too far apart for a double, as with -1e308 and 1e308; the
    // endless span then gets no labels.
    if (!std::isfinite(span))
        return {};
    double step = increment_ > 0 ? increment_ : RoundStep(span, 5);
    // Bounds the loop below to about 200 labels. Increment 1 over a span of 1000 would give 1000
    // steps, so the round step 200 is used instead.
    if (span / step > 200)
        step = RoundStep(span, 5);  // an increment far too fine for the range
    std::vector<double> values;
    const double tolerance = span * 1e-9;
    // Labels are whole multiples of the step, not offsets from lo: a range of 0.3 to 7.3 with step
    // 2 gives 2, 4 and 6. Multiplying k each time avoids the error that repeated adding would
    // build up, and the tolerance keeps a label that falls on either end.
    for (double k = std::ceil((lo - tolerance) / step);; ++k) {
        double v = k * step;
        if (v > hi + tolerance)
            break;
        if (std::fabs(v) < step * 1e-9)
            v = 0;  // no "-0"
        values.push_back(v);
    }
    return values;
}

AnsiString TChartAxis::LabelText(double value) const { return FormatFloat(format_, value); }

// ----------------------------------------------------------------- parts

TChartTitle::TChartTitle()
{
    font_.SetName("Arial");
    font_.SetHeight(-13);
    font_.SetColor(clBlue);
}

// ----------------------------------------------------------------- chart

TChart::TChart(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new ChartWidget()), bottomAxis_(this, TChartAxis::Bottom),
      leftAxis_(this, TChartAxis::Left)
{
    backWall_.Brush()->SetColor(clSilver);
    for (TChartAxis* axis : {&bottomAxis_, &leftAxis_}) {
        axis->Grid()->SetColor(clGray);
        axis->Grid()->SetStyle(psDot);
        axis->LabelsFont()->SetName("Arial");
        axis->LabelsFont()->SetHeight(-11);
        axis->LabelsFont()->SetColor(clBlack);
    }
    // The view starts without a rubber band, so the member's default has to be applied to it once.
    SetAllowZoom(allowZoom_);
    SetBounds(0, 0, 400, 250);
    if (AParent)
        SetParent(AParent);
}

TChart::~TChart()
{
    // Comes first, so that Changed and RefreshView return early while the series are being
    // detached. The loop then walks a copy of the list, which lets series_ shrink meanwhile.
    BeginDestroy();
    // The series outlive the chart when another component owns them.
    for (TChartSeries* s : std::vector<TChartSeries*>(series_))
        s->SetParentChart(nullptr);
}

// An index outside the list gives nullptr rather than an error.
TChartSeries* TChart::Series(int index) const
{
    if (index < 0 || index >= SeriesCount())
        return nullptr;
    return series_[static_cast<size_t>(index)];
}

void TChart::AddSeries(TChartSeries* series)
{
    series_.push_back(series);
    Changed();
}

void TChart::RemoveSeries(TChartSeries* series)
{
    std::erase(series_, series);
    Changed();
}

void TChart::SetView3D(bool on)
{
    view3D_ = on;
    Changed();
}

void TChart::SetChart3DPercent(int percent)
{
    chart3DPercent_ = std::clamp(percent, 1, 100);
    Changed();
}

void TChart::SetAllowZoom(bool on)
{
    allowZoom_ = on;
    // The rubber band belongs to the view, not to the filled picture, so it is set directly and no
    // refresh is needed.
    static_cast<QChartView*>(Widget())->setRubberBand(on ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
}

void TChart::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    Changed();
}

// Two flags work together: viewStale_ says the view lags behind the members, refreshAsked_ that a
// refresh is already queued. A thousand changes in one handler thus queue one call. If SeriesAt
// has refreshed the view in the meantime, the queued call finds it fresh and does nothing.
void TChart::Changed()
{
    viewStale_ = true;
    if (refreshAsked_ || Destroying())
        return;
    refreshAsked_ = true;
    // Once the program's present handler is done: a fill of many points
    // refreshes the view once.
    QMetaObject::invokeMethod(
        Widget(),
        [this] {
            // Cleared before the refresh, so that a change made during it can queue another.
            refreshAsked_ = false;
            if (viewStale_)
                CallGuarded([this] { RefreshView(); });
        },
        Qt::QueuedConnection);
}

// A hidden view stays stale and is filled by showEvent.
void TChart::RefreshView()
{
    if (Destroying() || !Widget()->isVisible())
        return;
    // Cleared before the fill, so a Changed call arriving during it marks the view stale again.
    viewStale_ = false;
    auto* view = static_cast<QChartView*>(Widget());
    ChartPicture::Fill(*this, *view->chart());
    // Laid out at once, so that the points map to where they are shown.
    view->chart()->layout()->invalidate();
    view->chart()->layout()->activate();
    view->viewport()->update();
}

void TChart::Draw(TCanvas* canvas, const TRect& rect)
{
    if (!canvas || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    TBitmap picture;
    picture.SetImage(ChartPicture::Render(*this, rect.Width(), rect.Height()));
    canvas->StretchDraw(rect, &picture);
}

// Hits need a laid out view, so a hidden chart reports none. valueIndex is written only when a
// point is hit.
TChartSeries* TChart::SeriesAt(int X, int Y, int& valueIndex)
{
    auto* view = static_cast<QChartView*>(Widget());
    if (!view->isVisible())
        return nullptr;
    if (viewStale_)
        RefreshView();
    return ChartPicture::HitPoint(*this, *view->chart(), X, Y, valueIndex);
}

void TChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (!OnClickSeries || !EventsAllowed())
        return;
    int index = -1;
    if (TChartSeries* s = SeriesAt(X, Y, index))
        Fire(OnClickSeries, this, s, index, Button, Shift, X, Y);
}

void TChart::MouseMove(TShiftState Shift, int X, int Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    // The hit test runs over the points on each mouse move, so it is skipped unless an active
    // series has a cursor of its own.
    const bool ownCursors = std::any_of(series_.begin(), series_.end(),
                                        [](const TChartSeries* s) { return s->Active() && s->Cursor() != crDefault; });
    if (!ownCursors)
        return;
    int index = -1;
    const TChartSeries* over = SeriesAt(X, Y, index);
    const TCursor cursor = over && over->Cursor() != crDefault ? over->Cursor() : Cursor();
    QWidget* viewport = static_cast<QChartView*>(Widget())->viewport();
    // A cursor without a Qt shape clears the viewport's own cursor, so an earlier series cursor
    // does not stick.
    if (auto shape = CursorShapeFromCursor(cursor))
        viewport->setCursor(*shape);
    else
        viewport->unsetCursor();
}
