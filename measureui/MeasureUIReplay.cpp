// The runners of the steps recorded on the live image: each replays its tool
// on the step's window, click or handles, on the frame of the present tick.

#include "measureui/MeasureUI.h"

#include "construct/CombineImageElement.h"
#include "document/GeometricSet.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// The operator's tool choice, put back when a replay ends: a replay arms
// the tool of its step, the operator's chosen tool stays chosen.
class TToolChoiceKeeper {
public:
    explicit TToolChoiceKeeper(TMeasureUI& ui)
        : UI(ui),
          ToolKind(ui.Measure.ToolKind),
          BinarizeMode(ui.Measure.BinarizeMode),
          AutoMode(ui.Measure.AutoMode),
          UseMask(ui.Measure.UseMask),
          MlToolActive(ui.Measure.MlToolActive),
          AlternateVariant(ui.Measure.AlternateVariant),
          DetectPixels(ui.Measure.DetectPixels),
          ImageToolArmed(ui.bImageToolArmed),
          GeometryToolArmed(ui.bGeometryToolArmed),
          GeometryToolCode(ui.GeometryToolCode),
          FootSwitchClick(ui.bFootSwitchClick),
          ShowLensCenter(ui.bShowLensCenter),
          RectToolState(ui.RectToolState),
          MouseDown(ui.bMouseDown),
          MouseDownPoint(ui.MouseDownPoint),
          DragPoint(ui.DragPoint)
    {
    }
    ~TToolChoiceKeeper()
    {
        UI.Measure.ToolKind = ToolKind;
        UI.Measure.BinarizeMode = BinarizeMode;
        UI.Measure.AutoMode = AutoMode;
        UI.Measure.UseMask = UseMask;
        UI.Measure.MlToolActive = MlToolActive;
        UI.Measure.AlternateVariant = AlternateVariant;
        UI.Measure.DetectPixels = DetectPixels;
        UI.bImageToolArmed = ImageToolArmed;
        UI.bGeometryToolArmed = GeometryToolArmed;
        UI.GeometryToolCode = GeometryToolCode;
        UI.bFootSwitchClick = FootSwitchClick;
        UI.bShowLensCenter = ShowLensCenter;
        UI.RectToolState = RectToolState;
        UI.bMouseDown = MouseDown;
        UI.MouseDownPoint = MouseDownPoint;
        UI.DragPoint = DragPoint;
    }
    TToolChoiceKeeper(const TToolChoiceKeeper&) = delete;
    TToolChoiceKeeper& operator=(const TToolChoiceKeeper&) = delete;

private:
    TMeasureUI& UI;
    int8_t ToolKind;
    bool BinarizeMode, AutoMode, UseMask, MlToolActive, AlternateVariant;
    int32_t DetectPixels;
    bool ImageToolArmed, GeometryToolArmed;
    uint16_t GeometryToolCode;
    bool FootSwitchClick, ShowLensCenter;
    int32_t RectToolState;
    bool MouseDown;
    TPoint MouseDownPoint, DragPoint;
};

size_t ElementCount(const TGeometricSet* document) { return document ? document->Elements.size() : 0; }

// The pixel position the machine position of the point has now.
TImgPoint PixelsNow(const TCalibrate* calibrate, const TImgPoint& machine)
{
    TImgPoint p;
    p.X = machine.X;
    p.Y = machine.Y;
    p.Z = machine.Z;
    if (calibrate) calibrate->MachineToImage(p);
    return p;
}

TImgPoint Midpoint(const TImgPoint& a, const TImgPoint& b)
{
    return TImgPoint((a.PixelX + b.PixelX) * 0.5, (a.PixelY + b.PixelY) * 0.5);
}

}  // namespace

bool TMeasureUI::ReplayWindowTool(int kind, const TAutoMethodInspection& step)
{
    TToolChoiceKeeper keep(*this);
    ReadStagePosition();
    SelectKind(static_cast<int8_t>(kind));
    if (Measure.ToolKind != kind || !Measure.BinarizeMode)
        return false;
    // A taught window step holds one window of the standard variant.
    Measure.AlternateVariant = false;
    const TRect& r = step.PixelRect;
    MouseDownPoint = TPoint(r.Left, r.Top);
    DragPoint = TPoint(r.Left, r.Top);
    const size_t before = ElementCount(Document);
    WindowRelease(r.Right, r.Bottom, std::abs(r.Right - r.Left) + std::abs(r.Bottom - r.Top));
    return ElementCount(Document) > before;
}

bool TMeasureUI::ReplayGaugingTool(int kind, const TAutoMethodInspection& step)
{
    TToolChoiceKeeper keep(*this);
    ReadStagePosition();
    SelectKind(static_cast<int8_t>(kind));
    if (Measure.ToolKind != kind || !Measure.MlToolActive)
        return false;
    MLMeasureTool* tool = Measure.GaugingTool(kind);
    if (!tool || !tool->LayHandles(StepHandles(step)))
        return false;
    // The right release at the first handle, where the search starts.
    const TImgPoint at = PixelsNow(Calibrate, step.ImagePoints1[0]);
    const size_t before = ElementCount(Document);
    GaugingToolRelease(static_cast<int>(std::lround(at.PixelX)), static_cast<int>(std::lround(at.PixelY)), mbRight);
    return ElementCount(Document) > before;
}

bool TMeasureUI::ReplayAutoClick(int kind, const TAutoMethodInspection& step, TMouseButton button,
                                 bool firstOfObject)
{
    TToolChoiceKeeper keep(*this);
    const TImgPoint stage = ReadStagePosition();
    SelectKind(static_cast<int8_t>(kind));
    if (Measure.ToolKind != kind || !Measure.AutoMode)
        return false;
    Measure.DetectPixels = step.DetectPixels;
    if (firstOfObject)
        Measure.AutoPoints.clear();
    TShiftState shift;
    shift << (button == mbRight ? ssRight : ssLeft);
    const size_t elements = ElementCount(Document);
    const size_t points = Measure.AutoPoints.size();
    AutoToolClick(step.ClickX, step.ClickY, shift, button, stage);
    if (button == mbLeft && kind != AutoPointKind)
        return Measure.AutoPoints.size() > points;
    return ElementCount(Document) > elements;
}

bool TMeasureUI::ReplayGeometryClick(uint16_t code, const TAutoMethodInspection& step, bool firstOfObject)
{
    TToolChoiceKeeper keep(*this);
    const TImgPoint stage = ReadStagePosition();
    bImageToolArmed = false;
    bGeometryToolArmed = true;
    GeometryToolCode = code;
    bFootSwitchClick = false;
    if (firstOfObject)
        ClickedPoints.clear();
    const size_t elements = ElementCount(Document);
    const size_t points = ClickedPoints.size();
    GeometryToolClick(step.ClickX, step.ClickY, TShiftState(), mbLeft, stage);
    if (code == ToolPointCode)
        return ElementCount(Document) > elements;
    return ClickedPoints.size() > points;
}

bool TMeasureUI::ReplayRectangleTool(const TAutoMethodInspection& step)
{
    TToolChoiceKeeper keep(*this);
    const TImgPoint stage = ReadStagePosition();
    if (step.OpCode == OpMatchCircle) {
        const TImgPoint centre = PixelsNow(Calibrate, step.MatchPoints[0]);
        const TImgPoint rim = PixelsNow(Calibrate, step.MatchPoints[1]);
        RectTool.Centre = TImgPoint(centre.PixelX, centre.PixelY);
        RectTool.RimPoint = TImgPoint(rim.PixelX, rim.PixelY);
        RectTool.DrawVariant();
        RectToolState = 1;
    } else if (step.OpCode == OpMatchRectangle) {
        // The corners Q0 (A, plus side), Q1 (B, plus side), Q2, Q3 give
        // the band's ends and half-width back.
        TImgPoint q[4];
        for (int i = 0; i < 4; ++i)
            q[i] = PixelsNow(Calibrate, step.MatchPoints[2 + i]);
        const double halfWidth = std::hypot(q[0].PixelX - q[3].PixelX, q[0].PixelY - q[3].PixelY) * 0.5;
        RectTool.ShapeKind = TMyQev::ShapeBand;
        RectTool.SetBand(Midpoint(q[0], q[3]), Midpoint(q[1], q[2]), halfWidth);
        RectTool.Draw();
        RectToolState = 2;
    } else {
        return false;
    }
    const size_t before = ElementCount(Document);
    RectToolClick(step.ClickX, step.ClickY, mbRight, stage);
    return ElementCount(Document) > before;
}

namespace {

// The measuring object the program runs its image steps with.
TMeasureUI* UIOf(TAutoInspection& program) { return program.MeasureUI; }

// The later fit step of the same object as the collecting step at index;
// null when the collected points were never fitted.
const TAutoMethodInspection* FitStepOf(const TAutoInspection& program, int32_t index, const TAutoMethodInspection& step,
                                       std::initializer_list<uint16_t> fitOps)
{
    for (size_t j = static_cast<size_t>(index) + 1; j < program.Steps.size(); ++j) {
        const TAutoMethodInspection& later = program.Steps[j];
        if (later.ToolObjectId != step.ToolObjectId) continue;
        for (uint16_t op : fitOps)
            if (later.OpCode == op) return &later;
    }
    return nullptr;
}

// Whether no earlier collecting step of the same object came before.
bool FirstOfObject(const TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    const size_t end = std::min(static_cast<size_t>(std::max(index, 0)), program.Steps.size());
    for (size_t j = 0; j < end; ++j)
        if (program.Steps[j].OpCode == step.OpCode && program.Steps[j].ToolObjectId == step.ToolObjectId) return false;
    return true;
}

// Window and object kinds of the ops 1 to 6 and 28 to 31.
int WindowKindOf(uint16_t op)
{
    switch (op) {
    case OpRectSelectPoint: return PointInRectangleKind;
    case OpRectSelectLine: return LineInRectangleKind;
    case OpRectSelectCircle: return CircleInRectangleKind;
    case OpRectSelectEllipse: return EllipseInRectangleKind;
    case OpRectSelectArc: return ArcInRectangleKind;
    case OpRectSelectCentroid: return ObjectOfCentroidKind;
    case OpObjectPoint: return ObjectOfPointKind;
    case OpObjectLine: return ObjectOfLineKind;
    case OpObjectCircle: return ObjectOfCircleKind;
    case OpObjectEllipse: return ObjectOfEllipseKind;
    default: return NoImageToolKind;
    }
}

// Automatic kinds of the fit ops.
int AutoKindOf(uint16_t op)
{
    switch (op) {
    case OpAutoPoint: return AutoPointKind;
    case OpAutoLine: return AutoLineKind;
    case OpAutoCircle: return AutoCircleKind;
    case OpAutoEllipse: return AutoEllipseKind;
    case OpAutoArc: return AutoArcKind;
    default: return NoImageToolKind;
    }
}

// Geometry codes of the fit ops.
uint16_t GeometryCodeOf(uint16_t op)
{
    switch (op) {
    case OpImageManualLine: return ToolLineCode;
    case OpImageManualCircle: return ToolCircleCode;
    case OpImageManualEllipse: return ToolEllipseCode;
    default: return ToolPointCode;
    }
}

bool RunWindowStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    const int kind = WindowKindOf(step.OpCode);
    return ui && kind != NoImageToolKind && ui->ReplayWindowTool(kind, step);
}

bool RunGaugingStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    if (!ui || step.OpCode < OpGaugingPoint || step.OpCode > OpGaugingEdgePoint) return false;
    // The gauging ops follow the order of the interactive kinds.
    static_assert(OpGaugingEdgePoint - OpGaugingPoint == MLEdgePointKind - MLPointKind);
    return ui->ReplayGaugingTool(MLPointKind + (step.OpCode - OpGaugingPoint), step);
}

// Op 21: a collecting left press of the automatic tool its fit step names.
bool RunAutoCollectStep(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    if (!ui) return false;
    const TAutoMethodInspection* fit =
        FitStepOf(program, index, step, {OpAutoLine, OpAutoCircle, OpAutoEllipse, OpAutoArc});
    if (!fit) return true;  // collected at the end of the teaching, never fitted
    return ui->ReplayAutoClick(AutoKindOf(fit->OpCode), step, mbLeft, FirstOfObject(program, index, step));
}

// Op 22: the automatic point; ops 23, 24, 26, 27: the right-press fits.
bool RunAutoStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    const int kind = AutoKindOf(step.OpCode);
    if (!ui || kind == NoImageToolKind) return false;
    return ui->ReplayAutoClick(kind, step, kind == AutoPointKind ? mbLeft : mbRight, false);
}

// Op 62: the geometry point; op 63: a collecting click of the geometry tool
// its fit step names.
bool RunGeometryClickStep(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    if (!ui) return false;
    if (step.OpCode == OpImageManualPoint) return ui->ReplayGeometryClick(ToolPointCode, step, false);
    const TAutoMethodInspection* fit =
        FitStepOf(program, index, step, {OpImageManualLine, OpImageManualCircle, OpImageManualEllipse});
    if (!fit) return true;  // clicked at the end of the teaching, never fitted
    return ui->ReplayGeometryClick(GeometryCodeOf(fit->OpCode), step, FirstOfObject(program, index, step));
}

// Ops 64, 65, 67: the fit of the clicked points.
bool RunGeometryFitStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    if (!ui) return false;
    const size_t before = ElementCount(ui->Document);
    switch (step.OpCode) {
    case OpImageManualLine: ui->MakeRegressionLineFromPoints(); break;
    case OpImageManualCircle: ui->MakeCircleFromPoints(); break;
    case OpImageManualEllipse: ui->MakeEllipseFromPoints(); break;
    default: return false;
    }
    return ElementCount(ui->Document) > before;
}

bool RunRectangleToolStep(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    return ui && ui->ReplayRectangleTool(step);
}

// Whether the call-out pick at index is the second of its pair: the
// call-out step before it is a pick too.
bool SecondPickOfPair(const TAutoInspection& program, int32_t index)
{
    for (int32_t j = std::min(index, static_cast<int32_t>(program.Steps.size())) - 1; j >= 0; --j) {
        const TAutoMethodInspection& earlier = program.Steps[static_cast<size_t>(j)];
        if (earlier.OpCode == OpCallOut) return earlier.CallOutKind == CallOutAutoObject;
    }
    return false;
}

// Op 1021, on the document with no stage position of its own: a pick of
// the step's object into the relation builder, the relation of the two
// picks, or the part system from the object. The object index counts the
// run's own elements, which follow those the document held at the start.
bool RunCallOutStep(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    TMeasureUI* ui = UIOf(program);
    if (!ui || !ui->CombineImageElement || !ui->Document) return false;
    TCombineImageElement& builder = *ui->CombineImageElement;
    const int32_t object = step.CallOutObject.ObjectIndex + program.RunFirstElement();
    const bool flag = step.CallOutObject.Flag != 0;
    switch (step.CallOutKind) {
    case CallOutAutoObject: {
        // A pick held from before the pair would be related in its place.
        if (!SecondPickOfPair(program, index)) builder.Clear();
        const int32_t held = builder.Count();
        ui->PickDocumentElement(object, flag, step.CallOutObject.Point);
        return builder.Count() > held;
    }
    case CallOutComposition: {
        const size_t before = ElementCount(ui->Document);
        ui->CombinePicks();
        return ElementCount(ui->Document) == before + 1;
    }
    case CallOutCoordinateChoice: {
        builder.Clear();
        ui->PickDocumentElement(object, flag, step.CallOutObject.Point);
        const bool picked = builder.Count() == 1;
        if (picked) {
            ui->bCallOut = true;
            ui->SetPartSystemFromPick();
            ui->bCallOut = false;
        }
        builder.Clear();
        return picked;
    }
    default: return false;
    }
}

}  // namespace

void RegisterImageStepRunners()
{
    for (uint16_t op = OpRectSelectPoint; op <= OpRectSelectCentroid; ++op) SetStepRunner(op, RunWindowStep);
    for (uint16_t op = OpObjectPoint; op <= OpObjectEllipse; ++op) SetStepRunner(op, RunWindowStep);
    for (uint16_t op = OpGaugingPoint; op <= OpGaugingEdgePoint; ++op) SetStepRunner(op, RunGaugingStep);
    SetStepRunner(OpAutoSubsetPoint, RunAutoCollectStep);
    for (uint16_t op : {OpAutoPoint, OpAutoLine, OpAutoCircle, OpAutoEllipse, OpAutoArc})
        SetStepRunner(op, RunAutoStep);
    SetStepRunner(OpImageManualPoint, RunGeometryClickStep);
    SetStepRunner(OpImageManualPointSet, RunGeometryClickStep);
    for (uint16_t op : {OpImageManualLine, OpImageManualCircle, OpImageManualEllipse})
        SetStepRunner(op, RunGeometryFitStep);
    SetStepRunner(OpMatchCircle, RunRectangleToolStep);
    SetStepRunner(OpMatchRectangle, RunRectangleToolStep);
    SetStepRunner(OpCallOut, RunCallOutStep);
}
