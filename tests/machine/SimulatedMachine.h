// Every counter test starts from a machine at power-up: the simulated stage
// at its start position with fresh devices, and no zero offsets left in the
// USB counter library from an earlier test (the library keeps them for the
// process, as it does on a real machine).
#pragma once

#include "drivers/korrin/Korrin.h"
#include "platform/sim/SimMachine.h"

inline SimMachine& MachineAtPowerUp()
{
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    // The counters read 0 at power-up, so zeroing here clears the offsets.
    if (zelOpenSession_SCALE() != 0) {
        zel_X_Zero();
        zel_Y_Zero();
        zel_Z_Zero();
        zelCloseSession_SCALE();
    }
    return machine;
}
