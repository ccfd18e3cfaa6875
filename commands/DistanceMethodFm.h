// The distance-method dialog: which distance the circle-circle and the
// circle-line distance tools measure, chosen by a click on one of the three
// lines of a diagram (0 centre, 1 farthest, 2 nearest). One instance lives
// for the whole run; the document's distance tools show it before they
// measure unless the kind's "Set Default" box is checked, and the main
// window's Options command shows it to change the stored choice.
//
// The diagram is drawn twice at the same place: on GeoImg as the operator
// sees it, and on the hidden BackImg as a hit map, each variant's line drawn
// thick in the colours 1, 2 and 3, so that one pixel read names the variant
// a click chose.
#pragma once

#include "geometry/DistanceVariant.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TDistanceMethodFm : public TForm {
public:
    // The controls in place, Kind and Variant 0, both boxes unchecked.
    explicit TDistanceMethodFm(TComponent* AOwner);

    // Caption, both "Set Default" boxes and the OK button from the message
    // table, then the current variant marked. The language argument is not
    // used: the table in use already is in the language.
    void ApplyLanguage(TForm* form, int language);

    // The kind's caption and check box, the diagram and the current variant.
    void FormShow(TObject* Sender);
    // A click on a variant line (within 5 pixels of it) chooses it; a click
    // on the background or a circle changes nothing.
    void GeoImgMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Btn_OKClick(TObject* Sender);

    // GeoImg black and BackImg white, each at its own size.
    void ClearPictures();
    // Both pictures cleared and the diagram of Kind drawn.
    void Redraw();
    // Variant n (1 to 3) of Kind drawn again on GeoImg, thick and magenta.
    void HighlightVariant(int n);

    TPanel* Panel1;
    TScrollBox* ScrollBox1;
    TImage* GeoImg;   // the diagram
    TImage* BackImg;  // the hidden hit map
    TSpeedButton* Btn_OK;
    TCheckBox* TwoCircleCb;   // "Set Default" of the circle-circle kind
    TCheckBox* CircleLineCb;  // "Set Default" of the circle-line kind

    uint8_t Kind = DistanceCircleCircle;  // a TDistanceKind
    int32_t Variant = DistanceCentre;  // a TDistanceVariant, shared by both kinds
};

// The one dialog of the program, made and freed by the main window; null
// before and after.
extern TDistanceMethodFm* DistanceMethodFm;
