#include "platform/vendor/LampPro.h"

#include <array>
#include <memory>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/win/WinApi.h"

namespace {

// The library's open port; it opens one at a time.
std::shared_ptr<SimSerialPort> lampPort;

bool PortStillThere()
{
    if (lampPort && !lampPort->Plugged())
        lampPort = nullptr;
    return lampPort != nullptr;
}

}  // namespace

extern "C" {

int _OpenRs232ForLamp(int portIndex)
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
    lampPort = port;
    return 0;
}

int _ConForLamp(uint8_t controlType, uint8_t zero, uint8_t channel, uint8_t level)
{
    if (!PortStillThere())
        return 1;
    using namespace SimLightProtocol;
    std::array<uint8_t, LampFrameSize> frame{Lamp, controlType, zero, channel, level, 0};
    frame[5] = Sum(frame.data(), 5);
    lampPort->PurgeReceive();
    lampPort->Write(frame);
    // Bounded wait for the echo on the platform clock.
    const DWORD start = GetTickCount();
    while (lampPort->Waiting() < frame.size() && GetTickCount() - start < LampReplyWaitMs)
        Sleep(1);
    std::array<uint8_t, LampFrameSize + 1> reply{};
    const size_t n = lampPort->Read(reply.data(), reply.size());
    if (n != frame.size())
        return 2;
    for (size_t i = 0; i < frame.size(); ++i)
        if (reply[i] != frame[i])
            return 2;
    return 0;
}

int _CloseRs232ForLamp()
{
    if (!PortStillThere())
        return 1;
    lampPort->Close();
    lampPort = nullptr;
    return 0;
}

}  // extern "C"
