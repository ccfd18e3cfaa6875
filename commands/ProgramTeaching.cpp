// Teaching a measuring program on the machine: the Inspection page's New
// empties the program, Learn switches recording on and off. While Learn is
// down every measured element becomes a step, so the document and the
// program must agree when it goes down: an empty program starts from an
// empty document, a program with steps from exactly its own elements.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "document/GeometricSet.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

namespace {

// MessageBoxTexts: the document does not hold the program's elements.
constexpr int TextCallOutSequence = 30;

bool Recording(const TAutoInspection& program) { return program.RecordingOn && program.RecordMode == 1; }

}  // namespace

bool TMainForm::RefuseWhileRecording()
{
    if (!Recording(AutoInspection))
        return false;
    Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
    return true;
}

bool TMainForm::RefuseWhileTeachingOrRunning()
{
    if (RefuseWhileRecording())
        return true;
    // Paused at its fundamental the run is still under way: its count and
    // its later steps' references hold only while the document is left as
    // the run made it. The re-picks go their own way, not through here.
    if (!AutoInspection.RunMode)
        return false;
    Application->MessageBox(LearningRefusedText, LearningRefusedCaption, MB_OK);
    return true;
}

void TMainForm::Btn_AINewClick(TObject*)
{
    if (AutoInspection.RecordingOn || AutoInspection.RunMode)
        return;
    AutoInspection.ClearProgram();
}

void TMainForm::Btn_CNCAutoLearnClick(TObject*)
{
    TAutoInspection& program = AutoInspection;
    if (!Btn_CNCAutoLearn->Down()) {
        EndFundamentalDefinition();
        program.RecordingOn = 0;
        program.RecordMode = 0;
        program.InsertMode = 0;
        InsertSbtn->SetDown(false);
        program.RetakeCopies();
        return;
    }
    // The steps of a run replay the tools, whose recorders would add them
    // to the program being run.
    if (program.RunMode) {
        Btn_CNCAutoLearn->SetDown(false);
        return;
    }
    if (program.Steps.empty()) {
        if (!GeometricSet.Elements.empty()) {
            // New asks whether to save first; Cancel leaves the document
            // as it was, and then nothing may be taught on it.
            NewClick(Btn_NewProject);
            if (!GeometricSet.Elements.empty()) {
                Btn_CNCAutoLearn->SetDown(false);
                return;
            }
        }
        // One line per step from the first step on: the list's design-time
        // line would shift every step's line by one.
        program.RebuildStepList();
    } else {
        const int32_t produced = program.CountStepElements(static_cast<int32_t>(program.Steps.size()) - 1, 0);
        if (produced != static_cast<int32_t>(GeometricSet.Elements.size())) {
            Application->MessageBox(VmMessage->MessageBoxTexts[TextCallOutSequence], VmMessage->EditionCaption,
                                    MB_OK);
            Btn_CNCAutoLearn->SetDown(false);
            return;
        }
    }
    program.RecordingOn = 1;
    program.RecordMode = 1;
}

void RegisterProgramTeachingHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Btn_AINewClick", &TMainForm::Btn_AINewClick);
    handlers.Add("Btn_CNCAutoLearnClick", &TMainForm::Btn_CNCAutoLearnClick);
}
