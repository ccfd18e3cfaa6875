// The light panel of the main window: four segments of the ring light and a
// fifth light, each with an off button (shown while the light is off) and an
// on button at the same place; the brightness bar; an "Off" for the ring and
// one for the fifth light; and, on machines with a lamp controller, the
// control type "Manual" or "Auto".
//
// In "Manual" the bar drives the LED segment controllers: every controller
// in use gets the same mask and five levels. In "Auto" it drives the lamp
// controller's channels 0 (the ring's top left segment) and 24 (the fifth
// light). Switching a light with its buttons sends nothing; the new state
// reaches the lights with the next move of the bar or "Off".
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "program/MeasuringProgram.h"

#include <cstdint>

namespace {

constexpr uint8_t ManualControl = 0;
constexpr uint8_t AutoControl = 1;
constexpr int SegmentCount = 5;
constexpr int FifthSegment = 4;
constexpr uint8_t AllSegments = 0x1F;
constexpr uint8_t RingChannel = RingLampChannel;
constexpr uint8_t FifthChannel = FifthLampChannel;

// One light of the panel: its two buttons and the controller segment it
// travels in (mask bit 1 shifted by the segment).
struct TPanelLight {
    TSpeedButton* TMainForm::*Off;
    TSpeedButton* TMainForm::*On;
    int Segment;
};

// In the order the brightness change walks them: LED01, LED11, LED21,
// LED31, LED41 (the order of the program's lamp buttons, too).
constexpr TPanelLight Lights[SegmentCount] = {
    {&TMainForm::LED00, &TMainForm::LED01, LightSegment[0]},
    {&TMainForm::LED10, &TMainForm::LED11, LightSegment[1]},
    {&TMainForm::LED20, &TMainForm::LED21, LightSegment[2]},
    {&TMainForm::LED30, &TMainForm::LED31, LightSegment[3]},
    {&TMainForm::LED40, &TMainForm::LED41, LightSegment[4]},
};
static_assert(LightSegment[4] == FifthSegment);
constexpr int FifthLight = 4;

uint8_t MaskBit(int segment) { return static_cast<uint8_t>(1u << segment); }

bool IsOn(const TMainForm& form, const TPanelLight& light) { return (form.*light.On)->Visible(); }

void ShowOn(TMainForm& form, const TPanelLight& light, bool on)
{
    (form.*light.On)->SetVisible(on);
    (form.*light.Off)->SetVisible(!on);
}

// The same mask and levels to every controller in use; the holder keeps
// the levels sent and the segments lit.
void SendToLeds(TMainForm& form, uint8_t mask, const uint8_t (&levels)[SegmentCount], uint8_t lit)
{
    TLampManager& lamps = form.LampManager;
    for (int k = 0; k < SegmentCount; ++k)
        lamps.Level[k] = levels[k];
    lamps.SegmentMask = lit;
    lamps.SendSegments(mask, levels);
}

// The level of a lit segment in "Manual" before an "Off": the level last
// sent while its on button shows, 0 once it is off.
uint8_t KeptLevel(const TMainForm& form, int light)
{
    if (!IsOn(form, Lights[light]))
        return 0;
    const int32_t level = form.LampManager.Level[Lights[light].Segment];
    return static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

}  // namespace

void TMainForm::LED00Click(TObject*) { ShowOn(*this, Lights[0], true); }
void TMainForm::LED10Click(TObject*) { ShowOn(*this, Lights[1], true); }
void TMainForm::LED20Click(TObject*) { ShowOn(*this, Lights[2], true); }
void TMainForm::LED30Click(TObject*) { ShowOn(*this, Lights[3], true); }
void TMainForm::LED40Click(TObject*) { ShowOn(*this, Lights[FifthLight], true); }

// In "Auto" a light cannot be switched off on its own: only the "Off"
// buttons switch the lamp's channels off.
void TMainForm::LED01Click(TObject*)
{
    if (LampMode != AutoControl)
        ShowOn(*this, Lights[0], false);
}

void TMainForm::LED11Click(TObject*)
{
    if (LampMode != AutoControl)
        ShowOn(*this, Lights[1], false);
}

void TMainForm::LED21Click(TObject*)
{
    if (LampMode != AutoControl)
        ShowOn(*this, Lights[2], false);
}

void TMainForm::LED31Click(TObject*)
{
    if (LampMode != AutoControl)
        ShowOn(*this, Lights[3], false);
}

void TMainForm::LED41Click(TObject*)
{
    if (LampMode != AutoControl)
        ShowOn(*this, Lights[FifthLight], false);
}

void TMainForm::tbLEDLightChange(TObject*)
{
    const int position = tbLEDLight->Position();
    if (LampMode == AutoControl) {
        const uint8_t l = LampLevelAt(position);
        LampManager.Level[0] = l;
        const bool ring = IsOn(*this, Lights[0]);
        const bool fifth = IsOn(*this, Lights[FifthLight]);
        if (fifth)
            LampManager.SendLamp(AutoControl, FifthChannel, l);
        if (ring)
            LampManager.SendLamp(AutoControl, RingChannel, l);
        return;
    }
    uint8_t mask = 0;
    uint8_t levels[SegmentCount] = {};
    const uint8_t level = LedLevelAt(position);
    for (const TPanelLight& light : Lights) {
        if (!IsOn(*this, light))
            continue;
        mask |= MaskBit(light.Segment);
        levels[light.Segment] = level;
    }
    // Segments that are off keep the level they were last sent.
    for (int k = 0; k < SegmentCount; ++k)
        if (mask & MaskBit(k))
            LampManager.Level[k] = levels[k];
    LampManager.SegmentMask = mask;
    LampManager.SendSegments(mask, levels);
}

// The ring's four segments dark, the fifth light as it is: the LED
// controllers light exactly the masked segments, so the frame names all
// five, the fifth at the level it shows.
void TMainForm::LED0123OFFClick(TObject*)
{
    for (int i = 0; i < FifthLight; ++i)
        ShowOn(*this, Lights[i], false);
    if (LampMode == AutoControl) {
        LampManager.SendLamp(AutoControl, RingChannel, 0);
        return;
    }
    uint8_t levels[SegmentCount] = {};
    levels[FifthSegment] = KeptLevel(*this, FifthLight);
    const uint8_t lit = IsOn(*this, Lights[FifthLight]) ? MaskBit(FifthSegment) : 0;
    SendToLeds(*this, AllSegments, levels, lit);
}

// The fifth light dark, the ring as it is (the same frame to every
// controller in use).
void TMainForm::LED4OFFClick(TObject*)
{
    ShowOn(*this, Lights[FifthLight], false);
    if (LampMode == AutoControl) {
        LampManager.SendLamp(AutoControl, FifthChannel, 0);
        return;
    }
    uint8_t levels[SegmentCount] = {};
    uint8_t lit = 0;
    for (int i = 0; i < FifthLight; ++i) {
        levels[Lights[i].Segment] = KeptLevel(*this, i);
        if (IsOn(*this, Lights[i]))
            lit |= MaskBit(Lights[i].Segment);
    }
    SendToLeds(*this, AllSegments, levels, lit);
}

void TMainForm::RbHandLampClick(TObject*)
{
    LampMode = ManualControl;
    LampManager.SendLamp(ManualControl, RingChannel, 0);
}

// Every light on, the lamp's two channels dark until the bar moves.
void TMainForm::RbAutoLampClick(TObject*)
{
    LampMode = AutoControl;
    for (const TPanelLight& light : Lights)
        ShowOn(*this, light, true);
    LampManager.SendLamp(AutoControl, RingChannel, 0);
    LampManager.SendLamp(AutoControl, FifthChannel, 0);
}

bool TMainForm::RestoreLight(const TAutoMethodInspection& step)
{
    if (step.LampPosition == 0)
        return false;
    const TLampManager::TSentLight& sent = LampManager.Sent();
    bool changed = false;
    bool lampDark = false;  // "Auto" has just switched both lamp channels off
    // 1: the control type, through its radio button's command; the radio
    // is checked quietly so that the command runs exactly once. The lamp's
    // own mode counts as well as the panel's.
    const bool lampInOtherMode =
        sent.LampSent && (sent.LampType == AutoControl) != (step.LampMode == AutoControl);
    if (LampMode != step.LampMode || lampInOtherMode) {
        TRadioButton* radio = step.LampMode == AutoControl ? RbAutoLamp : RbHandLamp;
        const TNotifyEvent click = radio->OnClick;
        radio->OnClick = nullptr;
        radio->SetChecked(true);
        radio->OnClick = click;
        if (step.LampMode == AutoControl)
            RbAutoLampClick(radio);
        else
            RbHandLampClick(radio);
        lampDark = step.LampMode == AutoControl;
        changed = true;
    }
    // 2: the on buttons as recorded. In "Auto" the bar sends only to the
    // lamp channels that are on: a channel switched off here goes dark as
    // its "Off" makes it, and so does one that shows off but was left lit.
    for (int i = 0; i < SegmentCount; ++i) {
        if (IsOn(*this, Lights[i]) == step.LampOn[i])
            continue;
        ShowOn(*this, Lights[i], step.LampOn[i]);
        changed = true;
        if (LampMode == AutoControl && !lampDark && !step.LampOn[i] && (i == 0 || i == FifthLight))
            LampManager.SendLamp(AutoControl, i == 0 ? RingChannel : FifthChannel, 0);
    }
    if (LampMode == AutoControl && sent.LampSent) {
        if (!step.LampOn[0] && sent.RingLampLevel != 0) {
            LampManager.SendLamp(AutoControl, RingChannel, 0);
            changed = true;
        }
        if (!step.LampOn[FifthLight] && sent.FifthLampLevel != 0) {
            LampManager.SendLamp(AutoControl, FifthChannel, 0);
            changed = true;
        }
    }
    // 3, 4: the bar, quietly, then one brightness change with it all. The
    // panel may show the step's light while the lights hold another (an on
    // button switched off in "Manual" sends nothing; "Auto" starts the lamp
    // dark): the brightness change goes out then as well.
    if (tbLEDLight->Position() != step.LampPosition) {
        const TNotifyEvent change = tbLEDLight->OnChange;
        tbLEDLight->OnChange = nullptr;
        tbLEDLight->SetPosition(step.LampPosition);
        tbLEDLight->OnChange = change;
        changed = true;
    }
    if (!changed && LampManager.Holds(step.LampMode, step.LampPosition, step.LampOn))
        return false;
    tbLEDLightChange(tbLEDLight);
    return true;
}

void RegisterLightHandlers(THandlerRegistry& handlers)
{
    handlers.Add("LED00Click", &TMainForm::LED00Click);
    handlers.Add("LED10Click", &TMainForm::LED10Click);
    handlers.Add("LED20Click", &TMainForm::LED20Click);
    handlers.Add("LED30Click", &TMainForm::LED30Click);
    handlers.Add("LED40Click", &TMainForm::LED40Click);
    handlers.Add("LED01Click", &TMainForm::LED01Click);
    handlers.Add("LED11Click", &TMainForm::LED11Click);
    handlers.Add("LED21Click", &TMainForm::LED21Click);
    handlers.Add("LED31Click", &TMainForm::LED31Click);
    handlers.Add("LED41Click", &TMainForm::LED41Click);
    handlers.Add("tbLEDLightChange", &TMainForm::tbLEDLightChange);
    handlers.Add("LED0123OFFClick", &TMainForm::LED0123OFFClick);
    handlers.Add("LED4OFFClick", &TMainForm::LED4OFFClick);
    handlers.Add("RbHandLampClick", &TMainForm::RbHandLampClick);
    handlers.Add("RbAutoLampClick", &TMainForm::RbAutoLampClick);
}
