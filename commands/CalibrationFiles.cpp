#include "commands/CalibrationFiles.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HourGlass.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int MissingFileText = 1;    // GeneralMessages: "\n File Doesn't Exsit. ..."
constexpr int ReplaceFileText = 2;    // GeneralMessages: "\n File Already Exist. ..."
constexpr int InputFormatError = 54;  // StatusTexts: "Input format error!!"

bool ReplaceConfirmed(const AnsiString& fileName)
{
    return Application->MessageBox(fileName + AnsiString(VmMessage->GeneralMessages[ReplaceFileText]),
                                   VmMessage->EditionCaption, MB_YESNO) == IDYES;
}

// Writes the file; one that cannot be written gets the class library's
// file-creation error and stays as it was.
void Save(const TCalibrationFileAction& save, const AnsiString& fileName)
{
    if (save(fileName))
        return;
    const EFCreateError error("Cannot create file \"" + fileName + "\"");
    Application->ShowException(&error);
}

}  // namespace

bool TCalibrationFileKind::Matches(const AnsiString& ext) const
{
    return ext == Extension || ext == UpperExtension;
}

bool LoadCalibrationFile(const AnsiString& fileName, const TCalibrationFileKind& kind,
                         const TCalibrationFileAction& load)
{
    if (!FileExists(fileName)) {
        Application->MessageBox(fileName + AnsiString(VmMessage->GeneralMessages[MissingFileText]),
                                VmMessage->EditionCaption, MB_OK);
        return false;
    }
    if (!kind.Matches(ExtractFileExt(fileName)))
        return false;
    bool loaded = false;
    {
        const THourGlass hourGlass;
        loaded = load(fileName);
    }
    // A damaged or unreadable file is refused whole: what it would have
    // replaced stays.
    if (!loaded)
        Application->MessageBox(fileName + AnsiString(VmMessage->StatusTexts[InputFormatError]),
                                VmMessage->EditionCaption, MB_OK);
    return loaded;
}

void SaveCalibrationFile(TSaveDialog& dialog, const TCalibrationFileKind& kind, const TCalibrationFileAction& save)
{
    const AnsiString fileName = dialog.FileName();
    if (FileExists(fileName)) {
        if (ReplaceConfirmed(fileName))
            Save(save, fileName);
        return;
    }
    const AnsiString ext = ExtractFileExt(fileName);
    if (kind.Matches(ext)) {
        Save(save, fileName);
    } else if (ext.IsEmpty()) {
        const AnsiString extended = fileName + kind.Extension;
        dialog.SetFileName(extended);
        // The extended name may name a file that exists: it is not replaced
        // unasked.
        if (FileExists(extended) && !ReplaceConfirmed(extended))
            return;
        Save(save, extended);
    }
}
