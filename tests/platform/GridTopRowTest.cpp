// The string grid's top row: set by the program, by the operator's scroll
// bar and by the current cell moving out of the rows shown.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// A data grid as the SPC window has one: a fixed row over 2047 value rows
// of 24 pixels, ten of them shown.
struct DataGrid {
    DataGrid()
    {
        form.SetBounds(0, 0, 400, 400);
        grid.SetBounds(0, 0, 200, 24 * 11);
        grid.SetColCount(3);
        grid.SetRowCount(2048);
        grid.SetDefaultColWidth(40);
        grid.SetDefaultRowHeight(24);
    }
    QTableWidget* Table() const { return static_cast<QTableWidget*>(grid.Widget()); }
    TForm form{nullptr};
    TStringGrid grid{&form, &form};
};

}  // namespace

TEST(GridTopRow, ProgramSetsItWithinTheRowsThatFillTheGrid)
{
    DataGrid g;
    EXPECT_EQ(g.grid.TopRow(), 1);
    EXPECT_EQ(g.grid.VisibleRowCount(), 10);
    struct Case {
        int set, expected;
    };
    for (const Case& c : {Case{30, 30}, Case{0, 1}, Case{-4, 1}, Case{2038, 2038}, Case{2039, 2038}, Case{5000, 2038},
                          Case{1, 1}}) {
        g.grid.SetTopRow(c.set);
        EXPECT_EQ(g.grid.TopRow(), c.expected) << "set " << c.set;
    }
    g.grid.SetTopRow(1500);
    g.grid.SetRowCount(20);  // fewer rows: the last ten fill the grid
    EXPECT_EQ(g.grid.TopRow(), 10);
}

TEST(GridTopRow, TheScreenShowsTheTopRowFirst)
{
    DataGrid g;
    g.grid.SetTopRow(30);  // before the grid is on screen
    g.form.Show();
    QApplication::processEvents();
    EXPECT_EQ(g.Table()->rowAt(0), 30);
    EXPECT_EQ(g.grid.CellRect(1, 30).Top, 0);
    EXPECT_EQ(g.grid.TopRow(), 30);
    g.grid.SetTopRow(1);
    EXPECT_EQ(g.Table()->rowAt(0), 0);  // the fixed row above the first
}

TEST(GridTopRow, OperatorsScrollBarMovesIt)
{
    DataGrid g;
    g.form.Show();
    QApplication::processEvents();
    g.Table()->verticalScrollBar()->setValue(55);
    EXPECT_EQ(g.grid.TopRow(), 55);
    EXPECT_EQ(g.Table()->rowAt(0), 55);
    // A hidden row is not on screen: the bar counts the rows shown.
    g.grid.SetRowHeight(3, 0);
    g.Table()->verticalScrollBar()->setValue(40);
    EXPECT_EQ(g.grid.TopRow(), 41);
    EXPECT_EQ(g.Table()->rowAt(0), 41);
    g.Table()->verticalScrollBar()->setValue(0);
    EXPECT_EQ(g.grid.TopRow(), 1);  // never a fixed row
}

TEST(GridTopRow, CurrentCellMovedOutOfSightScrollsTheGrid)
{
    DataGrid g;
    g.grid.SetRow(100);
    EXPECT_EQ(g.grid.TopRow(), 91);  // row 100 the last one shown
    g.grid.SetRow(95);
    EXPECT_EQ(g.grid.TopRow(), 91);  // still in sight
    g.grid.SetRow(50);
    EXPECT_EQ(g.grid.TopRow(), 50);
    g.grid.SetRow(59);
    WORD down = VK_DOWN;
    g.grid.KeyDown(down, TShiftState());
    EXPECT_EQ(g.grid.Row(), 60);
    EXPECT_EQ(g.grid.TopRow(), 51);
    // A move the grid's handler refuses scrolls nothing.
    g.grid.OnSelectCell = [](TObject*, int, int, bool& can) { can = false; };
    g.grid.SetRow(500);
    EXPECT_EQ(g.grid.TopRow(), 51);
}
