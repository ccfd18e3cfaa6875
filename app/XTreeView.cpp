/*
 * Gives tree nodes check boxes by way of their state pictures. A strip bitmap is cut into an image
 * list whose picture numbers equal the TCheckState values, so storing a state index is enough to
 * show the right box. A change of the strip runs through CheckBitmapChanged, which refills the
 * list. A click runs from NodeClicked through ChangeCheckState to SetCheckState, and then
 * OnStateClick reports the result.
 */
#include "app/XTreeView.h"

#include <array>

namespace {

constexpr int Picture = 16;

// A check mark in the box whose top left corner is (x, y): three strokes
// one pixel apart, down to the right and up to the right.
void DrawCheckMark(TCanvas* canvas, int x, int y, TColor color)
{
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(1);
    for (int dy = 0; dy < 3; ++dy) {
        // For the checked box at (33, 1) the first stroke goes from (36, 6) down to (38, 8) and up
        // to (43, 3).
        canvas->MoveTo(x + 3, y + 5 + dy);
        canvas->LineTo(x + 5, y + 7 + dy);
        canvas->LineTo(x + 10, y + 2 + dy);
    }
}

}  // namespace

TXTreeView::TXTreeView(TComponent* AOwner, TWinControl* AParent)
    : TCustomTreeView(AOwner, nullptr), checkBitmap_(std::make_unique<TBitmap>()),
      stateImages_(std::make_unique<TImageList>(nullptr))
{
    stateImages_->SetWidth(Picture);
    stateImages_->SetHeight(Picture);
    // Runs before OnChange is hooked up, and fills the image list through its own call of
    // CheckBitmapChanged.
    LoadDefaultBitmap();
    checkBitmap_->OnChange = [this] { CheckBitmapChanged(); };
    SetStateImages(stateImages_.get());
    threeState_ = false;
    checkBoxes_ = true;
    SetParentColor(false);
    SetTabStop(true);
    if (AParent)
        SetParent(AParent);
}

TXTreeView::~TXTreeView()
{
    BeginDestroy();
    // The tree is handed a plain pointer to the list, so it must let go before the list is freed.
    SetStateImages(nullptr);
    checkBitmap_->OnChange = nullptr;
    checkBitmap_.reset();
    stateImages_.reset();
}

void TXTreeView::LoadDefaultBitmap()
{
    // The four pictures, drawn here: empty, box, box with a black check,
    // box with a grey check.
    loading_ = true;
    // While loading_ is set, the change events of the drawing steps below are ignored; the list is
    // rebuilt once at the end instead of from half-drawn strips.
    checkBitmap_->SetPixelFormat(pf32bit);
    checkBitmap_->SetSize(4 * Picture, Picture);
    TCanvas* canvas = checkBitmap_->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 4 * Picture, Picture));
    // Picture 0 stays blank. Picture i starts at x = 16 * i, and its 13 pixel box sits one pixel
    // in: for i = 2 the box begins at x = 33.
    for (int i = 1; i < 4; ++i) {
        const int x = i * Picture + 1;
        const int y = 1;
        canvas->Pen()->SetColor(clBlack);
        canvas->Brush()->SetColor(clWhite);
        canvas->Rectangle(x, y, x + 13, y + 13);
        if (i == csChecked)
            DrawCheckMark(canvas, x, y, clBlack);
        else if (i == csGrayed)
            DrawCheckMark(canvas, x, y, clGray);
    }
    loading_ = false;
    CheckBitmapChanged();
}

void TXTreeView::CheckBitmapChanged()
{
    if (loading_ || !stateImages_)
        return;
    // Without clearing, the new pictures would be added behind the old ones and the state indexes
    // would still show the old boxes.
    stateImages_->Clear();
    stateImages_->Add(checkBitmap_.get(), nullptr);
    if (checkBoxes_)
        SetStateImages(stateImages_.get());  // shows the new pictures
}

void TXTreeView::SetCheckBitmap(const TBitmap* bitmap)
{
    if (bitmap) {
        // The assignment raises OnChange, which rebuilds the pictures.
        checkBitmap_->Assign(bitmap);
        return;
    }
    LoadDefaultBitmap();
}

void TXTreeView::SetCheckBoxes(bool on)
{
    checkBoxes_ = on;
    SetStateImages(on ? stateImages_.get() : nullptr);
}

TCheckState TXTreeView::CheckState(int index) const
{
    const TTreeNode* node = Items()->Item(index);
    if (!node || node->StateIndex() < csUnchecked || node->StateIndex() > csGrayed)
        return csNone;
    return static_cast<TCheckState>(node->StateIndex());
}

void TXTreeView::SetCheckState(int index, TCheckState state)
{
    TTreeNode* node = Items()->Item(index);
    if (!node || state < csNone || state > csGrayed)
        return;
    // No box is stored as -1, which CheckState reads back as csNone.
    node->SetStateIndex(state == csNone ? -1 : static_cast<int>(state));
}

void TXTreeView::ChangeCheckState(TTreeNode* node)
{
    // A node of another tree is refused because its absolute index would pick an unrelated node
    // here.
    if (!node || node->TreeView() != this)
        return;
    const int index = node->AbsoluteIndex();
    // Stands for grayed, for none, and for checked without threeState_.
    TCheckState next = csUnchecked;
    if (CheckState(index) == csUnchecked)
        next = csChecked;
    else if (CheckState(index) == csChecked && threeState_)
        next = csGrayed;
    SetCheckState(index, next);
}

void TXTreeView::NodeClicked(int X, int Y)
{
    TTreeNode* node = GetNodeAt(X, Y);
    if (!node || !GetHitTestInfoAt(X, Y).Contains(htOnStateIcon))
        return;
    ChangeCheckState(node);
    // The state is read again because ChangeCheckState is virtual and an override may choose
    // another one.
    Fire(OnStateClick, CheckState(node->AbsoluteIndex()));
}
