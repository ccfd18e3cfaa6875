// Menus: shortcuts as the keyboard reaches them, hidden and disabled items,
// modal boxes, top-level items that run when their menu opens, radio
// items, pop-up menus on a right click.
#include "support/Operator.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinApi.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A main window's menu in miniature: the shortcuts that two items share,
// hidden items, a disabled one, plain-letter and Del shortcuts.
class MenuTest : public ::testing::Test {
protected:
    // Two shortcuts are given twice, each first to a hidden item and later to a visible one under
    // "setup". The order in which the menus are added therefore matters to the tests that ask
    // which item wins.
    MenuTest()
    {
        File = Top("File");
        New = Item(File, "New", "Ctrl+N");
        UISetup = Item(File, "UISetup", "Ctrl+Shift+O");
        UISetup->SetVisible(false);
        Exit = Item(File, "Exit", "Esc");
        Edit = Top("Edit");
        SelectView = Item(Edit, "E_SelectView", "R");
        DataDelete = Item(Edit, "P_DataDelete", "Del");
        Image = Top("Image");
        CCDSetup = Item(Image, "P_CCDSetup", "Ctrl+Shift+Alt+F12");
        CCDSetup->SetVisible(false);
        Windows = Top("Windows");
        // W_SPC is disabled and sits in a hidden menu as well, so a test can show the menu and see
        // that the disabled state alone stops it.
        Windows->SetVisible(false);
        SPC = Item(Windows, "W_SPC", "F4");
        SPC->SetEnabled(false);
        Setup = Top("setup");
        Setup->OnClick = [this](TObject*) { ++clicks["setup"]; };
        Item(Setup, "userinterfase", "Ctrl+Shift+O");
        Item(Setup, "CCDSetup1", "Ctrl+Shift+Alt+F12");
        form.SetMenu(&menu);
        NumOfPoint = new TEdit(&form, &form);
        NumOfPoint->SetText("3");
        form.Show();
    }
    // The item is owned by the form, so nothing here deletes it. Top-level items get no handler;
    // only "setup" is given one, in the constructor.
    TMenuItem* Top(const char* name)
    {
        auto* item = new TMenuItem(&form);
        item->SetCaption(name);
        menu.Items()->Add(item);
        return item;
    }
    TMenuItem* Item(TMenuItem* parent, const char* name, const char* shortCut)
    {
        auto* item = new TMenuItem(&form);
        item->SetName(name);
        item->SetCaption(name);
        item->SetShortCut(TextToShortCut(shortCut));
        // The handler keeps its own copy of the name and counts under it, so comparing the whole
        // clicks map also reveals an item that should not have run.
        item->OnClick = [this, n = std::string(name)](TObject*) { ++clicks[n]; };
        parent->Add(item);
        return item;
    }
    // Without a target the key goes to the form itself, which stands for focus outside the edit.
    void Press(int key, Qt::KeyboardModifiers mods, QWidget* to = nullptr, const QString& text = QString())
    {
        op::Key(to ? to : form.Widget(), key, mods, text);
    }

    // Declared before menu, whose initializer takes the form's address.
    TForm form{nullptr};
    TMainMenu menu{&form};
    // Plain pointers: the form owns the items.
    TMenuItem *File, *New, *UISetup, *Exit, *Edit, *SelectView, *DataDelete, *Image, *CCDSetup, *Windows, *SPC, *Setup;
    TEdit* NumOfPoint;
    std::map<std::string, int> clicks;
};

}  // namespace

TEST_F(MenuTest, HiddenItemsShortcutRunsAndTheFirstItemInMenuOrderTakesIt)
{
    Press(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    Press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_N, Qt::ControlModifier);
    // CCDSetup1 and userinterfase have the same shortcuts and are visible, yet are missing here:
    // the hidden items come earlier in the menu and take the keys.
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"P_CCDSetup", 1}, {"UISetup", 1}, {"New", 1}}));
}

TEST_F(MenuTest, DisabledItemsShortcutRunsNothing)
{
    Press(Qt::Key_F4, Qt::NoModifier);
    // The first press met a hidden menu, the second meets a visible one; the item is disabled both
    // times.
    Windows->SetVisible(true);
    Press(Qt::Key_F4, Qt::NoModifier);
    EXPECT_TRUE(clicks.empty());
    // Nor does the shortcut of an item whose menu is disabled.
    Image->SetEnabled(false);
    // The visible CCDSetup1 does not step in either: the first item with the shortcut keeps the
    // key even when it cannot run.
    Press(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuTest, PlainLettersAndDelGoToAFocusedEditNotToTheMenu)
{
    QWidget* edit = NumOfPoint->Widget();
    Press(Qt::Key_R, Qt::NoModifier, edit, "r");
    Press(Qt::Key_Delete, Qt::NoModifier, edit);
    EXPECT_TRUE(clicks.empty());
    // The letter was typed after the 3, and Del at the end of the text had nothing to remove.
    EXPECT_EQ(static_cast<QLineEdit*>(edit)->text(), "3r");
    // Keys the edit does not type still reach the menu; elsewhere R and Del do.
    Press(Qt::Key_Escape, Qt::NoModifier, edit);
    // The same keys sent to the form, not to the edit, run the menu items.
    Press(Qt::Key_R, Qt::NoModifier, nullptr, "r");
    Press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Exit", 1}, {"E_SelectView", 1}, {"P_DataDelete", 1}}));
}

TEST_F(MenuTest, NothingRunsWhileAModalBoxIsOpen)
{
    // The callback runs while the message box is waiting for its answer, so these keys arrive in
    // the modal state. Returning IDOK then closes the box.
    Responder().AnswerWith([this](const TDialogRequest&) {
        Press(Qt::Key_N, Qt::ControlModifier);
        Press(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        return TDialogAnswer{IDOK, {}, 0};
    });
    Application->MessageBox(" Search Home!!", "Dravo", MB_OK);
    EXPECT_TRUE(clicks.empty());
    // The block ends with the box: the same shortcut works again at once.
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(clicks["New"], 1);
}

// A window of the program without a menu of its own (a tool window such as
// the SPC window) reaches the main form's shortcuts, hidden items included,
// but not while a modal box is open.
TEST(Menu, AWindowWithoutAMenuReachesTheMainFormsShortcuts)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    // The fallback tested here looks for the application's main form, so the setup is checked
    // first.
    ASSERT_EQ(Application->MainForm(), main);
    auto* menu = new TMainMenu(main);
    auto* windows = new TMenuItem(main);
    windows->SetCaption("Windows");
    // Hidden on purpose, so the shortcut must be found through an invisible menu, as in a window
    // that has its own menu.
    windows->SetVisible(false);
    menu->Items()->Add(windows);
    auto* spc = new TMenuItem(main);
    spc->SetShortCut(TextToShortCut("F4"));
    int clicks = 0;
    spc->OnClick = [&](TObject*) { ++clicks; };
    windows->Add(spc);
    main->SetMenu(menu);
    main->Show();
    TForm tool(main);
    tool.Show();
    op::Key(tool.Widget(), Qt::Key_F4);
    EXPECT_EQ(clicks, 1);
    Responder().AnswerWith([&](const TDialogRequest&) {
        op::Key(tool.Widget(), Qt::Key_F4);
        return TDialogAnswer{IDOK, {}, 0};
    });
    Application->MessageBox(" Search Home!!", "Dravo", MB_OK);
    // Still the one click from before the box opened.
    EXPECT_EQ(clicks, 1);
    // The stored callback refers to local variables of this test, so it must not outlive them.
    Responder().Reset();
}

TEST_F(MenuTest, OpeningATopLevelMenuRunsItsOnClickEachTime)
{
    QMenuBar* bar = menu.Bar();
    // The hidden Windows menu still has its action in the bar, which puts "setup" at index 4.
    ASSERT_EQ(bar->actions().size(), 5);
    QMenu* setupMenu = Setup->SubMenu();
    ASSERT_NE(setupMenu, nullptr);
    EXPECT_EQ(bar->actions()[4], setupMenu->menuAction());
    EXPECT_FALSE(bar->actions()[3]->isVisible());  // the hidden Windows menu
    for (int i = 0; i < 2; ++i) {
        // popup() returns without waiting, unlike exec(), so the menu can be opened and hidden in
        // a plain loop.
        setupMenu->popup(QPoint(0, 0));
        setupMenu->hide();
    }
    EXPECT_EQ(clicks["setup"], 2);
    // The items show their captions with the shortcut.
    EXPECT_EQ(setupMenu->actions()[1]->text(), "CCDSetup1\tShift+Ctrl+Alt+F12");
}

TEST_F(MenuTest, ChoosingAnItemRunsItUnlessItIsDisabled)
{
    // Triggering the action is what a choice with the mouse does. SPC is tried both that way and
    // through Click, since a direct call does not pass Qt's own check for disabled actions.
    New->Action()->trigger();
    SPC->Action()->trigger();
    SPC->Click();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"New", 1}}));
}

TEST(Menu, RadioItemsUncheckTheOthersOfTheirGroupUnderTheSameParent)
{
    TForm form(nullptr);
    TMainMenu menu(&form);
    auto* language = new TMenuItem(&form);
    auto* other = new TMenuItem(&form);
    menu.Items()->Add(language);
    menu.Items()->Add(other);
    auto make = [&](TMenuItem* parent, int group, bool radio) {
        auto* item = new TMenuItem(&form);
        item->SetRadioItem(radio);
        item->SetGroupIndex(static_cast<BYTE>(group));
        parent->Add(item);
        return item;
    };
    // Beside the first two, each item differs from them in one respect: another group, not a radio
    // item, or another parent. Only an item that matches in all three may be unchecked.
    TMenuItem* chinese = make(language, 1, true);
    TMenuItem* english = make(language, 1, true);
    TMenuItem* otherGroup = make(language, 2, true);
    TMenuItem* plain = make(language, 1, false);
    TMenuItem* elsewhere = make(other, 1, true);
    // These four can be checked together, as no two of them are radio items of one group under one
    // parent.
    for (TMenuItem* i : {chinese, otherGroup, plain, elsewhere})
        i->SetChecked(true);
    // Of the four, only chinese shares radio kind, group and parent with english, so it alone is
    // unchecked.
    english->SetChecked(true);
    EXPECT_FALSE(chinese->Checked());
    EXPECT_TRUE(english->Checked());
    EXPECT_TRUE(otherGroup->Checked());
    EXPECT_TRUE(plain->Checked());
    EXPECT_TRUE(elsewhere->Checked());
    // The Qt action has to follow, or the screen would show two marks.
    EXPECT_FALSE(chinese->Action()->isChecked());
    EXPECT_TRUE(english->Action()->isChecked());
}

TEST(Menu, ItemsOutsideTheListAreNoneAndInsertKeepsTheOrder)
{
    TForm form(nullptr);
    TPopupMenu menu(&form);
    TMenuItem* root = menu.Items();
    auto* a = new TMenuItem(&form);
    auto* b = new TMenuItem(&form);
    auto* c = new TMenuItem(&form);
    root->Add(a);
    root->Add(b);
    // An index past the end appends, so c lands at index 2.
    root->Insert(99, c);
    EXPECT_EQ(root->Items(-1), nullptr);
    EXPECT_EQ(root->Items(3), nullptr);
    EXPECT_EQ(root->Items(2), c);
    // Deleting outside the list is ignored; the count of 2 below comes from the second call alone.
    root->Delete(7);
    root->Delete(0);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Items(0), b);
    // Delete takes the item out of the list without destroying it, so it can still be asked for
    // its parent.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), root);
    EXPECT_EQ(b->GetParentMenu(), &menu);
    // The Qt menu must lose the removed entry too.
    EXPECT_EQ(menu.Menu()->actions().size(), 2);
    // An item taken into another item leaves its old place.
    b->Add(c);
    // Only b is left at the top: adding c to b moved it instead of listing it twice.
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(c->Parent(), b);
}

TEST(ShortCut, TextsAsTheMenuTablesWriteThem)
{
    const struct {
        const char* text;
        TShortCut expected;
    } cases[] = {
        {"Ctrl+Shift+Alt+F12", static_cast<TShortCut>(VK_F12 | scCtrl | scShift | scAlt)},
        {"Ctrl+Alt+S", static_cast<TShortCut>('S' | scCtrl | scAlt)},
        {"ctrl+n", static_cast<TShortCut>('N' | scCtrl)},
        {"Esc", VK_ESCAPE},
        {"R", 'R'},
        {"Del", VK_DELETE},
        {"Ctrl+Del", static_cast<TShortCut>(VK_DELETE | scCtrl)},
        {"F4", static_cast<TShortCut>(VK_F1 + 3)},
        {"", 0},
        {"Ctrl+", 0},
        {"Hyper+X", 0},
        {"F13", 0},
        {"Ctrl+Shift", 0},
    };
    // Texts with no key, an unknown modifier or an unknown key give 0, meaning no shortcut;
    // letters and modifiers are read without regard to case.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToShortCut(c.text), c.expected) << c.text;
        if (c.expected != 0) {
            // The way back compares codes, not texts, because the written form may differ from the
            // table's, as with "ctrl+n".
            EXPECT_EQ(TextToShortCut(ShortCutToText(c.expected)), c.expected) << c.text;
        }
    }
    TShiftState ctrl;
    ctrl << ssCtrl;
    EXPECT_EQ(ShortCut('Z', ctrl), TextToShortCut("Ctrl+Z"));
}

TEST(PopupMenu, RightClickOnTheTreeSelectsTheNodeUnderTheMouseThenOpensTheMenu)
{
    TForm form(nullptr);
    form.Show();
    TTreeView tree(&form, &form);
    tree.SetBounds(0, 0, 200, 200);
    TTreeNode* first = tree.Items()->Add(nullptr, "[ 1 ] Point ");
    TTreeNode* second = tree.Items()->Add(nullptr, "[ 2 ] Line ");
    // Starts on the other node, so a change to the second one can come only from the right click.
    tree.SetSelected(first);
    tree.SetRightClickSelect(true);
    TPopupMenu popup(&form);
    auto* deleteNode = new TMenuItem(&form);
    deleteNode->SetCaption("Delete");
    popup.Items()->Add(deleteNode);
    tree.SetPopupMenu(&popup);
    TTreeNode* selectedAtPopup = nullptr;
    // Read at the moment the menu is about to open, which shows that the selection changed before
    // and not after.
    popup.OnPopup = [&](TObject*) { selectedAtPopup = tree.Selected(); };
    TTreeNode* deleted = nullptr;
    deleteNode->OnClick = [&](TObject*) { deleted = tree.Selected(); };

    auto* qt = static_cast<QTreeWidget*>(tree.Widget());
    // visualItemRect is in viewport coordinates, so the click must go to the viewport and not to
    // the tree widget.
    const QPoint onSecond = qt->visualItemRect(qt->topLevelItem(1)).center();
    op::Click(qt->viewport(), onSecond, Qt::RightButton);
    EXPECT_EQ(selectedAtPopup, second);
    EXPECT_TRUE(popup.Shown());
    EXPECT_EQ(popup.PopupComponent(), &tree);
    deleteNode->Action()->trigger();
    // The handler acts on the selected node, so selecting first is what makes Delete hit the node
    // under the mouse.
    EXPECT_EQ(deleted, second);
    // Closed before the next click, so that click meets the tree and not an open popup.
    popup.Menu()->hide();

    // Without RightClickSelect the selection stays where it was.
    tree.SetSelected(first);
    tree.SetRightClickSelect(false);
    op::Click(qt->viewport(), onSecond, Qt::RightButton);
    // The menu still opens and reports the old selection, although the click was on the second
    // node.
    EXPECT_EQ(selectedAtPopup, first);
    popup.Menu()->hide();
    // With AutoPopup off a right click opens nothing.
    selectedAtPopup = nullptr;
    popup.SetAutoPopup(false);
    op::Click(qt->viewport(), onSecond, Qt::RightButton);
    // Cleared above, so a null here means OnPopup did not run.
    EXPECT_EQ(selectedAtPopup, nullptr);
}

TEST(Menu, AFormThatOwnsItsMenuIsDestroyedWithIt)
{
    // Created with new so that its destruction happens inside the test.
    auto* form = new TForm(nullptr);
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    auto* exit = new TMenuItem(form);
    menu->Items()->Add(file);
    file->Add(exit);
    form->SetMenu(menu);
    form->Show();
    // The bar is now a child of the form's widget while the menu is a component of the form, so
    // two owners are involved and each object must still be destroyed only once.
    EXPECT_EQ(menu->Bar()->parentWidget(), form->Widget());
    // The menu and both items count, although exit is nested in file: ownership is separate from
    // the place in the menu.
    EXPECT_EQ(form->ComponentCount(), 3);
    delete form;  // menu and items go with it
    // Reaching this line is the check; a double deletion would normally crash before it.
    SUCCEED();
}

TEST(Menu, ItemsOfAnItemWithSubMenuImagesShowThosePictures)
{
    TForm form(nullptr);
    TImageList menuImages(&form);
    TImageList fileImages(&form);
    TBitmap strip;
    // Pictures are 16 pixels wide here: this strip adds one, and the 48-pixel strip below adds
    // three, with indices 0 to 2.
    strip.SetSize(16, 16);
    menuImages.Add(&strip, nullptr);
    strip.SetSize(48, 16);
    fileImages.Add(&strip, nullptr);
    TMainMenu menu(&form);
    menu.SetImages(&menuImages);
    auto* file = new TMenuItem(&form);
    auto* edit = new TMenuItem(&form);
    menu.Items()->Add(file);
    menu.Items()->Add(edit);
    auto* before = new TMenuItem(&form);
    before->SetImageIndex(2);
    file->Add(before);
    auto* undo = new TMenuItem(&form);
    undo->SetImageIndex(2);
    edit->Add(undo);
    // Index 2 lies outside the menu's one picture but inside the file pictures.
    EXPECT_TRUE(before->Action()->icon().isNull());
    // Items already in the menu are updated, not only those added later.
    file->SetSubMenuImages(&fileImages);
    EXPECT_FALSE(before->Action()->icon().isNull());
    auto* after = new TMenuItem(&form);
    after->SetImageIndex(1);
    file->Add(after);
    EXPECT_FALSE(after->Action()->icon().isNull());
    // Items of the neighbouring menu keep using the menu's own list, where index 2 does not exist.
    EXPECT_TRUE(undo->Action()->icon().isNull());
    EXPECT_EQ(file->SubMenuImages(), &fileImages);
    EXPECT_EQ(edit->SubMenuImages(), nullptr);
}

TEST(Menu, ItemsShowThePicturesOfTheMenusImages)
{
    TForm form(nullptr);
    TImageList images(&form);
    TBitmap strip;
    // A strip 32 pixels wide holds two pictures, so index 1 is the last valid one and index 2
    // shows nothing.
    strip.SetSize(32, 16);
    images.Add(&strip, nullptr);
    TPopupMenu menu(&form);
    auto* withPicture = new TMenuItem(&form);
    auto* outside = new TMenuItem(&form);
    withPicture->SetImageIndex(1);
    outside->SetImageIndex(2);
    menu.Items()->Add(withPicture);
    menu.Items()->Add(outside);
    EXPECT_TRUE(withPicture->Action()->icon().isNull());
    // Set after the items were added, so the menu has to go back and give them their pictures.
    menu.SetImages(&images);
    EXPECT_FALSE(withPicture->Action()->icon().isNull());
    EXPECT_TRUE(outside->Action()->icon().isNull());
    auto* separator = new TMenuItem(&form);
    // A caption of a single dash makes the item a separator line.
    separator->SetCaption("-");
    menu.Items()->Add(separator);
    EXPECT_TRUE(separator->Action()->isSeparator());
}
