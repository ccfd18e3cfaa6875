/*
 * Stores a matrix row by row in one block, with a table of row pointers into it, and does the
 * arithmetic through that table. Each matrix owns both arrays, so copying builds a new pair and
 * assignment reuses them where the shape allows. Inverse hands a copy of the matrix and an
 * identity to InvertRows, which turns the identity into the inverse, and records in the result
 * whether the elimination stopped.
 */
#include "geometry/Matrix.h"

#include <cmath>
#include <cstring>

// Entry (r, c) lies at Data[r * Cols + c]; with 3 columns, row 1 starts at Data + 3. Rows and Cols
// must be set first, and nothing held before is released, so only constructors may call this.
void Matrix::Allocate()
{
    // The trailing parentheses set every entry to 0, which the constructor from two sizes relies
    // on.
    Data = new double[static_cast<size_t>(Rows) * static_cast<size_t>(Cols)]();
    RowPtr = new double*[static_cast<size_t>(Rows)];
    for (int i = 0; i < Rows; ++i) RowPtr[i] = Data + static_cast<size_t>(i) * static_cast<size_t>(Cols);
}

Matrix::Matrix(int rows, int cols) : Rows(rows), Cols(cols) { Allocate(); }

// The failure flag travels with the entries, so InverseFailed() still answers on a copy of an
// inverse.
Matrix::Matrix(const Matrix& other) : Rows(other.Rows), Cols(other.Cols), InverseStopped(other.InverseStopped)
{
    Allocate();
    std::memcpy(Data, other.Data, sizeof(double) * static_cast<size_t>(Rows) * static_cast<size_t>(Cols));
}

Matrix::~Matrix()
{
    delete[] Data;
    delete[] RowPtr;
}

Matrix& Matrix::operator=(const Matrix& other)
{
    if (this == &other) return *this;
    InverseStopped = other.InverseStopped;
    if (Rows != other.Rows || Cols != other.Cols) {
        delete[] Data;
        Cols = other.Cols;
        if (Rows != other.Rows) {
            delete[] RowPtr;
            Rows = other.Rows;
            RowPtr = new double*[static_cast<size_t>(Rows)];
        }
        Data = new double[static_cast<size_t>(Rows) * static_cast<size_t>(Cols)];
        // The row pointers are refilled even when the row count is unchanged, because the block
        // they point into has been replaced.
        for (int i = 0; i < Rows; ++i) RowPtr[i] = Data + static_cast<size_t>(i) * static_cast<size_t>(Cols);
    }
    std::memcpy(Data, other.Data, sizeof(double) * static_cast<size_t>(Rows) * static_cast<size_t>(Cols));
    return *this;
}

Matrix operator*(const Matrix& left, const Matrix& right)
{
    // Every entry is the sum of its products in the order k = 0, 1, ...
    // from 0. Up to four entries of a row (or, for a single column, of four
    // rows) are summed side by side in registers, so that their additions
    // do not wait on each other.
    Matrix r(left.Rows, right.Cols);
    // The caller must pass left.Cols equal to right.Rows, since k runs over both.
    const int n = left.Cols;
    if (right.Cols == 1) {
        int i = 0;
        for (; i + 4 <= left.Rows; i += 4) {
            const double *a0 = left.RowPtr[i], *a1 = left.RowPtr[i + 1], *a2 = left.RowPtr[i + 2],
                         *a3 = left.RowPtr[i + 3];
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            for (int k = 0; k < n; ++k) {
                const double v = right.RowPtr[k][0];
                s0 += a0[k] * v;
                s1 += a1[k] * v;
                s2 += a2[k] * v;
                s3 += a3[k] * v;
            }
            r.RowPtr[i][0] = s0, r.RowPtr[i + 1][0] = s1, r.RowPtr[i + 2][0] = s2, r.RowPtr[i + 3][0] = s3;
        }
        for (; i < left.Rows; ++i) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += left.RowPtr[i][k] * right.RowPtr[k][0];
            r.RowPtr[i][0] = sum;
        }
        return r;
    }
    for (int i = 0; i < left.Rows; ++i) {
        const double* a = left.RowPtr[i];
        int j = 0;
        for (; j + 4 <= right.Cols; j += 4) {
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            for (int k = 0; k < n; ++k) {
                const double l = a[k];
                const double* row = right.RowPtr[k] + j;
                s0 += l * row[0];
                s1 += l * row[1];
                s2 += l * row[2];
                s3 += l * row[3];
            }
            r.RowPtr[i][j] = s0, r.RowPtr[i][j + 1] = s1, r.RowPtr[i][j + 2] = s2, r.RowPtr[i][j + 3] = s3;
        }
        if (right.Cols - j == 3) {
            double s0 = 0.0, s1 = 0.0, s2 = 0.0;
            for (int k = 0; k < n; ++k) {
                const double l = a[k];
                const double* row = right.RowPtr[k] + j;
                s0 += l * row[0];
                s1 += l * row[1];
                s2 += l * row[2];
            }
            r.RowPtr[i][j] = s0, r.RowPtr[i][j + 1] = s1, r.RowPtr[i][j + 2] = s2;
            // The three remaining columns are done, but j has not moved, so falling through would
            // compute them again. With 7 columns the row is one group of four and this group of
            // three; with 6, the last two go through the loop below.
            continue;
        }
        for (; j < right.Cols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += a[k] * right.RowPtr[k][j];
            r.RowPtr[i][j] = sum;
        }
    }
    return r;
}

void Matrix::Zero()
{
    std::memset(Data, 0, sizeof(double) * static_cast<size_t>(Rows) * static_cast<size_t>(Cols));
}

void Matrix::Identity()
{
    Zero();
    for (int i = 0; i < Rows && i < Cols; ++i) RowPtr[i][i] = 1.0;
}

Matrix Matrix::Transpose() const
{
    Matrix t(Cols, Rows);
    for (int i = 0; i < Rows; ++i)
        for (int j = 0; j < Cols; ++j) t.RowPtr[j][i] = RowPtr[i][j];
    return t;
}

double Matrix::Determinant(int n) const
{
    double** a = RowPtr;
    if (n == 2) return a[0][0] * a[1][1] - a[0][1] * a[1][0];
    if (n == 3)
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    return 0.0;
}

// Clears below the diagonal column by column, then above it, and finally divides by the pivots;
// each step on a is repeated on r. For rows (0, 1) and (1, 0), row 1 is added to row 0, giving (1,
// 1); row 1 becomes (0, -1), and r ends as (0, 1) and (1, 0).
bool Matrix::InvertRows(double* const* a, double* const* r, int n)
{
    const double eps = 1e-8;
    auto addRow = [&](int target, int source, double f) {
        for (int c = 0; c < n; ++c) {
            a[target][c] += f * a[source][c];
            r[target][c] += f * r[source][c];
        }
    };

    for (int k = 0; k < n; ++k) {
        for (int i = k; i < n; ++i) {
            if (i == k) {
                if (std::fabs(a[k][k]) >= eps) continue;
                int best = -1;
                double bestValue = 0.0;
                for (int j = k + 1; j < n; ++j)
                    if (std::fabs(a[j][k]) > bestValue) {
                        bestValue = std::fabs(a[j][k]);
                        best = j;
                    }
                if (best < 0) return false;
                // Adding the row instead of swapping keeps the row order and needs no record of
                // exchanges.
                addRow(k, best, 1.0);
            } else if (std::fabs(a[k][k]) >= eps && std::fabs(a[i][k]) >= eps) {
                addRow(i, k, -a[i][k] / a[k][k]);
            }
        }
    }
    // Row j still has entries right of its pivot, so adding it changes later columns of row k; j
    // must therefore rise.
    for (int k = 0; k < n; ++k)
        for (int j = k + 1; j < n; ++j)
            if (std::fabs(a[k][j]) >= eps) addRow(k, j, -a[k][j] / a[j][j]);
    for (int k = 0; k < n; ++k) {
        const double pivot = a[k][k];
        // Written as a negated comparison so that a NaN pivot also counts as a failure.
        if (!(std::fabs(pivot) > eps)) return false;
        for (int c = 0; c < n; ++c) r[k][c] /= pivot;
    }
    return true;
}

Matrix Matrix::Inverse() const
{
    // InvertRows reduces its input in place, so it works on a copy and this matrix stays
    // unchanged. The matrix must be square, as only Rows is passed on.
    Matrix a(*this);
    a.InverseStopped = false;
    Matrix r(Rows, Rows);
    r.Identity();
    r.InverseStopped = !InvertRows(a.RowPtr, r.RowPtr, Rows);
    return r;
}
