// Probe point-to-point measuring: with a touch probe on the counter card's
// first external input, two hits give the height difference between them as
// a depth element. The command is a mode: its first click switches it on and
// keeps the program running while it waits for hits, the second switches it
// off and ends the wait.
//
// Between two polls of the input the loop waits for the next event, at most
// ProbeWaitMs, rather than spinning: an idle wait would otherwise take a
// whole core, and a touch lasts far longer than the wait.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "geometry/Point2D.h"
#include "geometry/SetWhile.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

namespace {

// CmmElementNames[1][10]: " Distance of Point to Point:Measure the distance of 2 points. "
constexpr int ProbeStatusText = 10;
// The release wait: polls 100 ms apart; a hit still held after ten of them
// ends the wait with the long beep.
constexpr DWORD ReleasePollMs = 100;
constexpr int LongHitPolls = 10;
constexpr UINT ProbeBeepType = 0xFFF00000;
constexpr DWORD ProbeBeepHz = 2000;
constexpr DWORD LongBeepMs = 500;
constexpr DWORD ShortBeepMs = 100;

// The probe touches: the card's first input reads active.
bool ProbeTouching(TCounterCard* card)
{
    uint8_t state = 0;
    return card && card->ExternalPinValue0(&state) && state == 1;
}

}  // namespace

void TMainForm::EndProbeMode()
{
    PointPointMode = false;
    PointPointHaveFirst = false;
    PointPointHaveSecond = false;
    Btn_CMMPointPoint->SetDown(false);
    if (CounterCard)
        CounterCard->ExternalReadDisable0();
}

void TMainForm::Btn_CMMPointPointClick(TObject*)
{
    // No op code holds a probe pair: while a run is under way the command
    // does nothing, and while a program is being taught the mode is refused.
    if (AutoInspection.RunMode)
        return;
    if (!PointPointMode && (RefuseWhileRecording() || !CounterCard))
        return;
    ResetImageToolButtons();
    ResetGeometryToolButtons();
    if (PointPointMode) {
        EndProbeMode();
        return;
    }
    PointPointMode = true;
    PointPointHaveFirst = false;
    PointPointHaveSecond = false;
    Btn_CMMPointPoint->SetDown(true);
    StatusBar1->SetSimpleText(VmMessage->CmmElementNames[1][ProbeStatusText]);
    CounterCard->ExternalReadEnable0();
    // A click that switches the mode on again from inside the wait leaves
    // the wait already running to go on.
    if (ProbeLoopRunning)
        return;
    const TSetWhile waiting(ProbeLoopRunning);
    while (PointPointMode && !Application->Terminated()) {
        Application->HandleMessage(ProbeWaitMs);
        if (PointPointMode)
            PollProbeTrigger();
    }
}

void TMainForm::PollProbeTrigger()
{
    if (!ProbeTouching(CounterCard.get()))
        return;
    // The hit's release; the mode switched off meanwhile ends the wait and
    // takes no point.
    for (int held = 0;;) {
        Application->ProcessMessages();
        if (!PointPointMode)
            return;
        const bool touching = ProbeTouching(CounterCard.get());
        if (touching)
            ++held;
        Sleep(ReleasePollMs);
        if (held == LongHitPolls) {
            MessageBeep(ProbeBeepType);
            Beep(ProbeBeepHz, LongBeepMs);
            break;
        }
        if (!touching)
            break;
    }
    if (!PointPointMode || !CounterCard)
        return;
    MessageBeep(ProbeBeepType);
    Beep(ProbeBeepHz, ShortBeepMs);
    // A mode left on when a run or the teaching started takes no hit: the
    // depth would be an element without a step.
    if (AutoInspection.RunMode || (AutoInspection.RecordingOn && AutoInspection.RecordMode == 1))
        return;
    TImgPoint point;
    point.X = CounterCard->ExternalReadValue(0);
    point.Y = CounterCard->ExternalReadValue(1);
    point.Z = CounterCard->ExternalReadValue(2);
    AddProbedPoint(point);
}

void TMainForm::AddProbedPoint(TImgPoint point)
{
    if (!PointPointHaveFirst) {
        PointPointFirst = point;
        PointPointHaveFirst = true;
    } else if (!PointPointHaveSecond) {
        PointPointSecond = point;
        PointPointHaveSecond = true;
    }
    if (!PointPointHaveFirst || !PointPointHaveSecond)
        return;
    TPoint2D first;
    first.SetX(PointPointFirst.X);
    first.SetY(PointPointFirst.Y);
    TPoint2D second;
    second.SetX(PointPointSecond.X);
    second.SetY(PointPointSecond.Y);
    GeometricSet.AddDepthFromPrototype(first, PointPointFirst.Z, second, PointPointSecond.Z);
    PointPointHaveFirst = false;
    PointPointHaveSecond = false;
}

void RegisterProbePointHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Btn_CMMPointPointClick", &TMainForm::Btn_CMMPointPointClick);
}
