// The "Define Fundamental" dialog of the Inspection page: how the part is
// located (the method) and whether it lies in a fixture. Made for one modal
// use and freed by the caller.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TFundamentalSetupFm : public TForm {
public:
    explicit TFundamentalSetupFm(TComponent* AOwner);

    // Captions from the message table in use, then shown modally.
    void Execute();

    void FormShow(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);

    // The chosen item's first-step op code and its FundamentalOption (1 when
    // the picks are fitted from collected points).
    uint16_t ChosenKind() const;
    uint8_t ChosenOption() const;

    TPanel* Panel1 = nullptr;
    TRadioGroup* RadioGroupMethod = nullptr;
    TCheckBox* CheckBoxFixture = nullptr;
    TSpeedButton* Btn_OK = nullptr;
    TSpeedButton* Btn_Cancel = nullptr;
    // OK was pressed; Cancel and the window frame's close leave it clear.
    bool Accepted = false;
};
