/*
 * Fits a plane to the calibration points and turns machine coordinates into two in-plane
 * coordinates and a height. Solve gets the normal by least squares, takes the first axis from two
 * points on the plane and the second from a cross product, and stores the frame once nothing more
 * can fail. Apply multiplies by the stored matrix and depends on Solve through Valid.
 */
#include "machine/PlaneTransform.h"

#include "machine/MachineMessage.h"
#include "texts/VmMessage.h"

#include <cmath>

namespace {

// Message-table slots of the plane calibration's failures.
constexpr int TooFewPointsText = 107;
constexpr int NoTransformText = 108;

double Length(const Vector3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

TPlaneTransform::TPlaneTransform() : Transform(4, 4) {}

// Withdraws an earlier fit as well: Apply refuses from here on until a later Solve succeeds,
// although the old matrix is still stored.
bool TPlaneTransform::Fail()
{
    ShowMachineMessage(VmMessage->StatusTexts[NoTransformText]);
    Valid = false;
    return false;
}

bool TPlaneTransform::Solve()
{
    const int n = static_cast<int>(Points.size());
    if (n < 3) {
        ShowMachineMessage(VmMessage->StatusTexts[TooFewPointsText]);
        return false;
    }

    // Least-squares plane a·X + b·Y + c·Z = 1 from the normal equations.
    Matrix A(n, 3);
    Matrix ones(n, 1);
    for (int i = 0; i < n; ++i) {
        A.RowPtr[i][0] = Points[static_cast<size_t>(i)].X;
        A.RowPtr[i][1] = Points[static_cast<size_t>(i)].Y;
        A.RowPtr[i][2] = Points[static_cast<size_t>(i)].Z;
        ones.RowPtr[i][0] = 1.0;
    }
    const Matrix At = A.Transpose();
    const Matrix normal = At * A;
    const Matrix inverse = normal.Inverse();
    if (inverse.InverseFailed()) return Fail();
    // The sizes are (3×3)·(3×n)·(n×1), which leaves one column holding a, b and c.
    const Matrix solution = inverse * At * ones;
    const double a = solution.RowPtr[0][0];
    const double b = solution.RowPtr[1][0];
    const double c = solution.RowPtr[2][0];

    const double norm = std::sqrt(a * a + b * b + c * c);
    if (!(norm >= Threshold)) return Fail();  // a NaN fails here too
    const Vector3 N{a / norm, b / norm, c / norm};

    // Two points on the plane, found along the axis with the largest say.
    Vector3 P1{10.0, 10.0, 10.0};
    Vector3 P2{100.0, 100.0, 100.0};
    // The divisor must exceed Threshold; c is tried first, then b, then a. For the plane Z = 2 the
    // fit gives a = b = 0 and c = 0.5, so P1 becomes (10, 10, 2) and P2 (100, 100, 2).
    if (std::fabs(c) > Threshold) {
        P1[2] = (1.0 - a * P1[0] - b * P1[1]) / c;
        P2[2] = (1.0 - a * P2[0] - b * P2[1]) / c;
    } else if (std::fabs(b) > Threshold) {
        P1[1] = (1.0 - a * P1[0] - c * P1[2]) / b;
        P2[1] = (1.0 - a * P2[0] - c * P2[2]) / b;
    } else if (std::fabs(a) > Threshold) {
        P1[0] = (1.0 - b * P1[1] - c * P1[2]) / a;
        P2[0] = (1.0 - b * P2[1] - c * P2[2]) / a;
    } else {
        return Fail();
    }

    Vector3 D{P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]};
    const double len = Length(D);
    if (!(len >= Threshold)) return Fail();
    for (double& component : D)
        component /= len;

    Vector3 T{};
    // The order N × D makes D, T, N a right-handed frame. For Z = 2, D is (0.707, 0.707, 0), N is
    // (0, 0, 1) and T comes out as (-0.707, 0.707, 0).
    if (!UnitCross(T, N, D)) return Fail();

    // Row r holds component r of the three axes, so [x y z 1] maps to
    // (p·D, p·T, p·N).
    Transform.Zero();
    for (int r = 0; r < 3; ++r) {
        Transform.RowPtr[r][0] = D[static_cast<size_t>(r)];
        Transform.RowPtr[r][1] = T[static_cast<size_t>(r)];
        Transform.RowPtr[r][2] = N[static_cast<size_t>(r)];
    }
    // The rest of the fourth row stays zero, so the matrix only rotates; the shift is the
    // subtraction of Reference before Apply.
    Transform.RowPtr[3][3] = 1.0;

    Valid = true;
    Reference = TImgPoint();
    Reference.X = P1[0];
    Reference.Y = P1[1];
    Reference.Z = P1[2];
    return true;
}

bool TPlaneTransform::Apply(TImgPoint& point) const
{
    if (!Valid) return false;
    const double p[4] = {point.X, point.Y, point.Z, 1.0};
    double out[3] = {0.0, 0.0, 0.0};
    // With the frame of the plane Z = 2, the machine point (13, 14, 5) less Reference (10, 10, 2)
    // is (3, 4, 3) and becomes about (4.95, 0.71, 3).
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 4; ++row)
            out[col] += p[row] * Transform.RowPtr[row][col];
    point.X = out[0];
    point.Y = out[1];
    point.Z = out[2];
    return true;
}

bool TPlaneTransform::UnitCross(Vector3& out, const Vector3& u, const Vector3& v)
{
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = -(u[0] * v[2] - u[2] * v[0]);
    out[2] = u[0] * v[1] - u[1] * v[0];
    const double length = Length(out);
    // The negated comparison also turns away a NaN length.
    if (!(length > Threshold)) return false;
    for (double& component : out)
        component /= length;
    return true;
}
