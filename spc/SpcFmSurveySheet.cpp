// The survey data sheet: every SPC item in one row of a new Excel sheet with
// its nominal, its limits, its latest value, how far that value lies beyond
// a limit and a pass or fail verdict, under an optional logo, a title and a
// header block with the workpiece data of the "SpcInfo" section of
// "DravoPAR.ini", with a remark and a footer below the table. Excel stays
// hidden until the sheet is finished and is then left open, unsaved. No
// automation failure is caught: it ends the report where it happens.
#include "spc/SpcFm.h"

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/office/OleCalls.h"
#include "texts/ReportTexts.h"
#include "spc/SpcItemReport.h"
#include "texts/VmMessage.h"

#include <cctype>
#include <cmath>

namespace {

constexpr const char* SettingsSection = "SpcInfo";
// The twenty labels of the header block and the table head stand from this
// slot on in the message table's report texts.
constexpr int HeaderLabelSlot = 5;
// The first item row below the head, and the item rows the table holds
// above the remark before the remark moves down.
constexpr int FirstItemRow = 9;
constexpr int TableRows = 28;
// Rows the logo takes above the title.
constexpr int LogoRows = 5;

constexpr int Centred = -4108;

// The extension of the logo file as the settings give it, taken only when it
// is a dot and one to eight letters or digits: it is joined to a path, so a
// separator or ".." must never reach it.
bool IsPlainExtension(const AnsiString& ext)
{
    const std::string& t = ext.str();
    if (t.size() < 2 || t.size() > 9 || t[0] != '.')
        return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(t[i])))
            return false;
    return true;
}

AnsiString Row(const char* column, int row) { return AnsiString(column) + IntToStr(row); }
AnsiString Block(const char* first, int row1, const char* last, int row2)
{
    return Row(first, row1) + ":" + Row(last, row2);
}

// The sheet of the report and its cell operations by address.
class TSurveySheet {
public:
    explicit TSurveySheet(Variant sheet) : sheet_(std::move(sheet)) {}

    Variant Range(const AnsiString& address)
    {
        Variant range;
        return OleFunctionStr(range, sheet_, "Range", address);
    }
    // The cell (the block) centred.
    Variant Centre(const AnsiString& address)
    {
        Variant range = Range(address);
        OleCallInt(range, "HorizontalAlignment", Centred);
        return range;
    }
    // The block merged and centred.
    Variant MergeCentred(const AnsiString& address)
    {
        Variant range = Range(address);
        range.OleProcedure("Merge");
        OleCallInt(range, "HorizontalAlignment", Centred);
        return range;
    }
    // The cell centred and given the text.
    void Put(const AnsiString& address, const AnsiString& text)
    {
        Variant range = Centre(address);
        OleCallStr(range, "Value", text);
    }
    // The block merged, centred and given the text.
    void PutMerged(const AnsiString& address, const AnsiString& text)
    {
        Variant range = MergeCentred(address);
        OleCallStr(range, "Value", text);
    }
    // Every edge of every cell of the block a thin continuous line in the
    // automatic colour.
    void Border(const AnsiString& address)
    {
        Variant borders = Range(address).OlePropertyGet("Borders");
        OleCallInt(borders, "LineStyle", 1);
        OleCallInt(borders, "Weight", 2);
        OleCallInt(borders, "ColorIndex", -4105);
    }
    Variant Cell(int row, int column) const { return sheet_.OlePropertyGet("Cells", row, column); }
    Variant& Sheet() { return sheet_; }

private:
    Variant sheet_;
};

}  // namespace

void TSpcFm::BindSurveySheet()
{
    Btn_GC->OnClick = [this](TObject* s) { Btn_GCClick(s); };
}

void TSpcFm::Btn_GCClick(TObject*)
{
    const TVmMessage& texts = *VmMessage;
    const auto label = [&](int k) { return AnsiString(texts.ReportTexts[HeaderLabelSlot + k]); };

    // A hidden Excel with a new workbook and a new sheet named as the report.
    Variant excel = CreateOleObject("Excel.Application");
    excel.OlePropertySet("Visible", false);
    Variant book = excel.OlePropertyGet("Workbooks").OleFunction("Add");
    TSurveySheet sheet(book.OlePropertyGet("Worksheets").OleFunction("Add"));
    OleCallStr(sheet.Sheet(), "Name", texts.SpcItemTexts[74]);
    Sleep(200);

    // Read only: nothing is written back. A missing file, section or key
    // gives the default.
    const TIniFile settings(ProgramFile("DravoPAR.ini"));
    const AnsiString logoExt = settings.ReadString(SettingsSection, "FileExt", "");
    const int withLogo = settings.ReadInteger(SettingsSection, "BLogo", 0);

    // The logo "Logo" + FileExt beside the program, five rows above the
    // title. A folder of that name leaves it out; a missing file makes the
    // insertion fail, which ends the report.
    int r0 = 0;
    if (withLogo == 1 && IsPlainExtension(logoExt)) {
        const AnsiString logo = ProgramFile("Logo" + logoExt);
        if (!DirectoryExists(logo)) {
            r0 = LogoRows;
            sheet.Range("A1").OleProcedure("Select");
            Variant pictures = sheet.Sheet().OlePropertyGet("Pictures");
            pictures.OleProcedure("Insert", logo);
            pictures.OleProcedure("Select");
        }
    }

    const AnsiString number = settings.ReadString(SettingsSection, "Num", "");
    const AnsiString name = settings.ReadString(SettingsSection, "Name", "");
    const AnsiString apparatus = settings.ReadString(SettingsSection, "Apparatus", "");
    const AnsiString department = settings.ReadString(SettingsSection, "Department", "");
    const AnsiString footer = settings.ReadString(SettingsSection, "Footer", "");

    sheet.Sheet().OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", 3.25);

    // The title, in A merged over A to I.
    {
        sheet.Range(Block("A", r0 + 1, "I", r0 + 1)).OleProcedure("Merge");
        sheet.Sheet().OlePropertyGet("Rows", r0 + 1).OlePropertySet("RowHeight", 21.75);
        sheet.Sheet().OlePropertyGet("Rows", r0 + 2).OlePropertySet("RowHeight", 6);
        Variant title = sheet.Range(Row("A", r0 + 1));
        Variant font = title.OlePropertyGet("Font");
        OleCallStr(font, "Name", "隶书");  // LiShu
        OleCallInt(font, "Size", 18);
        OleCallInt(font, "Color", 16711680);  // blue
        OleCallInt(title, "HorizontalAlignment", Centred);
        OleCallStr(title, "Value", texts.SpcItemTexts[74]);
    }

    // The header block: workpiece, date and time, department.
    const int h = r0 + 3;
    sheet.PutMerged(Block("A", h, "B", h), label(0));
    sheet.PutMerged(Block("C", h, "D", h), number);
    sheet.Put(Row("E", h), label(1));
    sheet.PutMerged(Block("F", h, "G", h), name);
    sheet.Put(Row("H", h), label(2));
    sheet.Put(Row("I", h), apparatus);
    sheet.PutMerged(Block("A", h + 1, "B", h + 1), label(3));
    sheet.MergeCentred(Block("C", h + 1, "D", h + 1));
    sheet.Put(Row("E", h + 1), label(4));
    sheet.MergeCentred(Block("F", h + 1, "G", h + 1));
    sheet.Put(Row("H", h + 1), label(5));
    sheet.PutMerged(Block("A", h + 2, "B", h + 2), label(6));
    sheet.PutMerged(Block("C", h + 2, "D", h + 2), department);
    sheet.Put(Row("E", h + 2), label(7));
    sheet.MergeCentred(Block("F", h + 2, "G", h + 2));
    sheet.Put(Row("H", h + 2), label(8));
    sheet.Border(Block("A", h, "I", h + 2));

    // The table head over two rows.
    const int t = r0 + 7;
    sheet.PutMerged(Block("A", t, "A", t + 1), label(9));
    sheet.PutMerged(Block("B", t, "B", t + 1), label(10));
    sheet.PutMerged(Block("C", t, "E", t), label(11));
    sheet.Put(Row("C", t + 1), label(14));
    sheet.Put(Row("D", t + 1), label(15));
    sheet.Put(Row("E", t + 1), label(16));
    sheet.PutMerged(Block("F", t, "H", t), label(12));
    sheet.Put(Row("F", t + 1), label(17));
    sheet.Put(Row("G", t + 1), label(18));
    sheet.Put(Row("H", t + 1), label(19));
    sheet.PutMerged(Block("I", t, "I", t + 1), label(13));
    sheet.Border(Block("A", t, "I", t + 1));

    // The date and the time where the operator is, from one reading.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    sheet.Put(Row("C", h + 1), ReportDateText(now));
    sheet.Put(Row("F", h + 1),
              IntToStr(now.wHour) + ":" + IntToStr(now.wMinute) + ":" + IntToStr(now.wSecond));

    // The remark and the footer, moved down by every item beyond the table's rows.
    const int itemCount = static_cast<int>(Items.size());
    const int extra = itemCount > TableRows ? itemCount - TableRows : 0;
    const int remark = r0 + FirstItemRow + TableRows + extra;
    sheet.PutMerged(Block("A", remark, "I", remark + 5), texts.SpcItemTexts[85]);
    sheet.PutMerged(Block("H", remark + 6, "I", remark + 6), footer);

    // One row per item: A to E from left to right, F to I by row and column.
    for (int i = 0; i < itemCount; ++i) {
        const TSpcStatistic& item = Items[static_cast<size_t>(i)];
        const int row = r0 + FirstItemRow + i;
        Variant cell = sheet.Range(Row("A", row));
        OleCallStr(cell, "Value", IntToStr(i + 1));
        const AnsiString written[] = {item.Name, SpcReportNumber(item.Nominal), SpcReportNumber(item.UpperLimit),
                                      SpcReportNumber(item.LowerLimit)};
        for (const AnsiString& text : written) {
            cell = cell.OleFunction("Next");
            OleCallStr(cell, "Value", text);
        }

        // The value added last: the open subgroup's buffer at the position
        // before the next value's; a new item's buffer holds 0.
        const int n = item.SubgroupSize;
        const double v = n >= 1 && n <= SpcMaxSubgroupSize
                             ? item.Values[static_cast<size_t>((item.ValueCount + n - 1) % n)]
                             : 0.0;
        // Both limits count as inside; a value that is no number fails.
        const bool above = v > item.UpperLimit;
        const bool below = v < item.LowerLimit;
        const bool pass = v >= item.LowerLimit && v <= item.UpperLimit;
        const auto rounded = [&](double value) {
            return std::isfinite(value) ? Variant(RoundToFourDecimals(value)) : Variant(value);
        };
        sheet.Cell(row, 6).OlePropertySet("Value", rounded(v));
        sheet.Cell(row, 7).OlePropertySet("Value", above ? rounded(v - item.UpperLimit) : Variant(0));
        sheet.Cell(row, 8).OlePropertySet("Value", below ? rounded(item.LowerLimit - v) : Variant(0));
        Variant verdict = sheet.Cell(row, 9);
        OleCallStr(verdict, "Value", pass ? "pass" : "fail");
        Variant font = verdict.OlePropertyGet("Font");
        OleCallInt(font, "ColorIndex", pass ? 1 : 3);
    }

    // The body from the first item row to the remark's last row.
    const AnsiString body = Block("A", r0 + FirstItemRow, "I", remark + 5);
    sheet.Centre(body);
    sheet.Border(body);

    Beep(700, 50);
    excel.OlePropertySet("Visible", true);
}
