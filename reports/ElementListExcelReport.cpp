// The element-list Excel report: header row 1, the column titles in row 3,
// then a block per checked element of a reported kind, its title in A on
// the row of its first chosen item and a row per chosen item, and the
// report picture at A1. Excel is driven by member names; the workbook stays
// open, unsaved.
#include "document/GeometricSet.h"

#include "geometry/OutputItems.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OleCalls.h"
#include "texts/ReportTexts.h"
#include "texts/VmMessage.h"

void TGeometricSet::ExportToExcelWithImage()
{
    const TVmMessage& texts = *VmMessage;
    TExcelWorkbook book = OpenExcelWorkbook(texts.EditionCaption);
    Variant& excel = book.Excel;

    // Row 1: name, inspector, unit and the date where the operator is.
    Variant range;
    OleFunctionStr(range, excel, "Range", "A1");
    OleCallStr(range, "Value", texts.SpcItemTexts[58]);
    range = range.OleFunction("Next");
    CentreExcelCell(range);
    OleCallStr(range, "Value", ReportInspectorName);
    range = range.OleFunction("Next");
    CentreExcelCell(range);
    OleCallStr(range, "Value", ReportUnitText(InchFlag));
    range = range.OleFunction("Next");
    CentreExcelCell(range);
    GetLocalTime(&ReportTime);
    OleCallStr(range, "Value", ReportDateText(ReportTime));

    const AnsiString picture = SaveReportImage();

    SetCellText(excel, range, 3, "A", texts.StatusTexts[83]);
    SetCellText(excel, range, 3, "B", texts.GeneralMessages[6]);
    SetCellText(excel, range, 3, "C", texts.StatusTexts[78]);
    SetCellText(excel, range, 3, "D", texts.StatusTexts[79]);
    SetCellText(excel, range, 3, "E", texts.StatusTexts[80]);
    SetCellText(excel, range, 3, "F", texts.StatusTexts[81]);
    SetCellText(excel, range, 3, "G", texts.GeneralMessages[9]);

    int row = 4;
    for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
        const TElement& element = *Elements[static_cast<size_t>(i)];
        if (!element.Checked) continue;
        const TReportKindInfo* kind = FindReportKind(element.GetTypeName());
        if (!kind) continue;
        SetCellText(excel, range, row, "A", IntToStr(i + 1) + ". " + AnsiString(texts.ResultTexts[kind->TitleSlot]));
        for (const TOutputItem& item : OutputItemsOf(kind->Kind)) {
            if (!ExportFlags[item.Flag]) continue;
            const AnsiString label = OutputItemLabel(item);
            switch (item.ReportRow) {
            case TReportRow::Dimension:
                WriteDimensionRow(excel, range, row, *item.Record(element), label, item.Value(element),
                                  item.Angle && AngleAsDms);
                break;
            case TReportRow::GeometricTolerance:
            case TReportRow::ReferenceTolerance:
                WriteGeometricToleranceRow(excel, range, row, *item.Record(element), label,
                                           item.ReportRow == TReportRow::ReferenceTolerance);
                break;
            case TReportRow::Count: {
                // A fresh record: D shows 0, E to G stay empty.
                const TStandardValue_Tolerance record;
                WriteDimensionRow(excel, range, row, record, label, OutputItemCount(item, element), false, "0");
                break;
            }
            }
        }
    }

    FinishExcelWorkbook(book, range, picture);
}
