// The TenMoons capture device's library, DSStream, as the program calls it:
// the calls the frame grabber makes, declared from the way it uses them.
// Every call returns a status, negative on failure. The device index comes
// first where a call takes one. Here the library reaches the capture devices
// of the simulated machine (platform/sim/SimCaptureDevice.h).
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

// The video-information record, 96 bytes: of it the program writes the first
// byte (1: take the size below) and the frame size; the rest passes back
// unchanged.
struct DSStreamVideoInfo {
    uint8_t Flags;
    uint8_t Reserved1[59];
    int32_t Width;   // byte 60
    int32_t Height;  // byte 64
    uint8_t Reserved2[28];
};
static_assert(sizeof(DSStreamVideoInfo) == 96);

// What a picture property can take.
struct DSStreamVideoProperty {
    int32_t Value;
    int32_t Min;
    int32_t Max;
    int32_t Step;
    int32_t Default;
    int32_t Flags;
};

// Picture properties by number.
inline constexpr int DSStreamBrightness = 0;
inline constexpr int DSStreamContrast = 1;
inline constexpr int DSStreamHue = 2;
inline constexpr int DSStreamSaturation = 3;

// Analog video standards.
inline constexpr int DSStreamNtsc = 0x1;
inline constexpr int DSStreamPal = 0x10;
inline constexpr int DSStreamSecam = 0x1000;

// The format kind of DSStream_GetVideoInfo and DSStream_SetVideoInfo: the
// capture output.
inline constexpr int DSStreamCaptureFormat = 2;

extern "C" {
int DSStream_Initialize();
int DSStream_Uninitialize();
int DSStream_ConnectDevice(int device, int reserved1, int reserved2);
int DSStream_DisconnectDevice(int device);
int DSStream_SetOwnerWnd(int device, HWND window);
int DSStream_SetMessageDrain(int device, HWND window);
int DSStream_SetNotifyWindow(int device, HWND window, unsigned message);
int DSStream_SetVideoStandard(int device, int standard);
int DSStream_GetVideoInfo(int device, DSStreamVideoInfo* info, int kind);
int DSStream_SetVideoInfo(int device, DSStreamVideoInfo info, int kind);
int DSStream_SetWindowPos(int device, int left, int top, int right, int bottom);
// buffer null: the length a frame needs into *size. Otherwise, *size being
// the buffer's length, the latest frame as a 24-bit bottom-up bitmap (header,
// then rows) and its length into *size.
int DSStream_GetCurrentDib(int device, uint8_t* buffer, int32_t* size);
int DSStream_RouteInPinToOutPin(int device, int inputPin, int outputPin);
int DSStream_GetVideoPropertyValue(int device, int property, DSStreamVideoProperty* range);
int DSStream_SetVideoPropertyValue(int device, int property, int value);
}
