/*
 * Lets the user lay a band over the image with the mouse and collects the edge points met on scan
 * lines across it. The mouse handlers change the ends, half-width and scan side, and leave flags
 * from which DrawLive later draws marks, band and arrow. A right release runs Detect, which fills
 * EdgePoints, and then CopyPointsToGroup, which hands them to ResultGroup. Init has to bind image,
 * view and calibration first, since the mouse handlers return at once while the tool is unbound.
 */
#include "imaging/MLPointGroupMeasure.h"

#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double DefaultHalfWidth = 6.0;
constexpr int MarkHalfSize = 4;
// Applies only to bands that are not oblique: Detect treats one as running along a row when its
// ends differ in x by more than this.
constexpr double AxisTolerance = 0.001;

// Sizing cursor over a long edge, by the band's direction in degrees (y
// down): the cursor runs across the band.
TCursor CursorForDirection(double a)
{
    // The angle comes from atan2, so it lies between -180 and 180. At 45 the band falls from top
    // left to bottom right and needs the NESW cursor; the same band with its ends swapped gives
    // -135 and lands in the second range.
    if ((a > 5 && a < 85) || (a > -175 && a < -95)) return crSizeNESW;
    if ((a > 95 && a < 175) || (a > -85 && a < -5)) return crSizeNWSE;
    if ((a >= 85 && a <= 95) || (a >= -95 && a <= -85)) return crSizeWE;
    // What remains lies within 5 degrees of 0 or 180: a band along a row, widened by moving up or
    // down.
    return crSizeNS;
}

}  // namespace

void MLPointGroupMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
    ResetPending = false;
}

void MLPointGroupMeasure::Select()
{
    Reset();
    // No band, outline or arrow is drawn from fewer than two ends.
    ClearEventFlags();
}

// Leaves ResetPending and the event flags alone, so Init and Select each add the one they need.
// ResultGroup also survives, which keeps the last points readable through Result.
void MLPointGroupMeasure::Reset()
{
    ClickCount = 0;
    GrabbedHandle = 0;
    for (auto& c : CornerXY) c = {0.0, 0.0};
    for (TImgPoint& c : Corners) c.PixelX = c.PixelY = 0.0;
    BandHalfWidth = DefaultHalfWidth;
    Reversed = false;
    EdgePoints.clear();
    EndPoints.clear();
    HandleBackup.clear();
}

void MLPointGroupMeasure::UpdateBand(PointVector points) { LayBandAbout(points); }

void MLPointGroupMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    StartOverAfterSearch();
    if (button != mbLeft) return;
    // The press only arms the placing; MouseUp adds the end where the button is released.
    if (ClickCount < 2) {
        Placing = true;
        return;
    }
    if (ClickCount != 2 || EndPoints.size() < 2) return;
    Dragging = false;
    GrabAt(x, y);
}

void MLPointGroupMeasure::MouseMove(int x, int y)
{
    if (!Bound()) return;
    if (ClickCount == 1) {
        FollowRubberBand(x, y, DrRubberBand);
        return;
    }
    if (ClickCount != 2 || EndPoints.size() < 2) return;

    TImgPoint& a = EndPoints[0];
    TImgPoint& b = EndPoints[1];
    if (EndHit(x, y)) {
        SetScreenCursor(crCross);
    } else if (BandEdgeHit(x, y)) {
        // Coinciding ends give the band no direction: no cursor, no drag.
        if (!EndsDistinct(EndPoints)) return;
        SetScreenCursor(CursorForDirection(std::atan2(b.PixelY - a.PixelY, b.PixelX - a.PixelX) * 180.0 / MLPi));
    } else {
        SetScreenCursor(crDefault);
    }
    // Hovering changes the cursor only; the band itself moves from here on.
    if (!Dragging) return;

    ClampToViewMargin(x, y);
    ClearEventFlags();
    if (GrabbedHandle == GrabEdge) {
        // The new half-width is the pointer's distance from the endless line through both ends,
        // not from the segment. Column bands must be split off first, because the slope below
        // would divide by zero.
        if (a.PixelY == b.PixelY) {
            BandHalfWidth = std::fabs(y - a.PixelY);
        } else if (a.PixelX == b.PixelX) {
            BandHalfWidth = std::fabs(x - a.PixelX);
        } else {
            // Through the foot of the perpendicular from (x, y).
            const double s = (b.PixelY - a.PixelY) / (b.PixelX - a.PixelX);
            // With ends (0, 0) and (10, 10) and the pointer at (10, 0), s is 1, the foot is (5, 5)
            // and the half-width becomes about 7.07.
            const double fx = (s * s * a.PixelX + s * (y - a.PixelY) + x) / (s * s + 1.0);
            const double fy = a.PixelY + s * (fx - a.PixelX);
            BandHalfWidth = std::hypot(x - fx, y - fy);
        }
    } else {
        DragEnd(x, y);
    }
    KeepDraggedBand();
    DragFlags[DrBand] = 1;
    if (EndsDistinct(EndPoints)) DragFlags[Reversed ? DrArrowReversed : DrArrowForward] = 1;
}

bool MLPointGroupMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    if (Placing && ClickCount < 2) {
        ++ClickCount;
        LivePoint = TImgPoint(x, y);
        Calib->ImageToMachine(LivePoint);
        EndPoints.push_back(LivePoint);
        HandleBackup.push_back(LivePoint);
        EventFlags[EvPlaced] = 1;
        // EvPlacedB lasts beyond this call only if the next block does not replace it, as when
        // both ends coincide.
        if (ClickCount == 2) {
            ClearEventFlags();
            EventFlags[EvPlacedB] = 1;
        }
    }
    // Also reached after a drag, so the arrow shown then follows the edge or end grabbed last.
    if (button == mbLeft && ClickCount == 2 && EndsDistinct(EndPoints)) {
        ClearEventFlags();
        EventFlags[Reversed ? EvReadyReversed : EvReadyForward] = 1;
    }
    Placing = false;
    Dragging = false;
    if (button != mbRight || ClickCount != 2) return false;

    ResetPending = true;
    SetScreenCursor(crDefault);
    Detect(1);
    const bool found = CopyPointsToGroup();
    ClearEventFlags();
    Beep(found ? MLFoundBeepHz : MLMissedBeepHz, MLBeepMs);
    EventFlags[found ? EvFound : EvMissed] = 1;
    EdgePoints.clear();
    // The next left click counts as a first end again. EndPoints stays filled, because DrawLive
    // draws nothing without it, neither the found points nor the red band of a miss.
    ClickCount = 0;
    return found;
}

void MLPointGroupMeasure::Detect(int firstStep)
{
    EdgePoints.clear();
    if (!Bound() || EndPoints.size() < 2) return;
    // The ends where they lie on the part now.
    for (size_t i = 0; i < 2; ++i) Calib->MachineToImage(EndPoints[i]);
    const TImgPoint a = EndPoints[0];
    const TImgPoint b = EndPoints[1];
    const double length = std::hypot(a.PixelX - b.PixelX, a.PixelY - b.PixelY);
    // The corners read in the loop depend on this call, and it needs the pixels just projected
    // above.
    UpdateBand(EndPoints);
    if (!GrabGrey()) return;

    const auto& c = CornerXY;
    const bool oblique = a.PixelX != b.PixelX && a.PixelY != b.PixelY;
    const bool horizontal = std::fabs(a.PixelX - b.PixelX) > AxisTolerance;
    for (int i = firstStep; i < length; ++i) {
        double ax, ay, bx, by;
        if (oblique) {
            const double ux = (b.PixelX - a.PixelX) / length, uy = (b.PixelY - a.PixelY) / length;
            ax = c[0][0] + i * ux, ay = c[0][1] + i * uy;
            bx = c[1][0] + i * ux, by = c[1][1] + i * uy;
        } else if (horizontal) {
            // Scanning runs towards larger x whichever end was placed first. If P1 lies left of
            // P0, the lines therefore start at P1's corners, and the points come out in order from
            // P1 to P0.
            const bool right = b.PixelX >= a.PixelX;
            ax = c[right ? 0 : 2][0] + i, ay = c[right ? 0 : 2][1];
            bx = c[right ? 1 : 3][0] + i, by = c[right ? 1 : 3][1];
        } else {
            const bool down = b.PixelY >= a.PixelY;
            ax = c[down ? 0 : 2][0], ay = c[down ? 0 : 2][1] + i;
            bx = c[down ? 1 : 3][0], by = c[down ? 1 : 3][1] + i;
        }
        const double sx = Reversed ? ax : bx, sy = Reversed ? ay : by;
        const double ex = Reversed ? bx : ax, ey = Reversed ? by : ay;
        Caliper.SetThreshold(MLEdgeThreshold);
        double px = 0.0, py = 0.0;
        // A line without an edge adds no point, so an index in EdgePoints does not tell the scan
        // line it came from.
        if (!NearestEdge(sx, sy, ex, ey, EdgeRising, px, py)) continue;
        TImgPoint edge(px, py);
        Calib->ImageToMachine(edge);
        EdgePoints.push_back(edge);
    }
}

bool MLPointGroupMeasure::CopyPointsToGroup()
{
    ResultGroup.Points = EdgePoints;
    return !ResultGroup.Points.empty();
}

void MLPointGroupMeasure::DrawLive()
{
    if (!CanDraw() || EndPoints.empty()) return;
    const bool two = EndPoints.size() >= 2;

    if (EventFlags[EvPlaced]) DrawSquareAt(LivePoint, clYellow, MarkHalfSize);
    if (two && (EventFlags[EvPlacedB] || EventFlags[EvReadyForward] || EventFlags[EvReadyReversed])) {
        // Projecting the ends anew and then rebuilding the band keeps both in step with the part
        // if it has moved under the view.
        Calib->MachineToImage(EndPoints[0]);
        Calib->MachineToImage(EndPoints[1]);
        UpdateBand(EndPoints);
        DrawTool(EndPoints, true, true, true, clYellow, 2);
    }
    if (two && (EventFlags[EvReadyForward] || DragFlags[DrArrowForward])) DrawScanArrow(false);
    if (two && (EventFlags[EvReadyReversed] || DragFlags[DrArrowReversed])) DrawScanArrow(true);
    if (EventFlags[EvFound]) DrawPointGroup(ResultGroup);
    if (two && EventFlags[EvMissed]) DrawTool(EndPoints, true, true, true, clRed, 2);
    if (DragFlags[DrRubberBand]) DrawRubberBand(EndPoints[0], MarkHalfSize);
    if (two && DragFlags[DrBand]) DrawTool(EndPoints, true, true, true, clYellow, 2);
}

void MLPointGroupMeasure::DrawTool(PointVector points, bool drawMarks, bool drawLine, bool drawOutline, TColor colour,
                                   int count)
{
    DrawBand(std::move(points), drawMarks, drawLine, drawOutline, colour, count);
}

// Takes the group by value: the loop overwrites pixel positions, and ResultGroup must not change
// through drawing.
void MLPointGroupMeasure::DrawPointGroup(TImgPointGroup group)
{
    if (!CanDraw()) return;
    TCanvas* canvas = View->Canvas();
    for (TImgPoint& p : group.Points) {
        Calib->MachineToImage(p);
        canvas->SetPixels(MLTrunc(p.PixelX), MLTrunc(p.PixelY), clBlue);
    }
}

void MLPointGroupMeasure::GetResult(TImgPoint& first, TImgPoint& second, int& halfWidth)
{
    GetBandHandles(first, second, halfWidth);
}
