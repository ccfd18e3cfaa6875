// Typing into a string grid's cells, its keys and clicks; page tabs with
// pictures and hints, a hidden active tab; system colours; a form without
// border icons.
#include "support/Operator.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/WinApi.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a 4 x 4 grid without fixed cells on a form, with editing on and the editor always open. No
// test sets the row, and the current row is 1 at the start, which the cell numbers in the tests
// depend on.
class GridEditing : public ::testing::Test {
protected:
    GridEditing()
    {
        form = new TForm(Application);
        grid = new TStringGrid(form, form);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetOptions(TGridOptions{goEditing, goTabs, goAlwaysShowEditor});
    }
    // The form owns the grid, so deleting the form is enough; deleting the grid as well would free
    // it twice.
    ~GridEditing() override { delete form; }
    void Type(const std::string& keys)
    {
        for (char k : keys)
            grid->KeyPress(k);
    }
    TForm* form;
    TStringGrid* grid;
};

}  // namespace

TEST_F(GridEditing, FirstKeyReplacesTheTextLaterKeysAppend)
{
    std::vector<char> seen;
    // The handler gets the key by reference before the grid uses it, and setting it to 0 swallows
    // the key. The 'x' is therefore seen but never typed.
    grid->OnKeyPress = [&](TObject*, char& key) {
        seen.push_back(key);
        if (key == 'x')
            key = 0;
    };
    grid->SetCol(2);
    grid->SetCell(2, 1, "12");
    // The 3 replaces the selected "12", the x is dropped and the 4 is appended, which leaves "34".
    Type("3x4");
    EXPECT_EQ(grid->Cells(2, 1), "34");
    EXPECT_EQ(seen, (std::vector<char>{'3', 'x', '4'}));
    Type("\b");
    EXPECT_EQ(grid->Cells(2, 1), "3");

    // A text the program sets is selected again: Backspace empties it.
    grid->SetCell(2, 1, "567");
    Type("\b");
    EXPECT_EQ(grid->Cells(2, 1), "");
    // Moving to another cell opens it with its text selected.
    grid->SetCell(3, 1, "9");
    grid->SetCol(3);
    Type("8");
    EXPECT_EQ(grid->Cells(3, 1), "8");
    // The Qt table takes row before column, the reverse of Cells(column, row).
    EXPECT_EQ(static_cast<QTableWidget*>(grid->Widget())->item(1, 3)->text().toStdString(), "8");
}

TEST_F(GridEditing, WithoutEditingKeysChangeNoCell)
{
    // Leaving out goEditing must be enough to make typed keys harmless to the cell text.
    grid->SetOptions(TGridOptions{goTabs});
    grid->SetCell(1, 1, "5");
    Type("7");
    EXPECT_EQ(grid->Cells(1, 1), "5");
}

TEST_F(GridEditing, KeyDownFirstThenArrowsAndTabMoveThroughSelection)
{
    std::vector<std::string> events;
    grid->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { events.push_back("down " + std::to_string(key)); };
    grid->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
        events.push_back("select " + std::to_string(c) + "," + std::to_string(r));
        // Refuses column 0 only, so the moves to the left edge and to the start of the next row
        // fail while the others succeed.
        can = c != 0;
    };
    grid->SetCol(1);
    // SetCol may itself ask this handler, so the list is emptied before the keys under test.
    events.clear();
    WORD key = VK_LEFT;
    grid->KeyDown(key, TShiftState());  // refused: stays
    EXPECT_EQ(grid->Col(), 1);
    key = VK_DOWN;
    grid->KeyDown(key, TShiftState());
    EXPECT_EQ(grid->Row(), 2);
    grid->SetCol(3);
    events.clear();
    key = VK_TAB;
    // Tab from (3, 2) asks for (0, 3). The refusal leaves both column and row as they were; the
    // row must not move on alone.
    grid->KeyDown(key, TShiftState());  // past the last column: the next row's first, refused
    key = VK_RETURN;
    grid->KeyDown(key, TShiftState());
    // 9 is VK_TAB and 13 is VK_RETURN. Return reports its key but asks for no new cell.
    EXPECT_EQ(events, (std::vector<std::string>{"down 9", "select 0,3", "down 13"}));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditing, ClickSelectsThenFiresOnClickAlsoWhenRefused)
{
    std::vector<std::string> events;
    grid->OnSelectCell = [&](TObject*, int c, int, bool& can) {
        events.push_back("select " + std::to_string(c));
        can = c >= 2;
    };
    grid->OnClick = [&](TObject*) { events.push_back("click"); };
    grid->ClickCell(2, 1);
    // Column 0 is refused, so the current column stays 2, but the click is still reported.
    grid->ClickCell(0, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"select 2", "click", "select 0", "click"}));
    EXPECT_EQ(grid->Col(), 2);
}

TEST(PageTabs, HiddenActiveTabGivesWayToTheFirstVisibleWithoutOnChange)
{
    TForm form(nullptr);
    TPageControl pages(&form, &form);
    TImageList images(&form);
    images.SetWidth(32);
    images.SetHeight(32);
    TBitmap strip;
    strip.SetSize(64, 32);
    // A strip of 64 x 32 holds two pictures of 32 x 32, so the second tab's image index 1 is the
    // last valid one.
    images.Add(&strip, nullptr);
    pages.SetImages(&images);
    pages.SetTabWidth(32);
    pages.SetTabHeight(32);
    pages.SetShowHint(true);
    TTabSheet* sheets[3];
    // The loop variable is a reference to the pointer, so each new sheet is stored in the array.
    // The form owns the sheets.
    for (TTabSheet*& s : sheets) {
        s = new TTabSheet(&form);
        s->SetPageControl(&pages);
    }
    sheets[1]->SetImageIndex(1);
    sheets[1]->SetHint("Position");
    int changes = 0;
    pages.OnChange = [&](TObject*) { ++changes; };
    auto* tabs = static_cast<QTabWidget*>(pages.Widget());
    EXPECT_EQ(tabs->tabToolTip(1).toStdString(), "Position");
    EXPECT_FALSE(tabs->tabIcon(1).isNull());
    EXPECT_TRUE(tabs->tabIcon(2).isNull());

    pages.SetActivePage(sheets[2]);
    sheets[0]->SetTabVisible(false);
    // The active tab itself is hidden here. With the first tab already gone, the middle one is the
    // only tab left to take over.
    sheets[2]->SetTabVisible(false);
    EXPECT_EQ(pages.ActivePage(), sheets[1]);
    // The operator cannot pick a hidden tab.
    pages.OperatorChose(0);
    EXPECT_EQ(pages.ActivePage(), sheets[1]);
    // OnChange stays silent for a page set by the program, for the move away from a hidden tab and
    // for the refused choice.
    EXPECT_EQ(changes, 0);
}

TEST(SystemColours, ResolveFromTheDesktopPaletteWhenDrawn)
{
    // The expected colour is read from the running desktop's palette, so the test holds under any
    // theme.
    const QColor tip = QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(tip.red(), tip.green(), tip.blue()));
    // A plain colour passes through ColorToRGB unchanged; only system colours are looked up.
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.Canvas()->Brush()->SetColor(clInfoBk);
    bitmap.Canvas()->FillRect(TRect(0, 0, 4, 4));
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), ColorToRGB(clInfoBk));
}

TEST(FormBorderIcons, NoSystemMenuMeansNoCloseBox)
{
    TForm form(nullptr);
    form.SetBorderIcons(TBorderIcons());
    EXPECT_FALSE(form.Widget()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form.Widget()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Setting the icons again must bring the close box back, so the first call may not drop the
    // flag for good.
    form.SetBorderIcons(TBorderIcons{biSystemMenu});
    EXPECT_TRUE(form.Widget()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}
