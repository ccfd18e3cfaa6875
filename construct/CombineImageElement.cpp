#include "construct/CombineImageElement.h"

#include "machine/PolarAngle.h"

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

constexpr uint8_t L = PassLine;
constexpr uint8_t LP = PassLine | PassPoint;
constexpr uint8_t LA = PassLine | PassArc;

// The pair table, first pick's kind by second pick's kind. A row names its
// computation and holds its worker; a row whose worker is null gives no
// result; a pair without relation names none.
constexpr std::array<TRelationRow, RelationKindCount * RelationKindCount> RelationPairTable = {{
    {K::Point, K::Point, "CombinePointPoint", PointPoint, false, L},
    {K::Point, K::Line, "CombinePointLine", PointLine, false, L},
    {K::Point, K::Circle, "CombinePointCircle", nullptr, false, L},
    {K::Point, K::Arc, "CombinePointArc", nullptr, false, L},
    {K::Point, K::Ellipse, "CombinePointEllipse", nullptr, false, L},
    {K::Point, K::PointGroup, "CombinePointPointGroup", PointPointGroup, false, L},

    {K::Line, K::Point, "CombinePointLine", PointLine, true, L},
    {K::Line, K::Line, "RelateLines", LineRule, false, LA},
    {K::Line, K::Circle, "CombineLineCircle", nullptr, false, LP},
    {K::Line, K::Arc, "CombineLineArc", nullptr, false, LP},
    {K::Line, K::Ellipse, "CombineLineEllipse", nullptr, false, LP},
    {K::Line, K::PointGroup, "CombineLinePointGroup", nullptr, false, L},

    {K::Circle, K::Point, "CombinePointCircle", nullptr, true, L},
    {K::Circle, K::Line, "CombineLineCircle", nullptr, true, LP},
    {K::Circle, K::Circle, "CombineCircleCircle", nullptr, false, LP},
    {K::Circle, K::Arc, "CombineCircleArc", nullptr, false, LP},
    {K::Circle, K::Ellipse, "CombineCircleEllipse", nullptr, false, LP},
    {K::Circle, K::PointGroup, nullptr, nullptr, false, 0},

    {K::Arc, K::Point, "CombinePointArc", nullptr, true, L},
    {K::Arc, K::Line, "CombineLineArc", nullptr, true, LP},
    {K::Arc, K::Circle, "CombineCircleArc", nullptr, true, LP},
    {K::Arc, K::Arc, "CombineArcArc", nullptr, false, LP},
    {K::Arc, K::Ellipse, "CombineArcEllipse", nullptr, false, LP},
    {K::Arc, K::PointGroup, nullptr, nullptr, false, 0},

    {K::Ellipse, K::Point, "CombinePointEllipse", nullptr, true, L},
    {K::Ellipse, K::Line, "CombineLineEllipse", nullptr, true, LP},
    {K::Ellipse, K::Circle, "CombineCircleEllipse", nullptr, true, LP},
    {K::Ellipse, K::Arc, "CombineArcEllipse", nullptr, true, LP},
    {K::Ellipse, K::Ellipse, "CombineEllipseEllipse", nullptr, false, LP},
    {K::Ellipse, K::PointGroup, nullptr, nullptr, false, 0},

    {K::PointGroup, K::Point, "CombinePointPointGroup", PointPointGroup, true, L},
    {K::PointGroup, K::Line, "CombineLinePointGroup", nullptr, true, LP},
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

// What the line rule hands on to; null when there is none.
// Both picks at the lines' middles: the middle line of the two lines, built
// into the line given; true when it has a length.
constexpr bool (TCombineImageElement::*MiddleLineOfLines)(const TImgLine&, const TImgLine&, TImgLine&) = nullptr;
// Any other picks on two lines: the general line-to-line relation.
constexpr TImageElement* (TCombineImageElement::*LineLineRelation)(const TImgLine&, const TImgLine&,
                                                                   const TImgPoint&, const TImgPoint&) = nullptr;

// A pick lies at a line's middle when it snaps to the line and the snapped
// point is the computed middle.
constexpr double AtMiddleDistance = 1e-5;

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
        if (!MiddleLineOfLines) return nullptr;
        return (this->*MiddleLineOfLines)(first, second, LineElement) ? &LineElement : nullptr;
    }
    if (!LineLineRelation) return nullptr;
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
    AddSecondCandidate(line.Start, linePick);
    AddSecondCandidate(line.End, linePick);
    AddSecondCandidate(middle, linePick);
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

// ---- Candidates near a pick.

void TCombineImageElement::AddSecondCandidate(const TImgPoint& point, const TImgPoint& pick)
{
    if (PointDistance(point, pick) < SnapDistance) SecondCandidates.push_back(point);
}

bool TCombineImageElement::NearestSecondCandidate(const TImgPoint& pick, TImgPoint& chosen) const
{
    if (SecondCandidates.empty()) return false;
    size_t best = 0;
    double bestDistance = PointDistance(SecondCandidates[0], pick);
    for (size_t i = 1; i < SecondCandidates.size(); ++i) {
        const double d = PointDistance(SecondCandidates[i], pick);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    chosen = SecondCandidates[best];
    return true;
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
        if (PointDistance(pick, *candidate) < SnapDistance) {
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
