// The construction tools that build lines and midpoints from elements of the
// document (line through two points, midpoint of a line or of two points),
// the point taking they share, and the showing of a new depth element.
#include "document/GeometricSet.h"

#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/ParallelLine.h"
#include "geometry/RegressionLine.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int SlotSameInputPoint = 444;  // "Same Input Point!!"
constexpr TColor ProbeColor = 255;

// The caption shows picks taken out of two, so one pick reads "1/2:0/1" and a finished tool
// "0/2:0/1". Without a panel nothing is shown and the tools still work.
void SetTwoPickStep(TPanel* panel, int picks)
{
    if (panel) panel->SetCaption(IntToStr(picks) + "/2:0/1");
}

// A new line from the prototype's class through the two points, its length,
// midpoint and both bounds computed.
std::unique_ptr<TElement> LineThrough(const TLine& prototype, const TPoint2D& from, const TPoint2D& to)
{
    std::unique_ptr<TElement> made = prototype.CreateNew();
    // The cast only borrows the object; made keeps ownership. A prototype whose new element is no
    // TLine yields null, which both callers test before they compute the bounds and store the
    // line.
    auto* line = dynamic_cast<TLine*>(made.get());
    if (!line) return nullptr;
    line->SetStart(from);
    line->SetEnd(to);
    line->UpdateMidPoint();
    line->UpdateLength();
    return made;
}

}  // namespace

// Fills pick from the highlighted element. A point is copied as it stands, wherever on it the
// press was; other kinds are asked through their hit test. With wholeCrossPoint false a crossing
// point goes through the hit test too. Callers use pick only after true.
bool TGeometricSet::TakePickedPoint(int x, int y, bool wholeCrossPoint, TPoint2D& pick)
{
    TElement* element = ElementAt(PickedElementIndex);
    // Reset before the first return, so a miss cannot leave the flag of an earlier pick for
    // NotePickedPoint.
    PickTakenWhole = false;
    if (!element) return false;
    const AnsiString type = element->GetTypeName();
    if (type == "Point2D" || (wholeCrossPoint && type == "TwoLineCrossPoint")) {
        if (auto* point = dynamic_cast<TPoint2D*>(element)) {
            pick = *point;
            PickTakenWhole = true;
            return true;
        }
    }
    const TPoint2D pressed(x, y, ProbeColor);
    return element->HitTest(pressed, pick);
}

// The caller must ensure that PickedPoints holds at least wanted entries, because the range is not
// checked here; ToolCircle compares the sizes first. The result is a copy as a plain line, so
// later use of the shared prototype does not change it.
TLine TGeometricSet::RegressionAxisOfPicks(int wanted)
{
    RegressionLinePrototype.Points.assign(PickedPoints.begin(), PickedPoints.begin() + wanted);
    RegressionLinePrototype.Fit();
    RegressionLinePrototype.Refresh(Grid);
    return RegressionLinePrototype;
}

// Expects a non-null element whose values and pixel positions are already set, and takes it over.
// A refused commit returns false and records no step.
bool TGeometricSet::AppendFittedElement(std::unique_ptr<TElement> made, uint16_t op)
{
    // The references are built from the picks, so this has to come before PickedPoints is cleared.
    std::vector<TObjectPointTable> references = PickedPointReferences(PickedPoints.size());
    made->UpdateWorldBounds();
    made->UpdatePixelBounds();
    made->Draw(InspectCanvas());
    Elements.push_back(std::move(made));
    PickedPoints.clear();
    if (!CommitNewElement()) return false;
    RecordToolStep(op, std::move(references));
    return true;
}

// Called once per press: the first stores a point, the second builds the line. A stale count of 5
// becomes 6 here, is not 2, and the press is treated as pick 1.
void TGeometricSet::ToolLine(int x, int y)
{
    ++PickCount;
    // The count is shared with the foot switch; a count that is no pick of
    // this tool, or a second pick without the first, starts again.
    if (PickCount != 2 || PickedPoints.empty()) {
        PickCount = 1;
        PickedPoints.clear();
    }
    TPoint2D pick;
    if (PickCount == 1) {
        if (!TakePickedPoint(x, y, true, pick)) {
            PickCount = 0;
            return;
        }
        PickedPoints.push_back(pick);
        NotePickedPoint(PickTakenWhole);
        SetTwoPickStep(StepPanel, 1);
        return;
    }
    // A miss on the second pick keeps the first point. With the count back at 1, the next press
    // counts as 2 again.
    if (!TakePickedPoint(x, y, true, pick)) {
        PickCount = 1;
        SetTwoPickStep(StepPanel, 1);
        return;
    }
    // Equality is judged in pixels, so two points that differ only within one pixel are refused as
    // well. The first pick stays valid.
    if (pick.IsSamePixel(PickedPoints.front())) {
        PickCount = 1;
        SetTwoPickStep(StepPanel, 1);
        Application->MessageBox(VmMessage->Slot(SlotSameInputPoint), VmMessage->EditionCaption, MB_OK);
        return;
    }
    PickedPoints.push_back(pick);
    NotePickedPoint(PickTakenWhole);
    std::vector<TObjectPointTable> references = PickedPointReferences(2);
    std::unique_ptr<TElement> line = LineThrough(LinePrototype, PickedPoints[0], PickedPoints[1]);
    PickedPoints.clear();
    PickCount = 0;
    if (line) {
        line->Refresh(Grid);
        line->UpdateWorldBounds();
        line->UpdatePixelBounds();
        line->Draw(InspectCanvas());
        Elements.push_back(std::move(line));
        if (CommitNewElement()) RecordToolStep(OpGeometricLine, std::move(references));
    }
    SetTwoPickStep(StepPanel, 0);
}

// Works in two ways: a press on a line gives its midpoint at once, while other elements supply two
// points, from which a line and then its midpoint are made.
void TGeometricSet::ToolLineMidPoint(int x, int y)
{
    ++PickCount;
    TElement* element = ElementAt(PickedElementIndex);
    const AnsiString type = element ? element->GetTypeName() : AnsiString();
    if (type == "Line" || type == "RegressionLine" || type == "ParallelLine") {
        // A copy of the chosen line, so the construction works on this and not on the stored
        // element.
        TLine work;
        bool haveLine = false;
        if (type == "ParallelLine") {
            auto* pair = dynamic_cast<TParallelLine*>(element);
            TPoint2D pressed(x, y, ProbeColor);
            pressed.PixelToWorld(Grid);
            // A pair whose nearer line cannot be chosen gives no line.
            haveLine = pair && pair->NearerLine(pressed, work);
        } else if (auto* line = dynamic_cast<TLine*>(element)) {
            work = *line;
            haveLine = true;
        }
        // A press on a line also drops a first point that was still waiting for its second.
        PickedPoints.clear();
        PickCount = 0;
        // The order matters: the commit runs only after a successful construction, and the step is
        // recorded only after a successful commit.
        if (haveLine && MiddlePointLinePrototype.Construct(work, InspectCanvas(), *this) && CommitNewElement())
            RecordToolStep(OpLineMidPoint, {{PickedElementIndex, -1}});
        return;
    }

    if (PickCount != 2 || PickedPoints.empty()) {
        PickCount = 1;
        PickedPoints.clear();
    }
    TPoint2D pick;
    if (PickCount == 1) {
        if (!TakePickedPoint(x, y, false, pick)) {
            PickCount = 0;
            SetTwoPickStep(StepPanel, 0);
            return;
        }
        PickedPoints.push_back(pick);
        NotePickedPoint(PickTakenWhole);
        SetTwoPickStep(StepPanel, 1);
        return;
    }
    // The pixel comparison runs only when the pick succeeded. Either failure keeps the first point
    // and, unlike in ToolLine, shows no message.
    if (!TakePickedPoint(x, y, false, pick) || pick.IsSamePixel(PickedPoints.front())) {
        PickCount = 1;
        SetTwoPickStep(StepPanel, 1);
        return;
    }
    PickedPoints.push_back(pick);
    NotePickedPoint(PickTakenWhole);
    std::vector<TObjectPointTable> references = PickedPointReferences(2);
    std::unique_ptr<TElement> made = LineThrough(LinePrototype, PickedPoints[0], PickedPoints[1]);
    PickedPoints.clear();
    PickCount = 0;
    if (made) {
        // The pixel positions are those of the picks: no refresh.
        made->UpdateWorldBounds();
        made->UpdatePixelBounds();
        // Taken before the move empties made. The pointer stays good while the list owns the
        // element, so it is used only after the commit has succeeded.
        TElement* line = made.get();
        Elements.push_back(std::move(made));
        // A line the full document took back makes no midpoint.
        if (!CommitNewElement()) {
            SetTwoPickStep(StepPanel, 0);
            return;
        }
        // While recording, the line joins the program as a step of its own
        // and the midpoint refers to it, so that every element the program
        // holds comes from a step.
        RecordToolStep(OpGeometricLine, std::move(references));
        line->Draw(InspectCanvas());
        if (MiddlePointLinePrototype.Construct(*static_cast<TLine*>(line), InspectCanvas(), *this)) {
            // Read before the next commit, which moves NewestIndex on to the midpoint.
            const TObjectPointTable lineReference{NewestIndex, -1};
            if (CommitNewElement()) RecordToolStep(OpLineMidPoint, {lineReference});
        }
    }
    SetTwoPickStep(StepPanel, 0);
}

// Looks only at the last element of the list, so the depth must have been appended just before. An
// empty list or another kind at the end gives false.
bool TGeometricSet::ShowNewDepth()
{
    if (Elements.empty()) return false;
    auto* depth = dynamic_cast<TDepth*>(Elements.back().get());
    if (!depth) return false;
    depth->Draw(InspectCanvas());
    return CommitNewElement();
}

bool TGeometricSet::AddDepthFromPrototype(const TPoint2D& first, double firstZ, const TPoint2D& second,
                                          double secondZ)
{
    TDepth& depth = DepthPrototype;
    depth.SetStart(first);
    depth.FirstZ = firstZ;
    depth.SetEnd(second);
    depth.SecondZ = secondZ;
    // Needs both end points and both Z values, so it follows all four assignments.
    depth.ComputeDepth();
    depth.WorldToPixel(Grid);
    depth.UpdateWorldBounds();
    std::unique_ptr<TElement> made = depth.CreateNew();
    static_cast<TDepth&>(*made) = depth;
    // Only the copy is converted; the shared prototype keeps its values as computed.
    if (InchFlag)
        made->ToInch();
    Elements.push_back(std::move(made));
    return ShowNewDepth();
}

// With three points wanted, presses 1 and 2 are stored in the first branch; press 3 passes it, is
// taken further down and starts the fit. Any refusal drops all picks.
void TGeometricSet::ToolCircle(int x, int y)
{
    constexpr int SlotSamePoints = 445;  // "Same Points Exsist in Data Structure!!"
    constexpr int SlotSameLine = 452;    // "Same Line!!"
    // A negative setting counts as 0. Such a press takes no point and ends in the refusal for
    // fewer than three points.
    const int wanted = PointsToPick < 0 ? 0 : PointsToPick;
    const auto step = [this, wanted] {
        if (StepPanel) StepPanel->SetCaption(IntToStr(PickCount) + "/" + IntToStr(wanted) + ":0/1");
    };
    // Slot 0 resets the tool without a message, as used when the fit itself fails.
    const auto refuse = [this, &step](int slot) {
        if (slot) Application->MessageBox(VmMessage->Slot(slot), VmMessage->EditionCaption, MB_OK);
        PickedPoints.clear();
        PickCount = 0;
        step();
    };

    ++PickCount;
    TPoint2D pick;
    if (PickCount >= 1 && PickCount < wanted) {
        if (TakePickedPoint(x, y, false, pick)) {
            PickedPoints.push_back(pick);
            NotePickedPoint(PickTakenWhole);
        } else {
            // A missed press is not counted, so the same pick is asked for again.
            --PickCount;
        }
    }
    step();
    // With three wanted, a count of 6 becomes 3 and the press is handled as the last pick; the
    // size check below catches the points that are then lacking.
    if (PickCount > wanted) PickCount = wanted;
    if (PickCount != wanted) return;
    if (wanted > 0) {
        if (!TakePickedPoint(x, y, false, pick)) {
            // Only the last pick is repeated; the points already stored remain.
            PickCount = wanted - 1;
            step();
            return;
        }
        PickedPoints.push_back(pick);
        NotePickedPoint(PickTakenWhole);
    }
    // Fewer picks listed than wanted (the count was moved elsewhere) cannot
    // make a circle.
    if (static_cast<int>(PickedPoints.size()) < wanted) {
        refuse(SlotSamePoints);
        return;
    }
    CirclePrototype.SetPointCount(wanted);
    for (int i = 0; i < wanted; ++i)
        CirclePrototype.GetPoints()[i] = PickedPoints[static_cast<size_t>(i)];
    // Distinctness is judged in pixels, and at least three different positions are required.
    if (wanted < 3 || !CirclePrototype.HasThreePixelDistinctPoints()) {
        refuse(SlotSamePoints);
        return;
    }
    // The best line through the same picks serves as the test for collinear points: if all lie on
    // it, no circle is fitted.
    const TLine axis = RegressionAxisOfPicks(wanted);
    if (CirclePrototype.AllPointsOnLine(axis)) {
        refuse(SlotSameLine);
        return;
    }
    if (!CirclePrototype.FitLeastSquares()) {
        refuse(0);
        return;
    }
    // Refreshed before the assignment below, so the new element receives the pixel values along
    // with the fit.
    CirclePrototype.Refresh(Grid);
    std::unique_ptr<TElement> made = CirclePrototype.CreateNew();
    if (auto* circle = dynamic_cast<TCircle*>(made.get())) {
        *circle = CirclePrototype;
        AppendFittedElement(std::move(made), OpGeometricCircle);
    }
    // Clears the picks even if no element was appended. It must stay after AppendFittedElement,
    // which still reads them for its references.
    PickedPoints.clear();
    PickCount = 0;
    step();
}
