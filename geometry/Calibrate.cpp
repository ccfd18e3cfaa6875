#include "geometry/Calibrate.h"

#include "geometry/RecordStream.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

// TCalibrate::MapPixel, for a calibration's model: a function of this file,
// so that the loops over many points take it inline.
[[gnu::always_inline]] inline bool MapWithModel(const TCalibrate& c, double u, double v, double& x, double& y)
{
    switch (c.Method) {
    case TCalibrate::MethodLinear: {
        const double* a = c.CoeffLinear.Data;
        x = a[0] * u + a[1] * v + a[2];
        y = a[3] * u + a[4] * v + a[5];
        return true;
    }
    case TCalibrate::MethodMatrix: {
        const double* m = c.CoeffLinearMatrix.Data;
        const double w = m[6] * u + m[7] * v + 1.0;
        if (w == 0.0) return false;
        x = (m[0] * u + m[1] * v + m[2]) / w;
        y = (m[3] * u + m[4] * v + m[5]) / w;
        return true;
    }
    case TCalibrate::MethodNonLinear: {
        const double* k = c.CoeffNonLinear.Data;
        const double uu = u * u, uv = u * v, vv = v * v;
        x = k[0] * uu + k[1] * uv + k[2] * vv + k[3] * u + k[4] * v + k[5];
        y = k[6] * uu + k[7] * uv + k[8] * vv + k[9] * u + k[10] * v + k[11];
        return true;
    }
    default:
        // No mapping is defined for any other model number.
        return false;
    }
}

}  // namespace

bool TCalibrate::MapPixel(double u, double v, double& x, double& y) const { return MapWithModel(*this, u, v, x, y); }

void TCalibrate::ImageToMachine(TImgPoint& point) const
{
    double u = point.PixelX;
    double v = point.PixelY;
    if (ZoomCorrectionApplies()) ApplyZoomCorrection(u, v);
    double x = 0.0, y = 0.0;
    if (!MapWithModel(*this, u, v, x, y)) return;
    point.X = x + (StagePosition.X - InitialPoint.X);
    point.Y = y + (StagePosition.Y - InitialPoint.Y);
}

void TCalibrate::PointsToMachine(PointVector& points) const
{
    // ImageToMachine point by point, with the zoom test and the stage
    // offset, which no point changes, taken once.
    const bool zoom = ZoomCorrectionApplies();
    const double offsetX = StagePosition.X - InitialPoint.X;
    const double offsetY = StagePosition.Y - InitialPoint.Y;
    for (TImgPoint& p : points) {
        double u = p.PixelX;
        double v = p.PixelY;
        if (zoom) ApplyZoomCorrection(u, v);
        double x = 0.0, y = 0.0;
        if (!MapWithModel(*this, u, v, x, y)) continue;
        p.X = x + offsetX;
        p.Y = y + offsetY;
    }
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

TCalibrate::TScaleHold::TScaleHold(const TCalibrate& calibrate)
    : calibrate_(calibrate), was_(calibrate.heldScale_.Held), value_(calibrate.heldScale_.Value)
{
    calibrate_.heldScale_.Value = calibrate_.WorkLengthScale();
    calibrate_.heldScale_.Held = true;
}

TCalibrate::TScaleHold::~TScaleHold()
{
    calibrate_.heldScale_.Held = was_;
    calibrate_.heldScale_.Value = value_;
}

double TCalibrate::LengthScale() const { return heldScale_.Held ? heldScale_.Value : WorkLengthScale(); }

double TCalibrate::WorkLengthScale() const
{
    // The machine distance of pixels (0, 0) and (100, 0), worked as
    // ImageToMachine and ImgPointDistance work it, without making points: the
    // overlay asks for it several times for every element of every frame.
    const auto toMachine = [this](double u, double v, double& x, double& y) {
        if (ZoomCorrectionApplies()) ApplyZoomCorrection(u, v);
        double mx = 0.0, my = 0.0;
        if (!MapPixel(u, v, mx, my)) return;
        x = mx + (StagePosition.X - InitialPoint.X);
        y = my + (StagePosition.Y - InitialPoint.Y);
    };
    double ox = 0.0, oy = 0.0, sx = 0.0, sy = 0.0;
    toMachine(0.0, 0.0, ox, oy);
    toMachine(100.0, 0.0, sx, sy);
    const double dx = ox - sx;
    const double dy = oy - sy;
    return std::sqrt(dx * dx + dy * dy);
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

// ---------------------------------------------------------------------------
// Fitting the mapping from reference pairs

namespace {

constexpr int SlotCalibrationSucceeded = 1077;  // "Calibration suceed"
constexpr int SlotCalibrationFailed = 1078;     // "Calibration fail"

constexpr size_t AffinePairsNeeded = 3;
constexpr size_t ProjectivePairsNeeded = 5;
constexpr size_t SecondOrderPairsNeeded = 6;

// Two lines through the lens-centre picks count as parallel when their cross
// product is at most this fraction of the product of their lengths.
constexpr double ParallelTolerance = 1e-9;

// One pair of a fit: the position it maps from and the position it must map to.
struct FitPair {
    double InX, InY, OutX, OutY;
};

std::vector<FitPair> PixelToMachinePairs(const PointVector& pairs)
{
    std::vector<FitPair> r;
    r.reserve(pairs.size());
    for (const TImgPoint& p : pairs) r.push_back({p.PixelX, p.PixelY, p.X, p.Y});
    return r;
}

std::vector<FitPair> MachineToPixelPairs(const PointVector& pairs)
{
    std::vector<FitPair> r;
    r.reserve(pairs.size());
    for (const TImgPoint& p : pairs) r.push_back({p.X, p.Y, p.PixelX, p.PixelY});
    return r;
}

// The fits solve for positions taken relative to their centre and divided by
// their spread (the RMS distance from the centre per coordinate), then turn
// the result back into coefficients of the raw positions. The least-squares
// solution is the same as that of the raw system, but the normal matrix stays
// of order one whether it is built from pixels up to 640 (squares near 4e5)
// or machine positions near 150 mm that vary by a few millimetres, so the
// inverse stays accurate and a singular system shows as such. One spread
// serves both coordinates: the projective fit's X and Y rows keep their
// relative weight that way.
struct Frame {
    double Cx = 0.0, Cy = 0.0;
    double Scale = 1.0;
};

Frame FrameOf(const std::vector<FitPair>& pairs, bool outputs)
{
    Frame f;
    const double n = static_cast<double>(pairs.size());
    for (const FitPair& p : pairs) {
        f.Cx += outputs ? p.OutX : p.InX;
        f.Cy += outputs ? p.OutY : p.InY;
    }
    f.Cx /= n;
    f.Cy /= n;
    double sum = 0.0;
    for (const FitPair& p : pairs) {
        const double dx = (outputs ? p.OutX : p.InX) - f.Cx;
        const double dy = (outputs ? p.OutY : p.InY) - f.Cy;
        sum += dx * dx + dy * dy;
    }
    const double scale = std::sqrt(sum / (2.0 * n));
    // All positions equal: nothing to scale (an input like that leaves the
    // normal matrix singular anyway).
    f.Scale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    return f;
}

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// x = (A^T A)^-1 A^T r; false when the normal matrix is singular (the inverse
// stopped) or the solution is not finite.
bool SolveNormalEquations(const Matrix& a, const Matrix& r, std::vector<double>& x)
{
    const Matrix at = a.Transpose();
    const Matrix inverse = (at * a).Inverse();
    if (inverse.InverseFailed()) return false;
    const Matrix solution = inverse * (at * r);
    x.assign(solution.Data, solution.Data + solution.Rows);
    return AllFinite(x);
}

// Affine (terms x, y, 1) or second-order (terms x^2, x y, y^2, x, y, 1) fit
// of the outputs: the X coefficients, then the Y coefficients.
bool FitPolynomial(const std::vector<FitPair>& pairs, bool secondOrder, std::vector<double>& coefficients)
{
    const Frame in = FrameOf(pairs, false);
    const Frame out = FrameOf(pairs, true);
    const int terms = secondOrder ? 6 : 3;
    const int n = static_cast<int>(pairs.size());
    Matrix a(2 * n, 2 * terms);
    Matrix r(2 * n, 1);
    for (int i = 0; i < n; ++i) {
        const FitPair& p = pairs[static_cast<size_t>(i)];
        const double x = (p.InX - in.Cx) / in.Scale;
        const double y = (p.InY - in.Cy) / in.Scale;
        const double second[6] = {x * x, x * y, y * y, x, y, 1.0};
        const double* t = secondOrder ? second : second + 3;
        for (int j = 0; j < terms; ++j) {
            a.RowPtr[2 * i][j] = t[j];
            a.RowPtr[2 * i + 1][terms + j] = t[j];
        }
        r.RowPtr[2 * i][0] = (p.OutX - out.Cx) / out.Scale;
        r.RowPtr[2 * i + 1][0] = (p.OutY - out.Cy) / out.Scale;
    }
    std::vector<double> q;
    if (!SolveNormalEquations(a, r, q)) return false;

    // out = c + t * Q((in - centre) / s), expanded in the raw input.
    const double cu = in.Cx, cv = in.Cy, s = in.Scale, t = out.Scale;
    const double k = t / (s * s), l = t / s;
    coefficients.clear();
    for (int half = 0; half < 2; ++half) {
        const double* h = q.data() + half * terms;
        double q0 = 0.0, q1 = 0.0, q2 = 0.0;
        if (secondOrder) {
            q0 = h[0];
            q1 = h[1];
            q2 = h[2];
            h += 3;
        }
        const double centre = half == 0 ? out.Cx : out.Cy;
        const double linU = -k * (2.0 * cu * q0 + cv * q1) + l * h[0];
        const double linV = -k * (cu * q1 + 2.0 * cv * q2) + l * h[1];
        const double constant =
            centre + k * (cu * cu * q0 + cu * cv * q1 + cv * cv * q2) - l * (cu * h[0] + cv * h[1]) + t * h[2];
        if (secondOrder) coefficients.insert(coefficients.end(), {k * q0, k * q1, k * q2});
        coefficients.insert(coefficients.end(), {linU, linV, constant});
    }
    return AllFinite(coefficients);
}

// Projective fit out = (m0 x + m1 y + m2, m3 x + m4 y + m5) / (m6 x + m7 y + 1)
// through its linear form; m0 ... m7.
bool FitHomography(const std::vector<FitPair>& pairs, std::vector<double>& m)
{
    const Frame in = FrameOf(pairs, false);
    const Frame out = FrameOf(pairs, true);
    const int n = static_cast<int>(pairs.size());
    Matrix a(2 * n, 8);
    Matrix r(2 * n, 1);
    for (int i = 0; i < n; ++i) {
        const FitPair& p = pairs[static_cast<size_t>(i)];
        const double x = (p.InX - in.Cx) / in.Scale;
        const double y = (p.InY - in.Cy) / in.Scale;
        const double ox = (p.OutX - out.Cx) / out.Scale;
        const double oy = (p.OutY - out.Cy) / out.Scale;
        double* rx = a.RowPtr[2 * i];
        double* ry = a.RowPtr[2 * i + 1];
        rx[0] = x;
        rx[1] = y;
        rx[2] = 1.0;
        rx[6] = -x * ox;
        rx[7] = -y * ox;
        ry[3] = x;
        ry[4] = y;
        ry[5] = 1.0;
        ry[6] = -x * oy;
        ry[7] = -y * oy;
        r.RowPtr[2 * i][0] = ox;
        r.RowPtr[2 * i + 1][0] = oy;
    }
    std::vector<double> p;
    if (!SolveNormalEquations(a, r, p)) return false;

    // The denominator in raw inputs is (p6 u + p7 v + s d) / (s d); its
    // constant term must be scaled back to 1, which a denominator of 0 at the
    // raw origin does not allow.
    const double cu = in.Cx, cv = in.Cy, s = in.Scale, t = out.Scale;
    const double d = 1.0 - (p[6] * cu + p[7] * cv) / s;
    if (d == 0.0) return false;
    const double sd = s * d;
    m = {(out.Cx * p[6] + t * p[0]) / sd,
         (out.Cx * p[7] + t * p[1]) / sd,
         (out.Cx * d + t * (p[2] - (p[0] * cu + p[1] * cv) / s)) / d,
         (out.Cy * p[6] + t * p[3]) / sd,
         (out.Cy * p[7] + t * p[4]) / sd,
         (out.Cy * d + t * (p[5] - (p[3] * cu + p[4] * cv) / s)) / d,
         p[6] / sd,
         p[7] / sd};
    return AllFinite(m);
}

void Assign(Matrix& vector, const std::vector<double>& values)
{
    for (size_t i = 0; i < values.size(); ++i) vector.Data[i] = values[i];
}

bool KnownMethod(BYTE method)
{
    return method == TCalibrate::MethodLinear || method == TCalibrate::MethodMatrix ||
           method == TCalibrate::MethodNonLinear;
}

}  // namespace

bool TCalibrate::FitAffine(const PointVector& pairs)
{
    if (pairs.size() < AffinePairsNeeded) return false;
    std::vector<double> a;
    if (!FitPolynomial(PixelToMachinePairs(pairs), false, a)) return false;
    Assign(CoeffLinear, a);
    InitialPoint.X = pairs.front().X;
    InitialPoint.Y = pairs.front().Y;
    return true;
}

bool TCalibrate::FitProjective(const PointVector& pairs)
{
    if (pairs.size() < ProjectivePairsNeeded) return false;
    std::vector<double> m, b;
    if (!FitHomography(PixelToMachinePairs(pairs), m) || !FitHomography(MachineToPixelPairs(pairs), b)) return false;
    Assign(CoeffLinearMatrix, m);
    Assign(InverCoeffLinearMatrix, b);
    InitialPoint.X = pairs.front().X;
    InitialPoint.Y = pairs.front().Y;
    return true;
}

bool TCalibrate::FitSecondOrder(const PointVector& pairs)
{
    if (pairs.size() < SecondOrderPairsNeeded) return false;
    std::vector<double> c, e;
    if (!FitPolynomial(PixelToMachinePairs(pairs), true, c) || !FitPolynomial(MachineToPixelPairs(pairs), true, e))
        return false;
    Assign(CoeffNonLinear, c);
    Assign(InverCoeffNonLinear, e);
    InitialPoint.X = pairs.front().X;
    InitialPoint.Y = pairs.front().Y;
    return true;
}

void TCalibrate::CalibrateFromPoints()
{
    if (!CalibrationPoints.empty()) {
        const double x0 = CalibrationPoints.front().X;
        const double y0 = CalibrationPoints.front().Y;
        for (size_t i = 1; i < CalibrationPoints.size(); ++i) {
            CalibrationPoints[i].X = 2.0 * x0 - CalibrationPoints[i].X;
            CalibrationPoints[i].Y = 2.0 * y0 - CalibrationPoints[i].Y;
        }
    }
    bool fitted = false;
    switch (Method) {
    case MethodLinear: fitted = FitAffine(CalibrationPoints); break;
    case MethodMatrix: fitted = FitProjective(CalibrationPoints); break;
    case MethodNonLinear: fitted = FitSecondOrder(CalibrationPoints); break;
    default: break;
    }
    const int slot = fitted ? SlotCalibrationSucceeded : SlotCalibrationFailed;
    Application->MessageBox(AnsiString(VmMessage->Slot(slot)), VmMessage->EditionCaption, MB_OK);
    CalibrationPoints.clear();
    if (fitted) Calibrating = false;
}

bool TCalibrate::LensCentreFromFourPoints()
{
    if (CenterCircles.size() != 4) return false;
    const double h0 = CenterCircles[0].PixelX, k0 = CenterCircles[0].PixelY;
    const double h1 = CenterCircles[1].PixelX, k1 = CenterCircles[1].PixelY;
    const double h2 = CenterCircles[2].PixelX, k2 = CenterCircles[2].PixelY;
    const double h3 = CenterCircles[3].PixelX, k3 = CenterCircles[3].PixelY;
    const double d = (k1 - k3) * (h0 - h2) - (k0 - k2) * (h1 - h3);
    // Parallel, or so nearly that the crossing is only rounding.
    const double lengths = std::hypot(h0 - h2, k0 - k2) * std::hypot(h1 - h3, k1 - k3);
    if (!(std::fabs(d) > ParallelTolerance * lengths)) return false;
    const double y = (h0 * k2 * (k1 - k3) - h2 * k0 * (k1 - k3) - h1 * k3 * (k0 - k2) + h3 * k1 * (k0 - k2)) / d;
    double x = 0.0;
    if (k0 != k2) x = ((y - k2) * h0 - (y - k0) * h2) / (k0 - k2);
    else if (k1 != k3) x = ((y - k3) * h1 - (y - k1) * h3) / (k1 - k3);
    else return false;
    LenCenter.PixelX = x;
    LenCenter.PixelY = y;
    return true;
}

// ---------------------------------------------------------------------------
// Stored coefficient sets

bool TCalibrate::StoreCoefficients(int index)
{
    if (index < 0 || index >= CoefficientSetCount) return false;
    TCalibrateCoeff& set = CoefficientSets[static_cast<size_t>(index)];
    set.CalibrateMethod = Method;
    switch (Method) {
    case MethodLinear: set.CoeffLinear = CoeffLinear; break;
    case MethodMatrix:
        set.CoeffLinearMatrix = CoeffLinearMatrix;
        set.InverCoeffLinearMatrix = InverCoeffLinearMatrix;
        break;
    case MethodNonLinear:
        set.CoeffNonLinear = CoeffNonLinear;
        set.InverCoeffNonLinear = InverCoeffNonLinear;
        break;
    default: break;
    }
    return true;
}

bool TCalibrate::RecallCoefficients(int index)
{
    if (index < 0 || index >= CoefficientSetCount) return false;
    const TCalibrateCoeff& set = CoefficientSets[static_cast<size_t>(index)];
    if (!KnownMethod(set.CalibrateMethod)) return false;
    Method = set.CalibrateMethod;
    switch (Method) {
    case MethodLinear: CoeffLinear = set.CoeffLinear; break;
    case MethodMatrix:
        CoeffLinearMatrix = set.CoeffLinearMatrix;
        InverCoeffLinearMatrix = set.InverCoeffLinearMatrix;
        break;
    default:
        CoeffNonLinear = set.CoeffNonLinear;
        InverCoeffNonLinear = set.InverCoeffNonLinear;
        break;
    }
    if (bLenCenter) {
        TImgPoint origin = LenCenter;
        SetImageOrigin(origin);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The calibration record and file

namespace {

// The vectors a model keeps in the record, in record order.
template <class Calibration>
auto RecordVectors(Calibration& c, BYTE method) -> std::vector<decltype(&c.CoeffLinear)>
{
    switch (method) {
    case TCalibrate::MethodLinear: return {&c.CoeffLinear};
    case TCalibrate::MethodMatrix: return {&c.CoeffLinearMatrix, &c.InverCoeffLinearMatrix};
    case TCalibrate::MethodNonLinear: return {&c.CoeffNonLinear, &c.InverCoeffNonLinear};
    default: return {};
    }
}

// One number of the record as printf's %.17g writes it in the C locale: 17
// significant digits always read back as the same double.
void WriteRecordNumber(std::ostream& out, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    out.write(text, result.ptr - text);
    out.put('\n');
}

bool ReadFiniteNumber(std::istream& in, double& value)
{
    double v = 0.0;
    if (!ReadRecordValue(in, v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

bool TCalibrate::WriteToStream(std::ostream& out) const
{
    if (!out || !KnownMethod(Method)) return false;
    const std::string model = std::to_string(static_cast<int>(Method));
    out.write(model.data(), static_cast<std::streamsize>(model.size()));
    out.put('\n');
    for (const Matrix* m : RecordVectors(*this, Method))
        for (int i = 0; i < m->Rows; ++i) WriteRecordNumber(out, m->Data[i]);
    WriteRecordNumber(out, InitialPoint.X);
    WriteRecordNumber(out, InitialPoint.Y);
    return static_cast<bool>(out);
}

bool TCalibrate::ReadFromStream(std::istream& in)
{
    if (!in) return false;
    int model = 0;
    if (!ReadRecordValue(in, model) || model < MethodLinear || model > MethodNonLinear) return false;
    // The whole record goes into copies first, so a damaged record changes
    // nothing.
    const std::vector<Matrix*> targets = RecordVectors(*this, static_cast<BYTE>(model));
    std::vector<Matrix> values;
    for (const Matrix* m : targets) {
        Matrix v(m->Rows, 1);
        for (int i = 0; i < v.Rows; ++i)
            if (!ReadFiniteNumber(in, v.Data[i])) return false;
        values.push_back(v);
    }
    double x = 0.0, y = 0.0;
    if (!ReadFiniteNumber(in, x) || !ReadFiniteNumber(in, y)) return false;
    for (size_t i = 0; i < targets.size(); ++i) *targets[i] = values[i];
    InitialPoint.X = x;
    InitialPoint.Y = y;
    return true;
}

bool TCalibrate::SaveToFile(const AnsiString& fileName) const
{
    std::ostringstream out;
    if (!WriteToStream(out)) return false;
    return WriteFileAtomically(ProgramFile(fileName), out.str());
}

bool TCalibrate::LoadFromFile(const AnsiString& fileName)
{
    // Read whole, as every file from outside: a pipe or a device at the path
    // is refused at once instead of blocking, and the size is bounded.
    std::string bytes;
    if (!ReadFileBytes(ProgramFile(fileName), bytes)) return false;
    std::istringstream in(std::move(bytes), std::ios::in | std::ios::binary);
    return ReadFromStream(in);
}
