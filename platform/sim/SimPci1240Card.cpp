/*
 * Simulates a motion card whose start calls only set up ramps, while the motion itself happens in
 * AdvanceMotion, which the machine calls in short steps. StepRamp turns a speed profile into the
 * pulses due, and Emit cuts them at the limits, drives the machine's motor and updates the
 * counters. An axis moves either by its own ramp or as part of the one shared line, and the start
 * calls refuse an axis that is already busy. Except for the two selector setters, the methods here
 * take no lock and rely on the caller holding the machine's mutex.
 */
#include "platform/sim/SimPci1240Card.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sim/SimMachine.h"

namespace {

constexpr uint16_t EncoderRegister = 256;
constexpr uint16_t CommandRegister = 257;
constexpr uint16_t SoftLimitRegister = 532;

// Bit n stands for axis n, so 0x05 selects axes 0 and 2.
bool Masked(uint8_t axes, int axis) { return (axes >> axis) & 1; }

// Going through uint32_t makes the counter wrap as a 32-bit register does: one pulse past
// 2147483647 gives -2147483648.
int32_t Wrap(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

SimPci1240Card::SimPci1240Card(SimMachine& machine, int boardId) : machine_(machine), boardId_(boardId & 0x0F) {}

bool SimPci1240Card::InLine(int axis) const
{
    if (!line_.ramp.active)
        return false;
    for (int k = 0; k < line_.count; ++k)
        if (line_.axes[k] == axis)
            return true;
    return false;
}

bool SimPci1240Card::AxisDriving(int axis) const
{
    return ramps_[axis].active || InLine(axis);
}

// A line has one speed for all its axes, and it is reported on the line's first axis only; the
// others read 0 while they move.
double SimPci1240Card::CurrentSpeed(int axis) const
{
    if (ramps_[axis].active)
        return ramps_[axis].speed;
    return InLine(axis) && line_.axes[0] == axis ? line_.ramp.speed : 0.0;
}

void SimPci1240Card::SetAxisSelector(uint8_t nibble)
{
    std::lock_guard lock(machine_.Mutex());
    axisSelector_ = nibble & 0x0F;
}

void SimPci1240Card::SetStepSelector(uint8_t nibble)
{
    std::lock_guard lock(machine_.Mutex());
    stepSelector_ = nibble & 0x0F;
}

// An empty mask addresses the vector profile that lines use. Profiles are read afresh at each
// step, so a change also acts on motion under way.
void SimPci1240Card::SetProfile(uint8_t axes, const Profile& profile)
{
    if (axes == 0) {
        vector_ = profile;
        return;
    }
    for (int axis = 0; axis < AxisCount; ++axis)
        if (Masked(axes, axis))
            axes_[axis].Speeds = profile;
}

void SimPci1240Card::ChangeDriveSpeed(uint8_t axes, int32_t speed)
{
    for (int axis = 0; axis < AxisCount; ++axis)
        if (Masked(axes, axis))
            axes_[axis].Speeds.DriveSpeed = speed;
}

void SimPci1240Card::ChangeVectorSpeed(int32_t speed)
{
    vector_.DriveSpeed = speed;
}

bool SimPci1240Card::StartContinuous(uint8_t axes, uint8_t negativeBits)
{
    // All axes are checked before any is started, so a refusal leaves every ramp as it was.
    for (int axis = 0; axis < AxisCount; ++axis)
        if (Masked(axes, axis) && AxisDriving(axis))
            return false;
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!Masked(axes, axis))
            continue;
        Ramp r;
        r.active = true;
        r.continuous = true;
        r.direction = Masked(negativeBits, axis) ? -1 : 1;
        r.speed = std::min(axes_[axis].Speeds.StartSpeed, axes_[axis].Speeds.DriveSpeed);
        ramps_[axis] = r;
    }
    return true;
}

bool SimPci1240Card::StartPointToPoint(uint8_t axes, uint8_t absoluteBits, const int32_t targets[AxisCount])
{
    for (int axis = 0; axis < AxisCount; ++axis)
        if (Masked(axes, axis) && AxisDriving(axis))
            return false;
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!Masked(axes, axis))
            continue;
        // The ramp holds an unsigned distance and a direction. With Command at 1000, an absolute
        // target of 400 gives -600: direction -1, target 600. The widening to long long keeps the
        // difference from overflowing.
        const long long distance = Masked(absoluteBits, axis)
                                       ? static_cast<long long>(targets[axis]) - axes_[axis].Command
                                       : static_cast<long long>(targets[axis]);
        if (distance == 0)
            continue;
        Ramp r;
        r.active = true;
        r.direction = distance > 0 ? 1 : -1;
        r.target = std::llabs(distance);
        r.speed = std::min(axes_[axis].Speeds.StartSpeed, axes_[axis].Speeds.DriveSpeed);
        ramps_[axis] = r;
    }
    return true;
}

bool SimPci1240Card::StartLine(uint8_t axes, uint8_t lineMode, const int32_t targets[AxisCount])
{
    // Built on the side, so that a busy axis found halfway leaves line_ untouched.
    Line line;
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!Masked(axes, axis))
            continue;
        if (AxisDriving(axis))
            return false;
        const int k = line.count++;
        line.axes[k] = axis;
        // Targets are packed by place in the line, not by axis number: with mask 0x05, axis 2
        // takes targets[1]. StartPointToPoint indexes by axis instead.
        line.goal[k] = lineMode ? static_cast<long long>(targets[k]) - axes_[axis].Command : targets[k];
        // The ramp runs along the longest move, and the other axes follow in proportion.
        line.ramp.target = std::max(line.ramp.target, std::llabs(line.goal[k]));
    }
    if (line.ramp.target == 0)
        return true;
    line.ramp.active = true;
    line.ramp.speed = std::min(vector_.StartSpeed, vector_.DriveSpeed);
    line_ = line;
    return true;
}

void SimPci1240Card::Stop(uint8_t axes, uint8_t suddenBits)
{
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!Masked(axes, axis))
            continue;
        const bool sudden = Masked(suddenBits, axis);
        if (ramps_[axis].active) {
            if (sudden)
                ramps_[axis] = Ramp();
            else
                ramps_[axis].stopping = true;
        }
        // Stopping one axis of a line stops the whole line. After a sudden stop line_ is empty, so
        // the remaining axes of the mask no longer find themselves in it.
        if (InLine(axis)) {
            if (sudden)
                line_ = Line();
            else
                line_.ramp.stopping = true;
        }
    }
}

// Drops all motion, counters and profiles at once. The selector positions and stalled_ keep their
// values.
void SimPci1240Card::ResetChip()
{
    axes_ = {};
    ramps_ = {};
    vector_ = Profile();
    line_ = Line();
}

// The selectors fill the low four bits and the upper four read as set: selector 3 gives 0xF3.
uint8_t SimPci1240Card::DigitalInput(int group) const
{
    switch (group) {
    case 4: return static_cast<uint8_t>(0xF0 | axisSelector_);
    case 8: return static_cast<uint8_t>(0xF0 | stepSelector_);
    default: return 0xFF;
    }
}

void SimPci1240Card::SetExternalMode(uint8_t axes, uint8_t code, int32_t value)
{
    for (int axis = 0; axis < AxisCount; ++axis)
        if (Masked(axes, axis)) {
            axes_[axis].ExternalCode = code;
            axes_[axis].ExternalValue = value;
        }
}

bool SimPci1240Card::WriteRegister(int axis, uint16_t code, int32_t value)
{
    AxisState& a = axes_[axis];
    switch (code) {
    case EncoderRegister: a.Encoder = value; return true;
    // Ramps hold a distance still to go, so writing the command counter during a move does not
    // shift where it ends. It does shift the room left to the software limits.
    case CommandRegister: a.Command = value; return true;
    case SoftLimitRegister: a.SoftLimitSwitch = value & 3; return true;
    }
    return false;
}

bool SimPci1240Card::ReadRegister(int axis, uint16_t code, int32_t& value) const
{
    const AxisState& a = axes_[axis];
    switch (code) {
    case EncoderRegister: value = a.Encoder; return true;
    case CommandRegister: value = a.Command; return true;
    case SoftLimitRegister: value = a.SoftLimitSwitch; return true;
    }
    return false;
}

// Advances speed and time by one step and returns the whole pulses now due, never negative. It
// does not add to emitted: the caller does, since limits may let fewer pulses through.
long long SimPci1240Card::StepRamp(Ramp& r, const Profile& p, double dt) const
{
    const double start = std::max(1.0, static_cast<double>(p.StartSpeed));
    // The drive speed is capped by HighestSpeed but never falls below the start speed, which is
    // itself at least 1.
    const double drive = std::max(start, static_cast<double>(std::min(p.DriveSpeed, std::max(p.HighestSpeed, 1))));
    const double accel = p.Acceleration;
    if (r.stopping && r.speed <= start) {
        r.active = false;
        return 0;
    }
    const long long remaining = r.continuous ? 0 : r.target - r.emitted;
    // Pulses needed to slow down to the start speed. At speed 5000, start 1000 and acceleration
    // 10000 that is 24000000 / 20000 = 1200, so braking begins when 1200 pulses remain. Without
    // acceleration the speed changes in one jump.
    const double brake = accel > 0 ? (r.speed * r.speed - start * start) / (2 * accel) : 0.0;
    const bool braking = r.stopping || (!r.continuous && remaining <= brake);
    double next = r.speed;
    if (braking)
        next = accel > 0 ? std::max(start, r.speed - accel * dt) : start;
    else if (r.speed < drive)
        next = accel > 0 ? std::min(drive, r.speed + accel * dt) : drive;
    else if (r.speed > drive)
        next = accel > 0 ? std::max(drive, r.speed - accel * dt) : drive;
    // The mean of old and new speed over the step. Fractions stay in r.due, so a constant 500
    // pulses per second in 1 ms steps gives one pulse every second step.
    r.due += (r.speed + next) / 2 * dt;
    r.speed = next;
    long long due = static_cast<long long>(std::floor(r.due)) - r.emitted;
    if (!r.continuous)
        due = std::min(due, remaining);
    return std::max(0LL, due);
}

// Returns false when the drive has met a limit and must end. sent is a count without sign, the
// pulses issued in the direction of the request.
bool SimPci1240Card::Emit(int axis, long long pulses, long long& sent)
{
    sent = 0;
    if (pulses == 0)
        return true;
    AxisState& a = axes_[axis];
    const int direction = pulses > 0 ? 1 : -1;
    long long n = std::llabs(pulses);
    bool free = true;
    if (direction > 0 && (a.SoftLimitSwitch & 1)) {
        const long long room = std::max(0LL, static_cast<long long>(a.ForwardLimit) - a.Command);
        // Reaching the limit exactly also ends the drive: at Command 90 with ForwardLimit 100, a
        // request for 10 sends all 10 and returns false.
        if (room <= n) {
            n = room;
            free = false;
        }
    }
    if (direction < 0 && (a.SoftLimitSwitch & 2)) {
        const long long room = std::max(0LL, static_cast<long long>(a.Command) - a.ReverseLimit);
        if (room <= n) {
            n = room;
            free = false;
        }
    }
    const long long room = machine_.PulsesToLimit(axis, direction);
    if (room < n) {
        n = room;
        free = false;
    }
    const long long moved = machine_.DriveMotor(axis, direction * n);
    // Asked after the move, to catch a drive that has just arrived at its end with no pulse cut.
    // The switch depends on direction, so an axis at its end can still drive away.
    if (machine_.LimitSwitch(axis, direction))
        free = false;
    // Command follows the pulses issued, Encoder those the machine reports as moved.
    a.Command = Wrap(a.Command + direction * n);
    a.Encoder = Wrap(a.Encoder + moved);
    sent = n;
    return free;
}

bool SimPci1240Card::Driving() const
{
    if (line_.ramp.active)
        return true;
    return std::any_of(ramps_.begin(), ramps_.end(), [](const Ramp& r) { return r.active; });
}

void SimPci1240Card::AdvanceMotion(double seconds)
{
    for (int axis = 0; axis < AxisCount; ++axis) {
        Ramp& r = ramps_[axis];
        // A stalled axis keeps its ramp, so it still counts as driving and goes on from the same
        // speed once released.
        if (!r.active || stalled_[axis])
            continue;
        const long long due = StepRamp(r, axes_[axis].Speeds, seconds);
        if (!r.active)
            continue;
        long long sent = 0;
        const bool free = Emit(axis, r.direction * due, sent);
        r.emitted += sent;
        if (!free || (!r.continuous && r.emitted >= r.target))
            r = Ramp();
    }
    if (!line_.ramp.active)
        return;
    // One stalled axis holds the whole line, since moving the others would leave the path.
    for (int k = 0; k < line_.count; ++k)
        if (stalled_[line_.axes[k]])
            return;
    Ramp& r = line_.ramp;
    const long long due = StepRamp(r, vector_, seconds);
    if (!r.active) {
        line_ = Line();
        return;
    }
    r.emitted += due;
    const bool end = r.emitted >= r.target;
    bool free = true;
    for (int k = 0; k < line_.count; ++k) {
        // Each goal is computed from the start of the line, so rounding does not add up: with
        // goals 1000 and 300 and 500 pulses emitted, the axes should stand at 500 and 150. The
        // last step takes the exact goals.
        const long long goal = end ? line_.goal[k]
                                   : std::llround(static_cast<double>(line_.goal[k]) * r.emitted / r.target);
        long long sent = 0;
        const long long want = goal - line_.done[k];
        // Emit stands before free so that it runs for each axis, even after another one was
        // blocked in this step.
        free = Emit(line_.axes[k], want, sent) && free;
        line_.done[k] += want > 0 ? sent : -sent;
    }
    if (!free || end)
        line_ = Line();
}
