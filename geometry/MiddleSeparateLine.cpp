#include "geometry/MiddleSeparateLine.h"

#include "geometry/MiddlePointLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoLineCrossPoint.h"

#include <cmath>
#include <cstdint>

namespace {

// Crossing-point distances above this count as away from the crossing.
constexpr double NearCrossing = 0.001;

double Distance(const TPoint2D& a, const TPoint2D& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// The mid point of the point and its foot on the line.
TPoint2D MidToFoot(const TPoint2D& point, const TLine& line)
{
    TPointLineDis toLine;
    toLine.Compute(point, line);
    TMiddlePointLine mid;
    mid.SetFromLine(toLine);
    return mid;
}

}  // namespace

TMiddleSeparateLine::TMiddleSeparateLine() : PickFlags{} {}

void TMiddleSeparateLine::PairEndPoints(int x, int y, TLine& line)
{
    // Pixel positions reach 2^28, so the squares are summed in 64 bits.
    auto squared = [x, y](const TPoint2D& p) {
        const int64_t dx = static_cast<int64_t>(p.PixelX) - x;
        const int64_t dy = static_cast<int64_t>(p.PixelY) - y;
        return dx * dx + dy * dy;
    };
    if (squared(line.Start) > squared(line.End)) {
        const TPoint2D start = line.Start;
        line.Start = line.End;
        line.End = start;
    }
}

TPoint2D TMiddleSeparateLine::BisectorPoint(const TPoint2D& p, const TPoint2D& q, const TPoint2D& c)
{
    const double cp = Distance(c, p);
    const double cq = Distance(c, q);
    TPoint2D r;
    if (cp + cq == 0.0) {
        r.X = c.X;
        r.Y = c.Y;
        return r;
    }
    const double t = cp / (cp + cq);
    r.X = p.X + t * (q.X - p.X);
    r.Y = p.Y + t * (q.Y - p.Y);
    return r;
}

bool TMiddleSeparateLine::Compute(const TLine& line1, const TLine& line2)
{
    if (line1.Length == 0.0 || line2.Length == 0.0) return false;
    const TPoint2D a1 = line1.Start;
    const TPoint2D a2 = line1.End;
    const TPoint2D b1 = line2.Start;
    const TPoint2D b2 = line2.End;
    TTwoLineCrossPoint crossing;
    if (!crossing.Intersect(line1, line2)) {
        // Parallel: midway between the first line's ends and their feet on
        // the second line.
        Start = MidToFoot(a1, line2);
        End = MidToFoot(a2, line2);
    } else {
        const TPoint2D c = crossing;
        End = IsSamePosition(a2, b2) ? a2 : BisectorPoint(a2, b2, c);
        Start = IsSamePosition(a1, b1) ? a1 : BisectorPoint(a1, b1, c);
        // The crossing lies within one line and beyond the other, in X and
        // in Y: the central line ends where the lines meet.
        const bool away = Distance(c, a1) > NearCrossing && Distance(c, b1) > NearCrossing &&
                          Distance(c, a2) > NearCrossing && Distance(c, b2) > NearCrossing;
        const double px = (c.X - a1.X) * (c.X - a2.X) * (c.X - b1.X) * (c.X - b2.X);
        const double py = (c.Y - a1.Y) * (c.Y - a2.Y) * (c.Y - b1.Y) * (c.Y - b2.Y);
        if (away && px < 0.0 && py < 0.0) End = c;
    }
    UpdateLength();
    return true;
}

bool TMiddleSeparateLine::Construct(const TLine& line1, const TLine& line2, TCanvas* canvas,
                                    TDocumentServices& document)
{
    if (!Compute(line1, line2)) return false;
    AppendLineResult(*this, Start, End, canvas, document);
    return true;
}
