// The runners of the coordinate-system steps (ops 52 to 61).

#include "program/StepRunners.h"

void RegisterCoordinateStepRunners() {}
