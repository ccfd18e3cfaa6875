/*
 * A grid of texts displayed by a QTableWidget. The grid's own members (texts, sizes, current cell,
 * top row) are the authority, and the Show methods push them to the table. What the operator does
 * in the table comes back through its signals, which go to MoveTo or set topRow_; a non-zero
 * quiet_ marks changes made by the grid itself, so those handlers skip them. Between BeginUpdate
 * and EndUpdate new texts are stored at once but only marked for display, and the outermost
 * EndUpdate shows them with one notice. When OnDrawCell is set, a cell is composed in an
 * off-screen image and then copied to the table.
 */
#include "platform/vcl/Grids.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/win/WinApi.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

using TableWidget = TControlWidget<QTableWidget>;

// Keeps a counter raised for a scope. It is a count and not a flag because scopes nest:
// ShowCurrent holds one while ShowTop takes another, and the end of the inner one must not let the
// signal handlers act again.
struct Quiet {
    explicit Quiet(int& counter) : c(counter) { ++c; }
    ~Quiet() { --c; }
    int& c;
};

}  // namespace

// Paints a cell the ordinary way, then lets OnDrawCell draw over it on the
// grid's canvas.
class GridDelegate : public QStyledItemDelegate {
public:
    // Owned by the grid's table, which deletes it with itself.
    GridDelegate(TStringGrid* grid, QObject* table) : QStyledItemDelegate(table), grid_(grid) {}

    // The image uses the same coordinates as the table's painter, so one rectangle serves for
    // drawing the cell, for the handler and for the final copy.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!grid_->OnDrawCell || !grid_->EventsAllowed()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        QImage& image = *grid_->cellImage_;
        // Large enough for every cell seen so far: cells keep their own place.
        const QSize need(r.right() + 1, r.bottom() + 1);
        // The image only grows: at 200 x 50 with a need of 120 x 80 it becomes 200 x 80. The old
        // pixels are dropped, which does no harm because the cell's rectangle is filled before
        // anything is drawn in it.
        if (image.width() < need.width() || image.height() < need.height())
            image = QImage(need.expandedTo(image.size()), QImage::Format_RGB32);
        const int col = index.column();
        const int row = index.row();
        const bool fixed = col < grid_->FixedCols() || row < grid_->FixedRows();
        {
            // The block ends this painter before the canvas starts drawing on the same image.
            QPainter cell(&image);
            cell.fillRect(r, QColorFromColor(fixed ? clBtnFace : grid_->Color()));
            if (grid_->DefaultDrawing())
                QStyledItemDelegate::paint(&cell, option, index);
        }
        TCanvas* canvas = grid_->Canvas();
        canvas->SetImage(&image);
        // Brush and font are set again for each cell, so that what the handler chose for the
        // previous cell does not carry over.
        canvas->Brush()->SetColor(fixed ? clBtnFace : grid_->Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Font()->Assign(*grid_->Font());
        TGridDrawState state;
        if (option.state & QStyle::State_Selected)
            state << gdSelected;
        if ((option.state & QStyle::State_HasFocus) && col == grid_->Col() && row == grid_->Row())
            state << gdFocused;
        if (fixed)
            state << gdFixed;
        CallGuarded([&] {
            // QRect's right and bottom are the last pixels inside, TRect's lie one past them: a
            // cell 64 wide at left 10 has r.right() 73 and gets Right 74.
            grid_->OnDrawCell(grid_, col, row, TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), state);
        });
        painter->drawImage(r, image, r);
    }

private:
    TStringGrid* grid_;
};

// canvas_ is built from the pointer in cellImage_, so cellImage_ must be declared before it in the
// class. The delegate later replaces the contents of that QImage, not the object, so the pointer
// stays good.
TStringGrid::TStringGrid(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new TableWidget()), cellImage_(std::make_unique<QImage>()),
      canvas_(std::make_unique<TCanvas>(cellImage_.get()))
{
    QTableWidget* table = Table();
    table->setItemDelegate(new GridDelegate(this, table));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // Qt raises a visible section to its minimum size, so the minimum is set to 1 to let narrow
    // columns and low rows keep the size they are given.
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing is handled by KeyPress, which stores the text in cells_; an editor of the table would
    // change the item without cells_ learning of it.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows scroll, so that the scroll bar counts rows as TopRow does;
    // the grid scrolls to the current cell itself (TopRow), the table not.
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->setAutoScroll(false);
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, [this](int value) {
        if (quiet_ != 0)
            return;
        // The operator scrolled: the first row shown is the value-th row on
        // screen (hidden rows are not on screen).
        int row = 0;
        // With row heights 20, 0, 20 and value 1, row 0 is number 0 on screen, row 1 is passed
        // over and row 2 is the answer. If no row matches, row ends at rowCount_ and the clamp
        // below makes it the last row.
        for (int shown = 0; row < rowCount_; ++row)
            if (rowHeights_[static_cast<size_t>(row)] > 0 && shown++ == value)
                break;
        topRow_ = std::clamp(row, fixedRows_, rowCount_ - 1);
    });
    // The table learns its size once it is laid out; it shows TopRow then.
    QObject::connect(table->verticalScrollBar(), &QScrollBar::rangeChanged, [this](int, int) { ShowTop(); });
    // Qt reports -1 when there is no current cell. It gives the row first, while the grid's own
    // methods take the column first.
    QObject::connect(table, &QTableWidget::currentCellChanged, [this](int row, int col, int, int) {
        if (quiet_ == 0 && row >= 0 && col >= 0)
            CallGuarded([&] {
                // The table has already moved by now; when the grid refuses the cell, ShowCurrent
                // sets the table back to col_ and row_.
                if (!MoveTo(col, row))
                    ShowCurrent();
            });
    });
    SetColor(clWindow);
    Resize(colCount_, rowCount_);
    SetBounds(0, 0, 320, 120);
    if (AParent)
        SetParent(AParent);
}

TStringGrid::~TStringGrid() { BeginDestroy(); }

QTableWidget* TStringGrid::Table() const { return static_cast<QTableWidget*>(Widget()); }

// Brings all state into line with the counts and then refills the table. The fixed-count setters
// call it with unchanged counts, because flags and background of the cells depend on what is
// fixed.
void TStringGrid::Resize(int cols, int rows)
{
    colCount_ = std::max(cols, 1);
    rowCount_ = std::max(rows, 1);
    // At least one column and one row stay unfixed, so the current cell has a valid place and the
    // clamps below have a valid range.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    colWidths_.resize(static_cast<size_t>(colCount_), defaultColWidth_);
    rowHeights_.resize(static_cast<size_t>(rowCount_), defaultRowHeight_);
    // Texts outside the new size are lost; enlarging the grid again gives empty cells there.
    std::erase_if(cells_, [this](const auto& c) { return c.first.first >= colCount_ || c.first.second >= rowCount_; });
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    // LastTopRow reads rowHeights_ up to rowCount_, so the heights must have been resized before
    // this.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(LastTopRow(), fixedRows_));

    Quiet quiet(quiet_);
    QTableWidget* table = Table();
    table->setColumnCount(colCount_);
    table->setRowCount(rowCount_);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c)
            ShowCell(c, r);
    // Every cell is shown now, those written during an update too.
    if (!pending_.empty()) {
        // The marks are indexed with the row count they were made under, so they could not be read
        // after a resize. The swap also releases the memory, which clear() need not do.
        std::vector<bool>().swap(pending_);
        pendingLeft_ = pendingTop_ = 0;
        pendingRight_ = pendingBottom_ = -1;
    }
    ShowSizes();
    ShowCurrent();
}

void TStringGrid::SetColCount(int count) { Resize(count, rowCount_); }
void TStringGrid::SetRowCount(int count) { Resize(colCount_, count); }

void TStringGrid::SetFixedCols(int count)
{
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    Resize(colCount_, rowCount_);
}

void TStringGrid::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    // A new count of fixed rows shows the grid from its first scrolling row,
    // the fixed rows above it (a grid without fixed rows shows row 0 first).
    topRow_ = fixedRows_;
    Resize(colCount_, rowCount_);
}

// Only non-empty texts are stored, so a missing entry reads as empty, and so does a position
// outside the grid.
AnsiString TStringGrid::Cells(int ACol, int ARow) const
{
    auto it = cells_.find({ACol, ARow});
    return it == cells_.end() ? AnsiString() : it->second;
}

void TStringGrid::SetCell(int ACol, int ARow, const AnsiString& text)
{
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        return;
    if (text.IsEmpty())
        cells_.erase({ACol, ARow});
    else
        cells_[{ACol, ARow}] = text;
    // A text set in the current cell makes the next typed key replace it instead of adding to it.
    if (ACol == col_ && ARow == row_)
        editorFresh_ = true;
    ShowText(ACol, ARow);
}

void TStringGrid::ClearCol(int ACol)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    // Cells are ordered by column first: the column is one run of entries.
    cells_.erase(cells_.lower_bound({ACol, 0}), cells_.lower_bound({ACol + 1, 0}));
    if (ACol == col_)
        editorFresh_ = true;
    for (int r = 0; r < rowCount_; ++r)
        ShowText(ACol, r);
}

void TStringGrid::ShowText(int col, int row)
{
    if (updating_ > 0) {
        // The marks are made at the first change, so an update that changes nothing costs nothing
        // and EndUpdate can tell by the empty vector.
        if (pending_.empty())
            pending_.assign(static_cast<size_t>(colCount_) * static_cast<size_t>(rowCount_), false);
        // Marks run column by column: with 10 rows, column 2, row 3 is mark 23. EndUpdate uses the
        // same formula.
        pending_[static_cast<size_t>(col) * static_cast<size_t>(rowCount_) + static_cast<size_t>(row)] = true;
        // Right before left means that the rectangle around the marks is still empty.
        if (pendingRight_ < pendingLeft_) {
            pendingLeft_ = pendingRight_ = col;
            pendingTop_ = pendingBottom_ = row;
        } else {
            pendingLeft_ = std::min(pendingLeft_, col);
            pendingRight_ = std::max(pendingRight_, col);
            pendingTop_ = std::min(pendingTop_, row);
            pendingBottom_ = std::max(pendingBottom_, row);
        }
        return;
    }
    Quiet quiet(quiet_);
    if (QTableWidgetItem* item = Table()->item(row, col))
        item->setText(QString::fromStdString(Cells(col, row).str()));
    else
        ShowCell(col, row);
}

void TStringGrid::BeginUpdate() { ++updating_; }

void TStringGrid::EndUpdate()
{
    // The zero test comes before the decrement, so an EndUpdate without a BeginUpdate is ignored
    // and the count never goes negative.
    if (updating_ == 0 || --updating_ > 0 || pending_.empty())
        return;
    QTableWidget* table = Table();
    QAbstractItemModel* model = table->model();
    {
        // The items take their texts without a notice each; the one notice
        // below covers them all.
        Quiet quiet(quiet_);
        // While the model is blocked the view hears of none of these changes, so the notice below
        // is needed for them to appear.
        const bool blocked = model->blockSignals(true);
        for (int c = pendingLeft_; c <= pendingRight_; ++c)
            for (int r = pendingTop_; r <= pendingBottom_; ++r)
                if (pending_[static_cast<size_t>(c) * static_cast<size_t>(rowCount_) + static_cast<size_t>(r)]) {
                    if (QTableWidgetItem* item = table->item(r, c))
                        item->setText(QString::fromStdString(Cells(c, r).str()));
                    else
                        ShowCell(c, r);
                }
        model->blockSignals(blocked);
    }
    const QModelIndex topLeft = model->index(pendingTop_, pendingLeft_);
    const QModelIndex bottomRight = model->index(pendingBottom_, pendingRight_);
    // The marks are reset before the notice goes out, so code that runs in response finds no
    // update pending.
    std::vector<bool>().swap(pending_);
    pendingLeft_ = pendingTop_ = 0;
    pendingRight_ = pendingBottom_ = -1;
    Quiet quiet(quiet_);
    // The notice covers the whole rectangle: marks at column 1, row 1 and column 3, row 4 announce
    // 12 cells, changed or not.
    emit model->dataChanged(topLeft, bottomRight, {Qt::DisplayRole, Qt::EditRole});
}

// Ties an update to a scope, so that EndUpdate also runs on an early return or an exception. The
// grid must outlive this object.
TGridUpdate::TGridUpdate(TStringGrid* grid) : grid_(grid) { grid_->BeginUpdate(); }
TGridUpdate::~TGridUpdate() { grid_->EndUpdate(); }

void TStringGrid::ShowCell(int col, int row)
{
    QTableWidget* table = Table();
    QTableWidgetItem* item = table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem();
        // The table owns the item from here on.
        table->setItem(row, col, item);
    }
    item->setText(QString::fromStdString(Cells(col, row).str()));
    const bool fixed = col < fixedCols_ || row < fixedRows_;
    item->setFlags(fixed ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    // The empty brush in the other branch takes away the fixed colour from a cell that was fixed
    // before, as when the fixed rows go from 2 to 1.
    if (fixed)
        item->setBackground(QColorFromColor(clBtnFace));
    else
        item->setBackground(QBrush());
}

// Replaces widths set for single columns too, and is the width of columns that Resize adds later.
// SetDefaultRowHeight does the same for rows.
void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    ShowSizes();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    ShowSizes();
}

int TStringGrid::ColWidths(int index) const
{
    if (index < 0 || index >= colCount_)
        return defaultColWidth_;
    return colWidths_[static_cast<size_t>(index)];
}

void TStringGrid::SetColWidth(int index, int width)
{
    if (index < 0 || index >= colCount_)
        return;
    colWidths_[static_cast<size_t>(index)] = width;
    ShowSizes();
}

int TStringGrid::RowHeights(int index) const
{
    if (index < 0 || index >= rowCount_)
        return defaultRowHeight_;
    return rowHeights_[static_cast<size_t>(index)];
}

void TStringGrid::SetRowHeight(int index, int height)
{
    if (index < 0 || index >= rowCount_)
        return;
    rowHeights_[static_cast<size_t>(index)] = height;
    ShowSizes();
}

void TStringGrid::ShowSizes()
{
    QTableWidget* table = Table();
    for (int c = 0; c < colCount_; ++c) {
        const int w = colWidths_[static_cast<size_t>(c)];
        // A size of zero or less hides the column, as it does a row below.
        table->setColumnHidden(c, w <= 0);
        if (w > 0)
            table->setColumnWidth(c, w);
    }
    for (int r = 0; r < rowCount_; ++r) {
        const int h = rowHeights_[static_cast<size_t>(r)];
        table->setRowHidden(r, h <= 0);
        if (h > 0)
            table->setRowHeight(r, h);
    }
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    QTableWidget* table = Table();
    const QTableWidgetItem* item = table->item(ARow, ACol);
    // item() gives null for a position outside the table, so this test also turns away bad indexes
    // before the hidden checks use them.
    if (!item || table->isRowHidden(ARow) || table->isColumnHidden(ACol))
        return TRect();
    const QRect r = table->visualItemRect(item);
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void TStringGrid::SetCol(int col) { MoveTo(col, row_); }
void TStringGrid::SetRow(int row) { MoveTo(col_, row); }

// Keys, clicks, the setters and the table's own selection all change the current cell through
// here. False means a fixed cell, one outside the grid or a refusal by OnSelectCell, and the
// current cell is then unchanged.
bool TStringGrid::MoveTo(int col, int row)
{
    if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_)
        return false;
    // The handler is asked while col_ and row_ still name the old cell, and one that leaves
    // canSelect alone permits the move. The scrolling then makes the new row the last one shown:
    // with top row 1, 5 rows visible and a move to row 8, the top becomes 8 - 5 + 1 = 4, unless
    // LastTopRow is smaller.
    if (col != col_ || row != row_) {
        bool canSelect = true;
        Fire(OnSelectCell, this, col, row, canSelect);
        if (!canSelect)
            return false;
        col_ = col;
        row_ = row;
        editorFresh_ = true;
        // The grid scrolls to show the new current row.
        if (row_ < topRow_)
            topRow_ = row_;
        else if (const int shown = VisibleRowCount(); row_ >= topRow_ + shown)
            topRow_ = std::min(row_ - shown + 1, std::max(LastTopRow(), fixedRows_));
    }
    Quiet quiet(quiet_);
    ShowCurrent();
    return true;
}

// Edits the current cell's text directly. The first key after a move replaces the text and later
// ones add to it: over "12", typing 5 and then 6 gives "5" and then "56". Backspace as the first
// key empties the cell.
void TStringGrid::KeyPress(char& Key)
{
    TWinControl::KeyPress(Key);
    if (Key == 0 || !options_.Contains(goEditing) || !Enabled())
        return;
    // Without the cast, characters above 127 would be negative where char is signed and would be
    // dropped as control characters.
    if (Key != '\b' && static_cast<unsigned char>(Key) < 32)
        return;  // Enter, Esc and Tab type nothing
    std::string text = editorFresh_ ? std::string() : Cells(col_, row_).str();
    if (Key == '\b') {
        if (!text.empty())
            text.pop_back();
    } else {
        text += Key;
    }
    SetCell(col_, row_, AnsiString(text));
    // SetCell has just set this flag for the current cell; it must be cleared afterwards or each
    // key would replace the one before.
    editorFresh_ = false;
    Key = 0;
}

// The base class goes first, and a key it sets to 0 falls to the default branch. An arrow key
// counts as taken even when MoveTo refuses the cell.
void TStringGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT: MoveTo(col_ - 1, row_); break;
    case VK_RIGHT: MoveTo(col_ + 1, row_); break;
    case VK_UP: MoveTo(col_, row_ - 1); break;
    case VK_DOWN: MoveTo(col_, row_ + 1); break;
    case VK_TAB: {
        if (!options_.Contains(goTabs))
            return;
        int col = col_;
        int row = row_;
        // Tab wraps within the unfixed columns: with 4 columns, one of them fixed, Tab at column
        // 3, row 2 goes to column 1, row 3, and Shift+Tab goes back. Beyond the first or last row
        // MoveTo refuses and the cell stays.
        if (Shift.Contains(ssShift)) {
            if (--col < fixedCols_) {
                col = colCount_ - 1;
                --row;
            }
        } else if (++col >= colCount_) {
            col = fixedCols_;
            ++row;
        }
        MoveTo(col, row);
        break;
    }
    default: return;
    }
    Key = 0;  // the grid took the key
}

void TStringGrid::ClickCell(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        return;
    if (ACol >= fixedCols_ && ARow >= fixedRows_)
        MoveTo(ACol, ARow);
    // The click is reported for fixed cells and refused moves too, and after the move, so that a
    // handler sees the new current cell.
    Click();
}

void TStringGrid::ShowCurrent()
{
    Quiet quiet(quiet_);
    Table()->setCurrentCell(row_, col_);
    ShowTop();  // the table's own scrolling to the current cell does not count
}

// Counts the rows from topRow_ that fit whole below the fixed rows: a height of 120 with rows of
// 24, one of them fixed, gives 4. Hidden rows in between are counted, because MoveTo adds the
// result to a row number.
int TStringGrid::VisibleRowCount() const
{
    int room = Height();
    for (int r = 0; r < fixedRows_; ++r)
        room -= std::max(rowHeights_[static_cast<size_t>(r)], 0);
    int count = 0;
    for (int r = topRow_; r < rowCount_; ++r) {
        const int h = std::max(rowHeights_[static_cast<size_t>(r)], 0);
        if (h > room)
            break;
        room -= h;
        ++count;
    }
    // At least 1, even when no row fits; with 0, MoveTo would put the top row past the current
    // one.
    return std::max(count, 1);
}

// Walks up from the last row while whole rows fit, which gives the top row of a full last page: 20
// rows of 24, one fixed, in a height of 120 give 16.
int TStringGrid::LastTopRow() const
{
    int room = Height();
    for (int r = 0; r < fixedRows_; ++r)
        room -= std::max(rowHeights_[static_cast<size_t>(r)], 0);
    int top = rowCount_;
    while (top > fixedRows_) {
        const int h = std::max(rowHeights_[static_cast<size_t>(top - 1)], 0);
        if (h > room)
            break;
        room -= h;
        --top;
    }
    // When not even the last row fits, top is still rowCount_ and is brought back to the last row.
    return std::clamp(top, fixedRows_, rowCount_ - 1);
}

void TStringGrid::SetTopRow(int row)
{
    topRow_ = std::clamp(row, fixedRows_, std::max(LastTopRow(), fixedRows_));
    ShowTop();
}

void TStringGrid::ShowTop()
{
    Quiet quiet(quiet_);
    // With the first scrolling row on top the fixed rows show above it;
    // further down the rows before TopRow scroll out of sight.
    int before = 0;
    if (topRow_ > fixedRows_)
        for (int r = 0; r < topRow_; ++r)
            if (rowHeights_[static_cast<size_t>(r)] > 0)
                ++before;
    // The bar counts visible rows: top row 5 with row 2 hidden gives 4. The bar limits the value
    // to its present range, so before layout it can fall short; topRow_ is kept, and the
    // rangeChanged handler calls this again.
    Table()->verticalScrollBar()->setValue(before);
}
