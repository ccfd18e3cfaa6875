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
class TCustomTreeView;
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
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeNode;
    TTreeNode* InsertAt(TTreeNode* parent, int position, const AnsiString& text, void* data);
    std::vector<std::unique_ptr<TTreeNode>>& ChildrenOf(TTreeNode* parent) { return parent ? parent->children_ : roots_; }

    TCustomTreeView* view_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    int updating_ = 0;
};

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

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    // A node leaves the tree: the selection does not keep it.
    void NodeRemoving(TTreeNode* node);
    void ChangeSelection(TTreeNode* node);
    void ShowSelection();
    class QTreeWidget* Tree() const;

    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    int quiet_ = 0;  // the Qt tree is being changed by the layer
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};
