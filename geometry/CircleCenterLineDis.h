// TCircleCenterLineDis: the distance from a circle to a line, measured from
// the centre, from the circle's farthest or from its nearest point. The
// document keeps one as the work object of its circle-to-line tool; Construct
// appends the result as a plain line ("Line").
#pragma once

#include "geometry/Circle.h"
#include "geometry/DistanceVariant.h"
#include "geometry/PointLineDis.h"

#include <array>

class TCircleCenterLineDis : public TPointLineDis {
public:
    // A default line part, a default circle, flags clear, DistanceMode
    // DistanceCentre.
    TCircleCenterLineDis();

    // The distance segment from the centre (mode 0), from PickedCircle's
    // point farthest from the line (mode 1) or nearest to it (any other mode)
    // to its foot on the line. The far and near points are where the
    // perpendicular to the line through the centre crosses the circle; false
    // when it does not (a line without length).
    bool Compute(const TPoint2D& centre, const TLine& line);
    // Compute, then a new plain line with this start and end is refreshed,
    // drawn and appended to the document's element list.
    bool Construct(const TPoint2D& centre, const TLine& line, TCanvas* canvas, TDocumentServices& document) override;

    TCircle PickedCircle;
    // Indices of PickFlags, the tool's own two beside those of the base.
    enum CirclePickFlag { CircleFromPoints, CirclePicked };
    std::array<bool, 2> PickFlags;  // pick state of the document's circle-to-line tool
    int DistanceMode;               // a TDistanceVariant; any other value as nearest
};
