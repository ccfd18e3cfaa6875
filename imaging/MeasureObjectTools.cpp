// The object tools (the object under the seed point WindowMin: its outline
// as points, a line, circle, ellipse or centroid, and the collecting line and
// circle variants) and the arc edge tool of the measuring window.
#include "imaging/Measure.h"

#include "imaging/QevObject.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Outline pieces of this many pixels or fewer end the arc tool's run.
constexpr size_t MinArcOutlinePixels = 50;
// Extreme-angle pixels closer than this are neighbours across the zero
// direction.
const double SeamDistance = std::sqrt(2.0) + 0.1;

// One analysis of the binary image as the object tools run it: foreground
// above 128, eight neighbours.
void AnalyseBinary(QevObject& blobs, QevROIBW8* image)
{
    blobs.SetUpper(128);
    blobs.SetLower(128);
    blobs.SetMode(1);
    blobs.SetConnectivity(1);
    blobs.Analyze(image);
}

// The angle grid of one outline: a direction angle per window pixel, -1 for
// none.
struct TAngleGrid {
    int Width = 0;
    int Height = 0;
    std::vector<double> Cells;

    TAngleGrid(int width, int height)
        : Width(width), Height(height), Cells(static_cast<size_t>(width) * static_cast<size_t>(height), -1.0)
    {
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    double& At(int x, int y) { return Cells[static_cast<size_t>(x) * static_cast<size_t>(Height) + y]; }
};

// One end search of the arc tool: from the pixel at the current angle along
// the outline, accepting cells whose angle moves on (upwards for the low
// side, downwards for the high side) by less than one radian, each used up
// as it is accepted. The first block spans `first` cells away from the seam,
// every further one the 7 x 7 cells about the last accepted cell. Returns
// the angle reached.
double EndSearch(TAngleGrid& grid, TPoint from, double angle, bool upwards)
{
    TPoint at = from;
    auto block = [&](int lo, int hi) {
        bool accepted = false;
        TPoint candidate = at;
        for (int a = lo; a <= hi; ++a)
            for (int b = lo; b <= hi; ++b) {
                const int x = at.x + a;
                const int y = at.y + b;
                if (!grid.Inside(x, y)) continue;
                double& cell = grid.At(x, y);
                if (cell == -1.0) continue;
                const bool onward = upwards ? cell > angle : cell < angle;
                if (!onward || std::trunc(angle - cell) != 0.0) continue;
                angle = cell;
                cell = -1.0;
                candidate = TPoint(x, y);
                accepted = true;
            }
        at = candidate;
        return accepted;
    };
    bool more = upwards ? block(0, 19) : block(-20, -1);
    while (more) more = block(-3, 3);
    return angle;
}

// Where the grey image crosses the threshold beside the outline pixel
// (x, y): the outline pixel is the object's own, its centre up to a pixel
// inside the edge, and the edge lies between it and a neighbour off the
// object (0 in the binarised image). Of those neighbours the one with the
// steepest grey step per unit of distance (the one nearest the edge's normal)
// is taken, and the crossing is interpolated linearly between the two grey
// values. The pixel's own centre when no neighbour's grey lies across the
// threshold.
TImgPoint EdgeCrossing(const QevImageBW8& binary, const QevImageBW8& grey, int threshold, int x, int y)
{
    TImgPoint point(x, y);
    const int w = std::min(binary.GetWidth(), grey.GetWidth());
    const int h = std::min(binary.GetHeight(), grey.GetHeight());
    if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) return point;
    const double own = *grey.PixelAddress(x, y) - threshold;
    double steepest = 0.0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || *binary.PixelAddress(x + dx, y + dy) != 0) continue;
            const double other = *grey.PixelAddress(x + dx, y + dy) - threshold;
            // The pixels equal to the threshold are off the object on either side.
            if (own == 0.0 || (own > 0.0 ? other > 0.0 : other < 0.0)) continue;
            const double step = std::fabs(other - own) / std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (step <= steepest) continue;
            steepest = step;
            const double t = own / (own - other);
            point.PixelX = x + t * dx;
            point.PixelY = y + t * dy;
        }
    return point;
}

}  // namespace

bool TMeasure::IsImageFrame(int x, int y) const
{
    const int w = WorkImage.GetWidth();
    const int h = WorkImage.GetHeight();
    return x <= 1 || x >= w - 2 || y <= 1 || y >= h - 2;
}

void TMeasure::ExtractSeedObject(QevImageBW8& outline, QevObject& blobs, int32_t& label, int32_t& count,
                                 bool clearEdgePoints, bool clearPointResults, bool withCentroids)
{
    const int w = WorkImage.GetWidth();
    const int h = WorkImage.GetHeight();
    QevImage operation;
    outline.Resize(w, h);
    operation.Fill(&outline, 0);
    label = 0;
    const int sx = WindowMin.x;
    const int sy = WindowMin.y;
    if (sx < 0 || sx >= w || sy < 0 || sy >= h) return;
    // Label grid: 0 for no object, k + 1 for the k-th object kept.
    std::vector<int32_t> grid(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto cell = [&](int x, int y) -> int32_t& { return grid[static_cast<size_t>(x) * static_cast<size_t>(h) + y]; };

    // The seed's side of the threshold, voted by its 3 x 3 neighbourhood off
    // the image's outermost rows and columns.
    int vote = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = sx + dx;
            const int y = sy + dy;
            if (x <= 0 || x >= w - 1 || y <= 0 || y >= h - 1) continue;
            vote += *WorkImage.PixelAddress(x, y) >= Threshold ? 1 : -1;
        }
    operation.Threshold(&WorkImage, vote > 0 ? 1 : 2, Threshold, Threshold);

    AnalyseBinary(blobs, &WorkImage);
    blobs.ComputeFeatures(QevArea, -1);
    blobs.Filter(QevArea, 0, MinObjectArea);
    blobs.Sort(1, QevArea);
    const std::vector<QevRun>& runs = blobs.GetRuns();
    for (uint32_t k = 0; k < blobs.GetBlobCount(); ++k) {
        const QevBlob* blob = blobs.GetBlob(k);
        for (uint32_t r = 0; r < blob->RunCount && r < blob->RunIndices.size(); ++r) {
            const QevRun& run = runs[blob->RunIndices[r]];
            for (uint32_t x = run.StartX; x <= run.EndX; ++x)
                cell(static_cast<int>(x), static_cast<int>(run.Y)) = static_cast<int32_t>(k) + 1;
        }
    }
    if (clearEdgePoints) EdgePoints.clear();
    if (clearPointResults) PointResults.clear();
    label = cell(sx, sy);
    if (label == 0) return;

    const uint32_t object = static_cast<uint32_t>(label - 1);
    blobs.ExtractContour(object);
    for (const BlobPoint& p : blobs.GetBlob(object)->Contour) {
        const int x = static_cast<int>(p.X);
        const int y = static_cast<int>(p.Y);
        if (!IsImageFrame(x, y)) *outline.PixelAddress(x, y) = 255;
    }

    AnalyseBinary(blobs, &outline);
    blobs.ComputeFeatures(withCentroids ? QevArea | QevCentroidX | QevCentroidY : QevArea, -1);
    blobs.ComputeFeatures(QevMinX | QevMinY | QevWidth | QevHeight, -1);
    blobs.Filter(QevArea, 0, clearEdgePoints || clearPointResults ? 5.0f : MinObjectArea);
    blobs.Sort(1, QevArea);
    count = static_cast<int32_t>(blobs.GetBlobCount());
}

void TMeasure::RefineOutline(const QevBlob& piece)
{
    for (const BlobPoint& p : piece.Contour) {
        const int x = static_cast<int>(p.X);
        const int y = static_cast<int>(p.Y);
        if (IsImageFrame(x, y)) continue;
        TImgPoint edge(x, y);
        if (!RefineEdgePoint(edge, 2)) continue;
        Calibrate->ImageToMachine(edge);
        EdgePoints.push_back(edge);
    }
}

void TMeasure::ObjectOfPoint()
{
    PointResults.clear();
    CircleResults.clear();
    QevImageBW8 outline;
    QevObject blobs;
    int32_t label = 0, count = 0;
    ExtractSeedObject(outline, blobs, label, count, false, false, false);
    if (label == 0 || count == 0) return;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t piece = static_cast<uint32_t>(i);
        blobs.ExtractContour(piece);
        for (const BlobPoint& p : blobs.GetBlob(piece)->Contour) {
            const int x = static_cast<int>(p.X);
            const int y = static_cast<int>(p.Y);
            if (!IsImageFrame(x, y)) PointResults.push_back(EdgeCrossing(WorkImage, GrayCopy, Threshold, x, y));
        }
    }
}

void TMeasure::ObjectOfLine()
{
    PointResults.clear();
    CircleResults.clear();
    QevImageBW8 outline;
    QevObject blobs;
    int32_t label = 0, count = 0;
    ExtractSeedObject(outline, blobs, label, count, true, false, false);
    if (label != 0 && count != 0) {
        blobs.ExtractContour(0);
        RefineOutline(*blobs.GetBlob(0));
    }
    if (label != 0 && EdgePoints.size() > 2) {
        TImgLine line;
        if (FitLine(EdgePoints, line, FitTolerance)) {
            TImgRegressionLine result;
            result.Line = line;
            result.Points = EdgePoints;
            LineResults.push_back(std::move(result));
        }
    }
    EdgePoints.clear();
}

void TMeasure::ObjectOfEllipse()
{
    PointResults.clear();
    EllipseResults.clear();
    QevImageBW8 outline;
    QevObject blobs;
    int32_t label = 0, count = 0;
    ExtractSeedObject(outline, blobs, label, count, true, false, false);
    if (label != 0 && count != 0) {
        blobs.ExtractContour(0);
        RefineOutline(*blobs.GetBlob(0));
    }
    if (label != 0 && EdgePoints.size() > 10 && FitEllipsePixels(EdgePoints, FittedEllipse))
        EllipseResults.push_back(FittedEllipse);
    EdgePoints.clear();
}

namespace {

// The collect step of the accumulating object variants: the outer outline's
// pixels off the image frame, in machine coordinates, each machine position
// once.
void CollectObjectOutline(TMeasure& m, const QevBlob& piece, bool (TMeasure::*frame)(int, int) const,
                          PointVector& into)
{
    for (const BlobPoint& p : piece.Contour) {
        const int x = static_cast<int>(p.X);
        const int y = static_cast<int>(p.Y);
        if ((m.*frame)(x, y)) continue;
        TImgPoint point(x, y);
        m.Calibrate->ImageToMachine(point);
        if (std::find(into.begin(), into.end(), point) == into.end()) into.push_back(point);
    }
}

}  // namespace

void TMeasure::ObjectOfLineAccumulate()
{
    if (!AlternateVariant) return;
    if (CollectPoints) {
        QevImageBW8 outline;
        QevObject blobs;
        int32_t label = 0, count = 0;
        ExtractSeedObject(outline, blobs, label, count, false, true, false);
        if (label == 0 || count == 0) return;
        blobs.ExtractContour(0);
        CollectObjectOutline(*this, *blobs.GetBlob(0), &TMeasure::IsImageFrame, CollectedPoints);
        return;
    }
    if (FitLineNoPixels(CollectedPoints, FittedLine, FitTolerance)) {
        Calibrate->MachineToImage(FittedLine.Start);
        Calibrate->MachineToImage(FittedLine.End);
        FittedLine.Length = ImgPointDistance(FittedLine.Start, FittedLine.End);
        TImgRegressionLine result;
        result.Line = FittedLine;
        result.Points = CollectedPoints;
        LineResults.push_back(std::move(result));
    }
    CollectedPoints.clear();
}

void TMeasure::ObjectOfCircleAccumulate()
{
    if (!AlternateVariant) return;
    if (CollectPoints) {
        QevImageBW8 outline;
        QevObject blobs;
        int32_t label = 0, count = 0;
        ExtractSeedObject(outline, blobs, label, count, false, true, false);
        if (label == 0 || count == 0) return;
        blobs.ExtractContour(0);
        CollectObjectOutline(*this, *blobs.GetBlob(0), &TMeasure::IsImageFrame, CollectedPoints);
        return;
    }
    FitCollectedCircle();
}

void TMeasure::MeasureObjectCircle()
{
    PointResults.clear();
    CircleResults.clear();
    QevObject blobs;
    QevImageBW8 outline;
    int32_t label = 0, count = 0;
    ExtractSeedObject(outline, blobs, label, count, true, false, false);
    if (label != 0 && count != 0) {
        const QevBlob* largest = blobs.GetBlob(0);
        WindowRoi.AttachToParent(&outline);
        WindowRoi.SetPlacement(static_cast<int>(largest->GetFeature(QevMinX)),
                               static_cast<int>(largest->GetFeature(QevMinY)),
                               static_cast<int>(largest->GetFeature(QevWidth)),
                               static_cast<int>(largest->GetFeature(QevHeight)));
        blobs.ExtractContour(0);
        RefineOutline(*largest);
        if (EdgePoints.size() > 10) {
            bool fitted;
            if (Calibrate->Calibrating || Calibrate->RatioCalibrating || Calibrate->LensCenterCalibrating) {
                fitted = FitCircleTwoPassPixels(EdgePoints, MeasuredCircle, FitTolerance);
                // The pixel fit leaves the machine centre to its caller.
                if (fitted) Calibrate->ImageToMachine(MeasuredCircle.Centre);
            } else {
                fitted = FitCircleByMethod();
            }
            if (fitted) CircleResults.push_back(MeasuredCircle);
        }
        // The outline image ends with this run: the region goes back to the
        // working image.
        WindowRoi.AttachToParent(&WorkImage);
        PlaceWindowRoi();
    }
    EdgePoints.clear();
}

void TMeasure::MeasureObjectCentroid()
{
    QevObject blobs;
    QevImageBW8 outline;
    int32_t label = 0, count = 0;
    ExtractSeedObject(outline, blobs, label, count, false, true, true);
    if (label == 0 || count == 0) return;
    const QevBlob* largest = blobs.GetBlob(0);
    CentroidPoint = TImgPoint(largest->GetFeature(QevCentroidX), largest->GetFeature(QevCentroidY));
    Calibrate->ImageToMachine(CentroidPoint);
}

void TMeasure::AccumulateEllipseOfObject()
{
    if (!AlternateVariant) return;
    if (!CollectPoints) {
        FitAccumulatedEllipse();
        return;
    }
    const int w = WorkImage.GetWidth();
    const int h = WorkImage.GetHeight();
    QevObject blobs;
    QevImageBW8 outline;
    int32_t label = 0, count = 0;
    ExtractSeedObject(outline, blobs, label, count, false, true, false);
    if (label == 0 || count == 0) return;
    const QevBlob* largest = blobs.GetBlob(0);
    const int left = static_cast<int>(largest->GetFeature(QevMinX));
    const int top = static_cast<int>(largest->GetFeature(QevMinY));
    const int width = static_cast<int>(largest->GetFeature(QevWidth));
    const int height = static_cast<int>(largest->GetFeature(QevHeight));
    WindowRoi.AttachToParent(&outline);
    WindowRoi.SetPlacement(left, top, width, height);
    blobs.ExtractContour(0);

    // The measuring window goes around the object, 5 pixels wider each side.
    WindowMin = TPoint(std::max(0, left - 5), std::max(0, top - 5));
    WindowMax = TPoint(left + width + 5 < w ? left + width + 5 : w - 1, top + height + 5 < h ? top + height + 5 : h - 1);
    WindowWidth = WindowMax.x - WindowMin.x;
    WindowHeight = WindowMax.y - WindowMin.y;

    CollectObjectOutline(*this, *largest, &TMeasure::IsImageFrame, CollectedPoints);
    WindowRoi.AttachToParent(&WorkImage);
    PlaceWindowRoi();
}

void TMeasure::ArcInRectangle()
{
    ArcResults.clear();
    QevImage operation;
    QevObject blobs;
    QevImageBW8 outline;
    int32_t count = 0;
    ExtractWindowOutlines(operation, blobs, outline, count, false, true);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t piece = static_cast<uint32_t>(i);
        TAngleGrid grid(WindowRoi.GetWidth(), WindowRoi.GetHeight());
        blobs.ExtractContour(piece);
        const std::vector<BlobPoint>& contour = blobs.GetBlob(piece)->Contour;
        EdgePoints.clear();
        if (contour.size() <= MinArcOutlinePixels) break;
        for (const BlobPoint& p : contour) {
            const int x = static_cast<int>(p.X);
            const int y = static_cast<int>(p.Y);
            if (IsBorderPixel(x, y)) continue;
            TImgPoint edge(WindowMin.x + x, WindowMin.y + y);
            if (!RefineEdgePoint(edge, 3)) continue;
            Calibrate->ImageToMachine(edge);
            EdgePoints.push_back(edge);
        }
        if (FitCircleByMethod()) {
            const TImgPoint& centre = MeasuredCircle.Centre;
            // Direction angles of the outline pixels about the centre and the
            // pixels of the smallest and largest; ties keep the earlier pixel.
            double amin = 0.0, amax = 0.0;
            TPoint pmin, pmax;
            bool first = true;
            for (const BlobPoint& p : contour) {
                const int x = static_cast<int>(p.X);
                const int y = static_cast<int>(p.Y);
                const double a = DirectionAngle(WindowMin.x + x - centre.PixelX, WindowMin.y + y - centre.PixelY);
                if (grid.Inside(x, y)) grid.At(x, y) = a;
                if (first) {
                    amin = amax = a;
                    pmin = pmax = TPoint(x, y);
                    first = false;
                    continue;
                }
                if (a > amax) {
                    amax = a;
                    pmax = TPoint(x, y);
                }
                if (a < amin) {
                    amin = a;
                    pmin = TPoint(x, y);
                }
            }
            double s = amin, e = amax;
            if (std::hypot(pmin.x - pmax.x, pmin.y - pmax.y) < SeamDistance) {
                // The outline crosses the zero direction: both ends are found
                // by walking away from the seam.
                const double low = EndSearch(grid, pmin, amin, true);
                const double high = EndSearch(grid, pmax, amax, false);
                s = high - 6.2831924;
                e = low;
            }
            TImgArc arc;
            arc.Centre = TImgPoint(centre.PixelX, centre.PixelY);
            arc.Centre.X = centre.X;
            arc.Centre.Y = centre.Y;
            const double radius = MeasuredCircle.Radius;
            const double pixelRadius = MeasuredCircle.PixelRadius;
            arc.Radius = radius;
            arc.PixelRadius = pixelRadius;
            arc.Diameter = 2.0 * radius;
            const double m = (s + e) * 0.5;
            auto onCircle = [&](double phi) {
                TImgPoint p(centre.PixelX + pixelRadius * std::cos(phi), centre.PixelY + pixelRadius * std::sin(phi));
                Calibrate->ImageToMachine(p);
                return ProjectOntoCircle(arc.Centre, p, radius);
            };
            TImgPoint start = onCircle(s);
            TImgPoint end = onCircle(e);
            const TImgPoint middle = onCircle(m);
            if (IsClockwise(middle.X - start.X, middle.Y - start.Y, end.X - start.X, end.Y - start.Y))
                std::swap(start, end);
            const double alpha = DirectionAngle(start.X - arc.Centre.X, start.Y - arc.Centre.Y);
            const double beta = DirectionAngle(end.X - arc.Centre.X, end.Y - arc.Centre.Y);
            double sweep = beta - alpha;
            if (sweep <= 0.0) sweep += 6.2831852;
            arc.Span = sweep * (1.0 / 3.1415926) * 180.0;
            arc.StartAngle = alpha * (1.0 / 3.1415926) * 180.0;
            arc.EndAngle = beta * (1.0 / 3.1415926) * 180.0;
            arc.ArcLength = arc.Span * radius * 3.1415926 / 180.0;
            arc.Point1 = start;
            arc.Point2 = end;
            arc.Point3 = middle;
            Beep(1000, 50);
            ArcResults.push_back(arc);
        }
        PointResults.clear();
    }
}
