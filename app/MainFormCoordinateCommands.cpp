// The part coordinate-system commands of the main window: back to the
// machine origin, and the commands that prepare the document for one
// construction of a part system (translate, rotate, the feature-based ones
// with their offsets from the coordinate setup dialog, re-pan). Each sets
// the document's tool code; the picks on the feature view then build the
// system.
#include "app/CoorSetupFm.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "geometry/Local.h"
#include "geometry/ViewSettings.h"
#include "imaging/MLMeasureTool.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <memory>

namespace {

// StatusTexts of the commands.
constexpr int TextMachineOrigin = 34;
constexpr int TextTranslate = 35;
constexpr int TextRotate = 36;
constexpr int TextPointLineTransform1 = 37;
constexpr int TextPointLineTransform2 = 38;
constexpr int TextTwoPointsMidpoint = 39;
constexpr int TextTwoLinesIntersection = 40;
constexpr int Text2PointsFormX = 63;
constexpr int Text2PointsFormY = 64;
// Pure red, since a TColor keeps red in its lowest byte.
constexpr TColor OriginPen = 255;

void ShowStatus(TMainForm& form, int text)
{
    // A status bar shows its simple text in simple-panel mode alone, so the mode is set each time.
    // The text number is used as an index without a check; callers with a "no text" value must
    // sort it out beforehand.
    form.StatusBar1->SetSimplePanel(true);
    form.StatusBar1->SetSimpleText(VmMessage->StatusTexts[text]);
}

}  // namespace

void TMainForm::EnableCoordinateCommands(bool enabled)
{
    // Each construction command is listed twice, as the pop-up's item and as the menu's, so that
    // both change together. The machine-origin command is left out and stays available as the way
    // back.
    for (TMenuItem* item : {Btn_TranslateCoordinate, T_TranslateCoordinate, Btn_RotateCoordinate, T_RotateCoordinate,
                            Btn_PointLineTransform1, T_PointLineTransform1, Btn_PointLineTransform2,
                            T_PointLineTransform2, Btn_TwoPointsMidpoint, T_TwoPointsMidpoint,
                            Btn_TwoLinesIntersection, T_TwoLinesIntersection, Btn_2PointsFormX, T_2PointsFormX,
                            Btn_2PointsFormY, T_2PointsFormY})
        item->SetEnabled(enabled);
    // Re-pan is the counterpart: it is open just while the construction commands are closed, that
    // is, once one of them has been started.
    Btn_RePan->SetEnabled(!enabled);
    T_RePan->SetEnabled(!enabled);
}

void TMainForm::TellMissedCoordinatePick(int16_t tool)
{
    // The tool code is passed in and not read from ToolKind, because the miss may already have
    // ended the command and changed ToolKind.
    if (!GeometricSet.CoordinatePickMissed)
        return;
    // Cleared before the tool is looked up, so one miss is told once, and a miss under a tool
    // outside the table leaves nothing behind for a later call.
    GeometricSet.CoordinatePickMissed = false;
    const struct {
        int16_t Code;
        int Text;
    } commands[] = {
        {ToolTranslateCode, TextTranslate},
        {ToolRotateCode, TextRotate},
        {ToolPointLineTransform1Code, TextPointLineTransform1},
        {ToolTwoPointsMidpointCode, TextTwoPointsMidpoint},
        {ToolPointLineTransform2Code, TextPointLineTransform2},
        {ToolTwoLinesIntersectionCode, TextTwoLinesIntersection},
        {Tool2PointsFormXCode, Text2PointsFormX},
        {Tool2PointsFormYCode, Text2PointsFormY},
        {ToolRePanCode, -1},
    };
    for (const auto& c : commands) {
        if (c.Code != tool)
            continue;
        Beep(MLMissedBeepHz, MLBeepMs);
        // Re-pan carries -1: it beeps but has no prompt to repeat, and -1 must not reach
        // StatusTexts as an index.
        if (c.Text >= 0)
            ShowStatus(*this, c.Text);
        // A miss that ended the command leaves no part system being built:
        // the commands are open again, as at the machine origin.
        if (GeometricSet.ToolKind == ToolNoneAfterSystem)
            EnableCoordinateCommands(true);
        return;
    }
}

void TMainForm::PrepareLocalOrigin()
{
    // The part origin starts on the pixel of the grid's present origin. Its world position is then
    // worked out from that pixel, so the new origin must be in place before PixelToWorld runs.
    TGrid& grid = GeometricSet.Grid;
    const TPoint pixel = grid.GetOriginPixel();
    grid.PartOrigin = TLocalOrigin(pixel.x, pixel.y, OriginPen);
    grid.PartOrigin.PixelToWorld(grid);
}

void TMainForm::Btn_MachineOriginClick(TObject* Sender)
{
    // A true result means the command is refused; nothing has been changed at this point.
    if (RefuseWhileDefiningFundamental())
        return;
    ShowStatus(*this, TextMachineOrigin);
    EnableCoordinateCommands(true);
    GeometricSet.ToolKind = ToolNoneAfterSystem;
    GeometricSet.ResetToMachineSystem();
    // While teaching, going back to the machine system is a step of its own.
    if (AutoInspection.RecordingOn && AutoInspection.RecordMode == 1) {
        // The shared pending step is filled, recorded and then emptied, so that the next step does
        // not inherit this operation code.
        GeometricSet.PendingStep.OpCode = OpMachineOrigin;
        AutoInspection.RecordStep(&GeometricSet.PendingStep);
        GeometricSet.PendingStep.Reset();
    }
    // Points picked for an unfinished construction belong to the system just left; both counters
    // go back with them, and the views are redrawn afterwards from the reset state.
    GeometricSet.PickedPoints.clear();
    PickCount = 0;
    CoordPickCount = 0;
    GeometricSet.ShowCurrentElement();
    GeometricSet.RedrawAll();
    GeometricSet.RefreshAllElements();
    // Setting Down on a speed button does not raise its click event, so the handler is called as
    // well.
    temp1SBtn->SetDown(true);
    temp1SBtnClick(Sender);
}

void TMainForm::Btn_TranslateCoordinateClick(TObject*)
{
    ShowStatus(*this, TextTranslate);
    EnableCoordinateCommands(false);
    TGrid& grid = GeometricSet.Grid;
    // The test must come before the flag is set below. On a second translate in a row the flag is
    // already true and the existing part origin is kept.
    if (!grid.Translated)
        PrepareLocalOrigin();
    GeometricSet.ToolKind = ToolTranslateCode;
    grid.Translated = true;
    grid.Rotated = false;
    grid.TranslatedAndRotated = false;
    GeometricSet.PickedPoints.clear();
    PickCount = 0;
}

void TMainForm::Btn_RotateCoordinateClick(TObject*)
{
    ShowStatus(*this, TextRotate);
    EnableCoordinateCommands(false);
    TGrid& grid = GeometricSet.Grid;
    // With a part system present its origin first becomes the grid's origin; without one the
    // grid's origin stays where it is. The test has to precede the clearing of
    // TranslatedAndRotated. Translated is left alone, so translate followed by rotate ends with
    // Translated and Rotated both true.
    if (grid.Translated || grid.TranslatedAndRotated)
        grid.SetOriginPixel(grid.PartOrigin.GetPixelX(), grid.PartOrigin.GetPixelY());
    GeometricSet.ToolKind = ToolRotateCode;
    grid.Rotated = true;
    grid.TranslatedAndRotated = false;
    GeometricSet.PickedPoints.clear();
    PickCount = 0;
}

void TMainForm::StartFeatureCoordinate(int16_t code, int statusText, bool askOffsets)
{
    TGrid& grid = GeometricSet.Grid;
    // The dialog comes before every other step, so a cancelled one leaves the status text, the
    // commands, the tool and the flags as they were. It is passed over when the offsets are fixed
    // or when the caller wants them as they stand.
    if (askOffsets && !CoordinateSetupFixed) {
        const auto dialog = std::make_unique<TCoorSetupFm>(nullptr);
        dialog->Execute(Language, &grid);
        if (!dialog->Accepted)
            return;
    }
    ShowStatus(*this, statusText);
    EnableCoordinateCommands(false);
    // As in the translate command, the flag is tested before it is set: a repeated feature command
    // goes on with the part origin it finds.
    if (!grid.TranslatedAndRotated)
        PrepareLocalOrigin();
    GeometricSet.ToolKind = code;
    grid.Translated = false;
    grid.Rotated = false;
    grid.TranslatedAndRotated = true;
    GeometricSet.PickedPoints.clear();
    PickCount = 0;
    // The tools of these codes count their picks here; a count left by an
    // earlier, unfinished tool would take the first press for a later pick.
    CoordPickCount = 0;
}

void TMainForm::Btn_PointLineTransform1Click(TObject*)
{
    StartFeatureCoordinate(ToolPointLineTransform1Code, TextPointLineTransform1, true);
}

void TMainForm::Btn_PointLineTransform2Click(TObject*)
{
    StartFeatureCoordinate(ToolPointLineTransform2Code, TextPointLineTransform2, true);
}

void TMainForm::Btn_TwoPointsMidpointClick(TObject*)
{
    StartFeatureCoordinate(ToolTwoPointsMidpointCode, TextTwoPointsMidpoint, true);
}

void TMainForm::Btn_TwoLinesIntersectionClick(TObject*)
{
    StartFeatureCoordinate(ToolTwoLinesIntersectionCode, TextTwoLinesIntersection, true);
}

void TMainForm::Btn_2PointsFormXClick(TObject*) { StartFeatureCoordinate(Tool2PointsFormXCode, Text2PointsFormX, true); }

void TMainForm::Btn_2PointsFormYClick(TObject*) { StartFeatureCoordinate(Tool2PointsFormYCode, Text2PointsFormY, true); }

// Just the tool changes; the flags, picks and part origin stay, because re-pan works on the system
// already begun.
void TMainForm::Btn_RePanClick(TObject*) { GeometricSet.ToolKind = ToolRePanCode; }

void TMainForm::T_RePanClick(TObject*) { GeometricSet.ToolKind = ToolRePanCode; }

void TMainForm::Btn_CoorSetupClick(TObject*)
{
    TGrid& grid = GeometricSet.Grid;
    const auto dialog = std::make_unique<TCoorSetupFm>(nullptr);
    dialog->cbDefault->SetChecked(CoordinateSetupFixed);
    // Fixed offsets are put back into the grid first, so the dialog opens with them and not with
    // values the grid has taken on since.
    if (CoordinateSetupFixed) {
        grid.OffsetX = CoordinateSetupX;
        grid.OffsetY = CoordinateSetupY;
    }
    dialog->Execute(Language, &grid);
    // The box decides what the feature commands do next: checked, they use the stored offsets
    // without asking; unchecked, each asks again.
    CoordinateSetupFixed = dialog->cbDefault->Checked();
    if (CoordinateSetupFixed) {
        // The offsets are stored with float precision, about seven significant digits. The angle
        // comes from the dialog and not from the grid.
        CoordinateSetupX = static_cast<float>(grid.OffsetX);
        CoordinateSetupY = static_cast<float>(grid.OffsetY);
        CoordinateSetupAngle = dialog->AngleDegrees;
    }
}

void TMainForm::T_CoorSetupClick(TObject* Sender) { Btn_CoorSetupClick(Sender); }

void RegisterCoordinateHandlers(THandlerRegistry& handlers)
{
    using F = TMainForm;
    using N = THandlerRegistry::Notify;
    // The menu items run the pop-up's commands.
    const struct {
        // The bare middle of the handler's name: "RotateCoordinate" is registered as
        // "Btn_RotateCoordinateClick" and "T_RotateCoordinateClick", both running the same method.
        const char* Name;
        void (TMainForm::*Command)(TObject*);
    } commands[] = {
        {"MachineOrigin", &F::Btn_MachineOriginClick},
        {"TranslateCoordinate", &F::Btn_TranslateCoordinateClick},
        {"RotateCoordinate", &F::Btn_RotateCoordinateClick},
        {"PointLineTransform1", &F::Btn_PointLineTransform1Click},
        {"PointLineTransform2", &F::Btn_PointLineTransform2Click},
        {"TwoPointsMidpoint", &F::Btn_TwoPointsMidpointClick},
        {"TwoLinesIntersection", &F::Btn_TwoLinesIntersectionClick},
        {"2PointsFormX", &F::Btn_2PointsFormXClick},
        {"2PointsFormY", &F::Btn_2PointsFormYClick},
    };
    for (const auto& c : commands) {
        handlers.Add(std::string("Btn_") + c.Name + "Click", c.Command);
        handlers.Add(std::string("T_") + c.Name + "Click", c.Command);
    }
    // Re-pan and the setup have separate methods for the pop-up and the menu, so they are
    // registered one by one.
    handlers.Add("Btn_RePanClick", &F::Btn_RePanClick);
    handlers.Add("T_RePanClick", &F::T_RePanClick);
    handlers.Add("Btn_CoorSetupClick", &F::Btn_CoorSetupClick);
    handlers.Add("T_CoorSetupClick", &F::T_CoorSetupClick);

    // The hidden tool bar's buttons: the same commands; the feature-based
    // ones keep the offsets as they stand, without the dialog.
    handlers.Add("Btn_MachineOrigin1Click", &F::Btn_MachineOriginClick);
    handlers.Add("Btn_TranslateCoordinate1Click", &F::Btn_TranslateCoordinateClick);
    handlers.Add("Btn_RotateCoordinate1Click", &F::Btn_RotateCoordinateClick);
    // This button's name differs from its command: it runs re-pan.
    handlers.Add("Btn_PanAfterRotate1Click", &F::Btn_RePanClick);
    const struct {
        // Here the full handler name is given, as these names are registered once and without a
        // prefix.
        const char* Name;
        int16_t Code;
        int Text;
    } features[] = {
        {"Btn_PointLineTransform11Click", ToolPointLineTransform1Code, TextPointLineTransform1},
        {"Btn_PointLineTransform21Click", ToolPointLineTransform2Code, TextPointLineTransform2},
        {"Btn_TwoPointsMidpoint1Click", ToolTwoPointsMidpointCode, TextTwoPointsMidpoint},
        {"Btn_TwoLinesIntersection1Click", ToolTwoLinesIntersectionCode, TextTwoLinesIntersection},
        {"Btn_2PointsFormX1Click", Tool2PointsFormXCode, Text2PointsFormX},
        {"Btn_2PointsFormY1Click", Tool2PointsFormYCode, Text2PointsFormY},
    };
    for (const auto& f : features)
        handlers.Add(f.Name, N([code = f.Code, text = f.Text](TMainForm& form, TObject*) {
                         // The lambda holds copies of the code and the text number, because the
                         // table is local and gone when the button is pressed. The false keeps the
                         // offset dialog from opening.
                         form.StartFeatureCoordinate(code, text, false);
                     }));
}
