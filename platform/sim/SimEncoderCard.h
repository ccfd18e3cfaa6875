// The encoder cards of the simulated machine: the Leadshine encoder card
// (SimEnc7300Card, reached through platform/vendor/Enc7300.h), the dmc5400
// motion card's encoder inputs (SimDmc5400Card, platform/vendor/Dmc5400.h)
// and the enc7480 encoder card (SimEnc7480Card, platform/vendor/Enc7480.h).
// The three work alike and are one device model here; each library finds
// its own card by type.
//
// Four counter channels: 0, 1, 2 count the stage scales of X, Y, Z at their
// resolution (counts rise with the stage coordinate, 32-bit, wrapping);
// channel 3 has no scale and holds what was loaded into it.
//   - A channel can be loaded with any count (a preset).
//   - Index clearing: while it is armed, the channel counts on as usual and
//     is cleared at the scale's index (reference) mark every time the stage
//     carries the scale across it, then counts on from the mark; it stays
//     armed until disarmed.
//   - The external input is the foot switch and the probe together: it is
//     active while either is. With the latch enabled, the edge that makes
//     the input active copies the count of every armed channel into its
//     latch and disarms that channel's latch until it is re-armed; the
//     card's latch flag is set until cleared.
//
// Library calls are logged by name and arguments and can be made to fail
// (SimLibraryCalls). A card that is not open answers as the library says.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/sim/SimDevice.h"
#include "platform/sim/SimLibraryCalls.h"
#include "platform/sim/SimScale.h"

class SimEncoderCard : public SimDevice, public SimLibraryCalls {
public:
    static constexpr int ChannelCount = 4;

    explicit SimEncoderCard(SimMachine& machine);

    int32_t Count(int channel) const { return channels_[channel].Count(); }
    void Load(int channel, int32_t count) { channels_[channel].Load(count); }
    void SetIndexClear(int channel, bool armed) { indexClear_[channel] = armed; }
    bool IndexClearArmed(int channel) const { return indexClear_[channel]; }
    // The count mode of a channel, recorded only (every mode counts the
    // scale's ticks one for one).
    void SetCountMode(int channel, int mode) { countMode_[channel] = mode; }
    int CountMode(int channel) const { return countMode_[channel]; }

    void SetLatchEnabled(bool enabled) { latchEnabled_ = enabled; }
    bool LatchEnabled() const { return latchEnabled_; }
    void ArmLatch(int channel) { latchArmed_[channel] = true; }
    bool LatchArmed(int channel) const { return latchArmed_[channel]; }
    int32_t LatchValue(int channel) const { return latch_[channel]; }
    bool LatchFlag() const { return latchFlag_; }
    void ClearLatchFlag() { latchFlag_ = false; }
    // The foot switch or the probe is active.
    bool InputActive() const;

    bool Open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    // Logs the call; false when a fault is set on it.
    bool Log(const char* function, const std::string& arguments) { return LogCall(function, arguments); }

    void StageMoved(const SimPosition& from, const SimPosition& to) override;
    void InputChanged(SimInput input, bool active) override;

private:
    SimMachine& machine_;
    std::array<SimCounterChannel, ChannelCount> channels_;
    std::array<bool, ChannelCount> indexClear_{};
    std::array<int, ChannelCount> countMode_{};
    std::array<bool, ChannelCount> latchArmed_{true, true, true, true};
    std::array<int32_t, ChannelCount> latch_{};
    bool latchEnabled_ = false;
    bool latchFlag_ = false;
    bool inputWasActive_ = false;
    bool open_ = false;
};

class SimEnc7300Card : public SimEncoderCard {
public:
    using SimEncoderCard::SimEncoderCard;
};

class SimDmc5400Card : public SimEncoderCard {
public:
    using SimEncoderCard::SimEncoderCard;
};

class SimEnc7480Card : public SimEncoderCard {
public:
    using SimEncoderCard::SimEncoderCard;
};
