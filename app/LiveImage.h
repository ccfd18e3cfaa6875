// Values of the live image loop that live for the whole run and belong to
// no object.
#pragma once

#include "geometry/ImageElement.h"

// Start-up step of the tick handler: 0, 1, 2, 3 on the first three ticks,
// 4 from the fourth on.
extern int LiveStartStep;
// The start-up steps are still counted.
extern bool LiveStartCounting;
// The stage position seen by the previous frame processing.
extern TImgPoint LastStagePosition;

// Millimetres to inches, as the display converts.
inline constexpr double LiveInchPerMillimetre = 0.0393700787401574;
