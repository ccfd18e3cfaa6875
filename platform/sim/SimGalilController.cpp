/*
 * Interprets command lines for a four-axis motion controller and moves the simulated motors as the
 * clock advances. Execute splits a line into statements, and Statement either answers them, sets
 * variables or hands them to ListCommand (values by position) and LetterCommand (axes by letter).
 * Commands merely prepare or change motion state; the movement happens in AdvanceMotion, which
 * shifts a command position and lets Follow send the pulses that bring the motor there. A move
 * therefore needs its target first (PA, PR, JG, or LM and LI) and then BG. Positions are counts,
 * with a per-axis offset between the raw reading and what clients see.
 */
#include "platform/sim/SimGalilController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/sim/SimMachine.h"

namespace {

// The fourth axis is the zoom motor. It is not a SimAxis, so code that reads stage positions or
// limit switches must treat it apart.
constexpr int W = 3;
// The lowest speed of a move that brakes onto its target.
constexpr double CreepSpeed = 100.0;

int AxisOfLetter(char c)
{
    switch (c) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'Z': return 2;
    case 'W': return 3;
    default: return -1;
    }
}

std::string Integer(long long v) { return " " + std::to_string(v); }

std::string Fraction(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, " %.4f", v);
    return text;
}

// Empty fields are kept, because a value's place names its axis: "1000,,500" gives X and Z and
// leaves Y alone. An empty text yields one empty part, not none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// A whole decimal number, optionally signed, with an optional fraction.
bool ParseNumber(const std::string& text, double& value)
{
    // The scan admits a sign, digits and one point before strtod sees the text, since strtod alone
    // would also take exponents, hexadecimal and "inf". So "1e5" is refused and "-2.5" accepted.
    if (text.empty())
        return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    value = std::strtod(text.c_str(), nullptr);
    // A very long run of digits passes the scan but overflows to infinity, so it is refused here.
    return std::isfinite(value);
}

bool InRange32(double v)
{
    return v >= -2147483648.0 && v <= 2147483647.0;
}

}  // namespace

// Command positions start at the present raw reading, so the first RP answers where the axis is
// and not 0.
SimGalilController::SimGalilController(SimMachine& machine, int number) : machine_(machine), number_(number)
{
    for (int axis = 0; axis < AxisCount; ++axis)
        axes_[axis].ref = static_cast<double>(Raw(axis));
}

// Counts before the client's offset. For X, Y and Z they come from the stage position in
// millimetres; the zoom motor's position is already in counts.
long long SimGalilController::Raw(int axis) const
{
    if (axis == W)
        return std::llround(machine_.ZoomMotorPosition());
    return std::llround(machine_.Position(static_cast<SimAxis>(axis)) * CountsPerMillimetre);
}

// The reading a client sees. After DP 0 at a raw count of 1500 the offset is -1500, so this
// answers 0 there and 200 at raw 1700.
int32_t SimGalilController::EncoderPosition(int axis) const
{
    return static_cast<int32_t>(Raw(axis) + axes_[axis].offset);
}

int32_t SimGalilController::CommandPosition(int axis) const
{
    return static_cast<int32_t>(std::llround(axes_[axis].ref));
}

std::optional<double> SimGalilController::Variable(const std::string& name) const
{
    auto it = variables_.find(name);
    if (it == variables_.end())
        return std::nullopt;
    return it->second;
}

// Replies queued for the same line are handed out in the order they were added, one for each time
// Execute gets that line.
void SimGalilController::QueueReply(const std::string& line, const std::string& reply, int result)
{
    scripted_[line].emplace_back(reply, result);
}

bool SimGalilController::Download(const std::string& program)
{
    if (!connected_)
        return false;
    program_ = program;
    return true;
}

// Takes the label with its leading '#'. A program with "#GO" does not satisfy "#G", because the
// character after the match is a letter; the search then goes on to later matches.
bool SimGalilController::HasLabel(const std::string& label) const
{
    // The label stands at the start of the program or of a statement and
    // ends where its name ends.
    for (size_t at = program_.find(label); at != std::string::npos; at = program_.find(label, at + 1)) {
        const bool starts = at == 0 || std::strchr(";\r\n\t ", program_[at - 1]) != nullptr;
        const size_t end = at + label.size();
        const bool ends = end == program_.size() || !std::isalnum(static_cast<unsigned char>(program_[end]));
        if (starts && ends)
            return true;
    }
    return false;
}

int SimGalilController::Execute(const std::string& line, std::string& reply)
{
    lines_.push_back(line);
    reply.clear();
    if (!connected_)
        return NotConnected;
    // Matched against the line exactly as sent, spaces included, before any parsing. A scripted
    // reply replaces execution, so the line has no effect on axes or variables. Once the queue is
    // used up, the line is executed normally.
    if (auto it = scripted_.find(line); it != scripted_.end() && !it->second.empty()) {
        auto [text, result] = it->second.front();
        it->second.pop_front();
        reply = text;
        return result;
    }
    std::string compact;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact += c;
    std::string answer;
    for (const std::string& statement : Split(compact, ';')) {
        if (statement.empty())
            continue;
        std::string value;
        // The first refused statement ends the line and drops the answers gathered so far, but
        // statements before it have already taken effect.
        if (!Statement(statement, value)) {
            reply = "?";
            return CommandError;
        }
        if (!value.empty())
            answer += value + "\r\n";
    }
    // An answer ends with a line break and the whole reply with a colon: TPX at 1500 counts gives
    // " 1500", the break and ":", while a line without answers gives just ":".
    reply = answer + ":";
    return Ok;
}

bool SimGalilController::Statement(const std::string& statement, std::string& reply)
{
    // Assignments and variable queries: NAME=value, NAME=.
    if (const size_t eq = statement.find('='); eq != std::string::npos) {
        const std::string name = statement.substr(0, eq);
        const std::string value = statement.substr(eq + 1);
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
            return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return false;
        // Speeds go to the axis and not into the variables. An empty value fails in Operand, so
        // "SPX=" is an error and the speed is read with "SP ?" instead.
        if (name.size() == 3 && name.compare(0, 2, "SP") == 0 && AxisOfLetter(name[2]) >= 0) {
            double speed = 0.0;
            if (!Operand(value, speed) || speed < 0 || !InRange32(speed))
                return false;
            axes_[AxisOfLetter(name[2])].speed = static_cast<int32_t>(speed);
            return true;
        }
        if (value.empty()) {
            // Imitates a program that needs time to finish. If gokZeroAnswers_ was 2 when #G
            // started, the queries after it answer 0, 0 and then 1; the value changes through
            // being asked, not through the clock.
            if (name == "GOK" && gokPending_) {
                if (gokCountdown_ > 0) {
                    --gokCountdown_;
                } else {
                    variables_["GOK"] = 1.0;
                    gokPending_ = false;
                }
            }
            const auto known = Variable(name);
            if (!known)
                return false;
            reply = Fraction(*known);
            return true;
        }
        double number = 0.0;
        if (!Operand(value, number))
            return false;
        variables_[name] = number;
        return true;
    }
    if (statement.size() < 2)
        return false;
    const std::string name = statement.substr(0, 2);
    const std::string rest = statement.substr(2);
    if (name == "XQ") {
        // Program text is not interpreted: the label must exist in the downloaded program, but the
        // effects of #G, #PT and #A are built in below. Other labels succeed without doing
        // anything.
        if (rest.empty() || rest[0] != '#' || !HasLabel(rest))
            return false;
        if (rest == "#G") {
            variables_["GOK"] = 0.0;
            gokCountdown_ = gokZeroAnswers_;
            gokPending_ = true;
        } else if (rest == "#PT") {
            // OK stays 1 until the probe touches; InputChanged then sets it to 0 and stores the
            // position.
            variables_["OK"] = 1.0;
            probeArmed_ = true;
        } else if (rest == "#A") {
            probeArmed_ = false;
        }
        return true;
    }
    static const char* const ListCommands[] = {"PA", "PR", "JG", "SP", "AC", "DC", "FL", "BL", "DP", "DE", "IT", "MT"};
    for (const char* command : ListCommands)
        if (name == command)
            return ListCommand(name, rest, reply);
    static const char* const LetterCommands[] = {"BG", "ST", "TP", "RP", "TE", "TS", "LM"};
    for (const char* command : LetterCommands)
        if (name == command)
            return LetterCommand(name, rest, reply);
    if (name == "LE")
        return rest.empty();
    if (name == "LI") {
        const std::vector<std::string> parts = Split(rest, ',');
        // Needs an LM first, and a segment cannot be replaced while the vector move runs.
        if (vector_.count == 0 || static_cast<int>(parts.size()) > vector_.count || vector_.active)
            return false;
        // Values are gathered here first, so a bad one leaves the stored segment as it was. Axes
        // left out get 0, meaning no travel.
        double values[AxisCount] = {0, 0, 0, 0};
        for (size_t i = 0; i < parts.size(); ++i)
            if (!parts[i].empty() && (!Operand(parts[i], values[i]) || !InRange32(values[i])))
                return false;
        for (int i = 0; i < vector_.count; ++i)
            vector_.segment[i] = values[i];
        return true;
    }
    if (name == "VS" || name == "VA" || name == "VD" || name == "VT") {
        double value = 0.0;
        if (!Operand(rest, value) || value < 0 || !InRange32(value))
            return false;
        int32_t& field = name == "VS" ? vector_.vs : name == "VA" ? vector_.va : name == "VD" ? vector_.vd : vector_.vt;
        field = static_cast<int32_t>(value);
        return true;
    }
    return false;
}

// Accepts a number or a reference such as _TPX, optionally negated: with X at 1500, "-_TPX" gives
// -1500. This lets a client set one value from another without reading it first. Variable names
// are not accepted.
bool SimGalilController::Operand(const std::string& text, double& value) const
{
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    const std::string body = negative ? text.substr(1) : text;
    if (body.size() == 4 && body[0] == '_') {
        const std::string field = body.substr(1, 2);
        const int axis = AxisOfLetter(body[3]);
        if (axis < 0)
            return false;
        const Axis& a = axes_[axis];
        if (field == "SP")
            value = a.speed;
        else if (field == "AC")
            value = a.accel;
        else if (field == "DC")
            value = a.decel;
        else if (field == "TP")
            value = EncoderPosition(axis);
        else if (field == "RP")
            value = CommandPosition(axis);
        else
            return false;
        if (negative)
            value = -value;
        return true;
    }
    return ParseNumber(text, value);
}

// Works through the fields from left to right, storing as it goes, so values before a refused
// field remain in force. Queries and settings may be mixed in one list. Answers are joined by
// commas without gaps for skipped axes.
bool SimGalilController::ListCommand(const std::string& name, const std::string& args, std::string& reply)
{
    const std::vector<std::string> parts = Split(args, ',');
    if (parts.size() > AxisCount || (parts.size() == 1 && parts[0].empty()))
        return false;
    std::string answers;
    auto answer = [&](const std::string& text) {
        if (!answers.empty())
            answers += ",";
        answers += text;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty())
            continue;
        Axis& a = axes_[i];
        const int axis = static_cast<int>(i);
        if (part == "?") {
            if (name == "MT") answer(Fraction(axis == W ? 2.0 : 1.0));
            else if (name == "SP") answer(Integer(a.speed));
            else if (name == "AC") answer(Integer(a.accel));
            else if (name == "DC") answer(Integer(a.decel));
            else if (name == "FL") answer(Integer(a.forward));
            else if (name == "BL") answer(Integer(a.reverse));
            else if (name == "IT") answer(Integer(a.smoothing));
            else if (name == "DP") answer(Integer(CommandPosition(axis)));
            else if (name == "DE") answer(Integer(EncoderPosition(axis)));
            else return false;
            continue;
        }
        if (name == "MT")
            return false;  // the motor types are fixed
        double value = 0.0;
        if (!Operand(part, value) || !InRange32(value))
            return false;
        // Fractions are cut toward zero, so 12.9 becomes 12. The range test above must come first,
        // as converting a value outside 32 bits is undefined.
        const int32_t v = static_cast<int32_t>(value);
        if (name == "PA" || name == "PR") {
            // Taken for the axis's next BG, also while it moves.
            a.pending = name == "PA" ? Pending::Absolute : Pending::Relative;
            a.pendingValue = v;
        } else if (name == "JG") {
            a.pending = Pending::Jog;
            a.pendingValue = v;
            if (a.mode == Mode::Jog && !a.stopping)
                a.target = v;  // a running jog takes the new speed
        } else if (name == "SP" || name == "AC" || name == "DC") {
            if (v < 0)
                return false;
            (name == "SP" ? a.speed : name == "AC" ? a.accel : a.decel) = v;
        } else if (name == "FL") {
            a.forward = v;
        } else if (name == "BL") {
            a.reverse = v;
        } else if (name == "IT") {
            a.smoothing = v;
        } else if (name == "DP" || name == "DE") {
            // Renumbering an axis in motion would shift its running target, so it must be idle. DP
            // also moves the command position to the new number; DE changes the encoder reading
            // alone.
            if (a.mode != Mode::Idle)
                return false;
            a.offset = v - Raw(axis);
            if (name == "DP")
                a.ref = v;
        }
    }
    if (!answers.empty())
        reply = answers;
    return true;
}

bool SimGalilController::LetterCommand(const std::string& name, const std::string& letters, std::string& reply)
{
    bool axes[AxisCount] = {false, false, false, false};
    bool vector = false;
    for (char c : letters) {
        const int axis = AxisOfLetter(c);
        // S stands for the vector move and is no axis, so it has to be caught before the test that
        // refuses unknown letters.
        if (c == 'S' && (name == "BG" || name == "ST"))
            vector = true;
        else if (axis < 0)
            return false;
        else
            axes[axis] = true;
    }
    const bool none = letters.empty();
    if (name == "LM") {
        if (none || vector || vector_.active)
            return false;
        // Axes are stored in the order X, Y, Z, W whatever the order of the letters, and LI reads
        // its values in that order. The old segment is cleared so it cannot run on the new axes.
        vector_.count = 0;
        for (int axis = 0; axis < AxisCount; ++axis)
            if (axes[axis])
                vector_.axes[vector_.count++] = axis;
        for (double& s : vector_.segment)
            s = 0.0;
        return true;
    }
    if (name == "ST") {
        for (int axis = 0; axis < AxisCount; ++axis)
            if (none || axes[axis])
                StopAxis(axis);
        if (none || vector)
            vector_.stopping = vector_.active;
        return true;
    }
    if (name == "BG") {
        if (vector) {
            if (vector_.active || vector_.count == 0)
                return false;
            // All axes are checked before any is changed, so a refused vector start disturbs no
            // move in progress.
            for (int i = 0; i < vector_.count; ++i)
                if (axes_[vector_.axes[i]].mode != Mode::Idle)
                    return false;
            double length2 = 0.0;
            for (int i = 0; i < vector_.count; ++i) {
                const int axis = vector_.axes[i];
                // The segment is relative to where the axes stand now. Segments of 3000 and 4000
                // give a path length of 5000, along which speed is measured.
                vector_.start[i] = EncoderPosition(axis);
                axes_[axis].ref = vector_.start[i];
                length2 += vector_.segment[i] * vector_.segment[i];
            }
            vector_.length = std::sqrt(length2);
            vector_.done = 0.0;
            vector_.speed = 0.0;
            vector_.stopping = false;
            // A segment of zero length succeeds without moving. StepVector divides by the length,
            // so it must not become active here.
            vector_.active = vector_.length > 0.0;
            for (int i = 0; i < vector_.count && vector_.active; ++i)
                axes_[vector_.axes[i]].mode = Mode::Vector;
        }
        // A bare BG tries all four axes, while BGS alone starts no single axis. Axes begin in
        // order, so those before a refused one are already running.
        for (int axis = 0; axis < AxisCount; ++axis)
            if ((none && !vector) || axes[axis])
                if (!Begin(axis))
                    return false;
        return true;
    }
    // Queries: TP, RP, TE, TS of the letters, or of every axis.
    std::string answers;
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!none && !axes[axis])
            continue;
        if (vector)
            return false;
        long long value = 0;
        if (name == "TP") value = EncoderPosition(axis);
        else if (name == "RP") value = CommandPosition(axis);
        else if (name == "TE") value = PositionError(axis);
        else value = Status(axis);
        if (!answers.empty())
            answers += ",";
        answers += Integer(value);
    }
    reply = answers;
    return true;
}

// Turns the pending command into motion and uses it up. A refused BG keeps the pending target, so
// it can be started once the axis is idle.
bool SimGalilController::Begin(int axis)
{
    Axis& a = axes_[axis];
    if (a.pending == Pending::None)
        return a.mode == Mode::Idle;  // nothing new to begin on a moving axis
    if (a.pending == Pending::Jog) {
        // A jog may be started again while jogging, to change speed without a halt, but it cannot
        // take over a positioning or vector move.
        if (a.mode == Mode::Position || a.mode == Mode::Vector)
            return false;
        if (a.mode == Mode::Idle) {
            a.ref = EncoderPosition(axis);
            a.v = 0.0;
        }
        a.mode = Mode::Jog;
        a.stopping = false;
        a.target = a.pendingValue;
        a.pending = Pending::None;
        return true;
    }
    if (a.mode != Mode::Idle)
        return false;
    a.ref = EncoderPosition(axis);
    // A relative target counts from the position at BG, not at PR: with the axis at 2000, PR 500
    // gives 2500. A target equal to the present position leaves the axis idle.
    a.target = a.pending == Pending::Absolute ? a.pendingValue : a.ref + a.pendingValue;
    a.pending = Pending::None;
    a.v = 0.0;
    a.stopping = false;
    a.mode = a.target == a.ref ? Mode::Idle : Mode::Position;
    return true;
}

// Requests a braked stop; the step methods then bring the speed down. Stopping one axis of a
// vector move stops them all, since they share one path.
void SimGalilController::StopAxis(int axis)
{
    Axis& a = axes_[axis];
    if (a.mode == Mode::Position || a.mode == Mode::Jog)
        a.stopping = true;
    else if (a.mode == Mode::Vector)
        vector_.stopping = true;
}

int32_t SimGalilController::PositionError(int axis) const
{
    const Axis& a = axes_[axis];
    if (a.mode == Mode::Idle)
        return 0;
    // The error follows speed, as a lag behind the command would. A vector axis takes its share of
    // the path speed: at 1000 with segments 3000 and 4000, X counts as 600 and Y as 800.
    double v = a.v;
    if (a.mode == Mode::Vector && vector_.length > 0.0)
        for (int i = 0; i < vector_.count; ++i)
            if (vector_.axes[i] == axis)
                v = vector_.speed * vector_.segment[i] / vector_.length;
    return static_cast<int32_t>(std::llround(v * ErrorPerSpeed));
}

// An idle X axis with neither limit switch reported answers 12 and a moving one 140. The zoom axis
// has its limit bits set regardless.
int32_t SimGalilController::Status(int axis) const
{
    int32_t status = 0;
    if (axes_[axis].mode != Mode::Idle)
        status |= 0x80;
    if (axis != W) {
        if (!machine_.LimitSwitch(axis, 1) && !machine_.LimitSwitch(axis, -1))
            status |= 0x0C;
    } else {
        status |= 0x0C;
    }
    return status;
}

bool SimGalilController::Driving() const
{
    if (vector_.active)
        return true;
    for (const Axis& a : axes_)
        if (a.mode != Mode::Idle)
            return true;
    return false;
}

// Returns false when the motor has no step or does not take all pulses; the callers then end the
// move.
bool SimGalilController::Follow(int axis)
{
    Axis& a = axes_[axis];
    const double step = machine_.MotorStep(axis);
    if (step == 0.0)
        return false;
    // Removes the client's offset so that the target is comparable with the raw position.
    const double desiredRaw = a.ref - static_cast<double>(a.offset);
    const double here = axis == W ? machine_.ZoomMotorPosition() : machine_.Position(static_cast<SimAxis>(axis)) * CountsPerMillimetre;
    const double unit = axis == W ? 1.0 : 1.0 / CountsPerMillimetre;  // motor units per count
    // Pulses come from the actual position and not from the last target, so rounding leftovers do
    // not build up. For the zoom motor, going from 100 to 105 with a step of 0.5 takes 10 pulses.
    const long long pulses = std::llround((desiredRaw - here) * unit / step);
    if (pulses == 0)
        return true;
    return machine_.DriveMotor(axis, pulses) == pulses;
}

void SimGalilController::StepAxis(int axis, double dt)
{
    Axis& a = axes_[axis];
    if (a.mode == Mode::Position) {
        const double distance = a.target - a.ref;
        const double dir = distance >= 0 ? 1.0 : -1.0;
        const double remaining = std::fabs(distance);
        double s = std::fabs(a.v);
        // The distance needed to halt from speed s: 2000 counts per second at a deceleration of
        // 10000 needs 200 counts. The floor of 1 avoids dividing by zero.
        const double braking = s * s / (2.0 * std::max(1, a.decel));
        if (a.stopping) {
            s = std::max(0.0, s - a.decel * dt);
        } else if (remaining <= braking) {
            // The lower bound on speed keeps the axis moving to its target when braking in time
            // slices would otherwise halt it just short.
            s = std::max(CreepSpeed, s - a.decel * dt);
        } else {
            s = std::min(static_cast<double>(a.speed), s + a.accel * dt);
        }
        // Limiting travel to what remains prevents an overshoot in the last slice.
        double travel = std::min(s * dt, remaining);
        a.ref += dir * travel;
        a.v = dir * s;
        if ((!a.stopping && remaining - travel <= 1e-9) || (a.stopping && s == 0.0)) {
            if (!a.stopping)
                a.ref = a.target;
            a.mode = Mode::Idle;
            a.v = 0.0;
        }
    } else if (a.mode == Mode::Jog) {
        const double goal = a.stopping ? 0.0 : a.target;
        // Slowing down or reversing uses the deceleration, speeding up the acceleration. From 3000
        // to -1000 the axis brakes to zero first and then accelerates the other way.
        const double rate = (std::fabs(goal) < std::fabs(a.v) || goal * a.v < 0) ? a.decel : a.accel;
        if (a.v < goal)
            a.v = std::min(goal, a.v + rate * dt);
        else
            a.v = std::max(goal, a.v - rate * dt);
        a.ref += a.v * dt;
        if (a.stopping && a.v == 0.0)
            a.mode = Mode::Idle;
    } else {
        return;
    }
    // The soft limits hold the command position.
    if (a.ref > a.forward || a.ref < a.reverse) {
        a.ref = std::clamp(a.ref, static_cast<double>(a.reverse), static_cast<double>(a.forward));
        a.mode = Mode::Idle;
        a.v = 0.0;
    }
    // When the motor could not follow, the command position returns to where the axis really is;
    // otherwise later readings would include travel that did not happen.
    if (!Follow(axis)) {
        a.mode = Mode::Idle;
        a.v = 0.0;
        a.ref = EncoderPosition(axis);
    }
    if (a.mode == Mode::Idle)
        a.stopping = false;
}

// One distance along the path drives all axes, which keeps them on a straight line. With segments
// 3000 and 4000, a distance of 2500 puts them at 1500 and 2000 from their starts.
void SimGalilController::StepVector(double dt)
{
    Vector& v = vector_;
    const double remaining = v.length - v.done;
    const double braking = v.speed * v.speed / (2.0 * std::max(1, v.vd));
    if (v.stopping)
        v.speed = std::max(0.0, v.speed - v.vd * dt);
    else if (remaining <= braking)
        v.speed = std::max(CreepSpeed, v.speed - v.vd * dt);
    else
        v.speed = std::min(static_cast<double>(v.vs), v.speed + v.va * dt);
    v.done = std::min(v.length, v.done + v.speed * dt);
    bool ended = v.done >= v.length || (v.stopping && v.speed == 0.0);
    for (int i = 0; i < v.count; ++i) {
        Axis& a = axes_[v.axes[i]];
        a.ref = v.start[i] + v.segment[i] * v.done / v.length;
        // A blocked axis ends the move for all, but the loop still lets the remaining axes take
        // this slice.
        if (!Follow(v.axes[i]))
            ended = true;
    }
    if (ended) {
        v.active = false;
        v.stopping = false;
        v.speed = 0.0;
        // Releases the axes and takes their real positions as command positions, since one may
        // have been blocked or stopped partway.
        for (int i = 0; i < v.count; ++i) {
            Axis& a = axes_[v.axes[i]];
            a.mode = Mode::Idle;
            a.v = 0.0;
            a.ref = EncoderPosition(v.axes[i]);
        }
    }
}

void SimGalilController::AdvanceMotion(double seconds)
{
    // StepAxis passes over vector axes, so an axis is not moved twice in one slice.
    for (int axis = 0; axis < AxisCount; ++axis)
        StepAxis(axis, seconds);
    if (vector_.active)
        StepVector(seconds);
}

// Stores the position of the first touch after #PT, then disarms, so contact bounce or a second
// touch does not overwrite it. The release of the probe is ignored.
void SimGalilController::InputChanged(SimInput input, bool active)
{
    if (input != SimInput::Probe || !active || !probeArmed_)
        return;
    variables_["OK"] = 0.0;
    variables_["X1"] = EncoderPosition(0);
    variables_["Y1"] = EncoderPosition(1);
    variables_["Z1"] = EncoderPosition(2);
    probeArmed_ = false;
}
