// The steps the document's tools hand to the measuring program while it
// records: the references of the picks each tool took, kept beside its
// picks, and the recording of the finished construction or part system.
#include "document/GeometricSet.h"

#include "geometry/ViewSettings.h"
#include "program/MeasuringProgram.h"

#include <algorithm>

bool TGeometricSet::RecordingSteps() const
{
    return AutoInspection && AutoInspection->RecordingOn && AutoInspection->RecordMode == 1;
}

bool TGeometricSet::TakesWholeElementsOnly() const { return RecordingSteps() || ReplayingWholePicks; }

void TGeometricSet::NotePickedPoint(bool whole)
{
    if (PickedPoints.empty()) return;
    // Picks emptied since the last note leave references behind; the ones
    // beyond the picks are dropped here.
    PickReferences.resize(PickedPoints.size());
    PickReferences.back() = {PickedElementIndex, whole ? -1 : PickedPoints.back().PointIndex};
}

std::vector<TObjectPointTable> TGeometricSet::PickedPointReferences(size_t count) const
{
    count = std::min(count, PickReferences.size());
    return {PickReferences.begin(), PickReferences.begin() + static_cast<std::ptrdiff_t>(count)};
}

void TGeometricSet::NotePartPicked(int slot)
{
    PartReferences[static_cast<size_t>(slot)] = {{PickedElementIndex, -1}};
}

void TGeometricSet::NotePartFromPoints(int slot, size_t count)
{
    PartReferences[static_cast<size_t>(slot)] = PickedPointReferences(count);
}

void TGeometricSet::NoteBuiltPart(int slot, const TElement* built)
{
    auto& part = PartReferences[static_cast<size_t>(slot)];
    part.clear();
    for (size_t i = 0; i < Elements.size(); ++i)
        if (Elements[i].get() == built) part.push_back({static_cast<int32_t>(i), -1});
}

void TGeometricSet::RecordToolStep(uint16_t op, std::vector<TObjectPointTable> references, int32_t variant)
{
    if (!RecordingSteps()) return;
    TAutoMethodInspection step;
    step.OpCode = op;
    step.ReferencedPoints = std::move(references);
    if (op == OpCenterToCenterDistance || op == OpCenterToLineDistance) step.ToolVariant = variant;
    if (op == OpPointLineDistance) step.PointLineFlag = 1;
    // The central line keeps where its two lines were pressed: the presses
    // pair the ends and choose the line of a parallel pair.
    if (op == OpCentralLine) std::ranges::copy(CentralLinePresses, step.ImagePoints1);
    AutoInspection->RecordStep(&step);
}

void TGeometricSet::NoteCoordinatePick(int number, const TPoint2D& pick)
{
    if (number < 1) return;
    CoordReferences.resize(static_cast<size_t>(number));
    // A point element is its own point; of another element the point the
    // pick took (a circle's centre 0, a line's start 0 or end 1).
    const TElement* element = ElementAt(PickedElementIndex);
    const AnsiString type = element ? element->GetTypeName() : AnsiString();
    const int32_t selector = type == "Point2D" || type == "TwoLineCrossPoint" ? 0 : pick.PointIndex;
    CoordReferences.back() = {PickedElementIndex, selector};
}

void TGeometricSet::RecordCoordinateStep(uint16_t op, int picks, const TPanMode& pan)
{
    if (!RecordingSteps()) return;
    TAutoMethodInspection step;
    step.OpCode = op;
    const auto count = std::min(static_cast<size_t>(std::max(picks, 0)), CoordReferences.size());
    step.ReferencedPoints.assign(CoordReferences.begin(), CoordReferences.begin() + static_cast<std::ptrdiff_t>(count));
    if (op >= OpLinePointCross1 && op <= OpTwoPointsFormY)
        step.PanOffsets = {Grid.OffsetX, Grid.OffsetY, Grid.OffsetAngle};
    if (op == OpRePan) step.PanMode = pan;
    AutoInspection->RecordStep(&step);
}

std::vector<TObjectPointTable> TGeometricSet::PairReferences(int first, int second) const
{
    std::vector<TObjectPointTable> references = PartReferences[static_cast<size_t>(first)];
    const auto& more = PartReferences[static_cast<size_t>(second)];
    references.insert(references.end(), more.begin(), more.end());
    return references;
}

std::vector<TObjectPointTable> TGeometricSet::CircleLineReferences(const TCircleLineParts& parts) const
{
    return PairReferences(parts.FittedCircle ? PartBuiltSecond : PartPickedFirst,
                          parts.BuiltLine ? PartBuiltFirst : PartPickedSecond);
}
