// The calibrations taken with the object circle tool on the live image: the
// lens centre (two targets seen at two magnifications) and the zoom ratios
// (one target radius at each of twelve zoom positions).

#include "measureui/MeasureUI.h"

#include "machine/CNC.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

const char* const CalibrationCaption = "Dravo";
constexpr int LensCentrePasses = 6;
constexpr TColor Yellow = 0x00FFFF;

void Tell(const char* text) { Application->MessageBox(AnsiString(text), AnsiString(CalibrationCaption), 0); }

}  // namespace

int32_t TMeasureUI::ZoomPosition() const { return CNC ? CNC->FourthAxisPosition : 0; }

void TMeasureUI::LensCentreRelease()
{
    TCalibrate& c = *Calibrate;
    if (!Measure.CircleResults.empty()) {
        // The target's pixel position, paired with the stage where it was seen.
        TImgPoint centre = Measure.CircleResults.front().Centre;
        centre.X = c.StagePosition.X;
        centre.Y = c.StagePosition.Y;
        c.CenterCircles.push_back(centre);
    }
    const size_t n = c.CenterCircles.size();
    if (n == 2)
        Tell("Second,change magnification then calibrate 0.8 mm Radius Of Circle  2 times again! ");
    if (n < 4)
        return;

    const TImgPoint previous = c.LenCenter;
    bool found = c.LensCentreFromFourPoints();
    if (found) {
        // Nearly parallel lines cross far away: a centre off the image is no
        // lens centre.
        const double x = c.LenCenter.PixelX;
        const double y = c.LenCenter.PixelY;
        found = std::isfinite(x) && std::isfinite(y);
        if (found && RawImage)
            found = x >= 0.0 && y >= 0.0 && x < RawImage->Width() && y < RawImage->Height();
        if (!found)
            c.LenCenter = previous;
    }
    if (!found) {
        Tell("Len Center Calibrates failure");
        Beep(700, 50);
        c.CenterCircles.clear();
        c.LensCenterCalibrating = false;
        c.bLenCenter = false;
        // The overlay would otherwise mark the old centre as known again.
        bShowLensCenter = false;
        return;
    }

    c.bLenCenter = true;
    DrawCrossMark(10, Yellow, c.LenCenter);
    bShowLensCenter = true;
    // A calibration started again after a completed one begins a new history.
    if (c.LenCenterCount < 0 || c.LenCenterCount >= LensCentrePasses)
        c.LenCenterCount = 0;
    c.LenCenterHistory[static_cast<size_t>(c.LenCenterCount)] = c.LenCenter;
    ++c.LenCenterCount;
    if (RawImage)
        DrawCrossMark(10, Yellow, TImgPoint(RawImage->Width() / 2.0, RawImage->Height() / 2.0));
    Tell("Len Center Calibrates Next");
    Beep(1000, 50);
    if (c.LenCenterCount == LensCentrePasses) {
        c.LensCenterCalibrating = false;
        c.bLenCenter = true;
        Tell("Len Center Calibrates Complete");
    }
    c.CenterCircles.clear();
}

void TMeasureUI::RatioRelease()
{
    TCalibrate& c = *Calibrate;
    if (!Measure.CircleResults.empty() && RatioStepCount >= 0 && RatioStepCount < TCalibrate::ZoomSteps) {
        TZoomStep& entry = c.ZoomTable[static_cast<size_t>(RatioStepCount)];
        entry.ZoomPulse = ZoomPosition();
        entry.Ratio = Measure.CircleResults.front().PixelRadius;
        ++RatioStepCount;
    }
    if (RatioStepCount == TCalibrate::ZoomSteps / 2)
        Tell("Change the second Circle");
    if (RatioStepCount < TCalibrate::ZoomSteps)
        return;

    const double r = c.RatioReference2 / c.RatioReference1;
    c.RatioCalibrating = false;
    c.Rc = c.ZoomTable[0].Ratio;
    // The second target's radii to the scale of the first.
    c.ScaleZoomSteps(7, 12, r);
    c.NumOfZoom = RatioStepCount;
    // The correction scales by the current step's ratio: take the step of
    // the present zoom position before the correction can apply.
    c.SelectZoomStep(ZoomPosition());
    if (c.bLenCenter)
        c.MotorizedZoom = true;
    RatioStepCount = 0;
    Tell("RatioCalibration calibrates success !");
}
