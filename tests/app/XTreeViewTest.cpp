// The check-box tree as the document fills it and the operator clicks its
// boxes.
#include "support/Operator.h"

#include "app/XTreeView.h"
#include "platform/vcl/Forms.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a tree of three nodes on a shown form and checks how its boxes react to mouse clicks, to
// calls from code and to a changed check bitmap. Indices run in display order: 0 is the circle, 1
// its child without a box, 2 the line; 0 and 2 start unchecked. Clicks go through the real
// viewport at positions read from the tree's layout, and two handlers record each reported state
// and the node selected at that moment. The tests compare these records with the states the tree
// then holds.
class XTreeViewTest : public ::testing::Test {
protected:
    XTreeViewTest()
    {
        form.Show();
        tree = new TXTreeView(&form, &form);
        tree->SetBounds(0, 0, 300, 200);
        circle = tree->Items()->Add(nullptr, "[ 1 ] Circle ");
        point = tree->Items()->AddChild(circle, "centre");
        line = tree->Items()->Add(nullptr, "[ 2 ] Line ");
        // The child has a row on screen only while its parent is expanded, and the click helpers
        // need that row's layout.
        tree->FullExpand();
        tree->SetCheckState(0, csUnchecked);
        tree->SetCheckState(2, csUnchecked);
        tree->OnStateClick = [this](TCheckState s) { stateClicks.push_back(s); };
        tree->OnClick = [this](TObject*) { treeClicks.push_back(tree->Selected()); };
    }
    // A click at the middle of the node's state icon or label.
    void ClickBox(TTreeNode* node) { ClickAt(node, true); }
    void ClickLabel(TTreeNode* node) { ClickAt(node, false); }
    void ClickAt(TTreeNode* node, bool box)
    {
        TCustomTreeView::NodeLayout l;
        // A failed ASSERT leaves only this helper, so the test itself runs on without the click.
        ASSERT_TRUE(tree->LayoutOf(node, l));
        const TRect r = box ? l.State : l.Label;
        op::Click(Viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    // The cast is unchecked and relies on the tree being backed by a QTreeWidget. Rows are painted
    // on the viewport and take their mouse input there, so clicks and grabs must address it and
    // not the outer widget.
    QWidget* Viewport() const { return static_cast<QTreeWidget*>(tree->Widget())->viewport(); }
    // The colour shown at the middle of the node's check mark.
    QColor MarkColour(TTreeNode* node)
    {
        TCustomTreeView::NodeLayout l;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function returning a colour.
        EXPECT_TRUE(tree->LayoutOf(node, l));
        const QImage shown = Viewport()->grab().toImage();
        // Offset (6, 9) within the icon is the same pixel the last test reads from the state
        // pictures: white in an empty box, coloured under a mark.
        return shown.pixelColor(l.State.Left + 6, l.State.Top + 9);
    }

    TForm form{nullptr};
    TXTreeView* tree;
    TTreeNode *circle, *point, *line;
    std::vector<TCheckState> stateClicks;
    std::vector<TTreeNode*> treeClicks;
};

}  // namespace

TEST_F(XTreeViewTest, WithThreeStateThreeClicksGoCheckedGrayedUnchecked)
{
    tree->SetThreeState(true);
    for (int i = 0; i < 3; ++i)
        ClickBox(circle);
    // The handler receives the state after the change, so the starting unchecked state is not in
    // the list.
    EXPECT_EQ(stateClicks, (std::vector<TCheckState>{csChecked, csGrayed, csUnchecked}));
    EXPECT_EQ(tree->CheckState(0), csUnchecked);
    EXPECT_EQ(treeClicks.size(), 3u);  // the tree's own click follows every time
}

TEST_F(XTreeViewTest, WithoutThreeStateCheckedAndUncheckedAlternate)
{
    for (int i = 0; i < 3; ++i)
        ClickBox(line);
    EXPECT_EQ(stateClicks, (std::vector<TCheckState>{csChecked, csUnchecked, csChecked}));
    // A node's state index is also its picture number: -1 no box, 1 unchecked, 2 checked.
    EXPECT_EQ(line->StateIndex(), 2);
    EXPECT_EQ(tree->CheckState(0), csUnchecked);
}

TEST_F(XTreeViewTest, AClickOnTheLabelChangesNothingAndCallsNoStateClick)
{
    ClickLabel(circle);
    EXPECT_EQ(tree->CheckState(0), csUnchecked);
    EXPECT_TRUE(stateClicks.empty());
    ASSERT_EQ(treeClicks.size(), 1u);
    EXPECT_EQ(treeClicks[0], circle);
    // A node without a box shows none to click.
    ClickAt(point, true);
    EXPECT_EQ(tree->CheckState(1), csNone);
    EXPECT_TRUE(stateClicks.empty());
}

TEST_F(XTreeViewTest, CheckStateOutsideTheNodesIsNoneAndWritingThereChangesNothing)
{
    const int count = tree->Items()->Count();
    for (int index : {-1, count}) {
        EXPECT_EQ(tree->CheckState(index), csNone) << index;
        // Checked differs from every node's present state, so a write wrongly clamped to the first
        // or last node would show in the loop below.
        tree->SetCheckState(index, csChecked);
    }
    tree->SetCheckState(0, static_cast<TCheckState>(7));  // no check state: ignored
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(tree->Items()->Item(i)->StateIndex(), i == 1 ? -1 : 1) << i;
}

TEST_F(XTreeViewTest, NoneRemovesTheBoxAndGrayedShowsTheGreyMarkWithoutThreeState)
{
    tree->SetCheckState(2, csChecked);
    tree->SetCheckState(0, csGrayed);
    EXPECT_EQ(tree->CheckState(0), csGrayed);
    const QColor grey = MarkColour(circle);
    const QColor black = MarkColour(line);
    EXPECT_EQ(black, QColor(0, 0, 0));
    // The bounds keep out both the black mark (0) and the white background (255); clGray itself
    // has 128 in each channel.
    EXPECT_GT(grey.red(), 64);
    EXPECT_LT(grey.red(), 200);
    EXPECT_EQ(grey.red(), grey.green());
    // A grayed box goes to unchecked on a click.
    ClickBox(circle);
    EXPECT_EQ(tree->CheckState(0), csUnchecked);

    tree->SetCheckState(2, csNone);
    EXPECT_EQ(line->StateIndex(), -1);
    TCustomTreeView::NodeLayout l;
    ASSERT_TRUE(tree->LayoutOf(line, l));
    // Without a state the icon's rectangle has no width, leaving nothing to hit.
    EXPECT_EQ(l.State.Width(), 0);
}

TEST_F(XTreeViewTest, CheckBoxesOffHidesTheBoxesAndOnShowsTheOldStates)
{
    tree->SetCheckState(2, csChecked);
    tree->SetCheckBoxes(false);
    EXPECT_EQ(tree->StateImages(), nullptr);
    // The states live in the nodes and not in the image list, so they can still be read while the
    // list is detached.
    EXPECT_EQ(tree->CheckState(2), csChecked);
    EXPECT_FALSE(tree->GetHitTestInfoAt(5, 5).Contains(htOnStateIcon));
    tree->SetCheckBoxes(true);
    ASSERT_NE(tree->StateImages(), nullptr);
    EXPECT_EQ(tree->CheckState(0), csUnchecked);
    EXPECT_EQ(tree->CheckState(2), csChecked);
    EXPECT_EQ(MarkColour(line), QColor(0, 0, 0));
}

TEST_F(XTreeViewTest, ChangeCheckStateFollowsTheTable)
{
    const struct {
        TCheckState from;
        bool threeState;
        TCheckState to;
    } cases[] = {
        {csUnchecked, false, csChecked}, {csChecked, false, csUnchecked}, {csChecked, true, csGrayed},
        {csGrayed, false, csUnchecked},  {csNone, false, csUnchecked},
    };
    for (const auto& c : cases) {
        tree->SetThreeState(c.threeState);
        tree->SetCheckState(0, c.from);
        tree->ChangeCheckState(circle);
        EXPECT_EQ(tree->CheckState(0), c.to) << c.from << " " << c.threeState;
    }
    // Changing the state from code raises no OnStateClick.
    EXPECT_TRUE(stateClicks.empty());
}

TEST_F(XTreeViewTest, EveryChangeOfTheCheckBitmapRebuildsTheStatePictures)
{
    ASSERT_EQ(tree->StateImages()->Count(), 4);
    TBitmap wide;
    wide.SetSize(96, 16);
    wide.Canvas()->Brush()->SetColor(clRed);
    wide.Canvas()->FillRect(TRect(0, 0, 96, 16));
    tree->SetCheckBitmap(&wide);
    // The strip is cut into pictures 16 pixels wide: 96 / 16 = 6, and 32 / 16 = 2 after the
    // narrowing below.
    EXPECT_EQ(tree->StateImages()->Count(), 6);
    EXPECT_EQ(tree->CheckBitmap()->Width(), 96);
    // Drawing on the bitmap itself counts too.
    tree->CheckBitmap()->SetWidth(32);
    EXPECT_EQ(tree->StateImages()->Count(), 2);
    TBitmap picture;
    tree->StateImages()->GetBitmap(1, &picture);
    // Picture 1 starts at x = 16, so this is strip pixel (24, 8), still inside the 32 columns that
    // are kept.
    EXPECT_EQ(picture.Canvas()->Pixels(8, 8), clRed);
    // None brings the default strip back: empty, box, black and grey marks.
    tree->SetCheckBitmap(nullptr);
    ASSERT_EQ(tree->StateImages()->Count(), 4);
    TBitmap empty, box, checked, grayed;
    tree->StateImages()->GetBitmap(0, &empty);
    tree->StateImages()->GetBitmap(1, &box);
    tree->StateImages()->GetBitmap(2, &checked);
    tree->StateImages()->GetBitmap(3, &grayed);
    EXPECT_EQ(empty.Canvas()->Pixels(1, 1), clWhite);
    EXPECT_EQ(box.Canvas()->Pixels(1, 1), clBlack);
    EXPECT_EQ(box.Canvas()->Pixels(6, 9), clWhite);
    EXPECT_EQ(checked.Canvas()->Pixels(6, 9), clBlack);
    EXPECT_EQ(grayed.Canvas()->Pixels(6, 9), clGray);
}
