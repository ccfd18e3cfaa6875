/*
 * Builds the password dialog in code and turns a matching entry into the run-wide SetupUnlocked
 * flag. The buttons carry modal results, so the handlers deal only with the flag and the typed
 * text and do not close the form themselves. The flag, not the modal result, tells whether the
 * password matched, because OK yields mrOk for a wrong entry too.
 */
#include "commands/SetupPasswordForm.h"

#include "commands/PasswordStore.h"
#include "platform/vcl/Dialogs.h"

bool SetupUnlocked = false;

TSetupPasswordForm::TSetupPasswordForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("SetupPasswordForm");
    SetCaption("Password");
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 282, 126);
    Label1 = new TLabel(this, this);
    Label1->SetName("Label1");
    Label1->SetCaption("Password :");
    Label1->SetBounds(16, 20, 64, 16);
    Edit1 = new TEdit(this, this);
    Edit1->SetName("Edit1");
    Edit1->SetBounds(88, 16, 169, 24);
    Edit1->SetPasswordChar('*');
    BitBtn1 = new TBitBtn(this, this);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetCaption("OK");
    BitBtn1->SetBounds(48, 60, 80, 28);
    BitBtn1->SetModalResult(mrOk);
    BitBtn1->SetDefault(true);
    BitBtn2 = new TBitBtn(this, this);
    BitBtn2->SetName("BitBtn2");
    BitBtn2->SetCaption("Cancel");
    BitBtn2->SetBounds(152, 60, 80, 28);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->SetCancel(true);
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
}

void TSetupPasswordForm::BitBtn1Click(TObject*)
{
    // Once unlocked, OK does not compare again, so a later wrong entry neither brings the message
    // nor locks the menu.
    if (SetupUnlocked) return;
    if (OperatorPasswordMatches(Edit1->Text().str())) {
        SetupUnlocked = true;
        Edit1->SetText("");
        return;
    }
    ShowMessage("Wrong password ,please try again!");
    Edit1->SetText("");
}

void TSetupPasswordForm::BitBtn2Click(TObject*) { Edit1->SetText(""); }
