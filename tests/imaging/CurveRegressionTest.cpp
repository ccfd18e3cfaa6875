#include "imaging/QevBW8Vector.h"
#include "imaging/QevCurveRegression.h"
#include "imaging/QevMatrix.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

TEST(QevBW8Vector, StartsWith256ZeroElementsInStorageFor512)
{
    QevBW8Vector v;
    EXPECT_EQ(v.GetCount(), 256u);
    EXPECT_EQ(v.GetCapacity(), 512u);
    for (uint32_t i = 0; i < 512; ++i) ASSERT_EQ(*v.At(i), 0) << i;
}

TEST(QevBW8Vector, GrowsBy256PastTheCapacityAndKeepsStorageOnShrinkAndReset)
{
    QevBW8Vector v;
    for (uint32_t i = 0; i < 256; ++i) *v.At(i) = static_cast<unsigned char>(i + 1);
    v.SetCount(512);
    EXPECT_EQ(v.GetCapacity(), 768u);
    v.SetCount(100);
    EXPECT_EQ(v.GetCapacity(), 768u);
    EXPECT_EQ(*v.At(255), 0);  // index 255 held 256, which wraps to 0 in a byte
    EXPECT_EQ(*v.At(254), 255);
    EXPECT_EQ(*v.At(0), 1);

    QevBW8Vector w;
    w.Reset();
    for (int i = 0; i < 256; ++i) w.Append(static_cast<unsigned char>(i));
    EXPECT_EQ(w.GetCount(), 256u);
    EXPECT_EQ(w.GetCapacity(), 512u);
    EXPECT_EQ(*w.At(200), 200);
    for (int i = 256; i < 512; ++i) w.Append(7);
    EXPECT_EQ(w.GetCapacity(), 512u);
    w.Append(9);  // the 513th element in use
    EXPECT_EQ(w.GetCapacity(), 769u);
    EXPECT_EQ(*w.At(512), 9);
    EXPECT_EQ(*w.At(200), 200);
}

TEST(QevMatrix, MultipliesAndInvertsBySweepingTheDiagonal)
{
    QevMatrix a(2, 2);
    a[0][0] = 4;
    a[0][1] = 7;
    a[1][0] = 2;
    a[1][1] = 6;
    const QevMatrix inv = QevMatrix::Inverse(a);
    EXPECT_NEAR(inv[0][0], 0.6, 1e-12);
    EXPECT_NEAR(inv[0][1], -0.7, 1e-12);
    EXPECT_NEAR(inv[1][0], -0.2, 1e-12);
    EXPECT_NEAR(inv[1][1], 0.4, 1e-12);
    const QevMatrix product = QevMatrix::Multiply(a, inv);
    EXPECT_NEAR(product[0][0], 1.0, 1e-12);
    EXPECT_NEAR(product[0][1], 0.0, 1e-12);
    EXPECT_NEAR(product[1][0], 0.0, 1e-12);
    EXPECT_NEAR(product[1][1], 1.0, 1e-12);

    QevMatrix copy(1, 3);
    copy = a;
    EXPECT_EQ(copy.GetRows(), 2);
    EXPECT_EQ(copy.GetCols(), 2);
    EXPECT_EQ(copy[1][0], 2.0);
}

TEST(QevMatrix, InverseWithAZeroPivotIsTheZeroMatrix)
{
    QevMatrix singular(2, 2);
    singular[0][0] = 1;
    singular[0][1] = 2;
    singular[1][0] = 2;
    singular[1][1] = 4;
    QevMatrix swap(2, 2);  // invertible, but needs a row exchange
    swap[0][1] = 1;
    swap[1][0] = 1;
    for (const QevMatrix* m : {&singular, &swap}) {
        const QevMatrix inv = QevMatrix::Inverse(*m);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) EXPECT_EQ(inv[i][j], 0.0);
    }
}

TEST(QevCurveRegression, FitsLinesAndParabolasThroughExactSamples)
{
    struct Case {
        int order;
        std::vector<double> xs, ys, coefficients;
    };
    const Case cases[] = {
        {1, {0, 1, 2}, {1, 3, 5}, {1, 2}},
        {2, {-1, 0, 1}, {1, 0, 1}, {0, 0, 1}},
        {2, {1, 2, 3, 4}, {3, 11, 25, 45}, {1, -1, 3}},
        {0, {0, 1, 2}, {1, 3, 5}, {1, 2}},   // order 0 fits order 1
        {-3, {0, 1, 2}, {2, 1, 0}, {2, -1}},  // and so does a negative order
    };
    for (const Case& c : cases) {
        QevCurveRegression fit(c.order);
        ASSERT_EQ(fit.GetOrder() + 1, static_cast<int>(c.coefficients.size()));
        double out[3] = {9, 9, 9};
        fit.Fit(c.ys.data(), c.xs.data(), static_cast<int>(c.xs.size()), out);
        for (size_t i = 0; i < c.coefficients.size(); ++i)
            EXPECT_NEAR(out[i], c.coefficients[i], 1e-9) << "order " << c.order << " c" << i;
    }
}

TEST(QevCurveRegression, SamplesAtOneAbscissaGiveFiniteCoefficients)
{
    QevCurveRegression fit(2);
    const double xs[] = {0, 0, 0};
    const double ys[] = {1, 2, 3};
    double out[3];
    fit.Fit(ys, xs, 3, out);
    for (double c : out) EXPECT_TRUE(std::isfinite(c));
}

// The parabola's sums are solved as the general normal-matrix inverse does
// it, to the last bit, over lobes of derivative samples like the caliper's:
// a crossing at a fraction of a sample, the lobe's samples, a closing crossing.
TEST(QevParabolaSums, SolvesAsTheNormalMatrixInverseToTheLastBit)
{
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    QevMatrix normal(3, 3), work(3, 3), inverse(3, 3), rhs(3, 1), coef(3, 1);
    for (int trial = 0; trial < 2000; ++trial) {
        const int samples = 1 + trial % 12;
        const double start = next();
        const double scale = trial % 3 == 0 ? 1000.0 : 60.0;
        QevParabolaSums sums;
        std::vector<double> xs{0.0}, ys{0.0};
        for (int i = 1; i <= samples; ++i) {
            xs.push_back(i - start);
            ys.push_back(static_cast<float>((next() - 0.3) * scale));
        }
        xs.push_back(samples + next());
        ys.push_back(0.0);
        for (size_t j = 0; j < xs.size(); ++j) sums.Add(xs[j], ys[j]);
        double c[3];
        sums.Solve(c);

        const double s[5] = {sums.S0, sums.S1, sums.S2, sums.S3, sums.S4};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) normal[i][k] = s[i + k];
        rhs[0][0] = sums.R0, rhs[1][0] = sums.R1, rhs[2][0] = sums.R2;
        QevMatrix::InverseInto(normal, work, inverse);
        QevMatrix::MultiplyInto(inverse, rhs, coef);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(std::signbit(c[i]), std::signbit(coef[i][0])) << "trial " << trial << " c" << i;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(c[i], coef[i][0]) << "trial " << trial << " c" << i;
    }
}

// Two lobes solved at once give each lobe's own solve to the last bit and
// sign, also where one of them has a zero pivot or a factor that is not
// finite (then both are solved one by one).
TEST(QevParabolaSums, SolvesTwoLobesAtOnceAsEachAlone)
{
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    auto lobe = [&next](int trial) {
        QevParabolaSums sums;
        switch (trial % 7) {
        case 5: return sums;  // no points: the first pivot is 0
        case 6:               // one abscissa twice: a later pivot is 0 or tiny
            sums.Add(0.0, 0.0), sums.Add(0.0, 0.0), sums.Add(1.0, 3.0);
            return sums;
        default: break;
        }
        const int samples = 1 + trial % 12;
        const double start = next();
        sums.Add(0.0, 0.0);
        for (int i = 1; i <= samples; ++i) sums.Add(i - start, static_cast<float>((next() - 0.3) * 200.0));
        sums.Add(samples + next(), 0.0);
        return sums;
    };
    for (int trial = 0; trial < 3000; ++trial) {
        const QevParabolaSums p = lobe(trial), q = lobe(trial / 3 + 1);
        double cp[3], cq[3], ep[3], eq[3];
        QevParabolaSums::SolvePair(p, q, cp, cq);
        p.Solve(ep);
        q.Solve(eq);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(std::memcmp(&cp[i], &ep[i], sizeof(double)), 0) << "trial " << trial << " first c" << i;
            ASSERT_EQ(std::memcmp(&cq[i], &eq[i], sizeof(double)), 0) << "trial " << trial << " second c" << i;
        }
    }
}

// A batch of any size gives every set its own solve to the last bit and
// sign, also for sets with a zero pivot or a factor that is not finite
// among ordinary ones (those are solved alone).
TEST(QevParabolaBatch, SolvesEverySetAsItsOwnSolve)
{
    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    auto lobe = [&next](int kind) {
        QevParabolaSums sums;
        if (kind == 0) return sums;  // no points: the first pivot is 0
        if (kind == 1) {             // one abscissa twice: a later pivot is 0 or tiny
            sums.Add(0.0, 0.0), sums.Add(0.0, 0.0), sums.Add(1.0, 3.0);
            return sums;
        }
        if (kind == 2) {  // a factor that is not finite
            sums.Add(1e-170, 1.0), sums.Add(1e170, 2.0), sums.Add(3.0, 1.0);
            return sums;
        }
        const int samples = 1 + kind % 9;
        const double start = next();
        sums.Add(0.0, 0.0);
        for (int i = 1; i <= samples; ++i) sums.Add(i - start, static_cast<float>((next() - 0.3) * 200.0));
        sums.Add(samples + next(), 0.0);
        return sums;
    };
    for (int trial = 0; trial < 400; ++trial) {
        QevParabolaBatch batch;
        std::vector<QevParabolaSums> sets;
        const int size = 1 + trial % QevParabolaBatch::Size;
        for (int k = 0; k < size; ++k) {
            sets.push_back(lobe(static_cast<int>(next() * 40)));
            batch.Put(sets.back());
        }
        double c[QevParabolaBatch::Size][3];
        batch.Solve(c);
        for (int k = 0; k < size; ++k) {
            double e[3];
            sets[static_cast<size_t>(k)].Solve(e);
            ASSERT_EQ(std::memcmp(c[k], e, sizeof e), 0) << "trial " << trial << " set " << k;
        }
    }
}
