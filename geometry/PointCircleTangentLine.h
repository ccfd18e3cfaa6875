// TPointCircleTangentLine: the two tangents from a point to a circle. The
// document keeps one as the work object of its point-circle tangent tool: the
// tool fills GivenPoint and GivenCircle and calls Construct, which adds the
// first tangent as a plain line ("Line") and keeps the second in
// SecondTangent for the tool to add. Each tangent runs from its touching
// point (start) to the given point (end).
#pragma once

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <array>

class TDocumentServices;

class TPointCircleTangentLine : public TLine {
public:
    // The line defaults and default members, flags clear.
    TPointCircleTangentLine();

    // The touching points are where the circle over the segment from the
    // point to the centre crosses the circle (the first crossing for the
    // first tangent). False, nothing changed, for a point inside the circle
    // or at its centre; a point on the circle gives two tangents of length 0.
    bool ComputeTangents(const TPoint2D& point, const TCircle& circle);
    // ComputeTangents, then a new plain line along the first tangent is
    // refreshed with the document's grid, drawn and appended to its element
    // list.
    bool Construct(const TPoint2D& point, const TCircle& circle, TCanvas* canvas, TDocumentServices& document);

    TLine SecondTangent;
    // Indices of PickFlags: the first press of the construction taken (only
    // later ones collect circle points), the circle fitted from points and
    // appended, the point picked into GivenPoint, a circle element picked
    // whole into GivenCircle.
    enum PickFlag { Started, PointsCircleDone, PointPicked, CirclePicked };
    std::array<bool, 4> PickFlags;  // pick state of the calling tool
    TPoint2D GivenPoint;
    TCircle GivenCircle;
};
