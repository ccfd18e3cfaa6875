// What the two-part relation tools share: the step text, the line or circle
// taken from the highlighted element, the points of a line or a circle, the
// line and the circle built from picked points, the parts built from points
// at completion, the choice of the distance variant, and the second result
// of a construction that makes two.
#include "document/GeometricSet.h"

#include "document/DistanceVariantQuestion.h"
#include "geometry/Circle.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/RegressionLine.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>

namespace {

constexpr int SamePointsText = 2;  // "Same Points Exsist in Data Structure!!"
constexpr int SameLineText = 9;    // "Same Line!!"
constexpr TColor PressColor = 255;

void ShowToolMessage(int text)
{
    Application->MessageBox(VmMessage->ElementErrorTexts[text], VmMessage->EditionCaption, MB_OK);
}

}  // namespace

// The caption reads points done, points wanted, then finished parts: 2, 5 and true give "2/5:1/2".
// Without a StepPanel nothing happens.
void TGeometricSet::SetRelationStep(int done, int total, bool onePart) const
{
    if (StepPanel) StepPanel->SetCaption(IntToStr(done) + "/" + IntToStr(total) + (onePart ? ":1/2" : ":0/2"));
}

// Brings the press count and the list back into agreement by dropping both, since a mismatch does
// not tell which one is right: a count of 2 with one listed pick becomes 0 and an empty list.
void TGeometricSet::MatchPickCountToPicks()
{
    if (PickCount != static_cast<int>(PickedPoints.size())) {
        PickedPoints.clear();
        PickCount = 0;
    }
}

// Only addresses are compared and the argument is never dereferenced, so a remembered pointer may
// be passed after its element has left the list; the answer is then null.
TElement* TGeometricSet::ListedElement(const TElement* element) const
{
    if (!element) return nullptr;
    for (const auto& listed : Elements)
        if (listed.get() == element) return listed.get();
    return nullptr;
}

// The press position matters only for a parallel pair, where it chooses between the two lines.
// False means that the highlighted element gives no line.
bool TGeometricSet::TakePickedLine(int x, int y, TLine& line)
{
    TElement* element = ElementAt(PickedElementIndex);
    if (!element) return false;
    const AnsiString type = element->GetTypeName();
    if (type == "Line" || type == "RegressionLine") {
        auto* picked = dynamic_cast<TLine*>(element);
        if (!picked) return false;
        // A regression line gives its line part only.
        line = *picked;
        return true;
    }
    if (type == "ParallelLine") {
        auto* pair = dynamic_cast<TParallelLine*>(element);
        if (!pair) return false;
        // The press arrives in pixels and has to be turned into world coordinates through the grid
        // before the pair can measure which line is nearer.
        TPoint2D pressed(x, y, PressColor);
        pressed.PixelToWorld(Grid);
        return pair->NearerLine(pressed, line);
    }
    return false;
}

const TCircle* TGeometricSet::PickedCircleElement() const
{
    const TElement* element = ElementAt(PickedElementIndex);
    if (!element || element->GetTypeName() != "Circle") return nullptr;
    return dynamic_cast<const TCircle*>(element);
}

// Turns the first two picks into a listed line and returns it, or null when fewer than two are
// listed or the commit fails. The picks and the count are cleared either way, so the caller starts
// its next part from zero.
const TElement* TGeometricSet::AppendLineFromPicks()
{
    std::unique_ptr<TElement> made = LinePrototype.CreateNew();
    auto* line = dynamic_cast<TLine*>(made.get());
    const TElement* appended = nullptr;
    std::vector<TObjectPointTable> references = PickedPointReferences(2);
    if (line && PickedPoints.size() >= 2) {
        line->SetStart(PickedPoints[0]);
        line->SetEnd(PickedPoints[1]);
        line->UpdateMidPoint();
        line->UpdateLength();
        // The pixel positions are those of the picks: no refresh.
        line->UpdateWorldBounds();
        line->UpdatePixelBounds();
        line->Draw(InspectCanvas());
        // The raw pointer stays good after the move below, because the list takes over the
        // ownership and the object itself stays where it is.
        appended = made.get();
        Elements.push_back(std::move(made));
    }
    PickedPoints.clear();
    // A line the full document took back is no part to build on.
    if (appended && !CommitNewElement()) appended = nullptr;
    // While recording, the line is a step of its own; the relation refers
    // to it as an element taken whole.
    if (appended) RecordToolStep(OpGeometricLine, std::move(references));
    PickCount = 0;
    return appended;
}

// The checks run from cheap to costly: enough picks, three distinct pixels, not all on one line,
// then the fit. Refused means that the picks themselves were unsuitable and a message was shown
// here; Failed means that the fit, the creation or the commit did not succeed. The made pointer is
// set only with Made, and every outcome leaves the picks empty and the count at 0.
TGeometricSet::TCircleFromPicks TGeometricSet::FitCircleFromPicks(int wanted, const TElement*& made)
{
    made = nullptr;
    // The shared exit for outcomes before the circle is listed; a negative text index shows no
    // message.
    const auto end = [this](TCircleFromPicks result, int text) {
        if (text >= 0) ShowToolMessage(text);
        PickedPoints.clear();
        PickCount = 0;
        return result;
    };
    // Fewer picks listed than wanted (the count was moved elsewhere) cannot
    // make a circle.
    if (static_cast<int>(PickedPoints.size()) < wanted) return end(TCircleFromPicks::Refused, SamePointsText);
    // The count is set before the points are written, since the loop below fills exactly that many
    // places. A wanted number of 2 gets this far and is refused by the next check.
    CirclePrototype.SetPointCount(wanted);
    for (int i = 0; i < wanted; ++i) CirclePrototype.GetPoints()[i] = PickedPoints[static_cast<size_t>(i)];
    if (wanted < 3 || !CirclePrototype.HasThreePixelDistinctPoints())
        return end(TCircleFromPicks::Refused, SamePointsText);

    // The regression line prototype serves as scratch space here, so its former points are lost.
    // The line fitted through the same picks is what the collinearity test measures against.
    RegressionLinePrototype.Points.assign(PickedPoints.begin(), PickedPoints.begin() + wanted);
    RegressionLinePrototype.Fit();
    RegressionLinePrototype.Refresh(Grid);
    const TLine testLine = RegressionLinePrototype;
    if (CirclePrototype.AllPointsOnLine(testLine)) return end(TCircleFromPicks::Refused, SameLineText);

    // A failing fit has shown its own message, if any.
    if (!CirclePrototype.FitLeastSquares()) return end(TCircleFromPicks::Failed, -1);
    CirclePrototype.Refresh(Grid);
    std::unique_ptr<TElement> element = CirclePrototype.CreateNew();
    auto* circle = dynamic_cast<TCircle*>(element.get());
    if (!circle) return end(TCircleFromPicks::Failed, -1);
    *circle = CirclePrototype;
    circle->UpdateWorldBounds();
    circle->UpdatePixelBounds();
    circle->Draw(InspectCanvas());
    made = element.get();
    Elements.push_back(std::move(element));
    std::vector<TObjectPointTable> references = PickedPointReferences(static_cast<size_t>(wanted));
    PickedPoints.clear();
    // The full document's refusal has shown its message.
    if (!CommitNewElement()) {
        made = nullptr;
        PickCount = 0;
        return TCircleFromPicks::Failed;
    }
    // While recording, the circle is a step of its own, as above.
    RecordToolStep(OpGeometricCircle, std::move(references));
    PickCount = 0;
    return TCircleFromPicks::Made;
}

// Constant initialisation puts the null in place before any dynamic initialiser runs, so a
// question installed during start-up is not overwritten.
constinit TDistanceVariantQuestion DistanceVariantQuestion = nullptr;

// With no question installed the fallback is the answer; a replaying step relies on this by
// setting the pointer to null for its duration.
int TGeometricSet::ChooseDistanceVariant(uint8_t kind, int fallback)
{
    return DistanceVariantQuestion ? DistanceVariantQuestion(kind, fallback) : fallback;
}

// A negative setting counts as 0; FitCircleFromPicks refuses any number below 3.
int TGeometricSet::WantedCirclePoints() { return std::max(PointsToPick, 0); }

// Only the coordinates are carried over, into a fresh element from the prototype. False means that
// no point was made or that the commit failed.
bool TGeometricSet::AppendSecondResult(const TPoint2D& second)
{
    std::unique_ptr<TElement> made = PointPrototype.CreateNew();
    auto* point = dynamic_cast<TPoint2D*>(made.get());
    if (!point) return false;
    point->SetX(second.GetX());
    point->SetY(second.GetY());
    return JoinSecondResult(std::move(made));
}

// The middle point and the length are derived from the ends, so both ends are set first.
bool TGeometricSet::AppendSecondResult(const TLine& second)
{
    std::unique_ptr<TElement> made = LinePrototype.CreateNew();
    auto* line = dynamic_cast<TLine*>(made.get());
    if (!line) return false;
    line->SetStart(second.GetStart());
    line->SetEnd(second.GetEnd());
    line->UpdateMidPoint();
    line->UpdateLength();
    return JoinSecondResult(std::move(made));
}

// Expects a non-null element, which both callers ensure by their cast. Its coordinates were
// computed rather than picked, so it needs a refresh for its pixel positions before it is drawn.
// No step is recorded here.
bool TGeometricSet::JoinSecondResult(std::unique_ptr<TElement> made)
{
    // The tolerance form tells the two results of one step apart by it.
    made->SecondResult = true;
    made->Refresh(Grid);
    made->UpdateWorldBounds();
    made->Draw(InspectCanvas());
    Elements.push_back(std::move(made));
    return CommitNewElement();
}

// Works on a PickCount that already includes the present press. Complete leaves both picks listed
// and the count at 2, which is what AppendLineFromPicks builds from; a count other than 1 or 2 is
// Idle and changes nothing.
TGeometricSet::TLinePointPick TGeometricSet::TakeLinePoint(int x, int y)
{
    TPoint2D pick;
    if (PickCount == 1) {
        if (TakePickedPoint(x, y, false, pick)) {
            PickedPoints.push_back(pick);
            NotePickedPoint(PickTakenWhole);
        } else {
            PickCount = 0;
        }
        return TLinePointPick::Pending;
    }
    if (PickCount != 2) return TLinePointPick::Idle;
    // The emptiness test must come before the comparison, which reads the first pick. A missed
    // press or one on the first point's pixel only sets the count back to 1, so the first point
    // stays and the second can be pressed again.
    if (!TakePickedPoint(x, y, false, pick) || PickedPoints.empty() || pick.IsSamePixel(PickedPoints[0])) {
        PickCount = 1;
        return TLinePointPick::Pending;
    }
    PickedPoints.push_back(pick);
    NotePickedPoint(PickTakenWhole);
    return TLinePointPick::Complete;
}

// Handles the presses before the last one: with n = 3 it takes counts 1 and 2 and leaves count 3
// to the caller. A press that finds no point is taken off the count again.
void TGeometricSet::TakeLeadingPoint(int x, int y, int n, bool wholeWhenTaken)
{
    if (PickCount < 1 || PickCount > n - 1) return;
    TPoint2D pick;
    if (TakePickedPoint(x, y, false, pick)) {
        PickedPoints.push_back(pick);
        NotePickedPoint(wholeWhenTaken && PickTakenWhole);
    } else {
        --PickCount;
    }
}

// Collects the n circle points once the line is there, whose two points are counted as done: with
// n = 3 the first point shows "3/5:1/2". False is returned only when the finished picks are
// refused as a circle; a missed press or a failed fit returns true.
bool TGeometricSet::TakeCirclePointAfterLine(int x, int y, int n, bool& circleFromPoints)
{
    const auto step = [this, n](int done, bool onePart) { SetRelationStep(done, n + 2, onePart); };
    TakeLeadingPoint(x, y, n, true);
    TPoint2D pick;
    // The wanted number may have been lowered between presses; the count is capped so that this
    // press completes the circle.
    if (PickCount > n) PickCount = n;
    step(PickCount + 2, true);
    if (PickCount != n) return true;
    if (!TakePickedPoint(x, y, false, pick)) {
        --PickCount;
        step(PickCount + 2, true);
        return true;
    }
    step(0, false);
    PickedPoints.push_back(pick);
    NotePickedPoint(PickTakenWhole);
    const TElement* made = nullptr;
    switch (FitCircleFromPicks(n, made)) {
    // Both unsuccessful outcomes fall back to the line alone, two points done and one part
    // finished, so the circle can be picked anew.
    case TCircleFromPicks::Refused: step(2, true); return false;
    case TCircleFromPicks::Failed: step(2, true); return true;
    case TCircleFromPicks::Made:
        circleFromPoints = true;
        // The pointer and the references of the built slot are set together, so that the completed
        // relation refers to this same circle.
        BuiltSecondPart = made;
        NoteBuiltPart(PartBuiltSecond, made);
        step(0, false);
        return true;
    }
    return true;
}

// Picked parts take precedence over built ones: A is both picked, B a picked circle with a built
// line, C a built circle with a picked line, D both built. False means that a part is still
// wanted, and parts is then left untouched.
bool TGeometricSet::CompleteCircleLinePair(bool circlePicked, bool& circleFromPoints, bool linePicked,
                                           bool& lineFromPoints, int n, TCircleLineParts& parts)
{
    // The line and the circle built from points are the ones this tool
    // made; one that has left the list is asked for again.
    const auto* builtLine = dynamic_cast<const TLine*>(ListedElement(BuiltFirstPart));
    const auto* fittedCircle = dynamic_cast<const TCircle*>(ListedElement(BuiltSecondPart));
    const bool caseA = circlePicked && linePicked;
    const bool caseB = !caseA && circlePicked && lineFromPoints;
    const bool caseC = !caseA && !caseB && circleFromPoints && linePicked;
    const bool caseD = !caseA && !caseB && !caseC && circleFromPoints && lineFromPoints;
    if (!caseA && !caseB && !caseC && !caseD) return false;
    // A flag may still say that a part was built although its element has left the list. The flag
    // and the pointer are then reset, and the step text shows what remains: with n = 3 and only
    // the circle left, "3/5:1/2".
    if (((caseB || caseD) && !builtLine) || ((caseC || caseD) && !fittedCircle)) {
        if ((caseB || caseD) && !builtLine) {
            lineFromPoints = false;
            BuiltFirstPart = nullptr;
        }
        if ((caseC || caseD) && !fittedCircle) {
            circleFromPoints = false;
            BuiltSecondPart = nullptr;
        }
        PickedPoints.clear();
        PickCount = 0;
        const bool circlePresent = circlePicked || circleFromPoints;
        const bool linePresent = linePicked || lineFromPoints;
        SetRelationStep(circlePresent ? n : (linePresent ? 2 : 0), n + 2, circlePresent != linePresent);
        return false;
    }
    // Null stands for a part that was picked; CircleLineReferences chooses between the picked and
    // the built slot by it.
    parts.BuiltLine = (caseB || caseD) ? builtLine : nullptr;
    parts.FittedCircle = (caseC || caseD) ? fittedCircle : nullptr;
    parts.BothPicked = caseA;
    return true;
}

// The surviving part moves into the first slot, and the first one wins if both are still listed.
// The second slot always ends empty, and the flag follows the pointer: with only the second
// listed, 3 part points and a total of 6, the text is "3/6:1/2".
void TGeometricSet::KeepRemainingBuiltPart(bool firstListed, bool secondListed, bool& firstFromPoints,
                                           bool& secondFromPoints, int partPoints, int total)
{
    BuiltFirstPart = firstListed ? BuiltFirstPart : (secondListed ? BuiltSecondPart : nullptr);
    BuiltSecondPart = nullptr;
    secondFromPoints = false;
    firstFromPoints = BuiltFirstPart != nullptr;
    SetRelationStep(BuiltFirstPart ? partPoints : 0, total, BuiltFirstPart != nullptr);
}
