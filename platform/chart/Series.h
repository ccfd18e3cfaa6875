// The series of a chart: line, bar and fast-line series and the chart shape.
//
// A series keeps its points (X, Y, label, colour) in its own lists; the
// chart it is shown on (SetParentChart) draws it while it is Active.
#pragma once

#include "platform/chart/Chart.h"

#include <vector>

// The colour of a point that takes the series' own colour.
inline constexpr TColor clTeeColor = 0x20000000;

// The colours points without a colour of their own take in turn on a series
// that colours each point: index 0, 1, ... round the palette.
TColor ChartPaletteColor(int index);

// The order the points of a list are kept in: as added, or by ascending
// value (a new point goes after the points with a value not above its own).
enum TChartListOrder { loNone, loAscending, loDescending };

// The X or the Y values of a series.
class TChartValueList {
public:
    int Count() const { return static_cast<int>(values_.size()); }
    double Value(int index) const;
    double operator[](int index) const { return Value(index); }
    // The value of the first and of the last point; 0 without points.
    double First() const { return values_.empty() ? 0.0 : values_.front(); }
    double Last() const { return values_.empty() ? 0.0 : values_.back(); }
    // The smallest and the largest value; 0 without points.
    double MinValue() const;
    double MaxValue() const;
    double Total() const;
    TChartListOrder Order() const { return order_; }
    void SetOrder(TChartListOrder order) { order_ = order; }

private:
    friend class TChartSeries;
    std::vector<double> values_;
    TChartListOrder order_ = loNone;
};

// What the marks over the points say: the value, its share of the series'
// total ("25 %"), the point's label (its value when it has none), or both.
enum TSeriesMarksStyle { smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue };

class TSeriesMarks {
public:
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    TSeriesMarksStyle Style() const { return style_; }
    void SetStyle(TSeriesMarksStyle s) { style_ = s; }

private:
    bool visible_ = false;
    TSeriesMarksStyle style_ = smsLabel;
};

// The axes a series is drawn against. The picture scales every series on the
// bottom and the left axis; the others are kept for the program.
enum THorizAxis { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };

// The common part of every series: the chart it is shown on, whether it is
// active, its title, colour, cursor, marks and points.
class TChartSeries : public TComponent {
public:
    explicit TChartSeries(TComponent* AOwner);
    // Leaves its chart.
    ~TChartSeries() override;

    TChart* ParentChart() const { return chart_; }
    // Leaves the chart it was on and comes last on the new one (nullptr: on
    // none).
    void SetParentChart(TChart* chart);

    // An inactive series is left out of the axes' ranges and the picture.
    bool Active() const { return active_; }
    void SetActive(bool on);
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& title);
    TColor SeriesColor() const { return color_; }
    void SetSeriesColor(TColor color);
    // The mouse cursor over the series' points.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    // Each point without a colour of its own in the next palette colour
    // (ChartPaletteColor of its index) rather than in the series' colour.
    bool ColorEachPoint() const { return colorEachPoint_; }
    void SetColorEachPoint(bool on);
    TSeriesMarks* Marks() { return &marks_; }
    const TSeriesMarks* Marks() const { return &marks_; }
    THorizAxis HorizAxis() const { return horizAxis_; }
    void SetHorizAxis(THorizAxis axis) { horizAxis_ = axis; }
    TVertAxis VertAxis() const { return vertAxis_; }
    void SetVertAxis(TVertAxis axis) { vertAxis_ = axis; }

    // Removes every point.
    void Clear();
    // Adds a point and returns its index: the last one, or with an ordered
    // XValues the place its X sorts to. clTeeColor: the series' colour.
    int AddXY(double x, double y, const AnsiString& label = AnsiString(), TColor color = clTeeColor);
    int Count() const { return XValues_.Count(); }
    // Out of range: 0, an empty label, the series' colour.
    double XValue(int index) const { return XValues_.Value(index); }
    double YValue(int index) const { return YValues_.Value(index); }
    AnsiString XLabel(int index) const;
    // The colour the point is drawn in: its own, or else its palette colour
    // (ColorEachPoint) or the series' colour.
    TColor ValueColor(int index) const;
    TChartValueList* XValues() { return &XValues_; }
    TChartValueList* YValues() { return &YValues_; }
    const TChartValueList* XValues() const { return &XValues_; }
    const TChartValueList* YValues() const { return &YValues_; }
    // The X of the first point and the smallest and the largest X and Y; 0
    // without points.
    double FirstXValue() const { return XValues_.First(); }
    double MinXValue() const { return XValues_.MinValue(); }
    double MaxXValue() const { return XValues_.MaxValue(); }
    double MinYValue() const { return YValues_.MinValue(); }
    double MaxYValue() const { return YValues_.MaxValue(); }

    // The text of the mark over a point, as Marks()->Style() says.
    AnsiString MarkText(int index) const;

    // The part of the bottom (horizontal) or the left axis the series takes;
    // false when it takes none (no points).
    virtual bool AxisRange(bool horizontal, double& minimum, double& maximum) const;

protected:
    // Tells the chart that something shown changed.
    void Changed();

private:
    TChart* chart_ = nullptr;
    bool active_ = true;
    AnsiString title_;
    TColor color_ = clRed;
    TCursor cursor_ = crDefault;
    bool colorEachPoint_ = false;
    TSeriesMarks marks_;
    THorizAxis horizAxis_ = aBottomAxis;
    TVertAxis vertAxis_ = aLeftAxis;
    TChartValueList XValues_;
    TChartValueList YValues_;
    // Per point, in the order of the values; empty while no point has a
    // label (a colour) of its own.
    std::vector<AnsiString> labels_;
    std::vector<TColor> colors_;
};

// The marker of each point of a line series.
enum TSeriesPointerStyle { psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psDiamond };

class TSeriesPointer {
public:
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    TSeriesPointerStyle Style() const { return style_; }
    void SetStyle(TSeriesPointerStyle s) { style_ = s; }
    // Half the marker's width and height in pixels.
    int HorizSize() const { return horizSize_; }
    void SetHorizSize(int size) { horizSize_ = size < 0 ? 0 : size; }
    int VertSize() const { return vertSize_; }
    void SetVertSize(int size) { vertSize_ = size < 0 ? 0 : size; }

private:
    bool visible_ = false;
    TSeriesPointerStyle style_ = psRectangle;
    int horizSize_ = 4;
    int vertSize_ = 4;
};

// Points joined by lines in the series' colour, with the line pen's width and
// style, and a marker at each point while the pointer is visible.
class TLineSeries : public TChartSeries {
public:
    explicit TLineSeries(TComponent* AOwner);
    TSeriesPointer* Pointer() { return &pointer_; }
    const TSeriesPointer* Pointer() const { return &pointer_; }
    // The line's pen; its colour follows the series' colour.
    TChartPen* Pen() { return &pen_; }
    const TChartPen* Pen() const { return &pen_; }

private:
    TSeriesPointer pointer_;
    TChartPen pen_;
};

// Points joined by plain lines in the line pen's width, without markers.
class TFastLineSeries : public TChartSeries {
public:
    explicit TFastLineSeries(TComponent* AOwner);
    // The line's pen; its colour follows the series' colour.
    TChartPen* LinePen() { return &pen_; }
    const TChartPen* LinePen() const { return &pen_; }

private:
    TChartPen pen_;
};

// A bar from 0 up to each point's Y, centred on its X and BarWidthPercent of
// the slot wide (the slot: the least distance between two X values, 1 for a
// single point). The axes give the bars room: X half a slot beyond the first and last
// point, Y down (or up) to 0.
class TBarSeries : public TChartSeries {
public:
    explicit TBarSeries(TComponent* AOwner);
    int BarWidthPercent() const { return barWidthPercent_; }
    void SetBarWidthPercent(int percent);
    // The width of a slot in X.
    double SlotWidth() const;

    bool AxisRange(bool horizontal, double& minimum, double& maximum) const override;

private:
    int barWidthPercent_ = 70;
};

enum TChartShapeStyle { chasRectangle, chasHorizLine, chasVertLine };

// A figure placed by two points in axis values. chasHorizLine: a line in the
// pen from (X0, the middle of Y0 and Y1) to (X1, the same height), with the
// text above it, one picture line per line of Text, standing on the line:
// the last line just above it. Alignment places the text at the line's right
// end (taRightJustify), its left end, or its middle.
class TChartShape : public TChartSeries {
public:
    explicit TChartShape(TComponent* AOwner);

    TChartShapeStyle Style() const { return style_; }
    void SetStyle(TChartShapeStyle s);
    double X0() const { return x0_; }
    double X1() const { return x1_; }
    double Y0() const { return y0_; }
    double Y1() const { return y1_; }
    void SetX0(double v);
    void SetX1(double v);
    void SetY0(double v);
    void SetY1(double v);
    TStringList* Text() { return &text_; }
    const TStringList* Text() const { return &text_; }
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TChartPen* Pen() { return &pen_; }
    const TChartPen* Pen() const { return &pen_; }
    TBrush* Brush() { return &brush_; }

    // The extent of the figure: X0 to X1, Y0 to Y1; a horizontal line takes
    // its height only (its length follows the bottom axis), a vertical line
    // its place only.
    bool AxisRange(bool horizontal, double& minimum, double& maximum) const override;

private:
    TChartShapeStyle style_ = chasRectangle;
    double x0_ = 0;
    double x1_ = 0;
    double y0_ = 0;
    double y1_ = 0;
    TStringList text_;
    TFont font_;
    TAlignment alignment_ = taCenter;
    TChartPen pen_;
    TBrush brush_;
};
