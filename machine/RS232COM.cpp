/*
 * Holds one serial port open to read its DSR line. The handle is the only state, and
 * INVALID_HANDLE_VALUE marks a closed port, so GetDSR and Close can be called at any time.
 */
#include "machine/RS232COM.h"

#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "platform/win/WinSerial.h"

TRS232COM::~TRS232COM()
{
    Close();
}

bool TRS232COM::Open(const char* portName)
{
    Close();
    Handle = CreateFileA(portName ? portName : "", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) {
        MessageBoxA(nullptr, "RS232 Error!!", "Comm Error", MB_OK);
        return false;
    }
    DCB dcb;
    bool set = GetCommState(Handle, &dcb);
    if (set) {
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        set = SetCommState(Handle, &dcb);
    }
    if (!set) {
        MessageBoxA(nullptr, "Com port set error!!!", "Set Error", MB_OK);
        // Close also resets Handle, so after a refused setting GetDSR gives false.
        Close();
        return false;
    }
    return true;
}

bool TRS232COM::GetDSR()
{
    DWORD status = 0;
    if (Handle == INVALID_HANDLE_VALUE || !GetCommModemStatus(Handle, &status))
        return false;
    return (status & MS_DSR_ON) != 0;
}

void TRS232COM::Close()
{
    if (Handle != INVALID_HANDLE_VALUE) {
        CloseHandle(Handle);
        // Without this reset the destructor would close the same handle again after an explicit
        // Close.
        Handle = INVALID_HANDLE_VALUE;
    }
}
