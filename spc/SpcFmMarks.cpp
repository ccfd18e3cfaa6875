// The SPC window's marked data cells (values outside the shown item's
// limits painted red) and the renumbering of the items' element numbers when
// the document inserts an element.
#include "spc/SpcFm.h"

namespace {

// Marks paint only within this many rows from the grid's top row.
constexpr int MarkedRowSpan = 20;

}  // namespace

void TSpcFm::SpcDataStrGdDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState)
{
    TCanvas* canvas = SpcDataStrGd->Canvas();
    const TColor brush = canvas->Brush()->Color();
    const int top = SpcDataStrGd->TopRow();
    for (const TColRow& cell : MarkedCells) {
        if (cell.Row < top || cell.Row >= top + MarkedRowSpan)
            continue;
        canvas->Brush()->SetColor(clRed);
        if (cell.Col == ACol && cell.Row == ARow) {
            canvas->FillRect(Rect);
            canvas->TextOut(Rect.Left, Rect.Top, SpcDataStrGd->Cells(ACol, ARow));
        }
    }
    canvas->Brush()->SetColor(brush);
}

void TSpcFm::ShiftElementNumbers(int k)
{
    for (TSpcStatistic& item : Items)
        if (item.ElementNumber - 1 >= k)
            ++item.ElementNumber;
}
