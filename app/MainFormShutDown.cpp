// The main window's close: the question and the autosave copy, then the
// settings written back, the lights switched off and the devices and forms
// released.
#include "app/MainForm.h"
#include "app/MainFormSettings.h"
#include "app/ProgramEntry.h"
#include "machine/Acquisitiondevice.h"
#include "machine/TriggerManager.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vendor/LampPro.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <string>

AnsiString AutosaveFileName(const TDateTime& when)
{
    unsigned short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    DecodeDate(when, year, month, day);
    DecodeTime(when, hour, minute, second, ms);
    return AnsiString("Dravo" + std::to_string(year) + "_" + std::to_string(month) + "_" + std::to_string(day) +
                      "_" + std::to_string(hour) + "_" + std::to_string(minute) + ".vmf");
}

void TMainForm::ExitClick(TObject*) { Close(); }

void TMainForm::FormCloseQuery(TObject*, bool& CanClose)
{
    const AnsiString question = VmMessage->StatusTexts[41] + VmMessage->EditionCaption + "?";
    if (Application->MessageBox(question, VmMessage->EditionCaption, MB_YESNO) != IDYES) {
        CanClose = false;
        return;
    }
    CanClose = true;
    const TDateTime now = Now();
    const AnsiString folder = GeometricSet.ProgramFolder + AutosaveFolderName;
    // An existing folder is no failure; a folder that cannot be made lets
    // the document's writer report the save.
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!GeometricSet.Elements.empty())
        // The writer shows its own failure; the operator asked to exit, so
        // the close goes on either way.
        GeometricSet.SaveToFile(folder + "/" + AutosaveFileName(now));
}

namespace {

// Steps 5 to 11 of the close: the settings, in the order they are written.
void WriteSettings(TMainForm& form, TIniFile& ini)
{
    for (const char* key : {"MeasureFailureMethod", "DeleteAllObjects", "Top", "Left", "Width", "Height",
                            "IniLanguage", "InimmDROdigit", "IniInDROdigit"})
        WriteSetting(form, ini, "MainForm", key);
    // The cameras' sync types as the acquisition dialog holds them: PAL, or
    // no sync type chosen, is true.
    if (const TAcquisitionDeviceForm* dialog = AcquisitionDeviceForm) {
        const TRadioGroup* sync[3] = {dialog->rgSyncTypeCamera1, dialog->rgSyncTypeCamera2,
                                      dialog->rgSyncTypeCamera3};
        for (int c = 0; c < 3; ++c)
            form.CameraNtscPal[c] = sync[c]->ItemIndex() != 0;
    }
    WriteSetting(form, ini, "MainForm", "NTSCPAL");
    for (const char* stem : {"CoeffLinear", "CoeffLinearMatrix", "CoeffNonLinear"})
        WriteSetting(form, ini, stem, stem);
    WriteSetting(form, ini, "CoeffLinearMatrix", "InverCoeffLinearMatrix");
    WriteSetting(form, ini, "CoeffNonLinear", "InverCoeffNonLinear");
    WriteSetting(form, ini, "Calibration", "InitialPointX");
    WriteSetting(form, ini, "Calibration", "InitialPointY");
    form.WriteCalibrationCoefficients();
    if (form.Calibrate.bLenCenter) {
        for (const char* key : {"bLenCenter", "LenCenterU", "LenCenterV"})
            WriteSetting(form, ini, "ZoomCalibration", key);
        if (form.Calibrate.MotorizedZoom) {
            for (const char* key : {"bMotorized", "Rc", "NumOfZoom"})
                WriteSetting(form, ini, "ZoomCalibration", key);
            form.Calibrate.NumOfZoom = 12;
            for (int i = 0; i < 12; ++i) {
                WriteSetting(form, ini, "ZoomCalibration", "ZoomPulse", i);
                WriteSetting(form, ini, "ZoomCalibration", "Ratio", i);
            }
        }
    }
    for (const char* key : {"bCrossAxisShow", "bAutoDetective", "bVirtual", "bScaleShow"})
        WriteSetting(form, ini, "CrossAxis", key);
    WriteSetting(form, ini, "MyMeasureUI", "VsDist");
}

}  // namespace

void TMainForm::FormClose(TObject*, TCloseAction&)
{
    // 1, 2, 4
    timerLive->SetEnabled(false);
    PedalTm->SetEnabled(false);
    // The probe's wait ends and never polls the card that goes below.
    if (PointPointMode)
        EndProbeMode();
    AutoInspection.StopRequest = 1;
    if (JoyStick.Kind == 1 || JoyStick.Kind == 2 || JoyStick.Kind == 3)
        JoyStickTimer->SetEnabled(false);
    // 5 to 11: a write that fails is reported once; the remaining writes are
    // skipped and the close goes on, so the devices are still released.
    if (IniFile) {
        try {
            WriteSettings(*this, *IniFile);
        } catch (const EIniFileException& e) {
            Application->ShowException(&e);
        }
    }
    // 12 to 14
    IniFile.reset();
    LampManager.CloseSegments();
    if (!NoLampPort)
        _CloseRs232ForLamp();
    // The foot-switch thread polls the counter card: it has ended before
    // the card goes.
    if (TriggerManager)
        TriggerManager->Stop();
    // 15
    if (CounterCard) {
        CounterCard->ExternalReadDisable0();
        CNC.CounterCard = nullptr;
        MeasureUI.CounterCard = nullptr;
        AutoInspection.CounterCard = nullptr;
        AutoFocus.CounterCard = nullptr;
        if (TriggerManager) {
            TriggerManager->Slot1.CounterCard = nullptr;
            TriggerManager->Slot2.CounterCard = nullptr;
        }
        CounterCard.reset();
    }
    // 17: the forms this window created; their pointers are cleared.
    FreeDistanceMethodForm();
    FreeSpcWindow();
    if (CreatedShapeFm) {
        if (ShapeFm == CreatedShapeFm)
            ShapeFm = nullptr;
        delete CreatedShapeFm;
        CreatedShapeFm = nullptr;
    }
    FreeSpcSetupForm();
}
