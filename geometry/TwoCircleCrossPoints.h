// TTwoCircleCrossPoints: where two circles cross. The document keeps one as
// the work object of its two-circles intersection tool: the tool fills
// Circle1 and Circle2 and calls Construct, which adds the first crossing as a
// new point element and keeps the second in SecondPoint. Intersect also
// serves the tangents from a point to a circle. As an element the class is a
// plain point ("Point2D").
#pragma once

#include "geometry/Circle.h"
#include "geometry/Point2D.h"

#include <array>

class TDocumentServices;

class TTwoCircleCrossPoints : public TPoint2D {
public:
    // The point defaults and default members, flags clear.
    TTwoCircleCrossPoints();

    // The two crossings into this point (first) and SecondPoint (machine X
    // and Y only): with the centres more than 1e-10 apart in Y the one of
    // larger X first, else the one of larger Y first. Circles touching from
    // outside (within 1e-10) or from inside give the touching point twice.
    // False, both points unchanged, for centres within 1e-10 of each other in
    // both coordinates (concentric), circles farther apart than the sum of the
    // radii plus 1e-10, and a circle inside the other.
    bool Intersect(const TCircle& circle1, const TCircle& circle2);
    // Intersect, then a new point at the first crossing, refreshed with the
    // document's grid, drawn on the canvas and appended to the document's
    // element list.
    bool Construct(const TCircle& circle1, const TCircle& circle2, TCanvas* canvas, TDocumentServices& document);

    // Indices of PickFlags: a circle fitted from points and appended (the
    // first, the second), a circle element picked whole into Circle1 or
    // Circle2.
    enum PickFlag { FirstPointsCircleDone, SecondPointsCircleDone, FirstCirclePicked, SecondCirclePicked };
    std::array<bool, 4> PickFlags;  // pick state of the calling tool
    TPoint2D SecondPoint;
    TCircle Circle1;
    TCircle Circle2;
};
