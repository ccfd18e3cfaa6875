// The SPC item to Excel: the header block of the current item (its
// definition, counts, limits, control limits, indices and grades), a row
// per complete subgroup and one for the open values, and the chart picture
// at A1, in a new workbook of an Excel that shows only when all is written.
// Excel is driven by member names; the workbook stays open, unsaved. No
// automation failure is caught: the class library's error box shows it.
#include "spc/SpcFm.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OleCalls.h"
#include "texts/ReportTexts.h"
#include "spc/SpcItemReport.h"

#include <algorithm>

namespace {

AnsiString CellName(int column, int row)
{
    return AnsiString(std::string(1, static_cast<char>('A' + column - 1))) + IntToStr(row);
}

// Places the layout's cells through the reports' row writer: a cell right
// of the one written last is reached as its neighbour (Next), any other,
// the first of a row or one after a gap, by its name. A cell placed
// unaligned is always addressed by its name.
class TCellPlacer {
public:
    explicit TCellPlacer(Variant& excel) : writer_(excel) {}

    void Put(int row, int column, const AnsiString& text, bool centre = true)
    {
        if (centre && row == row_ && column == column_ + 1)
            writer_.Next(text);
        else
            writer_.Start(CellName(column, row), text, centre);
        row_ = row;
        column_ = column;
    }
    Variant& Cell() { return writer_.Cell(); }

private:
    TExcelRowWriter writer_;
    int row_ = 0;
    int column_ = 0;
};

constexpr int MeanColumn = 8;  // H; the range stands in I

}  // namespace

void TSpcFm::BindItemExports()
{
    SpcOutToExcelSBtn->OnClick = [this](TObject* s) { SpcOutToExcelSBtnClick(s); };
    SpcOutToWordSBtn->OnClick = [this](TObject* s) { SpcOutToWordSBtnClick(s); };
}

void TSpcFm::SpcOutToExcelSBtnClick(TObject*)
{
    // A picture that cannot be written ends the command before Excel starts.
    SaveChartBitmap();
    ExportSpcToExcel();
}

void TSpcFm::ExportSpcToExcel()
{
    TExcelWorkbook book = OpenExcelWorkbook("SPC", "15", false);
    TCellPlacer writer(book.Excel);
    const auto put = [&writer](const TSpcReportEntry& entry, const AnsiString& text) {
        writer.Put(entry.Row, entry.Column, text);
    };

    // The date where the operator is.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const bool hasItem = CurrentItem >= 0 && CurrentItem < static_cast<int>(Items.size());
    const TSpcReportFigures figures = SpcReportFigures(*this, ReportDateText(now));
    WriteSpcReportLayout(figures, TSpcReportUse::ExcelOnly, SpcReportTitleRow, SpcReportTitleRow, put);

    if (hasItem) {
        WriteSpcReportLayout(figures, TSpcReportUse::ExcelOnly, SpcReportTitleRow + 1, SpcReportLastHeaderRow, put);
        const TSpcStatistic& item = figures.Item;
        const int n = std::clamp(item.SubgroupSize, 0, SpcMaxSubgroupSize);
        int row = SpcReportFirstSubgroupRow;
        for (const TSpcBasicStatistic& subgroup : item.Subgroups) {
            writer.Put(row, 1, IntToStr(row - SpcReportFirstSubgroupRow + 1));
            for (int j = 0; j < n; ++j)
                writer.Put(row, 2 + j, SpcReportNumber(subgroup.Values[static_cast<size_t>(j)]));
            writer.Put(row, MeanColumn, SpcReportNumber(subgroup.Mean), false);
            writer.Put(row, MeanColumn + 1, SpcReportNumber(subgroup.Range));
            ++row;
        }
        const int open = std::clamp(item.OpenCount, 0, SpcMaxSubgroupSize);
        if (open > 0) {
            writer.Put(row, 1, IntToStr(row - SpcReportFirstSubgroupRow + 1));
            for (int j = 0; j < open; ++j)
                writer.Put(row, 2 + j, SpcReportNumber(item.Values[static_cast<size_t>(j)]));
        }
    }

    FinishExcelWorkbook(book, writer.Cell(), ChartFile, true);
}
