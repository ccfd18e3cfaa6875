// Run and Stop of the Inspection page: a run starts from an empty document
// in machine coordinates (the operator confirms that the elements on it go,
// unless the settings say to delete them directly) and advances on the live
// timer; Stop ends it, keeping what it measured.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "document/GeometricSet.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

namespace {

constexpr int CaptionDeleteAll = 107;  // MainMenuCaptions: "Delete All"
constexpr int TextCallOutSequence = 30;  // MessageBoxTexts: "Object Call out Sequence error"

}  // namespace

void TMainForm::PositionOnDisplay(double stageX, double stageY, double& x, double& y)
{
    // The crosshair's machine position with the stage there, then the
    // display's own form of it, as UpdatePositionDisplay shows it.
    const TImgPoint saved = Calibrate.StagePosition;
    TImgPoint stage = saved;
    stage.X = stageX;
    stage.Y = stageY;
    Calibrate.SetStagePosition(stage);
    TImgPoint seed = CrosshairOnMachine();
    Calibrate.SetStagePosition(saved);

    x = seed.X;
    y = seed.Y;
    double z = 0.0;
    MachineToDisplay(x, y, z);
}

void TMainForm::Btn_AIRunClick(TObject*)
{
    TAutoInspection& program = AutoInspection;
    // While Learn is down the run's tools would record their own steps:
    // the operator is told, as for every command refused while teaching.
    if (program.RecordingOn) {
        Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
        return;
    }
    if (program.RunMode || program.Steps.empty())
        return;
    // A program headed by a fundamental runs only with its picks behind it.
    if (TAutoInspection::IsFundamentalHeader(program.Steps[0].OpCode) && !program.FundamentalHeadComplete()) {
        Application->MessageBox(VmMessage->MessageBoxTexts[TextCallOutSequence], VmMessage->EditionCaption, MB_OK);
        return;
    }
    if (!GeometricSet.Elements.empty() && !program.DeleteMethod &&
        Application->MessageBox(AnsiString(VmMessage->MainMenuCaptions[CaptionDeleteAll]) + "?",
                                VmMessage->EditionCaption, MB_YESNO) != IDYES)
        return;
    // Every element index the steps recorded names an element of this run.
    GeometricSet.Clear();
    Btn_MachineOriginClick(Btn_MachineOrigin);
    ClearPointBuffers();
    program.CounterCard = CounterCard.get();
    program.StatusBar = StatusBar1;
    program.DisplayedPosition = [this](double stageX, double stageY, double& x, double& y) {
        PositionOnDisplay(stageX, stageY, x, y);
    };
    program.StartRun();
}

void TMainForm::Btn_AIStopClick(TObject*)
{
    AutoInspection.StopRun();
}

void RegisterProgramRunHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Btn_AIRunClick", &TMainForm::Btn_AIRunClick);
    handlers.Add("Btn_AIStopClick", &TMainForm::Btn_AIStopClick);
}
