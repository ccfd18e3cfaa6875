// Finding and opening a PCI card through its device-interface class: the
// card's driver registers an interface under a class GUID; the card is
// opened by enumerating the present members of the class, asking for the
// device path of one member and opening that path as a file. Compiled into
// each card library that needs it.
#pragma once

#include <memory>

#include "platform/win/Guid.h"
#include "platform/win/SetupApi.h"
#include "platform/win/WinTypes.h"

// The present device interfaces of one interface class.
class CDeviceInterfaceClass {
public:
    // *error: 0 on success, else the Windows error code of the enumeration.
    CDeviceInterfaceClass(const GUID* classGuid, DWORD* error);
    ~CDeviceInterfaceClass();
    CDeviceInterfaceClass(const CDeviceInterfaceClass&) = delete;
    CDeviceInterfaceClass& operator=(const CDeviceInterfaceClass&) = delete;

    // INVALID_HANDLE_VALUE when the enumeration failed.
    HDEVINFO DeviceInfoSet() const { return m_hInfo; }
    const GUID* Guid() const { return &m_guid; }

private:
    HDEVINFO m_hInfo;
    GUID m_guid;
};

// One member of an interface class, with its device path.
class CDeviceInterface {
public:
    // *error: 0 on success, else the Windows error code of the failing step.
    CDeviceInterface(CDeviceInterfaceClass* owner, DWORD index, DWORD* error);
    ~CDeviceInterface();
    CDeviceInterface(const CDeviceInterface&) = delete;
    CDeviceInterface& operator=(const CDeviceInterface&) = delete;

    // The device path, or null when there is no detail.
    const char* DevicePath() const;

private:
    CDeviceInterfaceClass* m_pClass;  // not owned
    SP_DEVICE_INTERFACE_DATA m_Data;
    std::unique_ptr<char[]> m_Buffer;  // holds the detail record
    SP_DEVICE_INTERFACE_DETAIL_DATA_A* m_pDetail;
};

// Opens member index of the class for reading and writing. Returns the file
// handle, or INVALID_HANDLE_VALUE with *error the Windows error code; *error
// is 0 on success. The caller owns and closes the handle.
HANDLE OpenDeviceInterface(const GUID* classGuid, DWORD index, DWORD* error);
