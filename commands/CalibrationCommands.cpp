// The Calibration menu's image and lens calibration commands: the three
// reference-point calibrations, the calibration file (".clf") commands and
// the two lens calibrations. The commands arm the measuring object and the
// calibration; the operator's clicks on the live image do the rest.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/CalibrationFiles.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int CalibrateQuestion = 4;   // CalibrationResultTexts: "Calibrate?"

bool ConfirmCalibration()
{
    return Application->MessageBox(VmMessage->CalibrationResultTexts[CalibrateQuestion], VmMessage->EditionCaption,
                                   MB_YESNOCANCEL) == IDYES;
}

// The circle object window tool, chosen as the object-circle command does
// but leaving the interactive-tool flag, the result overlay and the window's
// drag state as they are.
void ArmCircleObjectTool(TMeasureUI& ui)
{
    ui.bImageToolArmed = true;
    ui.bGeometryToolArmed = false;
    ui.GeometryToolCode = TMeasureUI::NoGeometryTool;
    ui.Measure.ToolKind = ObjectOfCircleKind;
    ui.Measure.BinarizeMode = true;
    ui.Measure.AutoMode = false;
}

}  // namespace

void TMainForm::C_LinearCalibrationClick(TObject*)
{
    if (ConfirmCalibration())
        MeasureUI.StartLinearCalibration();
}

void TMainForm::C_NonlinearCalibrationClick(TObject*)
{
    if (ConfirmCalibration())
        MeasureUI.StartNonlinearCalibration();
}

void TMainForm::C_MatrixCalibrationClick(TObject*)
{
    if (ConfirmCalibration())
        MeasureUI.StartMatrixCalibration();
}

void TMainForm::C_LoadCalibratedFileClick(TObject*)
{
    if (!OpenDialog2->Execute())
        return;
    LoadCalibrationFile(OpenDialog2->FileName(), CalibrationFileKind,
                        [this](const AnsiString& fileName) { return Calibrate.LoadFromFile(fileName); });
}

void TMainForm::C_SaveCalibratedFileClick(TObject*)
{
    if (!SaveDialog3->Execute())
        return;
    SaveCalibrationFile(*SaveDialog3, CalibrationFileKind,
                        [this](const AnsiString& fileName) { return Calibrate.SaveToFile(fileName); });
}

void TMainForm::C_RCalibrationClick(TObject*)
{
    ArmCircleObjectTool(MeasureUI);
    Calibrate.RatioCalibrating = true;
    Application->MessageBox("Calibrate 1 mm Radius Of Circle", "Dravo", MB_OK);
}

void TMainForm::C_OpticalCenterCalibrationClick(TObject*)
{
    ArmCircleObjectTool(MeasureUI);
    Calibrate.CenterCircles.clear();
    Calibrate.LensCenterCalibrating = true;
    Application->MessageBox("First ,calibrate 0.8 mm Radius Of Circle  2 times in order! ", "Dravo", MB_OK);
}

void RegisterCalibrationSlotHandlers(THandlerRegistry& handlers);
void RegisterScaleCompensationHandlers(THandlerRegistry& handlers);

void RegisterCalibrationCommandHandlers(THandlerRegistry& handlers)
{
    handlers.Add("C_LinearCalibrationClick", &TMainForm::C_LinearCalibrationClick);
    handlers.Add("C_NonlinearCalibrationClick", &TMainForm::C_NonlinearCalibrationClick);
    handlers.Add("C_MatrixCalibrationClick", &TMainForm::C_MatrixCalibrationClick);
    handlers.Add("C_LoadCalibratedFileClick", &TMainForm::C_LoadCalibratedFileClick);
    handlers.Add("C_SaveCalibratedFileClick", &TMainForm::C_SaveCalibratedFileClick);
    handlers.Add("C_RCalibrationClick", &TMainForm::C_RCalibrationClick);
    handlers.Add("C_OpticalCenterCalibrationClick", &TMainForm::C_OpticalCenterCalibrationClick);
    RegisterCalibrationSlotHandlers(handlers);
    RegisterScaleCompensationHandlers(handlers);
}
