// The section editor of the compensation setup: the scale reading and the
// true value of one section of one axis, typed or (the reading) refreshed
// from the counter card. Made for one edit, shown modally, then deleted.
// Values are in the unit the position display shows.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TCounterCard;

class TOpUnitSegSetupFm : public TForm {
public:
    explicit TOpUnitSegSetupFm(TComponent* AOwner);

    // Captions and hint from the message table, the counter card kept, then
    // the form is shown modally.
    void Setup(TCounterCard* counter);

    void FormShow(TObject* Sender);
    // The card's reading of the axis in Edit1: "0.00000" in millimetres, one
    // decimal more in inches; "0.0" without a card.
    void btnRefreshClick(TObject* Sender);
    // Numeric key filter of the two edit boxes.
    void Edit1KeyPress(TObject* Sender, char& Key);
    void Edit2KeyPress(TObject* Sender, char& Key);
    void btnOKClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);

    TLabel* Label1;  // the axis
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;  // the section number
    TEdit* Edit1;    // scale reading
    TEdit* Edit2;    // true value
    TButton* btnRefresh;
    TButton* btnOK;
    TButton* btnCancel;

    TCounterCard* Counter = nullptr;  // not owned
    int32_t Axis = 0;                 // 0 X, 1 Y, 2 Z
    int32_t Section = 0;              // the grid column
    bool Accepted = false;
};
