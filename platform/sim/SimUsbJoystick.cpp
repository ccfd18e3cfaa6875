/*
 * Scales clamped deflections to 16-bit values, taking non-finite ones as 0; Sample adds a jitter
 * whose sign flips per axis on each call.
 */
#include "platform/sim/SimUsbJoystick.h"

#include <algorithm>
#include <cmath>

void SimUsbJoystick::SetDeflection(double x, double y, double z)
{
    const double d[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        const double v = std::isfinite(d[i]) ? std::clamp(d[i], -1.0, 1.0) : 0.0;
        values_[i] = static_cast<int16_t>(std::lround(32767.0 * v));
    }
}

int16_t SimUsbJoystick::Sample(int axis)
{
    if (axis < 0 || axis > 2)
        return 0;
    const int offset = phase_[axis] ? -jitter_ : jitter_;
    phase_[axis] = !phase_[axis];
    // At full deflection, 32767 plus a jitter of 10 would otherwise wrap to a negative sample.
    return static_cast<int16_t>(std::clamp(values_[axis] + offset, -32768, 32767));
}
