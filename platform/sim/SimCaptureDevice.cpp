/*
 * Turns the capture library's calls into checks and state changes on one simulated device, and a
 * frame request into a complete bitmap in the caller's buffer. Library calls pass through Admit
 * first, which logs them and tests plug and connection; state changes once the arguments have been
 * accepted too. The frame size lives in width_ and height_ and is mirrored in the information
 * record, so both must change together. GetCurrentDib brings the state together: size, routed pin
 * and picture properties decide what the camera is asked to render.
 */
#include "platform/sim/SimCaptureDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/sim/SimMachine.h"

namespace {

// Copies bytes because the target is a place in a byte array, which need not be aligned for an
// int32_t. The value is stored in the host's byte order.
void PutInt32(uint8_t* at, int32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

int32_t GetInt32(const uint8_t* at)
{
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void PutUint16(uint8_t* at, uint16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

constexpr int MaxSide = 4096;

}  // namespace

// The record starts zeroed, so the power-up size is written into it here; otherwise GetVideoInfo
// would report 0 x 0 until a standard or size was set.
SimCaptureDevice::SimCaptureDevice(SimMachine& machine, int index) : machine_(machine), index_(index)
{
    PutInt32(info_.data() + VideoInfoWidthAt, width_);
    PutInt32(info_.data() + VideoInfoHeightAt, height_);
}

void SimCaptureDevice::SetPropertyRange(int property, int min, int max)
{
    min_[Slot(property)] = min;
    max_[Slot(property)] = max;
}

// Brightness 6000 gives an offset of 0.1, contrast 10000 a gain of 2 and hue 7500 a turn of 45
// degrees. The divisors are floating-point, so settings between whole multiples are not cut off.
SimPictureLevels SimCaptureDevice::Levels() const
{
    SimPictureLevels levels;
    levels.Offset = (values_[0] - NeutralValue) / 10000.0;
    levels.Gain = values_[1] / static_cast<double>(NeutralValue);
    levels.HueDeg = (values_[2] - NeutralValue) / 10000.0 * 180.0;
    levels.Saturation = values_[3] / static_cast<double>(NeutralValue);
    return levels;
}

// Logs before looking at plug and connection, so a call refused for either still reaches the log.
bool SimCaptureDevice::Admit(std::string_view function, const std::string& arguments, bool needsConnection)
{
    if (!LogCall(function, arguments) || !Plugged())
        return false;
    return connected_ || !needsConnection;
}

// Rounds a row up to a multiple of 4: 641 pixels make 1923 bytes and take 1924, while 640 pixels
// stay at 1920. GetCurrentDib must use the same rounding, or the announced length would not match
// the frame.
int SimCaptureDevice::FrameBytes() const
{
    const int rowBytes = (width_ * 3 + 3) / 4 * 4;
    return DibHeaderBytes + rowBytes * height_;
}

int SimCaptureDevice::Initialize()
{
    return Admit("DSStream_Initialize", "", false) ? 0 : -1;
}

int SimCaptureDevice::Uninitialize()
{
    return Admit("DSStream_Uninitialize", "", false) ? 0 : -1;
}

int SimCaptureDevice::Connect()
{
    if (!Admit("DSStream_ConnectDevice", "", false) || connected_)
        return -1;
    connected_ = true;
    return 0;
}

int SimCaptureDevice::Disconnect()
{
    if (!Admit("DSStream_DisconnectDevice", ""))
        return -1;
    connected_ = false;
    return 0;
}

int SimCaptureDevice::SetOwnerWindow(HWND window)
{
    if (!Admit("DSStream_SetOwnerWnd", ""))
        return -1;
    owner_ = window;
    return 0;
}

int SimCaptureDevice::SetMessageDrain(HWND window)
{
    if (!Admit("DSStream_SetMessageDrain", ""))
        return -1;
    drain_ = window;
    return 0;
}

int SimCaptureDevice::SetNotifyWindow(HWND window, unsigned message)
{
    if (!Admit("DSStream_SetNotifyWindow", std::to_string(message)))
        return -1;
    notify_ = window;
    notifyMessage_ = message;
    return 0;
}

int SimCaptureDevice::SetVideoStandard(uint32_t standard)
{
    if (!Admit("DSStream_SetVideoStandard", std::to_string(standard)))
        return -1;
    // Tested before anything is stored, so a refused standard leaves the old size and record
    // standing.
    if (standard != StandardNtsc && standard != StandardPal && standard != StandardSecam)
        return -1;
    standard_ = standard;
    width_ = standard == StandardNtsc ? 640 : 768;
    height_ = standard == StandardNtsc ? 480 : 576;
    PutInt32(info_.data() + VideoInfoWidthAt, width_);
    PutInt32(info_.data() + VideoInfoHeightAt, height_);
    return 0;
}

int SimCaptureDevice::GetVideoInfo(uint8_t* record, int kind)
{
    if (!Admit("DSStream_GetVideoInfo", std::to_string(kind)) || !record)
        return -1;
    std::copy(info_.begin(), info_.end(), record);
    return 0;
}

int SimCaptureDevice::SetVideoInfo(const uint8_t* record, int kind)
{
    if (!Admit("DSStream_SetVideoInfo", std::to_string(kind)) || !record)
        return -1;
    // Without this flag the size in the caller's record is ignored and the present one stays. A
    // bad size refuses the whole record before any of it is copied.
    if (record[0] == 1) {
        const int32_t w = GetInt32(record + VideoInfoWidthAt);
        const int32_t h = GetInt32(record + VideoInfoHeightAt);
        if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
            return -1;
        width_ = w;
        height_ = h;
    }
    std::copy(record, record + VideoInfoBytes, info_.begin());
    // With the flag cleared, a record read back and written again does not ask for a new size. The
    // size is rewritten because the copied record may hold one that was ignored.
    info_[0] = 0;
    PutInt32(info_.data() + VideoInfoWidthAt, width_);
    PutInt32(info_.data() + VideoInfoHeightAt, height_);
    return 0;
}

int SimCaptureDevice::SetWindowPos(int left, int top, int right, int bottom)
{
    if (!Admit("DSStream_SetWindowPos", std::to_string(left) + " " + std::to_string(top) + " " +
                                            std::to_string(right) + " " + std::to_string(bottom)))
        return -1;
    window_ = {left, top, right, bottom};
    return 0;
}

int SimCaptureDevice::GetCurrentDib(uint8_t* buffer, int32_t* size)
{
    if (!Admit("DSStream_GetCurrentDib", buffer ? "buffer" : "null") || !size)
        return -1;
    const int needed = FrameBytes();
    if (!buffer) {
        *size = needed;
        return 0;
    }
    // A short buffer is refused with both the buffer and size untouched.
    if (*size < needed)
        return -1;
    const int rowBytes = (width_ * 3 + 3) / 4 * 4;
    // Header fields not set below stay 0, among them the compression, where 0 means plain
    // uncompressed pixels.
    std::fill(buffer, buffer + DibHeaderBytes, uint8_t{0});
    PutInt32(buffer + 0, DibHeaderBytes);
    PutInt32(buffer + 4, width_);
    PutInt32(buffer + 8, height_);
    PutUint16(buffer + 12, 1);
    PutUint16(buffer + 14, 24);
    PutInt32(buffer + 20, rowBytes * height_);
    SimFrameLayout layout{width_, height_, 3, rowBytes, true};
    uint8_t* pixels = buffer + DibHeaderBytes;
    // Also clears the padding at the row ends, so those bytes do not depend on what the camera
    // writes.
    std::fill(pixels, pixels + layout.Bytes(), uint8_t{0});
    // The pin is 0 at power-up, so frames are black until a client routes pin 1.
    if (pin_ == CameraPin)
        machine_.Camera().Shoot(Levels(), layout, pixels);
    else
        machine_.Camera().RenderNoSignal(Levels(), layout, pixels);
    *size = needed;
    return 0;
}

int SimCaptureDevice::RouteInPinToOutPin(int inputPin, int outputPin)
{
    if (!Admit("DSStream_RouteInPinToOutPin", std::to_string(inputPin) + " " + std::to_string(outputPin)))
        return -1;
    if (inputPin < 0 || inputPin >= InputPins || outputPin != 0)
        return -1;
    pin_ = inputPin;
    return 0;
}

int SimCaptureDevice::GetVideoProperty(int property, int32_t* record)
{
    if (!Admit("DSStream_GetVideoPropertyValue", std::to_string(property)) || !record)
        return -1;
    if (property < 0 || property >= PropertyCount)
        return -1;
    const int32_t values[6] = {values_[property], min_[property], max_[property], 1, NeutralValue, 0};
    std::copy(values, values + 6, record);
    return 0;
}

int SimCaptureDevice::SetVideoProperty(int property, int value)
{
    if (!Admit("DSStream_SetVideoPropertyValue", std::to_string(property) + " " + std::to_string(value)))
        return -1;
    if (property < 0 || property >= PropertyCount || value < min_[property] || value > max_[property])
        return -1;
    values_[property] = value;
    return 0;
}
