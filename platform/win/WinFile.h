// Opening devices by path, sending them I/O control requests and closing
// handles. Devices are those of the simulated machine (platform/sim): a path
// such as "\\.\ezusb-0" or a device-interface path from the SetupAPI stand-in
// reaches the simulated device registered under it. Requests are answered
// synchronously, with the buffered method: the input is taken before the
// output is written, so one buffer may serve as both.
//
// Failures set the thread's last error (GetLastError):
//   ERROR_FILE_NOT_FOUND        no device is plugged in under the path
//   ERROR_SHARING_VIOLATION     an open handle's share mode excludes this open,
//                               or this open's share mode excludes an open handle
//   ERROR_INVALID_PARAMETER     unsupported creation disposition or a missing
//                               byte count
//   ERROR_INVALID_HANDLE        not a handle from CreateFileA, or already closed
//   ERROR_DEVICE_NOT_CONNECTED  the device was unplugged after the open
//   anything the device answers (ERROR_GEN_FAILURE for a device told to fail)
// Like the system calls they stand for, they never throw.
#pragma once

#include "platform/win/WinTypes.h"

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPOVERLAPPED = OVERLAPPED*;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Only OPEN_EXISTING is supported; attributes, security and template are
// accepted and ignored. Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) noexcept;

// Fails with the handle kept open when the device refuses the close (see
// SimKernelDevice::SetRefusingClose).
BOOL CloseHandle(HANDLE handle) noexcept;

// Synchronous only: overlapped must be null and bytesReturned must be given.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) noexcept;

class SimKernelDevice;
// How many handles are open on a simulated device (opened and not yet
// closed), for tests that check that a library closes what it opens.
int OpenHandleCount(const SimKernelDevice& device) noexcept;
