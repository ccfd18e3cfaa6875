/*
 * Implements the tree view, page control, tool bar, track bar, up-down and status bar on top of Qt
 * widgets. The objects here hold the state (nodes, pages, positions, texts), and methods such as
 * ShowPages, ShowSelection, ApplyLook and ShowTexts push it into the Qt widget. In the tree, page
 * control and track bar, Qt's signals bring the operator's actions back, and a quiet_ counter
 * raised during a push keeps the layer's own changes from returning as if the operator had made
 * them. State is changed before the event for it is fired, so a handler reads the new value. The
 * push methods of the page control, tool bar and status bar do nothing once destruction has begun.
 */
#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/SysUtils.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QStackedWidget>
#include <QToolTip>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The tree leaves right presses to the layer, which selects only when
// RightClickSelect says so.
class TreeWidget : public TControlWidget<QTreeWidget> {
protected:
    bool PressReachesQt(const QMouseEvent& e) const override { return e.button() != Qt::RightButton; }
};

// The item carries the address of its node as an integer under Qt::UserRole, put there by
// InsertAt. A null item gives nullptr, so the result of itemAt or of a currentItemChanged signal
// can be passed in unchecked.
TTreeNode* NodeOf(QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Keeps the Qt tree's own signals from reaching the model while the layer
// changes the tree.
struct Quiet {
    // A count rather than a flag lets the scopes nest: when an inner one ends the counter goes
    // from 2 to 1, and the signal handlers, which act at 0, still hold back. The destructor lowers
    // it on an exception too.
    explicit Quiet(int& counter) : c(counter) { ++c; }
    ~Quiet() { --c; }
    int& c;
};

// A node counts as within itself; a null node is within nothing. Delete uses this to learn whether
// the selection goes away with a subtree.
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

// Frees the children with the node but not item_. Whoever removes a node has to remove its Qt item
// as well, as Delete and Clear of TTreeNodes do.
TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

// The list that owns this node: the parent's children, or the top-level list when parent_ is null.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const { return owner_->ChildrenOf(parent_); }

// The delegate paints text_, not the item's text. The item still gets the text because the change
// makes Qt measure and draw the row again.
void TTreeNode::SetText(const AnsiString& text)
{
    text_ = text;
    item_->setText(0, QString::fromStdString(text.str()));
}

void TTreeNode::SetStateIndex(int index)
{
    // Every negative index means "no state picture" and is stored as -1, so -5 becomes -1. Layout
    // gives such a node no room for the picture.
    stateIndex_ = index < -1 ? -1 : index;
    TreeView()->NodeLookChanged(this);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

// Deselecting a node that is not the selected one changes nothing; in particular it does not clear
// another node's selection.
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
    // The remembered place is a guess that is checked before use, because inserting or deleting an
    // earlier sibling shifts the list without updating the hints. With hint 3 and a new node put
    // at 0, the check fails, the search finds 4 and stores it for the next call.
    if (indexHint_ < siblings.size() && siblings[indexHint_].get() == this)
        return static_cast<int>(indexHint_);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) {
            indexHint_ = i;
            return static_cast<int>(i);
        }
    return -1;
}

// The place in the walk over the whole tree, collapsed branches included. It counts from the first
// node, so the cost grows with the size of the tree.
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

// Walks the tree from top to bottom whether or not branches are expanded: first child, else the
// next sibling of the node or of its nearest ancestor that has one. For A with children B and C,
// followed by D, the order is A, B, C, D, then nullptr.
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
    // The state is recorded here because the itemExpanded and itemCollapsed handlers, which record
    // it for the operator, ignore signals while Quiet is held.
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

// The ancestors have to be open before the scroll: an item under a collapsed parent has no place
// in the view to scroll to.
void TTreeNode::MakeVisible()
{
    for (TTreeNode* p = parent_; p; p = p->parent_)
        p->SetExpanded(true);
    TreeView()->Tree()->scrollToItem(item_);
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren()
{
    // Taking the last child avoids shifting the others. The list is read again on each pass, since
    // Delete may fire OnChange and a handler may remove children itself.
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

// Counts nodes in the order of GetNext, so each call walks from the start; a loop over the whole
// tree is cheaper with GetNext. An index past the end runs the walk out and gives nullptr.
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
    // Out-of-range positions go to the nearest end: in a list of 3, position 7 becomes 3 and
    // appends. The same clamped position is used for the node list and the Qt item, which keeps
    // both in the same order.
    position = std::clamp(position, 0, static_cast<int>(list.size()));
    auto* node = new TTreeNode(this, parent, text, data);
    node->indexHint_ = static_cast<size_t>(position);
    list.insert(list.begin() + position, std::unique_ptr<TTreeNode>(node));

    Quiet quiet(view_->quiet_);
    node->item_ = new QTreeWidgetItem(QStringList(QString::fromStdString(text.str())));
    // This is the pointer that NodeOf and the delegate's NodeAt read back. It stays good because a
    // node keeps its address while the list around it grows, and Delete and Clear remove the item
    // before they free the node.
    node->item_->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    if (parent)
        parent->item_->insertChild(position, node->item_);
    else
        view_->Tree()->insertTopLevelItem(position, node->item_);
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text) { return AddObject(sibling, text, nullptr); }

// The sibling serves to pick the parent; the new node goes to the end of that parent's list, not
// next to the sibling. A null sibling means the top level.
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

// The new node takes the sibling's place and pushes it one down. Without a sibling the node is
// appended to the top level.
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const AnsiString& text, void* data)
{
    if (!sibling)
        return InsertAt(nullptr, static_cast<int>(roots_.size()), text, data);
    return InsertAt(sibling->Parent(), sibling->Index(), text, data);
}

// Removes a node with its whole subtree. A null node or one of another tree is ignored.
void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node || node->owner_ != this)
        return;
    // Has to be worked out while the nodes exist, since Within follows their parent pointers.
    // Selecting a grandchild and deleting its grandparent counts as losing the selection.
    const bool selectionLost = view_->selected_ && Within(view_->selected_, node);
    if (selectionLost)
        view_->selected_ = nullptr;
    {
        Quiet quiet(view_->quiet_);
        delete node->item_;  // with the items of the children
        auto& list = ChildrenOf(node->Parent());
        // Erasing the owning pointer destroys the node and its children, so node must not be
        // touched after this line.
        list.erase(list.begin() + node->Index());
        // Qt may pick another current item when one disappears; this puts the tree back to the
        // selection the layer holds, or to none.
        view_->ShowSelection();
    }
    // Fired after the inner block, when the node is gone and signals count again, so the handler
    // sees a finished tree and may change it.
    if (selectionLost)
        view_->Fire(view_->OnChange, view_, nullptr);
}

void TTreeNodes::Clear()
{
    const bool selectionLost = view_->selected_ != nullptr;
    view_->selected_ = nullptr;
    {
        Quiet quiet(view_->quiet_);
        // The Qt items go first, because they hold the addresses of the nodes that the next line
        // frees.
        view_->Tree()->clear();
        roots_.clear();
    }
    if (selectionLost)
        view_->Fire(view_->OnChange, view_, nullptr);
}

// Calls nest: the first one stops painting and the matching last EndUpdate starts it again.
// Meanwhile ChangeSelection notes a new selection as pending and leaves Qt's current item alone.
void TTreeNodes::BeginUpdate()
{
    if (updating_++ == 0)
        view_->Tree()->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    // A surplus EndUpdate is ignored, so the count cannot go below zero. With two BeginUpdate
    // calls open, the second EndUpdate does the work.
    if (updating_ > 0 && --updating_ == 0) {
        // The waiting selection is shown before painting is turned on, so the tree is drawn once
        // with the right row marked.
        if (view_->selectionPending_) {
            view_->selectionPending_ = false;
            Quiet quiet(view_->quiet_);
            view_->ShowSelection();
        }
        view_->Tree()->setUpdatesEnabled(true);
    }
}

// --- TCustomTreeView -------------------------------------------------------------------

// Draws a node as the class library's tree does: the state picture, the
// node's picture, then the text; the hit test uses the same places.
class TreeDelegate : public QStyledItemDelegate {
public:
    TreeDelegate(TCustomTreeView* view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const TTreeNode* node = NodeAt(index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        // With text, icon and decoration removed, the style draws the background and the selection
        // and leaves the contents to the code below. Otherwise the text would appear twice, at two
        // different places.
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!node)
            return;
        const TCustomTreeView::NodeLayout l = Layout(*view_, *node, option.rect, option.fontMetrics);
        if (const TCustomImageList* states = view_->StateImages(); states && node->StateIndex() >= 0)
            if (const QImage* picture = states->Picture(node->StateIndex()))
                painter->drawImage(QPoint(l.State.Left, l.State.Top), *picture);
        if (const TCustomImageList* images = view_->Images()) {
            // A selected node shows its SelectedIndex picture, the others their ImageIndex
            // picture. When the list has no picture for that index nothing is drawn, but Layout
            // has still kept the room.
            const int i = node->Selected() ? node->SelectedIndex() : node->ImageIndex();
            if (const QImage* picture = images->Picture(i))
                painter->drawImage(QPoint(l.Icon.Left, l.Icon.Top), *picture);
        }
        // Saved and restored so the pen set here does not carry over to the next row.
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(l.Label.Left, l.Label.Top, l.Label.Width(), l.Label.Height()),
                          Qt::AlignLeft | Qt::AlignVCenter, ToQString(node->Text()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TTreeNode* node = NodeAt(index);
        if (!node)
            return QStyledItemDelegate::sizeHint(option, index);
        // Lays the node out at x 0 to learn where its label ends. Without image lists and with
        // text 40 pixels wide, the label runs from 1 to 45 and the width asked for is 47.
        const TCustomTreeView::NodeLayout l = Layout(*view_, *node, QRect(0, 0, 0, RowHeight(*view_, option.fontMetrics)),
                                                     option.fontMetrics);
        return QSize(l.Label.Right + 2, RowHeight(*view_, option.fontMetrics));
    }

    // The tallest of the text and the two picture lists, plus 2 pixels. A 13 pixel font with state
    // pictures of 16 and node pictures of 18 gives rows of 20.
    static int RowHeight(const TCustomTreeView& view, const QFontMetrics& fm)
    {
        int h = fm.height();
        if (view.StateImages())
            h = std::max(h, view.StateImages()->Height());
        if (view.Images())
            h = std::max(h, view.Images()->Height());
        return h + 2;
    }

    // The parts of a node drawn in the item's rectangle.
    static TCustomTreeView::NodeLayout Layout(const TCustomTreeView& view, const TTreeNode& node, const QRect& r,
                                              const QFontMetrics& fm)
    {
        TCustomTreeView::NodeLayout l;
        // TRect ends one past the last pixel, while QRect's bottom() and right() are the last
        // pixel itself, hence the + 1. The indent runs from the left edge of the tree up to the
        // item.
        l.Indent = TRect(0, r.top(), r.left(), r.bottom() + 1);
        int x = r.left() + 1;
        // Puts a part at x, centred in the row's height, and moves x past it with one pixel
        // between. For an item starting at 20 with two 16 pixel pictures, the state picture takes
        // 21 to 37, the node picture 38 to 54, and the label starts at 55.
        auto place = [&](TRect& part, int w, int h) {
            const int top = r.top() + (r.height() - h) / 2;
            part = TRect(x, top, x + w, top + h);
            x += w + 1;
        };
        // Room for a state picture is kept only for nodes that have a state. Otherwise the part
        // gets zero width, which no X can hit.
        if (const TCustomImageList* states = view.StateImages(); states && node.StateIndex() >= 0)
            place(l.State, states->Width(), states->Height());
        else
            l.State = TRect(x, r.top(), x, r.top());
        // Unlike the state picture, this room is kept for every node once there is an image list,
        // whatever the node's index, so labels of one level line up.
        if (const TCustomImageList* images = view.Images())
            place(l.Icon, images->Width(), images->Height());
        else
            l.Icon = TRect(x, r.top(), x, r.top());
        const int textWidth = fm.horizontalAdvance(ToQString(node.Text())) + 4;
        l.Label = TRect(x, r.top(), x + textWidth, r.bottom() + 1);
        return l;
    }

private:
    // The counterpart of NodeOf for the delegate, which is handed model indexes instead of items.
    static const TTreeNode* NodeAt(const QModelIndex& index)
    {
        return reinterpret_cast<const TTreeNode*>(index.data(Qt::UserRole).value<quintptr>());
    }
    TCustomTreeView* view_;
};

TCustomTreeView::TCustomTreeView(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new TreeWidget()), items_(std::make_unique<TTreeNodes>(this))
{
    QTreeWidget* tree = Tree();
    // The tree is the delegate's parent and deletes it; setItemDelegate itself takes no ownership.
    tree->setItemDelegate(new TreeDelegate(this, tree));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Reached by the operator's mouse and keyboard. Selections made by the program run under Quiet
    // and have already been through ChangeSelection.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (quiet_ == 0)
            CallGuarded([&] { ChangeSelection(NodeOf(current)); });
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
    // Cleared before the nodes are freed, so selected_ does not point at a freed node while the
    // list goes down.
    selected_ = nullptr;
    Quiet quiet(quiet_);
    items_.reset();
}

QTreeWidget* TCustomTreeView::Tree() const { return static_cast<QTreeWidget*>(Widget()); }

// Null clears the selection; a node of another tree is ignored.
void TCustomTreeView::SetSelected(TTreeNode* node)
{
    if (node && node->TreeView() != this)
        return;
    ChangeSelection(node);
}

// The one path for a new selection, from the operator or the program. OnChanging may refuse it
// through allow; otherwise selected_ is set and OnChange follows. Choosing the node already
// selected fires nothing but still brings Qt's marking in line.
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
    if (items_->Updating()) {
        selectionPending_ = true;
        return;
    }
    Quiet quiet(quiet_);
    // Shows selected_ rather than node. After a refusal that is the old node, so the row Qt has
    // already marked for the operator jumps back.
    ShowSelection();
}

// Callers hold Quiet; without it the currentItemChanged signal would lead straight back into
// ChangeSelection.
void TCustomTreeView::ShowSelection()
{
    QTreeWidget* tree = Tree();
    if (selected_) {
        tree->setCurrentItem(selected_->item_);
    } else {
        tree->setCurrentItem(nullptr);
        // Qt keeps the current item and the selected rows apart, so clearing one does not surely
        // clear the other.
        tree->clearSelection();
    }
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const { return NodeOf(Tree()->itemAt(X, Y)); }

void TCustomTreeView::SetImages(TCustomImageList* images)
{
    images_ = images;
    // The list decides the row height and the room before the label, so every node has to be
    // measured again, not just repainted.
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        NodeLookChanged(n);
}

void TCustomTreeView::SetStateImages(TCustomImageList* images)
{
    stateImages_ = images;
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        NodeLookChanged(n);
}

void TCustomTreeView::NodeLookChanged(const TTreeNode* node)
{
    if (!node || !node->item_ || Destroying())
        return;
    // A changed value has Qt measure and draw the item again.
    Quiet quiet(quiet_);
    // The number has no meaning of its own. It goes up by one because Qt ignores setData with an
    // equal value and would then keep the old size of the row. A node without the value starts
    // from 0.
    node->item_->setData(0, Qt::UserRole + 1, node->item_->data(0, Qt::UserRole + 1).toInt() + 1);
    Tree()->viewport()->update();
}

TRect TTreeNode::DisplayRect(bool TextOnly) const
{
    TCustomTreeView* view = TreeView();
    TCustomTreeView::NodeLayout layout;
    // A node without a place on view, such as one under a collapsed parent, gives an empty
    // rectangle.
    if (!view || !view->LayoutOf(this, layout))
        return TRect();
    if (TextOnly)
        return layout.Label;
    const QRect r = view->Tree()->visualItemRect(item_);
    // The whole item, with Qt's last pixel turned into an end: left 20 and width 100 give right()
    // 119 and a Right of 120.
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

// Uses the same Layout as the painting, so hit tests and DisplayRect agree with what is drawn. It
// fails for a null node, a node of another tree and a node without a rectangle, and then leaves
// layout as it was.
bool TCustomTreeView::LayoutOf(const TTreeNode* node, NodeLayout& layout) const
{
    if (!node || node->TreeView() != this)
        return false;
    const QRect r = Tree()->visualItemRect(node->item_);
    if (!r.isValid())
        return false;
    layout = TreeDelegate::Layout(*this, *node, r, Tree()->fontMetrics());
    return true;
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) const
{
    const QWidget* viewport = Tree()->viewport();
    THitTests result;
    if (Y < 0)
        result << htAbove;
    if (Y >= viewport->height())
        result << htBelow;
    if (X < 0)
        result << htToLeft;
    if (X >= viewport->width())
        result << htToRight;
    // Outside the view up to two answers combine: X -3 and Y -1 give htAbove with htToLeft. No
    // node is looked up in that case.
    if (!result.Empty())
        return result;
    const TTreeNode* node = GetNodeAt(X, Y);
    NodeLayout l;
    if (!node || !LayoutOf(node, l))
        return THitTests{htNowhere};
    // X alone is enough, since GetNodeAt has already picked the row. Right is exclusive, and an
    // empty part contains nothing.
    auto inside = [X](const TRect& r) { return X >= r.Left && X < r.Right; };
    if (X < l.Indent.Right) {
        result << htOnIndent;
        // The expand button sits in the last indentation step before the item. With the item at 40
        // and a step of 20, X from 20 to 39 is on the button if the node has children; 0 to 19 is
        // plain indent.
        if (node->HasChildren() && X >= l.Indent.Right - Tree()->indentation())
            result << htOnButton;
    } else if (inside(l.State)) {
        result << htOnStateIcon << htOnItem;
    } else if (inside(l.Icon)) {
        result << htOnIcon << htOnItem;
    } else if (inside(l.Label)) {
        result << htOnLabel << htOnItem;
    } else {
        result << htOnRight;
    }
    return result;
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The selection moves before the inherited handling runs, so that code already finds the node
    // under the mouse selected.
    if (Button == mbRight && rightClickSelect_)
        if (TTreeNode* node = GetNodeAt(X, Y))
            SetSelected(node);
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::MouseClick(int X, int Y)
{
    NodeClicked(X, Y);
    // Looked up again after NodeClicked, which may have changed the tree. Click comes last and
    // sees the new selection.
    if (TTreeNode* node = GetNodeAt(X, Y))
        SetSelected(node);
    Click();
}

// Does nothing here; MouseClick calls it ahead of the selection change.
void TCustomTreeView::NodeClicked(int, int) {}

void TCustomTreeView::FullExpand()
{
    // GetNext also visits the children of collapsed nodes, so one pass reaches every level.
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        n->SetExpanded(true);
}

void TCustomTreeView::FullCollapse()
{
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        n->SetExpanded(false);
}

// --- Page control ------------------------------------------------------------------

namespace {
using SheetWidget = TControlWidget<QWidget>;

// The tab rows of a multi-line page control: the shown pages' tabs from left
// to right, wrapped into as many rows as the width needs (Qt's tab bar keeps
// one row and scrolls). A press on a tab makes its page current, as a press
// on Qt's own tab bar does.
class TabRows : public QWidget {
public:
    // Entries stand for shown pages only, so an entry's place and its Index can differ: with page
    // 1 of three hidden, the second entry has Index 2.
    struct Tab {
        int Index = 0;  // of the page
        QString Text;
        QIcon Icon;
        QString Tip;
    };

    explicit TabRows(QTabWidget* tabs) : QWidget(tabs), tabs_(tabs) { setAutoFillBackground(true); }

    // Stores the tabs without placing them. Until Arrange has run, the rectangles belong to the
    // earlier tabs, which is why the loops below check both list sizes.
    void SetTabs(std::vector<Tab> tabs, int tabWidth, int tabHeight)
    {
        entries_ = std::move(tabs);
        tabWidth_ = tabWidth;
        tabHeight_ = tabHeight;
    }
    // Lays the tabs out for the width and returns the height of the rows.
    int Arrange(int width)
    {
        rects_.clear();
        rows_ = 0;
        const QFontMetrics metrics(font());
        const int height = tabHeight_ > 0 ? tabHeight_ : metrics.height() + 5;
        int x = Margin;
        int y = Margin;
        for (const Tab& tab : entries_) {
            int w = tabWidth_;
            // No fixed width means the tab is measured: text of 30 pixels gives 40, and 59 with an
            // icon and its gap.
            if (w <= 0) {
                w = metrics.horizontalAdvance(tab.Text) + 2 * Padding;
                if (!tab.Icon.isNull())
                    w += IconSize + IconGap;
            }
            // A tab wraps only when its row already holds one, so a tab wider than the control
            // stays where it is instead of leaving an empty row above. At width 100 with tabs of
            // 40, two stand at 2 and 42; the third would end at 122, past 98, and starts row two.
            if (rows_ == 0)
                rows_ = 1;
            else if (x > Margin && x + w > width - Margin) {
                x = Margin;
                y += height;
                ++rows_;
            }
            rects_.emplace_back(x, y, w, height);
            x += w;
        }
        // Without tabs the rows take no height at all. Two rows of 20 take 42, the top margin
        // included.
        return rows_ == 0 ? 0 : y + height;
    }
    int RowCount() const { return rows_; }
    QRect TabRect(int index) const
    {
        for (size_t i = 0; i < entries_.size() && i < rects_.size(); ++i)
            if (entries_[i].Index == index)
                return rects_[i];
        return QRect();
    }
    // Answers the page's index, not the entry's place; -1 between and beside the tabs.
    int TabAt(QPoint p) const
    {
        for (size_t i = 0; i < entries_.size() && i < rects_.size(); ++i)
            if (rects_[i].contains(p))
                return entries_[i].Index;
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette& pal = palette();
        const int current = tabs_->currentIndex();
        for (size_t i = 0; i < entries_.size() && i < rects_.size(); ++i) {
            const Tab& tab = entries_[i];
            // An outline drawn with drawRect reaches one pixel further right and down than the
            // rectangle, so it is made smaller to stay inside the tab.
            QRect r = rects_[i].adjusted(0, 0, -1, -1);
            painter.fillRect(r, tab.Index == current ? pal.base() : pal.button());
            painter.setPen(pal.color(QPalette::Mid));
            painter.drawRect(r);
            QRect content = r.adjusted(Padding, 0, -Padding, 0);
            if (!tab.Icon.isNull()) {
                const QRect icon(content.left(), content.center().y() - IconSize / 2, IconSize, IconSize);
                tab.Icon.paint(&painter, icon);
                content.setLeft(icon.right() + 1 + IconGap);
            }
            painter.setPen(pal.color(QPalette::ButtonText));
            painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, tab.Text);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const int index = e->button() == Qt::LeftButton ? TabAt(e->position().toPoint()) : -1;
        // Qt's currentChanged signal then carries the choice to OperatorChose, just as for Qt's
        // own tab bar. This works because ShowPages keeps Qt's tab numbers equal to the page
        // indexes.
        if (index >= 0)
            tabs_->setCurrentIndex(index);
        update();
    }
    // A new font gives new tab sizes: the tab widget lays the rows out again.
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            QCoreApplication::postEvent(tabs_, new QEvent(QEvent::LayoutRequest));
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            const int index = TabAt(help->pos());
            for (const Tab& tab : entries_)
                if (tab.Index == index && !tab.Tip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), tab.Tip, this);
                    return true;
                }
            // Reached with no tab under the mouse or a tab without a hint; a tip left from another
            // tab is taken away.
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        return QWidget::event(e);
    }

private:
    static constexpr int Margin = 2;
    static constexpr int Padding = 5;
    static constexpr int IconSize = 16;
    static constexpr int IconGap = 3;

    QTabWidget* tabs_;
    std::vector<Tab> entries_;
    std::vector<QRect> rects_;
    int rows_ = 0;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
};

// Qt's tab widget; with tab rows the own tab bar is hidden and the pages
// stand below the rows.
class TabsWidget : public TControlWidget<QTabWidget> {
public:
    TabRows* Rows() const { return rows_; }
    // Asking for the state already in force does nothing. New rows start without tabs, so the
    // caller has to run ShowPages afterwards to fill them.
    void SetRows(bool on)
    {
        if (on == (rows_ != nullptr))
            return;
        if (on) {
            rows_ = new TabRows(this);
            tabBar()->hide();
            rows_->show();
        } else {
            delete rows_;
            rows_ = nullptr;
            tabBar()->show();
        }
        PlaceRows();
    }
    // After every layout of the tab widget: the rows on top, the pages below.
    void PlaceRows()
    {
        if (!rows_)
            return;
        // Arrange needs the width first, because the number of rows and with it the height depend
        // on it.
        const int h = rows_->Arrange(width());
        rows_->setGeometry(0, 0, width(), h);
        rows_->raise();
        rows_->update();
        // The stack is the child in which Qt's tab widget keeps its pages. Only direct children
        // are searched, so a stack placed on one of the pages is not taken by mistake. With size
        // 200 by 150 and rows of 42, the pages get 196 by 104 at (2, 44).
        if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
            stack->setGeometry(Frame, h + Frame, std::max(width() - 2 * Frame, 0), std::max(height() - h - 2 * Frame, 0));
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // Qt's own layout has to run first: it places the pages as if there were no rows, and
        // PlaceRows then corrects that.
        TControlWidget<QTabWidget>::resizeEvent(e);
        PlaceRows();
    }
    void showEvent(QShowEvent* e) override
    {
        TControlWidget<QTabWidget>::showEvent(e);
        PlaceRows();
    }
    bool event(QEvent* e) override
    {
        const bool done = TControlWidget<QTabWidget>::event(e);
        if (e->type() == QEvent::LayoutRequest)
            PlaceRows();
        return done;
    }
    void tabInserted(int) override { PlaceRows(); }
    void tabRemoved(int) override { PlaceRows(); }

private:
    static constexpr int Frame = 2;
    TabRows* rows_ = nullptr;
};

}  // namespace

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner, new SheetWidget()) {}

// Leaves the page control while the sheet's widget is still there, since Remove looks up the tab
// by that widget. If the page control went first, it has set pageControl_ to null.
TTabSheet::~TTabSheet()
{
    BeginDestroy();
    if (pageControl_)
        pageControl_->Remove(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (pageControl == pageControl_)
        return;
    if (pageControl_)
        pageControl_->Remove(this);
    // The inherited SetParent is named directly because the sheet's own would come back to this
    // method. The old page control is left before and the new one joined after the change of
    // parent. The page is appended there as the last one.
    TWinControl::SetParent(pageControl);
    if (pageControl)
        pageControl->Insert(this);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    // A page control as parent makes the sheet one of its pages. With any other parent, or null,
    // the sheet leaves its page control and acts as an ordinary control.
    if (auto* pageControl = dynamic_cast<TPageControl*>(AParent)) {
        SetPageControl(pageControl);
        return;
    }
    if (pageControl_)
        pageControl_->Remove(this);
    TWinControl::SetParent(AParent);
}

int TTabSheet::PageIndex() const
{
    if (!pageControl_)
        return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool visible)
{
    // Set before the search below, so the sheet being hidden is not found as its own replacement.
    // The first page with a visible tab becomes active, without OnChange; when there is none, the
    // active page stays.
    tabVisible_ = visible;
    if (pageControl_ && !visible && pageControl_->active_ == this)
        for (TTabSheet* page : pageControl_->pages_)
            if (page->TabVisible()) {
                pageControl_->active_ = page;
                break;
            }
    if (pageControl_)
        pageControl_->ShowPages();
}

void TTabSheet::SetImageIndex(int index)
{
    imageIndex_ = index;
    if (pageControl_)
        pageControl_->ShowPages();
}

void TTabSheet::ApplyHint()
{
    TWinControl::ApplyHint();
    if (pageControl_)
        pageControl_->ShowPages();
}

void TTabSheet::ApplyText()
{
    // The caption has no place on the sheet itself; it is the text of the tab.
    if (pageControl_)
        pageControl_->ShowPages();
}

void TTabSheet::ApplyBounds()
{
    if (!pageControl_)
        TWinControl::ApplyBounds();  // on a page control the tabs place the page
}

void TTabSheet::ApplyVisible()
{
    // On a page control Qt's tab widget shows the current page and hides the others, so the sheet
    // must not set this itself.
    if (!pageControl_)
        TWinControl::ApplyVisible();
}

TPageControl::TPageControl(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new TabsWidget())
{
    QObject::connect(Tabs(), &QTabWidget::currentChanged, [this](int index) {
        if (quiet_ == 0)
            CallGuarded([&] { OperatorChose(index); });
    });
    SetBounds(0, 0, 289, 193);
    if (AParent)
        SetParent(AParent);
}

TPageControl::~TPageControl()
{
    BeginDestroy();
    Tabs()->blockSignals(true);  // the pages leave the tabs as they are destroyed
    // The sheets may outlive the control; without the link back their destructors do not call
    // Remove on it.
    for (TTabSheet* page : pages_)
        page->pageControl_ = nullptr;
}

QTabWidget* TPageControl::Tabs() const { return static_cast<QTabWidget*>(Widget()); }

TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        return nullptr;
    return pages_[static_cast<size_t>(index)];
}

void TPageControl::Insert(TTabSheet* page)
{
    page->pageControl_ = this;
    pages_.push_back(page);
    // The first page to arrive becomes active, without OnChange.
    if (!active_)
        active_ = page;
    ShowPages();
}

void TPageControl::Remove(TTabSheet* page)
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    pages_.erase(it);
    page->pageControl_ = nullptr;
    {
        // Taking out the current tab makes Qt choose another one, which must not count as the
        // operator's choice. removeTab leaves the page's widget alive.
        Quiet quiet(quiet_);
        const int index = Tabs()->indexOf(page->Widget());
        if (index >= 0)
            Tabs()->removeTab(index);
    }
    if (active_ == page)
        active_ = pages_.empty() ? nullptr : pages_.front();
    if (!Destroying())
        ShowPages();
}

// Brings Qt's tabs in line with pages_ and active_. Safe to repeat, so each setter that affects a
// tab simply calls it.
void TPageControl::ShowPages()
{
    if (Destroying())
        return;
    Quiet quiet(quiet_);
    QTabWidget* tabs = Tabs();
    std::vector<TabRows::Tab> rowTabs;
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet* page = pages_[static_cast<size_t>(i)];
        // Going up from 0 and moving each misplaced page to i leaves every tab number equal to its
        // page index. OperatorChose, TabRect and TabRows depend on that.
        if (tabs->indexOf(page->Widget()) != i) {
            const int at = tabs->indexOf(page->Widget());
            if (at >= 0)
                tabs->removeTab(at);
            tabs->insertTab(i, page->Widget(), QString());
        }
        const QString text = ToQString(page->Caption());
        QIcon icon;
        if (images_)
            if (const QImage* picture = images_->Picture(page->ImageIndex()))
                icon = QIcon(QPixmap::fromImage(*picture));
        // A sheet's hint shows over its tab while the sheet or the page
        // control shows hints.
        const QString tip = page->ShowHint() || ShowHint() ? ToQString(page->Hint()) : QString();
        tabs->setTabText(i, text);
        tabs->setTabIcon(i, icon);
        tabs->setTabToolTip(i, tip);
        // A hidden tab keeps its number in Qt, so hiding page 1 does not renumber page 2.
        tabs->setTabVisible(i, page->TabVisible());
        if (page->TabVisible())
            rowTabs.push_back({i, text, icon, tip});
    }
    // Comes after the loop, because inserting and removing tabs can change Qt's current one.
    if (active_)
        tabs->setCurrentWidget(active_->Widget());
    auto* widget = static_cast<TabsWidget*>(tabs);
    if (TabRows* rows = widget->Rows()) {
        ApplyFont();  // the tab sizes follow the control's font
        rows->SetTabs(std::move(rowTabs), tabWidth_, tabHeight_);
        widget->PlaceRows();
    }
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // A page of another control is ignored. Setting the page from the program fires no OnChange;
    // that is left to OperatorChose.
    if (page && page->pageControl_ != this)
        return;
    active_ = page;
    ShowPages();
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index)
{
    if (TTabSheet* page = Pages(index))
        SetActivePage(page);
}

void TPageControl::SetTabPosition(TTabPosition position)
{
    tabPosition_ = position;
    // Indexed by the value of TTabPosition, so the entries have to stay in the order of that
    // enumeration.
    static constexpr QTabWidget::TabPosition Shapes[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                          QTabWidget::East};
    Tabs()->setTabPosition(Shapes[position]);
    // Rows of tabs stand on top only.
    static_cast<TabsWidget*>(Tabs())->SetRows(multiLine_ && position == tpTop);
    ShowPages();
}

void TPageControl::ApplyHint()
{
    TWinControl::ApplyHint();
    ShowPages();
}

void TPageControl::SetImages(TCustomImageList* images)
{
    images_ = images;
    if (images)
        Tabs()->setIconSize(QSize(images->Width(), images->Height()));
    ShowPages();
}

void TPageControl::SetMultiLine(bool on)
{
    multiLine_ = on;
    static_cast<TabsWidget*>(Tabs())->SetRows(on && tabPosition_ == tpTop);
    ShowPages();
}

void TPageControl::SetTabWidth(int width)
{
    // Zero, also stored for negative values, means the size follows the tab's content.
    tabWidth_ = std::max(width, 0);
    ApplyTabSize();
}

void TPageControl::SetTabHeight(int height)
{
    tabHeight_ = std::max(height, 0);
    ApplyTabSize();
}

void TPageControl::ApplyTabSize()
{
    QString sheet;
    if (tabWidth_ > 0)
        sheet += QString("width: %1px; ").arg(tabWidth_);
    if (tabHeight_ > 0)
        sheet += QString("height: %1px; ").arg(tabHeight_);
    // Sizes Qt's own tab bar; TabRows gets the same numbers through ShowPages. Width 80 and height
    // 20 give "QTabBar::tab { width: 80px; height: 20px; }", and with neither set the style sheet
    // is removed.
    Tabs()->tabBar()->setStyleSheet(sheet.isEmpty() ? QString() : "QTabBar::tab { " + sheet + "}");
    ShowPages();
}

int TPageControl::RowCount() const
{
    if (const TabRows* rows = static_cast<TabsWidget*>(Tabs())->Rows())
        return rows->RowCount();
    // Qt's own bar has a single row, which counts as soon as one tab is visible.
    for (const TTabSheet* page : pages_)
        if (page->TabVisible())
            return 1;
    return 0;
}

TRect TPageControl::TabRect(int pageIndex) const
{
    const TTabSheet* page = Pages(pageIndex);
    if (!page || !page->TabVisible())
        return TRect(0, 0, 0, 0);
    QRect r;
    if (const TabRows* rows = static_cast<TabsWidget*>(Tabs())->Rows()) {
        // Both branches turn the bar's own coordinates into those of the page control by adding
        // the bar's position.
        r = rows->TabRect(pageIndex).translated(rows->pos());
    } else {
        const QTabBar* bar = Tabs()->tabBar();
        r = bar->tabRect(pageIndex).translated(bar->pos());
    }
    if (r.isEmpty())
        return TRect(0, 0, 0, 0);
    return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void TPageControl::OperatorChose(int index)
{
    TTabSheet* page = Pages(index);
    if (page && !page->TabVisible()) {
        ShowPages();  // the tabs show the active page again
        return;
    }
    if (!page || page == active_)
        return;
    // Set before OnChange so the handler reads the new page. Qt already shows it, so nothing has
    // to be pushed back.
    active_ = page;
    Fire(OnChange, this);
}

// --- Tool bar ----------------------------------------------------------------------------

namespace {
using ToolButtonWidget = TControlWidget<QToolButton>;
using ToolBarWidget = TControlWidget<QWidget>;
}

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner, new ToolButtonWidget())
{
    auto* button = static_cast<QToolButton*>(Widget());
    // Checkable so that ApplyLook can show Down as Qt's checked state, for every style of button.
    button->setCheckable(true);
    button->setAutoRaise(true);
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() { BeginDestroy(); }

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* AParent)
{
    TControl::SetParent(AParent);
    // A button takes over the bar's hint setting when it joins. ApplyLook follows because the
    // pictures come from the bar's image list.
    if (TToolBar* bar = ToolBar())
        SetShowHint(bar->ShowHint());
    ApplyLook();
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    style_ = style;
    // The width is set before the parent is told, since LayOut uses a separator's own width.
    if (style == tbsSeparator || style == tbsDivider)
        SetWidth(8);
    ApplyLook();
    if (Parent())
        Parent()->ControlsChanged();
}

void TToolButton::SetDown(bool down)
{
    down_ = down;
    ApplyLook();
}

void TToolButton::SetImageIndex(int index)
{
    imageIndex_ = index;
    ApplyLook();
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu)
{
    dropdownMenu_ = menu;
    ApplyLook();
}

void TToolButton::MouseClick(int, int)
{
    if (style_ == tbsSeparator || style_ == tbsDivider)
        return;
    // A group goes before the check style. Pressing a raised button lowers it and raises the
    // others with the same index under this parent; pressing a lowered one raises it only when
    // allowAllUp_ is set.
    if (groupIndex_ > 0) {
        if (!down_) {
            down_ = true;
            if (TWinControl* parent = Parent())
                for (int i = 0; i < parent->ControlCount(); ++i) {
                    auto* other = dynamic_cast<TToolButton*>(parent->Controls(i));
                    if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_)
                        other->SetDown(false);
                }
        } else if (allowAllUp_) {
            down_ = false;
        }
    } else if (style_ == tbsCheck) {
        down_ = !down_;
    }
    ApplyLook();  // a plain button keeps the Down the program gave it
    // Comes last, so the handler reads the new Down.
    Click();
}

void TToolButton::ApplyText() { ApplyLook(); }

void TToolButton::ApplyLook()
{
    if (Destroying())
        return;
    auto* button = static_cast<QToolButton*>(Widget());
    const QSignalBlocker block(button);
    const bool separator = style_ == tbsSeparator || style_ == tbsDivider;
    button->setChecked(down_ && !separator);
    button->setEnabled(Enabled() && !separator);
    QIcon icon;
    // Without a tool bar, an image list or a picture for the index, the icon stays empty and the
    // button shows its caption instead.
    if (const TToolBar* bar = ToolBar(); bar && bar->Images() && !separator)
        if (const QImage* picture = bar->Images()->Picture(imageIndex_)) {
            icon = QIcon(QPixmap::fromImage(*picture));
            button->setIconSize(picture->size());
        }
    button->setIcon(icon);
    button->setText(separator ? QString() : ToQString(Caption()));
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // Only a drop-down button with a menu gets one. Its arrow part then opens the menu, while the
    // main part still clicks.
    QMenu* menu = style_ == tbsDropDown && dropdownMenu_ ? dropdownMenu_->Menu() : nullptr;
    button->setMenu(menu);
    button->setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

TToolBar::TToolBar(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new ToolBarWidget())
{
    SetBounds(0, 0, 150, 29);
    if (AParent)
        SetParent(AParent);
}

TToolBar::~TToolBar() { BeginDestroy(); }

int TToolBar::ButtonCount() const
{
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i)))
            ++count;
    return count;
}

TToolButton* TToolBar::Buttons(int index) const
{
    // n goes up for tool buttons alone, since the test of b comes first. With a button, an edit
    // and a button on the bar, index 1 is the third control.
    for (int i = 0, n = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && n++ == index)
            return b;
    return nullptr;
}

void TToolBar::SetImages(TCustomImageList* images)
{
    images_ = images;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->ApplyLook();
}

void TToolBar::SetButtonWidth(int width)
{
    buttonWidth_ = std::max(width, 1);
    LayOut();
}

void TToolBar::SetButtonHeight(int height)
{
    buttonHeight_ = std::max(height, 1);
    LayOut();
}

void TToolBar::SetShowHint(bool show)
{
    TWinControl::SetShowHint(show);
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->SetShowHint(show);
}

void TToolBar::ControlsChanged() { LayOut(); }

void TToolBar::SetWrapable(bool on)
{
    wrapable_ = on;
    LayOut();
}

void TToolBar::LayOut()
{
    // SetBounds below may make the bar report changed controls, and ControlsChanged calls LayOut;
    // the flag stops that from starting a second pass inside the first.
    if (layingOut_ || Destroying())
        return;
    layingOut_ = true;
    int x = 0;
    int y = 0;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* b = Buttons(i);
        if (!b->Visible())
            continue;
        const bool separator = b->Style() == tbsSeparator || b->Style() == tbsDivider;
        const int w = separator ? b->Width() : buttonWidth_;
        // The first button of a row is placed even when it is too wide. On a bar of 60 with
        // buttons of 23, two stand at 0 and 23; the third would end at 69 and moves to the next
        // row.
        if (wrapable_ && x > 0 && x + w > Width()) {
            x = 0;
            y += buttonHeight_;
        }
        b->SetBounds(x, y, w, buttonHeight_);
        x += w;
    }
    layingOut_ = false;
}

// --- Track bar ---------------------------------------------------------------------------

namespace {
using TrackBarWidget = TControlWidget<QSlider>;
}

TTrackBar::TTrackBar(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new TrackBarWidget())
{
    auto* slider = static_cast<QSlider*>(Widget());
    slider->setTickPosition(QSlider::TicksBelow);
    QObject::connect(slider, &QSlider::valueChanged, [this](int value) {
        if (quiet_ == 0)
            CallGuarded([&] { SetPosition(value); });
    });
    SetOrientation(trHorizontal);
    Show();
    SetBounds(0, 0, 150, 45);
    if (AParent)
        SetParent(AParent);
}

void TTrackBar::SetOrientation(TTrackBarOrientation orientation)
{
    orientation_ = orientation;
    auto* slider = static_cast<QSlider*>(Widget());
    slider->setOrientation(orientation == trVertical ? Qt::Vertical : Qt::Horizontal);
    // A vertical track bar has its minimum at the top.
    slider->setInvertedAppearance(orientation == trVertical);
}

void TTrackBar::SetMin(int min)
{
    min_ = min;
    // Pulls the other limit along so that min_ <= max_, which std::clamp in SetPosition requires.
    // With 0 to 10 and position 5, SetMin(20) gives 20 to 20, and the position moves to 20 with an
    // OnChange.
    max_ = std::max(max_, min_);
    Show();
    SetPosition(position_);
}

void TTrackBar::SetMax(int max)
{
    max_ = max;
    min_ = std::min(min_, max_);
    Show();
    SetPosition(position_);
}

void TTrackBar::SetPosition(int position)
{
    position = std::clamp(position, min_, max_);
    const bool changed = position != position_;
    position_ = position;
    // Runs even without a change, so the slider agrees with position_ before any handler is
    // called. OnChange fires for the program's changes as well as the operator's.
    Show();
    if (changed)
        Fire(OnChange, this);
}

void TTrackBar::SetFrequency(int frequency)
{
    frequency_ = std::max(frequency, 1);
    static_cast<QSlider*>(Widget())->setTickInterval(frequency_);
}

void TTrackBar::SetTickMarks(TTickMark marks)
{
    tickMarks_ = marks;
    static_cast<QSlider*>(Widget())->setTickPosition(marks == tmBoth        ? QSlider::TicksBothSides
                                                     : marks == tmTopLeft ? QSlider::TicksAbove
                                                                          : QSlider::TicksBelow);
}

void TTrackBar::Show()
{
    // A narrower range makes the slider move its value and signal it; that must not reach
    // SetPosition. The range comes before the value because the slider limits each value to the
    // range it has.
    Quiet quiet(quiet_);
    auto* slider = static_cast<QSlider*>(Widget());
    slider->setRange(min_, max_);
    slider->setValue(position_);
}

// --- Up-down -----------------------------------------------------------------------------

namespace {
using UpDownWidget = TControlWidget<QWidget>;

// The two arrows fill the control, the upper one over the lower one.
class ArrowsWidget : public UpDownWidget {
public:
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        UpDownWidget::resizeEvent(e);
        // The arrows are made after the widget, so a resize may find them still null.
        if (Up && Down) {
            Up->setGeometry(0, 0, width(), height() / 2);
            // The lower arrow gets the odd pixel: a height of 25 splits into 12 and 13.
            Down->setGeometry(0, height() / 2, width(), height() - height() / 2);
        }
    }
};
}  // namespace

TUpDown::TUpDown(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new ArrowsWidget())
{
    auto* arrows = static_cast<ArrowsWidget*>(Widget());
    arrows->Up = new QToolButton(arrows);
    arrows->Up->setArrowType(Qt::UpArrow);
    arrows->Down = new QToolButton(arrows);
    arrows->Down->setArrowType(Qt::DownArrow);
    QObject::connect(arrows->Up, &QToolButton::clicked, [this] { CallGuarded([this] { ArrowClicked(btNext); }); });
    QObject::connect(arrows->Down, &QToolButton::clicked, [this] { CallGuarded([this] { ArrowClicked(btPrev); }); });
    SetBounds(0, 0, 17, 25);
    if (AParent)
        SetParent(AParent);
}

void TUpDown::SetMin(int min)
{
    min_ = min;
    SetPosition(position_);
}

void TUpDown::SetMax(int max)
{
    max_ = max;
    SetPosition(position_);
}

void TUpDown::SetPosition(int position)
{
    // Min may be larger than Max, so the limits are put in order for std::clamp. With Min 10 and
    // Max 0, position 15 becomes 10. The associate's text is rewritten even when the position
    // stays.
    const int lo = std::min(min_, max_);
    const int hi = std::max(min_, max_);
    position_ = std::clamp(position, lo, hi);
    if (associate_)
        associate_->SetText(IntToStr(position_));
}

void TUpDown::SetAssociate(TWinControl* control)
{
    // The control cannot be its own associate. A new associate shows the position at once,
    // replacing its text.
    associate_ = control == this ? nullptr : control;
    if (associate_)
        associate_->SetText(IntToStr(position_));
}

void TUpDown::ArrowClicked(TUDBtnType button)
{
    if (!Enabled())
        return;
    int position = position_;
    // The step starts from what the operator typed: with text 7 and position 3, the up arrow gives
    // 8. Text that is not a number falls back to the position.
    if (associate_)
        position = StrToIntDef(associate_->Text().Trim(), position_);
    const int before = position_;
    SetPosition(button == btNext ? position + 1 : position - 1);
    // An arrow that cannot move the position within Min..Max reports nothing.
    if (position_ == before)
        return;
    if (OnClick && EventsAllowed())
        OnClick(this, button);
}

// --- Status bar ---------------------------------------------------------------------------

namespace {

class StatusBarWidget : public TControlWidget<QWidget> {
public:
    QLabel* Simple = nullptr;
    std::vector<QLabel*> Panels;
};

}  // namespace

void TStatusPanel::SetText(const AnsiString& text)
{
    text_ = text;
    bar_->ShowTexts();
}

void TStatusPanel::SetWidth(int width)
{
    width_ = std::max(width, 0);
    bar_->ShowTexts();
}

TStatusPanel* TStatusPanels::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return panels_[static_cast<size_t>(index)].get();
}

// The pointer stays good while other panels are added or removed, because the list holds pointers,
// not panels. Delete of this panel or Clear ends it.
TStatusPanel* TStatusPanels::Add()
{
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(bar_)));
    bar_->ShowTexts();
    return panels_.back().get();
}

void TStatusPanels::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    panels_.erase(panels_.begin() + index);
    bar_->ShowTexts();
}

void TStatusPanels::Clear()
{
    panels_.clear();
    bar_->ShowTexts();
}

TStatusBar::TStatusBar(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new StatusBarWidget()), panels_(std::make_unique<TStatusPanels>(this))
{
    auto* bar = static_cast<StatusBarWidget*>(Widget());
    // Made before the calls that set alignment and size, since ShowTexts uses this label without a
    // check.
    bar->Simple = new QLabel(bar);
    SetAlign(alBottom);
    SetBounds(0, 0, 200, 19);
    if (AParent)
        SetParent(AParent);
}

TStatusBar::~TStatusBar() { BeginDestroy(); }

void TStatusBar::SetSimplePanel(bool on)
{
    simplePanel_ = on;
    ShowTexts();
}

void TStatusBar::SetSimpleText(const AnsiString& text)
{
    simpleText_ = text;
    ShowTexts();
}

void TStatusBar::ShowTexts()
{
    if (Destroying())
        return;
    auto* bar = static_cast<StatusBarWidget*>(Widget());
    // With no panels the simple text shows too, as the common control does.
    const bool simple = simplePanel_ || panels_->Count() == 0;
    bar->Simple->setText(ToQString(simpleText_));
    bar->Simple->setGeometry(2, 0, std::max(Width() - 4, 0), Height());
    bar->Simple->setVisible(simple);
    // Labels are matched to panels by position alone and used again, so it is enough to drop or
    // add at the end; the loop below gives each one the text and place of its panel.
    while (static_cast<int>(bar->Panels.size()) > panels_->Count()) {
        delete bar->Panels.back();
        bar->Panels.pop_back();
    }
    while (static_cast<int>(bar->Panels.size()) < panels_->Count())
        bar->Panels.push_back(new QLabel(bar));
    int x = 0;
    for (int i = 0; i < panels_->Count(); ++i) {
        QLabel* label = bar->Panels[static_cast<size_t>(i)];
        const TStatusPanel* panel = panels_->Items(i);
        label->setText(ToQString(panel->Text()));
        // The last panel takes the rest of the bar. With widths 50, 60 and 30 on a bar of 200, the
        // third starts at 110 and gets 90. When less than its own width is left, it keeps that
        // width and runs past the edge.
        const int w = i + 1 == panels_->Count() ? std::max(Width() - x, panel->Width()) : panel->Width();
        label->setGeometry(x + 2, 0, std::max(w - 4, 0), Height());
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setVisible(!simple);
        x += panel->Width();
    }
}
