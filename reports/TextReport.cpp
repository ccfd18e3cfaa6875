// The text listing "MeasuringInfo.txt" in the program folder: a header line
// with the column titles, then a block per checked element of a reported
// kind with a row per chosen output item; CR LF line ends, columns apart by
// runs of blanks. The desktop then opens the file.
#include "document/GeometricSet.h"

#include "geometry/StandardValueTolerance.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/ShellApi.h"
#include "reports/OutputItems.h"
#include "texts/VmMessage.h"

#include <locale>
#include <sstream>
#include <string>

namespace {

constexpr const char* TextReportFileName = "MeasuringInfo.txt";
constexpr const char* LineEnd = "\r\n";
const std::string Run(10, ' ');
// "The file could not be written", the message of a failed save.
constexpr int FileNotWrittenText = 99;  // ResultTexts

// General notation with six significant digits in the C locale:
// 12.3457, 0.5, 100, 1.23457e+06, 1e-05, nan, inf.
std::string Number(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The record's tolerances as stored and, when out of tolerance, its excess
// with a line end.
std::string Tail(const TStandardValue_Tolerance& record)
{
    std::string tail;
    if (record.HasUpperTolerance) tail += Number(record.UpperTolerance) + Run;
    if (record.HasLowerTolerance) tail += Number(record.LowerTolerance) + Run;
    if (record.OutOfTolerance) tail += Number(record.Excess) + LineEnd;
    return tail;
}

std::string Row(const TOutputItem& item, const TElement& element)
{
    static const TStandardValue_Tolerance NoRecord;
    const std::string label = OutputItemLabel(item).str();
    const double value = item.Value ? item.Value(element) : 0.0;
    const TStandardValue_Tolerance& record = item.Record ? *item.Record(element) : NoRecord;
    switch (item.TextRow) {
    case TTextRow::Dimension:
        return label + Run + Number(value) + Run + Number(record.Nominal) + Run + Tail(record);
    case TTextRow::GeometricTolerance:
        return label + Run + Number(record.Nominal) + Run + Tail(record);
    case TTextRow::WideGeometricTolerance:
        return label + Run + Run + Number(record.Nominal) + Run + Tail(record);
    case TTextRow::PositionValue:
        return label + Run + Number(record.Nominal);
    case TTextRow::Count:
        return label + Run + Number(value) + Run + Number(value) + Run;
    case TTextRow::SplineOrder:
        return label + Run + Number(4.0);
    case TTextRow::Smoothing:
        return label + Run + Number(value) + "%";
    }
    return {};
}

std::string TextReportBytes(const TGeometricSet& document)
{
    const TVmMessage& texts = *VmMessage;
    std::string bytes = texts.GeneralMessages[10] + std::string(5, ' ') + texts.GeneralMessages[6] +
                        std::string(5, ' ') + texts.StatusTexts[78] + std::string(6, ' ') + texts.StatusTexts[79] +
                        std::string(5, ' ') + texts.StatusTexts[80] + std::string(5, ' ') + texts.StatusTexts[81] +
                        std::string(5, ' ') + texts.GeneralMessages[9] + LineEnd;
    const int count = static_cast<int>(document.Elements.size());
    for (int i = 0; i < count; ++i) {
        const TElement& element = *document.Elements[static_cast<size_t>(i)];
        if (!element.Checked) continue;
        const TReportKindInfo* kind = FindReportKind(element.GetTypeName());
        if (!kind) continue;
        bytes += LineEnd + std::to_string(i + 1) + kind->Separator + texts.ResultTexts[kind->TitleSlot];
        const auto items = OutputItemsOf(kind->Kind);
        for (const TOutputItem& item : items) {
            if (!document.ExportFlags[item.Flag]) continue;
            // The kind's first item stands on the title's line; every other
            // row starts a line of its own.
            if (&item != &items.front()) bytes += LineEnd + Run;
            bytes += Row(item, element);
        }
    }
    return bytes;
}

}  // namespace

void TGeometricSet::ExportToText()
{
    const AnsiString path = ProgramFile(TextReportFileName);
    // The whole listing or nothing replaces the earlier one, and a listing
    // that could not be written is not opened.
    if (!WriteFileAtomically(path, TextReportBytes(*this))) {
        ShowFileMessage(path, VmMessage->ResultTexts[FileNotWrittenText]);
        return;
    }
    ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOW);
}
