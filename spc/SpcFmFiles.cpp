// SPC projects in files: the new, open and save commands of the SPC window's
// tool bar and the file behind them, the count of items on its first line
// followed by each item's own record.
//
// A save replaces the file whole or not at all; "Save File?" answered Yes
// keeps the project whenever the save wrote nothing. An open reads the file
// whole before anything changes and takes whole records only: of a damaged
// file the items before the damage are kept, the damage is reported; a file
// refused before its first whole item changes nothing.
#include "spc/SpcFm.h"

#include "platform/vcl/FileUtil.h"
#include "platform/vcl/HourGlass.h"
#include "platform/vcl/StreamEof.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

const char* const SpcCaption = "SPC";
const char* const SpcFilter = "Spc Files(*.spf)|*.spf|All Files(*.*)|*.*";

// GeneralMessages of the project commands.
constexpr int TextSaveFile = 0;
constexpr int TextFileMissing = 1;
constexpr int TextReplaceFile = 2;
// Message slots: the file is no SPC file or a record is damaged; the file
// could not be written; the file holds more than the program opens.
constexpr int SlotInputFormatError = 715;
constexpr int SlotFileNotWritten = 660;
constexpr int SlotFileTooLarge = 659;

// The longest lines a save writes: a text of the longest an edit box takes
// (32767 characters of up to three bytes) in quotes; a whole number; a
// double as the shortest text that reads back (24 characters at most). Each
// with its line feed.
constexpr uint64_t LongestTextLine = 3 * 32767 + 2 + 1;
constexpr uint64_t LongestIntLine = 11 + 1;
constexpr uint64_t LongestDoubleLine = 24 + 1;
// A record without its subgroups' values: name and key, five counters, five
// definition doubles and at most five open values.
constexpr uint64_t LongestRecordHead = 2 * LongestTextLine + 5 * LongestIntLine + 10 * LongestDoubleLine;


int Ask(const std::string& text, UINT buttons)
{
    return Application->MessageBox(text, SpcCaption, static_cast<int>(buttons));
}

// The file name, then the text (FileMessageText), in the SPC window's box.
void ShowFileMessage(const AnsiString& path, const AnsiString& text) { Ask(FileMessageText(path, text).str(), MB_OK); }

// The extension of a name (ExtractFileExt: the text from its last '.' when
// no folder separator or drive colon follows it).
std::string SpcExtension(const AnsiString& fileName) { return ExtractFileExt(fileName).str(); }

// Exactly ".spf" or ".SPF": ".Spf" is not an SPC file name.
bool IsSpcExtension(const std::string& ext) { return ext == ".spf" || ext == ".SPF"; }

// The first line's item count: one whole number, blanks and a carriage
// return around it allowed. False for anything else ("2 x", "1e3", "").
bool ParseCount(std::string_view line, int& count)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    const auto r = std::from_chars(line.data(), line.data() + line.size(), count);
    return !line.empty() && r.ec == std::errc() && r.ptr == line.data() + line.size();
}

// The complete subgroups the record at the stream's position claims (its
// value count over its subgroup size), read ahead without taking the record;
// 0 when its head does not give them, or when the rest of the input is too
// short to hold the values claimed (each takes a line of at least one
// character): the record's own reading refuses those as damaged.
int64_t ClaimedSubgroups(std::istream& in)
{
    const int64_t rest = static_cast<int64_t>(in.rdbuf()->in_avail());
    const std::streampos start = in.tellg();
    std::string line;
    bool named = false;
    while (!named && std::getline(in, line))
        named = line.find_first_not_of(" \t\r\v\f") != std::string::npos;
    // Key, subgroup size, element number, five doubles, value count.
    std::string fields[8];
    bool whole = named && std::getline(in, line) && std::getline(in, fields[0]);
    for (int i = 1; whole && i < 8; ++i) whole = static_cast<bool>(std::getline(in, fields[i]));
    int n = 0, values = 0;
    const bool counted = whole && ParseCount(fields[0], n) && ParseCount(fields[7], values) && n > 0;
    in.clear();
    in.seekg(start);
    if (!counted || values <= 0 || 2 * static_cast<int64_t>(values) - 1 > rest)
        return 0;
    return values / n;
}

enum class TSpcRead { Whole, Damaged, TooLarge };

// The items of an SPC file in order, as far as they are whole. Damaged when
// the input is no SPC file (empty, no count, a count outside 0..2048) or a
// record is damaged or missing; the items read before the damage stay in
// `items`. TooLarge, before a record takes its values, when the records
// claim more complete subgroups than `maxSubgroups` in all. A count of 0 is
// the empty project. Text after the last record is ignored.
TSpcRead ReadSpcItems(std::istream& in, std::vector<TSpcStatistic>& items, int64_t maxSubgroups)
{
    in.peek();
    if (IsStreamEof(in))
        return TSpcRead::Damaged;
    std::string line;
    std::getline(in, line);
    int count = 0;
    if (!ParseCount(line, count) || count < 0 || count > SpcMaxItems)
        return TSpcRead::Damaged;
    int64_t subgroups = 0;
    for (int i = 0; i < count; ++i) {
        subgroups += ClaimedSubgroups(in);
        if (subgroups > maxSubgroups)
            return TSpcRead::TooLarge;
        // Each record into a fresh item: subgroup size 5, no texts and
        // OverallCapability false, so the "Plus" setting does not reach
        // items read from a file.
        TSpcStatistic item;
        try {
            item.Read(in);
        } catch (const ESpcError&) {
            return TSpcRead::Damaged;
        }
        items.push_back(std::move(item));
    }
    return TSpcRead::Whole;
}

}  // namespace

// --- Binding -----------------------------------------------------------------------------

void TSpcFm::BindFileCommands()
{
    SpcSaveDialog1->SetFilter(SpcFilter);
    SpcOpenDialog1->SetFilter(SpcFilter);
    SpcClearSBtn->OnClick = [this](TObject* s) { SpcClearSBtnClick(s); };
    SpcOpenFileSBtn->OnClick = [this](TObject* s) { SpcOpenFileSBtnClick(s); };
    SpcSaveFileSBtn->OnClick = [this](TObject* s) { SpcSaveFileSBtnClick(s); };
}

// --- Commands ----------------------------------------------------------------------------

namespace {

bool AnyLock(const std::array<bool, 3>& locks)
{
    for (bool lock : locks)
        if (lock)
            return true;
    return false;
}

}  // namespace

void TSpcFm::SpcClearSBtnClick(TObject*)
{
    if (!AnyLock(FileCommandLocks))
        NewSpcProject();
}

void TSpcFm::SpcOpenFileSBtnClick(TObject*)
{
    if (AnyLock(FileCommandLocks))
        return;
    PageControl1->SetActivePage(AnalysisTbSht);
    // The project is closed before the dialog shows: Cancel to "Save File?",
    // or a save that wrote nothing, keeps it and ends the command here.
    if (!NewSpcProject())
        return;
    if (!SpcOpenDialog1->Execute())
        return;
    const AnsiString name = SpcOpenDialog1->FileName();
    if (!FileExists(name)) {
        Ask(name.str() + VmMessage->GeneralMessages[TextFileMissing], MB_OK);
        return;
    }
    if (!IsSpcExtension(SpcExtension(name)))
        return;
    const THourGlass busy;
    LoadSpcFile(name);
}

void TSpcFm::SpcSaveFileSBtnClick(TObject*) { SaveSpcProjectAs(); }

bool TSpcFm::SaveSpcProjectAs()
{
    PageControl1->SetActivePage(AnalysisTbSht);
    if (!SpcSaveDialog1->Execute())
        return false;
    AnsiString name = SpcSaveDialog1->FileName();
    // An existing file is replaced, whatever its extension, after Yes.
    const auto replace = [&](const AnsiString& target) {
        return Ask(target.str() + VmMessage->GeneralMessages[TextReplaceFile], MB_YESNO) == IDYES &&
               SaveSpcFile(target);
    };
    if (FileExists(name))
        return replace(name);
    const std::string ext = SpcExtension(name);
    if (IsSpcExtension(ext))
        return SaveSpcFile(name);
    if (ext.empty()) {
        name = name + ".spf";
        SpcSaveDialog1->SetFileName(name);
        if (FileExists(name))
            return replace(name);
        return SaveSpcFile(name);
    }
    // A new file of another extension is not written, silently.
    return false;
}

bool TSpcFm::NewSpcProject()
{
    PageControl1->SetActivePage(AnalysisTbSht);
    if (!Items.empty()) {
        switch (Ask(VmMessage->GeneralMessages[TextSaveFile], MB_YESNOCANCEL)) {
        case IDYES:
            // Items the save did not write stay in the project.
            if (!SaveSpcProjectAs())
                return false;
            break;
        case IDNO: break;
        default: return false;
        }
    }
    ResetSpcView();
    Items.clear();
    return true;
}

void TSpcFm::ResetSpcView()
{
    PointCounter = 0;
    LastSubgroup = 0;
    CurrentItem = 0;
    InitCharts();
    ClearGrids();
    WorkStatistic.Reset();
}

// --- The file ----------------------------------------------------------------------------

bool TSpcFm::SaveSpcFile(const AnsiString& path)
{
    std::ostringstream out(std::ios::out | std::ios::binary);
    out << std::to_string(Items.size()) << '\n';
    for (const TSpcStatistic& item : Items)
        item.Write(out);
    if (WriteFileAtomically(path, out.str()))
        return true;
    ShowFileMessage(path, VmMessage->Slot(SlotFileNotWritten));
    return false;
}

void TSpcFm::LoadSpcFile(const AnsiString& path)
{
    // Read whole before anything changes: a missing or unreadable file, or
    // one that is no regular file or too large, leaves the project as it is.
    // A file larger than a save writes, or one whose records claim more
    // subgroups than a project holds, is refused the same way, with the box
    // that says so.
    std::string bytes;
    FileReadError error = FileReadError::None;
    if (!ReadFileBytes(path, bytes, &error, MaxFileBytes())) {
        if (error == FileReadError::TooLarge)
            ShowFileMessage(path, VmMessage->Slot(SlotFileTooLarge));
        else
            Ask(path.str() + VmMessage->GeneralMessages[TextFileMissing], MB_OK);
        return;
    }
    std::vector<TSpcStatistic> loaded;
    TSpcRead read = TSpcRead::Damaged;
    {
        std::istringstream in(std::move(bytes), std::ios::in | std::ios::binary);
        read = ReadSpcItems(in, loaded, MaxProjectSubgroups);
    }
    if (read == TSpcRead::TooLarge) {
        ShowFileMessage(path, VmMessage->Slot(SlotFileTooLarge));
        return;
    }
    const bool complete = read == TSpcRead::Whole;
    // A refused file without one whole item leaves the project as it is.
    if (!complete && loaded.empty()) {
        ShowFileMessage(path, VmMessage->Slot(SlotInputFormatError));
        return;
    }
    if (!Items.empty())
        ResetSpcView();
    Items = std::move(loaded);

    const int count = static_cast<int>(Items.size());
    {
        // Each item's rows are written in turn; the grids show the outcome
        // at once.
        const TGridUpdate items(SpcObjectStrGd);
        const TGridUpdate analysis(SpcAnalysisStrGd);
        const TGridUpdate grades(SpcDesbribeStrGd);
        for (int i = 0; i < count; ++i) {
            ShowObjectRow(i);
            FillStatistics(i);
        }
        if (count > 0) {
            CurrentItem = count - 1;
            TSpcStatistic& current = Items[static_cast<size_t>(CurrentItem)];
            FillStatistics(CurrentItem);
            InitCharts();
            FillSeries(current);
            FillDataGrid(current);
        }
    }
    if (!complete)
        ShowFileMessage(path, VmMessage->Slot(SlotInputFormatError));
}

bool TSpcFm::TakesValue(const TSpcStatistic& item) const
{
    // Only a value that completes a subgroup adds one.
    if (item.SubgroupSize < 1 || item.OpenCount + 1 < item.SubgroupSize)
        return true;
    int64_t subgroups = 0;
    for (const TSpcStatistic& held : Items)
        subgroups += static_cast<int64_t>(held.Subgroups.size());
    return subgroups < MaxProjectSubgroups;
}

uint64_t TSpcFm::MaxFileBytes() const
{
    const uint64_t subgroups = static_cast<uint64_t>(std::max(MaxProjectSubgroups, 0));
    return LongestIntLine + SpcMaxItems * LongestRecordHead +
           subgroups * SpcMaxSubgroupSize * LongestDoubleLine;
}
