#pragma once

#include "document/GeometryToolCodes.h"
// The interactive measuring object: turns presses, drags and releases on the
// live camera image into measurements. It holds the gauging engine with its
// seven interactive tools, borrows the objects of the main window that a
// measurement needs, and keeps the state of the tool the operator chose.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/Measure.h"
#include "imaging/MyQev.h"
#include "imaging/QevImage.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Types.h"

class TImage;
class TScreen;
class TGeometricSet;
class TAutoInspection;
class TAutoMethodInspection;
struct MLToolHandles;
class TCNC;
class TCounterCard;
class TCombineImageElement;
class TElement;
class TPoint2D;
class TPoint2DCollect;
class TLine;
class TRegressionLine;
class TCircle;
class TArc;
class TEllipse;
class TRectangle;
class TBSpline;

class TMeasureUI {
public:
    // Families of image tools; they decide how a press and a release are handled.
    enum class TToolFamily : uint8_t { Window, Automatic, Interactive };
    struct TToolKindEntry {
        int8_t Kind;
        const char* Method;
        TToolFamily Family;
    };
    // Every image tool kind a selection method sets, with its family.
    static const std::array<TToolKindEntry, 22> ToolKinds;
    // The entry of a kind, or null for a kind no selection sets.
    static const TToolKindEntry* FindToolKind(int kind);

    // The geometry tool code while an image tool is chosen.
    static constexpr uint16_t NoGeometryTool = ToolNoneAfterSystem;
    static constexpr int MaxPolygonPoints = 256;

    TMeasureUI();
    virtual ~TMeasureUI();
    TMeasureUI(const TMeasureUI&) = delete;
    TMeasureUI& operator=(const TMeasureUI&) = delete;

    // ---- Wiring, once, in this order ----
    void SetRawImage(TImage* image);
    void SetImageBuffers(QevImageC24* colour, QevImageBW8* gray);
    // Stores the calibration here and in the engine, then initialises the
    // seven interactive tools with the frame, the live image and the cursor.
    void SetCalibration(TCalibrate* calibrate, TScreen* cursor);
    void SetDocument(TGeometricSet* document);
    void SetAutoInspection(TAutoInspection* program);
    void SetCNC(TCNC* cnc);

    // ---- Tool selection ----
    void SelectPointInRectangle();
    void SelectLineInRectangle();
    void SelectArcInRectangle();
    void SelectCircleInRectangle();
    void SelectEllipseInRectangle();
    void SelectObjectOfPoint();
    void SelectObjectOfLine();
    void SelectObjectOfCircle();
    void SelectObjectOfEllipse();
    void SelectObjectOfCentroid();
    void SelectToolOfPointAuto();
    void SelectToolOfLineAuto();
    void SelectToolOfCircleAuto();
    void SelectToolOfEllipseAuto();
    void SelectToolOfArcAuto();
    void SelectToolOfPoint();
    void SelectToolOfLine();
    void SelectToolOfCircle();
    void SelectToolOfArc();
    void SelectToolOfEllipse();
    void SelectToolOfPointGroup();
    void SelectEdgePoint();
    // Arm the circle object tool and start a reference-point calibration
    // with the linear, matrix or nonlinear mapping.
    void StartLinearCalibration();
    void StartMatrixCalibration();
    void StartNonlinearCalibration();
    // Called by the geometry buttons before they arm their tool; does nothing.
    void PrepareGeometryTool() {}

    // ---- Presses on the live image and the foot switch ----
    // Reads the stage, then hands the press to the geometry tool or to the
    // handlers of the image tool families.
    void ExecuteCurrentTool(int x, int y, TShiftState shift, TMouseButton button);
    void GeometryToolClick(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    // A right press ends a running reference-point calibration.
    void FinishImageCalibration(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    void MLToolMouseDown(int x, int y, TMouseButton button, TImgPoint stage);
    // With the tool lock on, a right press fits what the current window or
    // object tool collected and adds the fitted element.
    void RunLockedTool(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    // The automatic tools: a left press searches one edge point near the
    // press (the point tool adds it at once, the others collect it); a right
    // press fits the collected points.
    void AutoToolClick(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    // Object tools with a clicked outline, while the engine's UseMask is
    // set: a left press adds a corner, a right press measures inside the
    // outline and empties it.
    void ObjectToolClick(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    // The measuring-window overlay in its circle (RectToolState 1) or band
    // (2) form: every press grabs the handle under it, a right press hands
    // the circle or the rectangle to the document.
    void RectToolClick(int x, int y, TMouseButton button, TImgPoint stage);
    // Elements from the clicked points of a geometry tool, on a right press:
    // the fit goes to the document and its index into ElementIndices. Line,
    // ellipse and point group discard the points whatever the fit gave;
    // circle and arc keep them after a failed fit.
    void MakeRegressionLineFromPoints();
    void MakeCircleFromPoints();
    void MakeEllipseFromPoints();
    void MakeArcFromPoints();
    void MakePointGroupFromPoints();
    // The band of the overlay as the rectangle the band form hands over, in
    // pixels: its corners, the fourth once more as the fifth fit point, the
    // full width and the axis length.
    TImgRect RectFromOverlay() const;

    // ---- Moves and releases on the live image ----
    void RawImageMouseMove(int x, int y, TShiftState shift);
    void RawImageMouseUp(int x, int y, TShiftState shift, TMouseButton button);
    // Yellow outline of the square of the half-size about (x, y).
    void DrawDetectSquare(int x, int y, int halfSize);
    // Cross of the half-size at the point's pixel, rounded up from a fraction
    // above one half; nothing for a negative coordinate.
    void DrawCrossMark(int halfSize, TColor colour, TImgPoint point);
    // a becomes the smaller corner (each coordinate at least 0), b the larger.
    static void NormaliseCorners(TPoint& a, TPoint& b);

    // ---- Helpers of every measuring operation ----
    // Reads X, Y, Z from the counter card (single precision) into the
    // calibration's stage position; 0, 0, 0 without a counter card.
    TImgPoint ReadStagePosition();
    // Whether the keyboard's Shift key is down now.
    static bool ShiftKeyDown();
    // Geometry codes whose live-image click cannot be taught as a step.
    static bool IsUntaughtGeometryCode(uint16_t code);
    // While a step is recorded, a click of such a code shows "Learning mode
    // is not available!!" and does nothing else; true then.
    bool RefuseUntaughtClick();
    // True while the measuring program records what the tools measure.
    bool RecordingSteps() const;
    // An image-side step: the press's stage position, the lamps, the zoom
    // step, the detect-pixel value and scale 1; the caller sets the rest.
    TAutoMethodInspection ImageStep(uint16_t opCode, const TImgPoint& stage) const;
    // Records the step through the measuring program.
    void RecordImageStep(TAutoMethodInspection& step);
    // The step of a window release that added its element or elements.
    void RecordWindowStep(int kind);
    // The stage position the calibration holds for the present press.
    TImgPoint PressStage() const;
    // The elements a window or object tool run of the kind would add.
    size_t WindowResultCount(int kind) const;
    // The step of a gauging tool (kinds 25 to 31) whose release added its
    // result: the handles and integers the tool hands back, the middle of
    // the feature and the tool's search direction.
    void RecordGaugingStep(int kind);
    // The handle fields of a gauging step as the tools read and write them.
    static MLToolHandles StepHandles(const TAutoMethodInspection& step);
    // The step of an automatic tool's press at (x, y): ops 21 and 22 for a
    // point, 23, 24, 26 and 27 for a fit, which also uses up the object's
    // identifier.
    void RecordAutoStep(uint16_t opCode, int x, int y, const TImgPoint& stage);
    // The step of the rectangle tool's right press that added the circle
    // (RectToolState 1, op 1022) or the rectangle (op 1023).
    void RecordMatchStep(int x, int y, const TImgPoint& stage);
    // Identifier of the next recorded interactive object.
    int32_t RecordedObjectId = 10;
    // Adds the element to the document; its index goes into ElementIndices
    // only when the document's list grew.
    void AddElementToDocument(const TImageElement& element);
    // After the document's list grew from before elements: the new
    // element's index (where the commit put it) goes into ElementIndices, the
    // listed indices it moved on raised; the index, or -1 when nothing was
    // added.
    int32_t ListNewElement(size_t before);

    // ---- Fields, in construction order ----
    TImage* RawImage = nullptr;     // borrowed: the live image control
    TImage* PlotImage = nullptr;    // borrowed
    TCalibrate* Calibrate = nullptr;            // borrowed
    TGeometricSet* Document = nullptr;          // borrowed
    TAutoInspection* AutoInspection = nullptr;  // borrowed
    TCNC* CNC = nullptr;                        // borrowed
    TCounterCard* CounterCard = nullptr;        // borrowed; the stage controller's card
    TMeasure Measure;  // the engine; built first of the owned members, destroyed last
    uint16_t GeometryToolCode = NoGeometryTool;
    QevImageBW8* GrayFrame = nullptr;   // borrowed
    QevImageC24* ColorFrame = nullptr;  // borrowed
    QevImageBW8 WorkImage;              // fill mask of the outline object tools
    bool bFootSwitchClick = false;
    bool bImageToolArmed = false;
    bool bGeometryToolArmed = false;
    bool bMouseDown = false;
    int32_t GrayThresholdMode = -1;
    bool bBlackWhiteExchange = false;
    // The outline corners and the seed point appended after them.
    std::array<TPoint, MaxPolygonPoints + 1> PolygonPoints{};
    int32_t PolygonCount = 0;
    std::vector<uint32_t> ElementIndices;
    PointVector ClickedPoints;
    TImgCircle FitCircle;
    TImgLine FitLine;
    TImgEllipse FitEllipse;
    TImgArc FitArc;
    TImgPointGroup FitPointGroup;
    TImgPoint CursorPoint;
    bool bCallOut = false;
    double LimitAngle = 10.0;
    bool bPlotRealObject = true;
    bool bShowLensCenter = false;
    // Counts the tool commands that choose a collecting tool; nothing reads it.
    int32_t ToolSelectionCount = 0;
    TCombineImageElement* CombineImageElement = nullptr;  // borrowed
    double VsDist = 20.0;
    // The outline of a circle traced for the live image, kept while the same
    // circle is drawn into the identification map, so it is traced once a
    // frame (see overlay::TraceCircle).
    struct TTracedOutline {
        bool Keeping = false;  // record the next trace, or replay it once held
        bool Held = false;
        bool Drawn = false;  // what the segment-length guard said
        std::vector<std::array<int, 4>> Segments;
    };
    mutable TTracedOutline TracedCircle;
    TMyQev RectTool;
    int32_t RectToolState = 0;
    TPoint MouseDownPoint{0, 0};
    TPoint DragPoint{0, 0};
    double PickDistance = 10.0;
    int RatioStepCount = 0;  // releases of the ratio calibration so far

    // ---- Overlay of every live frame ----
    // Paints, over the frame on RawImage, the clicked points, the image tool's
    // window and results, the calibration marks and every document element
    // listed in ElementIndices with the relation builder's pick marker and
    // candidate points; each element also goes into PlotImage in the
    // colour value of its index over white. hoverIndex is the colour of
    // PlotImage under the mouse; with callMode that element is drawn wide.
    void DrawOverlay(uint32_t hoverIndex, bool callMode);
    // Whether the live timer lists the element for the overlay: always.
    bool IsReady(const TElement* element) const;
    // The yellow outline from MouseDownPoint to DragPoint while the mouse is down.
    void DrawDragRectangle(TImage* image);
    // Yellow cross of half-size 5 at the pixel, a fraction above one half
    // rounding up; nothing for a negative coordinate.
    void DrawEdgePointMark(TImgPoint point);

    // Drawing primitives. Each converts a copy of the element from machine
    // coordinates to pixels at drawing time; curved shapes are traced in
    // segments of VsDist pixels.
    void SetOverlayPen(TImage* image, int width, TColor colour);
    void DrawPointCross(TColor colour, TImage* image, int width, TImgPoint point);
    // Red cross on RawImage, then the coordinate label when the point is flagged.
    void DrawPointMark(int width, TImgPoint point);
    // The point's part coordinates as red text at its pixel, which it receives.
    void DrawPointLabel(TImgPoint& point);
    void DrawImgLine(TColor colour, TImage* image, int width, TImgLine line);
    void DrawImgRect(TColor colour, TImage* image, int width, TImgRect rect);
    void DrawImgRectMarked(int width, TImgRect rect);
    void DrawImgCircle(TColor colour, TImage* image, int width, TImgCircle circle);
    void DrawImgArc(TColor colour, TImage* image, int width, TImgArc arc);
    void DrawImgEllipse(TColor colour, TImage* image, int width, TImgEllipse ellipse);
    void DrawImgBSpline(TColor colour, TImage* image, int width, TImgBSpline spline);
    void DrawImgBSplineLive(int width, TImgBSpline spline);
    // The pixel lies on RawImage: 0 < x <= width, 0 < y <= height.
    bool IsInsideImage(const TImgPoint& point) const;
    bool IsInsideImageMargin(const TImgPoint& point, double margin) const;
    // The same test for the pixel (x, y).
    bool IsInsidePixel(double x, double y) const;
    // Point groups as single pixels: red on RawImage, or in the colour into
    // the image three pixels further left.
    void DrawPointGroupLive(TImgPointGroup group, int width);
    void DrawPointGroup(TImgPointGroup group, TColor colour, int width, TImage* image);

    // Document elements as image elements in millimetres (machine
    // coordinates only, pixels left at 0), labels flags copied.
    TImgPoint PointAsImage(const TPoint2D* point) const;
    TImgPointGroup PointCollectAsImage(const TPoint2DCollect* collect);
    TImgLine LineAsImage(const TLine* line) const;
    TImgLine RegressionLineAsImage(const TRegressionLine* line) const;
    TImgCircle CircleAsImage(const TCircle* circle) const;
    TImgArc ArcAsImage(const TArc* arc) const;
    TImgEllipse EllipseAsImage(const TEllipse* ellipse) const;
    TImgRect RectangleAsImage(const TRectangle* rectangle) const;
    TImgBSpline BSplineAsImage(const TBSpline* spline) const;

    // Dimension geometry, machine coordinates.
    // Direction of (dx, dy) from +x towards +y, 0 up to 2 x 3.1415927.
    static double VectorAngle(double dx, double dy);
    static double MachineDistance(const TImgPoint& a, const TImgPoint& b);
    // out's X, Y := the point wa / (wa + wb) of the way from a to b.
    static bool PointOnSegment(TImgPoint& out, const TImgPoint& a, const TImgPoint& b, double wa, double wb);
    // The segment of length 2d through p across the reference line.
    static bool PerpendicularSegment(const TImgPoint& p, const TImgLine& reference, TImgLine& out, double d);
    // The first characteristic point strictly within PickDistance of the
    // probe, copied into out.
    bool SnapToLinePoint(const TImgPoint& probe, TImgLine line, TImgPoint& out) const;
    bool SnapToArcPoint(const TImgPoint& probe, const TImgArc& arc, TImgPoint& out) const;
    bool SnapToCircleCenter(const TImgPoint& probe, const TImgCircle& circle, TImgPoint& out) const;
    bool SnapToEllipsePoint(const TImgPoint& probe, TImgEllipse ellipse, TImgPoint& out) const;
    // Green dimension line with arrowheads at both ends / the pen's colour
    // with one arrowhead at the end; the segment receives its pixels.
    void DrawDoubleArrow(TImgLine& segment, unsigned arrowSize);
    void DrawSingleArrow(TImgLine& segment, unsigned arrowSize);

    // Elements with their dimensions on RawImage; the dimension only when
    // the element is flagged.
    void DrawCircleDimension(int width, TImgCircle circle);
    // A circle of the document (machine coordinates) whose outline, centre
    // and cursor mark all fall off RawImage, so that DrawCircleDimension and
    // DrawImgCircle would put no pixel of it on either picture: unflagged, not
    // under the cursor, on a linear calibration (which maps its bounding
    // square onto a box holding every traced point) and with that box more
    // than OffPictureMargin pixels past a side of RawImage.
    bool IsCircleOffPicture(const TImgCircle& circle) const;
    // What drawing such a circle leaves besides pixels: both pens as those two
    // leave them, the centre's cross stroked on RawImage (wholly clipped, it
    // moves the pen and tells the picture as the drawing does), and an empty
    // kept trace.
    void DrawCircleOffPicture(int liveWidth, TColor mapColour, int mapWidth, TImgCircle circle);
    // The document's circles found off the picture are left out of the
    // tracing; off only where a test compares the two.
    bool SkipOffPicture = true;
    static constexpr double OffPictureMargin = 4.0;
    void DrawLineDimension(int width, TImgLine line);
    void DrawArcDimension(int width, TImgArc arc);
    void DrawEllipseDimension(int width, TImgEllipse ellipse);

    // The largest length in pixels a document element may have and still be
    // drawn on a frame.
    static constexpr double MaxElementPixels = 10000.0;

    // ---- Picking document elements for relations and the part system ----
    // While the relation builder holds exactly one pick: its number (index
    // + 1) in red at (100, 100) and a sample figure of its kind there, also
    // into PlotImage in the colour value of the element count. The figure is
    // drawn wide while the mouse lies over it in call mode.
    void DrawPickedMarker(uint32_t hoverIndex, bool callMode);
    // The red point marks of the relation builder's candidate points, the
    // first element's, then the second's.
    void DrawRelationMarkerPoints();
    // Hands document element index, as an image element, to the relation
    // builder with the pick point and the call-out flag; nothing for an
    // index outside the list or a kind without an image form.
    void PickDocumentElement(int32_t index, bool callOut, TImgPoint pickPoint);
    // Relates the first two picks into a new document element, or toggles a
    // label when both name one element; the builder is empty afterwards.
    void CombinePicks();
    // The part coordinate system from the first pick: the origin at the
    // point, the centre, or the line end or middle picked on, the angle
    // kept; a line picked elsewhere turns the system onto its direction.
    // The builder is empty afterwards.
    void SetPartSystemFromPick();
    // Both first picks name one element: toggles the label of the
    // characteristic point the first pick lies on, else the element's own;
    // a line picked at its middle gains its midpoint as a labelled point.
    void ToggleLabelAtPick();

    // ---- Fits of clicked points, machine coordinates ----
    // The line along the coordinate of the larger spread, from its smallest
    // to its largest value, with the mean, largest and smallest point
    // distance; at least 2 points, not all at one place.
    bool FitRegressionLine(const PointVector& points, TImgLine& line);
    // Circle with the whole-unit spread test and rejection relative to the
    // first radius; at least 3 points. No beep.
    bool FitCircleToPoints(const PointVector& points, TImgCircle& circle, double threshold);
    // Ellipse of the conic through the points, with pixels; at least 5
    // points. "Data Structure Error!!" for a conic that is no ellipse.
    bool FitEllipseToPoints(const PointVector& points, TImgEllipse& ellipse);
    // The arc through the first, second and last point into FitArc, its
    // circle into the record; beeps 1000 Hz on success, 700 Hz on failure.
    bool FitArcToPoints(const PointVector& points, TImgCircle& circle, double threshold);
    TImgPoint ProjectOntoCircle(TImgPoint centre, TImgPoint point, double radius);
    static bool IsClockwise(double ux, double uy, double vx, double vy);
    // A left click while a measuring program learns or runs: the clicked
    // pixel in machine coordinates, into ClickedPoints or as a document point.
    void AddCollectedPoint(int32_t x, int32_t y);
    void AddPointFromImageClick(int32_t x, int32_t y);

    // ---- Replaying taught steps on the frame of the present tick ----
    // Each reads the stage first, as a press does, runs the tool as the
    // operator's press or release ran it and leaves the operator's tool
    // choice as it was. True when the tool made what it makes (an element
    // added, or a point collected).
    // The window or object tool of the kind on the step's PixelRect, as a
    // release of that window runs it (the standard variant).
    bool ReplayWindowTool(int kind, const TAutoMethodInspection& step);
    // The gauging tool of the kind (25 to 31) with its handles at the
    // machine positions of ImagePoints1, ToolParameter1 to 3 and ToolFlag,
    // searched and its result added as a right release does.
    bool ReplayGaugingTool(int kind, const TAutoMethodInspection& step);
    // A press of the automatic tool of the kind at the step's click, with
    // the step's DetectPixels for it: a left press searches (kind 19 adds
    // the point, the others collect it), a right press fits the points
    // collected. The first collecting press of an object starts from no
    // collected points.
    bool ReplayAutoClick(int kind, const TAutoMethodInspection& step, TMouseButton button, bool firstOfObject);
    // A left click of the geometry tool of the code (0 point, 1 line, 2
    // circle, 4 ellipse) at the step's click; the first collecting click of
    // an object starts from no clicked points.
    bool ReplayGeometryClick(uint16_t code, const TAutoMethodInspection& step, bool firstOfObject);
    // The rectangle tool's circle (op 1022) or rectangle (op 1023) laid
    // from the machine positions of MatchPoints and handed to the document
    // as its right press hands it.
    bool ReplayRectangleTool(const TAutoMethodInspection& step);

private:
    void SelectKind(int8_t kind);
    void StartCalibration(BYTE method);
    void WindowRelease(int x, int y, int dragLength);
    void GaugingToolRelease(int x, int y, TMouseButton button);
    // Kinds 5, 6, 9 and 10 during a reference-point calibration: the first
    // result's centre paired with the stage position.
    void TakeCalibrationPoint();

    // Kind 9 releases while the lens-centre or the ratio calibration runs.
    void LensCentreRelease();
    void RatioRelease();
    // The zoom position last commanded to the stage controller's fourth
    // axis; 0 without a stage controller.
    int32_t ZoomPosition() const;
};
