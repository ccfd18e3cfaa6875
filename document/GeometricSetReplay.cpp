// The runners of the document-side steps: the document's tools fed the
// step's references, and the manually entered elements.

#include "document/GeometricSet.h"

#include "document/DistanceVariantQuestion.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/Line.h"
#include "geometry/SetWhile.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"
#include "spc/SpcStatistic.h"

bool TGeometricSet::ReplayPicks(uint16_t code, const std::vector<TObjectPointTable>& references,
                               const std::vector<TPoint>& pressesAt)
{
    // Every press first: a reference that names nothing fails the step
    // before the tool has taken any of them.
    struct TPress {
        int Element;
        int X;
        int Y;
    };
    std::vector<TPress> presses;
    int points = 0;
    for (const TObjectPointTable& ref : references) {
        TElement* element = ElementAt(ref.ElementIndex);
        if (!element) return false;
        TPress press{ref.ElementIndex, NoSnapPress, NoSnapPress};
        if (ref.PointSelector >= 0) {
            const TPoint2D* point = ReferencedPointOf(*element, ref.PointSelector);
            if (!point) return false;
            press.X = point->GetPixelX();
            press.Y = point->GetPixelY();
            ++points;
        }
        if (presses.size() < pressesAt.size()) {
            press.X = pressesAt[presses.size()].x;
            press.Y = pressesAt[presses.size()].y;
        }
        presses.push_back(press);
    }

    const int16_t savedTool = ToolKind;
    const int savedPoints = PointsToPick;
    const int savedPicked = PickedElementIndex;
    PointsToPick = points;
    SetToolKind(code);
    const size_t before = Elements.size();
    for (const TPress& press : presses) {
        PickedElementIndex = press.Element;
        HandleImageClick(mbRight, press.X, press.Y);
    }
    const bool added = Elements.size() > before;
    PointsToPick = savedPoints;
    SetToolKind(static_cast<uint16_t>(savedTool));
    PickedElementIndex = savedPicked;
    return added;
}

namespace {

// The distance-method dialog stays closed while a step replays: the step's
// variant is the tool's.
class TDistanceDialogHold {
public:
    TDistanceDialogHold() : Saved(DistanceVariantQuestion) { DistanceVariantQuestion = nullptr; }
    ~TDistanceDialogHold() { DistanceVariantQuestion = Saved; }
    TDistanceDialogHold(const TDistanceDialogHold&) = delete;
    TDistanceDialogHold& operator=(const TDistanceDialogHold&) = delete;

private:
    TDistanceVariantQuestion Saved;
};

// The constructions of two elements that the teaching can only take whole:
// while one is taught its tool counts no picked points, so while it replays
// the tool takes the step's references alone, as it did then, and no press
// of the replay counts as a point of a circle or a line built from points.
bool TakesWholeElements(uint16_t op)
{
    return op == OpCirclesIntersection || op == OpCentralLine || op == OpPointCircleTangentLines ||
           op == OpTwoCircleTangentLine;
}

// Op 44: each line is turned, and a parallel pair gives its line, by the
// press that took it. The step keeps the machine position of the two
// presses; here they are pixels of the present view.
std::vector<TPoint> TaughtLinePresses(const TGeometricSet& document, const TAutoMethodInspection& step)
{
    std::vector<TPoint> presses;
    for (const TImgPoint& taught : {step.ImagePoints1[0], step.ImagePoints1[1]}) {
        TPoint2D press;
        press.SetFromImgPoint(taught);
        press.Refresh(document.Grid);
        presses.emplace_back(press.GetPixelX(), press.GetPixelY());
    }
    return presses;
}

// Op 48: the B-spline is built with the smoothing it was taught with, which
// its copy in the step keeps; the operator's setting is back afterwards.
class TTaughtSmoothing {
public:
    TTaughtSmoothing(TGeometricSet& document, const TAutoMethodInspection& step)
        : Degree(document.BSplinePrototype.SmoothDegree), Saved(Degree)
    {
        const auto* taught = step.Copy1Valid ? dynamic_cast<const TBSpline*>(step.Copy1.get()) : nullptr;
        if (step.OpCode == OpBSpline && taught) Degree = taught->SmoothDegree;
    }
    ~TTaughtSmoothing() { Degree = Saved; }
    TTaughtSmoothing(const TTaughtSmoothing&) = delete;
    TTaughtSmoothing& operator=(const TTaughtSmoothing&) = delete;

private:
    int& Degree;
    int Saved;
};

bool ReplayStepPicks(TGeometricSet& document, uint16_t code, const TAutoMethodInspection& step)
{
    const TTaughtSmoothing smoothing(document, step);
    if (!TakesWholeElements(step.OpCode)) return document.ReplayPicks(code, step.ReferencedPoints);
    const TSetWhile wholeOnly(document.ReplayingWholePicks);
    if (step.OpCode == OpCentralLine)
        return document.ReplayPicks(code, step.ReferencedPoints, TaughtLinePresses(document, step));
    return document.ReplayPicks(code, step.ReferencedPoints);
}

// Ops 33, 34, 36 to 51 but 35: the document tool whose code lies as far
// above ToolPointCode as the op code above OpGeometricPoint.
static_assert(OpGeometricEllipse - OpGeometricPoint == ToolEllipseCode - ToolPointCode);
static_assert(OpCircleAndLineIntersection - OpGeometricPoint == ToolCircleAndLineIntersectionCode - ToolPointCode);
static_assert(OpCirclesIntersection - OpGeometricPoint == ToolCirclesIntersectionCode - ToolPointCode);
static_assert(OpCentralLine - OpGeometricPoint == ToolCentralLineCode - ToolPointCode);
static_assert(OpPointCircleTangentLines - OpGeometricPoint == ToolPointCircleTangentLinesCode - ToolPointCode);
static_assert(OpRegressionLine - OpGeometricPoint == ToolRegressionLineCode - ToolPointCode);
static_assert(OpGeometricArc - OpGeometricPoint == ToolArcCode - ToolPointCode);
static_assert(OpBSpline - OpGeometricPoint == ToolBSplineCode - ToolPointCode);
static_assert(OpPointGroup - OpGeometricPoint == ToolPointGroupCode - ToolPointCode);
static_assert(OpWidth - OpGeometricPoint == ToolWidthCode - ToolPointCode);
static_assert(OpTwoCircleTangentLine - OpGeometricPoint == ToolTwoCircleTangentLineCode - ToolPointCode);
bool RunConstructionStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TGeometricSet* document = program.Document;
    if (!document) return false;
    const uint16_t code = static_cast<uint16_t>(ToolPointCode + (step.OpCode - OpGeometricPoint));
    TDistanceDialogHold hold;
    if (step.OpCode == OpCenterToCenterDistance) document->TwoCircleCenterDisPrototype.DistanceMode = step.ToolVariant;
    if (step.OpCode == OpCenterToLineDistance) document->CircleCenterLineDisPrototype.DistanceMode = step.ToolVariant;
    if (!ReplayStepPicks(*document, code, step)) return false;
    if (step.OpCode != OpTwoLineCrossPoint) return true;

    // The crossing point reports the angle of the sector the operator chose.
    document->AnglePending = false;
    const int32_t newest = document->NewestIndex;
    if (newest < 0 || newest >= static_cast<int32_t>(document->Elements.size())) return true;
    auto* crossing = dynamic_cast<TTwoLineCrossPoint*>(document->Elements[static_cast<size_t>(newest)].get());
    if (!crossing) return true;
    if (step.AngleQuadrant >= 1 && step.AngleQuadrant <= 4) crossing->SectorMode = step.AngleQuadrant;
    crossing->ComputeAngle();
    document->RedrawAll();
    document->ShowCurrentElement();
    return true;
}

// Ops 1018 to 1020: the element entered by hand, at the machine position of
// the step's copy, typed again in the present part system and unit.
bool RunManualStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TGeometricSet* document = program.Document;
    if (!document) return false;
    const size_t before = document->Elements.size();
    switch (step.OpCode) {
    case OpManualPoint: {
        TPoint2D point = step.ManualPoint;
        point.MachineToLocal(document->Grid);
        document->AddManualPoint(point.LocalX, point.LocalY, 0.0);
        break;
    }
    case OpManualLine: {
        TLine line = step.ManualLine;
        line.MachineToLocal(document->Grid);
        const TPoint2D& a = line.GetStart();
        const TPoint2D& b = line.GetEnd();
        document->AddManualLine(a.LocalX, a.LocalY, 0.0, b.LocalX, b.LocalY, 0.0);
        break;
    }
    case OpManualCircle: {
        TCircle circle = step.ManualCircle;
        circle.MachineToLocal(document->Grid);
        const TPoint2D& centre = circle.GetCenter();
        document->AddManualCircle(centre.LocalX, centre.LocalY, 0.0, circle.GetRadius());
        break;
    }
    default: return false;
    }
    return document->Elements.size() > before;
}

// Op 1015: the step's output item, measured again on this part, feeds its
// SPC item. The step's element number counts the run's own elements, which
// follow those the document held when the run started. The step succeeds
// whether or not a sample was taken: the part was measured.
bool RunOutputItemStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TAutoMethodInspection sent = step;
    sent.SpcItem.ElementNumber += program.RunFirstElement();
    program.SendOutputItemValue(sent);
    return true;
}

}  // namespace

void RegisterDocumentStepRunners()
{
    for (uint16_t op : {OpGeometricLine, OpGeometricCircle, OpGeometricEllipse, OpLineMidPoint,
                        OpCenterToCenterDistance, OpTwoLineCrossPoint, OpPointLineDistance, OpCenterToLineDistance,
                        OpCircleAndLineIntersection, OpCirclesIntersection, OpCentralLine,
                        OpPointCircleTangentLines, OpRegressionLine, OpGeometricArc, OpBSpline, OpPointGroup,
                        OpWidth, OpTwoCircleTangentLine})
        SetStepRunner(op, RunConstructionStep);
    for (uint16_t op : {OpManualPoint, OpManualLine, OpManualCircle}) SetStepRunner(op, RunManualStep);
    SetStepRunner(OpOutputItem, RunOutputItemStep);
}
