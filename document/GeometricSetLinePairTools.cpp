// The relation tools of two lines and of a point and a line: the width
// between two lines (tool 18), the crossing point of two lines (tool 7) and
// the distance from a point to a line (tool 8). Each line is picked as an
// element (a line, a regression line or the nearer line of a parallel pair)
// or built from two picked points.
#include "document/GeometricSet.h"

#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"

namespace {

// The line through the first two picks into target, not drawn nor listed;
// the picks emptied and the count 0.
void BuildWorkLine(std::vector<TPoint2D>& picks, TLine& target)
{
    target.SetStart(picks[0]);
    target.SetEnd(picks[1]);
    target.UpdateMidPoint();
    target.UpdateLength();
    target.UpdateWorldBounds();
    target.UpdatePixelBounds();
    picks.clear();
    PickCount = 0;
}

}  // namespace

void TGeometricSet::TakeTwoLineElements(int x, int y, bool& firstPicked, bool firstFromPoints, bool& secondPicked,
                                        TLine& first, TLine& second)
{
    const auto step = [this](int done, bool onePart) { SetRelationStep(done, 4, onePart); };
    const bool firstPickedAtStart = firstPicked;
    TLine line;
    if (!firstPickedAtStart && TakePickedLine(x, y, line)) {
        firstPicked = true;
        first = line;
        NotePartPicked(PartPickedFirst);
        if (firstFromPoints)
            step(0, false);
        else
            step(PickCount + 2, true);
    }
    if (firstPickedAtStart && !secondPicked && TakePickedLine(x, y, line)) {
        if (IsSameLine(line, first)) {
            step(2, true);
        } else {
            secondPicked = true;
            second = line;
            NotePartPicked(PartPickedSecond);
            PickedPoints.clear();
            PickCount = 0;
            step(0, false);
        }
    }
}

void TGeometricSet::ToolWidth(int x, int y)
{
    using F = TParallelLine;
    TParallelLine& work = ParallelLinePrototype;
    auto& flag = work.PickFlags;
    auto& picks = PickedPoints;
    MatchPickCountToPicks();
    const auto step = [this](int done, bool onePart) { SetRelationStep(done, 4, onePart); };

    // 1. and 2. A first line element, then a second one.
    TakeTwoLineElements(x, y, flag[F::FirstLinePicked], flag[F::FirstLineFromPoints], flag[F::SecondLinePicked],
                        work.FirstLine, work.SecondLine);
    // 3.
    ++PickCount;
    // 4. The points of a first line.
    if (!flag[F::FirstLineFromPoints]) {
        const auto progress = [&] {
            if (flag[F::FirstLinePicked])
                step(PickCount + 2, true);
            else
                step(PickCount, false);
        };
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: progress(); break;
        case TLinePointPick::Complete:
            flag[F::FirstLineFromPoints] = true;
            NotePartFromPoints(PartBuiltFirst, 2);
            BuildWorkLine(picks, LinePrototype);
            if (flag[F::FirstLinePicked])
                step(0, false);
            else
                step(2, true);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 5. The points of a second line.
    if (flag[F::FirstLineFromPoints] && !flag[F::SecondLineFromPoints]) {
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: step(PickCount + 2, true); break;
        case TLinePointPick::Complete:
            flag[F::SecondLineFromPoints] = true;
            NotePartFromPoints(PartBuiltSecond, 2);
            BuildWorkLine(picks, WidthWorkLine);
            step(0, false);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 6. Completion: a picked line is always the width's first line.
    TLine first;
    TLine second;
    std::vector<TObjectPointTable> references;
    if (flag[F::FirstLineFromPoints] && flag[F::FirstLinePicked]) {
        first = work.FirstLine;
        second = LinePrototype;
        references = PairReferences(PartPickedFirst, PartBuiltFirst);
    } else if (flag[F::SecondLinePicked]) {
        first = work.FirstLine;
        second = work.SecondLine;
        references = PairReferences(PartPickedFirst, PartPickedSecond);
    } else if (flag[F::SecondLineFromPoints]) {
        first = LinePrototype;
        second = WidthWorkLine;
        references = PairReferences(PartBuiltFirst, PartBuiltSecond);
    } else {
        return;
    }
    flag.fill(false);
    PickCount = 0;
    step(0, false);
    picks.clear();
    auto width = std::make_unique<TParallelLine>(first, second);
    width->Draw(InspectCanvas());
    Elements.push_back(std::move(width));
    if (CommitNewElement()) RecordToolStep(OpWidth, std::move(references));
}

void TGeometricSet::ToolTwoLineCrossPoint(int x, int y)
{
    using F = TTwoLineCrossPoint;
    TTwoLineCrossPoint& work = TwoLineCrossPointPrototype;
    auto& flag = work.PickFlags;
    auto& picks = PickedPoints;
    MatchPickCountToPicks();
    const auto step = [this](int done, bool onePart) { SetRelationStep(done, 4, onePart); };

    // 1. and 2. A first line element (kept in the crossing's first line),
    // then a second one.
    TakeTwoLineElements(x, y, flag[F::FirstLinePicked], flag[F::FirstLineFromPoints], flag[F::SecondLinePicked],
                        work.Line1, work.Line2);
    // 3.
    ++PickCount;
    // 4. The points of a first line, which joins the document.
    if (!flag[F::FirstLineFromPoints]) {
        const auto progress = [&] {
            if (flag[F::FirstLinePicked])
                step(PickCount + 2, true);
            else
                step(PickCount, false);
        };
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: progress(); break;
        case TLinePointPick::Complete:
            flag[F::FirstLineFromPoints] = true;
            BuiltFirstPart = AppendLineFromPicks();
            NoteBuiltPart(PartBuiltFirst, BuiltFirstPart);
            if (flag[F::FirstLinePicked])
                step(0, false);
            else
                step(2, true);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 5. The points of a second line.
    if (flag[F::FirstLineFromPoints] && !flag[F::SecondLineFromPoints]) {
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: step(PickCount + 2, true); break;
        case TLinePointPick::Complete:
            flag[F::SecondLineFromPoints] = true;
            BuiltSecondPart = AppendLineFromPicks();
            NoteBuiltPart(PartBuiltSecond, BuiltSecondPart);
            step(0, false);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 6. Completion. The lines built from points are the ones this tool
    // made; one that has left the list is dropped and asked for again.
    const auto* firstBuilt = dynamic_cast<const TLine*>(ListedElement(BuiltFirstPart));
    TLine first;
    TLine second;
    std::vector<TObjectPointTable> references;
    if (flag[F::FirstLineFromPoints] && flag[F::FirstLinePicked]) {
        if (!firstBuilt) {
            flag[F::FirstLineFromPoints] = false;
            BuiltFirstPart = nullptr;
            step(PickCount + 2, true);
            return;
        }
        first = work.Line1;
        second = *firstBuilt;
        references = PairReferences(PartPickedFirst, PartBuiltFirst);
    } else if (flag[F::SecondLinePicked]) {
        first = work.Line1;
        second = work.Line2;
        references = PairReferences(PartPickedFirst, PartPickedSecond);
    } else if (flag[F::SecondLineFromPoints]) {
        const auto* secondBuilt = dynamic_cast<const TLine*>(ListedElement(BuiltSecondPart));
        if (!firstBuilt || !secondBuilt) {
            // The line that is left serves as the first one.
            KeepRemainingBuiltPart(firstBuilt != nullptr, secondBuilt != nullptr, flag[F::FirstLineFromPoints],
                                   flag[F::SecondLineFromPoints], 2, 4);
            return;
        }
        first = *firstBuilt;
        second = *secondBuilt;
        references = PairReferences(PartBuiltFirst, PartBuiltSecond);
    } else {
        return;
    }
    PickCount = 0;
    step(0, false);
    picks.clear();
    flag.fill(false);
    BuiltFirstPart = BuiltSecondPart = nullptr;
    if (work.Construct(first, second, InspectCanvas(), *this) && CommitNewElement()) {
        AnglePending = true;
        RecordToolStep(OpTwoLineCrossPoint, std::move(references));
    }
}

void TGeometricSet::ToolPointLineDistance(int x, int y)
{
    using F = TPointLineDis;
    TPointLineDis& work = PointLineDisPrototype;
    auto& flag = work.PickFlags;
    auto& picks = PickedPoints;
    MatchPickCountToPicks();
    const auto step = [this](int done, bool onePart) { SetRelationStep(done, 3, onePart); };
    TPoint2D pick;

    // 1. The point A. The pop-up command's press at (0, 0) takes a point
    // element whole, wherever it lies.
    if (!flag[F::PointPicked]) {
        bool taken = TakePickedPoint(x, y, false, pick);
        bool pointWhole = PickTakenWhole;
        if (x == 0 && y == 0)
            if (auto* point = dynamic_cast<TPoint2D*>(ElementAt(PickedElementIndex))) {
                pick = *point;
                taken = true;
                pointWhole = true;
            }
        if (!taken) {
            picks.clear();
            PickCount = 0;
            if (flag[F::LineFromPoints])
                step(2, true);
            else
                step(0, false);
        } else {
            flag[F::PointPicked] = true;
            work.PickedPoint = pick;
            PartReferences[PartPickedFirst] = {{PickedElementIndex, pointWhole ? -1 : pick.PointIndex}};
            if (flag[F::LineFromPoints])
                step(0, false);
            else
                step(1, true);
        }
    }
    // 2. A line element as B.
    TLine line;
    if (!flag[F::LinePicked] && TakePickedLine(x, y, line)) {
        flag[F::LinePicked] = true;
        work.PickedLine = line;
        NotePartPicked(PartPickedSecond);
        if (flag[F::PointPicked])
            step(0, false);
        else
            step(2, true);
    }
    // 3. The points of a line B; the first press of a construction gives none.
    if (!flag[F::FirstClickDone]) {
        flag[F::FirstClickDone] = true;
        PickCount = 0;
    } else if (!flag[F::LineFromPoints]) {
        ++PickCount;
        switch (TakeLinePoint(x, y)) {
        case TLinePointPick::Pending: step(PickCount + 1, true); break;
        case TLinePointPick::Complete:
            // A line built from points replaces a picked line element.
            flag[F::LinePicked] = false;
            flag[F::LineFromPoints] = true;
            BuiltFirstPart = AppendLineFromPicks();
            NoteBuiltPart(PartBuiltFirst, BuiltFirstPart);
            step(0, false);
            break;
        case TLinePointPick::Idle: break;
        }
    }
    // 4. Completion.
    TLine lineB;
    std::vector<TObjectPointTable> references;
    if (flag[F::PointPicked] && flag[F::LinePicked]) {
        lineB = work.PickedLine;
        references = PairReferences(PartPickedFirst, PartPickedSecond);
    } else if (flag[F::PointPicked] && flag[F::LineFromPoints]) {
        const auto* built = dynamic_cast<const TLine*>(ListedElement(BuiltFirstPart));
        if (!built) {
            // B has left the list: the point stays, B is asked for again.
            flag[F::LineFromPoints] = false;
            BuiltFirstPart = nullptr;
            picks.clear();
            PickCount = 0;
            step(1, true);
            return;
        }
        lineB = *built;
        references = PairReferences(PartPickedFirst, PartBuiltFirst);
    } else {
        return;
    }
    PickCount = 0;
    step(0, false);
    picks.clear();
    flag.fill(false);
    BuiltFirstPart = nullptr;
    const TPoint2D pointA = work.PickedPoint;
    if (work.Construct(pointA, lineB, InspectCanvas(), *this) && CommitNewElement())
        RecordToolStep(OpPointLineDistance, std::move(references));
}
