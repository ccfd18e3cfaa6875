// The foot-switch buttons: the switch polled by the trigger manager's thread
// (Btn_RS232FootInput), the one polled by the 250 ms pedal timer on the main
// thread (Btn_PCIFoot, PedalTm) and the hidden Btn_FootInput. Both polled
// ways act on the trigger manager's first slot; a press runs the current
// tool there. Without a trigger manager (pedal type -1) the buttons and
// the timer do nothing.
#include "commands/FootSwitchCommands.h"

#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "machine/TriggerManager.h"

bool RS232FootInputOn = false;
bool PciFootInputOn = false;
bool FootInputOn = false;

void TMainForm::Btn_RS232FootInputClick(TObject*)
{
    if (!TriggerManager)
        return;
    RS232FootInputOn = !RS232FootInputOn;
    if (RS232FootInputOn) {
        TTrigger::EnableExternalRead(TriggerManager->Slot1);
        TriggerManager->Resume();
        Btn_RS232FootInput->SetDown(true);
    } else {
        TTrigger::DisableExternalRead(TriggerManager->Slot1);
        TriggerManager->Suspend();
        Btn_RS232FootInput->SetDown(false);
    }
}

void TMainForm::Btn_PCIFootClick(TObject*)
{
    if (!TriggerManager)
        return;
    PciFootInputOn = !PciFootInputOn;
    if (PciFootInputOn) {
        TTrigger::EnableExternalRead(TriggerManager->Slot1);
        Btn_PCIFoot->SetDown(true);
        PedalTm->SetEnabled(true);
    } else {
        // Off disables the latch even while the thread still polls.
        TTrigger::DisableExternalRead(TriggerManager->Slot1);
        Btn_PCIFoot->SetDown(false);
        PedalTm->SetEnabled(false);
    }
}

void TMainForm::PedalTmTimer(TObject*)
{
    if (TriggerManager)
        TriggerManager->Slot1.PollTrigger();
}

void TMainForm::Btn_FootInputClick(TObject*) { FootInputOn = !FootInputOn; }

void RegisterFootSwitchHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Btn_RS232FootInputClick", &TMainForm::Btn_RS232FootInputClick);
    handlers.Add("Btn_PCIFootClick", &TMainForm::Btn_PCIFootClick);
    handlers.Add("PedalTmTimer", &TMainForm::PedalTmTimer);
    handlers.Add("Btn_FootInputClick", &TMainForm::Btn_FootInputClick);
}
