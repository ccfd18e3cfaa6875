/*
 * Finds a single edge point on a segment that the user places with two left clicks and may adjust
 * by dragging an end. MouseDown arms a placement or grabs an end, MouseMove drags it, and MouseUp
 * commits it or, for the right button, runs Detect. The end grabbed last is where the search
 * starts, which Reversed records. The handlers do not draw; they set event and drag flags that
 * DrawLive reads. Init must come first, as the mouse handlers do nothing while the tool is
 * unbound.
 */
#include "imaging/MLPointMeasure.h"

#include "platform/win/WinApi.h"

#include <cmath>

namespace {
// How near an end a press must come to grab it, in pixels.
constexpr double GrabDistance = 4.0;
constexpr int MarkHalfSize = 4;
}  // namespace

void MLPointMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
    ResetPending = false;
}

// ResetPending keeps its value here, so after a search the next press still clears the old flags.
// Until then DrawLive shows nothing, because EndPoints is empty.
void MLPointMeasure::Select() { Reset(); }

void MLPointMeasure::Reset()
{
    ClickCount = 0;
    GrabbedEnd = 0;
    EndPoints.clear();
    HandleBackup.clear();
    Placing = false;
    Dragging = false;
    Reversed = false;
}

// The index must be 0 or 1 and that end must exist; the mouse handlers check for two ends before
// they call this.
double MLPointMeasure::DistanceToEnd(int index, int x, int y) const
{
    const TImgPoint& p = EndPoints[static_cast<size_t>(index)];
    return std::hypot(x - p.PixelX, y - p.PixelY);
}

void MLPointMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    // Ends and flags of the last search stay visible until this press, whatever its button.
    // ClickCount is already 0 by then, so a left press goes on to arm the first end of a new
    // segment.
    if (ResetPending) {
        ClearEventFlags();
        EndPoints.clear();
        HandleBackup.clear();
        ResetPending = false;
        Reversed = false;
    }
    if (button != mbLeft) return;
    if (ClickCount < 2) {
        Placing = true;
    } else if (ClickCount == 2 && EndPoints.size() == 2) {
        Dragging = false;
        // The first end is tested first and wins when both are in reach. A press 3 and 2 pixels
        // off is 3.6 away and grabs; 4 and 1 off is 4.12 and does not. Grabbing alone, without any
        // movement, already turns the search direction, while a press that hits neither end keeps
        // it.
        if (DistanceToEnd(0, x, y) <= GrabDistance) {
            Dragging = true;
            GrabbedEnd = 1;
            Reversed = false;
        } else if (DistanceToEnd(1, x, y) <= GrabDistance) {
            Dragging = true;
            GrabbedEnd = 2;
            Reversed = true;
        }
    }
}

void MLPointMeasure::MouseMove(int x, int y)
{
    if (!Bound()) return;
    if (ClickCount == 1) {
        FollowRubberBand(x, y, DrRubberBand);
        return;
    }
    if (ClickCount != 2 || EndPoints.size() != 2) return;

    const bool overEnd = DistanceToEnd(0, x, y) <= GrabDistance || DistanceToEnd(1, x, y) <= GrabDistance;
    SetScreenCursor(overEnd ? crCross : crDefault);
    if (!Dragging) return;

    ClampToViewMargin(x, y);
    if (GrabbedEnd == 1 || GrabbedEnd == 2) {
        // GrabbedEnd is 1 or 2: 1 selects index 0 with index 1 as the other, 2 the reverse.
        TImgPoint& grabbed = EndPoints[static_cast<size_t>(GrabbedEnd - 1)];
        TImgPoint& other = EndPoints[static_cast<size_t>(2 - GrabbedEnd)];
        grabbed.PixelX = x;
        grabbed.PixelY = y;
        // The other end stays where it is on the part.
        Calib->MachineToImage(other);
        if (EndPoints[0].PixelX != EndPoints[1].PixelX && EndPoints[0].PixelY != EndPoints[1].PixelY) {
            ClearEventFlags();
            // GrabbedEnd itself serves as the flag index, so renumbering its values would change
            // which arrow DrawLive shows.
            DragFlags[static_cast<size_t>(GrabbedEnd)] = 1;
            LivePoint.PixelX = x;
            LivePoint.PixelY = y;
            Calib->ImageToMachine(LivePoint);
        }
    }
    // Both ends go from pixels back to machine positions. The other end must have been projected
    // before this, or outdated pixels would overwrite its true place on the part.
    Calib->PointsToMachine(EndPoints);
    HandleBackup = EndPoints;
    DragFlags[DrSegment] = 1;
}

bool MLPointMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    // Only a release that follows a left press adds an end. The second one goes on to the next
    // block in the same call, so distinct ends are ready for searching at once.
    if (Placing && ClickCount < 2) {
        LivePoint.PixelX = x;
        LivePoint.PixelY = y;
        Calib->ImageToMachine(LivePoint);
        ++ClickCount;
        TImgPoint p(x, y);
        Calib->ImageToMachine(p);
        EndPoints.push_back(p);
        HandleBackup.push_back(p);
        ClearEventFlags();
        EventFlags[EvPlaced] = 1;
    }
    if (button == mbLeft && ClickCount == 2 && EndsDistinct(EndPoints)) {
        ClearEventFlags();
        EventFlags[Reversed ? EvReadyReversed : EvReadyForward] = 1;
    }
    Placing = false;
    Dragging = false;
    if (button != mbRight || ClickCount != 2) return false;

    ResetPending = true;
    SetScreenCursor(crDefault);
    ResultPoint.PixelX = ResultPoint.PixelY = 0.0;
    ResultPoint.X = ResultPoint.Y = 0.0;
    const bool found = Detect();
    ClearEventFlags();
    EventFlags[found ? EvFound : EvMissed] = 1;
    // Only the count is reset; DrawLive still needs EndPoints to show the cross or the red
    // segment.
    ClickCount = 0;
    return found;
}

// No binding, fewer than two ends, no grey image and no edge all end the same way: the low-level
// reason is dropped, the miss tone sounds and ResultPoint is zero.
bool MLPointMeasure::Detect()
{
    bool found = false;
    if (Bound() && EndPoints.size() == 2 && GrabGrey()) {
        Caliper.SetThreshold(MLEdgeThreshold);
        // Reversed swaps the roles: with ends at (10, 20) and (90, 20) the search runs from x = 10
        // to 90, or from 90 to 10 when the second end was grabbed last.
        const TImgPoint& start = EndPoints[Reversed ? 1 : 0];
        const TImgPoint& end = EndPoints[Reversed ? 0 : 1];
        // The edge nearest the start end; the rising one wins at equal
        // distance.
        double x = 0.0, y = 0.0;
        if (NearestEdge(start.PixelX, start.PixelY, end.PixelX, end.PixelY, EdgeRising, x, y)) {
            found = true;
            ResultPoint.PixelX = x;
            ResultPoint.PixelY = y;
            Calib->ImageToMachine(ResultPoint);
        }
    }
    if (found) {
        Beep(MLFoundBeepHz, MLBeepMs);
        return true;
    }
    Beep(MLMissedBeepHz, MLBeepMs);
    ResultPoint.PixelX = ResultPoint.PixelY = 0.0;
    ResultPoint.X = ResultPoint.Y = 0.0;
    return false;
}

// The arrow sits at foot and points towards the other argument, so swapping the two turns it round
// and moves it to the other end.
void MLPointMeasure::DrawArrowBetween(const TImgPoint& foot, const TImgPoint& toward) const
{
    DrawArrowAt(foot.PixelX, foot.PixelY,
                MLArrowAngle(toward.PixelX - foot.PixelX, toward.PixelY - foot.PixelY));
}

void MLPointMeasure::DrawLive()
{
    if (!CanDraw() || EndPoints.empty()) return;
    const bool two = EndPoints.size() >= 2;

    if (EventFlags[EvPlaced]) DrawSquareAt(LivePoint, clYellow, MarkHalfSize);
    if (two && (EventFlags[EvReadyForward] || EventFlags[EvReadyReversed])) {
        DrawSquareAt(EndPoints[0], clYellow, MarkHalfSize);
        DrawSquareAt(EndPoints[1], clYellow, MarkHalfSize);
        DrawSegmentAt(EndPoints[0], EndPoints[1], clYellow);
        Calib->MachineToImage(EndPoints[0]);
        Calib->MachineToImage(EndPoints[1]);
    }
    if (two && EventFlags[EvReadyForward]) DrawArrowBetween(EndPoints[0], EndPoints[1]);
    if (two && EventFlags[EvReadyReversed]) DrawArrowBetween(EndPoints[1], EndPoints[0]);
    if (EventFlags[EvFound]) DrawCrossAt(ResultPoint);
    if (two && EventFlags[EvMissed]) {
        DrawSquareAt(EndPoints[0], clRed, MarkHalfSize);
        DrawSquareAt(EndPoints[1], clRed, MarkHalfSize);
        DrawSegmentAt(EndPoints[0], EndPoints[1], clRed);
    }
    // The first end exists here, since an empty EndPoints returned at the top.
    if (DragFlags[DrRubberBand]) DrawRubberBand(EndPoints[0], MarkHalfSize);
    // MouseMove stored the dragged point as a machine position, so it is projected together with
    // both ends before the arrow angle is taken from their pixels.
    if (two && (DragFlags[DrFirstEnd] || DragFlags[DrSecondEnd])) {
        Calib->MachineToImage(LivePoint);
        Calib->MachineToImage(EndPoints[0]);
        Calib->MachineToImage(EndPoints[1]);
    }
    // The arrow at the dragged end, along the direction from it to the other.
    if (two && DragFlags[DrFirstEnd])
        DrawArrowAt(LivePoint.PixelX, LivePoint.PixelY,
                    MLArrowAngle(EndPoints[1].PixelX - EndPoints[0].PixelX, EndPoints[1].PixelY - EndPoints[0].PixelY));
    if (two && DragFlags[DrSecondEnd])
        DrawArrowAt(LivePoint.PixelX, LivePoint.PixelY,
                    MLArrowAngle(EndPoints[0].PixelX - EndPoints[1].PixelX, EndPoints[0].PixelY - EndPoints[1].PixelY));
    if (two && DragFlags[DrSegment]) {
        DrawSquareAt(EndPoints[0], clYellow, MarkHalfSize);
        DrawSquareAt(EndPoints[1], clYellow, MarkHalfSize);
        DrawSegmentAt(EndPoints[0], EndPoints[1], clYellow);
    }
}

void MLPointMeasure::GetResult(TImgPoint& first, TImgPoint& second)
{
    RestoreHandles(EndPoints);
    EndsInMachine(EndPoints, first, second);
}
