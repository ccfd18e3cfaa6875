// Page controls, tool bars, track bars, up-down arrows, status bars and the
// tree view's pictures and hit test.
#include "support/Operator.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// GoogleTest builds a new fixture for every test, so each one starts with its own empty form.
// Controls declared as locals in a test body are destroyed before this form, so they leave a
// parent that still exists.
class CommonControlsTest : public ::testing::Test {
protected:
    // The form member is built before the constructor body runs, so Show acts on a finished form.
    // Tests that click need their widgets on a shown window.
    CommonControlsTest() { form.Show(); }
    // With a null owner no other component deletes the form; it lives and dies with the fixture.
    TForm form{nullptr};
};

// Makes one bitmap holding the given number of square pictures side by side, all in one colour.
// Strip(3, 48, clRed) is 144 by 48 pixels. The caller owns the result, which is why the tests put
// it in a unique_ptr.
TBitmap* Strip(int pictures, int size, TColor color)
{
    auto* b = new TBitmap;
    b->SetSize(pictures * size, size);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(TRect(0, 0, pictures * size, size));
    return b;
}

}  // namespace

// Only a click on a tab fires OnChange; choosing the page in code moves the active page silently.
// The counter is therefore checked once after the calls from code and once after the click.
TEST_F(CommonControlsTest, PageControlChangesForTheOperatorOnly)
{
    TPageControl pages(&form, &form);
    pages.SetTabPosition(tpRight);
    auto* image = new TTabSheet(&form);
    auto* geometric = new TTabSheet(&form);
    auto* hidden = new TTabSheet(&form);
    image->SetCaption("Image");
    geometric->SetCaption("Geometric");
    image->SetPageControl(&pages);
    // SetParent puts a sheet on the control just as SetPageControl does, so this one takes index 1
    // between the other two.
    geometric->SetParent(&pages);
    hidden->SetPageControl(&pages);
    // Hiding the tab does not remove the page: PageCount still gives 3 and the tab keeps its index
    // 2.
    hidden->SetTabVisible(false);
    int changes = 0;
    pages.OnChange = [&](TObject*) { ++changes; };

    EXPECT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(pages.ActivePage(), image);
    pages.SetActivePage(geometric);
    // Going back to page 0 makes the click on tab 1 further down a real change of page.
    pages.SetActivePageIndex(0);
    EXPECT_EQ(changes, 0);
    auto* tabs = static_cast<QTabWidget*>(pages.Widget());
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::East);
    EXPECT_EQ(tabs->tabText(1), "Geometric");
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_EQ(geometric->PageIndex(), 1);

    // QTabWidget keeps its tabs in a child QTabBar, and tabRect is in that bar's coordinates, so
    // the click must go to the bar and not to the tab widget.
    QTabBar* bar = tabs->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    op::Click(bar, bar->tabRect(1).center());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages.ActivePage(), geometric);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    // With three pages the last index is 2, so 3 is the first one that gives null.
    EXPECT_EQ(pages.Pages(3), nullptr);

    // Deleting the active sheet takes it off the control, and the control then moves to a
    // remaining page. The hidden sheet still counts, which leaves 2.
    delete geometric;
    EXPECT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.ActivePage(), image);
}

TEST_F(CommonControlsTest, ToolButtonsKeepTheDownStateTheProgramGives)
{
    TToolBar bar(&form, &form);
    bar.SetButtonWidth(55);
    bar.SetButtonHeight(54);
    TImageList images(&form);
    images.SetWidth(48);
    images.SetHeight(48);
    std::unique_ptr<TBitmap> strip(Strip(3, 48, clRed));
    // The list splits the 144 pixel strip into pictures of its own width of 48, so the image index
    // 2 set below is the last of three.
    images.Add(strip.get(), nullptr);
    bar.SetImages(&images);
    bar.SetShowHint(true);
    // The style is set before the parent, so the bar already knows a separator from a button when
    // it places the new one.
    auto make = [&](TToolButtonStyle style) {
        auto* b = new TToolButton(&form);
        b->SetStyle(style);
        b->SetParent(&bar);
        return b;
    };
    TToolButton* point = make(tbsButton);
    TToolButton* gap = make(tbsSeparator);
    TToolButton* check = make(tbsCheck);
    TToolButton* coor = make(tbsDropDown);
    point->SetImageIndex(2);
    point->SetHint("Point");
    int clicks = 0;
    point->OnClick = [&](TObject*) { ++clicks; };

    EXPECT_EQ(bar.ButtonCount(), 4);
    EXPECT_EQ(gap->Left(), 55);
    // A separator does not use the button width: it starts at 55 and the next button at 63, so it
    // takes 8 pixels.
    EXPECT_EQ(check->Left(), 63);
    EXPECT_EQ(coor->Width(), 55);
    EXPECT_EQ(point->Height(), 54);
    EXPECT_EQ(point->Widget()->toolTip(), "Point");
    EXPECT_FALSE(static_cast<QToolButton*>(point->Widget())->icon().isNull());

    auto* qtPoint = static_cast<QToolButton*>(point->Widget());
    op::Click(qtPoint);
    EXPECT_EQ(clicks, 1);
    // A click on a plain button fires OnClick but leaves Down alone, and the Qt button must not
    // stay checked either.
    EXPECT_FALSE(point->Down());
    EXPECT_FALSE(qtPoint->isChecked());
    point->SetDown(true);
    // The same click with Down already true must not release the button: only SetDown changes a
    // tbsButton.
    op::Click(qtPoint);
    EXPECT_TRUE(point->Down());
    EXPECT_TRUE(qtPoint->isChecked());
    // A tbsCheck button does change by itself, going down on one click and up on the next.
    op::Click(check->Widget());
    EXPECT_TRUE(check->Down());
    op::Click(check->Widget());
    EXPECT_FALSE(check->Down());

    TPopupMenu coorMenu(&form);
    auto* origin = new TMenuItem(&form);
    coorMenu.Items()->Add(origin);
    coor->SetDropdownMenu(&coorMenu);
    // The Qt button holds the very menu object of the TPopupMenu, so items added to it later show
    // up here too.
    EXPECT_EQ(static_cast<QToolButton*>(coor->Widget())->menu(), coorMenu.Menu());
}

TEST_F(CommonControlsTest, WrapableToolBarStartsANewRowForAButtonThatDoesNotFit)
{
    TToolBar bar(&form, &form);
    bar.SetBounds(0, 0, 120, 120);
    bar.SetButtonWidth(55);
    bar.SetButtonHeight(54);
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < 5; ++i) {
        buttons.push_back(new TToolButton(&form));
        buttons.back()->SetParent(&bar);
    }
    // A hidden button takes no room. Buttons 0, 2 and 3 fill 0 to 165, so button 4 starts at 165.
    buttons[1]->SetVisible(false);
    // Without wrapping the buttons run on past the bar's width.
    EXPECT_EQ(buttons[4]->BoundsRect(), TRect(165, 0, 220, 54));
    bar.SetWrapable(true);
    struct Place {
        int Left, Top;
    };
    // Two buttons of 55 need 110 of the 120 pixels; a third would end at 165, so it starts a row
    // at 54. The second entry only keeps the indexes in step, as the loop leaves out the hidden
    // button 1.
    const Place places[] = {{0, 0}, {0, 0}, {55, 0}, {0, 54}, {55, 54}};
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(buttons[i]->Left(), places[i].Left) << i;
        EXPECT_EQ(buttons[i]->Top(), places[i].Top) << i;
    }
}

TEST_F(CommonControlsTest, TrackBarClampsAndChangesOnEveryChangeOfPosition)
{
    TTrackBar light(&form, &form);
    light.SetOrientation(trVertical);
    light.SetMin(50);
    light.SetMax(254);
    std::vector<int> changes;
    // The handler is set after the range, so moves caused by SetMin and SetMax above are not in
    // the list.
    light.OnChange = [&](TObject*) { changes.push_back(light.Position()); };
    light.SetPosition(254);
    light.SetPosition(254);
    // 999 is held at 254, where the bar already stands, so like the repeated 254 it adds no entry.
    // The 10 that follows is held at 50, which is a change.
    light.SetPosition(999);
    light.SetPosition(10);
    light.SetMin(60);  // moves the position up with it
    auto* slider = static_cast<QSlider*>(light.Widget());
    // One single step takes 60 to 61 and goes through the slider, so this entry shows that the
    // operator's moves reach OnChange as well.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the operator
    EXPECT_EQ(changes, (std::vector<int>{254, 50, 60, 61}));
    EXPECT_EQ(slider->value(), 61);
    EXPECT_EQ(slider->minimum(), 60);
}

// Buttons release each other only when they share both the parent and the group index. The other
// two buttons each differ in one of these and must stay down.
TEST_F(CommonControlsTest, GroupedToolButtonsReleaseEachOtherOnTheOperatorsClick)
{
    TToolBar bar(&form, &form);
    TToolBar otherBar(&form, &form);
    auto make = [&](TToolBar& parent, int group) {
        auto* b = new TToolButton(&form);
        b->SetParent(&parent);
        b->SetGroupIndex(group);
        return b;
    };
    TToolButton* a = make(bar, 1);
    TToolButton* b = make(bar, 1);
    TToolButton* other = make(bar, 2);
    TToolButton* elsewhere = make(otherBar, 1);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    other->SetDown(true);
    elsewhere->SetDown(true);
    a->SetDown(true);  // in code: no click
    op::Click(b->Widget());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(other->Down());      // another group
    EXPECT_TRUE(elsewhere->Down());  // another parent
    op::Click(b->Widget());          // without AllowAllUp it stays down
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    op::Click(b->Widget());
    EXPECT_FALSE(b->Down());
    // All three clicks are reported, even the second, which left the button as it was.
    EXPECT_EQ(clicks, 3);
}

TEST_F(CommonControlsTest, UpDownStepsFromTheAssociatesNumberAndWritesItBack)
{
    TEdit number(&form, &form);
    TUpDown arrows(&form, &form);
    arrows.SetMin(0);
    arrows.SetMax(5);
    arrows.SetAssociate(&number);
    // Linking the edit writes the current position into it at once.
    EXPECT_EQ(number.Text(), "0");
    std::vector<TUDBtnType> clicks;
    arrows.OnClick = [&](TObject*, TUDBtnType button) { clicks.push_back(button); };
    // The new text is not sent to the arrows. The next click reads it from the edit, so it steps
    // from 3 to 4 and not from 0 to 1.
    number.SetText("3");
    auto buttons = arrows.Widget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[0]->click();
    EXPECT_EQ(arrows.Position(), 4);
    EXPECT_EQ(number.Text(), "4");
    buttons[0]->click();
    buttons[0]->click();  // held at Max: no click reported
    EXPECT_EQ(number.Text(), "5");
    buttons[1]->click();
    EXPECT_EQ(arrows.Position(), 4);
    // Four clicks give three entries: up to 4, up to 5, one held at 5, then down to 4.
    EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext, btPrev}));
    // A position set in code is held to the range as well, and the edit gets the held value 0, not
    // -3.
    arrows.SetPosition(-3);
    EXPECT_EQ(number.Text(), "0");
}

TEST_F(CommonControlsTest, StatusBarShowsItsSimpleTextOrItsPanels)
{
    TStatusBar bar(&form, &form);
    bar.SetSimpleText(" Search Home!!");
    // The labels are looked up again on each call because every added panel brings one. Index 0 is
    // the simple text and the panels follow from 1.
    auto labels = [&] { return bar.Widget()->findChildren<QLabel*>(); };
    ASSERT_EQ(labels().size(), 1);
    EXPECT_EQ(labels()[0]->text(), " Search Home!!");
    TStatusPanel* first = bar.Panels()->Add();
    first->SetWidth(120);
    first->SetText("X");
    bar.Panels()->Add()->SetText("Y");
    EXPECT_EQ(bar.Panels()->Count(), 2);
    EXPECT_EQ(bar.Panels()->Items(2), nullptr);
    EXPECT_EQ(labels()[2]->text(), "Y");
    // The second panel starts after the first one's width of 120 and 2 pixels more.
    EXPECT_EQ(labels()[2]->x(), 122);
    EXPECT_FALSE(labels()[0]->isVisibleTo(bar.Widget()));
    bar.SetSimplePanel(true);
    EXPECT_TRUE(labels()[0]->isVisibleTo(bar.Widget()));
    EXPECT_FALSE(labels()[1]->isVisibleTo(bar.Widget()));
}

TEST_F(CommonControlsTest, TreeHitTestTellsTheStateIconTheIconAndTheLabel)
{
    TTreeView tree(&form, &form);
    tree.SetBounds(0, 0, 300, 200);
    TImageList states(&form);
    TImageList icons(&form);
    std::unique_ptr<TBitmap> strip(Strip(4, 16, clBlue));
    states.Add(strip.get(), nullptr);
    icons.Add(strip.get(), nullptr);
    tree.SetStateImages(&states);
    tree.SetImages(&icons);
    TTreeNode* boxed = tree.Items()->Add(nullptr, "[ 1 ] Circle ");
    boxed->SetStateIndex(2);
    TTreeNode* plain = tree.Items()->Add(nullptr, "[ 2 ] Line ");
    tree.FullExpand();

    TCustomTreeView::NodeLayout l;
    ASSERT_TRUE(tree.LayoutOf(boxed, l));
    // Half way down the label is a height that crosses the state picture and the icon too, so one
    // y serves all the cases.
    const int y = (l.Label.Top + l.Label.Bottom) / 2;
    const struct {
        int x;
        THitTest expected;
    } cases[] = {
        {l.State.Left + 1, htOnStateIcon}, {l.Icon.Left + 1, htOnIcon}, {l.Label.Left + 2, htOnLabel},
        {l.Label.Right + 20, htOnRight},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(tree.GetHitTestInfoAt(c.x, y).Contains(c.expected)) << c.x;
    EXPECT_EQ(tree.GetHitTestInfoAt(l.State.Left + 1, -5), THitTests{htAbove});
    // A node without a state picture has its icon first.
    TCustomTreeView::NodeLayout p;
    ASSERT_TRUE(tree.LayoutOf(plain, p));
    // Without a state index no column is kept free: the icon moves to where the other node has its
    // state picture.
    EXPECT_EQ(p.Icon.Left, l.State.Left);
    EXPECT_TRUE(tree.GetHitTestInfoAt(p.Icon.Left + 1, (p.Label.Top + p.Label.Bottom) / 2).Contains(htOnIcon));
    // Below the last node there is no node.
    EXPECT_TRUE(tree.GetHitTestInfoAt(10, 190).Contains(htNowhere));
}

TEST_F(CommonControlsTest, TreeClickRunsTheTreesOwnHandlingThenOnClick)
{
    struct Tree : TTreeView {
        using TTreeView::TTreeView;
        std::vector<std::string>* log = nullptr;
        // Replaces the tree's own handling by a log entry, so the order of the two calls can be
        // read from one list.
        void NodeClicked(int, int) override { log->push_back("tree"); }
    };
    std::vector<std::string> log;
    Tree tree(&form, &form);
    // Must be set before the click, since NodeClicked uses the pointer without a check.
    tree.log = &log;
    tree.SetBounds(0, 0, 200, 100);
    tree.Items()->Add(nullptr, "node");
    tree.OnClick = [&](TObject*) { log.push_back("OnClick"); };
    auto* qt = static_cast<QTreeWidget*>(tree.Widget());
    // visualItemRect is in viewport coordinates, and the viewport is the widget that receives the
    // mouse in a Qt item view.
    op::Click(qt->viewport(), qt->visualItemRect(qt->topLevelItem(0)).center());
    EXPECT_EQ(log, (std::vector<std::string>{"tree", "OnClick"}));
}
