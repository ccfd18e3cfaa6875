// The Word report: a new landscape document with the inspector and date
// line, the unit line, the report picture and a table of seven columns,
// a row per chosen output item of every checked element of a reported kind.
// A Word table holds at most 32,767 rows: a longer list goes on in a further
// table with the same header row, an element's rows kept in one table.
// Word is driven by member names; the document stays open, unsaved.
#include "document/GeometricSet.h"

#include "geometry/OutputItems.h"
#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/office/OleCalls.h"
#include "texts/ReportTexts.h"
#include "texts/VmMessage.h"

namespace {

constexpr int TableColumns = 7;
constexpr int EnglishCellFontSize = 11;
// The label cell of this item's rows is set to the English font size.
constexpr int AverageDeviationFlag = 70;

bool InEnglish() { return VmMessage->Language == TVmMessage::English; }

bool AnyItemChosen(const ExportItemFlags& flags, TReportKind kind)
{
    for (const TOutputItem& item : OutputItemsOf(kind))
        if (flags[item.Flag]) return true;
    return false;
}

// The most rows a Word table holds.
constexpr int MaxWordTableRows = 32767;
// Word's unit of the whole document, for EndKey.
constexpr int WordStory = 6;

// The table the cells are written into, counted from 1 in the document.
int ReportTable = 1;

Variant ReportTableCell(Variant& document, int row, int column)
{
    return document.OlePropertyGet("Tables").OleFunction("Item", ReportTable).OleFunction("Cell", row, column);
}

// The rows of each table: the header, then whole elements' rows as long as
// they fit.
std::vector<int> TableRowCounts(const std::vector<int>& elementRows)
{
    std::vector<int> tables{1};
    for (int rows : elementRows) {
        if (rows == 0) continue;
        if (tables.back() + rows > MaxWordTableRows) tables.push_back(1);
        tables.back() += rows;
    }
    return tables;
}

}  // namespace

void TGeometricSet::SetWordCellText(Variant& document, int row, int column, AnsiString text)
{
    ReportTableCell(document, row, column).OlePropertyGet("Range").OlePropertySet("Text", text);
}

void TGeometricSet::SetWordCellFontSize(Variant& document, Variant& word, int row, int column, int size)
{
    ReportTableCell(document, row, column).OleProcedure("Select");
    Variant font = word.OlePropertyGet("Selection").OlePropertyGet("Font");
    OleCallInt(font, "Size", size);
}

void TGeometricSet::WriteWordDimensionRow(int& row, Variant& document, const TStandardValue_Tolerance& record,
                                          AnsiString label, double value, bool angle, const AnsiString& pattern)
{
    const auto number = [&](double v) { return angle ? FormatDegMinSec(v) : FormatFloat(pattern, v); };
    SetWordCellText(document, row, 2, label);
    SetWordCellText(document, row, 3, number(value));
    SetWordCellText(document, row, 4, number(record.Nominal));
    if (record.HasUpperTolerance) SetWordCellText(document, row, 5, number(record.UpperTolerance));
    if (record.HasLowerTolerance) SetWordCellText(document, row, 6, number(record.LowerTolerance));
    if (record.OutOfTolerance) SetWordCellText(document, row, 7, number(record.Excess));
    ++row;
}

void TGeometricSet::WriteWordGeometricToleranceRow(int& row, Variant& document,
                                                   const TStandardValue_Tolerance& record, AnsiString label,
                                                   bool needsReference)
{
    const AnsiString& pattern = VmMessage->DroFormat;
    SetWordCellText(document, row, 2, label);
    if (!needsReference || record.HasDatum) {
        SetWordCellText(document, row, 3, FormatFloat(pattern, record.Nominal));
        if (record.HasUpperTolerance) SetWordCellText(document, row, 5, FormatFloat(pattern, record.UpperTolerance));
        if (record.OutOfTolerance) SetWordCellText(document, row, 7, FormatFloat(pattern, record.Excess));
    }
    ++row;
}

int TGeometricSet::CountWordReportRows() const
{
    int rows = 1;
    for (int n : WordReportElementRows()) rows += n;
    return rows;
}

std::vector<int> TGeometricSet::WordReportElementRows() const
{
    std::vector<int> rows;
    rows.reserve(Elements.size());
    for (const auto& element : Elements) {
        int n = 0;
        if (element->Checked)
            if (const TReportKindInfo* kind = FindReportKind(element->GetTypeName()))
                for (const TOutputItem& item : OutputItemsOf(kind->Kind))
                    if (ExportFlags[item.Flag]) ++n;
        rows.push_back(n);
    }
    return rows;
}

void TGeometricSet::ExportToWord()
{
    const TVmMessage& texts = *VmMessage;
    Variant word, documents, document, selection;
    try {
        word = CreateOleObject("Word.Application");
        documents = word.OlePropertyGet("Documents");
        word.OlePropertySet("Visible", true);
        document = documents.OleFunction("Add");
        selection = word.OlePropertyGet("Selection");
        document.OlePropertyGet("PageSetup").OlePropertySet("Orientation", 1);
    } catch (const Exception&) {
        Application->MessageBox("Can't open MS WORD!!", "Dravo", MB_OK);
        return;
    }

    // A report that fails part way is closed without saving, so no half-made
    // report file is left; the failure then reaches the caller, which shows it.
    try {
        // The date where the operator is.
        GetLocalTime(&ReportTime);
        const AnsiString lineFeed(std::string(1, '\n'));
        selection.OleProcedure("TypeText", AnsiString(texts.SpcItemTexts[58]) + " " + " " + ReportInspectorName + " " +
                                               ReportDateText(ReportTime));
        selection.OleProcedure("TypeText", lineFeed);
        selection.OleProcedure("TypeText", ReportUnitText(InchFlag));
        selection.OleProcedure("TypeText", lineFeed);

        const AnsiString picture = SaveReportImage();
        Variant shapes = selection.OlePropertyGet("InlineShapes");
        shapes.OleProcedure("AddPicture", picture);

        const std::vector<int> elementRows = WordReportElementRows();
        const std::vector<int> tableRows = TableRowCounts(elementRows);
        // A table of R rows at the selection's range with its header row; the
        // cells are then written into it.
        auto addTable = [&](int table) {
            if (table > 1) {
                // Out of the full table to the end of the document, and a
                // paragraph between, so that the tables stay apart.
                selection.OleProcedure("EndKey", WordStory);
                selection.OleProcedure("TypeText", lineFeed);
            }
            Variant range = selection.OlePropertyGet("Range");
            document.OlePropertyGet("Tables").OleProcedure("Add", range, tableRows[static_cast<size_t>(table - 1)],
                                                           TableColumns);
            ReportTable = table;
            SetWordCellText(document, 1, 1, texts.StatusTexts[83]);
            SetWordCellText(document, 1, 2, texts.GeneralMessages[6]);
            SetWordCellText(document, 1, 3, texts.StatusTexts[78]);
            SetWordCellText(document, 1, 4, texts.StatusTexts[79]);
            SetWordCellText(document, 1, 5, texts.StatusTexts[80]);
            if (InEnglish()) SetWordCellFontSize(document, word, 1, 6, EnglishCellFontSize);
            SetWordCellText(document, 1, 6, texts.StatusTexts[81]);
            SetWordCellText(document, 1, 7, texts.GeneralMessages[9]);
        };
        // The cells go to the first table again whatever way the report ends.
        struct TFirstTableAfter {
            ~TFirstTableAfter() { ReportTable = 1; }
        } firstTableAfter;
        int table = 1;
        addTable(table);

        int row = 2;
        for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
            const TElement& element = *Elements[static_cast<size_t>(i)];
            if (!element.Checked) continue;
            const TReportKindInfo* kind = FindReportKind(element.GetTypeName());
            if (!kind || !AnyItemChosen(ExportFlags, kind->Kind)) continue;
            if (row + elementRows[static_cast<size_t>(i)] - 1 > tableRows[static_cast<size_t>(table - 1)]) {
                addTable(++table);
                row = 2;
            }
            SetWordCellText(document, row, 1, IntToStr(i + 1) + ". " + AnsiString(texts.ResultTexts[kind->TitleSlot]));
            for (const TOutputItem& item : OutputItemsOf(kind->Kind)) {
                if (!ExportFlags[item.Flag]) continue;
                const AnsiString label = OutputItemLabel(item);
                if (item.Flag == AverageDeviationFlag && InEnglish())
                    SetWordCellFontSize(document, word, row, 2, EnglishCellFontSize);
                switch (item.ReportRow) {
                case TReportRow::Dimension:
                    WriteWordDimensionRow(row, document, *item.Record(element), label, item.Value(element),
                                          item.Angle && AngleAsDms);
                    break;
                case TReportRow::GeometricTolerance:
                case TReportRow::ReferenceTolerance:
                    WriteWordGeometricToleranceRow(row, document, *item.Record(element), label,
                                                   item.ReportRow == TReportRow::ReferenceTolerance);
                    break;
                case TReportRow::Count: {
                    const double count = OutputItemCount(item, element);
                    TStandardValue_Tolerance record;
                    record.Nominal = count;
                    WriteWordDimensionRow(row, document, record, label, count, false, "0");
                    break;
                }
                }
            }
        }
        word = selection = shapes = Unassigned;
    } catch (...) {
        try {
            document.OleProcedure("Close", false);
        } catch (...) {
        }
        throw;
    }
}
