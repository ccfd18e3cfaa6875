/*
 * Turns the Windows serial calls into operations on a simulated port. A call checks its pointer
 * arguments first, then goes through OnPort, which uses PortOf to find the port and runs the
 * call's body on it. The body's BOOL is the call's result, and a FALSE comes with the thread's
 * last error set. Handles are looked up anew on each call, so an unplugged port is noticed at the
 * next one.
 */
#include "platform/win/WinSerial.h"

#include <cctype>
#include <memory>

#include "platform/sim/SimSerialPort.h"
#include "platform/win/WinError.h"
#include "platform/win/WinHandles.h"

std::string SerialPortName(std::string_view name)
{
    if (name.size() > 4 && name.substr(0, 4) == "\\\\.\\")
        name.remove_prefix(4);
    // Four to six characters leave one to three digits, so n below stays at or under 999 and
    // cannot overflow.
    if (name.size() < 4 || name.size() > 6)
        return {};
    // The cast to unsigned char matters: std::toupper is undefined for the negative values a plain
    // char may hold.
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M')
        return {};
    const std::string_view digits = name.substr(3);
    // A leading zero is refused, so "COM07" does not become a second spelling of "COM7".
    if (digits[0] == '0')
        return {};
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return {};
        n = n * 10 + (c - '0');
    }
    // "COM256" passes the length and digit checks, gives n = 256 and is refused here.
    if (n < 1 || n > 255)
        return {};
    return "COM" + std::to_string(n);
}

namespace {

// The open, plugged port behind a handle, or null with the last error set.
std::shared_ptr<SimSerialPort> PortOf(HANDLE file)
{
    // The cast gives null both for a handle that is not open and for an open device that is no
    // serial port; the two share one error.
    auto port = std::dynamic_pointer_cast<SimSerialPort>(WinHandleDevice(file));
    if (!port) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!port->Plugged()) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return nullptr;
    }
    return port;
}

// Runs a serial call on the port behind the handle, as the system calls do:
// no exception leaves it, and a failure sets the last error.
template <class Body>
BOOL OnPort(HANDLE file, Body body) noexcept
{
    // The callers are noexcept, so an exception that got past this point would end the process.
    try {
        const auto port = PortOf(file);
        return port ? body(*port) : FALSE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL InvalidParameter()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

BOOL GetCommState(HANDLE file, LPDCB dcb) noexcept
{
    if (!dcb)
        return InvalidParameter();
    return OnPort(file, [&](SimSerialPort& port) {
        *dcb = port.State();
        return TRUE;
    });
}

BOOL SetCommState(HANDLE file, LPDCB dcb) noexcept
{
    if (!dcb)
        return InvalidParameter();
    return OnPort(file, [&](SimSerialPort& port) {
        if (port.SetState(*dcb))
            return TRUE;
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    });
}

BOOL PurgeComm(HANDLE file, DWORD flags) noexcept
{
    return OnPort(file, [&](SimSerialPort& port) {
        if (flags & (PURGE_RXCLEAR | PURGE_RXABORT))
            port.PurgeReceive();
        return TRUE;
    });
}

BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status) noexcept
{
    return OnPort(file, [&](SimSerialPort& port) {
        // The errors are taken even when the caller passes no place for them, so such a call still
        // clears them.
        const DWORD e = port.TakeErrors();
        if (errors)
            *errors = e;
        if (status) {
            *status = COMSTAT{};
            status->cbInQue = port.Waiting();
        }
        return TRUE;
    });
}

BOOL GetCommModemStatus(HANDLE file, LPDWORD modemStatus) noexcept
{
    if (!modemStatus)
        return InvalidParameter();
    return OnPort(file, [&](SimSerialPort& port) {
        uint32_t status = 0;
        if (!port.ModemStatus(status)) {
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
        *modemStatus = status;
        return TRUE;
    });
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) noexcept
{
    // The count is zeroed before the checks, so a failed call leaves 0 rather than an old value.
    if (read)
        *read = 0;
    if (overlapped || (!buffer && toRead))
        return InvalidParameter();
    return OnPort(file, [&](SimSerialPort& port) {
        // A read of 0 bytes may come with a null buffer; it still needs a plugged port to succeed.
        const size_t n = toRead ? port.Read(static_cast<uint8_t*>(buffer), toRead) : 0;
        if (read)
            *read = static_cast<DWORD>(n);
        return TRUE;
    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) noexcept
{
    if (written)
        *written = 0;
    if (overlapped || (!buffer && toWrite))
        return InvalidParameter();
    return OnPort(file, [&](SimSerialPort& port) {
        port.Write(std::span<const uint8_t>(static_cast<const uint8_t*>(buffer), toWrite));
        if (written)
            *written = toWrite;
        return TRUE;
    });
}
