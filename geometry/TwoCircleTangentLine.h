// TTwoCircleTangentLine: the two outer common tangents of two circles. The
// document keeps one as the work object of its two-circle tangent tool: the
// tool calls SetCircles, then Construct, which adds the first tangent as a
// plain line ("Line") and keeps the second in SecondTangent for the tool to
// add. Each tangent runs from its touching point on Circle1 (start) to the
// one on Circle2 (end).
#pragma once

#include "geometry/Circle.h"
#include "geometry/Line.h"

#include <array>

class TDocumentServices;

class TTwoCircleTangentLine : public TLine {
public:
    // The line defaults and default members, flags clear, CentreDistance 0.
    TTwoCircleTangentLine();

    // Stores the circles, the larger one (the first on equal radii) as
    // Circle1, and their centre distance. True when outer tangents exist;
    // for a circle inside the other (touching it from inside included) shows
    // "No Tangent Line!!" and answers false.
    bool SetCircles(const TCircle& circle1, const TCircle& circle2);
    // Both outer tangents into this line and SecondTangent. For unequal
    // radii the second is the first mirrored about the line of centres, so
    // the two differ also with the centres exactly level or one above the
    // other. False when SetCircles found no outer tangents, or when no
    // touching point passes the test.
    bool ComputeTangents();
    // ComputeTangents, then a new plain line along the first tangent is
    // refreshed with the document's grid, drawn and appended to its element
    // list.
    bool Construct(TCanvas* canvas, TDocumentServices& document);

    TLine SecondTangent;
    // Indices of PickFlags: a circle fitted from points and appended (the
    // first, the second), a circle element picked whole into Circle1 or
    // Circle2.
    enum PickFlag { FirstPointsCircleDone, SecondPointsCircleDone, FirstCirclePicked, SecondCirclePicked };
    std::array<bool, 4> PickFlags;  // pick state of the calling tool
    bool OuterTangentsExist;
    TCircle Circle1;
    TCircle Circle2;
    double CentreDistance;
};
