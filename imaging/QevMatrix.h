// Small dense matrix of doubles for the image library's polynomial
// regression: product and Gauss-Jordan inverse.
#pragma once

class QevMatrix {
public:
    QevMatrix(int rows, int cols);
    QevMatrix(const QevMatrix& other);
    ~QevMatrix();
    QevMatrix& Assign(const QevMatrix& other);
    QevMatrix& operator=(const QevMatrix& other) { return Assign(other); }

    // a.Cols must equal b.Rows.
    static QevMatrix Multiply(const QevMatrix& a, const QevMatrix& b);
    // Gauss-Jordan inverse without row exchange. A pivot that is exactly 0
    // (a singular matrix, or one that needs an exchange) gives the zero
    // matrix, so callers see finite values and no division by zero happens;
    // a matrix that is not square gives the zero matrix as well.
    static QevMatrix Inverse(const QevMatrix& m);

    // The same into matrices of the right size that the caller keeps, so a
    // repeated fit does not allocate. work receives the reduced copy of m.
    static void MultiplyInto(const QevMatrix& a, const QevMatrix& b, QevMatrix& result);
    static void InverseInto(const QevMatrix& m, QevMatrix& work, QevMatrix& result);

    void Zero();
    void SetDiagonalOne();

    int GetRows() const { return Rows; }
    int GetCols() const { return Cols; }
    double* operator[](int row) { return RowPtrs[row]; }
    const double* operator[](int row) const { return RowPtrs[row]; }

private:
    void AllocateRowPtrs();
    void LinkRows();

    int Rows = 0;
    int Cols = 0;
    double* Data = nullptr;
    double** RowPtrs = nullptr;
};
