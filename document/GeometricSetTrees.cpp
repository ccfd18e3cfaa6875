// The element list's current element, its values in the value grid and the
// object trees.
#include "document/GeometricSet.h"

#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/win/WinApi.h"

// During a batch nothing is shown per element. The pick picture is drawn last and on its own,
// because the redraw may be skipped (DXF input, or a zoomed view) and the new element must still
// be pickable.
void TGeometricSet::ShowNewElement()
{
    if (AddingBatch) return;
    if (!DxfInputActive) RedrawUnlessSuspended();
    AddNodeForNewest();
    DrawNewestOnBackImage();
}

// Makes the newest element the current one. Its index is the list size minus one, so the element
// has to be in Elements before this is called.
void TGeometricSet::AddNodeForNewest()
{
    if (Elements.empty()) return;
    CurrentIndex = static_cast<int32_t>(Elements.size()) - 1;
    TCanvas* canvas = InspectCanvas();
    Elements.back()->AddTreeNode(canvas, TreeView, XTreeView, TreeNodes, CurrentIndex);
    ShowCheckState(CurrentIndex);
    ClearPropertyGrid();
    FillGridFor(CurrentIndex);
}

void TGeometricSet::ShowNewestValues()
{
    if (Elements.empty()) return;
    CurrentIndex = static_cast<int32_t>(Elements.size()) - 1;
    ClearPropertyGrid();
    FillGridFor(CurrentIndex);
}

// The grid is emptied before the index is checked, so an index without an element leaves a blank
// grid and ShownIndex as it was.
void TGeometricSet::ShowCurrentElement()
{
    ClearPropertyGrid();
    if (!ElementAt(CurrentIndex)) return;
    FillGridFor(CurrentIndex);
    ShownIndex = CurrentIndex;
}

void TGeometricSet::ClearPropertyGrid()
{
    if (StringGrid) {
        // Starts at row 1, so row 0 keeps its text.
        for (int row = 1; row < StringGrid->RowCount(); ++row)
            for (int col = 0; col < StringGrid->ColCount(); ++col)
                StringGrid->SetCell(col, row, "");
    }
    if (IDPanel) IDPanel->SetCaption("");
}

void TGeometricSet::SelectFromTreeNode()
{
    const TTreeNode* plainSelected = TreeView ? TreeView->Selected() : nullptr;
    const TTreeNode* checkSelected = XTreeView ? XTreeView->Selected() : nullptr;
    // TreeNodes runs parallel to Elements: the position of the selected node is the index of its
    // element. A selection in either tree counts, and the lowest matching index wins.
    for (int i = 0; i < static_cast<int>(TreeNodes.size()); ++i) {
        const TTreeNode* node = TreeNodes[static_cast<size_t>(i)];
        if (!node || (node != plainSelected && node != checkSelected)) continue;
        if (!ElementAt(i)) return;
        CurrentIndex = i;
        ShowCurrentElement();
        // The old pick goes back to normal first; if the same element is picked again, the
        // highlight is then what remains.
        DrawNormal(PickedElementIndex);
        DrawHighlighted(i);
        SelectNode(i);
        if (const TTreeNode* ticked = XTreeView ? XTreeView->Selected() : nullptr) {
            // State 2 means ticked and 1 unticked; another state leaves Checked alone.
            if (ticked->StateIndex() == 2)
                ElementAt(i)->Checked = true;
            else if (ticked->StateIndex() == 1)
                ElementAt(i)->Checked = false;
        }
        PickedElementIndex = i;
        // Node i is now the selected node; no later node can match.
        return;
    }
}

void TGeometricSet::SelectByArrowKey(WORD& key)
{
    if (Elements.empty()) return;
    const int count = static_cast<int>(Elements.size());
    // An index out of range becomes 0 before the key is applied: from -1, VK_DOWN gives 0 and then
    // 1 if there are two or more elements.
    if (CurrentIndex < 0 || CurrentIndex >= count) CurrentIndex = 0;
    if (key == VK_UP) {
        if (--CurrentIndex < 0) CurrentIndex = 0;
    } else if (key == VK_DOWN) {
        // The ends hold and do not wrap: with 5 elements, VK_DOWN at index 4 stays at 4.
        if (++CurrentIndex >= count) CurrentIndex = count - 1;
    }
    ShowCurrentElement();
    DrawNormal(PickedElementIndex);
    DrawHighlighted(CurrentIndex);
    PickedElementIndex = CurrentIndex;
}

void TGeometricSet::AddTreeNodesFrom(size_t first)
{
    if (first >= Elements.size()) return;
    TCustomTreeView* trees[] = {TreeView, XTreeView};
    for (TCustomTreeView* tree : trees)
        if (tree) tree->Items()->BeginUpdate();
    for (size_t i = first; i < Elements.size(); ++i) {
        const int index = static_cast<int>(i);
        // No canvas is passed here, so the caller has to redraw afterwards, as UndoDelete does.
        Elements[i]->AddTreeNode(nullptr, TreeView, XTreeView, TreeNodes, index);
        ShowCheckState(index);
    }
    for (TCustomTreeView* tree : trees)
        if (tree) tree->Items()->EndUpdate();
}

void TGeometricSet::RebuildTrees()
{
    if (TreeView) TreeView->Hide();
    if (XTreeView) XTreeView->Hide();
    if (TreeView) TreeView->Items()->Clear();
    if (XTreeView) XTreeView->Items()->Clear();
    // Clearing the trees frees their nodes, so the stored pointers must go too before the loop
    // fills the list again in element order.
    TreeNodes.clear();
    TCanvas* canvas = InspectCanvas();
    for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
        Elements[static_cast<size_t>(i)]->AddTreeNode(canvas, TreeView, XTreeView, TreeNodes, i);
        ShowCheckState(i);
    }
    if (TreeView) TreeView->Show();
    if (XTreeView) XTreeView->Show();
}

void TGeometricSet::RebuildViews()
{
    RebuildTrees();
    ShowCurrentElement();
}

void TGeometricSet::TransformAllToPartSystem()
{
    for (auto& element : Elements)
        element->MachineToLocal(Grid);
}
