/*
 * Turns mouse presses, moves and releases into a two-ended search band and a right release into a
 * line fitted across it. MouseUp appends the ends to EndPoints, MouseMove reshapes the band, and
 * Detect then FitLine run on the right release, in that order because FitLine reads the edge
 * points Detect gathers. Placing, dragging and scanning work in pixels, while fitting and outlier
 * distances use the machine coordinates stored in the same points. The handlers report what
 * happened through EventFlags and DragFlags, and DrawLive decides from these flags what to paint.
 */
#include "imaging/MLLineMeasure.h"

#include "geometry/Matrix.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double DefaultHalfWidth = 6.0;
constexpr double DefaultOutlierFactor = 0.5;
constexpr int MarkHalfSize = 4;
// Calipers lie this many pixels apart along the band.
constexpr int CaliperStep = 2;
// With offset 2 and step 2 a band 100 pixels long gets calipers at 2, 4 and so on to 98, which
// makes 49; a band of 2 pixels or less gets none.
constexpr int FirstCaliperOffset = 2;
// Below these the ends count as lying on one row or one column.
constexpr double AxisTolerance = 0.001;
// Compared with n * sum(v^2) - (sum v)^2, the determinant of a fit's normal matrix, which goes to
// zero when the points share one value of v. Being built from machine coordinates, it depends on
// their unit.
constexpr double MinNormalDeterminant = 0.0001;

// Sizing cursor over a band edge, by the direction of A to B in degrees
// (y down): the cursor runs across the band.
struct TDirectionCursor {
    double Low;
    double High;
    bool Closed;  // bounds included
    TCursor Cursor;
};
// Open and closed ranges share their bounds, so the nine rows cover -180 to 180 without a gap and
// 5.0 itself belongs to the closed row. A segment at 45 degrees runs down to the right, so its
// band is widened along the other diagonal, crSizeNESW.
constexpr TDirectionCursor BandEdgeCursors[] = {
    {5.0, 85.0, false, crSizeNESW},    {-175.0, -95.0, false, crSizeNESW},
    {95.0, 175.0, false, crSizeNWSE},  {-85.0, -5.0, false, crSizeNWSE},
    {85.0, 95.0, true, crSizeWE},      {-95.0, -85.0, true, crSizeWE},
    {-5.0, 5.0, true, crSizeNS},       {175.0, 180.0, true, crSizeNS},
    {-180.0, -175.0, true, crSizeNS},
};

TCursor CursorForDirection(double degrees)
{
    for (const TDirectionCursor& c : BandEdgeCursors) {
        const bool inside = c.Closed ? (degrees >= c.Low && degrees <= c.High) : (degrees > c.Low && degrees < c.High);
        if (inside) return c.Cursor;
    }
    return crDefault;
}

}  // namespace

void MLLineMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
    ResetPending = false;
    Reversed = false;
}

void MLLineMeasure::Select() { Reset(); }

// Leaves ResultLine, the event flags and ResetPending as they are; Init clears ResetPending
// itself.
void MLLineMeasure::Reset()
{
    ClickCount = 0;
    GrabbedHandle = 0;
    for (auto& c : CornerXY) c = {0.0, 0.0};
    for (TImgPoint& c : Corners) c.PixelX = c.PixelY = 0.0;
    EdgePoints.clear();
    KeptPoints.clear();
    EndPoints.clear();
    HandleBackup.clear();
    BandHalfWidth = DefaultHalfWidth;
    OutlierFactor = DefaultOutlierFactor;
    Reversed = false;
}

void MLLineMeasure::UpdateBand(PointVector points) { LayBandAbout(points); }

void MLLineMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    StartOverAfterSearch();
    if (button != mbLeft) return;
    if (ClickCount < 2) {
        // The press only arms the placing; the end is taken where the button is released, in
        // MouseUp.
        Placing = true;
        return;
    }
    if (ClickCount != 2 || EndPoints.size() < 2) return;
    GrabAt(x, y);
}

void MLLineMeasure::MouseMove(int x, int y)
{
    if (!Bound()) return;
    if (ClickCount == 1) {
        FollowRubberBand(x, y, DrRubberBand);
        return;
    }
    if (ClickCount != 2 || EndPoints.size() < 2) return;

    TImgPoint& a = EndPoints[0];
    TImgPoint& b = EndPoints[1];
    // The ends are tested before the band edges, so an end wins where both are in reach. This part
    // also runs without a drag, to keep the cursor up to date.
    if (EndHit(x, y)) {
        SetScreenCursor(crCross);
    } else if (BandEdgeHit(x, y)) {
        const double theta = std::atan2(b.PixelY - a.PixelY, b.PixelX - a.PixelX) * 180.0 / MLPi;
        SetScreenCursor(CursorForDirection(theta));
        if (!EndsDistinct(EndPoints)) return;
    } else {
        SetScreenCursor(crDefault);
    }
    if (!Dragging) return;

    ClampToViewMargin(x, y);
    if (GrabbedHandle == GrabBandEdge) {
        // On an axis-parallel segment the half-width is simply the mouse's offset across it: with
        // A and B on row 100, dragging to row 112 gives 12. The absolute value lets either long
        // edge be pulled, and the band stays symmetric about the segment.
        if (a.PixelY == b.PixelY)
            BandHalfWidth = std::fabs(y - a.PixelY);
        else if (a.PixelX == b.PixelX)
            BandHalfWidth = std::fabs(x - a.PixelX);
        else
            BandHalfWidth = DistanceFromSegmentLine(x, y);
    } else {
        DragEnd(x, y);
    }
    KeepDraggedBand();
    ClearEventFlags();
    DragFlags[DrHandle] = 1;
    // Coinciding ends have no direction, so no arrow is flagged for them.
    if (EndsDistinct(EndPoints)) DragFlags[Reversed ? DrArrowReversed : DrArrowForward] = 1;
}

bool MLLineMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    if (Placing && ClickCount < 2) {
        ++ClickCount;
        LivePoint = TImgPoint(x, y);
        Calib->ImageToMachine(LivePoint);
        EndPoints.push_back(LivePoint);
        HandleBackup.push_back(LivePoint);
        ClearEventFlags();
        EventFlags[EvPlaced] = 1;
        // The second end replaces EvPlaced by EvPlacedB, so DrawLive paints the whole band instead
        // of a single mark.
        if (ClickCount == 2) {
            ClearEventFlags();
            EventFlags[EvPlacedB] = 1;
            if (EndsDistinct(EndPoints)) EventFlags[EvPlacedBArrow] = 1;
        }
    }
    // The left release that placed B also passes here: with distinct ends the ready flag replaces
    // the flags just set, with coinciding ends EvPlacedB stays. Later left releases, such as the
    // end of a drag, raise the same ready flag.
    if (button == mbLeft && ClickCount == 2 && EndsDistinct(EndPoints)) {
        ClearEventFlags();
        EventFlags[Reversed ? EvReadyReversed : EvReadyForward] = 1;
    }
    Placing = false;
    Dragging = false;
    if (button != mbRight || ClickCount != 2) return false;

    ResetPending = true;
    SetScreenCursor(crDefault);
    Detect(FirstCaliperOffset);
    ClearEventFlags();
    // Must come before the two point lists are emptied below, since it fits from them. EndPoints
    // is kept, because DrawLive draws the red band of a missed search from it.
    const bool found = FitLine();
    Beep(found ? MLFoundBeepHz : MLMissedBeepHz, MLBeepMs);
    EventFlags[found ? EvFound : EvMissed] = 1;
    EdgePoints.clear();
    KeptPoints.clear();
    ClickCount = 0;
    return found;
}

// Walks along the band in pixels and stores the edge found on each caliper, with its machine
// position. When it returns early EdgePoints stays empty, so FitLine fails and the release counts
// as a miss.
void MLLineMeasure::Detect(int firstOffset)
{
    // Every search starts from no edges.
    EdgePoints.clear();
    KeptPoints.clear();
    if (!Bound() || EndPoints.size() < 2) return;
    const TImgPoint a = EndPoints[0];
    const TImgPoint b = EndPoints[1];
    const double length = std::hypot(b.PixelX - a.PixelX, b.PixelY - a.PixelY);
    // Refreshes CornerXY from the current ends and half-width; the caliper ends below are computed
    // from these corners.
    UpdateBand(EndPoints);
    if (!GrabGrey()) return;

    const auto& c = CornerXY;
    const bool oblique = a.PixelX != b.PixelX && a.PixelY != b.PixelY;
    const bool vertical = std::fabs(a.PixelX - b.PixelX) <= AxisTolerance;
    // Coinciding ends make this 0 / 0, but the values are not used: with length 0 and the offset
    // MouseUp passes, the loop does not run.
    const double ux = (b.PixelX - a.PixelX) / length, uy = (b.PixelY - a.PixelY) / length;
    for (double t = firstOffset; t < length; t += CaliperStep) {
        // The caliper runs across the band from s on the +n edge to e on the
        // -n edge; axis-parallel bands are laid from their upper or left end.
        double sx, sy, ex, ey;
        if (oblique) {
            sx = c[0][0] + t * ux, sy = c[0][1] + t * uy;
            ex = c[1][0] + t * ux, ey = c[1][1] + t * uy;
        } else if (vertical) {
            const bool down = b.PixelY >= a.PixelY;
            sx = c[0][0], sy = (down ? c[0][1] : c[2][1]) + t;
            ex = c[1][0], ey = (down ? c[1][1] : c[3][1]) + t;
        } else {
            // With A (100, 50), B (40, 50) and half-width 6, B is the left end, so the calipers
            // start from C2 (40, 44) and C3 (40, 56); t = 2 gives one from (42, 44) to (42, 56).
            const bool right = b.PixelX >= a.PixelX;
            sx = (right ? c[0][0] : c[2][0]) + t, sy = right ? c[0][1] : c[2][1];
            ex = (right ? c[1][0] : c[3][0]) + t, ey = right ? c[1][1] : c[3][1];
        }
        const double ox = Reversed ? sx : ex, oy = Reversed ? sy : ey;
        const double fx = Reversed ? ex : sx, fy = Reversed ? ey : sy;

        // The edge nearest the scan origin; the falling one wins at equal
        // distance. An edge cut off by the end of the profile adds no point.
        ReadyBandCaliper();
        double px = 0.0, py = 0.0;
        if (!NearestEdge(ox, oy, fx, fy, EdgeFalling, px, py, true)) continue;
        TImgPoint edge(px, py);
        // The fit reads only X and Y, so each edge needs its machine position before it is stored.
        Calib->ImageToMachine(edge);
        EdgePoints.push_back(edge);
    }
}

// Writes the line as k x + y + c = 0, where k is the negated slope. For a line from (0, 0) to (10,
// 10), k is -1 and c is 0, so the point (0, 2) lies 2 / sqrt(2), about 1.414, away.
double MLLineMeasure::DistanceFromResult(const TImgPoint& p) const
{
    const TImgPoint& s = ResultLine.Start;
    const TImgPoint& e = ResultLine.End;
    // A line this close to vertical would make k huge or divide by zero, so the plain X offset is
    // used.
    if (std::fabs(s.X - e.X) < 0.005) return std::fabs(p.X - s.X);
    const double k = (e.Y - s.Y) / (s.X - e.X);
    const double c = -(k * s.X + s.Y);
    return std::fabs(k * p.X + p.Y + c) / std::sqrt(k * k + 1.0);
}

// Two passes: the first line exists only to judge the outliers, the second overwrites it in
// ResultLine. If the second fit fails, the ends of the first remain there, so ResultLine counts as
// a measurement only when this returns true.
bool MLLineMeasure::FitLine()
{
    if (!LeastSquaresLine(EdgePoints)) return false;
    // The outlier limit is half the band's half-width. The band is held in
    // pixels and the distances are machine lengths, so the limit is taken to
    // machine units through the calibration's scale.
    const double limitPixels = BandHalfWidth * OutlierFactor;
    // With the default half-width of 6 pixels the limit is 3 pixels.
    RejectOutliers(Calib ? Calib->PixelLengthToMachine(limitPixels) : limitPixels);
    if (!LeastSquaresLine(KeptPoints)) return false;

    ResultLine.Length = std::hypot(ResultLine.Start.X - ResultLine.End.X, ResultLine.Start.Y - ResultLine.End.Y);
    double largest = 0.0, smallest = 999999.0;
    for (const TImgPoint& p : KeptPoints) {
        const double d = DistanceFromResult(p);
        largest = std::max(largest, d);
        smallest = std::min(smallest, d);
    }
    // MeanDeviation carries the spread, not a mean: distances of 0.001, 0.002 and 0.004 give 0.003
    // here.
    ResultLine.MeanDeviation = largest - smallest;
    ResultLine.MaxDeviation = largest;
    ResultLine.MinDeviation = smallest;
    return true;
}

// Measures against the line now in ResultLine, so it has to run between the two fits. It appends
// to KeptPoints, which Detect has emptied.
void MLLineMeasure::RejectOutliers(double limit)
{
    for (const TImgPoint& p : EdgePoints)
        if (DistanceFromResult(p) <= limit) KeptPoints.push_back(p);
}

bool MLLineMeasure::LeastSquaresLine(PointVector points)
{
    const int n = static_cast<int>(points.size());
    if (n < 2) return false;

    // Normal matrices of the fits Y = aX + b (rows [X, 1]) and X = aY + b
    // (rows [Y, 1]); the better conditioned one is solved.
    Matrix m1(n, 2), m2(n, 2), xs(n, 1), ys(n, 1);
    for (int i = 0; i < n; ++i) {
        m1.RowPtr[i][0] = points[static_cast<size_t>(i)].X;
        m1.RowPtr[i][1] = 1.0;
        m2.RowPtr[i][0] = points[static_cast<size_t>(i)].Y;
        m2.RowPtr[i][1] = 1.0;
        xs.RowPtr[i][0] = points[static_cast<size_t>(i)].X;
        ys.RowPtr[i][0] = points[static_cast<size_t>(i)].Y;
    }
    const Matrix m1t = m1.Transpose(), m2t = m2.Transpose();
    const Matrix n1 = m1t * m1, n2 = m2t * m2;
    const double d1 = std::fabs(n1.Determinant(2)), d2 = std::fabs(n2.Determinant(2));
    if (d1 < MinNormalDeterminant && d2 < MinNormalDeterminant) return false;
    // The larger determinant marks the coordinate in which the points spread more. For (0, 0) and
    // (10, 1), d1 is 100 and d2 is 1, so Y is fitted over X; points on one vertical give d1 = 0
    // and are fitted as X over Y.
    const bool xOfY = d2 > d1;
    const Matrix inverse = xOfY ? n2.Inverse() : n1.Inverse();
    if (inverse.InverseFailed()) return false;
    const Matrix coeff = xOfY ? (inverse * m2t) * xs : (inverse * m1t) * ys;
    const double a = coeff.RowPtr[0][0], b = coeff.RowPtr[1][0];

    // The ends lie at the feet of the first and the last point, moved out
    // along the independent coordinate v to the extreme values of all
    // points, keeping the direction of the point order.
    const auto v = [xOfY](const TImgPoint& p) { return xOfY ? p.Y : p.X; };
    double vMin = v(points[0]), vMax = vMin;
    for (const TImgPoint& p : points) {
        vMin = std::min(vMin, v(p));
        vMax = std::max(vMax, v(p));
    }
    // For X values 30, 10, 20 in this order the first exceeds the last, so the start moves to 30
    // and the end to 10.
    const bool ascending = v(points.front()) <= v(points.back());
    TImgPoint first = points.front(), last = points.back();
    (xOfY ? first.Y : first.X) = ascending ? vMin : vMax;
    (xOfY ? last.Y : last.X) = ascending ? vMax : vMin;

    // Intersects the fitted line with its perpendicular through p. With a = 1, b = 0 and p = (0,
    // 2), c is 2 and the foot is (1, 1). The small-slope branch avoids the division p.X / a.
    const auto foot = [xOfY, a, b](const TImgPoint& p, TImgPoint& out) {
        const double aa = a * a + 1.0;
        if (!xOfY) {
            if (std::fabs(a) >= 0.001) {
                const double c = p.X / a + p.Y;
                out.X = (c - b) * a / aa;
                out.Y = (a * a * c + b) / aa;
            } else {
                // Nearly along X: the line's point at this X (its
                // intercept b alone would be off by a X).
                out.X = p.X;
                out.Y = a * p.X + b;
            }
        } else {
            if (std::fabs(a) > 0.001) {
                const double c = a * p.X + p.Y;
                out.X = (a * c + b) / aa;
                out.Y = (c - a * b) / aa;
            } else {
                // Nearly along Y: the line's point at this Y.
                out.X = a * p.Y + b;
                out.Y = p.Y;
            }
        }
    };
    foot(first, ResultLine.Start);
    foot(last, ResultLine.End);
    return true;
}

void MLLineMeasure::GetResult(TImgPoint& first, TImgPoint& second, int& width) { GetBandHandles(first, second, width); }

void MLLineMeasure::DrawLive()
{
    // Past this test EndPoints[0] exists, which the rubber band needs; drawing that uses B also
    // checks two.
    if (!CanDraw() || EndPoints.empty()) return;
    const bool two = EndPoints.size() >= 2;

    if (EventFlags[EvPlaced]) DrawSquareAt(LivePoint, clYellow, MarkHalfSize);
    if (two && (EventFlags[EvPlacedB] || EventFlags[EvReadyForward] || EventFlags[EvReadyReversed])) {
        // Pixels are projected again from the machine positions before the band is laid, so that
        // its corners match the present view.
        Calib->MachineToImage(EndPoints[0]);
        Calib->MachineToImage(EndPoints[1]);
        UpdateBand(EndPoints);
        DrawTool(EndPoints, true, true, true, clYellow, 2);
    }
    if (two && (EventFlags[EvPlacedBArrow] || DragFlags[DrArrowForward] || EventFlags[EvReadyForward]))
        DrawScanArrow(false);
    if (two && (EventFlags[EvReadyReversed] || DragFlags[DrArrowReversed])) DrawScanArrow(true);
    if (EventFlags[EvFound]) DrawResultLine(ResultLine);
    if (two && EventFlags[EvMissed]) DrawTool(EndPoints, true, true, true, clRed, 2);
    if (DragFlags[DrRubberBand]) DrawRubberBand(EndPoints[0], MarkHalfSize);
    if (two && DragFlags[DrHandle]) DrawTool(EndPoints, true, true, true, clYellow, 2);
}

void MLLineMeasure::DrawTool(PointVector points, bool drawPoints, bool drawSegment, bool drawBand, TColor colour,
                             int count)
{
    DrawBand(std::move(points), drawPoints, drawSegment, drawBand, colour, count);
}

// Takes a copy, so the projection to pixels does not write into ResultLine.
void MLLineMeasure::DrawResultLine(TImgLine line)
{
    if (!CanDraw()) return;
    Calib->LineToImage(line);
    DrawLineMark(View, MLRound(line.Start.PixelX), MLRound(line.Start.PixelY), MLRound(line.End.PixelX),
                 MLRound(line.End.PixelY), clBlue);
    DrawCrossAt(line.Start);
    DrawCrossAt(line.End);
}
