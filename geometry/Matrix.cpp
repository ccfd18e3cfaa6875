#include "geometry/Matrix.h"

#include <cmath>
#include <cstring>

void Matrix::Allocate()
{
    Data = new double[static_cast<size_t>(Rows) * static_cast<size_t>(Cols)]();
    RowPtr = new double*[static_cast<size_t>(Rows)];
    for (int i = 0; i < Rows; ++i) RowPtr[i] = Data + static_cast<size_t>(i) * static_cast<size_t>(Cols);
}

Matrix::Matrix(int rows, int cols) : Rows(rows), Cols(cols) { Allocate(); }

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
        for (int i = 0; i < Rows; ++i) RowPtr[i] = Data + static_cast<size_t>(i) * static_cast<size_t>(Cols);
    }
    std::memcpy(Data, other.Data, sizeof(double) * static_cast<size_t>(Rows) * static_cast<size_t>(Cols));
    return *this;
}

Matrix operator*(const Matrix& left, const Matrix& right)
{
    // Every entry is the sum of its products in the order k = 0, 1, ...
    // from 0; the products of one k are added to a whole row of entries at
    // a time, so that the entries' sums advance side by side instead of one
    // after the other.
    Matrix r(left.Rows, right.Cols);
    for (int i = 0; i < left.Rows; ++i) {
        double* out = r.RowPtr[i];
        for (int k = 0; k < left.Cols; ++k) {
            const double l = left.RowPtr[i][k];
            const double* row = right.RowPtr[k];
            for (int j = 0; j < right.Cols; ++j) out[j] += l * row[j];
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

Matrix Matrix::Inverse() const
{
    const double eps = 1e-8;
    const int n = Rows;
    Matrix a(*this);
    a.InverseStopped = false;
    Matrix r(n, n);
    r.Identity();

    auto addRow = [&](int target, int source, double f) {
        for (int c = 0; c < n; ++c) {
            a.RowPtr[target][c] += f * a.RowPtr[source][c];
            r.RowPtr[target][c] += f * r.RowPtr[source][c];
        }
    };

    for (int k = 0; k < n; ++k) {
        for (int i = k; i < n; ++i) {
            if (i == k) {
                if (std::fabs(a.RowPtr[k][k]) >= eps) continue;
                int best = -1;
                double bestValue = 0.0;
                for (int j = k + 1; j < n; ++j)
                    if (std::fabs(a.RowPtr[j][k]) > bestValue) {
                        bestValue = std::fabs(a.RowPtr[j][k]);
                        best = j;
                    }
                if (best < 0) {
                    r.InverseStopped = true;
                    return r;
                }
                addRow(k, best, 1.0);
            } else if (std::fabs(a.RowPtr[k][k]) >= eps && std::fabs(a.RowPtr[i][k]) >= eps) {
                addRow(i, k, -a.RowPtr[i][k] / a.RowPtr[k][k]);
            }
        }
    }
    for (int k = 0; k < n; ++k)
        for (int j = k + 1; j < n; ++j)
            if (std::fabs(a.RowPtr[k][j]) >= eps) addRow(k, j, -a.RowPtr[k][j] / a.RowPtr[j][j]);
    for (int k = 0; k < n; ++k) {
        const double pivot = a.RowPtr[k][k];
        if (!(std::fabs(pivot) > eps)) {
            r.InverseStopped = true;
            return r;
        }
        for (int c = 0; c < n; ++c) r.RowPtr[k][c] /= pivot;
    }
    return r;
}
