// Device-interface enumeration of the SetupAPI, over the simulated machine:
// a class enumeration lists the plugged members of a device-interface class
// in plug order (SimMachine::InterfacePaths), as a snapshot taken when the
// set is made; the detail of a member is its device path, which CreateFileA
// opens.
//
// The records are laid out as on 32-bit Windows, the layout whose sizes the
// callers set: SP_DEVICE_INTERFACE_DATA is 28 bytes, and the fixed part of
// SP_DEVICE_INTERFACE_DETAIL_DATA_A is 5 bytes (its size field and the first
// character of the path).
//
// Failures set the last error: ERROR_INVALID_FLAGS (a class enumeration
// without DIGCF_DEVICEINTERFACE), ERROR_INVALID_PARAMETER (no class, a record
// not from this set), ERROR_INVALID_HANDLE (not a set), ERROR_NO_MORE_ITEMS
// (member index past the last member), ERROR_INVALID_USER_BUFFER (a size
// field other than the layout's), ERROR_INSUFFICIENT_BUFFER (the detail does
// not fit; the required size is still reported). They never throw.
#pragma once

#include <cstddef>

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

using HDEVINFO = void*;

struct SP_DEVINFO_DATA;
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    DWORD Reserved;  // the member's place in its set
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 28);

struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
    DWORD cbSize;
    char DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA_A*;

constexpr DWORD DIGCF_PRESENT = 0x02;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD SPINT_ACTIVE = 0x1;

// Returns INVALID_HANDLE_VALUE on failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, PCSTR enumerator, HWND parent, DWORD flags) noexcept;
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO deviceInfoSet, PSP_DEVINFO_DATA deviceInfoData, const GUID* interfaceClassGuid,
                                 DWORD memberIndex, PSP_DEVICE_INTERFACE_DATA deviceInterfaceData) noexcept;
// With no detail buffer (size 0) it only reports the required size, and
// fails with ERROR_INSUFFICIENT_BUFFER as Windows does.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO deviceInfoSet, PSP_DEVICE_INTERFACE_DATA deviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A deviceInterfaceDetailData,
                                      DWORD deviceInterfaceDetailDataSize, PDWORD requiredSize,
                                      PSP_DEVINFO_DATA deviceInfoData) noexcept;
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO deviceInfoSet) noexcept;

inline HDEVINFO SetupDiGetClassDevs(const GUID* classGuid, PCSTR enumerator, HWND parent, DWORD flags) noexcept
{
    return SetupDiGetClassDevsA(classGuid, enumerator, parent, flags);
}
