#include "imaging/MLPointGroupMeasure.h"

#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DefaultHalfWidth = 6.0;
constexpr double EndGrabDistance = 4.0;
constexpr double EdgeGrabMargin = 3.0;
constexpr int MarkHalfSize = 4;
constexpr double AxisTolerance = 0.001;

double Sq(double v) { return v * v; }

// Sizing cursor over a long edge, by the band's direction in degrees (y
// down): the cursor runs across the band.
TCursor CursorForDirection(double a)
{
    if ((a > 5 && a < 85) || (a > -175 && a < -95)) return crSizeNESW;
    if ((a > 95 && a < 175) || (a > -85 && a < -5)) return crSizeNWSE;
    if ((a >= 85 && a <= 95) || (a >= -95 && a <= -85)) return crSizeWE;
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

void MLPointGroupMeasure::UpdateBand(PointVector points)
{
    LayBand(points, BandHalfWidth, CornerXY, Corners);
}

int MLPointGroupMeasure::EndHit(double x, double y) const
{
    if (EndPoints.size() < 2) return 0;
    if (std::hypot(x - EndPoints[0].PixelX, y - EndPoints[0].PixelY) <= EndGrabDistance) return GrabFirst;
    if (std::hypot(x - EndPoints[1].PixelX, y - EndPoints[1].PixelY) <= EndGrabDistance) return GrabSecond;
    return 0;
}

bool MLPointGroupMeasure::LongEdgeHit(double x, double y) const
{
    if (EndPoints.size() < 2) return false;
    const TImgPoint& a = EndPoints[0];
    const TImgPoint& b = EndPoints[1];
    double t = 0.0;
    if (std::fabs(a.PixelX - b.PixelX) < AxisTolerance) {
        t = std::fabs(x - a.PixelX);
    } else {
        const double k = (a.PixelY - b.PixelY) / (a.PixelX - b.PixelX);
        const double c = b.PixelY - k * b.PixelX;
        t = std::fabs(k * x - y + c) / std::sqrt(k * k + 1.0);
    }
    const double w = BandHalfWidth;
    if (!(t > w - EdgeGrabMargin && t < w + EdgeGrabMargin)) return false;
    const double d0 = Sq(x - a.PixelX) + Sq(y - a.PixelY);
    const double d1 = Sq(x - b.PixelX) + Sq(y - b.PixelY);
    const double ll = Sq(b.PixelX - a.PixelX) + Sq(b.PixelY - a.PixelY);
    return d0 + ll - d1 >= 0.0 && d1 + ll - d0 >= 0.0;
}

void MLPointGroupMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    if (ResetPending) {
        ClearEventFlags();
        EdgePoints.clear();
        EndPoints.clear();
        HandleBackup.clear();
        BandHalfWidth = DefaultHalfWidth;
        ResetPending = false;
        Reversed = false;
    }
    if (button != mbLeft) return;
    if (ClickCount < 2) {
        Placing = true;
        return;
    }
    if (ClickCount != 2 || EndPoints.size() < 2) return;
    Dragging = false;
    // The corners as the band stands now decide the side of an edge grab.
    UpdateBand(EndPoints);
    if (const int end = EndHit(x, y)) {
        GrabbedHandle = end;
        Dragging = true;
    } else if (LongEdgeHit(x, y)) {
        GrabbedHandle = GrabEdge;
        Dragging = true;
        const double toPlus = Sq(x - CornerXY[0][0]) + Sq(y - CornerXY[0][1]);
        const double toMinus = Sq(x - CornerXY[1][0]) + Sq(y - CornerXY[1][1]);
        Reversed = toPlus - toMinus < 0.001;
    }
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
    } else if (LongEdgeHit(x, y)) {
        // Coinciding ends give the band no direction: no cursor, no drag.
        if (!EndsDistinct(EndPoints)) return;
        SetScreenCursor(CursorForDirection(std::atan2(b.PixelY - a.PixelY, b.PixelX - a.PixelX) * 180.0 / MLPi));
    } else {
        SetScreenCursor(crDefault);
    }
    if (!Dragging) return;

    ClampToViewMargin(x, y);
    ClearEventFlags();
    if (GrabbedHandle == GrabFirst) {
        a.PixelX = x;
        a.PixelY = y;
        Calib->MachineToImage(b);
    } else if (GrabbedHandle == GrabSecond) {
        b.PixelX = x;
        b.PixelY = y;
        Calib->MachineToImage(a);
    } else if (GrabbedHandle == GrabEdge) {
        if (a.PixelY == b.PixelY) {
            BandHalfWidth = std::fabs(y - a.PixelY);
        } else if (a.PixelX == b.PixelX) {
            BandHalfWidth = std::fabs(x - a.PixelX);
        } else {
            // Through the foot of the perpendicular from (x, y).
            const double s = (b.PixelY - a.PixelY) / (b.PixelX - a.PixelX);
            const double fx = (s * s * a.PixelX + s * (y - a.PixelY) + x) / (s * s + 1.0);
            const double fy = a.PixelY + s * (fx - a.PixelX);
            BandHalfWidth = std::hypot(x - fx, y - fy);
        }
    }
    UpdateBand(EndPoints);
    Calib->PointsToMachine(EndPoints);
    HandleBackup = EndPoints;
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
        if (ClickCount == 2) {
            ClearEventFlags();
            EventFlags[EvPlacedB] = 1;
        }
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
    Detect(1);
    const bool found = CopyPointsToGroup();
    ClearEventFlags();
    Beep(found ? MLFoundBeepHz : MLMissedBeepHz, MLBeepMs);
    EventFlags[found ? EvFound : EvMissed] = 1;
    EdgePoints.clear();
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

void MLPointGroupMeasure::DrawScanArrow(bool onPlusEdge)
{
    TImgPoint& c1 = Corners[onPlusEdge ? 0 : 1];
    TImgPoint& c2 = Corners[onPlusEdge ? 2 : 3];
    Calib->MachineToImage(c1);
    Calib->MachineToImage(c2);
    TImgPoint& a = EndPoints[0];
    TImgPoint& b = EndPoints[1];
    Calib->MachineToImage(a);
    Calib->MachineToImage(b);
    const double angle = onPlusEdge ? -std::atan2(a.PixelY - b.PixelY, a.PixelX - b.PixelX) * 180.0 / MLPi
                                    : -std::atan2(b.PixelY - a.PixelY, b.PixelX - a.PixelX) * 180.0 / MLPi;
    DrawArrowAt((c1.PixelX + c2.PixelX) * 0.5, (c1.PixelY + c2.PixelY) * 0.5, angle);
}

void MLPointGroupMeasure::DrawLive()
{
    if (!CanDraw() || EndPoints.empty()) return;
    const bool two = EndPoints.size() >= 2;

    if (EventFlags[EvPlaced]) DrawSquareAt(LivePoint, clYellow, MarkHalfSize);
    if (two && (EventFlags[EvPlacedB] || EventFlags[EvReadyForward] || EventFlags[EvReadyReversed])) {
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
    if (!CanDraw()) return;
    const size_t n = std::min(points.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) Calib->MachineToImage(points[i]);
    if (drawMarks)
        for (size_t i = 0; i < n; ++i) DrawSquareAt(points[i], colour, MarkHalfSize);
    if (points.size() < 2) return;
    if (drawLine) DrawSegmentAt(points[0], points[1], colour);
    if (drawOutline) {
        for (TImgPoint& c : Corners) Calib->MachineToImage(c);
        DrawDashedQuad(View, Corners[0], Corners[1], Corners[2], Corners[3], colour);
    }
}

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
    RestoreHandles(EndPoints);
    halfWidth = MLTrunc(BandHalfWidth);
    EndsInMachine(EndPoints, first, second);
}
