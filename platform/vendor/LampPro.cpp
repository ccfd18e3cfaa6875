/*
 * Keeps at most one simulated lamp port open and exchanges six-byte frames with the lamp on it.
 * The exported calls run their static worker first and pass the outcome to Logged, which records
 * the call with its result and hands the result back. The workers share lampPort and recheck it
 * before they use it, so a port that was unplugged counts as closed.
 */
#include "platform/vendor/LampPro.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/win/WinApi.h"

namespace {

// The library's open port; it opens one at a time.
std::shared_ptr<SimSerialPort> lampPort;

std::mutex callsMutex;
std::vector<std::string> calls;

// The result argument is worked out before this runs, so the entry is added after the port work
// and the lock is not held while waiting for an echo.
int Logged(std::string call, int result)
{
    std::lock_guard lock(callsMutex);
    calls.push_back(call + " = " + std::to_string(result));
    return result;
}

// Forgets a port that has been unplugged. The next open can then succeed without a close, and a
// close reports that none was open.
bool PortStillThere()
{
    if (lampPort && !lampPort->Plugged())
        lampPort = nullptr;
    return lampPort != nullptr;
}

}  // namespace

static int OpenLampPort(int portIndex)
{
    if (PortStillThere())
        return 2;  // one port at a time
    const std::shared_ptr<SimSerialPort> port = SimMachine::Instance().LampPort(portIndex);
    if (!port || port->IsOpen())
        return 1;
    port->Open();
    DCB dcb = port->State();
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    if (!port->SetState(dcb)) {
        port->Close();
        return 3;
    }
    // Set only after the settings were accepted, so a refused port never becomes the library's
    // open port.
    lampPort = port;
    return 0;
}

static int SendToLamp(uint8_t controlType, uint8_t zero, uint8_t channel, uint8_t level)
{
    if (!PortStillThere())
        return 1;
    using namespace SimLightProtocol;
    std::array<uint8_t, LampFrameSize> frame{Lamp, controlType, zero, channel, level, 0};
    // For automatic mode 1, channel 1 and level 200 the sum is 76 + 1 + 0 + 1 + 200 = 278, sent as
    // 278 - 256 = 22.
    frame[5] = Sum(frame.data(), 5);
    // Bytes left over from an earlier late answer would otherwise count towards this echo.
    lampPort->PurgeReceive();
    lampPort->Write(frame);
    // Bounded wait for the echo on the platform clock.
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to 0 during the wait.
    while (lampPort->Waiting() < frame.size() && GetTickCount() - start < LampReplyWaitMs)
        Sleep(1);
    // Room for one byte more than a frame, so that an overlong answer shows up as a wrong length.
    std::array<uint8_t, LampFrameSize + 1> reply{};
    const size_t n = lampPort->Read(reply.data(), reply.size());
    if (n != frame.size())
        return 2;
    for (size_t i = 0; i < frame.size(); ++i)
        if (reply[i] != frame[i])
            return 2;
    return 0;
}

static int CloseLampPort()
{
    if (!PortStillThere())
        return 1;
    lampPort->Close();
    lampPort = nullptr;
    return 0;
}

extern "C" {

int _OpenRs232ForLamp(int portIndex)
{
    return Logged("_OpenRs232ForLamp " + std::to_string(portIndex), OpenLampPort(portIndex));
}

int _ConForLamp(uint8_t controlType, uint8_t zero, uint8_t channel, uint8_t level)
{
    return Logged("_ConForLamp " + std::to_string(controlType) + " " + std::to_string(zero) + " " +
                      std::to_string(channel) + " " + std::to_string(level),
                  SendToLamp(controlType, zero, channel, level));
}

int _CloseRs232ForLamp() { return Logged("_CloseRs232ForLamp", CloseLampPort()); }

}  // extern "C"

std::vector<std::string> LampProCalls()
{
    std::lock_guard lock(callsMutex);
    return calls;
}

void ClearLampProCalls()
{
    std::lock_guard lock(callsMutex);
    calls.clear();
}
