// The "Coordinate Setup" dialog of the position display's X and Y axes: set
// the axis to 0 (a relative origin here) or to half of what it shows.
// Created for each use and freed afterwards; it opens centred on the screen.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TReCoorSetupForm : public TForm {
public:
    explicit TReCoorSetupForm(TComponent* AOwner);

    // Captions from the message table in use, then shown modally.
    void Execute();

    // On showing: Accepted cleared, item 0 selected.
    void FormShow(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TSpeedButton* Btn_OK = nullptr;
    TSpeedButton* Btn_Cancel = nullptr;
    // OK was pressed; Cancel and the window frame's close leave it clear.
    bool Accepted = false;
};
