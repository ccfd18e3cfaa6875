// The item check report: per SPC item in a visible Excel sheet its number
// (3X, 3Y, 4X ...), nominal, tolerance (the upper distance), the newest value
// of its open subgroup and OK or NG for that value. Every written cell is
// centred; the workbook stays open, unsaved.
#include "spc/SpcFm.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/office/ExcelWorkbook.h"
#include "texts/ReportTexts.h"
#include "spc/SpcItemReport.h"
#include "texts/VmMessage.h"

namespace {

// The sign before the tolerance.
constexpr int TextPlusMinus = 73;
// Excel's colour indexes of the verdict.
constexpr int ColourBlack = 1;
constexpr int ColourRed = 3;
// The verdict's column.
constexpr int VerdictColumn = 5;
// The first item row.
constexpr int FirstItemRow = 3;

// Items numbered in pairs from 3: 3X, 3Y, 4X, 4Y ...
AnsiString ItemNumber(int i) { return IntToStr(i / 2 + 3) + (i % 2 == 0 ? "X" : "Y"); }

}  // namespace

void TSpcFm::SpeedButton3Click(TObject*)
{
    TExcelWorkbook book = OpenExcelWorkbook("SPC", "15");
    Variant& excel = book.Excel;
    TExcelRowWriter row(excel);

    SYSTEMTIME now;
    GetLocalTime(&now);
    row.Start("A1", "Name", true);
    row.Next(ReportInspectorName);
    row.Next(ReportDateText(now));

    row.Start("A2", "NO.", true);
    for (const char* caption : {"Standard Value", "Tolerance", "Measured Value", "OK / NG"}) row.Next(caption);
    row.NextCentred();

    for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
        const TSpcStatistic& item = Items[static_cast<size_t>(i)];
        const int r = FirstItemRow + i;
        row.Start("A" + IntToStr(r), ItemNumber(i), true);
        row.Next(SpcReportNumber(item.Nominal));
        row.Next(AnsiString(VmMessage->SpcItemTexts[TextPlusMinus]) + SpcReportNumber(item.UpperLimit - item.Nominal));
        // The newest value of the open subgroup; none once the last value
        // completed a subgroup (always at size 1).
        const int p = item.SubgroupSize > 0 ? item.ValueCount % item.SubgroupSize : 0;
        if (p == 0)
            continue;
        const double value = item.Values[static_cast<size_t>(p - 1)];
        row.Next(SpcReportNumber(value));
        // Judged on the value itself, not on its shown form.
        const bool bad = value > item.UpperLimit || value < item.LowerLimit;
        Variant verdict = excel.OlePropertyGet("Cells", r, VerdictColumn);
        CentreExcelCell(verdict);
        verdict.OlePropertySet("Value", AnsiString(bad ? "NG" : "OK"));
        verdict.OlePropertyGet("Font").OlePropertySet("ColorIndex", bad ? ColourRed : ColourBlack);
    }

    excel.OlePropertySet("StatusBar", false);
}
