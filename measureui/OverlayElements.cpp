// Document elements as image elements: machine coordinates in millimetres
// (the document may hold inches), label flags copied, pixels left at 0.

#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"

namespace {

constexpr double MmPerInch = 25.4;

// Lengths scale by f, areas by f squared.
double UnitFactor(const TGeometricSet* document) { return document && document->InchFlag ? MmPerInch : 1.0; }

// Writes the machine coordinates and the label flag and leaves the pixel fields alone;
// DrawOverlay, for instance, calls MachineToImage before it uses the pixels of a point.
void FromPoint(TImgPoint& image, const TPoint2D& point, double f)
{
    image.X = point.X * f;
    image.Y = point.Y * f;
    image.State = point.Selected;
}

TImgPoint ImagePoint(const TPoint2D& point, double f)
{
    TImgPoint p;
    FromPoint(p, point, f);
    return p;
}

}  // namespace

// The pointer is dereferenced unchecked, here as in the other conversions, so callers must pass an
// existing element.
TImgPoint TMeasureUI::PointAsImage(const TPoint2D* point) const
{
    return ImagePoint(*point, UnitFactor(Document));
}

// Not const, because the group is built in the member FitPointGroup, and each call replaces the
// points of the one before. The caller receives a copy. A collection without a point array gives
// an empty group.
TImgPointGroup TMeasureUI::PointCollectAsImage(const TPoint2DCollect* collect)
{
    const double f = UnitFactor(Document);
    FitPointGroup.Points.clear();
    const TPoint2D* points = collect->GetPoints();
    if (points) {
        for (int i = 0; i < collect->GetCount(); ++i)
            FitPointGroup.Points.push_back(ImagePoint(points[i], f));
    }
    return FitPointGroup;
}

TImgLine TMeasureUI::LineAsImage(const TLine* line) const
{
    const double f = UnitFactor(Document);
    TImgLine image;
    FromPoint(image.Start, line->Start, f);
    FromPoint(image.End, line->End, f);
    // The stored length is scaled, not worked out again from the end points.
    image.Length = line->Length * f;
    image.State = line->Selected;
    return image;
}

// A regression line converts as its base TLine, so the points it was fitted to are not carried
// over.
TImgLine TMeasureUI::RegressionLineAsImage(const TRegressionLine* line) const { return LineAsImage(line); }

TImgCircle TMeasureUI::CircleAsImage(const TCircle* circle) const
{
    const double f = UnitFactor(Document);
    TImgCircle image;
    FromPoint(image.Centre, circle->Center, f);
    // The overlay compares this radius with its size limit through MachineLengthToPixel, so it has
    // to be in millimetres by then.
    image.Radius = circle->GetRadius() * f;
    image.Diameter = circle->Diameter * f;
    // Two lengths are multiplied in an area, hence the factor twice.
    image.Area = circle->Area * f * f;
    image.State = circle->Selected;
    return image;
}

TImgArc TMeasureUI::ArcAsImage(const TArc* arc) const
{
    const double f = UnitFactor(Document);
    TImgArc image;
    FromPoint(image.Centre, arc->Center, f);
    const TPoint2D* points = arc->GetPoints();
    // With fewer than three points the array is not read, and the three image points keep their
    // initial values.
    if (points && arc->GetPointCount() >= 3) {
        FromPoint(image.Point1, points[0], f);
        FromPoint(image.Point2, points[1], f);
        FromPoint(image.Point3, points[2], f);
    }
    image.Radius = arc->GetRadius() * f;
    // Taken from the radius already scaled, so the factor must not be applied again: 2 inches give
    // 50.8 and then 101.6.
    image.Diameter = 2.0 * image.Radius;
    image.ArcLength = arc->ArcLength * f;
    // Angles do not depend on the length unit and are copied unscaled.
    image.StartAngle = arc->StartAngle;
    image.EndAngle = arc->EndAngle;
    image.Span = arc->IncludedAngle;
    image.State = arc->Selected;
    return image;
}

TImgEllipse TMeasureUI::EllipseAsImage(const TEllipse* ellipse) const
{
    const double f = UnitFactor(Document);
    TImgEllipse image;
    FromPoint(image.Centre, ellipse->Center, f);
    FromPoint(image.FrameCentre, ellipse->PrincipalCenter, f);
    // The order is fixed: entries 0 and 1 are the ends of the MA axis, 2 and 3 those of the MB
    // axis.
    FromPoint(image.AxisPoints[0], ellipse->MAEnd1, f);
    FromPoint(image.AxisPoints[1], ellipse->MAEnd2, f);
    FromPoint(image.AxisPoints[2], ellipse->MBEnd1, f);
    FromPoint(image.AxisPoints[3], ellipse->MBEnd2, f);
    image.Area = ellipse->Area * f * f;
    image.SemiAxisA = ellipse->MA * f;
    image.SemiAxisB = ellipse->MB * f;
    // The overlay's size check reads this together with the larger semi-axis, so all three must be
    // in the same unit.
    image.FocalDistance = ellipse->FocalDistance * f;
    image.Angle = ellipse->Angle;
    image.State = ellipse->Selected;
    return image;
}

TImgRect TMeasureUI::RectangleAsImage(const TRectangle* rectangle) const
{
    const double f = UnitFactor(Document);
    TImgRect image;
    // No label flag is taken for a rectangle or its points.
    for (size_t i = 0; i < image.FitPoints.size(); ++i) {
        image.FitPoints[i].X = rectangle->SidePoints[i].X * f;
        image.FitPoints[i].Y = rectangle->SidePoints[i].Y * f;
    }
    for (size_t i = 0; i < image.Corners.size(); ++i) {
        image.Corners[i].X = rectangle->Corners[i].X * f;
        image.Corners[i].Y = rectangle->Corners[i].Y * f;
    }
    image.Height = rectangle->Height * f;
    image.Width = rectangle->Width * f;
    return image;
}

TImgBSpline TMeasureUI::BSplineAsImage(const TBSpline* spline) const
{
    const double f = UnitFactor(Document);
    TImgBSpline image;
    // The defining points may be absent; the curve points below are copied regardless, so such a
    // spline can still be drawn from its curve.
    if (spline->Points) {
        for (int i = 0; i < spline->PointCount; ++i)
            image.DefiningPoints.push_back(ImagePoint(spline->Points[i], f));
    }
    for (const TPoint2D& p : spline->Curve)
        image.CurvePoints.push_back(ImagePoint(p, f));
    return image;
}
