/*
 * Builds the splash window wholly in code and lets it end itself. The constructor lays out a
 * borderless form with a running timer, an image filling it and two labels, and has
 * DrawSplashPicture paint the image's bitmap. ShowSplash in the program entry then sets Label1 to
 * the current version and shows the form modally; the timer's tick calls Close, which ends that
 * modal wait and lets the start go on.
 */
#include "app/StartFm.h"

#include "platform/vcl/Graphics.h"

TStartForm* StartForm = nullptr;

namespace {

// TColor holds its bytes as blue, green, red from the top: 0x402010 is blue 0x40, green 0x20, red
// 0x10, and 0x00C0FF is full red with green 0xC0 and no blue.
constexpr TColor SplashBackground = 0x402010;  // dark blue
constexpr TColor SplashBand = 0x804020;
constexpr TColor SplashText = 0xFFFFFF;
constexpr TColor SplashAccent = 0x00C0FF;  // amber

}  // namespace

TStartForm::TStartForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("StartForm");
    SetCaption("StartForm");
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, SplashWidth, SplashHeight);

    StartFormTimer = new TTimer(this);
    StartFormTimer->SetName("StartFormTimer");
    StartFormTimer->SetInterval(SplashMs);
    StartFormTimer->OnTimer = [this](TObject* s) { StartFormTimerTimer(s); };
    StartFormTimer->SetEnabled(true);

    StartFormImage = new TImage(this, this);
    StartFormImage->SetName("StartFormImage");
    StartFormImage->SetAlign(alClient);
    StartFormImage->SetBounds(0, 0, SplashWidth, SplashHeight);
    StartFormImage->SetStretch(true);
    // Needs StartFormImage to exist, since the picture goes straight into its bitmap.
    DrawSplashPicture();

    Label1 = new TLabel(this, this);
    Label1->SetName("Label1");
    Label1->SetBounds(500, 464, 150, 20);
    Label1->SetTransparent(true);
    Label1->Font()->SetName("MS Sans Serif");
    Label1->Font()->SetHeight(-16);
    Label1->Font()->SetStyle(TFontStyles() << fsBold);
    Label1->Font()->SetColor(clFuchsia);
    Label1->SetCaption("Version 0.00.2006.000");

    Label2 = new TLabel(this, this);
    Label2->SetName("Label2");
    Label2->SetBounds(24, 464, 60, 20);
    Label2->SetCaption("DEMO");
    Label2->SetVisible(false);
}

void TStartForm::StartFormTimerTimer(TObject*) { Close(); }

// The splash picture is drawn here, not loaded: the program's name over a
// stylised view of the camera above the stage.
void TStartForm::DrawSplashPicture()
{
    TBitmap* bitmap = StartFormImage->Picture()->Bitmap();
    // The bitmap has the same size as the image's bounds, so stretching leaves the drawing at one
    // to one.
    bitmap->SetSize(SplashWidth, SplashHeight);
    bitmap->SetPixelFormat(pf24bit);
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(SplashBackground);
    c->FillRect(TRect(0, 0, SplashWidth, SplashHeight));
    c->Brush()->SetColor(SplashBand);
    c->FillRect(TRect(0, 300, SplashWidth, 420));

    // The stage with a part on it, and the lens above, in outline.
    c->Pen()->SetColor(SplashAccent);
    c->Pen()->SetWidth(3);
    // With a clear brush the shapes below are outlines only, and the band stays visible through
    // them.
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(470, 330, 700, 390);
    // Everything here is centred on x = 585: the ellipse spans 545 to 625 and the lens 560 to 610.
    // The thin cross meets at (585, 360), the ellipse's centre.
    c->Ellipse(545, 335, 625, 385);
    c->Rectangle(560, 140, 610, 250);
    c->MoveTo(585, 250);
    c->LineTo(585, 330);
    c->Pen()->SetWidth(1);
    c->MoveTo(560, 360);
    c->LineTo(610, 360);
    c->MoveTo(585, 340);
    c->LineTo(585, 380);

    c->Font()->SetName("DejaVu Sans");
    c->Font()->SetColor(SplashText);
    c->Font()->SetStyle(TFontStyles() << fsBold);
    c->Font()->SetHeight(-56);
    c->TextOut(48, 120, "Dravo");
    c->Font()->SetHeight(-28);
    c->TextOut(52, 196, "Kerno");
    c->Font()->SetStyle(TFontStyles());
    c->Font()->SetHeight(-16);
    c->Font()->SetColor(SplashAccent);
    c->TextOut(52, 250, "Optical measuring machine software");
    c->Font()->SetColor(SplashText);
    c->TextOut(52, 340, "Version 2.05.02");
}
