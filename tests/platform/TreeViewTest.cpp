// The tree view as the document fills it and the operator clicks it.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test gets a new form and tree. The node pointers stay null until Fill is called, and
// changes collects what OnChange reports, unless a test puts its own handler in place.
class TreeViewTest : public ::testing::Test {
protected:
    TreeViewTest()
    {
        form = new TForm(Application);
        tree = new TTreeView(form, form);
        tree->SetBounds(0, 0, 200, 300);
        tree->OnChange = [this](TObject*, TTreeNode* node) { changes.push_back(node); };
    }
    // root1 (child a, child b (grandchild)), root2
    void Fill()
    {
        root1 = tree->Items()->Add(nullptr, "[ 1 ] Point ");
        a = tree->Items()->AddChild(root1, "a");
        // Only the address of payload matters here: Data() is later compared with this pointer.
        b = tree->Items()->AddChildObject(root1, "b", &payload);
        grand = tree->Items()->AddChild(b, "grand");
        // Add takes a sibling, not a parent: given root1, it puts root2 at the top level with
        // index 1. AddChild would have put it below root1.
        root2 = tree->Items()->Add(root1, "[ 2 ] Line ");
    }
    TForm* form;
    TTreeView* tree;
    // A null entry stands for a change to no selection, as after the selected node is deleted.
    std::vector<TTreeNode*> changes;
    TTreeNode *root1 = nullptr, *a = nullptr, *b = nullptr, *grand = nullptr, *root2 = nullptr;
    int payload = 7;
};

}  // namespace

TEST_F(TreeViewTest, ItemsCountEveryNodeFromTheTopChildrenFirst)
{
    Fill();
    EXPECT_EQ(tree->Items()->Count(), 5);
    // Depth first: b's child grand has index 3 and so comes before root2 with 4, although root2 is
    // nearer the top.
    const std::vector<TTreeNode*> order{root1, a, b, grand, root2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tree->Items()->Item(i), order[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(order[static_cast<size_t>(i)]->AbsoluteIndex(), i);
    }
    // One past the last index and one below the first both give null instead of failing.
    EXPECT_EQ(tree->Items()->Item(5), nullptr);
    EXPECT_EQ(tree->Items()->Item(-1), nullptr);

    EXPECT_EQ(root1->Count(), 2);
    EXPECT_EQ(root1->Item(1), b);
    EXPECT_EQ(b->Index(), 1);
    // Index counts among siblings only, so root2 has 1 here while its AbsoluteIndex is 4.
    EXPECT_EQ(root2->Index(), 1);
    EXPECT_EQ(grand->Parent(), b);
    // Levels start at 0: root1 is 0, b is 1, grand is 2.
    EXPECT_EQ(grand->Level(), 2);
    EXPECT_EQ(root2->Parent(), nullptr);
    EXPECT_EQ(b->Data(), &payload);
    EXPECT_EQ(b->Text(), "b");
}

TEST_F(TreeViewTest, AddGoesAfterTheLastSiblingAndInsertBefore)
{
    Fill();
    TTreeNode* c = tree->Items()->Add(a, "c");  // a sibling of a: a child of root1
    TTreeNode* first = tree->Items()->Insert(root1, "first");
    EXPECT_EQ(c->Parent(), root1);
    // The children of root1 are now a 0, b 1 and c 2; c goes to the end, not directly behind a.
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(root1->Index(), 1);
    EXPECT_EQ(tree->Items()->GetFirstNode(), first);
    // The screen shows the same order.
    auto* qt = static_cast<QTreeWidget*>(tree->Widget());
    EXPECT_EQ(qt->topLevelItem(0)->text(0), "first");
    // Top-level item 1 is root1, since the inserted node has taken place 0.
    EXPECT_EQ(qt->topLevelItem(1)->child(2)->text(0), "c");
}

TEST_F(TreeViewTest, NewNodeHasDefaultIndexesThatKeepWhatIsSet)
{
    Fill();
    EXPECT_EQ(a->ImageIndex(), 0);
    EXPECT_EQ(a->SelectedIndex(), 0);
    // Unlike the two image indexes, which start at 0, a new node's state index starts at -1.
    EXPECT_EQ(a->StateIndex(), -1);
    a->SetImageIndex(1);
    a->SetSelectedIndex(1);
    a->SetStateIndex(2);
    a->SetText("[ 3 ] Circle ");
    EXPECT_EQ(a->ImageIndex(), 1);
    EXPECT_EQ(a->SelectedIndex(), 1);
    EXPECT_EQ(a->StateIndex(), 2);
    EXPECT_EQ(static_cast<QTreeWidget*>(tree->Widget())->topLevelItem(0)->child(0)->text(0), "[ 3 ] Circle ");
}

TEST_F(TreeViewTest, SelectingANodeFiresOnChangeOnce)
{
    Fill();
    b->SetSelected(true);
    // The node is already selected, so this call must not add a second entry to changes.
    b->SetSelected(true);
    EXPECT_EQ(tree->Selected(), b);
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(changes, std::vector<TTreeNode*>{b});
    tree->SetSelected(root2);
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{b, root2}));
}

TEST_F(TreeViewTest, OnChangingCanRefuseTheSelection)
{
    Fill();
    tree->SetSelected(a);
    // The handler answers through the allow reference and refuses root2 alone. With a selected
    // first, a refusal must leave a in place, not an empty selection.
    tree->OnChanging = [this](TObject*, TTreeNode* node, bool& allow) { allow = node != root2; };
    tree->SetSelected(root2);
    EXPECT_EQ(tree->Selected(), a);
}

TEST_F(TreeViewTest, DeletingANodeTakesItsChildrenAndTheSelection)
{
    Fill();
    grand->SetSelected(true);
    // Drops the entry made by selecting grand, so that the list below holds just what the deletion
    // reports.
    changes.clear();
    // Takes b and grand, leaving 5 - 2 = 3 nodes. The selected node is grand, not b itself, so the
    // selection must also go when an ancestor is deleted, with a single change to null.
    b->Delete();
    EXPECT_EQ(tree->Items()->Count(), 3);
    EXPECT_EQ(root1->Count(), 1);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(changes, std::vector<TTreeNode*>{nullptr});

    root2->SetSelected(true);
    // Deleting a node that is not selected must leave the selection on root2.
    tree->Items()->Delete(a);  // not the selected one
    EXPECT_EQ(tree->Selected(), root2);
    tree->Items()->Clear();
    EXPECT_EQ(tree->Items()->Count(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(static_cast<QTreeWidget*>(tree->Widget())->topLevelItemCount(), 0);
}

TEST_F(TreeViewTest, OperatorClickSelectsTheNodeThenFiresOnClick)
{
    Fill();
    form->Show();
    std::vector<const char*> events;
    tree->OnChange = [&](TObject*, TTreeNode*) { events.push_back("change"); };
    tree->OnClick = [&](TObject*) { events.push_back("click"); };
    auto* qt = static_cast<QTreeWidget*>(tree->Widget());
    // visualItemRect gives viewport coordinates, which both GetNodeAt and the mouse events below
    // use.
    const QPoint p = qt->visualItemRect(qt->topLevelItem(1)).center();
    EXPECT_EQ(tree->GetNodeAt(p.x(), p.y()), root2);

    QMouseEvent press(QEvent::MouseButtonPress, p, qt->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, qt->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(qt->viewport(), &press);
    QApplication::sendEvent(qt->viewport(), &release);
    EXPECT_EQ(tree->Selected(), root2);
    EXPECT_EQ(events, (std::vector<const char*>{"change", "click"}));
}

TEST_F(TreeViewTest, KeyTakenByTheHandlerDoesNotMoveTheSelection)
{
    Fill();
    form->Show();
    root2->SetSelected(true);
    std::vector<WORD> keys;
    tree->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
        // Recorded before the key is set to 0; otherwise the list would hold 0 in place of VK_UP.
        keys.push_back(key);
        EXPECT_TRUE(shift.Empty());
        if (key == VK_UP)
            key = 0;
    };
    auto* qt = static_cast<QTreeWidget*>(tree->Widget());
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // Key events go to the tree widget itself, unlike mouse events, which go to its viewport.
    QApplication::sendEvent(qt, &up);
    EXPECT_EQ(tree->Selected(), root2);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(qt, &home);  // not taken: the tree moves to the first node
    EXPECT_EQ(tree->Selected(), root1);
    EXPECT_EQ(keys, (std::vector<WORD>{VK_UP, VK_HOME}));
}

TEST_F(TreeViewTest, DestroyingTheFormFiresNoEvents)
{
    Fill();
    // With a node selected, the teardown has a selection to lose, the case in which a change could
    // be reported.
    b->SetSelected(true);
    bool fired = false;
    tree->OnChange = [&](TObject*, TTreeNode*) { fired = true; };
    // The fixture has no destructor that deletes the form, so it is not deleted twice. The handler
    // writes to a local that outlives this call.
    delete form;
    EXPECT_FALSE(fired);
}
