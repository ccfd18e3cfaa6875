// The SPC setup form "SPC Setup": the small modal dialog in which the
// operator names a new SPC item and gives its standard value, its positive
// and negative limit around it and its sample number (the subgroup size).
// The form only collects texts: it converts and checks nothing, and both
// buttons close it the same way, so the answer is Confirmed, not the modal
// result. One instance lives from the main window's creation to its close and
// keeps every text the operator left in it; its captions are fixed (a
// language switch does not change them).
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TSpcDefineForm : public TForm {
public:
    // The form with its controls; Confirmed and NegativeLimitFilled 0.
    explicit TSpcDefineForm(TComponent* AOwner);

    // OK: Confirmed 1, then the form closes.
    void SpcOKBbtnClick(TObject* Sender);
    // Cancel: Confirmed 0, then the form closes.
    void SpcCancelBBtnClick(TObject* Sender);
    // A mouse click into the negative limit: the first one after the form was
    // made copies the positive limit's text into it (a symmetric tolerance
    // needs one click); later clicks leave it alone. Reaching the field with
    // the Tab key is no click.
    void Edit3Click(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TLabel* Item_Name = nullptr;
    TEdit* SpcItemNameEdit = nullptr;
    TLabel* Standard = nullptr;
    TEdit* Edit1 = nullptr;  // standard (nominal) value
    TLabel* Upper_Limit = nullptr;
    TEdit* Edit2 = nullptr;  // positive limit: the upper limit's distance above the standard value
    TLabel* Lower_Limit = nullptr;
    TEdit* Edit3 = nullptr;  // negative limit: the lower limit's distance below it, as a positive number
    TLabel* SamplingNo = nullptr;
    TComboBox* cbSampleNum = nullptr;  // values per subgroup; editable, any text is taken
    TBitBtn* SpcOKBbtn = nullptr;
    TBitBtn* SpcCancelBBtn = nullptr;

    // 1 after OK, 0 after Cancel; the caller reads it once the form has
    // closed and sets it back to 0.
    uint8_t Confirmed = 0;
    // 1 once the negative limit was filled from the positive one; never
    // cleared.
    uint8_t NegativeLimitFilled = 0;
};

extern TSpcDefineForm* SpcDefineForm;
