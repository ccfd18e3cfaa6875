#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/ControlWidget.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

using TreeWidget = TControlWidget<QTreeWidget>;

TTreeNode* NodeOf(QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Keeps the Qt tree's own signals from reaching the model while the layer
// changes the tree.
struct Quiet {
    explicit Quiet(int& counter) : c(counter) { ++c; }
    ~Quiet() { --c; }
    int& c;
};

bool Within(const TTreeNode* node, const TTreeNode* ancestor)
{
    for (; node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

}  // namespace

// --- TTreeNode -------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent, const AnsiString& text, void* data)
    : owner_(owner), parent_(parent), text_(text), data_(data)
{
}

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const { return owner_->ChildrenOf(parent_); }

void TTreeNode::SetText(const AnsiString& text)
{
    text_ = text;
    item_->setText(0, QString::fromStdString(text.str()));
}

void TTreeNode::SetStateIndex(int index) { stateIndex_ = index; }

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool selected)
{
    if (selected)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

TTreeNode* TTreeNode::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int TTreeNode::Index() const
{
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

int TTreeNode::AbsoluteIndex() const
{
    int index = 0;
    for (const TTreeNode* n = owner_->GetFirstNode(); n; n = n->GetNext(), ++index)
        if (n == this)
            return index;
    return -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

TTreeNode* TTreeNode::getNextSibling() const
{
    const auto& siblings = Siblings();
    const int i = Index();
    return i + 1 < static_cast<int>(siblings.size()) ? siblings[static_cast<size_t>(i + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const
{
    const int i = Index();
    return i > 0 ? Siblings()[static_cast<size_t>(i - 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    if (!children_.empty())
        return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->getNextSibling())
            return next;
    return nullptr;
}

void TTreeNode::SetExpanded(bool expanded)
{
    expanded_ = expanded;
    Quiet quiet(TreeView()->quiet_);
    item_->setExpanded(expanded);
}

void TTreeNode::Expand(bool recurse)
{
    SetExpanded(true);
    if (recurse)
        for (auto& c : children_)
            c->Expand(true);
}

void TTreeNode::Collapse(bool recurse)
{
    SetExpanded(false);
    if (recurse)
        for (auto& c : children_)
            c->Collapse(true);
}

void TTreeNode::MakeVisible()
{
    for (TTreeNode* p = parent_; p; p = p->parent_)
        p->SetExpanded(true);
    TreeView()->Tree()->scrollToItem(item_);
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren()
{
    while (!children_.empty())
        owner_->Delete(children_.back().get());
}

// --- TTreeNodes ------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : view_(owner) {}

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const
{
    int count = 0;
    for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int index) const
{
    if (index < 0)
        return nullptr;
    TTreeNode* n = GetFirstNode();
    for (int i = 0; n && i < index; ++i)
        n = n->GetNext();
    return n;
}

TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int position, const AnsiString& text, void* data)
{
    auto& list = ChildrenOf(parent);
    position = std::clamp(position, 0, static_cast<int>(list.size()));
    auto* node = new TTreeNode(this, parent, text, data);
    list.insert(list.begin() + position, std::unique_ptr<TTreeNode>(node));

    Quiet quiet(view_->quiet_);
    node->item_ = new QTreeWidgetItem(QStringList(QString::fromStdString(text.str())));
    node->item_->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    if (parent)
        parent->item_->insertChild(position, node->item_);
    else
        view_->Tree()->insertTopLevelItem(position, node->item_);
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text) { return AddObject(sibling, text, nullptr); }

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data)
{
    TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
    return InsertAt(parent, static_cast<int>(ChildrenOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const AnsiString& text)
{
    return InsertAt(sibling ? sibling->Parent() : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text) { return AddChildObject(parent, text, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data)
{
    return InsertAt(parent, static_cast<int>(ChildrenOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const AnsiString& text) { return InsertObject(sibling, text, nullptr); }

TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const AnsiString& text, void* data)
{
    if (!sibling)
        return InsertAt(nullptr, static_cast<int>(roots_.size()), text, data);
    return InsertAt(sibling->Parent(), sibling->Index(), text, data);
}

void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node || node->owner_ != this)
        return;
    const bool selectionLost = view_->selected_ && Within(view_->selected_, node);
    if (selectionLost)
        view_->selected_ = nullptr;
    {
        Quiet quiet(view_->quiet_);
        delete node->item_;  // with the items of the children
        auto& list = ChildrenOf(node->Parent());
        list.erase(list.begin() + node->Index());
        view_->ShowSelection();
    }
    if (selectionLost)
        view_->Fire(view_->OnChange, view_, nullptr);
}

void TTreeNodes::Clear()
{
    const bool selectionLost = view_->selected_ != nullptr;
    view_->selected_ = nullptr;
    {
        Quiet quiet(view_->quiet_);
        view_->Tree()->clear();
        roots_.clear();
    }
    if (selectionLost)
        view_->Fire(view_->OnChange, view_, nullptr);
}

void TTreeNodes::BeginUpdate()
{
    if (updating_++ == 0)
        view_->Tree()->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    if (updating_ > 0 && --updating_ == 0)
        view_->Tree()->setUpdatesEnabled(true);
}

// --- TCustomTreeView -------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new TreeWidget()), items_(std::make_unique<TTreeNodes>(this))
{
    QTreeWidget* tree = Tree();
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (quiet_ == 0)
            ChangeSelection(NodeOf(current));
    });
    QObject::connect(tree, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        if (TTreeNode* n = NodeOf(item); n && quiet_ == 0)
            n->expanded_ = true;
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
        if (TTreeNode* n = NodeOf(item); n && quiet_ == 0)
            n->expanded_ = false;
    });
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    if (AParent)
        SetParent(AParent);
}

TCustomTreeView::~TCustomTreeView()
{
    BeginDestroy();
    selected_ = nullptr;
    Quiet quiet(quiet_);
    items_.reset();
}

QTreeWidget* TCustomTreeView::Tree() const { return static_cast<QTreeWidget*>(Widget()); }

void TCustomTreeView::SetSelected(TTreeNode* node)
{
    if (node && node->TreeView() != this)
        return;
    ChangeSelection(node);
}

void TCustomTreeView::ChangeSelection(TTreeNode* node)
{
    if (node != selected_) {
        bool allow = true;
        Fire(OnChanging, this, node, allow);
        if (allow) {
            selected_ = node;
            Fire(OnChange, this, node);
        }
    }
    Quiet quiet(quiet_);
    ShowSelection();
}

void TCustomTreeView::ShowSelection()
{
    QTreeWidget* tree = Tree();
    if (selected_) {
        tree->setCurrentItem(selected_->item_);
    } else {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    }
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const { return NodeOf(Tree()->itemAt(X, Y)); }

void TCustomTreeView::FullExpand()
{
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        n->SetExpanded(true);
}

void TCustomTreeView::FullCollapse()
{
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        n->SetExpanded(false);
}
