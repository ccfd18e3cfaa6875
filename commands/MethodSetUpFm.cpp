#include "commands/MethodSetUpFm.h"

#include "texts/VmMessage.h"

#include <string>

TMethodSetUpFm::TMethodSetUpFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("MethodSetUpFm");
    SetCaption("Digit after Dot");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 260, 190);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBounds(0, 0, 260, 190);
    GroupBox1 = new TGroupBox(this, Panel1);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetBounds(8, 8, 244, 124);
    GroupBox1->SetCaption("DRO");
    lbNoDRO = new TLabel(this, GroupBox1);
    lbNoDRO->SetName("lbNoDRO");
    lbNoDRO->SetBounds(12, 22, 220, 17);
    lbNoDRO->SetCaption("Digit after Dot");

    // Millimetres above inches; an item's index is the digit count it shows.
    cbmmNoDRO = new TComboBox(this, GroupBox1);
    cbmmNoDRO->SetName("cbmmNoDRO");
    cbmmNoDRO->SetStyle(csDropDownList);
    cbmmNoDRO->SetBounds(12, 48, 120, 24);
    for (int i = 0; i <= 4; ++i)
        cbmmNoDRO->Items()->Add(std::to_string(i));
    cbmmNoDRO->SetItemIndex(3);
    Label1 = new TLabel(this, GroupBox1);
    Label1->SetName("Label1");
    Label1->SetBounds(140, 52, 60, 17);
    Label1->SetCaption("mm");

    cbInNoDRO = new TComboBox(this, GroupBox1);
    cbInNoDRO->SetName("cbInNoDRO");
    cbInNoDRO->SetStyle(csDropDownList);
    cbInNoDRO->SetBounds(12, 84, 120, 24);
    for (int i = 0; i <= 5; ++i)
        cbInNoDRO->Items()->Add(std::to_string(i));
    cbInNoDRO->SetItemIndex(4);
    Label2 = new TLabel(this, GroupBox1);
    Label2->SetName("Label2");
    Label2->SetBounds(140, 88, 60, 17);
    Label2->SetCaption("inch");

    btnOK = new TButton(this, Panel1);
    btnOK->SetName("btnOK");
    btnOK->SetBounds(88, 144, 76, 27);
    btnOK->SetCaption("OK");
    btnCancel = new TButton(this, Panel1);
    btnCancel->SetName("btnCancel");
    btnCancel->SetBounds(172, 144, 76, 27);
    btnCancel->SetCaption("Cancel");

    btnOK->OnClick = [this](TObject* sender) { btnOKClick(sender); };
    btnCancel->OnClick = [this](TObject* sender) { btnCancelClick(sender); };
}

void TMethodSetUpFm::ShowLocalized(int)
{
    SetCaption(VmMessage->DigitSetupTexts[0]);
    lbNoDRO->SetCaption(VmMessage->DigitSetupTexts[1]);
    btnOK->SetCaption(VmMessage->OkText);
    btnCancel->SetCaption(VmMessage->CancelText);
    ShowModal();
}

void TMethodSetUpFm::btnOKClick(TObject*)
{
    Accepted = 1;
    Close();
}

void TMethodSetUpFm::btnCancelClick(TObject*)
{
    Accepted = 0;
    Close();
}
