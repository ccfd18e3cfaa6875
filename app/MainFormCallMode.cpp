// The call mode: while Btn_bCall is down (the Image menu's switch toggles
// it) a right press on the feature view or the live image picks a document
// element into the relation builder instead of reaching the tools; two
// picks are related into a new element. While exactly one element is
// picked, the radio group offers to clear the pick ("Clear"), to set up the
// part coordinate system from it ("Select Coordinate") or to cancel. The
// group is hidden again after every click. While the program is taught each
// pick and each relation is recorded as a call-out step.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "construct/CombineImageElement.h"
#include "document/GeometricSet.h"
#include "program/MeasuringProgram.h"

namespace {

bool Recording(const TAutoInspection& program) { return program.RecordingOn && program.RecordMode == 1; }

// The newest call-out step that names an object picked into the builder
// (CallOutAutoObject), of that object when object is not negative, leaves
// the program with its line.
void RemoveLastPickStep(TAutoInspection& program, int32_t object = -1)
{
    for (auto step = program.Steps.rbegin(); step != program.Steps.rend(); ++step) {
        if (step->OpCode == OpCallOut && step->CallOutKind == CallOutAutoObject &&
            (object < 0 || step->CallOutObject.ObjectIndex == object)) {
            program.Steps.erase(std::next(step).base());
            program.RebuildStepList();
            return;
        }
    }
}

}  // namespace

void TMainForm::ClearRelationPicks()
{
    // A pick held while teaching would otherwise be replayed as the first
    // of the next pair.
    if (CombineImageElement.Count() == 1 && Recording(AutoInspection))
        RemoveLastPickStep(AutoInspection, CombineImageElement.PickedElements.front().ElementIndex);
    CombineImageElement.Clear();
    RadioGroupCall->SetItemIndex(-1);
    RadioGroupCall->SetVisible(false);
}

void TMainForm::Btn_bCallClick(TObject*)
{
    CallMode = Btn_bCall->Down();
    ApplyCallSwitchCaption();
    ClearRelationPicks();
}

void TMainForm::P_CallSwitchClick(TObject* Sender)
{
    Btn_bCall->SetDown(!Btn_bCall->Down());
    Btn_bCallClick(Sender);
}

void TMainForm::PickForRelation(int32_t index, const TImgPoint& pick, int x, int y)
{
    TCombineImageElement& builder = CombineImageElement;
    TAutoInspection& program = AutoInspection;
    const int32_t held = builder.Count();
    MeasureUI.PickDocumentElement(index, MeasureUI.bCallOut, pick);
    if (builder.Count() > held && Recording(program)) {
        TAutoMethodInspection step;
        step.OpCode = OpCallOut;
        step.CallOutKind = CallOutAutoObject;
        step.CallOutObject.ObjectIndex = index;
        step.CallOutObject.Point = pick;
        step.CallOutObject.Flag = MeasureUI.bCallOut ? 1 : 0;
        program.RecordStep(&step);
    }
    if (builder.Count() >= 2) {
        const int32_t first = builder.PickedElements[0].ElementIndex;
        const int32_t second = builder.PickedElements[1].ElementIndex;
        const size_t before = GeometricSet.Elements.size();
        MeasureUI.CombinePicks();
        if (Recording(program)) {
            if (GeometricSet.Elements.size() > before) {
                // The relation of the two picks, with a copy of its element.
                TAutoMethodInspection step;
                step.OpCode = OpCallOut;
                step.CallOutKind = CallOutComposition;
                step.ReferencedPoints.push_back({first, -1});
                step.ReferencedPoints.push_back({second, -1});
                step.ClickX = x;
                step.ClickY = y;
                program.RecordStep(&step);
            } else {
                // Nothing related: the pair leaves no step.
                RemoveLastPickStep(program, second);
                RemoveLastPickStep(program, first);
            }
        }
    }
    if (builder.Count() != 1)
        RadioGroupCall->SetItemIndex(-1);
    RadioGroupCall->SetVisible(builder.Count() == 1);
}

void TMainForm::RadioGroupCallClick(TObject*)
{
    if (RefuseWhileDefiningFundamental())
        return;
    if (CombineImageElement.Count() == 1) {
        switch (RadioGroupCall->ItemIndex()) {
        case 0:
            CombineImageElement.Clear();
            if (Recording(AutoInspection)) RemoveLastPickStep(AutoInspection);
            break;
        case 1: {
            // The stage position where the system is set, as the counter
            // card reports it in single precision.
            TImgPoint stage;
            if (CounterCard)
                CounterCard->ReadStagePosition(stage, true);
            const int32_t picked = CombineImageElement.PickedElements.front().ElementIndex;
            const TImgPoint pickPoint = CombineImageElement.PickedElements.front().PickPoint;
            MeasureUI.bCallOut = true;
            MeasureUI.SetPartSystemFromPick();
            MeasureUI.bCallOut = false;
            CombineImageElement.Clear();
            if (Recording(AutoInspection)) {
                // The object the system was set from, with the stage
                // position, lamps and zoom of this moment.
                TAutoMethodInspection step = MeasureUI.ImageStep(OpCallOut, stage);
                step.CallOutKind = CallOutCoordinateChoice;
                step.CallOutObject.ObjectIndex = picked;
                step.CallOutObject.Point = pickPoint;
                AutoInspection.RecordStep(&step);
            }
            break;
        }
        default:
            break;
        }
    }
    RadioGroupCall->SetItemIndex(-1);
    RadioGroupCall->SetVisible(false);
}

void RegisterCallModeHandlers(THandlerRegistry& handlers)
{
    handlers.Add("RadioGroupCallClick", &TMainForm::RadioGroupCallClick);
    handlers.Add("Btn_bCallClick", &TMainForm::Btn_bCallClick);
    handlers.Add("P_CallSwitchClick", &TMainForm::P_CallSwitchClick);
}
