/*
 * Interpolates a smooth curve through measured points and keeps it as a list of sampled points
 * that can be drawn, moved, saved and reloaded. BuildCurve drops repeated points,
 * InterpolateControlPoints turns the rest into chord-length knots and a small band system for the
 * control points, and ComputeCurvePoints samples the result into Curve. Those steps share the
 * members ControlPoints and Knots, so the interpolation has to succeed before sampling. New
 * samples carry machine coordinates only; their pixel positions must be computed before drawing.
 * Interactive input collects picks in the document, builds the curve on this object and appends a
 * copy of it to the elements.
 */
#include "geometry/BSpline.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/PointArray.h"
#include "geometry/PointBounds.h"
#include "geometry/PointListRecord.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <ostream>

namespace {

constexpr int SlotCaption = 585;        // "BSpline Curve"
constexpr int SlotSamePoint = 444;      // "Same Input Point!!"
constexpr int SlotOrderNumber = 586;    // " Order Number"
constexpr int SlotSmoothDegree = 587;   // " Smooth Degree"
constexpr int GridRowCount = 3;
constexpr int TreeImageIndex = 6;
constexpr TColor CurveColor = RGB(0, 255, 255);
// A knot span this short or shorter counts as empty in the basis recursion.
constexpr double EmptySpan = 1e-6;
// A pivot this small means the interpolation system has no solution.
constexpr double SingularPivot = 1e-12;

// One quotient of the basis recursion. Repeated knots make the span 0, and the recursion counts
// such a term as 0 instead of dividing by it.
double Term(double numerator, double span)
{
    return std::fabs(span) <= EmptySpan ? 0.0 : numerator / span;
}

// The index k of the half-open knot span [Uk, Uk+1) that holds t; -1 when t
// lies before the first or from the last knot on (or is NaN).
int FindSpan(const std::vector<double>& knots, double t)
{
    // The first knot greater than t closes the span, so the one before it opens it, also among
    // repeats. For knots 0 0 0 0 5 10 10 10 10, t = 0 gives 3, t = 5 gives 4, and t = 10 finds no
    // greater knot and gives -1. The knots must be sorted.
    const auto above = std::upper_bound(knots.begin(), knots.end(), t);
    if (above == knots.begin() || above == knots.end()) return -1;
    return static_cast<int>(above - knots.begin()) - 1;
}

// The basis functions N(k-p) ... N(k) of degree p at t, the only ones that
// are not 0 in the span k holding t, into values[0 .. p]; the same numbers
// the full recursion gives for them. -1 and all 0 when t lies in no span.
int LocalBasisInSpan(const std::vector<double>& knots, double t, int p, int k, std::vector<double>& values);

int LocalBasis(const std::vector<double>& knots, double t, int p, std::vector<double>& values)
{
    // One slot more than the p + 1 functions: the last stays 0 and stands for the neighbour
    // N(k+1), which the recursion reads at i = p.
    values.assign(static_cast<size_t>(p) + 2, 0.0);
    const int k = FindSpan(knots, t);
    if (k < 0) return -1;
    return LocalBasisInSpan(knots, t, p, k, values);
}

// The same for the span k given by the caller (values already sized p + 2),
// so that t may stand at the closing end of that span.
int LocalBasisInSpan(const std::vector<double>& knots, double t, int p, int k, std::vector<double>& values)
{
    // Raises the degree in place, from N(k, 0) = 1 up to p. The caller must have set the other
    // values to 0, since only values[p] is initialised here. For knots 0 0 0 0 5 10 10 10 10, t =
    // 5, k = 4 and p = 3 the values go from 0 0 0 1 over 0 0 1 0 and 0 0.5 0.5 0 to 0.25 0.5 0.25
    // 0.
    const int m = static_cast<int>(knots.size()) - 1;
    values[static_cast<size_t>(p)] = 1.0;  // N(k, 0)
    // The inner loop must run upwards: entry i needs entry i + 1 still at degree d - 1, and that
    // one is overwritten only in the next pass.
    for (int d = 1; d <= p; ++d)
        for (int i = 0; i <= p; ++i) {
            const int j = k - p + i;
            double& n = values[static_cast<size_t>(i)];
            // Functions whose knots would reach outside the vector do not exist and count as 0;
            // this also keeps the index j + d + 1 at m or below.
            if (j < 0 || j > m - d - 1) {
                n = 0.0;
                continue;
            }
            const double left = Term(t - knots[j], knots[j + d] - knots[j]) * n;
            const double right =
                Term(knots[j + d + 1] - t, knots[j + d + 1] - knots[j + 1]) * values[static_cast<size_t>(i) + 1];
            n = left + right;
        }
    return k;
}

// Gaussian elimination with row pivoting on a band matrix of kl sub- and ku
// super-diagonals, for two right-hand sides at once. Row r keeps the columns
// r - kl to r + ku + kl (room for the fill of the pivoting).
class TBandSystem {
public:
    static constexpr int Lower = 1;
    static constexpr int Upper = 2;
    // Five entries for one sub- and two super-diagonals: a row swapped up by pivoting brings along
    // one more column on the right.
    static constexpr int Width = 2 * Lower + Upper + 1;

    explicit TBandSystem(int n) : n_(n), rows_(static_cast<size_t>(n)), rhs_(static_cast<size_t>(n)) {}

    // The column must lie within row - Lower to row + Upper; At does no range check, so the caller
    // has to test it.
    void Set(int row, int col, double value) { At(row, col) = value; }
    void SetRhs(int row, double x, double y) { rhs_[static_cast<size_t>(row)] = {x, y}; }

    // Works on the stored matrix and right-hand sides directly, so a system can be solved once
    // only. False when no usable pivot is left; solution is then untouched.
    bool Solve(std::vector<std::array<double, 2>>& solution)
    {
        for (int k = 0; k < n_; ++k) {
            const int last = std::min(k + Lower, n_ - 1);
            int pivot = k;
            for (int r = k + 1; r <= last; ++r)
                if (std::fabs(At(r, k)) > std::fabs(At(pivot, k))) pivot = r;
            // Written as a negation so that a NaN pivot is refused as well.
            if (!(std::fabs(At(pivot, k)) > SingularPivot)) return false;
            // After a swap, row k may reach column k + 3, so elimination and back substitution
            // both run to Lower + Upper past the diagonal.
            const int lastCol = std::min(k + Lower + Upper, n_ - 1);
            if (pivot != k) {
                for (int c = k; c <= lastCol; ++c) std::swap(At(k, c), At(pivot, c));
                std::swap(rhs_[static_cast<size_t>(k)], rhs_[static_cast<size_t>(pivot)]);
            }
            for (int r = k + 1; r <= last; ++r) {
                const double f = At(r, k) / At(k, k);
                if (f == 0.0) continue;
                for (int c = k; c <= lastCol; ++c) At(r, c) -= f * At(k, c);
                for (int q = 0; q < 2; ++q) rhs_[static_cast<size_t>(r)][q] -= f * rhs_[static_cast<size_t>(k)][q];
            }
        }
        solution.assign(static_cast<size_t>(n_), {0.0, 0.0});
        // Back substitution from the last row up, as each unknown needs those to its right; x and
        // y share the matrix and differ only in the right-hand side.
        for (int r = n_ - 1; r >= 0; --r) {
            const int lastCol = std::min(r + Lower + Upper, n_ - 1);
            for (int q = 0; q < 2; ++q) {
                double s = rhs_[static_cast<size_t>(r)][q];
                for (int c = r + 1; c <= lastCol; ++c) s -= At(r, c) * solution[static_cast<size_t>(c)][q];
                solution[static_cast<size_t>(r)][q] = s / At(r, r);
            }
        }
        return true;
    }

private:
    // Column row - 1 is stored at index 0, the diagonal at 1 and column row + 3 at 4.
    double& At(int row, int col) { return rows_[static_cast<size_t>(row)][static_cast<size_t>(col - row + Lower)]; }

    int n_;
    std::vector<std::array<double, Width>> rows_{};
    std::vector<std::array<double, 2>> rhs_;
};

}  // namespace

// The smooth degree starts at its upper limit, the largest value ReadFromStream accepts.
TBSpline::TBSpline() : PointCount(0), SmoothDegree(MaxSmoothDegree), TypeName("BSpline") {}

// Delegates first, so that the assignment works on an initialised, empty object.
TBSpline::TBSpline(const TBSpline& other) : TBSpline()
{
    *this = other;
}

// Copies the geometry, both bounds, the smooth degree and Checked. Number, the pen, the label box
// and the pick state are not assigned and stay the target's own.
TBSpline& TBSpline::operator=(const TBSpline& other)
{
    if (&other == this) return *this;
    TypeName = "BSpline";
    AssignPointArray(Points, PointCount, other.Points.get(), other.PointCount);
    Curve = other.Curve;
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    SmoothDegree = other.SmoothDegree;
    Checked = other.Checked;
    ControlPoints = other.ControlPoints;
    Knots = other.Knots;
    return *this;
}

void TBSpline::SetCount(int n)
{
    ResizePointArray(Points, PointCount, n);
}

// Takes over the finished curve samples without interpolating; ControlPoints and Knots are not
// changed.
void TBSpline::SetFromImgBSpline(const TImgBSpline& spline)
{
    SetCount(static_cast<int>(spline.DefiningPoints.size()));
    for (int i = 0; i < PointCount; ++i) Points[i].SetFromImgPoint(spline.DefiningPoints[static_cast<size_t>(i)]);
    Curve.clear();
    for (const TImgPoint& q : spline.CurvePoints) {
        TPoint2D p;
        p.SetFromImgPoint(q);
        Curve.push_back(p);
    }
}

void TBSpline::CopyToImgBSpline(TImgBSpline& spline, bool usePartSystem) const
{
    spline.DefiningPoints.clear();
    for (int i = 0; i < PointCount; ++i) {
        TImgPoint q;
        Points[i].CopyToImgPoint(q, usePartSystem);
        spline.DefiningPoints.push_back(q);
    }
    spline.CurvePoints.clear();
    for (const TPoint2D& p : Curve) {
        TImgPoint q;
        p.CopyToImgPoint(q, usePartSystem);
        spline.CurvePoints.push_back(q);
    }
}

// Each parameter is the running sum of distances, so it never decreases and the first is 0.
// Distances of 5 and 6 between three points give 0, 5, 11.
std::vector<double> TBSpline::ChordLengthParameters(const PointVector& data)
{
    std::vector<double> u;
    u.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i)
        u.push_back(i == 0 ? 0.0 : u.back() + ImgPointDistance(data[i], data[i - 1]));
    return u;
}

// A clamped knot vector: degree + 1 zeros, the inner parameters, then degree + 1 times the last
// one. Parameters 0, 5, 11 with degree 3 give 0 0 0 0 5 11 11 11 11. The leading zeros rely on the
// first parameter being 0.
std::vector<double> TBSpline::BuildKnotVector(const std::vector<double>& parameters, int degree)
{
    std::vector<double> knots;
    if (parameters.empty() || degree < 0) return knots;
    const size_t n = parameters.size();
    knots.assign(static_cast<size_t>(degree) + 1, 0.0);
    // Compares i + 1 with n rather than i with n - 2, which would wrap round for a single unsigned
    // parameter count of 1.
    for (size_t i = 1; i + 1 < n; ++i) knots.push_back(parameters[i]);
    knots.insert(knots.end(), static_cast<size_t>(degree) + 1, parameters.back());
    return knots;
}

// Returns one value per control point, all 0 where t lies in no span, which includes the last
// knot. With knots 0 0 0 0 5 10 10 10 10, degree 3 and t = 5 the result is 0, 0.25, 0.5, 0.25, 0.
std::vector<double> TBSpline::BasisFunctions(double t, const std::vector<double>& knots, int degree)
{
    const int m = static_cast<int>(knots.size()) - 1;
    if (degree < 0 || m - degree <= 0) return {};
    std::vector<double> basis(static_cast<size_t>(m - degree), 0.0);
    // The span search is a binary search and gives no meaningful index on unsorted knots.
    if (!std::is_sorted(knots.begin(), knots.end())) return basis;
    std::vector<double> local;
    const int k = LocalBasis(knots, t, degree, local);
    if (k < 0) return basis;
    for (int i = 0; i <= degree; ++i) {
        const int j = k - degree + i;
        if (j >= 0 && j < m - degree) basis[static_cast<size_t>(j)] = local[static_cast<size_t>(i)];
    }
    return basis;
}

// Solves for n + 2 control points from n data points. Both outputs are cleared first, so a failure
// leaves them empty, and data must not be the same vector as controlPoints. For points at X 0, 5,
// 10 with parameters 0, 5, 10 the middle row reads 0.25 P1 + 0.5 P2 + 0.25 P3 = 5; with P0 = P1 =
// 0 and P3 = P4 = 10 this gives P2 = 5.
bool TBSpline::InterpolateControlPoints(const PointVector& data, PointVector& controlPoints, int degree)
{
    controlPoints.clear();
    Knots.clear();
    const int n = static_cast<int>(data.size());
    if (n < 2 || degree != Degree) return false;
    const std::vector<double> u = ChordLengthParameters(data);
    std::vector<double> knots = BuildKnotVector(u, degree);

    // Unknowns P0 ... Pn+1. Rows in band order: P0 = D0; P1 - P0 = 0 (zero
    // start derivative); the curve at each inner parameter ui = Di; Pn+1 - Pn
    // = 0 (zero end derivative); Pn+1 = Dn-1. Row r then holds columns r - 1
    // to r + 2 only.
    const int size = n + 2;
    TBandSystem system(size);
    system.Set(0, 0, 1.0);
    system.SetRhs(0, data[0].X, data[0].Y);
    system.Set(1, 0, -1.0);
    system.Set(1, 1, 1.0);
    system.SetRhs(1, 0.0, 0.0);
    std::vector<double> basis;
    for (int i = 1; i <= n - 2; ++i) {
        const int row = i + 1;
        // With distinct parameters, inner parameter i is knot i + 3, so k is i + 3 and the columns
        // run from i to i + 3, which is row - 1 to row + 2.
        const int k = LocalBasis(knots, u[static_cast<size_t>(i)], degree, basis);
        if (k < 0) return false;
        for (int q = 0; q <= degree; ++q) {
            const int col = k - degree + q;
            const double value = basis[static_cast<size_t>(q)];
            // Zeros are passed over before the band test, so a vanishing function outside the band
            // does not refuse the fit.
            if (value == 0.0) continue;
            // Keeps Set inside the stored band, as repeated parameters can move the span further
            // on.
            if (col < row - TBandSystem::Lower || col > row + TBandSystem::Upper) return false;
            system.Set(row, col, value);
        }
        system.SetRhs(row, data[static_cast<size_t>(i)].X, data[static_cast<size_t>(i)].Y);
    }
    system.Set(n, n, -1.0);
    system.Set(n, n + 1, 1.0);
    system.SetRhs(n, 0.0, 0.0);
    system.Set(n + 1, n + 1, 1.0);
    system.SetRhs(n + 1, data.back().X, data.back().Y);

    std::vector<std::array<double, 2>> solution;
    if (!system.Solve(solution)) return false;
    controlPoints.resize(static_cast<size_t>(size));
    for (int j = 0; j < size; ++j) {
        controlPoints[static_cast<size_t>(j)].X = solution[static_cast<size_t>(j)][0];
        controlPoints[static_cast<size_t>(j)].Y = solution[static_cast<size_t>(j)][1];
    }
    // Stored only after the solve succeeded, so Knots and the control points belong together.
    Knots = std::move(knots);
    return true;
}

// Starts from an empty curve, and the curve stays empty when fewer than two distinct points remain
// or the system has no solution. The samples get X and Y only; callers have to compute the pixel
// positions.
void TBSpline::BuildCurve()
{
    Curve.clear();
    PointVector work;
    work.reserve(static_cast<size_t>(PointCount));
    for (int i = 0; i < PointCount; ++i) {
        TImgPoint q(Points[i].PixelX, Points[i].PixelY);
        q.X = Points[i].X;
        q.Y = Points[i].Y;
        // A repeat gives two equal parameters and no solution; the curve
        // through the distinct points is the same.
        if (!work.empty() && ImgPointDistance(q, work.back()) <= SamePointDistance) continue;
        work.push_back(q);
    }
    if (!InterpolateControlPoints(work, ControlPoints, Degree)) return;
    ComputeCurvePoints(ControlPoints, Degree);
}

// Appends to Curve without clearing it, and returns without a change when the sizes or knots do
// not fit: 5 control points of degree 3 need 9 knots. Samples start at parameter 0 in steps of
// last / SmoothDegree; a last knot of 10 and 4 steps give 0, 2.5, 5 and 7.5. The last knot itself
// lies in no half-open span and is not sampled.
void TBSpline::ComputeCurvePoints(const PointVector& controlPoints, int degree)
{
    const size_t c = controlPoints.size();
    if (degree < 0 || c < static_cast<size_t>(degree) + 1 || Knots.size() != c + static_cast<size_t>(degree) + 1)
        return;
    for (double k : Knots)
        if (!std::isfinite(k)) return;
    if (!std::is_sorted(Knots.begin(), Knots.end())) return;
    const double last = Knots.back();
    // A smooth degree of 0 is valid in a record, so at least one step is taken to avoid dividing
    // by 0.
    const int steps = std::max(1, SmoothDegree);
    const double h = last / steps;
    if (!(h > 0.0)) return;
    std::vector<double> basis;
    int samples = 0;
    // The accumulated parameter may end just below the last knot, which
    // gives one sample more; never more than that.
    for (double t = 0.0; t < last && samples <= steps; t += h, ++samples) {
        const int k = LocalBasis(Knots, t, degree, basis);
        double x = 0.0;
        double y = 0.0;
        if (k >= 0)
            for (int i = 0; i <= degree; ++i) {
                const int j = k - degree + i;
                if (j < 0 || static_cast<size_t>(j) >= c) continue;
                x += basis[static_cast<size_t>(i)] * controlPoints[static_cast<size_t>(j)].X;
                y += basis[static_cast<size_t>(i)] * controlPoints[static_cast<size_t>(j)].Y;
            }
        TPoint2D p;
        p.X = x;
        p.Y = y;
        Curve.push_back(p);
    }
}

// Samples a curve with any valid knot vector, optionally rational, and appends to Curve. Unlike
// ComputeCurvePoints it starts at the domain's own first knot and includes its end, giving up to
// SmoothDegree + 1 points. Empty weights count as 1 each; otherwise there must be one finite,
// positive weight per control point.
void TBSpline::ComputeCurvePointsOverDomain(const PointVector& controlPoints, const std::vector<double>& weights,
                                            int degree)
{
    const size_t c = controlPoints.size();
    if (degree < 1 || degree > MaxDegree || c < static_cast<size_t>(degree) + 1 ||
        Knots.size() != c + static_cast<size_t>(degree) + 1)
        return;
    if (!weights.empty() && weights.size() != c) return;
    for (double k : Knots)
        if (!std::isfinite(k)) return;
    for (double w : weights)
        if (!(std::isfinite(w) && w > 0.0)) return;
    if (!std::is_sorted(Knots.begin(), Knots.end())) return;
    // The domain runs from knot number degree to knot number c; for knots 0 0 0 1 2 2 2, degree 2
    // and 4 control points it is 0 to 2.
    const double low = Knots[static_cast<size_t>(degree)];
    const double high = Knots[c];
    if (!(high > low)) return;
    const int steps = std::max(1, SmoothDegree);
    std::vector<double> basis(static_cast<size_t>(degree) + 2, 0.0);
    for (int i = 0; i <= steps; ++i) {
        // The last sample takes high itself, so rounding cannot put it beside the domain's end.
        const double t = i == steps ? high : low + (high - low) * i / steps;
        // The span [Uk, Uk+1) holding t within the domain; the domain's end
        // belongs to the last span that is not empty.
        int k = static_cast<int>(std::upper_bound(Knots.begin(), Knots.begin() + static_cast<long>(c), t) -
                                 Knots.begin()) - 1;
        // The clamp keeps k - degree + q within the control points, so the sum below needs no
        // index test. For knots 0 0 0 2 2 2 2, degree 2, c = 4 and t = 2 the search gives k = 3,
        // an empty span, and the loop steps back to k = 2, the span from 0 to 2.
        k = std::clamp(k, degree, static_cast<int>(c) - 1);
        while (k > degree && !(Knots[static_cast<size_t>(k) + 1] > Knots[static_cast<size_t>(k)])) --k;
        // LocalBasisInSpan expects zeros and sets only the last starting value, so the previous
        // sample's numbers must go.
        std::fill(basis.begin(), basis.end(), 0.0);
        LocalBasisInSpan(Knots, t, degree, k, basis);
        double x = 0.0;
        double y = 0.0;
        double sum = 0.0;
        for (int q = 0; q <= degree; ++q) {
            const size_t j = static_cast<size_t>(k - degree + q);
            const double w = weights.empty() ? 1.0 : weights[j];
            const double n = basis[static_cast<size_t>(q)] * w;
            x += n * controlPoints[j].X;
            y += n * controlPoints[j].Y;
            sum += n;
        }
        // A sum of 0 or NaN cannot be divided by; that sample is left out.
        if (!(std::fabs(sum) > 0.0)) continue;
        TPoint2D p;
        p.X = x / sum;
        p.Y = y / sum;
        Curve.push_back(p);
    }
}

// Brings the samples' pixel positions up to date from their machine coordinates; the bounds taken
// afterwards come from the defining points.
void TBSpline::RefreshCurve(const TGrid& grid)
{
    for (TPoint2D& p : Curve) {
        p.WorldToPixel(grid);
        p.Refresh(grid);
    }
    UpdateWorldBounds();
}

// Visits curve samples and defining points alike. A B-spline follows a shift, turn or uniform
// scaling of its points, so changing the samples directly saves interpolating again.
// ControlPoints, Knots and both bounds are not touched.
template <class F>
void TBSpline::ForEachPoint(F f)
{
    for (TPoint2D& p : Curve) f(p);
    ForEachArrayPoint(Points.get(), PointCount, f);
}

void TBSpline::SetPen(TCanvas* canvas, TColor color, int width) const
{
    SetOutlinePen(canvas, PenStyle, color, width);
}

void TBSpline::DrawCurve(TCanvas* canvas) const
{
    if (Curve.size() < 2) return;
    canvas->MoveTo(Curve.front().PixelX, Curve.front().PixelY);
    for (const TPoint2D& p : Curve) canvas->LineTo(p.PixelX, p.PixelY);
}

void TBSpline::Draw(TCanvas* canvas)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    canvas->Pen()->SetStyle(PenStyle);
    canvas->Pen()->SetWidth(PenWidth);
    canvas->Brush()->SetStyle(bsClear);
    // The defining points are drawn before the view test, which holds back only the curve.
    for (int i = 0; i < PointCount; ++i) Points[i].Draw(canvas);
    if (!IsInView()) return;
    // The curve keeps the width and style the points' drawing left.
    canvas->Pen()->SetColor(CurveColor);
    DrawCurve(canvas);
}

// Draws the curve alone, without its points and without a view test; the second canvas is ignored.
void TBSpline::DrawOnBoth(TCanvas* viewCanvas, TCanvas*)
{
    if (!viewCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(viewCanvas, CurveColor, PenWidth);
    DrawCurve(viewCanvas);
}

void TBSpline::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, color, width);
    for (int i = 0; i < PointCount; ++i) Points[i].DrawWithPen(canvas, color, width);
    if (!IsInView()) return;
    // The points have drawn on the same canvas since SetPen, so the colour is set again for the
    // curve.
    canvas->Pen()->SetColor(color);
    DrawCurve(canvas);
}

std::unique_ptr<TElement> TBSpline::CreateNew() const
{
    return std::make_unique<TBSpline>();
}

// Handles one click; PickCount already includes it. With three points wanted, counts 1 and 2 store
// the pick and return false, and count 3 builds the curve, appends a copy to the document and
// returns true.
bool TBSpline::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    const int wanted = PointsToPick;
    std::vector<TPoint2D>& picked = document.PickedPoints;
    // No picks wanted: the input ends without a curve.
    if (wanted < 1) {
        picked.clear();
        PickCount = 0;
        return false;
    }
    if (PickCount > wanted) PickCount = wanted;
    TImgPoint imagePoint;
    TPoint2D clicked(x, y, clRed);
    PointPixelToMachine(imagePoint, clicked, calibration);
    // A pick on the previous pick's position would give two equal curve
    // parameters: it is refused and the same pick is asked for again.
    if (PickCount >= 2 && !picked.empty() && IsSamePosition(clicked, picked.back())) {
        // Taking the refused click out of the count gives the next one the same number.
        PickCount -= 1;
        ShowMessageText(VmMessage->Slot(SlotSamePoint));
        return false;
    }
    if (PickCount != wanted) {
        if (PickCount >= 1) picked.push_back(clicked);
        document.RedrawUnlessSuspended();
        return false;
    }
    // A full document takes no curve: the input ends without one.
    if (document.RefusesNewElement()) {
        picked.clear();
        PickCount = 0;
        return false;
    }

    picked.push_back(clicked);
    const int taken = TakePickedPoints(picked, wanted, Points, PointCount, imagePoint, calibration);
    for (int i = 0; i < taken; ++i) {
        TImgPoint defining(Points[i].PixelX, Points[i].PixelY);
        defining.X = Points[i].X;
        defining.Y = Points[i].Y;
        document.ImgBSpline.DefiningPoints.push_back(defining);
    }
    BuildCurve();
    // BuildCurve leaves the samples without pixel positions, so they are converted before the
    // refresh and the drawing.
    for (TPoint2D& p : Curve) PointMachineToPixel(imagePoint, p, calibration);
    Refresh(document.Grid);

    // The document gets its own object, while this one remains the input tool for the next curve.
    std::unique_ptr<TElement> made = CreateNew();
    auto* spline = dynamic_cast<TBSpline*>(made.get());
    if (!spline) return false;
    *spline = *this;
    // Only the copy is converted; the points held here keep their unit.
    if (document.InchFlag) spline->ToInch();
    spline->Refresh(document.Grid);
    spline->UpdateWorldBounds();
    spline->UpdatePixelBounds();
    spline->Draw(document.InspectImage ? document.InspectImage->Canvas() : nullptr);
    document.Elements.push_back(std::move(made));

    picked.clear();
    PickCount = 0;
    Curve.clear();
    document.DrawNewestOnBackImage();
    document.AddNodeForNewest();
    document.RedrawUnlessSuspended();
    return true;
}

// The defining points go from pixel to machine coordinates, the curve samples the other way round.
// The curve is not interpolated again here.
void TBSpline::PixelToWorld(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].PixelToWorld(grid);
    RefreshCurve(grid);
}

void TBSpline::WorldToPixel(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].WorldToPixel(grid);
    for (TPoint2D& p : Curve) p.WorldToPixel(grid);
    // Has to follow the conversion, as the box is taken from the new pixel positions.
    UpdatePixelBounds();
}

void TBSpline::ToInch()
{
    ForEachPoint([](TPoint2D& p) { p.ToInch(); });
}

void TBSpline::ToMillimetre()
{
    ForEachPoint([](TPoint2D& p) { p.ToMillimetre(); });
}

// Each list is preceded by its count, and ReadFromStream relies on exactly this order.
void TBSpline::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    WriteRecordValue(out, PointCount);
    WriteRecordValue(out, SmoothDegree);
    for (int i = 0; i < PointCount; ++i) Points[i].WriteToStream(out);
    WriteRecordValue(out, static_cast<int>(Curve.size()));
    for (const TPoint2D& p : Curve) p.WriteToStream(out);
    WriteRecordValue(out, static_cast<int>(ControlPoints.size()));
    for (const TImgPoint& q : ControlPoints) q.WriteToStream(out);
    WriteRecordValue(out, static_cast<int>(Knots.size()));
    // The knots share one line, each followed by a blank, and the step
    // number ends that line.
    UseClassicNumbers(out);
    // Number follows on the same line: knots ending in 11 11 and Number 7 end the line with "11 11
    // 7".
    for (double k : Knots) out << k << ' ';
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TBSpline::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the B-spline as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    int count = 0;
    int smooth = 0;
    if (!ReadRecordCount(in, count) || !ReadRecordValue(in, smooth)) return;
    if (smooth < 0 || smooth > MaxSmoothDegree) {
        // Marks the stream as failed, so the caller can tell a refused value from a record that
        // was read.
        in.setstate(std::ios::failbit);
        return;
    }
    std::vector<TPoint2D> points;
    if (!ReadPointRecords(in, count, points)) return;
    int curveCount = 0;
    std::vector<TPoint2D> curve;
    if (!ReadRecordCount(in, curveCount) || !ReadPointRecords(in, curveCount, curve)) return;
    int controlCount = 0;
    PointVector controls;
    if (!ReadRecordCount(in, controlCount) || !ReadImgPointRecords(in, controlCount, controls)) return;
    int knotCount = 0;
    if (!ReadRecordCount(in, knotCount)) return;
    std::vector<double> knots;
    // The reservation is capped, so a damaged count cannot demand a huge block before any knot is
    // read; longer lists simply grow.
    knots.reserve(static_cast<size_t>(std::min(knotCount, 4096)));
    for (int i = 0; i < knotCount; ++i) {
        double k = 0.0;
        if (!ReadRecordValue(in, k)) return;
        knots.push_back(k);
    }
    int number = 0;
    bool checked = false;
    ReadRecordValue(in, number);
    ReadRecordFlag(in, checked);
    // Covers both reads above, whose own results are not looked at; from here on the members are
    // replaced.
    if (!in) return;

    AssignPointArray(Points, PointCount, points.data(), count);
    SmoothDegree = smooth;
    Curve = std::move(curve);
    ControlPoints = std::move(controls);
    Knots = std::move(knots);
    Number = number;
    Checked = checked;
}

void TBSpline::DrawLabel(TCanvas* canvas, int index)
{
    // A single point defines no curve, so it gets no label either.
    if (PointCount <= 1) return;
    DrawFirstPointLabel(Points.get(), PointCount, canvas, index, LabelRect);
}

void TBSpline::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                           int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

void TBSpline::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    stringGrid->SetCell(0, 1, VmMessage->Slot(SlotOrderNumber));
    // The order of a spline is its degree plus one.
    stringGrid->SetCell(1, 1, FormatFloat("0", Degree + 1));
    stringGrid->SetCell(0, 2, VmMessage->Slot(SlotSmoothDegree));
    stringGrid->SetCell(1, 2, FormatFloat("0", SmoothDegree) + "%");
}

void TBSpline::MachineToLocal(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].MachineToLocal(grid);
    for (TPoint2D& p : Curve) p.MachineToLocal(grid);
}

// Only the defining points can be hit, not the curve between them.
bool TBSpline::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    return HitArrayPoint(Points.get(), PointCount, probe, hit, 0);
}

// The box encloses the defining points, not the curve samples; the same holds for the pixel box.
void TBSpline::UpdateWorldBounds()
{
    WorldBoundsOf(Points.get(), Points.get() + PointCount, WorldBounds);
}

void TBSpline::UpdatePixelBounds()
{
    PixelBoundsOf(Points.get(), Points.get() + PointCount, PixelBounds);
}

void TBSpline::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    for (int i = 0; i < PointCount; ++i) Points[i].Refresh(grid);
    for (TPoint2D& p : Curve) p.Refresh(grid);
    // WorldToPixel has already set this box, but the points' own Refresh has run since, so it is
    // taken again.
    UpdatePixelBounds();
}

void TBSpline::NumberPoints()
{
    NumberArrayPoints(Points.get(), PointCount, 0);
}

void TBSpline::LocalToMachine(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.LocalToMachine(grid); });
}

void TBSpline::Translate(double dx, double dy)
{
    ForEachPoint([dx, dy](TPoint2D& p) { p.Translate(dx, dy); });
}

void TBSpline::Rotate(double angle)
{
    ForEachPoint([angle](TPoint2D& p) { p.Rotate(angle); });
}

void TBSpline::RotateInGrid(const TGrid& grid, double angle)
{
    ForEachPoint([&grid, angle](TPoint2D& p) { p.RotateInGrid(grid, angle); });
}
