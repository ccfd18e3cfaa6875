// The ellipse tool (tool kind 29).
//
// Five left clicks lay the tool ellipse, the least-squares ellipse through
// them; while the fifth is being placed the ellipse through the four points
// and the mouse follows the mouse. Around it lies a band between an outer and
// an inner ellipse of the same centre and angle whose semi-axes are larger by
// OuterWidth and smaller by InnerWidth (7 pixels each after a reset). The
// points and both band edges can be dragged; the edge grabbed last sets the
// search direction (outer edge inward, inner edge outward). A right release
// lays 60 calipers across the band, one every 6 degrees of the ellipse's
// parameter, fits an ellipse to their edges in pixels, drops the edges lying
// outside it by more than half the band's width and fits again in machine
// coordinates. The search fails when the edges kept come from fewer than two
// fifths of the calipers or leave more than half the turn without one.
//
// Ellipse geometry. For an ellipse of angle theta (radians, between -pi/4
// and pi/4), semi-axes a (along theta) and b (across it) and focal distance
// c = sqrt|a^2 - b^2|, the frame coordinates of a position (x, y) are its
// offsets from the centre in the ellipse's own turned axes; FrameCentre is
// the centre turned by -theta, so that u = x cos + y sin - FrameCentre.x and
// v = -x sin + y cos - FrameCentre.y. The point of parameter phi on an
// ellipse of that angle and frame centre with semi-axes alpha and beta has
// the frame coordinates (alpha cos phi, beta sin phi). The fits solve the
// conic in coordinates taken about the points' centroid and scaled to unit
// spread, so that they mean the same in pixels and in millimetres anywhere on
// the stage, and write the conic back in the fitted coordinates with A = -1.
#pragma once

#include "imaging/MLMeasureTool.h"

class MLEllipseMeasure final : public MLRingTool {
public:
    // Flags of EventFlags ...
    static constexpr int EvPlaced = 0;
    static constexpr int EvDefined = 1;        // the release after the fifth point completed the tool
    static constexpr int EvPointOutward = 2;   // a point released after a drag, SearchSide 1
    static constexpr int EvInnerReleased = 3;  // the inner band edge released after a drag
    static constexpr int EvPointInward = 4;    // a point released after a drag, SearchSide 0
    static constexpr int EvOuterReleased = 5;  // the outer band edge released after a drag
    static constexpr int EvFound = 6;
    static constexpr int EvMissed = 7;
    static constexpr int EvNoTool = 8;  // a right release while the five points make no ellipse
    // ... and of DragFlags (2 to 5 mean what the event flags of that number mean).
    static constexpr int DrPreview = 0;        // four points: the ellipse through them and the mouse
    static constexpr int DrPreviewFailed = 1;  // ... that fit failed
    static constexpr int DrDragFailed = 6;     // a drag step's fit failed
    // GrabbedHandle: 1 to 5 the handle point of that number, or a band edge.
    static constexpr int GrabNone = 0;
    static constexpr int GrabOuterEdge = 6;
    static constexpr int GrabInnerEdge = 7;

    using TConic = std::array<double, 6>;  // A, B, C, D, E, F of A x^2 + B xy + C y^2 + D x + E y + F = 0

    MLEllipseMeasure() : MLRingTool(5, GrabOuterEdge, GrabInnerEdge) {}

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release measured the ellipse; ResultEllipse then holds it.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultEllipse; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // Appends the five handle points (their kept machine positions, pixels
    // projected from them now) and gives the band widths in whole pixels.
    void GetResult(PointVector& points, int& innerWidth, int& outerWidth);
    // The inverse of GetResult: the first five points as the handle points
    // (machine positions, pixels projected from them now), the band widths
    // and the search side, the tool ellipse through them (ToolValid tells
    // whether it fits, as after the fifth click); a right release then
    // searches. False without a calibration or with fewer than five points.
    bool SetHandles(const PointVector& points, int innerWidth, int outerWidth, BYTE searchSide);

    // Ellipse through the points' pixel positions, each first projected
    // from its machine position; fills the pixel members of the ellipse and
    // converts them to machine units ...
    bool FitEllipseInPixels(PointVector& points, TImgEllipse& ellipse);
    // ... or through their machine positions; fills the machine members and
    // Area and projects them to pixels. Both leave the conic in Conic when
    // it could be solved. False for fewer than five points, a conic that is
    // no ellipse or no real ellipse; the members written before the failing
    // check stay written.
    bool FitEllipseInMachine(const PointVector& points, TImgEllipse& ellipse);
    // Signed pixel distance of the point's pixel position from the ellipse:
    // positive outside, negative inside.
    double EllipseDistance(const TImgPoint& point, const TImgEllipse& ellipse) const;
    // Refits the tool ellipse through the handle points and the conics of
    // it and of the two band ellipses.
    void UpdateToolGeometry();
    // The radial search and the two fits into ResultEllipse; no beep.
    bool Detect();
    // Whether an edge enters the second fit: it lies inside ResultEllipse
    // or outside it by no more than half the band's width.
    bool WithinOutlierLimit(const TImgPoint& edge) const;
    void DrawTool(TImgEllipse ellipse, bool drawSquares, bool drawOutline, bool drawBand, TColor colour, int count);
    void DrawResultEllipse(TImgEllipse ellipse);

    // The measured ellipse: Centre, FrameCentre, AxisPoints, the machine
    // semi-axes, focal distance, Angle (machine axes) and Area of the second
    // fit, with the pixel values projected from them.
    TImgEllipse ResultEllipse;
    BYTE ToolValid = 0;  // the last fit of ToolEllipse succeeded
    TImgEllipse ToolEllipse;  // through the handle points; Angle in image axes
    // The caliper index of each edge point of a search.
    std::vector<int> EdgeCalipers;
    double AngleStep = 0.0;    // parameter angle between calipers
    // ClickCount runs from 0 to 5 handle points, HandlePoints holds at most five.
    BYTE SearchSide = 0;  // 0 from the outer edge inward, 1 from the inner edge outward
    int ReleaseCount = 0;  // releases with five points since the last measurement
    TConic Conic{};       // of the last fit, in its coordinates, A = -1
    TConic ToolConic{};   // the tool ellipse's, pixels
    TConic OuterConic{};  // the outer band ellipse's, pixels
    TConic InnerConic{};  // the inner band ellipse's, pixels

private:
    void Reset();
    bool FitEllipseTo(const PointVector& points, TImgEllipse& ellipse, bool inPixels);
    // The tool ellipse where it lies on the part now: its pixel members
    // projected from the machine ones, the frame centre turned from the
    // projected centre by the (image) angle.
    void ProjectToolEllipse();
    // Index 0 to 4 of the first handle point within grab reach, or -1.
    int PointHit(int x, int y) const;
    // The band edge (GrabOuterEdge, GrabInnerEdge) within reach of the
    // equivalent radius r, or GrabNone.
    int BandEdgeAt(double r) const;
    // The release (event) or drag flag a handle's drag raises, or -1.
    int DragSlot() const;
    void SetBandConic(TConic& conic, double width, double sign);
};
