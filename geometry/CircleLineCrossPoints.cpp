#include "geometry/CircleLineCrossPoints.h"

#include "geometry/DocumentServices.h"

#include <cmath>

TCircleLineCrossPoints::TCircleLineCrossPoints() : PickFlags{} {}

bool TCircleLineCrossPoints::Intersect(const TLine& line, const TCircle& circle)
{
    const TPoint2D& s = line.Start;
    const TPoint2D& e = line.End;
    const double cx = circle.Center.X;
    const double cy = circle.Center.Y;
    const double r = circle.Radius;
    const double ux = e.X - s.X;
    const double uy = e.Y - s.Y;
    const double length = std::hypot(ux, uy);
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    const double dx = ux / length;
    const double dy = uy / length;

    // Worked relative to the centre: the foot F of the centre on the line and
    // the half chord h along the line's direction. The slope form loses all
    // precision for a nearly vertical line far from the origin; this does not.
    const double sx = s.X - cx;
    const double sy = s.Y - cy;
    const double t = -(sx * dx + sy * dy);
    const double fx = sx + t * dx;
    const double fy = sy + t * dy;
    // Distance of the centre from the line, from the cross product.
    const double dist = std::fabs(sx * dy - sy * dx);
    const double h2 = (r - dist) * (r + dist);
    if (!(h2 >= 0.0)) return false;
    const double h = std::sqrt(h2);

    // The order in which the crossings are found: the larger X first, on a
    // vertical line the larger Y.
    const bool vertical = s.X == e.X;
    const bool forward = vertical ? dy > 0.0 : dx > 0.0;
    const double sign = forward ? 1.0 : -1.0;
    double x1 = cx + fx + sign * h * dx;
    double y1 = cy + fy + sign * h * dy;
    double x2 = cx + fx - sign * h * dx;
    double y2 = cy + fy - sign * h * dy;

    // Ordered along the line from the start toward the end.
    const double t1 = ux * (x1 - s.X) + uy * (y1 - s.Y);
    const double t2 = ux * (x2 - s.X) + uy * (y2 - s.Y);
    const double q1 = (x1 - s.X) * (x1 - s.X) + (y1 - s.Y) * (y1 - s.Y);
    const double q2 = (x2 - s.X) * (x2 - s.X) + (y2 - s.Y) * (y2 - s.Y);
    bool exchange = false;
    if (t1 > 0.0 && t2 > 0.0)
        exchange = !(q1 < q2);
    else if (t1 > 0.0 && t2 < 0.0)
        exchange = true;
    else if (t1 < 0.0 && t2 < 0.0)
        exchange = !(q1 > q2);
    if (exchange) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    X = x1;
    Y = y1;
    SecondPoint.X = x2;
    SecondPoint.Y = y2;
    return true;
}

bool TCircleLineCrossPoints::Construct(const TLine& line, const TCircle& circle, TCanvas* canvas,
                                       TDocumentServices& document)
{
    if (!Intersect(line, circle)) return false;
    AppendPointResult(*this, X, Y, canvas, document);
    return true;
}

void AppendPointResult(const TPoint2D& prototype, double x, double y, TCanvas* canvas, TDocumentServices& document)
{
    // The point classes' CreateNew always makes a point.
    std::unique_ptr<TElement> made = prototype.CreateNew();
    auto* point = static_cast<TPoint2D*>(made.get());
    point->SetX(x);
    point->SetY(y);
    point->Refresh(document.Grid);
    point->UpdateWorldBounds();
    point->Draw(canvas);
    document.Elements.push_back(std::move(made));
}
