// A click on a tree view: the derived tree's notification first, then the
// tree selects the node under the click, then OnClick.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each notification is logged with the node under the point and the node selected at that moment.
// The second part shows the order: if the tree selected before it notified, both names would
// already be the same on a click that moves the selection.
class RecordingTree : public TTreeView {
public:
    using TTreeView::TTreeView;
    // Not owned and not checked: it must be set before the first click and outlive the last one,
    // since NodeClicked writes through it.
    std::vector<std::string>* Log = nullptr;

protected:
    void NodeClicked(int X, int Y) override
    {
        // Null when the point lies below the last row, which the log shows as "-".
        TTreeNode* node = GetNodeAt(X, Y);
        Log->push_back("notified " + std::string(node ? node->Text().c_str() : "-") + " selected " +
                       std::string(Selected() ? Selected()->Text().c_str() : "-"));
    }
};

// The events go to the viewport, the child widget in which a Qt item view receives its mouse
// events, so p is in viewport coordinates. sendEvent is synchronous: the log is complete when this
// returns.
void ClickViewport(TCustomTreeView* tree, QPoint p)
{
    QWidget* viewport = static_cast<QTreeWidget*>(tree->Widget())->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

}  // namespace

TEST(TreeClick, TheNotificationComesFirstThenTheNodeUnderTheClickIsSelectedForOnClick)
{
    TForm form(nullptr);
    form.Show();
    std::vector<std::string> log;
    auto* tree = new RecordingTree(&form, &form);
    tree->Log = &log;
    tree->SetBounds(0, 0, 200, 150);
    TTreeNode* first = tree->Items()->Add(nullptr, "first");
    TTreeNode* second = tree->Items()->Add(nullptr, "second");
    // Selecting second beforehand makes the order visible: the notification must still see second,
    // and OnClick must see first.
    tree->SetSelected(second);
    tree->OnClick = [&](TObject*) {
        log.push_back("click " + std::string(tree->Selected() ? tree->Selected()->Text().c_str() : "-"));
    };

    // The layer's own entry, as a test acts for the operator.
    const TRect label = first->DisplayRect(true);
    ASSERT_GT(label.Width(), 0);
    tree->MouseClick(label.Left + 2, (label.Top + label.Bottom) / 2);
    EXPECT_EQ(log, (std::vector<std::string>{"notified first selected second", "click first"}));

    // A click below every node selects nothing new.
    log.clear();
    // Inside the 150 high tree but under its two rows. The selection stays on first, yet the
    // notification and OnClick still come.
    tree->MouseClick(5, 140);
    EXPECT_EQ(log, (std::vector<std::string>{"notified - selected first", "click first"}));

    // Through Qt, where the press has already chosen the node.
    log.clear();
    const TRect row = second->DisplayRect(false);
    // Both nodes are at the top level, so the x of the first label also serves for the second;
    // only the height comes from the second row.
    ClickViewport(tree, QPoint(label.Left + 2, (row.Top + row.Bottom) / 2));
    EXPECT_EQ(tree->Selected(), second);
    // Stops the test before log[1] is read from a shorter log.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "click second");
}

TEST(TreeClick, DisplayRectsOfANodeLieInItsRowAndAHiddenNodeHasNone)
{
    TForm form(nullptr);
    form.Show();
    auto* tree = new TTreeView(&form, &form);
    tree->SetBounds(0, 0, 200, 150);
    TTreeNode* root = tree->Items()->Add(nullptr, "root");
    TTreeNode* child = tree->Items()->AddChild(root, "child");
    TTreeNode* next = tree->Items()->Add(nullptr, "next");

    const TRect rootRow = root->DisplayRect(false);
    const TRect rootText = root->DisplayRect(true);
    const TRect nextRow = next->DisplayRect(false);
    EXPECT_GT(rootRow.Width(), 0);
    EXPECT_GE(rootText.Left, rootRow.Left);
    EXPECT_LE(rootText.Right, rootRow.Right);
    EXPECT_GE(nextRow.Top, rootRow.Bottom);
    EXPECT_EQ(tree->GetNodeAt(rootText.Left + 1, (rootText.Top + rootText.Bottom) / 2), root);
    EXPECT_EQ(child->DisplayRect(false), TRect());  // its parent is collapsed

    root->Expand(false);
    EXPECT_GT(child->DisplayRect(true).Width(), 0);
    // The expanded child takes the row between root and next, so next has to move down; touching
    // edges are allowed.
    EXPECT_GE(next->DisplayRect(false).Top, child->DisplayRect(false).Bottom);
}
