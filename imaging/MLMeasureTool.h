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
// Each tool keeps these under its own names; the measuring object reaches
// them through the virtual face of MLMeasureTool (the same operations, with
// Result, GetHandles and LayHandles in place of the tool's own result
// member, GetResult and SetHandles), so that a tool kind maps to one tool
// object and no caller tells the tools apart.
// A tool keeps its handles in machine coordinates and projects them back to
// pixels through the calibration before it draws or searches, so the marks
// stay on the part while the stage moves. Everything runs on the main thread.
#pragma once

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "imaging/PixelKernels.h"
#include "imaging/QevMeasure.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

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
inline int MLTrunc(double v)
{
    // Most values need no holding: one test decides.
    if (std::fabs(v) < static_cast<double>(INT_MAX)) return static_cast<int>(v);
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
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

// The handles of a tool as a measuring program stores them in a step, and
// lays them again from: the handle points (machine positions, in the tool's
// order; the band, point and edge-point tools use two, the circle and arc
// tools three, the ellipse tool five), where the feature lies, the widths
// and the side flag. A tool reads and writes only the fields it has; the
// others keep what they hold.
struct MLToolHandles {
    std::array<TImgPoint, 5> Points;
    // Between the first two handle points; for the circle and the ellipse
    // their measured centre, for the arc the middle of its first and middle
    // kept edge.
    TImgPoint Middle;
    int32_t Width = 0;       // half-width of a band or of the edge-point box
    int32_t InnerWidth = 0;  // ring tools: the band inside the tool figure ...
    int32_t OuterWidth = 0;  // ... and outside it
    // The scan side of the point and band tools (the search runs reversed)
    // or the search side of the ring tools (from the inner edge outward).
    uint8_t Flag = 0;
};

// The common members of the measuring tools, the face the measuring object
// drives them through and the marks they draw at points held in machine
// coordinates. Not used on its own: each tool class adds its handles, its
// flags' meaning and the protocol operations.
class MLMeasureTool {
public:
    // Whether the lobe of an edge of a caliper measurement reaches the first
    // or last sample of the profile (IsTruncated below): on a profile of
    // count samples, its derivative d and the edge threshold of the caliper
    // that measured them.
    static bool IsTruncated(const QevPeak& peak, int polarity, const unsigned char* profile, const float* d, int count,
                            int threshold);
    // The same for a profile of 2 .. 64 samples whose derivative is finite,
    // with the samples at or beyond the level on the lobe's side given as
    // the bits of reached (bit i for sample i; the bits from count on 0).
    static bool IsTruncatedBits(const QevPeak& peak, int polarity, const unsigned char* profile, uint64_t reached,
                                int count, int threshold);

    MLMeasureTool(const MLMeasureTool&) = delete;
    MLMeasureTool& operator=(const MLMeasureTool&) = delete;

    // The calling protocol above, one call per operation of the tool.
    virtual void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) = 0;
    virtual void Select() = 0;
    virtual void MouseDown(int x, int y, BYTE button) = 0;
    virtual void MouseMove(int x, int y) = 0;
    // True when a right release measured the feature; Result then holds it.
    virtual bool MouseUp(int x, int y, BYTE button) = 0;
    virtual void DrawLive() = 0;
    // The element the last successful right release measured.
    virtual const TImageElement& Result() const = 0;
    // The tool's GetResult into the record, with Middle where the measured
    // feature lies.
    virtual void GetHandles(MLToolHandles& handles) = 0;
    // The tool's SetHandles from the record; false when it laid none.
    virtual bool LayHandles(const MLToolHandles& handles) = 0;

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
    virtual ~MLMeasureTool() = default;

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
    // pixel of margin on each side and one beyond each end, and the parallel
    // lines of a horizontal or vertical window with a half-width.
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
    // keeps the lobe's sign to the end does not count. At an end sample the
    // difference of the two end samples counts as well as the derivative.
    bool IsTruncated(const QevPeak& peak, int polarity) const;
    // Readies Caliper for the tools that fit a figure to the edges across a
    // band and leave out those the band's end cuts off: the edge threshold,
    // and the derivative at the band's first and last samples taken with the
    // pixel beyond them, as at every other sample, so that a lobe ending near
    // the band's end is placed as one in its middle is.
    void ReadyBandCaliper();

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

// What the two band tools (line, point group) share: the ends A and B of a
// segment, the band of half-width BandHalfWidth about it with its corners
// C0 .. C3 (C0 and C2 on the +n side of A to B, C1 and C3 on the -n side),
// the side the scan starts from, and the code that grabs, drags, draws and
// stores these handles.
class MLBandTool : public MLMeasureTool {
public:
    // What GrabbedHandle says a drag moves.
    static constexpr int GrabEndA = 1;
    static constexpr int GrabEndB = 2;
    static constexpr int GrabLongEdge = 3;

    int GrabbedHandle = 0;   // GrabEndA, GrabEndB or GrabLongEdge
    PointVector EdgePoints;  // of the running search
    std::array<std::array<double, 2>, 4> CornerXY{};  // pixel C0 .. C3
    std::array<TImgPoint, 4> Corners;                 // C0 .. C3, pixel and machine
    double BandHalfWidth = 6.0;  // pixels; 6 after every reset
    bool Reversed = false;  // true: the scan starts on the +n edge C0-C2; false: on the -n edge C1-C3
    PointVector EndPoints;  // A and B

protected:
    MLBandTool() = default;

    // The corners of the band of BandHalfWidth about the first two points.
    void LayBandAbout(const PointVector& points);
    // GrabEndA or GrabEndB for the end within 4 pixels of (x, y) (A first),
    // else 0; 0 with fewer than two ends.
    int EndHit(double x, double y) const;
    // Distance of (x, y) from the straight line through A and B, in pixels.
    double DistanceFromSegmentLine(double x, double y) const;
    // (x, y) lies within 3 pixels of a long edge of the band, its foot
    // between A and B (the ends included).
    bool BandEdgeHit(double x, double y) const;
    // The first left press after a search clears the ends, the edge points,
    // the flags, the width and the scan side.
    void StartOverAfterSearch();
    // A press on the placed band: the corners laid as the band stands now,
    // then an end within reach, or else a long edge, is grabbed; grabbing an
    // edge makes the scan start from that edge.
    void GrabAt(int x, int y);
    // The grabbed end to (x, y); the other end projected to where it lies
    // on the part now.
    void DragEnd(int x, int y);
    // After a drag step: the corners about the ends, the ends' machine
    // positions from their pixels, and HandleBackup.
    void KeepDraggedBand();
    // Red arrow at the middle of the edge the scan starts on, across the band.
    void DrawScanArrow(bool onPlusEdge);
    // The squares of the first count points, the segment between the first
    // two and the dashed band outline, each where asked, in the colour.
    void DrawBand(PointVector points, bool drawMarks, bool drawSegment, bool drawOutline, TColor colour, int count);
    // GetResult of a band tool: A and B (kept machine positions, pixels
    // projected from them now) and the half-width truncated to whole pixels.
    void GetBandHandles(TImgPoint& first, TImgPoint& second, int& halfWidth);
    // SetHandles of a band tool after its reset: A and B at the machine
    // positions given, the half-width and the scan side, the band laid about
    // them and, with distinct ends, the flag of the ready tool raised
    // (readyForward or readyReversed, by the scan side).
    void LayBandHandles(const TImgPoint& first, const TImgPoint& second, int halfWidth, bool reversed,
                        int readyForward, int readyReversed);
};

// Which caliper directions of a ring or arc search gave a kept edge, and
// whether the kept edges fix the figure. Near a band's end only the calipers
// whose edge happens to lie a little farther in give a whole edge; each of
// them is measured true to its own sub-pixel error, but a fit through a few
// of them, bunched on part of the turn or of the arc, does not average that
// error out and magnifies it. Such a figure is refused as one from too few
// edges is.
//
// The directions are the calipers' indices in the order they are laid, and
// are marked in increasing order (the order the edges are kept in); a
// direction not above the last one marked is left out.
struct TRingCoverage {
    // A share of a whole, num / den, compared without rounding.
    struct TShare {
        int Num, Den;
    };
    int First = -1, Last = -1;
    int Widest = 0;  // the widest step between neighbouring marked directions

    void Mark(int direction)
    {
        if (direction <= Last) return;
        if (First < 0)
            First = direction;
        else
            Widest = std::max(Widest, direction - Last);
        Last = direction;
    }
    // Of calipers directions laid round a closed figure at turnSteps to the
    // turn (directions 0 to turnSteps; direction turnSteps, where there is
    // one, is direction 0 again): at least the share leastKept of the
    // calipers gave a kept edge (kept, never fewer than three), and no
    // stretch of the turn wider than the share widestGap of it lies between
    // two neighbouring directions with a kept edge. The circle's limits by
    // default: three eighths of the calipers, seven twelfths of the turn
    // (210 degrees).
    bool Covers(int kept, int calipers, int turnSteps, TShare leastKept = {3, 8}, TShare widestGap = {7, 12}) const
    {
        if (kept < 3 || First < 0 || turnSteps <= 0 || !Reaches(kept, calipers, leastKept)) return false;
        const int widest = std::max(Widest, First + turnSteps - Last);
        return widestGap.Den * widest <= widestGap.Num * turnSteps;
    }
    // Of calipers directions laid along an open arc (directions 0 to
    // calipers - 1, the arc's ends at the first and the last): at least the
    // share leastKept of the calipers gave a kept edge (never fewer than
    // three), and no stretch wider than the share widestGap of the arc lies
    // between two neighbouring directions with a kept edge or between an end
    // of the arc and the kept edge nearest it.
    bool CoversSpan(int kept, int calipers, TShare leastKept, TShare widestGap) const
    {
        if (kept < 3 || First < 0 || calipers < 2 || !Reaches(kept, calipers, leastKept)) return false;
        const int widest = std::max({Widest, First, calipers - 1 - Last});
        return widestGap.Den * widest <= widestGap.Num * (calipers - 1);
    }

private:
    static bool Reaches(int kept, int calipers, TShare share) { return share.Den * kept >= share.Num * calipers; }
};

// What the three ring tools (circle, arc, ellipse) share: the handle points
// the tool figure runs through, the band of InnerWidth pixels inside and
// OuterWidth pixels outside it, the edge points of a search, and the code that
// grabs, drags and stores these handles. GrabbedHandle is 1 to the number of
// handle points for a point, or the tool's grab code of the outer or the
// inner band edge.
class MLRingTool : public MLMeasureTool {
public:
    PointVector HandlePoints;  // in the order placed
    PointVector EdgePoints;    // one per caliper that found an edge
    PointVector KeptPoints;    // those that passed the outlier test
    double InnerWidth = 7.0;   // pixels inside the tool figure; 7 after a reset
    double OuterWidth = 7.0;   // pixels outside it
    int GrabBaseA = 0;  // at the grab: the point's pixel x, or the edge's band width
    int GrabBaseB = 0;  // at the grab: the point's pixel y, or the press's distance from the centre
    int PressX = 0, PressY = 0;
    int GrabbedHandle = 0;
    double OutlierFactor = 0.5;

protected:
    // The number of handle points and the grab codes of the two band edges.
    MLRingTool(int pointCount, int outerGrab, int innerGrab)
        : PointCount(pointCount), OuterGrab(outerGrab), InnerGrab(innerGrab)
    {
    }

    // The reset every ring tool starts with: no points, default widths and
    // outlier factor, nothing grabbed, the lists empty.
    void ResetRing();
    // The first left press after a search clears the points, the edge
    // points, the flags and the widths.
    void ClearAfterSearch();
    // A release placing the next handle point at (x, y).
    void PlaceHandlePoint(int x, int y);
    // Index of the first handle point whose pixel position lies within grab
    // reach of (x, y) (squared distance below 20), or -1.
    int HandlePointAt(int x, int y) const;
    // The handle point of the index grabbed at its pixel position.
    void GrabHandlePoint(int index);
    // The band edge of the grab code grabbed, the press d pixels from the centre.
    void GrabBandEdge(int grab, double d);
    // A dragged position held inside [2, width] x [2, height] of the view.
    void ClampDrag(int& x, int& y) const;
    // One drag step at (x, y), d pixels from the centre: the grabbed point
    // follows the mouse, or the grabbed edge's width follows it, held first
    // to the lower and then to the upper limit; then the handle points'
    // machine positions from their pixels, and HandleBackup.
    void DragHandle(int x, int y, double d, double minOuter, double maxOuter, double minInner, double maxInner);
    // GetResult of a ring tool: the handle points appended (kept machine
    // positions, pixels projected from them now) and the widths truncated.
    void GetRingHandles(PointVector& points, int& innerWidth, int& outerWidth);
    // SetHandles of a ring tool after its reset: the handle points at the
    // machine positions of the first points given, all placed, and the widths.
    void LayRingHandles(const PointVector& points, int innerWidth, int outerWidth);
    // The handle points (at most PointCount) and the band widths of a step's
    // record, written and read as GetRingHandles and SetHandles take them;
    // the middle and the flag are each tool's own.
    void RecordRingHandles(MLToolHandles& handles);
    PointVector RingRecordPoints(const MLToolHandles& handles) const;

    const int PointCount;
    const int OuterGrab;
    const int InnerGrab;
};

// Inline: the fitting tools ask it of every caliper of a search.
inline bool MLMeasureTool::IsTruncated(const QevPeak& peak, int polarity) const
{
    return IsTruncated(peak, polarity, Caliper.GetAverageProfile().GetData(), Caliper.GetDerivative(),
                       static_cast<int>(Caliper.GetAverageProfile().GetCount()), Caliper.GetThreshold());
}

namespace mltruncation {
// What the cut-off test reads of a lobe on a profile of count (at least 2)
// samples: the lobe's sign and level, the samples just inside its two level
// crossings, and the differences of the two end pairs.
struct TReach {
    float Sign, Level;
    int First, Last;
    float StartPair, EndPair;
};
inline TReach Reach(const QevPeak& peak, bool rising, const unsigned char* p, int count, int threshold)
{
    TReach r;
    r.Sign = rising ? 1.0f : -1.0f;
    // The level that defines a lobe: the caliper's edge threshold.
    r.Level = static_cast<float>(threshold);
    const double start = peak.Start;
    const double end = start + static_cast<double>(peak.Width);
    r.First = std::clamp(static_cast<int>(start) + 1, 0, count - 1);
    // Rounded up: within the int range the truncation, one more for a
    // positive value with a fraction.
    int endUp = 0;
    if (end > -2147483648.0 && end < 2147483647.0) {
        endUp = static_cast<int>(end);
        if (static_cast<double>(endUp) < end) ++endUp;
    } else {
        endUp = static_cast<int>(std::ceil(end));
    }
    r.Last = std::clamp(endUp - 1, 0, count - 1);
    r.StartPair = static_cast<float>(p[1]) - static_cast<float>(p[0]);
    r.EndPair = static_cast<float>(p[count - 1]) - static_cast<float>(p[count - 2]);
    return r;
}
}  // namespace mltruncation

inline bool MLMeasureTool::IsTruncated(const QevPeak& peak, int polarity, const unsigned char* profile,
                                       const float* d, int count, int threshold)
{
    if (count < 2) return true;
    const mltruncation::TReach r = mltruncation::Reach(peak, polarity == EdgeRising, profile, count, threshold);
    // Cut off only when the derivative stays at or beyond the level out to
    // an end sample. The tail past a crossing, below the level, lies outside
    // the parabola's fit: a blurred edge keeps a small derivative of the
    // lobe's sign for pixels, and that does not make its lobe any less whole.
    // At an end sample the band caliper takes the derivative with the pixel
    // beyond the band (ReadyBandCaliper); the lobe must also close between
    // the band's own pixels, so there the difference of the two end samples
    // counts as well: either at or beyond the level keeps the lobe open.
    bool toStart = true;
    for (int i = r.First; i >= 0 && toStart; --i)
        toStart = d[i] * r.Sign >= r.Level || (i == 0 && r.StartPair * r.Sign >= r.Level);
    bool toEnd = true;
    for (int i = r.Last; i < count && toEnd; ++i)
        toEnd = d[i] * r.Sign >= r.Level || (i == count - 1 && r.EndPair * r.Sign >= r.Level);
    return toStart || toEnd;
}

inline bool MLMeasureTool::IsTruncatedBits(const QevPeak& peak, int polarity, const unsigned char* profile,
                                           uint64_t reached, int count, int threshold)
{
    const mltruncation::TReach r = mltruncation::Reach(peak, polarity == EdgeRising, profile, count, threshold);
    const int first = r.First, last = r.Last;
    // As IsTruncated: every sample from the lobe out to an end at or beyond
    // the level, the end sample also by the difference of the end pair.
    reached |= static_cast<uint64_t>(r.StartPair * r.Sign >= r.Level);
    reached |= static_cast<uint64_t>(r.EndPair * r.Sign >= r.Level) << (count - 1);
    const uint64_t toStart = pixel::LowBits(first + 1);
    const uint64_t toEnd = pixel::LowBits(count) & ~pixel::LowBits(last);
    return (reached & toStart) == toStart || (reached & toEnd) == toEnd;
}
