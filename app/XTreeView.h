// The tree view with a check box in front of every node. The boxes are the
// nodes' state pictures: a node's state index is its check state.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

#include <functional>
#include <memory>

enum TCheckState { csNone = 0, csUnchecked = 1, csChecked = 2, csGrayed = 3 };

using TStateClickEvent = std::function<void(TCheckState CheckState)>;

class TXTreeView : public TCustomTreeView {
public:
    explicit TXTreeView(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TXTreeView() override;

    // True shows the boxes (the state pictures); false hides them and keeps
    // every node's state.
    bool CheckBoxes() const { return checkBoxes_; }
    void SetCheckBoxes(bool on);
    // With ThreeState a click on a checked box makes it grayed.
    bool ThreeState() const { return threeState_; }
    void SetThreeState(bool on) { threeState_ = on; }
    // A strip of 16 x 16 pictures: empty, box, box with a black check mark,
    // box with a grey check mark. Writing copies the bitmap; none restores
    // the default strip. Every change of the bitmap, also one drawn on it,
    // rebuilds the state pictures from the whole strip.
    TBitmap* CheckBitmap() const { return checkBitmap_.get(); }
    void SetCheckBitmap(const TBitmap* bitmap);

    // The state of the node at the absolute index; csNone outside the
    // nodes and for a node without a box.
    TCheckState CheckState(int index) const;
    // Ignored outside the nodes and for a value that is no check state.
    void SetCheckState(int index, TCheckState state);
    // One click on the node's box: unchecked to checked, checked to
    // unchecked (grayed with ThreeState), grayed and none to unchecked.
    virtual void ChangeCheckState(TTreeNode* node);

    // After a click on a node's box, with its new state.
    TStateClickEvent OnStateClick;

protected:
    void NodeClicked(int X, int Y) override;

private:
    void LoadDefaultBitmap();
    void CheckBitmapChanged();

    std::unique_ptr<TBitmap> checkBitmap_;
    std::unique_ptr<TImageList> stateImages_;
    bool checkBoxes_ = true;
    bool threeState_ = false;
    bool loading_ = false;
};
