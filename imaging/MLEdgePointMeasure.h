// The edge-point tool (tool kind 31): the contour point reaching furthest
// toward the end of a search box.
//
// The first click places the box's centre, the second its end point; the box
// runs from the end point through the centre to the far end (the end point
// mirrored through the centre), BoxHalfWidth pixels (30 after every reset)
// to either side. C1 and C2 are the corners at the end point, C3 and C4 those
// at the far end; C1 and C3 lie on one long side. The box can be moved by its
// centre, turned and stretched by its end point and widened by a long side.
// A right release covers the box with scan lines every 2 pixels, across it
// and along it; a scan line with a single edge gives that edge, and the edge
// nearest the short side C1-C2 is the result.
#pragma once

#include "imaging/MLMeasureTool.h"

class MLEdgePointMeasure final : public MLMeasureTool {
public:
    // Flags of EventFlags ...
    static constexpr int EvPlaced = 0;
    static constexpr int EvBox = 1;        // two handle points: the box
    static constexpr int EvDirection = 2;  // ... and, the points differing, the arrow
    static constexpr int EvFound = 3;
    static constexpr int EvMissed = 4;
    // ... and of DragFlags.
    static constexpr int DrRubberBand = 0;
    static constexpr int DrBox = 1;
    static constexpr int DrDirection = 2;
    static constexpr int GrabCentre = 1;
    static constexpr int GrabEnd = 2;
    static constexpr int GrabSide = 3;

    MLEdgePointMeasure() = default;

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release chose an edge point; ResultPoint then holds it.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultPoint; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // The centre and the end point (kept machine positions, pixels
    // projected from them now) and the half-width in whole pixels.
    void GetResult(TImgPoint& centre, TImgPoint& end, int& halfWidth);
    // The inverse of GetResult: the centre and the end point at the machine
    // positions (pixels projected from them now) and the box's half-width;
    // a right release then searches. False without a calibration.
    bool SetHandles(const TImgPoint& centre, const TImgPoint& end, int halfWidth);

    // MirrorPoint and the corners from the centre and the end point.
    void ComputeBox(PointVector handles);
    void DrawSearchBox(PointVector handles, bool drawSquares, bool drawCrossLine, bool drawOutline, TColor colour,
                       int count);
    // The single edges of the scan lines, step pixels apart, into EdgePoints.
    void CollectEdgePoints(int step);
    // ResultPoint becomes the edge point nearest the line through C1 and C2;
    // false when there is none.
    bool ChooseEdgePoint();

    TImgPoint ResultPoint;  // pixel and machine
    int GrabbedHandle = 0;  // GrabCentre, GrabEnd or GrabSide
    PointVector EdgePoints;
    PointVector Handles;  // the centre, then the end point
    std::array<double, 8> CornerXY{};  // pixel x, y of C1 .. C4
    std::array<TImgPoint, 4> CornerPoints;
    double BoxHalfWidth = 30.0;
    bool SearchDone = false;  // a search ran; the next left press starts afresh
    std::array<double, 2> MirrorPoint{};  // the far end, pixels

private:
    void Reset();
    void ClearBox();
    bool LongSideHit(double x, double y) const;
    // 1 or 2 for the handle within 4 pixels of (x, y) (the centre first), else 0.
    int HandleHit(double x, double y) const;
    bool HandlesDiffer() const;
    void DrawDirection();
};
