// The measurement-file reader of the document. A file refused at its first
// line, or one that cannot be read, leaves the document as it was; a damaged
// record ends the load with the complete records before it. Whatever the
// document holds after a load is written back and read back to the same
// bytes, and a load reported complete holds the whole file.
#include "FuzzSupport.h"

#include "document/GeometricSet.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace {

// Message boxes are answered OK without a screen.
void AnswerEveryBox()
{
    Responder().Reset();
    Responder().SetScripted(true);
    Responder().SetHandler([](const TDialogRequest&) { return std::optional<TDialogAnswer>(TDialogAnswer{IDOK, "", 0}); });
}

// A document holding what the file gave it, in the file's form.
std::string LoadedBytes(TGeometricSet& doc, const std::string& bytes, bool& complete)
{
    complete = doc.LoadFromFile(FuzzScratchFile("input.vmf", bytes));
    return doc.MeasurementFileBytes();
}

// The file's first token when it is the integer 0 or 1.
std::optional<int> UnitFlag(const std::string& bytes)
{
    size_t first = 0;
    while (first < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[first]))) ++first;
    size_t last = first;
    while (last < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[last]))) ++last;
    if (last - first > static_cast<size_t>(MaxRecordWordLength)) return std::nullopt;
    int value = -1;
    const auto [end, error] = std::from_chars(bytes.data() + first, bytes.data() + last, value);
    if (error != std::errc() || end != bytes.data() + last || (value != 0 && value != 1)) return std::nullopt;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetViewSettings();
    VmMessage->SetLanguage(TVmMessage::English);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AnswerEveryBox();
    // A document with one point of its own, to see what a refusal keeps.
    TGeometricSet doc;
    bool complete = false;
    std::string own = "1\nPoint2D\n1.5\n-2\n";
    for (int i = 0; i < 24; ++i) own += "0\n";
    own += "-1\n1\n";
    FUZZ_CHECK(LoadedBytes(doc, own, complete) == own && complete);

    const std::string bytes = FuzzBytes(data, size);
    const size_t boxesBefore = Responder().Shown().size();
    const std::string after = LoadedBytes(doc, bytes, complete);
    // A failure says so in one box; success shows none.
    FUZZ_CHECK(Responder().Shown().size() == boxesBefore + (complete ? 0 : 1));
    // Refused whole exactly when line 1 is no unit flag; otherwise the file's
    // unit is taken.
    const std::optional<int> unit = UnitFlag(bytes);
    if (unit)
        FUZZ_CHECK(doc.InchFlag == (*unit == 1));
    else
        FUZZ_CHECK(after == own && !complete);

    TGeometricSet again;
    bool againComplete = false;
    FUZZ_CHECK(LoadedBytes(again, after, againComplete) == after);
    FUZZ_CHECK(againComplete);
    Responder().Reset();
    return 0;
}
