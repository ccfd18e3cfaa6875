/*
 * Opens serial sticks, checks their power on CTS and turns the bytes they send into X, Y and Z
 * samples. Both protocols open with OpenPort, SetLine and CtsPowered in that order, and read
 * through ReadWaiting. Each read takes its bytes out of the port's queue, so a frame cut off at
 * the end is not carried into the next read. The six-byte functions also share a handle and a
 * button byte without a lock.
 */
#include "machine/SerialJoystick.h"

#include <array>

#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "platform/win/WinSerial.h"

namespace {

// The one six-byte stick of the process.
HANDLE joy6Handle = nullptr;
// Stays 0 until the first frame is decoded, and outlives a close of the port.
uint8_t joy6ButtonByte = 0;

void Box(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK);
}

// Sets the line, purges the receive queue and writes the settings back.
bool SetLine(HANDLE h, DWORD baud)
{
    DCB dcb;
    if (!GetCommState(h, &dcb))
        return false;
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    PurgeComm(h, PURGE_RXCLEAR);
    return SetCommState(h, &dcb);
}

// False only when the modem status can be read and CTS is off.
bool CtsPowered(HANDLE h)
{
    // A null handle or an unreadable status counts as powered, so SerialJoy6Powered is true while
    // no stick is open.
    DWORD status = 0;
    if (!h || !GetCommModemStatus(h, &status))
        return true;
    return (status & MS_CTS_ON) != 0;
}

HANDLE OpenPort(const char* portName)
{
    HANDLE h = CreateFileA(portName ? portName : "", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE; turning it into null lets the callers
    // test a handle with a plain !h.
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// The bytes waiting, read after the settling time: fewer than minimum are
// left waiting, more than 256 are purged. Returns the count read, 0 when too
// few were waiting, -1 for a flood.
int ReadWaiting(HANDLE h, std::array<uint8_t, SerialJoyMaxWaiting + 1>& buffer, DWORD minimum)
{
    // This holds the calling thread on every read, even when nothing is waiting.
    Sleep(SerialJoyReadDelayMs);
    COMSTAT stat;
    DWORD errors = 0;
    if (!ClearCommError(h, &errors, &stat))
        return 0;
    if (stat.cbInQue > SerialJoyMaxWaiting) {
        PurgeComm(h, PURGE_RXCLEAR);
        return -1;
    }
    if (stat.cbInQue < minimum)
        return 0;
    DWORD read = 0;
    if (!ReadFile(h, buffer.data(), stat.cbInQue, &read, nullptr))
        return 0;
    return static_cast<int>(read);
}

}  // namespace

// --- six-byte protocol -------------------------------------------------------------

HANDLE SerialJoy6Open(const char* portName)
{
    HANDLE h = OpenPort(portName);
    if (!h) {
        Box("Error in opening the COM!!!", "Comm Error");
        ExitProcess(1);
        return nullptr;
    }
    if (!SetLine(h, CBR_19200)) {
        Box("Error in Setting the COM!!!", "Set Error");
        CloseHandle(h);
        return nullptr;
    }
    if (!CtsPowered(h)) {
        Box("Please turn on the power or check the selection of com!!!", "Error");
        CloseHandle(h);
        return nullptr;
    }
    // Kept only once every check has passed, because SerialJoy6Powered asks this handle and the
    // failed paths have closed theirs.
    joy6Handle = h;
    return h;
}

bool SerialJoy6Close(HANDLE handle)
{
    if (!handle)
        return false;
    if (handle == joy6Handle)
        joy6Handle = nullptr;
    return CloseHandle(handle) != FALSE;
}

bool SerialJoy6Read(HANDLE handle, TBigxyzVector& samples, int& frames, bool* powerLost)
{
    frames = 0;
    if (powerLost)
        *powerLost = false;
    if (!CtsPowered(handle)) {
        Box("The power is  off!!!", "Power Supply Error");
        if (powerLost)
            *powerLost = true;
        return false;
    }
    if (!handle)
        return false;
    std::array<uint8_t, SerialJoyMaxWaiting + 1> buffer{};
    // A flood (-1) and too few bytes (0) both end in the test below.
    const int n = ReadWaiting(handle, buffer, 6);
    if (n < 6)
        return false;
    int p = 0;
    // A frame counts only when the header of the next one follows it, hence eight bytes are looked
    // at for a step of six. With 14 bytes, frames at 0 and 6 are taken; with 12 bytes only the one
    // at 0.
    while (p + 7 < n) {
        // The first header must begin at offset 0 to 13. Once a frame is found, the search goes on
        // to the end of the bytes.
        if (frames == 0 && p > 13)
            return false;
        if (buffer[p] == 0xAA && buffer[p + 1] == 0x55 && buffer[p + 6] == 0xAA && buffer[p + 7] == 0x55) {
            // Samples are appended to what the caller's vectors already hold, unlike
            // SerialJoy4Read, which starts with empty ones.
            samples.X.push_back(buffer[p + 2]);
            samples.Y.push_back(buffer[p + 3]);
            samples.Z.push_back(buffer[p + 4]);
            joy6ButtonByte = buffer[p + 5];
            ++frames;
            p += 6;
        } else {
            ++p;
        }
    }
    return frames > 0;
}

bool SerialJoy6Buttons(uint8_t buttons[4])
{
    for (int k = 0; k < 4; ++k)
        buttons[k] = 1;
    if (joy6ButtonByte >= 16)
        return false;
    // Bit k is button k: a byte of 5 gives 1, 0, 1, 0.
    for (int k = 0; k < 4; ++k)
        buttons[k] = (joy6ButtonByte >> k) & 1;
    return true;
}

bool SerialJoy6Powered()
{
    return CtsPowered(joy6Handle);
}

// --- four-byte protocol ------------------------------------------------------------

HANDLE SerialJoy4Open(const char* portName)
{
    HANDLE h = OpenPort(portName);
    if (!h) {
        Box("Please Check RS232!!", "Joystick");
        return nullptr;
    }
    if (!SetLine(h, CBR_9600)) {
        Box("Please Check RS232!!", "Joystick");
        CloseHandle(h);
        return nullptr;
    }
    if (!CtsPowered(h)) {
        Box("Please Joystick Power!!", "Joystick");
        CloseHandle(h);
        return nullptr;
    }
    return h;
}

bool SerialJoy4Close(HANDLE handle)
{
    return handle && CloseHandle(handle) != FALSE;
}

bool SerialJoy4Read(HANDLE handle, TxyzVector& samples, int& frames)
{
    frames = 0;
    if (!handle)
        return false;
    std::array<uint8_t, SerialJoyMaxWaiting + 1> buffer{};
    const int bytes = ReadWaiting(handle, buffer, 20);
    if (bytes < 0)
        return false;
    // The number of frames that can be followed by a further sync byte: 20 bytes give 4, the least
    // accepted.
    const int n = bytes / 4 - 1;
    if (n < 4)
        return false;
    // Cleared only here, so a read that fails earlier leaves the caller's samples as they were.
    samples = TxyzVector{};
    // A frame needs its own sync byte and the opposite one four bytes later; the bounds test comes
    // first so that only bytes read are compared.
    auto isFrame = [&](int p) {
        if (p + 4 >= bytes)
            return false;
        return (buffer[p] == 0xF0 && buffer[p + 4] == 0x0F) || (buffer[p] == 0x0F && buffer[p + 4] == 0xF0);
    };
    int p = 0;
    for (int c = 0; c < n; ++c) {
        if (isFrame(p)) {
            // Takes back the steps spent on skipped bytes. With 24 bytes and the first sync at 2,
            // c is 2 there and returns to 0, so all five frames from 2 to 18 are read. A frame at
            // 4 or later may follow one at 0, so nothing is taken back.
            if (p >= 1 && p <= 3)
                c -= p;  // the count starts at the first frame
            samples.X.push_back(buffer[p + 1]);
            samples.Y.push_back(buffer[p + 2]);
            samples.Z.push_back(buffer[p + 3]);
            ++frames;
            p += 4;
        } else {
            ++p;
            // Beyond offset 6 a mismatch ends the scan, and the frames found before it still
            // count.
            if (p > 6)
                break;
        }
    }
    return frames > 0;
}

bool SerialJoy4Powered(HANDLE handle)
{
    return CtsPowered(handle);
}
