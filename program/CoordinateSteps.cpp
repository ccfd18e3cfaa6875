// Coordinate-system steps applied again: a stored step rebuilds the
// document's part system from the points it references, as its command did
// when it was taught, and the search that finds the step in force at the
// current step. Also the direction of a taught workpiece fundamental.
#include "program/MeasuringProgram.h"

#include "document/GeometricSet.h"
#include "geometry/Grid.h"
#include "geometry/Line.h"
#include "geometry/Local.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/PolarAngle.h"

#include <algorithm>

namespace {

constexpr TColor OriginPen = 255;
// The quarter turn of the Y-axis step, as its command adds it.
constexpr double QuarterTurn = 1.57079632675;

bool IsPartSystemOp(uint16_t op) { return op >= OpTranslate && op <= OpTwoPointsFormY; }

// The angle of a to b: from the machine +X axis towards +Y, 0 for one place.
double AngleOf(const TPoint2D& a, const TPoint2D& b)
{
    return PolarAngle(b.GetX() - a.GetX(), b.GetY() - a.GetY());
}

// The first `needed` work references each name a point of an element.
bool PointsPresent(TAutoInspection& program, int needed)
{
    if (static_cast<int>(program.WorkReferences.size()) < needed) return false;
    for (int k = 0; k < needed; ++k)
        if (program.GetReferencedPoint(k) == &program.ScratchPoint) return false;
    return true;
}

// A part system that cannot be built from the step leaves none.
void Fail(TAutoInspection& program)
{
    program.ResetToMachineCoordinates();
    program.CoordinateStepFailed = 1;
}

// The end every worker shares: the views, the elements in the new system,
// the current element's values, no work references.
void Finish(TAutoInspection& program)
{
    TGeometricSet& doc = *program.Document;
    doc.RedrawAll();
    doc.TransformAllToPartSystem();
    doc.ShowCurrentElement();
    program.WorkReferences.clear();
}

// From machine coordinates, the step's points ready, the machine origin's
// marker at the axes' pixel, the command's pick mode and the mode flag; the
// rotated origin is completed when the grid is next positioned.
void StartPartSystem(TAutoInspection& program, const TAutoMethodInspection& step, int16_t toolCode,
                     bool translatedOnly)
{
    program.ResetToMachineCoordinates();
    program.PrepareStepReferences(step);
    TGeometricSet& doc = *program.Document;
    TGrid& grid = doc.Grid;
    const TPoint pixel = grid.GetOriginPixel();
    grid.WorldOrigin = TLocalOrigin(pixel.x, pixel.y, OriginPen);
    grid.WorldOrigin.PixelToWorld(grid);
    doc.ToolKind = toolCode;
    grid.Translated = translatedOnly;
    grid.Rotated = false;
    grid.TranslatedAndRotated = !translatedOnly;
    grid.RotOriginPending = true;
}

// Ops 55 to 60: the origin O and the angle from the step's points, turned
// and shifted by the offsets the step was taught with.
void ApplyTurnedSystem(TAutoInspection& program, TAutoMethodInspection& step, int16_t toolCode, int needed)
{
    if (!program.Document) {
        program.CoordinateStepFailed = 1;
        return;
    }
    StartPartSystem(program, step, toolCode, false);
    if (!PointsPresent(program, needed)) {
        Fail(program);
        return;
    }
    TGeometricSet& doc = *program.Document;
    TGrid& grid = doc.Grid;
    auto point = [&program](int k) -> const TPoint2D& { return *program.GetReferencedPoint(k); };
    TLine& lineA = doc.CoordWorkLine;
    TLine& lineB = doc.WidthWorkLine;
    double ox = 0.0;
    double oy = 0.0;
    double theta = 0.0;
    switch (step.OpCode) {
    case OpLinePointCross1: {
        // The foot of the perpendicular from P0 on the line P1 P2.
        lineA.SetStart(point(1));
        lineA.SetEnd(point(2));
        doc.PointLineDisPrototype.Compute(point(0), lineA);
        ox = doc.PointLineDisPrototype.GetEnd().GetX();
        oy = doc.PointLineDisPrototype.GetEnd().GetY();
        theta = -AngleOf(lineA.GetStart(), lineA.GetEnd());
        break;
    }
    case OpTwoPointsMidpoint:
        lineA.SetStart(point(0));
        lineA.SetEnd(point(1));
        theta = -AngleOf(lineA.GetStart(), lineA.GetEnd());
        lineA.UpdateMidPoint();
        ox = lineA.GetMidPoint().GetX();
        oy = lineA.GetMidPoint().GetY();
        break;
    case OpLinePointCross2:
        ox = point(0).GetX();
        oy = point(0).GetY();
        lineA.SetStart(point(1));
        lineA.SetEnd(point(2));
        theta = -AngleOf(lineA.GetStart(), lineA.GetEnd());
        break;
    case OpTwoLinesIntersection:
        lineA.SetStart(point(0));
        lineA.SetEnd(point(1));
        lineB.SetStart(point(2));
        lineB.SetEnd(point(3));
        theta = -AngleOf(lineA.GetStart(), lineA.GetEnd());
        // The crossing refuses lines whose stored length is 0.
        lineA.SetLength(1.0);
        lineB.SetLength(1.0);
        // Parallel lines, or a line of one point: no crossing to put the
        // origin on.
        if (!doc.TwoLineCrossPointPrototype.Intersect(lineA, lineB)) {
            Fail(program);
            return;
        }
        ox = doc.TwoLineCrossPointPrototype.GetX();
        oy = doc.TwoLineCrossPointPrototype.GetY();
        break;
    case OpTwoPointsFormX:
    case OpTwoPointsFormY:
        lineA.SetStart(point(0));
        lineA.SetEnd(point(1));
        theta = -AngleOf(lineA.GetStart(), lineA.GetEnd());
        if (step.OpCode == OpTwoPointsFormY) theta += QuarterTurn;
        lineA.UpdateMidPoint();
        ox = lineA.GetStart().GetX();
        oy = lineA.GetStart().GetY();
        break;
    default: break;
    }
    step.PanMode.Angle = theta;
    grid.RotOrigin.SetX(ox);
    grid.RotOrigin.SetY(oy);
    grid.RotOrigin.AddAngle(theta + step.PanOffsets.Angle);
    // The offsets in force when the step was taught enter the positioning
    // of the redraw, and only that.
    grid.OffsetX = step.PanOffsets.X;
    grid.OffsetY = step.PanOffsets.Y;
    grid.OffsetAngle = step.PanOffsets.Angle;
    doc.RedrawAll();
    doc.TransformAllToPartSystem();
    grid.OffsetX = 0.0;
    grid.OffsetY = 0.0;
    grid.OffsetAngle = 0.0;
    doc.ShowCurrentElement();
    program.WorkReferences.clear();
}

}  // namespace

bool TAutoInspection::IsCoordinateStep(const TAutoMethodInspection& step) const
{
    return step.OpCode >= OpMachineOrigin && step.OpCode <= OpRePan;
}

bool ApplyCoordinateStep(TAutoInspection& program, TAutoMethodInspection& step)
{
    if (!program.IsCoordinateStep(step)) return false;
    program.CoordinateStepFailed = 0;
    switch (step.OpCode) {
    case OpMachineOrigin: program.ResetToMachineCoordinates(); break;
    case OpTranslate: program.ApplyTranslateStep(step); break;
    case OpRotate: program.ApplyRotateStep(step); break;
    case OpLinePointCross1: program.ApplyLinePointCross1Step(step); break;
    case OpTwoPointsMidpoint: program.ApplyTwoPointsMidpointStep(step); break;
    case OpLinePointCross2: program.ApplyLinePointCross2Step(step); break;
    case OpTwoLinesIntersection: program.ApplyTwoLinesIntersectionStep(step); break;
    case OpTwoPointsFormX: program.ApplyTwoPointsFormXStep(step); break;
    case OpTwoPointsFormY: program.ApplyTwoPointsFormYStep(step); break;
    case OpRePan: program.ApplyRePanStep(step); break;
    default: break;
    }
    return true;
}

void TAutoInspection::ResetToMachineCoordinates()
{
    WorkReferences.clear();
    if (!Document) return;
    Document->ResetToMachineSystem();
    Finish(*this);
}

void TAutoInspection::ApplyTranslateStep(TAutoMethodInspection& step)
{
    if (!Document) {
        CoordinateStepFailed = 1;
        return;
    }
    StartPartSystem(*this, step, ToolTranslateCode, true);
    if (!PointsPresent(*this, 1)) {
        Fail(*this);
        return;
    }
    const TPoint2D& p0 = *GetReferencedPoint(0);
    TGrid& grid = Document->Grid;
    grid.PartOrigin = TLocalOrigin(p0.GetPixelX(), p0.GetPixelY(), OriginPen);
    grid.PartOrigin.SetX(p0.GetX());
    grid.PartOrigin.SetY(p0.GetY());
    Finish(*this);
}

void TAutoInspection::ApplyRotateStep(TAutoMethodInspection& step)
{
    if (!Document) {
        CoordinateStepFailed = 1;
        return;
    }
    ResetToMachineCoordinates();
    PrepareStepReferences(step);
    TGeometricSet& doc = *Document;
    TGrid& grid = doc.Grid;
    // The axes stay where the machine origin's marker stands.
    grid.SetOriginPixel(grid.WorldOrigin.GetPixelX(), grid.WorldOrigin.GetPixelY());
    doc.ToolKind = ToolRotateCode;
    grid.Rotated = true;
    grid.Translated = false;
    grid.TranslatedAndRotated = false;
    grid.RotOriginPending = true;
    if (!PointsPresent(*this, 2)) {
        Fail(*this);
        return;
    }
    // The system turns about machine zero.
    grid.RotOrigin.SetX(0.0);
    grid.RotOrigin.SetY(0.0);
    grid.RotOrigin.WorldToPixel(grid);
    const double theta = -AngleOf(*GetReferencedPoint(0), *GetReferencedPoint(1));
    step.PanMode.Angle = theta;
    if (theta != 0.0) grid.RotOrigin.AddAngle(theta);
    Finish(*this);
}

void TAutoInspection::ApplyLinePointCross1Step(TAutoMethodInspection& step)
{
    ApplyTurnedSystem(*this, step, ToolPointLineTransform1Code, 3);
}

void TAutoInspection::ApplyTwoPointsMidpointStep(TAutoMethodInspection& step)
{
    ApplyTurnedSystem(*this, step, ToolTwoPointsMidpointCode, 2);
}

void TAutoInspection::ApplyLinePointCross2Step(TAutoMethodInspection& step)
{
    ApplyTurnedSystem(*this, step, ToolPointLineTransform2Code, 3);
}

void TAutoInspection::ApplyTwoLinesIntersectionStep(TAutoMethodInspection& step)
{
    ApplyTurnedSystem(*this, step, ToolTwoLinesIntersectionCode, 4);
}

void TAutoInspection::ApplyTwoPointsFormXStep(TAutoMethodInspection& step)
{
    ApplyTurnedSystem(*this, step, Tool2PointsFormXCode, 2);
}

void TAutoInspection::ApplyTwoPointsFormYStep(TAutoMethodInspection& step)
{
    ApplyTurnedSystem(*this, step, Tool2PointsFormYCode, 2);
}

namespace {

// An op-61 step turns the system by the angle of the nearest earlier
// part-system step (ops 53 to 60) below index, down to step 1; with none it
// keeps its own.
void InheritRePanAngle(TAutoInspection& program, TAutoMethodInspection& step, int32_t index)
{
    const int32_t from = std::min<int32_t>(index, static_cast<int32_t>(program.Steps.size())) - 1;
    for (int32_t i = from; i >= 1; --i) {
        const TAutoMethodInspection& earlier = program.Steps[static_cast<size_t>(i)];
        if (IsPartSystemOp(earlier.OpCode)) {
            step.PanMode.Angle = earlier.PanMode.Angle;
            return;
        }
    }
}

}  // namespace

void TAutoInspection::ApplyRePanStep(TAutoMethodInspection& step)
{
    // The step's own place in the program, when it is one of its steps.
    const TAutoMethodInspection* first = Steps.data();
    if (!Steps.empty() && &step >= first && &step < first + Steps.size())
        InheritRePanAngle(*this, step, static_cast<int32_t>(&step - first));
    if (!Document) {
        CoordinateStepFailed = 1;
        return;
    }
    WorkReferences.clear();
    PrepareStepReferences(step);
    TGeometricSet& doc = *Document;
    TGrid& grid = doc.Grid;
    doc.ToolKind = ToolRePanCode;
    doc.ResetToMachineSystem();
    doc.RedrawAll();

    const TPanMode& pan = step.PanMode;
    if ((pan.Translate || pan.Both) && !PointsPresent(*this, 1)) {
        Fail(*this);
        return;
    }
    if (pan.Translate) {
        const TPoint2D& p0 = *GetReferencedPoint(0);
        grid.Translated = true;
        grid.PartOrigin = TLocalOrigin(p0.GetPixelX(), p0.GetPixelY(), OriginPen);
        grid.PartOrigin.SetX(p0.GetX());
        grid.PartOrigin.SetY(p0.GetY());
    } else if (pan.Rotate) {
        grid.Rotated = true;
        grid.RotOrigin.SetX(0.0);
        grid.RotOrigin.SetY(0.0);
        grid.RotOrigin.WorldToPixel(grid);
        grid.RotOrigin.AddAngle(pan.Angle);
    } else if (pan.Both) {
        const TPoint2D& p0 = *GetReferencedPoint(0);
        grid.TranslatedAndRotated = true;
        grid.RotOriginPending = true;
        grid.RotOrigin.SetX(p0.GetX());
        grid.RotOrigin.SetY(p0.GetY());
        grid.RotOrigin.SetPixelX(p0.GetPixelX());
        grid.RotOrigin.SetPixelY(p0.GetPixelY());
        grid.RotOrigin.AddAngle(pan.Angle);
    }
    Finish(*this);
}

int32_t TAutoInspection::FindLatestCoordinateStep()
{
    // The document is taken as one run of the program: the references keep
    // their recorded indices.
    RunElementCount = Document ? static_cast<int32_t>(Document->Elements.size()) : 0;
    const int32_t last = std::min<int32_t>(CurrentStepIndex, static_cast<int32_t>(Steps.size()) - 1);
    for (int32_t i = last; i >= 1; --i) {
        TAutoMethodInspection& step = Steps[static_cast<size_t>(i)];
        if (!IsCoordinateStep(step)) continue;
        if (step.OpCode == OpRePan) InheritRePanAngle(*this, step, i);
        return i;
    }
    return -1;
}

int32_t TAutoInspection::ReplayLatestCoordinateStep()
{
    RunElementCount = Document ? static_cast<int32_t>(Document->Elements.size()) : 0;
    const int32_t last = std::min<int32_t>(CurrentStepIndex, static_cast<int32_t>(Steps.size()) - 1);
    for (int32_t i = last; i >= 1; --i)
        if (::ApplyCoordinateStep(*this, Steps[static_cast<size_t>(i)])) return i;
    ResetToMachineCoordinates();
    return -1;
}

void TAutoInspection::GetFundamentalDirection()
{
    if (Steps.size() < 3) return;
    const TAutoMethodInspection& first = Steps[1];
    const TAutoMethodInspection& second = Steps[2];
    double dx = 0.0;
    double dy = 0.0;
    switch (Steps[0].OpCode) {
    case OpFundamentalXAxis:
        dx = second.PointX - first.PointX;
        dy = second.PointY - first.PointY;
        break;
    case OpFundamentalCircleLine:
    case OpFundamentalCircleLine2:
        dx = second.ImageLine.End.X - second.ImageLine.Start.X;
        dy = second.ImageLine.End.Y - second.ImageLine.Start.Y;
        break;
    case OpFundamentalLineLine:
        dx = first.ImageLine.End.X - first.ImageLine.Start.X;
        dy = first.ImageLine.End.Y - first.ImageLine.Start.Y;
        break;
    default: return;
    }
    Steps[1].FundamentalDirection = PolarAngle(dx, dy);
}
