#include "commands/BSSmoothFm.h"

#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

TBSSmoothFm::TBSSmoothFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("BSSmoothFm");
    SetCaption("Smooth Setup");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poScreenCenter);

    Panel1 = new TPanel(this, this);
    Panel1->SetBounds(0, 0, 273, 97);
    tbSmooth = new TTrackBar(this, Panel1);
    tbSmooth->SetName("tbSmooth");
    tbSmooth->SetBounds(8, 12, 201, 37);
    tbSmooth->SetMax(100);
    tbSmooth->SetMin(0);
    tbSmooth->SetFrequency(5);
    tbSmooth->SetTickMarks(tmBottomRight);
    tbSmooth->SetPosition(100);
    lblDegree = new TLabel(this, Panel1);
    lblDegree->SetName("lblDegree");
    lblDegree->SetBounds(216, 20, 24, 13);
    lblDegree->SetCaption("100");
    Label3 = new TLabel(this, Panel1);
    Label3->SetName("Label3");
    Label3->SetBounds(248, 20, 12, 13);
    Label3->SetCaption("%");
    OK = new TButton(this, Panel1);
    OK->SetName("OK");
    OK->SetBounds(56, 60, 75, 25);
    OK->SetCaption("OK");
    Cancel = new TButton(this, Panel1);
    Cancel->SetName("Cancel");
    Cancel->SetBounds(144, 60, 75, 25);
    Cancel->SetCaption("Cancel");
    // Sized to its panel.
    SetBounds(Left(), Top(), Panel1->Width(), Panel1->Height());

    tbSmooth->OnChange = [this](TObject* s) { tbSmoothChange(s); };
    OK->OnClick = [this](TObject* s) { OKClick(s); };
    Cancel->OnClick = [this](TObject* s) { CancelClick(s); };
}

TModalResult TBSSmoothFm::Execute(TBSSmoothFm* form, int, int smoothness)
{
    form->SetCaption(VmMessage->SmallDialogTexts[0]);
    form->Cancel->SetCaption(VmMessage->CancelText);
    form->OK->SetCaption(VmMessage->OkText);
    form->tbSmooth->SetPosition(smoothness);
    form->tbSmoothChange(form->tbSmooth);
    return form->ShowModal();
}

void TBSSmoothFm::tbSmoothChange(TObject*) { lblDegree->SetCaption(IntToStr(tbSmooth->Position())); }

void TBSSmoothFm::OKClick(TObject*)
{
    Accepted = true;
    Close();
}

void TBSSmoothFm::CancelClick(TObject*)
{
    Accepted = false;
    Close();
}
