/*
 * Keeps a matrix as one row-major block of doubles plus a table of row pointers into it, so
 * elements are reached as RowPtrs[i][j] and whole matrices are copied or cleared in one call.
 * Whatever replaces the block must relink the table. Multiply and Inverse allocate their results
 * and leave the arithmetic to the Into variants, which write into matrices the caller supplies.
 */
#include "imaging/QevMatrix.h"

#include <cstring>

namespace {
size_t Elements(int rows, int cols) { return static_cast<size_t>(rows) * static_cast<size_t>(cols); }
}

void QevMatrix::AllocateRowPtrs() { RowPtrs = new double*[static_cast<size_t>(Rows > 0 ? Rows : 0)]; }

void QevMatrix::LinkRows()
{
    for (int i = 0; i < Rows; ++i) RowPtrs[i] = Data + Elements(i, Cols);
}

QevMatrix::QevMatrix(int rows, int cols) : Rows(rows > 0 ? rows : 0), Cols(cols > 0 ? cols : 0)
{
    Data = new double[Elements(Rows, Cols)]();
    AllocateRowPtrs();
    LinkRows();
}

QevMatrix::QevMatrix(const QevMatrix& other) : Rows(other.Rows), Cols(other.Cols)
{
    Data = new double[Elements(Rows, Cols)];
    std::memcpy(Data, other.Data, sizeof(double) * Elements(Rows, Cols));
    AllocateRowPtrs();
    LinkRows();
}

QevMatrix::~QevMatrix()
{
    delete[] Data;
    delete[] RowPtrs;
}

QevMatrix& QevMatrix::Assign(const QevMatrix& other)
{
    if (this == &other) return *this;
    if (Rows != other.Rows || Cols != other.Cols) {
        delete[] Data;
        Data = new double[Elements(other.Rows, other.Cols)];
        if (Rows != other.Rows) {
            delete[] RowPtrs;
            Rows = other.Rows;
            AllocateRowPtrs();
        }
        Cols = other.Cols;
        // Needed even when the row count is unchanged, since the old pointers lead into the freed
        // block.
        LinkRows();
    }
    std::memcpy(Data, other.Data, sizeof(double) * Elements(Rows, Cols));
    return *this;
}

void QevMatrix::MultiplyInto(const QevMatrix& a, const QevMatrix& b, QevMatrix& result)
{
    for (int i = 0; i < a.Rows; ++i)
        for (int j = 0; j < b.Cols; ++j) {
            // Written while a and b are still being read, so result must be neither of them.
            double& r = result.RowPtrs[i][j];
            r = 0.0;
            for (int k = 0; k < a.Cols; ++k) r += a.RowPtrs[i][k] * b.RowPtrs[k][j];
        }
}

QevMatrix QevMatrix::Multiply(const QevMatrix& a, const QevMatrix& b)
{
    QevMatrix result(a.Rows, b.Cols);
    MultiplyInto(a, b, result);
    return result;
}

void QevMatrix::InverseInto(const QevMatrix& m, QevMatrix& work, QevMatrix& result)
{
    work.Assign(m);
    result.Zero();
    if (m.Rows != m.Cols) return;
    result.SetDiagonalOne();
    double** a = work.RowPtrs;
    double** e = result.RowPtrs;
    const int n = m.Rows;
    for (int i = 0; i < n; ++i) {
        if (a[i][i] == 0.0) {
            result.Zero();
            return;
        }
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            // Taken before the inner loop, which clears a[j][i]. For rows (2, 1) and (4, 5), f is
            // -2 and the second row becomes (0, 3).
            const double f = -a[j][i] / a[i][i];
            for (int k = 0; k < n; ++k) {
                a[j][k] += a[i][k] * f;
                e[j][k] += e[i][k] * f;
            }
        }
    }
    // Later steps leave earlier pivots unchanged, so every divisor here has already passed the
    // zero test.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) e[i][k] /= a[i][i];
}

QevMatrix QevMatrix::Inverse(const QevMatrix& m)
{
    QevMatrix work(m.Rows, m.Cols);
    QevMatrix result(m.Rows, m.Cols);
    InverseInto(m, work, result);
    return result;
}

void QevMatrix::Zero() { std::memset(Data, 0, sizeof(double) * Elements(Rows, Cols)); }

void QevMatrix::SetDiagonalOne()
{
    for (int i = 0; i < Rows && i < Cols; ++i) RowPtrs[i][i] = 1.0;
}
