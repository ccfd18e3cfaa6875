#include "machine/TriggerManager.h"

#include "drivers/korrin/Korrin.h"
#include "drivers/tessal/Tessal.h"
#include "geometry/SetWhile.h"
#include "machine/CounterCard.h"
#include "machine/RS232COM.h"
#include "platform/vendor/Enc7300.h"

#include <array>

namespace {

// --- the inputs ---------------------------------------------------------------------

bool SerialInputActive(TTrigger& slot) { return slot.SerialPort && slot.SerialPort->GetDSR(); }

bool UsbInputActive(TTrigger&)
{
    // The box's external input is active low.
    char pin = 1;
    return zelEXTERNAL_PIN_VALUE_SCALE(&pin) != 0 && pin == 0;
}

bool PciInputActive(TTrigger&)
{
    char input0 = 0;
    char input1 = 0;
    return Pci_EXTERNAL_PIN_VALUE_SCALE(&input0, &input1) != 0 && input1 != 0;
}

bool EncoderInputActive(TTrigger&) { return (Enc7400_Read_EZ(0) & 8) != 0; }

bool CounterInputActive(TTrigger& slot)
{
    if (!slot.CounterCard)
        return false;
    // The byte starts as the level of the last poll: the enc7480 counter
    // keeps its previous state there and re-arms its latch on the release.
    uint8_t pin = slot.LastLevel ? 1 : 0;
    return slot.CounterCard->ExternalPinValue1(&pin) && pin != 0;
}

// --- the latched positions ------------------------------------------------------------

void UsbReadLatched(TTrigger&)
{
    float x = 0, y = 0, z = 0;
    zel_EXTERNAL_READ_VALUE(&x, &y, &z);
}

void PciReadLatched(TTrigger&)
{
    float x = 0, y = 0, z = 0, u = 0;
    Pci_EXTERNAL_READ_VALUE(&x, &y, &z, &u);
}

void CounterReadLatched(TTrigger& slot)
{
    if (!slot.CounterCard)
        return;
    for (int axis = 0; axis < 3; ++axis)
        slot.CounterCard->ExternalReadValue(axis);
}

// --- switching the inputs -------------------------------------------------------------

bool UsbEnable(TTrigger&) { return zel_EXTERNAL_READ_ENABLE() != 0; }
bool UsbDisable(TTrigger&) { return zel_EXTERNAL_READ_DISABLE() != 0; }
bool PciEnable(TTrigger&) { return Pci_EXTERNAL_READ_ENABLE1() != 0; }
bool PciDisable(TTrigger&) { return Pci_EXTERNAL_READ_DISABLE1() != 0; }

bool EncoderEnable(TTrigger&)
{
    Enc7400_Set_EZ_Logic(3, 1);
    Enc7400_Set_Triger_Logic(0, 128);
    return true;
}

bool EncoderDisable(TTrigger&)
{
    Enc7400_Set_EZ_Logic(3, 0);
    return true;
}

bool CounterEnable(TTrigger& slot)
{
    slot.CounterCard->ExternalReadEnable1();
    return true;
}

bool CounterDisable(TTrigger& slot)
{
    slot.CounterCard->ExternalReadDisable1();
    return true;
}

constexpr std::array<TTrigger::TKindEntry, 5> Kinds{{
    {TTrigger::SerialLine, SerialInputActive, nullptr, nullptr, nullptr},
    {TTrigger::UsbCounter, UsbInputActive, UsbReadLatched, UsbEnable, UsbDisable},
    {TTrigger::PciCounter, PciInputActive, PciReadLatched, PciEnable, PciDisable},
    {TTrigger::EncoderCard, EncoderInputActive, nullptr, EncoderEnable, EncoderDisable},
    {TTrigger::CounterObject, CounterInputActive, CounterReadLatched, CounterEnable, CounterDisable},
}};

// Every kind that switches an input needs the counter card that opened it.
bool Switch(TTrigger& slot, bool on)
{
    const TTrigger::TKindEntry* kind = TTrigger::FindKind(slot.DeviceKind);
    const auto call = kind ? (on ? kind->Enable : kind->Disable) : nullptr;
    if (!call || !slot.CounterCard)
        return false;
    return call(slot);
}

}  // namespace

const TTrigger::TKindEntry* TTrigger::FindKind(int kind)
{
    for (const TKindEntry& k : Kinds)
        if (k.Kind == kind)
            return &k;
    return nullptr;
}

void TTrigger::PollTrigger()
{
    if (MeasureUI && FootSwitchFlag && FootSwitchFlag(*MeasureUI))
        return;
    const TKindEntry* kind = FindKind(DeviceKind);
    if (!kind)
        return;
    const bool level = kind->InputActive(*this);
    const bool pressed = level && !LastLevel;
    LastLevel = level;
    if (!pressed)
        return;
    // A press while a run is under way is used up and runs nothing: its
    // element would have no step, and the run's later steps would name the
    // wrong elements. The level is kept, so a held pedal does not fire later.
    // The same while a fundamental waits for its picks.
    if (MeasureUI && ProgramBusy && ProgramBusy(*MeasureUI))
        return;
    if (kind->ReadLatched)
        kind->ReadLatched(*this);
    RunCurrentTool();
}

void TTrigger::RunCurrentTool()
{
    if (!MeasureUI || !ToolRun || !ObjectPoint || !FootSwitchFlag)
        return;
    TMeasureUI& ui = *MeasureUI;
    // Set for exactly the run, also when the run throws.
    const TSetWhile run(FootSwitchFlag(ui));
    const TPoint seed = ObjectPoint(ui);
    ToolRun(ui, seed.x, seed.y);
}

bool TTrigger::EnableExternalRead(TTrigger& slot) { return Switch(slot, true); }

bool TTrigger::DisableExternalRead(TTrigger& slot) { return Switch(slot, false); }

// --- TTriggerManager -----------------------------------------------------------------

TTriggerManager::TTriggerManager(bool CreateSuspended) : TThread(CreateSuspended) {}

TTriggerManager::~TTriggerManager() { Stop(); }

void TTriggerManager::Execute()
{
    while (!Terminated()) {
        Synchronize([this] { DoTriggers(); });
        Pause(PollPauseMs);
    }
}

void TTriggerManager::DoTriggers()
{
    if (Slot1.OnTrigger)
        Slot1.OnTrigger();
    if (Slot2.OnTrigger)
        Slot2.OnTrigger();
}

void TTriggerManager::Stop() { TerminateAndWait(); }

// --- start-up ---------------------------------------------------------------------------

TFootSwitchSetUp SetUpFootSwitch(int pedalType, const AnsiString& pedalPort, TMeasureUI* measureUI,
                                 TCounterCard* counterCard)
{
    TFootSwitchSetUp setUp;
    if (pedalType == TTrigger::NoDevice)
        return setUp;
    setUp.Manager = std::make_unique<TTriggerManager>(true);
    TTrigger& slot = setUp.Manager->Slot1;
    const auto arm = [&](int8_t kind) {
        slot.MeasureUI = measureUI;
        slot.OnTrigger = [&slot] { slot.PollTrigger(); };
        slot.DeviceKind = kind;
        setUp.ShowFootInputButton = true;
    };
    switch (pedalType) {
    case TTrigger::SerialLine:
        setUp.SerialPort = std::make_unique<TRS232COM>();
        setUp.SerialPort->Open(pedalPort.c_str());
        arm(TTrigger::SerialLine);
        slot.SerialPort = setUp.SerialPort.get();
        break;
    case TTrigger::UsbCounter:
    case TTrigger::PciCounter:
    case TTrigger::EncoderCard:
    case TTrigger::CounterObject:
        arm(static_cast<int8_t>(pedalType));
        slot.CounterCard = counterCard;
        break;
    default:
        break;
    }
    return setUp;
}
