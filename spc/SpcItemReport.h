// The SPC item as its Excel and Word exports show it: the figures of the
// current item, and one layout table of its header block that both read.
// The Excel export writes each entry into the cell at its row and column;
// the Word export types the entries in the same order as lines, a caption
// starting a line and its value following it.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "spc/SpcStatistic.h"

#include <functional>

class TSpcFm;

// The chart kind whose button is down, read in the order X-R, Xm-R, X-Rm,
// X-S, with its text and its limits record of the group: X-Rm takes the
// running individuals limits of the last value position. With no button
// down the text is empty and the limits are all 0.
struct TSpcChartKind {
    AnsiString Text;
    TSpcLimits Limits;
};
TSpcChartKind ChosenChartKind(const TSpcFm& window, const TSpcStatistic& item, const TSpcBasicMember& group);

// What the reports show of one item.
struct TSpcReportFigures {
    const TSpcStatistic& Item;
    // The newest complete subgroup; while the item has none, the item's own
    // member part, so that no report reads past the subgroup list (its
    // figures are then written empty, as the analysis grid shows them).
    const TSpcBasicMember& Newest;
    TSpcChartKind Kind;
    AnsiString CaGrade, CpGrade, CpkGrade;
    AnsiString Date;
};

// The figures of the current item for a report dated `date`; the grade texts
// come from the window's grade operations, which rewrite its grade grid, and
// are empty while the item has no capability indices.
// Without items the figures are those of an empty item (only the date is
// read then).
TSpcReportFigures SpcReportFigures(TSpcFm& window, const AnsiString& date);

// How an entry's value becomes its text.
enum class TSpcNumberForm {
    Text,     // a text as it stands (name, grades, inspector, date)
    Display,  // a number in the display format (TVmMessage::DroFormat)
    Integer,  // a whole number without decimals
    Percent,  // a ratio times 100 with two decimals, then "%"
};

// Which export an entry belongs to.
enum class TSpcReportUse { Both, ExcelOnly, WordOnly };

// What of the item a value needs: nothing more, the figures of a complete
// subgroup, or the capability indices (TSpcStatistic::HasSubgroupFigures,
// HasCapability). A value the item does not have yet is written empty.
enum class TSpcFigureNeed { Nothing, Subgroup, Capability };

// One entry of the header block: a caption (a text of SpcItemTexts) or a
// value, at its sheet row and column (1 = A).
struct TSpcReportEntry {
    int Row;
    int Column;
    int CaptionSlot;  // NoCaption for a value
    double (*Number)(const TSpcReportFigures&);       // a number value
    AnsiString (*Words)(const TSpcReportFigures&);    // a text value
    TSpcNumberForm Form;
    // In Word: what the line holds before this entry's text; nullptr starts
    // a new line (the line before ends with its line feed).
    const char* WordLead;
    TSpcReportUse Use;
    TSpcFigureNeed Needs = TSpcFigureNeed::Nothing;

    static constexpr int NoCaption = -1;
};

// The header rows the exports write: row 1 always, the others with items.
constexpr int SpcReportTitleRow = 1;
constexpr int SpcReportLastHeaderRow = 13;
// The first subgroup row of the sheet.
constexpr int SpcReportFirstSubgroupRow = 14;

// The entries of rows first to last for the export, in row order and, in a
// row, from left to right, each with its text: a caption in the operator's
// language, a value in its number form.
void WriteSpcReportLayout(const TSpcReportFigures& figures, TSpcReportUse use, int first, int last,
                          const std::function<void(const TSpcReportEntry&, const AnsiString&)>& write);

// A value in the display format.
AnsiString SpcReportNumber(double value);
