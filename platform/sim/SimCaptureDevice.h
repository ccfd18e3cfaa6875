// The TenMoons video capture device of the simulated machine, as its library
// (platform/vendor/DSStream.h) reaches it.
//
// It has three input pins routed to one output; the machine's camera is on
// pin CameraPin (1, the camera input the default machine uses), the other
// pins carry no signal and give black frames. One client holds it at a time:
// a second connection fails until the first disconnects, and every other
// call fails while it is not connected.
//
// What it keeps: the video standard (0x1 NTSC, 0x10 PAL, 0x1000 SECAM; a
// standard brings its own frame size, 640 x 480 or 768 x 576), the video
// information record, whose first byte set to 1 makes the size at bytes 60
// and 64 the new frame size, the display rectangle, the routed pin and four
// picture properties (0 brightness, 1 contrast, 2 hue, 3 saturation), each
// with a range (0 .. 10000 unless a test sets another) and a value (5000,
// the neutral setting, at power-up). A value outside its range is refused.
//
// The picture: contrast c gives the gain c / 5000, brightness b the offset
// (b - 5000) / 10000 of full scale, hue h the turn (h - 5000) / 10000 * 180
// degrees, saturation s the saturation s / 5000.
//
// The latest frame is a 24-bit device-independent bitmap: a 40-byte
// BITMAPINFOHEADER with a positive height (rows bottom first), then the rows,
// each padded to a multiple of 4 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/SimCamera.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimLibraryCalls.h"
#include "platform/win/WinTypes.h"

class SimCaptureDevice : public SimDevice, public SimLibraryCalls {
public:
    static constexpr int CameraPin = 1;
    static constexpr int InputPins = 3;
    static constexpr int PropertyCount = 4;
    static constexpr int NeutralValue = 5000;
    static constexpr int DefaultMin = 0;
    static constexpr int DefaultMax = 10000;
    static constexpr int DibHeaderBytes = 40;
    static constexpr int VideoInfoBytes = 96;
    static constexpr int VideoInfoWidthAt = 60;
    static constexpr int VideoInfoHeightAt = 64;
    static constexpr uint32_t StandardNtsc = 0x1;
    static constexpr uint32_t StandardPal = 0x10;
    static constexpr uint32_t StandardSecam = 0x1000;

    SimCaptureDevice(SimMachine& machine, int index = 0);

    int Index() const { return index_; }

    // --- what a test looks at ---------------------------------------------
    bool Connected() const { return connected_; }
    uint32_t VideoStandard() const { return standard_; }
    int FrameWidth() const { return width_; }
    int FrameHeight() const { return height_; }
    int RoutedPin() const { return pin_; }
    HWND OwnerWindow() const { return owner_; }
    int PropertyValue(int property) const { return values_[Slot(property)]; }
    int PropertyMin(int property) const { return min_[Slot(property)]; }
    int PropertyMax(int property) const { return max_[Slot(property)]; }
    void SetPropertyRange(int property, int min, int max);
    // The picture settings its properties give.
    SimPictureLevels Levels() const;

    // FailCall, Fails and Calls (SimLibraryCalls) take the library's
    // function names ("DSStream_SetVideoStandard", ...); calls are logged as
    // "DSStream_SetVideoPropertyValue 1 5000".

    // --- what the library calls: 0 on success, negative on failure ------
    int Initialize();
    int Uninitialize();
    int Connect();
    int Disconnect();
    int SetOwnerWindow(HWND window);
    int SetMessageDrain(HWND window);
    int SetNotifyWindow(HWND window, unsigned message);
    int SetVideoStandard(uint32_t standard);
    int GetVideoInfo(uint8_t* record, int kind);
    int SetVideoInfo(const uint8_t* record, int kind);
    int SetWindowPos(int left, int top, int right, int bottom);
    // buffer null: the length a frame needs into size; else the frame, when
    // size (the buffer's length) holds it, and its length into size.
    int GetCurrentDib(uint8_t* buffer, int32_t* size);
    int RouteInPinToOutPin(int inputPin, int outputPin);
    // Six 32-bit integers: value, minimum, maximum, step, default, flags.
    int GetVideoProperty(int property, int32_t* record);
    int SetVideoProperty(int property, int value);

private:
    static int Slot(int property) { return property >= 0 && property < PropertyCount ? property : 0; }
    // Records the call; false when the device cannot take it.
    bool Admit(std::string_view function, const std::string& arguments, bool needsConnection = true);
    int FrameBytes() const;

    SimMachine& machine_;
    int index_;
    bool connected_ = false;
    HWND owner_ = nullptr;
    HWND drain_ = nullptr;
    HWND notify_ = nullptr;
    unsigned notifyMessage_ = 0;
    uint32_t standard_ = StandardNtsc;
    int width_ = 640;
    int height_ = 480;
    std::array<uint8_t, VideoInfoBytes> info_{};
    std::array<int, 4> window_{};
    int pin_ = 0;
    std::array<int, PropertyCount> values_{NeutralValue, NeutralValue, NeutralValue, NeutralValue};
    std::array<int, PropertyCount> min_{DefaultMin, DefaultMin, DefaultMin, DefaultMin};
    std::array<int, PropertyCount> max_{DefaultMax, DefaultMax, DefaultMax, DefaultMax};
};
