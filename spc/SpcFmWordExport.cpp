// The SPC item to Word: a landscape document with one typed line per figure
// of the current item (the header block of the Excel export, as lines), a
// plain-text line per complete subgroup and the chart picture at the end, in
// a Word that shows only when all is typed. The open values are not
// reported. Word is driven by member names; the document stays open,
// unsaved. No automation failure is caught: the class library's error box
// shows it.
#include "spc/SpcFm.h"

#include "platform/office/Variant.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/ReportTexts.h"
#include "spc/SpcItemReport.h"

#include <algorithm>
#include <string>

namespace {

// Word's landscape orientation.
constexpr int WordLandscape = 1;

// The blanks of a subgroup line: before and after its number, after each
// value, for each position the subgroup size leaves empty (up to six), and
// after the mean and the range.
const char* const BeforeNumber = "  ";
const char* const AfterNumber = "   ";
const char* const AfterValue = "   ";
const char* const MissingValue = "       ";
const char* const AfterMeanAndRange = "  ";

// Types each line as one text and its line feed as a further one.
class TLineTyper {
public:
    explicit TLineTyper(Variant& selection) : selection_(selection) {}

    void Type(const AnsiString& text) { selection_.OleProcedure("TypeText", text); }
    void LineFeed() { Type(AnsiString(std::string(1, '\n'))); }
    // A line made of entries; an empty one is left out with its line feed.
    void Add(const char* lead, const AnsiString& text)
    {
        if (!lead) {
            End();
            line_ = text;
        } else {
            line_ += AnsiString(lead) + text;
        }
    }
    void End()
    {
        if (!line_.IsEmpty()) {
            Type(line_);
            LineFeed();
        }
        line_ = AnsiString();
    }

private:
    Variant& selection_;
    AnsiString line_;
};

}  // namespace

void TSpcFm::SpcOutToWordSBtnClick(TObject*)
{
    // A picture that cannot be written ends the command before Word starts.
    SaveChartBitmap();
    ExportSpcToWord();
}

void TSpcFm::ExportSpcToWord()
{
    Variant word = CreateOleObject("Word.Application");
    word.OlePropertySet("Visible", false);
    Sleep(2000);
    Variant document = word.OlePropertyGet("Documents").OleFunction("Add");
    Variant selection = word.OlePropertyGet("Selection");
    document.OlePropertyGet("PageSetup").OlePropertySet("Orientation", WordLandscape);

    if (CurrentItem >= 0 && CurrentItem < static_cast<int>(Items.size())) {
        // The date where the operator is.
        SYSTEMTIME now;
        GetLocalTime(&now);
        const TSpcReportFigures figures = SpcReportFigures(*this, ReportDateText(now));
        TLineTyper typer(selection);
        WriteSpcReportLayout(figures, TSpcReportUse::WordOnly, SpcReportTitleRow, SpcReportLastHeaderRow,
                             [&typer](const TSpcReportEntry& entry, const AnsiString& text) {
                                 typer.Add(entry.WordLead, text);
                             });
        typer.End();

        const TSpcStatistic& item = figures.Item;
        const int n = std::clamp(item.SubgroupSize, 0, SpcMaxSubgroupSize);
        int number = 1;
        for (const TSpcBasicStatistic& subgroup : item.Subgroups) {
            typer.Type(AnsiString(BeforeNumber) + IntToStr(number++) + AfterNumber);
            for (int j = 0; j < n; ++j)
                typer.Type(SpcReportNumber(subgroup.Values[static_cast<size_t>(j)]) + AfterValue);
            for (int j = n; j < SpcMaxSubgroupSize; ++j)
                typer.Type(MissingValue);
            typer.Type(SpcReportNumber(subgroup.Mean) + AfterMeanAndRange);
            typer.Type(SpcReportNumber(subgroup.Range) + AfterMeanAndRange);
            typer.LineFeed();
        }
    }

    selection.OlePropertyGet("InlineShapes").OleProcedure("AddPicture", ChartFile);
    word.OlePropertySet("Visible", true);
    word = document = selection = Unassigned;
}
