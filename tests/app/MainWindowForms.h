// What a test that made the main window (or ran the entry) leaves behind,
// taken away: the application's forms, the global pointers the entry and the
// main window set, and the distance-method dialog the main window makes for
// the run. The program frees that dialog only when its main window closes; a
// test's window is destroyed without a close, and a dialog left standing
// would open on the next test's distance tools.
#pragma once

#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "commands/DistanceMethodFm.h"
#include "platform/vcl/Forms.h"

inline void ForgetTheMainWindowForms()
{
    Application->ResetForTest();
    MainForm = nullptr;
    AcquisitionDeviceForm = nullptr;
    DepthFm = nullptr;
    UISetupForm = nullptr;
    GearFm = nullptr;
    AboutBox = nullptr;
    OpticalSetUpFm = nullptr;
    PlaneCabForm = nullptr;
    SetupPasswordForm = nullptr;
    ChangePasswordForm = nullptr;
    delete DistanceMethodFm;
    DistanceMethodFm = nullptr;
}
