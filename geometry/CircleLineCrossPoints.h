// TCircleLineCrossPoints: where a circle crosses a line. The document keeps
// one as the work object of its circle-and-line intersection tool: the tool
// fills GivenLine and GivenCircle and calls Construct, which adds the first
// crossing as a new point element and keeps the second in SecondPoint for the
// tool to add. Intersect also serves the crossing point's angle arc and the
// circle distances. As an element the class is a plain point ("Point2D").
#pragma once

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <array>

class TDocumentServices;

class TCircleLineCrossPoints : public TPoint2D {
public:
    // The point defaults and default members, flags clear.
    TCircleLineCrossPoints();

    // The two crossings of the circle with the infinite line through the
    // line's ends, into this point (first) and SecondPoint (machine X and Y
    // only). The first is the one met first going from the start toward the
    // end (crossings behind the start come first; a crossing exactly at the
    // start keeps the order in which they were found: the larger X first, on
    // a vertical line the larger Y). A line that misses the circle, and a line
    // without length, answer false and leave both points as they were; a
    // touching line gives the touching point twice.
    bool Intersect(const TLine& line, const TCircle& circle);
    // Intersect, then a new point at the first crossing, refreshed with the
    // document's grid, drawn on the canvas and appended to the document's
    // element list.
    bool Construct(const TLine& line, const TCircle& circle, TCanvas* canvas, TDocumentServices& document);

    // Indices of PickFlags.
    enum PickFlag { LineFromPoints, CircleFromPoints, LinePicked, CirclePicked };
    std::array<bool, 4> PickFlags;  // pick state of the calling tool
    TPoint2D SecondPoint;
    TLine GivenLine;
    TCircle GivenCircle;
};

// Appends a new plain point at (x, y) to the document: refreshed with the
// document's grid, its bounds set, drawn on the canvas. Shared by the
// constructions whose result is a point.
void AppendPointResult(const TPoint2D& prototype, double x, double y, TCanvas* canvas,
                       TDocumentServices& document);
