// TTwoCircleCenterDis: the distance between two circles: centre to centre,
// or the largest or the smallest distance between the circles along the line
// through their centres. The document keeps one as the work object of its
// circle-to-circle tool; Construct appends the result as a plain line
// ("Line").
#pragma once

#include "geometry/Circle.h"
#include "geometry/DistanceVariant.h"
#include "geometry/Line.h"

#include <array>

class TDocumentServices;

class TTwoCircleCenterDis : public TLine {
public:
    // A default line part, default circles, flags clear, DistanceMode
    // DistanceCentre.
    TTwoCircleCenterDis();

    // The segment into this line's start and end, with mid point and length:
    // centre to centre (mode 0), or between the crossings of the line of
    // centres with the two circles, the longest (mode 1) or the shortest (any
    // other mode). False in modes other than 0 for circles with one centre.
    bool Compute(const TCircle& circle1, const TCircle& circle2);
    // Compute, then a new plain line with this start and end is refreshed
    // with the document's grid, drawn and appended to its element list.
    bool Construct(const TCircle& circle1, const TCircle& circle2, TCanvas* canvas, TDocumentServices& document);

    TCircle FirstCircle;
    TCircle SecondCircle;
    // Indices of PickFlags.
    enum PickFlag { FirstCircleFromPoints, SecondCircleFromPoints, FirstCirclePicked, SecondCirclePicked };
    std::array<bool, 4> PickFlags;  // pick state of the document's circle-to-circle tool
    int DistanceMode;               // a TDistanceVariant; any other value as nearest
};

// Appends a new plain line from start to end to the document: mid point and
// length, refreshed with the document's grid, bounds set, drawn on the
// canvas. Shared by the constructions whose result is a line.
void AppendLineResult(const TLine& prototype, const TPoint2D& start, const TPoint2D& end, TCanvas* canvas,
                      TDocumentServices& document);
