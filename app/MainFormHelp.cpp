// The Help menu: the help file, the maker's web page and the about box,
// whose engineer level shows or hides the engineering commands.
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "platform/win/ShellApi.h"
#include "spc/SpcFm.h"
#include "texts/VmMessage.h"

#include <memory>

namespace {

// The help file of edition 0, in the program folder.
constexpr const char* HelpFileName = "Dravo Kerno.chm";

}  // namespace

void TMainForm::H_Dravo25HelpClick(TObject*)
{
    const AnsiString path = ProgramFolder + HelpFileName;
    // The shell's failure, a missing help file too, is not the program's to report.
    ShellExecuteA(Handle(), "open", path.c_str(), nullptr, nullptr, SW_SHOW);
}

void TMainForm::H_AboutQuellorClick(TObject*) { OpenMakerWebPage(); }

void TMainForm::H_AboutDravo25Click(TObject*)
{
    // A box of its own for every opening: the global AboutBox is not shown.
    const std::unique_ptr<TAboutBox> box = std::make_unique<TAboutBox>(nullptr);
    box->ShowEdition(Edition, CNC.Motorised, VmMessage->VersionText, VmMessage->EditionCaption);
    box->ShowModal();
    switch (box->UnlockLevel) {
    case 1: ShowEngineerCommandsLevel1(); break;
    case 2: ShowEngineerCommandsLevel2(); break;
    default: HideEngineerCommands(); break;
    }
}

void TMainForm::HideEngineerCommands()
{
    C_LensCalibration->SetVisible(false);
    G_OpticalCalibration->SetVisible(false);
    if (CNC.Motorised) {
        C_RCalibration->SetVisible(false);
        C_CNCSetup->SetVisible(false);
        cbZoom->SetVisible(false);
    }
}

void TMainForm::ShowEngineerCommandsLevel1()
{
    C_LensCalibration->SetVisible(true);
    G_OpticalCalibration->SetVisible(true);
    C_OpticalCenterCalibration->SetVisible(true);
    if (CNC.Motorised) {
        C_RCalibration->SetVisible(true);
        C_CNCSetup->SetVisible(true);
        cbZoom->SetVisible(true);
        C_TableSetup->SetVisible(false);
    }
}

void TMainForm::ShowEngineerCommandsLevel2()
{
    ShowEngineerCommandsLevel1();
    Windows->SetVisible(true);
    PanelXYAF->SetVisible(true);
    cbZoom->SetVisible(true);
    if (SpcFm) {
        SpcFm->Btn_SPChistogram->SetVisible(true);
        SpcFm->Btn_MicroVUSPC->SetVisible(true);
    }
    Btn_Depth->SetVisible(true);
    Btn_PanXY->SetVisible(true);
    Btn_PanZ->SetVisible(true);
    Btn_Focus->SetVisible(true);
    LoadBmp->SetVisible(true);
    Btn_Home->SetEnabled(true);
    AutoAction->SetEnabled(true);
    SetImageDeviceState(true);
}

void RegisterHelpHandlers(THandlerRegistry& handlers)
{
    handlers.Add("H_Dravo25HelpClick", &TMainForm::H_Dravo25HelpClick);
    handlers.Add("H_AboutQuellorClick", &TMainForm::H_AboutQuellorClick);
    handlers.Add("H_AboutDravo25Click", &TMainForm::H_AboutDravo25Click);
}
