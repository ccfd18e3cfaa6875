// TMiddleSeparateLine: the central line between two lines: for crossing
// lines a segment on the bisector of the angle they enclose, for parallel
// lines the segment midway between them. The document keeps one as the work
// object of its central-line tool: the tool copies the picked lines into
// Line1 and Line2, orients each with PairEndPoints by the click that picked
// it, and calls Construct, which appends the central line as a plain line
// ("Line"). The central line's start belongs to the two start points, its end
// to the two end points.
#pragma once

#include "geometry/Line.h"

#include <array>

class TDocumentServices;

class TMiddleSeparateLine : public TLine {
public:
    // The line defaults and default members, flags clear.
    TMiddleSeparateLine();

    // Exchanges the line's start and end when the end's pixel position lies
    // nearer to pixel (x, y) than the start's; on equal distances nothing
    // changes. Nothing else of the line is touched.
    static void PairEndPoints(int x, int y, TLine& line);
    // The central line into this line's start and end, with its length.
    // False only for a line of length 0.
    bool Compute(const TLine& line1, const TLine& line2);
    // The point where the bisector of the angle p-c-q meets the line through
    // p and q (machine X and Y of a new default point): by the angle-bisector
    // theorem it divides p-q in the ratio |cp| : |cq|. It is c when p or q is
    // c.
    static TPoint2D BisectorPoint(const TPoint2D& p, const TPoint2D& q, const TPoint2D& c);
    // Compute, then a new plain line with this start and end is refreshed
    // with the document's grid, drawn and appended to its element list.
    bool Construct(const TLine& line1, const TLine& line2, TCanvas* canvas, TDocumentServices& document);

    // Indices of PickFlags: a first and a second line built from two picked
    // points and appended, a first and a second line picked whole.
    enum PickFlag { FirstPointsLineDone, SecondPointsLineDone, FirstLinePicked, SecondLinePicked };
    std::array<bool, 4> PickFlags;  // pick state of the calling tool
    TLine Line1;
    TLine Line2;
};
