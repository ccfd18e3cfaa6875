#include "commands/CheckUnitFm.h"

TCheckUnitFm::TCheckUnitFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CheckUnitFm");
    SetCaption("Unit");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 200, 170);

    Label1 = new TLabel(this, this);
    Label1->SetName("Label1");
    Label1->SetBounds(16, 12, 170, 17);
    Label1->SetCaption("The dxf file is unitless.");
    GroupBox1 = new TGroupBox(this, this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetBounds(16, 36, 168, 76);
    GroupBox1->SetCaption("Assign Unit");
    RadioButton1 = new TRadioButton(this, GroupBox1);
    RadioButton1->SetName("RadioButton1");
    RadioButton1->SetBounds(16, 20, 136, 20);
    RadioButton1->SetCaption("mm");
    RadioButton1->SetChecked(true);
    RadioButton2 = new TRadioButton(this, GroupBox1);
    RadioButton2->SetName("RadioButton2");
    RadioButton2->SetBounds(16, 46, 136, 20);
    RadioButton2->SetCaption("inch");
    SpeedButton1 = new TSpeedButton(this, this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetBounds(60, 124, 80, 26);
    SpeedButton1->SetCaption("OK");

    SpeedButton1->OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
}

void TCheckUnitFm::SpeedButton1Click(TObject*) { Close(); }
