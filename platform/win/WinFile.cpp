/*
 * Gives simulated kernel devices the Windows handle calls: open, control, close and lookup.
 * CreateFileA finds a device by name and enters it in a process-wide table, and the other calls
 * turn the handle back into the device through that table. One mutex guards the table; it is
 * released before a device is told of an open or close and before a request runs. The entry points
 * are noexcept, and the open, close and control calls turn exceptions into a failure result with a
 * last error.
 */
#include "platform/win/WinFile.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sim/SimMachine.h"
#include "platform/win/WinError.h"
#include "platform/win/WinHandles.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/WinSerial.h"

struct WinDeviceHandle {
    // Shared ownership keeps the device alive for as long as a handle to it is open.
    std::shared_ptr<SimKernelDevice> device;
    DWORD access;
    DWORD share;
};

struct WinDeviceHandleTable {
    std::mutex mutex;
    std::map<uintptr_t, WinDeviceHandle> handles;
    // Keys go up by 4 (0x100, 0x104, ...) and are not handed out again after a close, so a stale
    // handle is not found instead of reaching a newer device.
    uintptr_t next = 0x100;
};

// External linkage on purpose: the program and every driver library share
// one table, as they share one process in Windows.
WinDeviceHandleTable& WinDeviceHandles()
{
    static WinDeviceHandleTable table;
    return table;
}

namespace {

uintptr_t Key(HANDLE h) { return reinterpret_cast<uintptr_t>(h); }

// An open is allowed when it grants the access every open handle uses and
// every open handle grants the access it asks for.
bool SharingAllows(const WinDeviceHandle& held, DWORD access, DWORD share)
{
    // True when an access is asked for that the other side does not share. If the held handle
    // shares only reading, a new open for reading and writing is refused, whatever the new open
    // shares itself.
    auto needs = [](DWORD acc, DWORD shareMode) {
        return ((acc & GENERIC_READ) && !(shareMode & FILE_SHARE_READ)) ||
               ((acc & GENERIC_WRITE) && !(shareMode & FILE_SHARE_WRITE));
    };
    return !needs(access, held.share) && !needs(held.access, share);
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD, HANDLE) noexcept
{
    try {
        if (!fileName || creationDisposition != OPEN_EXISTING) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        // A serial port name reaches only a serial port; no name is ever
        // taken as a file path.
        const std::string port = SerialPortName(fileName);
        auto device = SimMachine::Instance().KernelDevice(port.empty() ? std::string(fileName) : port);
        if (!device) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        uintptr_t key = 0;
        {
            WinDeviceHandleTable& table = WinDeviceHandles();
            // The check and the insertion happen under one lock, so two threads cannot both pass
            // the check and then open the same device in conflict.
            std::lock_guard lock(table.mutex);
            for (const auto& [handleKey, open] : table.handles) {
                if (open.device != device)
                    continue;
                // An exclusive device refuses a second open whatever the share modes; its first
                // open finds no entry here and goes through.
                if (device->ExclusiveOpen()) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return INVALID_HANDLE_VALUE;
                }
                if (!SharingAllows(open, desiredAccess, shareMode)) {
                    SetLastError(ERROR_SHARING_VIOLATION);
                    return INVALID_HANDLE_VALUE;
                }
            }
            key = table.next;
            table.next += 4;
            table.handles.emplace(key, WinDeviceHandle{device, desiredAccess, shareMode});
        }
        // Called outside the lock, since the mutex is not recursive and a device that asks for its
        // handle count from here would otherwise block itself.
        device->HandleOpened();
        SetLastError(ERROR_SUCCESS);
        return reinterpret_cast<HANDLE>(key);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
}

BOOL CloseHandle(HANDLE handle) noexcept
{
    // Mutex handles are not in the device table, so they are tried first.
    if (CloseMutexHandle(handle))
        return TRUE;
    try {
        WinDeviceHandleTable& table = WinDeviceHandles();
        std::unique_lock lock(table.mutex);
        const auto it = table.handles.find(Key(handle));
        if (it == table.handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The entry stays in the table, so the handle remains usable and the close can be tried
        // again.
        if (it->second.device->RefusingClose()) {
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
        // Copied before the erase, which invalidates the iterator and may drop the last other
        // reference; the device must survive until HandleClosed returns.
        const std::shared_ptr<SimKernelDevice> device = it->second.device;
        table.handles.erase(it);
        lock.unlock();
        device->HandleClosed();
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) noexcept
{
    try {
        // Only synchronous requests are taken. A null buffer is accepted as long as its size is 0.
        if (!bytesReturned || overlapped || (!inBuffer && inBufferSize) || (!outBuffer && outBufferSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::shared_ptr<SimKernelDevice> target;
        {
            WinDeviceHandleTable& table = WinDeviceHandles();
            std::lock_guard lock(table.mutex);
            const auto it = table.handles.find(Key(device));
            if (it == table.handles.end()) {
                SetLastError(ERROR_INVALID_HANDLE);
                return FALSE;
            }
            // With its own reference the request can run without the lock, even if another thread
            // closes the handle meanwhile.
            target = it->second.device;
        }
        // Buffered method: the input is taken before the output is written.
        const auto* in = static_cast<const uint8_t*>(inBuffer);
        const std::vector<uint8_t> input(in, in + inBufferSize);
        std::vector<uint8_t> output(outBufferSize, 0);
        const SimIoResult result = SimMachine::Instance().Request(*target, ioControlCode, input, output);
        // On failure the caller's output buffer is left untouched and the count is set to 0.
        if (!result.Ok) {
            *bytesReturned = 0;
            SetLastError(result.Error);
            return FALSE;
        }
        // Skipped for an empty result because outBuffer may be null then, which memcpy does not
        // allow.
        if (result.Returned)
            std::memcpy(outBuffer, output.data(), result.Returned);
        *bytesReturned = result.Returned;
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

std::shared_ptr<SimKernelDevice> WinHandleDevice(HANDLE handle) noexcept
{
    try {
        WinDeviceHandleTable& table = WinDeviceHandles();
        std::lock_guard lock(table.mutex);
        const auto it = table.handles.find(Key(handle));
        // An unknown handle gives null and sets no last error. The result shares ownership, so it
        // stays valid after the handle is closed.
        return it == table.handles.end() ? nullptr : it->second.device;
    } catch (...) {
        return nullptr;
    }
}

int OpenHandleCount(const SimKernelDevice& device) noexcept
{
    WinDeviceHandleTable& table = WinDeviceHandles();
    std::lock_guard lock(table.mutex);
    int count = 0;
    // Devices are compared by address, and two handles to the same device count as two.
    for (const auto& [key, open] : table.handles)
        if (open.device.get() == &device)
            ++count;
    return count;
}
