// Deleting elements into the undo store and taking deletions back, with the
// datum references that list indices hold kept pointing at the same elements.
#include "document/GeometricSet.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <string_view>

namespace {

// Node captions by type-name word, as slots of the message table; the first
// matching row gives the caption. A row without a slot has a fixed text.
struct TTypeCaptionRow {
    std::string_view TypeName;
    int Slot;
    const char* Text = nullptr;
};

constexpr TTypeCaptionRow TypeCaptions[] = {
    {"Point2D", 561},            // "Point "
    {"Line", 562},               // "Line "
    {"TwoLineCrossPoint", 565},  // "Two Lines Intersection "
    {"Circle", 569},             // "Circle "
    {"Arc", 576},                // "Arc"
    {"Point2DCollect", 583},     // "Point Cloud"
    {"BSpline", 585},            // "BSpline Curve"
    {"RegressionLine", 588},     // "Regression Line"
    {"ParallelLine", 593},       // " The Avg. Distance of Two Lines"
    {"Depth", 630},              // " Height"
    {"Ellipse", 631},            // "Ellipse"
    // The caption a rectangle gives its own node, in every language.
    {"Rectangle", 0, " Rectangle"},
};

// One datum record for element k leaving: a reference to k is released, one
// above k lowered. True when the record was lowered.
bool FixRecord(TStandardValue_Tolerance& record, int k)
{
    if (record.DatumIndex == k) {
        record.Clear();
        return false;
    }
    if (record.DatumIndex > k) {
        --record.DatumIndex;
        return true;
    }
    return false;
}

// One datum record for an element inserted at n: a reference at n or above
// follows its element one place up.
void ShiftRecord(TStandardValue_Tolerance& record, int n)
{
    if (record.DatumIndex >= n) ++record.DatumIndex;
}

}  // namespace

void TGeometricSet::FixElementReferences(TElement& element, int k, bool reevaluate)
{
    // By class, not by type-name word: a depth or a distance line carries
    // the same three datum records as a line.
    if (auto* line = dynamic_cast<TLine*>(&element)) {
        if (FixRecord(line->Tolerances[TLine::ParallelismTolerance], k) && reevaluate) line->EvaluateParallelism();
        if (FixRecord(line->Tolerances[TLine::AngularityTolerance], k) && reevaluate) line->EvaluateAngularity();
        if (FixRecord(line->Tolerances[TLine::PerpendicularityTolerance], k) && reevaluate)
            line->EvaluatePerpendicularity();
    } else if (auto* circle = dynamic_cast<TCircle*>(&element)) {
        if (FixRecord(circle->Tolerances[TCircle::ConcentricityTolerance], k) && reevaluate)
            circle->EvaluateConcentricity();
    }
}

void TGeometricSet::ShiftElementReferences(TElement& element, int n)
{
    if (auto* line = dynamic_cast<TLine*>(&element)) {
        ShiftRecord(line->Tolerances[TLine::ParallelismTolerance], n);
        ShiftRecord(line->Tolerances[TLine::AngularityTolerance], n);
        ShiftRecord(line->Tolerances[TLine::PerpendicularityTolerance], n);
    } else if (auto* circle = dynamic_cast<TCircle*>(&element)) {
        ShiftRecord(circle->Tolerances[TCircle::ConcentricityTolerance], n);
    }
}

void TGeometricSet::FixReferencesAfterInsert(int n)
{
    // The datum elements stay what they were; only their indices move, so
    // nothing needs evaluating again.
    for (const std::unique_ptr<TElement>& element : Elements)
        if (element) ShiftElementReferences(*element, n);
    UndoStore.ForEachElement([n](TElement& element) { ShiftElementReferences(element, n); });
    if (AutoInspection) AutoInspection->ForEachCopy([n](TElement& copy) { ShiftElementReferences(copy, n); });
}

void TGeometricSet::FixReferencesAfterDelete(int k)
{
    for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
        if (!Elements[static_cast<size_t>(i)]) continue;
        // The leaving element keeps its values as they are; its references
        // are renumbered for the list it will come back to.
        FixElementReferences(*Elements[static_cast<size_t>(i)], k, i != k);
    }
    UndoStore.ForEachElement([k](TElement& element) { FixElementReferences(element, k, false); });
}

void TGeometricSet::RemoveElementInto(int k, TResourceVector& snapshot)
{
    FixReferencesAfterDelete(k);
    // Elements of the snapshot being built are held by no store yet.
    for (std::unique_ptr<TElement>& held : snapshot)
        if (held) FixElementReferences(*held, k, false);
    if (k < static_cast<int>(TreeNodes.size())) {
        TTreeNode* node = TreeNodes[static_cast<size_t>(k)];
        if (node && XTreeView) XTreeView->Items()->Delete(node);
        TreeNodes.erase(TreeNodes.begin() + k);
    }
    snapshot.push_back(std::move(Elements[static_cast<size_t>(k)]));
    Elements.erase(Elements.begin() + k);
}

AnsiString TGeometricSet::GetTypeCaption(int index) const
{
    const TElement* element = ElementAt(index);
    if (!element) return "";
    const AnsiString word = element->GetTypeName();
    for (const TTypeCaptionRow& row : TypeCaptions)
        if (std::string_view(word.c_str()) == row.TypeName)
            return row.Text ? AnsiString(row.Text) : AnsiString(VmMessage->Slot(row.Slot));
    // A class outside the table: the caption it gave its own node, after
    // the "[ n ] " number.
    if (index < static_cast<int>(TreeNodes.size())) {
        if (const TTreeNode* node = TreeNodes[static_cast<size_t>(index)]) {
            const std::string text = node->Text().c_str();
            const size_t close = text.find("] ");
            if (text.rfind("[ ", 0) == 0 && close != std::string::npos) return AnsiString(text.substr(close + 2));
        }
    }
    return word;
}

void TGeometricSet::DeleteByCall()
{
    const int k = PickedElementIndex;
    if (!ElementAt(k)) return;
    TResourceVector snapshot;
    RemoveElementInto(k, snapshot);
    UndoStore.Push(std::move(snapshot));
    for (int i = 0; i < static_cast<int>(TreeNodes.size()); ++i)
        if (TTreeNode* node = TreeNodes[static_cast<size_t>(i)])
            node->SetText("[ " + IntToStr(i + 1) + " ] " + GetTypeCaption(i));
    PickedElementIndex = k - 1 < 0 ? 0 : k - 1;
    CurrentIndex = PickedElementIndex;
    RefreshAllElements();
    if (!Elements.empty()) DrawHighlighted(CurrentIndex);
    // The selected-element bar and the value grid show the new current
    // element (empty when none is left), not the one that went.
    ShowCurrentElement();
}

void TGeometricSet::DeleteSelected() { DeleteMarkedElements(); }

void TGeometricSet::DeleteMarkedElements()
{
    TResourceVector snapshot;
    std::vector<int32_t> marks = Marks;
    for (size_t j = 0; j < marks.size(); ++j) {
        const int k = marks[j];
        if (!ElementAt(k)) continue;
        RemoveElementInto(k, snapshot);
        for (size_t later = j + 1; later < marks.size(); ++later)
            if (marks[later] > k) --marks[later];
    }
    UndoStore.Push(std::move(snapshot));
    CurrentIndex = Elements.empty() ? 0 : static_cast<int32_t>(Elements.size()) - 1;
    PickedElementIndex = CurrentIndex;
    RebuildViews();
    RefreshAllElements();
    Marks.clear();
}

void TGeometricSet::DeleteTreeNode()
{
    const TTreeNode* plainSelected = TreeView ? TreeView->Selected() : nullptr;
    const TTreeNode* checkSelected = XTreeView ? XTreeView->Selected() : nullptr;
    for (int i = 0; i < static_cast<int>(TreeNodes.size()); ++i) {
        const TTreeNode* node = TreeNodes[static_cast<size_t>(i)];
        if (!node || (node != plainSelected && node != checkSelected)) continue;
        if (!ElementAt(i)) break;
        TResourceVector snapshot;
        RemoveElementInto(i, snapshot);
        UndoStore.Push(std::move(snapshot));
        if (--CurrentIndex < 0) CurrentIndex = 0;
        PickedElementIndex = CurrentIndex;
        break;
    }
    RebuildTrees();
    RefreshAllElements();
    ShowCurrentElement();
}

void TGeometricSet::UndoDelete()
{
    TResourceVector snapshot;
    if (UndoStore.Pop(snapshot)) {
        // The deletion stays undoable while its elements do not fit the
        // document.
        const auto held = static_cast<size_t>(std::ranges::count_if(snapshot, [](const auto& e) { return e != nullptr; }));
        if (!HasRoomFor(held)) {
            UndoStore.Push(std::move(snapshot));
            RefuseFullDocument();
            return;
        }
        const size_t first = Elements.size();
        for (std::unique_ptr<TElement>& element : snapshot)
            if (element) Elements.push_back(std::move(element));
        // Each node ticked as its element is: an element unticked before it
        // was deleted stays out of the reports after the undo. The redraw
        // below draws the labels.
        AddTreeNodesFrom(first);
        ClearPropertyGrid();
        if (!Elements.empty()) FillGridFor(static_cast<int>(Elements.size()) - 1);
    }
    RedrawAll();
}

void TGeometricSet::RefreshAndClearMarks()
{
    RefreshAllElements();
    Marks.clear();
}
