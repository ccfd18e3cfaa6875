// The constructions on circles of the feature view: the two outer tangents of
// two circles (tool 19) and the crossings of two circles (tool 11), which
// take their two circles the same way, and the two tangents from a point to
// a circle (tool 13). A circle is picked as an element or fitted through
// PointsToPick picked points; a fitted circle joins the document at once and
// stays there whatever the construction does next.
#include "document/GeometricSet.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/PointCircleTangentLine.h"
#include "geometry/TwoCircleCrossPoints.h"
#include "geometry/TwoCircleTangentLine.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int NoIntersectionText = 8;  // "No Intersection!!"
constexpr int NoTangentText = 10;      // "No Tangent Line!!" of the tangents from a point

void ShowToolMessage(int text)
{
    Application->MessageBox(VmMessage->ElementErrorTexts[text], VmMessage->EditionCaption, MB_OK);
}

}  // namespace

struct TGeometricSet::TCirclePair {
    TCircle First;
    TCircle Second;
    // Both circles picked as elements: the only pair a step is recorded
    // from, with the references of the two picks.
    bool BothPicked = false;
};

template <class TWork>
bool TGeometricSet::TakeTwoCircles(int x, int y, TWork& work, TCirclePair& pair)
{
    using F = TWork;
    auto& flag = work.PickFlags;
    MatchPickCountToPicks();
    const int n = WantedCirclePoints();
    const auto step = [this, n](int done, bool onePart) { SetRelationStep(done, 2 * n, onePart); };

    // 1. A circle element: the first one, or a second one unless it equals
    // the first.
    if (const TCircle* circle = PickedCircleElement()) {
        if (!flag[F::FirstCirclePicked]) {
            work.Circle1 = *circle;
            flag[F::FirstCirclePicked] = true;
            NotePartPicked(PartPickedFirst);
            if (flag[F::FirstPointsCircleDone])
                step(0, false);
            else
                step(PickCount + n, true);
        } else if (!flag[F::SecondCirclePicked]) {
            if (IsSameCircle(*circle, work.Circle1)) {
                step(n, true);
            } else {
                work.Circle2 = *circle;
                flag[F::SecondCirclePicked] = true;
                NotePartPicked(PartPickedSecond);
                PickedPoints.clear();
                PickCount = 0;
            }
        }
    }

    // 2. The points of a circle: N presses, the last one fitting it. While
    // whole elements only count, the count stays at 0 and no press is a
    // point; a pair just completed by two circle elements takes none either.
    const bool wholeOnly = TakesWholeElementsOnly();
    if (wholeOnly) PickCount = -1;
    ++PickCount;
    const auto takeCirclePoint = [&](bool second) {
        // While the second circle is fitted the first is present; while the
        // first is, a circle picked whole may be.
        const bool otherPresent = second || flag[F::FirstCirclePicked];
        const auto progress = [&] {
            if (otherPresent)
                step(PickCount + n, true);
            else
                step(PickCount, false);
        };
        TakeLeadingPoint(x, y, n, true);
        TPoint2D pick;
        if (PickCount > n) PickCount = n;
        if (wholeOnly || PickCount != n) {
            progress();
            return;
        }
        if (!TakePickedPoint(x, y, false, pick)) {
            --PickCount;
            progress();
            return;
        }
        PickedPoints.push_back(pick);
        NotePickedPoint(PickTakenWhole);
        const TElement* made = nullptr;
        if (FitCircleFromPicks(n, made) != TCircleFromPicks::Made) {
            if (otherPresent)
                step(n, true);
            else
                step(0, false);
            return;
        }
        flag[second ? F::SecondPointsCircleDone : F::FirstPointsCircleDone] = true;
        (second ? BuiltSecondPart : BuiltFirstPart) = made;
        if (otherPresent)
            step(0, false);
        else
            step(n, true);
    };
    if (!flag[F::SecondCirclePicked]) {
        if (!flag[F::FirstPointsCircleDone])
            takeCirclePoint(false);
        else if (!flag[F::SecondPointsCircleDone])
            takeCirclePoint(true);
    }

    // 3. Completion. The circles fitted from points are the ones this tool
    // made, held by address; one that has left the list is dropped and asked
    // for again.
    const auto* firstFitted = dynamic_cast<const TCircle*>(ListedElement(BuiltFirstPart));
    const auto* secondFitted = dynamic_cast<const TCircle*>(ListedElement(BuiltSecondPart));
    if (flag[F::FirstPointsCircleDone] && flag[F::FirstCirclePicked]) {
        // The circle fitted last: the second one once the first was
        // withdrawn.
        const bool useSecond = flag[F::SecondPointsCircleDone];
        const TCircle* fitted = useSecond ? secondFitted : firstFitted;
        if (!fitted) {
            flag[useSecond ? F::SecondPointsCircleDone : F::FirstPointsCircleDone] = false;
            (useSecond ? BuiltSecondPart : BuiltFirstPart) = nullptr;
            step(PickCount + n, true);
            return false;
        }
        // The fitted circle itself picked as the element: that pick is
        // withdrawn.
        if (IsSameCircle(work.Circle1, *fitted)) {
            flag[F::FirstCirclePicked] = false;
            return false;
        }
        pair.First = work.Circle1;
        pair.Second = *fitted;
    } else if (flag[F::SecondCirclePicked]) {
        pair.First = work.Circle1;
        pair.Second = work.Circle2;
        pair.BothPicked = true;
    } else if (flag[F::SecondPointsCircleDone]) {
        if (!firstFitted || !secondFitted) {
            // The circle that is left serves as the first one.
            KeepRemainingBuiltPart(firstFitted != nullptr, secondFitted != nullptr, flag[F::FirstPointsCircleDone],
                                   flag[F::SecondPointsCircleDone], n, 2 * n);
            return false;
        }
        pair.First = *firstFitted;
        pair.Second = *secondFitted;
    } else {
        return false;
    }
    flag.fill(false);
    PickedPoints.clear();
    PickCount = 0;
    step(0, false);
    BuiltFirstPart = BuiltSecondPart = nullptr;
    return true;
}

void TGeometricSet::ToolTwoCircleTangentLine(int x, int y)
{
    TTwoCircleTangentLine& work = TwoCircleTangentLinePrototype;
    TCirclePair pair;
    if (!TakeTwoCircles(x, y, work, pair)) return;
    // A circle inside the other has no outer tangents: SetCircles says so.
    if (!work.SetCircles(pair.First, pair.Second)) return;
    if (!work.Construct(InspectCanvas(), *this)) return;
    // A step is taught only with both its results in the document.
    if (!CommitNewElement() || !AppendSecondResult(work.SecondTangent)) return;
    if (pair.BothPicked)
        RecordToolStep(OpTwoCircleTangentLine, PairReferences(PartPickedFirst, PartPickedSecond));
}

void TGeometricSet::ToolCirclesIntersection(int x, int y)
{
    TTwoCircleCrossPoints& work = TwoCircleCrossPointsPrototype;
    TCirclePair pair;
    if (!TakeTwoCircles(x, y, work, pair)) return;
    if (!work.Construct(pair.First, pair.Second, InspectCanvas(), *this)) {
        // A fitted circle stays in the document; only two circle elements
        // that do not meet are worth a message.
        if (pair.BothPicked) ShowToolMessage(NoIntersectionText);
        return;
    }
    if (!CommitNewElement() || !AppendSecondResult(work.SecondPoint)) return;
    if (pair.BothPicked) RecordToolStep(OpCirclesIntersection, PairReferences(PartPickedFirst, PartPickedSecond));
}

void TGeometricSet::ToolPointCircleTangentLines(int x, int y)
{
    using F = TPointCircleTangentLine;
    TPointCircleTangentLine& work = PointCircleTangentLinePrototype;
    auto& flag = work.PickFlags;
    MatchPickCountToPicks();
    const int n = WantedCirclePoints();
    const auto step = [this, n](int done, bool onePart) { SetRelationStep(done, n + 1, onePart); };
    // The point and the circle are referred to in the order they were taken.
    const auto nextPart = [&] {
        return flag[F::PointPicked] || flag[F::CirclePicked] ? PartPickedSecond : PartPickedFirst;
    };

    // 1. The point: a point element, or the point of the element the press
    // snaps to.
    bool pointTakenNow = false;
    if (!flag[F::PointPicked]) {
        TPoint2D pick;
        if (TakePickedPoint(x, y, false, pick)) {
            PartReferences[static_cast<size_t>(nextPart())] = {{PickedElementIndex, pick.PointIndex}};
            work.GivenPoint = pick;
            flag[F::PointPicked] = true;
            pointTakenNow = true;
            if (flag[F::PointsCircleDone])
                step(0, false);
            else
                step(1, true);
        } else {
            PickedPoints.clear();
            PickCount = 0;
            if (flag[F::PointsCircleDone] || flag[F::CirclePicked])
                step(n, true);
            else
                step(0, false);
        }
    }
    // 2. A circle element.
    if (const TCircle* circle = PickedCircleElement(); circle && !flag[F::CirclePicked]) {
        NotePartPicked(nextPart());
        work.GivenCircle = *circle;
        flag[F::CirclePicked] = true;
        PickedPoints.clear();
        PickCount = 0;
        if (flag[F::PointPicked])
            step(0, false);
        else
            step(n, true);
    }
    // 3. The points of the circle, N presses after the point, the last one
    // fitting it. The first press of a construction and the press that took
    // the point are no circle points, so that the circle never passes
    // through the point; while whole elements only count no press is one.
    if (!flag[F::Started]) {
        flag[F::Started] = true;
        PickCount = 0;
    } else if (!flag[F::PointsCircleDone] && !flag[F::CirclePicked] && !pointTakenNow) {
        const bool wholeOnly = TakesWholeElementsOnly();
        if (wholeOnly) PickCount = -1;
        ++PickCount;
        const auto progress = [&] { step(PickCount + 1, true); };
        TakeLeadingPoint(x, y, n, true);
        TPoint2D pick;
        if (PickCount > n) PickCount = n;
        if (wholeOnly || PickCount != n) {
            progress();
        } else if (!TakePickedPoint(x, y, false, pick)) {
            --PickCount;
            progress();
        } else {
            PickedPoints.push_back(pick);
            NotePickedPoint(PickTakenWhole);
            const TElement* made = nullptr;
            if (FitCircleFromPicks(n, made) == TCircleFromPicks::Made) {
                flag[F::PointsCircleDone] = true;
                BuiltFirstPart = made;
                step(0, false);
            } else {
                step(1, true);
            }
        }
    }

    const auto reset = [&] {
        PickCount = 0;
        step(0, false);
        PickedPoints.clear();
        flag.fill(false);
        BuiltFirstPart = nullptr;
    };
    // 4. Completion with a circle element.
    if (flag[F::PointPicked] && flag[F::CirclePicked]) {
        reset();
        if (!work.Construct(work.GivenPoint, work.GivenCircle, InspectCanvas(), *this)) {
            ShowToolMessage(NoTangentText);
            return;
        }
        if (CommitNewElement() && AppendSecondResult(work.SecondTangent))
            RecordToolStep(OpPointCircleTangentLines, PairReferences(PartPickedFirst, PartPickedSecond));
        return;
    }
    // 5. Completion with the fitted circle, the one this tool made; a point
    // inside it builds nothing, and the circle stays.
    if (flag[F::PointPicked] && flag[F::PointsCircleDone]) {
        const auto* fitted = dynamic_cast<const TCircle*>(ListedElement(BuiltFirstPart));
        if (!fitted) {
            flag[F::PointsCircleDone] = false;
            BuiltFirstPart = nullptr;
            step(1, true);
            return;
        }
        reset();
        if (!work.Construct(work.GivenPoint, *fitted, InspectCanvas(), *this)) return;
        if (CommitNewElement()) AppendSecondResult(work.SecondTangent);
    }
}
