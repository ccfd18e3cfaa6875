// TElement: the abstract base of every geometric element of the measurement
// document (points, lines, circles, arcs, ellipses, B-splines, point
// collections, rectangles, parallel line pairs and the constructed relations).
//
// An element lives in machine coordinates (millimetres, or inches after the
// document's unit switch), keeps a pixel position on the document's drawing
// view, draws itself, converts itself between pixel, machine and part-system
// coordinates, writes and reads its text record, and shows itself as a node of
// the object tree and as rows of the value grid. The document owns its
// elements and drives all of this through the virtual operations below, in
// this order; outside the element classes an element is known by its type
// name only (see ElementRegistry.h).
#pragma once

#include "geometry/DoubleRect.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

#include <iosfwd>
#include <memory>
#include <vector>

class ExportItemFlags;
class TCalibrate;
class TControl;
class TDocumentServices;
class TGrid;
class TPoint2D;
class TStandardValue_Tolerance;
class TStringGrid;
class TTreeNode;
class TCustomTreeView;

class TElement {
public:
    // Bounds and label box 0, pen width 1, solid pen, Number -1, not a second
    // result, not selected, checked. The pen colour is the class's.
    TElement();
    TElement(const TElement&) = default;
    TElement& operator=(const TElement&) = default;
    virtual ~TElement() = default;

    // Draws the element with its own pen when it is in view. The point-based
    // classes show "Non Definition Painting Area!!" and draw nothing when
    // there is no canvas.
    virtual void Draw(TCanvas* canvas) = 0;
    // Draws on the view canvas with the element's pen and the same figure on
    // the second canvas in black; no in-view test.
    virtual void DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas) = 0;
    // As Draw, with the given colour and width.
    virtual void DrawWithPen(TCanvas* canvas, TColor color, int width) = 0;
    // A new default element of the same class; nothing is copied.
    virtual std::unique_ptr<TElement> CreateNew() const = 0;
    virtual AnsiString GetTypeName() const = 0;
    // One click of the interactive input on the live image: the pixel goes
    // through the calibration to machine coordinates. True when the element is
    // complete (PickCount is then 0); false while more picks are needed or
    // when the class takes no such input.
    virtual bool SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration) = 0;
    // Machine coordinates from the pixel position, then UpdateWorldBounds.
    virtual void PixelToWorld(const TGrid& grid) = 0;
    // Pixel position from machine coordinates, then UpdatePixelBounds; nothing
    // while ViewScale is below MinViewScale.
    virtual void WorldToPixel(const TGrid& grid) = 0;
    // The unit switch: every machine coordinate and length, the part-system
    // coordinates and the length tolerance records times 0.0393700787401574
    // (ToInch) or 25.4 (ToMillimetre).
    virtual void ToInch() = 0;
    virtual void ToMillimetre() = 0;
    // The element's text record: pen colour, pen width and Checked here; every
    // concrete class writes its own record, beginning with its type name.
    virtual void WriteToStream(std::ostream& out) const;
    // Reads the record back in the same order. A record that cannot be read
    // (cut short, a token that is not a value of its item, another type name)
    // leaves the stream failed, which tells the caller; the fields not yet
    // read keep their values.
    virtual void ReadFromStream(std::istream& in);
    // The number label index + 1 beside the element's anchor point.
    virtual void DrawLabel(TCanvas* canvas, int index) = 0;
    // Numbers the points, draws the label, appends a root node "[ n ] caption"
    // to the tree view and to the node list and selects it. The control plays
    // no part.
    virtual void AddTreeNode(TCanvas* canvas, TControl* control, TCustomTreeView* treeView,
                             std::vector<TTreeNode*>& nodeList, int index) = 0;
    // MachineToLocal, then one row per quantity: label, measured value,
    // nominal, excess when out of tolerance; rows of items whose output flag
    // is off are hidden; the caption control shows "Object n : caption".
    virtual void FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                  const ExportItemFlags& flags) = 0;
    // Part-system coordinates from machine coordinates by the grid's mode.
    virtual void MachineToLocal(const TGrid& grid) = 0;
    // Whether a click (the probe's pixel position) hits the element; the hit
    // point receives the position of the point hit.
    virtual bool HitTest(const TPoint2D& probe, TPoint2D& hit) = 0;
    virtual void UpdateWorldBounds() = 0;
    virtual void UpdatePixelBounds() = 0;
    // WorldToPixel, the pixel positions turned with the part system, then
    // UpdatePixelBounds.
    virtual void Refresh(const TGrid& grid) = 0;
    // Each defining point's ordinal into its PointIndex.
    virtual void NumberPoints() = 0;
    // Machine coordinates from part-system coordinates.
    virtual void LocalToMachine(const TGrid& grid) = 0;
    // Adds dx, dy to the machine and the part-system coordinates.
    virtual void Translate(double dx, double dy) = 0;
    // Turns the part-system coordinates about the part origin (radians).
    virtual void Rotate(double angle) = 0;
    // Rotate, then LocalToMachine.
    virtual void RotateInGrid(const TGrid& grid, double angle) = 0;
    // A tolerance record without a nominal takes the measured value as its
    // nominal (the flag stays clear). Classes without such records do nothing.
    virtual void SetDefaultNominals() {}

    // False when the pixel bounds lie wholly outside the view; an element
    // touching the border is in view.
    bool IsInView() const;

    TRect PixelBounds;        // on the drawing view, pixels, y downward
    TRect LabelRect;          // box of the number label last drawn
    TDoubleRect WorldBounds;  // machine coordinates, y upward
    int PenWidth;
    TColor PenColor;
    TPenStyle PenStyle;
    int Number;         // measuring-program step that recorded the element; -1 for none
    bool SecondResult;  // the second result of a two-result construction
    bool Selected;      // selected on the image
    bool Checked;       // ticked in the object tree; reports take only checked elements

    // Length factors of the unit switch.
    static constexpr double MillimetreToInch = 0.0393700787401574;
    static constexpr double InchToMillimetre = 25.4;

protected:
    // A message of the element classes: a modal box with an OK button only,
    // titled with the edition caption of the message table.
    static void ShowMessageText(const AnsiString& text);
    // "Non Definition Painting Area!!": a drawing operation got no canvas.
    static void ShowNoCanvasMessage();

    // The number label index + 1 with its box's top left corner 3 pixels right
    // of and below (x, y); nothing when ShowNumbers is off.
    void DrawNumberLabel(TCanvas* canvas, int index, int x, int y);
    // The tree node of AddTreeNode with the class caption; image and
    // selected index are the class's icon in the tree's image list.
    void AddCaptionedTreeNode(TCanvas* canvas, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                              int index, const AnsiString& classCaption, int imageIndex = 1);
    // "Object n : caption" on the caption control; nothing without one.
    static void SetGridCaption(TControl* caption, int index, const AnsiString& classCaption);
    // The common start of FillPropertyGrid: MachineToLocal, then the row
    // count, the row heights by the output flags and the caption. False when
    // there is no string grid to fill.
    bool BeginPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                           const ExportItemFlags& flags, int rowCount, int firstFlag, const AnsiString& classCaption);
};

// Row heights of a value grid of rowCount rows (row 0 the header, not touched)
// from the class's block of output flags starting at firstFlag: row i + 1 is
// 24 high when flag i is set; otherwise 0 when it is the last row or the next
// row's flag is set, else -1.
void ApplyOutputRowRule(TStringGrid* stringGrid, int rowCount, const ExportItemFlags& flags, int firstFlag);

// Width of the number label box for the label number: 6 pixels below 10, 12
// below 100, 18 below 1000, 24 below 10000, 36 from there on.
int LabelBoxWidth(int number);

// A number of a value grid in the message table's number pattern.
AnsiString FormatGridValue(double value);

// A value-grid row of a dimensional quantity: the measured value, the
// record's nominal and, when out of tolerance, the excess.
void FillValueRow(TStringGrid* stringGrid, int row, double value, const TStandardValue_Tolerance& record);
// A value-grid row of an angle (degrees): as FillValueRow, but the value,
// nominal and excess are written as degrees, minutes and seconds while
// AngleAsDms is on.
void FillAngleRow(TStringGrid* stringGrid, int row, double value, const TStandardValue_Tolerance& record);
// A value-grid row of a zone quantity: the zone value (kept in the record's
// nominal field) and, when out of tolerance, the excess.
void FillZoneRow(TStringGrid* stringGrid, int row, const TStandardValue_Tolerance& record);
