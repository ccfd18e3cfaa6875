// The value sheet: every SPC item in one row of a visible Excel sheet,
// its number, nominal, limits and all its values (complete subgroups, then
// the open ones), under a fixed bilingual header, with the last chart
// picture at A1 over the header. The workbook stays open, unsaved.
//
// Within a row the first cell is addressed by its name and gets no
// alignment; every further cell is its left neighbour's Next, centred.
#include "spc/SpcFm.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/office/ExcelWorkbook.h"
#include "texts/ReportTexts.h"
#include "spc/SpcItemReport.h"
#include "texts/VmMessage.h"

namespace {

// The header's fixed texts, the same in every language.
const char* const SheetTitle = "某大公司品檢報告Report";
const char* const CustomerLabel = "客戶名稱 Customer";
const char* const CheckerLabel = "品檢員 Checker";
const char* const PartNameLabel = "品名 Part Name";
const char* const PartNumberLabel = "品號 Part No.";
const char* const ColumnLabels[] = {"標準值 Standard", "上限 Upper Limit", "下限 Lower Limit", "檢驗值 Value"};
const char* const NumberLabel = "序號 No.";
// Value places numbered in row 6.
constexpr int NumberedValues = 10;
// Empty texts written between the label and the second label of rows 3 and 4.
constexpr int EmptyFieldCells = 6;
// The first item row.
constexpr int FirstItemRow = 7;

AnsiString Cell(const char* column, int row) { return AnsiString(column) + IntToStr(row); }

}  // namespace

void TSpcFm::SpeedButton2Click(TObject*) { WriteSpcInspectionSheet(); }

void TSpcFm::WriteSpcInspectionSheet()
{
    TExcelWorkbook book = OpenExcelWorkbook("SPC", "15");
    TExcelRowWriter row(book.Excel);

    // Row 1: name, inspector and the date where the operator is.
    SYSTEMTIME now;
    GetLocalTime(&now);
    row.Start("A1", VmMessage->SpcItemTexts[58], false);
    row.Next(ReportInspectorName);
    row.Next(ReportDateText(now));

    row.Start("A2", SheetTitle, false);
    row.NextCentred();

    // Rows 3 and 4: a label, six empty fields, a second label, its field.
    const auto labelledRow = [&](int r, const char* first, const char* second) {
        row.Start(Cell("A", r), first, false);
        for (int i = 0; i < EmptyFieldCells; ++i) row.Next("");
        row.Next(second);
        row.NextCentred();
    };
    labelledRow(3, CustomerLabel, CheckerLabel);
    labelledRow(4, PartNameLabel, PartNumberLabel);

    row.Start("A5", NumberLabel, false);
    for (const char* label : ColumnLabels) row.Next(label);
    row.NextCentred();

    row.Start("A6", "", false);
    for (int i = 0; i < 3; ++i) row.Next("");
    for (int i = 1; i <= NumberedValues; ++i) row.Next(IntToStr(i));
    row.NextCentred();

    // One row per item.
    for (size_t i = 0; i < Items.size(); ++i) {
        const TSpcStatistic& item = Items[i];
        row.Start(Cell("A", FirstItemRow + static_cast<int>(i)), IntToStr(static_cast<int>(i) + 1), false);
        row.Next(SpcReportNumber(item.Nominal));
        row.Next(SpcReportNumber(item.UpperLimit));
        row.Next(SpcReportNumber(item.LowerLimit));
        for (double value : item.AllValues()) row.Next(SpcReportNumber(value));
        row.NextCentred();
    }

    // The picture the last Excel or Word export left.
    FinishExcelWorkbook(book, row.Cell(), ChartFile);
}
