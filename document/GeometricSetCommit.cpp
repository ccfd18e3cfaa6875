// Committing a new element: its place in the element list while the
// measuring program inserts steps, and its showing.
#include "document/GeometricSet.h"

#include "program/MeasuringProgram.h"
#include "spc/SpcFm.h"

#include <algorithm>

bool TGeometricSet::TakeBackOverBound()
{
    if (Elements.empty() || HasRoomFor(0)) return false;
    Elements.pop_back();
    RefuseFullDocument();
    return true;
}

bool TGeometricSet::CommitNewElement()
{
    if (Elements.empty()) return false;
    // An element made by a tool on a full document is taken back: its file
    // could not be opened again.
    if (TakeBackOverBound()) return false;
    const auto last = static_cast<int32_t>(Elements.size()) - 1;
    if (!AutoInspection || !AutoInspection->InsertMode) {
        NewestIndex = last;
        ShowNewElement();
        return true;
    }
    // The elements of the steps up to the current one stay in front; the new
    // one follows them.
    const int32_t n = std::clamp(AutoInspection->CountStepElements(AutoInspection->CurrentStepIndex, 0), 0, last);
    // Everything that names elements by position follows them: the SPC
    // items, the steps' references and the output-item steps.
    if (SpcFm) SpcFm->ShiftElementNumbers(n);
    AutoInspection->ShiftElementIndices(n);
    AutoInspection->ShiftNamedStepIndices(n);
    FixReferencesAfterInsert(n);
    NewestIndex = n;
    if (n == last) {
        ShowNewElement();
        return true;
    }
    std::rotate(Elements.begin() + n, Elements.end() - 1, Elements.end());
    // Every element from n on has a new index: the labels, the pick picture
    // and the tree numbers are redone.
    if (ZoomState == 0 && !DxfInputActive)
        RedrawAll();
    else
        RefreshAllElements();
    RebuildTrees();
    CurrentIndex = n;
    ShowCurrentElement();
    SelectNode(n);
    return true;
}
