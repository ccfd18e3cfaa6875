#include "geometry/Calibrate.h"

#include <cmath>

namespace {
// The start-up mapping turns by this angle (a quarter of pi to eight places).
constexpr double StartAngle = 0.78539815;
// The area of a converted circle uses this value of pi.
constexpr double AreaPi = 3.1415926;
}  // namespace

TCalibrateCoeff::TCalibrateCoeff()
    : CoeffLinear(6, 1), CoeffLinearMatrix(8, 1), InverCoeffLinearMatrix(8, 1), CoeffNonLinear(12, 1),
      InverCoeffNonLinear(12, 1)
{
}

TCalibrate::TCalibrate()
    : CoeffLinear(6, 1), CoeffLinearMatrix(8, 1), InverCoeffLinearMatrix(8, 1), CoeffNonLinear(12, 1),
      InverCoeffNonLinear(12, 1)
{
    // Until the saved coefficients are loaded a pixel maps to a millimetre,
    // turned by 45 degrees.
    double* a = CoeffLinear.Data;
    a[0] = std::cos(StartAngle);
    a[1] = -std::sin(StartAngle);
    a[2] = 0.0;
    a[3] = std::sin(StartAngle);
    a[4] = std::cos(StartAngle);
    a[5] = 0.0;
}

bool TCalibrate::ZoomCorrectionApplies() const
{
    return MotorizedZoom && !RatioCalibrating && !LensCenterCalibrating && !Calibrating;
}

void TCalibrate::ApplyZoomCorrection(double& u, double& v) const
{
    const double r = CurrentZoomStep.Ratio;
    if (r == 0.0) return;
    u = LenCenter.PixelX + (u - LenCenter.PixelX) * Rc / r;
    v = LenCenter.PixelY + (v - LenCenter.PixelY) * Rc / r;
}

void TCalibrate::RemoveZoomCorrection(double& u, double& v) const
{
    // A calibration ratio of 0 has no inverse: the position stays.
    if (Rc == 0.0) return;
    const double r = CurrentZoomStep.Ratio;
    u = LenCenter.PixelX + (u - LenCenter.PixelX) * r / Rc;
    v = LenCenter.PixelY + (v - LenCenter.PixelY) * r / Rc;
}

bool TCalibrate::MapPixel(double u, double v, double& x, double& y) const
{
    switch (Method) {
    case MethodLinear: {
        const double* a = CoeffLinear.Data;
        x = a[0] * u + a[1] * v + a[2];
        y = a[3] * u + a[4] * v + a[5];
        return true;
    }
    case MethodMatrix: {
        const double* m = CoeffLinearMatrix.Data;
        const double w = m[6] * u + m[7] * v + 1.0;
        if (w == 0.0) return false;
        x = (m[0] * u + m[1] * v + m[2]) / w;
        y = (m[3] * u + m[4] * v + m[5]) / w;
        return true;
    }
    case MethodNonLinear: {
        const double* c = CoeffNonLinear.Data;
        const double uu = u * u, uv = u * v, vv = v * v;
        x = c[0] * uu + c[1] * uv + c[2] * vv + c[3] * u + c[4] * v + c[5];
        y = c[6] * uu + c[7] * uv + c[8] * vv + c[9] * u + c[10] * v + c[11];
        return true;
    }
    default:
        // No mapping is defined for any other model number.
        return false;
    }
}

void TCalibrate::ImageToMachine(TImgPoint& point) const
{
    double u = point.PixelX;
    double v = point.PixelY;
    if (ZoomCorrectionApplies()) ApplyZoomCorrection(u, v);
    double x = 0.0, y = 0.0;
    if (!MapPixel(u, v, x, y)) return;
    point.X = x + (StagePosition.X - InitialPoint.X);
    point.Y = y + (StagePosition.Y - InitialPoint.Y);
}

void TCalibrate::PointsToMachine(PointVector& points) const
{
    for (TImgPoint& p : points) ImageToMachine(p);
}

void TCalibrate::MachineToImage(TImgPoint& point) const
{
    const double p = point.X - (StagePosition.X - InitialPoint.X);
    const double q = point.Y - (StagePosition.Y - InitialPoint.Y);
    switch (Method) {
    case MethodLinear: {
        const double* a = CoeffLinear.Data;
        const double d = a[0] * a[4] - a[1] * a[3];
        if (d != 0.0) {
            point.PixelX = ((p - a[2]) * a[4] - (q - a[5]) * a[1]) / d;
            point.PixelY = ((q - a[5]) * a[0] - (p - a[2]) * a[3]) / d;
        }
        break;
    }
    case MethodMatrix: {
        const double* b = InverCoeffLinearMatrix.Data;
        const double w = b[6] * p + b[7] * q + 1.0;
        if (w != 0.0) {
            point.PixelX = (b[0] * p + b[1] * q + b[2]) / w;
            point.PixelY = (b[3] * p + b[4] * q + b[5]) / w;
        }
        break;
    }
    case MethodNonLinear: {
        const double* e = InverCoeffNonLinear.Data;
        const double pp = p * p, pq = p * q, qq = q * q;
        point.PixelX = e[0] * pp + e[1] * pq + e[2] * qq + e[3] * p + e[4] * q + e[5];
        point.PixelY = e[6] * pp + e[7] * pq + e[8] * qq + e[9] * p + e[10] * q + e[11];
        break;
    }
    default:
        break;
    }
    // Back to the pixel position at the current zoom, whether or not the
    // mapping gave a new one.
    if (ZoomCorrectionApplies()) RemoveZoomCorrection(point.PixelX, point.PixelY);
}

double TCalibrate::LengthScale() const
{
    TImgPoint origin(0.0, 0.0);
    TImgPoint span(100.0, 0.0);
    ImageToMachine(origin);
    ImageToMachine(span);
    return ImgPointDistance(origin, span);
}

double TCalibrate::PixelLengthToMachine(double pixels) const { return pixels * LengthScale() * 0.01; }

double TCalibrate::MachineLengthToPixel(double millimetres) const
{
    const double s = LengthScale();
    if (s == 0.0) return 0.0;
    return 100.0 * millimetres / s;
}

void TCalibrate::LineToMachine(TImgLine& line) const
{
    ImageToMachine(line.Start);
    ImageToMachine(line.End);
    line.Length = ImgPointDistance(line.Start, line.End);
}

void TCalibrate::LineToImage(TImgLine& line) const
{
    MachineToImage(line.Start);
    MachineToImage(line.End);
}

void TCalibrate::RectToMachine(TImgRect& rect) const
{
    for (TImgPoint& p : rect.FitPoints) ImageToMachine(p);
    for (TImgPoint& p : rect.Corners) ImageToMachine(p);
    rect.Width = PixelLengthToMachine(rect.Width);
    rect.Height = PixelLengthToMachine(rect.Height);
}

void TCalibrate::RectToImage(TImgRect& rect) const
{
    for (TImgPoint& p : rect.FitPoints) MachineToImage(p);
    for (TImgPoint& p : rect.Corners) MachineToImage(p);
    rect.Width = MachineLengthToPixel(rect.Width);
    rect.Height = MachineLengthToPixel(rect.Height);
}

void TCalibrate::CircleToMachine(TImgCircle& circle) const
{
    ImageToMachine(circle.Centre);
    circle.Radius = PixelLengthToMachine(circle.PixelRadius);
    circle.Diameter = 2.0 * circle.Radius;
    circle.Area = AreaPi * circle.Radius * circle.Radius;
}

void TCalibrate::CircleToImage(TImgCircle& circle) const
{
    MachineToImage(circle.Centre);
    circle.PixelRadius = MachineLengthToPixel(circle.Radius);
}

void TCalibrate::EllipseToMachine(TImgEllipse& ellipse) const
{
    ImageToMachine(ellipse.Centre);
    ImageToMachine(ellipse.FrameCentre);
    ellipse.SemiAxisA = PixelLengthToMachine(ellipse.PixelSemiAxisA);
    ellipse.SemiAxisB = PixelLengthToMachine(ellipse.PixelSemiAxisB);
    ellipse.FocalDistance = PixelLengthToMachine(ellipse.PixelFocalDistance);
}

void TCalibrate::EllipseToImage(TImgEllipse& ellipse) const
{
    MachineToImage(ellipse.Centre);
    MachineToImage(ellipse.FrameCentre);
    ellipse.PixelSemiAxisA = MachineLengthToPixel(ellipse.SemiAxisA);
    ellipse.PixelSemiAxisB = MachineLengthToPixel(ellipse.SemiAxisB);
    ellipse.PixelFocalDistance = MachineLengthToPixel(ellipse.FocalDistance);
}

void TCalibrate::ArcToMachine(TImgArc& arc) const
{
    ImageToMachine(arc.Centre);
    arc.Radius = PixelLengthToMachine(arc.PixelRadius);
    arc.Diameter = 2.0 * arc.Radius;
}

void TCalibrate::ArcToImage(TImgArc& arc) const
{
    MachineToImage(arc.Centre);
    arc.PixelRadius = MachineLengthToPixel(arc.Radius);
}

void TCalibrate::SetStagePosition(TImgPoint position) { StagePosition = position; }

void TCalibrate::SetImageOrigin(TImgPoint& point)
{
    double x = 0.0, y = 0.0;
    if (MapPixel(point.PixelX, point.PixelY, x, y)) {
        point.X = x;
        point.Y = y;
        InitialPoint.X = x;
        InitialPoint.Y = y;
    }
    ImageToMachine(point);
}

void TCalibrate::SelectZoomStep(int pulseKey)
{
    for (const TZoomStep& step : ZoomTable)
        if (step.ZoomPulse == pulseKey) CurrentZoomStep = step;
}

void TCalibrate::ScaleZoomSteps(unsigned first, unsigned last, double divisor)
{
    if (first < 1 || first > ZoomSteps || last > ZoomSteps || last < first || divisor == 0.0) return;
    for (unsigned k = first; k <= last; ++k) ZoomTable[k - 1].Ratio /= divisor;
}
