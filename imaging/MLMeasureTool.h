// What the interactive measuring tools share: the members every tool starts
// with, the marks they draw on the live view, the grey copy of the colour
// frame, the least-squares circle through points and the clamp of dragged
// handles.
//
// Calling protocol, as the interactive measuring object drives a tool:
//   Init (frame, view, calibration, screen)  once at start-up;
//   Select ()                                on each choice of the tool;
//   MouseDown (x, y, button)                 left presses on the live view,
//                                            after the stage position has been
//                                            stored in the calibration (a foot
//                                            switch press comes as button 0
//                                            with no release after it);
//   MouseMove (x, y)                         every move, through the engine;
//   MouseUp (x, y, button) -> bool           every release; true when a right
//                                            release measured the feature, the
//                                            tool's result record then holds it;
//   DrawLive ()                              every live frame, after the frame
//                                            is on the view;
//   GetResult (...)                          after a successful release while a
//                                            measuring program records steps.
// A tool keeps its handles in machine coordinates and projects them back to
// pixels through the calibration before it draws or searches, so the marks
// stay on the part while the stage moves. Everything runs on the main thread.
#pragma once

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "imaging/QevMeasure.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/WinTypes.h"

#include <array>

// Derivative level every tool but the line tool gives its caliper before a
// search. A fixed value, not a setting.
inline constexpr int MLEdgeThreshold = 20;

// Search results are told by sound only.
inline constexpr DWORD MLFoundBeepHz = 1000;
inline constexpr DWORD MLMissedBeepHz = 700;
inline constexpr DWORD MLBeepMs = 50;

// The value of pi the tools' angles and arrows use.
inline constexpr double MLPi = 3.1415926;

// Double to int toward zero, and to the nearest int (0.5 added, then toward
// zero), as the tools place marks and caliper windows. Values beyond the
// int range are held at its ends and NaN gives 0, so a degenerate figure
// never makes an undefined conversion.
int MLTrunc(double v);
inline int MLRound(double v) { return MLTrunc(v + 0.5); }

// The angle DrawArrowAt takes for an arrow pointing along (dx, dy) in pixels.
double MLArrowAngle(double dx, double dy);

// Grey copy of a colour frame: the target takes the frame's size and each
// pixel the sum of its three bytes divided by 3, the remainder dropped.
void ConvertC24ToBW8(QevImageC24& source, QevImageBW8& target);

// Least-squares circle x^2 + y^2 = p0 x + p1 y + p2 through the points: in
// their pixel positions (centre pixel x, y and PixelRadius are written) or in
// their machine positions (centre X, Y and Radius are written); nothing else
// of the circle changes. The fit runs about the points' mean, so it is as
// precise far from the machine origin as near it. False, with the circle
// untouched, for fewer than three points or a normal matrix whose inverse
// stops (points on one line, repeated points).
bool FitCircleInPixels(const PointVector& points, TImgCircle& circle);
bool FitCircleInMachine(const PointVector& points, TImgCircle& circle);

// Turns the offset (dx, dy) by the angle (degrees) and adds the centre
// truncated toward zero.
void RotateOffset(double cx, double cy, double& dx, double& dy, double angle);

// Marks on the view's canvas. The single-point and two-point marks set a
// solid pen of width 1 in the colour, a clear brush and the copy mode;
// DrawPlainLine keeps whatever the canvas has. The four-point marks use the
// points' pixel positions truncated: DrawArrowLines p1-p2-p3 and p2-p4 in the
// current pen style, DrawDashedQuad the sides p1-p2, p3-p4, p1-p3, p2-p4
// dashed.
void DrawSquareMark(TImage* image, int x, int y, TColor colour, int halfSize);
void DrawLineMark(TImage* image, int x1, int y1, int x2, int y2, TColor colour);
void DrawPlainLine(TImage* image, int x1, int y1, int x2, int y2);
void DrawCrossMark(TImage* image, int x, int y, TColor colour, int halfSize);
void DrawArrowLines(TImage* image, const TImgPoint& p1, const TImgPoint& p2, const TImgPoint& p3,
                    const TImgPoint& p4, TColor colour);
void DrawDashedQuad(TImage* image, const TImgPoint& p1, const TImgPoint& p2, const TImgPoint& p3,
                    const TImgPoint& p4, TColor colour);

// Holds a dragged position inside [4, maxX] x [4, maxY]; the lower bound is
// applied first, so on a view narrower than 8 pixels the upper bound wins.
void ClampToView(int& x, int& y, int maxX, int maxY);

// The common members of the measuring tools and the marks they draw at
// points held in machine coordinates. Not used on its own: each tool class
// adds its handles, its flags' meaning and the seven protocol operations.
class MLMeasureTool {
public:
    MLMeasureTool(const MLMeasureTool&) = delete;
    MLMeasureTool& operator=(const MLMeasureTool&) = delete;

    // Square of the half-size at the point's machine position seen now.
    void DrawSquareAt(TImgPoint point, TColor colour, int halfSize) const;
    // Red cross of half-size 3 at the point's machine position seen now,
    // rounded to the nearest pixel.
    void DrawCrossAt(TImgPoint point) const;
    // Segment between the two machine positions seen now, truncated.
    void DrawSegmentAt(TImgPoint first, TImgPoint second, TColor colour) const;
    // Red arrow of a 10-pixel shaft from the pixel position (x, y), its tip at
    // (x, y) + 10 (sin a, cos a), a the angle in degrees (MLArrowAngle).
    void DrawArrowAt(double x, double y, double angle) const;
    // Every flag of EventFlags and DragFlags to 0.
    void ClearEventFlags();

    TImage* View = nullptr;        // the live view; not owned
    TCalibrate* Calib = nullptr;   // every pixel-machine conversion; not owned
    QevImageBW8 Grey;              // grey copy of the frame a search reads
    QevImageC24* Frame = nullptr;  // the current colour frame; not owned
    TScreen* CursorRef = nullptr;  // the screen whose cursor the tool sets; not owned
    QevMeasure Caliper;            // the tool's own caliper
    PointVector HandleBackup;      // the handles as last placed or dragged

    // What the last press or release (EventFlags) and the last move
    // (DragFlags) did; DrawLive draws from them on every frame.
    std::array<BYTE, 10> EventFlags{};
    std::array<BYTE, 10> DragFlags{};

    int ClickCount = 0;         // handle points placed
    bool Placing = false;       // the next release places a handle point
    bool Dragging = false;      // a handle follows the mouse
    bool ResetPending = false;  // a search ran; the next press starts over
    // Where the live marks of the last event or drag are drawn: the point
    // just placed, the rubber band's end or the dragged handle.
    TImgPoint LivePoint;

protected:
    MLMeasureTool() = default;
    ~MLMeasureTool() = default;

    void Bind(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor);
    bool Bound() const { return Calib != nullptr; }
    bool CanDraw() const { return View != nullptr && Calib != nullptr; }
    // The band of half-width halfWidth about the segment points[0] to
    // points[1]: corners C0, C1 at the first end and C2, C3 at the second,
    // to the left and right of its direction (a segment along a row or a
    // column, coinciding ends included, takes the axis normal), in pixels
    // and, through the calibration, in machine coordinates. Nothing without
    // two points or a calibration.
    void LayBand(const PointVector& points, double halfWidth, std::array<std::array<double, 2>, 4>& cornerXY,
                 std::array<TImgPoint, 4>& corners) const;
    void SetScreenCursor(TCursor cursor) const;
    // Readies Grey for a search of Frame: Grey takes the frame's size; its
    // pixels are converted caliper by caliper (NearestEdge), only those a
    // caliper samples (the circle tool's calipers read the colour frame
    // itself and leave Grey as it is). False when there is no frame to search.
    bool GrabGrey();
    // Converts into Grey the pixels of Frame that a caliper measurement of
    // the window (x1, y1)-(x2, y2) samples: the clipped window's line with a
    // pixel of margin on each side, and the parallel lines of a horizontal
    // or vertical window with a half-width.
    void ConvertGreyAlong(int x1, int y1, int x2, int y2);
    // A dragged position held 4 pixels inside the view (ClampToView).
    void ClampToViewMargin(int& x, int& y) const;

    // Lays Caliper from (fromX, fromY) to (toX, toY), both truncated to
    // pixels, over Grey and takes the edge nearest the start of either
    // polarity: within a polarity a later edge wins at equal distance (an
    // edge right at the start counts), between the two tieWinner
    // (EdgeRising or EdgeFalling) does. False when the caliper found none.
    // With dropTruncated, also false when the nearest edge is truncated: its
    // derivative lobe (the stretch beyond the edge threshold) reaches the
    // first or last sample of the profile, so the profile's end cut it off
    // and its sub-pixel position is biased. The fitting tools leave such an
    // edge out as they leave out an outlier.
    static constexpr int EdgeRising = 0;
    static constexpr int EdgeFalling = 1;
    bool NearestEdge(double fromX, double fromY, double toX, double toY, int tieWinner, double& x, double& y,
                     bool dropTruncated = false);
    // Whether the derivative lobe of an edge of the last caliper
    // measurement (polarity EdgeRising or EdgeFalling) reaches the first or
    // last profile sample: from the lobe's samples the derivative stays at
    // or beyond the caliper's edge threshold, on the lobe's side, all the
    // way to either end of the profile. A tail below the threshold that
    // keeps the lobe's sign to the end does not count.
    bool IsTruncated(const QevPeak& peak, int polarity) const;

    // For the tools whose handles are the two ends of a segment: the ends
    // have two distinct pixel positions ...
    static bool EndsDistinct(const PointVector& ends);
    // ... the mouse at (x, y) becomes the rubber band's end LivePoint, with
    // the drag flag of the slot the only flag raised ...
    void FollowRubberBand(int x, int y, int dragSlot);
    // ... the band drawn yellow from the first end's square to LivePoint ...
    void DrawRubberBand(const TImgPoint& firstEnd, int halfSize) const;
    // ... and the first two ends written to first and second: their kept
    // machine positions and the pixel positions projected from them at the
    // current stage position; nothing is written with fewer than two ends or
    // no calibration.
    void EndsInMachine(const PointVector& ends, TImgPoint& first, TImgPoint& second) const;
    // The handles GetResult hands back: a copy of HandleBackup, every point
    // keeping the machine position it had when it was last placed or dragged
    // and getting its pixel position projected from it now, so that a stage
    // move since then does not shift them.
    void RestoreHandles(PointVector& handles) const;
};
