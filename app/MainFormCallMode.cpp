// The call mode's radio group: while exactly one element is picked into the
// relation builder, the operator clears the pick ("Clear"), sets up the part
// coordinate system from it ("Select Coordinate") or cancels. The group is
// hidden again after every click.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"

void TMainForm::RadioGroupCallClick(TObject*)
{
    if (CombineImageElement.Count() == 1) {
        switch (RadioGroupCall->ItemIndex()) {
        case 0:
            CombineImageElement.Clear();
            break;
        case 1: {
            // The stage position where the system is set, as the counter
            // card reports it in single precision.
            TImgPoint stage;
            if (CounterCard) {
                stage.X = static_cast<float>(CounterCard->Readout(0));
                stage.Y = static_cast<float>(CounterCard->Readout(1));
                stage.Z = static_cast<float>(CounterCard->Readout(2));
            }
            MeasureUI.bCallOut = true;
            MeasureUI.SetPartSystemFromPick();
            MeasureUI.bCallOut = false;
            CombineImageElement.Clear();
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
