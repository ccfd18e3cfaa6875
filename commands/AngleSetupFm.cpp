#include "commands/AngleSetupFm.h"

#include "document/GeometricSet.h"
#include "texts/VmMessage.h"

namespace {

constexpr TColor ChoiceColour = 0x00FF00;  // green
constexpr int ChoiceWidth = 10;

void FillPicture(TImage* image, TColor colour)
{
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(image->Width(), image->Height());
    TCanvas* canvas = image->Canvas();
    canvas->Brush()->SetColor(colour);
    canvas->FillRect(TRect{0, 0, image->Width(), image->Height()});
}

}  // namespace

TAngleSetupFm::TAngleSetupFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("AngleSetupFm");
    SetCaption("Angle Setup");
    SetPosition(poScreenCenter);
    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBounds(0, 0, 385, 393);
    SpeedButton1 = new TSpeedButton(this, Panel1);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetBounds(152, 358, 81, 28);
    SpeedButton1->SetCaption("OK");
    ScrollBox1 = new TScrollBox(this, Panel1);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetBounds(4, 4, 377, 345);
    BackImg = new TImage(this, ScrollBox1);
    BackImg->SetName("BackImg");
    BackImg->SetBounds(0, 0, 373, 339);
    BackImg->SetVisible(false);
    GeoImg = new TImage(this, ScrollBox1);
    GeoImg->SetName("GeoImg");
    GeoImg->SetBounds(0, 0, 373, 339);
    SetBounds(Left(), Top(), Panel1->Width(), Panel1->Height());

    GeoImg->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        GeoImgMouseDown(s, b, sh, x, y);
    };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    ClearImages();
    GeoImg->Picture()->Bitmap()->SetPixelFormat(pf24bit);
    BackImg->Picture()->Bitmap()->SetPixelFormat(pf24bit);
}

void TAngleSetupFm::ClearImages()
{
    FillPicture(GeoImg, 0x000000);
    FillPicture(BackImg, 0xFFFFFF);
    GeoImg->Canvas()->Pen()->SetMode(pmCopy);
}

void TAngleSetupFm::ShowForDocument(TAngleSetupFm* dialog, int, TGeometricSet* document)
{
    dialog->SetCaption(VmMessage->AngleSetupText);
    dialog->Document = document;
    dialog->GeoImg->Canvas()->Pen()->SetMode(pmNotXor);
    if (document && !document->Elements.empty())
        document->Elements.front()->DrawWithPen(dialog->GeoImg->Canvas(), ChoiceColour, ChoiceWidth);
    dialog->ShowModal();
}

void TAngleSetupFm::GeoImgMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (!Document)
        return;
    Document->PickAngleQuadrant(Button, X, Y);
}

void TAngleSetupFm::SpeedButton1Click(TObject*) { Close(); }
