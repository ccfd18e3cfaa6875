/*
 * Fits polynomials by least squares through the normal equations, and solves batches of parabolas
 * in vector lanes. Fit gathers power sums of the samples into Normal and Rhs, inverts Normal and
 * multiplies; order 2 goes through QevParabolaSums instead. SolveInLanes runs that same parabola
 * elimination on sixteen sets at once and hands lanes with a zero pivot or a non-finite factor
 * back to QevParabolaSums::Solve. For orders other than 2, Fit overwrites matrices held as
 * members, so one object must not serve two threads at once.
 */
#include "imaging/QevCurveRegression.h"

#include "imaging/PixelKernels.h"

#include <cstddef>
#include <cstdint>


namespace {
int AtLeastOne(int order) { return order < 1 ? 1 : order; }
}

// The sizes use the member Order, already raised to at least 1, so Order must stay declared ahead
// of the containers.
QevCurveRegression::QevCurveRegression(int order)
    : Order(AtLeastOne(order)), Sums(static_cast<size_t>(2 * Order + 1), 0.0), Normal(Order + 1, Order + 1),
      Rhs(Order + 1, 1), Coef(Order + 1, 1), Reduced(Order + 1, Order + 1), NormalInverse(Order + 1, Order + 1)
{
}


void QevCurveRegression::Fit(const double* ys, const double* xs, int count, double* coefficients)
{
    // No member is written on this path. With count 0 the first pivot S0 is 0 and all three
    // coefficients come out 0.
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
    // Entry (i, k) of the normal matrix is the sum of x^(i+k), so powers up to twice the order are
    // needed.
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
    // Entries on one antidiagonal share a sum: for order 3, seven sums fill sixteen entries.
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
    // Four groups of four at a time, step by step side by side: their
    // divisions overlap.
    constexpr int G = 4;
    // Keeps the zero padding below inside Fields: with Count 5, lanes 5 to 15 are cleared and one
    // round runs.
    static_assert(Size % (4 * G) == 0);
    // The lanes past the last set of a round of groups are zero sums: their
    // first pivot is 0, and they are not written.
    for (int k = Count; k % (4 * G) != 0; ++k)
        for (auto& field : Fields) field[k] = 0.0;
    const Lanes zero = {0.0, 0.0, 0.0, 0.0}, one = {1.0, 1.0, 1.0, 1.0};
    for (int k = 0; k < Count; k += 4 * G) {
        Lanes v[G][8];
        for (int g = 0; g < G; ++g)
            for (int f = 0; f < 8; ++f) __builtin_memcpy(&v[g][f], &Fields[f][k + 4 * g], sizeof(Lanes));
        // Each lane takes the steps of QevParabolaSums::Solve in its order.
        Lanes a00[G], a01[G], a02[G], a10[G], a11[G], a12[G], a20[G], a21[G], a22[G];
        Lanes f1[G], f2[G], f3[G], f4[G], f5[G], f6[G];
        // A lane's mask stays all ones while its pivots are nonzero and its factors finite; once
        // cleared it cannot come back.
        Masks plain[G];
        const auto add = [](Lanes& a0, Lanes& a1, Lanes& a2, const Lanes& b0, const Lanes& b1, const Lanes& b2,
                            const Lanes& f) {
            a0 += b0 * f;
            a1 += b1 * f;
            a2 += b2 * f;
        };
        // Five sums fill the symmetric matrix. The points (0,0), (1,1), (2,0) give sums 3, 3, 5,
        // 9, 17, pivots 3, 2 and about 2/3, and the parabola 2x - x^2.
        for (int g = 0; g < G; ++g) {
            a00[g] = v[g][0], a01[g] = v[g][1], a02[g] = v[g][2], a10[g] = v[g][1], a11[g] = v[g][2];
            a12[g] = v[g][3], a20[g] = v[g][2], a21[g] = v[g][3], a22[g] = v[g][4];
            plain[g] = a00[g] != zero;
        }
        // A zero pivot gives infinity or NaN in its own lane and is not branched on; the mask
        // discards that lane at the end. Both factors can be taken before the row updates because
        // neither update changes the other's inputs.
        for (int g = 0; g < G; ++g) f1[g] = -a10[g] / a00[g], f2[g] = -a20[g] / a00[g];
        for (int g = 0; g < G; ++g) {
            add(a10[g], a11[g], a12[g], a00[g], a01[g], a02[g], f1[g]);
            add(a20[g], a21[g], a22[g], a00[g], a01[g], a02[g], f2[g]);
            plain[g] &= a11[g] != zero;
        }
        for (int g = 0; g < G; ++g) f3[g] = -a01[g] / a11[g], f4[g] = -a21[g] / a11[g];
        for (int g = 0; g < G; ++g) {
            // The rounding residue left in a10 is carried too; dropping it would break bit
            // equality with Solve.
            add(a00[g], a01[g], a02[g], a10[g], a11[g], a12[g], f3[g]);
            add(a20[g], a21[g], a22[g], a10[g], a11[g], a12[g], f4[g]);
            plain[g] &= a22[g] != zero;
        }
        for (int g = 0; g < G; ++g) f5[g] = -a02[g] / a22[g], f6[g] = -a12[g] / a22[g];
        for (int g = 0; g < G; ++g) {
            add(a00[g], a01[g], a02[g], a20[g], a21[g], a22[g], f5[g]);
            add(a10[g], a11[g], a12[g], a20[g], a21[g], a22[g], f6[g]);
            // x - x is 0 exactly for a finite x, NaN otherwise.
            plain[g] &= (f1[g] - f1[g] == zero) & (f2[g] - f2[g] == zero) & (f3[g] - f3[g] == zero) &
                        (f4[g] - f4[g] == zero) & (f5[g] - f5[g] == zero) & (f6[g] - f6[g] == zero);
        }
        for (int g = 0; g < G; ++g) {
            const Lanes e10a = zero + f1[g], e20a = zero + f2[g];
            const Lanes e00b = one + e10a * f3[g], e01b = zero + f3[g];
            const Lanes e20b = e20a + e10a * f4[g], e21b = zero + f4[g];
            const Lanes e00 = (e00b + e20b * f5[g]) / a00[g], e01 = (e01b + e21b * f5[g]) / a00[g],
                        e02 = (zero + f5[g]) / a00[g];
            const Lanes e10 = (e10a + e20b * f6[g]) / a11[g], e11 = (one + e21b * f6[g]) / a11[g],
                        e12 = (zero + f6[g]) / a11[g];
            const Lanes e20 = e20b / a22[g], e21 = e21b / a22[g], e22 = one / a22[g];
            Lanes c0 = zero, c1 = zero, c2 = zero;
            c0 += e00 * v[g][5], c0 += e01 * v[g][6], c0 += e02 * v[g][7];
            c1 += e10 * v[g][5], c1 += e11 * v[g][6], c1 += e12 * v[g][7];
            c2 += e20 * v[g][5], c2 += e21 * v[g][6], c2 += e22 * v[g][7];
            const int base = k + 4 * g;
            // Padded lanes are skipped, so c needs just Count rows.
            for (int j = 0; j < 4 && base + j < Count; ++j) {
                if (plain[g][j])
                    c[base + j][0] = c0[j], c[base + j][1] = c1[j], c[base + j][2] = c2[j];
                else
                    Get(base + j).Solve(c[base + j]);
            }
        }
    }
}
