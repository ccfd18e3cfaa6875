// Relative origins of the position display, like the zero key of a digital
// readout: X and Y through the coordinate dialog (to 0, or to half of what
// is shown), Z to 0, X and Y to 0 at once, the switch between relative and
// absolute display, and the reset. The origins live in the counter card and
// change only what the display shows; the live timer refreshes it.
//
// Each preset sets the offsets of both units of its axis (the other unit
// derived from the one shown), so that switching the unit keeps the origin.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/RelativeCoorSetup.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <memory>

namespace {

constexpr double InchFactor = 0.0393700787401574;

}  // namespace

TImgPoint TMainForm::ReferencePointPosition()
{
    TImgPoint stage;
    ReadStagePosition(stage);
    Calibrate.SetStagePosition(stage);
    const TPoint seed = MeasureUI.Measure.GetObjectPoint();
    TImgPoint point;
    point.PixelX = seed.x;
    point.PixelY = seed.y;
    Calibrate.ImageToMachine(point);
    return point;
}

void TMainForm::MakeRelative()
{
    // Back to the relative display: the origins held while the switch was up
    // count again beside the one being set (while it is down they are the
    // flags already).
    if (CounterCard)
        for (int a = 0; a < 3; ++a)
            CounterCard->RelativeZeroSet[a] = RelativeAxis[a];
    Btn_LocalMachineSwitch->SetEnabled(true);
    Btn_Reset->SetEnabled(true);
    Btn_LocalMachineSwitch->SetDown(true);
}

void TMainForm::PresetAxis(int axis)
{
    // Without a counter card there is no display to make relative.
    if (!CounterCard)
        return;
    bool accepted = false;
    int item = 0;
    {
        auto dialog = std::make_unique<TReCoorSetupForm>(nullptr);
        dialog->Execute();
        accepted = dialog->Accepted;
        item = dialog->RadioGroup1->ItemIndex();
    }
    const TImgPoint p = ReferencePointPosition();
    if (!accepted)
        return;
    MakeRelative();
    CounterCard->RelativeZeroSet[axis] = true;
    RelativeAxis[axis] = true;
    const double position = axis == 0 ? p.X : p.Y;
    float& millimetres = CounterCard->RelativeZero[2 * axis];
    float& inches = CounterCard->RelativeZero[2 * axis + 1];
    if (item == 0) {
        millimetres = static_cast<float>(position);
        inches = static_cast<float>(position * InchFactor);
    } else if (CounterCard->InchDisplay) {
        inches = static_cast<float>((position * InchFactor + inches) * 0.5);
        millimetres = static_cast<float>(inches / InchFactor);
    } else {
        millimetres = static_cast<float>((position + millimetres) * 0.5);
        inches = static_cast<float>(millimetres * InchFactor);
    }
}

void TMainForm::Panel_XDblClick(TObject*) { PresetAxis(0); }
void TMainForm::Panel_YDblClick(TObject*) { PresetAxis(1); }

void TMainForm::Panel_ZDblClick(TObject*)
{
    if (!CounterCard)
        return;
    if (Application->MessageBox(VmMessage->StatusTexts[55], VmMessage->EditionCaption, MB_YESNO) != IDYES)
        return;
    MakeRelative();
    CounterCard->RelativeZeroSet[2] = true;
    RelativeAxis[2] = true;
    CounterCard->RelativeZero[4] = static_cast<float>(CounterCard->Readout(2));
    CounterCard->RelativeZero[5] = static_cast<float>(CounterCard->ReadoutInch(2));
}

void TMainForm::Btn_ClearXYClick(TObject*)
{
    if (!CounterCard)
        return;
    const TImgPoint p = ReferencePointPosition();
    if (Application->MessageBox(VmMessage->StatusTexts[45], VmMessage->EditionCaption, MB_YESNO) != IDYES)
        return;
    MakeRelative();
    RelativeAxis[0] = true;
    RelativeAxis[1] = true;
    CounterCard->RelativeZeroSet[0] = true;
    CounterCard->RelativeZero[0] = static_cast<float>(p.X);
    CounterCard->RelativeZero[1] = static_cast<float>(p.X * InchFactor);
    CounterCard->RelativeZeroSet[1] = true;
    CounterCard->RelativeZero[2] = static_cast<float>(p.Y);
    CounterCard->RelativeZero[3] = static_cast<float>(p.Y * InchFactor);
}

void TMainForm::Btn_LocalMachineSwitchClick(TObject*)
{
    if (!CounterCard)
        return;
    if (!Btn_LocalMachineSwitch->Down()) {
        for (int a = 0; a < 3; ++a) {
            RelativeAxis[a] = CounterCard->RelativeZeroSet[a];
            CounterCard->RelativeZeroSet[a] = false;
        }
    } else {
        for (int a = 0; a < 3; ++a)
            CounterCard->RelativeZeroSet[a] = RelativeAxis[a];
    }
}

void TMainForm::Btn_ResetClick(TObject*)
{
    if (!CounterCard)
        return;
    Btn_LocalMachineSwitch->SetDown(false);
    Btn_LocalMachineSwitch->SetEnabled(false);
    for (int a = 0; a < 3; ++a) {
        RelativeAxis[a] = false;
        CounterCard->RelativeZeroSet[a] = false;
    }
    for (float& offset : CounterCard->RelativeZero)
        offset = 0.0f;
    Btn_Reset->SetEnabled(false);
}

void RegisterRelativeOriginHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Panel_XDblClick", &TMainForm::Panel_XDblClick);
    handlers.Add("Panel_YDblClick", &TMainForm::Panel_YDblClick);
    handlers.Add("Panel_ZDblClick", &TMainForm::Panel_ZDblClick);
    handlers.Add("Btn_ClearXYClick", &TMainForm::Btn_ClearXYClick);
    handlers.Add("Btn_LocalMachineSwitchClick", &TMainForm::Btn_LocalMachineSwitchClick);
    handlers.Add("Btn_ResetClick", &TMainForm::Btn_ResetClick);
}
