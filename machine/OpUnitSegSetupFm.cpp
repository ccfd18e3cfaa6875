#include "machine/OpUnitSegSetupFm.h"

#include "geometry/TextHelpers.h"
#include "machine/CounterCard.h"
#include "machine/OpticalSetUpFm.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

TOpUnitSegSetupFm::TOpUnitSegSetupFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Calibration Setup");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 300, 200);

    Label1 = new TLabel(this, this);
    Label1->SetBounds(16, 12, 80, 17);
    Label4 = new TLabel(this, this);
    Label4->SetBounds(120, 12, 70, 17);
    Label4->SetCaption("Section :");
    Label5 = new TLabel(this, this);
    Label5->SetBounds(196, 12, 60, 17);
    Label2 = new TLabel(this, this);
    Label2->SetBounds(16, 48, 110, 17);
    Label2->SetCaption("Ruler Read Out");
    Label3 = new TLabel(this, this);
    Label3->SetBounds(16, 84, 110, 17);
    Label3->SetCaption("Calibrated Value");
    Edit1 = new TEdit(this, this);
    Edit1->SetBounds(130, 44, 100, 21);
    Edit1->SetText("0.0");
    Edit2 = new TEdit(this, this);
    Edit2->SetBounds(130, 80, 100, 21);
    Edit2->SetText("0.0");
    btnRefresh = new TButton(this, this);
    btnRefresh->SetBounds(240, 42, 40, 25);
    btnRefresh->SetCaption("R");
    btnRefresh->SetShowHint(true);
    btnRefresh->SetHint("Refresh current scale ruler read out");
    btnOK = new TButton(this, this);
    btnOK->SetBounds(60, 130, 80, 27);
    btnOK->SetCaption("OK");
    btnCancel = new TButton(this, this);
    btnCancel->SetBounds(160, 130, 80, 27);
    btnCancel->SetCaption("Cancel");

    OnShow = [this](TObject* s) { FormShow(s); };
    btnRefresh->OnClick = [this](TObject* s) { btnRefreshClick(s); };
    Edit1->OnKeyPress = [this](TObject* s, char& key) { Edit1KeyPress(s, key); };
    Edit2->OnKeyPress = [this](TObject* s, char& key) { Edit2KeyPress(s, key); };
    btnOK->OnClick = [this](TObject* s) { btnOKClick(s); };
    btnCancel->OnClick = [this](TObject* s) { btnCancelClick(s); };
    AfterConstruction();
}

void TOpUnitSegSetupFm::Setup(TCounterCard* counter)
{
    SetCaption(VmMessage->CompensationTexts[6]);
    Label4->SetCaption(VmMessage->CompensationTexts[7]);
    Label2->SetCaption(VmMessage->CompensationTexts[8]);
    Label3->SetCaption(VmMessage->CompensationTexts[9]);
    btnRefresh->SetHint(VmMessage->CompensationTexts[10]);
    btnOK->SetCaption(VmMessage->OkText);
    btnCancel->SetCaption(VmMessage->CancelText);
    Counter = counter;
    ShowModal();
}

void TOpUnitSegSetupFm::FormShow(TObject*)
{
    static constexpr const char* AxisNames[3] = {"X Axis", "Y Axis", "Z Axis"};
    Accepted = false;
    if (Axis >= 0 && Axis <= 2)
        Label1->SetCaption(AxisNames[Axis]);
    Label5->SetCaption(IntToStr(Section));
}

void TOpUnitSegSetupFm::btnRefreshClick(TObject*)
{
    if (!Counter) {
        Edit1->SetText("0.0");
        return;
    }
    Edit1->SetText(TOpticalSetUpFm::DisplayText(Counter->Readout(Axis), 5, Counter->InchDisplay));
}

void TOpUnitSegSetupFm::Edit1KeyPress(TObject*, char& Key) { FilterNumericKey(Edit1->Text(), Key); }
void TOpUnitSegSetupFm::Edit2KeyPress(TObject*, char& Key) { FilterNumericKey(Edit2->Text(), Key); }

void TOpUnitSegSetupFm::btnOKClick(TObject*)
{
    Accepted = true;
    Close();
}

void TOpUnitSegSetupFm::btnCancelClick(TObject*)
{
    Accepted = false;
    Close();
}
