// The chart control: a chart with a title, a legend, a bottom and a left
// value axis and the series drawn on them (Series.h holds the series kinds).
//
// Every setting and every point is kept here, in members the program and the
// tests read back without a display; the Qt Charts view inside the control
// shows them and is refreshed from them after each change. Draw renders the
// same picture into a rectangle of a canvas.
//
// An axis left Automatic spans the values of the chart's active series (and
// the extent of its active shapes): its Minimum and Maximum read back that
// range at any time, so they hold the new range as soon as a fill is done.
// Inactive series count for nothing: neither for the axes nor in the picture.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <functional>
#include <memory>
#include <vector>

class QChart;
class QPainter;
class TChart;
class TChartSeries;

// A pen of a chart part: a canvas pen that can also be switched off.
class TChartPen : public TPen {
public:
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }

private:
    bool visible_ = true;
};

// The colour fading over the chart's background from StartColor at the top
// to EndColor at the bottom, shown instead of the chart's Color when Visible.
class TChartGradient {
public:
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor c) { startColor_ = c; }
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor c) { endColor_ = c; }

private:
    bool visible_ = false;
    TColor startColor_ = clWhite;
    TColor endColor_ = clYellow;
};

// The wall behind the plot area: filled with Color while its brush is solid,
// left open (the background shows through) with a clear brush; Pen draws
// its frame.
class TChartWall {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TBrush* Brush() { return &brush_; }
    const TBrush* Brush() const { return &brush_; }
    TChartPen* Pen() { return &pen_; }
    const TChartPen* Pen() const { return &pen_; }

private:
    TColor color_ = clSilver;
    TBrush brush_;
    TChartPen pen_;
};

// The chart's title: one line of the picture per line of Text, centred above
// the plot area.
class TChartTitle {
public:
    TChartTitle();
    TStringList* Text() { return &text_; }
    const TStringList* Text() const { return &text_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }

private:
    TStringList text_;
    bool visible_ = true;
    TFont font_;
};

// What the legend lists: lsSeries one entry per active series (its Title),
// lsValues (and lsLastValues) one entry per bar of the first active series
// if it is a bar series (its mark text and colour; other series then have
// no entry); lsAuto is lsSeries with two or more active series and lsValues
// with one. Shapes have no entry.
enum TLegendStyle { lsAuto, lsSeries, lsValues, lsLastValues };

class TChartLegend {
public:
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    TLegendStyle LegendStyle() const { return style_; }
    void SetLegendStyle(TLegendStyle s) { style_ = s; }

private:
    bool visible_ = true;
    TLegendStyle style_ = lsAuto;
};

// A value axis. Automatic: Minimum and Maximum are the range of the active
// series of the chart (0 and 0 without any point). Otherwise they are the
// values set. Labels are written with AxisValuesFormat (a FormatFloat
// pattern) at the multiples of the label step: Increment when above 0, a
// round step fitting about five labels into the range otherwise.
class TChartAxis {
public:
    enum TKind { Bottom, Left };
    TChartAxis(TChart* chart, TKind kind) : chart_(chart), kind_(kind) {}

    TKind Kind() const { return kind_; }
    bool Horizontal() const { return kind_ == Bottom; }

    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool on);
    // Automatic: the range of the active series; otherwise the value set.
    double Minimum() const;
    double Maximum() const;
    // Keep the value for the axis when it is not automatic (Automatic is not
    // changed).
    void SetMinimum(double v);
    void SetMaximum(double v);
    // Both values, and the axis no longer automatic.
    void SetMinMax(double minimum, double maximum);

    double Increment() const { return increment_; }
    void SetIncrement(double v);
    AnsiString AxisValuesFormat() const { return format_; }
    void SetAxisValuesFormat(const AnsiString& format);
    // The grid lines across the plot area at the labels.
    TChartPen* Grid() { return &grid_; }
    const TChartPen* Grid() const { return &grid_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    TFont* LabelsFont() { return &labelsFont_; }
    const TFont* LabelsFont() const { return &labelsFont_; }

    // The range the picture shows: Minimum to Maximum, a single value in
    // the middle of a span of 2.
    void ShownRange(double& minimum, double& maximum) const;
    // The values labelled along the axis, lowest first, and their texts.
    std::vector<double> LabelValues() const;
    AnsiString LabelText(double value) const;

    // The range of the active series on this axis; false when none of them
    // has a point. Used by Minimum and Maximum while automatic.
    bool SeriesRange(double& minimum, double& maximum) const;

private:
    void Changed();
    TChart* chart_;
    TKind kind_;
    bool automatic_ = true;
    double minimum_ = 0;
    double maximum_ = 0;
    double increment_ = 0;
    AnsiString format_ = "#,##0.###";
    TChartPen grid_;
    bool visible_ = true;
    TFont labelsFont_;
};

// A series clicked by the operator: the chart, the series, the index of the
// point hit, and the mouse as OnMouseDown gives it.
using TChartClickSeries = std::function<void(TChart* Sender, TChartSeries* Series, int ValueIndex,
                                              TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TChart : public TWinControl {
public:
    explicit TChart(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TChart() override;

    TChartTitle* Title() { return &title_; }
    TChartLegend* Legend() { return &legend_; }
    TChartAxis* BottomAxis() { return &bottomAxis_; }
    TChartAxis* LeftAxis() { return &leftAxis_; }
    const TChartAxis* BottomAxis() const { return &bottomAxis_; }
    const TChartAxis* LeftAxis() const { return &leftAxis_; }
    TChartWall* BackWall() { return &backWall_; }
    TChartGradient* Gradient() { return &gradient_; }

    // Three-dimensional view: the plot area drawn with a visible depth (the
    // back wall set back up and to the right, joined to the front by the
    // side wall and the floor); the depth is half Chart3DPercent of the
    // picture's smaller side, at least 4 pixels. The series stay in front.
    bool View3D() const { return view3D_; }
    void SetView3D(bool on);
    int Chart3DPercent() const { return chart3DPercent_; }
    void SetChart3DPercent(int percent);
    // Zooming with the mouse: a rectangle dragged over the plot area fixes
    // both axes at the range it covers, a right click zooms back out.
    bool AllowZoom() const { return allowZoom_; }
    void SetAllowZoom(bool on);
    // Zooms animated rather than at once; kept for the program, the view
    // always zooms at once.
    bool AnimatedZoom() const { return animatedZoom_; }
    void SetAnimatedZoom(bool on) { animatedZoom_ = on; }
    // bsSingle: a one-pixel black frame round the whole chart.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    // The series shown on the chart, in the order they came (each series
    // comes with SetParentChart and leaves with its destruction).
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries* Series(int index) const;

    TChartClickSeries OnClickSeries;

    // Renders the chart into the rectangle of the canvas, at the
    // rectangle's size, as the screen would show it at that size.
    void Draw(TCanvas* canvas, const TRect& rect);

    // A press on a point of an active series (on its marker, or within a
    // few pixels of it) fires OnClickSeries after OnMouseDown.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Over a point the mouse takes the Cursor of its series, elsewhere the
    // chart's own.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // The series point shown at the control's pixel (X, Y), or nullptr.
    TChartSeries* SeriesAt(int X, int Y, int& valueIndex);

    // For the series and the chart parts: something shown changed; the
    // view is refreshed from the members once the present handler is done.
    // The setters call it; a change made through a part's pointer (a pen, a
    // font, a text list) shows with the next of them, when the chart comes
    // on screen, or after Invalidate.
    void Changed();
    void Invalidate() override { Changed(); }
    // For the layer: the view shows the members' present state now (while
    // it is on screen; a chart coming on screen is refreshed).
    void RefreshView();

private:
    friend class TChartSeries;
    void AddSeries(TChartSeries* series);
    void RemoveSeries(TChartSeries* series);

    TChartTitle title_;
    TChartLegend legend_;
    TChartAxis bottomAxis_;
    TChartAxis leftAxis_;
    TChartWall backWall_;
    TChartGradient gradient_;
    bool view3D_ = false;
    int chart3DPercent_ = 15;
    bool allowZoom_ = true;
    bool animatedZoom_ = false;
    TBorderStyle borderStyle_ = bsNone;
    std::vector<TChartSeries*> series_;
    bool refreshAsked_ = false;
    bool viewStale_ = true;
};
