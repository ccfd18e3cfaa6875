// Least-squares polynomial of a fixed order through (x, y) samples, solved by
// the normal equations. The caliper fits a parabola to every lobe of a
// profile's derivative with it.
#pragma once

#include "imaging/QevMatrix.h"

#include <vector>

class QevCurveRegression {
public:
    // An order below 1 fits order 1.
    explicit QevCurveRegression(int order);
    QevCurveRegression(const QevCurveRegression&) = delete;
    QevCurveRegression& operator=(const QevCurveRegression&) = delete;

    // Fits y = c0 + c1 x + ... + cOrder x^Order to the count samples
    // (xs[j], ys[j]) and writes c0 .. cOrder into coefficients (Order + 1
    // doubles). The arrays are only read during the call. With fewer distinct
    // abscissae than Order + 1 the normal matrix is singular: a pivot that is
    // exactly 0 gives all coefficients 0 (see QevMatrix::Inverse), one that
    // rounding left a little off 0 gives meaningless but finite values.
    // Allocates nothing.
    void Fit(const double* ys, const double* xs, int count, double* coefficients);

    int GetOrder() const { return Order; }

private:
    int Order;
    std::vector<double> Sums;
    int Count = 0;
    const double* Ys = nullptr;
    const double* Xs = nullptr;
    QevMatrix Normal;
    QevMatrix Rhs;
    QevMatrix Coef;
    // Scratch of the solution: the reduced copy and the inverse of Normal.
    QevMatrix Reduced;
    QevMatrix NormalInverse;
};
