// The two serial joystick protocols: plain functions on a port handle.
//
// Six-byte sticks: 19200 baud 8N1, frames 0xAA 0x55 X Y Z buttons, power on
// CTS. One such stick per process: its open handle and the button byte of
// its last frame are kept here.
// Four-byte sticks: 9600 baud 8N1, frames sync X Y Z with the sync byte
// alternating 0xF0 and 0x0F, power on CTS.
//
// Every read first waits a fixed settling time (SerialJoyReadDelayMs on the
// platform clock), looks at the count of bytes waiting (a flood of more than
// 256 is purged and fails), reads at most that many, and scans only the bytes
// read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/WinTypes.h"

inline constexpr unsigned SerialJoyReadDelayMs = 20;
inline constexpr unsigned SerialJoyMaxWaiting = 256;

// The samples of one read of a four-byte stick.
struct TxyzVector {
    std::vector<int> X, Y, Z;
};
// The samples of one read of a six-byte stick.
struct TBigxyzVector {
    std::vector<int> X, Y, Z;
};

// Opens the port; 0 when it fails. A port that does not open ends the
// program (exit code 1); settings refused or no power: a box, port closed, 0.
HANDLE SerialJoy6Open(const char* portName);
// True when a handle was closed.
bool SerialJoy6Close(HANDLE handle);
// Reads the frames waiting. When the stick has lost its power it shows
// "The power is  off!!!", sets *powerLost and fails.
bool SerialJoy6Read(HANDLE handle, TBigxyzVector& samples, int& frames, bool* powerLost = nullptr);
// The four buttons of the last frame's button byte; false (all 1) for a
// byte of 16 or more.
bool SerialJoy6Buttons(uint8_t buttons[4]);
bool SerialJoy6Powered();

HANDLE SerialJoy4Open(const char* portName);
bool SerialJoy4Close(HANDLE handle);
bool SerialJoy4Read(HANDLE handle, TxyzVector& samples, int& frames);
bool SerialJoy4Powered(HANDLE handle);
