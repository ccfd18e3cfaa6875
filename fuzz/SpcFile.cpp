// The SPC project file as the SPC window opens it. Whatever a file holds, the
// window keeps whole records only, at most 2048 of them, the last one
// selected; a load that reports nothing took the whole file, and the project
// it gives is saved and opened again to the same bytes. A load that reports
// a damaged file shows one box.
#include "FuzzSupport.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"
#include "texts/VmMessage.h"

#include <QApplication>

#include <optional>
#include <sstream>
#include <string>

namespace {

TSpcFm* Window = nullptr;

std::string Record(const TSpcStatistic& item)
{
    std::ostringstream out;
    item.Write(out);
    return out.str();
}

std::string ProjectBytes(const TSpcFm& w)
{
    std::string bytes = std::to_string(w.Items.size()) + "\n";
    for (const TSpcStatistic& item : w.Items) bytes += Record(item);
    return bytes;
}

size_t Boxes() { return Responder().Shown().size(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and kept to the end of the process, as the program keeps them.
    new QApplication(*argc, *argv);
    // Message boxes are answered OK without a screen.
    Responder().SetScripted(true);
    Responder().SetHandler([](const TDialogRequest&) { return std::optional<TDialogAnswer>(TDialogAnswer{IDOK, "", 0}); });
    // The window as the program makes it; it puts its English table in use.
    Window = new TSpcFm(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TSpcFm& w = *Window;
    // The project emptied as the open command leaves it.
    w.ResetSpcView();
    w.Items.clear();

    const size_t before = Boxes();
    w.LoadSpcFile(FuzzScratchFile("input.spf", FuzzBytes(data, size)));
    const size_t boxes = Boxes() - before;
    FUZZ_CHECK(boxes <= 1);
    FUZZ_CHECK(w.Items.size() <= 2048);
    if (!w.Items.empty()) FUZZ_CHECK(w.CurrentItem == static_cast<int>(w.Items.size()) - 1);
    else FUZZ_CHECK(w.SpcObjectStrGd->Cells(1, 1).IsEmpty());

    // Each item kept is a whole record: it reads back as itself.
    for (const TSpcStatistic& item : w.Items) {
        TSpcStatistic again;
        std::istringstream in(Record(item));
        again.Read(in);
        FUZZ_CHECK(Record(again) == Record(item));
    }
    if (boxes == 0) {
        // Nothing reported: saved and opened again, the same project.
        const std::string saved = ProjectBytes(w);
        const std::string path = FuzzScratchFile("saved.spf", "");
        FUZZ_CHECK(w.SaveSpcFile(path));
        w.ResetSpcView();
        w.Items.clear();
        w.LoadSpcFile(path);
        FUZZ_CHECK(Boxes() - before == 0);
        FUZZ_CHECK(ProjectBytes(w) == saved);
    }
    Responder().Reset();
    Responder().SetScripted(true);
    Responder().SetHandler([](const TDialogRequest&) { return std::optional<TDialogAnswer>(TDialogAnswer{IDOK, "", 0}); });
    return 0;
}
