// The rectangle of five picked points: the rectangle prototype's side points
// and, from them, its corners and sizes.
#include "document/GeometricSet.h"

#include "geometry/Rectangle.h"

#include <algorithm>

bool TGeometricSet::ToolRectangle()
{
    TRectangle& work = RectanglePrototype;
    if (PickedPoints.size() < work.SidePoints.size()) return false;
    const auto saved = work.SidePoints;
    std::copy_n(PickedPoints.begin(), work.SidePoints.size(), work.SidePoints.begin());
    if (work.Compute()) return true;
    work.SidePoints = saved;
    return false;
}
