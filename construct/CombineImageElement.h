// The relation builder: collects the elements the operator picks on the
// images, as its own copies together with where each was picked, and relates
// the first two by their kinds: two points give the segment joining them, a
// point and a line the perpendicular, and so on. A result is always one of
// the builder's own elements (LineElement, PointElement or ArcElement) and
// stays valid until the next combination writes it.
//
// All relation geometry works on the machine X and Y of the image points;
// pixel positions are copied along but never read.
#pragma once

#include "geometry/ImageElement.h"
#include "platform/vcl/AnsiString.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// One picked element: the builder's own copy of it and where it was picked.
struct TCombineElement {
    std::unique_ptr<TImageElement> Element;  // owned copy, of the picked element's class
    TImgPoint PickPoint;
    int32_t ElementIndex = 0;    // index of the picked element in the document's list
    bool SelectionFlag = false;  // taken over from the caller's selection record
};

class TCombineImageElement;

// The kinds of image element that can be related, in the order in which the
// type names are compared.
enum class TRelationKind : uint8_t { Point, Line, Circle, Arc, Ellipse, PointGroup };
inline constexpr int RelationKindCount = 6;

// The kind of a type name, compared exactly and case-sensitively; none for
// any other name.
std::optional<TRelationKind> RelationKindOf(const AnsiString& typeName);

// Result kinds that a pair hands back, as bits.
inline constexpr uint8_t PassLine = 1;
inline constexpr uint8_t PassPoint = 2;
inline constexpr uint8_t PassArc = 4;

// A relation computation as the pair table calls it: the builder, the two
// elements in the computation's own order and their pick points beside them.
using TRelationWorker = TImageElement* (*)(TCombineImageElement& builder, const TImageElement& first,
                                           const TImageElement& second, const TImgPoint& firstPick,
                                           const TImgPoint& secondPick);

// One row of the pair table: which computation relates a first and a second
// pick, whether it takes them swapped, and which result kinds are passed on.
struct TRelationRow {
    TRelationKind First;
    TRelationKind Second;
    const char* WorkerName;  // the pair's computation; null for a pair without relation
    TRelationWorker Worker;  // null: the pair gives no result
    bool Swapped;            // the computation takes the second pick first
    uint8_t Passed;          // PassLine, PassPoint, PassArc
};

class TCombineImageElement {
public:
    TCombineImageElement() = default;
    TCombineImageElement(const TCombineImageElement&) = delete;
    TCombineImageElement& operator=(const TCombineImageElement&) = delete;

    // ---- The picks.
    // Appends a copy of the element with its index, pick point and flag when
    // its type name is one of the six kinds; anything else adds nothing.
    void AddElement(const TImageElement* element, int32_t elementIndex, TImgPoint pickPoint, bool selectionFlag);
    int32_t Count() const { return static_cast<int32_t>(PickedElements.size()); }
    // Destroys every entry's copy and empties the list.
    void Clear();
    // Relates the first two entries and empties the list; with fewer than two
    // entries returns null and keeps them.
    TImageElement* Combine();

    // ---- The dispatch by kinds.
    // Chooses the computation by the two type names; null for a name outside
    // the six, for a pair without relation, for a computation that finds
    // nothing and for a result kind the pair does not pass on.
    TImageElement* RelatePair(const TImageElement* first, const TImageElement* second, const TImgPoint& firstPick,
                              const TImgPoint& secondPick);
    // Runs one row: its computation (the elements and picks swapped together
    // when the row says so) and the filter of result kinds.
    TImageElement* RelateByRow(const TRelationRow& row, const TImageElement& first, const TImageElement& second,
                               const TImgPoint& firstPick, const TImgPoint& secondPick);
    // The row of each pair, first pick's kind by second pick's kind.
    static const std::array<TRelationRow, RelationKindCount * RelationKindCount>& PairTable();
    // Two lines: the middle line when both picks lie at the lines' computed
    // middles, otherwise the general line-to-line relation.
    TImageElement* RelateLines(const TImgLine& first, const TImgLine& second, const TImgPoint& firstPick,
                               const TImgPoint& secondPick);
    // Each pick snaps to its line (start, end, computed middle, in this
    // order) and the snapped point is that line's computed middle.
    bool BothPicksAtMiddles(const TImgLine& first, const TImgLine& second, const TImgPoint& firstPick,
                            const TImgPoint& secondPick) const;

    // ---- The point relations. Each empties both candidate lists first and
    // returns LineElement, or null when the pair gives no relation.
    // The segment from a to b; null when they have the same machine X and Y.
    // The picks are not used.
    TImageElement* CombinePointPoint(const TImgPoint& a, const TImgPoint& b, const TImgPoint& = TImgPoint(),
                                     const TImgPoint& = TImgPoint());
    // The segment from the point to the line end or middle picked on, else
    // the perpendicular to the line; a point on the line gives a segment as
    // long as the line, across it, centred on the point.
    TImageElement* CombinePointLine(const TImgPoint& point, const TImgLine& line, const TImgPoint& pointPick,
                                    const TImgPoint& linePick);
    // The segment to the group point nearest to or farthest from the point,
    // whichever lies nearer the group's pick; null for an empty group.
    TImageElement* CombinePointPointGroup(const TImgPoint& point, const TImgPointGroup& group,
                                          const TImgPoint& pointPick, const TImgPoint& groupPick);
    // Foot of the perpendicular from p onto the infinite line through the
    // line's start and end, written into PointElement's X and Y and returned
    // as a copy of PointElement; a line whose ends coincide has its start as
    // the foot.
    TImgPoint FootOfPerpendicular(const TImgPoint& p, const TImgLine& line);

    // ---- Points, circles, arcs and ellipses. Each empties both candidate
    // lists first. A pick on a curve decides which of its points the
    // relation goes to; a pick near a centre (or an arc or axis end, where
    // the kind has them) means that point.
    // The segment from the point to the circle's centre when the circle was
    // picked near it, else to the candidate nearest the circle's pick: the
    // centre, the far and the near point on the line through the centre, the
    // tangent points from outside. A point on the circle picked at itself
    // gives the tangent there, as long as the radius and centred on it. The
    // centre as the point gives PointElement when the centre is the choice,
    // and null when the circle was picked near its centre.
    TImageElement* CombinePointCircle(const TImgPoint& point, const TImgCircle& circle, const TImgPoint& pointPick,
                                      const TImgPoint& circlePick);
    // The segment to the arc's centre, first or second arc point nearest the
    // pick among those within SnapDistance; otherwise the relation to the
    // arc's full circle, whose points need not lie on the arc.
    TImageElement* CombinePointArc(const TImgPoint& point, const TImgArc& arc, const TImgPoint& pointPick,
                                   const TImgPoint& arcPick);
    // The segment to the centre or axis end nearest the pick among those
    // within SnapDistance, otherwise to the centre; never PointElement.
    TImageElement* CombinePointEllipse(const TImgPoint& point, const TImgEllipse& ellipse,
                                       const TImgPoint& pointPick, const TImgPoint& ellipsePick);
    // Two circles: centre to centre, a centre to the other circle, or the
    // segment between the point of each circle nearest its pick among its
    // centre, the crossings, the points on the line of centres and the
    // touching points of the inner and outer common tangents, each offered
    // wherever it is defined (also with the centres on one axis); of two
    // crossings or two outer tangents the one of larger Y comes first, of
    // equal Y the one of larger X. PointElement when both picks choose the
    // same point.
    TImageElement* CombineCircleCircle(const TImgCircle& first, const TImgCircle& second,
                                       const TImgPoint& firstPick, const TImgPoint& secondPick);
    // The curves of two kinds, or two of one kind in pick order: the picked
    // centres, arc ends or axis ends are related to each other or to the
    // other element; with neither picked so, centre to centre (a circle and
    // an arc: the arc's centre to the circle).
    TImageElement* CombineCircleArc(const TImgCircle& circle, const TImgArc& arc, const TImgPoint& circlePick,
                                    const TImgPoint& arcPick);
    TImageElement* CombineCircleEllipse(const TImgCircle& circle, const TImgEllipse& ellipse,
                                        const TImgPoint& circlePick, const TImgPoint& ellipsePick);
    TImageElement* CombineArcArc(const TImgArc& first, const TImgArc& second, const TImgPoint& firstPick,
                                 const TImgPoint& secondPick);
    TImageElement* CombineArcEllipse(const TImgArc& arc, const TImgEllipse& ellipse, const TImgPoint& arcPick,
                                     const TImgPoint& ellipsePick);
    TImageElement* CombineEllipseEllipse(const TImgEllipse& first, const TImgEllipse& second,
                                         const TImgPoint& firstPick, const TImgPoint& secondPick);
    // The whole circle an arc lies on: a new circle with a copy of the arc's
    // centre, its radius (machine and pixels) and the diameter twice the
    // radius.
    static TImgCircle FullCircleOf(const TImgArc& arc);

    // ---- Lines related to lines, circles, arcs, ellipses and point groups.
    // Each empties both candidate lists first; a line whose ends coincide
    // gives no relation to a line, a circle or a point group.
    // Two lines by where they were picked: an end of the first picked to the
    // end of the second picked (the segment) or to the second line (as
    // CombinePointLine); otherwise, for lines within ParallelAngleTolerance
    // of parallel, the segment from the shorter line's middle (the first of
    // equal lengths) to its foot on the other; otherwise their angle as
    // ArcElement about the crossing, counter-clockwise from the ray of the
    // first pick's foot to that of the second, its radius the distance to
    // the first foot, angles in degrees (the end may pass 360).
    TImageElement* CombineLineLine(const TImgLine& first, const TImgLine& second, const TImgPoint& firstPick,
                                   const TImgPoint& secondPick);
    // The line halfway between two lines over the extent of the shorter
    // (by stored length), in its direction, into the output's start, end
    // and length: from the mean of each of its ends and that end's foot on
    // the longer line. False, nothing written, for equal stored lengths;
    // false for a result of length 0.
    bool MiddleLine(const TImgLine& first, const TImgLine& second, TImgLine& output);
    // The segment from the line's point nearest its pick (an end near the
    // pick, the foot of the centre, a crossing) to the circle's point nearest
    // its pick (the centre, the points towards and away from the foot, a
    // crossing); PointElement when both are the same point.
    TImageElement* CombineLineCircle(const TImgLine& line, const TImgCircle& circle, const TImgPoint& linePick,
                                     const TImgPoint& circlePick);
    // The line's end or middle and the arc's centre or end (the ellipse's
    // centre or axis end) picked: the segment between them, or each one
    // related to the other element; with neither picked so, the line with
    // the arc's whole circle (the perpendicular from the ellipse's centre).
    TImageElement* CombineLineArc(const TImgLine& line, const TImgArc& arc, const TImgPoint& linePick,
                                  const TImgPoint& arcPick);
    TImageElement* CombineLineEllipse(const TImgLine& line, const TImgEllipse& ellipse, const TImgPoint& linePick,
                                      const TImgPoint& ellipsePick);
    // The group point nearest to or farthest from the line (the earliest of
    // equals), whichever lies nearer the group's pick (a tie: the farthest),
    // related to the line as CombinePointLine; null for an empty group.
    TImageElement* CombineLinePointGroup(const TImgLine& line, const TImgPointGroup& group,
                                         const TImgPoint& linePick, const TImgPoint& groupPick);

    // ---- Crossings and tangent points. Lines are taken as infinite lines
    // through their start and end.
    // The points of the line at the circle's radius from its centre, each a
    // new point with only its machine X and Y set: the one farther along
    // start to end into first; a touching line gives its point twice. False,
    // the outputs untouched, when the line misses the circle or its ends
    // coincide.
    static bool LineCircleIntersection(const TImgLine& line, const TImgCircle& circle, TImgPoint& first,
                                       TImgPoint& second);
    // The crossing of two lines, written into PointElement's X and Y and
    // returned as a copy of it; none for parallel lines or a line whose ends
    // coincide, and then PointElement is kept.
    std::optional<TImgPoint> LineLineIntersection(const TImgLine& first, const TImgLine& second);
    // The points where the tangents from the point touch the circle, the
    // ends of its chord of contact. The first lies farther along the chord
    // run from its crossing of the X axis towards its crossing of the Y axis;
    // +X for a point straight above or below the centre, +Y for one level
    // with it, and (-(point.Y - centre.Y), point.X - centre.X) for a chord
    // through the origin. False, the outputs untouched, for a point at the
    // centre or inside the circle.
    static bool PointCircleTangentPoints(const TImgPoint& point, const TImgCircle& circle, TImgPoint& first,
                                         TImgPoint& second);

    // ---- Candidates near a pick.
    // The snap rule: the point lies strictly nearer than SnapDistance to the
    // pick.
    bool NearPick(const TImgPoint& point, const TImgPoint& pick) const;
    // Appends the point to the list when it lies near the pick (NearPick).
    void AddIfNear(PointVector& candidates, const TImgPoint& point, const TImgPoint& pick) const;
    // The candidate of SecondCandidates nearest the pick, the earlier of
    // equals; false when the list is empty.
    bool NearestSecondCandidate(const TImgPoint& pick, TImgPoint& chosen) const;
    // The entry of the list nearest the pick, the earlier of equals; false
    // when the list is empty.
    static bool NearestCandidate(const PointVector& candidates, const TImgPoint& pick, TImgPoint& chosen);
    // LineElement made the segment from `from` to `to` (its ends and its
    // length); returns it.
    TImageElement* Segment(const TImgPoint& from, const TImgPoint& to);
    // PointElement when the two points coincide, else Segment(from, to).
    TImageElement* SegmentOrPoint(const TImgPoint& from, const TImgPoint& to);

    // ---- Distances, dividing points and snapping. A snap takes the first
    // candidate, in the element's fixed order, that lies strictly nearer
    // than SnapDistance, copies it whole into the output and gives true;
    // otherwise the output is untouched.
    static double PointDistance(const TImgPoint& a, const TImgPoint& b);
    // The point dividing a to b in the ratio wa : wb from a: only the
    // output's X and Y are written; false when wa + wb is 0.
    static bool DividePoint(TImgPoint& output, const TImgPoint& a, const TImgPoint& b, double wa, double wb);
    bool SnapToCentre(const TImgPoint& pick, const TImgCircle& circle, TImgPoint& output) const;
    // Start, end, stored middle.
    bool SnapToLinePoint(const TImgPoint& pick, const TImgLine& line, TImgPoint& output) const;
    // Centre, first arc point, second arc point.
    bool SnapToLinePoint(const TImgPoint& pick, const TImgArc& arc, TImgPoint& output) const;
    // Start, end, middle computed as (start + end) / 2.
    bool SnapToLineEndOrMiddle(const TImgPoint& pick, const TImgLine& line, TImgPoint& output) const;
    // Centre, the two ends of the first axis, the two ends of the second.
    bool SnapToEllipsePoint(const TImgPoint& pick, const TImgEllipse& ellipse, TImgPoint& output) const;

    // Direction angle of (dx, dy) in radians, counter-clockwise from +X, in
    // [0, 2 pi) with pi = 3.1415927; 0 for the zero vector.
    static double GetVectorAngle(double dx, double dy);

    // ---- Members, in declaration order. The six elements are the
    // prototypes of the copies; LineElement, PointElement and ArcElement also
    // hold the results.
    TImgCircle CircleElement;
    TImgLine LineElement;
    TImgEllipse EllipseElement;
    TImgPoint PointElement;
    TImgArc ArcElement;
    TImgPointGroup PointGroupElement;
    PointVector FirstCandidates;   // points of the first element near its pick
    PointVector SecondCandidates;  // points of the second element near its pick
    double SnapDistance = 10.0;    // machine units; a pick strictly nearer means the point
    double ParallelAngleTolerance = 10.0;  // degrees
    std::vector<TCombineElement> PickedElements;

private:
    // The builder's own element for a result kind, when the row passes it on.
    TImageElement* PassedOn(const TImageElement* result, uint8_t passed);
    bool SnapToFirst(const TImgPoint& pick, std::initializer_list<const TImgPoint*> candidates,
                     TImgPoint& output) const;

    // The point a pick on a curve or a line snaps to when two elements are
    // related by their picked points: a circle's centre, an arc's centre or
    // arc ends, an ellipse's centre or axis ends, a line's ends or computed
    // middle.
    bool SnapToPickedPoint(const TImgPoint& pick, const TImgCircle& circle, TImgPoint& output) const
    {
        return SnapToCentre(pick, circle, output);
    }
    bool SnapToPickedPoint(const TImgPoint& pick, const TImgArc& arc, TImgPoint& output) const
    {
        return SnapToLinePoint(pick, arc, output);
    }
    bool SnapToPickedPoint(const TImgPoint& pick, const TImgEllipse& ellipse, TImgPoint& output) const
    {
        return SnapToEllipsePoint(pick, ellipse, output);
    }
    bool SnapToPickedPoint(const TImgPoint& pick, const TImgLine& line, TImgPoint& output) const
    {
        return SnapToLineEndOrMiddle(pick, line, output);
    }
    // A point related to an element of each kind.
    TImageElement* RelatePointTo(const TImgPoint& point, const TImgCircle& circle, const TImgPoint& pointPick,
                                 const TImgPoint& circlePick)
    {
        return CombinePointCircle(point, circle, pointPick, circlePick);
    }
    TImageElement* RelatePointTo(const TImgPoint& point, const TImgArc& arc, const TImgPoint& pointPick,
                                 const TImgPoint& arcPick)
    {
        return CombinePointArc(point, arc, pointPick, arcPick);
    }
    TImageElement* RelatePointTo(const TImgPoint& point, const TImgEllipse& ellipse, const TImgPoint& pointPick,
                                 const TImgPoint& ellipsePick)
    {
        return CombinePointEllipse(point, ellipse, pointPick, ellipsePick);
    }
    TImageElement* RelatePointTo(const TImgPoint& point, const TImgLine& line, const TImgPoint& pointPick,
                                 const TImgPoint& linePick)
    {
        return CombinePointLine(point, line, pointPick, linePick);
    }

    // Two elements related by where they were picked, after both candidate
    // lists are emptied: both picked at one of their points
    // (SnapToPickedPoint), the segment between the two points; only one, its
    // point related to the other element; neither, what `neither` gives.
    template <class First, class Second, class Neither>
    TImageElement* RelateByPickedPoints(const First& first, const Second& second, const TImgPoint& firstPick,
                                        const TImgPoint& secondPick, Neither neither)
    {
        FirstCandidates.clear();
        SecondCandidates.clear();
        TImgPoint onFirst;
        TImgPoint onSecond;
        const bool firstSnapped = SnapToPickedPoint(firstPick, first, onFirst);
        const bool secondSnapped = SnapToPickedPoint(secondPick, second, onSecond);
        if (firstSnapped && secondSnapped) return CombinePointPoint(onFirst, onSecond);
        if (firstSnapped) return RelatePointTo(onFirst, second, firstPick, secondPick);
        if (secondSnapped) return RelatePointTo(onSecond, first, secondPick, firstPick);
        return neither();
    }
};
