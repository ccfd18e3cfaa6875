// Galil's controller library dmc32, as the program calls it: functions that
// the library exports by ordinal only; the names here are ours, the
// ordinals are given with each (and in Dmc32Ordinals). Here the library
// talks to the simulated controller (platform/sim/SimGalilController.h).
//
// Every result is a 32-bit code, 0 for success.
#pragma once

#include <cstdint>

inline constexpr int32_t Dmc32Ok = 0;
inline constexpr int32_t Dmc32CommandError = -1;   // the controller answered "?"
inline constexpr int32_t Dmc32NotOpen = -2;        // the handle names no open connection
inline constexpr int32_t Dmc32NotConnected = -3;   // the controller does not answer
inline constexpr int32_t Dmc32FileError = -4;      // the program file cannot be read
inline constexpr int32_t Dmc32NoController = -5;   // no controller with that number
inline constexpr int32_t Dmc32BadArgument = -6;    // a null text or buffer

extern "C" {
// 1: opens the connection to the controller of that number; the window
// receives nothing here. Fills the handle (0 on failure).
int32_t Dmc32Open(int32_t controller, uint32_t window, int32_t* handle);
// 4: closes the connection.
int32_t Dmc32Close(int32_t handle);
// 5: sends one command line and waits for the reply, of which at most
// size - 1 characters and a terminating zero are written to reply.
int32_t Dmc32Command(int32_t handle, const char* line, char* reply, uint32_t size);
// 11: clears what the controller still holds of earlier replies.
int32_t Dmc32Clear(int32_t handle);
// 14: downloads a controller program from a file (the label is not used,
// null: the whole file).
int32_t Dmc32DownloadFile(int32_t handle, const char* path, const char* label);
// 15: downloads a controller program given as text (the label as for 14).
int32_t Dmc32DownloadText(int32_t handle, const char* program, const char* label);
}

struct TDmc32Ordinal {
    int Ordinal;
    const char* Name;
};
inline constexpr TDmc32Ordinal Dmc32Ordinals[] = {
    {1, "Dmc32Open"}, {4, "Dmc32Close"}, {5, "Dmc32Command"},
    {11, "Dmc32Clear"}, {14, "Dmc32DownloadFile"}, {15, "Dmc32DownloadText"},
};
