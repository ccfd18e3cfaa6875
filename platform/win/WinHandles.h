// What a handle of CreateFileA stands for, for the other device calls of the
// layer (the serial calls). Not a Windows call.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class SimKernelDevice;

// The device behind an open handle, or null for a handle that is not open.
std::shared_ptr<SimKernelDevice> WinHandleDevice(HANDLE handle) noexcept;
