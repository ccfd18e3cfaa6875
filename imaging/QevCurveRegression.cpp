#include "imaging/QevCurveRegression.h"

#include <cmath>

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
    Ys = ys;
    Xs = xs;
    Count = count;

    // x^0 counts as 1 also for x = 0.
    for (int k = 0; k <= 2 * Order; ++k) {
        double sum = 0.0;
        for (int j = 0; j < Count; ++j) sum += k == 0 ? 1.0 : std::pow(Xs[j], k);
        Sums[static_cast<size_t>(k)] = sum;
    }
    for (int i = 0; i <= Order; ++i)
        for (int k = 0; k <= Order; ++k) Normal[i][k] = Sums[static_cast<size_t>(i + k)];
    for (int i = 0; i <= Order; ++i) {
        double sum = 0.0;
        for (int j = 0; j < Count; ++j) sum += i == 0 ? Ys[j] : Ys[j] * std::pow(Xs[j], i);
        Rhs[i][0] = sum;
    }

    QevMatrix::InverseInto(Normal, Reduced, NormalInverse);
    QevMatrix::MultiplyInto(NormalInverse, Rhs, Coef);
    for (int i = 0; i <= Order; ++i) coefficients[i] = Coef[i][0];
}
