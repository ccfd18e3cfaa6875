// The PCI motion card of the simulated machine: a four-axis pulse-train
// motion chip (axes X, Y, Z, U; X, Y, Z drive the stage motors, U the zoom
// lens) behind a kernel driver that registers the card as a member of the
// interface class InterfaceClassId. The card's board id (a constructor
// argument) reads in bits 0-3 of port 32.
//
// Control codes it answers (16-bit little-endian words):
//   WritePortCode (0x222000): in 4 bytes = port, value.
//   ReadPortCode  (0x222004): 4 bytes in and out = port, value.
//   EventCode     (0x222008): no buffers; counted (EventRequests).
//   Ports other than those below fail with ERROR_INVALID_PARAMETER.
//
// Ports:
//   0   write: command word, axis bits 8-11, code 0-7; 0x8000 resets the chip
//   4, 8, 12  write: mode register 1, 2, 3 of the selected axes
//   16, 20    write: output register, interpolation mode register
//   24, 28    write: data low and high word
//   While bit-pattern register writing is on (command 0x36, off with 0x37),
//   writes to ports 8 to 28 load the bit-pattern registers instead: 8 and 12
//   the plus and minus words of the first interpolation axis, 16 and 20 of
//   the second, 24 and 28 of the third.
//   32  read: board id    64 read: main status
//   68, 72, 76  read: status register 1, 2, 3 of the selected axis
//   80, 84  read: input signals, X low byte, Y high byte; Z low, U high
//   88, 92  read: read data low and high word
//   104 read and write: the external-mode register, 4 bits per axis
// The axis bits of every command word select the axes whose mode and status
// registers ports 4 to 12 and 68 to 76 reach (the lowest selected one for a
// read).
//
// Commands: 0x00 R, 0x01 K, 0x02 A, 0x03 D, 0x04 SV, 0x05 V, 0x06 P, 0x08 C,
// 0x09 LP, 0x0A EP, 0x0B COMP+, 0x0C COMP- (data from ports 24 and 28; the
// 16-bit ones from port 24 alone), 0x0F select, 0x10 to 0x13 LP, EP, CV, CA
// to the read data ports, 0x14 the synchronous read buffer, 0x20 / 0x21
// fixed-pulse drive of P pulses in + / - direction, 0x22 / 0x23 continuous
// drive, 0x24 hold the start of drives, 0x25 release them (held drives start
// together), 0x26 decelerating stop, 0x27 sudden stop, 0x30 / 0x31 2- and
// 3-axis linear interpolation, 0x32 / 0x33 clockwise and counter-clockwise
// circular interpolation, 0x34 / 0x35 2- and 3-axis bit-pattern
// interpolation, 0x36 / 0x37 bit-pattern register writing on / off, 0x38
// stack the bit-pattern registers (three sets at most), 0x39 clear the
// stack, 0x3B / 0x3C deceleration on / off for interpolation, 0x3D continue
// a bit-pattern interpolation that ran out of data, 0x60 extension mode
// (port 24), 0x64 synchronous action mode (32-bit data). Other codes do
// nothing.
//
// Drive profile: with the multiplier M = 8 000 000 / R, the pulse rate is
// V x M per second, starting from SV x M, with acceleration A x 125 x M
// (deceleration D x 125 x M, or the acceleration when D is 0) per second
// squared: a trapezoid (the S-curve bit, mode register 3 bit 2, is only
// recorded). A fixed-pulse drive brakes so as to stop on its P. An
// interpolation runs on the profile of its first axis: a line along its
// longest axis's pulses (all axes arrive together), an arc along its length
// in pulses, a bit pattern at the constant rate V x M, one bit per pulse.
// Each axis's pulses change LP and run its motor (SimMachine::DriveMotor).
// EP of X, Y and Z counts the stage's linear scale at its resolution; EP of
// U counts the zoom motor's steps.
//
// Limits: a drive into a limit switch stops at once at the switch (status
// register 1 bit 12 for the + switch, bit 13 for the - switch while pressed;
// status register 2 bit 2 / 3 for the drive it stopped); a drive away is
// allowed. Software limits: mode register 2 bit 0 (COMP+) and bit 1 (COMP-),
// compared with LP, or with EP when bit 5 is set; a drive beyond stops there
// (status register 2 bit 0 / 1). Main status: bits 0-3 driving axes, bits
// 4-7 axes whose last drive ended on a limit, bit 8 an interpolation runs.
//
// Input signals (active low: a clear bit is an active signal), one byte per
// axis: bits 0-3 the inputs IN0 to IN3, bit 4 the axis's home switch (X, Y,
// Z), bits 5-7 unused and set. IN0 to IN3 of Z and of U are wired to the
// two external-pulse selector switches (axis and step), all bits set (no
// selection) at power-up. The probe and the foot switch share IN3 of U
// (port 84 bit 11): it reads clear while the probe touches or the pedal is
// down, and equally while the step selector stands at "200 pulses" (its bit
// 3 clear), which therefore reads like a touching probe.
//
// Synchronous action words (command 0x64), low half the activations, high
// half the actions:
//   0x0080  activation when the axis's reference signal becomes active: the
//           scale's reference mark passing (X, Y, Z), IN3 becoming active (U)
//   0x0040  activation when the axis's home switch becomes active
//   0x2000, 0x4000, 0x8000  the activation is passed on to the first,
//           second and third of the other axes (in the order X, Y, Z, U)
//   0x00800000  action: EP is latched into the synchronous read buffer
//   0x02000000  action: EP is cleared (at the mark or switch that caused
//           it), then counts on from there
// An action stays armed until the word is changed.
//
// Faults for tests: failing and refusing close (SimKernelDevice), unplugging
// (SimMachine::Unplug), FailWriteOnce, and a stalled motor (its pulses go out
// and LP counts them, its axis does not move).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sim/SimDevice.h"
#include "platform/sim/SimScale.h"

class SimVandrelCard : public SimKernelDevice {
public:
    static constexpr GUID InterfaceClassId = {
        0xFD79D321, 0x1D48, 0x4C12, {0x97, 0x78, 0x8C, 0x6D, 0x09, 0xB6, 0xEF, 0x2E}};
    static constexpr uint32_t WritePortCode = 0x222000;
    static constexpr uint32_t ReadPortCode = 0x222004;
    static constexpr uint32_t EventCode = 0x222008;
    static constexpr int AxisCount = 4;
    static constexpr int StackDepth = 3;

    // The registers of one axis, as the chip holds them.
    struct AxisRegisters {
        int32_t R = 8000000, K = 0, A = 0, D = 0, SV = 0, V = 0, P = 0, C = 0, LP = 0;
        int32_t CompPlus = 0, CompMinus = 0;
        uint16_t Mode[3] = {0, 0, 0};
        uint16_t ExtensionMode = 0;
        uint32_t SyncAction = 0;
        int32_t SyncBuffer = 0;
        uint16_t Errors = 0;  // status register 2
    };

    explicit SimVandrelCard(SimMachine& machine, int boardId = 0);

    int BoardId() const { return boardId_; }
    const AxisRegisters& Axis(int axis) const { return axes_[axis]; }
    int32_t EP(int axis) const;
    int32_t LP(int axis) const { return axes_[axis].LP; }
    bool AxisDriving(int axis) const;
    double CurrentSpeed(int axis) const;  // pulses per second
    uint16_t OutputRegister() const { return output_; }
    uint16_t InterpolationMode() const { return interpolationMode_; }
    uint16_t ExternalMode() const { return externalMode_; }
    uint16_t MainStatus() const;
    uint16_t InputSignals(int port) const;  // port 80 or 84
    int EventRequests() const { return events_; }
    int StackedBitPatterns() const { return static_cast<int>(stack_.size()); }

    // The external-pulse selector switches: the axis selector on IN0-IN3 of
    // Z, the step selector on IN0-IN3 of U (low 4 bits, active low).
    void SetAxisSelector(uint8_t nibble);
    void SetStepSelector(uint8_t nibble);

    // A stalled motor: pulses go out, the axis stays.
    void SetStalled(int axis, bool stalled) { stalled_[axis] = stalled; }
    // The next write to the port (with that value, when one is given) fails
    // with ERROR_GEN_FAILURE and changes nothing.
    void FailWriteOnce(uint16_t port, std::optional<uint16_t> value = std::nullopt);
    // The next read of the port fails with ERROR_GEN_FAILURE.
    void FailReadOnce(uint16_t port) { failRead_ = port; }

    // Every port write that succeeded, in order, as (port, value).
    const std::vector<std::pair<uint16_t, uint16_t>>& PortWrites() const { return writes_; }
    std::vector<uint16_t> WritesTo(uint16_t port) const;
    void ClearPortWrites() { writes_.clear(); }
    // Handles open on the card (CreateFileA minus CloseHandle).
    int OpenHandles() const;

    SimIoResult IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out) override;
    void StageMoved(const SimPosition& from, const SimPosition& to) override;
    void InputChanged(SimInput input, bool active) override;
    bool Driving() const override;
    void AdvanceMotion(double seconds) override;

private:
    enum class Drive { None, Fixed, Continuous };
    struct AxisMotion {
        Drive kind = Drive::None;
        int direction = 1;
        double speed = 0.0;     // pulses per second
        double progress = 0.0;  // pulses due since the start, fractional
        long long emitted = 0;
        long long target = 0;
        bool stopping = false;
        Drive held = Drive::None;  // a drive waiting for the release
        int heldDirection = 1;
    };
    enum class Route { Line, Clockwise, CounterClockwise, BitPattern };
    struct Interpolation {
        bool active = false;
        bool waiting = false;  // a bit pattern that ran out of data
        Route path = Route::Line;
        int count = 0;
        int axes[3] = {0, 0, 0};
        long long goal[3] = {0, 0, 0};  // end point, relative to the start
        long long done[3] = {0, 0, 0};  // pulses given so far
        double centre[2] = {0, 0};
        double radius = 0, startAngle = 0, sweep = 0;
        double length = 0, travelled = 0, speed = 0;
        bool stopping = false;
        std::array<uint16_t, 6> pattern{};
        int bit = 16;  // next bit of the current pattern set; 16 = take the next set
    };

    bool WritePort(uint16_t port, uint16_t value);
    bool ReadPort(uint16_t port, uint16_t& value);
    void Command(uint16_t word);
    void AxisCommand(int axis, int code);
    void ResetChip();
    int32_t Data32() const { return static_cast<int32_t>(uint32_t(dataHigh_) << 16 | dataLow_); }
    double Multiplier(int axis) const;
    void StartDrive(int axis, Drive kind, int direction);
    void StartInterpolation(Route path, int count);
    void EndDrive(int axis);
    // Gives pulses to an axis within its limits; the pulses given.
    long long Emit(int axis, long long pulses, bool& limited);
    void StepAxis(int axis, double dt);
    void StepInterpolation(double dt);
    bool NextPatternSet();
    double NextSpeed(double speed, double target, int axis, bool braking, double dt) const;
    void Activate(int axis, std::optional<double> at, bool passOn = true);
    void Act(int axis, std::optional<double> at);
    bool ProbeLine() const;  // IN3 of U, true = set (inactive)
    void UpdateProbeLine();

    SimMachine& machine_;
    int boardId_;
    std::array<AxisRegisters, AxisCount> axes_{};
    std::array<AxisMotion, AxisCount> motion_{};
    std::array<SimCounterChannel, 3> scaleEp_;
    int32_t zoomEp_ = 0;
    std::array<bool, AxisCount> stalled_{};
    uint16_t selected_ = 0;
    uint16_t dataLow_ = 0, dataHigh_ = 0;
    uint16_t readLow_ = 0, readHigh_ = 0;
    uint16_t output_ = 0, interpolationMode_ = 0, externalMode_ = 0;
    uint16_t held_ = 0;
    bool interpolationDecel_ = true;
    bool patternWriting_ = false;
    std::array<uint16_t, 6> patternRegisters_{};
    std::deque<std::array<uint16_t, 6>> stack_;
    Interpolation interpolation_;
    uint8_t axisSelector_ = 0x0F, stepSelector_ = 0x0F;
    bool probeLine_ = true;
    int events_ = 0;
    std::optional<std::pair<uint16_t, std::optional<uint16_t>>> failWrite_;
    std::optional<uint16_t> failRead_;
    std::vector<std::pair<uint16_t, uint16_t>> writes_;
};
