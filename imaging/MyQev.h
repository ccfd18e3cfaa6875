// The measuring window that can be laid over the live image: a band (an
// axis from end A to end B with a half-width on either side, drawn as a
// rectangle) or a circle (a centre and a point on its rim). The operator
// drags square handles; the owner reads the band's ends, half-width, length
// and corners, or the circle's centre, rim point and radius. All positions
// are pixel positions of the live image; only the points' pixel x and y are
// used.
//
// Handles: 1 end A, 5 end B, 2 the centre, 3 and 4 the midpoints of the
// band's minus and plus sides, 6 the circle's rim point (in the band form a
// copy of the plus side's midpoint). The owner runs the six hit tests on a
// press in the order 1, 5, 6, 2, 3, 4, so that a later hit overrides an
// earlier one, and ends every grab on a release.
#pragma once

#include "geometry/ImageElement.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "platform/vcl/ExtCtrls.h"

#include <array>
#include <climits>
#include <cstdint>

class TMyQev {
public:
    // LimitX and LimitY before the owner sets them: no upper limit.
    static constexpr int32_t NoLimit = INT32_MAX;
    static constexpr int ShapeCircle = 1;
    static constexpr int ShapeBand = 2;
    static constexpr BYTE ModeBand = 1;    // HandleMode after the band was drawn
    static constexpr BYTE ModeCircle = 2;  // ... after the circle was drawn

    TMyQev();
    ~TMyQev() = default;
    TMyQev(const TMyQev&) = delete;
    TMyQev& operator=(const TMyQev&) = delete;

    // Each sets GrabbedHandle to its handle when the press at (x, y) hits it
    // and leaves it otherwise.
    void HitTestHandle1(double x, double y);
    void HitTestHandle5(double x, double y);
    void HitTestHandle6(double x, double y);
    void HitTestHandle2(double x, double y);
    void HitTestHandle3(double x, double y);
    void HitTestHandle4(double x, double y);
    void ReleaseHandle() { GrabbedHandle = 0; }

    // Drags the grabbed band handle to the mouse, then SetBand.
    void MouseMove(double x, double y);
    // Ends clamped to the limits, the half-width to the limits' diagonal;
    // stores them, recomputes the corners and redraws a band on show.
    void SetBand(TImgPoint a, TImgPoint b, double halfWidth);
    // Draws the band and recomputes its side midpoints, centre and sizes.
    void Draw();
    // Drags the grabbed circle handle to the mouse and redraws the circle.
    void MoveHandle(double x, double y);
    // Draws the circle; Radius follows the rim point.
    void DrawVariant();

    void GetControlPoints(double& ax, double& ay, double& bx, double& by, double& halfWidth, double& length) const;
    // The corners Q0 to Q3 and the two ends.
    void GetResultElements(TImgPoint corners[4], TImgPoint& a, TImgPoint& b) const;
    void GetCircle(double& x, double& y, double& radius) const;
    void GetResultPoints(TImgPoint& centre, TImgPoint& rim, double& radius) const;

    TImgPoint PointA{120, 60};
    TImgPoint PointB{120, 100};
    TImgPoint Centre{120, 80};
    TImgPoint RimPoint{140, 80};
    TImgPoint SideMinus;
    TImgPoint SidePlus;
    // Q0 (A, plus side), Q1 (B, plus side), Q2 (B, minus side), Q3 (A, minus side).
    std::array<TImgPoint, 4> Corners{TImgPoint(140, 60), TImgPoint(140, 100), TImgPoint(100, 100),
                                     TImgPoint(100, 60)};
    TImage* View = nullptr;  // the canvas drawn on; not owned; nothing is drawn without it
    int32_t ShapeKind = 0;   // the form drawn last
    double BandWidth = 40.0;
    double BandLength = 40.0;
    double Radius = 20.0;
    double HalfWidth = 20.0;
    BYTE HitRadius = 3;  // half-size of the handle squares and hit boxes
    BYTE GrabbedHandle = 0;
    BYTE HandleMode = 0;
    int32_t LimitX = NoLimit;  // largest x and y a dragged position may take
    int32_t LimitY = NoLimit;
    QevImageBW8 GreyImage;    // held for the owner; not used here
    QevImageC24 ColourImage;

private:
    bool Hit(const TImgPoint& handle, double x, double y) const;
    double Diagonal() const;
    void FilledSquare(const TImgPoint& at, TColor fill) const;
};
