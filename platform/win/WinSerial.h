// The serial-port calls of Windows, as the program makes them: line settings,
// purging, the receive count, reading and writing, and the modem lines.
//
// Ports are those of the simulated machine (platform/sim/SimSerialPort.h):
// CreateFileA opens "COMn" or "\\.\COMn" (n 1 to 255, any case) when the
// machine has a port of that name. A port is opened without sharing: a second
// open fails with ERROR_ACCESS_DENIED while the first handle is open. Any
// other name never reaches a port, and no name ever becomes a file path.
//
// Failures set the thread's last error: ERROR_INVALID_HANDLE for a handle
// that is no open port, ERROR_DEVICE_NOT_CONNECTED for a port unplugged after
// the open, ERROR_GEN_FAILURE for a port told to refuse (its line settings
// or its modem status), ERROR_INVALID_PARAMETER for a missing buffer. Like
// the system calls they stand for, they never throw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/WinFile.h"
#include "platform/win/WinTypes.h"

// Device control block: the line settings of a port. GetCommState gives the
// port's whole block; SetCommState takes it whole, so fields a caller leaves
// alone keep the port's values.
struct DCB {
    DWORD DCBlength = sizeof(DCB);
    DWORD BaudRate = 9600;
    DWORD fBinary : 1 = 1;
    DWORD fParity : 1 = 0;
    DWORD fOutxCtsFlow : 1 = 0;
    DWORD fOutxDsrFlow : 1 = 0;
    DWORD fDtrControl : 2 = 1;
    DWORD fDsrSensitivity : 1 = 0;
    DWORD fTXContinueOnXoff : 1 = 0;
    DWORD fOutX : 1 = 0;
    DWORD fInX : 1 = 0;
    DWORD fErrorChar : 1 = 0;
    DWORD fNull : 1 = 0;
    DWORD fRtsControl : 2 = 1;
    DWORD fAbortOnError : 1 = 0;
    DWORD fDummy2 : 17 = 0;
    WORD wReserved = 0;
    WORD XonLim = 2048;
    WORD XoffLim = 512;
    BYTE ByteSize = 8;
    BYTE Parity = 0;
    BYTE StopBits = 0;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    WORD wReserved1 = 0;
};
using LPDCB = DCB*;

// Parity and stop bits.
inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

inline constexpr DWORD CBR_9600 = 9600;
inline constexpr DWORD CBR_19200 = 19200;

// PurgeComm flags.
inline constexpr DWORD PURGE_TXABORT = 0x1;
inline constexpr DWORD PURGE_RXABORT = 0x2;
inline constexpr DWORD PURGE_TXCLEAR = 0x4;
inline constexpr DWORD PURGE_RXCLEAR = 0x8;

// Modem status bits.
inline constexpr DWORD MS_CTS_ON = 0x10;
inline constexpr DWORD MS_DSR_ON = 0x20;
inline constexpr DWORD MS_RING_ON = 0x40;
inline constexpr DWORD MS_RLSD_ON = 0x80;

// Communication errors of ClearCommError.
inline constexpr DWORD CE_RXOVER = 0x1;
inline constexpr DWORD CE_FRAME = 0x8;

// The port's queues as ClearCommError reports them.
struct COMSTAT {
    DWORD Flags = 0;
    DWORD cbInQue = 0;   // bytes received and not read yet
    DWORD cbOutQue = 0;  // bytes not sent yet (always 0 here: writes go out at once)
};
using LPCOMSTAT = COMSTAT*;

BOOL GetCommState(HANDLE file, LPDCB dcb) noexcept;
BOOL SetCommState(HANDLE file, LPDCB dcb) noexcept;
BOOL PurgeComm(HANDLE file, DWORD flags) noexcept;
// Reports and clears the port's error flags; errors and status may be null.
BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status) noexcept;
BOOL GetCommModemStatus(HANDLE file, LPDWORD modemStatus) noexcept;
// Takes at most the bytes waiting now, never more than toRead; does not wait.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) noexcept;
// Sends the bytes to the port's peer.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) noexcept;

// The canonical port name ("COM7") of "COM7", "com7" or "\\.\COM7", or an
// empty text when the name is no serial port name (n outside 1 to 255, any
// other text).
std::string SerialPortName(std::string_view name);
