// Presses on the live image: the dispatch to the tool families, the
// geometry clicks, the calibration finish and the interactive tools.

#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "machine/LampManager.h"
#include "program/MeasuringProgram.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"

// Routes a press on the live image to the geometry clicks or to the image tools.
// ExecuteCurrentTool refuses what cannot be taught, reads the stage once, and then passes the
// press down a chain in which each handler checks its own conditions. Geometry clicks gather
// points in ClickedPoints with the left button and build the element from them with the right.
// While steps are recorded, ImageStep takes down the stage, lamp and zoom state and
// RecordImageStep hands the result to AutoInspection; a step that makes an element is recorded
// only if the document really grew.
bool TMeasureUI::ShiftKeyDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// A plain range test, so it relies on the tool codes being numbered in sequence: with ends of 20
// and 30, the codes 20 to 31 would pass.
bool TMeasureUI::IsUntaughtGeometryCode(uint16_t code)
{
    // From the line mid point up to one past the last geometry tool: the
    // constructions have no step of their own on the live image; the arc
    // and the point group have no op code at all.
    return code >= ToolLineMidPointCode && code <= LastGeometryToolCode + 1;
}

// A missing AutoInspection and a RecordMode other than 1 both count as not recording, so callers
// need no null check of their own.
bool TMeasureUI::RecordingSteps() const
{
    return AutoInspection && AutoInspection->RecordingOn && AutoInspection->RecordMode == 1;
}

// Fills in what the steps have in common; the caller adds the click position and object id where
// its op code needs them.
TAutoMethodInspection TMeasureUI::ImageStep(uint16_t opCode, const TImgPoint& stage) const
{
    TAutoMethodInspection step;
    step.OpCode = opCode;
    step.StageX = stage.X;
    step.StageY = stage.Y;
    step.StageZ = stage.Z;
    if (const TLampManager* lamps = AutoInspection ? AutoInspection->LampState : nullptr) {
        for (int i = 0; i < 5; ++i)
            step.LampLevels[i] = lamps->Level[i];
        // Keeps the lowest bit alone: a mask of 6 gives 0, a mask of 7 gives 1.
        step.LampFlag = lamps->SegmentMask & 1;
    }
    // The panel itself, so that the run can put the same light back.
    if (AutoInspection) {
        if (AutoInspection->LampModeState)
            step.LampMode = *AutoInspection->LampModeState;
        if (AutoInspection->LampTrackBar)
            step.LampPosition = AutoInspection->LampTrackBar->Position();
        // Buttons 5 to 9 stand for lamps 0 to 4, and a lamp is taken as on when its button is
        // visible. A null button leaves the step's default.
        for (int i = 0; i < 5; ++i)
            if (const TSpeedButton* on = AutoInspection->LampButtons[5 + i])
                step.LampOn[i] = on->Visible();
    }
    if (Calibrate)
        step.ZoomSetting = Calibrate->CurrentZoomStep;
    step.DetectPixels = Measure.DetectPixels;
    step.Scale = 1.0;
    return step;
}

void TMeasureUI::RecordImageStep(TAutoMethodInspection& step)
{
    if (AutoInspection)
        AutoInspection->RecordStep(&step);
}

// True means the press is used up and the caller must stop. It has to run before
// GeometryToolClick, which would otherwise act on the press.
bool TMeasureUI::RefuseUntaughtClick()
{
    if (!AutoInspection || !AutoInspection->RecordingOn || AutoInspection->RecordMode != 1)
        return false;
    if (bImageToolArmed || !bGeometryToolArmed || !IsUntaughtGeometryCode(GeometryToolCode))
        return false;
    Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
    return true;
}

void TMeasureUI::ExecuteCurrentTool(int x, int y, TShiftState shift, TMouseButton button)
{
    if (RefuseUntaughtClick())
        return;
    // Read once, so that the tools and the recorded step of this press share one stage position.
    const TImgPoint stage = ReadStagePosition();
    // Its guard is the reverse of the one that follows: a press reaches either the geometry tools
    // or the image tools, and neither when both kinds are armed.
    GeometryToolClick(x, y, shift, button, stage);
    // With Shift held a press measures nothing: a Shift drag moves the
    // object tools' seed point instead.
    if (!bImageToolArmed || bGeometryToolArmed || ShiftKeyDown())
        return;
    // The locked tool replaces the whole chain below, the calibration finish included.
    if (Measure.AlternateVariant && shift.Contains(ssRight)) {
        RunLockedTool(x, y, shift, button, stage);
        return;
    }
    // Both drag points start at the press, so the dragged area begins with no size.
    if (Measure.BinarizeMode && shift.Contains(ssLeft)) {
        bMouseDown = true;
        MouseDownPoint = TPoint(x, y);
        DragPoint = TPoint(x, y);
    }
    // Not an either-or chain: every handler sees the press, and its own guard decides whether it
    // acts.
    FinishImageCalibration(x, y, shift, button, stage);
    AutoToolClick(x, y, shift, button, stage);
    ObjectToolClick(x, y, shift, button, stage);
    MLToolMouseDown(x, y, button, stage);
    RectToolClick(x, y, button, stage);
}

void TMeasureUI::GeometryToolClick(int x, int y, TShiftState, TMouseButton button, TImgPoint stage)
{
    if (bImageToolArmed || !bGeometryToolArmed || ShiftKeyDown())
        return;
    if (button == mbLeft) {
        const uint16_t code = GeometryToolCode;
        if (code != ToolPointCode && code != ToolLineCode && code != ToolCircleCode && code != ToolEllipseCode &&
            code != ToolArcCode && code != ToolPointGroupCode)
            return;
        if (bFootSwitchClick && code != ToolPointGroupCode) {
            // The document's own pick takes the press. No step holds that
            // pick, so it is refused while a program is being taught.
            if (RecordingSteps()) {
                Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
                return;
            }
            if (!Document || !Calibrate)
                return;
            if (code == ToolPointCode)
                Document->TriggerPickPoint(x, y, *Calibrate);
            else if (code == ToolLineCode)
                Document->TriggerPickLine(x, y, *Calibrate);
            else if (code == ToolCircleCode)
                Document->TriggerPickCircle(x, y, *Calibrate);
            else if (code == ToolEllipseCode)
                Document->TriggerPickEllipse(x, y, *Calibrate);
            else if (code == ToolArcCode)
                Document->TriggerPickArc(x, y, *Calibrate);
            return;
        }
        // A point-group press from the foot switch collects like a left click.
        TImgPoint point(x, y);
        if (Calibrate)
            Calibrate->ImageToMachine(point);
        ClickedPoints.push_back(point);
        // Taken before the point is added; the comparison further down tells whether the document
        // accepted it.
        const size_t before = Document ? Document->Elements.size() : 0;
        if (code == ToolPointCode)
            AddElementToDocument(point);
        if (!RecordingSteps() || code == ToolPointGroupCode)
            return;
        if (code == ToolPointCode && (!Document || Document->Elements.size() == before))
            return;
        // A point is complete with one click; for the other tools the click is one of several that
        // the right button later turns into an element.
        const uint16_t op = code == ToolPointCode ? OpImageManualPoint : OpImageManualPointSet;
        TAutoMethodInspection step = ImageStep(op, stage);
        step.ClickX = x;
        step.ClickY = y;
        // The id ties clicks to their element. With RecordedObjectId at 4, three circle clicks and
        // the closing right click all carry 4, and the next element gets 5.
        if (code != ToolPointCode)
            step.ToolObjectId = RecordedObjectId;
        RecordImageStep(step);
    } else if (button == mbRight) {
        const size_t before = Document ? Document->Elements.size() : 0;
        // Stays OpNone for the arc and the point group, which are built here but leave no step.
        uint16_t op = OpNone;
        switch (GeometryToolCode) {
        case ToolLineCode: MakeRegressionLineFromPoints(); op = OpImageManualLine; break;
        case ToolCircleCode: MakeCircleFromPoints(); op = OpImageManualCircle; break;
        case ToolEllipseCode: MakeEllipseFromPoints(); op = OpImageManualEllipse; break;
        case ToolArcCode: MakeArcFromPoints(); break;
        case ToolPointGroupCode: MakePointGroupFromPoints(); break;
        default: break;
        }
        if (op == OpNone || !RecordingSteps() || !Document || Document->Elements.size() == before)
            return;
        TAutoMethodInspection step = ImageStep(op, stage);
        step.ToolObjectId = RecordedObjectId;
        RecordImageStep(step);
        ++RecordedObjectId;
    }
}

void TMeasureUI::FinishImageCalibration(int, int, TShiftState shift, TMouseButton, TImgPoint)
{
    if (!Calibrate || !shift.Contains(ssRight) || !Calibrate->Calibrating)
        return;
    // Success is read from the Calibrating flag, which a good fit is expected to have dropped by
    // the time this returns.
    Calibrate->CalibrateFromPoints();
    // A failed fit keeps the calibration running and the old mapping, so
    // its image origin stays where it was.
    if (Calibrate->Calibrating)
        return;
    // A known lens centre comes first, else the middle of the image: 640 by 480 gives (320, 240).
    TImgPoint origin;
    if (Calibrate->MotorizedZoom || Calibrate->bLenCenter)
        origin = TImgPoint(Calibrate->LenCenter.PixelX, Calibrate->LenCenter.PixelY);
    else if (RawImage)
        origin = TImgPoint(RawImage->Width() * 0.5, RawImage->Height() * 0.5);
    Calibrate->SetImageOrigin(origin);
}

void TMeasureUI::MLToolMouseDown(int x, int y, TMouseButton button, TImgPoint)
{
    if (!Measure.MlToolActive)
        return;
    // A tool kind without a gauging tool yields null, and the press is then ignored.
    if (MLMeasureTool* tool = Measure.GaugingTool(Measure.ToolKind))
        tool->MouseDown(x, y, static_cast<BYTE>(button));
}

