// Foot-switch capture of geometry on the live image: each press hands its
// pixel to the pick input of the tool's prototype, which counts the picks
// in the shared pick state and adds the element when it is complete
// (through AddImageElement; the arc appends its own). The step panel tells
// the operator how far it is.
#include "document/GeometricSet.h"

#include "geometry/Arc.h"
#include "geometry/Calibrate.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

// "picks/total:0/1"
AnsiString FootSwitchStep(int picks, int total) { return IntToStr(picks) + "/" + IntToStr(total) + ":0/1"; }

}  // namespace

void TGeometricSet::TriggerPickPoint(int x, int y, const TCalibrate& calibration)
{
    // One press completes a point; the count is not touched before it.
    PointPrototype.SetFromPixel(x, y, *this, calibration);
    if (StepPanel) StepPanel->SetCaption(FootSwitchStep(0, 1));
}

void TGeometricSet::TriggerPickOn(TElement& prototype, int x, int y, const TCalibrate& calibration, bool fixedTwo)
{
    ++PickCount;
    if (PickCount == 1) ClearLiveOverlays();
    prototype.SetFromPixel(x, y, *this, calibration);
    // The count as the pick input left it: 0 after the completing pick or a
    // refusal.
    if (StepPanel) StepPanel->SetCaption(FootSwitchStep(PickCount, fixedTwo ? 2 : PointsToPick));
}

void TGeometricSet::TriggerPickLine(int x, int y, const TCalibrate& calibration)
{
    TriggerPickOn(LinePrototype, x, y, calibration, true);
}

void TGeometricSet::TriggerPickCircle(int x, int y, const TCalibrate& calibration)
{
    TriggerPickOn(CirclePrototype, x, y, calibration, false);
}

void TGeometricSet::TriggerPickArc(int x, int y, const TCalibrate& calibration)
{
    TriggerPickOn(ArcPrototype, x, y, calibration, false);
}

void TGeometricSet::TriggerPickEllipse(int x, int y, const TCalibrate& calibration)
{
    TriggerPickOn(EllipsePrototype, x, y, calibration, false);
}

void TGeometricSet::ClearLiveOverlays()
{
    // The whole picture in the colour: filled rather than drawn as a
    // rectangle, so that no outline in the canvas's present pen is left.
    const auto fill = [](TImage* image, TColor colour) {
        if (!image) return;
        TCanvas* canvas = image->Canvas();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(colour);
        canvas->FillRect(TRect(0, 0, image->Width(), image->Height()));
    };
    fill(PlotImage, clBlack);
    fill(BWImage, clWhite);
}
