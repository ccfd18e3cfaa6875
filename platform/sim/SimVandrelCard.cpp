/*
 * Simulates a four-axis motion card behind 16-bit port reads and writes. IoControl unpacks port
 * and value; a word to the command port goes to Command, which runs card-wide commands itself and
 * hands the rest to AxisCommand for each axis in its mask. Drive commands only set up a motion;
 * AdvanceMotion carries it on by a slice of time through StepAxis or StepInterpolation, and both
 * send their pulses through Emit, which applies the limits. Stage moves and input changes come in
 * through StageMoved and InputChanged and can latch or clear position counts.
 */
#include "platform/sim/SimVandrelCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/sim/SimMachine.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"

namespace {

constexpr uint16_t CommandPort = 0;
constexpr uint16_t Mode1Port = 4;
constexpr uint16_t Mode3Port = 12;
constexpr uint16_t OutputPort = 16;
constexpr uint16_t InterpolationPort = 20;
constexpr uint16_t DataLowPort = 24;
constexpr uint16_t DataHighPort = 28;
constexpr uint16_t BoardIdPort = 32;
constexpr uint16_t MainStatusPort = 64;
constexpr uint16_t Status1Port = 68;
constexpr uint16_t Status2Port = 72;
constexpr uint16_t Status3Port = 76;
constexpr uint16_t InputXYPort = 80;
constexpr uint16_t InputZUPort = 84;
constexpr uint16_t ReadLowPort = 88;
constexpr uint16_t ReadHighPort = 92;
constexpr uint16_t ExternalModePort = 104;
constexpr uint16_t ChipReset = 0x8000;

// Status register 2: why the last drive stopped.
constexpr uint16_t SoftLimitPlus = 0x1, SoftLimitMinus = 0x2, LimitPlus = 0x4, LimitMinus = 0x8;

// Synchronous action words.
constexpr uint32_t OnReferenceSignal = 0x0080;
constexpr uint32_t OnHomeSwitch = 0x0040;
constexpr uint32_t PassOnFirst = 0x2000;
constexpr uint32_t LatchEp = 0x00800000;
constexpr uint32_t ClearEp = 0x02000000;

// The fourth axis has no stage scale and keeps its count in zoomEp_, so StageAxes and scaleEp_
// must not be indexed with it.
constexpr int U = 3;
constexpr SimAxis StageAxes[3] = {SimAxis::X, SimAxis::Y, SimAxis::Z};

// Unique for every card made, so that two cards with one board id stay apart.
std::string DevicePath(int boardId)
{
    static int made = 0;
    char path[112];
    std::snprintf(path, sizeof path, "\\\\?\\pci#motion4#%d&%d#{fd79d321-1d48-4c12-9778-8c6d09b6ef2e}", boardId,
                  made++);
    return path;
}

// The index counts words, not bytes, and the low byte comes first: bytes 0x34, 0x12 give 0x1234.
// The caller checks the size.
uint16_t GetWord(std::span<const uint8_t> b, size_t i)
{
    return static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
}

void PutWord(std::span<uint8_t> b, size_t i, uint16_t v)
{
    b[2 * i] = static_cast<uint8_t>(v);
    b[2 * i + 1] = static_cast<uint8_t>(v >> 8);
}

// An empty mask gives axis 0, so after a chip reset, when nothing is selected, register reads show
// axis 0.
int LowestAxis(uint16_t mask)
{
    for (int axis = 0; axis < SimVandrelCard::AxisCount; ++axis)
        if (mask & (1 << axis))
            return axis;
    return 0;
}

}  // namespace

SimVandrelCard::SimVandrelCard(SimMachine& machine, int boardId)
    : SimKernelDevice(DevicePath(boardId), InterfaceClassId),
      machine_(machine),
      boardId_(boardId & 0x0F),
      scaleEp_{SimCounterChannel(&machine.Scale(SimAxis::X)), SimCounterChannel(&machine.Scale(SimAxis::Y)),
               SimCounterChannel(&machine.Scale(SimAxis::Z))}
{
    // The edge detector starts from the present level, so that the first UpdateProbeLine does not
    // report a falling edge that never happened.
    probeLine_ = ProbeLine();
}

int32_t SimVandrelCard::EP(int axis) const
{
    return axis < 3 ? scaleEp_[axis].Count() : zoomEp_;
}

bool SimVandrelCard::AxisDriving(int axis) const
{
    if (motion_[axis].kind != Drive::None)
        return true;
    if (interpolation_.active)
        for (int k = 0; k < interpolation_.count; ++k)
            if (interpolation_.axes[k] == axis)
                return true;
    return false;
}

// In pulses per second. During an interpolation the first axis alone reports the path speed; the
// others read 0 although they move.
double SimVandrelCard::CurrentSpeed(int axis) const
{
    if (motion_[axis].kind != Drive::None)
        return motion_[axis].speed;
    if (interpolation_.active && interpolation_.axes[0] == axis)
        return interpolation_.speed;
    return 0.0;
}

// Bits 0 to 3 are the driving axes, bits 4 to 7 the axes with a stop reason in Errors, bit 8 a
// running interpolation. Axis 1 driving while axis 2 has an error gives 0x02 | 0x40 = 0x42.
uint16_t SimVandrelCard::MainStatus() const
{
    uint16_t status = 0;
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (AxisDriving(axis))
            status |= static_cast<uint16_t>(1 << axis);
        if (axes_[axis].Errors)
            status |= static_cast<uint16_t>(0x10 << axis);
    }
    if (interpolation_.active)
        status |= 0x100;
    return status;
}

// The line is high only while bit 3 of the step selector is set and neither input is active. Any
// one of the three can pull it low.
bool SimVandrelCard::ProbeLine() const
{
    return (stepSelector_ & 0x08) && !machine_.InputActive(SimInput::Probe) &&
           !machine_.InputActive(SimInput::FootSwitch);
}

// One byte per axis, the lower axis in the low byte. Idle bits read 1 and a home switch pulls bit
// 4 low. The low nibble of the Z byte carries the axis selector, that of the U byte the step
// selector and the probe line: with axis selector 2 and no home switch, the Z byte is 0xF2.
uint16_t SimVandrelCard::InputSignals(int port) const
{
    auto byte = [&](int axis) {
        uint8_t value = 0xFF;
        if (axis < 3 && machine_.HomeSwitch(StageAxes[axis]))
            value &= static_cast<uint8_t>(~0x10);
        if (axis == 2)
            value = static_cast<uint8_t>((value & 0xF0) | (axisSelector_ & 0x0F));
        if (axis == U)
            value = static_cast<uint8_t>((value & 0xF0) | (stepSelector_ & 0x07) | (ProbeLine() ? 0x08 : 0));
        return value;
    };
    const int first = port == InputXYPort ? 0 : 2;
    return static_cast<uint16_t>(byte(first) | byte(first + 1) << 8);
}

void SimVandrelCard::SetAxisSelector(uint8_t nibble)
{
    std::lock_guard lock(machine_.Mutex());
    machine_.CatchUp();
    axisSelector_ = nibble & 0x0F;
}

// Bit 3 of the nibble gates the probe line, so turning the selector can itself make the falling
// edge that fires the synchronous action of U. SetAxisSelector has no such effect and needs no
// update.
void SimVandrelCard::SetStepSelector(uint8_t nibble)
{
    std::lock_guard lock(machine_.Mutex());
    machine_.CatchUp();
    stepSelector_ = nibble & 0x0F;
    UpdateProbeLine();
}

// Without a value, the next write to the port fails whatever it carries. The first match uses the
// request up, and a second call before that replaces it. The failed write neither reaches a
// register nor enters the write log.
void SimVandrelCard::FailWriteOnce(uint16_t port, std::optional<uint16_t> value)
{
    failWrite_ = std::make_pair(port, value);
}

std::vector<uint16_t> SimVandrelCard::WritesTo(uint16_t port) const
{
    std::vector<uint16_t> values;
    for (const auto& [p, v] : writes_)
        if (p == port)
            values.push_back(v);
    return values;
}

int SimVandrelCard::OpenHandles() const
{
    return OpenHandleCount(*this);
}

SimIoResult SimVandrelCard::IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out)
{
    switch (code) {
    case WritePortCode: {
        if (in.size() < 4)
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        const uint16_t port = GetWord(in, 0);
        const uint16_t value = GetWord(in, 1);
        if (failWrite_ && failWrite_->first == port && (!failWrite_->second || *failWrite_->second == value)) {
            failWrite_.reset();
            return SimIoResult::Failure(ERROR_GEN_FAILURE);
        }
        if (!WritePort(port, value))
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        // Logged only once accepted, so WritesTo gives the writes that took effect, in order.
        writes_.emplace_back(port, value);
        return SimIoResult::Success(0);
    }
    case ReadPortCode: {
        if (failRead_ && in.size() >= 4 && *failRead_ == GetWord(in, 0)) {
            failRead_.reset();
            return SimIoResult::Failure(ERROR_GEN_FAILURE);
        }
        uint16_t value = 0;
        if (in.size() < 4 || out.size() < 4 || !ReadPort(GetWord(in, 0), value))
            return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
        // The reply repeats the port in its first word and carries the value in the second.
        PutWord(out, 0, GetWord(in, 0));
        PutWord(out, 1, value);
        return SimIoResult::Success(4);
    }
    case EventCode:
        ++events_;
        return SimIoResult::Success(0);
    }
    return SimIoResult::Failure(ERROR_INVALID_FUNCTION);
}

bool SimVandrelCard::WritePort(uint16_t port, uint16_t value)
{
    // While a pattern is being written, ports 8 to 28 lead to the six pattern registers (8 to
    // index 0, 28 to index 5) and the mode, output and data registers behind them keep their
    // values. Port 0 stays outside the range, so that command 0x37 can still end this state.
    if (patternWriting_ && port >= 8 && port <= DataHighPort && port % 4 == 0) {
        patternRegisters_[(port - 8) / 4] = value;
        return true;
    }
    switch (port) {
    case CommandPort:
        Command(value);
        return true;
    case Mode1Port:
    case 8:
    case Mode3Port:
        // The value goes to every axis selected by the last command with a non-empty mask. Ports
        // 4, 8 and 12 map to Mode[0], Mode[1] and Mode[2].
        for (int axis = 0; axis < AxisCount; ++axis)
            if (selected_ & (1 << axis))
                axes_[axis].Mode[(port - Mode1Port) / 4] = value;
        return true;
    case OutputPort:
        output_ = value;
        return true;
    case InterpolationPort:
        interpolationMode_ = value;
        return true;
    // The two data halves only wait here until a command picks them up, so they must be written
    // before the command word. They keep their values afterwards and serve later commands too.
    case DataLowPort:
        dataLow_ = value;
        return true;
    case DataHighPort:
        dataHigh_ = value;
        return true;
    case ExternalModePort:
        externalMode_ = value;
        return true;
    }
    return false;
}

bool SimVandrelCard::ReadPort(uint16_t port, uint16_t& value)
{
    // A write can reach several axes, but a read can show only one: the lowest selected.
    const int axis = LowestAxis(selected_);
    const AxisRegisters& r = axes_[axis];
    switch (port) {
    case BoardIdPort:
        value = static_cast<uint16_t>(boardId_);
        return true;
    case MainStatusPort:
        value = MainStatus();
        return true;
    case Status1Port: {
        // Bit 0x20 of Mode[1] chooses whether EP or LP is compared. The plus flag includes
        // equality and the minus flag does not: a position equal to CompPlus sets 0x1, one equal
        // to CompMinus leaves 0x2 clear.
        const int32_t compared = (r.Mode[1] & 0x20) ? EP(axis) : r.LP;
        value = static_cast<uint16_t>((compared >= r.CompPlus ? 0x1 : 0) | (compared < r.CompMinus ? 0x2 : 0) |
                                      (machine_.LimitSwitch(axis, 1) ? 0x1000 : 0) |
                                      (machine_.LimitSwitch(axis, -1) ? 0x2000 : 0));
        return true;
    }
    case Status2Port:
        value = r.Errors;
        return true;
    case Status3Port:
        value = 0;
        return true;
    case InputXYPort:
    case InputZUPort:
        value = InputSignals(port);
        return true;
    // Both halves come from the last read-out command (0x10 to 0x14), so they belong to one moment
    // even if the axis moves between the two port reads.
    case ReadLowPort:
        value = readLow_;
        return true;
    case ReadHighPort:
        value = readHigh_;
        return true;
    case ExternalModePort:
        value = externalMode_;
        return true;
    }
    return false;
}

// Everything inside the chip goes back to its start, including running drives and synchronous
// actions. The selector nibbles, the board id, the write log and the armed failures lie outside it
// and stay.
void SimVandrelCard::ResetChip()
{
    axes_ = {};
    motion_ = {};
    for (auto& ep : scaleEp_)
        ep.Clear();
    zoomEp_ = 0;
    selected_ = 0;
    dataLow_ = dataHigh_ = readLow_ = readHigh_ = 0;
    output_ = interpolationMode_ = externalMode_ = 0;
    held_ = 0;
    interpolationDecel_ = true;
    patternWriting_ = false;
    patternRegisters_ = {};
    stack_.clear();
    interpolation_ = {};
}

// Bit 15 resets the chip, bits 8 to 11 are the axis mask and the low byte is the code: 0x0220 is
// code 0x20 for axis 1.
void SimVandrelCard::Command(uint16_t word)
{
    if (word & ChipReset) {
        ResetChip();
        return;
    }
    const uint16_t mask = (word >> 8) & 0x0F;
    const int code = word & 0xFF;
    // An empty mask keeps the earlier selection, so card-wide commands do not disturb which axis
    // the registers address.
    if (mask)
        selected_ = mask;
    switch (code) {
    // Releases the drives held back since 0x24, together, so that several axes start in the same
    // time slice. StartDrive reads the registers now, so values loaded while the axis was held
    // still count.
    case 0x25:
        for (int axis = 0; axis < AxisCount; ++axis)
            if (mask & held_ & (1 << axis)) {
                AxisMotion& m = motion_[axis];
                if (m.held != Drive::None)
                    StartDrive(axis, m.held, m.heldDirection);
                m.held = Drive::None;
            }
        held_ &= static_cast<uint16_t>(~mask);
        return;
    case 0x30:
    case 0x31:
        StartInterpolation(Route::Line, code == 0x31 ? 3 : 2);
        return;
    case 0x32:
        StartInterpolation(Route::Clockwise, 2);
        return;
    case 0x33:
        StartInterpolation(Route::CounterClockwise, 2);
        return;
    case 0x34:
    case 0x35:
        StartInterpolation(Route::BitPattern, code == 0x35 ? 3 : 2);
        return;
    case 0x36:
        patternWriting_ = true;
        return;
    case 0x37:
        patternWriting_ = false;
        return;
    case 0x38:
        // A set pushed onto a full stack is dropped without an error.
        if (static_cast<int>(stack_.size()) < StackDepth)
            stack_.push_back(patternRegisters_);
        return;
    case 0x39:
        stack_.clear();
        return;
    case 0x3B:
        interpolationDecel_ = true;
        return;
    case 0x3C:
        interpolationDecel_ = false;
        return;
    case 0x3D:
        // Continues a pattern drive that ran out of data, and only once new data is stacked. Path,
        // axes and speed are kept from before; the used-up bit index makes the next step fetch the
        // new set.
        if (interpolation_.waiting && !stack_.empty()) {
            interpolation_.waiting = false;
            interpolation_.active = true;
        }
        return;
    }
    for (int axis = 0; axis < AxisCount; ++axis)
        if (mask & (1 << axis))
            AxisCommand(axis, code);
}

void SimVandrelCard::AxisCommand(int axis, int code)
{
    AxisRegisters& r = axes_[axis];
    AxisMotion& m = motion_[axis];
    auto readOut = [&](int32_t value) {
        readLow_ = static_cast<uint16_t>(static_cast<uint32_t>(value));
        readHigh_ = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    };
    // On a held axis the drive is only noted, and a later drive command replaces the one noted
    // before.
    auto drive = [&](Drive kind, int direction) {
        if (held_ & (1 << axis)) {
            m.held = kind;
            m.heldDirection = direction;
        } else {
            StartDrive(axis, kind, direction);
        }
    };
    switch (code) {
    case 0x00: r.R = Data32(); break;
    case 0x01: r.K = dataLow_; break;
    case 0x02: r.A = dataLow_; break;
    case 0x03: r.D = dataLow_; break;
    case 0x04: r.SV = dataLow_; break;
    case 0x05: r.V = dataLow_; break;
    case 0x06: r.P = Data32(); break;
    case 0x08: r.C = Data32(); break;
    case 0x09: r.LP = Data32(); break;
    case 0x0A:
        if (axis < 3)
            scaleEp_[axis].Load(Data32());
        else
            zoomEp_ = Data32();
        break;
    case 0x0B: r.CompPlus = Data32(); break;
    case 0x0C: r.CompMinus = Data32(); break;
    case 0x10: readOut(r.LP); break;
    case 0x11: readOut(EP(axis)); break;
    // Converted back to the unit of the V register: 5000 pulses per second at a multiplier of 10
    // reads 500.
    case 0x12: readOut(static_cast<int32_t>(CurrentSpeed(axis) / Multiplier(axis))); break;
    case 0x13: {
        const double a = AxisDriving(axis) ? r.A : 0;
        readOut(static_cast<int32_t>(a));
        break;
    }
    case 0x14: readOut(r.SyncBuffer); break;
    case 0x20: drive(Drive::Fixed, 1); break;
    case 0x21: drive(Drive::Fixed, -1); break;
    case 0x22: drive(Drive::Continuous, 1); break;
    case 0x23: drive(Drive::Continuous, -1); break;
    case 0x24: held_ |= static_cast<uint16_t>(1 << axis); break;
    // Only sets flags: a single-axis drive brakes over the following steps and ends once it is
    // down to its starting speed.
    case 0x26:
        if (m.kind != Drive::None)
            m.stopping = true;
        if (AxisDriving(axis) && interpolation_.active)
            interpolation_.stopping = true;
        break;
    // Ends the drive at once, without a ramp. If the axis takes part in an interpolation, the
    // whole interpolation is dropped, since its path cannot go on with an axis missing.
    case 0x27:
        if (AxisDriving(axis) && interpolation_.active && m.kind == Drive::None)
            interpolation_ = {};
        EndDrive(axis);
        break;
    case 0x60: r.ExtensionMode = dataLow_; break;
    case 0x64: r.SyncAction = static_cast<uint32_t>(Data32()); break;
    }
}

// Turns register units into pulses per second. A smaller R gives a larger factor: 8000000 gives 1,
// 800000 gives 10, and 16000 or less gives 500. The clamp also keeps a zero R from dividing.
double SimVandrelCard::Multiplier(int axis) const
{
    return 8000000.0 / std::clamp(axes_[axis].R, 16000, 8000000);
}

// Clears the old stop reasons and all earlier motion state, including a held drive; kind and
// direction are passed by value, so they survive that reset when they come from the held fields.
void SimVandrelCard::StartDrive(int axis, Drive kind, int direction)
{
    AxisMotion& m = motion_[axis];
    AxisRegisters& r = axes_[axis];
    r.Errors = 0;
    m = AxisMotion();
    if (kind == Drive::Fixed) {
        // The command sets the direction, so the sign of P is ignored. Widening first keeps the
        // most negative 32-bit value from overflowing. A zero P starts nothing.
        m.target = std::llabs(static_cast<long long>(r.P));
        if (m.target == 0)
            return;
    }
    m.kind = kind;
    m.direction = direction;
    // A V below SV wins, so the drive then starts at V and has no ramp up.
    m.speed = std::min(r.SV, r.V) * Multiplier(axis);
}

void SimVandrelCard::EndDrive(int axis)
{
    motion_[axis].kind = Drive::None;
    motion_[axis].speed = 0.0;
    motion_[axis].stopping = false;
}

// The speed after dt seconds. A and D count in 125 pulses per second squared times the multiplier:
// A = 100 at multiplier 1 is 12500, so a slice of 0.01 s adds 125. A zero D falls back to A, and
// with no rate at all the speed jumps. Braking goes before the target and stops at the starting
// speed.
double SimVandrelCard::NextSpeed(double speed, double target, int axis, bool braking, double dt) const
{
    const AxisRegisters& r = axes_[axis];
    const double m = Multiplier(axis);
    const double accel = r.A * 125.0 * m;
    const double decel = (r.D ? r.D : r.A) * 125.0 * m;
    const double start = r.SV * m;
    double next = speed;
    if (braking)
        next = decel > 0 ? std::max(start, speed - decel * dt) : start;
    else if (speed < target)
        next = accel > 0 ? std::min(target, speed + accel * dt) : target;
    else if (speed > target)
        next = decel > 0 ? std::max(target, speed - decel * dt) : target;
    // Never slower than one pulse per second, so that every drive ends.
    return std::max(next, 1.0);
}

// Sends up to the given signed pulses and returns those really sent. The count is trimmed before
// the move, and the limits are tested after it. With LP at 90, a plus soft limit at 100 and 25
// pulses asked, 10 go out, LP reads 100, SoftLimitPlus is set and limited tells the caller to end
// the drive.
long long SimVandrelCard::Emit(int axis, long long pulses, bool& limited)
{
    if (pulses == 0)
        return 0;
    AxisRegisters& r = axes_[axis];
    const int direction = pulses > 0 ? 1 : -1;
    long long n = std::llabs(pulses);
    const bool onEp = r.Mode[1] & 0x20;
    const bool softPlus = direction > 0 && (r.Mode[1] & 0x01);
    const bool softMinus = direction < 0 && (r.Mode[1] & 0x02);
    // Software limits against LP stop on the compare value itself.
    if (!onEp && softPlus)
        n = std::clamp<long long>(static_cast<long long>(r.CompPlus) - r.LP, 0, n);
    if (!onEp && softMinus)
        n = std::clamp<long long>(static_cast<long long>(r.LP) - r.CompMinus, 0, n);
    // A stalled motor still counts LP but does not move, so it can neither reach a limit switch
    // nor be trimmed to one.
    if (!stalled_[axis])
        n = std::min(n, machine_.PulsesToLimit(axis, direction));
    // Added as unsigned, so that the position wraps at 32 bits instead of overflowing a signed
    // value.
    r.LP = static_cast<int32_t>(static_cast<uint32_t>(r.LP) + static_cast<uint32_t>(direction * n));
    if (!stalled_[axis]) {
        const long long moved = machine_.DriveMotor(axis, direction * n);
        if (axis == U)
            zoomEp_ = static_cast<int32_t>(static_cast<uint32_t>(zoomEp_) + static_cast<uint32_t>(moved));
        // Only the switch in the direction of travel stops the drive, so an axis standing on a
        // limit can still be driven away from it.
        if (machine_.LimitSwitch(axis, direction)) {
            limited = true;
            r.Errors |= direction > 0 ? LimitPlus : LimitMinus;
        }
    }
    // Limits against EP were not trimmed above, so a drive may run past the compare value within a
    // step and is stopped here afterwards.
    const long long compared = onEp ? EP(axis) : r.LP;
    if (softPlus && compared >= r.CompPlus) {
        limited = true;
        r.Errors |= SoftLimitPlus;
    }
    if (softMinus && compared <= r.CompMinus) {
        limited = true;
        r.Errors |= SoftLimitMinus;
    }
    return direction * n;
}

void SimVandrelCard::StepAxis(int axis, double dt)
{
    AxisMotion& m = motion_[axis];
    if (m.kind == Drive::None)
        return;
    const AxisRegisters& r = axes_[axis];
    const double mult = Multiplier(axis);
    const double start = r.SV * mult;
    const double decel = (r.D ? r.D : r.A) * 125.0 * mult;
    const bool fixed = m.kind == Drive::Fixed;
    const long long remaining = fixed ? m.target - m.emitted : 0;
    // Pulses needed to slow from the present speed to the starting speed: from 1000 to 200 at
    // 12500 per second squared it is 960000 / 25000 = 38.4, so a fixed drive brakes once 38 or
    // fewer remain.
    const double brakeDistance = decel > 0 ? (m.speed * m.speed - start * start) / (2 * decel) : 0.0;
    // The floor of 1 matches the least speed NextSpeed returns; with a zero SV the drive would
    // otherwise never count as slow enough to end.
    if (m.stopping && m.speed <= std::max(start, 1.0)) {
        EndDrive(axis);
        return;
    }
    const bool braking = m.stopping || (fixed && remaining <= brakeDistance);
    const double before = m.speed;
    m.speed = NextSpeed(m.speed, r.V * mult, axis, braking, dt);
    // The mean of old and new speed gives the distance. Progress keeps the fraction and emitted
    // the whole pulses: at 12.7 with 10 sent, 2 are due and the 0.7 counts towards the next step.
    m.progress += (before + m.speed) / 2 * dt;
    long long due = static_cast<long long>(std::floor(m.progress)) - m.emitted;
    // Keeps a fixed drive from passing its target when one slice covers more than what is left.
    if (fixed)
        due = std::min(due, remaining);
    bool limited = false;
    m.emitted += std::llabs(Emit(axis, m.direction * due, limited));
    if (limited || (fixed && m.emitted >= m.target))
        EndDrive(axis);
}

void SimVandrelCard::StartInterpolation(Route path, int count)
{
    Interpolation ip;
    ip.path = path;
    ip.count = count;
    // Two bits per place name the axis: 0x24 gives axes 0, 1 and 2 in that order. The first one
    // lends its speed and acceleration registers to the whole path.
    for (int k = 0; k < count; ++k)
        ip.axes[k] = (interpolationMode_ >> (2 * k)) & 3;
    const int first = ip.axes[0];
    for (int k = 0; k < count; ++k) {
        axes_[ip.axes[k]].Errors = 0;
        motion_[ip.axes[k]] = AxisMotion();
    }
    ip.speed = std::min(axes_[first].SV, axes_[first].V) * Multiplier(first);
    if (path == Route::BitPattern) {
        // A bit pattern runs at full V from its first bit, without a ramp.
        ip.speed = axes_[first].V * Multiplier(first);
        ip.active = true;
        interpolation_ = ip;
        return;
    }
    if (path == Route::Line) {
        for (int k = 0; k < count; ++k) {
            ip.goal[k] = axes_[ip.axes[k]].P;
            // The longest axis sets the length, so the path speed is that axis's pulse rate: goals
            // of 300 and -400 give 400.
            ip.length = std::max(ip.length, static_cast<double>(std::llabs(ip.goal[k])));
        }
    } else {
        // Centre and goal are relative to the starting point, which is the origin here; seen from
        // the centre, the start therefore lies at (-cx, -cy).
        const double cx = axes_[ip.axes[0]].C, cy = axes_[ip.axes[1]].C;
        ip.goal[0] = axes_[ip.axes[0]].P;
        ip.goal[1] = axes_[ip.axes[1]].P;
        ip.centre[0] = cx;
        ip.centre[1] = cy;
        ip.radius = std::hypot(cx, cy);
        const double a0 = std::atan2(-cy, -cx);
        const double a1 = std::atan2(static_cast<double>(ip.goal[1]) - cy, static_cast<double>(ip.goal[0]) - cx);
        double sweep = path == Route::CounterClockwise ? a1 - a0 : a0 - a1;
        const double turn = 2 * std::numbers::pi;
        // Brings the sweep above 0 and up to one full turn. Centre (0, 100) with goal (100, 100)
        // is a quarter turn counterclockwise and three quarters clockwise. A goal equal to the
        // start means a full circle, and the small tolerance keeps rounding from turning that into
        // no motion.
        while (sweep <= 1e-9)
            sweep += turn;
        while (sweep > turn + 1e-9)
            sweep -= turn;
        ip.startAngle = a0;
        ip.sweep = sweep;
        ip.length = ip.radius * sweep;
    }
    // All goals at zero, or an arc of radius zero, start nothing; this also keeps
    // StepInterpolation from dividing by zero.
    if (ip.length <= 0)
        return;
    ip.active = true;
    interpolation_ = ip;
}

bool SimVandrelCard::NextPatternSet()
{
    if (stack_.empty())
        return false;
    interpolation_.pattern = stack_.front();
    stack_.pop_front();
    interpolation_.bit = 0;
    return true;
}

void SimVandrelCard::StepInterpolation(double dt)
{
    Interpolation& ip = interpolation_;
    bool limited = false;
    if (ip.path == Route::BitPattern) {
        // Here travelled counts bit times, and each whole one sends one bit of every axis. The
        // fraction left over carries into the next slice.
        ip.travelled += ip.speed * dt;
        while (ip.travelled >= 1.0) {
            if (ip.bit >= 16 && !NextPatternSet()) {
                // Out of data: the drive ends until more is stacked and continued.
                ip.active = false;
                ip.waiting = true;
                ip.travelled = 0;
                return;
            }
            for (int k = 0; k < ip.count; ++k) {
                // Each axis has a pair of words, plus in the even one and minus in the odd one.
                // Both bits set cancel out and send nothing.
                const int plus = (ip.pattern[2 * k] >> ip.bit) & 1;
                const int minus = (ip.pattern[2 * k + 1] >> ip.bit) & 1;
                Emit(ip.axes[k], plus - minus, limited);
            }
            ++ip.bit;
            ip.travelled -= 1.0;
            // A limit on one axis ends the drive for all of them; sets still on the stack stay
            // there.
            if (limited) {
                interpolation_ = {};
                return;
            }
        }
        return;
    }
    const int first = ip.axes[0];
    const AxisRegisters& r = axes_[first];
    const double mult = Multiplier(first);
    const double start = r.SV * mult;
    const double decel = (r.D ? r.D : r.A) * 125.0 * mult;
    if (ip.stopping && ip.speed <= std::max(start, 1.0)) {
        interpolation_ = {};
        return;
    }
    const double brakeDistance = decel > 0 ? (ip.speed * ip.speed - start * start) / (2 * decel) : 0.0;
    const bool braking = ip.stopping || (interpolationDecel_ && ip.length - ip.travelled <= brakeDistance);
    const double before = ip.speed;
    ip.speed = NextSpeed(ip.speed, r.V * mult, first, braking, dt);
    ip.travelled = std::min(ip.length, ip.travelled + (before + ip.speed) / 2 * dt);
    const bool end = ip.travelled >= ip.length;
    long long target[3] = {0, 0, 0};
    // The last step goes to the goal registers themselves, so rounding along the way, or an arc
    // goal slightly off the circle, does not shift the end point.
    if (end) {
        std::copy(ip.goal, ip.goal + 3, target);
    } else if (ip.path == Route::Line) {
        for (int k = 0; k < ip.count; ++k)
            target[k] = std::llround(static_cast<double>(ip.goal[k]) * ip.travelled / ip.length);
    } else {
        const double sign = ip.path == Route::CounterClockwise ? 1.0 : -1.0;
        const double angle = ip.startAngle + sign * ip.travelled / ip.radius;
        target[0] = std::llround(ip.centre[0] + ip.radius * std::cos(angle));
        target[1] = std::llround(ip.centre[1] + ip.radius * std::sin(angle));
    }
    // Sends the difference to an absolute target, so rounding errors do not add up: a target of 51
    // with 50 done sends one pulse.
    for (int k = 0; k < ip.count; ++k)
        ip.done[k] += Emit(ip.axes[k], target[k] - ip.done[k], limited);
    if (limited || end)
        interpolation_ = {};
}

// A pattern drive waiting for data does not count as driving.
bool SimVandrelCard::Driving() const
{
    if (interpolation_.active)
        return true;
    for (const auto& m : motion_)
        if (m.kind != Drive::None)
            return true;
    return false;
}

void SimVandrelCard::AdvanceMotion(double seconds)
{
    for (int axis = 0; axis < AxisCount; ++axis)
        StepAxis(axis, seconds);
    if (interpolation_.active)
        StepInterpolation(seconds);
}

void SimVandrelCard::Act(int axis, std::optional<double> at)
{
    AxisRegisters& r = axes_[axis];
    if (r.SyncAction & LatchEp) {
        // The count where the mark or switch was, not where the last step
        // ended.
        long long count = EP(axis);
        // The step has already run past the place, so the ticks since then are taken off: with EP
        // at 70, the scale at 1050 and the mark at 1000, the buffer gets 20.
        if (at && axis < 3) {
            const SimScale& scale = machine_.Scale(StageAxes[axis]);
            count -= scale.Ticks() - scale.Ticks(*at);
        }
        r.SyncBuffer = static_cast<int32_t>(count);
    }
    // Clearing comes after latching, so an axis with both actions keeps the count from before the
    // clear. With a place given, the zero lies at that place and not where the step ended.
    if (r.SyncAction & ClearEp) {
        if (axis == U)
            zoomEp_ = 0;
        else if (at)
            scaleEp_[axis].ZeroAt(*at);
        else
            scaleEp_[axis].Clear();
    }
}

// Acts on the axis itself and, with passOn, on the others its word names. Each of those follows
// its own SyncAction and uses its present count, since the place belongs to this axis's scale.
// They do not pass the event on again.
void SimVandrelCard::Activate(int axis, std::optional<double> at, bool passOn)
{
    Act(axis, at);
    if (!passOn)
        return;
    // Numbers the other axes in order, leaving this one out: for axis 1, bit 0x2000 means axis 0,
    // 0x4000 axis 2 and 0x8000 axis 3.
    int n = 0;
    for (int other = 0; other < AxisCount; ++other) {
        if (other == axis)
            continue;
        if (axes_[axis].SyncAction & (PassOnFirst << n))
            Act(other, std::nullopt);
        ++n;
    }
}

void SimVandrelCard::StageMoved(const SimPosition& from, const SimPosition& to)
{
    for (int axis = 0; axis < 3; ++axis) {
        const SimAxis stageAxis = StageAxes[axis];
        const double a = from[stageAxis];
        const double b = to[stageAxis];
        // An axis at rest on its mark would otherwise fire at each move of another axis, because
        // the comparison below includes both ends.
        if (a == b)
            continue;
        const uint32_t word = axes_[axis].SyncAction;
        const double mark = machine_.Scale(stageAxis).ReferenceMark();
        if ((word & OnReferenceSignal) && std::min(a, b) <= mark && mark <= std::max(a, b))
            Activate(axis, mark);
        const double home = SimMachine::Travel(stageAxis).Min + SimMachine::HomeSwitchZone;
        // Fires only on entering the home zone from above, whereas the reference mark fires in
        // both directions.
        if ((word & OnHomeSwitch) && a > home && b <= home)
            Activate(axis, home);
    }
}

// Compares the line with its stored level and acts on the falling edge only. The event belongs to
// U, whose pass-on bits 0x2000, 0x4000 and 0x8000 carry it to X, Y and Z.
void SimVandrelCard::UpdateProbeLine()
{
    const bool line = ProbeLine();
    const bool falling = probeLine_ && !line;
    probeLine_ = line;
    if (falling && (axes_[U].SyncAction & OnReferenceSignal))
        Activate(U, std::nullopt);
}

// The arguments are not needed, as the line is worked out afresh from both inputs. Pressing one
// while the other already holds the line low makes no new edge.
void SimVandrelCard::InputChanged(SimInput, bool)
{
    UpdateProbeLine();
}
