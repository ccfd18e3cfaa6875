// The string grid: a table of texts with fixed (header) rows and columns.
//
// Cells, counts, sizes and the current cell are kept here; the Qt table only
// shows them. Row heights and column widths keep exactly the value set: a
// height of 0 or below hides the row on screen, and reading it back gives
// the value set (0 or -1), not what the screen shows.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateValue { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateValue>;

// Asked before a cell becomes the current cell; CanSelect false refuses it.
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
// Draws a cell on the grid's canvas, in the cell's rectangle on the grid.
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

class QImage;
class TStringGrid;

// Holds a grid in its update (BeginUpdate) while the guard lives.
class TGridUpdate {
public:
    explicit TGridUpdate(TStringGrid* grid);
    ~TGridUpdate();
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;

private:
    TStringGrid* grid_;
};

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return colCount_; }
    // At least 1; the fixed columns shrink to leave one scrolling column.
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    // Kept below ColCount.
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);

    // The text of a cell; empty outside the grid.
    AnsiString Cells(int ACol, int ARow) const;
    // Ignored outside the grid.
    void SetCell(int ACol, int ARow, const AnsiString& text);
    // Empties every cell of the column; ignored outside the grid.
    void ClearCol(int ACol);
    // Cells written from BeginUpdate to the matching EndUpdate read back at
    // once and reach the screen together at the end: one change notice for
    // the cells that changed and one repaint, not one of each per cell.
    // Calls nest; the outermost EndUpdate shows the changes.
    void BeginUpdate();
    void EndUpdate();

    int DefaultColWidth() const { return defaultColWidth_; }
    // Sets every column to the width.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Sets every row to the height.
    void SetDefaultRowHeight(int height);
    // Outside the grid: the default; setting there is ignored.
    int ColWidths(int index) const;
    void SetColWidth(int index, int width);
    int RowHeights(int index) const;
    void SetRowHeight(int index, int height);

    // The current cell. Moving it asks OnSelectCell first; a refused move
    // leaves the current cell where it was.
    int Col() const { return col_; }
    void SetCol(int col);
    int Row() const { return row_; }
    void SetRow(int row);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options) { options_ = options; }

    // The first scrolling row shown, right below the fixed rows. Scrolling
    // moves it: the operator's scroll bar, and a current cell moved above it
    // or below the rows shown. Set by the program, it stays between the
    // first scrolling row and the last row that still fills the grid.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // The scrolling rows wholly shown from TopRow on (at least 1).
    int VisibleRowCount() const;

    // Draws on the cells while the grid is painted (in OnDrawCell).
    TCanvas* Canvas() const { return canvas_.get(); }
    // The grid draws each cell in its ordinary way before OnDrawCell.
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    // The cell's rectangle on the grid as it is shown; empty when hidden.
    TRect CellRect(int ACol, int ARow) const;

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;

    // Editing (goEditing; the operator's keys on the current cell).
    // OnKeyPress comes first, and a key it sets to 0 is dropped. The first
    // key after the cell became current, or after the program set its text,
    // replaces the whole text (the editor opens with its text selected), and
    // Backspace then empties it; later keys append and Backspace takes the
    // last character off. The typed text is the cell's text at once.
    void KeyPress(char& Key) override;
    // OnKeyDown first; then the arrow keys move the current cell through
    // OnSelectCell (a refused move stays put) and Tab (goTabs) moves to the
    // next cell, Shift+Tab to the one before. Other keys do nothing more.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    // For the layer and tests: the operator clicks the cell. It becomes the
    // current cell when OnSelectCell allows, then OnClick.
    void ClickCell(int ACol, int ARow);

private:
    friend class GridDelegate;
    // Moves the current cell when OnSelectCell allows; returns whether it moved.
    bool MoveTo(int col, int row);
    void ShowCurrent();
    void ShowCell(int col, int row);
    // Shows a cell's new text (its flags and colour follow the fixed cells,
    // which only a resize changes); during an update only marks the cell.
    void ShowText(int col, int row);
    void ShowSizes();
    // Scrolls the table to show TopRow first.
    void ShowTop();
    // The highest TopRow that still fills the grid's height.
    int LastTopRow() const;
    void Resize(int cols, int rows);
    class QTableWidget* Table() const;

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::map<std::pair<int, int>, AnsiString> cells_;  // (col, row); empty cells are absent
    int col_ = 1;
    int row_ = 1;
    int topRow_ = 1;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    int quiet_ = 0;
    int updating_ = 0;
    // Cells written during the update (column-major, by col * RowCount +
    // row) and the rectangle around them; empty outside an update.
    std::vector<bool> pending_;
    int pendingLeft_ = 0, pendingTop_ = 0, pendingRight_ = -1, pendingBottom_ = -1;
    bool defaultDrawing_ = true;
    bool editorFresh_ = true;  // the next typed key replaces the current cell's text
    std::unique_ptr<QImage> cellImage_;  // what the canvas draws on while a cell is painted
    std::unique_ptr<TCanvas> canvas_;
};
