// Common controls: the tree view with its nodes.
//
// The nodes are kept here (text, data, image indexes, selection, expansion),
// and the Qt tree only shows them, so what the code reads back never
// depends on a display.
#pragma once

#include "platform/vcl/Controls.h"

#include <memory>
#include <vector>

class QTreeWidgetItem;
class TCustomImageList;
class TCustomTreeView;
class TPopupMenu;
class TTreeNodes;

class TTreeNode {
public:
    ~TTreeNode();

    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& text);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index) { selectedIndex_ = index; }
    // -1: no state image.
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int index);

    // Whether this is the tree view's selected node; true selects it.
    bool Selected() const;
    void SetSelected(bool selected);

    TTreeNode* Parent() const { return parent_; }
    TTreeNodes* Owner() const { return owner_; }
    TCustomTreeView* TreeView() const;
    // The children.
    int Count() const { return static_cast<int>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    TTreeNode* Item(int index) const;
    // Position among its siblings.
    int Index() const;
    // Position in the tree view's Items, counting every node before it from the top.
    int AbsoluteIndex() const;
    int Level() const;

    TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next node from the top (children before siblings); nullptr after the last.
    TTreeNode* GetNext() const;

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    void MakeVisible();
    // Where the node stands on its tree view: its label only, or the whole
    // row; an empty rectangle while it is not shown (a collapsed parent).
    TRect DisplayRect(bool TextOnly) const;

    // Removes the node and its children from the tree; the node is destroyed.
    void Delete();
    void DeleteChildren();

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNode(TTreeNodes* owner, TTreeNode* parent, const AnsiString& text, void* data);
    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

    TTreeNodes* owner_;
    TTreeNode* parent_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    AnsiString text_;
    void* data_ = nullptr;
    int imageIndex_ = 0;
    int selectedIndex_ = 0;
    int stateIndex_ = -1;
    bool expanded_ = false;
    // Where the node last stood among its siblings: checked first, so that
    // walking a long list of nodes does not search it for every node.
    mutable size_t indexHint_ = 0;
    QTreeWidgetItem* item_ = nullptr;  // owned by the Qt tree
};

class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView* owner);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TCustomTreeView* Owner() const { return view_; }
    // Every node of the tree.
    int Count() const;
    // The node at an absolute index (see TTreeNode::AbsoluteIndex); nullptr outside.
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }

    // A new last sibling of the given node (at the top level when nullptr).
    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    // A new first sibling.
    TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
    // A new last child of the given node (at the top level when nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    // A new node just before the given one (the last top-level node when nullptr).
    TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* InsertObject(TTreeNode* sibling, const AnsiString& text, void* data);

    void Delete(TTreeNode* node);
    void Clear();
    // Between BeginUpdate and the matching EndUpdate the control is not
    // repainted and a change of the selected node reaches the control once,
    // at the end; Selected and OnChange follow each change at once.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }

private:
    friend class TTreeNode;
    TTreeNode* InsertAt(TTreeNode* parent, int position, const AnsiString& text, void* data);
    std::vector<std::unique_ptr<TTreeNode>>& ChildrenOf(TTreeNode* parent) { return parent ? parent->children_ : roots_; }

    TCustomTreeView* view_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    int updating_ = 0;
};

// What lies at a point of a tree view.
enum THitTest {
    htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
    htOnStateIcon, htToLeft, htToRight,
};
using THitTests = TSet<THitTest>;

// Node events: the node selected (nullptr for none).
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;

class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TCustomTreeView() override;

    TTreeNodes* Items() const { return items_.get(); }
    TTreeNode* Selected() const { return selected_; }
    // Selects the node (nullptr for none) and fires OnChange when it changes.
    void SetSelected(TTreeNode* node);
    // The node shown at a point of the control, nullptr when none.
    TTreeNode* GetNodeAt(int X, int Y) const;
    void FullExpand();
    void FullCollapse();

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide) { hideSelection_ = hide; }

    // The pictures of the nodes (ImageIndex, SelectedIndex) and of their
    // states (StateIndex), drawn in front of the text: the state picture
    // first, then the node's picture.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    TCustomImageList* StateImages() const { return stateImages_; }
    void SetStateImages(TCustomImageList* images);
    // Which part of the tree lies at a point of the control.
    THitTests GetHitTestInfoAt(int X, int Y) const;
    // A right click selects the node under the mouse (before the popup menu).
    bool RightClickSelect() const { return rightClickSelect_; }
    void SetRightClickSelect(bool on) { rightClickSelect_ = on; }

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A left click: NodeClicked first, then the tree's own handling (the
    // node under the click becomes the selected node), then OnClick.
    void MouseClick(int X, int Y) override;

    // For the layer: where the parts of a node stand on the control.
    struct NodeLayout {
        TRect Indent, State, Icon, Label;
    };
    bool LayoutOf(const TTreeNode* node, NodeLayout& layout) const;
    // For the layer: the node's look changed (state or pictures).
    void NodeLookChanged(const TTreeNode* node);

protected:
    // Runs on every left click with its position on the control, before the
    // tree's own click handling; the check-box tree toggles here.
    virtual void NodeClicked(int X, int Y);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend class TreeDelegate;
    // A node leaves the tree: the selection does not keep it.
    void NodeRemoving(TTreeNode* node);
    void ChangeSelection(TTreeNode* node);
    void ShowSelection();
    class QTreeWidget* Tree() const;

    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    bool rightClickSelect_ = false;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* stateImages_ = nullptr;
    int quiet_ = 0;  // the Qt tree is being changed by the layer
    bool selectionPending_ = false;  // selected_ not yet shown, the items being updated
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

// --- Page control ------------------------------------------------------------------

class TPageControl;

// One page of a page control; its caption is the tab's text.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    // Puts the sheet on the page control as its last page (nullptr takes it off).
    void SetPageControl(TPageControl* pageControl);
    // Its place among the pages, -1 when on none.
    int PageIndex() const;
    // A sheet without its tab stays a page the program can show.
    bool TabVisible() const { return tabVisible_; }
    // Hiding the active page's tab makes the first page with a visible tab
    // the active page, without OnChange.
    void SetTabVisible(bool visible);
    void SetParent(TWinControl* AParent) override;
    // The picture of the tab from the page control's Images; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

protected:
    void ApplyText() override;
    // The hint shows over the sheet and over its tab (while ShowHint is on).
    void ApplyHint() override;
    void ApplyBounds() override;
    void ApplyVisible() override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

// Pages behind tabs. OnChange fires when the operator changes the page,
// not when the program sets ActivePage.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // nullptr outside.
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return active_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition position);
    // The pictures of the tabs (the sheets' ImageIndex); not owned.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    // With MultiLine the tabs (on top) wrap into as many rows as the width
    // needs, so every tab shows; without it they stand in one row.
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool on);
    // Size of every tab in pixels; 0 sizes each tab to its caption (width)
    // or to the font (height).
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int height);
    // Rows of tabs shown (1 without MultiLine, 0 without a shown tab).
    int RowCount() const;
    // The tab of the page in the control's coordinates; empty for a page
    // without a shown tab.
    TRect TabRect(int pageIndex) const;

    TNotifyEvent OnChange;

    // For the layer: the operator chose the page; a page whose tab is
    // hidden cannot be chosen.
    void OperatorChose(int index);

protected:
    // The page control's ShowHint also shows its sheets' hints over their tabs.
    void ApplyHint() override;

private:
    friend class TTabSheet;
    void Insert(TTabSheet* page);
    void Remove(TTabSheet* page);
    void ShowPages();
    void ApplyTabSize();
    class QTabWidget* Tabs() const;

    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    TTabPosition tabPosition_ = tpTop;
    TCustomImageList* images_ = nullptr;
    bool multiLine_ = false;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
    int quiet_ = 0;
};

// --- Tool bar ----------------------------------------------------------------------------

class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A button of a tool bar. A plain button never stays down by itself: the
// program sets Down. A check button toggles Down on a click. A drop-down
// button opens its DropdownMenu from its arrow.
class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    bool Down() const { return down_; }
    // Setting Down in code fires no OnClick.
    void SetDown(bool down);
    // Buttons of one parent with the same GroupIndex above 0 form a group:
    // the operator's click presses the button and releases the others of
    // its group; a click on the pressed one releases it only with
    // AllowAllUp. GroupIndex 0: the button keeps the Down the program gives.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on) { allowAllUp_ = on; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu* menu);
    void SetParent(TWinControl* AParent) override;

    // The operator's click: a check button toggles Down, then OnClick.
    void MouseClick(int X, int Y) override;

    // For the layer: shows the button again (pictures, size, menu).
    void ApplyLook();

protected:
    void ApplyText() override;

private:
    TToolBar* ToolBar() const;
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    int imageIndex_ = -1;
    TPopupMenu* dropdownMenu_ = nullptr;
};

// A row of tool buttons, laid out left to right in the order they were put on it.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TToolBar() override;

    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int height);
    // With Wrapable a button that does not fit the bar's width starts a new row.
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool on);
    // The buttons show their hints with the bar's.
    void SetShowHint(bool show) override;
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;

    void ControlsChanged() override;

private:
    void LayOut();
    TCustomImageList* images_ = nullptr;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool wrapable_ = false;
    bool layingOut_ = false;
};

// --- Track bar, up-down, status bar -------------------------------------------------

enum TTrackBarOrientation { trHorizontal, trVertical };

// A slider. Position stays within Min .. Max; OnChange fires on every
// change of Position, the program's too.
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* AOwner, TWinControl* AParent = nullptr);

    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation orientation);
    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    int Position() const { return position_; }
    void SetPosition(int position);
    // The distance of the tick marks.
    int Frequency() const { return frequency_; }
    void SetFrequency(int frequency);
    // Where the tick marks are drawn: below (or right of) the groove, above, or both.
    TTickMark TickMarks() const { return tickMarks_; }
    void SetTickMarks(TTickMark marks);

    TNotifyEvent OnChange;

private:
    void Show();
    TTrackBarOrientation orientation_ = trHorizontal;
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int frequency_ = 1;
    TTickMark tickMarks_ = tmBottomRight;
    int quiet_ = 0;
};

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

// Up and down arrows. A click moves Position by one within Min .. Max; with
// an Associate control the position is read from its text first (when it
// is a number) and written back to it, as the common control does. Then
// OnClick tells which arrow.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* AOwner, TWinControl* AParent = nullptr);

    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    int Position() const { return position_; }
    // Clamped; the associated control shows the new position.
    void SetPosition(int position);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* control);

    TUDClickEvent OnClick;

    // The operator clicked an arrow: the position steps by one and OnClick
    // fires, unless the position stands at the bound it would cross.
    void ArrowClicked(TUDBtnType button);

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    TWinControl* associate_ = nullptr;
};

class TStatusBar;

class TStatusPanel {
public:
    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& text);
    int Width() const { return width_; }
    void SetWidth(int width);

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
    TStatusBar* bar_;
    AnsiString text_;
    int width_ = 50;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}
    int Count() const { return static_cast<int>(panels_.size()); }
    // nullptr outside.
    TStatusPanel* Items(int index) const;
    TStatusPanel* Add();
    void Delete(int index);
    void Clear();

private:
    TStatusBar* bar_;
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

// The bar at the bottom of a window: one simple text, or panels side by side.
class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TStatusBar() override;

    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool on);
    AnsiString SimpleText() const { return simpleText_; }
    void SetSimpleText(const AnsiString& text);
    TStatusPanels* Panels() const { return panels_.get(); }

    // For the layer: shows the texts again.
    void ShowTexts();

protected:
    void Resized() override { ShowTexts(); }

private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
};
