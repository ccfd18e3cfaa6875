#include "geometry/TwoCircleTangentLine.h"

#include "geometry/TwoCircleCenterDis.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SlotNoTangent = 455;  // "No Tangent Line!!" of the two-circle tools
constexpr double Eps = 1e-10;
// Residue of the touching-point test, relative to the centre distance and
// the radius difference.
constexpr double RelativeResidue = 1e-9;

TPoint2D At(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

}  // namespace

TTwoCircleTangentLine::TTwoCircleTangentLine() : PickFlags{}, OuterTangentsExist(false), CentreDistance(0.0) {}

bool TTwoCircleTangentLine::SetCircles(const TCircle& circle1, const TCircle& circle2)
{
    Circle1 = circle1;
    Circle2 = circle2;
    if (Circle1.Radius < Circle2.Radius) std::swap(Circle1, Circle2);
    TTwoCircleCenterDis distance;
    distance.DistanceMode = DistanceCentre;
    distance.Compute(Circle1, Circle2);
    CentreDistance = distance.Length;
    if (Circle1.Radius < Circle2.Radius + CentreDistance) {
        OuterTangentsExist = true;
        return true;
    }
    ShowMessageText(VmMessage->Slot(SlotNoTangent));
    return false;
}

bool TTwoCircleTangentLine::ComputeTangents()
{
    if (!OuterTangentsExist) return false;
    const double x1 = Circle1.Center.X, y1 = Circle1.Center.Y, r1 = Circle1.Radius;
    const double x2 = Circle2.Center.X, y2 = Circle2.Center.Y, r2 = Circle2.Radius;
    const double d = CentreDistance;

    if (std::fabs(r1 - r2) >= Eps) {
        const double dr = std::fabs(r1 - r2);
        const double alpha = std::asin(dr / d);
        const double beta = std::asin(std::min(std::fabs(y1 - y2) / d, 1.0));
        const double phi = alpha + beta;
        const double s = std::sin(phi);
        const double c = std::cos(phi);
        // Q, on the circle of radius dr about the first centre, touches a
        // tangent from the second centre when Q - C1 is perpendicular to
        // Q - C2. The first sign pair within 1e-10 is taken; when none is
        // (the asin of the centres' slope loses precision for centres close
        // to one vertical line) the pair of the smallest residue, when that
        // is within 1e-9 of the figure's size.
        static constexpr int Signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        double residue[4] = {};
        int chosen = -1;
        for (int i = 0; i < 4; ++i) {
            const double qx = x1 + Signs[i][0] * dr * s;
            const double qy = y1 + Signs[i][1] * dr * c;
            residue[i] = std::fabs((qx - x1) * (qx - x2) + (qy - y1) * (qy - y2));
            if (chosen < 0 && residue[i] <= Eps) chosen = i;
        }
        if (chosen < 0) {
            const int best = static_cast<int>(std::min_element(residue, residue + 4) - residue);
            if (residue[best] <= RelativeResidue * d * std::max(dr, 1.0)) chosen = best;
        }
        if (chosen < 0) return false;
        const int sx = Signs[chosen][0];
        const int sy = Signs[chosen][1];
        Start.X = x1 + sx * r1 * s;
        Start.Y = y1 + sy * r1 * c;
        End.X = x2 + sx * r2 * s;
        End.Y = y2 + sy * r2 * c;
        // The other outer tangent is the mirror image of the first about the
        // line of centres.
        const double ex = (x2 - x1) / d;
        const double ey = (y2 - y1) / d;
        auto mirrored = [&](const TPoint2D& p) {
            const double px = p.X - x1;
            const double py = p.Y - y1;
            const double along = px * ex + py * ey;
            return At(x1 + 2.0 * along * ex - px, y1 + 2.0 * along * ey - py);
        };
        SecondTangent.Start = mirrored(Start);
        SecondTangent.End = mirrored(End);
        return true;
    }

    auto setFirst = [this](double sx, double sy, double ex, double ey) {
        Start.X = sx;
        Start.Y = sy;
        End.X = ex;
        End.Y = ey;
    };
    auto setSecond = [this](double sx, double sy, double ex, double ey) {
        SecondTangent.Start = At(sx, sy);
        SecondTangent.End = At(ex, ey);
    };
    if (std::fabs(x1 - x2) < Eps) {
        setFirst(x1 - r1, y1, x1 - r1, y2);
        setSecond(x1 + r1, y1, x1 + r1, y2);
        return true;
    }
    if (std::fabs(y1 - y2) < Eps) {
        setFirst(x1, y1 - r1, x2, y1 - r1);
        setSecond(x1, y1 + r1, x2, y1 + r1);
        return true;
    }
    // A is the circle further right, B the other.
    const TCircle& a = x1 <= x2 ? Circle2 : Circle1;
    const TCircle& b = x1 <= x2 ? Circle1 : Circle2;
    const double xa = a.Center.X, ya = a.Center.Y, ra = a.Radius;
    const double xb = b.Center.X, yb = b.Center.Y, rb = b.Radius;
    const double gamma = std::asin(std::min(std::fabs(ya - yb) / d, 1.0));
    const double s = std::sin(gamma);
    const double c = std::cos(gamma);
    if (ya <= yb) {
        setFirst(xa + ra * s, ya + ra * c, xb + rb * s, yb + rb * c);
        setSecond(xa - ra * s, ya - ra * c, xb - rb * s, yb - rb * c);
    } else {
        setFirst(xa - ra * s, ya + ra * c, xb - rb * s, yb + rb * c);
        setSecond(xa + ra * s, ya - ra * c, xb + rb * s, yb - rb * c);
    }
    return true;
}

bool TTwoCircleTangentLine::Construct(TCanvas* canvas, TDocumentServices& document)
{
    if (!OuterTangentsExist) return false;
    if (!ComputeTangents()) return false;
    AppendLineResult(*this, Start, End, canvas, document);
    return true;
}
