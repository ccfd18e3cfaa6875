// The main window's Setup menu behind the operator password: the password
// question when the menu opens, the guard every Setup command checks first,
// and the Setup commands, each running its target with this window as the
// sender. None of them records a step of the measuring program.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/ProgramEntry.h"
#include "commands/ChangePasswordForm.h"
#include "commands/SetupPasswordForm.h"
#include "commands/UISetupForm.h"
#include "platform/vcl/IniFiles.h"
#include "reports/ReportCommands.h"

namespace {

constexpr const char* MachineParameterFile = "DravoPAR.ini";

// The operator lock switch: [PSWD] start of the machine parameter file, or,
// when that key is absent, [start] PSWD; 1 (also for a missing file, key
// or a value that is no number) switches the lock on.
bool SetupLockOn(const TMainForm& form)
{
    const TIniFile parameters(form.ProgramFolder + MachineParameterFile);
    if (parameters.ValueExists("PSWD", "start")) return parameters.ReadInteger("PSWD", "start", 1) == 1;
    return parameters.ReadInteger("start", "PSWD", 1) == 1;
}

}  // namespace

bool TMainForm::SetupCommandsAllowed() const { return SetupUnlocked || !SetupLockOn(*this); }

bool TMainForm::SetupCommandsAllowedAsking()
{
    if (!SetupUnlocked && SetupLockOn(*this) && SetupPasswordForm) SetupPasswordForm->ShowModal();
    return SetupCommandsAllowed();
}

void TMainForm::setupClick(TObject*)
{
    const bool allowed = SetupCommandsAllowedAsking();
    // Shown disabled while locked, so the operator sees why nothing acts.
    // The hidden UISetup stays enabled: its shortcut asks the password.
    for (TMenuItem* item : {userinterfase, Outputformat, Options, DRODigitSetup1, CCDSetup1, LiveImage1,
                            CaptureStillImage1, ImageProcessConfiguration1, LanguageEnglish1, SetPassword1})
        item->SetEnabled(allowed);
}

// Both show the customisation dialog without waiting, in front.
void TMainForm::userinterfaseClick(TObject*)
{
    if (!SetupCommandsAllowed() || !UISetupForm) return;
    UISetupForm->Show();
    UISetupForm->BringToFront();
}

void TMainForm::UISetupClick(TObject*)
{
    if (SetupCommandsAllowedAsking()) userinterfaseClick(this);
}

void TMainForm::OutputformatClick(TObject*)
{
    if (SetupCommandsAllowed()) OpenOutputItemChoice(Language, GeometricSet.ExportFlags);
}

void TMainForm::LiveImage1Click(TObject*)
{
    if (SetupCommandsAllowed()) P_CameraClick(this);
}

void TMainForm::CaptureStillImage1Click(TObject*)
{
    if (SetupCommandsAllowed()) P_CaptureClick(this);
}

void TMainForm::ImageProcessConfiguration1Click(TObject*)
{
    if (SetupCommandsAllowed()) P_ImageProcessConfigurationClick(this);
}

void TMainForm::SetPassword1Click(TObject*)
{
    if (SetupCommandsAllowed() && ChangePasswordForm) ChangePasswordForm->ShowModal();
}

void RegisterSetupCommandHandlers(THandlerRegistry& handlers)
{
    handlers.Add("setupClick", &TMainForm::setupClick);
    handlers.Add("userinterfaseClick", &TMainForm::userinterfaseClick);
    handlers.Add("UISetupClick", &TMainForm::UISetupClick);
    handlers.Add("OutputformatClick", &TMainForm::OutputformatClick);
    handlers.Add("LiveImage1Click", &TMainForm::LiveImage1Click);
    handlers.Add("CaptureStillImage1Click", &TMainForm::CaptureStillImage1Click);
    handlers.Add("ImageProcessConfiguration1Click", &TMainForm::ImageProcessConfiguration1Click);
    handlers.Add("SetPassword1Click", &TMainForm::SetPassword1Click);
}
