// The value reports of the SPC window and their buttons: every value of
// every item as a tab-separated text file for an outside SPC program (here),
// the value sheet (SpcFmValueSheet.cpp) and the item check report
// (SpcFmCheckReport.cpp).
//
// The text file has one line per value, complete subgroups first, then the
// open values: the name's first five characters in double quotes, the
// value, the nominal and the distances of the two limits from it, separated
// by tabs, each line ended by a line feed. The file is replaced whole or not
// at all.
#include "spc/SpcFm.h"

#include "platform/vcl/CLocale.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <cmath>
#include <string>

namespace {

const char* const TextCaption = "SPC";
// Message slot: the file could not be written.
constexpr int SlotFileNotWritten = 660;
// Characters of the name the outside program takes.
constexpr size_t NameCharacters = 5;

// The first `count` characters of a UTF-8 text, never cut inside a
// character: the cut falls before the lead byte of character count + 1. A
// shorter text stays whole.
std::string FirstCharacters(const std::string& text, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

// Exactly ".txt" or ".TXT".
bool IsTextExtension(const AnsiString& ext) { return ext == ".txt" || ext == ".TXT"; }

}  // namespace

void TSpcFm::BindValueReports()
{
    SPCMicroVUTXT->SetDefaultExt("txt");
    SPCMicroVUTXT->SetFileName("MicroVUSPC");
    SPCMicroVUTXT->SetFilter("txt|*.txt|All file|*.*");
    Btn_MicroVUSPC->OnClick = [this](TObject* s) { Btn_MicroVUSPCClick(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
}

void TSpcFm::Btn_MicroVUSPCClick(TObject*)
{
    if (Items.empty())
        return;
    if (!SPCMicroVUTXT->Execute())
        return;
    AnsiString name = SPCMicroVUTXT->FileName();
    // An existing file is replaced, whatever its extension, after Yes.
    const auto replace = [&](const AnsiString& target) {
        const AnsiString question = target + " has already existed! Do you want to overwrite it?";
        if (Application->MessageBox(question.str(), TextCaption, MB_YESNO) == IDYES)
            WriteSpcTextFile(target);
    };
    if (FileExists(name)) {
        replace(name);
        return;
    }
    const AnsiString ext = ExtractFileExt(name);
    if (IsTextExtension(ext)) {
        WriteSpcTextFile(name);
    } else if (ext.IsEmpty()) {
        name = name + ".txt";
        SPCMicroVUTXT->SetFileName(name);
        // The name with its extension may be taken: it is not replaced
        // without asking either.
        if (FileExists(name))
            replace(name);
        else
            WriteSpcTextFile(name);
    }
    // A new file of another extension is not written, silently.
}

bool TSpcFm::WriteSpcTextFile(const AnsiString& name)
{
    std::string text;
    for (const TSpcStatistic& item : Items) {
        // The fields after the value are the same on every line of the item.
        const std::string head = "\"" + FirstCharacters(item.Name.str(), NameCharacters) + "\"\t";
        const std::string tail = "\t" + ClassicReal(item.Nominal) + "\t" +
                                 ClassicReal(std::fabs(item.UpperLimit - item.Nominal)) + "\t" +
                                 ClassicReal(std::fabs(item.LowerLimit - item.Nominal)) + "\n";
        // Reals as every text file of the program writes them (six
        // significant digits, C's %g, whatever the locale): ClassicReal.
        for (double value : item.AllValues())
            text += head + ClassicReal(value) + tail;
    }
    if (WriteFileAtomically(name, text))
        return true;
    Application->MessageBox(FileMessageText(name, VmMessage->Slot(SlotFileNotWritten)).str(), TextCaption, MB_OK);
    return false;
}
