// The engineer password dialog: made and freed for each use by its opener.
// The unlock button, or Enter in the masked edit, turns the typed text into
// an unlock level: 1 for the level-1 engineer password, 2 for the level-2
// one, 0 for anything else; the dialog closes in every case.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TPasswordForm : public TForm {
public:
    explicit TPasswordForm(TComponent* AOwner);

    void sbUnlockUIClick(TObject* Sender);
    // Enter (13) does what the unlock button does; other keys are typed.
    void maskeditEngineerPasswordKeyPress(TObject* Sender, char& Key);

    TLabel* Label1 = nullptr;
    // A masked edit: every character shows as '*'.
    TEdit* maskeditEngineerPassword = nullptr;
    TSpeedButton* sbUnlockUI = nullptr;
    int32_t UnlockLevel = 0;
};
