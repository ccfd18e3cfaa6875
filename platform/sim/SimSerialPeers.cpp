/*
 * Plays the devices at the far end of the serial ports. Joysticks are driven by time: Produce
 * queues a frame for each period that has passed. The light controllers are driven by writes:
 * Received gathers bytes in pending_, takes out whole frames with a correct sum and passes the
 * resulting brightness to the machine.
 */
#include "platform/sim/SimSerialPeers.h"

#include <algorithm>
#include <cmath>

#include "platform/sim/SimMachine.h"

namespace SimLightProtocol {
uint8_t Sum(const uint8_t* bytes, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}
}  // namespace SimLightProtocol

using namespace SimLightProtocol;

bool SimSerialFootSwitch::Dsr() const
{
    return Machine().InputActive(SimInput::FootSwitch);
}

// --- joysticks -------------------------------------------------------------------

uint8_t SimJoystickPeer::AxisByte(double deflection)
{
    // A NaN or infinite deflection counts as centred. 0.5 gives 191.5, which lround takes to 192.
    const double d = std::isfinite(deflection) ? std::clamp(deflection, -1.0, 1.0) : 0.0;
    return static_cast<uint8_t>(std::lround(128.0 + 127.0 * d));
}

void SimJoystickPeer::SetDeflection(double x, double y, double z)
{
    axes_ = {AxisByte(x), AxisByte(y), AxisByte(z)};
}

void SimJoystickPeer::Produce(double nowMs)
{
    // A negative time means that no frame has been scheduled yet.
    if (nextFrameMs_ < 0.0 || nowMs - nextFrameMs_ > 1000.0)
        nextFrameMs_ = nowMs;  // a long pause: the queue would overflow anyway
    // Each frame starts at its own due time, not at now: with the next one due at 100 and now at
    // 135, frames go out at 100, 110, 120 and 130. The schedule also runs on without power.
    while (nextFrameMs_ <= nowMs) {
        if (powered_) {
            const std::vector<uint8_t> frame = Frame();
            Send(frame, nextFrameMs_);
        }
        nextFrameMs_ += FramePeriodMs;
    }
}

std::vector<uint8_t> SimSixByteJoystick::Frame()
{
    return {0xAA, 0x55, axes_[0], axes_[1], axes_[2], buttons_};
}

std::vector<uint8_t> SimFourByteJoystick::Frame()
{
    const uint8_t sync = high_ ? 0xF0 : 0x0F;
    high_ = !high_;
    return {sync, axes_[0], axes_[1], axes_[2]};
}

// --- light controllers -------------------------------------------------------------

void SimLedController::Received(std::span<const uint8_t> bytes, double)
{
    // A frame may be split over several writes, so bytes are kept until it is complete.
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    size_t p = 0;
    while (p < pending_.size()) {
        if (pending_[p] != Stx) {
            ++p;
            continue;
        }
        if (p + 1 >= pending_.size())
            break;
        const uint8_t kind = pending_[p + 1];
        const size_t size = kind == LedSegments ? 10 : kind == LedAllOff ? 4 : 0;
        if (size == 0) {
            ++p;
            continue;
        }
        if (p + size > pending_.size())
            break;  // the rest of the frame is still to come
        const uint8_t* f = pending_.data() + p;
        // The sum covers 7 bytes of the 10-byte frame and 1 of the 4-byte frame. After a mismatch
        // only the start byte is skipped, so a good frame that begins inside the rejected bytes is
        // still found.
        if (f[size - 1] != Etx || f[size - 2] != Sum(f + 1, static_cast<int>(size) - 3)) {
            ++p;
            continue;
        }
        if (kind == LedSegments) {
            mask_ = f[2] & 0x1F;
            for (int k = 0; k < 5; ++k)
                if (mask_ & (1 << k))
                    levels_[k] = f[3 + k];
        } else {
            mask_ = 0;
        }
        ++frames_;
        Apply();
        p += size;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(p));
    if (pending_.size() > 64)
        pending_.clear();  // no frame is that long: noise
}

void SimLedController::Apply()
{
    int sum = 0;
    for (int k = 0; k < 5; ++k)
        if (mask_ & (1 << k))
            sum += levels_[k];
    // Two lit segments at 255 give 510 / 1275 = 0.4.
    Machine().SetLightLevel(sum / (5.0 * 255.0));
}

void SimLampController::Received(std::span<const uint8_t> bytes, double nowMs)
{
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    size_t p = 0;
    while (p + LampFrameSize <= pending_.size()) {
        const uint8_t* f = pending_.data() + p;
        if (f[0] != Lamp || f[5] != Sum(f, 5)) {
            ++p;
            continue;
        }
        type_ = f[1];
        const int level = std::min<int>(f[4], LampFullLevel);
        // Frames for other channels change no level but still set the type and are echoed.
        if (f[3] == 24)
            level24_ = level;
        else if (f[3] == 0)
            level0_ = level;
        // Levels are stored in manual mode too, so the next type 1 frame uses both: 105 and 42
        // give 105 / 210 = 0.5.
        if (type_ == 1)
            Machine().SetLightLevel(std::max(level0_, level24_) / static_cast<double>(LampFullLevel));
        // f points into pending_, so the echo must be queued before the erase below.
        Send(std::span<const uint8_t>(f, LampFrameSize), nowMs);
        p += LampFrameSize;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(p));
    if (pending_.size() > 64)
        pending_.clear();  // no frame is that long: noise
}
