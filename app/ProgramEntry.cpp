#include "app/ProgramEntry.h"

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/StartFm.h"
#include "commands/ChangePasswordForm.h"
#include "commands/SetupPasswordForm.h"
#include "commands/UISetupForm.h"
#include "commands/DepthFm.h"
#include "commands/GearFm.h"
#include "machine/Acquisitiondevice.h"
#include "machine/OpticalSetUpFm.h"
#include "machine/PlaneCabForm.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <exception>
#include <memory>
#include <vector>

TAcquisitionDeviceForm* AcquisitionDeviceForm = nullptr;
TDepthFm* DepthFm = nullptr;
TUISetupForm* UISetupForm = nullptr;
TGearFm* GearFm = nullptr;
TAboutBox* AboutBox = nullptr;
TOpticalSetUpFm* OpticalSetUpFm = nullptr;
TPlaneCabForm* PlaneCabForm = nullptr;
TSetupPasswordForm* SetupPasswordForm = nullptr;
TChangePasswordForm* ChangePasswordForm = nullptr;

namespace {

// The second splash form lives in the entry's own variable for the whole
// run and is never shown.
TStartForm* EntrySplash = nullptr;

template <class T>
void Make(T*& reference)
{
    Application->CreateForm(reference);
}

constexpr TProgramFormRow FormTable[] = {
    {"TMainForm", [] { Make(MainForm); }},
    {"TAcquisitionDeviceForm", [] { Make(AcquisitionDeviceForm); }},
    {"TDepthFm", [] { Make(DepthFm); }},
    {"TUISetupForm", [] { Make(UISetupForm); }},
    {"TGearFm", [] { Make(GearFm); }},
    {"TStartForm", [] { Make(EntrySplash); }},
    {"TAboutBox", [] { Make(AboutBox); }},
    {"TOpticalSetUpFm", [] { Make(OpticalSetUpFm); }},
    {"TPlaneCabForm", [] { Make(PlaneCabForm); }},
    {"TSetupPasswordForm", [] { Make(SetupPasswordForm); }},
    {"TChangePasswordForm", [] { Make(ChangePasswordForm); }},
};

int AnotherInstanceRuns()
{
    if (HWND running = FindWindowA(nullptr, RunningInstanceCaption)) {
        Application->MessageBox("Dravo is running!!", RunningInstanceCaption, MB_OK);
        HWND top = GetWindow(running, GW_CHILD);
        SetForegroundWindow(top ? top : running);
    }
    return ExitAlreadyRunning;
}

void ShowSplash()
{
    const std::unique_ptr<TStartForm> splash = std::make_unique<TStartForm>(nullptr);
    splash->Label1->SetCaption(SplashVersionText);
    splash->ShowModal();
}

}  // namespace

std::span<const TProgramFormRow> ProgramFormTable() { return FormTable; }

void ForgetProgramForms()
{
    MainForm = nullptr;
    AcquisitionDeviceForm = nullptr;
    DepthFm = nullptr;
    UISetupForm = nullptr;
    GearFm = nullptr;
    EntrySplash = nullptr;
    AboutBox = nullptr;
    OpticalSetUpFm = nullptr;
    PlaneCabForm = nullptr;
    SetupPasswordForm = nullptr;
    ChangePasswordForm = nullptr;
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The handle of a running instance's mutex is kept until the process ends.
    if (OpenMutexA(MUTEX_ALL_ACCESS, FALSE, SingleInstanceMutexName))
        return AnotherInstanceRuns();
    HANDLE mutex = CreateMutexA(nullptr, FALSE, SingleInstanceMutexName);
    // Two starts at the same moment both find no mutex; the one that did
    // not create it goes as a second start.
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS)
        return AnotherInstanceRuns();

    int result = ExitNormal;
    // The forms this start made, for a failed start to take away again.
    const int formsBefore = Application->ComponentCount();
    try {
        Application->Initialize();
        ShowSplash();
        Application->SetTitle(ProgramTitle);
        for (const TProgramFormRow& row : FormTable)
            if (row.Create)
                row.Create();
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(&e);
        result = ExitFailed;
    } catch (const std::exception& e) {
        const Exception wrapped(e.what());
        Application->ShowException(&wrapped);
        result = ExitFailed;
    }
    if (result == ExitFailed) {
        // A main window whose creation failed is never shown: the forms of
        // this start go, newest first.
        while (Application->ComponentCount() > formsBefore)
            delete Application->Components(Application->ComponentCount() - 1);
        ForgetProgramForms();
    }
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return result;
}
