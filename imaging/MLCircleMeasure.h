// The circle tool (tool kind 27).
//
// Three left clicks define the tool circle; around it lie two dashed rings,
// OuterWidth pixels outside and InnerWidth pixels inside (7 each after a
// reset). The points and both rings can be dragged; the ring grabbed last
// sets the search direction: the outer ring searches inward, the inner ring
// outward. A right release lays 73 radial calipers at 5 degree steps across
// the band, takes on each the edge nearest its start, fits a circle to the
// edges in machine coordinates, drops the edges farther from it than half
// the band's width and fits again; diameter, area and roundness follow.
#pragma once

#include "imaging/CaliperSteps.h"
#include "imaging/MLMeasureTool.h"
#include "imaging/PixelKernels.h"

#include <array>
#include <vector>

class MLCircleMeasure final : public MLRingTool {
public:
    // Flags of EventFlags ...
    static constexpr int EvPlaced = 0;  // a handle point was placed
    static constexpr int EvDefined = 1;  // the release after the third point: inward arrow on the outer ring
    static constexpr int EvPointOutward = 2;  // a point released after a drag, SearchSide 1
    static constexpr int EvInnerReleased = 3;  // the inner ring released after a drag
    static constexpr int EvPointInward = 4;  // a point released after a drag, SearchSide 0
    static constexpr int EvOuterReleased = 5;  // the outer ring released after a drag
    static constexpr int EvFound = 6;
    static constexpr int EvMissed = 7;
    // ... and of DragFlags.
    static constexpr int DrRubberBand = 0;  // two points: the circle through them and the mouse
    static constexpr int DrPointOutward = 1;  // a point dragged, SearchSide 1
    static constexpr int DrInnerRing = 2;  // the inner ring dragged
    static constexpr int DrPointInward = 3;  // a point dragged, SearchSide 0
    static constexpr int DrOuterRing = 4;  // the outer ring dragged
    // GrabbedHandle: 1 to 3 the handle point of that number, or a ring.
    static constexpr int GrabNone = 0;
    static constexpr int GrabOuterRing = 4;
    static constexpr int GrabInnerRing = 5;

    MLCircleMeasure() : MLRingTool(3, GrabOuterRing, GrabInnerRing) {}

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release measured the circle; ResultCircle then holds it.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultCircle; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // Appends the three handle points (machine positions at the current stage
    // position) to the list and gives the ring widths in whole pixels.
    void GetResult(PointVector& points, int& innerWidth, int& outerWidth);
    // The inverse of GetResult: the first three points as the handle
    // points (machine positions, pixels projected from them now), the ring
    // widths and the search side, the tool circle through them; a right
    // release then searches. False without a calibration, with fewer than
    // three points or when they fix no circle.
    bool SetHandles(const PointVector& points, int innerWidth, int outerWidth, BYTE searchSide);

    // The radial search and the two fits into ResultCircle; no beep.
    bool Detect();
    void DrawTool(TImgCircle circle, bool drawPoints, bool drawCircle, bool drawRings, TColor colour, int count);
    void DrawResultCircle(TImgCircle circle);

    // The measured circle: machine centre and radius, Diameter, Area,
    // MaxDistance and MinDistance of the kept edges from the centre, and
    // Deviation, their difference (the roundness).
    TImgCircle ResultCircle;
    TImgCircle ToolCircle;  // through the handle points; pixel values as last projected
    double AngleStep = 0.0;  // radians between calipers
    // ClickCount runs from 0 to 3 handle points; InnerWidth and OuterWidth
    // are the rings' distances inside and outside the tool circle; KeptPoints
    // are the edges within the band about the first fit.
    BYTE SearchSide = 0;     // 0 from the outer ring inward, 1 from the inner ring outward
    int ReleaseCount = 0;    // releases with three points since the last measurement

private:
    // A search measures its calipers' profiles one after the other and
    // solves the parabolas of all their lobes together: each caliper with a
    // lobe, its window as measured, its start, and where its lobes lie in
    // Lobes, LobeCut (cut off by the band's end) and Coefficients. Lobes and
    // LobeCut only grow; a search uses as many as it finds, and as many runs
    // and coefficients.
    struct TCaliperRun {
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        double StartX = 0.0, StartY = 0.0;
        int FirstLobe = 0, LobeCount = 0;
        int Direction = 0;  // the caliper's index in the turn
    };
    std::vector<TCaliperRun> Runs;
    std::vector<calipersteps::TLobe> Lobes;
    std::vector<char> LobeCut;
    std::vector<std::array<double, 3>> Coefficients;
    size_t SolvedCount = 0;  // coefficients of this search
    // One caliper's edges of each polarity and whether each is cut off.
    std::vector<QevPeak> RisingEdges, FallingEdges;
    std::vector<char> RisingCut, FallingCut;
    // The caliper direction of each edge point.
    std::vector<int> EdgeDirections;
    QevParabolaBatch Waiting;
    pixel::TColourWalks Walks;  // the calipers walked side by side

    // The waiting lobes' coefficients put after the search's others in Coefficients.
    void SolveWaiting();
    void Reset();
    // The event or drag flag a handle's drag raises, or -1.
    int DragSlot(bool release) const;
};
