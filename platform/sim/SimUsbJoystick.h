// The USB joystick adapter of the simulated machine: three axes read as
// signed 16-bit samples, round(32767 x deflection) with a deflection of -1 to
// 1, plus an optional jitter that alternates +Jitter and -Jitter from sample
// to sample of one axis (so an average over an even count of samples is the
// plain value). The rq500 stand-in (platform/vendor/Rq500.h) reads it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sim/SimDevice.h"

class SimMachine;

class SimUsbJoystick : public SimDevice {
public:
    explicit SimUsbJoystick(SimMachine&) {}

    void SetDeflection(double x, double y, double z);
    void SetJitter(int jitter) { jitter_ = jitter; }
    // The next sample of an axis (0 X, 1 Y, 2 Z).
    int16_t Sample(int axis);
    // The plain value of an axis, without jitter.
    int16_t Value(int axis) const { return values_[axis]; }

private:
    std::array<int16_t, 3> values_{};
    std::array<bool, 3> phase_{};
    int jitter_ = 0;
};
