// Image elements with known machine geometry for the relation builder's
// tests.
#pragma once

#include "construct/CombineImageElement.h"
#include "geometry/ImageElement.h"
#include "geometry/MachineImgPoint.h"

#include <cmath>
#include <initializer_list>

// The point at machine (x, y).
inline constexpr auto& At = MachineImgPoint;

// A line with its stored middle and length as the gauging leaves them.
inline TImgLine LineFrom(TImgPoint start, TImgPoint end)
{
    TImgLine line;
    line.Start = start;
    line.End = end;
    line.Mid = (start + end) / 2.0;
    line.Length = std::hypot(end.X - start.X, end.Y - start.Y);
    return line;
}

inline TImgPointGroup GroupOf(std::initializer_list<TImgPoint> points)
{
    TImgPointGroup group;
    for (const TImgPoint& p : points) group.Points.push_back(p);
    return group;
}

inline const TImgLine& AsLine(const TImageElement* element)
{
    return dynamic_cast<const TImgLine&>(*element);
}
