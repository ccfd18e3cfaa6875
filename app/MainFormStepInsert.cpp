// Inserting steps into a taught program: while Insert is down, a new step
// and the element it makes go after the current step (the step of the
// element last selected), not at the end. And what the main window does
// when a run applies a coordinate-system step.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "program/MeasuringProgram.h"

void TMainForm::InsertSbtnClick(TObject*)
{
    TAutoInspection& program = AutoInspection;
    const bool recording = program.RecordingOn && program.RecordMode == 1;
    // Only a program being taught that already has steps has a place to
    // insert into.
    if (InsertSbtn->Down() && recording && !program.Steps.empty()) {
        program.InsertMode = 1;
        return;
    }
    InsertSbtn->SetDown(false);
    program.InsertMode = 0;
}

void TMainForm::CoordinateStepRun(int32_t index, const TAutoMethodInspection& step)
{
    // A step that could not build its system left machine coordinates.
    if (AutoInspection.CoordinateStepFailed)
        EnableCoordinateCommands(true);
    else
        ApplyCoordinateStep(step);
    LastProgramStep = index;
}

void RegisterProgramInsertHandlers(THandlerRegistry& handlers)
{
    handlers.Add("InsertSbtnClick", &TMainForm::InsertSbtnClick);
}
