// The measurement file: the unit line, then every element's own record in
// list order; and the millimetre/inch switch of the whole document.
#include "document/GeometricSet.h"

#include "document/LoadedRecords.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Ellipse.h"
#include "geometry/RecordStream.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "platform/vcl/StreamEof.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// "\n File Doesn't Exsit. \n Please Check File Name. \n": the file cannot be read.
constexpr int SlotFileMissing = 551;
// "Input format error!!": the file is no measurement file, or a record is damaged.
constexpr int SlotInputFormatError = 715;
// The file could not be written.
constexpr int SlotFileNotWritten = 660;
// "The File Is Larger Than The Program Opens.": more bytes or more elements
// than a document holds.
constexpr int SlotFileTooLarge = 659;
// "A Value Cannot Be Written: It Is No Finite Number."
constexpr int SlotValueNotWritten = 657;

// The first token of a record that the reader would not take back, empty
// when there is none: the stream writes a value that is no finite number as
// "nan" or "inf", which no reader accepts, and the load would end at that
// record.
std::string_view FirstNonFinite(std::string_view record)
{
    size_t i = 0;
    while (i < record.size()) {
        while (i < record.size() && std::isspace(static_cast<unsigned char>(record[i]))) ++i;
        size_t j = i;
        while (j < record.size() && !std::isspace(static_cast<unsigned char>(record[j]))) ++j;
        const std::string_view whole = record.substr(i, j - i);
        std::string_view token = whole;
        if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
        if (token.size() >= 3) {
            const auto lower = [&](size_t k) { return static_cast<char>(std::tolower(static_cast<unsigned char>(token[k]))); };
            const std::string head{lower(0), lower(1), lower(2)};
            if (head == "nan" || head == "inf") return whole;
        }
        i = j;
    }
    return {};
}

// True at the end of the input, leading white space skipped: skipping runs
// into the end when nothing but white space is left.
bool AtEnd(std::istream& in)
{
    in >> std::ws;
    return IsStreamEof(in);
}

}  // namespace

void TGeometricSet::ShowFileMessage(const AnsiString& path, const AnsiString& text)
{
    Application->MessageBox(FileMessageText(path, text), VmMessage->EditionCaption, MB_OK);
}

std::string TGeometricSet::MeasurementFileBytes() const
{
    std::ostringstream out(std::ios::out | std::ios::binary);
    UseClassicNumbers(out);
    out.precision(12);
    out << (InchFlag ? "1" : "0") << '\n';
    for (const auto& element : Elements)
        if (element) element->WriteToStream(out);
    return out.str();
}

bool TGeometricSet::SaveToFile(const AnsiString& path)
{
    // The bytes of MeasurementFileBytes, each record looked at as it is
    // written: an element holding a value that is no finite number would be
    // written, and the file would then open only up to it. The save is
    // refused, naming the element and the value, and the old file stays.
    std::ostringstream out(std::ios::out | std::ios::binary);
    UseClassicNumbers(out);
    out.precision(12);
    out << (InchFlag ? "1" : "0") << '\n';
    for (size_t i = 0; i < Elements.size(); ++i) {
        if (!Elements[i]) continue;
        const size_t start = out.view().size();
        Elements[i]->WriteToStream(out);
        const std::string_view bad = FirstNonFinite(out.view().substr(start));
        if (!bad.empty()) {
            ShowFileMessage(path, VmMessage->Slot(SlotValueNotWritten) + "[ " + AnsiString(std::to_string(i + 1)) +
                                      " ] " + GetTypeCaption(static_cast<int>(i)) + ": " +
                                      AnsiString(std::string(bad)));
            return false;
        }
    }
    // A file the reader would refuse is not written: more bytes than it
    // reads, or more elements than a document holds (an add that came in by
    // a path the full document's refusal does not watch).
    const auto written = static_cast<size_t>(
        std::count_if(Elements.begin(), Elements.end(), [](const auto& e) { return e != nullptr; }));
    if (out.view().size() > MaxFileBytes() || written > static_cast<size_t>(std::max(MaxElements, 0))) {
        ShowFileMessage(path, VmMessage->Slot(SlotFileTooLarge));
        return false;
    }
    if (WriteFileAtomically(ProgramFile(path), out.str())) return true;
    ShowFileMessage(path, VmMessage->Slot(SlotFileNotWritten));
    return false;
}

uint64_t TGeometricSet::MaxFileBytes() const
{
    return static_cast<uint64_t>(std::max(MaxElements, 0)) * MaxFileBytesPerElement;
}

bool TGeometricSet::LoadFromFile(const AnsiString& path)
{
    std::string bytes;
    FileReadError error = FileReadError::None;
    if (!ReadFileBytes(ProgramFile(path), bytes, &error, MaxFileBytes())) {
        ShowFileMessage(path, VmMessage->Slot(error == FileReadError::TooLarge ? SlotFileTooLarge : SlotFileMissing));
        return false;
    }
    std::istringstream in(std::move(bytes), std::ios::in | std::ios::binary);
    int unit = -1;
    if (!ReadRecordValue(in, unit) || (unit != 0 && unit != 1)) {
        ShowFileMessage(path, VmMessage->Slot(SlotInputFormatError));
        return false;
    }

    // The records are read before the document is cleared: a file holding
    // more elements than a document holds is refused with the document as it
    // was. A damaged record ends the reading; the complete records before it
    // become the document.
    std::vector<std::unique_ptr<TElement>> loaded;
    bool complete = true;
    while (!AtEnd(in)) {
        if (loaded.size() >= static_cast<size_t>(std::max(MaxElements, 0))) {
            ShowFileMessage(path, VmMessage->Slot(SlotFileTooLarge));
            return false;
        }
        const std::streampos start = in.tellg();
        AnsiString word;
        std::unique_ptr<TElement> element;
        if (ReadRecordWord(in, word)) element = CreateElement(word.c_str());
        if (!element) {
            complete = false;
            break;
        }
        // The element's reader takes the word again as its record's first token.
        in.seekg(start);
        element->ReadFromStream(in);
        if (in.fail()) {
            complete = false;
            break;
        }
        loaded.push_back(std::move(element));
    }

    Clear();
    InchFlag = unit == 1;
    if (TreeView) TreeView->Hide();
    if (XTreeView) XTreeView->Hide();
    Elements.reserve(loaded.size());
    for (std::unique_ptr<TElement>& element : loaded) {
        if (auto* ellipse = dynamic_cast<TEllipse*>(element.get())) {
            ellipse->BuildCurve(static_cast<const TDocumentServices&>(*this));
            ellipse->UpdateWorldBounds();
            ellipse->UpdatePixelBounds();
        } else {
            element->WorldToPixel(Grid);
            element->UpdateWorldBounds();
        }
        Elements.push_back(std::move(element));
    }
    loaded.clear();
    // The nodes in one batch, the last element current with its values
    // shown, as adding each in turn leaves them; the redraw below draws the
    // labels.
    AddTreeNodesFrom(0);
    if (!Elements.empty()) {
        CurrentIndex = static_cast<int32_t>(Elements.size()) - 1;
        ClearPropertyGrid();
        FillGridFor(CurrentIndex);
    }
    // The verdicts in the file were made in a part system the file does not
    // keep; the newest element's values are shown again with the new ones.
    EvaluateLoadedRecords(*this);
    ShowNewestValues();
    if (TreeView) TreeView->Show();
    if (XTreeView) XTreeView->Show();
    RedrawAll();
    if (!complete) ShowFileMessage(path, VmMessage->Slot(SlotInputFormatError));
    return complete;
}

void TGeometricSet::ConvertAll(bool toInch)
{
    auto convert = [toInch](TElement& element) {
        if (toInch)
            element.ToInch();
        else
            element.ToMillimetre();
    };
    for (auto& element : Elements) {
        if (!element) continue;
        convert(*element);
        element->UpdateWorldBounds();
        element->Refresh(Grid);
    }
    // Held elements come back in the document's unit after an undo.
    UndoStore.ForEachElement([&](TElement& element) {
        convert(element);
        element.UpdateWorldBounds();
    });
    convert(Grid.PartOrigin);
    convert(Grid.WorldOrigin);
    convert(Grid.RotOrigin);
    // The measuring program's copies and typed elements follow, so that a
    // run carries tolerances and typed values in the unit the document has.
    if (AutoInspection) {
        std::set<TElement*> converted;
        auto convertCopy = [&](const std::shared_ptr<TElement>& copy) {
            if (copy && converted.insert(copy.get()).second) convert(*copy);
        };
        for (TAutoMethodInspection& step : AutoInspection->Steps) {
            convertCopy(step.Copy1);
            convertCopy(step.Copy2);
            if (step.OpCode == OpManualPoint) convert(step.ManualPoint);
            if (step.OpCode == OpManualLine) convert(step.ManualLine);
            if (step.OpCode == OpManualCircle) convert(step.ManualCircle);
        }
    }
}

void TGeometricSet::ConvertToInch() { ConvertAll(true); }

void TGeometricSet::ConvertToMillimetre() { ConvertAll(false); }

void TGeometricSet::ToggleUnit()
{
    if (InchFlag) {
        InchFlag = false;
        ConvertToMillimetre();
    } else {
        InchFlag = true;
        ConvertToInch();
    }
    ShowCurrentElement();
    RedrawAll();
}
