// The Picolo frame-grabber board of the simulated machine, as its library
// (platform/vendor/Picolo32.h) reaches it.
//
// Five video inputs, 0 to 4; the machine's camera is on input CameraInput
// (2, the board's input for camera 0), the others carry no signal. One
// client starts it at a time: a second start fails until the first stops it,
// and every other call fails while it is not started.
//
// What it keeps: the image format (7: 8-bit grey, as at power-up, or 2:
// 24-bit blue-green-red), the filter, the input and its standard (1 PAL and
// 3 SECAM at 768 x 576, 2 NTSC at 640 x 480), the frame buffers registered
// with it (memory of the caller's, written by each acquisition), the buffer
// list and the selected buffer, and five levels: gain (0 .. 2.36, 1 neutral), offset (-0.5 ..
// 0.496 of full scale, 0 neutral), hue (-89.3 .. 90 degrees, 0 neutral) and
// the U and V gains (0 .. 2, their mean is the saturation, 1 neutral); a
// level outside its range is taken at the range's end.
//
// An acquisition writes one frame, rows top first without padding, into the
// selected buffer, cut to the buffer's registered length.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/SimCamera.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimLibraryCalls.h"

class SimPicoloBoard : public SimDevice, public SimLibraryCalls {
public:
    static constexpr int CameraInput = 2;
    static constexpr int Inputs = 5;
    static constexpr int FormatRgb24 = 2;
    static constexpr int FormatGrey8 = 7;

    SimPicoloBoard(SimMachine& machine, int index = 0);

    int Index() const { return index_; }

    // --- what a test looks at ---------------------------------------------
    bool Started() const { return started_; }
    int Handle() const { return index_ + 1; }
    int Format() const { return format_; }
    int Input() const { return input_; }
    int Standard() const { return standard_; }
    size_t BufferCount() const { return buffers_.size(); }
    float Gain() const { return gain_; }
    float Offset() const { return offset_; }
    float Hue() const { return hue_; }
    float UGain() const { return uGain_; }
    float VGain() const { return vGain_; }
    SimPictureLevels Levels() const;

    // FailCall, Fails and Calls (SimLibraryCalls): a failing
    // PicoloSetImageBuffer gives a negative identifier; calls are logged as
    // "PicoloSelectVideoInput 2 1" (the handle left out).

    // --- what the library calls: 0 on success, negative on failure ------
    int Start();  // the handle
    int Stop();
    int SelectImageFormat(int format);
    int SetFilter(int filter);
    int SelectVideoInput(int input, int standard);
    int GetImageSize(int32_t* width, int32_t* height);
    int GetImageBufferSize(int32_t* bytes);
    int SetImageBuffer(void* address, int32_t length, int32_t alignment, int32_t* status);  // the identifier
    int ReleaseImageBuffer(int identifier);
    int SetBufferList(const int32_t* identifiers, int32_t count);
    int SelectBuffer(int position);
    int WriteGain(float value);
    int WriteOffset(float value);
    int WriteHue(float value);
    int WriteUGain(float value);
    int WriteVGain(float value);
    int Acquire(int mode, int count);

private:
    struct Buffer {
        uint8_t* Address = nullptr;
        int32_t Length = 0;
    };

    bool Admit(std::string_view function, const std::string& arguments, bool needsStart = true);
    int FrameWidth() const { return standard_ == 2 ? 640 : 768; }
    int FrameHeight() const { return standard_ == 2 ? 480 : 576; }
    int PixelBytes() const { return format_ == FormatRgb24 ? 3 : format_ == FormatGrey8 ? 1 : 0; }

    SimMachine& machine_;
    int index_;
    bool started_ = false;
    int format_ = FormatGrey8;
    int filter_ = 0;
    int input_ = 0;
    int standard_ = 2;
    std::map<int, Buffer> buffers_;
    int nextIdentifier_ = 0;
    std::vector<int> list_;
    int selected_ = -1;
    float gain_ = 1.0f;
    float offset_ = 0.0f;
    float hue_ = 0.0f;
    float uGain_ = 1.0f;
    float vGain_ = 1.0f;
    std::vector<uint8_t> scratch_;
};
