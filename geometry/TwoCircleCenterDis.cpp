/*
 * Finds the segment that measures the distance between two circles and can add it to the document
 * as a line. Compute writes the segment into the object's own start and end; Construct runs it
 * first and hands those ends to AppendLineResult. That function takes the prototype and both ends
 * as arguments, so other line constructions use it too.
 */
#include "geometry/TwoCircleCenterDis.h"

#include "geometry/CircleLineCrossPoints.h"
#include "geometry/DocumentServices.h"

#include <cmath>

namespace {

struct TSegment {
    const TPoint2D* From;
    const TPoint2D* To;
    double Length;
};

TSegment Segment(const TPoint2D& from, const TPoint2D& to)
{
    return {&from, &to, std::hypot(from.X - to.X, from.Y - to.Y)};
}

}  // namespace

TTwoCircleCenterDis::TTwoCircleCenterDis() : PickFlags{}, DistanceMode(DistanceCentre) {}

bool TTwoCircleCenterDis::Compute(const TCircle& circle1, const TCircle& circle2)
{
    if (DistanceMode == DistanceCentre) {
        Start = circle1.Center;
        End = circle2.Center;
    } else {
        TLine centres;
        centres.Start = circle1.Center;
        centres.End = circle2.Center;
        centres.UpdateLength();
        TCircleLineCrossPoints first;
        TCircleLineCrossPoints second;
        // Both crossings are found before Start or End is written, so a false answer leaves this
        // line as it was.
        if (!first.Intersect(centres, circle1) || !second.Intersect(centres, circle2)) return false;
        const TPoint2D p1 = first;
        const TPoint2D& p2 = first.SecondPoint;
        const TPoint2D q1 = second;
        const TPoint2D& q2 = second.SecondPoint;
        // All four pairings are measured, so the order of each circle's crossings does not matter.
        // Radii 2 and 3 about (0, 0) and (10, 0) cross at X -2, 2 and 7, 13: the lengths are 9,
        // 15, 5 and 11, the farthest 15 and the nearest 5.
        const TSegment s[4] = {Segment(p1, q1), Segment(p1, q2), Segment(p2, q1), Segment(p2, q2)};
        const TSegment& chosen = [&]() -> const TSegment& {
            if (DistanceMode == DistanceFarthest) {
                const TSegment& a = s[0].Length > s[1].Length ? s[0] : s[1];
                const TSegment& b = s[2].Length > s[3].Length ? s[2] : s[3];
                return a.Length > b.Length ? a : b;
            }
            const TSegment& a = s[0].Length <= s[1].Length ? s[0] : s[1];
            const TSegment& b = s[2].Length <= s[3].Length ? s[2] : s[3];
            return a.Length < b.Length ? a : b;
        }();
        Start = *chosen.From;
        End = *chosen.To;
    }
    UpdateMidPoint();
    UpdateLength();
    return true;
}

bool TTwoCircleCenterDis::Construct(const TCircle& circle1, const TCircle& circle2, TCanvas* canvas,
                                    TDocumentServices& document)
{
    if (!Compute(circle1, circle2)) return false;
    AppendLineResult(*this, Start, End, canvas, document);
    return true;
}

void AppendLineResult(const TLine& prototype, const TPoint2D& start, const TPoint2D& end, TCanvas* canvas,
                      TDocumentServices& document)
{
    // The line classes' CreateNew always makes a line.
    std::unique_ptr<TElement> made = prototype.CreateNew();
    auto* line = static_cast<TLine*>(made.get());
    line->SetStart(start);
    line->SetEnd(end);
    line->UpdateMidPoint();
    line->UpdateLength();
    line->Refresh(document.Grid);
    line->UpdateWorldBounds();
    line->Draw(canvas);
    // The list owns the line from here on; the raw pointer above only borrows it.
    document.Elements.push_back(std::move(made));
}
