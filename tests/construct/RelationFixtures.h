// Image elements with known machine geometry for the relation builder's
// tests.
#pragma once

#include "construct/CombineImageElement.h"
#include "geometry/ImageElement.h"
#include "geometry/MachineImgPoint.h"

#include <gtest/gtest.h>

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

inline TImgCircle CircleAt(double x, double y, double r)
{
    TImgCircle circle;
    circle.Centre = At(x, y);
    circle.Radius = r;
    circle.Diameter = 2 * r;
    return circle;
}

// An arc of radius r about (x, y) through the points at the three angles
// (degrees): first end, second end, a point between.
inline TImgArc ArcAt(double x, double y, double r, double first, double second, double between)
{
    const double toRadians = std::acos(-1.0) / 180;
    const auto on = [&](double degrees) {
        return At(x + r * std::cos(degrees * toRadians), y + r * std::sin(degrees * toRadians));
    };
    TImgArc arc;
    arc.Centre = At(x, y);
    arc.Point1 = on(first);
    arc.Point2 = on(second);
    arc.Point3 = on(between);
    arc.Radius = r;
    arc.Diameter = 2 * r;
    return arc;
}

// An ellipse about (x, y) with the semi-axis a along X and b along Y.
inline TImgEllipse EllipseAt(double x, double y, double a, double b)
{
    TImgEllipse ellipse;
    ellipse.Centre = At(x, y);
    ellipse.AxisPoints = {At(x + a, y), At(x - a, y), At(x, y + b), At(x, y - b)};
    ellipse.SemiAxisA = a;
    ellipse.SemiAxisB = b;
    return ellipse;
}

inline const TImgLine& AsLine(const TImageElement* element)
{
    return dynamic_cast<const TImgLine&>(*element);
}

// Points placed on a circle through the relations' own pi are off by about
// 1e-7.
inline constexpr double Near = 1e-6;

inline void ExpectAt(const TImgPoint& p, double x, double y)
{
    EXPECT_NEAR(p.X, x, Near);
    EXPECT_NEAR(p.Y, y, Near);
}

// The result is LineElement, from (x1, y1) to (x2, y2), of that length.
inline void ExpectLine(const TCombineImageElement& builder, const TImageElement* result, double x1, double y1,
                       double x2, double y2, double length)
{
    ASSERT_EQ(result, &builder.LineElement);
    ExpectAt(builder.LineElement.Start, x1, y1);
    ExpectAt(builder.LineElement.End, x2, y2);
    EXPECT_NEAR(builder.LineElement.Length, length, Near);
}
