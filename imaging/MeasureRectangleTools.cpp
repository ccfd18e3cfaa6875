// The rectangle edge tools (point and line in rectangle, the collecting line
// and circle variants), the two line fits, the window-outline extraction they
// start from, the edge refinement, the circle-fit entries and the direction
// angle.
#include "imaging/Measure.h"

#include "imaging/QevObject.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Minimum outline pixels for an object's outline to count.
constexpr size_t MinOutlinePixels = 50;

// The objects of the image at the grey level, as the rectangle tools analyse
// it both times (mode 1, connectivity 1), with their areas; those of at
// least minArea pixels are kept, the largest first.
void FindObjects(QevObject& blobs, QevROIBW8* image, unsigned char level, float minArea)
{
    blobs.SetUpper(level);
    blobs.SetLower(level);
    blobs.SetMode(1);
    blobs.SetConnectivity(1);
    blobs.Analyze(image);
    blobs.ComputeFeatures(QevArea, -1);
    blobs.Filter(QevArea, 0, minArea);
    // CollectLargestOutline takes object 0 as the largest outline, so it depends on this order.
    blobs.Sort(1, QevArea);
}

// The fitted line of both line fits, in machine coordinates.
bool FitLineCore(const PointVector& points, TImgLine& line)
{
    const size_t n = points.size();
    // Two points are the least that give a direction. FitLineNoPixels reads points[0] after a
    // successful fit and relies on this check for a list that is not empty.
    if (n < 2) return false;
    double meanX = 0.0, meanY = 0.0;
    for (const TImgPoint& p : points) {
        meanX += p.X;
        meanY += p.Y;
    }
    meanX /= static_cast<double>(n);
    meanY /= static_cast<double>(n);
    double sx = 0.0, sy = 0.0;
    for (const TImgPoint& p : points) {
        sx += (p.X - meanX) * (p.X - meanX);
        sy += (p.Y - meanY) * (p.Y - meanY);
    }
    // Fitted against the coordinate that spreads more: Y = aX + b, or
    // X = aY + b (also when both spread alike).
    const bool alongX = sx > sy;
    // U is the coordinate fitted against and V the one fitted, so the rest is written once for
    // both directions. The vertical points (0, 0), (0, 10), (0, 20) have sx = 0 and sy = 200: U is
    // Y, and the line becomes X = 0 * Y + 0, where Y = aX + b would have no finite slope.
    auto U = [&](const TImgPoint& p) { return alongX ? p.X : p.Y; };
    auto V = [&](const TImgPoint& p) { return alongX ? p.Y : p.X; };

    const int rows = static_cast<int>(n);
    // Least squares by the normal equations: each row of A is (u, 1), w holds v, and (At A)^-1 At
    // w yields a and b. It minimises the squared distances along V, not those perpendicular to the
    // line. The points (0, 1), (2, 2), (4, 3) give a = 0.5 and b = 1.
    Matrix A(rows, 2), w(rows, 1);
    for (int i = 0; i < rows; ++i) {
        A.RowPtr[i][0] = U(points[static_cast<size_t>(i)]);
        A.RowPtr[i][1] = 1.0;
        w.RowPtr[i][0] = V(points[static_cast<size_t>(i)]);
    }
    const Matrix At = A.Transpose();
    const Matrix inverse = (At * A).Inverse();
    // Points all at one place give no line.
    if (inverse.InverseFailed()) return false;
    const Matrix ab = (inverse * At) * w;
    const double a = ab.RowPtr[0][0];
    const double b = ab.RowPtr[1][0];

    // The line is cut to the range of U that the points cover. Start gets the smallest U and End
    // the largest, whatever the order of the list: (0, 1) and (4, 3) for the points above.
    double uMin = U(points[0]), uMax = U(points[0]);
    for (const TImgPoint& p : points) {
        if (U(p) < uMin) uMin = U(p);
        if (U(p) > uMax) uMax = U(p);
    }
    auto place = [&](TImgPoint& p, double u) {
        const double v = a * u + b;
        p.X = alongX ? u : v;
        p.Y = alongX ? v : u;
    };
    place(line.Start, uMin);
    place(line.End, uMax);

    // Dividing by this norm turns an offset along V into the perpendicular distance. With a = 0.75
    // the norm is 1.25, so a point 0.5 off along V lies 0.4 from the line.
    const double norm = std::sqrt(a * a + 1.0);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = std::fabs(a * U(points[i]) - V(points[i]) + b) / norm;
        sum += d;
        // The first point overwrites whatever the caller's line held before; FittedLine, for one,
        // is passed in again at each fit.
        if (i == 0 || d > line.MaxDeviation) line.MaxDeviation = d;
        if (i == 0 || d < line.MinDeviation) line.MinDeviation = d;
    }
    line.MeanDeviation = sum / static_cast<double>(n);
    return true;
}

}  // namespace

// Takes points in machine coordinates and hands the ends back converted to the image. The
// deviations are computed before that conversion and stay in machine units.
bool TMeasure::FitLine(const PointVector& points, TImgLine& line, double)
{
    if (!FitLineCore(points, line)) {
        Beep(700, 50);
        return false;
    }
    Calibrate->MachineToImage(line.Start);
    Calibrate->MachineToImage(line.End);
    Beep(1000, 50);
    return true;
}

// Unlike FitLine this leaves the ends in machine coordinates; LineInRectangleAccumulate converts
// them itself afterwards.
bool TMeasure::FitLineNoPixels(const PointVector& points, TImgLine& line, double)
{
    if (!FitLineCore(points, line)) {
        Beep(700, 50);
        return false;
    }
    // The start is the end nearer the first point of the list.
    const TImgPoint& first = points[0];
    // FitLineCore orders the ends by coordinate, so a list that begins at the high end would come
    // out reversed. Equal distances leave the order as it is.
    if (ImgPointDistance(first, line.Start) - ImgPointDistance(first, line.End) > 0.0) std::swap(line.Start, line.End);
    Beep(1000, 50);
    return true;
}

// The position counts from the window's corner, not the image's. Where the window cuts through an
// object, the outline follows the window's frame, and those pixels are no edge of the object. The
// comparison is exact, so it suits whole-number positions: in a window 100 wide, x = 0 and x = 99
// are border.
bool TMeasure::IsBorderPixel(double x, double y) const
{
    return x == 0 || x == WindowWidth - 1 || y == 0 || y == WindowHeight - 1;
}

// Keeps a point that several collecting calls find from counting more than once in the fit. The
// point must already be converted to machine coordinates. The search is linear, so the cost grows
// with the list.
void TMeasure::AddUnique(PointVector& points, const TImgPoint& point)
{
    // Points compare equal by their machine X and Y.
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
}

// Works in two passes: the objects of the grey window are found and their outlines drawn into a
// black image, then the drawn pixels are analysed as objects themselves. On return blobs and count
// describe these outline pieces, in window positions, to which callers add WindowMin. Leaving out
// the border pixels can split one outline: an object reaching from the left to the right side of
// the window leaves an upper and a lower piece.
void TMeasure::ExtractWindowOutlines(QevImage& operation, QevObject& blobs, QevImageBW8& outline, int32_t& count,
                                     bool useStoredThreshold, bool clearList)
{
    outline.Resize(WindowRoi.GetWidth(), WindowRoi.GetHeight());
    operation.Fill(&outline, 0);
    const int outlineWidth = outline.GetWidth();
    const int outlineHeight = outline.GetHeight();

    // The level is clamped before the cast because a plain cast would wrap: 300 would turn into
    // 44.
    const int t = useStoredThreshold ? Threshold : ThresholdIterative(&WindowRoi);
    FindObjects(blobs, &WindowRoi, static_cast<unsigned char>(std::clamp(t, 0, 255)), MinObjectArea);

    const int maskWidth = MaskImage.GetWidth();
    const int maskHeight = MaskImage.GetHeight();
    for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) {
        blobs.ExtractContour(i);
        const QevBlob* blob = blobs.GetBlob(i);
        if (clearList) {
            if (useStoredThreshold)
                PointResults.clear();
            else
                EdgePoints.clear();
        }
        // An outline needs at least 51 pixels to be drawn.
        if (blob->Contour.size() <= MinOutlinePixels) continue;
        for (const BlobPoint& p : blob->Contour) {
            if (IsBorderPixel(p.X, p.Y)) continue;
            const int x = static_cast<int>(p.X);
            const int y = static_cast<int>(p.Y);
            // The size was read back from the outline image after Resize, so drawing stays within
            // what it really holds.
            if (x >= outlineWidth || y >= outlineHeight) continue;
            if (UseMask) {
                // Outside the mask counts as masked off.
                const int mx = WindowMin.x + x;
                // The mask is addressed in image positions, hence the window's corner is added.
                const int my = WindowMin.y + y;
                if (mx < 0 || my < 0 || mx >= maskWidth || my >= maskHeight || *MaskImage.PixelAddress(mx, my) == 0)
                    continue;
            }
            *outline.PixelAddress(x, y) = 255;
        }
    }

    // The image now holds only 0 and 255, so 128 separates drawn pixels from the ground. The same
    // blobs object is used again, and the first pass's objects are no longer available to the
    // caller.
    FindObjects(blobs, &outline, 128, 5.0f);
    count = static_cast<int32_t>(blobs.GetBlobCount());
}

void TMeasure::ExtractWindowOutlinesForPoint(QevImage& operation, QevObject& blobs, QevImageBW8& outline,
                                             int32_t& count, bool useStoredThreshold, bool clearList)
{
    ExtractWindowOutlines(operation, blobs, outline, count, useStoredThreshold, clearList);
}

void TMeasure::PointInRectangle()
{
    // Gives each outline pixel as an image position, unrefined and not converted to machine
    // coordinates. Pieces of every length that passed the second analysis contribute, without the
    // length check the line tool makes.
    PointResults.clear();
    QevImage operation;
    QevObject blobs;
    QevImageBW8 outline;
    int32_t count = 0;
    ExtractWindowOutlinesForPoint(operation, blobs, outline, count, true, true);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t piece = static_cast<uint32_t>(i);
        blobs.ExtractContour(piece);
        for (const BlobPoint& p : blobs.GetBlob(piece)->Contour) {
            if (IsBorderPixel(p.X, p.Y)) continue;
            PointResults.emplace_back(WindowMin.x + static_cast<double>(p.X), WindowMin.y + static_cast<double>(p.Y));
        }
    }
}

void TMeasure::LineInRectangle()
{
    // Fits one line per outline piece, so a single window can give several results.
    LineResults.clear();
    QevImage operation;
    QevObject blobs;
    QevImageBW8 outline;
    int32_t count = 0;
    ExtractWindowOutlines(operation, blobs, outline, count, true, true);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t piece = static_cast<uint32_t>(i);
        blobs.ExtractContour(piece);
        const QevBlob* blob = blobs.GetBlob(piece);
        // Emptied for each piece, so that a fit sees the points of its own outline only.
        EdgePoints.clear();
        if (blob->Contour.size() > MinOutlinePixels)
            for (const BlobPoint& p : blob->Contour) {
                const int x = static_cast<int>(p.X);
                const int y = static_cast<int>(p.Y);
                if (IsBorderPixel(x, y)) continue;
                TImgPoint edge(WindowMin.x + x, WindowMin.y + y);
                // Refinement reads and writes the pixel position, while the fit uses the machine
                // position. It therefore has to come before the conversion. A point without an
                // edge nearby is dropped.
                if (!RefineEdgePoint(edge, 2)) continue;
                Calibrate->ImageToMachine(edge);
                EdgePoints.push_back(edge);
            }
        // Every outline gets its fit, and so its beep, also with too few points.
        TImgLine line;
        if (FitLine(EdgePoints, line, FitTolerance)) {
            TImgRegressionLine result;
            result.Line = line;
            result.Points = EdgePoints;
            LineResults.push_back(std::move(result));
        }
        PointResults.clear();
    }
}

// Adds to CollectedPoints without clearing it, so points build up over several calls until a fit
// empties the list.
void TMeasure::CollectLargestOutline(bool refine)
{
    QevImage operation;
    QevObject blobs;
    QevImageBW8 outline;
    int32_t count = 0;
    ExtractWindowOutlines(operation, blobs, outline, count, true, false);
    if (count == 0) return;
    blobs.ExtractContour(0);
    const QevBlob* largest = blobs.GetBlob(0);
    // The first pass measured the whole outline; this measures the piece that remains. An outline
    // of 60 pixels may have lost enough of them to the border or the mask to fail here.
    if (largest->Contour.size() <= MinOutlinePixels) return;
    for (const BlobPoint& p : largest->Contour) {
        if (IsBorderPixel(p.X, p.Y)) continue;
        TImgPoint point(WindowMin.x + static_cast<double>(p.X), WindowMin.y + static_cast<double>(p.Y));
        if (refine && !RefineEdgePoint(point, 2)) continue;
        Calibrate->ImageToMachine(point);
        AddUnique(CollectedPoints, point);
    }
}

void TMeasure::LineInRectangleAccumulate()
{
    // While CollectPoints is set, each call adds points; a call with it cleared fits them and
    // starts afresh. CollectedPoints is emptied even if the fit fails, but LineResults then keeps
    // its earlier content.
    if (!AlternateVariant) return;
    if (CollectPoints) {
        CollectLargestOutline(true);
        return;
    }
    if (FitLineNoPixels(CollectedPoints, FittedLine, FitTolerance)) {
        Calibrate->MachineToImage(FittedLine.Start);
        Calibrate->MachineToImage(FittedLine.End);
        // Taken only after both ends have been converted to the image.
        FittedLine.Length = ImgPointDistance(FittedLine.Start, FittedLine.End);
        LineResults.clear();
        TImgRegressionLine result;
        result.Line = FittedLine;
        result.Points = CollectedPoints;
        LineResults.push_back(std::move(result));
    }
    CollectedPoints.clear();
}

// Follows the same collect-then-fit switch as the line tool, but collects the outline pixels
// without edge refinement.
void TMeasure::CircleInRectangleAccumulate()
{
    if (!AlternateVariant) return;
    if (CollectPoints) {
        CollectLargestOutline(false);
        return;
    }
    FitCollectedCircle();
}

void TMeasure::FitCollectedCircle()
{
    // The fit runs in machine coordinates; the centre and a pixel radius are derived from it
    // afterwards, and Radius itself keeps its machine value. CircleResults is replaced only on
    // success, while the collected points go either way.
    if (FitCircle(CollectedPoints, FittedCircle, FitTolerance, true)) {
        Calibrate->MachineToImage(FittedCircle.Centre);
        FittedCircle.PixelRadius = Calibrate->MachineLengthToPixel(FittedCircle.Radius);
        CircleResults.clear();
        CircleResults.push_back(FittedCircle);
    }
    CollectedPoints.clear();
}

bool TMeasure::FitCircle(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck)
{
    return FitCircleTwoPass(points, circle, tolerance, skipPrecheck, false, true, false);
}

bool TMeasure::FitArcCircle(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck)
{
    return FitCircleTwoPass(points, circle, tolerance, skipPrecheck, false, false, true);
}

// Returns radians from 0 up to a full turn. A zero vector has no direction and gives NaN, which
// compares unequal even to itself, so a caller must test for it with isnan.
double TMeasure::DirectionAngle(double dx, double dy)
{
    constexpr double pi = 3.1415927;
    if (dx > 0 && dy == 0) return 0.0;
    if (dx == 0 && dy > 0) return pi / 2;
    if (dx < 0 && dy == 0) return pi;
    if (dx == 0 && dy < 0) return 3 * pi / 2;
    if (dx == 0 && dy == 0) return std::numeric_limits<double>::quiet_NaN();
    // acos covers only the half turn from 0 to pi, so a negative dy is mirrored into the other
    // half. (1, -1) gives 0.785 from acos and 5.498 as the result.
    const double a = std::acos(dx / std::sqrt(dx * dx + dy * dy));
    return dy > 0 ? a : 2 * pi - a;
}

// Searches a square reaching r pixels to each side of the point, with one caliper per column and
// then one per row. best is written only when an edge is found.
bool TMeasure::StrongestEdge(double cx, double cy, int r, int w, int h, QevPeak& best)
{
    // The casts drop the fraction. With cx = 10.7 and r = 2 the limits are 8 and 12, and the loop
    // below visits columns 8 to 11.
    int x0 = static_cast<int>(cx - r);
    int x1 = static_cast<int>(cx + r);
    int y0 = static_cast<int>(cy - r);
    int y1 = static_cast<int>(cy + r);
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= w) x1 = w - 1;
    if (y1 >= h) y1 = h - 1;

    // The strongest edge of all calipers; the first one found wins ties.
    bool found = false;
    auto collect = [&]() {
        Gauge.Measure(&WorkImage, GaugeOption1, GaugeOption2);
        for (int polarity = 0; polarity < 2; ++polarity) {
            // Peak 0 of both polarities competes; the pointer is tested because a caliper may find
            // none.
            const QevPeak* peak = Gauge.GetPeak(polarity, 0, 0);
            if (peak && (!found || peak->Height > best.Height)) {
                best = *peak;
                found = true;
            }
        }
    };
    for (int x = x0; x < x1; ++x) {
        Gauge.SetWindow(x, y1, x, y0);
        collect();
    }
    for (int y = y0; y < y1; ++y) {
        Gauge.SetWindow(x0, y, x1, y);
        collect();
    }
    return found;
}

bool TMeasure::RefineEdgePoint(TImgPoint& point, int r)
{
    // Gauge is shared by the whole object, so its settings are made anew for each point.
    Gauge.SetHalfWidth(0);
    Gauge.SetThreshold(5);
    Gauge.SetMinHeight(5);
    Gauge.SetMinArea(20);
    Gauge.SetSmoothing(0);
    QevPeak best;
    // Without an edge the point stays unchanged and the callers skip it. On success only the pixel
    // position moves; the machine position is out of date until ImageToMachine runs.
    if (!StrongestEdge(point.PixelX, point.PixelY, r, GrayCopy.GetWidth(), GrayCopy.GetHeight(), best)) return false;
    point.PixelX = best.X;
    point.PixelY = best.Y;
    return true;
}
