// What the relation builder's computations share inside construct/: the
// relations' own constants and the point on a circle at an angle.
#pragma once

#include "geometry/ImageElement.h"
#include "geometry/MachineImgPoint.h"

#include <cmath>

namespace relation_geometry {

// The relations' own half turn, quarter turn and full turn (not the
// full-precision values); the direction angle has its own.
inline constexpr double RelationPi = 3.1415926;
inline constexpr double RelationHalfPi = 1.5707963;
inline constexpr double RelationTwoPi = 6.2831852;

// The point at distance r from the centre in the direction of the angle.
inline TImgPoint OnCircleAt(const TImgPoint& centre, double r, double angle)
{
    return MachineImgPoint(centre.X + r * std::cos(angle), centre.Y + r * std::sin(angle));
}

}  // namespace relation_geometry
