/*
 * Records the steps of a taught program and keeps three things in agreement: the step list, the
 * document's elements and the text lines shown for the steps. RecordStep is the way in: it numbers
 * the step, takes copies of the elements it made, then appends or inserts it. An element's Number
 * is the index of its step, and the step's ElementIndex points back to the element, so an
 * insertion has to renumber both sides. Stored references to points are resolved separately:
 * PrepareStepReferences fills WorkReferences, and GetReferencedPoint reads them. Indices start at
 * 0, while the texts show them from 1.
 */
#include "program/MeasuringProgram.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "program/OpCodes.h"
#include "program/OutputItemKeys.h"
#include "spc/SpcStatistic.h"
#include "texts/VmMessage.h"

#include <algorithm>

namespace {

// Elements a step produces: 0, 1 or 2; a call-out produces one unless it
// only names an object (CallOutCoordinateChoice, CallOutAutoObject).
int ProducedElements(const TAutoMethodInspection& step)
{
    // An operation code without a row in the table counts as producing nothing.
    const TOpCodeRow* row = FindOpCode(step.OpCode);
    if (!row) return 0;
    if (row->Elements == CallOutElements)
        return step.CallOutKind == CallOutCoordinateChoice || step.CallOutKind == CallOutAutoObject ? 0 : 1;
    return row->Elements;
}

int ElementCount(const TGeometricSet* document)
{
    return document ? static_cast<int>(document->Elements.size()) : 0;
}

AnsiString StepDescription(int index)
{
    // An index outside the text table gives an empty text instead of a read past its end.
    if (index < 0 || index >= static_cast<int>(std::size(VmMessage->StepDescriptions))) return AnsiString();
    return AnsiString(VmMessage->StepDescriptions[index]);
}

}  // namespace

// Counts the elements made by steps first to last, both included, after clamping the range to the
// program. If steps 2, 3 and 4 produce 1, 0 and 2 elements, CountStepElements(4, 2) gives 3. A
// first beyond last leaves the loop empty and gives 0.
int32_t TAutoInspection::CountStepElements(int32_t last, int32_t first) const
{
    if (last < 0 || Steps.empty()) return 0;
    const int32_t from = std::max<int32_t>(first, 0);
    const int32_t to = std::min<int32_t>(last, static_cast<int32_t>(Steps.size()) - 1);
    int32_t count = 0;
    for (int32_t i = from; i <= to; ++i) count += ProducedElements(Steps[static_cast<size_t>(i)]);
    return count;
}

// Makes room for an element at index n: references to n or above move up by one, lower ones stay.
// With n = 3, a reference to 2 is kept and one to 3 becomes 4.
void TAutoInspection::ShiftElementIndices(int32_t n)
{
    for (TAutoMethodInspection& step : Steps) {
        for (TObjectPointTable& ref : step.ReferencedPoints)
            if (ref.ElementIndex >= n) ++ref.ElementIndex;
        // A call-out names its object by index too.
        if (step.OpCode == OpCallOut && step.CallOutKind != CallOutComposition && step.CallOutObject.ObjectIndex >= n)
            ++step.CallOutObject.ObjectIndex;
    }
}

// ElementNumber counts from 1 and n from 0, hence the subtraction. With n = 4, the number 5
// becomes 6 and the number 4 stays.
void TAutoInspection::ShiftNamedStepIndices(int32_t n)
{
    for (TAutoMethodInspection& step : Steps)
        if (step.OpCode == OpOutputItem && step.SpcItem.ElementNumber - 1 >= n) ++step.SpcItem.ElementNumber;
}

// Moves the step's recorded indices into the latest run of the program, taking the document as
// runs of RunElementCount elements laid end to end. The results are added to WorkReferences, so a
// caller that wants this step's references alone must clear the list first. With no run length or
// no elements, nothing is added.
void TAutoInspection::PrepareStepReferences(const TAutoMethodInspection& step)
{
    const int32_t m = RunElementCount;
    if (m <= 0) return;
    const int32_t c = ElementCount(Document);
    if (c == 0) return;
    int32_t q = c / m;
    // When the last run is complete, the division already points past it. With m = 5 and c = 12, q
    // is 2 and reference 1 becomes 11; with c = 10, q drops from 2 to 1 and reference 1 becomes 6.
    if (c % m == 0) --q;
    for (const TObjectPointTable& ref : step.ReferencedPoints)
        WorkReferences.push_back({ref.ElementIndex + q * m, ref.PointSelector});
}

// Resolves work reference k to a point in the document. The result is not null: whatever cannot be
// resolved gives the address of ScratchPoint, and callers detect a missing point by comparing with
// that address. The pointer leads into the element itself, so a write through it changes the
// document, and it must not be kept after the element is gone.
TPoint2D* TAutoInspection::GetReferencedPoint(int32_t k)
{
    if (k < 0 || k >= static_cast<int32_t>(WorkReferences.size())) return &ScratchPoint;
    const TObjectPointTable ref = WorkReferences[static_cast<size_t>(k)];
    if (!Document || ref.ElementIndex < 0 || ref.ElementIndex >= ElementCount(Document)) return &ScratchPoint;
    TElement* element = Document->Elements[static_cast<size_t>(ref.ElementIndex)].get();
    TPoint2D* point = element ? ReferencedPointOf(*element, ref.PointSelector) : nullptr;
    return point ? point : &ScratchPoint;
}

// Finds point s of an element; the meaning of s depends on the element's type. A point-like
// element ignores s, a line has its start at 0 and its end at 1, and the types with a list of
// points check s against the list's size. An unknown type or an s out of range gives null.
// Recorded steps store these selectors, so changing the numbering would redirect their references.
TPoint2D* ReferencedPointOf(TElement& element, int32_t s)
{
    TElement* e = &element;
    // The exact type name picks the branch, so a class with a name of its own must be listed even
    // when it derives from a listed one. The dynamic_cast then confirms that the object fits the
    // name.
    const std::string type = element.GetTypeName().str();
    // Point s of an array of count points, or none.
    auto pick = [](TPoint2D* points, int count, int i) -> TPoint2D* {
        return points && i >= 0 && i < count ? &points[i] : nullptr;
    };

    if (type == "Point2D" || type == "TwoLineCrossPoint") {
        if (auto* point = dynamic_cast<TPoint2D*>(e)) return point;
    } else if (type == "Line" || type == "Depth") {
        if (auto* line = dynamic_cast<TLine*>(e)) {
            if (s == 0) return &line->GetStart();
            if (s == 1) return &line->GetEnd();
        }
    } else if (type == "RegressionLine") {
        if (auto* line = dynamic_cast<TRegressionLine*>(e)) {
            if (s == 0) return &line->GetStart();
            if (s == 1) return &line->GetEnd();
            // The two ends take 0 and 1, so the measured points begin at 2: s = 5 is Points[3].
            return pick(line->Points.data(), static_cast<int>(line->Points.size()), s - 2);
        }
    } else if (type == "ParallelLine") {
        if (auto* lines = dynamic_cast<TParallelLine*>(e)) {
            switch (s) {
            case 0: return &lines->FirstLine.GetStart();
            case 1: return &lines->FirstLine.GetEnd();
            case 2: return &lines->SecondLine.GetStart();
            case 3: return &lines->SecondLine.GetEnd();
            default: break;
            }
        }
    } else if (type == "Circle") {
        // The centre takes 0 and the measured points follow: s = 3 is the third point, at array
        // index 2. A negative s is turned away by pick.
        if (auto* circle = dynamic_cast<TCircle*>(e))
            return s == 0 ? &circle->GetCenter() : pick(circle->GetPoints(), circle->GetPointCount(), s - 1);
    } else if (type == "Ellipse") {
        // The centre, the measured points and the axis ends as the hit test
        // numbers them.
        if (auto* ellipse = dynamic_cast<TEllipse*>(e)) return ellipse->PointOfIndex(s);
    } else if (type == "Arc") {
        if (auto* arc = dynamic_cast<TArc*>(e))
            return s == 0 ? &arc->GetCenter() : pick(arc->GetPoints(), arc->GetPointCount(), s - 1);
    } else if (type == "Rectangle") {
        if (auto* rectangle = dynamic_cast<TRectangle*>(e))
            return pick(rectangle->Corners.data(), static_cast<int>(rectangle->Corners.size()), s);
    } else if (type == "Point2DCollect") {
        if (auto* group = dynamic_cast<TPoint2DCollect*>(e)) return pick(group->GetPoints(), group->GetCount(), s);
    } else if (type == "BSpline") {
        if (auto* spline = dynamic_cast<TBSpline*>(e))
            return pick(spline->GetPoints(), spline->GetPointCount(), s);
    }
    return nullptr;
}

// Numbers follow the order of recording, not the place in the program. With two systems recorded,
// one inserted ahead of both gets number 3, and the existing numbers stay as they are.
void TAutoInspection::NumberCoordinateStep(TAutoMethodInspection& step)
{
    if (IsCoordinateSystemOp(step.OpCode)) step.CoordinateSystemNumber = ++CoordinateSystemCount;
}

// Gives an output item the number of the nearest coordinate-system step before the place it will
// take. It must run before RecordStep moves CurrentStepIndex or adds the step. The search ends at
// step 1; when it finds nothing, the number the record came with is kept.
void TAutoInspection::InheritCoordinateSystem(TAutoMethodInspection& step)
{
    if (step.OpCode != OpOutputItem) return;
    int32_t s = InsertMode ? CurrentStepIndex : static_cast<int32_t>(Steps.size()) - 1;
    // The current index may lie beyond the last step, so it is brought back before it is used to
    // read Steps.
    s = std::min<int32_t>(s, static_cast<int32_t>(Steps.size()) - 1);
    for (; s >= 1; --s) {
        const TAutoMethodInspection& earlier = Steps[static_cast<size_t>(s)];
        if (IsCoordinateSystemOp(earlier.OpCode)) {
            step.CoordinateSystemNumber = earlier.CoordinateSystemNumber;
            return;
        }
    }
}

// Stores in the record copies of the elements its step made, where k is the index of the last of
// them and s the step's index. The live elements get s as their Number, and their indices are
// added to numbered, which lets an insertion tell them from the elements that still have to shift.
void TAutoInspection::TakeCopies(TAutoMethodInspection& record, int32_t k, int32_t s,
                                 std::vector<int32_t>& numbered)
{
    const int produced = ProducedElements(record);
    if (produced == 0) {
        // Whatever index the reused record still held belongs to another step.
        record.ElementIndex = -1;
        return;
    }
    record.ElementIndex = k;
    const int count = ElementCount(Document);
    auto copyOne = [&](int32_t index, uint8_t& valid, std::shared_ptr<TElement>& copy) {
        // Also covers a missing document, whose count is 0. The copy and its valid flag then stay
        // as they were.
        if (index < 0 || index >= count) return;
        TElement& element = *Document->Elements[static_cast<size_t>(index)];
        std::shared_ptr<TElement> made = CopyElement(element);
        if (!made) return;
        // Live element and copy carry the same step index; TakeToleranceRecords later uses the
        // live one to find the step.
        element.Number = s;
        made->Number = s;
        copy = std::move(made);
        valid = 1;
        numbered.push_back(index);
    };
    if (produced == 2) {
        // The index names the second of the two elements; the first stands just before it.
        copyOne(k - 1, record.Copy1Valid, record.Copy1);
        copyOne(k, record.Copy2Valid, record.Copy2);
    } else {
        copyOne(k, record.Copy1Valid, record.Copy1);
    }
}

// Stores a copy of the record as a new step and resets the record for reuse. Outside insert mode
// the step goes to the end and no existing index changes. In insert mode it goes after the current
// step, becomes the current step itself, and the numbers of the later steps' elements and copies
// are brought into line. A null record is ignored.
void TAutoInspection::RecordStep(TAutoMethodInspection* record)
{
    if (!record) return;
    NumberCoordinateStep(*record);
    InheritCoordinateSystem(*record);
    std::vector<int32_t> numbered;
    const auto stepCount = static_cast<int32_t>(Steps.size());

    if (!InsertMode) {
        // The document's last element is taken as the step's newest, and the step count before the
        // append is the index the step is about to get.
        TakeCopies(*record, ElementCount(Document) - 1, stepCount, numbered);
        Steps.push_back(*record);
        if (StepList) AppendLastStepText();
        record->Reset();
        return;
    }

    // The new step follows the current one, or ends the program when the
    // current step is its last (or lies beyond it).
    const int32_t position = std::clamp<int32_t>(CurrentStepIndex + 1, 0, stepCount);
    CurrentStepIndex = position;
    const int32_t s = position;
    // An inserted step's element need not be the last in the document, so NewestIndex locates it.
    TakeCopies(*record, Document ? Document->NewestIndex : -1, s, numbered);
    Steps.insert(Steps.begin() + position, *record);

    if (Document) {
        const int count = ElementCount(Document);
        for (int i = 0; i < count; ++i) {
            TElement& element = *Document->Elements[static_cast<size_t>(i)];
            // Elements numbered s or above belong to steps that have just moved up by one; -1
            // marks an element without a step.
            if (element.Number == -1 || element.Number < s) continue;
            // The new step's own elements already carry s and would otherwise be pushed on to the
            // next step. With s = 3, they stay at 3 while the old 3 becomes 4.
            if (std::ranges::find(numbered, i) != numbered.end()) continue;
            ++element.Number;
        }
    }
    // The copies travel with their steps, so their number is simply the step's new index.
    for (size_t j = 0; j < Steps.size(); ++j) {
        TAutoMethodInspection& step = Steps[j];
        if (step.Copy1Valid && step.Copy1 && step.Copy1->Number != -1) step.Copy1->Number = static_cast<int>(j);
        if (step.Copy2Valid && step.Copy2 && step.Copy2->Number != -1) step.Copy2->Number = static_cast<int>(j);
    }
    if (Document) {
        const int count = ElementCount(Document);
        for (int i = 0; i < count; ++i) {
            const int t = Document->Elements[static_cast<size_t>(i)]->Number;
            // Elements are visited in rising order and the last one wins, so a two-element step
            // ends up with the index of its second element, as TakeCopies expects. The element
            // numbers must already be shifted at this point.
            if (t >= 0 && t < static_cast<int>(Steps.size())) Steps[static_cast<size_t>(t)].ElementIndex = i;
        }
    }
    RebuildStepList();
    // The rebuild clears the list, so the selection is set after it.
    if (StepList) StepList->SetItemIndex(CurrentStepIndex);
    record->Reset();
}

// Replaces the copies of the steps that name an element with new ones taken from the document as
// it is now. This also writes the step's index into those elements again. The collected indices
// are not needed here, as nothing is shifted afterwards.
void TAutoInspection::RetakeCopies()
{
    std::vector<int32_t> numbered;
    for (size_t j = 0; j < Steps.size(); ++j) {
        TAutoMethodInspection& step = Steps[j];
        if (step.ElementIndex < 0) continue;
        TakeCopies(step, step.ElementIndex, static_cast<int32_t>(j), numbered);
    }
}

// Visits each stored copy once, even when several steps share it, by remembering the addresses
// already seen. The method is const, yet visit may change the elements: constness does not pass
// through the shared pointers.
void TAutoInspection::ForEachCopy(const std::function<void(TElement&)>& visit) const
{
    std::vector<const TElement*> seen;
    auto once = [&](const std::shared_ptr<TElement>& copy) {
        if (!copy || std::ranges::find(seen, copy.get()) != seen.end()) return;
        seen.push_back(copy.get());
        visit(*copy);
    };
    for (const TAutoMethodInspection& step : Steps) {
        once(step.Copy1);
        once(step.Copy2);
    }
}

// Carries the tolerance records of a live element over to its step's stored copy, leaving the rest
// of the copy alone. The element's Number leads to the step, and the step's ElementIndex must
// confirm the match before anything is written. CopyToleranceRecords further refuses a copy of
// another type.
void TAutoInspection::TakeToleranceRecords(int32_t index)
{
    const int count = ElementCount(Document);
    if (index < 0 || index >= count) return;
    const TElement& element = *Document->Elements[static_cast<size_t>(index)];
    const int32_t s = element.Number;
    if (s < 0 || s >= static_cast<int32_t>(Steps.size())) return;
    TAutoMethodInspection& step = Steps[static_cast<size_t>(s)];
    // A two-element step made its first element just before the one its
    // index names; any other element only carries a stale number.
    std::shared_ptr<TElement>* copy = nullptr;
    if (ProducedElements(step) == 2) {
        if (index == step.ElementIndex - 1 && step.Copy1Valid) copy = &step.Copy1;
        else if (index == step.ElementIndex && step.Copy2Valid) copy = &step.Copy2;
    } else if (ProducedElements(step) == 1 && index == step.ElementIndex && step.Copy1Valid) {
        copy = &step.Copy1;
    }
    if (copy && *copy) CopyToleranceRecords(**copy, element);
}

void TAutoInspection::ClearProgram()
{
    Steps.clear();
    if (StepList) StepList->Items()->Clear();
    // With the counter back at 0, the next coordinate-system step becomes number 1.
    CoordinateSystemCount = 0;
    CurrentStepIndex = 0;
    ExecStepIndex = 0;
}

void TAutoInspection::AddLine(const AnsiString& line)
{
    if (StepList) StepList->Items()->Add(line);
}

// References to elements 0 and 4 give " <1, 5>", and a step without references gives " <>". The
// indices are the recorded ones, not those moved to a later run.
AnsiString TAutoInspection::ReferencedElementsText(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(Steps.size())) return AnsiString();
    AnsiString text = " <";
    const auto& refs = Steps[static_cast<size_t>(index)].ReferencedPoints;
    for (size_t i = 0; i < refs.size(); ++i) {
        if (i > 0) text += ", ";
        text += IntToStr(refs[i].ElementIndex + 1);
    }
    return text + ">";
}

AnsiString TAutoInspection::CoordinateSystemTag(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(Steps.size())) return AnsiString();
    return " <No." + IntToStr(Steps[static_cast<size_t>(index)].CoordinateSystemNumber) + "> ";
}

// Adds the step's line at the end of the list, whatever its index, so lines stand in program order
// only when the steps are passed in that order. The table row's Form decides which parts follow
// the step number and description.
void TAutoInspection::BuildStepText(int32_t index)
{
    if (!StepList || index < 0 || index >= static_cast<int32_t>(Steps.size())) return;
    const TAutoMethodInspection& step = Steps[static_cast<size_t>(index)];
    const TOpCodeRow* row = FindOpCode(step.OpCode);
    if (!row) return;
    const AnsiString n = IntToStr(index + 1);
    // A negative Description means that the row brings its own fixed text instead of an entry in
    // the message table.
    const AnsiString d = row->Description >= 0 ? StepDescription(row->Description) : AnsiString(row->FixedText);
    const AnsiString element = " [" + IntToStr(step.ElementIndex + 1) + "] ";

    switch (row->Form) {
    case TStepForm::A: AddLine(n + d); return;
    case TStepForm::B: AddLine(n + d + element); return;
    case TStepForm::C: AddLine(n + d + element + ReferencedElementsText(index)); return;
    case TStepForm::D: AddLine(n + d + CoordinateSystemTag(index)); return;
    case TStepForm::E: AddLine(n + d + CoordinateSystemTag(index) + ReferencedElementsText(index)); return;
    case TStepForm::CallOut: {
        const AnsiString object = IntToStr(step.CallOutObject.ObjectIndex + 1);
        if (step.CallOutKind == CallOutCoordinateChoice)
            AddLine(n + StepDescription(155) + object + StepDescription(156));
        else if (step.CallOutKind == CallOutAutoObject)
            AddLine(n + StepDescription(157) + object + "]");
        else if (step.CallOutKind == CallOutComposition)
            AddLine(n + StepDescription(158));
        return;
    }
    case TStepForm::OutputItem: {
        // A key without a text of its own (the rectangle's) shows the key,
        // so that every output-item step keeps its line.
        const TOutputItemKey* key = FindOutputItemKey(step.SpcItem.Key.str());
        const AnsiString description = key && key->Description >= 0 ? StepDescription(key->Description)
                                                                     : " : [" + step.SpcItem.Key + "]";
        AddLine(n + description + AnsiString(VmMessage->SpcItemTexts[86]) + step.SpcItem.Name + "> " + " [" +
                IntToStr(step.SpcItem.ElementNumber) + "] ");
        return;
    }
    }
}

void TAutoInspection::AppendLastStepText()
{
    if (!Steps.empty()) BuildStepText(static_cast<int32_t>(Steps.size()) - 1);
}

// An insertion changes the leading number of all later lines, so the list is written anew rather
// than patched.
void TAutoInspection::RebuildStepList()
{
    if (!StepList) return;
    StepList->Items()->Clear();
    for (int32_t i = 0; i < static_cast<int32_t>(Steps.size()); ++i) BuildStepText(i);
}

// Names are compared exactly, and the first output item with the name wins when several share it.
// The caller's step is overwritten on success and left untouched otherwise.
bool TAutoInspection::FindNamedStep(AnsiString name, TAutoMethodInspection& step) const
{
    for (const TAutoMethodInspection& candidate : Steps) {
        if (candidate.OpCode == OpOutputItem && candidate.SpcItem.Name.str() == name.str()) {
            step = candidate;
            return true;
        }
    }
    return false;
}
