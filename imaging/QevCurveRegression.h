// Least-squares polynomial of a fixed order through (x, y) samples, solved by
// the normal equations. The caliper fits a parabola to every lobe of a
// profile's derivative with it.
#pragma once

#include "imaging/QevMatrix.h"

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // Row j += row i times f on the normal matrix; the six factors are
        // kept for the unit matrix beside it.
        auto add = [](double& a0, double& a1, double& a2, double b0, double b1, double b2, double f) {
            a0 += b0 * f;
            a1 += b1 * f;
            a2 += b2 * f;
        };
        if (a00 == 0.0) return Zero(c);
        const double f1 = -a10 / a00;
        add(a10, a11, a12, a00, a01, a02, f1);
        const double f2 = -a20 / a00;
        add(a20, a21, a22, a00, a01, a02, f2);
        if (a11 == 0.0) return Zero(c);
        const double f3 = -a01 / a11;
        add(a00, a01, a02, a10, a11, a12, f3);
        const double f4 = -a21 / a11;
        add(a20, a21, a22, a10, a11, a12, f4);
        if (a22 == 0.0) return Zero(c);
        const double f5 = -a02 / a22;
        add(a00, a01, a02, a20, a21, a22, f5);
        const double f6 = -a12 / a22;
        add(a10, a11, a12, a20, a21, a22, f6);
        // A factor that is not finite turns the unit matrix's zeros into
        // NaN: the whole unit matrix is carried along then.
        if (!std::isfinite(f1) || !std::isfinite(f2) || !std::isfinite(f3) || !std::isfinite(f4) ||
            !std::isfinite(f5) || !std::isfinite(f6))
            return SolveCarried(c, a00, a11, a22, f1, f2, f3, f4, f5, f6);
        // The same steps on the unit matrix, where an entry that is 0 or 1
        // is left out of the products: 0 + 0 f is +0, 1 + 0 f is 1 and x +
        // 1 f is x + f for a finite f, as the full rows give them.
        const double e10a = 0.0 + f1;                // row 1 += row 0 f1
        const double e20a = 0.0 + f2;                // row 2 += row 0 f2
        const double e00b = 1.0 + e10a * f3;         // row 0 += row 1 f3
        const double e01b = 0.0 + f3;
        const double e20b = e20a + e10a * f4;        // row 2 += row 1 f4
        const double e21b = 0.0 + f4;
#if defined(__SSE2__)
        // Rows 0 and 1 side by side, each lane taking the steps below in
        // their order: the nine quotients in five divisions.
        const __m128d f56 = _mm_set_pd(f6, f5), pivots01 = _mm_set_pd(a11, a00);
        const __m128d g0 = _mm_div_pd(_mm_add_pd(_mm_set_pd(e10a, e00b), _mm_mul_pd(_mm_set1_pd(e20b), f56)), pivots01);
        const __m128d g1 = _mm_div_pd(_mm_add_pd(_mm_set_pd(1.0, e01b), _mm_mul_pd(_mm_set1_pd(e21b), f56)), pivots01);
        const __m128d g2 = _mm_div_pd(_mm_add_pd(_mm_setzero_pd(), f56), pivots01);
        const __m128d g20 = _mm_div_pd(_mm_set_pd(e21b, e20b), _mm_set1_pd(a22));
        const double g22 = 1.0 / a22;
        __m128d c01 = _mm_setzero_pd();
        c01 = _mm_add_pd(c01, _mm_mul_pd(g0, _mm_set1_pd(R0)));
        c01 = _mm_add_pd(c01, _mm_mul_pd(g1, _mm_set1_pd(R1)));
        c01 = _mm_add_pd(c01, _mm_mul_pd(g2, _mm_set1_pd(R2)));
        double c2 = 0.0;
        c2 += _mm_cvtsd_f64(g20) * R0, c2 += _mm_cvtsd_f64(_mm_unpackhi_pd(g20, g20)) * R1, c2 += g22 * R2;
        _mm_storeu_pd(c, c01);
        c[2] = c2;
#else
        double e00 = e00b + e20b * f5;               // row 0 += row 2 f5
        double e01 = e01b + e21b * f5;
        double e02 = 0.0 + f5;
        double e10 = e10a + e20b * f6;               // row 1 += row 2 f6
        double e11 = 1.0 + e21b * f6;
        double e12 = 0.0 + f6;
        double e20 = e20b, e21 = e21b, e22 = 1.0;
        e00 /= a00, e01 /= a00, e02 /= a00;
        e10 /= a11, e11 /= a11, e12 /= a11;
        e20 /= a22, e21 /= a22, e22 /= a22;
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        c0 += e00 * R0, c0 += e01 * R1, c0 += e02 * R2;
        c1 += e10 * R0, c1 += e11 * R1, c1 += e12 * R2;
        c2 += e20 * R0, c2 += e21 * R1, c2 += e22 * R2;
        c[0] = c0, c[1] = c1, c[2] = c2;
#endif
    }

    // Solve of two sets of sums at once: each pair of lanes goes through the
    // same operations in the same order as Solve, so both give Solve's
    // coefficients to the last bit. Where a pivot is 0 or a factor is not
    // finite in either, both are solved one by one.
    static void SolvePair(const QevParabolaSums& p, const QevParabolaSums& q, double* cp, double* cq)
    {
#if defined(__SSE2__)
        const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0), sign = _mm_set1_pd(-0.0);
        const auto pair = [](double a, double b) { return _mm_set_pd(b, a); };
        const auto none = [zero](__m128d v) { return _mm_movemask_pd(_mm_cmpeq_pd(v, zero)) == 0; };
        const auto neg = [sign](__m128d v) { return _mm_xor_pd(v, sign); };
        const auto add = [](__m128d& a0, __m128d& a1, __m128d& a2, __m128d b0, __m128d b1, __m128d b2, __m128d f) {
            a0 = _mm_add_pd(a0, _mm_mul_pd(b0, f));
            a1 = _mm_add_pd(a1, _mm_mul_pd(b1, f));
            a2 = _mm_add_pd(a2, _mm_mul_pd(b2, f));
        };
        __m128d a00 = pair(p.S0, q.S0), a01 = pair(p.S1, q.S1), a02 = pair(p.S2, q.S2);
        __m128d a10 = pair(p.S1, q.S1), a11 = pair(p.S2, q.S2), a12 = pair(p.S3, q.S3);
        __m128d a20 = pair(p.S2, q.S2), a21 = pair(p.S3, q.S3), a22 = pair(p.S4, q.S4);
        bool plain = none(a00);
        if (plain) {
            const __m128d f1 = _mm_div_pd(neg(a10), a00);
            add(a10, a11, a12, a00, a01, a02, f1);
            const __m128d f2 = _mm_div_pd(neg(a20), a00);
            add(a20, a21, a22, a00, a01, a02, f2);
            plain = none(a11);
            if (plain) {
                const __m128d f3 = _mm_div_pd(neg(a01), a11);
                add(a00, a01, a02, a10, a11, a12, f3);
                const __m128d f4 = _mm_div_pd(neg(a21), a11);
                add(a20, a21, a22, a10, a11, a12, f4);
                plain = none(a22);
                if (plain) {
                    const __m128d f5 = _mm_div_pd(neg(a02), a22);
                    add(a00, a01, a02, a20, a21, a22, f5);
                    const __m128d f6 = _mm_div_pd(neg(a12), a22);
                    add(a10, a11, a12, a20, a21, a22, f6);
                    // x - x is 0 exactly for a finite x, NaN otherwise.
                    const auto finite = [zero](__m128d f) {
                        return _mm_movemask_pd(_mm_cmpeq_pd(_mm_sub_pd(f, f), zero)) == 3;
                    };
                    plain = finite(f1) && finite(f2) && finite(f3) && finite(f4) && finite(f5) && finite(f6);
                    if (plain) {
                        const __m128d e10a = _mm_add_pd(zero, f1);
                        const __m128d e20a = _mm_add_pd(zero, f2);
                        const __m128d e00b = _mm_add_pd(one, _mm_mul_pd(e10a, f3));
                        const __m128d e01b = _mm_add_pd(zero, f3);
                        const __m128d e20b = _mm_add_pd(e20a, _mm_mul_pd(e10a, f4));
                        const __m128d e21b = _mm_add_pd(zero, f4);
                        const __m128d e00 = _mm_div_pd(_mm_add_pd(e00b, _mm_mul_pd(e20b, f5)), a00);
                        const __m128d e01 = _mm_div_pd(_mm_add_pd(e01b, _mm_mul_pd(e21b, f5)), a00);
                        const __m128d e02 = _mm_div_pd(_mm_add_pd(zero, f5), a00);
                        const __m128d e10 = _mm_div_pd(_mm_add_pd(e10a, _mm_mul_pd(e20b, f6)), a11);
                        const __m128d e11 = _mm_div_pd(_mm_add_pd(one, _mm_mul_pd(e21b, f6)), a11);
                        const __m128d e12 = _mm_div_pd(_mm_add_pd(zero, f6), a11);
                        const __m128d e20 = _mm_div_pd(e20b, a22), e21 = _mm_div_pd(e21b, a22);
                        const __m128d e22 = _mm_div_pd(one, a22);
                        const __m128d R0 = pair(p.R0, q.R0), R1 = pair(p.R1, q.R1), R2 = pair(p.R2, q.R2);
                        const auto row = [&](__m128d g0, __m128d g1, __m128d g2) {
                            __m128d r = zero;
                            r = _mm_add_pd(r, _mm_mul_pd(g0, R0));
                            r = _mm_add_pd(r, _mm_mul_pd(g1, R1));
                            r = _mm_add_pd(r, _mm_mul_pd(g2, R2));
                            return r;
                        };
                        const __m128d c0 = row(e00, e01, e02), c1 = row(e10, e11, e12), c2 = row(e20, e21, e22);
                        _mm_storel_pd(cp, c0), _mm_storeh_pd(cq, c0);
                        _mm_storel_pd(cp + 1, c1), _mm_storeh_pd(cq + 1, c1);
                        _mm_storel_pd(cp + 2, c2), _mm_storeh_pd(cq + 2, c2);
                        return;
                    }
                }
            }
        }
#endif
        p.Solve(cp);
        q.Solve(cq);
    }

private:
    static void Zero(double* c) { c[0] = c[1] = c[2] = 0.0; }

    // The unit matrix's side of the elimination with every entry carried.
    void SolveCarried(double* c, double a00, double a11, double a22, double f1, double f2, double f3, double f4,
                      double f5, double f6) const
    {
        double e00 = 1.0, e01 = 0.0, e02 = 0.0, e10 = 0.0, e11 = 1.0, e12 = 0.0, e20 = 0.0, e21 = 0.0, e22 = 1.0;
        auto add = [](double& e0, double& e1, double& e2, double g0, double g1, double g2, double f) {
            e0 += g0 * f;
            e1 += g1 * f;
            e2 += g2 * f;
        };
        add(e10, e11, e12, e00, e01, e02, f1);
        add(e20, e21, e22, e00, e01, e02, f2);
        add(e00, e01, e02, e10, e11, e12, f3);
        add(e20, e21, e22, e10, e11, e12, f4);
        add(e00, e01, e02, e20, e21, e22, f5);
        add(e10, e11, e12, e20, e21, e22, f6);
        e00 /= a00, e01 /= a00, e02 /= a00;
        e10 /= a11, e11 /= a11, e12 /= a11;
        e20 /= a22, e21 /= a22, e22 /= a22;
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        c0 += e00 * R0, c0 += e01 * R1, c0 += e02 * R2;
        c1 += e10 * R0, c1 += e11 * R1, c1 += e12 * R2;
        c2 += e20 * R0, c2 += e21 * R1, c2 += e22 * R2;
        c[0] = c0, c[1] = c1, c[2] = c2;
    }
};

// Sets of parabola sums side by side, field by field (S0 .. S4, R0 .. R2),
// solved together: each set's coefficients are those its own Solve gives,
// to the last bit. Solving sixteen sets at once, in four groups of four
// lanes, keeps the divider busy where one set waits on its pivots.
struct QevParabolaBatch {
    static constexpr int Size = 16;
    alignas(32) double Fields[8][Size];
    int Count = 0;

    bool Full() const { return Count == Size; }
    void Put(const QevParabolaSums& s)
    {
        Fields[0][Count] = s.S0, Fields[1][Count] = s.S1, Fields[2][Count] = s.S2, Fields[3][Count] = s.S3;
        Fields[4][Count] = s.S4, Fields[5][Count] = s.R0, Fields[6][Count] = s.R1, Fields[7][Count] = s.R2;
        ++Count;
    }
    QevParabolaSums Get(int k) const
    {
        QevParabolaSums s;
        s.S0 = Fields[0][k], s.S1 = Fields[1][k], s.S2 = Fields[2][k], s.S3 = Fields[3][k], s.S4 = Fields[4][k];
        s.R0 = Fields[5][k], s.R1 = Fields[6][k], s.R2 = Fields[7][k];
        return s;
    }
    // c[k] for the sets 0 .. Count - 1; the sets stay. One or two sets are
    // solved straight from their sums.
    void Solve(double (*c)[3])
    {
        if (Count == 1) return Get(0).Solve(c[0]);
        if (Count == 2) return QevParabolaSums::SolvePair(Get(0), Get(1), c[0], c[1]);
        SolveInLanes(c);
    }

private:
    void SolveInLanes(double (*c)[3]);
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
