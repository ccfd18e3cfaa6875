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
