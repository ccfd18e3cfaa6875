// The part coordinate system of the document: reading its origin and angle,
// setting a turned and shifted system from an origin and an angle (or the
// direction of two points), and the matrix that takes part coordinates back
// to machine coordinates.
//
// The turned-and-shifted system keeps its origin in the turned frame: with
// angle a and stored origin (X, Y), a machine point p has the part
// coordinates rot(a) p - (X, Y). A new origin is first stored in machine
// coordinates with the pending flag set; the grid carries it into the
// turned frame the next time it places its axes, which the redraw does.
#include "document/GeometricSet.h"

#include "geometry/PolarAngle.h"

#include <cmath>

namespace {

// (x, y) turned by -a: a stored origin back in machine coordinates.
void TurnBack(double a, double x, double y, double& xOut, double& yOut)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double rx = x * c + y * s;
    const double ry = -x * s + y * c;
    xOut = rx;
    yOut = ry;
}

}  // namespace

void TGeometricSet::GetPartOrigin(TImgPoint& origin, double& angle) const
{
    const double a = Grid.RotOrigin.GetAngle();
    TurnBack(a, Grid.RotOrigin.GetX(), Grid.RotOrigin.GetY(), origin.X, origin.Y);
    angle = a;
}

void TGeometricSet::SetPartOrigin(double x, double y, double angle)
{
    Grid.Translated = false;
    Grid.Rotated = false;
    Grid.TranslatedAndRotated = true;
    Grid.RotOriginPending = true;
    Grid.RotOrigin.SetX(x);
    Grid.RotOrigin.SetY(y);
    Grid.RotOrigin.SetAngle(angle);
    RedrawAll();
    TransformAllToPartSystem();
    ShowCurrentElement();
    ToolKind = ToolNoneAfterSystem;
}

void TGeometricSet::SetPartOriginFromTwoPoints(double x, double y, double x1, double y1, double x2, double y2)
{
    SetPartOrigin(x, y, -PolarAngle(x2 - x1, y2 - y1));
}

Matrix TGeometricSet::GetPartSystemMatrix() const
{
    double a = 0.0;
    double x = 0.0;
    double y = 0.0;
    if (Grid.TranslatedAndRotated || Grid.Rotated) {
        a = Grid.RotOrigin.GetAngle();
        x = Grid.RotOrigin.GetX();
        y = Grid.RotOrigin.GetY();
    } else if (Grid.Translated) {
        x = Grid.PartOrigin.GetX();
        y = Grid.PartOrigin.GetY();
    }
    double ox = 0.0;
    double oy = 0.0;
    TurnBack(a, x, y, ox, oy);

    // Row vector (u, v, 1) of part coordinates times the matrix gives the
    // machine point (u, v) turned by -a plus the origin.
    Matrix m(3, 3);
    const double c = std::cos(a);
    const double s = std::sin(a);
    m.RowPtr[0][0] = c;
    m.RowPtr[0][1] = -s;
    m.RowPtr[0][2] = 0.0;
    m.RowPtr[1][0] = s;
    m.RowPtr[1][1] = c;
    m.RowPtr[1][2] = 0.0;
    m.RowPtr[2][0] = ox;
    m.RowPtr[2][1] = oy;
    m.RowPtr[2][2] = 1.0;
    return m;
}
