/*
 * Turns raw stick readings into three speeds between -1 and 1 and a set of button states.
 * TJoyStick opens a serial stick, loads its calibration and then enables it. From there a GetSpeed
 * call runs ReadStick, which averages a batch of samples into Value, and scales Value by
 * Calibration into Speed. Kind selects the vendor calls, and Enabled gates GetSpeed: a loss of
 * power clears it, and Enable or a new Open sets it again.
 */
#include "machine/JoyStick.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "machine/SerialJoystick.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vendor/Rq500.h"
#include "platform/win/WinApi.h"

TTarsinJoyStick::~TTarsinJoyStick()
{
    // Kind picks the matching close call, so it must still hold the value that Open used for this
    // Handle.
    if (!Handle)
        return;
    switch (Kind) {
    case 1: Rq500Close(Handle); break;
    case 2: SerialJoy4Close(Handle); break;
    case 3: SerialJoy6Close(Handle); break;
    default: break;
    }
    Handle = nullptr;
}

void TTarsinJoyStick::Open(const char* portName)
{
    switch (Kind) {
    case 1: Handle = Rq500Open(); break;
    case 2: Handle = SerialJoy4Open(portName); break;
    case 3: Handle = SerialJoy6Open(portName); break;
    default: return;
    }
    Connected = Handle != nullptr;
}

bool TTarsinJoyStick::ReadSerial(bool& powerLost)
{
    powerLost = false;
    // A silent stick holds the caller here for 100 pauses of 50 ms, at least five seconds.
    for (int attempt = 0; attempt < ReadTries; ++attempt) {
        int frames = 0;
        std::vector<int>* lists[3] = {};
        TxyzVector four;
        TBigxyzVector six;
        bool ok = false;
        if (Kind == 2) {
            ok = SerialJoy4Read(Handle, four, frames);
            lists[0] = &four.X, lists[1] = &four.Y, lists[2] = &four.Z;
        } else {
            ok = SerialJoy6Read(Handle, six, frames, &powerLost);
            lists[0] = &six.X, lists[1] = &six.Y, lists[2] = &six.Z;
            if (powerLost)
                return false;  // no box per try: the stick stays off until enabled again
        }
        if (ok && frames > 0) {
            for (int axis = 0; axis < 3; ++axis) {
                long long sum = 0;
                for (int v : *lists[axis])
                    sum += v;
                // Integer division drops the fraction: a sum of 1027 over 2 frames gives 513, not
                // 513.5.
                Value[axis] = static_cast<double>(sum / frames);
            }
            if (Kind == 2) {
                std::fill(std::begin(Buttons), std::end(Buttons), uint8_t{1});
            } else {
                SerialJoy6Buttons(RawButtons);
                std::copy(std::begin(RawButtons), std::end(RawButtons), std::begin(Buttons));
            }
            return true;
        }
        Sleep(ReadRetryMs);
    }
    return false;
}

void TTarsinJoyStick::ReadStick()
{
    if (Kind == 1) {
        std::vector<int16_t> samples(SampleCount, 0);
        Rq500Read(Handle, samples.data(), 0, 3, 160, SampleCount, 0, 0);
        double sums[3] = {0.0, 0.0, 0.0};
        // Samples are interleaved by axis, so k % 3 picks the axis: of 30 samples, numbers 0, 3, 6
        // and on to 27 go to axis 0, and each sum is divided by 10. The result is the true mean
        // only when SampleCount is a multiple of three.
        for (uint32_t k = 0; k < SampleCount; ++k)
            sums[k % 3] += samples[k];
        for (int axis = 0; axis < 3; ++axis)
            Value[axis] = sums[axis] / (SampleCount / 3.0);
        return;
    }
    if (Kind != 2 && Kind != 3)
        return;
    bool powerLost = false;
    ReadSerial(powerLost);
    if (powerLost)
        Enabled = false;
}

void TTarsinJoyStick::GetSpeed()
{
    if (!Enabled)
        return;
    ReadStick();
    if (!Enabled) {
        // The stick lost its power during the read: nothing may drive the
        // stage on the last reading.
        std::fill(std::begin(Speed), std::end(Speed), 0.0f);
        std::fill(std::begin(SpeedButtons), std::end(SpeedButtons), uint8_t{0});
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const TJoyAxisCalibration& c = Calibration[axis];
        const double d = Value[axis] - c.Centre;
        // Each side of the centre has its own range, given as a positive size: with Centre 500,
        // PositiveRange 400 and NegativeRange 250, a Value of 600 gives 0.25 and a Value of 450
        // gives -0.2. Readings beyond the range are clamped.
        const double range = d > 0.0 ? c.PositiveRange : c.NegativeRange;
        double speed = 0.0;
        if (std::isfinite(range) && range > 0.0 && std::isfinite(d))
            speed = std::clamp(d / range, -1.0, 1.0);
        Speed[axis] = static_cast<float>(speed);
    }
    std::copy(std::begin(Buttons), std::end(Buttons), std::begin(SpeedButtons));
}

bool TTarsinJoyStick::IsPowered()
{
    switch (Kind) {
    case 2: return SerialJoy4Powered(Handle);
    case 3: return SerialJoy6Powered();
    default: return false;
    }
}

void TTarsinJoyStick::LoadCalibration()
{
    std::string text;
    try {
        if (!ReadFileBytes(ProgramFile("JoyStick.sys"), text))
            return;
    } catch (const Exception&) {
        return;  // an unreadable file keeps the values
    }
    double* targets[18];
    for (int axis = 0; axis < 3; ++axis) {
        TJoyAxisCalibration& c = Calibration[axis];
        double* row[6] = {&c.Value1, &c.Value2, &c.Centre, &c.Value4, &c.NegativeRange, &c.PositiveRange};
        // Lays the three axes end to end, six numbers each, so the ninth number of the file is the
        // Centre of axis 1.
        std::copy(std::begin(row), std::end(row), targets + axis * 6);
    }
    // Numbers from the start of the file; the first that is missing or not a
    // finite number ends the reading, and the values it would have filled
    // stay.
    std::istringstream in(text);
    std::string token;
    for (double* target : targets) {
        if (!(in >> token))
            return;
        double value = 0.0;
        if (!TryStrToFloat(AnsiString(token), value) || !std::isfinite(value))
            return;
        *target = value;
    }
}

bool TJoyStick::Open()
{
    // Other kinds count as success with nothing opened. Device has its own Kind, which Device.Open
    // goes by and which is not set here.
    if (!Serial())
        return true;
    Device.Open(PortName.c_str());
    if (!Device.Connected)
        return false;
    Device.LoadCalibration();
    Device.Enabled = true;
    return true;
}

void TJoyStick::Enable()
{
    if (Serial())
        Device.Enabled = true;
}

void TJoyStick::Disable()
{
    if (Serial())
        Device.Enabled = false;
}
