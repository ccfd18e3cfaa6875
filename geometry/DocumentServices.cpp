/*
 * Builds the row-vector matrix from part to machine coordinates out of Grid's current mode, and
 * holds the constructor and destructor here, where TRegressionLine is a complete type.
 */
#include "geometry/DocumentServices.h"

#include "geometry/RegressionLine.h"

#include <cmath>

TDocumentServices::TDocumentServices()
    : RegressionLineBlock(std::make_unique<TRegressionLine>()), RegressionLinePrototype(*RegressionLineBlock)
{
}

TDocumentServices::~TDocumentServices() = default;

Matrix TDocumentServices::GetPartSystemMatrix() const
{
    double a = 0.0;
    double x = 0.0;
    double y = 0.0;
    bool turned = false;  // (x, y) holds the origin carried into the turned frame
    if (Grid.TranslatedAndRotated || Grid.Rotated) {
        a = Grid.RotOrigin.GetAngle();
        x = Grid.RotOrigin.GetX();
        y = Grid.RotOrigin.GetY();
        turned = !Grid.RotOriginPending;
    } else if (Grid.Translated) {
        x = Grid.PartOrigin.GetX();
        y = Grid.PartOrigin.GetY();
    }
    const double c = std::cos(a);
    const double s = std::sin(a);
    // A pending rotated origin still holds machine coordinates.
    const double ox = turned ? x * c + y * s : x;
    // Undoes the turn with the same rotation the matrix applies to (u, v): at a = 90 degrees a
    // stored origin (5, 0) gives ox = 0, oy = -5.
    const double oy = turned ? -x * s + y * c : y;
    Matrix m(3, 3);
    m.Zero();
    m.RowPtr[0][0] = c;
    m.RowPtr[0][1] = -s;
    m.RowPtr[1][0] = s;
    m.RowPtr[1][1] = c;
    m.RowPtr[2][0] = ox;
    m.RowPtr[2][1] = oy;
    m.RowPtr[2][2] = 1.0;
    return m;
}
