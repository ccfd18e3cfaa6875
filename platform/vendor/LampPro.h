// The lamp controller's library, lamppro, as the program calls it. The
// library has two serial ports of its own, index 0 and 1 (no port a program
// opens by name), and talks to the lamp on the one it opened with six-byte
// frames at 9600 baud 8N1:
//   0x4C type zero channel level sum
// (sum: the low byte of the sum of the first five bytes), which the lamp
// echoes back byte for byte. Here the ports are the simulated machine's lamp
// ports (SimMachine::LampPort).
#pragma once

#include <cstdint>

extern "C" {
// Opens the library's port of that index. 0 when it was opened; non-zero when
// there is no such port, it is in use, or it refuses its settings.
int _OpenRs232ForLamp(int portIndex);
// Sends the mode (0 manual, 1 automatic), 0, the channel and the level and
// waits for the echo, at most LampReplyWaitMs on the platform clock. 0 when
// the lamp answered with the frame it was sent; non-zero when no port is open
// or the answer is missing, short or wrong.
int _ConForLamp(uint8_t controlType, uint8_t zero, uint8_t channel, uint8_t level);
// Closes the open port; 0, or non-zero when none was open.
int _CloseRs232ForLamp();
}

inline constexpr unsigned LampReplyWaitMs = 100;

// Every call made since the last clear, one text each with its result
// ("_OpenRs232ForLamp 1 = 0", "_ConForLamp 0 0 0 0 = 2",
// "_CloseRs232ForLamp = 0"), for tests.
#include <string>
#include <vector>
std::vector<std::string> LampProCalls();
void ClearLampProCalls();
