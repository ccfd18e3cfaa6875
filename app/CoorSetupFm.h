// The coordinate setup dialog: the translation X, Y and the rotation A that
// the feature-based part systems add to the origin they find. The angle is
// typed in decimal degrees or as degrees, minutes and seconds (30.15'20").
// Made for one modal use and freed by its opener. The edited record is the
// document grid's three offsets; only OK writes them.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TGrid;

// How an angle text reads.
enum class TAngleParse {
    Empty,        // nothing typed
    Whole,        // a complete angle
    MarkOrder,    // the seconds mark stands before the minutes mark
    TrailingText, // something follows the seconds mark (the parts before it are read)
    NotNumber,    // a part is no number (with marks: the parts before it are read)
};

// Reads an angle in degrees: a decimal number, or degrees "." minutes "'"
// seconds '"' (each part optional). A leading "-" turns the whole angle.
// value receives the degrees read, but for Empty, MarkOrder, and NotNumber
// without any mark, where it is left as it was.
TAngleParse ParseDegreesText(const AnsiString& text, double& value);

class TCoorSetupFm : public TForm {
public:
    explicit TCoorSetupFm(TComponent* AOwner);

    // Captions from the message table, the record kept, the edits filled
    // from it (the angle in degrees), then the dialog shown modally. The
    // language index is not used.
    void Execute(int language, TGrid* record);

    void FormShow(TObject* Sender);
    void cbDefaultClick(TObject* Sender);
    void EditKeyPress(TObject* Sender, char& Key);
    void Edit3Change(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);

    TPanel* Panel1;
    TSpeedButton* Btn_OK;
    TSpeedButton* Btn_Cancel;
    TGroupBox* gbTranslate;
    TLabel* Label1;
    TEdit* Edit1;
    TLabel* Label2;
    TEdit* Edit2;
    TGroupBox* gbRotate;
    TLabel* Label3;
    TEdit* Edit3;
    TCheckBox* cbDefault;

    bool Accepted = false;
    double AngleDegrees = 0.0;
    TGrid* Offset = nullptr;  // not owned
    AnsiString FormatMessage;

private:
    void ShowFormatMessage() const;
};
