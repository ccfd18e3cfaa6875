/*
 * Decodes control codes and little-endian words from the caller's buffers and passes them to a
 * small register file. Counts take two separate paths. A write to the latch register copies the
 * live counts of chosen axes into snapshot_, which the counter registers then read; an enabled
 * input going active copies all four into latched_, which a control code of its own returns. A
 * client therefore has to write the latch register before it reads a counter, or it sees the
 * previous snapshot.
 */
#include "platform/sim/SimPciCounterCard.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/sim/SimMachine.h"
#include "platform/win/WinError.h"

namespace {

constexpr uint16_t CommandRegister = 0;
constexpr uint16_t LatchRegister = 4;
constexpr uint16_t InputEnableRegister = 8;
constexpr uint16_t InputStateRegister = 32;
constexpr uint16_t VersionRegister = 36;
constexpr uint16_t CardReset = 0x8000;
constexpr int ExchangeSize = 512;

std::string DevicePath(int member)
{
    char path[96];
    std::snprintf(path, sizeof path, "\\\\?\\pci#counter4#%d#{e2590648-4494-44ae-8eb4-8cd2aaea40b8}", member);
    return path;
}

// The bytes 0x34, 0x12 give 0x1234. The span does not check its index, so callers test the buffer
// size first.
uint16_t GetWord(std::span<const uint8_t> b, size_t i)
{
    return static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
}

void PutWord(std::span<uint8_t> b, size_t i, uint16_t v)
{
    b[2 * i] = static_cast<uint8_t>(v);
    b[2 * i + 1] = static_cast<uint8_t>(v >> 8);
}

// The cast to unsigned comes before the shift so that a negative count splits into plain bits: -2
// gives 0xFFFF and 0xFFFE.
uint16_t HighWord(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }
uint16_t LowWord(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v)); }

}  // namespace

SimPciCounterCard::SimPciCounterCard(SimMachine& machine, int member)
    : SimKernelDevice(DevicePath(member), InterfaceClassId),
      machine_(machine),
      counters_{SimCounterChannel(&machine.Scale(SimAxis::X)), SimCounterChannel(&machine.Scale(SimAxis::Y)),
                SimCounterChannel(&machine.Scale(SimAxis::Z)), SimCounterChannel(nullptr)}
{
}

std::vector<uint16_t> SimPciCounterCard::WritesTo(uint16_t reg) const
{
    std::vector<uint16_t> values;
    for (const auto& [r, v] : writes_)
        if (r == reg)
            values.push_back(v);
    return values;
}

SimIoResult SimPciCounterCard::IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out)
{
    switch (code) {
    case WriteRegisterCode:
        // The size test stands first, so a short buffer is refused before GetWord touches it.
        if (in.size() < 4 || !WriteRegister(GetWord(in, 0), GetWord(in, 1)))
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        return SimIoResult::Success(0);
    case ReadRegisterCode: {
        uint16_t value = 0;
        if (in.size() < 4 || out.size() < 4 || !ReadRegister(GetWord(in, 0), value))
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        PutWord(out, 0, GetWord(in, 0));
        PutWord(out, 1, value);
        return SimIoResult::Success(4);
    }
    case ReadLatchedCode:
        if (out.size() < 4 * AxisCount)
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        for (int axis = 0; axis < AxisCount; ++axis) {
            // The high word goes first although each word has its low byte first: a count of
            // 0x00012345 leaves as the bytes 01 00 45 23.
            PutWord(out, 2 * axis, HighWord(latched_[axis]));
            PutWord(out, 2 * axis + 1, LowWord(latched_[axis]));
        }
        return SimIoResult::Success(4 * AxisCount);
    case ExchangeCode:
        if (in.size() != ExchangeSize || out.size() != ExchangeSize)
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        std::fill(out.begin(), out.end(), 0);
        return SimIoResult::Success(ExchangeSize);
    }
    return SimIoResult::Failure(ERROR_INVALID_FUNCTION);
}

bool SimPciCounterCard::WriteRegister(uint16_t reg, uint16_t value)
{
    // Registers lie 4 apart, so 6 and 40 are both refused, and a refused write does not enter
    // writes_.
    if (reg % 4 != 0 || reg > VersionRegister)
        return false;
    writes_.emplace_back(reg, value);
    switch (reg) {
    case CommandRegister:
        // A reset overrides the rest of the word: 0x8011 neither clears nor arms counter 0
        // separately.
        if (value & CardReset) {
            ResetCard();
            break;
        }
        // Clearing comes before arming, so 0x11 does both to counter 0 in that order, while 0x21
        // clears X and arms Y.
        for (int axis = 0; axis < AxisCount; ++axis) {
            if (value & (1 << axis))
                counters_[axis].Clear();
            if (value & (0x10 << axis))
                counters_[axis].ArmReference();
        }
        break;
    case LatchRegister:
        // Axes whose bit is clear keep their older snapshot; 5 refreshes X and Z only.
        for (int axis = 0; axis < AxisCount; ++axis)
            if (value & (1 << axis))
                snapshot_[axis] = counters_[axis].Count();
        break;
    case InputEnableRegister:
        latchInputs_ = value & 3;
        break;
    }
    return true;
}

bool SimPciCounterCard::ReadRegister(uint16_t reg, uint16_t& value) const
{
    if (reg % 4 != 0 || reg > VersionRegister)
        return false;
    if (reg < InputStateRegister) {
        // Each axis takes two registers: 20 / 8 = 2 and 20 % 8 = 4 select the low word of Z. Both
        // halves come from the snapshot, so they belong together even if the stage moves between
        // the two reads.
        const int32_t count = snapshot_[reg / 8];
        value = reg % 8 == 0 ? HighWord(count) : LowWord(count);
    } else if (reg == InputStateRegister) {
        value = static_cast<uint16_t>((machine_.InputActive(SimInput::Probe) ? 1 : 0) |
                                      (machine_.InputActive(SimInput::FootSwitch) ? 2 : 0));
    } else {
        value = Version;
    }
    return true;
}

void SimPciCounterCard::ResetCard()
{
    for (auto& counter : counters_)
        counter.Clear();
    // The log of register writes is kept through a reset.
    snapshot_ = {};
    latched_ = {};
    latchInputs_ = 0;
}

void SimPciCounterCard::StageMoved(const SimPosition& from, const SimPosition& to)
{
    for (auto& counter : counters_)
        counter.StageMoved(from, to);
}

void SimPciCounterCard::InputChanged(SimInput input, bool active)
{
    const uint16_t bit = input == SimInput::Probe ? 1 : 2;
    // Going inactive leaves the latched counts as they are; the next activation of an enabled
    // input overwrites them.
    if (active && (latchInputs_ & bit))
        for (int axis = 0; axis < AxisCount; ++axis)
            latched_[axis] = counters_[axis].Count();
}
