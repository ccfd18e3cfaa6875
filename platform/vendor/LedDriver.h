// The LED segment controller's library, leddriver, as the program uses it:
// one controller object per serial port, four operations. The controller
// (platform/sim/SimSerialPeers.h, SimLedController) is driven with frames of
// our own over the port at 9600 baud 8N1:
//   0x02 'S' mask L0 L1 L2 L3 L4 sum 0x03   light the segments of mask (bit k
//                                           segment k) at levels L0 to L4
//   0x02 'O' sum 0x03                       every segment dark
// sum is the low byte of the sum of the bytes between 0x02 and sum. Only the
// mask and the level bytes go on the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class TLedController {
public:
    TLedController() = default;
    ~TLedController();
    TLedController(const TLedController&) = delete;
    TLedController& operator=(const TLedController&) = delete;

    // Opens the controller on a serial port ("COM1"); false when the port
    // cannot be opened or set up. An open controller is closed first.
    bool OpenLedController(const char* portName);
    // Lights the segments of the mask (bits 0 to 4) at the five levels.
    bool LedSegmentControl(uint8_t segmentMask, const uint8_t* levels);
    // Every segment dark.
    bool CloseControllerAllLedSegment();
    // Closes the port.
    bool CloseLedController();

    bool IsOpen() const { return port_ != nullptr; }

private:
    bool Send(const std::vector<uint8_t>& frame);
    HANDLE port_ = nullptr;
};

// Every call made on any controller since the last clear, one text each
// ("OpenLedController COM1", "LedSegmentControl 15 0 0 0 0 204" with the
// mask and the five levels, ...), for tests.
std::vector<std::string> LedDriverCalls();
void ClearLedDriverCalls();
