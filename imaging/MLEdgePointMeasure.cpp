/*
 * Finds a single edge point inside a rotated box that the user lays over the image with two
 * clicks, a centre and an end. MouseUp stores the two handles, MouseMove shifts, turns or widens
 * the box, and a right release runs CollectEdgePoints and then ChooseEdgePoint, which keeps the
 * edge nearest the box's short side at the end handle. ComputeBox derives MirrorPoint and the
 * corners from the handles; hit tests, search and drawing read those shared values, so it has to
 * run after a handle or the half width changes. The mouse methods raise event and drag flags, and
 * DrawLive paints according to them.
 */
#include "imaging/MLEdgePointMeasure.h"

#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DefaultHalfWidth = 30.0;
constexpr double HandleGrabDistance = 4.0;
constexpr double SideGrabMargin = 3.0;
constexpr int MarkHalfSize = 4;
constexpr int ScanStep = 2;
// Pixel differences below this count as zero, so that nearly vertical or horizontal boxes take the
// axis-parallel formulas instead of dividing by almost nothing.
constexpr double AxisTolerance = 0.001;

double Sq(double v) { return v * v; }

// Sizing cursor over a long side, by the box direction in degrees (y down).
TCursor CursorForDirection(double t)
{
    if ((t >= -5 && t <= 5) || t <= -175 || t >= 175) return crSizeNS;
    if ((t > 5 && t < 85) || (t > -175 && t < -95)) return crSizeNESW;
    if ((t >= 85 && t <= 95) || (t >= -95 && t <= -85)) return crSizeWE;
    return crSizeNWSE;
}

}  // namespace

void MLEdgePointMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
    ResetPending = false;
}

void MLEdgePointMeasure::Select() { Reset(); }

void MLEdgePointMeasure::Reset()
{
    ClickCount = 0;
    GrabbedHandle = 0;
    CornerXY.fill(0.0);
    for (TImgPoint& c : CornerPoints) c.PixelX = c.PixelY = 0.0;
    MirrorPoint = {0.0, 0.0};
    BoxHalfWidth = DefaultHalfWidth;
    SearchDone = false;
    EdgePoints.clear();
    Handles.clear();
    HandleBackup.clear();
}

// Drops the box but leaves ClickCount and SearchDone to the caller. The corners keep their old
// values until the next ComputeBox.
void MLEdgePointMeasure::ClearBox()
{
    EdgePoints.clear();
    Handles.clear();
    HandleBackup.clear();
    MirrorPoint = {0.0, 0.0};
    BoxHalfWidth = DefaultHalfWidth;
}

// Two handles on the same pixel give no direction, so callers raise the direction flags only when
// this holds.
bool MLEdgePointMeasure::HandlesDiffer() const
{
    return Handles.size() >= 2 &&
           (Handles[0].PixelX != Handles[1].PixelX || Handles[0].PixelY != Handles[1].PixelY);
}

// The centre is tested first and wins where both handles are within reach. 0 means no handle.
int MLEdgePointMeasure::HandleHit(double x, double y) const
{
    if (Handles.size() < 2) return 0;
    if (std::hypot(x - Handles[0].PixelX, y - Handles[0].PixelY) <= HandleGrabDistance) return GrabCentre;
    if (std::hypot(x - Handles[1].PixelX, y - Handles[1].PixelY) <= HandleGrabDistance) return GrabEnd;
    return 0;
}

// Tests the distance from the axis through MirrorPoint and the end handle, so both long sides
// respond. MirrorPoint must be current, which is why the callers run ComputeBox beforehand.
bool MLEdgePointMeasure::LongSideHit(double x, double y) const
{
    if (Handles.size() < 2) return false;
    const double fx = MirrorPoint[0], fy = MirrorPoint[1];
    const double ex = Handles[1].PixelX, ey = Handles[1].PixelY;
    double d = 0.0;
    if (std::fabs(fx - ex) >= AxisTolerance) {
        const double m = (fy - ey) / (fx - ex);
        const double c = ey - m * ex;
        d = std::fabs(m * x - y + c) / std::sqrt(m * m + 1.0);
    } else {
        d = std::fabs(x - fx);
    }
    const double w = BoxHalfWidth;
    if (!(d > w - SideGrabMargin && d < w + SideGrabMargin)) return false;
    // Squared side lengths of the triangle mouse, mirror point, end. Both sums are non-negative
    // only if the mouse projects between the two ends. With the axis from (0,0) to (100,0),
    // (40,30) gives 8000 and 12000 and hits; (-10,30) gives -2000 in the first sum and misses.
    const double a = Sq(x - fx) + Sq(y - fy), b = Sq(x - ex) + Sq(y - ey), e = Sq(fx - ex) + Sq(fy - ey);
    return a + e - b >= 0.0 && b + e - a >= 0.0;
}

// Corners 0 and 1 lie at the end handle, 2 and 3 at the mirror point, and 0 and 2 share a long
// side. The scan lines, the distance measure and the drawing rely on this order.
void MLEdgePointMeasure::ComputeBox(PointVector handles)
{
    if (handles.size() < 2 || !Bound()) return;
    const TImgPoint& centre = handles[0];
    const TImgPoint& end = handles[1];
    // The end is reflected through the centre by a whole number of pixels: centre 100 and end 90.4
    // put the far end at 109, not 109.6.
    const double farX = centre.PixelX + std::trunc(centre.PixelX - end.PixelX);
    const double farY = centre.PixelY + std::trunc(centre.PixelY - end.PixelY);
    MirrorPoint = {farX, farY};
    const double w = BoxHalfWidth;
    double c[8] = {};
    std::copy(CornerXY.begin(), CornerXY.end(), c);
    if (end.PixelX != farX && end.PixelY != farY && std::fabs(end.PixelY - farY) >= AxisTolerance) {
        // Oblique: the short sides have the slope m.
        const double m = (farX - end.PixelX) / (end.PixelY - farY);
        // Unit vector at right angles to the axis. Centre (100,100) and end (130,140) give the far
        // end (70,60), m = -0.75 and the vector (0.8,-0.6); a half width of 30 puts the first
        // corner at (154,122) and the second at (106,158).
        const double nx = 1.0 / std::sqrt(1.0 + m * m), ny = m / std::sqrt(1.0 + m * m);
        const double pts[8] = {end.PixelX + w * nx, end.PixelY + w * ny, end.PixelX - w * nx, end.PixelY - w * ny,
                               farX + w * nx,       farY + w * ny,       farX - w * nx,       farY - w * ny};
        std::copy(pts, pts + 8, c);
    }
    // The axis-parallel cases overwrite what stands in c. If the handles coincide both apply, and
    // the later one leaves a box of zero length.
    if (std::fabs(end.PixelX - farX) <= AxisTolerance) {
        const double pts[8] = {end.PixelX + w, end.PixelY, end.PixelX - w, end.PixelY,
                               farX + w,       farY,       farX - w,       farY};
        std::copy(pts, pts + 8, c);
    }
    if (std::fabs(centre.PixelY - end.PixelY) <= AxisTolerance) {
        const double pts[8] = {end.PixelX, end.PixelY - w, end.PixelX, end.PixelY + w,
                               farX,       farY - w,       farX,       farY + w};
        std::copy(pts, pts + 8, c);
    }
    for (size_t i = 0; i < 4; ++i) {
        CornerXY[2 * i] = c[2 * i];
        CornerXY[2 * i + 1] = c[2 * i + 1];
        CornerPoints[i].PixelX = c[2 * i];
        CornerPoints[i].PixelY = c[2 * i + 1];
        Calib->ImageToMachine(CornerPoints[i]);
    }
}

void MLEdgePointMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    // Comes before the button test, so a press of any button removes the outcome of the last
    // search.
    if (ResetPending) {
        ClearEventFlags();
        ClearBox();
        ResetPending = false;
    }
    if (button != mbLeft) return;
    if (ClickCount < 2) Placing = true;
    if (SearchDone) {
        ClearBox();
        ClickCount = 0;
        SearchDone = false;
    }
    if (ClickCount != 2) return;
    Dragging = false;
    // The far end as the box stands now decides a long-side grab.
    ComputeBox(Handles);
    // Handles go before sides: with a half width under 7 pixels the two grab zones overlap, and
    // the handles could otherwise not be reached there.
    if (const int handle = HandleHit(x, y)) {
        Dragging = true;
        GrabbedHandle = handle;
    } else if (LongSideHit(x, y)) {
        Dragging = true;
        GrabbedHandle = GrabSide;
    }
}

void MLEdgePointMeasure::MouseMove(int x, int y)
{
    if (!Bound()) return;
    if (ClickCount == 1) {
        FollowRubberBand(x, y, DrRubberBand);
        return;
    }
    if (ClickCount != 2 || Handles.size() < 2) return;

    TImgPoint& centre = Handles[0];
    TImgPoint& end = Handles[1];
    // Hovering needs a fresh MirrorPoint for LongSideHit; during a drag the press or the previous
    // move has already computed it.
    if (!Dragging) ComputeBox(Handles);
    if (HandleHit(x, y)) {
        SetScreenCursor(crCross);
    } else if (LongSideHit(x, y)) {
        const double theta =
            std::atan2(end.PixelY - centre.PixelY, end.PixelX - centre.PixelX) * 180.0 / MLPi;
        SetScreenCursor(CursorForDirection(theta));
    } else {
        SetScreenCursor(crDefault);
    }
    if (!Dragging) return;

    ClampToViewMargin(x, y);
    ClearEventFlags();
    if (GrabbedHandle == GrabCentre) {
        // The end moves first, while the centre still holds its old position, so the box shifts
        // without turning. Centre 100, end 130 and mouse 110 give the end 140.
        end.PixelX = x - (centre.PixelX - end.PixelX);
        end.PixelY = y - (centre.PixelY - end.PixelY);
        centre.PixelX = x;
        centre.PixelY = y;
    } else if (GrabbedHandle == GrabEnd) {
        end.PixelX = x;
        end.PixelY = y;
    } else if (GrabbedHandle == GrabSide) {
        if (end.PixelX != MirrorPoint[0] && end.PixelY != MirrorPoint[1]) {
            const double s = (centre.PixelY - end.PixelY) / (centre.PixelX - end.PixelX);
            // Foot of the perpendicular from the mouse onto the axis; its distance from the mouse
            // becomes the half width. Centre (100,100), end (140,140) and mouse (100,140) give the
            // foot (120,120) and a half width of about 28.3. The test above also keeps s from
            // dividing by zero, since equal x values of centre and end make the mirror's x equal
            // too.
            const double fx = (s * s * end.PixelX + s * (y - end.PixelY) + x) / (s * s + 1.0);
            const double fy = end.PixelY + s * (fx - end.PixelX);
            BoxHalfWidth = std::hypot(x - fx, y - fy);
        }
        if (end.PixelX == centre.PixelX) BoxHalfWidth = std::fabs(x - centre.PixelX);
        if (end.PixelY == centre.PixelY) BoxHalfWidth = std::fabs(y - centre.PixelY);
    }
    ComputeBox(Handles);
    // DrawLive projects the handles back from their machine coordinates, so these must follow the
    // drag or the next drawing would return the handles to their old place.
    Calib->PointsToMachine(Handles);
    HandleBackup = Handles;
    DragFlags[DrBox] = 1;
    if (HandlesDiffer()) DragFlags[DrDirection] = 1;
}

bool MLEdgePointMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    // Placing is raised by a left press only, so a release without one adds no handle.
    if (Placing && ClickCount < 2) {
        ++ClickCount;
        TImgPoint p(x, y);
        Calib->ImageToMachine(p);
        Handles.push_back(p);
        HandleBackup.push_back(p);
        LivePoint = p;
        ClearEventFlags();
        EventFlags[EvPlaced] = 1;
    }
    // Runs on each release with a complete box, after the second click as well as after a drag,
    // and replaces the EvPlaced just raised.
    if (ClickCount == 2) {
        ClearEventFlags();
        EventFlags[EvBox] = 1;
        if (HandlesDiffer()) EventFlags[EvDirection] = 1;
    }
    Placing = false;
    Dragging = false;
    if (button != mbRight || ClickCount != 2) return false;

    ResetPending = true;
    SetScreenCursor(crDefault);
    SearchDone = true;
    CollectEdgePoints(ScanStep);
    // Removes the box and direction events raised above, so that only the outcome remains to be
    // drawn.
    ClearEventFlags();
    const bool found = ChooseEdgePoint();
    Beep(found ? MLFoundBeepHz : MLMissedBeepHz, MLBeepMs);
    EventFlags[found ? EvFound : EvMissed] = 1;
    EdgePoints.clear();
    // The next left click starts a new box. Handles stay filled until then, because DrawLive needs
    // them for the red box after a miss.
    ClickCount = 0;
    return found;
}

// Scans the box in two directions, across and along its axis, and stores at most one edge for each
// scan line.
void MLEdgePointMeasure::CollectEdgePoints(int step)
{
    EdgePoints.clear();
    if (!Bound() || Handles.size() < 2 || step <= 0) return;
    ComputeBox(Handles);
    const double ex = Handles[1].PixelX, ey = Handles[1].PixelY;
    const double length = std::hypot(ex - MirrorPoint[0], ey - MirrorPoint[1]);
    // A box of no length has no direction to lay scan lines by.
    if (!(length > 0.0)) return;
    const double ux = (ex - MirrorPoint[0]) / length, uy = (ey - MirrorPoint[1]) / length;
    const double c1x = CornerXY[0], c1y = CornerXY[1], c2x = CornerXY[2], c2y = CornerXY[3];
    const double c3x = CornerXY[4], c3y = CornerXY[5];
    const double across = std::hypot(c1x - c2x, c1y - c2y);
    const double vx = across > 0.0 ? (c1x - c2x) / across : 0.0, vy = across > 0.0 ? (c1y - c2y) / across : 0.0;

    struct TScan {
        double Ax, Ay, Bx, By;
    };
    std::vector<TScan> lines;
    // Lines across the box, moved from the end's short side towards the mirror point. The short
    // sides themselves are left out: a length of 100 and a step of 2 give offsets 2 to 98, 49
    // lines.
    for (double k = step; k < length; k += 2)
        lines.push_back({c1x - k * ux, c1y - k * uy, c2x - k * ux, c2y - k * uy});
    // Lines along the axis, moved from the first corner's long side to the other one; a half width
    // of 30 gives offsets 2 to 58, 29 lines. A box of zero width has no sideways direction and
    // gets none.
    if (across > 0.0)
        for (double w = step; w < 2.0 * BoxHalfWidth; w += 2)
            lines.push_back({c1x - w * vx, c1y - w * vy, c3x - w * vx, c3y - w * vy});
    // The scan lines cover the box densely: the whole frame is converted once.
    if (lines.empty() || !Frame || Frame->GetWidth() <= 0 || Frame->GetHeight() <= 0) return;
    ConvertC24ToBW8(*Frame, Grey);

    for (const TScan& s : lines) {
        Caliper.SetThreshold(MLEdgeThreshold);
        Caliper.SetWindow(MLTrunc(s.Ax), MLTrunc(s.Ay), MLTrunc(s.Bx), MLTrunc(s.By));
        Caliper.Measure(&Grey, true, true);
        const int nRising = Caliper.GetPeakCount(EdgeRising);
        const int nFalling = Caliper.GetPeakCount(EdgeFalling);
        const QevPeak* rising = nRising == 1 ? Caliper.GetPeak(EdgeRising, 0, 0) : nullptr;
        const double hRising = rising ? rising->Height : 0.0;
        const double rx = rising ? rising->X : 0.0, ry = rising ? rising->Y : 0.0;
        const QevPeak* falling = nFalling == 1 ? Caliper.GetPeak(EdgeFalling, 0, 0) : nullptr;
        const double hFalling = falling ? falling->Height : 0.0;
        // A polarity with two or more edges on the line gives none; of one
        // edge each the stronger wins, the rising one on equal strength.
        TImgPoint edge;
        if (rising && hRising >= hFalling)
            edge = TImgPoint(rx, ry);
        else if (falling && hRising < hFalling)
            edge = TImgPoint(falling->X, falling->Y);
        else
            continue;
        Calib->ImageToMachine(edge);
        EdgePoints.push_back(edge);
    }
}

bool MLEdgePointMeasure::ChooseEdgePoint()
{
    if (EdgePoints.empty() || !Bound()) return false;
    const double c1x = CornerXY[0], c1y = CornerXY[1], c2x = CornerXY[2], c2y = CornerXY[3];
    // Pixel distance from the line through the first two corners, the short side at the end
    // handle. The slope form is used only when that side is clearly oblique.
    const auto distance = [&](const TImgPoint& p) {
        if (std::fabs(c1x - c2x) >= AxisTolerance && std::fabs(c1y - c2y) >= AxisTolerance) {
            const double s = (c1y - c2y) / (c1x - c2x);
            const double c = c1y - s * c1x;
            return std::fabs(s * p.PixelX - p.PixelY + c) / std::sqrt(s * s + 1.0);
        }
        if (std::fabs(c1y - c2y) < AxisTolerance) return std::fabs(p.PixelY - c1y);
        return std::fabs(p.PixelX - c1x);
    };
    size_t best = 0;
    double bestDistance = distance(EdgePoints[0]);
    for (size_t i = 1; i < EdgePoints.size(); ++i) {
        const double d = distance(EdgePoints[i]);
        // On equal distance the later point wins, so an edge from a line along the axis replaces
        // an equally near one from a line across.
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    ResultPoint.PixelX = EdgePoints[best].PixelX;
    ResultPoint.PixelY = EdgePoints[best].PixelY;
    Calib->ImageToMachine(ResultPoint);
    return true;
}

void MLEdgePointMeasure::DrawSearchBox(PointVector handles, bool drawSquares, bool drawCrossLine, bool drawOutline,
                                       TColor colour, int count)
{
    if (!CanDraw()) return;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number and draw all handles.
    if (drawSquares)
        for (size_t i = 0; i < handles.size() && i < static_cast<size_t>(std::max(count, 0)); ++i)
            DrawSquareAt(handles[i], colour, MarkHalfSize);
    // The pixels are projected anew from the machine positions that ComputeBox stored, so the
    // outline follows a changed projection.
    for (TImgPoint& c : CornerPoints) Calib->MachineToImage(c);
    const TImgPoint& c1 = CornerPoints[0];
    const TImgPoint& c2 = CornerPoints[1];
    const TImgPoint& c3 = CornerPoints[2];
    const TImgPoint& c4 = CornerPoints[3];
    if (drawCrossLine) {
        TCanvas* canvas = View->Canvas();
        canvas->Pen()->SetColor(colour);
        canvas->Pen()->SetStyle(psDash);
        canvas->Pen()->SetWidth(1);
        // Joins the middles of the two long sides, which gives a line through the centre at right
        // angles to the axis.
        DrawPlainLine(View, MLTrunc((c1.PixelX + c3.PixelX) * 0.5), MLTrunc((c1.PixelY + c3.PixelY) * 0.5),
                      MLTrunc((c2.PixelX + c4.PixelX) * 0.5), MLTrunc((c2.PixelY + c4.PixelY) * 0.5));
    }
    if (drawOutline) DrawDashedQuad(View, c1, c2, c3, c4, colour);
}

// Reads both handles without checking their number; DrawLive calls it only when there are two.
void MLEdgePointMeasure::DrawDirection()
{
    for (TImgPoint& h : Handles) Calib->MachineToImage(h);
    const TImgPoint& centre = Handles[0];
    const TImgPoint& end = Handles[1];
    DrawArrowAt(end.PixelX, end.PixelY, MLArrowAngle(centre.PixelX - end.PixelX, centre.PixelY - end.PixelY));
}

void MLEdgePointMeasure::DrawLive()
{
    if (!CanDraw() || Handles.empty()) return;
    const bool two = Handles.size() >= 2;
    if (EventFlags[EvPlaced]) DrawSquareAt(LivePoint, clYellow, MarkHalfSize);
    if (two && EventFlags[EvBox]) {
        for (TImgPoint& h : Handles) Calib->MachineToImage(h);
        ComputeBox(Handles);
        DrawSearchBox(Handles, true, true, true, clYellow, 2);
    }
    if (two && (EventFlags[EvDirection] || DragFlags[DrDirection])) DrawDirection();
    if (EventFlags[EvFound]) DrawCrossAt(ResultPoint);
    if (two && EventFlags[EvMissed]) DrawSearchBox(Handles, true, true, true, clRed, 2);
    if (DragFlags[DrRubberBand]) DrawSquareAt(Handles[0], clYellow, MarkHalfSize);
    // No ComputeBox is needed here, as the move that raised the flag has just computed the
    // corners.
    if (two && DragFlags[DrBox]) DrawSearchBox(Handles, true, true, true, clYellow, 2);
}

// Also usable after a search, as long as no new press has cleared the handles.
void MLEdgePointMeasure::GetResult(TImgPoint& centre, TImgPoint& end, int& halfWidth)
{
    RestoreHandles(Handles);
    halfWidth = MLTrunc(BoxHalfWidth);
    EndsInMachine(Handles, centre, end);
}
