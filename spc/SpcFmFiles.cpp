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

#include <charconv>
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
// could not be written.
constexpr int SlotInputFormatError = 715;
constexpr int SlotFileNotWritten = 660;

// The largest SPC file read: far above 2048 items of thousands of values
// each, low enough that a hostile file cannot exhaust the memory.
constexpr uint64_t MaxSpcFileBytes = 256ull << 20;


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

// The items of an SPC file in order, as far as they are whole. False when the
// input is no SPC file (empty, no count, a count outside 0..2048) or a record
// is damaged or missing; the items read before the damage stay in `items`.
// A count of 0 is the empty project. Text after the last record is ignored.
bool ReadSpcItems(std::istream& in, std::vector<TSpcStatistic>& items)
{
    in.peek();
    if (IsStreamEof(in))
        return false;
    std::string line;
    std::getline(in, line);
    int count = 0;
    if (!ParseCount(line, count) || count < 0 || count > SpcMaxItems)
        return false;
    for (int i = 0; i < count; ++i) {
        // Each record into a fresh item: subgroup size 5, no texts and
        // OverallCapability false, so the "Plus" setting does not reach
        // items read from a file.
        TSpcStatistic item;
        try {
            item.Read(in);
        } catch (const ESpcError&) {
            return false;
        }
        items.push_back(std::move(item));
    }
    return true;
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
    std::string bytes;
    if (!ReadFileBytes(path, bytes, nullptr, MaxSpcFileBytes)) {
        Ask(path.str() + VmMessage->GeneralMessages[TextFileMissing], MB_OK);
        return;
    }
    std::vector<TSpcStatistic> loaded;
    bool complete = false;
    {
        std::istringstream in(std::move(bytes), std::ios::in | std::ios::binary);
        complete = ReadSpcItems(in, loaded);
    }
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
