/*
 * Turns stage positions into grating ticks, and ticks into a wrapping 32-bit count. A channel
 * stores its zero as a stage position plus a loaded offset and works the count out at each read,
 * so it needs to watch stage moves only while its reference is armed.
 */
#include "platform/sim/SimScale.h"

#include <algorithm>
#include <cmath>

SimScale::SimScale(SimAxis axis, double resolution, double referenceMark)
    : axis_(axis), resolution_(resolution), mark_(referenceMark)
{
}

long long SimScale::Ticks(double mm) const
{
    // A resolution of zero or less gives 0 ticks; at 0.001 mm, 1.2346 mm gives 1235.
    return resolution_ > 0.0 ? std::llround(mm / resolution_) : 0;
}

SimCounterChannel::SimCounterChannel(const SimScale* scale) : scale_(scale)
{
    Clear();
}

long long SimCounterChannel::ZeroTicks() const
{
    return scale_ ? scale_->Ticks(zero_) : 0;
}

int32_t SimCounterChannel::Count() const
{
    if (armed_)
        return 0;
    const long long here = scale_ ? scale_->Ticks() : 0;
    const long long count = here - ZeroTicks() + extra_;
    // The counter register is 32 bits wide and wraps around.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(count)));
}

void SimCounterChannel::Clear()
{
    Load(0);
}

void SimCounterChannel::Load(int32_t count)
{
    zero_ = scale_ ? scale_->Position() : 0.0;
    extra_ = count;
    armed_ = false;
}

void SimCounterChannel::ZeroAt(double mm)
{
    zero_ = mm;
    extra_ = 0;
    armed_ = false;
}

void SimCounterChannel::ArmReference()
{
    armed_ = true;
}

void SimCounterChannel::StageMoved(const SimPosition& from, const SimPosition& to)
{
    if (!armed_ || !scale_)
        return;
    const double a = from[scale_->Axis()];
    const double b = to[scale_->Axis()];
    const double mark = scale_->ReferenceMark();
    // Counting starts at the mark itself: a move from 4 to 6 over a mark at 5 leaves the 1 mm past
    // it in the count.
    if (a != b && std::min(a, b) <= mark && mark <= std::max(a, b)) {
        zero_ = mark;
        extra_ = 0;
        armed_ = false;
    }
}
