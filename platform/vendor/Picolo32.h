// The Picolo frame-grabber board's library, Picolo32, as the program calls
// it: the calls the frame grabber makes, declared from the way it uses them.
// Every call takes the board handle first and returns a status that is 0 on
// success, except where said. Here the library reaches the Picolo boards of
// the simulated machine (platform/sim/SimPicoloBoard.h).
#pragma once

#include <cstdint>

// Image formats.
inline constexpr int32_t PicoloRgb24 = 2;  // blue, green, red
inline constexpr int32_t PicoloGrey8 = 7;
// Board video standards.
inline constexpr int32_t PicoloPal = 1;
inline constexpr int32_t PicoloNtsc = 2;
inline constexpr int32_t PicoloSecam = 3;
// The filter and the acquisition mode the program uses: one frame, waiting
// until it lies in the buffer.
inline constexpr int32_t PicoloFilter = 1;
inline constexpr int32_t PicoloAcquireFrame = 9;
// The alignment the program registers buffers with.
inline constexpr int32_t PicoloBufferAlignment = 32;

extern "C" {
// The board handle, negative when the board does not start.
int32_t PicoloStart(int32_t board);
int32_t PicoloStop(int32_t handle);
int32_t PicoloSelectImageFormat(int32_t handle, int32_t format);
int32_t PicoloSetFilter(int32_t handle, int32_t filter);
int32_t PicoloSelectVideoInput(int32_t handle, int32_t input, int32_t standard);
// Frame size and buffer length for the format and input selected last.
int32_t PicoloGetImageSize(int32_t handle, int32_t* width, int32_t* height);
int32_t PicoloGetImageBufferSize(int32_t handle, int32_t* bytes);
// Registers memory as a frame buffer; the identifier, negative on failure.
int32_t PicoloSetImageBuffer(int32_t handle, void* address, int32_t length, int32_t alignment, int32_t* status);
int32_t PicoloReleaseImageBuffer(int32_t handle, int32_t identifier);
int32_t PicoloSetBufferList(int32_t handle, const int32_t* identifiers, int32_t count);
int32_t PicoloSelectBuffer(int32_t handle, int32_t position);
int32_t PicoloWriteGain(int32_t handle, float value);
int32_t PicoloWriteOffset(int32_t handle, float value);
int32_t PicoloWriteHue(int32_t handle, float value);
int32_t PicoloWriteUGain(int32_t handle, float value);
int32_t PicoloWriteVGain(int32_t handle, float value);
// Returns once a complete frame lies in the selected buffer.
int32_t PicoloAcquire(int32_t handle, int32_t mode, int32_t count);
}
