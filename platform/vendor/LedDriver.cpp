/*
 * Drives an LED segment controller by writing small framed commands to a serial port. A controller
 * object owns one port handle from a successful open until it is closed, reopened or destroyed,
 * and sending without one fails. Each operation first adds its text to a call log shared by all
 * controllers, so failed calls are recorded as well.
 */
#include "platform/vendor/LedDriver.h"

#include <mutex>

#include "platform/sim/SimSerialPeers.h"
#include "platform/win/WinFile.h"
#include "platform/win/WinSerial.h"

namespace {

std::mutex callsMutex;
std::vector<std::string> calls;

void Log(std::string call)
{
    std::lock_guard lock(callsMutex);
    // Keeps the log to the latest 4096 calls by dropping the oldest one.
    if (calls.size() >= 4096)
        calls.erase(calls.begin());
    calls.push_back(std::move(call));
}

}  // namespace

std::vector<std::string> LedDriverCalls()
{
    std::lock_guard lock(callsMutex);
    return calls;
}

void ClearLedDriverCalls()
{
    std::lock_guard lock(callsMutex);
    calls.clear();
}

TLedController::~TLedController()
{
    if (port_)
        CloseHandle(port_);
}

bool TLedController::OpenLedController(const char* portName)
{
    Log(std::string("OpenLedController ") + (portName ? portName : ""));
    // The old handle has to go first: ports are opened with no sharing, so opening the same port
    // again would fail. If the new open fails, the controller stays closed.
    if (port_) {
        CloseHandle(port_);
        port_ = nullptr;
    }
    HANDLE h = CreateFileA(portName ? portName : "", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DCB dcb;
    if (!GetCommState(h, &dcb)) {
        CloseHandle(h);
        return false;
    }
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    if (!SetCommState(h, &dcb)) {
        CloseHandle(h);
        return false;
    }
    // Stored only once the port has taken its settings; the failures above close h themselves.
    port_ = h;
    return true;
}

bool TLedController::Send(const std::vector<uint8_t>& frame)
{
    if (!port_)
        return false;
    DWORD written = 0;
    // A write that took only part of the frame counts as a failure.
    return WriteFile(port_, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr) &&
           written == frame.size();
}

bool TLedController::LedSegmentControl(uint8_t segmentMask, const uint8_t* levels)
{
    if (!levels) {
        Log("LedSegmentControl " + std::to_string(segmentMask));
        return false;
    }
    std::string call = "LedSegmentControl " + std::to_string(segmentMask);
    for (int k = 0; k < 5; ++k)
        call += " " + std::to_string(levels[k]);
    Log(std::move(call));
    using namespace SimLightProtocol;
    std::vector<uint8_t> frame(10);
    frame[0] = Stx;
    frame[1] = LedSegments;
    // Bits 5 to 7 are cut off, so 0xFF is sent as 0x1F, while the log keeps the mask as given.
    frame[2] = static_cast<uint8_t>(segmentMask & 0x1F);
    for (int k = 0; k < 5; ++k)
        frame[3 + k] = levels[k];
    // Covers the command, the mask and the five levels. Mask 15 with levels 0 0 0 0 204 gives 83 +
    // 15 + 204 = 302, sent as 46.
    frame[8] = Sum(frame.data() + 1, 7);
    frame[9] = Etx;
    return Send(frame);
}

bool TLedController::CloseControllerAllLedSegment()
{
    Log("CloseControllerAllLedSegment");
    using namespace SimLightProtocol;
    // The sum of a single byte is that byte, so the command simply appears twice.
    return Send({Stx, LedAllOff, LedAllOff, Etx});
}

bool TLedController::CloseLedController()
{
    Log("CloseLedController");
    // Sends nothing to the controller; darkening the segments is a separate call.
    if (!port_)
        return false;
    CloseHandle(port_);
    port_ = nullptr;
    return true;
}
