// The line tool (tool kind 26): a straight edge across a search band.
//
// Two left clicks place the ends A and B of a segment; around it lies a band
// of half-width BandHalfWidth (6 pixels after every reset). With the normal
// n = (-dy, dx) / L of the direction A to B (the right-hand side on the
// screen), the band's corners are C0 = A + w n, C1 = A - w n, C2 = B + w n,
// C3 = B - w n. Either end and either long edge of the band can be dragged;
// grabbing an edge also makes the scan start from that edge. A right release
// lays a caliper across the band every 2 pixels, takes on each the edge
// nearest the scan's start side, fits a line to the edges in machine
// coordinates, drops the edges farther from it than half the band's
// half-width and fits again.
#pragma once

#include "imaging/MLMeasureTool.h"

class MLLineMeasure final : public MLBandTool {
public:
    // Flags of EventFlags ...
    static constexpr int EvPlaced = 0;  // a release placed a point
    static constexpr int EvPlacedB = 1;  // the release placed B: the tool
    static constexpr int EvPlacedBArrow = 2;  // ... with A and B distinct: the arrow on the -n edge
    static constexpr int EvReadyForward = 3;  // a left release with two distinct ends, scan from -n
    static constexpr int EvReadyReversed = 4;  // the same, scan from +n
    static constexpr int EvFound = 5;
    static constexpr int EvMissed = 6;
    // ... and of DragFlags.
    static constexpr int DrRubberBand = 0;
    static constexpr int DrHandle = 1;
    static constexpr int DrArrowForward = 2;
    static constexpr int DrArrowReversed = 3;
    // What a drag moves.
    static constexpr int GrabA = GrabEndA;
    static constexpr int GrabB = GrabEndB;
    static constexpr int GrabBandEdge = GrabLongEdge;

    MLLineMeasure() = default;

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release measured the line; ResultLine then holds it.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultLine; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // A and B as last placed or dragged (pixels and machine coordinates now)
    // and the band's half-width truncated to whole pixels.
    void GetResult(TImgPoint& first, TImgPoint& second, int& width);
    // The inverse of GetResult: A and B at the machine positions (pixels
    // projected from them now), the band's half-width, the scan from the +n
    // edge when reversed; a right release then searches. False without a
    // calibration.
    bool SetHandles(const TImgPoint& first, const TImgPoint& second, int width, bool reversed);

    // The corners of the band about A and B, pixel and machine.
    void UpdateBand(PointVector points);
    // One edge point per caliper into EdgePoints; the first caliper lies
    // firstOffset pixels from the band's start.
    void Detect(int firstOffset);
    // Line through EdgePoints, outliers dropped, line through KeptPoints, and
    // the figures of ResultLine.
    bool FitLine();
    // Least-squares line through the machine positions into the start and
    // end of ResultLine.
    bool LeastSquaresLine(PointVector points);
    // KeptPoints: the edge points no farther from ResultLine than the limit
    // (machine units).
    void RejectOutliers(double limit);
    // Distance of a machine position from the line through ResultLine's
    // start and end.
    double DistanceFromResult(const TImgPoint& p) const;
    void DrawTool(PointVector points, bool drawPoints, bool drawSegment, bool drawBand, TColor colour, int count);
    void DrawResultLine(TImgLine line);

    // Start and end (machine) and the figures: Length, then in the second
    // figure the straightness (largest minus smallest distance of the kept
    // points from the line), MaxDeviation and MinDeviation. Pixel positions
    // and the mid point are not written.
    TImgLine ResultLine;
    // ClickCount runs from 0 to 2 ends placed; GrabbedHandle is GrabA, GrabB
    // or GrabBandEdge; EdgePoints holds one point per caliper that found an
    // edge; Reversed: the scan runs from the +n edge to the -n edge.
    PointVector KeptPoints;  // those that passed the outlier test
    double OutlierFactor = 0.5;

private:
    void Reset();
};
