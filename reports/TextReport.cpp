// The text listing "MeasuringInfo.txt" in the program folder: a header line
// with the column titles, then a block per checked element of a reported
// kind with a row per chosen output item; CR LF line ends, every column
// starting at the same place on every line. The desktop then opens the file.
#include "document/GeometricSet.h"

#include "geometry/OutputItems.h"
#include "geometry/StandardValueTolerance.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/ShellApi.h"
#include "texts/VmMessage.h"

#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <array>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* TextReportFileName = "MeasuringInfo.txt";
constexpr const char* LineEnd = "\r\n";
// "The file could not be written", the message of a failed save.
constexpr int FileNotWrittenText = 99;  // ResultTexts

// The listing is a table under its header line: the element's number and
// kind, the item, the result, the nominal, the two tolerances and the
// excess. Every column starts at the same place on every line, whatever the
// kind of element, and a missing piece leaves its column empty.
constexpr size_t Columns = 7;
using TListingRow = std::array<std::string, Columns>;

// General notation with six significant digits in the C locale:
// 12.3457, 0.5, 100, 1.23457e+06, 1e-05, nan, inf.
std::string Number(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string Trimmed(const std::string& text) { return Trim(AnsiString(text)).str(); }

// The width a text takes on screen: a Chinese character two columns.
size_t ShownWidth(const std::string& text)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

// The record's tolerances as stored and, when out of tolerance, its excess.
void PutTail(const TStandardValue_Tolerance& record, TListingRow& row)
{
    if (record.HasUpperTolerance) row[4] = Number(record.UpperTolerance);
    if (record.HasLowerTolerance) row[5] = Number(record.LowerTolerance);
    if (record.OutOfTolerance) row[6] = Number(record.Excess);
}

TListingRow Row(const TOutputItem& item, const TElement& element)
{
    static const TStandardValue_Tolerance NoRecord;
    TListingRow row;
    row[1] = Trimmed(OutputItemLabel(item).str());
    const double value = item.Value ? item.Value(element) : 0.0;
    const TStandardValue_Tolerance& record = item.Record ? *item.Record(element) : NoRecord;
    switch (item.TextRow) {
    case TTextRow::Dimension:
        row[2] = Number(value);
        row[3] = Number(record.Nominal);
        PutTail(record, row);
        break;
    case TTextRow::GeometricTolerance:
    case TTextRow::WideGeometricTolerance:
        // The record's nominal field holds the evaluated position or form.
        row[2] = Number(record.Nominal);
        PutTail(record, row);
        break;
    case TTextRow::PositionValue: row[2] = Number(record.Nominal); break;
    case TTextRow::Count: row[2] = row[3] = Number(value); break;
    case TTextRow::SplineOrder: row[2] = Number(4.0); break;
    case TTextRow::Smoothing: row[2] = Number(value) + "%"; break;
    }
    return row;
}

std::string TextReportBytes(const TGeometricSet& document)
{
    const TVmMessage& texts = *VmMessage;
    // The header's titles, each with the blanks the header gives it after it.
    const std::array<std::pair<std::string, size_t>, Columns> header{{
        {texts.GeneralMessages[10], 5},
        {texts.GeneralMessages[6], 5},
        {texts.StatusTexts[78], 6},
        {texts.StatusTexts[79], 5},
        {texts.StatusTexts[80], 5},
        {texts.StatusTexts[81], 5},
        {texts.GeneralMessages[9], 0},
    }};
    std::vector<TListingRow> rows;
    const int count = static_cast<int>(document.Elements.size());
    for (int i = 0; i < count; ++i) {
        const TElement& element = *document.Elements[static_cast<size_t>(i)];
        if (!element.Checked) continue;
        const TReportKindInfo* kind = FindReportKind(element.GetTypeName());
        if (!kind) continue;
        const std::string title =
            Trimmed(std::to_string(i + 1) + kind->Separator + texts.ResultTexts[kind->TitleSlot]);
        // The kind's first chosen item stands on the title's line.
        const size_t first = rows.size();
        for (const TOutputItem& item : OutputItemsOf(kind->Kind))
            if (document.ExportFlags[item.Flag]) rows.push_back(Row(item, element));
        if (rows.size() == first) rows.emplace_back();
        rows[first][0] = title;
    }
    // Each column as wide as its header title with its blanks, or its
    // widest cell and two blanks.
    std::array<size_t, Columns> widths{};
    for (size_t c = 0; c < Columns; ++c) {
        widths[c] = ShownWidth(header[c].first) + header[c].second;
        for (const TListingRow& row : rows)
            if (!row[c].empty()) widths[c] = std::max(widths[c], ShownWidth(row[c]) + 2);
    }
    const auto line = [&](const std::array<std::string, Columns>& cells) {
        size_t last = Columns;
        while (last > 0 && cells[last - 1].empty()) --last;
        std::string text;
        for (size_t c = 0; c < last; ++c) {
            text += cells[c];
            if (c + 1 < last) text += std::string(widths[c] - ShownWidth(cells[c]), ' ');
        }
        return text + LineEnd;
    };
    std::array<std::string, Columns> titles;
    for (size_t c = 0; c < Columns; ++c) titles[c] = header[c].first;
    std::string bytes = line(titles);
    for (const TListingRow& row : rows) bytes += line(row);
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
