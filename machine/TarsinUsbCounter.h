// The USB scale counter (counter card type 0): a box that counts the pulses
// of the three scales X, Y, Z and latches all three counts on its one
// external (foot-switch) input. Reached through the Korrin library, which
// keeps one session for the process and turns counts into lengths with the
// display resolution and the multiplier handed to it here.
//
// Inputs 0 and 1 of the card are the same physical input of the box: the
// box's pin byte reads 0 while the input is active.
#pragma once

#include "machine/LibraryCounterCard.h"

class TTarsinUsbCounter : public TLibraryCounterCard {
public:
    TTarsinUsbCounter();
};
