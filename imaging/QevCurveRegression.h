// Least-squares polynomial of a fixed order through (x, y) samples, solved by
// the normal equations. The caliper fits a parabola to every lobe of a
// profile's derivative with it.
#pragma once

#include "imaging/QevMatrix.h"

#include <vector>

// The parabola (order 2) by its sums: points are added one by one and the
// normal equations solved on fixed arrays, in the order of operations of the
// general fit, so the coefficients agree with it to the last bit. The caliper
// adds the points of a lobe straight from the derivative with it.
struct QevParabolaSums {
    double S0 = 0.0, S1 = 0.0, S2 = 0.0, S3 = 0.0, S4 = 0.0;  // sums of x^0 .. x^4
    double R0 = 0.0, R1 = 0.0, R2 = 0.0;                      // sums of y, y x, y x^2

    void Add(double x, double y)
    {
        const double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
        S0 += 1.0;
        S1 += x;
        S2 += x2;
        S3 += x3;
        S4 += x4;
        R0 += y * 1.0;
        R1 += y * x;
        R2 += y * x2;
    }

    // c0, c1, c2 by Gauss-Jordan elimination of the normal matrix beside the
    // unit matrix; a pivot that is exactly 0 gives all three 0.
    void Solve(double* c) const
    {
        double a00 = S0, a01 = S1, a02 = S2, a10 = S1, a11 = S2, a12 = S3, a20 = S2, a21 = S3, a22 = S4;
        double e00 = 1.0, e01 = 0.0, e02 = 0.0, e10 = 0.0, e11 = 1.0, e12 = 0.0, e20 = 0.0, e21 = 0.0, e22 = 1.0;
        // Row j += row i times f, for every entry of both matrices.
        auto add = [](double& a0, double& a1, double& a2, double& e0, double& e1, double& e2, double b0, double b1,
                      double b2, double g0, double g1, double g2, double f) {
            a0 += b0 * f;
            a1 += b1 * f;
            a2 += b2 * f;
            e0 += g0 * f;
            e1 += g1 * f;
            e2 += g2 * f;
        };
        if (a00 == 0.0) return Zero(c);
        double f = -a10 / a00;
        add(a10, a11, a12, e10, e11, e12, a00, a01, a02, e00, e01, e02, f);
        f = -a20 / a00;
        add(a20, a21, a22, e20, e21, e22, a00, a01, a02, e00, e01, e02, f);
        if (a11 == 0.0) return Zero(c);
        f = -a01 / a11;
        add(a00, a01, a02, e00, e01, e02, a10, a11, a12, e10, e11, e12, f);
        f = -a21 / a11;
        add(a20, a21, a22, e20, e21, e22, a10, a11, a12, e10, e11, e12, f);
        if (a22 == 0.0) return Zero(c);
        f = -a02 / a22;
        add(a00, a01, a02, e00, e01, e02, a20, a21, a22, e20, e21, e22, f);
        f = -a12 / a22;
        add(a10, a11, a12, e10, e11, e12, a20, a21, a22, e20, e21, e22, f);
        e00 /= a00, e01 /= a00, e02 /= a00;
        e10 /= a11, e11 /= a11, e12 /= a11;
        e20 /= a22, e21 /= a22, e22 /= a22;
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        c0 += e00 * R0, c0 += e01 * R1, c0 += e02 * R2;
        c1 += e10 * R0, c1 += e11 * R1, c1 += e12 * R2;
        c2 += e20 * R0, c2 += e21 * R1, c2 += e22 * R2;
        c[0] = c0, c[1] = c1, c[2] = c2;
    }

private:
    static void Zero(double* c) { c[0] = c[1] = c[2] = 0.0; }
};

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
