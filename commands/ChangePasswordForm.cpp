#include "commands/ChangePasswordForm.h"

#include "app/MainForm.h"
#include "commands/PasswordStore.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

struct TLabelTexts {
    const char* NewPassword;
    const char* Confirm;
};

constexpr TLabelTexts LabelTexts[] = {
    {"Input New Password:", "Confirm Password:"},
    {"輸入新密碼:", "確認密碼:"},
    {"输入新密码：", "确认密码："},
};

}  // namespace

TChangePasswordForm::TChangePasswordForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ChangePasswordForm");
    SetCaption("Set Password");
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 330, 160);
    Label1 = new TLabel(this, this);
    Label1->SetName("Label1");
    Label1->SetCaption(LabelTexts[0].NewPassword);
    Label1->SetBounds(16, 20, 130, 16);
    Edit1 = new TEdit(this, this);
    Edit1->SetName("Edit1");
    Edit1->SetBounds(152, 16, 153, 24);
    Edit1->SetPasswordChar('*');
    Label2 = new TLabel(this, this);
    Label2->SetName("Label2");
    Label2->SetCaption(LabelTexts[0].Confirm);
    Label2->SetBounds(16, 56, 130, 16);
    Edit2 = new TEdit(this, this);
    Edit2->SetName("Edit2");
    Edit2->SetBounds(152, 52, 153, 24);
    Edit2->SetPasswordChar('*');
    BitBtn1 = new TBitBtn(this, this);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetCaption("OK");
    BitBtn1->SetBounds(64, 96, 80, 28);
    BitBtn1->SetModalResult(mrOk);
    BitBtn1->SetDefault(true);
    BitBtn2 = new TBitBtn(this, this);
    BitBtn2->SetName("BitBtn2");
    BitBtn2->SetCaption("Cancel");
    BitBtn2->SetBounds(184, 96, 80, 28);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->SetCancel(true);
    OnShow = [this](TObject* s) { FormShow(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
}

void TChangePasswordForm::FormShow(TObject*)
{
    const int language = MainForm ? MainForm->Language : 0;
    if (language < 0 || language >= static_cast<int>(std::size(LabelTexts))) return;
    Label1->SetCaption(LabelTexts[language].NewPassword);
    Label2->SetCaption(LabelTexts[language].Confirm);
}

void TChangePasswordForm::BitBtn1Click(TObject*)
{
    const std::string typed = Edit1->Text().str();
    const std::string confirmed = Edit2->Text().str();
    Edit1->SetText("");
    Edit2->SetText("");
    if (typed != confirmed) {
        ShowMessage("密码错误，请重新设置!");
        return;
    }
    const bool stored = typed.empty() ? StoreDefaultOperatorPassword() : StoreOperatorPassword(typed);
    // A password the operator believes set but that never reached the file
    // would lock the Setup menu at the next start.
    if (!stored)
        Application->MessageBox(FileMessageText(ProgramSettingsFileName(), VmMessage->Slot(660)),
                                VmMessage->EditionCaption, MB_OK);
}

void TChangePasswordForm::BitBtn2Click(TObject*)
{
    Edit1->SetText("");
    Edit2->SetText("");
}
