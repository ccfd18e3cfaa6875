#include "imaging/MLMeasureTool.h"

#include "geometry/Matrix.h"
#include "imaging/PixelKernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

double MLArrowAngle(double dx, double dy) { return 90.0 - std::atan2(dy, dx) * 180.0 / MLPi; }

void ConvertC24ToBW8(QevImageC24& source, QevImageBW8& target)
{
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    target.Resize(w, h);
    if (w <= 0 || h <= 0 || target.GetWidth() != w || target.GetHeight() != h) return;
    for (int y = 0; y < h; ++y) pixel::GreyFromBgr(source.PixelAddress(0, y), target.PixelAddress(0, y), w);
}

namespace {

// Solves the circle's normal equations for coordinates picked by `coord`,
// taken about the points' mean: far from the origin the raw squares would
// swamp the circle's own size in the sums and cost digits of the radius. The
// least-squares circle is the same (exactly so on exact data). False only for
// too few points or a normal matrix whose inverse stops (points on one line,
// repeated points); no absolute limit on its determinant, which scales with
// the fourth power of the circle's size.
template <typename Coord>
bool FitCircleCoefficients(const PointVector& points, Coord coord, double& cx, double& cy, double& r)
{
    const int n = static_cast<int>(points.size());
    if (n < 3) return false;
    double mu = 0.0, mv = 0.0;
    for (const TImgPoint& p : points) {
        double u = 0.0, v = 0.0;
        coord(p, u, v);
        mu += u;
        mv += v;
    }
    mu /= n;
    mv /= n;
    // The rows of the design matrix are (u, v, 1) about the mean and the
    // right-hand side u^2 + v^2. Its normal matrix and the product of the
    // inverse, the transpose and the right-hand side are summed here point
    // by point, each entry in the order of the matrix products (every sum
    // from 0, over the points in order), without the n x 3 matrices.
    auto row = [&](int i, double& u, double& v) {
        coord(points[static_cast<size_t>(i)], u, v);
        u -= mu;
        v -= mv;
    };
    double suu = 0.0, suv = 0.0, su1 = 0.0, svv = 0.0, sv1 = 0.0, s11 = 0.0;
    for (int i = 0; i < n; ++i) {
        double u = 0.0, v = 0.0;
        row(i, u, v);
        suu += u * u;
        suv += u * v;
        su1 += u * 1.0;
        svv += v * v;
        sv1 += v * 1.0;
        s11 += 1.0 * 1.0;
    }
    // The normal matrix inverted as Matrix::Inverse does it, in rows on the
    // stack.
    double m[3][3] = {{suu, suv, su1}, {suv, svv, sv1}, {su1, sv1, s11}};
    double q[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double* const mRows[3] = {m[0], m[1], m[2]};
    double* const qRows[3] = {q[0], q[1], q[2]};
    if (!Matrix::InvertRows(mRows, qRows, 3)) return false;
    const double* q0 = q[0];
    const double* q1 = q[1];
    const double* q2 = q[2];
    double p0 = 0.0, p1 = 0.0, p2 = 0.0;
    for (int i = 0; i < n; ++i) {
        double u = 0.0, v = 0.0;
        row(i, u, v);
        const double b = u * u + v * v;
        double t0 = 0.0, t1 = 0.0, t2 = 0.0;
        t0 += q0[0] * u, t0 += q0[1] * v, t0 += q0[2] * 1.0;
        t1 += q1[0] * u, t1 += q1[1] * v, t1 += q1[2] * 1.0;
        t2 += q2[0] * u, t2 += q2[1] * v, t2 += q2[2] * 1.0;
        p0 += t0 * b;
        p1 += t1 * b;
        p2 += t2 * b;
    }
    const double rr = 0.25 * p0 * p0 + p2 + 0.25 * p1 * p1;
    // The squared radius is the mean squared distance from the centre; only
    // positions that are not numbers make it fail.
    if (!(rr >= 0.0)) return false;
    cx = mu + p0 * 0.5;
    cy = mv + p1 * 0.5;
    r = std::sqrt(rr);
    return true;
}

}  // namespace

bool FitCircleInPixels(const PointVector& points, TImgCircle& circle)
{
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (!FitCircleCoefficients(
            points, [](const TImgPoint& p, double& u, double& v) { u = p.PixelX; v = p.PixelY; }, cx, cy, r))
        return false;
    circle.Centre.PixelX = cx;
    circle.Centre.PixelY = cy;
    circle.PixelRadius = r;
    return true;
}

bool FitCircleInMachine(const PointVector& points, TImgCircle& circle)
{
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (!FitCircleCoefficients(
            points, [](const TImgPoint& p, double& u, double& v) { u = p.X; v = p.Y; }, cx, cy, r))
        return false;
    circle.Centre.X = cx;
    circle.Centre.Y = cy;
    circle.Radius = r;
    return true;
}

void RotateOffset(double cx, double cy, double& dx, double& dy, double angle)
{
    const double a = angle * MLPi / 180.0;
    const double rx = dx * std::cos(a) + dy * std::sin(a);
    const double ry = -dx * std::sin(a) + dy * std::cos(a);
    dx = rx + std::trunc(cx);
    dy = ry + std::trunc(cy);
}

namespace {

TCanvas* CanvasOf(TImage* image) { return image ? image->Canvas() : nullptr; }

// Solid pen of width 1 in the colour, clear brush, copy mode.
void SetMarkPen(TCanvas* c, TColor colour)
{
    c->Pen()->SetColor(colour);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetMode(pmCopy);
    c->Brush()->SetStyle(bsClear);
}

}  // namespace

void DrawSquareMark(TImage* image, int x, int y, TColor colour, int halfSize)
{
    TCanvas* c = CanvasOf(image);
    if (!c) return;
    SetMarkPen(c, colour);
    c->Rectangle(x - halfSize, y - halfSize, x + halfSize, y + halfSize);
}

void DrawLineMark(TImage* image, int x1, int y1, int x2, int y2, TColor colour)
{
    TCanvas* c = CanvasOf(image);
    if (!c) return;
    SetMarkPen(c, colour);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

void DrawPlainLine(TImage* image, int x1, int y1, int x2, int y2)
{
    TCanvas* c = CanvasOf(image);
    if (!c) return;
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

void DrawCrossMark(TImage* image, int x, int y, TColor colour, int halfSize)
{
    TCanvas* c = CanvasOf(image);
    if (!c) return;
    SetMarkPen(c, colour);
    c->MoveTo(x - halfSize, y);
    c->LineTo(x + halfSize, y);
    c->MoveTo(x, y - halfSize);
    c->LineTo(x, y + halfSize);
}

void DrawArrowLines(TImage* image, const TImgPoint& p1, const TImgPoint& p2, const TImgPoint& p3,
                    const TImgPoint& p4, TColor colour)
{
    TCanvas* c = CanvasOf(image);
    if (!c) return;
    c->Pen()->SetColor(colour);
    c->MoveTo(MLTrunc(p1.PixelX), MLTrunc(p1.PixelY));
    c->LineTo(MLTrunc(p2.PixelX), MLTrunc(p2.PixelY));
    c->LineTo(MLTrunc(p3.PixelX), MLTrunc(p3.PixelY));
    c->MoveTo(MLTrunc(p2.PixelX), MLTrunc(p2.PixelY));
    c->LineTo(MLTrunc(p4.PixelX), MLTrunc(p4.PixelY));
}

void DrawDashedQuad(TImage* image, const TImgPoint& p1, const TImgPoint& p2, const TImgPoint& p3,
                    const TImgPoint& p4, TColor colour)
{
    TCanvas* c = CanvasOf(image);
    if (!c) return;
    c->Pen()->SetColor(colour);
    c->Pen()->SetStyle(psDash);
    c->Pen()->SetWidth(1);
    const auto side = [c](const TImgPoint& a, const TImgPoint& b) {
        c->MoveTo(MLTrunc(a.PixelX), MLTrunc(a.PixelY));
        c->LineTo(MLTrunc(b.PixelX), MLTrunc(b.PixelY));
    };
    side(p1, p2);
    side(p3, p4);
    side(p1, p3);
    side(p2, p4);
}

void ClampToView(int& x, int& y, int maxX, int maxY)
{
    if (x < 4) x = 4;
    if (y < 4) y = 4;
    if (x > maxX) x = maxX;
    if (y > maxY) y = maxY;
}

// --- MLMeasureTool ----------------------------------------------------------

void MLMeasureTool::Bind(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Frame = frame;
    View = view;
    Calib = calib;
    CursorRef = cursor;
}

void MLMeasureTool::SetScreenCursor(TCursor cursor) const
{
    if (CursorRef && CursorRef->Cursor() != cursor) CursorRef->SetCursor(cursor);
}

bool MLMeasureTool::GrabGrey()
{
    if (!Frame || Frame->GetWidth() <= 0 || Frame->GetHeight() <= 0) return false;
    Grey.Resize(Frame->GetWidth(), Frame->GetHeight());
    return Grey.GetWidth() == Frame->GetWidth() && Grey.GetHeight() == Frame->GetHeight();
}

void MLMeasureTool::ConvertGreyAlong(int x1, int y1, int x2, int y2)
{
    const int w = Grey.GetWidth(), h = Grey.GetHeight();
    if (!Frame || Frame->GetWidth() != w || Frame->GetHeight() != h || w <= 0 || h <= 0) return;
    if (!QevMeasure::ClipWindow(x1, y1, x2, y2, w, h)) return;
    const auto convert = [&](int y, int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, w - 1);
        if (y < 0 || y >= h || from > to) return;
        pixel::GreyFromBgr(Frame->PixelAddress(from, y), Grey.PixelAddress(from, y), to - from + 1);
    };
    const int half = std::clamp(Caliper.GetHalfWidth(), 0, (QevMeasure::MaxProfileLines - 1) / 2);
    // A pixel more at each end: the sample beyond the window's end that a
    // band caliper reads for its end samples' derivative.
    const int xMin = std::min(x1, x2) - 1, xMax = std::max(x1, x2) + 1;
    const int yMin = std::min(y1, y2) - 1, yMax = std::max(y1, y2) + 1;
    if (x1 == x2) {
        for (int y = yMin; y <= yMax; ++y) convert(y, x1 - half, x1 + half);
    } else if (y1 == y2) {
        for (int y = y1 - half; y <= y1 + half; ++y) convert(y, xMin, xMax);
    } else {
        // The caliper samples the pixel nearest the line in each column (or
        // row): within half a pixel of it, so the line's columns over the
        // rows y - 1 .. y + 1, one more on each side, hold every sample of
        // row y (the walk's step beyond each end included).
        const double slope = static_cast<double>(x2 - x1) / static_cast<double>(y2 - y1);
        for (int y = yMin; y <= yMax; ++y) {
            const double a = x1 + (y - 1.0 - y1) * slope;
            const double b = x1 + (y + 1.0 - y1) * slope;
            const int from = std::max(xMin, static_cast<int>(std::floor(std::min(a, b))) - 1);
            const int to = std::min(xMax, static_cast<int>(std::ceil(std::max(a, b))) + 1);
            convert(y, from, to);
        }
    }
}

void MLMeasureTool::DrawSquareAt(TImgPoint point, TColor colour, int halfSize) const
{
    if (!CanDraw()) return;
    Calib->MachineToImage(point);
    DrawSquareMark(View, MLTrunc(point.PixelX), MLTrunc(point.PixelY), colour, halfSize);
}

void MLMeasureTool::DrawCrossAt(TImgPoint point) const
{
    if (!CanDraw()) return;
    Calib->MachineToImage(point);
    DrawCrossMark(View, MLRound(point.PixelX), MLRound(point.PixelY), clRed, 3);
}

void MLMeasureTool::DrawSegmentAt(TImgPoint first, TImgPoint second, TColor colour) const
{
    if (!CanDraw()) return;
    Calib->MachineToImage(first);
    Calib->MachineToImage(second);
    DrawLineMark(View, MLTrunc(first.PixelX), MLTrunc(first.PixelY), MLTrunc(second.PixelX),
                 MLTrunc(second.PixelY), colour);
}

void MLMeasureTool::DrawArrowAt(double x, double y, double angle) const
{
    if (!View) return;
    // Foot, tip and the two barb ends, turned about (x, y).
    static constexpr double Offsets[4][2] = {{0, 0}, {0, 10}, {-5, 5}, {5, 5}};
    TImgPoint p[4];
    for (int i = 0; i < 4; ++i) {
        double dx = Offsets[i][0], dy = Offsets[i][1];
        RotateOffset(x, y, dx, dy, angle);
        p[i].PixelX = dx;
        p[i].PixelY = dy;
    }
    DrawArrowLines(View, p[0], p[1], p[2], p[3], clRed);
}

void MLMeasureTool::ClearEventFlags()
{
    EventFlags.fill(0);
    DragFlags.fill(0);
}

void MLMeasureTool::ClampToViewMargin(int& x, int& y) const
{
    ClampToView(x, y, (View ? View->Width() : 0) - 4, (View ? View->Height() : 0) - 4);
}

void MLMeasureTool::ReadyBandCaliper()
{
    Caliper.SetThreshold(MLEdgeThreshold);
    Caliper.SetCentralEnds(true);
}

bool MLMeasureTool::NearestEdge(double fromX, double fromY, double toX, double toY, int tieWinner, double& x,
                                double& y, bool dropTruncated)
{
    const int x1 = MLTrunc(fromX), y1 = MLTrunc(fromY), x2 = MLTrunc(toX), y2 = MLTrunc(toY);
    ConvertGreyAlong(x1, y1, x2, y2);
    Caliper.SetWindow(x1, y1, x2, y2);
    Caliper.Measure(&Grey, true, true);

    QevPeak nearest;
    const int pick = Caliper.NearestPeak(fromX, fromY, tieWinner, nearest);
    if (pick < 0) return false;
    if (dropTruncated && IsTruncated(nearest, pick)) return false;
    x = nearest.X;
    y = nearest.Y;
    return true;
}

bool MLMeasureTool::EndsDistinct(const PointVector& ends)
{
    return ends.size() >= 2 && (ends[0].PixelX != ends[1].PixelX || ends[0].PixelY != ends[1].PixelY);
}

void MLMeasureTool::FollowRubberBand(int x, int y, int dragSlot)
{
    ClearEventFlags();
    DragFlags[static_cast<size_t>(dragSlot)] = 1;
    LivePoint.PixelX = x;
    LivePoint.PixelY = y;
    Calib->ImageToMachine(LivePoint);
}

void MLMeasureTool::DrawRubberBand(const TImgPoint& firstEnd, int halfSize) const
{
    DrawSquareAt(firstEnd, clYellow, halfSize);
    DrawSegmentAt(firstEnd, LivePoint, clYellow);
}

void MLMeasureTool::EndsInMachine(const PointVector& ends, TImgPoint& first, TImgPoint& second) const
{
    if (ends.size() < 2 || !Bound()) return;
    TImgPoint a = ends[0], b = ends[1];
    Calib->MachineToImage(a);
    Calib->MachineToImage(b);
    first.PixelX = a.PixelX;
    first.PixelY = a.PixelY;
    first.X = a.X;
    first.Y = a.Y;
    second.PixelX = b.PixelX;
    second.PixelY = b.PixelY;
    second.X = b.X;
    second.Y = b.Y;
}

void MLMeasureTool::RestoreHandles(PointVector& handles) const
{
    handles = HandleBackup;
    if (!Bound()) return;
    for (TImgPoint& p : handles) Calib->MachineToImage(p);
}

void MLMeasureTool::LayBand(const PointVector& points, double halfWidth, std::array<std::array<double, 2>, 4>& cornerXY,
                            std::array<TImgPoint, 4>& corners) const
{
    constexpr double AxisTolerance = 0.001;
    if (points.size() < 2 || !Bound()) return;
    const TImgPoint& a = points[0];
    const TImgPoint& b = points[1];
    double nx = 0.0, ny = 0.0;
    if (std::fabs(a.PixelY - b.PixelY) <= AxisTolerance) {
        // Along a row; coinciding ends fall here, with the second sign.
        ny = b.PixelX > a.PixelX ? 1.0 : -1.0;
    } else if (std::fabs(a.PixelX - b.PixelX) <= AxisTolerance) {
        nx = b.PixelY > a.PixelY ? -1.0 : 1.0;
    } else {
        const double dx = b.PixelX - a.PixelX, dy = b.PixelY - a.PixelY;
        const double l = std::hypot(dx, dy);
        nx = -dy / l;
        ny = dx / l;
    }
    const double w = halfWidth;
    cornerXY[0] = {a.PixelX + w * nx, a.PixelY + w * ny};
    cornerXY[1] = {a.PixelX - w * nx, a.PixelY - w * ny};
    cornerXY[2] = {b.PixelX + w * nx, b.PixelY + w * ny};
    cornerXY[3] = {b.PixelX - w * nx, b.PixelY - w * ny};
    for (size_t i = 0; i < 4; ++i) {
        corners[i].PixelX = cornerXY[i][0];
        corners[i].PixelY = cornerXY[i][1];
        Calib->ImageToMachine(corners[i]);
    }
}
