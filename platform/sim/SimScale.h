// The linear scales of the stage and the counter channels that count them.
#pragma once

#include <cstdint>

#include "platform/sim/SimTypes.h"

// One linear scale: a grating along a stage axis read at a resolution, with a
// reference mark at a fixed stage position. Counts rise as the stage
// coordinate rises.
class SimScale {
public:
    SimScale(SimAxis axis, double resolution, double referenceMark);

    SimAxis Axis() const { return axis_; }
    // Millimetres per count (0.001 by default).
    double Resolution() const { return resolution_; }
    void SetResolution(double mm) { resolution_ = mm; }
    // Stage coordinate of the reference mark, in millimetres.
    double ReferenceMark() const { return mark_; }
    void SetReferenceMark(double mm) { mark_ = mm; }

    // Where the scale's reading head stands: the stage position on its axis.
    double Position() const { return position_; }
    // Grating ticks from the stage origin to a position, nearest tick.
    long long Ticks(double mm) const;
    long long Ticks() const { return Ticks(position_); }

private:
    friend class SimMachine;  // keeps position_ on the stage

    SimAxis axis_;
    double resolution_;
    double mark_;
    double position_ = 0.0;
};

// One counter input of a counter device. It counts the ticks of its scale
// from a zero point, as a signed 32-bit value that wraps around. A channel
// with no scale (an unconnected input) holds whatever was loaded into it.
//
// Reference arming: once armed, the channel reads 0 until the stage carries
// its scale across the reference mark (a move that starts on, ends on or
// passes over the mark); from then on it counts from the mark.
class SimCounterChannel {
public:
    explicit SimCounterChannel(const SimScale* scale = nullptr);

    int32_t Count() const;
    // The count becomes 0 here.
    void Clear();
    // The count becomes the given value here.
    void Load(int32_t count);
    void ArmReference();
    bool ReferenceArmed() const { return armed_; }
    // The count becomes 0 at the given stage position (where the reference
    // mark passed, say), so here it reads the ticks from there; disarms.
    void ZeroAt(double mm);

    // The owning device passes every stage move on.
    void StageMoved(const SimPosition& from, const SimPosition& to);

private:
    long long ZeroTicks() const;

    const SimScale* scale_;
    // Count = ticks(here) - ticks(zero_) + extra_; keeping the zero as a
    // position keeps counts right when a test changes the resolution.
    double zero_ = 0.0;
    long long extra_ = 0;
    bool armed_ = false;
};
