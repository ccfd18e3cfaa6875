#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "machine/CounterCard.h"
#include "machine/TriggerManager.h"
#include "platform/vcl/ExtCtrls.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"

namespace {

// What the machine's foot switch and the program's replay run in the
// measuring object, handed over as the program loads: a foot-switch press
// runs the current tool at the object point, with the foot-switch flag set,
// unless the measuring program is busy, and a replay runs the image-side
// steps.
void RunToolOnPress(TMeasureUI& ui, int x, int y) { ui.ExecuteCurrentTool(x, y, TShiftState(), mbLeft); }
bool ProgramBusy(const TMeasureUI& ui)
{
    return ui.AutoInspection && (ui.AutoInspection->RunMode || ui.AutoInspection->FundamentalMode);
}
TPoint ObjectPoint(const TMeasureUI& ui) { return ui.Measure.GetObjectPoint(); }
bool& FootSwitchFlag(TMeasureUI& ui) { return ui.bFootSwitchClick; }

[[maybe_unused]] const bool HandedOver = [] {
    TTrigger::ToolRun = &RunToolOnPress;
    TTrigger::ProgramBusy = &ProgramBusy;
    TTrigger::ObjectPoint = &ObjectPoint;
    TTrigger::FootSwitchFlag = &FootSwitchFlag;
    SetImageStepRunnerFamily(&RegisterImageStepRunners);
    return true;
}();

}  // namespace

TMeasureUI::TMeasureUI() = default;

// Every pointer here is borrowed from the main window; nothing is freed.
TMeasureUI::~TMeasureUI() = default;

void TMeasureUI::SetRawImage(TImage* image)
{
    RawImage = image;
    RectTool.View = image;
    if (image) {
        RectTool.LimitX = image->Width();
        RectTool.LimitY = image->Height();
    }
}

void TMeasureUI::SetImageBuffers(QevImageC24* colour, QevImageBW8* gray)
{
    ColorFrame = colour;
    GrayFrame = gray;
}

void TMeasureUI::SetCalibration(TCalibrate* calibrate, TScreen* cursor)
{
    Calibrate = calibrate;
    Measure.Calibrate = calibrate;
    for (MLMeasureTool* tool : Measure.GaugingTools())
        tool->Init(ColorFrame, RawImage, calibrate, cursor);
}

void TMeasureUI::SetDocument(TGeometricSet* document) { Document = document; }

void TMeasureUI::SetAutoInspection(TAutoInspection* program) { AutoInspection = program; }

void TMeasureUI::SetCNC(TCNC* cnc) { CNC = cnc; }

TImgPoint TMeasureUI::ReadStagePosition()
{
    TImgPoint stage;
    // The card's readings in single precision, as the card computes them.
    if (CounterCard)
        CounterCard->ReadStagePosition(stage, true);
    if (Calibrate)
        Calibrate->SetStagePosition(stage);
    return stage;
}

void TMeasureUI::AddElementToDocument(const TImageElement& element)
{
    if (!Document)
        return;
    const size_t before = Document->Elements.size();
    Document->AddImageElement(&element);
    ListNewElement(before);
}

int32_t TMeasureUI::ListNewElement(size_t before)
{
    if (!Document || Document->Elements.size() <= before)
        return -1;
    // Inserted into a taught program the element stands where the commit
    // put it, and every listed element from there on one place further.
    int32_t newest = Document->NewestIndex;
    if (newest < 0 || static_cast<size_t>(newest) > before)
        newest = static_cast<int32_t>(before);
    for (uint32_t& index : ElementIndices)
        if (index >= static_cast<uint32_t>(newest))
            ++index;
    ElementIndices.push_back(static_cast<uint32_t>(newest));
    return newest;
}
