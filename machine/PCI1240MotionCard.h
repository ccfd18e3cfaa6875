// The PCI-1240 motion card (motion card type 0), driven through its maker's
// library. Its stops are sudden (stop modes 15), ZeroXYZPositions also
// switches the soft limits of X, Y, Z on, it recovers stalled axes in
// WaitIdle, and ReadRealPosition divides the encoder count by the axis's
// Ratio.
#pragma once

#include "machine/LibraryMotionCard.h"

class TPCI1240MotionCard : public TLibraryMotionCard {
public:
    TPCI1240MotionCard();
};
