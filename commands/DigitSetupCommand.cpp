// The command that opens the digits dialog of the position display: the
// present counts selected, taken back and the number pattern rebuilt only
// when the dialog was closed with OK.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/MethodSetUpFm.h"

#include <algorithm>
#include <memory>

namespace {

// A stored count outside the list (an edited settings file) selects the
// nearest item, so that OK always takes a count the display supports.
void SelectCount(TComboBox* list, int count)
{
    list->SetItemIndex(std::clamp(count, 0, list->Items()->Count() - 1));
}

}  // namespace

void TMainForm::G_DigitClick(TObject*)
{
    auto dialog = std::make_unique<TMethodSetUpFm>(nullptr);
    SelectCount(dialog->cbmmNoDRO, MmDroDigits);
    SelectCount(dialog->cbInNoDRO, InchDroDigits);
    dialog->ShowLocalized(Language);
    if (dialog->Accepted) {
        MmDroDigits = dialog->cbmmNoDRO->ItemIndex();
        InchDroDigits = dialog->cbInNoDRO->ItemIndex();
        SetDroFormat(CounterCard && CounterCard->InchDisplay);
    }
}

void TMainForm::DRODigitSetup1Click(TObject*)
{
    if (SetupCommandsAllowed()) G_DigitClick(this);
}

void RegisterDigitSetupHandlers(THandlerRegistry& handlers)
{
    handlers.Add("G_DigitClick", &TMainForm::G_DigitClick);
    handlers.Add("DRODigitSetup1Click", &TMainForm::DRODigitSetup1Click);
}
