#include "commands/PasswordForm.h"

#include "commands/PasswordStore.h"

TPasswordForm::TPasswordForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("PasswordForm");
    SetCaption("Engineer password");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 260, 110);
    Label1 = new TLabel(this, this);
    Label1->SetName("Label1");
    Label1->SetCaption("Please enter password.");
    Label1->SetBounds(16, 12, 200, 16);
    maskeditEngineerPassword = new TEdit(this, this);
    maskeditEngineerPassword->SetName("maskeditEngineerPassword");
    maskeditEngineerPassword->SetBounds(16, 40, 160, 24);
    maskeditEngineerPassword->SetPasswordChar('*');
    sbUnlockUI = new TSpeedButton(this, this);
    sbUnlockUI->SetName("sbUnlockUI");
    sbUnlockUI->SetCaption("Unlock");
    sbUnlockUI->SetBounds(184, 38, 60, 28);
    sbUnlockUI->OnClick = [this](TObject* s) { sbUnlockUIClick(s); };
    maskeditEngineerPassword->OnKeyPress = [this](TObject* s, char& key) { maskeditEngineerPasswordKeyPress(s, key); };
}

void TPasswordForm::sbUnlockUIClick(TObject*)
{
    UnlockLevel = EngineerUnlockLevel(maskeditEngineerPassword->Text().str());
    maskeditEngineerPassword->SetText("");
    SetModalResult(mrOk);
}

void TPasswordForm::maskeditEngineerPasswordKeyPress(TObject* Sender, char& Key)
{
    if (Key != 13) return;
    Key = 0;
    sbUnlockUIClick(Sender);
}
