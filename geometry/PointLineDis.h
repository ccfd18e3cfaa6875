// TPointLineDis: the distance from a point to a line, as the segment from
// the point to its foot on the line. Its Compute is the point-to-line
// distance of the whole element model (form tolerances, regression-line
// shifts, line clipping, the point-on-line test). The document keeps one as a
// work object of its point-to-line tool; Construct appends the result as a
// plain line.
#pragma once

#include "geometry/Line.h"

#include <array>

class TDocumentServices;

class TPointLineDis : public TLine {
public:
    // A default line part ("Line", blue) and default members, flags clear.
    TPointLineDis();

    // Start := the point (point assignment), end := its foot on the line
    // (machine X and Y only). Callers run UpdateLength for the distance.
    // Always true.
    bool Compute(const TPoint2D& point, const TLine& line);

    // Compute, then a new plain line with this start and end is refreshed,
    // drawn on the canvas and appended to the document's element list; the
    // tool handler adds its tree node and grid rows.
    virtual bool Construct(const TPoint2D& point, const TLine& line, TCanvas* canvas, TDocumentServices& document);

    // Indices of PickFlags; the circle-to-line tool uses LineFromPoints and
    // LinePicked of them.
    enum PickFlag { FirstClickDone, LineFromPoints, PointPicked, LinePicked };
    std::array<bool, 4> PickFlags;  // pick state of the document's point-to-line tool
    TPoint2D PickedPoint;
    TLine PickedLine;

protected:
    // Steps after the distance is computed: length, a new line from
    // CreateNew with this start and end, refreshed with the document's grid,
    // drawn, appended. False when CreateNew gives no line.
    bool AppendResult(TCanvas* canvas, TDocumentServices& document);
};

// The crossing (x, y) of y = k1 x + c1 and y = k2 x + c2, each line given as
// the 2 x 1 matrix (k, c). When solved is given it tells whether the system
// could be solved; with equal slopes it cannot, and the values are then no
// crossing.
Matrix IntersectSlopeIntercept(const Matrix& first, const Matrix& second, bool* solved = nullptr);

// The foot of the perpendicular from the point on the line's infinite
// extension (machine coordinates): the point itself for a line whose ends
// coincide within 1e-13, straight across for a line vertical or horizontal
// within 1e-13, else the crossing of the line's slope form with the
// perpendicular's.
void FootOnLine(const TPoint2D& point, const TLine& line, double& x, double& y);

// Whether the point lies within 5e-5 of the line's infinite extension.
bool PointOnLine(const TPoint2D& point, const TLine& line);
