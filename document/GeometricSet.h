// The measurement document: the measured and constructed elements in machine
// coordinates, the current element, the views they are drawn on (with the
// hidden pick picture that tells which element lies under the mouse), the
// object trees and the value grid, the zoom and the box selection, and the
// tool code with the pick state its click handlers share.
//
// The main window holds two: the document itself, bound to its controls by
// Init, and the angle preview, bound only to two pictures and a scroll box
// (every operation skips a control it was not given).
#pragma once

#include "document/ResourceReturnManager.h"
#include "geometry/DocumentServices.h"
#include "geometry/DoubleRect.h"
#include "geometry/ImageElement.h"
#include "geometry/Matrix.h"
#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"
#include "platform/office/Variant.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Types.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinTypes.h"
#include "document/GeometryToolCodes.h"
#include "program/ProgramStep.h"
#include "texts/VmMessage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TArc;
class TAutoInspection;
class TBSpline;
class TCalibrate;
class TCircle;
class TCircleCenterLineDis;
class TCircleLineCrossPoints;
class TDepth;
class TEllipse;
class TImage;
class TLine;
class TMiddlePointLine;
class TMiddleSeparateLine;
class TParallelLine;
class TPoint2DCollect;
class TPointCircleTangentLine;
class TPointLineDis;
class TRectangle;
class TRegressionLine;
class TTwoCircleCenterDis;
class TTwoCircleCrossPoints;
class TTwoCircleTangentLine;
class TTwoLineCrossPoint;
class TPanel;
class TScrollBox;
class TStringGrid;
class TCustomTreeView;
class TTreeView;

// Slots of TGeometricSet::PartReferences.
inline constexpr int PartPickedFirst = 0;
inline constexpr int PartPickedSecond = 1;
inline constexpr int PartBuiltFirst = 2;
inline constexpr int PartBuiltSecond = 3;

// Values of TGeometricSet::SelectMode: what a left press starts.
inline constexpr uint8_t SelectNothing = 0;
inline constexpr uint8_t SelectZoomBox = 4;
inline constexpr uint8_t SelectMarkBox = 5;

// Colours of the views.
inline constexpr TColor HighlightColor = 0xFF00FF;  // the current element
inline constexpr TColor MarkColor = 0x00FFFF;       // marked elements
inline constexpr TColor PickBackground = 0xFFFFFF;  // the pick picture where no element is

// The most elements a document holds, and so the most a measurement file
// may carry: an open element takes about 3.2 KB of memory (its values, its
// tree nodes and its place in the views), so a full document takes about
// 3.2 GB.
inline constexpr int DocumentMaxElements = 1000000;

class TGeometricSet : public TDocumentServices {
public:
    // Every member at its start value; the tool code is set by Init.
    TGeometricSet();
    ~TGeometricSet() override;

    // --- Document, binding and clearing ---------------------------------------------

    // Binds the controls (null for those the document is not shown on), sets
    // the folders, the tool code 1001, the view's own size from the
    // inspection picture, the pens, and puts the machine origin at the
    // centre of the view.
    void Init(TPanel* stepPanel, TImage* inspectImage, TImage* backImage, TTreeView* treeView,
              TCustomTreeView* xTreeView, TStringGrid* stringGrid, TPanel* idPanel, TScrollBox* scrollBox,
              TImage* reportImage);
    // Machine point (0, 0) to the centre of the view, on blank pictures.
    void ResetViewOrigin();
    // No part system (neither translated nor turned, angle 0) and the view
    // reset to the machine origin.
    void ResetToMachineSystem();
    // Destroys every element, empties the trees, the node list, the marks
    // and the pick state and sets the scale to 1; the tool code, the unit,
    // the zoom state, the part systems and the view corner stay.
    void Clear();
    // The cross of the camera position on the feature view: the machine X
    // and Y of the point (pixel values unused), drawn in not-XOR over the
    // whole view after removing the cross drawn last (unless the view was
    // repainted since); turned into the part's axes when the part system is
    // rotated. Leaves the view canvas's pen in copy mode.
    void DrawPartCoordinateAxes(TImgPoint point);

    // --- Element list, current element and trees -----------------------------------

    // Brings the last element into the views after it was appended and
    // drawn: refits the view (unless zoomed or reading a DXF drawing), adds
    // its node, shows its values and makes it pickable.
    void ShowNewElement() override;
    // Commits the element just appended. While the measuring program inserts
    // steps, the element moves from the end to the index n of the elements
    // the steps up to the current one produce (the program's stored indices
    // at n and beyond move up first); otherwise it stays last. NewestIndex
    // names where it stands; then the views show it, the trees and labels
    // renumbered when it moved. On a full document the element is taken
    // back instead, with the refusal's message; false then.
    bool CommitNewElement() override;
    // The last element current, its node added (ticked as its Checked
    // flag), its values in the grid. Nothing is highlighted.
    void AddNodeForNewest() override;
    // The last element current and its values in the grid, without a node.
    void ShowNewestValues();
    // The current element's values in the grid; ShownIndex follows.
    void ShowCurrentElement();
    // Value rows (all but the header row) and the ID panel emptied.
    void ClearPropertyGrid();
    // A click on either tree: the element of the selected node becomes
    // current and highlighted, and takes its Checked flag from the node's tick.
    void SelectFromTreeNode();
    // Up (38) and Down (40) move the current element within the list; the
    // key stays for the tree's own handling.
    void SelectByArrowKey(WORD& key);
    // The nodes of the elements from index first on, in one batch of both
    // trees: each ticked as its Checked flag, the last one selected, the
    // trees repainted once. No label is drawn; the caller redraws.
    void AddTreeNodesFrom(size_t first);
    // Every node deleted and one added per element again, numbered anew.
    void RebuildTrees();
    void RebuildViews();
    // Every element's part-system coordinates from the grid.
    void TransformAllToPartSystem();

    // --- Tool codes and click dispatch ---------------------------------------------------

    // Chooses a tool: the code, the first step text of the codes 0 to 19,
    // no picked points, no pick-progress flags, no picks.
    void SetToolKind(uint16_t code);
    // A press on the inspection picture: the left button starts the box of
    // the select mode and shows the current element again; the right button
    // runs the click handler of the tool code (nothing on an empty list).
    void HandleImageClick(TMouseButton button, int x, int y);
    // Clears the pick-progress flags of every work object.
    void ResetRelationPicks();

    // --- Views, zoom, redraw and box selection ----------------------------------------

    // The fit-all view, every element redrawn; zoom state 0.
    void RedrawAll();
    void RedrawUnlessSuspended() override;
    // Both pictures blanked, the axes, every element at the current view.
    void RefreshAllElements();
    void DrawNewestOnBackImage() override;
    // The inspection picture black, the pick picture white, both at the
    // inspection picture's size.
    void BlankViews();
    void ResetViewSize();
    void SetViewSize(int width, int height);
    void ComputeExtents();
    // The scale that shows every element; false (scale kept) for an empty
    // list or when every element lies at one place.
    bool FitAllScale();
    void CenterViewOn(const TDoubleRect& rect);
    void FitToRect(const TDoubleRect& rect);
    // Five percent of the view added on every side.
    void WidenView();
    bool ScaleFromDragBox();
    void ZoomToBox();
    void PlaceOriginPixel();
    void ScrollToZoomBox();
    void BeginZoomBox(int x, int y);
    void BeginSelectBox(int x, int y);
    // A mouse move: the hover highlight, then the rubber band.
    void DragSelectBox(TShiftState shift, int x, int y);
    void EndSelectBox(TMouseButton button, TShiftState shift, int x, int y);
    void NormalizeSelectBox();
    // Marks every element the selection box covers on the pick picture.
    void SelectInBox();
    bool IsMarked(int index) const;
    // The angle preview: a press on a sector of its crossing point (the
    // first element, drawn in its preview mode) chooses that sector. Only
    // a TTwoLineCrossPoint as first element is acted on; the button plays
    // no part.
    void PickAngleQuadrant(TMouseButton button, int x, int y);

    // --- Measured elements -------------------------------------------------------------------

    // A full document (MaxElements) takes no element: the add is refused
    // with a message, shown once for a batch.
    void AddImageElement(const TImageElement* imageElement) override;
    // The image elements in turn as AddImageElement adds them, with the same
    // trees, grid and pictures at the end; the nodes are added in one batch
    // and the elements drawn once, so that a drawing of many entities does
    // not cost a tree update and a refit per entity.
    void AddImageElements(const std::vector<std::unique_ptr<TImageElement>>& imageElements) override;
    // Whether the last object-circle measurement found exactly one circle.
    bool bLastMeasureOk = false;
    // The bound of the elements a document holds and a measurement file may
    // carry; DocumentMaxElements unless a test sets a smaller one.
    int MaxElements = DocumentMaxElements;
    // The largest measurement file read, and the most a save writes (a larger
    // one is refused with a message): MaxFileBytesPerElement for each of
    // MaxElements, 544 MB for the full bound, above the 290 bytes a point,
    // line or circle record takes on average.
    uint64_t MaxFileBytes() const;
    static constexpr uint64_t MaxFileBytesPerElement = 544;
    // The message that the document is full and takes no more elements.
    void RefuseFullDocument();
    // Whether count more elements fit under MaxElements.
    bool HasRoomFor(size_t count) const;
    // True, after the refusal's message, when a new element does not fit.
    bool RefusesNewElement() override;
    // The newest element taken back, after the refusal's message, when the
    // document holds more than it may; true then.
    bool TakeBackOverBound();

    // Foot-switch picks on the live image, one press each, at a pixel of the
    // live image: the pick input of the point, line or circle prototype
    // takes the pixel through the calibration; the step panel shows
    // "picks/total:0/1". The line and the circle count the press in
    // PickCount first and clear the live overlays on a first pick.
    void TriggerPickPoint(int x, int y, const TCalibrate& calibration);
    void TriggerPickLine(int x, int y, const TCalibrate& calibration);
    void TriggerPickCircle(int x, int y, const TCalibrate& calibration);
    // The arc and the ellipse take PointsToPick presses the same way; the
    // arc's refusals keep its earlier picks (PickCount 1 or 2).
    void TriggerPickArc(int x, int y, const TCalibrate& calibration);
    void TriggerPickEllipse(int x, int y, const TCalibrate& calibration);
    // The plot picture black and the binary picture white, each whole;
    // a picture not bound is skipped.
    void ClearLiveOverlays();

    // --- Typed elements ----------------------------------------------------------------

    // Coordinates and radius in the current part system and the document's
    // unit; Z plays no part. Each adds one element through AddImageElement
    // (a circle with diameter, area and equal largest and smallest radius).
    void AddManualPoint(double x, double y, double z);
    void AddManualLine(double x1, double y1, double z1, double x2, double y2, double z2);
    void AddManualCircle(double x, double y, double z, double r);

    // --- Part coordinate system ---------------------------------------------------------

    // The turned-and-shifted system's origin in machine coordinates (into
    // origin's machine X and Y) and its angle, whatever mode is set.
    void GetPartOrigin(TImgPoint& origin, double& angle) const;
    // A turned-and-shifted system with the origin (machine coordinates) and
    // the angle (radians): the views redrawn (which completes the origin),
    // every element in the new system, the current element shown, tool
    // code 1000.
    void SetPartOrigin(double x, double y, double angle);
    // As SetPartOrigin with the angle that turns the direction from
    // (x1, y1) to (x2, y2) onto the X axis.
    void SetPartOriginFromTwoPoints(double x, double y, double x1, double y1, double x2, double y2);
    // 3 x 3: the row vector (u, v, 1) of part coordinates times it gives
    // the machine point; the identity without a part system.
    Matrix GetPartSystemMatrix() const override;

    // Right presses of the part-system tools (x, y on the inspection
    // picture). Translate: the point of the highlighted element hit becomes
    // the origin; a miss ends the tool. Rotate: two picks, the direction
    // from the first to the second becomes the X axis (the angle adds to
    // the system's). Re-pan: the pick becomes the origin of the system in
    // use, its direction kept; the tool stays.
    void ToolTranslateCoordinate(int x, int y);
    void ToolRotateCoordinate(int x, int y);
    void ToolRePan(int x, int y);
    // The pick every part-system tool takes: true when the press hits a
    // point of the highlighted element (PickedElementIndex; an index
    // outside the list is a miss), which pick then receives.
    bool CoordinatePick(int x, int y, TPoint2D& pick);
    // Whether the coordinate pick of the last right press on the picture
    // missed; cleared at every right press.
    bool CoordinatePickMissed = false;
    // After the last pick of a part-system tool: redraw (the pending
    // origin completed), the current element shown, tool code 1000,
    // "Finished!", every element in the new system.
    void CoordinateFinish();

    // --- Circle constructions -----------------------------------------------------------

    // Right presses of the tools 19 (the two outer tangents of two circles),
    // 11 (the crossings of two circles) and 13 (the two tangents from a point
    // to a circle). A circle is picked as an element or fitted through
    // PointsToPick picked points (a negative number counts as 0), and the
    // fitted circle joins the document; the point of tool 13 is a point
    // element, or the point of an element the press snaps to, and never a
    // point of the circle. Once both parts are present the two results join
    // the document, the second marked SecondResult, and the tool waits for
    // the next pair. The step panel shows points given "/" points wanted ":"
    // parts done "/2". While TakesWholeElementsOnly, no circle points count.
    void ToolTwoCircleTangentLine(int x, int y);
    void ToolCirclesIntersection(int x, int y);
    void ToolPointCircleTangentLines(int x, int y);

private:
    // How many picked points a relation tool fits a circle through:
    // PointsToPick, a negative number counting as 0.
    static int WantedCirclePoints();
    // The second result of a construction of two (the second crossing of a
    // circle and a line or of two circles, the second tangent): a new point
    // or line of the prototype's class with the result's machine
    // coordinates, marked SecondResult, refreshed through the grid, drawn,
    // appended and committed.
    bool AppendSecondResult(const TPoint2D& second);
    bool AppendSecondResult(const TLine& second);
    bool JoinSecondResult(std::unique_ptr<TElement> made);
    // The two circles of the tools 11 and 19, in the order they complete
    // with, and whether both were picked as elements.
    struct TCirclePair;
    // One press of the tools 11 and 19 on their work object (its pick flags,
    // Circle1 and Circle2): a circle picked whole, a point of a circle fitted
    // from points, and the completion. True once both circles are present:
    // the flags, the picks and the step text are then reset and pair holds
    // them.
    template <class TWork>
    bool TakeTwoCircles(int x, int y, TWork& work, TCirclePair& pair);

public:
    // --- Construction tools: line, midpoint, new depth ------------------------

    // The point a construction tool takes from a press at (x, y): the
    // highlighted element (PickedElementIndex) whole when it is a point
    // element ("Point2D", and "TwoLineCrossPoint" when told), wherever the
    // press lands; else the point of it the press snaps to. False on a miss
    // or an index outside the list.
    bool TakePickedPoint(int x, int y, bool wholeCrossPoint, TPoint2D& pick);
    // Tool 1: the line through two picked points.
    void ToolLine(int x, int y);
    // Tool 5: the midpoint of the highlighted line (a regression line, or
    // the nearer line of a parallel pair, too), or of two picked points.
    void ToolLineMidPoint(int x, int y);
    // The depth element the caller has just appended drawn and committed;
    // nothing when the last element is no depth.
    // False when nothing was committed: no depth last, or a full document
    // that took it back.
    bool ShowNewDepth();
    // A depth from two positions and their Z readings (millimetres), made
    // through DepthPrototype: the depth computed, its pixels and bounds
    // placed, a new element assigned from it, in inches in an inch
    // document, appended and shown; false when the full document refused it.
    bool AddDepthFromPrototype(const TPoint2D& first, double firstZ, const TPoint2D& second, double secondZ);
    // Tool 2: a least-squares circle through PointsToPick picked points (a
    // negative number counts as 0); refused with a message when fewer than
    // three picks differ or all lie on one line.
    void ToolCircle(int x, int y);
    // Tool 4: a least-squares ellipse through PointsToPick picks; the last
    // pick always snaps to a point of the highlighted element. Refused with
    // a message when fewer than five picks differ or all lie on one line.
    void ToolEllipse(int x, int y);
    // Tool 15: an arc fitted to PointsToPick picks. A second pick at the
    // first one's position and a last press on the line through the first
    // two are refused, keeping the picks before them.
    void ToolArc(int x, int y);

    // Right presses of the part-system tools that take two to four picks
    // (CoordPickCount counts them); the last pick sets the rotated origin
    // and its angle from the picks and finishes as the other part-system
    // tools do. A miss asks for the same pick again.
    void ToolPointLineTransform1(int x, int y);
    void ToolTwoPointsMidpoint(int x, int y);
    void ToolPointLineTransform2(int x, int y);
    void ToolTwoLinesIntersection(int x, int y);
    void Tool2PointsFormX(int x, int y);
    void Tool2PointsFormY(int x, int y);
    // The picks of the tools 1006, 1007 and 1008 taken from the element at
    // PickedElementIndex whole, with no hit test, as a measuring program's
    // fundamental feeds them: a circle gives its centre, a point itself, a
    // line or regression line its start on the first of two consecutive
    // picks of it and its end on the second. Counted and finished as the
    // tool's press does; (x, y) is not read.
    void CoordStepPick1006(int x, int y);
    void CoordStepPick1007(int x, int y);
    void CoordStepPick1008(int x, int y);
    // The picks of the part-system tools come from whole elements (while
    // one of the three above runs).
    bool WholeElementPicks = false;
    // The line whose start the last whole pick took: the next whole pick of
    // it takes its end. -1 when none.
    int WholePickLineStart = -1;
    // The work circle a fundamental's circle of clicked points is fitted into.
    TImgCircle ImgCircle;

    // --- Central line, point tools and rectangle -----------------------------------

    // Tool 12: the central line of two lines, each picked whole (a line, a
    // regression line, or the nearer line of a parallel pair; turned so that
    // it starts at the end nearer the press) or built from two picked points
    // (appended as a line of its own, starting at the first). Starts pair
    // with starts, ends with ends. Only two lines picked whole record a step.
    void ToolCentralLine(int x, int y);
    // The pressed pixel (and its machine position through the grid) of the
    // first and the second line the central-line tool took whole; op 44
    // records them as the step's first two image points.
    std::array<TImgPoint, 2> CentralLinePresses;

    // Tools 14, 16 and 17: PointsToPick points picked one press each, the
    // last one building the figure from the first PointsToPick points: a
    // regression line with its shifts, a B-spline with the prototype's
    // smoothing, a point group. The step panel shows "picks/N:0/1". A wanted
    // number below 1 builds nothing.
    void ToolRegressionLine(int x, int y);
    void ToolBSpline(int x, int y);
    void ToolPointGroup(int x, int y);

    // The rectangle prototype's five side points from the first five
    // picked points (two on the first side, then one on each other side),
    // its corners and sizes computed. False, the prototype unchanged, with
    // fewer than five picks or when the first side's two points coincide.
    // No tool code reaches it.
    bool ToolRectangle();

private:
    // What a point tool makes of its picks: the op it records and the
    // builder of the figure from the first n picks (null when it cannot be
    // built, with nothing shown).
    struct TPointFigure {
        int16_t Code;
        uint16_t Op;
        std::unique_ptr<TElement> (TGeometricSet::*Build)(int n);
    };
    static const TPointFigure& PointFigureOf(int16_t code);
    // The one press of every point tool.
    void TakeFigurePoint(int x, int y, int16_t code);
    std::unique_ptr<TElement> BuildRegressionLine(int n);
    std::unique_ptr<TElement> BuildBSpline(int n);
    std::unique_ptr<TElement> BuildPointGroup(int n);
    // A line of the central-line tool taken whole: its reference (the pair's
    // reference names its first line) and the press.
    void NoteCentralLinePicked(int slot, int x, int y);

public:
    // --- Report rows ---------------------------------------------------------------------------

    // Worksheet cells of the Excel reports. The sheet may be a worksheet or
    // the application (its active sheet); range is left holding the cell
    // last written, for the caller to release.
    //
    // range = sheet.Range(column + row); range.Value = text.
    static void SetCellText(Variant& sheet, Variant& range, int row, AnsiString column, AnsiString text);
    // One dimension row at row: B label, C value, D nominal, E upper
    // tolerance (when set), F lower tolerance (when set), G excess (when out
    // of tolerance); numbers in the pattern, or in degrees, minutes and
    // seconds when angle is set. Then the row advances by one; a failing
    // call leaves the cells written so far and the row as it was.
    static void WriteDimensionRow(Variant& sheet, Variant& range, int& row, const TStandardValue_Tolerance& record,
                                  AnsiString label, double value, bool angle,
                                  const AnsiString& pattern = VmMessage->DroFormat);
    // One geometric-tolerance row at row: B label; C the record's value, E
    // its tolerance (when set) and G its excess (when out of tolerance),
    // these three only when the row needs no reference or the record has
    // one. D and F stay untouched. Then the row advances by one.
    static void WriteGeometricToleranceRow(Variant& sheet, Variant& range, int& row,
                                           const TStandardValue_Tolerance& record, AnsiString label,
                                           bool needsReference, const AnsiString& pattern = VmMessage->DroFormat);

    // --- Deletion and undo ----------------------------------------------------------------

    // Removes the element at PickedElementIndex into one undo snapshot and
    // renumbers the node captions; nothing outside the list.
    void DeleteByCall();
    // The box-selection delete: DeleteMarkedElements.
    void DeleteSelected();
    // Removes the marked elements into one snapshot (an empty one with no
    // marks); marks outside the list are skipped.
    void DeleteMarkedElements();
    // Removes the element of the node selected in either tree, if any, and
    // rebuilds the trees.
    void DeleteTreeNode();
    // Appends the newest snapshot's elements at the end of the list; with an
    // empty store only redraws.
    void UndoDelete();
    // Redraws every element and drops the box selection.
    void RefreshAndClearMarks();
    // Before element k leaves the list: every datum reference to it is
    // released, every one above it lowered by one (and re-evaluated in the
    // list), in the list, in the undo store and in k itself.
    void FixReferencesAfterDelete(int k);
    // After an element was inserted at n (every element from n on one place
    // further): every datum reference at n or above raised by one, in the
    // list, in the undo store and in the program's step copies.
    void FixReferencesAfterInsert(int n);
    // The node caption of the element's type, from the message table; for a
    // type outside the table the caption the element gave its own node, else
    // the type-name word.
    AnsiString GetTypeCaption(int index) const;

    // --- Measurement file and unit switch ---------------------------------------------

    // Writes the unit line and every element's record; a bare name is taken
    // in the program folder. The whole file or nothing replaces the old one;
    // false, after a message naming the file, when it could not be written.
    bool SaveToFile(const AnsiString& path);
    // Replaces the document by the file's elements. A file that cannot be
    // read, or whose first line is no unit flag, leaves the document as it
    // was; a damaged record ends the load after the complete records before
    // it. Either failure is shown in a message naming the file, and the
    // result is false; true when every record was read.
    bool LoadFromFile(const AnsiString& path);
    // Switches between millimetres and inches, converting every element
    // (those in the undo store too) and the part-system origins.
    void ToggleUnit();
    // The conversions ToggleUnit runs; the inch flag stays.
    void ConvertToInch();
    void ConvertToMillimetre();
    // The file's bytes as SaveToFile writes them.
    std::string MeasurementFileBytes() const;

    // --- Output-item flags ------------------------------------------------------------

    void SetDefaultExportFlags();
    // The flags from "UI.sys" in the program folder, when it exists; a file
    // that ends early or holds another token than 0 or 1 sets the flags up to
    // that point.
    void LoadExportFlags();
    // Writes the flags to "UI.sys" in the program folder; false, after a
    // message naming the file, when it could not be written.
    bool SaveExportFlags();
    // The same for a record of flags held elsewhere.
    static bool SaveExportFlags(const ExportItemFlags& flags);

    // --- Output items and SPC samples --------------------------------------------------

    // Value index valueIndex of the element at elementIndex, by its type
    // name: the output-item key of that row and the quantity the value grid
    // shows in row valueIndex + 1 (part-system coordinates, the document's
    // unit, unrounded; a form or position row the record's evaluated value).
    // False, key and value untouched, for an index outside the element list,
    // a negative value index, one past the kind's list, or a type name
    // without output items.
    bool GetElementValue(int elementIndex, int valueIndex, AnsiString& key, double& value);
    // The sender of the element kinds' output items: when typeName is a kind
    // with a sender, the element at elementIndex is of that kind's class (or
    // derived from it) and key is one of that kind's keys with a value, the
    // quantity the key names, read from the element as the kind's class,
    // becomes a sample of SPC item spcIndex (AddSpcSample); otherwise
    // nothing. The supplementary-angle keys belong to their kind but name no
    // value, so they send nothing.
    void SendKindValue(std::string_view typeName, int elementIndex, int spcIndex, const AnsiString& key);
    // Whether the keys of an element kind (its type name, as the keys name
    // it) are sent; false for a kind without a sender.
    static bool HasValueSender(std::string_view typeName);
    // One sample for SPC item i of the SPC window: AddValue, the statistics
    // shown again when it says so, the data grid's newest sample and the
    // item's row. Nothing without the window, for an index outside its items
    // or for a value that is not a finite number (it would spoil every
    // statistic of the item and could not be written to its file).
    void AddSpcSample(int i, double value);

    // --- Text listing -------------------------------------------------------------------

    // Writes "MeasuringInfo.txt" in the program folder: the column titles,
    // then every checked element of a reported kind with its chosen output
    // items. The whole listing or nothing replaces the earlier one; written,
    // the desktop opens it; not written, a message names the file and
    // nothing is opened.
    void ExportToText();

    // --- Word and Excel reports and their picture ---------------------------------------

    // The report picture: ReportImage (or a bitmap of its own when none is
    // bound) made the inspection view's size and filled white, the axes of the
    // part system, then every element, checked or not, refreshed with Grid,
    // drawn and labelled with its index. A copy is saved as "Insp.bmp" in the
    // program folder, over an earlier file; returns its full path. A file
    // that cannot be written raises EFCreateError.
    AnsiString SaveReportImage();
    // A new Word document: the inspector and date line, the unit line, the
    // picture and a table with a row per chosen item of every checked
    // element of a reported kind; a list longer than a Word table holds
    // goes on in further tables, each with the header row. When Word cannot be started a message
    // says so and nothing else happens; any later failure leaves by its
    // exception, with what was written kept in the document.
    void ExportToWord();
    // 1 (the header) plus the chosen items of every checked element of a
    // reported kind: the rows of the Word report's table.
    int CountWordReportRows() const;
    // The item rows of each element in the Word report, by list index (0
    // for an element the report leaves out).
    std::vector<int> WordReportElementRows() const;
    // Cell (row, column) of the report's table being written (the first
    // table, or the further one the list went on in) gets the text.
    static void SetWordCellText(Variant& document, int row, int column, AnsiString text);
    // A dimension row at row: 2 label, 3 value, 4 nominal, 5 upper and 6
    // lower tolerance (when set), 7 excess (when out of tolerance); numbers
    // in the pattern, all five in degrees, minutes and seconds when angle is
    // set. Then the row advances by one.
    static void WriteWordDimensionRow(int& row, Variant& document, const TStandardValue_Tolerance& record,
                                      AnsiString label, double value, bool angle,
                                      const AnsiString& pattern = VmMessage->DroFormat);
    // A geometric-tolerance row at row: 2 label; 3 the record's value, 5 its
    // tolerance (when set) and 7 its excess (when out of tolerance), these
    // three only when the row needs no reference or the record has one. Then
    // the row advances by one.
    static void WriteWordGeometricToleranceRow(int& row, Variant& document, const TStandardValue_Tolerance& record,
                                               AnsiString label, bool needsReference);
    // Selects cell (row, column) of the first table and sets the selection's
    // font size; the cell stays selected.
    static void SetWordCellFontSize(Variant& document, Variant& word, int row, int column, int size);
    // A new Excel workbook with a row per element, hidden ones too, its
    // values in its kind's columns, and the picture at A1. Failures leave by
    // their exception; what was written stays.
    void ExportToExcel();
    // A new Excel workbook with a block per checked element of a reported
    // kind, a row per chosen item, and the picture at A1.
    void ExportToExcelWithImage();

    // --- DXF drawing ----------------------------------------------------------------

    // Writes every element (ticked in the tree or not) as DXF entities into
    // the file at path, atomically, in the document's unit ($INSUNITS 1 for
    // inches, 4 for millimetres) and, with inPartSystem, in part coordinates
    // brought up to date from Grid first. Rectangles and line pairs have no
    // entity and are left out. Not written (the folder cannot be written, the
    // path is a folder, a template is missing or empty): a message names the
    // file, an existing file stays as it was, and the result is false.
    bool ExportDXF(const AnsiString& path, bool inPartSystem);

    // When the last Word or Excel report was made, local time.
    SYSTEMTIME ReportTime {};

    // --- Members ---------------------------------------------------------------------------

private:
    // The prototypes and the work lines below live in one block the
    // document owns, made with it and destroyed with it; the members are
    // references to the block's objects, so that this header needs no
    // element class but the point. Declared before the references it binds.
    struct TElementBlock;
    std::unique_ptr<TElementBlock> Block;

public:
    // Prototypes, one of each element class: CreateNew on one makes a
    // default element of its class; the construction tools fill the work
    // objects among them, whose pick flags hold a tool's progress.
    TPoint2D& PointPrototype;
    TLine& LinePrototype;
    TCircle& CirclePrototype;
    TEllipse& EllipsePrototype;
    TArc& ArcPrototype;
    TTwoCircleCenterDis& TwoCircleCenterDisPrototype;
    TMiddlePointLine& MiddlePointLinePrototype;
    TTwoLineCrossPoint& TwoLineCrossPointPrototype;
    TPointLineDis& PointLineDisPrototype;
    TCircleCenterLineDis& CircleCenterLineDisPrototype;
    TCircleLineCrossPoints& CircleLineCrossPointsPrototype;
    TTwoCircleCrossPoints& TwoCircleCrossPointsPrototype;
    TPointCircleTangentLine& PointCircleTangentLinePrototype;
    TMiddleSeparateLine& MiddleSeparateLinePrototype;
    TRegressionLine& RegressionLinePrototype;
    TBSpline& BSplinePrototype;
    TPoint2DCollect& Point2DCollectPrototype;
    TParallelLine& ParallelLinePrototype;
    TTwoCircleTangentLine& TwoCircleTangentLinePrototype;
    TDepth& DepthPrototype;
    TRectangle& RectanglePrototype;

    // The part axes last computed for the live image.
    TPoint2D CrossCentre;
    TLine& CrossAxisX;
    TLine& CrossAxisY;
    // Work line of the width tool and of the two-line part-system tool.
    TLine& WidthWorkLine;
    // Work line of the part-system tools that take several points.
    TLine& CoordWorkLine;

    TDoubleRect FitRect;   // machine rectangle of the fit-all view
    TDoubleRect ZoomRect;  // machine rectangle of the last zoom box

    int16_t ToolKind = ToolPointCode;
    // Raised by the two-line crossing-point tool once it appended its
    // element; the main window's angle completion consumes it.
    bool AnglePending = false;
    uint8_t SelectMode = SelectNothing;
    bool BoxDragging = false;
    bool HasFileName = false;
    bool MarksPending = false;
    // Set while AddImageElements adds its elements: each is appended without
    // being drawn or shown; the batch shows them all at its end.
    bool AddingBatch = false;
    // Set when an element of the batch was refused because the document was
    // full: the batch shows the message once at its end.
    bool RefusedFull = false;
    // The view's own size, from the inspection picture at Init (the global
    // ViewWidth and ViewHeight are the picture's present size).
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    int32_t PickPenWidth = 10;
    // 0 fit-all view, 1 zoomed into an enlarged picture, 2 zoomed at the
    // normal picture size.
    uint8_t ZoomState = 0;
    int32_t CurrentIndex = 0;
    int32_t ShownIndex = 0;
    // Element indices of the box selection, ascending, without repeats.
    std::vector<int32_t> Marks;
    TRect SelectBox;
    AnsiString ProgramFolder;  // with its trailing separator
    AnsiString ImageFolder;
    AnsiString FileName;
    TImgPoint LiveAxes;
    TAutoInspection* AutoInspection = nullptr;
    // The step record the document's tools and commands fill and record;
    // recording leaves it reset.
    TAutoMethodInspection PendingStep;
    // Index of the element last committed; -1 before the first.
    int32_t NewestIndex = -1;
    // Snapshots of deleted elements, newest last; Clear destroys them with
    // the listed elements.
    TResourceReturnManager UndoStore;

    // The main window's controls; not owned.
    TTreeView* TreeView = nullptr;
    TCustomTreeView* XTreeView = nullptr;  // the tree with a check box in front of every node
    TImage* BWImage = nullptr;
    TImage* PlotImage = nullptr;
    TPanel* StepPanel = nullptr;
    TStringGrid* StringGrid = nullptr;
    TPanel* IDPanel = nullptr;
    TScrollBox* ScrollBox = nullptr;
    TImage* ReportImage = nullptr;

    // --- Steps of the measuring program taught with the tools -------------------------

    // Whether the measuring program records steps now (recording on, mode 1).
    bool RecordingSteps() const;
    // After a point joined PickedPoints: its reference, the picked element
    // with the point's ordinal, or -1 when the element was taken whole.
    // The references stay parallel to PickedPoints.
    void NotePickedPoint(bool whole);
    // The references of the first count points of PickedPoints.
    std::vector<TObjectPointTable> PickedPointReferences(size_t count) const;
    // The references of two parts, in this order.
    std::vector<TObjectPointTable> PairReferences(int first, int second) const;
    // A part of a relation tool: the highlighted element taken whole, the
    // first count picked points, or an element the tool built and listed.
    void NotePartPicked(int slot);
    void NotePartFromPoints(int slot, size_t count);
    void NoteBuiltPart(int slot, const TElement* built);
    // While recording: a step with the op code and references (and, for
    // ops 38 and 41, the variant; op 40 its flag; op 44 the two presses of
    // CentralLinePresses as its first image points) through the program.
    void RecordToolStep(uint16_t op, std::vector<TObjectPointTable> references, int32_t variant = 1);
    // While recording, after a typed element joined (the list grew from
    // countBefore): op 1018, 1019 or 1020 with a copy of it.
    void RecordManualStep(uint16_t op, size_t countBefore);
    // A pick of a part-system tool (number counts from 1).
    void NoteCoordinatePick(int number, const TPoint2D& pick);
    // While recording: the part-system step with the first picks references
    // (ops 55 to 60 with the grid's offsets, op 61 with the pan mode).
    void RecordCoordinateStep(uint16_t op, int picks, const TPanMode& pan = {});

    // References of PickedPoints, index for index.
    std::vector<TObjectPointTable> PickReferences;
    // Whether TakePickedPoint took the element whole.
    bool PickTakenWhole = false;
    // The parts of the relation tool in progress: 0 and 1 taken whole as
    // elements, 2 and 3 built from points (which slot holds which part is
    // each tool's).
    std::array<std::vector<TObjectPointTable>, 4> PartReferences;
    // The picks of the part-system tool in progress.
    std::vector<TObjectPointTable> CoordReferences;

    // --- Two-part relation tools: centre distance, width, line crossing, point-to-line,
    // centre-to-line and circle-line intersection -----------------------------------------

    // Right presses of the tools 6, 18, 7, 8, 9 and 10. Each part (a circle
    // or a line; the point of tool 8) is picked as an element or built from
    // points; once both are present the result joins the document and the
    // tool starts the next pair. The step panel shows points given "/"
    // points wanted ":" parts done "/2".
    void ToolCenterToCenterDistance(int x, int y);
    void ToolWidth(int x, int y);
    void ToolTwoLineCrossPoint(int x, int y);
    void ToolPointLineDistance(int x, int y);
    void ToolCenterToLineDistance(int x, int y);
    void ToolCircleAndLineIntersection(int x, int y);

    // The elements the relation tools built from points for the pair in
    // progress, held by address so that an element appended or removed
    // between two picks does not take their place: the first and second
    // circle (tool 6) or line (tool 7), the line B (tool 8, First), the line
    // (First) and the circle (Second) of the tools 9 and 10. Only compared
    // with the listed elements, never followed on their own; cleared with
    // the pick flags.
    const TElement* BuiltFirstPart = nullptr;
    const TElement* BuiltSecondPart = nullptr;

    // --- Replaying taught construction steps ------------------------------------------

    // The tool of the code fed the step's references in order, one right
    // press each on the feature view: PickedElementIndex := the element of
    // the reference; a point reference (selector 0 or more) presses on that
    // point of the element, which the shared point pick takes; a reference
    // to the element whole (selector -1) presses where no point can snap.
    // PointsToPick is the number of point references. The tool choice,
    // PointsToPick and PickedElementIndex are put back afterwards. True
    // when the tool added an element; false, with nothing pressed, when a
    // reference names no element or no point of it. pressesAt, when
    // given, are the pixels of the first references' presses, in order: a
    // tool that turns an element, or takes a line of a parallel pair, by
    // where it was pressed presses there.
    bool ReplayPicks(uint16_t code, const std::vector<TObjectPointTable>& references,
                     const std::vector<TPoint>& pressesAt = {});
    // Where a press on the feature view snaps to no point of any element.
    static constexpr int NoSnapPress = -1000000;
    // Set while a run replays a taught step of a construction that takes
    // whole elements (the two-circle tangents and crossings, the tangents
    // from a point, the central line): its tool then takes only what the
    // step holds, as it did while the step was taught.
    bool ReplayingWholePicks = false;
    // Whether the constructions of two elements count whole elements only:
    // while a step is recorded and while a taught one is replayed.
    bool TakesWholeElementsOnly() const;

private:
    // The step text "done/total:1/2" while one part is present, else ":0/2".
    void SetRelationStep(int done, int total, bool onePart) const;
    // The pick counter and the picked points move together in the relation
    // tools; a count the picks do not match (the counter is shared with
    // other inputs) starts the points of the part again.
    void MatchPickCountToPicks();
    // The listed element that the address names; null when it left the list.
    TElement* ListedElement(const TElement* element) const;
    // The line of the highlighted element: a line's or a regression line's
    // line part, or the line of a parallel pair nearer to the press. False
    // for another kind, an index outside the list, or a pair whose nearer
    // line cannot be chosen.
    bool TakePickedLine(int x, int y, TLine& line);
    // The highlighted element when it is a circle, else null.
    const TCircle* PickedCircleElement() const;
    // The line through the first two picked points, from the line
    // prototype's class, drawn, appended and committed; the picks emptied,
    // PickCount 0. Returns the new line.
    const TElement* AppendLineFromPicks();
    enum class TCircleFromPicks { Refused, Failed, Made };
    // The circle prototype fitted through the first `wanted` picks and, on
    // success, a new circle of it drawn, appended and committed (made names
    // it). Refused (after "Same Points Exsist in Data Structure!!" or "Same
    // Line!!") and Failed (the fit's own message) add nothing. The picks are
    // emptied and PickCount is 0 in every case.
    TCircleFromPicks FitCircleFromPicks(int wanted, const TElement*& made);
    // The distance-method dialog of the kind (0 circle-circle, 1
    // circle-line) unless its "Set Default" box is checked; its variant,
    // or fallback when the program has no such dialog.
    static int ChooseDistanceVariant(uint8_t kind, int fallback);
    // The outcome of one press on the two points of a line.
    enum class TLinePointPick { Idle, Pending, Complete };
    // One of the two picked points of a line, PickCount counting the press:
    // Pending after the first point (or none, PickCount back to 0) and
    // after a second one that is missing or on the first's pixel (PickCount
    // back to 1); Complete with both points in the picks; Idle for another
    // count.
    TLinePointPick TakeLinePoint(int x, int y);
    // One of the n points of a circle picked after the line of the tools 9
    // and 10, PickCount counting the press; the last one fits the circle,
    // which circleFromPoints and BuiltSecondPart then name. False when the
    // click ends.
    bool TakeCirclePointAfterLine(int x, int y, int n, bool& circleFromPoints);
    // A press among the first n - 1 of the n points a figure is made from
    // (PickCount counting it): the point it picks joins PickedPoints with its
    // reference, which names an element taken whole as whole when
    // wholeWhenTaken (else always the point), and a press that picks
    // nothing is not counted.
    void TakeLeadingPoint(int x, int y, int n, bool wholeWhenTaken);
    // The parts built from points that the tools 9 and 10 complete with:
    // null where the picked element serves.
    struct TCircleLineParts {
        const TLine* BuiltLine = nullptr;
        const TCircle* FittedCircle = nullptr;
        bool BothPicked = false;
    };
    // The references of the circle, then the line, of the parts the tools 9
    // and 10 complete with.
    std::vector<TObjectPointTable> CircleLineReferences(const TCircleLineParts& parts) const;
    // False while the circle or the line of the tools 9 and 10 is missing,
    // or a part built from points has left the list: that part is then
    // dropped, the picks emptied and the step shown again.
    bool CompleteCircleLinePair(bool circlePicked, bool& circleFromPoints, bool linePicked, bool& lineFromPoints,
                                int n, TCircleLineParts& parts);
    // The second part built from points has left the list or the first
    // has: the part that is left serves as the first one and the second is
    // asked for again (partPoints points of total).
    void KeepRemainingBuiltPart(bool firstListed, bool secondListed, bool& firstFromPoints, bool& secondFromPoints,
                                int partPoints, int total);
    // The regression line through the first `wanted` picks, as a line: the
    // axis that tells picks all on one line.
    TLine RegressionAxisOfPicks(int wanted);
    // A fitted circle, ellipse or arc bounded, drawn, appended and
    // committed; the picks emptied; recorded with op while the program
    // records, the picks as its references.
    bool AppendFittedElement(std::unique_ptr<TElement> made, uint16_t op);
    // A first line element of the tools 7 and 18 into first; on a later
    // press a second one into second, unless it is the first again.
    void TakeTwoLineElements(int x, int y, bool& firstPicked, bool firstFromPoints, bool& secondPicked, TLine& first,
                             TLine& second);

private:
    // The common core of the delete operations: element k's references
    // released, its node removed, the element moved into the snapshot.
    void RemoveElementInto(int k, TResourceVector& snapshot);
    // Renumbers the datum references of one element for element k leaving;
    // re-evaluates what it lowers when told.
    static void FixElementReferences(TElement& element, int k, bool reevaluate);
    // Raises the datum references of one element at n or above by one.
    static void ShiftElementReferences(TElement& element, int n);
    // Every element (listed and held) and the three part-system origins into
    // inches or millimetres.
    void ConvertAll(bool toInch);
    // A message box with the edition caption and OK: the file name, then the text.
    static void ShowFileMessage(const AnsiString& path, const AnsiString& text);
    TCanvas* InspectCanvas() const;
    TCanvas* BackCanvas() const;
    // The element at the index, null outside the list.
    TElement* ElementAt(int index) const;
    // The element index the pick picture holds at the pixel; -1 for
    // background, outside the picture or a value that is no element index.
    int PickedAt(int x, int y) const;
    void DrawNormal(int index) const;
    void DrawHighlighted(int index) const;
    // Selects the element's node in the tree that holds it.
    void SelectNode(int index) const;
    // Node index's tick from the element's Checked flag.
    void ShowCheckState(int index) const;
    void FillGridFor(int index);
    void BeginBox(int x, int y);
    // The rubber band from the drag start to the pixel, drawn inverted.
    void DrawRubberBand(TPoint end) const;
    double PictureControlWidth() const;
    double PictureControlHeight() const;
    // One counted foot-switch pick on a prototype; the total of the step
    // text is 2 or PointsToPick.
    void TriggerPickOn(TElement& prototype, int x, int y, const TCalibrate& calibration, bool fixedTwo);
};
