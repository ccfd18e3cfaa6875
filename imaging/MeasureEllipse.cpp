// The engine's ellipse fit and the ellipse tools of the measuring window and
// of the collected object outlines.
//
// The conic is solved in coordinates taken about the points' centroid and
// scaled to unit spread (geometry/EllipseFit), so that a small ellipse far
// from the machine origin is fitted as well as one at the origin, and the
// circle test compares |A - C| and |B| with the size of the coefficients
// instead of taking every ellipse turned by 45 degrees for a circle.
#include "imaging/Measure.h"

#include "geometry/EllipseFit.h"
#include "imaging/QevObject.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

bool Fail()
{
    Beep(700, 50);
    return false;
}

void SetMachine(TImgPoint& p, double x, double y)
{
    p = TImgPoint();
    p.X = x;
    p.Y = y;
}

}  // namespace

bool TMeasure::FitEllipse(PointVector& points, TImgEllipse& ellipse, bool inMachine)
{
    if (points.size() < 5) return Fail();
    if (!inMachine)
        for (TImgPoint& p : points) Calibrate->ImageToMachine(p);
    std::vector<double> xs, ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (const TImgPoint& p : points) {
        xs.push_back(p.X);
        ys.push_back(p.Y);
    }
    TEllipseFit fit;
    const TEllipseFit::Outcome outcome = ::FitEllipse(xs, ys, fit, EngineEllipseCircleRatio);
    if (outcome == TEllipseFit::NoSolution || outcome == TEllipseFit::NotAnEllipse) return Fail();

    if (fit.Circle || outcome == TEllipseFit::NoCircle) {
        // The plain circle fit sounds its own tone; its failure is the only
        // one heard.
        if (!FitCircleTwoPass(points, MeasuredCircle, 1.0, true, false, true, false)) return false;
        const double x0 = MeasuredCircle.Centre.X;
        const double y0 = MeasuredCircle.Centre.Y;
        const double r = MeasuredCircle.Radius;
        ellipse.Angle = 0.0;
        SetMachine(ellipse.Centre, x0, y0);
        SetMachine(ellipse.FrameCentre, x0, y0);
        ellipse.SemiAxisA = ellipse.SemiAxisB = r;
        ellipse.FocalDistance = 0.0;
        SetMachine(ellipse.AxisPoints[0], x0 + r, y0);
        SetMachine(ellipse.AxisPoints[1], x0 - r, y0);
        SetMachine(ellipse.AxisPoints[2], x0, y0 + r);
        SetMachine(ellipse.AxisPoints[3], x0, y0 - r);
    } else {
        ellipse.Angle = fit.Angle;
        SetMachine(ellipse.FrameCentre, fit.PrincipalX, fit.PrincipalY);
        for (int i = 0; i < 4; ++i) SetMachine(ellipse.AxisPoints[static_cast<size_t>(i)], fit.AxisEndX[i], fit.AxisEndY[i]);
        SetMachine(ellipse.Centre, fit.CenterX, fit.CenterY);
        if (outcome != TEllipseFit::Fitted) return Fail();
        ellipse.SemiAxisA = fit.SemiAxisA;
        ellipse.SemiAxisB = fit.SemiAxisB;
        ellipse.FocalDistance = std::sqrt(std::fabs(fit.SemiAxisA * fit.SemiAxisA - fit.SemiAxisB * fit.SemiAxisB));
    }
    if (!(ellipse.SemiAxisA > 0.0) || !(ellipse.SemiAxisB > 0.0)) return Fail();
    if (!inMachine) {
        Calibrate->MachineToImage(ellipse.Centre);
        Calibrate->MachineToImage(ellipse.FrameCentre);
        for (TImgPoint& p : ellipse.AxisPoints) Calibrate->MachineToImage(p);
    }
    ellipse.PixelSemiAxisA = Calibrate->MachineLengthToPixel(ellipse.SemiAxisA);
    ellipse.PixelSemiAxisB = Calibrate->MachineLengthToPixel(ellipse.SemiAxisB);
    ellipse.PixelFocalDistance = Calibrate->MachineLengthToPixel(ellipse.FocalDistance);
    ellipse.Area = 3.1415926535 * ellipse.SemiAxisA * ellipse.SemiAxisB;
    Beep(1000, 50);
    return true;
}

void TMeasure::MeasureEllipseInRectangle()
{
    EllipseResults.clear();
    QevImage operation;
    QevObject blobs;
    QevImageBW8 outline;
    int32_t count = 0;
    ExtractWindowOutlines(operation, blobs, outline, count, false, true);
    if (count == 0) return;
    blobs.ExtractContour(0);
    const QevBlob* largest = blobs.GetBlob(0);
    EdgePoints.clear();
    if (largest->Contour.size() > 50)
        for (const BlobPoint& p : largest->Contour) {
            const int x = static_cast<int>(p.X);
            const int y = static_cast<int>(p.Y);
            if (IsBorderPixel(x, y)) continue;
            TImgPoint edge(x + WindowMin.x, y + WindowMin.y);
            if (RefineEdgePoint(edge, 2)) EdgePoints.push_back(edge);
        }
    if (FitEllipsePixels(EdgePoints, FittedEllipse)) EllipseResults.push_back(FittedEllipse);
    PointResults.clear();
}

void TMeasure::AccumulateEllipseInRectangle()
{
    if (!AlternateVariant) return;
    if (CollectPoints)
        CollectLargestOutline(false);
    else
        FitAccumulatedEllipse();
}

void TMeasure::FitAccumulatedEllipse()
{
    if (FitEllipseMachine(CollectedPoints, AccumulatedEllipse)) {
        Calibrate->MachineToImage(AccumulatedEllipse.Centre);
        Calibrate->MachineToImage(AccumulatedEllipse.FrameCentre);
        EllipseResults.clear();
        EllipseResults.push_back(AccumulatedEllipse);
    }
    CollectedPoints.clear();
}
