// The plane calibration form: each "Input" takes one point of the tilted
// plane, the machine position of the measuring engine's seed point in the
// live image with the height from the Z scale; "Ok" fits the counter card's
// plane transform to the points taken. Small, on top of the main window and
// shown without waiting, so the operator keeps moving the stage; the main
// window makes it once and its plane calibration command opens and closes it.
//
// Points are millimetres: X and Y from the calibration over Readout, the
// height from Readout of Z, whatever unit the position display shows.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TCounterCard;
class TCalibrate;
class TMeasure;
class TImgPoint;

class TPlaneCabForm : public TForm {
public:
    explicit TPlaneCabForm(TComponent* AOwner);

    void SetLanguageTexts();
    // The card whose plane transform is calibrated, the calibration, the
    // measuring engine with the seed point, and the main window's flag of a
    // running plane calibration; none of them owned.
    void SetPointRefs(TCounterCard* counter, TCalibrate* calibration, TMeasure* measure, bool* runningFlag);

    // "Input": one more point into the plane transform's list.
    void SpeedButton1Click(TObject* Sender);
    // "Ok": fits the plane; on success the running flag is cleared and the
    // form closes. The points are used up either way.
    void SpeedButton2Click(TObject* Sender);
    // The seed point's machine position at the current stage position, with
    // the Z reading as its third coordinate.
    void MeasurePlanePoint(TImgPoint& point);

    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TLabel* Label1;
    TLabel* Label2;

    TCounterCard* Counter = nullptr;
    TCalibrate* Calibration = nullptr;
    TMeasure* Measure = nullptr;
    bool* RunningFlag = nullptr;
    int32_t PointCount = 0;
};
