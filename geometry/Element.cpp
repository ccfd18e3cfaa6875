/*
 * Carries the work the element classes share: the common part of the text record, the in-view
 * test, the number label, the tree node and the value-grid rows. Filling a grid starts with
 * BeginPropertyGrid, which refreshes the part-system coordinates and sizes the rows; the row
 * helpers then write the cells. Labels, nodes and captions show index + 1, the list index counted
 * from one.
 */
#include "geometry/Element.h"

#include "geometry/RecordStream.h"
#include "geometry/StandardValueTolerance.h"
#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <istream>
#include <ostream>

namespace {

// Message-table slots the element base reads.
constexpr int SlotNoCanvas = 443;  // "Non Definition Painting Area!!"
constexpr int SlotObject = 560;    // "Object "

// Label box widths by the label number: below each bound, the width beside it.
struct TLabelWidth {
    int Below;
    int Width;
};
constexpr TLabelWidth LabelWidths[] = {{10, 6}, {100, 12}, {1000, 18}, {10000, 24}};
constexpr int WidestLabel = 36;

constexpr int LabelOffset = 3;
constexpr int LabelHeight = 12;
constexpr int VisibleRowHeight = 24;

}  // namespace

int LabelBoxWidth(int number)
{
    // The bounds must stay in ascending order, since the first one above the number wins: 9 gives
    // 6 pixels, 10 fails the first test and gives 12, and 10000 falls through to the widest box.
    for (const TLabelWidth& w : LabelWidths)
        if (number < w.Below) return w.Width;
    return WidestLabel;
}

TElement::TElement()
    : PixelBounds(0, 0, 0, 0),
      LabelRect(0, 0, 0, 0),
      PenWidth(1),
      PenColor(0),
      PenStyle(psSolid),
      Number(-1),
      SecondResult(false),
      Selected(false),
      Checked(true)
{
}

void TElement::WriteToStream(std::ostream& out) const
{
    WriteRecordValue(out, static_cast<int>(PenColor));
    WriteRecordValue(out, PenWidth);
    WriteRecordFlag(out, Checked);
}

void TElement::ReadFromStream(std::istream& in)
{
    int color = 0;
    // Read through an int, the type WriteToStream casts the colour to, and assigned only on
    // success, so a failed read keeps the old colour.
    if (ReadRecordValue(in, color)) PenColor = color;
    ReadRecordValue(in, PenWidth);
    ReadRecordFlag(in, Checked);
}

bool TElement::IsInView() const
{
    return !(PixelBounds.Right < 0 || PixelBounds.Left > ViewWidth || PixelBounds.Bottom < 0 ||
             PixelBounds.Top > ViewHeight);
}

void TElement::ShowMessageText(const AnsiString& text)
{
    Application->MessageBox(text, VmMessage->EditionCaption, MB_OK);
}

void TElement::ShowNoCanvasMessage()
{
    ShowMessageText(VmMessage->Slot(SlotNoCanvas));
}

void TElement::DrawNumberLabel(TCanvas* canvas, int index, int x, int y)
{
    // Leaving here keeps LabelRect as it was, so it still describes the last label drawn.
    if (!ShowNumbers || !canvas) return;
    const int n = index + 1;
    const int w = LabelBoxWidth(n);
    // For index 9 at (100, 50) the label is 10, the width 12, and the box runs from (103, 53) to
    // (115, 65).
    LabelRect = TRect(x + LabelOffset, y + LabelOffset, x + w + LabelOffset, y + LabelOffset + LabelHeight);
    canvas->Brush()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(LabelRect);
    canvas->TextRect(LabelRect, x + LabelOffset, y + LabelOffset, IntToStr(n));
}

void TElement::AddCaptionedTreeNode(TCanvas* canvas, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                                    int index, const AnsiString& classCaption, int imageIndex)
{
    NumberPoints();
    DrawLabel(canvas, index);
    // Numbering and label are done by now, so they happen without a tree view too; nodeList then
    // gains no entry.
    if (!treeView) return;
    TTreeNode* node = treeView->Items()->Add(nullptr, "[ " + IntToStr(index + 1) + " ] " + classCaption);
    nodeList.push_back(node);
    node->SetImageIndex(imageIndex);
    node->SetSelectedIndex(imageIndex);
    node->SetStateIndex(2);
    node->SetSelected(true);
}

void TElement::SetGridCaption(TControl* caption, int index, const AnsiString& classCaption)
{
    if (!caption) return;
    caption->SetCaption(AnsiString(VmMessage->Slot(SlotObject)) + IntToStr(index + 1) + " : " + classCaption);
}

bool TElement::BeginPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                 const ExportItemFlags& flags, int rowCount, int firstFlag,
                                 const AnsiString& classCaption)
{
    // Runs ahead of the grid test, so the part-system coordinates are brought up to date even when
    // false is returned.
    MachineToLocal(grid);
    if (!stringGrid) return false;
    stringGrid->SetRowCount(rowCount);
    ApplyOutputRowRule(stringGrid, rowCount, flags, firstFlag);
    SetGridCaption(caption, index, classCaption);
    return true;
}

void FillValueRow(TStringGrid* stringGrid, int row, double value, const TStandardValue_Tolerance& record)
{
    stringGrid->SetCell(1, row, FormatGridValue(value));
    stringGrid->SetCell(2, row, FormatGridValue(record.Nominal));
    if (record.OutOfTolerance) stringGrid->SetCell(3, row, FormatGridValue(record.Excess));
}

void FillAngleRow(TStringGrid* stringGrid, int row, double value, const TStandardValue_Tolerance& record)
{
    auto format = [](double v) { return AngleAsDms ? FormatDegMinSec(v) : FormatGridValue(v); };
    stringGrid->SetCell(1, row, format(value));
    stringGrid->SetCell(2, row, format(record.Nominal));
    if (record.OutOfTolerance) stringGrid->SetCell(3, row, format(record.Excess));
}

void FillZoneRow(TStringGrid* stringGrid, int row, const TStandardValue_Tolerance& record)
{
    // The second column is not written, because the zone value shown in the first is itself the
    // record's Nominal.
    stringGrid->SetCell(1, row, FormatGridValue(record.Nominal));
    if (record.OutOfTolerance) stringGrid->SetCell(3, row, FormatGridValue(record.Excess));
}

void ApplyOutputRowRule(TStringGrid* stringGrid, int rowCount, const ExportItemFlags& flags, int firstFlag)
{
    // With rowCount 4 and flags on, off, off the heights are 24, -1 and 0. In the else branch the
    // last-row test comes first, which keeps the code from reading a flag beyond the class's
    // block.
    for (int i = 0; i <= rowCount - 2; ++i) {
        int height = -1;
        if (flags[firstFlag + i])
            height = VisibleRowHeight;
        else if (i == rowCount - 2 || flags[firstFlag + i + 1])
            height = 0;
        stringGrid->SetRowHeight(i + 1, height);
    }
}

AnsiString FormatGridValue(double value)
{
    return FormatFloat(VmMessage->DroFormat, value);
}
