#include "geometry/CircleCenterLineDis.h"

#include "geometry/CircleLineCrossPoints.h"

TCircleCenterLineDis::TCircleCenterLineDis() : PickFlags{}, DistanceMode(DistanceCentre) {}

bool TCircleCenterLineDis::Compute(const TPoint2D& centre, const TLine& line)
{
    if (DistanceMode == DistanceCentre) return TPointLineDis::Compute(centre, line);
    // Crossed along the line's normal through the centre: the segment from
    // the centre to its foot has no direction when the centre lies on the line.
    TCircleLineCrossPoints crossings;
    if (!crossings.Intersect(PerpendicularThrough(centre, line), PickedCircle)) return false;
    const TPoint2D first = crossings;
    const TPoint2D& second = crossings.SecondPoint;
    TPointLineDis toFirst;
    TPointLineDis toSecond;
    toFirst.Compute(first, line);
    toFirst.UpdateLength();
    toSecond.Compute(second, line);
    toSecond.UpdateLength();
    const bool firstFar = toFirst.Length > toSecond.Length;
    const TPoint2D& far = firstFar ? first : second;
    const TPoint2D& near = firstFar ? second : first;
    return TPointLineDis::Compute(DistanceMode == DistanceFarthest ? far : near, line);
}

bool TCircleCenterLineDis::Construct(const TPoint2D& centre, const TLine& line, TCanvas* canvas,
                                     TDocumentServices& document)
{
    if (!Compute(centre, line)) return false;
    return AppendResult(canvas, document);
}
