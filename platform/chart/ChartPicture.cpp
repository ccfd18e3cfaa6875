/*
 * Translates a TChart's members into Qt Charts objects and paints by hand what Qt Charts does not
 * draw. Fill throws away the Qt series and axes and builds new ones, tagging the Qt series with
 * properties that name the chart series, the point and the legend choice; HitPoint and the legend
 * step read these tags later. PaintUnder and PaintOver go before and after Qt's own drawing and
 * place things by the plot area and the axis mapping, so they need a chart that is filled and laid
 * out. Render runs the whole sequence on a temporary chart, while the on-screen view runs it in
 * parts. A zoom travels the other way, from a Qt axis back into the chart's axis member.
 */
#include "platform/chart/ChartPicture.h"

#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/QtDialogs.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The property naming, on each Qt series, the series and point it shows.
constexpr const char* kSeriesProperty = "chartSeries";
// The point index for a bar, which is one Qt series per value; -1 for lines and shapes, whose Qt
// series stands for the whole.
constexpr const char* kPointProperty = "chartPoint";
constexpr const char* kLegendProperty = "chartLegend";
// Set on an axis once the fill is done: later changes of its range are zooms.
constexpr const char* kFilledProperty = "chartFilled";

Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case psSolid: return Qt::SolidLine;
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psInsideFrame: return Qt::SolidLine;
    }
    return Qt::SolidLine;
}

// The colour is passed in apart from the pen because a line series is drawn in its SeriesColor,
// while grids, walls and shapes use the pen's own. A width under 1 is raised to 1.
QPen QtPen(const TChartPen& pen, TColor color)
{
    if (!pen.Visible() || pen.Style() == psClear)
        return QPen(Qt::NoPen);
    QPen q(QColorFromColor(color));
    q.setWidth(std::max(pen.Width(), 1));
    q.setStyle(QtPenStyle(pen.Style()));
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    return q;
}

// The depth of the 3-D view in pixels, for a chart of that size.
int Depth(const TChart& chart, int width, int height)
{
    if (!chart.View3D())
        return 0;
    // Dividing by 200 takes half the percentage: a 400 by 250 chart at 15 percent gives 250 * 15 /
    // 200 = 18.75, rounded to 19 pixels.
    return std::max(4, static_cast<int>(std::lround(std::min(width, height) * chart.Chart3DPercent() / 200.0)));
}

TChartSeries* SeriesOf(const QAbstractSeries* qs)
{
    // The pointer travels as an integer inside the property; a Qt series without the property
    // yields nullptr. It is valid only as long as the chart series lives, so a fill must follow
    // when one leaves.
    return reinterpret_cast<TChartSeries*>(qs->property(kSeriesProperty).value<quintptr>());
}

// Any Qt series of the chart: all of them lie on the same two axes, so any
// one maps values to pixels.
QAbstractSeries* AnySeries(QChart& qt)
{
    const QList<QAbstractSeries*> all = qt.series();
    return all.isEmpty() ? nullptr : all.front();
}

// Builds a category axis instead of a plain value axis, because its labels can carry any text at
// any value. The caller adds the axis to the chart, which then owns it.
QCategoryAxis* MakeAxis(const TChartAxis& axis)
{
    auto* q = new QCategoryAxis();
    double lo = 0;
    double hi = 0;
    axis.ShownRange(lo, hi);
    // Writes the label at the category's end value, which is the value passed to append, rather
    // than in the middle of the category.
    q->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The first category needs a start below its end. One whole span under lo leaves room even for
    // a label exactly at lo: a range of 4 to 6 starts at 2.
    q->setStartValue(lo - (hi - lo));
    for (double v : axis.LabelValues()) {
        const QString text = ToQString(axis.LabelText(v));
        // Category names must be unique in Qt. When a coarse format gives two values the same
        // text, only the lower value keeps its label.
        if (!q->categoriesLabels().contains(text))
            q->append(text, v);
    }
    // Set after the categories, so the visible range is lo to hi and not the wider range they
    // cover.
    q->setRange(lo, hi);
    q->setLabelsFont(QFontFromFont(*axis.LabelsFont()));
    q->setLabelsColor(QColorFromColor(axis.LabelsFont()->Color()));
    q->setGridLineVisible(axis.Grid()->Visible());
    q->setGridLinePen(QtPen(*axis.Grid(), axis.Grid()->Color()));
    q->setLinePen(QPen(Qt::black, 1));
    q->setShadesVisible(false);
    q->setMinorGridLineVisible(false);
    q->setVisible(axis.Visible());
    return q;
}

// Tags a Qt series and hands it to the chart, which owns it from then on. The series must be in
// the chart before axes are attached to it, and the axes must already have been added.
void Attach(QChart& qt, QAbstractSeries* qs, TChartSeries* series, int point, bool inLegend, QAbstractAxis* x,
            QAbstractAxis* y)
{
    qs->setProperty(kSeriesProperty, QVariant::fromValue(reinterpret_cast<quintptr>(series)));
    qs->setProperty(kPointProperty, point);
    qs->setProperty(kLegendProperty, inLegend);
    qt.addSeries(qs);
    qs->attachAxis(x);
    qs->attachAxis(y);
}

// Points with a NaN or infinite coordinate are left out, since they have no place on the axes.
QList<QPointF> Points(const TChartSeries& s)
{
    QList<QPointF> points;
    points.reserve(s.Count());
    for (int i = 0; i < s.Count(); ++i)
        if (std::isfinite(s.XValue(i)) && std::isfinite(s.YValue(i)))
            points.append(QPointF(s.XValue(i), s.YValue(i)));
    return points;
}

// The picture drawn at each point of a series with visible markers.
QImage Marker(const TSeriesPointer& pointer, TColor color)
{
    // An odd size gives the marker a middle pixel to sit on the point: sizes 4 and 3 make a 9 by 9
    // picture. The larger of the two is used for both sides.
    const int size = 2 * std::max(pointer.HorizSize(), pointer.VertSize()) + 1;
    QImage marker(size, size, QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColorFromColor(color));
    // One less than the size, because Qt's outline reaches one pixel beyond the width given and
    // would be cut off at the right and bottom.
    if (pointer.Style() == psCircle)
        painter.drawEllipse(0, 0, size - 1, size - 1);
    else
        painter.drawRect(0, 0, size - 1, size - 1);
    return marker;
}

void AddLine(QChart& qt, TChartSeries* s, const TChartPen& pen, const TSeriesPointer* pointer, bool legend,
             QAbstractAxis* x, QAbstractAxis* y)
{
    auto* line = new QLineSeries();
    line->setName(ToQString(s->Title()));
    line->replace(Points(*s));
    line->setPen(QtPen(pen, s->SeriesColor()));
    if (pointer && pointer->Visible()) {
        // Drawn by the line itself: one picture per point, not an item each.
        const QImage marker = Marker(*pointer, s->SeriesColor());
        // The marker size equals the picture's width, so the picture is shown unscaled.
        line->setMarkerSize(marker.width());
        line->setLightMarker(marker);
    }
    Attach(qt, line, s, -1, legend, x, y);
}

// Makes one area series per bar, so that each can have its own colour, legend entry and point
// index. The bar runs between a line at the value and a line at 0, so a negative value hangs below
// the zero line.
void AddBars(QChart& qt, TBarSeries* s, bool valuesInLegend, bool seriesInLegend, QAbstractAxis* x,
             QAbstractAxis* y)
{
    // Half the bar's width in axis units: a slot of 1 at 70 percent gives 0.35, so a bar at X 3
    // runs from 2.65 to 3.35.
    const double half = s->SlotWidth() * s->BarWidthPercent() / 200.0;
    for (int i = 0; i < s->Count(); ++i) {
        const double px = s->XValue(i);
        const double py = s->YValue(i);
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        auto* upper = new QLineSeries();
        upper->append(px - half, py);
        upper->append(px + half, py);
        auto* lower = new QLineSeries();
        lower->append(px - half, 0);
        lower->append(px + half, 0);
        auto* bar = new QAreaSeries(upper, lower);
        // An area series does not own its two border lines; as its children they are deleted with
        // it.
        upper->setParent(bar);
        lower->setParent(bar);
        bar->setColor(QColorFromColor(s->ValueColor(i)));
        bar->setBorderColor(Qt::black);
        bar->setPen(QPen(Qt::black, 1));
        // When the legend lists series, only the bar at index 0 stands for the whole; otherwise
        // the series would appear once per bar.
        const bool legend = valuesInLegend || (seriesInLegend && i == 0);
        bar->setName(valuesInLegend ? ToQString(s->MarkText(i)) : ToQString(s->Title()));
        Attach(qt, bar, s, i, legend, x, y);
    }
}

// Shapes are drawn as ordinary Qt series so that they follow the axes and a zoom. They are tagged
// to stay out of the legend.
void AddShape(QChart& qt, TChartShape* s, QAbstractAxis* x, QAbstractAxis* y)
{
    const QPen pen = QtPen(*s->Pen(), s->Pen()->Color());
    const double midX = (s->X0() + s->X1()) / 2;
    const double midY = (s->Y0() + s->Y1()) / 2;
    if (s->Style() == chasRectangle) {
        auto* upper = new QLineSeries();
        // The corners may be given in either order; the larger Y makes the upper edge.
        upper->append(s->X0(), std::max(s->Y0(), s->Y1()));
        upper->append(s->X1(), std::max(s->Y0(), s->Y1()));
        auto* lower = new QLineSeries();
        lower->append(s->X0(), std::min(s->Y0(), s->Y1()));
        lower->append(s->X1(), std::min(s->Y0(), s->Y1()));
        auto* area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        area->setPen(pen);
        area->setBrush(s->Brush()->Style() == bsClear ? QBrush(Qt::NoBrush)
                                                       : QBrush(QColorFromColor(s->Brush()->Color())));
        Attach(qt, area, s, -1, false, x, y);
        return;
    }
    auto* line = new QLineSeries();
    // A line shape uses only one direction of its box and lies in the middle of the other: Y0 2
    // and Y1 6 put a horizontal line at 4.
    if (s->Style() == chasHorizLine) {
        line->append(s->X0(), midY);
        line->append(s->X1(), midY);
    } else {
        line->append(midX, s->Y0());
        line->append(midX, s->Y1());
    }
    line->setPen(pen);
    Attach(qt, line, s, -1, false, x, y);
}

// Whether the legend lists the values of the chart's one series.
bool LegendShowsValues(TChart& chart, int shownSeries)
{
    switch (chart.Legend()->LegendStyle()) {
    case lsValues:
    case lsLastValues: return true;
    case lsSeries: return false;
    // The count covers active series that are not shapes, so a limit line drawn as a shape does
    // not switch a single bar chart to series names.
    case lsAuto: return shownSeries == 1;
    }
    return false;
}

// Writes the shape's text at screen positions found through the axis mapping; any Qt series of the
// chart will do for that.
void PaintShapeText(QPainter& painter, QChart& qt, QAbstractSeries* any, TChartShape& s)
{
    if (s.Text()->Count() == 0)
        return;
    const double midY = (s.Y0() + s.Y1()) / 2;
    const QPointF left = qt.mapToPosition(QPointF(std::min(s.X0(), s.X1()), midY), any);
    const QPointF right = qt.mapToPosition(QPointF(std::max(s.X0(), s.X1()), midY), any);
    const QFont font = QFontFromFont(*s.Font());
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(QColorFromColor(s.Font()->Color()));
    const int lineHeight = metrics.height();
    const int count = s.Text()->Count();
    // The text stands on the line: its last line ends just above it.
    const int lineRow = static_cast<int>(std::lround(left.y()));
    // top is the upper edge of the text block. Two lines of 14 pixels over a line at row 100 start
    // at 72 and end at 100.
    int top = lineRow - count * lineHeight;
    if (s.Style() == chasRectangle) {
        const QPointF upper = qt.mapToPosition(QPointF(s.X0(), std::max(s.Y0(), s.Y1())), any);
        const QPointF lower = qt.mapToPosition(QPointF(s.X0(), std::min(s.Y0(), s.Y1())), any);
        // In a rectangle the block is centred on the middle row instead.
        top = static_cast<int>(std::lround((upper.y() + lower.y()) / 2)) - count * lineHeight / 2;
    }
    for (int i = 0; i < count; ++i) {
        const QString text = ToQString(s.Text()->Strings(i));
        const int width = metrics.horizontalAdvance(text);
        // Left aligned by default, 2 pixels inside the shape's left end; the right aligned case
        // keeps the same gap at the other end.
        int x = static_cast<int>(std::lround(left.x())) + 2;
        if (s.Alignment() == taRightJustify)
            x = static_cast<int>(std::lround(right.x())) - 2 - width;
        else if (s.Alignment() == taCenter)
            x = static_cast<int>(std::lround((left.x() + right.x()) / 2)) - width / 2;
        // drawText expects the baseline, so the ascent is added to the upper edge of the row.
        painter.drawText(x, top + i * lineHeight + metrics.ascent(), text);
    }
}

// Draws a small label box above each point that has a mark text. The text comes from the series,
// and an empty one gets no box.
void PaintMarks(QPainter& painter, QChart& qt, QAbstractSeries* any, TChartSeries& s)
{
    QFont font("Arial");
    font.setPixelSize(11);
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    const QFontMetrics metrics(font);
    painter.setFont(font);
    for (int i = 0; i < s.Count(); ++i) {
        const QString text = ToQString(s.MarkText(i));
        if (text.isEmpty())
            continue;
        const QPointF at = qt.mapToPosition(QPointF(s.XValue(i), s.YValue(i)), any);
        const int w = metrics.horizontalAdvance(text) + 6;
        const int h = metrics.height() + 2;
        // Centred on the point and ending 6 pixels above it: a box 30 by 16 for a point at (100,
        // 80) starts at (85, 58) and ends at 74.
        const QRect box(static_cast<int>(std::lround(at.x())) - w / 2, static_cast<int>(std::lround(at.y())) - 6 - h, w, h);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(255, 255, 225));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

}  // namespace

namespace ChartPicture {

// Switches off the backgrounds of the chart, plot area and legend, since they would cover what
// PaintUnder draws. It is needed once per Qt chart, before its first fill. Animation is off so
// that a fill shows its final state at once.
void PrepareChart(QChart& qt)
{
    qt.setBackgroundVisible(false);
    qt.setPlotAreaBackgroundVisible(false);
    qt.setDropShadowEnabled(false);
    qt.setBackgroundRoundness(0);
    qt.setAnimationOptions(QChart::NoAnimation);
    qt.layout()->setContentsMargins(0, 0, 0, 0);
    qt.legend()->setAlignment(Qt::AlignRight);
    qt.legend()->setBackgroundVisible(false);
}

// Rebuilds everything from the members, so no difference to the previous state has to be tracked.
// The Qt chart must already have its size, because the 3-D depth and with it the margins depend on
// it.
void Fill(TChart& chart, QChart& qt)
{
    qt.removeAllSeries();
    for (QAbstractAxis* axis : qt.axes()) {
        // removeAxis gives the axis back to the caller, so it must be deleted here. The series
        // went first, so none is left attached to it.
        qt.removeAxis(axis);
        delete axis;
    }
    TChartTitle* title = chart.Title();
    QStringList lines;
    for (int i = 0; i < title->Text()->Count(); ++i)
        lines.append(ToQString(title->Text()->Strings(i)));
    qt.setTitle(title->Visible() ? lines.join('\n') : QString());
    qt.setTitleFont(QFontFromFont(*title->Font()));
    qt.setTitleBrush(QBrush(QColorFromColor(title->Font()->Color())));
    const int depth = Depth(chart, static_cast<int>(qt.size().width()), static_cast<int>(qt.size().height()));
    // The back wall is shifted up and to the right by the depth, so the top and right margins grow
    // by that amount to keep it inside the picture.
    qt.setMargins(QMargins(4, 4 + depth, 8 + depth, 4));

    QCategoryAxis* x = MakeAxis(*chart.BottomAxis());
    QCategoryAxis* y = MakeAxis(*chart.LeftAxis());
    qt.addAxis(x, Qt::AlignBottom);
    qt.addAxis(y, Qt::AlignLeft);
    // The operator's zoom on the view (a dragged rectangle, a right click
    // back out) fixes the axes at the range zoomed to, as the program's
    // SetMinMax would.
    for (const auto& pair : {std::pair{x, chart.BottomAxis()}, std::pair{y, chart.LeftAxis()}}) {
        auto* axis = pair.first;
        auto* member = pair.second;
        // The axis is also the context object, so the connection ends when the next fill deletes
        // it.
        QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis, member](qreal lo, qreal hi) {
            // Range changes during the fill itself must not reach the member: SetMinMax would end
            // the automatic mode without any zoom.
            if (axis->property(kFilledProperty).toBool())
                CallGuarded([&] { member->SetMinMax(lo, hi); });
        });
    }

    int shown = 0;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (chart.Series(i)->Active() && !dynamic_cast<TChartShape*>(chart.Series(i)))
            ++shown;
    const bool values = LegendShowsValues(chart, shown);
    bool firstShown = true;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        TChartSeries* s = chart.Series(i);
        if (!s->Active())
            continue;
        if (auto* shape = dynamic_cast<TChartShape*>(s)) {
            AddShape(qt, shape, x, y);
            continue;
        }
        // Only the first active series that is not a shape may list its values. In that mode the
        // others get no entry, since they receive !values as their legend choice.
        const bool valuesHere = values && firstShown;
        firstShown = false;
        if (auto* line = dynamic_cast<TLineSeries*>(s))
            AddLine(qt, s, *line->Pen(), line->Pointer(), !values, x, y);
        else if (auto* fast = dynamic_cast<TFastLineSeries*>(s))
            AddLine(qt, s, *fast->LinePen(), nullptr, !values, x, y);
        else if (auto* bars = dynamic_cast<TBarSeries*>(s))
            AddBars(qt, bars, valuesHere, !values, x, y);
    }
    // From here on a range change counts as a zoom, so this has to follow the attaching of the
    // last series.
    x->setProperty(kFilledProperty, true);
    y->setProperty(kFilledProperty, true);
    QLegend* legend = qt.legend();
    legend->setVisible(chart.Legend()->Visible());
    // Qt makes legend markers for shapes and single bars too; the tag set in Attach decides which
    // of them show.
    for (QLegendMarker* marker : legend->markers())
        marker->setVisible(marker->series()->property(kLegendProperty).toBool());
}

// Paints from back to front: the background over the full size, then the side wall and floor, then
// the back wall. The series come later and stay on the front plane.
void PaintUnder(TChart& chart, QPainter& painter, QChart& qt)
{
    const QRectF whole(QPointF(0, 0), qt.size());
    TChartGradient* gradient = chart.Gradient();
    if (gradient->Visible()) {
        QLinearGradient fade(whole.topLeft(), whole.bottomLeft());
        fade.setColorAt(0, QColorFromColor(gradient->StartColor()));
        fade.setColorAt(1, QColorFromColor(gradient->EndColor()));
        painter.fillRect(whole, fade);
    } else {
        painter.fillRect(whole, QColorFromColor(chart.Color()));
    }
    const QRect plot = qt.plotArea().toRect();
    const int d = Depth(chart, static_cast<int>(whole.width()), static_cast<int>(whole.height()));
    TChartWall* wall = chart.BackWall();
    // Up and to the right, as Y grows downwards: with a depth of 19 a plot corner at (40, 30)
    // moves to (59, 11). Without the 3-D view d is 0 and the wall lies right behind the plot.
    const QRect back = plot.translated(d, -d);
    const bool filled = wall->Brush()->Style() != bsClear;
    const QPen pen = QtPen(*wall->Pen(), wall->Pen()->Color());
    painter.setPen(pen);
    if (d > 0) {
        // The side wall and the floor joining the front to the back wall.
        const QPolygon side({plot.bottomLeft(), plot.topLeft(), back.topLeft(), back.bottomLeft()});
        const QPolygon floor({plot.bottomLeft(), back.bottomLeft(), back.bottomRight(), plot.bottomRight()});
        // Side and floor are 15 percent darker than the wall, which makes the depth visible. With
        // a clear brush they are still filled, in the button face colour.
        const QColor shade = QColorFromColor(filled ? wall->Color() : clBtnFace).darker(115);
        painter.setBrush(shade);
        painter.drawPolygon(side);
        painter.drawPolygon(floor);
    }
    painter.setBrush(filled ? QBrush(QColorFromColor(wall->Color())) : QBrush(Qt::NoBrush));
    painter.drawRect(back);
}

// Adds shape texts, marks and the frame on top of the finished series. Without a Qt series there
// is nothing to map positions with, so the texts are skipped, but the frame is still drawn.
void PaintOver(TChart& chart, QPainter& painter, QChart& qt)
{
    if (QAbstractSeries* any = AnySeries(qt)) {
        painter.save();
        // The clip keeps texts within the chart; restore lifts it again before the frame is drawn.
        painter.setClipRect(QRectF(QPointF(0, 0), qt.size()));
        for (int i = 0; i < chart.SeriesCount(); ++i) {
            TChartSeries* s = chart.Series(i);
            if (!s->Active())
                continue;
            if (auto* shape = dynamic_cast<TChartShape*>(s))
                PaintShapeText(painter, qt, any, *shape);
            else if (s->Marks()->Visible())
                PaintMarks(painter, qt, any, *s);
        }
        painter.restore();
    }
    if (chart.BorderStyle() == bsSingle) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Pulled in by one pixel so that the right and bottom lines fall on the last column and
        // row, 399 and 249 for a 400 by 250 chart.
        painter.drawRect(QRectF(QPointF(0, 0), qt.size()).toRect().adjusted(0, 0, -1, -1));
    }
}

// Builds a throwaway chart in a scene of its own, so the view on screen and its zoom are not
// touched. The scene owns the chart and deletes it on return.
QImage Render(TChart& chart, int width, int height)
{
    QGraphicsScene scene;
    auto* qt = new QChart();
    scene.addItem(qt);
    PrepareChart(*qt);
    // Has to precede Fill, which reads the size for the depth.
    qt->setGeometry(0, 0, width, height);
    Fill(chart, *qt);
    // The layout works out the plot area for this size at once.
    qt->layout()->invalidate();
    qt->layout()->activate();
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    PaintUnder(chart, painter, *qt);
    // Source and target are the same size, so the scene is drawn one to one and lines up with the
    // parts painted by hand.
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
    PaintOver(chart, painter, *qt);
    // Ends painting before the image is handed out, since a painter must not still be active on
    // it.
    painter.end();
    return picture;
}

TChartSeries* HitPoint(TChart&, QChart& qt, int x, int y, int& valueIndex)
{
    const QPointF at(x, y);
    // Goes through the Qt series in the order they were added, and the first hit wins where points
    // overlap.
    for (QAbstractSeries* qs : qt.series()) {
        TChartSeries* s = SeriesOf(qs);
        if (!s || dynamic_cast<TChartShape*>(s))
            continue;
        if (auto* bar = qobject_cast<QAreaSeries*>(qs)) {
            const QList<QPointF> top = bar->upperSeries()->points();
            const QList<QPointF> bottom = bar->lowerSeries()->points();
            if (top.size() < 2 || bottom.size() < 2)
                continue;
            // Spans the bar from its first upper corner to its last lower one. Normalizing is
            // needed for negative values, whose upper line lies below the zero line on screen.
            const QRectF box = QRectF(qt.mapToPosition(top.front(), qs), qt.mapToPosition(bottom.back(), qs)).normalized();
            // One pixel more on each side lets very flat bars be hit as well.
            if (box.adjusted(-1, -1, 1, 1).contains(at)) {
                valueIndex = qs->property(kPointProperty).toInt();
                return s;
            }
            continue;
        }
        // The cast to QLineSeries further down relies on this check.
        if (qs->type() != QAbstractSeries::SeriesTypeLine)
            continue;
        // On the marker, or near the point of a line without markers.
        double reachX = 3;
        // In pixels. A visible marker widens the reach to its own half size plus 0.5, so a marker
        // of size 6 reaches 6.5, while small ones keep at least 3.
        double reachY = 3;
        if (auto* line = dynamic_cast<TLineSeries*>(s); line && line->Pointer()->Visible()) {
            reachX = std::max(reachX, line->Pointer()->HorizSize() + 0.5);
            reachY = std::max(reachY, line->Pointer()->VertSize() + 0.5);
        }
        // Only the points within reach in X are placed on screen.
        const double valueX = qt.mapToValue(at, qs).x();
        // Turns the reach into axis units, with one pixel to spare so that rounding drops no
        // point. On a scale of 10 pixels per unit, a reach of 3 gives 0.4. This cheap comparison
        // spares the mapping of far points in long series.
        const double reachValue = std::fabs(qt.mapToValue(at + QPointF(reachX + 1, 0), qs).x() - valueX);
        const QList<QPointF> points = static_cast<QLineSeries*>(qs)->points();
        for (int i = 0; i < points.size(); ++i) {
            if (std::fabs(points[i].x() - valueX) > reachValue)
                continue;
            const QPointF p = qt.mapToPosition(points[i], qs);
            if (std::fabs(p.x() - at.x()) <= reachX && std::fabs(p.y() - at.y()) <= reachY) {
                valueIndex = i;
                return s;
            }
        }
    }
    return nullptr;
}

}  // namespace ChartPicture
