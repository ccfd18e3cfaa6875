#include "construct/CombineImageElement.h"

#include "construct/RelationGeometry.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/PolarAngle.h"

#include <cmath>
#include <utility>

namespace {

using K = TRelationKind;

// The type names of the six kinds, in the order of TRelationKind.
constexpr std::array<const char*, RelationKindCount> KindTypeNames = {"Point", "Line",    "Circle",
                                                                      "Arc",   "Ellipse", "PointGroup"};

// A fresh object of the prototype's class holding every field of the element;
// none when the element is not of that class.
template <class T>
std::unique_ptr<TImageElement> CopyOf(const T& prototype, const TImageElement& element)
{
    const T* source = dynamic_cast<const T*>(&element);
    if (!source) return nullptr;
    std::unique_ptr<TImageElement> copy = prototype.CreateNew();
    static_cast<T&>(*copy) = *source;
    return copy;
}

// Calls a computation of the builder with the elements cast to the classes
// it takes; an element of another class gives no relation.
template <class A, class B, auto Method>
TImageElement* Worker(TCombineImageElement& builder, const TImageElement& first, const TImageElement& second,
                      const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    const A* a = dynamic_cast<const A*>(&first);
    const B* b = dynamic_cast<const B*>(&second);
    if (!a || !b) return nullptr;
    return (builder.*Method)(*a, *b, firstPick, secondPick);
}

constexpr TRelationWorker PointPoint = &Worker<TImgPoint, TImgPoint, &TCombineImageElement::CombinePointPoint>;
constexpr TRelationWorker PointLine = &Worker<TImgPoint, TImgLine, &TCombineImageElement::CombinePointLine>;
constexpr TRelationWorker PointPointGroup =
    &Worker<TImgPoint, TImgPointGroup, &TCombineImageElement::CombinePointPointGroup>;
constexpr TRelationWorker LineRule = &Worker<TImgLine, TImgLine, &TCombineImageElement::RelateLines>;
constexpr TRelationWorker PointCircle = &Worker<TImgPoint, TImgCircle, &TCombineImageElement::CombinePointCircle>;
constexpr TRelationWorker PointArc = &Worker<TImgPoint, TImgArc, &TCombineImageElement::CombinePointArc>;
constexpr TRelationWorker PointEllipse =
    &Worker<TImgPoint, TImgEllipse, &TCombineImageElement::CombinePointEllipse>;
constexpr TRelationWorker CircleCircle =
    &Worker<TImgCircle, TImgCircle, &TCombineImageElement::CombineCircleCircle>;
constexpr TRelationWorker CircleArc = &Worker<TImgCircle, TImgArc, &TCombineImageElement::CombineCircleArc>;
constexpr TRelationWorker CircleEllipse =
    &Worker<TImgCircle, TImgEllipse, &TCombineImageElement::CombineCircleEllipse>;
constexpr TRelationWorker ArcArc = &Worker<TImgArc, TImgArc, &TCombineImageElement::CombineArcArc>;
constexpr TRelationWorker ArcEllipse = &Worker<TImgArc, TImgEllipse, &TCombineImageElement::CombineArcEllipse>;
constexpr TRelationWorker EllipseEllipse =
    &Worker<TImgEllipse, TImgEllipse, &TCombineImageElement::CombineEllipseEllipse>;
constexpr TRelationWorker LineCircle = &Worker<TImgLine, TImgCircle, &TCombineImageElement::CombineLineCircle>;
constexpr TRelationWorker LineArc = &Worker<TImgLine, TImgArc, &TCombineImageElement::CombineLineArc>;
constexpr TRelationWorker LineEllipse = &Worker<TImgLine, TImgEllipse, &TCombineImageElement::CombineLineEllipse>;
constexpr TRelationWorker LinePointGroup =
    &Worker<TImgLine, TImgPointGroup, &TCombineImageElement::CombineLinePointGroup>;

constexpr uint8_t L = PassLine;
constexpr uint8_t LP = PassLine | PassPoint;
constexpr uint8_t LA = PassLine | PassArc;

// The pair table, first pick's kind by second pick's kind. A row names its
// computation and holds its worker; a row whose worker is null gives no
// result; a pair without relation names none.
constexpr std::array<TRelationRow, RelationKindCount * RelationKindCount> RelationPairTable = {{
    {K::Point, K::Point, "CombinePointPoint", PointPoint, false, L},
    {K::Point, K::Line, "CombinePointLine", PointLine, false, L},
    {K::Point, K::Circle, "CombinePointCircle", PointCircle, false, L},
    {K::Point, K::Arc, "CombinePointArc", PointArc, false, L},
    {K::Point, K::Ellipse, "CombinePointEllipse", PointEllipse, false, L},
    {K::Point, K::PointGroup, "CombinePointPointGroup", PointPointGroup, false, L},

    {K::Line, K::Point, "CombinePointLine", PointLine, true, L},
    {K::Line, K::Line, "RelateLines", LineRule, false, LA},
    {K::Line, K::Circle, "CombineLineCircle", LineCircle, false, LP},
    {K::Line, K::Arc, "CombineLineArc", LineArc, false, LP},
    {K::Line, K::Ellipse, "CombineLineEllipse", LineEllipse, false, LP},
    {K::Line, K::PointGroup, "CombineLinePointGroup", LinePointGroup, false, L},

    {K::Circle, K::Point, "CombinePointCircle", PointCircle, true, L},
    {K::Circle, K::Line, "CombineLineCircle", LineCircle, true, LP},
    {K::Circle, K::Circle, "CombineCircleCircle", CircleCircle, false, LP},
    {K::Circle, K::Arc, "CombineCircleArc", CircleArc, false, LP},
    {K::Circle, K::Ellipse, "CombineCircleEllipse", CircleEllipse, false, LP},
    {K::Circle, K::PointGroup, nullptr, nullptr, false, 0},

    {K::Arc, K::Point, "CombinePointArc", PointArc, true, L},
    {K::Arc, K::Line, "CombineLineArc", LineArc, true, LP},
    {K::Arc, K::Circle, "CombineCircleArc", CircleArc, true, LP},
    {K::Arc, K::Arc, "CombineArcArc", ArcArc, false, LP},
    {K::Arc, K::Ellipse, "CombineArcEllipse", ArcEllipse, false, LP},
    {K::Arc, K::PointGroup, nullptr, nullptr, false, 0},

    {K::Ellipse, K::Point, "CombinePointEllipse", PointEllipse, true, L},
    {K::Ellipse, K::Line, "CombineLineEllipse", LineEllipse, true, LP},
    {K::Ellipse, K::Circle, "CombineCircleEllipse", CircleEllipse, true, LP},
    {K::Ellipse, K::Arc, "CombineArcEllipse", ArcEllipse, true, LP},
    {K::Ellipse, K::Ellipse, "CombineEllipseEllipse", EllipseEllipse, false, LP},
    {K::Ellipse, K::PointGroup, nullptr, nullptr, false, 0},

    {K::PointGroup, K::Point, "CombinePointPointGroup", PointPointGroup, true, L},
    {K::PointGroup, K::Line, "CombineLinePointGroup", LinePointGroup, true, LP},
    {K::PointGroup, K::Circle, nullptr, nullptr, false, 0},
    {K::PointGroup, K::Arc, nullptr, nullptr, false, 0},
    {K::PointGroup, K::Ellipse, nullptr, nullptr, false, 0},
    {K::PointGroup, K::PointGroup, nullptr, nullptr, false, 0},
}};

constexpr bool RowsInKindOrder()
{
    for (int i = 0; i < RelationKindCount * RelationKindCount; ++i) {
        const TRelationRow& row = RelationPairTable[i];
        if (static_cast<int>(row.First) != i / RelationKindCount ||
            static_cast<int>(row.Second) != i % RelationKindCount)
            return false;
    }
    return true;
}
static_assert(RowsInKindOrder(), "the pair table is looked up by position");

// What the line rule hands on to.
// Both picks at the lines' middles: the middle line of the two lines, built
// into the line given; true when it has a length.
constexpr bool (TCombineImageElement::*MiddleLineOfLines)(const TImgLine&, const TImgLine&, TImgLine&) =
    &TCombineImageElement::MiddleLine;
// Any other picks on two lines: the general line-to-line relation.
constexpr TImageElement* (TCombineImageElement::*LineLineRelation)(const TImgLine&, const TImgLine&,
                                                                   const TImgPoint&, const TImgPoint&) =
    &TCombineImageElement::CombineLineLine;

// A pick lies at a line's middle when it snaps to the line and the snapped
// point is the computed middle.
constexpr double AtMiddleDistance = 1e-5;

using relation_geometry::OnCircleAt;
using relation_geometry::RelationHalfPi;
using relation_geometry::RelationPi;

// A result of a point relation shorter than this is taken as the point itself.
constexpr double SamePointLength = 1e-6;

// The order of two crossings or two tangent directions: the one of larger Y
// first and, of equal Y, the one of larger X.
bool ComesBefore(double x1, double y1, double x2, double y2)
{
    return y1 > y2 || (y1 == y2 && x1 >= x2);
}

// The crossings of two circles, in the order of ComesBefore; touching circles
// give their point twice, circles that do not meet (and concentric ones)
// none. Computed along the line of centres, so that no direction of that line
// needs a division of its own.
bool CircleCrossings(const TImgPoint& a, double rA, const TImgPoint& b, double rB, TImgPoint& first,
                     TImgPoint& second)
{
    const double dX = b.X - a.X;
    const double dY = b.Y - a.Y;
    const double distance = std::sqrt(dX * dX + dY * dY);
    if (distance == 0.0) return false;
    // The foot of the common chord on the line of centres, and half the chord.
    const double along = (rA * rA - rB * rB + distance * distance) / (2.0 * distance);
    const double halfSquared = rA * rA - along * along;
    if (halfSquared < 0.0) return false;
    const double half = std::sqrt(halfSquared);
    const double eX = dX / distance;
    const double eY = dY / distance;
    const double mX = a.X + along * eX;
    const double mY = a.Y + along * eY;
    TImgPoint p = MachineImgPoint(mX - half * eY, mY + half * eX);
    TImgPoint q = MachineImgPoint(mX + half * eY, mY - half * eX);
    if (!ComesBefore(p.X, p.Y, q.X, q.Y)) std::swap(p, q);
    first = p;
    second = q;
    return true;
}

}  // namespace

std::optional<TRelationKind> RelationKindOf(const AnsiString& typeName)
{
    for (int k = 0; k < RelationKindCount; ++k)
        if (typeName == KindTypeNames[k]) return static_cast<TRelationKind>(k);
    return std::nullopt;
}

// ---- The picks.

void TCombineImageElement::AddElement(const TImageElement* element, int32_t elementIndex, TImgPoint pickPoint,
                                      bool selectionFlag)
{
    if (!element) return;
    const std::optional<TRelationKind> kind = RelationKindOf(element->GetTypeName());
    if (!kind) return;
    std::unique_ptr<TImageElement> copy;
    switch (*kind) {
    case K::Point: copy = CopyOf(PointElement, *element); break;
    case K::Line: copy = CopyOf(LineElement, *element); break;
    case K::Circle: copy = CopyOf(CircleElement, *element); break;
    case K::Arc: copy = CopyOf(ArcElement, *element); break;
    case K::Ellipse: copy = CopyOf(EllipseElement, *element); break;
    case K::PointGroup: copy = CopyOf(PointGroupElement, *element); break;
    }
    if (!copy) return;
    TCombineElement entry;
    entry.Element = std::move(copy);
    entry.PickPoint = pickPoint;
    entry.ElementIndex = elementIndex;
    entry.SelectionFlag = selectionFlag;
    PickedElements.push_back(std::move(entry));
}

void TCombineImageElement::Clear()
{
    for (TCombineElement& entry : PickedElements) entry.Element.reset();
    PickedElements.clear();
}

TImageElement* TCombineImageElement::Combine()
{
    if (PickedElements.size() < 2) return nullptr;
    const TCombineElement& first = PickedElements[0];
    const TCombineElement& second = PickedElements[1];
    TImageElement* result = RelatePair(first.Element.get(), second.Element.get(), first.PickPoint, second.PickPoint);
    Clear();
    return result;
}

// ---- The dispatch by kinds.

const std::array<TRelationRow, RelationKindCount * RelationKindCount>& TCombineImageElement::PairTable()
{
    return RelationPairTable;
}

TImageElement* TCombineImageElement::RelatePair(const TImageElement* first, const TImageElement* second,
                                                const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    if (!first || !second) return nullptr;
    const std::optional<TRelationKind> a = RelationKindOf(first->GetTypeName());
    if (!a) return nullptr;
    const std::optional<TRelationKind> b = RelationKindOf(second->GetTypeName());
    if (!b) return nullptr;
    const TRelationRow& row = RelationPairTable[static_cast<int>(*a) * RelationKindCount + static_cast<int>(*b)];
    return RelateByRow(row, *first, *second, firstPick, secondPick);
}

TImageElement* TCombineImageElement::RelateByRow(const TRelationRow& row, const TImageElement& first,
                                                 const TImageElement& second, const TImgPoint& firstPick,
                                                 const TImgPoint& secondPick)
{
    if (!row.Worker) return nullptr;
    const TImageElement* result = row.Swapped ? row.Worker(*this, second, first, secondPick, firstPick)
                                              : row.Worker(*this, first, second, firstPick, secondPick);
    return PassedOn(result, row.Passed);
}

TImageElement* TCombineImageElement::PassedOn(const TImageElement* result, uint8_t passed)
{
    if (!result) return nullptr;
    const AnsiString kind = result->GetTypeName();
    if (kind == "Line") return (passed & PassLine) ? &LineElement : nullptr;
    if (kind == "Point") return (passed & PassPoint) ? &PointElement : nullptr;
    if (kind == "Arc") return (passed & PassArc) ? &ArcElement : nullptr;
    return nullptr;
}

TImageElement* TCombineImageElement::RelateLines(const TImgLine& first, const TImgLine& second,
                                                 const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    if (BothPicksAtMiddles(first, second, firstPick, secondPick)) {
        // No fall-back to the general relation: without a middle line there
        // is no result.
        return (this->*MiddleLineOfLines)(first, second, LineElement) ? &LineElement : nullptr;
    }
    return (this->*LineLineRelation)(first, second, firstPick, secondPick);
}

bool TCombineImageElement::BothPicksAtMiddles(const TImgLine& first, const TImgLine& second,
                                              const TImgPoint& firstPick, const TImgPoint& secondPick) const
{
    TImgPoint snap;
    if (!SnapToLineEndOrMiddle(firstPick, first, snap)) return false;
    if (PointDistance(snap, (first.Start + first.End) / 2.0) >= AtMiddleDistance) return false;
    if (!SnapToLineEndOrMiddle(secondPick, second, snap)) return false;
    return PointDistance(snap, (second.Start + second.End) / 2.0) < AtMiddleDistance;
}

// ---- The point relations.

TImageElement* TCombineImageElement::CombinePointPoint(const TImgPoint& a, const TImgPoint& b, const TImgPoint&,
                                                       const TImgPoint&)
{
    // Copies first: a or b may be a candidate held in the lists emptied here.
    const TImgPoint start = a;
    const TImgPoint end = b;
    FirstCandidates.clear();
    SecondCandidates.clear();
    if (start.X == end.X && start.Y == end.Y) return nullptr;
    LineElement.Start = start;
    LineElement.End = end;
    LineElement.Length = std::sqrt((start.X - end.X) * (start.X - end.X) + (start.Y - end.Y) * (start.Y - end.Y));
    return &LineElement;
}

TImgPoint TCombineImageElement::FootOfPerpendicular(const TImgPoint& p, const TImgLine& line)
{
    const TImgPoint& s = line.Start;
    const double dX = line.End.X - s.X;
    const double dY = line.End.Y - s.Y;
    const double lengthSquared = dX * dX + dY * dY;
    if (lengthSquared == 0.0) {
        // No direction: the line is its start.
        PointElement.X = s.X;
        PointElement.Y = s.Y;
    } else {
        const double t = ((p.X - s.X) * dX + (p.Y - s.Y) * dY) / lengthSquared;
        PointElement.X = s.X + t * dX;
        PointElement.Y = s.Y + t * dY;
    }
    return PointElement;
}

TImageElement* TCombineImageElement::CombinePointLine(const TImgPoint& point, const TImgLine& line, const TImgPoint&,
                                                      const TImgPoint& linePick)
{
    const TImgPoint p = point;
    FirstCandidates.clear();
    SecondCandidates.clear();
    // A line whose ends coincide has no direction and no foot: no relation.
    if (line.Start.X == line.End.X && line.Start.Y == line.End.Y) return nullptr;

    // Start, end and the middle computed from them (the stored middle is not
    // used).
    TImgPoint middle;
    middle.X = (line.Start.X + line.End.X) * 0.5;
    middle.Y = (line.Start.Y + line.End.Y) * 0.5;
    AddIfNear(SecondCandidates, line.Start, linePick);
    AddIfNear(SecondCandidates, line.End, linePick);
    AddIfNear(SecondCandidates, middle, linePick);
    TImgPoint chosen;
    if (NearestSecondCandidate(linePick, chosen)) return CombinePointPoint(p, chosen);

    const TImgPoint foot = FootOfPerpendicular(p, line);
    const double footDistance = PointDistance(foot, p);
    if (footDistance >= 1e-6) {
        LineElement.Start = p;
        LineElement.End = foot;
        LineElement.Length = footDistance;
        return &LineElement;
    }

    // The point lies on the line: a segment across the line, as long as it
    // and centred on the point.
    const double dX = line.End.X - line.Start.X;
    const double dY = line.End.Y - line.Start.Y;
    const double norm = std::sqrt(dX * dX + dY * dY);
    if (norm == 0.0) return nullptr;  // ends so close that the squares of their offsets vanish
    const double nX = dY / norm;
    const double nY = -dX / norm;
    const double half = line.Length * 0.5;
    LineElement.Start.X = p.X - half * nX;
    LineElement.Start.Y = p.Y - half * nY;
    LineElement.End.X = p.X + half * nX;
    LineElement.End.Y = p.Y + half * nY;
    LineElement.Length = PointDistance(LineElement.End, LineElement.Start);
    return &LineElement;
}

TImageElement* TCombineImageElement::CombinePointPointGroup(const TImgPoint& point, const TImgPointGroup& group,
                                                            const TImgPoint&, const TImgPoint& groupPick)
{
    const TImgPoint p = point;
    FirstCandidates.clear();
    SecondCandidates.clear();
    if (group.Points.empty()) return nullptr;

    size_t nearest = 0;
    size_t farthest = 0;
    double nearestDistance = PointDistance(group.Points[0], p);
    double farthestDistance = nearestDistance;
    for (size_t i = 1; i < group.Points.size(); ++i) {
        const double d = PointDistance(group.Points[i], p);
        if (d > farthestDistance) {
            farthest = i;
            farthestDistance = d;
        }
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    // Where the group was picked decides; a tie goes to the farthest.
    const TImgPoint& n = group.Points[nearest];
    const TImgPoint& r = group.Points[farthest];
    const TImgPoint chosen = PointDistance(r, groupPick) <= PointDistance(n, groupPick) ? r : n;
    return CombinePointPoint(p, chosen);
}

// ---- Points, circles, arcs and ellipses.

TImageElement* TCombineImageElement::CombinePointCircle(const TImgPoint& point, const TImgCircle& circle,
                                                        const TImgPoint&, const TImgPoint& circlePick)
{
    const TImgPoint p = point;
    const TImgPoint c = circle.Centre;
    const double r = circle.Radius;
    FirstCandidates.clear();
    SecondCandidates.clear();
    if (NearPick(c, circlePick)) return CombinePointPoint(p, c);

    // The centre, the far and the near point of the circle on the line from
    // the point through the centre, and the tangent points.
    SecondCandidates.push_back(c);
    const double toCentre = GetVectorAngle(c.X - p.X, c.Y - p.Y);
    SecondCandidates.push_back(OnCircleAt(c, r, toCentre));
    SecondCandidates.push_back(OnCircleAt(c, r, toCentre + RelationPi));
    TImgPoint firstTangent;
    TImgPoint secondTangent;
    if (PointCircleTangentPoints(p, circle, firstTangent, secondTangent)) {
        SecondCandidates.push_back(firstTangent);
        SecondCandidates.push_back(secondTangent);
    }
    TImgPoint chosen;
    NearestCandidate(SecondCandidates, circlePick, chosen);

    LineElement.Start = p;
    LineElement.End = chosen;
    LineElement.Length = PointDistance(p, chosen);
    if (LineElement.Length > SamePointLength) return &LineElement;

    // The point is the chosen candidate: the centre itself, or a point on
    // the circle, which gives the tangent there.
    const double d = PointDistance(p, c);
    if ((p.X == c.X && p.Y == c.Y) || d == 0.0) {
        PointElement = p;
        return &PointElement;
    }
    const double nX = (p.Y - c.Y) / d;
    const double nY = -(p.X - c.X) / d;
    LineElement.Start.X = p.X - d * nX * 0.5;
    LineElement.Start.Y = p.Y - d * nY * 0.5;
    LineElement.End.X = p.X + d * nX * 0.5;
    LineElement.End.Y = p.Y + d * nY * 0.5;
    LineElement.Length = PointDistance(LineElement.End, LineElement.Start);
    return &LineElement;
}

TImageElement* TCombineImageElement::CombinePointArc(const TImgPoint& point, const TImgArc& arc,
                                                     const TImgPoint& pointPick, const TImgPoint& arcPick)
{
    const TImgPoint p = point;
    FirstCandidates.clear();
    SecondCandidates.clear();
    // The third arc point is never a candidate.
    AddIfNear(SecondCandidates, arc.Centre, arcPick);
    AddIfNear(SecondCandidates, arc.Point1, arcPick);
    AddIfNear(SecondCandidates, arc.Point2, arcPick);
    TImgPoint chosen;
    if (NearestSecondCandidate(arcPick, chosen)) return CombinePointPoint(p, chosen);
    return CombinePointCircle(p, FullCircleOf(arc), pointPick, arcPick);
}

TImageElement* TCombineImageElement::CombinePointEllipse(const TImgPoint& point, const TImgEllipse& ellipse,
                                                         const TImgPoint&, const TImgPoint& ellipsePick)
{
    const TImgPoint p = point;
    FirstCandidates.clear();
    SecondCandidates.clear();
    AddIfNear(SecondCandidates, ellipse.Centre, ellipsePick);
    for (const TImgPoint& axisEnd : ellipse.AxisPoints) AddIfNear(SecondCandidates, axisEnd, ellipsePick);
    TImgPoint chosen;
    if (NearestSecondCandidate(ellipsePick, chosen)) return CombinePointPoint(p, chosen);

    // Picked away from its points: the segment to the centre, never to a
    // point of the outline.
    if (p.X == ellipse.Centre.X && p.Y == ellipse.Centre.Y) return nullptr;
    return Segment(p, ellipse.Centre);
}

TImageElement* TCombineImageElement::CombineCircleCircle(const TImgCircle& first, const TImgCircle& second,
                                                         const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    const TImgPoint a = first.Centre;
    const TImgPoint b = second.Centre;
    const double rA = first.Radius;
    const double rB = second.Radius;
    FirstCandidates.clear();
    SecondCandidates.clear();
    const bool atA = NearPick(a, firstPick);
    const bool atB = NearPick(b, secondPick);

    // Picks at the centres. B's centre alone counts only with A picked
    // farther than the snap distance from its centre: A picked exactly at it
    // goes on to the points of both circles.
    if (atA && atB) return CombinePointPoint(a, b);
    if (atA) return CombinePointCircle(a, second, firstPick, secondPick);
    if (atB && PointDistance(a, firstPick) > SnapDistance) return CombinePointCircle(b, first, secondPick, firstPick);

    FirstCandidates.push_back(a);
    SecondCandidates.push_back(b);

    // The crossings, on both circles.
    TImgPoint crossing1;
    TImgPoint crossing2;
    if (CircleCrossings(a, rA, b, rB, crossing1, crossing2)) {
        FirstCandidates.push_back(crossing1);
        SecondCandidates.push_back(crossing1);
        FirstCandidates.push_back(crossing2);
        SecondCandidates.push_back(crossing2);
    }

    const double dX = b.X - a.X;
    const double dY = b.Y - a.Y;
    const double distance = std::sqrt(dX * dX + dY * dY);
    // Concentric circles have no line of centres, and no tangent points.
    const bool centresApart = distance > 0.0;

    // The points on the line of centres: A's point facing B and B's turned
    // away, then A's turned away and B's facing A.
    const double towardsB = GetVectorAngle(dX, dY);
    if (centresApart) {
        FirstCandidates.push_back(OnCircleAt(a, rA, towardsB));
        SecondCandidates.push_back(OnCircleAt(b, rB, towardsB));
        FirstCandidates.push_back(OnCircleAt(a, rA, towardsB + RelationPi));
        SecondCandidates.push_back(OnCircleAt(b, rB, towardsB + RelationPi));
    }

    // The inner common tangents of circles that lie apart, from the point
    // dividing the centres in the ratio of the radii.
    if (rA + rB < distance) {
        TImgPoint divide;
        if (DividePoint(divide, a, b, rA, rB)) {
            TImgPoint t1;
            TImgPoint t2;
            if (PointCircleTangentPoints(divide, first, t1, t2)) {
                FirstCandidates.push_back(t1);
                FirstCandidates.push_back(t2);
            }
            if (PointCircleTangentPoints(divide, second, t1, t2)) {
                SecondCandidates.push_back(t1);
                SecondCandidates.push_back(t2);
            }
        }
    }

    // The outer common tangents: each touches both circles where the same
    // unit vector u from the centres points, and u has the component
    // (rA - rB) / distance along the line of centres; none when one circle
    // lies inside the other.
    if (centresApart && rA == rB) {
        for (double turn : {RelationHalfPi, -RelationHalfPi}) {
            FirstCandidates.push_back(OnCircleAt(a, rA, towardsB + turn));
            SecondCandidates.push_back(OnCircleAt(b, rB, towardsB + turn));
        }
    } else if (centresApart) {
        const double along = (rA - rB) / distance;
        if (along * along <= 1.0) {
            const double across = std::sqrt(1.0 - along * along);
            const double eX = dX / distance;
            const double eY = dY / distance;
            double u1X = along * eX - across * eY;
            double u1Y = along * eY + across * eX;
            double u2X = along * eX + across * eY;
            double u2Y = along * eY - across * eX;
            if (!ComesBefore(u1X, u1Y, u2X, u2Y)) {
                std::swap(u1X, u2X);
                std::swap(u1Y, u2Y);
            }
            FirstCandidates.push_back(MachineImgPoint(a.X + rA * u1X, a.Y + rA * u1Y));
            SecondCandidates.push_back(MachineImgPoint(b.X + rB * u1X, b.Y + rB * u1Y));
            FirstCandidates.push_back(MachineImgPoint(a.X + rA * u2X, a.Y + rA * u2Y));
            SecondCandidates.push_back(MachineImgPoint(b.X + rB * u2X, b.Y + rB * u2Y));
        }
    }

    // Each circle's point by its own pick; no snap distance applies.
    TImgPoint onA;
    TImgPoint onB;
    NearestCandidate(FirstCandidates, firstPick, onA);
    NearestCandidate(SecondCandidates, secondPick, onB);
    return SegmentOrPoint(onA, onB);
}

TImageElement* TCombineImageElement::CombineCircleArc(const TImgCircle& circle, const TImgArc& arc,
                                                      const TImgPoint& circlePick, const TImgPoint& arcPick)
{
    // With nothing picked, the arc's centre to the circle.
    return RelateByPickedPoints(circle, arc, circlePick, arcPick,
                                [&] { return CombinePointCircle(arc.Centre, circle, arcPick, circlePick); });
}

TImageElement* TCombineImageElement::CombineCircleEllipse(const TImgCircle& circle, const TImgEllipse& ellipse,
                                                          const TImgPoint& circlePick, const TImgPoint& ellipsePick)
{
    return RelateByPickedPoints(circle, ellipse, circlePick, ellipsePick,
                                [&] { return CombinePointPoint(circle.Centre, ellipse.Centre); });
}

TImageElement* TCombineImageElement::CombineArcArc(const TImgArc& first, const TImgArc& second,
                                                   const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    return RelateByPickedPoints(first, second, firstPick, secondPick,
                                [&] { return CombinePointPoint(first.Centre, second.Centre); });
}

TImageElement* TCombineImageElement::CombineArcEllipse(const TImgArc& arc, const TImgEllipse& ellipse,
                                                       const TImgPoint& arcPick, const TImgPoint& ellipsePick)
{
    return RelateByPickedPoints(arc, ellipse, arcPick, ellipsePick,
                                [&] { return CombinePointPoint(arc.Centre, ellipse.Centre); });
}

TImageElement* TCombineImageElement::CombineEllipseEllipse(const TImgEllipse& first, const TImgEllipse& second,
                                                           const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    return RelateByPickedPoints(first, second, firstPick, secondPick,
                                [&] { return CombinePointPoint(first.Centre, second.Centre); });
}

TImgCircle TCombineImageElement::FullCircleOf(const TImgArc& arc)
{
    TImgCircle circle;
    circle.Centre = arc.Centre;
    circle.Radius = arc.Radius;
    circle.Diameter = 2.0 * arc.Radius;
    circle.PixelRadius = arc.PixelRadius;
    return circle;
}

// ---- Crossings and tangent points.

bool TCombineImageElement::LineCircleIntersection(const TImgLine& line, const TImgCircle& circle, TImgPoint& first,
                                                  TImgPoint& second)
{
    // The points S + t D of the line at the radius from the centre C:
    // A t^2 + B t + C' = 0, with the start taken from the centre.
    const double sX = line.Start.X;
    const double sY = line.Start.Y;
    const double dX = line.End.X - sX;
    const double dY = line.End.Y - sY;
    const double fromCentreX = sX - circle.Centre.X;
    const double fromCentreY = sY - circle.Centre.Y;
    const double a = dX * dX + dY * dY;
    const double b = 2.0 * (dX * fromCentreX + dY * fromCentreY);
    const double c = fromCentreX * fromCentreX + fromCentreY * fromCentreY - circle.Radius * circle.Radius;
    if (a != 0.0) {
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant < 0.0) return false;
        const double root = std::sqrt(discriminant);
        const double t1 = (root - b) / (2.0 * a);
        const double t2 = (-b - root) / (2.0 * a);
        first = MachineImgPoint(sX + t1 * dX, sY + t1 * dY);
        second = MachineImgPoint(sX + t2 * dX, sY + t2 * dY);
        return true;
    }
    // Start and end coincide: the equation has no square term.
    if (b == 0.0) return false;
    const double t = -c / b;
    first = MachineImgPoint(sX + t * dX, sY + t * dY);
    second = first;
    return true;
}

std::optional<TImgPoint> TCombineImageElement::LineLineIntersection(const TImgLine& first, const TImgLine& second)
{
    const double d1X = first.End.X - first.Start.X;
    const double d1Y = first.End.Y - first.Start.Y;
    const double d2X = second.End.X - second.Start.X;
    const double d2Y = second.End.Y - second.Start.Y;
    const double den = d2X * d1Y - d2Y * d1X;
    // Parallel lines, or a line without direction.
    if (den == 0.0) return std::nullopt;
    const double t = (d2X * (second.Start.Y - first.Start.Y) - d2Y * (second.Start.X - first.Start.X)) / den;
    PointElement.X = first.Start.X + t * d1X;
    PointElement.Y = first.Start.Y + t * d1Y;
    return PointElement;
}

bool TCombineImageElement::PointCircleTangentPoints(const TImgPoint& point, const TImgCircle& circle,
                                                    TImgPoint& first, TImgPoint& second)
{
    const double cX = circle.Centre.X;
    const double cY = circle.Centre.Y;
    const double r = circle.Radius;
    const double dX = point.X - cX;
    const double dY = point.Y - cY;
    if (dX == 0.0 && dY == 0.0) return false;

    // Straight above, below or level with the centre the chord of contact
    // dX x + dY y = k is parallel to an axis and set up exactly through two
    // of its points; the crossing farther along it (+X, or +Y) comes first.
    const double k = r * r + dX * cX + dY * cY;
    if (dX == 0.0 || dY == 0.0) {
        TImgLine chord;
        if (dX == 0.0) {
            chord.Start = MachineImgPoint(cX, k / dY);
            chord.End = MachineImgPoint(cX + r, k / dY);
        } else {
            chord.Start = MachineImgPoint(k / dX, cY);
            chord.End = MachineImgPoint(k / dX, cY + r);
        }
        TImgPoint p;
        TImgPoint q;
        if (!LineCircleIntersection(chord, circle, p, q)) return false;
        first = p;
        second = q;
        return true;
    }

    // Otherwise the chord is taken from the centre: it crosses the line to
    // the point at right angles at the foot c + (r^2 / d^2) (P - c) and runs
    // r sqrt(d^2 - r^2) / d to either side of it along (-dY, dX). Its
    // crossings of the axes are not used: beside a vertical or a horizontal
    // through the centre they lie far away, and the chord set up through
    // them loses the circle to cancellation.
    const double d2 = dX * dX + dY * dY;
    const double r2 = r * r;
    const double beyond = d2 - r2;
    if (beyond < 0.0) return false;  // inside: the chord misses the circle
    const double toFoot = r2 / d2;
    const double footX = cX + toFoot * dX;
    const double footY = cY + toFoot * dY;
    const double half = r * std::sqrt(beyond) / d2;
    double alongX = -dY * half;
    double alongY = dX * half;
    // The first point lies farther in the direction from the chord's
    // crossing of the X axis, (k / dX, 0), towards its crossing of the Y
    // axis, (0, k / dY): (-dY, dX) scaled by k / (dX dY). Through the origin
    // (k = 0) it is (-dY, dX) itself.
    if (k != 0.0 && (k > 0.0) != ((dX > 0.0) == (dY > 0.0))) {
        alongX = -alongX;
        alongY = -alongY;
    }
    first = MachineImgPoint(footX + alongX, footY + alongY);
    second = MachineImgPoint(footX - alongX, footY - alongY);
    return true;
}

// ---- Candidates near a pick.

bool TCombineImageElement::NearPick(const TImgPoint& point, const TImgPoint& pick) const
{
    return PointDistance(point, pick) < SnapDistance;
}

void TCombineImageElement::AddIfNear(PointVector& candidates, const TImgPoint& point, const TImgPoint& pick) const
{
    if (NearPick(point, pick)) candidates.push_back(point);
}

bool TCombineImageElement::NearestSecondCandidate(const TImgPoint& pick, TImgPoint& chosen) const
{
    return NearestCandidate(SecondCandidates, pick, chosen);
}

bool TCombineImageElement::NearestCandidate(const PointVector& candidates, const TImgPoint& pick, TImgPoint& chosen)
{
    if (candidates.empty()) return false;
    size_t best = 0;
    double bestDistance = PointDistance(candidates[0], pick);
    for (size_t i = 1; i < candidates.size(); ++i) {
        const double d = PointDistance(candidates[i], pick);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    chosen = candidates[best];
    return true;
}

TImageElement* TCombineImageElement::Segment(const TImgPoint& from, const TImgPoint& to)
{
    // Copies first: either point may be LineElement's own end.
    const TImgPoint start = from;
    const TImgPoint end = to;
    LineElement.Start = start;
    LineElement.End = end;
    LineElement.Length = PointDistance(start, end);
    return &LineElement;
}

TImageElement* TCombineImageElement::SegmentOrPoint(const TImgPoint& from, const TImgPoint& to)
{
    if (from.X == to.X && from.Y == to.Y) {
        PointElement = from;
        return &PointElement;
    }
    return Segment(from, to);
}

// ---- Distances, dividing points and snapping.

double TCombineImageElement::PointDistance(const TImgPoint& a, const TImgPoint& b)
{
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}

bool TCombineImageElement::DividePoint(TImgPoint& output, const TImgPoint& a, const TImgPoint& b, double wa,
                                       double wb)
{
    const double s = wa + wb;
    if (s == 0.0) return false;
    output.X = wa * b.X / s + wb * a.X / s;
    output.Y = wa * b.Y / s + wb * a.Y / s;
    return true;
}

bool TCombineImageElement::SnapToFirst(const TImgPoint& pick, std::initializer_list<const TImgPoint*> candidates,
                                       TImgPoint& output) const
{
    // The order decides, not which candidate is nearest.
    for (const TImgPoint* candidate : candidates) {
        if (NearPick(*candidate, pick)) {
            output = *candidate;
            return true;
        }
    }
    return false;
}

bool TCombineImageElement::SnapToCentre(const TImgPoint& pick, const TImgCircle& circle, TImgPoint& output) const
{
    return SnapToFirst(pick, {&circle.Centre}, output);
}

bool TCombineImageElement::SnapToLinePoint(const TImgPoint& pick, const TImgLine& line, TImgPoint& output) const
{
    return SnapToFirst(pick, {&line.Start, &line.End, &line.Mid}, output);
}

bool TCombineImageElement::SnapToLinePoint(const TImgPoint& pick, const TImgArc& arc, TImgPoint& output) const
{
    return SnapToFirst(pick, {&arc.Centre, &arc.Point1, &arc.Point2}, output);
}

bool TCombineImageElement::SnapToLineEndOrMiddle(const TImgPoint& pick, const TImgLine& line,
                                                 TImgPoint& output) const
{
    const TImgPoint middle = (line.Start + line.End) / 2.0;
    return SnapToFirst(pick, {&line.Start, &line.End, &middle}, output);
}

bool TCombineImageElement::SnapToEllipsePoint(const TImgPoint& pick, const TImgEllipse& ellipse,
                                              TImgPoint& output) const
{
    const auto& axis = ellipse.AxisPoints;
    return SnapToFirst(pick, {&ellipse.Centre, &axis[0], &axis[1], &axis[2], &axis[3]}, output);
}

double TCombineImageElement::GetVectorAngle(double dx, double dy)
{
    return PolarAngle(dx, dy);
}
