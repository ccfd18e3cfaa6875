/*
 * Finds both tangents by crossing the given circle with a helper circle, keeps the first in this
 * line's ends and the second in SecondTangent, and lets Construct append only the first.
 */
#include "geometry/PointCircleTangentLine.h"

#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoCircleCrossPoints.h"

#include <cmath>

TPointCircleTangentLine::TPointCircleTangentLine() : PickFlags{} {}

bool TPointCircleTangentLine::ComputeTangents(const TPoint2D& point, const TCircle& circle)
{
    const TPoint2D& c = circle.Center;
    // The circle over the segment point-centre (Thales): the tangents touch
    // the circle where it crosses this one.
    TCircle thales;
    // Points[0] is written below, so the array needs one element first.
    thales.SetPointCount(1);
    thales.Center.X = (c.X + point.X) / 2.0;
    thales.Center.Y = (c.Y + point.Y) / 2.0;
    thales.Points[0].X = thales.Center.X;
    thales.Points[0].Y = thales.Center.Y;
    // For a circle of radius 3 about (0, 0) and the point (5, 0), the helper has centre (2.5, 0)
    // and radius 2.5; they cross at (1.8, 2.4) and (1.8, -2.4).
    thales.Radius = std::hypot(point.X - c.X, point.Y - c.Y) / 2.0;
    TTwoCircleCrossPoints crossings;
    if (!crossings.Intersect(circle, thales)) return false;

    Start.X = crossings.X;
    Start.Y = crossings.Y;
    End = point;
    crossings.SecondPoint.PointIndex = 0;
    SecondTangent.Start = crossings.SecondPoint;
    SecondTangent.End = point;
    SecondTangent.UpdateLength();
    return true;
}

bool TPointCircleTangentLine::Construct(const TPoint2D& point, const TCircle& circle, TCanvas* canvas,
                                        TDocumentServices& document)
{
    if (!ComputeTangents(point, circle)) return false;
    AppendLineResult(*this, Start, End, canvas, document);
    return true;
}
