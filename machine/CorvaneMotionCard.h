// The Vandrel motion card (motion card type 1), driven through the Vandrel
// library. Its stops decelerate (stop modes 0), so an axis stays busy while
// it brakes; it takes line moves of X-Y (mask 3) and X-Y-Z (mask 7) only;
// ReadRealPosition takes 1000 encoder counts per millimetre whatever the
// Ratio.
#pragma once

#include "machine/LibraryMotionCard.h"

class TCorvaneMotionCard : public TLibraryMotionCard {
public:
    TCorvaneMotionCard();
};
