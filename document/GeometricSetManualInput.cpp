// Typed elements: coordinates of the current part system, in the unit the
// document shows, become an image element in machine millimetres that
// enters the document through AddImageElement like a measured one. The Z
// values take no part.
#include "document/GeometricSet.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "program/MeasuringProgram.h"

namespace {

// Typed part coordinates to machine coordinates in millimetres. The grid's
// origins stand in the document's unit, so the point goes through the grid
// in that unit first and only then into millimetres (AddImageElement
// brings the element back into inches).
void TypedToMachine(const TGrid& grid, bool inch, double x, double y, TImgPoint& out)
{
    TPoint2D point;
    point.LocalX = x;
    point.LocalY = y;
    point.LocalToMachine(grid);
    const double k = inch ? TElement::InchToMillimetre : 1.0;
    out.X = point.GetX() * k;
    out.Y = point.GetY() * k;
}

}  // namespace

void TGeometricSet::RecordManualStep(uint16_t op, size_t countBefore)
{
    if (!RecordingSteps() || Elements.size() <= countBefore) return;
    // The commit put the entered element at NewestIndex: the end of the
    // list, or inserted after the current step's elements.
    if (NewestIndex < 0 || static_cast<size_t>(NewestIndex) >= Elements.size()) return;
    const TElement* entered = Elements[static_cast<size_t>(NewestIndex)].get();
    TAutoMethodInspection step;
    step.OpCode = op;
    bool copied = false;
    if (op == OpManualPoint) {
        if (const auto* point = dynamic_cast<const TPoint2D*>(entered)) {
            step.ManualPoint = *point;
            copied = true;
        }
    } else if (op == OpManualLine) {
        if (const auto* line = dynamic_cast<const TLine*>(entered)) {
            step.ManualLine = *line;
            copied = true;
        }
    } else if (op == OpManualCircle) {
        if (const auto* circle = dynamic_cast<const TCircle*>(entered)) {
            step.ManualCircle = *circle;
            copied = true;
        }
    }
    if (copied) AutoInspection->RecordStep(&step);
}

void TGeometricSet::AddManualPoint(double x, double y, double /*z*/)
{
    TImgPoint image;
    TypedToMachine(Grid, InchFlag, x, y, image);
    const size_t before = Elements.size();
    AddImageElement(&image);
    RecordManualStep(OpManualPoint, before);
}

void TGeometricSet::AddManualLine(double x1, double y1, double /*z1*/, double x2, double y2, double /*z2*/)
{
    TImgLine image;
    TypedToMachine(Grid, InchFlag, x1, y1, image.Start);
    TypedToMachine(Grid, InchFlag, x2, y2, image.End);
    const size_t before = Elements.size();
    AddImageElement(&image);
    RecordManualStep(OpManualLine, before);
}

void TGeometricSet::AddManualCircle(double x, double y, double /*z*/, double r)
{
    TImgCircle image;
    TypedToMachine(Grid, InchFlag, x, y, image.Centre);
    if (InchFlag) r *= TElement::InchToMillimetre;
    image.Radius = r;
    image.Diameter = 2.0 * r;
    image.Area = 3.1415926535 * r * r;
    image.MaxDistance = r;
    image.MinDistance = r;
    image.Deviation = 0.0;
    const size_t before = Elements.size();
    AddImageElement(&image);
    RecordManualStep(OpManualCircle, before);
}
