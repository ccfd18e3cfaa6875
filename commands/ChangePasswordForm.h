// The change of the operator password (Setup > "Set Password"): made once
// at start-up and reused. OK stores a fresh salted digest of the new
// password when both boxes agree; both empty stores the shipped default.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TChangePasswordForm : public TForm {
public:
    explicit TChangePasswordForm(TComponent* AOwner);

    // The two labels in the main window's language (0, 1, 2; another index
    // leaves them).
    void FormShow(TObject* Sender);
    // OK: a mismatch shows "密码错误，请重新设置!", empties both boxes and
    // stores nothing; otherwise the password (the default when both are
    // empty) is stored. A settings file that cannot be written is told.
    void BitBtn1Click(TObject* Sender);
    // Cancel: both boxes emptied.
    void BitBtn2Click(TObject* Sender);

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
};
