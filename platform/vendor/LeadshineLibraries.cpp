// The three Leadshine libraries (Enc7300, dmc5400, enc7480) over the
// simulated encoder cards.
#include <initializer_list>
#include <mutex>
#include <string>

#include "platform/sim/SimEncoderCard.h"
#include "platform/sim/SimMachine.h"
#include "platform/vendor/Dmc5400.h"
#include "platform/vendor/Enc7300.h"
#include "platform/vendor/Enc7480.h"

namespace {

// Builds the argument text for the card's log, values parted by single spaces: {3, -20} becomes "3
// -20". The element type long long holds both the uint16_t and the int32_t arguments without
// narrowing.
std::string Arguments(std::initializer_list<long long> values)
{
    std::string text;
    for (long long v : values) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(v);
    }
    return text;
}

// The functions below test the channel inside their action, after Call has logged it, so a call
// with a channel out of range still appears in the log.
bool ValidChannel(int channel) { return channel >= 0 && channel < SimEncoderCard::ChannelCount; }

// One library call: the machine brought up to the clock's present (and the
// test's hook run, as for every device request), the call logged on the
// card, then carried out by action; failed when the card is missing, a
// fault is set on the call, or the card is not open where it must be.
template <class Card, class Result, class Action>
Result Call(const char* function, const std::string& arguments, bool needOpen, Result failed, Action action)
{
    SimMachine& machine = SimMachine::Instance();
    // Held until the action has returned, so the catching up, the hook, the log entry and the card
    // access form one step for other users of this mutex. The hook therefore runs with the mutex
    // held.
    std::lock_guard lock(machine.Mutex());
    machine.CatchUp();
    if (machine.OnDeviceRequest)
        machine.OnDeviceRequest();
    // Looked up after the hook, so the call sees the machine as the hook left it.
    Card* card = machine.Find<Card>();
    // The order of the tests matters: without a card nothing is logged, while a call on a card
    // that is not open is logged first and then fails.
    if (!card || !card->Log(function, arguments) || (needOpen && !card->Open()))
        return failed;
    // The cast to the common base lets the actions of all three libraries take the same parameter
    // type.
    return action(static_cast<SimEncoderCard&>(*card));
}

}  // namespace

extern "C" {

// --- Enc7300 -------------------------------------------------------------------

uint16_t Enc7400_Board_Init()
{
    // Needs no open card, since this is the call that opens it. Here 1 means success and 0
    // failure. The type of the failure value fixes the return type of Call, hence uint16_t{0}.
    return Call<SimEnc7300Card>("Enc7400_Board_Init", "", false, uint16_t{0}, [](SimEncoderCard& card) {
        card.SetOpen(true);
        return uint16_t{1};
    });
}

void Enc7400_Close()
{
    // Closing a card that is already closed is allowed. The 0 only satisfies Call, which needs a
    // result type, and is dropped.
    Call<SimEnc7300Card>("Enc7400_Close", "", false, 0, [](SimEncoderCard& card) {
        card.SetOpen(false);
        return 0;
    });
}

void Enc7400_Count_Config(uint16_t channel, uint16_t mode)
{
    // A channel out of range changes nothing, and the caller gets no sign of it because the
    // function returns nothing.
    Call<SimEnc7300Card>("Enc7400_Count_Config", Arguments({channel, mode}), true, 0, [&](SimEncoderCard& card) {
        if (ValidChannel(channel))
            card.SetCountMode(channel, mode);
        return 0;
    });
}

int32_t Enc7400_Get_Encoder(uint16_t channel)
{
    // The 0 for a closed or missing card or a bad channel cannot be told from a real count of 0.
    return Call<SimEnc7300Card>("Enc7400_Get_Encoder", Arguments({channel}), true, int32_t{0},
                                [&](SimEncoderCard& card) { return ValidChannel(channel) ? card.Count(channel) : 0; });
}

void Enc7400_Set_Encoder(uint16_t channel, int32_t count)
{
    // Puts the counter at the given count; a bad channel or a closed card leaves the counters as
    // they are.
    Call<SimEnc7300Card>("Enc7400_Set_Encoder", Arguments({channel, count}), true, 0, [&](SimEncoderCard& card) {
        if (ValidChannel(channel))
            card.Load(channel, count);
        return 0;
    });
}

int32_t Enc7400_Get_LatchValue(uint16_t channel)
{
    // Reading does not arm the latch again here, unlike Dmc5400GetLatchValue; Enc7400_Triger_Reset
    // does that for one channel.
    return Call<SimEnc7300Card>("Enc7400_Get_LatchValue", Arguments({channel}), true, int32_t{0},
                                [&](SimEncoderCard& card) { return ValidChannel(channel) ? card.LatchValue(channel) : 0; });
}

uint16_t Enc7400_Read_EZ(uint16_t cardNumber)
{
    return Call<SimEnc7300Card>("Enc7400_Read_EZ", Arguments({cardNumber}), true, uint16_t{0},
                                [&](SimEncoderCard& card) {
                                    // The input is reported in bit 3, so the result is 8 when it
                                    // is active and 0 otherwise. A card number other than 0 reads
                                    // as 0.
                                    return uint16_t(cardNumber == 0 && card.InputActive() ? 8 : 0);
                                });
}

void Enc7400_Set_EZ_Logic(uint16_t channel, uint16_t logic)
{
    Call<SimEnc7300Card>("Enc7400_Set_EZ_Logic", Arguments({channel, logic}), true, 0, [&](SimEncoderCard& card) {
        // Channel 3 stands for the latch of the whole card and is tested first, so it never
        // reaches SetIndexClear. In both branches a logic value of 1 switches the function on and
        // any other value switches it off.
        if (channel == 3)
            card.SetLatchEnabled(logic == 1);
        else if (ValidChannel(channel))
            card.SetIndexClear(channel, logic == 1);
        return 0;
    });
}

void Enc7400_Set_Triger_Logic(uint16_t cardNumber, uint16_t logic)
{
    // The action leaves the card untouched; the call shows only in the log.
    Call<SimEnc7300Card>("Enc7400_Set_Triger_Logic", Arguments({cardNumber, logic}), true, 0,
                         [](SimEncoderCard&) { return 0; });
}

void Enc7400_Triger_Reset(uint16_t channel)
{
    // Arms the latch of this one channel, where Enc7480ResetLatch arms them all.
    Call<SimEnc7300Card>("Enc7400_Triger_Reset", Arguments({channel}), true, 0, [&](SimEncoderCard& card) {
        if (ValidChannel(channel))
            card.ArmLatch(channel);
        return 0;
    });
}

// --- dmc5400 -------------------------------------------------------------------

int32_t Dmc5400SetIndexMode(uint16_t axis, uint16_t enable, uint16_t mode)
{
    // The calls of this library pass false for needOpen, as the group has no call that opens the
    // card; they work as soon as the machine has one. The status is 0 on success and 1 on failure.
    return Call<SimDmc5400Card>("Dmc5400SetIndexMode", Arguments({axis, enable, mode}), false, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(axis))
                                        return 1;
                                    // Both conditions must hold. Enable 1 with mode 2 switches the
                                    // clearing off, just as enable 0 does.
                                    card.SetIndexClear(axis, enable == 1 && mode == 3);
                                    return 0;
                                });
}

int32_t Dmc5400SetLatchMode(uint16_t axis, uint16_t enable, uint16_t edge)
{
    // The edge goes into the log and has no other effect.
    return Call<SimDmc5400Card>("Dmc5400SetLatchMode", Arguments({axis, enable, edge}), false, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(axis))
                                        return 1;
                                    // The axis is checked but does not limit the effect: the latch
                                    // is switched for the whole card, and the loop then arms every
                                    // channel, also when enable is not 1.
                                    card.SetLatchEnabled(enable == 1);
                                    for (int channel = 0; channel < SimEncoderCard::ChannelCount; ++channel)
                                        card.ArmLatch(channel);
                                    return 0;
                                });
}

int32_t Dmc5400GetEncoder(uint16_t axis)
{
    // As with the other encoder reads, 0 stands both for a failure and for a real count of 0.
    return Call<SimDmc5400Card>("Dmc5400GetEncoder", Arguments({axis}), false, int32_t{0},
                                [&](SimEncoderCard& card) { return ValidChannel(axis) ? card.Count(axis) : 0; });
}

// The latch re-arms on every read, so each trigger is caught.
int32_t Dmc5400GetLatchValue(uint16_t axis, uint16_t source)
{
    // The source is logged and otherwise ignored. A failed call returns 0, which a latched count
    // may be as well.
    return Call<SimDmc5400Card>("Dmc5400GetLatchValue", Arguments({axis, source}), false, int32_t{0},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(axis))
                                        return 0;
                                    // Arming and reading happen under the one lock taken in Call,
                                    // so no other library call can come between them.
                                    card.ArmLatch(axis);
                                    return card.LatchValue(axis);
                                });
}

uint32_t Dmc5400AxisStatus(uint16_t axis)
{
    // Bits 2 and 3 (no limit switch pressed) are set on every axis.
    return Call<SimDmc5400Card>("Dmc5400AxisStatus", Arguments({axis}), false, uint32_t{0},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(axis))
                                        return uint32_t{0};
                                    // Axis 3 also carries the input in bit 14: 0x400C while it is
                                    // active, 0x000C while it is not. A valid axis therefore never
                                    // reads as 0, the value of a failed call.
                                    return uint32_t{0x000C} | (axis == 3 && card.InputActive() ? 0x4000u : 0u);
                                });
}

int32_t Dmc5400SetEncoder(uint16_t axis, int32_t count)
{
    // Unlike Enc7400_Set_Encoder, this call reports a bad axis or a missing card, with 1.
    return Call<SimDmc5400Card>("Dmc5400SetEncoder", Arguments({axis, count}), false, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(axis))
                                        return 1;
                                    card.Load(axis, count);
                                    return 0;
                                });
}

// --- enc7480 -------------------------------------------------------------------

int32_t Enc7480Close()
{
    // Returns 0 also when the card was already closed; 1 means that there is no card or that a
    // fault is set on the call.
    return Call<SimEnc7480Card>("Enc7480Close", "", false, int32_t{1}, [](SimEncoderCard& card) {
        card.SetOpen(false);
        return 0;
    });
}

int32_t Enc7480SetCountMode(uint16_t channel, uint16_t mode)
{
    // The card must have been opened with Enc7480Init. A closed card and a bad channel both give
    // 1.
    return Call<SimEnc7480Card>("Enc7480SetCountMode", Arguments({channel, mode}), true, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(channel))
                                        return 1;
                                    card.SetCountMode(channel, mode);
                                    return 0;
                                });
}

int32_t Enc7480GetEncoder(uint16_t channel)
{
    // A closed card reads as 0, so a caller that skipped Enc7480Init sees a counter that seems to
    // stand still.
    return Call<SimEnc7480Card>("Enc7480GetEncoder", Arguments({channel}), true, int32_t{0},
                                [&](SimEncoderCard& card) { return ValidChannel(channel) ? card.Count(channel) : 0; });
}

int32_t Enc7480GetLatchValue(uint16_t channel)
{
    // Leaves the latch as it is; Enc7480ResetLatch arms it for the next trigger.
    return Call<SimEnc7480Card>("Enc7480GetLatchValue", Arguments({channel}), true, int32_t{0},
                                [&](SimEncoderCard& card) {
                                    return ValidChannel(channel) ? card.LatchValue(channel) : 0;
                                });
}

int32_t Enc7480Init()
{
    // The results are the other way round from the status calls of this library: 1 when the card
    // was opened, 0 when it was not.
    return Call<SimEnc7480Card>("Enc7480Init", "", false, int32_t{0}, [](SimEncoderCard& card) {
        card.SetOpen(true);
        return 1;
    });
}

uint32_t Enc7480ReadInputs(uint16_t cardNumber)
{
    return Call<SimEnc7480Card>("Enc7480ReadInputs", Arguments({cardNumber}), true, uint32_t{0},
                                [&](SimEncoderCard& card) {
                                    // The input is in bit 0 here, where Enc7400_Read_EZ has it in
                                    // bit 3. Card numbers other than 0 read as 0.
                                    return uint32_t(cardNumber == 0 && card.InputActive() ? 1 : 0);
                                });
}

int32_t Enc7480ResetLatch(uint16_t cardNumber)
{
    // The card number is only logged, so any number arms all channels of the one card.
    return Call<SimEnc7480Card>("Enc7480ResetLatch", Arguments({cardNumber}), true, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    for (int channel = 0; channel < SimEncoderCard::ChannelCount; ++channel)
                                        card.ArmLatch(channel);
                                    return 0;
                                });
}

int32_t Enc7480ClearLatchFlag(uint16_t cardNumber)
{
    // Clears the flag without arming the channels; that is left to Enc7480ResetLatch.
    return Call<SimEnc7480Card>("Enc7480ClearLatchFlag", Arguments({cardNumber}), true, int32_t{1},
                                [](SimEncoderCard& card) {
                                    card.ClearLatchFlag();
                                    return 0;
                                });
}

int32_t Enc7480SetIndexClear(uint16_t channel, uint16_t enable, uint16_t logic)
{
    // The enable argument alone decides; the logic goes into the log. In Enc7400_Set_EZ_Logic the
    // logic argument is itself the switch.
    return Call<SimEnc7480Card>("Enc7480SetIndexClear", Arguments({channel, enable, logic}), true, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(channel))
                                        return 1;
                                    card.SetIndexClear(channel, enable == 1);
                                    return 0;
                                });
}

int32_t Enc7480SetEncoder(uint16_t channel, int32_t count)
{
    // Both the channel and the count are logged before the check, so a refused load can be seen in
    // the log too.
    return Call<SimEnc7480Card>("Enc7480SetEncoder", Arguments({channel, count}), true, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    if (!ValidChannel(channel))
                                        return 1;
                                    card.Load(channel, count);
                                    return 0;
                                });
}

int32_t Enc7480SetLatchSource(uint16_t cardNumber)
{
    // Changes nothing on the card, yet still returns 1 when the card is missing or not open.
    return Call<SimEnc7480Card>("Enc7480SetLatchSource", Arguments({cardNumber}), true, int32_t{1},
                                [](SimEncoderCard&) { return 0; });
}

int32_t Enc7480EnableLatch(uint16_t cardNumber, uint16_t on)
{
    // Only the value 1 enables the latch; 0, 2 or any other value disables it.
    return Call<SimEnc7480Card>("Enc7480EnableLatch", Arguments({cardNumber, on}), true, int32_t{1},
                                [&](SimEncoderCard& card) {
                                    card.SetLatchEnabled(on == 1);
                                    return 0;
                                });
}

}  // extern "C"
