// The unit dialog of the DXF import: asks which unit a drawing that declares
// none is drawn in. Made without owner for one question and freed by the
// command; its texts are fixed. OK closes it, and so does its title bar:
// either way the checked button is the answer ("mm" unless "inch" is checked).
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TCheckUnitFm : public TForm {
public:
    explicit TCheckUnitFm(TComponent* AOwner);

    void SpeedButton1Click(TObject* Sender);

    TLabel* Label1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;  // "mm", checked at start
    TRadioButton* RadioButton2 = nullptr;  // "inch"
    TSpeedButton* SpeedButton1 = nullptr;
};
