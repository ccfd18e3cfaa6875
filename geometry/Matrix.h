// Small dense matrix of doubles, the solver of the program's least-squares
// fits (normal equations) and 2 x 2 line systems.
#pragma once

class Matrix {
public:
    Matrix(int rows, int cols);
    Matrix(const Matrix& other);
    ~Matrix();
    Matrix& operator=(const Matrix& other);

    friend Matrix operator*(const Matrix& left, const Matrix& right);

    void Zero();
    void Identity();
    Matrix Transpose() const;
    // Determinant of the leading n x n block for n = 2 or 3; 0 for any other n.
    double Determinant(int n) const;
    // Gauss-Jordan inverse. A singular matrix stops the elimination and the
    // partly reduced result is returned as it stands; InverseFailed() of the
    // returned matrix then reports true.
    Matrix Inverse() const;
    // The elimination of Inverse on n rows of n values held by the caller:
    // a is reduced in place and r, the identity on entry, becomes the
    // inverse. False where Inverse stops; a and r then hold the partly
    // reduced rows.
    static bool InvertRows(double* const* a, double* const* r, int n);
    // True on a matrix returned by Inverse() whose elimination stopped early.
    bool InverseFailed() const { return InverseStopped; }

    double* Data = nullptr;
    double** RowPtr = nullptr;
    int Rows = 0;
    int Cols = 0;

private:
    void Allocate();
    bool InverseStopped = false;
};
