// The commands that open the camera setup: the image menu's hidden entry
// (reached by its shortcut, so it asks the operator password while the
// Setup lock is shut) and the setup menu's entry, which runs it.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "machine/Acquisitiondevice.h"

void TMainForm::P_CCDSetupClick(TObject*)
{
    if (!SetupCommandsAllowedAsking() || !AcquisitionDeviceForm)
        return;
    AcquisitionDeviceForm->SetLanguageTexts();
    AcquisitionDeviceForm->ShowModal();
}

void TMainForm::CCDSetup1Click(TObject*)
{
    if (SetupCommandsAllowed()) P_CCDSetupClick(this);
}

void RegisterCameraSetupHandlers(THandlerRegistry& handlers)
{
    handlers.Add("P_CCDSetupClick", &TMainForm::P_CCDSetupClick);
    handlers.Add("CCDSetup1Click", &TMainForm::CCDSetup1Click);
}
