/*
 * Hands out handles to lists of device paths and leads a caller through them: make a set,
 * enumerate its members by index, fetch a member's path, destroy the set. The sets live in one
 * mutex-guarded table under numeric keys. A handle is such a key and not a pointer, so an unknown
 * one is looked up and refused, never followed. The enumeration leaves the member's index in the
 * caller's record, and the detail call uses it to find the path again.
 */
#include "platform/win/SetupApi.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/SimMachine.h"
#include "platform/win/WinError.h"

struct WinDeviceInfoSet {
    GUID interfaceClass;
    std::vector<std::string> paths;
};

struct WinDeviceInfoSetTable {
    std::mutex mutex;
    std::map<uintptr_t, WinDeviceInfoSet> sets;
    // Keys rise by 4 (0x10000, 0x10004, 0x10008) and are not handed out again after a destroy, so
    // an old handle does not come to mean a newer set.
    uintptr_t next = 0x10000;
};

// External linkage on purpose: one table for the program and every driver
// library of the process.
WinDeviceInfoSetTable& WinDeviceInfoSets()
{
    static WinDeviceInfoSetTable table;
    return table;
}

namespace {

// Offset 4 plus one character gives 5; sizeof would give 8, because the structure is padded to the
// alignment of its DWORD.
constexpr DWORD DetailFixedSize = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + 1;

// The set behind a handle, copied under the lock; false for a stranger.
bool FindSet(HDEVINFO handle, WinDeviceInfoSet& set)
{
    WinDeviceInfoSetTable& table = WinDeviceInfoSets();
    std::lock_guard lock(table.mutex);
    const auto it = table.sets.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.sets.end())
        return false;
    // The copy lets the caller read the paths after the lock is gone, even if another thread
    // destroys the set meanwhile.
    set = it->second;
    return true;
}

}  // namespace

// The enumerator and window are ignored, and of the flags only DIGCF_DEVICEINTERFACE is looked at.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, PCSTR, HWND, DWORD flags) noexcept
{
    try {
        if (!(flags & DIGCF_DEVICEINTERFACE)) {
            SetLastError(ERROR_INVALID_FLAGS);
            return INVALID_HANDLE_VALUE;
        }
        if (!classGuid) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        // The paths are gathered before the table is locked, so the lock is not held during the
        // call into the simulated machine.
        WinDeviceInfoSet set{*classGuid, SimMachine::Instance().InterfacePaths(*classGuid)};
        WinDeviceInfoSetTable& table = WinDeviceInfoSets();
        std::lock_guard lock(table.mutex);
        const uintptr_t key = table.next;
        table.next += 4;
        table.sets.emplace(key, std::move(set));
        SetLastError(ERROR_SUCCESS);
        return reinterpret_cast<HDEVINFO>(key);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO deviceInfoSet, PSP_DEVINFO_DATA deviceInfoData,
                                 const GUID* interfaceClassGuid, DWORD memberIndex,
                                 PSP_DEVICE_INTERFACE_DATA deviceInterfaceData) noexcept
{
    // Copying the set may throw, and an exception leaving a noexcept function would end the
    // program, so it becomes a last error.
    try {
        WinDeviceInfoSet set;
        if (!FindSet(deviceInfoSet, set)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (deviceInfoData || !interfaceClassGuid || !deviceInterfaceData) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (deviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
            SetLastError(ERROR_INVALID_USER_BUFFER);
            return FALSE;
        }
        // A class other than the set's reads as an empty list. With two paths, indexes 0 and 1
        // succeed and index 2 ends the caller's loop here.
        if (!(*interfaceClassGuid == set.interfaceClass) || memberIndex >= set.paths.size()) {
            SetLastError(ERROR_NO_MORE_ITEMS);
            return FALSE;
        }
        deviceInterfaceData->InterfaceClassGuid = set.interfaceClass;
        deviceInterfaceData->Flags = SPINT_ACTIVE;
        deviceInterfaceData->Reserved = memberIndex;
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO deviceInfoSet, PSP_DEVICE_INTERFACE_DATA deviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfoData) noexcept
{
    try {
        WinDeviceInfoSet set;
        if (!FindSet(deviceInfoSet, set)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The record comes back from the caller, so its class and index are checked again before
        // the index is used on the list.
        if (deviceInfoData || !deviceInterfaceData || deviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) ||
            !(deviceInterfaceData->InterfaceClassGuid == set.interfaceClass) ||
            deviceInterfaceData->Reserved >= set.paths.size()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const std::string& path = set.paths[deviceInterfaceData->Reserved];
        // Size field, path and terminating null: a path of 20 characters needs 4 + 20 + 1 = 25
        // bytes.
        const DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
        // Set before the buffer is judged, so a caller whose buffer is missing or too small still
        // learns the size.
        if (requiredSize)
            *requiredSize = needed;
        // No buffer with size 0 is the size query; no buffer with a size given is a caller's
        // mistake and gets another error.
        if (!detail) {
            SetLastError(detailSize ? ERROR_INVALID_USER_BUFFER : ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        // The size is tested first, so cbSize is read only from a buffer said to hold the fixed
        // part.
        if (detailSize < DetailFixedSize || detail->cbSize != DetailFixedSize) {
            SetLastError(ERROR_INVALID_USER_BUFFER);
            return FALSE;
        }
        if (detailSize < needed) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        // Addressed from the start of the buffer, since the path runs on past the one-character
        // array; the test above made sure that it fits.
        char* text = reinterpret_cast<char*>(detail) + offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
        std::memcpy(text, path.c_str(), path.size() + 1);
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO deviceInfoSet) noexcept
{
    try {
        WinDeviceInfoSetTable& table = WinDeviceInfoSets();
        std::lock_guard lock(table.mutex);
        // Erasing nothing means the handle is unknown, so destroying a set twice fails the second
        // time.
        if (table.sets.erase(reinterpret_cast<uintptr_t>(deviceInfoSet)) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}
