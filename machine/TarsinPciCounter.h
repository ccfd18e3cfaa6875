// The PCI counter card (counter card type 1): four axis counters X, Y, Z and
// U, of which the program reads X, Y and Z, and two separate external inputs
// that latch the counts (input 1 is the foot switch). Reached through the
// Tessal library, which keeps one session for the process and turns counts
// into lengths with the display resolution and the multiplier handed to it
// here.
#pragma once

#include "machine/LibraryCounterCard.h"

class TTarsinPciCounter : public TLibraryCounterCard {
public:
    TTarsinPciCounter();
};
