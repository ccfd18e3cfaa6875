/*
 * Turns one SPC item into the ordered header entries that a report writer types out.
 * SpcReportFigures gathers the item, its newest subgroup, the chart kind and the grade texts into
 * one bundle; WriteSpcReportLayout then walks the Layout table, picks the entries by row and
 * export, has EntryText make each text and hands both to the caller's function. The bundle holds
 * references into the window's item list, so it has to be used before that list changes. Captions
 * and the number format are read from VmMessage at the time of writing.
 */
#include "spc/SpcItemReport.h"

#include "platform/vcl/SysUtils.h"
#include "texts/ReportTexts.h"
#include "spc/SpcFm.h"
#include "texts/VmMessage.h"

namespace {

using Figures = TSpcReportFigures;
using Entry = TSpcReportEntry;
using Form = TSpcNumberForm;
using Use = TSpcReportUse;

// Slot 0 is a real caption (row 2, column 1), so the mark for a value has to be a number no slot
// can have.
constexpr int None = Entry::NoCaption;
// The lead of a value that follows its caption on the Word line.
constexpr const char* AfterCaption = " ";

constexpr Entry Caption(int row, int column, int slot, Use use = Use::Both)
{
    return {row, column, slot, nullptr, nullptr, Form::Text, nullptr, use};
}
constexpr Entry Number(int row, int column, double (*value)(const Figures&), Form form = Form::Display,
                       TSpcFigureNeed needs = TSpcFigureNeed::Nothing)
{
    return {row, column, None, value, nullptr, form, AfterCaption, Use::Both, needs};
}
// A figure of the newest complete subgroup, an index of the item.
constexpr Entry SubgroupNumber(int row, int column, double (*value)(const Figures&))
{
    return Number(row, column, value, Form::Display, TSpcFigureNeed::Subgroup);
}
constexpr Entry IndexNumber(int row, int column, double (*value)(const Figures&))
{
    return Number(row, column, value, Form::Display, TSpcFigureNeed::Capability);
}
constexpr Entry Words(int row, int column, AnsiString (*value)(const Figures&), const char* lead = AfterCaption)
{
    // Needs keeps its default Nothing here, so a text value is never blanked by EntryText; the
    // grade texts arrive already empty when the item has no indices.
    return {row, column, None, nullptr, value, Form::Text, lead, Use::Both};
}

// Rows 1 to 13 of the sheet. In Word, line 1 reads "Name", a blank, the
// inspector between blanks, the date; the kind stands on a line of its own
// (left out when it is empty); the table heading is one text of its own
// in place of the sheet's nine column captions.
const Entry Layout[] = {
    Caption(1, 1, 58),
    Words(1, 2, [](const Figures&) { return AnsiString(ReportInspectorName); }, "  "),
    Words(1, 3, [](const Figures& f) { return f.Date; }, " "),

    Caption(2, 1, 0), Words(2, 2, [](const Figures& f) { return f.Item.Name; }),
    Caption(2, 3, 1), Number(2, 4, [](const Figures& f) { return double(f.Item.SubgroupSize); }, Form::Integer),

    Caption(3, 1, 2), Number(3, 2, [](const Figures& f) { return f.Item.Nominal; }),
    Caption(3, 3, 29), Number(3, 4, [](const Figures& f) { return double(f.Item.ValueCount); }),
    Caption(3, 5, 30), Number(3, 6, [](const Figures& f) { return double(f.Item.OutOfLimitCount); }),
    Caption(3, 7, 31), Number(3, 8, [](const Figures& f) { return f.Item.OutRatio; }, Form::Percent),

    Caption(4, 1, 3), Number(4, 2, [](const Figures& f) { return f.Item.UpperLimit; }),
    Caption(4, 3, 4), Number(4, 4, [](const Figures& f) { return f.Item.LowerLimit; }),
    Caption(4, 5, 5), Number(4, 6, [](const Figures& f) { return f.Item.UpperTolerance; }),
    Caption(4, 7, 6), Number(4, 8, [](const Figures& f) { return f.Item.LowerTolerance; }),

    Caption(5, 1, 7), SubgroupNumber(5, 2, [](const Figures& f) { return f.Newest.Max; }),
    Caption(5, 3, 8), SubgroupNumber(5, 4, [](const Figures& f) { return f.Newest.Min; }),
    Caption(5, 5, 9), SubgroupNumber(5, 6, [](const Figures& f) { return f.Newest.Mean; }),

    Words(6, 1, [](const Figures& f) { return f.Kind.Text; }, nullptr),

    Caption(7, 1, 12), SubgroupNumber(7, 2, [](const Figures& f) { return f.Kind.Limits.CLX; }),
    Caption(7, 3, 13), SubgroupNumber(7, 4, [](const Figures& f) { return f.Kind.Limits.UCLX; }),
    Caption(7, 5, 14), SubgroupNumber(7, 6, [](const Figures& f) { return f.Kind.Limits.LCLX; }),

    Caption(8, 1, 15), SubgroupNumber(8, 2, [](const Figures& f) { return f.Kind.Limits.CLR; }),
    Caption(8, 3, 16), SubgroupNumber(8, 4, [](const Figures& f) { return f.Kind.Limits.UCLR; }),
    Caption(8, 5, 17), SubgroupNumber(8, 6, [](const Figures& f) { return f.Kind.Limits.LCLR; }),

    Caption(9, 1, 18), IndexNumber(9, 2, [](const Figures& f) { return f.Item.Ca; }),
    Caption(9, 3, 19), IndexNumber(9, 4, [](const Figures& f) { return f.Item.Cp; }),
    Caption(9, 5, 20), IndexNumber(9, 6, [](const Figures& f) { return f.Item.Cpk; }),
    Caption(9, 7, 21), IndexNumber(9, 8, [](const Figures& f) { return f.Item.Pp; }),
    Caption(9, 9, 22), IndexNumber(9, 10, [](const Figures& f) { return f.Item.Ppk; }),

    Caption(10, 1, 23), Words(10, 2, [](const Figures& f) { return f.CaGrade; }),
    Caption(11, 1, 24), Words(11, 2, [](const Figures& f) { return f.CpGrade; }),
    Caption(12, 1, 52), Words(12, 2, [](const Figures& f) { return f.CpkGrade; }),

    Caption(13, 1, 60, Use::ExcelOnly), Caption(13, 2, 61, Use::ExcelOnly), Caption(13, 3, 62, Use::ExcelOnly),
    Caption(13, 4, 63, Use::ExcelOnly), Caption(13, 5, 64, Use::ExcelOnly), Caption(13, 6, 37, Use::ExcelOnly),
    Caption(13, 7, 65, Use::ExcelOnly), Caption(13, 8, 66, Use::ExcelOnly), Caption(13, 9, 67, Use::ExcelOnly),
    Caption(13, 1, 68, Use::WordOnly),
};

// The order of the tests matters: a caption has neither function set and a text value has no
// Number, so both must be answered before Number is called.
AnsiString EntryText(const Entry& entry, const Figures& figures)
{
    if (entry.CaptionSlot != None)
        return AnsiString(VmMessage->SpcItemTexts[entry.CaptionSlot]);
    if (entry.Words)
        return entry.Words(figures);
    // Checked before the value is fetched, so that a figure the item does not have yet comes out
    // as an empty text and not as a misleading 0.
    if ((entry.Needs == TSpcFigureNeed::Subgroup && !figures.Item.HasSubgroupFigures()) ||
        (entry.Needs == TSpcFigureNeed::Capability && !figures.Item.HasCapability()))
        return AnsiString();
    const double value = entry.Number(figures);
    switch (entry.Form) {
    case Form::Display: return SpcReportNumber(value);
    case Form::Integer: return FormatFloat("0", value);
    // One value out of 8 beyond the limits is a ratio of 0.125 and is written as 12.50%.
    case Form::Percent: return FormatFloat("0.00", value * 100) + "%";
    case Form::Text: break;
    }
    return AnsiString();
}

// Guards the index SubgroupSize - 1: a size of 0 would wrap to a huge number in the cast to
// size_t.
bool ValidSubgroupSize(int n) { return n >= 1 && n <= SpcMaxSubgroupSize; }

}  // namespace

AnsiString SpcReportNumber(double value) { return FormatFloat(VmMessage->DroFormat, value); }

TSpcChartKind ChosenChartKind(const TSpcFm& window, const TSpcStatistic& item, const TSpcBasicMember& group)
{
    if (window.SpcXRSBtn->Down())
        return {"X-R", group.LimitsXR};
    if (window.SpcXmRSBtn->Down())
        return {"Xm-R", group.LimitsXmR};
    // Size 5 picks slot 4, the limits that take in the whole subgroup up to its last value.
    if (window.SpcXRmSBtn->Down())
        return {"X-Rm", ValidSubgroupSize(item.SubgroupSize)
                            ? group.PointLimits[static_cast<size_t>(item.SubgroupSize - 1)]
                            : TSpcLimits{}};
    if (window.SpcXSSBtn->Down())
        return {"X-S", group.LimitsXS};
    return {};
}

TSpcReportFigures SpcReportFigures(TSpcFm& window, const AnsiString& date)
{
    // Static because the returned figures hold references to it; a local item would be gone when
    // the caller reads them.
    static const TSpcStatistic noItem;
    const bool hasItem = window.CurrentItem >= 0 && window.CurrentItem < static_cast<int>(window.Items.size());
    if (!hasItem)
        return {noItem, noItem, {}, {}, {}, {}, date};
    const TSpcStatistic& item = window.Items[static_cast<size_t>(window.CurrentItem)];
    // Both branches are existing objects and the cast only names the item's base part, so the
    // reference binds without a copy and lives as long as the item does.
    const TSpcBasicMember& newest =
        item.Subgroups.empty() ? static_cast<const TSpcBasicMember&>(item) : item.Subgroups.back();
    if (!item.HasCapability())
        return {item, newest, ChosenChartKind(window, item, newest), {}, {}, {}, date};
    // Members in braces are initialised from left to right, so the grade operations run in the
    // order Ca, Cp, Cpk.
    return {item,
            newest,
            ChosenChartKind(window, item, newest),
            window.ShowCaGrade(item.Ca),
            window.ShowCpGrade(item.Cp),
            window.ShowCpkGrade(item.Cpk),
            date};
}

// Both first and last are included. Rows 13 to 13 give nine column captions for Excel but a single
// heading for Word.
void WriteSpcReportLayout(const TSpcReportFigures& figures, TSpcReportUse use, int first, int last,
                          const std::function<void(const TSpcReportEntry&, const AnsiString&)>& write)
{
    for (const Entry& entry : Layout) {
        if (entry.Row < first || entry.Row > last)
            continue;
        if (entry.Use != Use::Both && entry.Use != use)
            continue;
        // An empty text is passed on as well, for instance the chart kind with no button down;
        // write decides what to do with it.
        write(entry, EntryText(entry, figures));
    }
}
