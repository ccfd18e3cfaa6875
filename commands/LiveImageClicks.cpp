// The live image's mouse: presses go through the click dispatcher to the
// measuring object or to the measuring program's routes; moves and releases
// go to the measuring object. In the motorised mode the middle button also
// drives the stage: a drag jogs it, a press and release on one pixel moves
// it there.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/ToolClickDispatcher.h"
#include "geometry/ViewSettings.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/SysUtils.h"
#include "program/MeasuringProgram.h"

#include <algorithm>
#include <cmath>

namespace {

bool ProgramTaughtOrRun(const TAutoInspection& program) { return program.LearningMode || program.RunMode; }

// While a run is under way and not paused the steps measure, not the
// operator's mouse.
bool RunUnderWay(const TAutoInspection& program) { return program.RunMode && !program.Paused; }

// Op codes of the first step whose fundamental a paused run re-picks.
bool IsFundamentalKind(uint16_t opCode)
{
    return opCode == OpFundamentalCrossLine || opCode == OpFundamentalXAxis || opCode == OpFundamentalCircleLine ||
           opCode == OpFundamentalLineLine || opCode == OpFundamentalCircleLine2;
}

// An image to measure: a frame grabber, or a picture loaded instead.
bool HasImage(const TMainForm& form) { return form.ActiveGrabber || form.LoadBmp->Checked(); }

// The colour of the identification map at a live-image pixel: the index of
// the element drawn there, white where none is.
TColor ElementColourAt(TMainForm& form, int x, int y)
{
    if (!form.PlotImage)
        return clWhite;
    const TColor colour = form.PlotImage->Canvas()->Pixels(x, y);
    return colour == static_cast<TColor>(-1) ? clWhite : colour;  // off the map
}

void Jog(TMainForm& form, const TJogRecord& jog)
{
    if (form.MotionCard && form.CounterCard)
        form.CNC.JogByMouse(&jog, 0.005);
}

}  // namespace

void LoadDirectionCursors()
{
    constexpr int Size = 32;
    constexpr double Centre = 15.5;
    constexpr TColor Clear = 0xFFFFFF;
    for (int n = 1; n <= 8; ++n) {
        // Screen angle: 1 points up, each next one 45 degrees clockwise.
        const double a = (-90.0 + 45.0 * (n - 1)) * 3.14159265358979 / 180.0;
        const double ux = std::cos(a);
        const double uy = std::sin(a);
        auto at = [&](double along, double across) {
            return TPoint{static_cast<int>(std::lround(Centre + ux * along - uy * across)),
                          static_cast<int>(std::lround(Centre + uy * along + ux * across))};
        };
        TBitmap bitmap;
        bitmap.SetSize(Size, Size);
        TCanvas* canvas = bitmap.Canvas();
        canvas->Brush()->SetColor(Clear);
        canvas->FillRect(TRect{0, 0, Size, Size});
        canvas->Pen()->SetColor(0x000000);
        canvas->Brush()->SetColor(0x000000);
        const TPoint head[3] = {at(14, 0), at(3, -7), at(3, 7)};
        canvas->Polygon(head);
        const TPoint shaft[4] = {at(4, -3), at(4, 3), at(-10, 3), at(-10, -3)};
        canvas->Polygon(shaft);
        Screen->SetCursors(n, TScreen::CreateCursorFromBitmap(bitmap, Clear, Size / 2, Size / 2));
    }
}

void ToolClickDispatcher(TMainForm& form, int x, int y, TMouseButton button, TShiftState shift)
{
    TAutoInspection& program = form.AutoInspection;
    TMeasureUI& measure = form.MeasureUI;
    const bool active = ProgramTaughtOrRun(program);
    const bool hasSteps = !program.Steps.empty();

    // 1. Points collected for a later fit. The collecting click goes to
    // the picks instead of the current tool: it ends here.
    if (hasSteps && button == mbLeft) {
        const bool manualPoints = program.CurrentStep.FundamentalOption || program.Steps.front().FundamentalOption;
        if (program.FundamentalMode || (program.Paused && active && manualPoints)) {
            if (program.CollectClickedPoints)
                form.AddClickedPoint(x, y);
            else
                form.AddEdgePointAtClick(x, y);
            return;
        }
    }
    // 2. Teaching the workpiece fundamental.
    if (program.FundamentalMode && button == mbRight) {
        if (form.FundamentalPickRoutes)
            form.FundamentalPickRoutes->TeachFundamentalPick(form, x, y);
        return;
    }
    // 3. Re-picking it during a paused run.
    if (active && program.Paused && hasSteps && IsFundamentalKind(program.Steps.front().OpCode) &&
        button == mbRight) {
        if (form.FundamentalPickRoutes)
            form.FundamentalPickRoutes->RepickFundamentalFeature(form, x, y);
        return;
    }
    // While the fundamental's picks are awaited no other press reaches a
    // tool: an element without a step would break the program's counts.
    if (program.AwaitingFundamentalPicks())
        return;
    // 4. and 5. The program's manual input.
    if (button == mbLeft && active) {
        switch (program.ManualInputOp) {
        case OpImageManualPointSet: measure.AddCollectedPoint(x, y); break;
        case OpImageManualPoint: measure.AddPointFromImageClick(x, y); break;
        default: measure.ExecuteCurrentTool(x, y, shift, button); break;
        }
        return;
    }
    if (button == mbRight && active) {
        switch (program.ManualInputOp) {
        case OpImageManualLine: measure.MakeRegressionLineFromPoints(); break;
        case OpImageManualCircle: measure.MakeCircleFromPoints(); break;
        case OpImageManualEllipse: measure.MakeEllipseFromPoints(); break;
        default: measure.ExecuteCurrentTool(x, y, shift, button); break;
        }
        return;
    }
    // 6. The everyday route; 7. anything else does nothing.
    if (!program.FundamentalMode && !active) {
        measure.ExecuteCurrentTool(x, y, shift, button);
        form.CompleteCrossPointAngle();
    }
}

int TMainForm::JogDirectionCursor(double dx, double dy)
{
    const double deg = GetVectorAngle(dx, dy) * (1 / 3.1415926535L) * 180;
    if ((deg >= 337.5 && deg < 360) || (deg >= 0 && deg < 22.5)) return 3;
    if (deg >= 22.5 && deg < 67.5) return 2;
    if (deg >= 67.5 && deg < 112.5) return 1;
    if (deg >= 112.5 && deg < 157.5) return 8;
    if (deg >= 157.5 && deg < 202.5) return 7;
    if (deg >= 202.5 && deg < 247.5) return 6;
    if (deg >= 247.5 && deg < 292.5) return 5;
    if (deg >= 292.5 && deg < 337.5) return 4;
    return 1;
}

void TMainForm::imageRawImageMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (ImageBusy)
        return;
    if (CNC.Motorised && Button == mbMiddle) {
        if (CNC.JoystickOpen)
            JoyStick.Disable();
        DragStart.PixelX = X;
        DragStart.PixelY = Y;
    }
    if (!HasImage(*this))
        return;
    // The edit holds only integers the commands wrote; should it not, the
    // count stays.
    int count = 0;
    if (TryStrToInt(NumOfPoint->Text().Trim(), count))
        PointsToPick = count;
    if (RunUnderWay(AutoInspection))
        return;
    if (CallMode && Button == mbRight) {
        // The element under the cursor, picked at the stage position: the
        // crosshair's place on the part.
        TImgPoint stage;
        if (CounterCard)
            CounterCard->ReadStagePosition(stage);
        CallPickReleasePending = true;
        PickForRelation(static_cast<int32_t>(ElementColourAt(*this, X, Y)), stage, X, Y);
        return;
    }
    ToolClickDispatcher(*this, X, Y, Button, Shift);
}

void TMainForm::imageRawImageMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (ImageBusy)
        return;
    const bool middle = Shift.Contains(ssMiddle);
    if (CNC.Motorised && middle) {
        if (CNC.JoystickOpen)
            JoyStick.Disable();
        const float w = imageRawImage->Width() * 0.9f;
        const float h = imageRawImage->Height() * 0.9f;
        const float dx = static_cast<float>(X - DragStart.PixelX) / w;
        const float dy = static_cast<float>(Y - DragStart.PixelY) / h;
        imageRawImage->SetCursor(JogDirectionCursor(dx, -dy));
        const bool* sign = MotionCard ? MotionCard->Parameters.ShowImgSign : nullptr;
        TJogRecord jog;
        jog.Speed[0] = std::clamp(sign && sign[0] ? -dx : dx, -1.0f, 1.0f);
        jog.Speed[1] = std::clamp(sign && sign[1] ? -dy : dy, -1.0f, 1.0f);
        if (!Btn_PanXY->Down() && Btn_PanZ->Down()) {
            jog.Buttons[2] = 1;
            jog.Speed[1] = sign && sign[2] ? -dy : dy;
        }
        Jog(*this, jog);
    }
    if (!middle)
        imageRawImage->SetCursor(crCross);
    PixelColour = ElementColourAt(*this, X, Y);
    if (HasImage(*this) && !RunUnderWay(AutoInspection) && !AutoInspection.AwaitingFundamentalPicks())
        MeasureUI.RawImageMouseMove(X, Y, Shift);
}

void TMainForm::imageRawImageMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (ImageBusy)
        return;
    imageRawImage->SetCursor(crCross);
    if (Button == mbRight && CallPickReleasePending) {
        // The release of a pick measures nothing.
        CallPickReleasePending = false;
        return;
    }
    if (CNC.Motorised && Button == mbMiddle) {
        DragEnd.PixelX = X;
        DragEnd.PixelY = Y;
        if (DragEnd.PixelX == DragStart.PixelX && DragEnd.PixelY == DragStart.PixelY) {
            Calibrate.ImageToMachine(DragEnd);
            const double z = CounterCard ? CounterCard->Readout(2) : 0.0;
            CNC.MoveTo(static_cast<float>(DragEnd.X), static_cast<float>(DragEnd.Y), static_cast<float>(z), 3, 0.005);
        } else {
            Jog(*this, TJogRecord{});
        }
        if (CNC.JoystickOpen)
            JoyStick.Enable();
    }
    if (CNC.Motorised && MotionCard && !MotionCard->AreAxesIdle())
        return;
    if (HasImage(*this) && !RunUnderWay(AutoInspection) && !AutoInspection.AwaitingFundamentalPicks())
        MeasureUI.RawImageMouseUp(X, Y, Shift, Button);
}

void RegisterLiveImageMouseHandlers(THandlerRegistry& handlers)
{
    handlers.Add("imageRawImageMouseDown", &TMainForm::imageRawImageMouseDown);
    handlers.Add("imageRawImageMouseMove", &TMainForm::imageRawImageMouseMove);
    handlers.Add("imageRawImageMouseUp", &TMainForm::imageRawImageMouseUp);
}
