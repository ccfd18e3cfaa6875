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

    // ---- Candidates near a pick.
    // Appends the point to SecondCandidates when it lies nearer than
    // SnapDistance to the pick.
    void AddSecondCandidate(const TImgPoint& point, const TImgPoint& pick);
    // The candidate of SecondCandidates nearest the pick, the earlier of
    // equals; false when the list is empty.
    bool NearestSecondCandidate(const TImgPoint& pick, TImgPoint& chosen) const;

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
};
