// Helpers of the construction tests: lines and circles given by their
// machine coordinates, and a check of a point's machine position.
#pragma once

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <gtest/gtest.h>

// A line from (x1, y1) to (x2, y2) with its length and bounds.
inline TLine LineFrom(double x1, double y1, double x2, double y2)
{
    TLine line;
    line.Start.X = x1;
    line.Start.Y = y1;
    line.End.X = x2;
    line.End.Y = y2;
    line.UpdateLength();
    line.UpdateMidPoint();
    line.UpdateWorldBounds();
    return line;
}

// A circle of radius r about (x, y), with one point on it.
inline TCircle CircleAt(double x, double y, double r)
{
    TCircle circle;
    circle.Center.X = x;
    circle.Center.Y = y;
    circle.Radius = r;
    circle.Diameter = 2.0 * r;
    circle.SetPointCount(1);
    circle.Points[0].X = x + r;
    circle.Points[0].Y = y;
    return circle;
}

inline TPoint2D PointAt(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

#define EXPECT_AT(point, x, y, tolerance)                  \
    do {                                                   \
        EXPECT_NEAR((point).X, (x), (tolerance)) << #point; \
        EXPECT_NEAR((point).Y, (y), (tolerance)) << #point; \
    } while (0)
