// Running a taught program on the next part: each step in turn on the live
// timer's tick. A step recorded on the live image waits until the operator
// has brought the stage to where it was recorded (an arrow on the live image
// and the status bar show the way), then runs on that tick's frame with its
// pixels moved to where they lie at the present position; a document-side
// step runs at once. Every step must add exactly the elements its op code
// makes; they are numbered with the step and take the tolerances the
// operator set on the step's copies, and a regression line keeps the extent
// it was taught with.
#include "program/MeasuringProgram.h"

#include "document/GeometricSet.h"
#include "geometry/Calibrate.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Line.h"
#include "geometry/RegressionLine.h"
#include "geometry/SetWhile.h"
#include "machine/CNC.h"
#include "machine/CounterCard.h"
#include "machine/LampManager.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "program/StepRunners.h"
#include "texts/VmMessage.h"

#include <cmath>

namespace {

constexpr int TextFinished = 7;        // ElementErrorTexts: "Single Trip Finished!!"
constexpr int TextMeasuringFailed = 2;  // LearningSetupTexts: "Measuring Failed"
// MessageBoxTexts: the operator's guidance at the fundamental's picks.
constexpr int TextAimCrossLine = 16;
constexpr int TextPressRight = 17;
constexpr int TextFirstPoint = 18;
constexpr int TextSecondPoint = 19;
constexpr int MoveTries = 3;
constexpr double MoveTolerance = 0.005;
constexpr int ArrowSize = 32;

int ElementCount(const TGeometricSet* document)
{
    return document ? static_cast<int>(document->Elements.size()) : 0;
}

// Where a regression line's ends fall along the edge depends on which of
// the equally strong edge points its tool happened to take: the replay keeps
// the taught extent, each taught end projected onto the line measured now,
// so the ends differ from the taught ones only as the measured line does.
// True when the line's ends moved.
bool KeepTaughtEnds(TElement& element, const TElement& copy, const TGeometricSet& document)
{
    if (element.GetTypeName() != "RegressionLine" || copy.GetTypeName() != "RegressionLine")
        return false;
    auto& line = static_cast<TRegressionLine&>(element);
    const auto& taught = static_cast<const TRegressionLine&>(copy);
    const double sx = line.Start.GetX();
    const double sy = line.Start.GetY();
    const double dx = line.End.GetX() - sx;
    const double dy = line.End.GetY() - sy;
    const double squared = dx * dx + dy * dy;
    if (!(squared > 0.0) || !std::isfinite(squared))
        return false;
    auto project = [&](const TPoint2D& from, TPoint2D& to) {
        const double t = ((from.GetX() - sx) * dx + (from.GetY() - sy) * dy) / squared;
        const double x = sx + t * dx;
        const double y = sy + t * dy;
        to.SetX(x);
        to.SetY(y);
    };
    TPoint2D start = line.Start;
    TPoint2D end = line.End;
    project(taught.Start, start);
    project(taught.End, end);
    line.Start.SetX(start.GetX());
    line.Start.SetY(start.GetY());
    line.End.SetX(end.GetX());
    line.End.SetY(end.GetY());
    line.UpdateLength();
    line.UpdateMidPoint();
    line.Refresh(document.Grid);
    line.UpdateWorldBounds();
    return true;
}

}  // namespace

void CarryStepTolerances(TElement& element, const TElement& copy, const TGeometricSet& document)
{
    const AnsiString type = element.GetTypeName();
    if (type != copy.GetTypeName())
        return;
    if (type == "Point2D") {
        auto& point = static_cast<TPoint2D&>(element);
        point.CopyTolerances(static_cast<const TPoint2D&>(copy));
        point.EvaluateTolerances();
    } else if (type == "Line") {
        auto& line = static_cast<TLine&>(element);
        line.CopyTolerances(static_cast<const TLine&>(copy));
        line.EvaluateTolerances(document.Elements);
    } else if (type == "RegressionLine") {
        auto& line = static_cast<TRegressionLine&>(element);
        line.CopyTolerances(static_cast<const TRegressionLine&>(copy));
        line.EvaluateTolerances(document.Elements);
    } else if (type == "Circle") {
        auto& circle = static_cast<TCircle&>(element);
        circle.CopyTolerances(static_cast<const TCircle&>(copy));
        circle.EvaluateTolerances(document.Elements);
    } else if (type == "Depth") {
        auto& depth = static_cast<TDepth&>(element);
        depth.CopyTolerance(static_cast<const TDepth&>(copy));
        depth.DepthTolerance.Evaluate(depth.Depth);
    }
}

bool TAutoInspection::IsImageSideStep(uint16_t op)
{
    return (op >= OpRectSelectPoint && op <= OpObjectEllipse) ||
           (op >= OpImageManualPoint && op <= OpImageManualEllipse2) || op == OpMatchCircle ||
           op == OpMatchRectangle || op == OpHeight;
}

bool TAutoInspection::LightDiffers(const TAutoMethodInspection& step) const
{
    if (step.LampPosition == 0 || !LampTrackBar)
        return false;
    if (LampModeState && *LampModeState != step.LampMode)
        return true;
    if (LampTrackBar->Position() != step.LampPosition)
        return true;
    for (int i = 0; i < 5; ++i)
        if (const TSpeedButton* on = LampButtons[5 + i]; on && on->Visible() != step.LampOn[i])
            return true;
    // The panel can show the step's light while the lights hold another:
    // an on button switched off in "Manual" sends nothing, and "Auto"
    // starts the lamp dark until the bar moves.
    return LampState && !LampState->Holds(step.LampMode, step.LampPosition, step.LampOn);
}

bool TAutoInspection::StartRun()
{
    if (RecordingOn || RunMode || Steps.empty())
        return false;
    RunMode = 1;
    ExecStepIndex = 0;
    RunElementCount = CountStepElements(static_cast<int32_t>(Steps.size()) - 1, 0);
    RunBaseCount = ElementCount(Document);
    ArrowShown = 0;
    DirectionVector[0] = DirectionVector[1] = 0.0;
    StepDone = 0;
    StopRequest = 0;
    WorkReferences.clear();
    return true;
}

void TAutoInspection::StopRun()
{
    RunMode = 0;
    ArrowShown = 0;
    // A run stopped at its fundamental leaves no pick waiting.
    Paused = 0;
    CollectClickedPoints = false;
}

AnsiString TAutoInspection::StepLine(int32_t index) const
{
    if (!StepList || index < 0 || index >= StepList->Items()->Count())
        return AnsiString();
    return StepList->Items()->Strings(index);
}

void TAutoInspection::FailRun(int32_t index)
{
    StopRun();
    Application->MessageBox(StepLine(index) + "\n" + VmMessage->LearningSetupTexts[TextMeasuringFailed],
                            VmMessage->EditionCaption, MB_OK);
}

void TAutoInspection::MovePixelsToStage(TAutoMethodInspection& work, const TImgPoint& present) const
{
    if (!Calibrate)
        return;
    TImgPoint recorded = present;
    recorded.X = work.StageX;
    recorded.Y = work.StageY;
    auto move = [&](int& x, int& y) {
        TImgPoint p(x, y);
        Calibrate->SetStagePosition(recorded);
        Calibrate->ImageToMachine(p);
        Calibrate->SetStagePosition(present);
        Calibrate->MachineToImage(p);
        x = static_cast<int>(std::lround(p.PixelX));
        y = static_cast<int>(std::lround(p.PixelY));
    };
    move(work.PixelRect.Left, work.PixelRect.Top);
    move(work.PixelRect.Right, work.PixelRect.Bottom);
    move(work.ClickX, work.ClickY);
    // The runner measures at the present position.
    Calibrate->SetStagePosition(present);
}

bool TAutoInspection::ExecuteRunStep(int32_t index, const TAutoMethodInspection& work)
{
    const TStepRunner runner = FindStepRunner(work.OpCode);
    if (!runner)
        return false;
    const int before = ElementCount(Document);
    bool done = false;
    {
        const TSetWhile running(RunStepRunning);
        try {
            done = runner(*this, index, work);
        } catch (...) {
            // A tool that throws has not measured the step.
            done = false;
        }
    }
    const int after = ElementCount(Document);
    if (!done || after - before != CountStepElements(index, index))
        return false;
    TakeStepElements(index, before, after);
    return true;
}

void TAutoInspection::TakeStepElements(int32_t index, int before, int after)
{
    const TAutoMethodInspection& step = Steps[static_cast<size_t>(index)];
    bool moved = false;
    for (int i = before; i < after; ++i) {
        TElement& element = *Document->Elements[static_cast<size_t>(i)];
        element.Number = index;
        const bool first = i == before;
        const TElement* copy = first ? (step.Copy1Valid ? step.Copy1.get() : nullptr)
                                     : (step.Copy2Valid ? step.Copy2.get() : nullptr);
        if (copy && KeepTaughtEnds(element, *copy, *Document))
            moved = true;
        if (copy)
            CarryStepTolerances(element, *copy, *Document);
    }
    if (moved)
        Document->RedrawAll();
    if (after > before)
        Document->ShowCurrentElement();
}

bool TAutoInspection::IsFundamentalHeader(uint16_t op)
{
    return op == OpFundamentalCrossLine || op == OpFundamentalXAxis || op == OpFundamentalCircleLine ||
           op == OpFundamentalLineLine || op == OpFundamentalCircleLine2;
}

uint16_t TAutoInspection::FundamentalPickOp(uint16_t header, int pick)
{
    switch (header) {
    case OpFundamentalCrossLine: return pick == 0 ? OpFundamentalZeroPoint : OpNone;
    case OpFundamentalXAxis: return pick == 0 ? OpFundamentalXAxisFirst : OpFundamentalXAxisSecond;
    case OpFundamentalCircleLine: return pick == 0 ? OpFundamentalCircleLineCircle : OpFundamentalCircleLineLine;
    case OpFundamentalLineLine: return pick == 0 ? OpFundamentalLineLineFirst : OpFundamentalLineLineSecond;
    case OpFundamentalCircleLine2:
        return pick == 0 ? OpFundamentalCircleLine2Circle : OpFundamentalCircleLine2Line;
    default: return OpNone;
    }
}

bool TAutoInspection::FundamentalHeadComplete() const
{
    if (Steps.empty() || !IsFundamentalHeader(Steps[0].OpCode))
        return false;
    const uint16_t header = Steps[0].OpCode;
    const int picks = header == OpFundamentalCrossLine ? 1 : 2;
    if (static_cast<int>(Steps.size()) < 1 + picks)
        return false;
    for (int i = 0; i < picks; ++i)
        if (Steps[static_cast<size_t>(1 + i)].OpCode != FundamentalPickOp(header, i))
            return false;
    return true;
}

AnsiString TAutoInspection::FundamentalGuidance(uint16_t header, int pick)
{
    auto text = [](int slot) {
        std::string t = VmMessage->MessageBoxTexts[slot];
        for (char& c : t)
            if (c == '\n')
                c = ' ';
        return AnsiString(t);
    };
    if (header == OpFundamentalCrossLine)
        return text(TextAimCrossLine) + " " + text(TextPressRight);
    return text(pick == 0 ? TextFirstPoint : TextSecondPoint);
}

void TAutoInspection::BeginFundamentalPause()
{
    Paused = 1;
    if (OnFundamentalPause)
        OnFundamentalPause();
    CollectClickedPoints = false;
    StepDone = 0;
    PickStartCount = ElementCount(Document);
}

void TAutoInspection::FundamentalPauseTick(int32_t index)
{
    const TAutoMethodInspection& step = Steps[static_cast<size_t>(index)];
    if (!StepDone) {
        // The part at hand may lie elsewhere: the way to the taught
        // position is shown, not waited for; the operator's right click
        // re-picks the feature where it lies.
        TImgPoint present;
        if (CounterCard)
            CounterCard->ReadStagePosition(present);
        double tx = step.StageX, ty = step.StageY, px = present.X, py = present.Y;
        if (DisplayedPosition) {
            DisplayedPosition(step.StageX, step.StageY, tx, ty);
            DisplayedPosition(present.X, present.Y, px, py);
        }
        DirectionVector[0] = tx - px;
        DirectionVector[1] = ty - py;
        ArrowShown = 1;
        if (StatusBar)
            StatusBar->SetSimpleText(StepLine(index) + "  " + FundamentalGuidance(Steps[0].OpCode, index - 1));
        return;
    }
    StepDone = 0;
    const int before = PickStartCount;
    const int after = ElementCount(Document);
    if (after - before != CountStepElements(index, index)) {
        FailRun(index);
        return;
    }
    TakeStepElements(index, before, after);
    PickStartCount = after;
    ++ExecStepIndex;
    const int picks = Steps[0].OpCode == OpFundamentalCrossLine ? 1 : 2;
    if (index >= picks) {
        Paused = 0;
        ArrowShown = 0;
        CollectClickedPoints = false;
        return;
    }
    // The way and the guidance of the next pick at once.
    FundamentalPauseTick(ExecStepIndex);
}

void TAutoInspection::RunTick()
{
    if (!RunMode || RunStepRunning)
        return;
    if (StopRequest) {
        StopRequest = 0;
        StopRun();
        return;
    }
    // One image-side step per frame; the document-side steps after it run
    // on the same tick.
    bool frameUsed = false;
    while (RunMode) {
        const auto count = static_cast<int32_t>(Steps.size());
        if (ExecStepIndex < 0 || ExecStepIndex >= count) {
            StopRun();
            Application->MessageBox(VmMessage->ElementErrorTexts[TextFinished], VmMessage->EditionCaption, MB_OK);
            return;
        }
        const int32_t index = ExecStepIndex;
        if (StepList && StepList->ItemIndex() != index)
            StepList->SetItemIndex(index);
        // Waiting for the operator's re-pick of the fundamental; after its
        // last pick the run goes on on the next tick.
        if (Paused) {
            FundamentalPauseTick(index);
            return;
        }
        // Later steps find their references by index: a document changed
        // behind the run's back would have them measure the wrong elements.
        if (ElementCount(Document) != RunBaseCount + CountStepElements(index - 1, 0)) {
            FailRun(index);
            return;
        }
        TAutoMethodInspection work = Steps[static_cast<size_t>(index)];
        // The fundamental that heads the program: the run pauses for its
        // picks at once, wherever the stage stands.
        if (index == 0 && IsFundamentalHeader(work.OpCode)) {
            BeginFundamentalPause();
            ++ExecStepIndex;
            continue;
        }
        if (!FindStepRunner(work.OpCode)) {
            FailRun(index);
            return;
        }
        if (IsImageSideStep(work.OpCode)) {
            TImgPoint present;
            auto read = [&] {
                if (CounterCard)
                    CounterCard->ReadStagePosition(present);
            };
            auto there = [&] {
                return std::fabs(present.X - work.StageX) <= StageTolerance &&
                       std::fabs(present.Y - work.StageY) <= StageTolerance;
            };
            read();
            if (!there() && StageController && StageController->Motorised) {
                StageController->MoveTo(static_cast<float>(work.StageX), static_cast<float>(work.StageY),
                                        static_cast<float>(present.Z), MoveTries, MoveTolerance);
                read();
            }
            if (!there()) {
                double tx = work.StageX, ty = work.StageY, px = present.X, py = present.Y;
                if (DisplayedPosition) {
                    DisplayedPosition(work.StageX, work.StageY, tx, ty);
                    DisplayedPosition(present.X, present.Y, px, py);
                }
                DirectionVector[0] = tx - px;
                DirectionVector[1] = ty - py;
                ArrowShown = 1;
                if (StatusBar) {
                    const AnsiString pattern = VmMessage->DroFormat.IsEmpty() ? AnsiString("0.000")
                                                                              : VmMessage->DroFormat;
                    StatusBar->SetSimpleText(StepLine(index) + "  X: " + FormatFloat(pattern, tx) +
                                             "  Y: " + FormatFloat(pattern, ty));
                }
                return;
            }
            ArrowShown = 0;
            if (frameUsed)
                return;  // it runs on the next frame
            // A step taught under another light would measure other edges:
            // the recorded light goes back on, and the step waits for the
            // next frame, since this tick's was taken under the old light.
            if (OnRestoreLight && LightDiffers(work) && OnRestoreLight(work))
                return;
            MovePixelsToStage(work, present);
            frameUsed = true;
        }
        const bool done = ExecuteRunStep(index, work);
        if (!RunMode)
            return;  // stopped while the step ran
        if (!done) {
            FailRun(index);
            return;
        }
        ++ExecStepIndex;
    }
}

int TAutoInspection::DirectionArrowIndex(double dx, double dy)
{
    // Turned into degrees with a pi a hair below the one the angle is
    // computed with, an angle at or just short of the full turn (a vector
    // just below +X) can reach 360: the sector around +X takes everything
    // from 337.5 on.
    const double d = PolarAngle(dx, dy) * (1 / 3.1415926535) * 180;
    if (d >= 337.5 || d < 22.5) return 2;
    if (d < 67.5) return 1;
    if (d < 112.5) return 0;
    if (d < 157.5) return 7;
    if (d < 202.5) return 6;
    if (d < 247.5) return 5;
    if (d < 292.5) return 4;
    return 3;
}

void TAutoInspection::DrawDirectionArrow()
{
    if (!LiveImage || !ImageList3)
        return;
    const int x = static_cast<int>(LiveImage->Width() * 0.5 - ArrowSize / 2);
    const int y = static_cast<int>(LiveImage->Height() * 0.5 - ArrowSize / 2);
    ImageList3->Draw(LiveImage->Canvas(), x, y, DirectionArrowIndex(DirectionVector[0], DirectionVector[1]), true);
}
