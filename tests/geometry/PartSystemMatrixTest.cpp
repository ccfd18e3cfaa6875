// The part-system matrix the document services build from the grid: a part
// point as the row vector (u, v, 1) times the matrix is its machine point.
#include "FakeDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979;

void ExpectMaps(const Matrix& m, double u, double v, double x, double y)
{
    EXPECT_NEAR(u * m.RowPtr[0][0] + v * m.RowPtr[1][0] + m.RowPtr[2][0], x, 1e-12) << u << "," << v;
    EXPECT_NEAR(u * m.RowPtr[0][1] + v * m.RowPtr[1][1] + m.RowPtr[2][1], y, 1e-12) << u << "," << v;
    EXPECT_EQ(m.RowPtr[0][2], 0.0);
    EXPECT_EQ(m.RowPtr[1][2], 0.0);
    EXPECT_EQ(m.RowPtr[2][2], 1.0);
}

}  // namespace

TEST(PartSystemMatrix, IdentityTranslationAndTurn)
{
    FakeDocument none;
    const Matrix identity = none.GetPartSystemMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(identity.RowPtr[r][c], r == c ? 1.0 : 0.0);

    FakeDocument shifted;
    shifted.Grid.Translated = true;
    shifted.Grid.PartOrigin.X = 10;
    shifted.Grid.PartOrigin.Y = 5;
    ExpectMaps(shifted.GetPartSystemMatrix(), 1, 2, 11, 7);

    // Turned by 90 degrees with the origin carried into the turned frame:
    // the stored (X, Y) is the machine origin (3, 4) turned by the angle.
    FakeDocument turned;
    turned.Grid.TranslatedAndRotated = true;
    turned.Grid.RotOriginPending = false;
    turned.Grid.RotOrigin.SetAngle(Pi / 2);
    turned.Grid.RotOrigin.X = -4;
    turned.Grid.RotOrigin.Y = 3;
    const Matrix m = turned.GetPartSystemMatrix();
    ExpectMaps(m, 0, 0, 3, 4);
    ExpectMaps(m, 1, 0, 3, 3);
    // A pending origin still holds its machine coordinates.
    turned.Grid.RotOriginPending = true;
    turned.Grid.RotOrigin.X = 3;
    turned.Grid.RotOrigin.Y = 4;
    ExpectMaps(turned.GetPartSystemMatrix(), 1, 0, 3, 3);
}
