#include "imaging/QevCurveRegression.h"

#include "imaging/PixelKernels.h"

#include <cstddef>
#include <cstdint>


namespace {
int AtLeastOne(int order) { return order < 1 ? 1 : order; }
}

QevCurveRegression::QevCurveRegression(int order)
    : Order(AtLeastOne(order)), Sums(static_cast<size_t>(2 * Order + 1), 0.0), Normal(Order + 1, Order + 1),
      Rhs(Order + 1, 1), Coef(Order + 1, 1), Reduced(Order + 1, Order + 1), NormalInverse(Order + 1, Order + 1)
{
}


void QevCurveRegression::Fit(const double* ys, const double* xs, int count, double* coefficients)
{
    if (Order == 2) {
        QevParabolaSums sums;
        for (int j = 0; j < count; ++j) sums.Add(xs[j], ys[j]);
        return sums.Solve(coefficients);
    }
    Ys = ys;
    Xs = xs;
    Count = count;

    // The powers of each abscissa by repeated products (x^0 is 1 also for
    // x = 0), summed for each power in sample order.
    for (double& sum : Sums) sum = 0.0;
    for (int i = 0; i <= Order; ++i) Rhs[i][0] = 0.0;
    const int top = 2 * Order;
    for (int j = 0; j < Count; ++j) {
        const double x = Xs[j];
        double power = 1.0;
        for (int k = 0; k <= top; ++k) {
            Sums[static_cast<size_t>(k)] += power;
            if (k <= Order) Rhs[k][0] += Ys[j] * power;
            power *= x;
        }
    }
    for (int i = 0; i <= Order; ++i)
        for (int k = 0; k <= Order; ++k) Normal[i][k] = Sums[static_cast<size_t>(i + k)];

    QevMatrix::InverseInto(Normal, Reduced, NormalInverse);
    QevMatrix::MultiplyInto(NormalInverse, Rhs, Coef);
    for (int i = 0; i <= Order; ++i) coefficients[i] = Coef[i][0];
}

namespace {

// Four lanes of doubles and their comparison masks.
typedef double Lanes __attribute__((vector_size(32)));
typedef int64_t Masks __attribute__((vector_size(32)));

}  // namespace

DRAVO_WIDE_VECTORS
void QevParabolaBatch::SolveInLanes(double (*c)[3])
{
    // The lanes past the last set of a group of four are zero sums: their
    // first pivot is 0, and they are not written.
    for (int k = Count; k % 4 != 0; ++k)
        for (auto& field : Fields) field[k] = 0.0;
    const Lanes zero = {0.0, 0.0, 0.0, 0.0}, one = {1.0, 1.0, 1.0, 1.0};
    for (int k = 0; k < Count; k += 4) {
        Lanes v[8];
        for (int f = 0; f < 8; ++f) __builtin_memcpy(&v[f], &Fields[f][k], sizeof(Lanes));
        // Each lane takes the steps of QevParabolaSums::Solve in its order.
        Lanes a00 = v[0], a01 = v[1], a02 = v[2], a10 = v[1], a11 = v[2], a12 = v[3], a20 = v[2], a21 = v[3],
              a22 = v[4];
        const auto add = [](Lanes& a0, Lanes& a1, Lanes& a2, const Lanes& b0, const Lanes& b1, const Lanes& b2,
                            const Lanes& f) {
            a0 += b0 * f;
            a1 += b1 * f;
            a2 += b2 * f;
        };
        Masks plain = a00 != zero;
        const Lanes f1 = -a10 / a00;
        add(a10, a11, a12, a00, a01, a02, f1);
        const Lanes f2 = -a20 / a00;
        add(a20, a21, a22, a00, a01, a02, f2);
        plain &= a11 != zero;
        const Lanes f3 = -a01 / a11;
        add(a00, a01, a02, a10, a11, a12, f3);
        const Lanes f4 = -a21 / a11;
        add(a20, a21, a22, a10, a11, a12, f4);
        plain &= a22 != zero;
        const Lanes f5 = -a02 / a22;
        add(a00, a01, a02, a20, a21, a22, f5);
        const Lanes f6 = -a12 / a22;
        add(a10, a11, a12, a20, a21, a22, f6);
        // x - x is 0 exactly for a finite x, NaN otherwise.
        plain &= (f1 - f1 == zero) & (f2 - f2 == zero) & (f3 - f3 == zero) & (f4 - f4 == zero) &
                 (f5 - f5 == zero) & (f6 - f6 == zero);
        const Lanes e10a = zero + f1, e20a = zero + f2;
        const Lanes e00b = one + e10a * f3, e01b = zero + f3;
        const Lanes e20b = e20a + e10a * f4, e21b = zero + f4;
        const Lanes e00 = (e00b + e20b * f5) / a00, e01 = (e01b + e21b * f5) / a00, e02 = (zero + f5) / a00;
        const Lanes e10 = (e10a + e20b * f6) / a11, e11 = (one + e21b * f6) / a11, e12 = (zero + f6) / a11;
        const Lanes e20 = e20b / a22, e21 = e21b / a22, e22 = one / a22;
        Lanes c0 = zero, c1 = zero, c2 = zero;
        c0 += e00 * v[5], c0 += e01 * v[6], c0 += e02 * v[7];
        c1 += e10 * v[5], c1 += e11 * v[6], c1 += e12 * v[7];
        c2 += e20 * v[5], c2 += e21 * v[6], c2 += e22 * v[7];
        for (int j = 0; j < 4 && k + j < Count; ++j) {
            if (plain[j])
                c[k + j][0] = c0[j], c[k + j][1] = c1[j], c[k + j][2] = c2[j];
            else
                Get(k + j).Solve(c[k + j]);
        }
    }
}
