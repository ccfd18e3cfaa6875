// The relations of a picked line to another line, a circle, an arc, an
// ellipse or a point group, and the middle line of two lines.
#include "construct/CombineImageElement.h"

#include "construct/RelationGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using relation_geometry::OnCircleAt;
using relation_geometry::RelationPi;
using relation_geometry::RelationTwoPi;

// Radians to the degrees a result shows, with the relations' own pi.
constexpr double ToDegrees = (1.0 / RelationPi) * 180.0;

// A line whose start and end have the same machine X and Y: it has no
// direction, so no foot, angle or crossing can be taken on it.
bool HasNoDirection(const TImgLine& line)
{
    return line.Start.X == line.End.X && line.Start.Y == line.End.Y;
}

}  // namespace

TImageElement* TCombineImageElement::CombineLineLine(const TImgLine& first, const TImgLine& second,
                                                     const TImgPoint& firstPick, const TImgPoint& secondPick)
{
    FirstCandidates.clear();
    SecondCandidates.clear();
    if (HasNoDirection(first) || HasNoDirection(second)) return nullptr;

    // The ends of each line near its own pick, the start first.
    AddIfNear(FirstCandidates, first.Start, firstPick);
    AddIfNear(FirstCandidates, first.End, firstPick);
    AddIfNear(SecondCandidates, second.Start, secondPick);
    AddIfNear(SecondCandidates, second.End, secondPick);

    // The first line picked at an end: a distance from that end.
    TImgPoint firstEnd;
    if (NearestCandidate(FirstCandidates, firstPick, firstEnd)) {
        TImgPoint secondEnd;
        if (!NearestCandidate(SecondCandidates, secondPick, secondEnd))
            return CombinePointLine(firstEnd, second, firstPick, secondPick);
        return CombinePointPoint(firstEnd, secondEnd, firstPick, secondPick);
    }

    // The angle between the directions. The cosine is held to [-1, 1]: for
    // lines parallel within rounding the quotient can pass 1, and acos would
    // give no angle at all.
    const double d1X = first.End.X - first.Start.X;
    const double d1Y = first.End.Y - first.Start.Y;
    const double d2X = second.End.X - second.Start.X;
    const double d2Y = second.End.Y - second.Start.Y;
    const double cosine =
        (d1X * d2X + d1Y * d2Y) / (std::sqrt(d1X * d1X + d1Y * d1Y) * std::sqrt(d2X * d2X + d2Y * d2Y));
    const double theta = std::fabs(std::acos(std::clamp(cosine, -1.0, 1.0)));
    const double limit = (1.0 / 180.0) * ParallelAngleTolerance * RelationPi;

    if (theta < limit || theta > RelationPi - limit) {
        // Nearly parallel: from the middle of the shorter line (the first of
        // equal lengths) to its foot on the other.
        const bool firstShorter = first.Length <= second.Length;
        const TImgLine& shorter = firstShorter ? first : second;
        const TImgLine& other = firstShorter ? second : first;
        TImgPoint middle = LineElement.Start;
        middle.X = (shorter.Start.X + shorter.End.X) * 0.5;
        middle.Y = (shorter.Start.Y + shorter.End.Y) * 0.5;
        return Segment(middle, FootOfPerpendicular(middle, other));
    }

    // The angle about the crossing, counter-clockwise from the ray that
    // holds the first pick's foot to the ray that holds the second's.
    const std::optional<TImgPoint> crossing = LineLineIntersection(first, second);
    if (!crossing) return nullptr;
    const TImgPoint centre = *crossing;
    const TImgPoint foot1 = FootOfPerpendicular(firstPick, first);
    const TImgPoint foot2 = FootOfPerpendicular(secondPick, second);
    const double a1 = GetVectorAngle(foot1.X - centre.X, foot1.Y - centre.Y);
    double a2 = GetVectorAngle(foot2.X - centre.X, foot2.Y - centre.Y);
    if (a1 > a2) a2 += RelationTwoPi;
    const double r = PointDistance(centre, foot1);

    ArcElement.Span = (a2 - a1) * ToDegrees;
    ArcElement.StartAngle = a1 * ToDegrees;
    ArcElement.EndAngle = a2 * ToDegrees;
    ArcElement.Centre = centre;
    ArcElement.Radius = r;
    // The arc element shows its diameter and arc length beside its radius.
    ArcElement.Diameter = 2.0 * r;
    ArcElement.ArcLength = r * (a2 - a1);
    const TImgPoint on1 = OnCircleAt(centre, r, a1);
    const TImgPoint on2 = OnCircleAt(centre, r, a2);
    const TImgPoint between = OnCircleAt(centre, r, (a1 + a2) * 0.5);
    ArcElement.Point1.X = on1.X;
    ArcElement.Point1.Y = on1.Y;
    ArcElement.Point2.X = on2.X;
    ArcElement.Point2.Y = on2.Y;
    ArcElement.Point3.X = between.X;
    ArcElement.Point3.Y = between.Y;
    return &ArcElement;
}

bool TCombineImageElement::MiddleLine(const TImgLine& first, const TImgLine& second, TImgLine& output)
{
    // Equal stored lengths: neither line is the shorter, and nothing is built.
    if (first.Length == second.Length) return false;
    const bool firstLonger = first.Length > second.Length;
    const TImgLine& longer = firstLonger ? first : second;
    const TImgLine& shorter = firstLonger ? second : first;
    const TImgPoint startFoot = FootOfPerpendicular(shorter.Start, longer);
    const TImgPoint endFoot = FootOfPerpendicular(shorter.End, longer);
    output.Start = (startFoot + shorter.Start) / 2.0;
    output.End = (endFoot + shorter.End) / 2.0;
    output.Length = PointDistance(output.Start, output.End);
    return output.Length > 0.0;
}

TImageElement* TCombineImageElement::CombineLineCircle(const TImgLine& line, const TImgCircle& circle,
                                                       const TImgPoint& linePick, const TImgPoint& circlePick)
{
    const TImgPoint c = circle.Centre;
    const double r = circle.Radius;
    FirstCandidates.clear();
    SecondCandidates.clear();
    if (HasNoDirection(line)) return nullptr;

    // On the line its ends near the pick and the foot of the centre; on the
    // circle its centre and its points towards and away from that foot.
    AddIfNear(FirstCandidates, line.Start, linePick);
    AddIfNear(FirstCandidates, line.End, linePick);
    SecondCandidates.push_back(c);
    const TImgPoint foot = FootOfPerpendicular(c, line);
    FirstCandidates.push_back(foot);
    const double towardsFoot = GetVectorAngle(foot.X - c.X, foot.Y - c.Y);
    SecondCandidates.push_back(OnCircleAt(c, r, towardsFoot));
    SecondCandidates.push_back(OnCircleAt(c, r, towardsFoot + RelationPi));

    // The crossings lie on both; a touching line gives its point twice.
    TImgPoint crossing1;
    TImgPoint crossing2;
    if (LineCircleIntersection(line, circle, crossing1, crossing2)) {
        FirstCandidates.push_back(crossing1);
        SecondCandidates.push_back(crossing1);
        FirstCandidates.push_back(crossing2);
        SecondCandidates.push_back(crossing2);
    }

    TImgPoint onLine;
    TImgPoint onCircle;
    if (!NearestCandidate(FirstCandidates, linePick, onLine)) return nullptr;
    if (!NearestCandidate(SecondCandidates, circlePick, onCircle)) return nullptr;
    return SegmentOrPoint(onLine, onCircle);
}

TImageElement* TCombineImageElement::CombineLineArc(const TImgLine& line, const TImgArc& arc,
                                                    const TImgPoint& linePick, const TImgPoint& arcPick)
{
    // Neither picked at a point: the arc's whole circle, whose points need
    // not lie on the arc.
    return RelateByPickedPoints(line, arc, linePick, arcPick,
                                [&] { return CombineLineCircle(line, FullCircleOf(arc), linePick, arcPick); });
}

TImageElement* TCombineImageElement::CombineLineEllipse(const TImgLine& line, const TImgEllipse& ellipse,
                                                        const TImgPoint& linePick, const TImgPoint& ellipsePick)
{
    // Neither picked at a point: the perpendicular from the centre.
    return RelateByPickedPoints(line, ellipse, linePick, ellipsePick,
                                [&] { return CombinePointLine(ellipse.Centre, line, ellipsePick, linePick); });
}

TImageElement* TCombineImageElement::CombineLinePointGroup(const TImgLine& line, const TImgPointGroup& group,
                                                           const TImgPoint& linePick, const TImgPoint& groupPick)
{
    FirstCandidates.clear();
    SecondCandidates.clear();
    if (group.Points.empty() || HasNoDirection(line)) return nullptr;

    // The group points nearest to and farthest from the line; of equal
    // distances the earliest stays.
    size_t nearest = 0;
    size_t farthest = 0;
    double nearestDistance = 0.0;
    double farthestDistance = 0.0;
    for (size_t i = 0; i < group.Points.size(); ++i) {
        const TImgPoint& p = group.Points[i];
        const double d = PointDistance(p, FootOfPerpendicular(p, line));
        if (i == 0) {
            nearestDistance = farthestDistance = d;
            continue;
        }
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
    const TImgPoint& f = group.Points[farthest];
    const TImgPoint chosen = PointDistance(groupPick, n) < PointDistance(groupPick, f) ? n : f;
    return CombinePointLine(chosen, line, groupPick, linePick);
}
