// The about box: the edition's product text, the version and the logo, the
// maker's name and web page, and behind a double click on the logo the
// engineer password, whose level the box keeps for its opener.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TImage* IMG_Dravo = nullptr;  // the logo, hidden until an edition shows it
    TLabel* ProductName = nullptr;
    TLabel* Version = nullptr;
    TLabel* CompanyName = nullptr;
    TLabel* CompanyLink = nullptr;  // the maker's web address, hidden while none is set
    TLabel* Notice = nullptr;
    TLabel* Label1 = nullptr;
    TButton* OKButton = nullptr;
    // The engineer level the password gave: 0, 1 or 2.
    int UnlockLevel = 0;

    // The product text and "Version" joined to the version text (the build
    // text when motorised); edition 0 outside motorised mode shows the logo.
    void ShowEdition(int edition, bool motorised, const AnsiString& versionText, const AnsiString& productText);

    void OKButtonClick(TObject* Sender);
    void CompanyNameClick(TObject* Sender);
    void CompanyLinkClick(TObject* Sender);
    // The engineer password dialog, made for this use and freed after it;
    // its level becomes UnlockLevel and the about box closes.
    void IMG_DravoDblClick(TObject* Sender);

private:
    void DrawLogo();
};

// The maker's web page: section "Help", key "MakerWebPage" of the program's
// settings file, empty when none is set.
AnsiString MakerWebPage();
// Hands the maker's web page to the desktop's browser when it is an http or
// https address; anything else, or none, opens nothing and shows nothing.
void OpenMakerWebPage();
