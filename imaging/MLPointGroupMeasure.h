// The point-group tool (tool kind 30): the edge points along a band.
//
// Two left clicks place the band's ends P0 and P1; the band reaches
// BandHalfWidth pixels (6 after every reset) to both sides of the segment
// between them. With d = P1 - P0, L = |d| and the unit normal
// n = (-d.y, d.x) / L (snapped to an axis for bands along a row or a
// column), the corners are C0 = P0 + w n, C1 = P0 - w n, C2 = P1 + w n,
// C3 = P1 - w n. Either end and either long edge can be dragged; grabbing an
// edge sets the half-width and makes that edge the side the scan lines start
// from. A right release lays a scan line across the band every pixel along
// it and takes on each the edge nearest its start; every edge found becomes
// a point of ResultGroup, nothing is fitted or filtered.
#pragma once

#include "imaging/MLMeasureTool.h"

class MLPointGroupMeasure final : public MLBandTool {
public:
    // Flags of EventFlags ...
    static constexpr int EvPlaced = 0;
    static constexpr int EvPlacedB = 1;          // the release that placed P1: the band
    static constexpr int EvReadyForward = 2;     // a left release with distinct ends, scan from C1-C3
    static constexpr int EvReadyReversed = 3;    // the same, scan from C0-C2
    static constexpr int EvFound = 4;
    static constexpr int EvMissed = 5;
    // ... and of DragFlags.
    static constexpr int DrRubberBand = 0;
    static constexpr int DrBand = 1;
    static constexpr int DrArrowForward = 2;
    static constexpr int DrArrowReversed = 3;
    static constexpr int GrabFirst = GrabEndA;
    static constexpr int GrabSecond = GrabEndB;
    static constexpr int GrabEdge = GrabLongEdge;

    MLPointGroupMeasure() = default;

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release found edge points; ResultGroup then holds them.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultGroup; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // P0 and P1 (kept machine positions, pixels projected from them now)
    // and the half-width in whole pixels.
    void GetResult(TImgPoint& first, TImgPoint& second, int& halfWidth);
    // The inverse of GetResult: P0 and P1 at the machine positions (pixels
    // projected from them now), the half-width, the scan side; a right
    // release then searches. False without a calibration.
    bool SetHandles(const TImgPoint& first, const TImgPoint& second, int halfWidth, bool reversed);

    // The corners of the band about the first two points, pixel and machine.
    void UpdateBand(PointVector points);
    // One edge point per scan line into EdgePoints; scan line i lies i
    // pixels along the band, from firstStep up to below the band's length.
    void Detect(int firstStep);
    // ResultGroup takes the points of EdgePoints; false when there are none.
    bool CopyPointsToGroup();
    void DrawTool(PointVector points, bool drawMarks, bool drawLine, bool drawOutline, TColor colour, int count);
    void DrawPointGroup(TImgPointGroup group);

    TImgPointGroup ResultGroup;  // the points of the last detection
    // GrabbedHandle is GrabFirst, GrabSecond or GrabEdge; EndPoints holds P0
    // and P1; Reversed: scan lines start on C0-C2 (the +n edge), else on C1-C3.

private:
    void Reset();
};
