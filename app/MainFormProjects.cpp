// Projects and units of the main window: New, Open, Save and Save As of the
// measurement document with the question that protects unsaved work, and
// the length and angle units of the values and of the position display.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/HourGlass.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <string>

namespace {

// GeneralMessages of the project commands.
constexpr int TextSaveFile = 0;
constexpr int TextFileMissing = 1;
// The missing-file and replace texts are joined directly behind the file name, so each must read
// on from it.
constexpr int TextReplaceFile = 2;
// StatusTexts after a reset and after Open.
constexpr int TextStatusEmpty = 0;
constexpr int TextStatusOpened = 1;

// Four fixed decimals, set directly when an inch project is opened; the unit commands go through
// SetDroFormat instead.
const char* const InchDroFormat = "0.0000";


// Returns the id of the pressed button, such as IDYES, for the caller to compare.
int Ask(const std::string& text, UINT buttons)
{
    return Application->MessageBox(text, VmMessage->EditionCaption, static_cast<int>(buttons));
}

// Does nothing while the tolerance window does not exist, so the project commands can call it
// without a check of their own.
void RefreshToleranceWindow()
{
    if (ShapeFm)
        ShapeFm->ShowElementTolerance();
}

}  // namespace

// The extension is compared with its dot and in just two spellings: part.vmf and part.VMF pass,
// while part.Vmf and a bare part do not.
bool TMainForm::IsMeasurementFileName(const AnsiString& fileName)
{
    const AnsiString ext = ExtractFileExt(fileName);
    return ext == ".vmf" || ext == ".VMF";
}

// ---- Projects ---------------------------------------------------------------------------

bool TMainForm::AskSaveAndResetProject()
{
    // The button is pressed and its handler run before the question, so both happen even when the
    // operator then cancels.
    temp1SBtn->SetDown(true);
    temp1SBtnClick(temp1SBtn);
    // An empty document is reset without a question. Yes goes through Save As even when the
    // document already has a file name; Cancel returns false before the elements are cleared.
    if (!GeometricSet.Elements.empty()) {
        switch (Ask(VmMessage->GeneralMessages[TextSaveFile], MB_YESNOCANCEL)) {
        case IDYES:
            // Work that Save As did not write stays in the document.
            if (!SaveProjectAs())
                return false;
            break;
        case IDNO: break;
        default: return false;
        }
    }
    // The reset starts only here, once the work is written, given up or absent; each false return
    // above leaves the elements in place.
    GeometricSet.Clear();
    ClearRelationPicks();  // the picks named elements of the old document
    Btn_MachineOriginClick(Btn_MachineOrigin);
    ResetGeometryToolButtons();
    ResetImageToolButtons();
    StatusBar1->SetSimpleText(VmMessage->StatusTexts[TextStatusEmpty]);
    // Sends the next Save through Save As, so that it does not overwrite the previous document's
    // file.
    GeometricSet.HasFileName = false;
    return true;
}

void TMainForm::NewClick(TObject*)
{
    if (RefuseWhileTeachingOrRunning())
        return;
    {
        // The inner block ends the hourglass before the buffers and the image are cleared.
        const THourGlass busy;
        AskSaveAndResetProject();
    }
    ClearPointBuffers();
    RefreshToleranceWindow();
    P_ClearImageClick(P_ClearImage);
}

void TMainForm::OpenClick(TObject*)
{
    if (RefuseWhileTeachingOrRunning())
        return;
    if (!AskSaveAndResetProject())
        return;
    // The old document is already cleared here, so cancelling this dialog leaves an empty project.
    if (OpenDialog1->Execute()) {
        const THourGlass busy;
        const AnsiString name = OpenDialog1->FileName();
        if (FileExists(name)) {
            if (IsMeasurementFileName(name))
                GeometricSet.LoadFromFile(name);
        } else {
            Ask(std::string(name.c_str()) + VmMessage->GeneralMessages[TextFileMissing], MB_OK);
        }
        // The document's flag decides the unit, and display, button and format are set to match
        // it. ToggleUnit would be wrong here, as it changes the document itself.
        if (GeometricSet.InchFlag) {
            VmMessage->DroFormat = InchDroFormat;
            Btn_inch->SetDown(true);
            if (CounterCard)
                CounterCard->InchDisplay = true;
        } else {
            // A millimetre project shows the operator's millimetre digits.
            Btn_mm->SetDown(true);
            if (CounterCard)
                CounterCard->InchDisplay = false;
            SetDroFormat(false);
        }
    }
    StatusBar1->SetSimpleText(VmMessage->StatusTexts[TextStatusOpened]);
    RefreshToleranceWindow();
}

bool TMainForm::SaveProjectTo(const AnsiString& fileName)
{
    // A file that could not be written leaves the project as it was; the
    // document has shown the error naming the file.
    if (!GeometricSet.SaveToFile(fileName))
        return false;
    // The name is recorded only after a successful write; from then on SaveClick uses it without a
    // dialog.
    GeometricSet.HasFileName = true;
    GeometricSet.FileName = fileName;
    return true;
}

// True means that a file was written. A cancelled dialog, a declined replacement, a failed write
// or a foreign extension gives false, and AskSaveAndResetProject then keeps the document.
bool TMainForm::SaveProjectAs()
{
    if (!SaveDialog1->Execute())
        return false;
    const THourGlass busy;
    AnsiString name = SaveDialog1->FileName();
    // The write stands behind the &&, so any answer but Yes leaves the existing file alone.
    const auto replace = [&](const AnsiString& target) {
        return Ask(std::string(target.c_str()) + VmMessage->GeneralMessages[TextReplaceFile], MB_YESNO) == IDYES &&
               SaveProjectTo(target);
    };
    if (FileExists(name))
        return replace(name);
    if (IsMeasurementFileName(name))
        return SaveProjectTo(name);
    // A bare name gets the extension: part becomes part.vmf. The existence test is repeated
    // because the first one looked for part, not for part.vmf.
    if (ExtractFileExt(name).IsEmpty()) {
        name = name + ".vmf";
        SaveDialog1->SetFileName(name);
        if (FileExists(name))
            return replace(name);
        return SaveProjectTo(name);
    }
    return false;
}

void TMainForm::SaveNewFileClick(TObject*) { SaveProjectAs(); }

void TMainForm::SaveClick(TObject*)
{
    if (GeometricSet.HasFileName) {
        const THourGlass busy;
        GeometricSet.SaveToFile(GeometricSet.FileName);
    } else {
        SaveProjectAs();
    }
}

void TMainForm::Btn_NewProjectClick(TObject* Sender) { NewClick(Sender); }
void TMainForm::Btn_OpenProjectClick(TObject* Sender) { OpenClick(Sender); }
void TMainForm::Btn_SaveProjectClick(TObject* Sender) { SaveClick(Sender); }

// ---- Units ------------------------------------------------------------------------------

void TMainForm::MM2InchClick(TObject*)
{
    // The document switches first, because the statements below copy its new InchFlag to the
    // display and the format.
    GeometricSet.ToggleUnit();
    if (CounterCard)
        CounterCard->InchDisplay = GeometricSet.InchFlag;
    SetDroFormat(GeometricSet.InchFlag);
}

// The unit buttons decide by the position display's unit; without a
// counter card by the document's.
void TMainForm::Btn_mmClick(TObject*)
{
    // ToggleUnit flips the unit rather than setting it, so pressing the button of the unit already
    // shown must return early; otherwise a second press would switch back.
    const bool inch = CounterCard ? CounterCard->InchDisplay : GeometricSet.InchFlag;
    if (!inch)
        return;
    if (CounterCard)
        CounterCard->InchDisplay = false;
    GeometricSet.ToggleUnit();
    SetDroFormat(GeometricSet.InchFlag);
}

void TMainForm::Btn_inchClick(TObject*)
{
    const bool inch = CounterCard ? CounterCard->InchDisplay : GeometricSet.InchFlag;
    if (inch)
        return;
    if (CounterCard)
        CounterCard->InchDisplay = true;
    GeometricSet.ToggleUnit();
    SetDroFormat(GeometricSet.InchFlag);
}

void TMainForm::Degree2SecClick(TObject*)
{
    // Only the way angles are shown changes; the current element is shown again so that its values
    // appear in the new form.
    AngleAsDms = !AngleAsDms;
    GeometricSet.ShowCurrentElement();
}

void TMainForm::Btn_ddClick(TObject*)
{
    AngleAsDms = false;
    GeometricSet.ShowCurrentElement();
}

void TMainForm::Btn_dmsClick(TObject*)
{
    AngleAsDms = true;
    GeometricSet.ShowCurrentElement();
}

void RegisterProjectHandlers(THandlerRegistry& handlers)
{
    handlers.Add("NewClick", &TMainForm::NewClick);
    handlers.Add("OpenClick", &TMainForm::OpenClick);
    handlers.Add("SaveClick", &TMainForm::SaveClick);
    handlers.Add("SaveNewFileClick", &TMainForm::SaveNewFileClick);
    handlers.Add("Btn_NewProjectClick", &TMainForm::Btn_NewProjectClick);
    handlers.Add("Btn_OpenProjectClick", &TMainForm::Btn_OpenProjectClick);
    handlers.Add("Btn_SaveProjectClick", &TMainForm::Btn_SaveProjectClick);
    handlers.Add("MM2InchClick", &TMainForm::MM2InchClick);
    handlers.Add("Btn_mmClick", &TMainForm::Btn_mmClick);
    handlers.Add("Btn_inchClick", &TMainForm::Btn_inchClick);
    handlers.Add("Degree2SecClick", &TMainForm::Degree2SecClick);
    handlers.Add("Btn_ddClick", &TMainForm::Btn_ddClick);
    handlers.Add("Btn_dmsClick", &TMainForm::Btn_dmsClick);
}
