// The runners of the coordinate-system steps (ops 52 to 61): the step is
// applied again to the document, and whoever shows the coordinate commands
// is told which step is now in force.

#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"

#include <cstddef>

namespace {

bool RunCoordinateStep(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    // The program's own step takes the angle the application writes, and an
    // op-61 step finds its place among the steps; a coordinate step has no
    // pixels for the run to adjust, so nothing is lost by using it.
    TAutoMethodInspection copy;
    TAutoMethodInspection* target = nullptr;
    if (index >= 0 && static_cast<size_t>(index) < program.Steps.size() &&
        program.Steps[static_cast<size_t>(index)].OpCode == step.OpCode) {
        target = &program.Steps[static_cast<size_t>(index)];
    } else {
        copy = step;
        target = &copy;
    }
    if (!ApplyCoordinateStep(program, *target)) return false;
    if (program.OnCoordinateStepRun) program.OnCoordinateStepRun(index, *target);
    return !program.CoordinateStepFailed;
}

}  // namespace

void RegisterCoordinateStepRunners()
{
    for (uint16_t op = OpMachineOrigin; op <= OpRePan; ++op) SetStepRunner(op, &RunCoordinateStep);
}
