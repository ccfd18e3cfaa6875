/*
 * Reads the simulated USB joystick through one fixed handle, which is valid between Rq500Open and
 * Rq500Close.
 */
#include "platform/vendor/Rq500.h"

#include <cstdint>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimUsbJoystick.h"

namespace {

// The adapter's one handle while it is open.
HANDLE const AdapterHandle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x500));
bool adapterOpen = false;

}  // namespace

extern "C" {

HANDLE Rq500Open()
{
    if (!SimMachine::Instance().Find<SimUsbJoystick>())
        return nullptr;
    // Opening again returns the same handle and counts nothing, so a single close ends all use of
    // it.
    adapterOpen = true;
    return AdapterHandle;
}

int Rq500Read(HANDLE handle, int16_t* samples, int, int, int, unsigned count, int, int)
{
    SimUsbJoystick* stick = SimMachine::Instance().Find<SimUsbJoystick>();
    // A null samples pointer is accepted only with a count of 0.
    if (!adapterOpen || handle != AdapterHandle || !stick || (!samples && count))
        return -1;
    std::lock_guard lock(SimMachine::Instance().Mutex());
    // Sample k belongs to axis k % 3, so a count of 4 gives X, Y, Z, X.
    for (unsigned k = 0; k < count; ++k)
        samples[k] = stick->Sample(static_cast<int>(k % 3));
    return 0;
}

int Rq500Close(HANDLE handle)
{
    if (!adapterOpen || handle != AdapterHandle)
        return -1;
    adapterOpen = false;
    return 0;
}

}  // extern "C"
