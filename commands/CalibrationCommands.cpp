// The Calibration menu's image and lens calibration commands: the three
// reference-point calibrations, the calibration file (".clf") commands and
// the two lens calibrations. The commands arm the measuring object and the
// calibration; the operator's clicks on the live image do the rest.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int CalibrateQuestion = 4;   // CalibrationResultTexts: "Calibrate?"
constexpr int MissingFileText = 1;     // GeneralMessages: "\n File Doesn't Exsit. ..."
constexpr int ReplaceFileText = 2;     // GeneralMessages: "\n File Already Exist. ..."
constexpr int InputFormatError = 54;   // StatusTexts: "Input format error!!"

const AnsiString CalibrationExtension = ".clf";
const AnsiString CalibrationExtensionUpper = ".CLF";

bool IsCalibrationExtension(const AnsiString& ext)
{
    return ext == CalibrationExtension || ext == CalibrationExtensionUpper;
}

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

// Writes the calibration; a file that cannot be written gets the class
// library's file-creation error and stays as it was.
bool SaveCalibration(const TCalibrate& calibrate, const AnsiString& fileName)
{
    if (calibrate.SaveToFile(fileName))
        return true;
    const EFCreateError error("Cannot create file \"" + fileName + "\"");
    Application->ShowException(&error);
    return false;
}

bool ReplaceConfirmed(const AnsiString& fileName)
{
    return Application->MessageBox(fileName + AnsiString(VmMessage->GeneralMessages[ReplaceFileText]),
                                   VmMessage->EditionCaption, MB_YESNO) == IDYES;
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
    const AnsiString fileName = OpenDialog2->FileName();
    if (!FileExists(fileName)) {
        Application->MessageBox(fileName + AnsiString(VmMessage->GeneralMessages[MissingFileText]),
                                VmMessage->EditionCaption, MB_OK);
        return;
    }
    if (!IsCalibrationExtension(ExtractFileExt(fileName)))
        return;
    const TCursor previous = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    const bool loaded = Calibrate.LoadFromFile(fileName);
    Screen->SetCursor(previous);
    // A damaged or unreadable file is refused whole: the calibration stays.
    if (!loaded)
        Application->MessageBox(fileName + AnsiString(VmMessage->StatusTexts[InputFormatError]),
                                VmMessage->EditionCaption, MB_OK);
}

void TMainForm::C_SaveCalibratedFileClick(TObject*)
{
    if (!SaveDialog3->Execute())
        return;
    const AnsiString fileName = SaveDialog3->FileName();
    if (FileExists(fileName)) {
        if (ReplaceConfirmed(fileName))
            SaveCalibration(Calibrate, fileName);
        return;
    }
    const AnsiString ext = ExtractFileExt(fileName);
    if (IsCalibrationExtension(ext)) {
        SaveCalibration(Calibrate, fileName);
    } else if (ext.IsEmpty()) {
        const AnsiString extended = fileName + CalibrationExtension;
        SaveDialog3->SetFileName(extended);
        // The extended name may name a file that exists: it is not replaced
        // unasked.
        if (FileExists(extended) && !ReplaceConfirmed(extended))
            return;
        SaveCalibration(Calibrate, extended);
    }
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
}
