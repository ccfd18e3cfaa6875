// Picking document elements on the images: the picks go to the relation
// builder, which relates the first two into a new element; two picks of one
// element toggle a label instead; the first pick can also set up the part
// coordinate system. While one pick is held the overlay shows which element
// it is, and the builder's candidate points are marked on every frame.

#include "measureui/MeasureUI.h"

#include "construct/CombineImageElement.h"
#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"

#include <array>
#include <memory>
#include <utility>

namespace {

// Connects picked document elements with the relation builder through tables keyed by type name.
// PickDocumentElement converts an element to its image form and hands it to the builder;
// CombinePicks or SetPartSystemFromPick then uses the collected picks and clears them. The tables
// hold one row per element type with a plain function, and FindRow selects the row, so a type
// without a row is passed over quietly. Picks refer to elements by index, which is why ElementAt
// checks each index again before use.
constexpr uint32_t NoHover = 0xFFFFFF;
constexpr int HoverWidth = 5;
constexpr int FigureMapWidth = 10;
constexpr double MmPerInch = 25.4;

// An unchecked cast. It is valid only because the row calling it was chosen by the element's own
// type name, so a row's name and its cast type must change together.
template <class T>
T& As(TElement& e)
{
    return static_cast<T&>(e);
}

// The element at index, or null when the index lies outside the list.
TElement* ElementAt(TGeometricSet* document, int32_t index)
{
    if (!document || index < 0 || static_cast<size_t>(index) >= document->Elements.size())
        return nullptr;
    // A borrowed pointer: the document keeps ownership, and the pointer must not be kept beyond
    // the element's life.
    return document->Elements[static_cast<size_t>(index)].get();
}

void Toggle(bool& flag) { flag = !flag; }

// ---- The sample figures of the picked-element marker, in live-image
// pixels, converted to machine coordinates; drawn on the live image with
// the live width and into the identification map with the map colour.

struct TFigureRow {
    const char* TypeName;
    // A plain function pointer, so the lambdas in the table can capture nothing and get all they
    // need as arguments.
    void (*Draw)(TMeasureUI& ui, int liveWidth, TColor mapColour);
};

// A diagonal around pixel (100,100), the spot where the other figures are centred too. The caller
// must make sure that a calibration exists.
TImgLine FigureLine(const TCalibrate& calibrate)
{
    TImgLine line;
    line.Start.PixelX = 90.0;
    line.Start.PixelY = 90.0;
    line.End.PixelX = 110.0;
    line.End.PixelY = 110.0;
    calibrate.LineToMachine(line);
    return line;
}

void DrawLineFigure(TMeasureUI& ui, int w, TColor colour)
{
    const TImgLine line = FigureLine(*ui.Calibrate);
    ui.DrawLineDimension(w, line);
    // The second drawing goes into the identification map, ten wide against one or five on the
    // live image, so the mouse can hit the figure without exact aim.
    ui.DrawImgLine(colour, ui.PlotImage, FigureMapWidth, line);
}

// Names must match GetTypeName exactly. Both line types share one figure.
const std::array<TFigureRow, 7> FigureRows{{
    {"Point2D",
     [](TMeasureUI& ui, int w, TColor colour) {
         TImgPoint point(100.0, 100.0);
         ui.Calibrate->ImageToMachine(point);
         ui.DrawPointMark(w, point);
         ui.DrawPointCross(colour, ui.PlotImage, FigureMapWidth, point);
     }},
    {"Line", DrawLineFigure},
    {"Circle",
     [](TMeasureUI& ui, int w, TColor colour) {
         TImgCircle circle;
         circle.Centre.PixelX = 100.0;
         circle.Centre.PixelY = 100.0;
         circle.PixelRadius = 15.0;
         ui.Calibrate->CircleToMachine(circle);
         ui.DrawCircleDimension(w, circle);
         ui.DrawImgCircle(colour, ui.PlotImage, FigureMapWidth, circle);
     }},
    {"RegressionLine", DrawLineFigure},
    {"Arc",
     [](TMeasureUI& ui, int w, TColor colour) {
         TImgArc arc;
         arc.Centre.PixelX = 100.0;
         arc.Centre.PixelY = 100.0;
         arc.PixelRadius = 15.0;
         arc.StartAngle = 0.0;
         arc.EndAngle = 120.0;
         // The span repeats the end angle less the start angle, 120 - 0, and has to be kept in
         // step with them.
         arc.Span = 120.0;
         ui.Calibrate->ArcToMachine(arc);
         ui.DrawArcDimension(w, arc);
         ui.DrawImgArc(colour, ui.PlotImage, FigureMapWidth, arc);
     }},
    {"Ellipse",
     [](TMeasureUI& ui, int w, TColor colour) {
         TImgEllipse ellipse;
         ellipse.Centre.PixelX = 100.0;
         ellipse.Centre.PixelY = 100.0;
         // The ellipse carries its centre twice, and both are set to the same pixel before the
         // conversion.
         ellipse.FrameCentre.PixelX = 100.0;
         ellipse.FrameCentre.PixelY = 100.0;
         ellipse.PixelSemiAxisA = 15.0;
         ellipse.PixelSemiAxisB = 10.0;
         ellipse.Angle = 0.0;
         ui.Calibrate->EllipseToMachine(ellipse);
         ui.DrawEllipseDimension(w, ellipse);
         ui.DrawImgEllipse(colour, ui.PlotImage, FigureMapWidth, ellipse);
     }},
    {"Point2DCollect",
     [](TMeasureUI& ui, int w, TColor colour) {
         TImgPointGroup group;
         // The corners of a square with sides of ten pixels around (100,100), each converted to
         // machine coordinates before it joins the group.
         for (const auto& [u, v] : {std::pair{105.0, 105.0}, {95.0, 105.0}, {95.0, 95.0}, {105.0, 95.0}}) {
             TImgPoint p(u, v);
             ui.Calibrate->ImageToMachine(p);
             group.Points.push_back(p);
         }
         ui.DrawPointGroupLive(group, w);
         ui.DrawPointGroup(group, colour, FigureMapWidth, ui.PlotImage);
     }},
}};

// ---- The image forms a pick is handed to the relation builder in.

struct TPickRow {
    const char* TypeName;
    // The caller owns the converted image element; the document element itself is only read from.
    std::unique_ptr<TImageElement> (*Convert)(TMeasureUI& ui, TElement& element);
};

// Both line types become a TImgLine, so the builder meets one kind of line whichever element was
// picked.
const std::array<TPickRow, 7> PickRows{{
    {"Point2D",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgPoint>(ui.PointAsImage(&As<TPoint2D>(e)));
     }},
    {"Line",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgLine>(ui.LineAsImage(&As<TLine>(e)));
     }},
    {"RegressionLine",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgLine>(ui.RegressionLineAsImage(&As<TRegressionLine>(e)));
     }},
    {"Circle",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgCircle>(ui.CircleAsImage(&As<TCircle>(e)));
     }},
    {"Arc",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgArc>(ui.ArcAsImage(&As<TArc>(e)));
     }},
    {"Ellipse",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgEllipse>(ui.EllipseAsImage(&As<TEllipse>(e)));
     }},
    {"Point2DCollect",
     [](TMeasureUI& ui, TElement& e) -> std::unique_ptr<TImageElement> {
         return std::make_unique<TImgPointGroup>(ui.PointCollectAsImage(&As<TPoint2DCollect>(e)));
     }},
}};

// ---- The part coordinate system from a pick. Coordinates taken from the
// image element are divided by unit (25.4 in inches, else 1) before they go
// to the document; the current origin p and angle a come from the document.

struct TPartSystemArgs {
    // Holds references only and must not outlive the Apply call. Pick points into the builder's
    // list, so the picks may be cleared only afterwards.
    TMeasureUI& Ui;
    TElement& Element;
    const TImgPoint& Pick;
    const TImgPoint& Origin;
    double Angle;
    double Unit;
};

struct TPartSystemRow {
    const char* TypeName;
    void (*Apply)(const TPartSystemArgs& a);
};

// Moves the origin and keeps the present angle. In inches an X of 50.8 goes to the document as
// 50.8 / 25.4 = 2.
void AtPoint(const TPartSystemArgs& a, const TImgPoint& point)
{
    a.Ui.Document->SetPartOrigin(point.X / a.Unit, point.Y / a.Unit, a.Angle);
}

void FromLine(const TPartSystemArgs& a, const TImgLine& line)
{
    TImgPoint snapped;
    // A pick near one of the line's snap points moves the origin there and leaves the direction
    // alone; a pick elsewhere on the line keeps the origin and hands over the line's two ends
    // instead.
    if (a.Ui.SnapToLinePoint(a.Pick, line, snapped)) {
        AtPoint(a, snapped);
        return;
    }
    // The origin is not divided by Unit because it came from the document and is already in its
    // units; the line ends come from the image form and need it.
    a.Ui.Document->SetPartOriginFromTwoPoints(a.Origin.X, a.Origin.Y, line.Start.X / a.Unit, line.Start.Y / a.Unit,
                                              line.End.X / a.Unit, line.End.Y / a.Unit);
}

// A point group has no row: picking one changes nothing in the part system, and the pick is just
// cleared.
const std::array<TPartSystemRow, 6> PartSystemRows{{
    {"Point2D", [](const TPartSystemArgs& a) { AtPoint(a, a.Ui.PointAsImage(&As<TPoint2D>(a.Element))); }},
    {"Line", [](const TPartSystemArgs& a) { FromLine(a, a.Ui.LineAsImage(&As<TLine>(a.Element))); }},
    {"RegressionLine",
     [](const TPartSystemArgs& a) { FromLine(a, a.Ui.RegressionLineAsImage(&As<TRegressionLine>(a.Element))); }},
    {"Circle", [](const TPartSystemArgs& a) { AtPoint(a, a.Ui.CircleAsImage(&As<TCircle>(a.Element)).Centre); }},
    {"Arc", [](const TPartSystemArgs& a) { AtPoint(a, a.Ui.ArcAsImage(&As<TArc>(a.Element)).Centre); }},
    {"Ellipse", [](const TPartSystemArgs& a) { AtPoint(a, a.Ui.EllipseAsImage(&As<TEllipse>(a.Element)).Centre); }},
}};

// ---- The label toggles of a double pick. Toggle gives true when the pick
// is done with (its caller clears the picks), false when the routine clears
// them itself.

struct TToggleRow {
    const char* TypeName;
    // The result settles who clears the picks, so a new row must return the value that fits its
    // caller.
    bool (*Toggle)(TMeasureUI& ui, TElement& element, const TImgPoint& pick);
};

// A line's midpoint as a new point of the document, its label shown.
void AddLabelledMidpoint(TMeasureUI& ui, const TImgPoint& midpoint)
{
    TGeometricSet* document = ui.Document;
    // ListNewElement finds the added element by the count from before, so this must be read ahead
    // of AddImageElement.
    const size_t before = document->Elements.size();
    document->AddImageElement(&midpoint);
    const int32_t newest = ui.ListNewElement(before);
    // Negative means that no element was added, and there is no label to show.
    if (newest < 0)
        return;
    document->Elements[static_cast<size_t>(newest)]->Selected = true;
}

// Each row toggles the label of the sub-point that the pick snapped to, or of the whole element
// when it snapped to none it knows.
const std::array<TToggleRow, 7> ToggleRows{{
    {"Point2D",
     [](TMeasureUI&, TElement& e, const TImgPoint&) {
         Toggle(e.Selected);
         return true;
     }},
    {"Line",
     [](TMeasureUI& ui, TElement& e, const TImgPoint& pick) {
         TLine& element = As<TLine>(e);
         const TImgLine line = ui.LineAsImage(&element);
         TImgPoint q;
         if (ui.SnapToLinePoint(pick, line, q)) {
             if (q == line.Start) {
                 Toggle(element.Start.Selected);
                 return true;
             }
             if (q == line.End) {
                 Toggle(element.End.Selected);
                 return true;
             }
             // Ends at (0,0) and (10,4) give (5,2). A line stores no midpoint of its own, so this
             // case makes a new point where the ends merely toggle a flag.
             const TImgPoint middle = (line.Start + line.End) / 2.0;
             if (q == middle) {
                 AddLabelledMidpoint(ui, middle);
                 return true;
             }
         }
         // Reached when nothing snapped, or when the snapped point is neither an end nor the
         // midpoint.
         Toggle(element.Selected);
         return true;
     }},
    {"Circle",
     [](TMeasureUI& ui, TElement& e, const TImgPoint& pick) {
         TCircle& element = As<TCircle>(e);
         const TImgCircle circle = ui.CircleAsImage(&element);
         TImgPoint q;
         // The snap has to succeed before q is compared, since q is only filled by a hit.
         if (ui.SnapToCircleCenter(pick, circle, q) && q == circle.Centre)
             Toggle(element.Center.Selected);
         else
             Toggle(element.Selected);
         return true;
     }},
    {"Arc",
     [](TMeasureUI& ui, TElement& e, const TImgPoint& pick) {
         TArc& element = As<TArc>(e);
         const TImgArc arc = ui.ArcAsImage(&element);
         TImgPoint q;
         // A point on the arc counts as the arc itself.
         if (ui.SnapToArcPoint(pick, arc, q) && q == arc.Centre)
             Toggle(element.Center.Selected);
         else
             Toggle(element.Selected);
         return true;
     }},
    {"Ellipse",
     [](TMeasureUI& ui, TElement& e, const TImgPoint& pick) {
         TEllipse& element = As<TEllipse>(e);
         const TImgEllipse ellipse = ui.EllipseAsImage(&element);
         TImgPoint q;
         if (ui.SnapToEllipsePoint(pick, ellipse, q)) {
             // Pairs each point of the image form with the document point whose label it stands
             // for; the order of AxisPoints must match the MA and MB ends. The first match wins,
             // so the centre goes before the axis ends if points coincide.
             const std::array<std::pair<const TImgPoint*, TPoint2D*>, 5> members{{
                 {&ellipse.Centre, &element.Center},
                 {&ellipse.AxisPoints[0], &element.MAEnd1},
                 {&ellipse.AxisPoints[1], &element.MAEnd2},
                 {&ellipse.AxisPoints[2], &element.MBEnd1},
                 {&ellipse.AxisPoints[3], &element.MBEnd2},
             }};
             for (const auto& [image, member] : members) {
                 if (q == *image) {
                     Toggle(member->Selected);
                     return true;
                 }
             }
         }
         Toggle(element.Selected);
         return true;
     }},
    {"RegressionLine",
     [](TMeasureUI& ui, TElement& e, const TImgPoint& pick) {
         TRegressionLine& element = As<TRegressionLine>(e);
         const TImgLine line = ui.RegressionLineAsImage(&element);
         TImgPoint q;
         // Kept in a variable because two branches need it, and q means something only when it is
         // true.
         const bool found = ui.SnapToLinePoint(pick, line, q);
         if (found && q == line.Start)
             Toggle(element.Start.Selected);
         else if (found && q == line.End)
             Toggle(element.End.Selected);
         else
             Toggle(element.Selected);  // the midpoint of a fit adds no point
         return true;
     }},
    {"Point2DCollect",
     [](TMeasureUI&, TElement& e, const TImgPoint&) {
         Toggle(e.Selected);
         // False sends ToggleLabelAtPick on to its own Clear at the end.
         return false;
     }},
}};

// Returns the first row with exactly this name, or null. The tables live as long as the program,
// so the pointer stays valid.
template <class Row, size_t N>
const Row* FindRow(const std::array<Row, N>& rows, const AnsiString& typeName)
{
    for (const Row& row : rows)
        if (typeName == row.TypeName)
            return &row;
    return nullptr;
}

}  // namespace

void TMeasureUI::DrawPickedMarker(uint32_t hoverIndex, bool callMode)
{
    // Exactly one pick must be held; that also makes the front() below valid.
    if (!CombineImageElement || CombineImageElement->Count() != 1 || !RawImage || !Calibrate || !Document)
        return;
    const size_t count = Document->Elements.size();
    const int32_t idx = CombineImageElement->PickedElements.front().ElementIndex;
    TCanvas* canvas = RawImage->Canvas();
    canvas->Font()->SetSize(8);
    canvas->Font()->SetColor(clRed);
    // Shown counting from one: index 0 appears as 1.
    canvas->TextOut(100, 100, IntToStr(idx + 1));

    TElement* element = ElementAt(Document, idx);
    if (!element)
        return;
    const TFigureRow* row = FindRow(FigureRows, element->GetTypeName());
    if (!row)
        return;
    // The figure's colour in the map is the element count: the mouse over it
    // reads that value back as the hovered index.
    const int w = (callMode && hoverIndex != NoHover && hoverIndex == count) ? HoverWidth : 1;
    row->Draw(*this, w, static_cast<TColor>(count));
}

void TMeasureUI::DrawRelationMarkerPoints()
{
    if (!CombineImageElement)
        return;
    // Candidates of both picks are drawn alike with width 1; empty lists draw nothing.
    for (const TImgPoint& p : CombineImageElement->FirstCandidates)
        DrawPointMark(1, p);
    for (const TImgPoint& p : CombineImageElement->SecondCandidates)
        DrawPointMark(1, p);
}

void TMeasureUI::PickDocumentElement(int32_t index, bool callOut, TImgPoint pickPoint)
{
    if (!CombineImageElement)
        return;
    TElement* element = ElementAt(Document, index);
    if (!element)
        return;
    const TPickRow* row = FindRow(PickRows, element->GetTypeName());
    if (!row)
        return;
    // Destroyed when this method returns, so the pointer given to AddElement is good for that call
    // only.
    const std::unique_ptr<TImageElement> image = row->Convert(*this, *element);
    CombineImageElement->AddElement(image.get(), index, pickPoint, callOut);
}

void TMeasureUI::CombinePicks()
{
    if (!CombineImageElement)
        return;
    TCombineImageElement& builder = *CombineImageElement;
    // Worked out anew each time, because the machine length of PickDistance pixels follows the
    // calibration. It is set before the picks are evaluated.
    if (Calibrate)
        builder.SnapDistance = Calibrate->PixelLengthToMachine(PickDistance);
    // A single pick cannot be related to anything and is dropped, so the next selection starts
    // empty.
    if (builder.Count() < 2 || !Document) {
        builder.Clear();
        return;
    }
    const int32_t i0 = builder.PickedElements[0].ElementIndex;
    const int32_t i1 = builder.PickedElements[1].ElementIndex;
    // The index must still be valid as well as equal: two picks of one removed element are not a
    // label toggle.
    if (ElementAt(Document, i0) && i0 == i1) {
        ToggleLabelAtPick();
        builder.Clear();
        return;
    }
    // The result stays the builder's; the document copies what it needs.
    if (const TImageElement* r = builder.Combine()) {
        // These are type names of image elements, so a point is "Point" here and not "Point2D" as
        // in the document. Results of another type are dropped.
        const AnsiString name = r->GetTypeName();
        if (name == "Point" || name == "Line" || name == "Circle" || name == "Arc")
            AddElementToDocument(*r);
    }
    // Comes after the result has been added, because the builder owns what r points to.
    builder.Clear();
}

void TMeasureUI::SetPartSystemFromPick()
{
    if (!CombineImageElement)
        return;
    TCombineImageElement& builder = *CombineImageElement;
    if (builder.Count() == 0 || !Document) {
        builder.Clear();
        return;
    }
    // A reference into the builder's list, usable until Clear; so the clearing waits until Apply
    // has run.
    const TCombineElement& pick = builder.PickedElements.front();
    TElement* element = ElementAt(Document, pick.ElementIndex);
    if (!element) {
        builder.Clear();
        return;
    }
    TImgPoint origin;
    double angle = 0.0;
    // The present origin and angle are fetched first because the rows keep one or the other while
    // changing the rest.
    Document->GetPartOrigin(origin, angle);
    if (const TPartSystemRow* row = FindRow(PartSystemRows, element->GetTypeName())) {
        const double unit = Document->InchFlag ? MmPerInch : 1.0;
        row->Apply(TPartSystemArgs{*this, *element, pick.PickPoint, origin, angle, unit});
    }
    builder.Clear();
}

void TMeasureUI::ToggleLabelAtPick()
{
    if (!CombineImageElement)
        return;
    TCombineImageElement& builder = *CombineImageElement;
    if (builder.Count() >= 2 && Document) {
        const int32_t i0 = builder.PickedElements[0].ElementIndex;
        const int32_t i1 = builder.PickedElements[1].ElementIndex;
        TElement* element = ElementAt(Document, i0);
        if (element && ElementAt(Document, i1) && i0 == i1) {
            if (const TToggleRow* row = FindRow(ToggleRows, element->GetTypeName())) {
                // The first pick decides the point; the second plays no part.
                if (row->Toggle(*this, *element, builder.PickedElements[0].PickPoint))
                    return;
            }
        }
    }
    // Also reached with fewer than two picks, with picks of different elements and for a type
    // without a row, so stale picks do not linger.
    builder.Clear();
}
