// The USB joystick adapter's library, rq500, as the program calls it: three
// functions that the library exports by ordinal only; the names here are
// ours. Here the library reads the USB joystick of the simulated machine
// (platform/sim/SimUsbJoystick.h).
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

extern "C" {
// Ordinal 4: opens the adapter. Returns its handle, or null when no adapter
// is plugged in.
HANDLE Rq500Open();
// Ordinal 9: fills samples with count signed 16-bit samples, interleaved X,
// Y, Z, X, Y, Z ... The program passes 0, 3, 160 before the count and 0, 0
// after it (the first adapter, three channels, its sampling divider); they
// are accepted and not looked at. Returns 0, or -1 for a handle that is not
// open (nothing is written then).
int Rq500Read(HANDLE handle, int16_t* samples, int device, int channels, int divider, unsigned count, int reserved1,
              int reserved2);
// Ordinal 2: closes the adapter. Returns 0, or -1 for a handle that is not open.
int Rq500Close(HANDLE handle);
}
