// The main window's distance-method commands: the dialog's life for the run,
// and the Options command (with the geometry menu's hidden entry) that shows
// it to change the stored variant.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/DistanceMethodFm.h"

void TMainForm::CreateDistanceMethodForm()
{
    if (!DistanceMethodFm) DistanceMethodFm = new TDistanceMethodFm(nullptr);
    DistanceMethod = DistanceMethodFm->Variant;
}

void TMainForm::FreeDistanceMethodForm()
{
    delete DistanceMethodFm;
    DistanceMethodFm = nullptr;
}

void TMainForm::G_GoeMothodClick(TObject*)
{
    if (!DistanceMethodFm) return;
    // With a "Set Default" box checked, the dialog starts from the variant
    // the window keeps.
    if (DistanceMethodFm->TwoCircleCb->Checked() || DistanceMethodFm->CircleLineCb->Checked())
        DistanceMethodFm->Variant = DistanceMethod;
    DistanceMethodFm->ApplyLanguage(DistanceMethodFm, Language);
    DistanceMethodFm->ShowModal();
    DistanceMethod = DistanceMethodFm->Variant;
}

void TMainForm::OptionsClick(TObject*)
{
    if (SetupCommandsAllowed()) G_GoeMothodClick(this);
}

void RegisterDistanceMethodHandlers(THandlerRegistry& handlers)
{
    handlers.Add("G_GoeMothodClick", &TMainForm::G_GoeMothodClick);
    handlers.Add("OptionsClick", &TMainForm::OptionsClick);
}
