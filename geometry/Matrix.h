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
