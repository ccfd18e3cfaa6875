// The string grid as the element code fills it and the operator picks cells.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QPointer>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Gives each test a grid of 4 columns and 20 rows without fixed cells, so columns 0 to 3 and rows
// 0 to 19 can all be written and picked.
class StringGridTest : public ::testing::Test {
protected:
    StringGridTest()
    {
        // The form is handed to Application and the grid to the form as owner, so the fixture
        // deletes neither. That leaves a test free to delete the grid itself.
        form = new TForm(Application);
        grid = new TStringGrid(form, form);
        grid->SetColCount(4);
        grid->SetRowCount(20);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
    }
    // The cast is unchecked and relies on the grid's widget being a QTableWidget. Mind the order
    // of arguments: the grid takes column then row, the Qt table row then column, so Cells(3, 19)
    // is item(19, 3).
    QTableWidget* Table() const { return static_cast<QTableWidget*>(grid->Widget()); }
    TForm* form;
    TStringGrid* grid;
};

}  // namespace

TEST_F(StringGridTest, CellsKeepTheirTextAndTheScreenShowsIt)
{
    grid->SetCell(0, 0, "Content");
    grid->SetCell(3, 19, "0.012");
    EXPECT_EQ(grid->Cells(0, 0), "Content");
    EXPECT_EQ(grid->Cells(3, 19), "0.012");
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(Table()->item(19, 3)->text(), "0.012");
    grid->SetCell(3, 19, "");
    EXPECT_EQ(Table()->item(19, 3)->text(), "");
}

TEST_F(StringGridTest, CellsOutsideTheGridAreEmptyAndCannotBeSet)
{
    // The first index past each count and the first below zero, for columns and rows alike.
    const std::vector<std::pair<int, int>> outside{{4, 0}, {0, 20}, {-1, 0}, {0, -1}};
    for (const auto& [c, r] : outside) {
        grid->SetCell(c, r, "x");
        EXPECT_EQ(grid->Cells(c, r), "") << c << "," << r;
    }
}

TEST_F(StringGridTest, FewerRowsDropTheCellsBeyond)
{
    grid->SetCell(1, 5, "kept");
    grid->SetCell(1, 6, "dropped");
    // Six rows keep rows 0 to 5. Growing back to 20 must bring row 6 back empty, so the text has
    // to be discarded on shrinking and not just hidden.
    grid->SetRowCount(6);
    grid->SetRowCount(20);
    EXPECT_EQ(grid->Cells(1, 5), "kept");
    EXPECT_EQ(grid->Cells(1, 6), "");
}

struct HeightCase {
    int Height;
    bool Hidden;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it the struct would be shown as raw bytes.
static void PrintTo(const HeightCase& c, std::ostream* os) { *os << "Height" << c.Height; }

class RowHeight : public StringGridTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(RowHeight, ReadsBackAsSetAndHidesTheRowWhenNotPositive)
{
    grid->SetRowHeight(3, GetParam().Height);
    EXPECT_EQ(grid->RowHeights(3), GetParam().Height);
    EXPECT_EQ(Table()->isRowHidden(3), GetParam().Hidden);
    if (!GetParam().Hidden) {
        EXPECT_EQ(Table()->rowHeight(3), GetParam().Height);
    }
    // The same number is used as a column width, since columns follow the same rule: the value
    // reads back as set, even -1, while zero or less hides the column.
    grid->SetColWidth(2, GetParam().Height);
    EXPECT_EQ(grid->ColWidths(2), GetParam().Height);
    EXPECT_EQ(Table()->isColumnHidden(2), GetParam().Hidden);
}

INSTANTIATE_TEST_SUITE_P(Heights, RowHeight,
                         ::testing::Values(HeightCase{24, false}, HeightCase{0, true}, HeightCase{-1, true},
                                           HeightCase{5, false}));

TEST_F(StringGridTest, HiddenRowShowsAgainWithAPositiveHeight)
{
    grid->SetRowHeight(4, -1);
    grid->SetRowHeight(4, 24);
    EXPECT_FALSE(Table()->isRowHidden(4));
    EXPECT_EQ(grid->RowHeights(4), 24);
}

TEST_F(StringGridTest, DefaultRowHeightSetsEveryRowAndNewRowsTakeIt)
{
    // Row 2 is given its own height first, to show that the default overrides heights set row by
    // row and brings a hidden row back.
    grid->SetRowHeight(2, 0);
    grid->SetDefaultRowHeight(18);
    EXPECT_EQ(grid->RowHeights(2), 18);
    grid->SetRowCount(25);
    // With 25 rows, index 24 is the last row, added after the default was set, and 25 is the first
    // one outside.
    EXPECT_EQ(grid->RowHeights(24), 18);
    EXPECT_EQ(grid->RowHeights(25), 18);  // outside: the default
    grid->SetRowHeight(25, 3);            // outside: ignored
    EXPECT_EQ(grid->RowHeights(25), 18);
}

TEST_F(StringGridTest, FixedRowsAndColumnsStayBelowTheCounts)
{
    // At least one row must stay free to scroll, so 30 is cut to 19 of 20. Shrinking to a single
    // row then forces the fixed count down to 0, and a column count of 0 is raised to 1.
    grid->SetFixedRows(30);
    EXPECT_EQ(grid->FixedRows(), 19);
    grid->SetRowCount(1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    grid->SetColCount(0);
    EXPECT_EQ(grid->ColCount(), 1);
}

TEST_F(StringGridTest, MovingTheCurrentCellAsksOnSelectCell)
{
    std::vector<std::pair<int, int>> asked;
    grid->OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        // Refuses row 7 only. The current cell starts in column 1, so the three moves ask for (1,
        // 3), (2, 3) and (2, 7); the last is asked like the others but leaves the row at 3.
        canSelect = row != 7;
    };
    grid->SetRow(3);
    grid->SetCol(2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
    grid->SetRow(7);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {2, 7}}));
}

TEST_F(StringGridTest, OperatorPickingACellOnScreenGoesThroughOnSelectCell)
{
    form->Show();
    int selectedCol = -1, selectedRow = -1;
    grid->OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
        selectedCol = col;
        selectedRow = row;
        canSelect = col != 3;
    };
    // Qt takes the row first, so this is column 1 of row 5, which the handler allows because it
    // refuses column 3 alone.
    Table()->setCurrentCell(5, 1);  // as a click on the cell does
    EXPECT_EQ(selectedCol, 1);
    EXPECT_EQ(selectedRow, 5);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 1);
    Table()->setCurrentCell(6, 3);  // refused: the current cell goes back
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(Table()->currentRow(), 5);
    EXPECT_EQ(Table()->currentColumn(), 1);
}

TEST_F(StringGridTest, FixedCellsCannotBecomeCurrent)
{
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    // With one fixed row and one fixed column, (1, 1) is the first cell that can be current, and a
    // move to row 0 is ignored.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    grid->SetRow(0);
    EXPECT_EQ(grid->Row(), 1);
    grid->SetCol(3);
    // Two columns leave 0, which is fixed, and 1, so the current column has to come back from 3 to
    // 1.
    grid->SetColCount(2);  // the current cell moves into what is left
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(StringGridTest, DestroyingTheGridDestroysItsCellPainter)
{
    // A QPointer turns null when its object is destroyed, which makes the deletion visible. Qt
    // views do not take ownership of a delegate set on them, so deleting the table alone would not
    // free it.
    QPointer<QAbstractItemDelegate> painter = Table()->itemDelegate();
    ASSERT_FALSE(painter.isNull());
    delete grid;
    EXPECT_TRUE(painter.isNull());
}

namespace {

// The change notices the table's model sends, with the cells each covers.
struct Notices {
    explicit Notices(QAbstractItemModel* model)
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged, &guard,
                         [this](const QModelIndex& a, const QModelIndex& b) { ranges.push_back({a, b}); });
    }
    // Serves as the context object of the connection: when it is destroyed Qt disconnects the
    // handler, which holds a pointer to this struct. As a QObject it also keeps the struct from
    // being copied.
    QObject guard;
    // A QModelIndex is good only until the model changes its shape, so the ranges are to be read
    // before the next resize.
    std::vector<std::pair<QModelIndex, QModelIndex>> ranges;
};

// Writes a fill as the SPC data grid's refill does: clears what was there,
// then writes rows, with a few writes outside the grid.
void Fill(TStringGrid* g)
{
    for (int c = 0; c < g->ColCount(); ++c)
        for (int r = 0; r < g->RowCount(); ++r)
            g->SetCell(c, r, "");
    // Most of this is overwritten again: ClearCol wipes column 2, for instance the "x14" of row 2.
    // What remains is the numbers 2 to 14 in column 0, "last" in row 16 and "kept" at column 2,
    // row 4.
    for (int r = 2; r < 15; ++r) {
        g->SetCell(0, r, AnsiString(std::to_string(r)));
        g->SetCell(2, r, "x" + AnsiString(std::to_string(r * 7)));
    }
    g->SetCell(3, 16, "last");
    g->SetCell(1, 3, "gone");
    g->SetCell(1, 3, "");
    g->SetCell(9, 9, "outside");
    g->ClearCol(2);
    g->SetCell(2, 4, "kept");
}

}  // namespace

TEST_F(StringGridTest, UpdateShowsItsCellsAtTheEndWithOneNotice)
{
    grid->SetCell(1, 1, "old");
    // The fill's first loop clears this cell too, so it ends empty on both grids.
    grid->SetCell(0, 18, "stays?");
    grid->SetCol(2);
    const auto current = std::make_pair(grid->Col(), grid->Row());
    int selects = 0;
    grid->OnSelectCell = [&](TObject*, int, int, bool&) { ++selects; };

    // The same writes on a grid without an update: what both must end with.
    auto* plain = new TStringGrid(form, form);
    plain->SetColCount(4);
    plain->SetRowCount(20);
    plain->SetFixedCols(0);
    plain->SetFixedRows(0);
    plain->SetCell(1, 1, "old");
    plain->SetCell(0, 18, "stays?");
    Fill(plain);

    // Connected after the starting texts are in place, so that those writes are not counted.
    Notices notices(Table()->model());
    // Updates nest: two begins need two ends, and only the outer end may touch the screen.
    grid->BeginUpdate();
    grid->BeginUpdate();
    Fill(grid);
    EXPECT_EQ(grid->Cells(2, 4), "kept") << "texts read back during the update";
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(Table()->item(1, 1)->text(), "old") << "the screen waits for the end";
    grid->EndUpdate();
    EXPECT_TRUE(notices.ranges.empty()) << "an inner end shows nothing yet";
    grid->EndUpdate();

    ASSERT_EQ(notices.ranges.size(), 1u);
    const auto& [topLeft, bottomRight] = notices.ranges.front();
    EXPECT_EQ(std::make_pair(topLeft.row(), topLeft.column()), std::make_pair(0, 0));
    // The notice spans the cells written, from the first to the last. Rows 0 and 19 are inside it
    // because the fill writes an empty text to them, although they were empty before.
    EXPECT_EQ(std::make_pair(bottomRight.row(), bottomRight.column()), std::make_pair(19, 3));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 20; ++r) {
            EXPECT_EQ(grid->Cells(c, r), plain->Cells(c, r)) << c << "," << r;
            EXPECT_EQ(Table()->item(r, c)->text(), QString::fromStdString(plain->Cells(c, r).str())) << c << "," << r;
        }
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), current);

    // An update that writes nothing, or only outside the grid, sends nothing;
    // a lone write sends one notice of its own cell.
    notices.ranges.clear();
    {
        // The update ends with the enclosing brace, so the notices are looked at after the block.
        const TGridUpdate update(grid);
        grid->SetCell(-1, 2, "outside");
    }
    EXPECT_TRUE(notices.ranges.empty());
    {
        const TGridUpdate update(grid);
        grid->SetCell(3, 5, "one");
    }
    ASSERT_EQ(notices.ranges.size(), 1u);
    EXPECT_EQ(notices.ranges[0].first, notices.ranges[0].second);
    EXPECT_EQ(notices.ranges[0].first.row(), 5);
    EXPECT_EQ(notices.ranges[0].first.column(), 3);
    EXPECT_EQ(Table()->item(5, 3)->text(), "one");
}

TEST_F(StringGridTest, ResizeDuringAnUpdateKeepsTheCellsItWrote)
{
    {
        const TGridUpdate update(grid);
        // Row 19 is cut away before the update ends and comes back when the grid grows to 30. The
        // pending text must not reappear in the new row of the same number.
        grid->SetCell(3, 19, "dropped");
        grid->SetCell(1, 2, "kept");
        grid->SetRowCount(10);
        // Row 9 is the last of the ten rows left, so this write lands inside the grid and must
        // survive the growth that follows.
        grid->SetCell(2, 9, "after");
        grid->SetRowCount(30);
        grid->SetCell(0, 29, "new row");
    }
    EXPECT_EQ(grid->Cells(3, 19), "");
    EXPECT_EQ(Table()->item(19, 3)->text(), "");
    EXPECT_EQ(Table()->item(2, 1)->text(), "kept");
    EXPECT_EQ(Table()->item(9, 2)->text(), "after");
    EXPECT_EQ(Table()->item(29, 0)->text(), "new row");
}

TEST_F(StringGridTest, WritesOutsideAnUpdateShowAtOnceWithOneNoticeEach)
{
    Notices notices(Table()->model());
    grid->SetCell(2, 7, "a");
    grid->SetCell(2, 7, "a");  // the same text changes nothing
    grid->SetCell(1, 3, "b");
    // Three writes but two changes. The assertion stops the test on a wrong count, since the lines
    // below index both entries.
    ASSERT_EQ(notices.ranges.size(), 2u);
    EXPECT_EQ(notices.ranges[0].first.row(), 7);
    EXPECT_EQ(notices.ranges[1].first.column(), 1);
    EXPECT_EQ(Table()->item(3, 1)->text(), "b");
}
