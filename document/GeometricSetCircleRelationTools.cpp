// The relation tools with a circle: the distance between two circles (tool
// 6), the distance from a circle to a line (tool 9) and the crossings of a
// circle and a line (tool 10). Each circle is picked as an element or fitted
// through PointsToPick picked points (a negative number counts as 0), each
// line picked as an element or built from two picked points; what is built
// from points joins the document.
#include "document/GeometricSet.h"

#include "geometry/Circle.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/Line.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int NoIntersectionText = 8;  // "No Intersection!!"

}  // namespace

void TGeometricSet::ToolCenterToCenterDistance(int x, int y)
{
    using F = TTwoCircleCenterDis;
    TTwoCircleCenterDis& work = TwoCircleCenterDisPrototype;
    auto& flag = work.PickFlags;
    auto& picks = PickedPoints;
    MatchPickCountToPicks();
    const int n = WantedCirclePoints();
    const auto step = [this, n](int done, bool onePart) { SetRelationStep(done, 2 * n, onePart); };
    const bool firstPickedAtStart = flag[F::FirstCirclePicked];
    const TCircle* circle = PickedCircleElement();

    // 1. A circle element.
    if (!firstPickedAtStart && circle) {
        flag[F::FirstCirclePicked] = true;
        work.FirstCircle = *circle;
        NotePartPicked(PartPickedFirst);
        if (flag[F::FirstCircleFromPoints])
            step(0, false);
        else
            step(PickCount + n, true);
    }
    // 2. A second circle element, unless it equals the first.
    if (firstPickedAtStart && !flag[F::SecondCirclePicked] && circle) {
        if (IsSameCircle(*circle, work.FirstCircle)) {
            step(n, true);
        } else {
            flag[F::SecondCirclePicked] = true;
            work.SecondCircle = *circle;
            NotePartPicked(PartPickedSecond);
            picks.clear();
            PickCount = 0;
            step(0, false);
        }
    }
    // 3.
    ++PickCount;
    // 4. and 5. The points of a circle: N picks, the last one fitting it.
    // While a second circle is fitted the first is always present; while
    // the first is, the picked circle counts.
    const auto takeCirclePoints = [&](bool second) -> bool {
        const bool otherPresent = second || flag[F::FirstCirclePicked];
        const auto progress = [&] {
            if (otherPresent)
                step(PickCount + n, true);
            else
                step(PickCount, false);
        };
        TakeLeadingPoint(x, y, n, true);
        TPoint2D pick;
        if (PickCount != n) progress();
        if (PickCount > n) PickCount = n;
        if (PickCount != n) return true;
        if (!TakePickedPoint(x, y, false, pick)) {
            --PickCount;
            progress();
            return true;
        }
        picks.push_back(pick);
        NotePickedPoint(PickTakenWhole);
        if (second) step(0, false);
        const TElement* made = nullptr;
        switch (FitCircleFromPicks(n, made)) {
        case TCircleFromPicks::Refused:
            if (otherPresent)
                step(n, true);
            else
                step(0, false);
            return false;  // the click ends
        case TCircleFromPicks::Failed:
            if (otherPresent)
                step(n, true);
            else
                step(0, false);
            return true;
        case TCircleFromPicks::Made:
            flag[second ? F::SecondCircleFromPoints : F::FirstCircleFromPoints] = true;
            (second ? BuiltSecondPart : BuiltFirstPart) = made;
            NoteBuiltPart(second ? PartBuiltSecond : PartBuiltFirst, made);
            if (otherPresent)
                step(0, false);
            else
                step(n, true);
            return true;
        }
        return true;
    };
    if (!flag[F::FirstCircleFromPoints] && !takeCirclePoints(false)) return;
    if (flag[F::FirstCircleFromPoints] && !flag[F::SecondCircleFromPoints] && !takeCirclePoints(true)) return;

    // 6. Completion. The circles fitted from points are the ones this tool
    // made; one that has left the list is dropped and asked for again.
    const auto finishPair = [&] {
        PickCount = 0;
        step(0, false);
        picks.clear();
        flag.fill(false);
        BuiltFirstPart = BuiltSecondPart = nullptr;
    };
    const auto* firstFitted = dynamic_cast<const TCircle*>(ListedElement(BuiltFirstPart));
    const auto* secondFitted = dynamic_cast<const TCircle*>(ListedElement(BuiltSecondPart));
    TCircle a;
    TCircle b;
    // The references of the two circles, first and second.
    int firstPart = PartPickedFirst;
    int secondPart = PartPickedSecond;
    if (flag[F::FirstCircleFromPoints] && flag[F::FirstCirclePicked]) {
        // The circle fitted last: a second one when the picked circle was
        // the first fitted one itself.
        const bool useSecond = flag[F::SecondCircleFromPoints];
        const TCircle* fitted = useSecond ? secondFitted : firstFitted;
        if (!fitted) {
            flag[useSecond ? F::SecondCircleFromPoints : F::FirstCircleFromPoints] = false;
            (useSecond ? BuiltSecondPart : BuiltFirstPart) = nullptr;
            step(PickCount + n, true);
            return;
        }
        work.FirstCircle.Refresh(Grid);
        if (IsSameCircle(work.FirstCircle, *fitted)) return;
        b = *fitted;
        secondPart = useSecond ? PartBuiltSecond : PartBuiltFirst;
        finishPair();
        a = work.FirstCircle;
    } else if (flag[F::SecondCirclePicked]) {
        finishPair();
        work.FirstCircle.Refresh(Grid);
        work.DistanceMode = ChooseDistanceVariant(DistanceCircleCircle, work.DistanceMode);
        a = work.FirstCircle;
        b = work.SecondCircle;
    } else if (flag[F::SecondCircleFromPoints]) {
        if (!firstFitted || !secondFitted) {
            // The circle that is left serves as the first one.
            KeepRemainingBuiltPart(firstFitted != nullptr, secondFitted != nullptr, flag[F::FirstCircleFromPoints],
                                   flag[F::SecondCircleFromPoints], n, 2 * n);
            return;
        }
        a = *firstFitted;
        b = *secondFitted;
        firstPart = PartBuiltFirst;
        secondPart = PartBuiltSecond;
        finishPair();
    } else {
        return;
    }
    if (work.Construct(a, b, InspectCanvas(), *this) && CommitNewElement())
        RecordToolStep(OpCenterToCenterDistance, PairReferences(firstPart, secondPart), work.DistanceMode);
}

void TGeometricSet::ToolCenterToLineDistance(int x, int y)
{
    TCircleCenterLineDis& work = CircleCenterLineDisPrototype;
    auto& lineFlag = work.TPointLineDis::PickFlags;
    auto& circleFlag = work.PickFlags;
    bool& linePicked = lineFlag[TPointLineDis::LinePicked];
    bool& lineFromPoints = lineFlag[TPointLineDis::LineFromPoints];
    bool& circlePicked = circleFlag[TCircleCenterLineDis::CirclePicked];
    bool& circleFromPoints = circleFlag[TCircleCenterLineDis::CircleFromPoints];
    auto& picks = PickedPoints;
    MatchPickCountToPicks();
    const int n = WantedCirclePoints();
    const auto step = [this, n](int done, bool onePart) { SetRelationStep(done, n + 2, onePart); };

    // 1. A circle element.
    if (const TCircle* circle = PickedCircleElement(); !circlePicked && circle) {
        circlePicked = true;
        work.PickedCircle = *circle;
        NotePartPicked(PartPickedFirst);
        if (!lineFromPoints && !linePicked)
            step(n, true);
        else
            step(0, false);
    }
    // 2. A line element, while no line is present.
    TLine line;
    if (!linePicked && !lineFromPoints && TakePickedLine(x, y, line)) {
        linePicked = true;
        work.PickedLine = line;
        NotePartPicked(PartPickedSecond);
        if (!circleFromPoints && !circlePicked)
            step(2, true);
        else
            step(0, false);
    }
    // 3. Line points after a picked circle.
    if (circlePicked) {
        ++PickCount;
        if (!lineFromPoints) {
            if (PickCount == 2) linePicked = false;
            switch (TakeLinePoint(x, y)) {
            case TLinePointPick::Pending: step(n + PickCount, true); break;
            case TLinePointPick::Complete:
                lineFromPoints = true;
                BuiltFirstPart = AppendLineFromPicks();
                NoteBuiltPart(PartBuiltFirst, BuiltFirstPart);
                PickCount = 0;
                step(0, false);
                break;
            case TLinePointPick::Idle: break;
            }
        }
    }
    // 4. Circle points after a picked line.
    if (linePicked) {
        ++PickCount;
        if (!circleFromPoints && !TakeCirclePointAfterLine(x, y, n, circleFromPoints)) return;
    }
    // 5. Points while no element is picked: the line first, then the circle.
    if (!linePicked && !circlePicked) {
        ++PickCount;
        if (!lineFromPoints) {
            switch (TakeLinePoint(x, y)) {
            case TLinePointPick::Pending: step(PickCount, false); break;
            case TLinePointPick::Complete:
                lineFromPoints = true;
                BuiltFirstPart = AppendLineFromPicks();
                NoteBuiltPart(PartBuiltFirst, BuiltFirstPart);
                PickCount = 0;
                step(2, true);
                break;
            case TLinePointPick::Idle: break;
            }
        } else if (!circleFromPoints && !TakeCirclePointAfterLine(x, y, n, circleFromPoints)) {
            return;
        }
    }
    // 6. Completion.
    TCircleLineParts parts;
    if (!CompleteCircleLinePair(circlePicked, circleFromPoints, linePicked, lineFromPoints, n, parts)) return;
    const TLine theLine = parts.BuiltLine ? *parts.BuiltLine : work.PickedLine;
    PickCount = 0;
    step(0, false);
    picks.clear();
    lineFlag.fill(false);
    circleFlag.fill(false);
    BuiltFirstPart = BuiltSecondPart = nullptr;
    if (parts.BothPicked) work.DistanceMode = ChooseDistanceVariant(DistanceCircleLine, work.DistanceMode);
    if (parts.FittedCircle) work.PickedCircle = *parts.FittedCircle;
    const TPoint2D centre = work.PickedCircle.GetCenter();
    if (work.Construct(centre, theLine, InspectCanvas(), *this) && CommitNewElement())
        RecordToolStep(OpCenterToLineDistance, CircleLineReferences(parts), work.DistanceMode);
}

void TGeometricSet::ToolCircleAndLineIntersection(int x, int y)
{
    using F = TCircleLineCrossPoints;
    TCircleLineCrossPoints& work = CircleLineCrossPointsPrototype;
    auto& flag = work.PickFlags;
    bool& linePicked = flag[F::LinePicked];
    bool& lineFromPoints = flag[F::LineFromPoints];
    bool& circlePicked = flag[F::CirclePicked];
    bool& circleFromPoints = flag[F::CircleFromPoints];
    auto& picks = PickedPoints;
    MatchPickCountToPicks();
    const int n = WantedCirclePoints();
    const auto step = [this, n](int done, bool onePart) { SetRelationStep(done, n + 2, onePart); };

    // 1. A circle element.
    if (const TCircle* circle = PickedCircleElement(); !circlePicked && circle) {
        circlePicked = true;
        work.GivenCircle = *circle;
        NotePartPicked(PartPickedFirst);
        if (!lineFromPoints && !linePicked)
            step(n, true);
        else
            step(0, false);
    }
    // 2. A line element.
    TLine line;
    if (!linePicked && TakePickedLine(x, y, line)) {
        linePicked = true;
        work.GivenLine = line;
        NotePartPicked(PartPickedSecond);
        if (!circleFromPoints && !circlePicked)
            step(2, true);
        else
            step(0, false);
    }
    // Counts the press and takes one of the N points of a circle after the
    // line, the last one fitting it. False when the click ends.
    const auto takeCirclePoints = [&]() -> bool {
        ++PickCount;
        return TakeCirclePointAfterLine(x, y, n, circleFromPoints);
    };
    // 3. Circle points after a picked line.
    if (linePicked && !takeCirclePoints()) return;
    // 4. Line points after a picked circle.
    if (circlePicked && !lineFromPoints) {
        ++PickCount;
        if (PickCount == 2) linePicked = false;
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: step(n + PickCount, true); break;
        case TLinePointPick::Complete:
            lineFromPoints = true;
            BuiltFirstPart = AppendLineFromPicks();
            NoteBuiltPart(PartBuiltFirst, BuiltFirstPart);
            step(0, false);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 5. Points while no element is picked: the line first, then the circle.
    if (!circlePicked && !linePicked) {
        if (lineFromPoints && !circleFromPoints) {
            if (!takeCirclePoints()) return;
        } else if (!lineFromPoints) {
            ++PickCount;
            switch (TakeLinePoint(x, y)) {
            case TLinePointPick::Pending: step(PickCount, false); break;
            case TLinePointPick::Complete:
                lineFromPoints = true;
                BuiltFirstPart = AppendLineFromPicks();
                NoteBuiltPart(PartBuiltFirst, BuiltFirstPart);
                step(2, true);
                break;
            case TLinePointPick::Idle: break;
            }
        }
    }
    // 6. Completion.
    TCircleLineParts parts;
    if (!CompleteCircleLinePair(circlePicked, circleFromPoints, linePicked, lineFromPoints, n, parts)) return;
    const TLine theLine = parts.BuiltLine ? *parts.BuiltLine : work.GivenLine;
    const TCircle theCircle = parts.FittedCircle ? *parts.FittedCircle : work.GivenCircle;
    PickCount = 0;
    step(0, false);
    picks.clear();
    flag.fill(false);
    BuiltFirstPart = BuiltSecondPart = nullptr;
    if (!work.Construct(theLine, theCircle, InspectCanvas(), *this)) {
        Application->MessageBox(VmMessage->ElementErrorTexts[NoIntersectionText], VmMessage->EditionCaption, MB_OK);
        return;
    }
    // A step is taught only with both its results in the document.
    if (CommitNewElement() && AppendSecondResult(work.SecondPoint))
        RecordToolStep(OpCircleAndLineIntersection, CircleLineReferences(parts));
}
