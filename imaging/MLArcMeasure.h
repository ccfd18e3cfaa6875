// The arc tool (tool kind 28).
//
// Three left clicks along an arc (one end, a point between, the other end)
// lay the tool arc, the circle through them restricted to the angles the
// three points span; around it lie a band of InnerWidth pixels inside and
// OuterWidth pixels outside (7 each after a reset). The points and both band
// edges can be dragged; the edge grabbed last sets the search direction: the
// outer edge searches inward, the inner edge outward. A right release lays
// calipers across the band every 5 degrees, or every 2 pixels of arc where
// that is closer, each along the axis or diagonal nearest the radius; it
// takes on each the edge nearest its start, fits a circle to the edges,
// drops those farther from it than half the band's width and fits again in
// machine coordinates. The search fails when the edges kept come from fewer
// than half of the calipers or leave a third of the arc without one.
//
// Angles. The tool arc holds its StartAngle and EndAngle in radians in image
// axes (0 along +x, growing toward +y, that is clockwise on the screen); the
// arc runs from StartAngle to EndAngle with decreasing angle, through 0 when
// StartAngle < EndAngle. The measured arc ResultArc holds them in degrees in
// machine axes, running counter-clockwise from StartAngle to EndAngle.
#pragma once

#include "imaging/MLMeasureTool.h"

class MLArcMeasure final : public MLRingTool {
public:
    // Flags of EventFlags ...
    static constexpr int EvPlaced = 0;         // a release placed a handle point
    static constexpr int EvDefined = 1;        // the release that placed P2 laid the tool arc
    static constexpr int EvPointOutward = 2;   // a point released after a drag, SearchSide true
    static constexpr int EvInnerReleased = 3;  // the inner band edge released after a drag
    static constexpr int EvPointInward = 4;    // a point released after a drag, SearchSide false
    static constexpr int EvOuterReleased = 5;  // the outer band edge released after a drag
    static constexpr int EvFound = 6;
    static constexpr int EvMissed = 7;
    // ... and of DragFlags (2 to 5 mean what the event flags of that number mean).
    static constexpr int DrPreview = 0;  // two points: the arc through them and the mouse
    // GrabbedHandle: 1 to 3 the handle point P0 to P2, or a band edge.
    static constexpr int GrabNone = 0;
    static constexpr int GrabOuterEdge = 4;
    static constexpr int GrabInnerEdge = 5;

    MLArcMeasure() : MLRingTool(3, GrabOuterEdge, GrabInnerEdge) {}

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release measured the arc; ResultArc then holds it.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultArc; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // Appends the three handle points (their kept machine positions, pixels
    // projected from them now) and gives the band widths in whole pixels.
    void GetResult(PointVector& points, int& innerWidth, int& outerWidth);
    // The inverse of GetResult: the first three points as P0 to P2
    // (machine positions, pixels projected from them now), the band widths
    // and the search side, the tool arc through them; a right release then
    // searches. False without a calibration, with fewer than three points
    // or when they fix no circle.
    bool SetHandles(const PointVector& points, int innerWidth, int outerWidth, bool searchSide);

    // The order of three angles: 1 a<b<c, 2 b<a<c, 3 a<c<b, 4 c<a<b,
    // 5 b<c<a, 6 c<b<a, 0 when two are equal.
    static int AngleOrder(double a, double b, double c);
    // Whether the angle t (image axes, 0 to 2 pi) lies on the tool arc.
    bool AngleInArc(double t) const;
    // The angles of the three points about the centre, from their pixel or
    // their machine positions, into the slots StartAngle, EndAngle and Span
    // of ToolArc and MiddleAngle, ordered so that the arc runs from the
    // StartAngle slot to the EndAngle slot with decreasing angle.
    void ComputeArcAnglesInPixels(const TImgPoint& first, const TImgPoint& middle, const TImgPoint& last,
                                  const TImgPoint& centre);
    void ComputeArcAnglesInMachine(const TImgPoint& first, const TImgPoint& middle, const TImgPoint& last,
                                   const TImgPoint& centre);
    // Circle through the machine positions; the target gets the pixel centre
    // and radius (machine ones converted from them), its first, middle and
    // last point, and the angles of the pixel positions ...
    bool FitArcInPixels(PointVector points, TImgArc& target);
    // ... or the machine centre, radius and the angles of the machine
    // positions; the pixel centre and radius stay. False, target unchanged,
    // when the points fix no circle.
    bool FitArcInMachine(PointVector points, TImgArc& target);
    // The radial search and the two fits into ResultArc; no beep.
    bool Detect();
    // Whether an edge lies close enough to the preliminary circle (pixel
    // centre and radius of `fit`) to enter the final fit.
    bool WithinOutlierLimit(const TImgPoint& edge, const TImgArc& fit) const;
    void DrawToolArc(TImgArc arc, bool drawSquares, bool drawArc, bool drawBand, TColor colour, int count);
    void DrawResultArc(TImgArc arc);

    // The measured arc: machine centre and radius of the final fit,
    // Diameter, StartAngle, EndAngle and Span in degrees, ArcLength; Point1,
    // Point3 and Point2 are the first, middle and last kept edge. The pixel
    // centre and PixelRadius are those of the preliminary fit.
    TImgArc ResultArc;
    TImgArc ToolArc;  // through the handle points; angles in radians, image axes
    // The caliper index along the arc of each edge point of a search.
    std::vector<int> EdgeCalipers;
    // ClickCount runs from 0 to 3 handle points; HandlePoints holds P0, P1,
    // P2 in click order.
    double MiddleAngle = 0.0;  // angle slot of the middle point
    bool SearchSide = false;  // true: from the inner edge outward; false: from the outer edge inward

private:
    void Reset();
    // The event (release) or drag flag a handle's drag raises, or -1.
    int DragSlot() const;
    // The angle of (u, v) about (cu, cv) into slot; a point at the centre
    // leaves the slot as it was.
    static void AngleAbout(double u, double v, double cu, double cv, double& slot);
    void OrderArcAngles();
    // Index 0 to 2 of the first handle point within grab reach, or -1; the
    // handle points' pixel positions are projected first.
    int PointHit(int x, int y);
    // GrabOuterEdge or GrabInnerEdge when (x, y) lies on that band edge
    // within the arc's angles, else GrabNone; d is the distance from the
    // centre.
    int BandHit(int x, int y, double& d) const;
};
