// The Calibration menu's scale compensation and plane calibration commands:
// a compensation set-up through the section form and the compensation set-up
// form, the compensation file (".ocf") commands, the compensation switch, and
// the plane calibration with its transform switch. The corrections live in
// the counter card; the forms collect the values.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/ProgramEntry.h"
#include "commands/CalibrationFiles.h"
#include "commands/CounterCardCheck.h"
#include "machine/OpticalCalFm.h"
#include "machine/OpticalSetUpFm.h"
#include "machine/PlaneCabForm.h"
#include "platform/vcl/HourGlass.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int PlaneQuestion = 106;   // StatusTexts: "Execute plane calibration??"
constexpr int PlaneFirstText = 109;   // StatusTexts: "Please Execute Plane Calibration First"

}  // namespace

void TMainForm::OpticalCalibrationClick(TObject*)
{
    if (!HaveCounterCard(*this))
        return;
    bool accepted = false;
    bool loaded = false;
    int32_t sections[3] = {-1, -1, -1};
    {
        const auto dialog = std::make_unique<TOpticalCalFm>(nullptr);
        dialog->SetLanguageTexts(CounterCard.get());
        accepted = dialog->Accepted;
        loaded = dialog->Loaded;
        std::copy(dialog->SectionCount, dialog->SectionCount + 3, sections);
    }
    if (!accepted)
        return;
    // The readings are taken uncorrected; the set-up form switches the
    // compensation back as the menu's check shows it when it closes.
    CounterCard->Compensation.SetEnabled(false);
    if (!OpticalSetUpFm)
        return;
    std::copy(sections, sections + 3, OpticalSetUpFm->SectionCount);
    OpticalSetUpFm->FillGrid(loaded, StartOpticalCompFunMIt->Checked(), CounterCard.get());
    OpticalSetUpFm->Show();
}

void TMainForm::OpenOpticalfileMItClick(TObject*)
{
    if (!HaveCounterCard(*this))
        return;
    if (!OpticalCpOpenDlg->Execute())
        return;
    // The loaded tables act at once only where the compensation is on: the
    // switch and its check stay as they are.
    const THourGlass hourGlass;
    LoadCalibrationFile(OpticalCpOpenDlg->FileName(), CompensationFileKind, [this](const AnsiString& fileName) {
        return CounterCard->Compensation.LoadFromFile(fileName);
    });
}

void TMainForm::SaveOpticalFileMItClick(TObject*)
{
    if (!HaveCounterCard(*this))
        return;
    if (!OpticalCpSaveDlg->Execute())
        return;
    const THourGlass hourGlass;
    SaveCalibrationFile(*OpticalCpSaveDlg, CompensationFileKind, [this](const AnsiString& fileName) {
        return CounterCard->Compensation.SaveToFile(fileName);
    });
}

void TMainForm::StartOpticalCompFunMItClick(TObject*)
{
    const bool on = !StartOpticalCompFunMIt->Checked();
    StartOpticalCompFunMIt->SetChecked(on);
    if (CounterCard)
        CounterCard->Compensation.SetEnabled(on);
}

void TMainForm::C_PlaneCalibrationClick(TObject*)
{
    if (PlaneCalibrating) {
        PlaneCalibrating = false;
        C_PlaneCalibration->SetChecked(false);
        if (PlaneCabForm)
            PlaneCabForm->Close();
        return;
    }
    if (!HaveCounterCard(*this))
        return;
    if (Application->MessageBox(VmMessage->StatusTexts[PlaneQuestion], VmMessage->EditionCaption, MB_YESNO) !=
        IDYES) {
        PlaneCalibrating = false;
        C_PlaneCalibration->SetChecked(false);
        return;
    }
    PlaneCalibrating = true;
    C_PlaneCalibration->SetChecked(true);
    // The points are taken at the crosshair: the ruler shows it.
    if (!ShowRuler)
        P_ShowRulerClick(this);
    if (PlaneCabForm) {
        PlaneCabForm->SetLanguageTexts();
        PlaneCabForm->SetPointRefs(CounterCard.get(), &Calibrate, &MeasureUI.Measure, &PlaneCalibrating);
        PlaneCabForm->Show();
    }
    if (!PlaneCalibrating)
        C_PlaneCalibration->SetChecked(false);
}

void TMainForm::C_PlaneCalTranformClick(TObject*)
{
    if (!CounterCard || !CounterCard->PlaneTransform.Valid) {
        Application->MessageBox(VmMessage->StatusTexts[PlaneFirstText], VmMessage->EditionCaption, MB_OK);
        return;
    }
    TPlaneTransform& plane = CounterCard->PlaneTransform;
    plane.Enabled = !plane.Enabled;
    C_PlaneCalTranform->SetChecked(plane.Enabled);
}

void RegisterScaleCompensationHandlers(THandlerRegistry& handlers)
{
    handlers.Add("OpticalCalibrationClick", &TMainForm::OpticalCalibrationClick);
    handlers.Add("OpenOpticalfileMItClick", &TMainForm::OpenOpticalfileMItClick);
    handlers.Add("SaveOpticalFileMItClick", &TMainForm::SaveOpticalFileMItClick);
    handlers.Add("StartOpticalCompFunMItClick", &TMainForm::StartOpticalCompFunMItClick);
    handlers.Add("C_PlaneCalibrationClick", &TMainForm::C_PlaneCalibrationClick);
    handlers.Add("C_PlaneCalTranformClick", &TMainForm::C_PlaneCalTranformClick);
}
