/*
 * Lays out a modal dialog with two radio choices and leaves the answer in its fields. Execute sets
 * the captions and shows it, FormShow resets the answer, and a button handler records it and
 * closes. The caller reads Accepted and the item index once Execute has returned.
 */
#include "commands/RelativeCoorSetup.h"

#include "texts/VmMessage.h"

TReCoorSetupForm::TReCoorSetupForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ReCoorSetupForm");
    SetCaption("Coordinate Setup");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 420, 170);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBounds(0, 0, 420, 110);
    RadioGroup1 = new TRadioGroup(this, Panel1);
    RadioGroup1->SetName("RadioGroup1");
    RadioGroup1->SetBounds(8, 8, 404, 94);
    RadioGroup1->SetCaption("Setup");
    // The order is a contract: PresetAxis takes index 0 as zeroing the axis and the other as
    // halving. Execute replaces both texts by index, so both items must exist by then.
    RadioGroup1->Items()->Add("Set current coordinate to 0, to construct relative coordinate");
    RadioGroup1->Items()->Add("Set current coordinate to 1/2");
    RadioGroup1->SetItemIndex(0);

    Panel2 = new TPanel(this, this);
    Panel2->SetName("Panel2");
    // Starts where Panel1 ends, and 110 + 60 fills the form's height of 170.
    Panel2->SetBounds(0, 110, 420, 60);
    Btn_OK = new TSpeedButton(this, Panel2);
    Btn_OK->SetName("Btn_OK");
    Btn_OK->SetBounds(220, 14, 88, 30);
    Btn_OK->SetCaption("OK");
    Btn_Cancel = new TSpeedButton(this, Panel2);
    Btn_Cancel->SetName("Btn_Cancel");
    Btn_Cancel->SetBounds(318, 14, 88, 30);
    Btn_Cancel->SetCaption("Cancel");

    OnShow = [this](TObject* sender) { FormShow(sender); };
    Btn_OK->OnClick = [this](TObject* sender) { Btn_OKClick(sender); };
    Btn_Cancel->OnClick = [this](TObject* sender) { Btn_CancelClick(sender); };
}

void TReCoorSetupForm::Execute()
{
    SetCaption(VmMessage->RelativeCoordinateTexts[0]);
    RadioGroup1->SetCaption(VmMessage->RelativeCoordinateTexts[1]);
    RadioGroup1->Items()->SetString(0, VmMessage->RelativeCoordinateTexts[2]);
    RadioGroup1->Items()->SetString(1, VmMessage->RelativeCoordinateTexts[3]);
    Btn_Cancel->SetCaption(VmMessage->CancelText);
    Btn_OK->SetCaption(VmMessage->OkText);
    ShowModal();
}

void TReCoorSetupForm::FormShow(TObject*)
{
    // Runs on showing, so a selection made before Execute is lost.
    Accepted = false;
    RadioGroup1->SetItemIndex(0);
}

void TReCoorSetupForm::Btn_OKClick(TObject*)
{
    Accepted = true;
    Close();
}

void TReCoorSetupForm::Btn_CancelClick(TObject*)
{
    Accepted = false;
    Close();
}
