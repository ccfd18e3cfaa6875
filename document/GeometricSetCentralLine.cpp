// The central-line tool (tool 12): the central line of two lines, each picked
// whole or built from two picked points. A line picked whole is turned by its
// press so that it starts at the end nearer to it; a line from points starts
// at its first point. The central line's start comes from the two starts, its
// end from the two ends.
#include "document/GeometricSet.h"

#include "geometry/Line.h"
#include "geometry/MiddleSeparateLine.h"
#include "geometry/ViewSettings.h"

namespace {

constexpr TColor PressColor = 255;

}  // namespace

void TGeometricSet::NoteCentralLinePicked(int slot, int x, int y)
{
    const TElement* element = ElementAt(PickedElementIndex);
    const bool pair = element && element->GetTypeName() == "ParallelLine";
    PartReferences[static_cast<size_t>(slot)] = {{PickedElementIndex, pair ? 0 : -1}};
    TPoint2D pressed(x, y, PressColor);
    pressed.PixelToWorld(Grid);
    TImgPoint& press = CentralLinePresses[slot == PartPickedFirst ? 0 : 1];
    press = TImgPoint(x, y);
    press.X = pressed.GetX();
    press.Y = pressed.GetY();
}

void TGeometricSet::ToolCentralLine(int x, int y)
{
    using F = TMiddleSeparateLine;
    TMiddleSeparateLine& work = MiddleSeparateLinePrototype;
    auto& flag = work.PickFlags;
    MatchPickCountToPicks();
    const auto step = [this](int done, bool onePart) { SetRelationStep(done, 4, onePart); };

    // 1. A line picked whole, turned by its press: the first, or a second
    // one unless it has the first one's ends.
    TLine line;
    if (!flag[F::FirstLinePicked]) {
        if (TakePickedLine(x, y, line)) {
            TMiddleSeparateLine::PairEndPoints(x, y, line);
            flag[F::FirstLinePicked] = true;
            work.Line1 = line;
            NoteCentralLinePicked(PartPickedFirst, x, y);
            if (flag[F::FirstPointsLineDone])
                step(0, false);
            else
                SetRelationStep(PickCount + 2, 2 * PointsToPick, true);
        }
    } else if (!flag[F::SecondLinePicked] && TakePickedLine(x, y, line)) {
        if (IsSameLine(line, work.Line1)) {
            step(2, true);
        } else {
            TMiddleSeparateLine::PairEndPoints(x, y, line);
            NoteCentralLinePicked(PartPickedSecond, x, y);
            flag[F::SecondLinePicked] = true;
            work.Line2 = line;
            PickedPoints.clear();
            PickCount = 0;
            step(0, false);
        }
    }
    // 2. While a step is recorded or replayed only lines picked whole count.
    if (TakesWholeElementsOnly()) PickCount = -1;
    ++PickCount;
    // 3. The two points of a line, which joins the document.
    if (!flag[F::FirstPointsLineDone]) {
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending:
            if (flag[F::FirstLinePicked])
                step(PickCount + 2, true);
            else
                step(PickCount, false);
            break;
        case TLinePointPick::Complete:
            flag[F::FirstPointsLineDone] = true;
            BuiltFirstPart = AppendLineFromPicks();
            if (flag[F::FirstLinePicked])
                step(0, false);
            else
                step(2, true);
            break;
        case TLinePointPick::Idle: break;
        }
    } else if (!flag[F::SecondPointsLineDone]) {
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: step(PickCount + 2, true); break;
        case TLinePointPick::Complete:
            flag[F::SecondPointsLineDone] = true;
            BuiltSecondPart = AppendLineFromPicks();
            step(0, false);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 4. Completion. The lines built from points are the ones this tool
    // made; one that has left the list is dropped and asked for again.
    const auto* firstBuilt = dynamic_cast<const TLine*>(ListedElement(BuiltFirstPart));
    TLine first;
    TLine second;
    bool record = false;
    if (flag[F::FirstPointsLineDone] && flag[F::FirstLinePicked]) {
        if (!firstBuilt) {
            flag[F::FirstPointsLineDone] = false;
            BuiltFirstPart = nullptr;
            step(PickCount + 2, true);
            return;
        }
        first = work.Line1;
        second = *firstBuilt;
    } else if (flag[F::SecondLinePicked]) {
        first = work.Line1;
        second = work.Line2;
        record = true;
    } else if (flag[F::SecondPointsLineDone]) {
        const auto* secondBuilt = dynamic_cast<const TLine*>(ListedElement(BuiltSecondPart));
        if (!firstBuilt || !secondBuilt) {
            // The line that is left serves as the first one.
            KeepRemainingBuiltPart(firstBuilt != nullptr, secondBuilt != nullptr, flag[F::FirstPointsLineDone],
                                   flag[F::SecondPointsLineDone], 2, 4);
            return;
        }
        first = *firstBuilt;
        second = *secondBuilt;
    } else {
        return;
    }
    PickCount = 0;
    step(0, false);
    PickedPoints.clear();
    flag.fill(false);
    BuiltFirstPart = BuiltSecondPart = nullptr;
    if (!work.Construct(first, second, InspectCanvas(), *this)) return;
    if (CommitNewElement() && record) RecordToolStep(OpCentralLine, PairReferences(PartPickedFirst, PartPickedSecond));
}
