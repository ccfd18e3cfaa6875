// How each kind of step runs when a taught program is replayed: one runner
// per op code. The families of tools fill the table once (image-side tools
// in the measuring object, document tools and manual input in the document,
// coordinate-system steps here in the program); an op code without a runner
// makes the run fail at that step.
#pragma once

#include <cstdint>

class TAutoInspection;
class TAutoMethodInspection;

// Runs one step. For a step recorded on the image, its pixels (PixelRect,
// ClickX, ClickY) have already been taken to where they lie at the present
// stage position and the frame of this tick is in the measuring object.
// Elements the step makes go into the program's document; the run checks
// how many were added. False: the step failed.
using TStepRunner = bool (*)(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step);

// The runner of an op code; a null runner removes it.
void SetStepRunner(uint16_t op, TStepRunner runner);
// nullptr when the op code has no runner in this build. Fills the table on
// first use.
TStepRunner FindStepRunner(uint16_t op);

// Each family's rows.
void RegisterImageStepRunners();       // measureui: ops 1-6, 10-16, 21-24, 26-31, 62-65, 67, 1021-1023
void RegisterDocumentStepRunners();    // document: ops 33, 34, 36-51, 1015, 1018-1020
void RegisterCoordinateStepRunners();  // program: ops 52-61

// The image-side family lives with the measuring object, whose folder hands
// its filler over as the program loads; the table runs it with the other
// families on first use (at once, when the table is already filled).
void SetImageStepRunnerFamily(void (*fill)());
