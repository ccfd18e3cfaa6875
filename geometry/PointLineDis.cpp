/*
 * Drops a perpendicular from a point onto a line and uses the foot for two purposes: as the end of
 * a distance line that can be appended to the document, and as the measure of whether a point lies
 * on a line. Compute sets only the ends, so UpdateLength must follow before Length is read.
 */
#include "geometry/PointLineDis.h"

#include "geometry/DocumentServices.h"

#include <cmath>

namespace {

// Ends closer than this in X (Y) make a line vertical (horizontal).
constexpr double AxisEps = 1e-13;
// In the unit of the coordinates; a distance of exactly this value still counts as on the line.
constexpr double OnLineDistance = 5e-5;

}  // namespace

TPointLineDis::TPointLineDis() : PickFlags{} {}

// Treats the line as endless, so the foot may lie beyond Start or End. Coinciding ends give no
// direction, and the point itself is returned.
void FootOnLine(const TPoint2D& point, const TLine& line, double& x, double& y)
{
    const TPoint2D& a = line.Start;
    const TPoint2D& b = line.End;
    const double adx = std::fabs(a.X - b.X);
    const double ady = std::fabs(a.Y - b.Y);
    if (adx <= AxisEps && ady <= AxisEps) {
        x = point.X;
        y = point.Y;
        return;
    }
    if (adx <= AxisEps) {
        x = a.X;
        y = point.Y;
        return;
    }
    if (ady <= AxisEps) {
        x = point.X;
        y = a.Y;
        return;
    }
    bool solved = false;
    const Matrix line1 = line.SlopeIntercept(&solved);
    const double k = line1.RowPtr[0][0];
    if (solved && k != 0.0 && std::isfinite(k)) {
        Matrix perpendicular(2, 1);
        const double kp = -(1.0 / k);
        perpendicular.RowPtr[0][0] = kp;
        // For the line from (0, 0) to (2, 2) and the point (2, 0), k is 1, the perpendicular has
        // slope -1 and intercept 2, and the foot is (1, 1).
        perpendicular.RowPtr[1][0] = point.Y - kp * point.X;
        const Matrix foot = IntersectSlopeIntercept(line1, perpendicular, &solved);
        if (solved && std::isfinite(foot.RowPtr[0][0]) && std::isfinite(foot.RowPtr[1][0])) {
            x = foot.RowPtr[0][0];
            y = foot.RowPtr[1][0];
            return;
        }
    }
    // A line so close to vertical that its slope form cannot be solved: the
    // same foot by projection onto the direction of the line.
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    // The divisor cannot be zero here, since both ends differ by more than AxisEps in X and in Y.
    const double t = ((point.X - a.X) * dx + (point.Y - a.Y) * dy) / (dx * dx + dy * dy);
    x = a.X + t * dx;
    y = a.Y + t * dy;
}

bool TPointLineDis::Compute(const TPoint2D& point, const TLine& line)
{
    double x = 0.0;
    double y = 0.0;
    FootOnLine(point, line, x, y);
    Start = point;
    End.X = x;
    End.Y = y;
    return true;
}

bool TPointLineDis::Construct(const TPoint2D& point, const TLine& line, TCanvas* canvas, TDocumentServices& document)
{
    if (!Compute(point, line)) return false;
    return AppendResult(canvas, document);
}

bool TPointLineDis::AppendResult(TCanvas* canvas, TDocumentServices& document)
{
    UpdateLength();
    std::unique_ptr<TElement> made = CreateNew();
    auto* line = dynamic_cast<TLine*>(made.get());
    if (!line) return false;
    line->SetStart(Start);
    line->SetEnd(End);
    line->UpdateLength();
    line->Refresh(document.Grid);
    line->UpdateWorldBounds();
    line->Draw(canvas);
    // The document's list takes ownership, so the raw pointer is used only before this move.
    document.Elements.push_back(std::move(made));
    return true;
}

// Solves k * x - y = -b for both lines at once. Equal slopes make the matrix singular, so check
// solved before using the result.
Matrix IntersectSlopeIntercept(const Matrix& first, const Matrix& second, bool* solved)
{
    Matrix a(2, 2);
    a.RowPtr[0][0] = first.RowPtr[0][0];
    a.RowPtr[0][1] = -1.0;
    a.RowPtr[1][0] = second.RowPtr[0][0];
    a.RowPtr[1][1] = -1.0;
    Matrix b(2, 1);
    b.RowPtr[0][0] = -first.RowPtr[1][0];
    b.RowPtr[1][0] = -second.RowPtr[1][0];
    const Matrix inverse = a.Inverse();
    if (solved) *solved = !inverse.InverseFailed();
    return inverse * b;
}

bool PointOnLine(const TPoint2D& point, const TLine& line)
{
    TPointLineDis distance;
    distance.Compute(point, line);
    distance.UpdateLength();
    return distance.Length <= OnLineDistance;
}
