// The PCI counter card of the simulated machine: four 32-bit counters
// (X, Y, Z on the stage scales; U, axis 3, has no scale connected) and two
// external inputs, input 0 the probe and input 1 the foot switch. Its driver
// registers it as a member of the interface class InterfaceClassId.
//
// Control codes it answers (16-bit little-endian words):
//   WriteRegisterCode (0x222000): in 4 bytes = register, value.
//   ReadRegisterCode  (0x22200C): in 4 bytes = register, -; out 4 bytes =
//     register, value.
//   ReadLatchedCode   (0x222008): out 16 bytes = 8 words, high and low word
//     of the latched counters X, Y, Z, U.
//   ExchangeCode      (0x222010): 512 bytes in, 512 bytes of 0 out.
//   Register numbers other than those below fail with ERROR_INVALID_PARAMETER.
//
// Register file:
//   0  write: command. Bits 0-3 clear counter 0-3; bits 4-7 arm the
//      reference zeroing of counter 0-3 (it reads 0 until its scale's mark
//      passes, then counts from the mark); 0x8000 resets the card (counters
//      0, references disarmed, latch inputs off, latches 0).
//      read: X counter, high word
//   4  write: 1 << axis copies the live counters of those axes into the
//      counter words read below. read: X counter, low word
//   8  write: latch input enables, bit 0 input 0, bit 1 input 1; an enabled
//      input latches all four counters when it becomes active.
//      read: Y counter, high word
//   12, 16, 20, 24, 28: Y low, Z high, Z low, U high, U low (read only)
//   32 read: input state, 1 = input 0 active, 2 = input 1 active (3 = both)
//   36 read: card version (Version)
// Writes to read-only registers are accepted and change nothing.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/sim/SimDevice.h"
#include "platform/sim/SimScale.h"

class SimPciCounterCard : public SimKernelDevice {
public:
    static constexpr GUID InterfaceClassId = {
        0xE2590648, 0x4494, 0x44AE, {0x8E, 0xB4, 0x8C, 0xD2, 0xAA, 0xEA, 0x40, 0xB8}};
    static constexpr uint32_t WriteRegisterCode = 0x222000;
    static constexpr uint32_t ReadRegisterCode = 0x22200C;
    static constexpr uint32_t ReadLatchedCode = 0x222008;
    static constexpr uint32_t ExchangeCode = 0x222010;
    static constexpr uint16_t Version = 0x0102;
    static constexpr int AxisCount = 4;

    // member: the card's place among the members of its interface class,
    // used only to make its device path unique.
    explicit SimPciCounterCard(SimMachine& machine, int member = 0);

    SimCounterChannel& Counter(int axis) { return counters_[axis]; }
    uint16_t LatchInputs() const { return latchInputs_; }
    int32_t Latched(int axis) const { return latched_[axis]; }
    // Every register write, in order, as (register, value).
    const std::vector<std::pair<uint16_t, uint16_t>>& RegisterWrites() const { return writes_; }
    // The values written to one register, in order.
    std::vector<uint16_t> WritesTo(uint16_t reg) const;

    SimIoResult IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out) override;
    void StageMoved(const SimPosition& from, const SimPosition& to) override;
    void InputChanged(SimInput input, bool active) override;

private:
    bool WriteRegister(uint16_t reg, uint16_t value);
    bool ReadRegister(uint16_t reg, uint16_t& value) const;
    void ResetCard();

    SimMachine& machine_;
    std::array<SimCounterChannel, AxisCount> counters_;
    std::array<int32_t, AxisCount> snapshot_{};
    std::array<int32_t, AxisCount> latched_{};
    uint16_t latchInputs_ = 0;
    std::vector<std::pair<uint16_t, uint16_t>> writes_;
};
