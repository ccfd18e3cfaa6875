// The B-spline smoothing dialog: a track bar from 0 to 100 percent. Made
// without owner for one modal use; Accepted tells the caller OK was pressed.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TBSSmoothFm : public TForm {
public:
    explicit TBSSmoothFm(TComponent* AOwner);

    // Captions from the message table, the thumb at the smoothness (the
    // track bar keeps it within 0..100), then the dialog shown modally; the
    // modal result comes back. The language plays no part.
    static TModalResult Execute(TBSSmoothFm* form, int language, int smoothness);

    void tbSmoothChange(TObject* Sender);
    void OKClick(TObject* Sender);
    void CancelClick(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TTrackBar* tbSmooth = nullptr;
    TLabel* lblDegree = nullptr;
    TLabel* Label3 = nullptr;
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    bool Accepted = false;
};
