// The Galil motion controller of the simulated machine (controller number
// 1), reached through the dmc32 library stand-in (platform/vendor/Dmc32.h).
//
// Axes X, Y, Z are servo axes (motor type 1) on the stage motors; their
// encoders read the stage scales at CountsPerMillimetre (1000) counts per
// millimetre, counts rising with the stage coordinate, so a servo moves its
// encoder with its command. W is a stepper (motor type 2) on the zoom
// motor, one count a zoom step. Moves run over the platform clock through
// SimMachine::DriveMotor: a trapezoid on the axis's speed (SP), acceleration
// (AC) and deceleration (DC); a limit switch stops an axis at once, a soft
// limit (FL forward, BL reverse, on the command position) stops it there.
//
// Command lines: statements separated by ";" (empty statements, as in
// ";;", do nothing), blanks ignored. Axis lists name X, Y, Z, W by place
// ("PA,500" is Y); letter forms name them by letter ("BGY", "STXYZ").
//   PA, PR (absolute, relative target), JG (jog speed, signed), SP, AC, DC,
//   FL, BL, DP (command and encoder position), DE (encoder position), IT
//   (smoothing; recorded): lists of integers, "?" (query of that place) or
//   an operand "_SPX" (the speed of X; also _AC, _DC, _TP, _RP), with an
//   optional "-".
//   BG (begin: the last of PA/PR or JG given to the axis; S the vector),
//   ST (stop with deceleration; alone: every axis and the vector), TP
//   (encoder), RP (command position), TE (position error), TS (status:
//   bit 7 while the axis moves, bits 2 and 3 while no limit switch is
//   pressed): letters.
//   MT (motor type, queries only), LM (vector axes, letters), LI (the
//   vector's relative segment, one integer per LM axis), LE (end of the
//   vector), VS, VA, VD (vector speed, acceleration, deceleration), VT
//   (smoothing; recorded).
//   "SPX=n" and its siblings set a speed; "NAME=n" sets a variable; "NAME="
//   queries it; "XQ #label" starts the downloaded program at a label.
// Replies: each value as " value\r\n" (several values of one statement
// joined by ", "), then ":". TE, TS, TP, RP and list queries are integers;
// MT and variables have four decimals (" 1.0000"). An unknown command, a
// bad argument, an undefined variable or a label the program lacks answers
// "?" with CommandError; the statements before it have taken effect.
//
// Programs: a download (file or text) replaces the program, kept as text.
// The controller models the labels the system starts:
//   #G  sets GOK to 0; the following GOK queries answer 0 GokZeroAnswers
//       times (default 2), then GOK becomes 1;
//   #PT arms the probe: OK = 1; when the probe touches, OK = 0 and X1, Y1,
//       Z1 hold the encoder positions of X, Y, Z at the touch;
//   #A  ends the probe program (OK keeps its value).
//
// Test hooks: every line received is logged (Lines); QueueReply scripts the
// answer to the next sending of an exact line (the line is then not
// carried out); SetVariable sets a variable; SetConnected(false) makes the
// controller stop answering.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimDevice.h"

class SimGalilController : public SimDevice {
public:
    static constexpr int AxisCount = 4;  // X, Y, Z, W
    static constexpr double CountsPerMillimetre = 1000.0;
    // Result codes of a command line.
    static constexpr int Ok = 0;
    static constexpr int CommandError = -1;   // the controller answered "?"
    static constexpr int NotConnected = -3;  // no answer
    // Position error per count per second of speed, in counts.
    static constexpr double ErrorPerSpeed = 0.002;

    explicit SimGalilController(SimMachine& machine, int number = 1);

    int Number() const { return number_; }
    bool Connected() const { return connected_; }
    void SetConnected(bool connected) { connected_ = connected; }

    // One command line; the reply text and the result code.
    int Execute(const std::string& line, std::string& reply);
    // A program download; false when the controller does not answer.
    bool Download(const std::string& program);
    const std::string& Program() const { return program_; }

    const std::vector<std::string>& Lines() const { return lines_; }
    void ClearLines() { lines_.clear(); }
    void QueueReply(const std::string& line, const std::string& reply, int result = Ok);
    void SetVariable(const std::string& name, double value) { variables_[name] = value; }
    std::optional<double> Variable(const std::string& name) const;
    void SetGokZeroAnswers(int answers) { gokZeroAnswers_ = answers; }
    bool ProbeArmed() const { return probeArmed_; }

    int32_t EncoderPosition(int axis) const;
    int32_t CommandPosition(int axis) const;
    bool AxisMoving(int axis) const { return axes_[axis].mode != Mode::Idle; }
    int32_t Speed(int axis) const { return axes_[axis].speed; }
    int32_t Acceleration(int axis) const { return axes_[axis].accel; }
    int32_t Deceleration(int axis) const { return axes_[axis].decel; }
    int32_t ForwardLimit(int axis) const { return axes_[axis].forward; }
    int32_t ReverseLimit(int axis) const { return axes_[axis].reverse; }

    bool Driving() const override;
    void AdvanceMotion(double seconds) override;
    void InputChanged(SimInput input, bool active) override;

private:
    enum class Mode { Idle, Position, Jog, Vector };
    enum class Pending { None, Absolute, Relative, Jog };
    struct Axis {
        int32_t speed = 25000, accel = 256000, decel = 256000;
        int32_t forward = 2147483647, reverse = -2147483647 - 1;
        int32_t smoothing = 0;
        Pending pending = Pending::None;
        double pendingValue = 0.0;  // target, distance or jog speed
        Mode mode = Mode::Idle;
        double ref = 0.0;   // command position, counts
        double v = 0.0;     // signed speed, counts per second
        double target = 0.0;
        bool stopping = false;
        long long offset = 0;  // encoder = raw + offset
    };
    struct Vector {
        int axes[AxisCount] = {0, 0, 0, 0};
        int count = 0;
        double segment[AxisCount] = {0, 0, 0, 0};
        double start[AxisCount] = {0, 0, 0, 0};
        bool active = false;
        bool stopping = false;
        double length = 0.0, done = 0.0, speed = 0.0;
        int32_t vs = 100000, va = 256000, vd = 256000, vt = 1;
    };

    long long Raw(int axis) const;
    bool Statement(const std::string& statement, std::string& reply);
    bool ListCommand(const std::string& name, const std::string& args, std::string& reply);
    bool LetterCommand(const std::string& name, const std::string& letters, std::string& reply);
    bool Operand(const std::string& text, double& value) const;
    bool Begin(int axis);
    void StopAxis(int axis);
    void StepAxis(int axis, double dt);
    void StepVector(double dt);
    // Carries the axis's motor to its command position; false when a limit
    // switch stopped it.
    bool Follow(int axis);
    int32_t PositionError(int axis) const;
    int32_t Status(int axis) const;
    bool HasLabel(const std::string& label) const;

    SimMachine& machine_;
    int number_;
    bool connected_ = true;
    std::array<Axis, AxisCount> axes_{};
    Vector vector_;
    std::string program_;
    std::map<std::string, double> variables_;
    std::map<std::string, std::deque<std::pair<std::string, int>>> scripted_;
    std::vector<std::string> lines_;
    int gokZeroAnswers_ = 2;
    int gokCountdown_ = 0;
    bool gokPending_ = false;
    bool probeArmed_ = false;
};
