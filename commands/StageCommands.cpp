// The stage commands of the main window: the reference-mark search of X and
// Y (which also puts the image origin of the calibration onto the stage) and
// of Z, the loading gate, the stop from the jog-axis buttons and the
// joystick jog.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/CounterCardCheck.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

// The stage position from the counter card into the calibration, so that
// the image origin set next refers to the position the stage stands at.
void ReadStageIntoCalibration(TMainForm& form)
{
    TImgPoint stage;
    form.ReadStagePosition(stage);
    form.Calibrate.SetStagePosition(stage);
}

TMotionCard* StageMotionCard(TMainForm& form)
{
    return form.CNC.MotionCard ? form.CNC.MotionCard : form.MotionCard.get();
}

}  // namespace

void TMainForm::Btn_HomeClick(TObject*)
{
    if (!HaveCounterCard(*this))
        return;
    PageControl1->SetActivePage(TS_Image);
    PositionDisplayEnabled = true;
    // A search that gave up has not referenced the counts: the origin stays
    // where it was rather than being anchored to an unreferenced position.
    if (!CounterCard->FindReferenceXY())
        return;
    ReadStageIntoCalibration(*this);
    TImgPoint origin;
    if (Calibrate.MotorizedZoom || Calibrate.bLenCenter) {
        origin = Calibrate.LenCenter;
    } else {
        origin.PixelX = PlotImage->Width() / 2.0;
        origin.PixelY = PlotImage->Height() / 2.0;
    }
    Calibrate.SetImageOrigin(origin);
}

void TMainForm::C_XYHomeClick(TObject* Sender) { Btn_HomeClick(Sender); }

void TMainForm::C_ZHomeClick(TObject*)
{
    if (!HaveCounterCard(*this))
        return;
    CounterCard->FindReferenceZ();
}

void TMainForm::Btn_OpenGateClick(TObject*)
{
    Btn_OpenGate->SetEnabled(false);
    Btn_CloseGate->SetEnabled(false);
    // The gate is a move of the motors: without a motion card nothing moves.
    if (StageMotionCard(*this))
        CNC.OpenGate();
    Btn_OpenGate->SetEnabled(true);
    Btn_CloseGate->SetEnabled(true);
}

void TMainForm::Btn_CloseGateClick(TObject*)
{
    Btn_OpenGate->SetEnabled(false);
    Btn_CloseGate->SetEnabled(false);
    if (StageMotionCard(*this))
        CNC.CloseGate();
    Btn_OpenGate->SetEnabled(true);
    Btn_CloseGate->SetEnabled(true);
}

void TMainForm::Btn_PanXYClick(TObject*)
{
    if (TMotionCard* card = StageMotionCard(*this))
        card->StopAll();
}

void TMainForm::Btn_PanZClick(TObject* Sender) { Btn_PanXYClick(Sender); }

void TMainForm::JoyStickTimerTimer(TObject*)
{
    TTarsinJoyStick& stick = JoyStick.Device;
    if (!CNC.Motorised || JoyStick.Kind < 1 || JoyStick.Kind > 3 || !stick.Enabled || !stick.IsPowered())
        return;
    stick.GetSpeed();
    TJogRecord jog;
    TMotionCard* card = StageMotionCard(*this);
    for (int axis = 0; axis < 3; ++axis) {
        jog.Speed[axis] = stick.Speed[axis];
        if (card && card->Parameters.JoyStickSign[axis])
            jog.Speed[axis] = -jog.Speed[axis];
    }
    CNC.JogByJoystick(&jog);
}

void TMainForm::AutoActionClick(TObject*) {}

void TMainForm::sbFocusSectionScroll(TObject*, TScrollCode, int& ScrollPos)
{
    // Past the position first, so that the zoom always arrives from the same side.
    CNC.MoveFourthAxis(ScrollPos + 50);
    CNC.MoveFourthAxis(ScrollPos);
}

void RegisterStageCommandHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Btn_HomeClick", &TMainForm::Btn_HomeClick);
    handlers.Add("C_XYHomeClick", &TMainForm::C_XYHomeClick);
    handlers.Add("C_ZHomeClick", &TMainForm::C_ZHomeClick);
    handlers.Add("Btn_OpenGateClick", &TMainForm::Btn_OpenGateClick);
    handlers.Add("Btn_CloseGateClick", &TMainForm::Btn_CloseGateClick);
    handlers.Add("Btn_PanXYClick", &TMainForm::Btn_PanXYClick);
    handlers.Add("Btn_PanZClick", &TMainForm::Btn_PanZClick);
    handlers.Add("JoyStickTimerTimer", &TMainForm::JoyStickTimerTimer);
    handlers.Add("AutoActionClick", &TMainForm::AutoActionClick);
    handlers.Add("sbFocusSectionScroll", &TMainForm::sbFocusSectionScroll);
}
