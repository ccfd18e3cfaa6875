/*
 * Keeps four counter channels in step with the stage and freezes armed ones on an input edge:
 * StageMoved handles index marks, InputChanged the latches.
 */
#include "platform/sim/SimEncoderCard.h"

#include <algorithm>

#include "platform/sim/SimMachine.h"

SimEncoderCard::SimEncoderCard(SimMachine& machine)
    : machine_(machine),
      channels_{SimCounterChannel(&machine.Scale(SimAxis::X)), SimCounterChannel(&machine.Scale(SimAxis::Y)),
                SimCounterChannel(&machine.Scale(SimAxis::Z)), SimCounterChannel()}
{
}

bool SimEncoderCard::InputActive() const
{
    return machine_.InputActive(SimInput::FootSwitch) || machine_.InputActive(SimInput::Probe);
}

void SimEncoderCard::StageMoved(const SimPosition& from, const SimPosition& to)
{
    for (int channel = 0; channel < SimAxisCount; ++channel) {
        if (!indexClear_[channel])
            continue;
        const SimAxis axis = static_cast<SimAxis>(channel);
        const double a = from[axis];
        const double b = to[axis];
        const double mark = machine_.Scale(axis).ReferenceMark();
        // Both ends count, so a move that stops exactly on the mark clears the channel; a move
        // that leaves this axis still does not.
        if (a != b && std::min(a, b) <= mark && mark <= std::max(a, b))
            channels_[channel].ZeroAt(mark);
    }
}

void SimEncoderCard::InputChanged(SimInput, bool)
{
    const bool active = InputActive();
    const bool rising = active && !inputWasActive_;
    // Recorded before the latch test, so enabling the latch while the input is already held copies
    // nothing until the next edge.
    inputWasActive_ = active;
    if (!rising || !latchEnabled_)
        return;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (!latchArmed_[channel])
            continue;
        latch_[channel] = channels_[channel].Count();
        latchArmed_[channel] = false;
    }
    latchFlag_ = true;
}
