/*
 * Checks matrix arithmetic, storage and copying on small inputs with results worked out by hand.
 * Make builds a matrix from a flat row-major list and ExpectElements reads it back in the same
 * order, so most tests are one operation between those two. The tests reach straight into RowPtr
 * and Data, which ties them to a layout of contiguous rows. The final product test instead
 * generates its inputs and compares against a plain triple loop.
 */
#include "geometry/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include <initializer_list>
#include <vector>

namespace {

// Fills row by row: with cols = 3, value number 4 goes to row 4 / 3 = 1, column 4 % 3 = 1. The
// list must not hold more than rows * cols values, since the index is not checked; a shorter list
// leaves the remaining elements as constructed.
Matrix Make(int rows, int cols, std::initializer_list<double> values)
{
    Matrix m(rows, cols);
    int k = 0;
    for (double v : values) {
        m.RowPtr[k / cols][k % cols] = v;
        ++k;
    }
    return m;
}

// A size mismatch ends only this helper, not the calling test, and keeps the loop from reading
// past expected. A tolerance of 0.0 demands equal values, which suits copies and moves but not
// results of division.
void ExpectElements(const Matrix& m, const std::vector<double>& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(static_cast<size_t>(m.Rows * m.Cols), expected.size());
    for (int i = 0; i < m.Rows; ++i)
        for (int j = 0; j < m.Cols; ++j)
            EXPECT_NEAR(m.RowPtr[i][j], expected[static_cast<size_t>(i * m.Cols + j)], tolerance)
                << "element (" << i << ", " << j << ")";
}

}  // namespace

TEST(MatrixInverse, GivesGaussJordanResultAndFlagsStoppedElimination)
{
    struct Case {
        const char* what;
        std::vector<double> input;
        std::vector<double> expected;
        bool failed;
    };
    // The failing rows pin down what is left in the result when inversion stops. For {1, 2, 2, 4},
    // subtracting twice row 0 from row 1 turns the identity into {1, 0, -2, 1}, and the second
    // pivot is then 0. With {0, 1, 0, 2}, adding the row below still gives a zero pivot, so
    // nothing has been reduced yet.
    const Case cases[] = {
        {"diagonal", {2, 0, 0, 4}, {0.5, 0, 0, 0.25}, false},
        {"zero pivot repaired by adding the row below", {0, 1, 1, 0}, {0, 1, 1, 0}, false},
        {"small pivot repaired", {1e-9, 1, 1, 1}, {-1.000000001, 1.000000001, 1.000000001, -1.000000001e-9}, false},
        {"singular: stops with the partly reduced result", {1, 2, 2, 4}, {1, 0, -2, 1}, true},
        {"all-zero column: identity unchanged", {0, 1, 0, 2}, {1, 0, 0, 1}, true},
        {"pivot equal to the threshold passes elimination, stops scaling", {1e-8, 0, 0, 1}, {1, 0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix a = Make(2, 2, {c.input[0], c.input[1], c.input[2], c.input[3]});
        Matrix inv = a.Inverse();
        ExpectElements(inv, c.expected, 1e-9);
        EXPECT_EQ(inv.InverseFailed(), c.failed);
        ExpectElements(a, c.input, 0.0);  // the source is not changed
        EXPECT_FALSE(a.InverseFailed());
        // The failure flag has to travel with a copy, or a caller holding the copy would take a
        // partial result for an inverse.
        Matrix copy(inv);
        EXPECT_EQ(copy.InverseFailed(), c.failed);
    }
}

TEST(MatrixInverse, ThreeByThreeTimesItsInverseIsIdentity)
{
    const Matrix a = Make(3, 3, {4, 7, 2, 3, 6, 1, 2, 5, 3});
    const Matrix inv = a.Inverse();
    EXPECT_FALSE(inv.InverseFailed());
    // Both orders are multiplied, so the result must be a left and a right inverse; the
    // determinant is 9, well away from singular.
    ExpectElements(a * inv, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12);
    ExpectElements(inv * a, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12);
}

TEST(MatrixInverse, SingularThreeByThreeReportsFailure)
{
    // Third row is the sum of the first two.
    const Matrix a = Make(3, 3, {1, 2, 3, 0, 1, 4, 1, 3, 7});
    EXPECT_TRUE(a.Inverse().InverseFailed());
}

TEST(MatrixProduct, SumsOverTheInnerDimension)
{
    const Matrix left = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const Matrix right = Make(3, 1, {1, 0, -1});
    const Matrix p = left * right;
    EXPECT_EQ(p.Rows, 2);
    EXPECT_EQ(p.Cols, 1);
    ExpectElements(p, {-2, -2});
}

TEST(MatrixTranspose, SwapsRowsAndColumns)
{
    const Matrix t = Make(2, 3, {1, 2, 3, 4, 5, 6}).Transpose();
    EXPECT_EQ(t.Rows, 3);
    EXPECT_EQ(t.Cols, 2);
    ExpectElements(t, {1, 4, 2, 5, 3, 6}, 0.0);
}

TEST(MatrixConstruction, StartsAtZeroAndIdentitySetsTheDiagonal)
{
    Matrix m(3, 3);
    ExpectElements(m, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0);
    // A nonzero element off the diagonal shows that Identity clears old contents as well as
    // writing the ones.
    m.RowPtr[0][1] = 7;
    m.Identity();
    ExpectElements(m, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0);
    m.Zero();
    ExpectElements(m, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0);
}

TEST(MatrixDeterminant, UsesTheLeadingBlockForTwoAndThreeOnly)
{
    const Matrix a = Make(4, 4, {2, 1, 3, 9, 0, 4, 1, 9, 5, 2, 6, 9, 9, 9, 9, 9});
    struct Case { int n; double expected; };
    const Case cases[] = {
        {2, 8.0},   // 2*4 - 1*0
        {3, -11.0}, // 2*(24-2) - 1*(0-5) + 3*(0-20)
        {4, 0.0},
        {1, 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(a.Determinant(c.n), c.expected) << "n = " << c.n;
    // The true determinant here is 1, so the expected 0.0 shows that size 4 is not computed at
    // all, rather than being zero for the matrix above by chance.
    Matrix identity(4, 4);
    identity.Identity();
    EXPECT_DOUBLE_EQ(identity.Determinant(4), 0.0);
}

TEST(MatrixAssignment, ColumnIntoSquareKeepsRowPointersAndTakesNewElements)
{
    Matrix target = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    double** rowBlock = target.RowPtr;
    const Matrix column = Make(3, 1, {10, 20, 30});
    target = column;
    EXPECT_EQ(target.RowPtr, rowBlock);
    EXPECT_EQ(target.Rows, 3);
    EXPECT_EQ(target.Cols, 1);
    // Row pointers must follow the new width even though their block is kept. With the old stride
    // of 3, RowPtr[1] would be Data + 3, already past the three elements of the column.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(target.RowPtr[i], target.Data + i);
    ExpectElements(target, {10, 20, 30}, 0.0);
    EXPECT_NE(target.Data, column.Data);
}

TEST(MatrixAssignment, SameSizeCopiesInPlaceAndOtherRowCountReallocates)
{
    Matrix target(2, 2);
    double* elements = target.Data;
    target = Make(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(target.Data, elements);
    ExpectElements(target, {1, 2, 3, 4}, 0.0);

    target = Make(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(target.Rows, 3);
    EXPECT_EQ(target.Cols, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(target.RowPtr[i], target.Data + 2 * i);
    ExpectElements(target, {1, 2, 3, 4, 5, 6}, 0.0);
}

TEST(MatrixCopy, IsIndependentOfTheOriginal)
{
    Matrix original = Make(2, 2, {1, 2, 3, 4});
    Matrix copy(original);
    original.RowPtr[0][0] = 99;
    ExpectElements(copy, {1, 2, 3, 4}, 0.0);
}

TEST(MatrixProduct, EveryEntryIsItsProductsSummedInOrderToTheLastBit)
{
    // The shapes the fits multiply (the normal matrix, the inverse times the
    // transpose, the right-hand side) and others that leave every
    // remainder of four entries per row, with values of many magnitudes.
    const int shapes[][3] = {{3, 73, 3}, {3, 3, 73}, {3, 73, 1}, {73, 3, 1}, {5, 7, 6}, {6, 2, 9},
                             {1, 5, 1}, {4, 4, 4}, {9, 1, 7}, {2, 0, 3}, {7, 11, 2}};
    unsigned seed = 11;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The 24-bit integer is centred on zero and scaled by a power of two from -20 to 19.
        // Products of two such values fit a double exactly, so rounding comes from the additions
        // alone.
        return (static_cast<double>(seed >> 8) - 8388608.0) * std::ldexp(1.0, static_cast<int>(seed % 40) - 20);
    };
    for (const auto& s : shapes) {
        Matrix a(s[0], s[1]), b(s[1], s[2]);
        for (int i = 0; i < a.Rows; ++i)
            for (int k = 0; k < a.Cols; ++k) a.RowPtr[i][k] = next();
        for (int k = 0; k < b.Rows; ++k)
            for (int j = 0; j < b.Cols; ++j) b.RowPtr[k][j] = next();
        const Matrix p = a * b;
        ASSERT_EQ(p.Rows, s[0]);
        ASSERT_EQ(p.Cols, s[2]);
        for (int i = 0; i < p.Rows; ++i)
            for (int j = 0; j < p.Cols; ++j) {
                double sum = 0.0;
                for (int k = 0; k < a.Cols; ++k) sum += a.RowPtr[i][k] * b.RowPtr[k][j];
                // Exact comparison is deliberate: floating-point addition is not associative, so
                // splitting a sum into partial sums or changing the order of k can alter the last
                // bits. For the 2x0x3 shape the inner loop never runs and each entry must be 0.
                EXPECT_EQ(p.RowPtr[i][j], sum) << s[0] << "x" << s[1] << "x" << s[2] << " (" << i << ", " << j << ")";
            }
    }
}
