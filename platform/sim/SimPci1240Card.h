// The PCI-1240 motion card of the simulated machine: four pulse-output axes
// (X, Y, Z, U; X, Y, Z drive the stage motors, U the zoom lens, as on the
// Vandrel card) reached through the maker's library stand-in
// (platform/vendor/Ads1240.h), which logs every call here by name and
// arguments (SimLibraryCalls) and answers from this device.
//
// Per axis it keeps:
//   - the command position (register 257): every pulse sent out counts,
//     also those of a stalled motor;
//   - the motor encoder (register 256): the pulses the motor really turned,
//     in motor counts;
//   - the soft limits (forward and reverse, in command counts) and their
//     switch (register 532: bit 0 forward, bit 1 reverse; 3 both on);
//   - the speed profile: start speed, drive speed, highest drive speed
//     (pulses per second) and acceleration (pulses per second squared), a
//     trapezoid (the S-curve flag and the jerk are recorded only);
//   - the external-input code and value last set.
// Interpolated (line) moves run on the vector profile (the profile set for
// axis bits 0) along the axis with the most pulses; all axes arrive
// together.
//
// A drive stops at the end of the travel (the limit switch), at an enabled
// soft limit, at its target, or on a stop: a set stop-mode bit stops the
// axis at once, a clear one brakes it to its start speed first (the axis
// stays busy while it brakes).
//
// The digital inputs: groups 1 and 2 read 0xFF (nothing wired), group 4
// carries the external-pulse axis selector and group 8 the step selector in
// their low four bits (active low; 0x0F at power-up: no selection), as on
// the Vandrel card.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sim/SimDevice.h"
#include "platform/sim/SimLibraryCalls.h"

class SimPci1240Card : public SimDevice, public SimLibraryCalls {
public:
    static constexpr int AxisCount = 4;

    struct Profile {
        int32_t StartSpeed = 100;
        int32_t DriveSpeed = 100000;
        int32_t HighestSpeed = 100000;
        int32_t Acceleration = 1000000;
        int32_t Jerk = 0;
        uint8_t SCurve = 0;
    };
    struct AxisState {
        int32_t Command = 0;
        int32_t Encoder = 0;
        int32_t ForwardLimit = 0;
        int32_t ReverseLimit = 0;
        int32_t SoftLimitSwitch = 0;  // register 532
        uint8_t ExternalCode = 0;
        int32_t ExternalValue = 0;
        Profile Speeds;
    };

    explicit SimPci1240Card(SimMachine& machine, int boardId = 0);

    int BoardId() const { return boardId_; }
    bool Open() const { return open_; }
    const AxisState& Axis(int axis) const { return axes_[axis]; }
    const Profile& VectorProfile() const { return vector_; }
    bool AxisDriving(int axis) const;
    double CurrentSpeed(int axis) const;  // pulses per second

    // The external-pulse selector switches (low 4 bits, active low).
    void SetAxisSelector(uint8_t nibble);
    void SetStepSelector(uint8_t nibble);
    // A stalled axis: it keeps reporting motion while no pulse goes out, so
    // its command position and encoder stay (what the library's stall
    // recovery looks for); a line through it stalls as a whole.
    void SetStalled(int axis, bool stalled) { stalled_[axis] = stalled; }

    // --- what the library stand-in calls; codes as platform/vendor/Ads1240.h
    // Logs the call; false when a fault is set on it (SimLibraryCalls).
    bool Log(const char* function, const std::string& arguments) { return LogCall(function, arguments); }
    void SetOpen(bool open) { open_ = open; }
    void SetProfile(uint8_t axes, const Profile& profile);
    void ChangeDriveSpeed(uint8_t axes, int32_t speed);
    void ChangeVectorSpeed(int32_t speed);
    // Continuous drives; false when an axis of the mask drives already.
    bool StartContinuous(uint8_t axes, uint8_t negativeBits);
    // Point-to-point moves of the masked axes to targets[axis]; false when
    // one of them drives already.
    bool StartPointToPoint(uint8_t axes, uint8_t absoluteBits, const int32_t targets[AxisCount]);
    // A line of the masked axes; targets in mask order (the first for the
    // lowest axis of the mask); relative, absolute when lineMode is not 0.
    bool StartLine(uint8_t axes, uint8_t lineMode, const int32_t targets[AxisCount]);
    void Stop(uint8_t axes, uint8_t suddenBits);
    // Stops everything at once and clears the registers to power-up.
    void ResetChip();
    uint8_t DigitalInput(int group) const;
    void SetExternalMode(uint8_t axes, uint8_t code, int32_t value);
    // Registers 256, 257 and 532; false for another code.
    bool WriteRegister(int axis, uint16_t code, int32_t value);
    bool ReadRegister(int axis, uint16_t code, int32_t& value) const;
    void SetForwardLimit(int axis, int32_t value) { axes_[axis].ForwardLimit = value; }
    void SetReverseLimit(int axis, int32_t value) { axes_[axis].ReverseLimit = value; }

    bool Driving() const override;
    void AdvanceMotion(double seconds) override;

private:
    struct Ramp {
        bool active = false;
        bool continuous = false;
        bool stopping = false;
        int direction = 1;
        double speed = 0.0;
        double due = 0.0;       // pulses due since the start, fractional
        long long emitted = 0;  // along the ramp's own path
        long long target = 0;
    };
    struct Line {
        Ramp ramp;
        int count = 0;
        int axes[AxisCount] = {0, 0, 0, 0};
        long long goal[AxisCount] = {0, 0, 0, 0};
        long long done[AxisCount] = {0, 0, 0, 0};
    };

    // Pulses due in this slice of time on the profile.
    long long StepRamp(Ramp& ramp, const Profile& profile, double dt) const;
    // Sends pulses to an axis within its limits; false when a limit stopped it.
    bool Emit(int axis, long long pulses, long long& sent);
    bool InLine(int axis) const;

    SimMachine& machine_;
    int boardId_;
    bool open_ = false;
    std::array<AxisState, AxisCount> axes_{};
    std::array<Ramp, AxisCount> ramps_{};
    std::array<bool, AxisCount> stalled_{};
    Profile vector_;
    Line line_;
    uint8_t axisSelector_ = 0x0F, stepSelector_ = 0x0F;
};
