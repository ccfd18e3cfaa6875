// The string grid as the element code fills it and the operator picks cells.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"

#include <QAbstractItemDelegate>
#include <QPointer>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class StringGridTest : public ::testing::Test {
protected:
    StringGridTest()
    {
        form = new TForm(Application);
        grid = new TStringGrid(form, form);
        grid->SetColCount(4);
        grid->SetRowCount(20);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
    }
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
    grid->SetRowCount(6);
    grid->SetRowCount(20);
    EXPECT_EQ(grid->Cells(1, 5), "kept");
    EXPECT_EQ(grid->Cells(1, 6), "");
}

struct HeightCase {
    int Height;
    bool Hidden;
};

class RowHeight : public StringGridTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(RowHeight, ReadsBackAsSetAndHidesTheRowWhenNotPositive)
{
    grid->SetRowHeight(3, GetParam().Height);
    EXPECT_EQ(grid->RowHeights(3), GetParam().Height);
    EXPECT_EQ(Table()->isRowHidden(3), GetParam().Hidden);
    if (!GetParam().Hidden) {
        EXPECT_EQ(Table()->rowHeight(3), GetParam().Height);
    }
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
    grid->SetRowHeight(2, 0);
    grid->SetDefaultRowHeight(18);
    EXPECT_EQ(grid->RowHeights(2), 18);
    grid->SetRowCount(25);
    EXPECT_EQ(grid->RowHeights(24), 18);
    EXPECT_EQ(grid->RowHeights(25), 18);  // outside: the default
    grid->SetRowHeight(25, 3);            // outside: ignored
    EXPECT_EQ(grid->RowHeights(25), 18);
}

TEST_F(StringGridTest, FixedRowsAndColumnsStayBelowTheCounts)
{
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
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    grid->SetRow(0);
    EXPECT_EQ(grid->Row(), 1);
    grid->SetCol(3);
    grid->SetColCount(2);  // the current cell moves into what is left
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(StringGridTest, DestroyingTheGridDestroysItsCellPainter)
{
    QPointer<QAbstractItemDelegate> painter = Table()->itemDelegate();
    ASSERT_FALSE(painter.isNull());
    delete grid;
    EXPECT_TRUE(painter.isNull());
}
