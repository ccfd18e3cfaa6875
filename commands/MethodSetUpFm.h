// The "Digit after Dot" dialog: the digits after the decimal point of the
// position display, for millimetres (0 to 4) and inches (0 to 5). The opener
// selects the present counts, shows it and takes the selected indices over
// only when Accepted is set.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TMethodSetUpFm : public TForm {
public:
    explicit TMethodSetUpFm(TComponent* AOwner);

    // Texts from the message table in use (the language index is not
    // needed: the table holds the current language), then shown modally.
    void ShowLocalized(int language);

    void btnOKClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* lbNoDRO = nullptr;
    TLabel* Label1 = nullptr;  // "mm"
    TLabel* Label2 = nullptr;  // "inch"
    TComboBox* cbmmNoDRO = nullptr;
    TComboBox* cbInNoDRO = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;
    // OK was pressed; Cancel and the window frame's close leave it clear.
    uint8_t Accepted = 0;
};
