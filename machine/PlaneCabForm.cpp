/*
 * Collects machine points of a tilted plane and has the counter card's plane transform fitted to
 * them. Each press of Input reads the stage, converts the seed pixel through the calibration, adds
 * the Z reading and appends the result to the transform's own list; Ok solves over that list. The
 * points live in the transform while the form keeps the displayed count, so both are reset
 * together.
 */
#include "machine/PlaneCabForm.h"

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/Measure.h"
#include "machine/CounterCard.h"
#include "machine/MachineMessage.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

TPlaneCabForm::TPlaneCabForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Plane Calibration");
    SetBorderStyle(bsToolWindow);
    SetBounds(0, 0, 200, 90);
    SetFormStyle(fsStayOnTop);

    Label1 = new TLabel(this, this);
    Label1->SetBounds(12, 10, 70, 17);
    Label1->SetCaption("Numbers");
    Label2 = new TLabel(this, this);
    Label2->SetBounds(90, 10, 60, 17);
    Label2->SetCaption("0");
    SpeedButton1 = new TSpeedButton(this, this);
    SpeedButton1->SetBounds(12, 36, 80, 27);
    SpeedButton1->SetCaption("Input");
    SpeedButton2 = new TSpeedButton(this, this);
    SpeedButton2->SetBounds(104, 36, 80, 27);
    SpeedButton2->SetCaption("Ok");

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    AfterConstruction();
}

void TPlaneCabForm::SetLanguageTexts() { SetCaption(VmMessage->CompensationTexts[11]); }

void TPlaneCabForm::SetPointRefs(TCounterCard* counter, TCalibrate* calibration, TMeasure* measure,
                                 bool* runningFlag)
{
    Counter = counter;
    Calibration = calibration;
    Measure = measure;
    RunningFlag = runningFlag;
}

void TPlaneCabForm::SpeedButton1Click(TObject*)
{
    ++PointCount;
    Beep(1000, 50);
    Label2->SetCaption(IntToStr(PointCount));
    TImgPoint point;
    MeasurePlanePoint(point);
    if (Counter)
        Counter->PlaneTransform.Points.push_back(point);
}

void TPlaneCabForm::MeasurePlanePoint(TImgPoint& point)
{
    TImgPoint stage;
    if (Counter)
        Counter->ReadStagePosition(stage);
    // This must come before ImageToMachine below, because the same seed pixel stands for another
    // machine position once the stage has moved.
    if (Calibration)
        Calibration->SetStagePosition(stage);
    if (Measure) {
        const TPoint seed = Measure->GetObjectPoint();
        point.PixelX = seed.x;
        point.PixelY = seed.y;
    }
    if (Calibration)
        Calibration->ImageToMachine(point);
    // The height in millimetres, as X and Y and the readings the plane is
    // applied to, also while the display shows inches.
    if (Counter)
        point.Z = Counter->Readout(2);
}

void TPlaneCabForm::SpeedButton2Click(TObject*)
{
    // A form without a counter card takes the failure branch.
    const bool solved = Counter && Counter->PlaneTransform.Solve();
    if (solved) {
        if (RunningFlag)
            *RunningFlag = false;
        ShowMachineMessage(VmMessage->StatusTexts[110]);
        Close();
    } else {
        Beep(700, 50);
        // When Solve ran and failed, it has already shown a message for the cause; this one
        // follows it.
        ShowMachineMessage(VmMessage->StatusTexts[111]);
    }
    // Success and failure both arrive here, so pressing Ok with two points discards them and the
    // operator starts again from zero.
    PointCount = 0;
    Label2->SetCaption("0");
    if (Counter)
        Counter->PlaneTransform.Points.clear();
}
