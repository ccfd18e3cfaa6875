// The program's entry: one running instance, the splash, the forms that
// live for the whole run, the message loop.
#pragma once

#include "platform/win/WinTypes.h"

#include <span>

class TForm;

// The name of the single-instance mutex, and the caption a running
// instance is looked for by.
inline constexpr const char* SingleInstanceMutexName = "Dravo_Mutex";
inline constexpr const char* RunningInstanceCaption = "Dravo";
inline constexpr const char* ProgramTitle = "Dravo Kerno V2.05.02";
inline constexpr const char* SplashVersionText = "V2.05.02";

// Exit codes: 0 a normal end, 1 another instance runs, 2 the start failed
// with an exception (reported in the error box).
inline constexpr int ExitNormal = 0;
inline constexpr int ExitAlreadyRunning = 1;
inline constexpr int ExitFailed = 2;

// Runs the program; called once the QApplication exists. The arguments are
// not used.
int WinMain(HINSTANCE instance = nullptr, HINSTANCE previous = nullptr, LPSTR commandLine = nullptr,
            int showCommand = 0);

// One form the entry creates, in order: the class's name and how the form
// is made into its global pointer (null for a form this program does not
// create; the row keeps its place in the order).
struct TProgramFormRow {
    const char* FormClass;
    void (*Create)();
};
std::span<const TProgramFormRow> ProgramFormTable();
// Clears the global pointers the table sets, once their forms are gone (a
// failed start takes them away; so does the application's reset).
void ForgetProgramForms();

// The global pointers of the forms the entry creates; a form class the
// program does not create is only declared here.
class TMainForm;
class TAcquisitionDeviceForm;
class TDepthFm;
class TUISetupForm;
class TGearFm;
class TAboutBox;
class TOpticalSetUpFm;
class TPlaneCabForm;
class TSetupPasswordForm;
class TChangePasswordForm;
extern TAcquisitionDeviceForm* AcquisitionDeviceForm;
extern TDepthFm* DepthFm;
extern TUISetupForm* UISetupForm;
extern TGearFm* GearFm;
extern TAboutBox* AboutBox;
extern TOpticalSetUpFm* OpticalSetUpFm;
extern TPlaneCabForm* PlaneCabForm;
extern TSetupPasswordForm* SetupPasswordForm;
extern TChangePasswordForm* ChangePasswordForm;
