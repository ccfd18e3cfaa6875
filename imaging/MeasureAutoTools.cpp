// The automatic tools (the strongest edge near the press point, the fits of
// the points they accumulated), the fits of the collected points, the
// circles-in-window tool and the circle fit by method of the window and
// object circle tools.
#include "imaging/Measure.h"

#include "imaging/QevObject.h"
#include "platform/win/WinApi.h"

#include <cmath>
#include <utility>

// Turns edge points into measured shapes and keeps the latest ones in the result lists.
// FindAutoPoint gathers machine positions in AutoPoints, which the AutoMeasure methods and
// MeasureRectangle fit without emptying; the ToEdgePoints methods fit PointResults and empty it
// whether or not the fit succeeds. MeasureCirclesInWindow refills EdgePoints for each outline and
// hands them to FitCircleByMethod, which leaves its circle in MeasuredCircle.
bool TMeasure::FitCircleByMethod()
{
    switch (ArcFitMethod) {
    case 0: return FitCircleMachineChecked(EdgePoints, MeasuredCircle, FitTolerance);
    // Skips the spread test and refits the points whose distance d from the first circle's centre
    // satisfies |r - d| / r < FitTolerance. With r = 10 and a tolerance of 0.05, d = 10.4 stays
    // and d = 10.6 goes.
    case 1: return FitCircleFiltered(EdgePoints, MeasuredCircle, FitTolerance, true);
    case 2: return FitCircleFiltered(EdgePoints, MeasuredCircle, FitTolerance, false);
    // Solves in pixel positions and ignores FitTolerance; the other methods read the machine
    // positions.
    case 3: return FitCirclePixelPlain(EdgePoints, MeasuredCircle);
    default: return false;
    }
}

bool TMeasure::FindAutoPoint(bool accumulate)
{
    if (!accumulate) PointResults.clear();
    QevPeak best;
    if (!StrongestEdge(DragPoint.x, DragPoint.y, DetectPixels, WorkImage.GetWidth(), WorkImage.GetHeight(), best)) {
        if (!accumulate) Beep(700, 50);
        return false;
    }
    AutoPoint = TImgPoint(best.X, best.Y);
    // The fits of AutoPoints read X and Y, so the conversion must come before the point is stored.
    Calibrate->ImageToMachine(AutoPoint);
    if (accumulate)
        AutoPoints.push_back(AutoPoint);
    else
        Beep(1000, 50);
    return true;
}

bool TMeasure::AutoMeasureLine()
{
    const bool ok = FitLine(AutoPoints, FittedLine, FitTolerance);
    if (ok) {
        TImgRegressionLine result;
        result.Line = FittedLine;
        result.Points = AutoPoints;
        // Cleared only after a successful fit, so a failed one leaves the previous line standing.
        LineResults.clear();
        LineResults.push_back(std::move(result));
    }
    PointResults.clear();
    return ok;
}

bool TMeasure::AutoMeasureCircle()
{
    if (!FitCircle(AutoPoints, FittedCircle, FitTolerance, true)) return false;
    CircleResults.clear();
    CircleResults.push_back(FittedCircle);
    return true;
}

bool TMeasure::MeasureRectangle()
{
    // Needs five points and uses only the first five: two on the first side, then one for each
    // further side.
    if (!RectangleFromPoints(AutoPoints, FittedRect)) return false;
    RectResults.clear();
    RectResults.push_back(FittedRect);
    return true;
}

bool TMeasure::AutoMeasureEllipse()
{
    if (!FitEllipseMachine(AutoPoints, AccumulatedEllipse)) return false;
    EllipseResults.clear();
    EllipseResults.push_back(AccumulatedEllipse);
    return true;
}

bool TMeasure::AutoMeasureArc()
{
    // The fitted circle is dropped; the result is taken from the member AutoArc.
    TImgCircle scratch;
    const bool ok = FitArcCircle(AutoPoints, scratch, FitTolerance, true);
    if (ok) {
        ArcResults.clear();
        ArcResults.push_back(AutoArc);
    }
    PointResults.clear();
    return ok;
}

bool TMeasure::FitLineToEdgePoints()
{
    const bool ok = FitLine(PointResults, FittedLine, FitTolerance);
    PointResults.clear();
    return ok;
}

bool TMeasure::FitCircleToEdgePoints()
{
    const bool ok = FitCircle(PointResults, FittedCircle, FitTolerance, true);
    PointResults.clear();
    return ok;
}

bool TMeasure::FitArcToEdgePoints()
{
    TImgCircle scratch;
    const bool ok = FitArcCircle(PointResults, scratch, FitTolerance, true);
    PointResults.clear();
    return ok;
}

void TMeasure::MeasureCirclesInWindow()
{
    CircleResults.clear();
    QevImage operation;
    QevObject blobs;
    QevImageBW8 outline;
    int32_t count = 0;
    ExtractWindowOutlines(operation, blobs, outline, count, false, true);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t piece = static_cast<uint32_t>(i);
        blobs.ExtractContour(piece);
        const QevBlob* blob = blobs.GetBlob(piece);
        EdgePoints.clear();
        // Counts the raw contour; border pixels and failed refinements may leave far fewer points
        // for the fit.
        if (blob->Contour.size() > 50) {
            for (const BlobPoint& p : blob->Contour) {
                const int x = static_cast<int>(p.X);
                const int y = static_cast<int>(p.Y);
                if (IsBorderPixel(x, y)) continue;
                // Contour positions are relative to the window: (12, 7) in a window starting at
                // (100, 40) is image pixel (112, 47).
                TImgPoint edge(x + WindowMin.x, y + WindowMin.y);
                if (!RefineEdgePoint(edge, 2)) continue;
                Calibrate->ImageToMachine(edge);
                EdgePoints.push_back(edge);
            }
            if (FitCircleByMethod()) CircleResults.push_back(MeasuredCircle);
        }
        EdgePoints.clear();
    }
    if (CircleResults.size() < 2) return;

    // Reading order: rows of decreasing Y, each by increasing X. The row
    // tolerance comes from the first circle's nearest neighbour.
    double dmin2 = 9999.0;
    // Refers into CircleResults, so it must not be used once the list is moved from below.
    const TImgPoint& c0 = CircleResults[0].Centre;
    for (size_t j = 1; j < CircleResults.size(); ++j) {
        const double dx = CircleResults[j].Centre.X - c0.X;
        const double dy = CircleResults[j].Centre.Y - c0.Y;
        if (dx * dx + dy * dy < dmin2) dmin2 = dx * dx + dy * dy;
    }
    // About 0.866 of the neighbour distance: circles 10 apart give 8.66, so rows 10 apart stay
    // separate. The starting value 9999 caps the tolerance near 86.6.
    const double t = std::sqrt(3.0 * dmin2) * 0.5;
    std::vector<TImgCircle> remaining = std::move(CircleResults);
    CircleResults.clear();
    while (!remaining.empty()) {
        // Taken from the circles themselves, so that a row is never empty
        // however far down they lie.
        double ymax = remaining[0].Centre.Y;
        for (const TImgCircle& c : remaining)
            if (c.Centre.Y > ymax) ymax = c.Centre.Y;
        std::vector<TImgCircle> row, rest;
        for (TImgCircle& c : remaining)
            (std::fabs(ymax - c.Centre.Y) <= t ? row : rest).push_back(std::move(c));
        // A centre that is no number would otherwise never join a row.
        if (row.empty()) std::swap(row, rest);
        // Insertion by swaps: X values 5, 8, 3 become 3, 8, 5 and then 3, 5, 8.
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (row[j].Centre.X > row[i].Centre.X) std::swap(row[j], row[i]);
        for (TImgCircle& c : row) CircleResults.push_back(std::move(c));
        // Each pass moves at least one circle into a row, so the loop ends.
        remaining = std::move(rest);
    }
}
