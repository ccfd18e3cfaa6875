// The operator password dialog of the Setup menu: made once at start-up
// and reused. OK compares the typed text with the stored operator password
// and unlocks the Setup menu for the rest of the run; a wrong password is
// told in a plain box and the operator opens the menu again to retry.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// False at start; true once the operator password was given. Nothing clears
// it during a run.
extern bool SetupUnlocked;

class TSetupPasswordForm : public TForm {
public:
    explicit TSetupPasswordForm(TComponent* AOwner);

    // OK: unlocks on a match; otherwise "Wrong password ,please try again!"
    // and the edit emptied. The dialog closes either way.
    void BitBtn1Click(TObject* Sender);
    // Cancel: the edit emptied, the dialog closes.
    void BitBtn2Click(TObject* Sender);

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
};
