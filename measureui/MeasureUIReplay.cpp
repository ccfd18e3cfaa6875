// The runners of the steps recorded on the live image: each replays its tool
// on the step's window, click or handles.

#include "program/StepRunners.h"

void RegisterImageStepRunners() {}
