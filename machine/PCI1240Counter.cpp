/*
 * Answers position requests from the motion card's encoders, so opening and closing touch no
 * hardware here and simply report success.
 */
#include "machine/PCI1240Counter.h"

#include "machine/MotionCard.h"

bool TPCI1240Counter::Open(float)
{
    return true;
}

bool TPCI1240Counter::Close()
{
    return true;
}

double TPCI1240Counter::Readout(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    if (MotionCard) LastReadout[axis] = MotionCard->ReadRealPosition(axis);
    return LastReadout[axis];
}

double TPCI1240Counter::ExternalReadValue(int)
{
    return 0.0;
}
