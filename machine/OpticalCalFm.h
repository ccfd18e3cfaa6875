// The section form of the scale compensation: how many calibration sections
// each axis gets, or an existing compensation file to load instead. Made for
// one use by the compensation command, shown modally, then deleted; the
// command reads Accepted, SectionCount and Loaded before it deletes it.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TCounterCard;

class TOpticalCalFm : public TForm {
public:
    explicit TOpticalCalFm(TComponent* AOwner);

    // Captions from the message table, the missing-file text, Loaded
    // cleared, the counter card kept; then the form is shown modally.
    void SetLanguageTexts(TCounterCard* counter);

    // Each checked axis takes the whole number in its edit box, raised to 1
    // when below 1 and held to the largest count a compensation file takes;
    // an unchecked axis takes -1. A box that holds no whole number raises
    // the conversion error before anything changes.
    void Btn_OKClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);
    // Loads a chosen ".ocf" (or ".OCF") file into the counter card's
    // compensation tables and closes with Loaded and Accepted; another
    // extension, or a file the tables refuse, does nothing; a missing file
    // is named in a box titled "Dravo".
    void SpeedButton1Click(TObject* Sender);

    TLabel* Label7;
    TLabel* Label4;
    TLabel* Label1;
    TLabel* Label2;
    TCheckBox* XCheckBox;
    TCheckBox* YCheckBox;
    TCheckBox* ZCheckBox;
    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TButton* Btn_OK;
    TButton* Btn_Cancel;
    TSpeedButton* SpeedButton1;
    TOpenDialog* OpenDialog1;

    AnsiString MissingFileText;
    TCounterCard* Counter = nullptr;  // not owned
    bool Accepted = false;
    int32_t SectionCount[3] = {-1, -1, -1};
    bool Loaded = false;
};
