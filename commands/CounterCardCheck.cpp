#include "commands/CounterCardCheck.h"

#include "app/MainForm.h"
#include "machine/MachineMessage.h"
#include "texts/VmMessage.h"

namespace {

constexpr int NoCounterCardText = 4;  // MessageBoxTexts: "Please check if scale ruler in correctly connected"

}  // namespace

bool HaveCounterCard(const TMainForm& form)
{
    if (form.CounterCard)
        return true;
    ShowMachineMessage(VmMessage->MessageBoxTexts[NoCounterCardText]);
    return false;
}
