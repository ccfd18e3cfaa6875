#pragma once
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
class TCNC;
class TCounterCard;
class TCombineImageElement;

class TMeasureUI {
public:
    // Families of image tools; they decide how a press and a release are handled.
    enum class TToolFamily : uint8_t { Window, Automatic, Interactive };
    // The interactive tool a selection resets (None for the other families).
    enum class TResetTool : uint8_t { None, Point, Line, Circle, Arc, Ellipse, PointGroup, EdgePoint };
    struct TToolKindEntry {
        int8_t Kind;
        const char* Method;
        TToolFamily Family;
        TResetTool Reset;
    };
    // Every image tool kind a selection method sets, with its family.
    static const std::array<TToolKindEntry, 22> ToolKinds;
    // The entry of a kind, or null for a kind no selection sets.
    static const TToolKindEntry* FindToolKind(int kind);

    static constexpr uint16_t NoGeometryTool = 1000;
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
    void RunLockedTool(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    void AutoToolClick(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    // Object tools with a clicked outline, while the engine's UseMask is
    // set: a left press adds a corner, a right press measures inside the
    // outline and empties it.
    void ObjectToolClick(int x, int y, TShiftState shift, TMouseButton button, TImgPoint stage);
    // The measuring-window overlay in its circle (RectToolState 1) or band
    // (2) form: every press grabs the handle under it, a right press hands
    // the circle or the rectangle to the document.
    void RectToolClick(int x, int y, TMouseButton button, TImgPoint stage);
    // The band of the overlay as the rectangle the band form hands over, in
    // pixels: its corners, the fourth once more as the fifth fit point, the
    // full width and the axis length.
    TImgRect RectFromOverlay() const;
    // Elements from the clicked points of a geometry tool: not built yet, a
    // right press leaves ClickedPoints and the document as they are.
    void MakeRegressionLineFromPoints() {}
    void MakeCircleFromPoints() {}
    void MakeEllipseFromPoints() {}
    void MakeArcFromPoints() {}
    void MakePointGroupFromPoints() {}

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
    // Adds the element to the document; its index goes into ElementIndices
    // only when the document's list grew.
    void AddElementToDocument(const TImageElement& element);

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
    TCombineImageElement* CombineImageElement = nullptr;  // borrowed
    double VsDist = 20.0;
    TMyQev RectTool;
    int32_t RectToolState = 0;
    TPoint MouseDownPoint{0, 0};
    TPoint DragPoint{0, 0};
    double PickDistance = 10.0;
    int RatioStepCount = 0;  // releases of the ratio calibration so far

private:
    void SelectKind(int8_t kind);
    void StartCalibration(BYTE method);
    void WindowRelease(int x, int y, int dragLength);
    void GaugingToolRelease(int x, int y, TMouseButton button);
    // Kinds 5, 6, 9 and 10 during a reference-point calibration: the first
    // result's centre paired with the stage position.
    void TakeCalibrationPoint();
};
