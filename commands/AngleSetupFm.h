// The angle dialog: shows a two-line crossing point with its four sectors
// and lets the operator click the sector whose angle the element reports.
// The preview document finds the sector under the click on the hidden pick
// picture BackImg and stores it in its first element.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TGeometricSet;

class TAngleSetupFm : public TForm {
public:
    explicit TAngleSetupFm(TComponent* AOwner);

    // Each picture a bitmap of its control's size: GeoImg black, BackImg
    // white; GeoImg's pen copies.
    void ClearImages();
    // Caption, the document held, the first element drawn in green, then
    // the dialog shown modally. The language plays no part.
    static void ShowForDocument(TAngleSetupFm* dialog, int language, TGeometricSet* document);

    void GeoImgMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpeedButton1Click(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* BackImg = nullptr;
    TImage* GeoImg = nullptr;
    TGeometricSet* Document = nullptr;  // not owned
};
