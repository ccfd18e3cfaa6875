/*
 * Builds the about box in code, fills it from the message table and the settings file, and takes
 * the engineer password behind the logo. The constructor makes the controls with placeholder
 * captions; ShowEdition then puts in the product and version texts and decides whether the logo
 * can be seen. Both maker labels lead to OpenMakerWebPage, which reads the settings again at the
 * click. A double click on the logo runs the password dialog, stores its level in UnlockLevel and
 * closes the box.
 */
#include "app/AboutBox.h"

#include "app/MainForm.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/ShellApi.h"
#include "texts/VmMessage.h"

#include "commands/PasswordForm.h"

#include <memory>
#include <string>

namespace {

constexpr int BoxWidth = 330;
constexpr int BoxHeight = 260;
// DrawLogo's coordinates are written for a 64 by 64 picture and do not scale with this value.
constexpr int LogoSize = 64;
constexpr TColor LogoBackground = 0x402010;  // the splash's dark blue
constexpr TColor LogoAccent = 0x00C0FF;      // and its amber
// The message slot "About <maker>" of the Help menu.
constexpr int MakerMenuSlot = 163;

// The maker's name as the Help menu's item gives it after "About ".
AnsiString MakerName()
{
    if (!VmMessage)
        return "";
    const std::string item = VmMessage->Slot(MakerMenuSlot);
    // The cut is at the first blank: "About Some Maker" gives "Some Maker", and a text without a
    // blank is returned whole.
    const size_t blank = item.find(' ');
    return blank == std::string::npos ? item : item.substr(blank + 1);
}

bool WebAddress(const std::string& text)
{
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

TLabel* NewLabel(TForm* form, TWinControl* parent, const char* name, int left, int top, int width)
{
    auto* label = new TLabel(form, parent);
    label->SetName(name);
    label->SetBounds(left, top, width, 16);
    label->SetTransparent(true);
    return label;
}

}  // namespace

AnsiString MakerWebPage()
{
    const TIniFile ini(ProgramSettingsFileName());
    return ini.ReadString("Help", "MakerWebPage", "");
}

void OpenMakerWebPage()
{
    const AnsiString address = MakerWebPage();
    // Only a web page is the job: a file, a script or a program named here
    // is outside input that is never opened.
    if (!WebAddress(address.str()))
        return;
    ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOW);
}

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner)
{
    SetName("AboutBox");
    SetCaption("About...");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), BoxWidth, BoxHeight);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetBounds(8, 8, BoxWidth - 16, 190);
    Panel1->SetBevelOuter(bvLowered);

    IMG_Dravo = new TImage(this, Panel1);
    IMG_Dravo->SetName("IMG_Dravo");
    IMG_Dravo->SetBounds(8, 8, LogoSize, LogoSize);
    // A hidden image takes no double click, so the password dialog cannot be reached until
    // ShowEdition shows the logo.
    IMG_Dravo->SetVisible(false);
    IMG_Dravo->OnDblClick = [this](TObject* s) { IMG_DravoDblClick(s); };
    DrawLogo();

    ProductName = NewLabel(this, Panel1, "ProductName", 88, 16, 210);
    ProductName->Font()->SetStyle(TFontStyles() << fsBold);
    ProductName->SetCaption("Product Name");
    Version = NewLabel(this, Panel1, "Version", 88, 40, 210);
    Version->SetCaption("Version");

    CompanyName = NewLabel(this, Panel1, "CompanyName", 8, 96, 290);
    CompanyName->SetCaption(MakerName());
    CompanyName->OnClick = [this](TObject* s) { CompanyNameClick(s); };

    const AnsiString page = MakerWebPage();
    CompanyLink = NewLabel(this, Panel1, "CompanyLink", 8, 116, 290);
    CompanyLink->Font()->SetStyle(TFontStyles() << fsUnderline);
    CompanyLink->Font()->SetColor(clBlue);
    CompanyLink->SetCursor(crHandPoint);
    CompanyLink->SetCaption(page);
    // Visibility follows whether a text is set, not whether it is a web address: another text is
    // shown, but a click on it opens nothing.
    CompanyLink->SetVisible(!page.IsEmpty());
    CompanyLink->OnClick = [this](TObject* s) { CompanyLinkClick(s); };

    Notice = NewLabel(this, Panel1, "Notice", 8, 144, 290);
    Notice->SetCaption("Software of the optical measuring machine.");
    Label1 = NewLabel(this, Panel1, "Label1", 8, 166, 290);
    Label1->SetCaption("Label1");
    Label1->SetVisible(false);

    OKButton = new TButton(this, this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetBounds((BoxWidth - 75) / 2, 206, 75, 25);
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };
}

void TAboutBox::ShowEdition(int edition, bool motorised, const AnsiString& versionText,
                            const AnsiString& productText)
{
    ProductName->SetCaption(productText);
    const AnsiString shown = motorised && VmMessage ? AnsiString(VmMessage->BuildText) : versionText;
    // The texts are joined without a blank: " 1.2" gives "Version 1.2", so the blank has to come
    // with the text.
    Version->SetCaption("Version" + shown);
    if (edition == 0 && !motorised)
        IMG_Dravo->SetVisible(true);
}

void TAboutBox::OKButtonClick(TObject*) { Close(); }

void TAboutBox::CompanyNameClick(TObject*) { OpenMakerWebPage(); }

void TAboutBox::CompanyLinkClick(TObject*) { OpenMakerWebPage(); }

void TAboutBox::IMG_DravoDblClick(TObject*)
{
    const std::unique_ptr<TPasswordForm> password = std::make_unique<TPasswordForm>(nullptr);
    password->maskeditEngineerPassword->SetText("");
    password->ShowModal();
    // The level is taken whichever way the dialog was closed, and before the dialog is freed at
    // the end of this function.
    UnlockLevel = password->UnlockLevel;
    Close();
}

// The logo is drawn here, as the splash picture is: the lens over the stage
// in the splash's colours.
void TAboutBox::DrawLogo()
{
    TBitmap* bitmap = IMG_Dravo->Picture()->Bitmap();
    bitmap->SetSize(LogoSize, LogoSize);
    bitmap->SetPixelFormat(pf24bit);
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(LogoBackground);
    c->FillRect(TRect(0, 0, LogoSize, LogoSize));
    c->Pen()->SetColor(LogoAccent);
    c->Pen()->SetWidth(2);
    // The background needs the solid brush; from here on a clear brush leaves it showing inside
    // the outlines.
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(24, 6, 40, 26);
    c->MoveTo(32, 26);
    c->LineTo(32, 40);
    c->Rectangle(6, 42, 58, 56);
    c->Ellipse(20, 44, 44, 54);
}
