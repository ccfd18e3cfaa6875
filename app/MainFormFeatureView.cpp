// The feature view's mouse handlers and the edit, view and display
// commands of the main window: selecting, box selection, zoom, deletion with
// undo, the construction on the selection, clearing the live overlay and
// the display switches of the element drawing.
#include "platform/vcl/HourGlass.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "geometry/Point2D.h"
#include "geometry/SetWhile.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

namespace {

// StatusTexts of the insertion check.
constexpr int TextInsertedObject = 104;  // "Object Call Out order error: Inserted Object"
constexpr int TextNotCreated = 105;      // " Not Created yet!"
constexpr float MoveTolerance = 0.005f;
constexpr int MoveTries = 3;
constexpr double MillimetresPerInch = 25.4;

void RefreshToleranceWindow()
{
    if (ShapeFm)
        ShapeFm->ShowElementTolerance();
}

void ClearTreeSelections(TMainForm& form)
{
    form.ObjectTreeView->SetSelected(nullptr);
    form.ObjectXTreeView->SetSelected(nullptr);
}

}  // namespace

// ---- Feature view mouse ------------------------------------------------------------

void TMainForm::InspectImgMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    const TAutoInspection& program = AutoInspection;
    if (program.RecordingOn && program.RecordMode == 1 && program.InsertMode && Button == mbRight) {
        // An inserted step may only call out elements its earlier steps made.
        const int made = program.CountStepElements(program.CurrentStepIndex, 0);
        if (PickedElementIndex >= made) {
            const AnsiString text = AnsiString(VmMessage->StatusTexts[TextInsertedObject]) +
                                    IntToStr(PickedElementIndex) + VmMessage->StatusTexts[TextNotCreated];
            Application->MessageBox(text, VmMessage->EditionCaption, MB_OK);
            return;
        }
    }
    // A definition waiting for its picks takes no press either: its picks
    // must follow its first step directly.
    if (program.LearningMode || program.RunMode || program.FundamentalMode)
        return;

    if (CallMode && Button == mbRight) {
        // The highlighted element is picked at the pressed point, in the
        // machine millimetres of the image forms.
        TPoint2D at(X, Y, 255);
        at.PixelToWorld(GeometricSet.Grid);
        const double unit = GeometricSet.InchFlag ? MillimetresPerInch : 1.0;
        TImgPoint pick;
        pick.X = at.GetX() * unit;
        pick.Y = at.GetY() * unit;
        PickForRelation(PickedElementIndex, pick, X, Y);
        return;
    }

    if (CNC.Motorised && Button == mbMiddle && MotionCard) {
        // The stage goes to the drawing point clicked, then the click goes
        // on to the document like any other.
        if (!MotionCard->AreAxesIdle())
            return;
        if (CNC.JoystickOpen)
            JoyStick.Disable();
        TPoint2D target(X, Y, 255);
        target.PixelToWorld(GeometricSet.Grid);
        double x = target.GetX();
        double y = target.GetY();
        if (CounterCard && CounterCard->InchDisplay) {
            x *= MillimetresPerInch;
            y *= MillimetresPerInch;
        }
        {
            const TSetWhile busy(ImageBusy);
            const double z = CounterCard ? CounterCard->Readout(2) : 0.0;
            CNC.MoveTo(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), MoveTries,
                       MoveTolerance);
        }
        if (CNC.JoystickOpen)
            JoyStick.Enable();
    }

    const int16_t tool = GeometricSet.ToolKind;
    GeometricSet.HandleImageClick(Button, X, Y);
    if (Button == mbRight)
        TellMissedCoordinatePick(tool);
    CompleteCrossPointAngle();
    RefreshToleranceWindow();
}

void TMainForm::InspectImgMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    GeometricSet.DragSelectBox(Shift, X, Y);
}

void TMainForm::InspectImgMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Its press was ignored; the selection would re-apply a coordinate step
    // in the middle of the run.
    if (AutoInspection.RunMode && !AutoInspection.Paused)
        return;
    // Nor while the fundamental's picks are awaited: the selection would
    // reach the tools and the step list.
    if (AutoInspection.AwaitingFundamentalPicks())
        return;
    const THourGlass busy;
    GeometricSet.EndSelectBox(Button, Shift, X, Y);
    if (Button == mbLeft && GeometricSet.SelectMode != SelectZoomBox)
        SyncProgramListSelection();
}

void TMainForm::SyncProgramListSelection()
{
    const auto& elements = GeometricSet.Elements;
    const int current = GeometricSet.CurrentIndex;
    if (!elements.empty() && current >= 0 && current < static_cast<int>(elements.size())) {
        const int number = elements[static_cast<size_t>(current)]->Number;
        // A number beyond the list names a step of an older program.
        if (number != -1) {
            ListBox1->SetMultiSelect(false);
            if (number >= 0 && number < ListBox1->Items()->Count())
                ListBox1->SetItemIndex(number);
        }
    }
    // The current step and its coordinate system follow the list only while
    // the program holds steps: with none there is nothing to replay, and a
    // replay of "no coordinate step" would drop the operator's part system.
    TAutoInspection& program = AutoInspection;
    if (program.Steps.empty())
        return;
    const int32_t made = program.CountStepElements(static_cast<int32_t>(program.Steps.size()) - 1, 0);
    // Only a document that holds exactly the program's elements is one run
    // of it.
    if (made != static_cast<int32_t>(elements.size()))
        return;
    program.CurrentStepIndex = ListBox1->ItemIndex();
    if (program.FindLatestCoordinateStep() != LastProgramStep) {
        LastProgramStep = program.ReplayLatestCoordinateStep();
        UpdateCoordinateCommandsFromSteps(LastProgramStep);
    }
}

// ---- Edit, view and display commands ------------------------------------------------

void TMainForm::E_UndoClick(TObject*)
{
    if (RefuseWhileTeachingOrRunning())
        return;
    GeometricSet.UndoDelete();
}

void TMainForm::rResourceReturnClick(TObject* Sender) { E_UndoClick(Sender); }

void TMainForm::E_DeletebyCallClick(TObject*)
{
    if (RefuseWhileTeachingOrRunning())
        return;
    if (!GeometricSet.Elements.empty()) {
        if (GeometricSet.SelectMode != SelectMarkBox) {
            // The element shown selected goes: the current one, whose row the
            // trees select and whose values the grid shows. A new element is
            // current without being picked, so the picked index may still
            // name the element the mouse last passed over.
            const int current = GeometricSet.CurrentIndex;
            if (current >= 0 && current < static_cast<int>(GeometricSet.Elements.size()))
                PickedElementIndex = current;
            GeometricSet.DeleteByCall();
            ClearTreeSelections(*this);
        } else {
            GeometricSet.DeleteSelected();
            ClearTreeSelections(*this);
            Btn_DeleteSelect->SetDown(false);
            GeometricSet.SelectMode = SelectNothing;
            GeometricSet.MarksPending = false;
            DeleteSelectActive = false;
        }
    }
    RefreshToleranceWindow();
}

void TMainForm::temp1SBtnClick(TObject*)
{
    if (GeometricSet.MarksPending) {
        GeometricSet.RefreshAndClearMarks();
        GeometricSet.MarksPending = false;
        DeleteSelectActive = false;
    }
}

void TMainForm::E_SelectViewClick(TObject* Sender)
{
    Btn_SelectView->SetDown(true);
    temp1SBtnClick(Sender);
    GeometricSet.SelectMode = SelectZoomBox;
}

void TMainForm::Btn_SelectViewClick(TObject* Sender)
{
    if (Btn_SelectView->Down()) {
        temp1SBtnClick(Sender);
        GeometricSet.SelectMode = SelectZoomBox;
    } else {
        GeometricSet.SelectMode = SelectNothing;
    }
}

void TMainForm::E_FillViewClick(TObject* Sender)
{
    const THourGlass busy;
    temp1SBtnClick(Sender);
    temp1SBtn->SetDown(true);
    GeometricSet.RedrawAll();
}

void TMainForm::Btn_BestFittedWindowClick(TObject* Sender) { E_FillViewClick(Sender); }

void TMainForm::Btn_DeleteSelectClick(TObject* Sender)
{
    if (!Btn_DeleteSelect->Down()) {
        GeometricSet.SelectMode = SelectNothing;
        return;
    }
    if (RefuseWhileTeachingOrRunning()) {
        Btn_DeleteSelect->SetDown(false);
        E_RegtangleSelectDelete->SetChecked(false);
        return;
    }
    const THourGlass busy;
    ClearTreeSelections(*this);
    temp1SBtnClick(Sender);
    GeometricSet.SelectMode = SelectMarkBox;
    GeometricSet.MarksPending = true;
    DeleteSelectActive = true;
}

void TMainForm::E_RegtangleSelectDeleteClick(TObject* Sender)
{
    Btn_DeleteSelect->SetDown(!Btn_DeleteSelect->Down());
    E_RegtangleSelectDelete->SetChecked(Btn_DeleteSelect->Down());
    Btn_DeleteSelectClick(Sender);
}

void TMainForm::CallInputClick(TObject*)
{
    // The current construction takes the element already highlighted.
    const int16_t tool = GeometricSet.ToolKind;
    GeometricSet.HandleImageClick(mbRight, 0, 0);
    TellMissedCoordinatePick(tool);
    CompleteCrossPointAngle();
    RefreshToleranceWindow();
}

void TMainForm::P_ClearImageClick(TObject*)
{
    MeasureUI.ClickedPoints.clear();
    ClearPointBuffers();
    MeasureUI.bShowLensCenter = false;
}

void TMainForm::ClearPointBuffers()
{
    MeasureUI.ClickedPoints.clear();
    MeasureUI.FitCircle = TImgCircle();
    MeasureUI.FitLine = TImgLine();
    MeasureUI.FitEllipse = TImgEllipse();
    MeasureUI.FitArc = TImgArc();
    MeasureUI.MouseDownPoint = TPoint(0, 0);
    MeasureUI.DragPoint = TPoint(0, 0);
}

void TMainForm::Btn_ShowCrossMarkClick(TObject*)
{
    CrossMarks = !CrossMarks;
    Btn_ShowCrossMark->SetDown(CrossMarks);
    G_ShowCrossMark->SetChecked(CrossMarks);
    GeometricSet.RefreshAllElements();
}

void TMainForm::Btn_DisplayDataGroupNumberClick(TObject*)
{
    ShowNumbers = !ShowNumbers;
    Btn_DisplayDataGroupNumber->SetDown(ShowNumbers);
    G_DisplayDataGroupNumber->SetChecked(ShowNumbers);
    GeometricSet.RefreshAllElements();
}

void RegisterInspectionViewHandlers(THandlerRegistry& handlers)
{
    handlers.Add("InspectImgMouseDown", &TMainForm::InspectImgMouseDown);
    handlers.Add("InspectImgMouseMove", &TMainForm::InspectImgMouseMove);
    handlers.Add("InspectImgMouseUp", &TMainForm::InspectImgMouseUp);
    handlers.Add("E_UndoClick", &TMainForm::E_UndoClick);
    handlers.Add("rResourceReturnClick", &TMainForm::rResourceReturnClick);
    handlers.Add("E_DeletebyCallClick", &TMainForm::E_DeletebyCallClick);
    handlers.Add("E_SelectViewClick", &TMainForm::E_SelectViewClick);
    handlers.Add("Btn_SelectViewClick", &TMainForm::Btn_SelectViewClick);
    handlers.Add("E_FillViewClick", &TMainForm::E_FillViewClick);
    handlers.Add("Btn_BestFittedWindowClick", &TMainForm::Btn_BestFittedWindowClick);
    handlers.Add("E_RegtangleSelectDeleteClick", &TMainForm::E_RegtangleSelectDeleteClick);
    handlers.Add("Btn_DeleteSelectClick", &TMainForm::Btn_DeleteSelectClick);
    handlers.Add("temp1SBtnClick", &TMainForm::temp1SBtnClick);
    handlers.Add("CallInputClick", &TMainForm::CallInputClick);
    handlers.Add("P_ClearImageClick", &TMainForm::P_ClearImageClick);
    handlers.Add("Btn_ShowCrossMarkClick", &TMainForm::Btn_ShowCrossMarkClick);
    handlers.Add("G_ShowCrossMarkClick", &TMainForm::Btn_ShowCrossMarkClick);
    handlers.Add("Btn_DisplayDataGroupNumberClick", &TMainForm::Btn_DisplayDataGroupNumberClick);
    handlers.Add("G_DisplayDataGroupNumberClick", &TMainForm::Btn_DisplayDataGroupNumberClick);
}
