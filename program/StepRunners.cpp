// The table of step runners, indexed by op code.

#include "program/StepRunners.h"

#include "program/StepCodes.h"

#include <array>
#include <cstddef>

namespace {

constexpr size_t TableSize = OpMatchRectangle + 1;  // every op code a step can have

std::array<TStepRunner, TableSize>& Table()
{
    static std::array<TStepRunner, TableSize> table{};
    return table;
}

// The image-side family's filler; null while none has been handed over.
using TFamilyFill = void (*)();
constinit TFamilyFill ImageFamily = nullptr;
constinit bool Filled = false;

void FillOnce()
{
    // Set before the families run: their rows go through SetStepRunner.
    // Runs happen on the main thread only.
    if (Filled)
        return;
    Filled = true;
    if (ImageFamily)
        ImageFamily();
    RegisterDocumentStepRunners();
    RegisterCoordinateStepRunners();
}

}  // namespace

void SetStepRunner(uint16_t op, TStepRunner runner)
{
    // The families fill the table first, so a row set later (a test's) stays.
    FillOnce();
    if (op < TableSize)
        Table()[op] = runner;
}

TStepRunner FindStepRunner(uint16_t op)
{
    FillOnce();
    return op < TableSize ? Table()[op] : nullptr;
}

void SetImageStepRunnerFamily(void (*fill)())
{
    if (ImageFamily == fill)
        return;
    ImageFamily = fill;
    if (Filled && fill)
        fill();
}
