#include "imaging/QevCurveRegression.h"

#include <cstddef>


namespace {
int AtLeastOne(int order) { return order < 1 ? 1 : order; }
}

QevCurveRegression::QevCurveRegression(int order)
    : Order(AtLeastOne(order)), Sums(static_cast<size_t>(2 * Order + 1), 0.0), Normal(Order + 1, Order + 1),
      Rhs(Order + 1, 1), Coef(Order + 1, 1), Reduced(Order + 1, Order + 1), NormalInverse(Order + 1, Order + 1)
{
}

namespace {

// The parabola (order 2) on fixed-size arrays: the same sums, the same
// Gauss-Jordan steps in the same order and the same product as the general
// path below, so the coefficients agree to the last bit, without its matrix
// objects.
void FitParabola(const double* ys, const double* xs, int count, double* coefficients)
{
    double sums[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double rhs[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < count; ++j) {
        const double x = xs[j], y = ys[j];
        const double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
        sums[0] += 1.0;
        sums[1] += x;
        sums[2] += x2;
        sums[3] += x3;
        sums[4] += x4;
        rhs[0] += y * 1.0;
        rhs[1] += y * x;
        rhs[2] += y * x2;
    }
    double a[3][3], e[3][3];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            a[i][k] = sums[i + k];
            e[i][k] = i == k ? 1.0 : 0.0;
        }
    for (int i = 0; i < 3; ++i) {
        if (a[i][i] == 0.0) {
            for (int k = 0; k < 3; ++k) coefficients[k] = 0.0;
            return;
        }
        for (int j = 0; j < 3; ++j) {
            if (j == i) continue;
            const double f = -a[j][i] / a[i][i];
            for (int k = 0; k < 3; ++k) {
                a[j][k] += a[i][k] * f;
                e[j][k] += e[i][k] * f;
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) e[i][k] /= a[i][i];
    for (int i = 0; i < 3; ++i) {
        double c = 0.0;
        for (int k = 0; k < 3; ++k) c += e[i][k] * rhs[k];
        coefficients[i] = c;
    }
}

}  // namespace

void QevCurveRegression::Fit(const double* ys, const double* xs, int count, double* coefficients)
{
    if (Order == 2) return FitParabola(ys, xs, count, coefficients);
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
