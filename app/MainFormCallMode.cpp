// The call mode's radio group: while exactly one element is picked into the
// relation builder, the operator clears the pick ("Clear"), sets up the part
// coordinate system from it ("Select Coordinate") or cancels. The group is
// hidden again after every click.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "construct/CombineImageElement.h"
#include "program/MeasuringProgram.h"

namespace {

bool Recording(const TAutoInspection& program) { return program.RecordingOn && program.RecordMode == 1; }

// The newest call-out step that names an object picked into the builder
// (CallOutAutoObject) leaves the program with its line.
void RemoveLastPickStep(TAutoInspection& program)
{
    for (auto step = program.Steps.rbegin(); step != program.Steps.rend(); ++step) {
        if (step->OpCode == OpCallOut && step->CallOutKind == CallOutAutoObject) {
            program.Steps.erase(std::next(step).base());
            program.RebuildStepList();
            return;
        }
    }
}

}  // namespace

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
}
