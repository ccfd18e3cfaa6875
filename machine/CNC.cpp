/*
 * Moves the stage through the motion card and uses the counter card's readouts to find the
 * distance left and to judge the result. Moves and waits block their caller but handle messages
 * through NextMessage, so a handler can run in mid-move and end it with Close or DropCards.
 * Jogging returns without waiting and keeps its direction between calls, in one state for the
 * mouse and another for the joystick.
 */
#include "machine/CNC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/CounterCard.h"
#include "machine/MachineMessage.h"
#include "machine/MotionCard.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr uint8_t GalilCard = 2;
// The card is asked on every this many messages where the Galil card's
// state queries would cost too much.
constexpr int QueryEvery = 50;
constexpr int NotConnectedText = 0;  // MessageBoxTexts slot
// The axis profiles and the closed-loop move's profile.
constexpr int ProfileStartSpeed = 51;
constexpr int ProfileJerk = 10000000;
constexpr int MoveStartSpeed = 100;
constexpr int GalilShortMoveAccleration = 400000;
constexpr double GalilShortMoveLength = 10.0;
// Jog speeds below the floor are raised (not for the Galil card).
constexpr double JogSpeedFloor = 50.0;
constexpr double JogSpeedRaised = 51.0;
constexpr int32_t JoystickZSpeedRaised = 101;
constexpr float JoystickZDirectionThreshold = 0.01f;
constexpr int MotorCountsPerTurn = 10000;

}  // namespace

// Without motors the counter card alone is opened and its result returned. With motors both cards
// must open, the motion card first; otherwise the message is shown and ExitProcess ends the
// program, so a motorised caller does not get false back.
bool TCNC::Open()
{
    if (!Motorised)
        return CounterCard && CounterCard->Open(CounterCard->DisplayResolution);
    const bool opened = MotionCard && MotionCard->Open() && CounterCard &&
                        CounterCard->Open(CounterCard->DisplayResolution);
    if (opened) {
        ApplyPitches();
        return true;
    }
    ShowMachineMessage(VmMessage->MessageBoxTexts[NotConnectedText]);
    ExitProcess(0);
    return false;
}

void TCNC::ApplyPitches()
{
    if (!MotionCard)
        return;
    // A pitch of 5 gives a ratio of 10000 / 5 = 2000. For the Galil card the ratios already in
    // Parameters stay, and just the profiles are sent.
    if (CardType != GalilCard)
        for (int axis = 0; axis < 3; ++axis)
            MotionCard->Parameters.Ratio[axis] = MotorCountsPerTurn / Pitch[axis];
    SetAllAxisParameters();
}

void TCNC::SetAxisParameters(int axis)
{
    if (!MotionCard || axis < 0 || axis > 3)
        return;
    const TMotionParameters& p = MotionCard->Parameters;
    MotionCard->SetAxisParameters(axis, 0, ProfileStartSpeed, p.MaxSpeed[axis], p.MaxSpeed[axis],
                                  p.MaxAccleration[axis], ProfileJerk);
}

void TCNC::SetAllAxisParameters()
{
    for (int axis = 0; axis < 4; ++axis)
        SetAxisParameters(axis);
}

// One pass of a wait loop. The handled message may lead to Close or DropCards, so the flag and the
// pointers are tested after it, not before. The abort flag is cleared when seen, so one request
// ends one wait.
bool TCNC::NextMessage(bool needsMotionCard, bool needsCounterCard)
{
    Application->HandleMessage();
    if (AbortRequested) {
        AbortRequested = false;
        return false;
    }
    return (!needsMotionCard || MotionCard) && (!needsCounterCard || CounterCard);
}

// True once the axis is idle; false for an axis outside 0 to 3, a lost card, an abort or a
// timeout, which also stops all axes.
bool TCNC::WaitAxis(int axis)
{
    if (!MotionCard || axis < 0 || axis > 3)
        return false;
    const uint8_t bits = static_cast<uint8_t>(1 << axis);
    const DWORD start = GetTickCount();
    bool idle = MotionCard->IsAxisIdle(bits);
    for (int repetition = 1; !idle; ++repetition) {
        if (!NextMessage(true, false))
            return false;
        if (CardType != GalilCard || repetition % QueryEvery == 0)
            idle = MotionCard->IsAxisIdle(bits);
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (!idle && GetTickCount() - start >= MoveTimeoutMs) {
            MotionCard->StopAll();
            return false;
        }
    }
    return true;
}

bool TCNC::WaitAllAxes()
{
    if (!MotionCard)
        return false;
    const DWORD start = GetTickCount();
    bool idle = MotionCard->AreAxesIdle();
    for (int repetition = 1; !idle; ++repetition) {
        if (!NextMessage(true, false))
            return false;
        if (repetition % QueryEvery == 0)
            idle = MotionCard->AreAxesIdle();
        if (!idle && GetTickCount() - start >= MoveTimeoutMs) {
            MotionCard->StopAll();
            return false;
        }
    }
    return true;
}

// Still means SettleCount successive readings in which all three axes differ from the reading
// before by less than SettleTolerance; one larger step sets the count back to 0.
bool TCNC::WaitStandstill()
{
    if (!CounterCard)
        return false;
    const DWORD start = GetTickCount();
    auto read = [this](double (&p)[3]) {
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = CounterCard->Readout(axis);
    };
    double reference[3];
    read(reference);
    int still = 0;
    for (long long repetition = 0; repetition < SettleRepetitionLimit; ++repetition) {
        if (!NextMessage(false, true))
            return false;
        double now[3];
        read(now);
        bool steady = true;
        for (int axis = 0; axis < 3; ++axis)
            steady = steady && std::fabs(now[axis] - reference[axis]) < SettleTolerance;
        still = steady ? still + 1 : 0;
        if (still == SettleCount)
            return true;
        read(reference);
        if (GetTickCount() - start >= SettleTimeoutMs)
            return false;
    }
    return false;
}

// Targets above FourthAxisTravel are ignored. The Galil card gets the target itself, other cards
// the difference from the last commanded one: from 3000 to 5000 they get 2000.
void TCNC::MoveFourthAxis(int32_t p)
{
    if (p > FourthAxisTravel || !MotionCard)
        return;
    if (CardType == GalilCard) {
        MotionCard->MoveAxis(3, 1, p);
    } else {
        // Taken in 64 bits because the difference of two 32-bit values can overflow; one that does
        // not fit is refused before the stored position changes.
        const long long distance = static_cast<long long>(p) - FourthAxisPosition;
        if (distance < INT32_MIN || distance > INT32_MAX)
            return;
        MotionCard->MoveAxis(3, 0, static_cast<int>(distance));
    }
    FourthAxisPosition = p;
    WaitAxis(3);
}

// Signed distance still to go: target 10 and readout 9.98 give 0.02. Without a counter card it is
// NaN, which WithinTolerance's negated test counts as out of tolerance.
float TCNC::AxisError(int axis, float target)
{
    if (!CounterCard)
        return NAN;
    return target - static_cast<float>(CounterCard->Readout(axis));
}

bool TCNC::WithinTolerance(const float target[3], double tolerance)
{
    if (!CounterCard)
        return false;
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(AxisError(axis, target[axis])) <= tolerance))
            return false;
    return true;
}

// For cards other than the Galil, each attempt moves by the error the previous one left, until all
// three axes are within tolerance or tries is used up. The result comes from fresh readouts after
// standstill, so it can differ from the loop's own test. With tries 0 no move is commanded and the
// present position is judged.
bool TCNC::MoveTo(float x, float y, float z, int tries, double tolerance)
{
    if (!MotionCard || !CounterCard)
        return false;
    const float target[3] = {x, y, z};
    if (CardType == GalilCard)
        return GalilMoveTo(target, tolerance);
    MotionCard->StopAll();
    float e[3];
    for (int axis = 0; axis < 3; ++axis)
        e[axis] = AxisError(axis, target[axis]);
    const TMotionParameters& p = MotionCard->Parameters;
    // Z moves with the line's profile until an axis profile restores it.
    MotionCard->SetVectorParameters(0, MoveStartSpeed, p.VectorSpeed, p.VectorSpeed, p.VectorAccleration,
                                    ProfileJerk);
    MotionCard->SetAxisParameters(2, 0, MoveStartSpeed, p.VectorSpeed, p.VectorSpeed, p.VectorAccleration,
                                  ProfileJerk);
    for (int attempt = 0; attempt < tries; ++attempt) {
        MotionCard->LineMoveXYMm(3, 0, e[0], e[1], 0.0f, 0.0f);
        MotionCard->MoveAxisMm(2, 0, e[2]);
        // WaitAllAxes watches the motion card alone, so the counter card can go while messages are
        // handled.
        if (!WaitAllAxes() || !CounterCard)
            return false;
        bool within = true;
        for (int axis = 0; axis < 3; ++axis) {
            e[axis] = AxisError(axis, target[axis]);
            within = within && std::fabs(e[axis]) <= tolerance;
        }
        if (within)
            break;
    }
    WaitStandstill();
    return WithinTolerance(target, tolerance);
}

// A single move without correction, so MoveTo's tries has no effect here. The caller must have
// checked both cards.
bool TCNC::GalilMoveTo(const float target[3], double tolerance)
{
    MotionCard->StopAll();
    float e[3];
    for (int axis = 0; axis < 3; ++axis)
        e[axis] = AxisError(axis, target[axis]);
    TMotionParameters& p = MotionCard->Parameters;
    const int32_t saved = p.VectorAccleration;
    // The XY distance alone decides: errors of 6 and 7 give about 9.2 and take the short-move
    // value, 6 and 8 give 10 and do not. Z shares the chosen acceleration.
    if (std::hypot(e[0], e[1]) < GalilShortMoveLength)
        p.VectorAccleration = GalilShortMoveAccleration;
    MotionCard->SetVectorParameters(0, 0, p.VectorSpeed, p.VectorSpeed, p.VectorAccleration, 0);
    MotionCard->SetAxisParameters(2, 0, 0, p.VectorSpeed, p.VectorSpeed, p.VectorAccleration, 0);
    // Put back before the wait, whose early return would otherwise leave the short-move value in
    // Parameters.
    p.VectorAccleration = saved;
    MotionCard->LineMoveXYMm(3, 0, e[0], e[1], 0.0f, 0.0f);
    MotionCard->MoveAxisMm(2, 0, e[2]);
    if (!WaitAllAxes())
        return false;
    WaitStandstill();
    return WithinTolerance(target, tolerance);
}

// The flag makes a wait in progress return false after its next message, so the interrupted move
// is not retried.
void TCNC::Close()
{
    if (!MotionCard)
        return;
    MotionCard->StopAll();
    AbortRequested = true;
}

// Deletes nothing. A wait that needs a dropped card finds the null pointer after its next message
// and returns false.
void TCNC::DropCards()
{
    MotionCard = nullptr;
    CounterCard = nullptr;
}

// The fourth power keeps small deflections slow: with low 100 and high 10100, 0.5 gives 10000 *
// 0.0625 = 625 and 1.0 gives 10000. Low narrows the range and is not added to the result.
// Deflections beyond 1 count as 1, NaN as 0, and high below low gives 0.
int32_t TCNC::JogSpeed(float deflection, int32_t low, int32_t high)
{
    const double d = std::isnan(deflection) ? 0.0 : std::min(1.0, std::fabs(static_cast<double>(deflection)));
    const double range = std::max(0.0, static_cast<double>(high) - static_cast<double>(low));
    return static_cast<int32_t>(range * d * d * d * d);
}

void TCNC::JogAxisTowards(TJogState& state, int axis, int directionPositive, bool positive)
{
    const int direction = positive ? directionPositive : 1 - directionPositive;
    // A reversal stops the axis first.
    if (state.Direction[axis] == (positive ? 1 : 0))
        MotionCard->StopAxis(axis);
    MotionCard->JogAxis(axis, static_cast<uint8_t>(direction));
    state.Direction[axis] = positive ? 0 : 1;
}

void TCNC::JogXY(TJogState& state, float x, float y, double deadZone, bool resendProfile)
{
    const TMotionParameters& p = MotionCard->Parameters;
    const double angle = PolarAngle(x, y);
    const int32_t s = std::min(JogSpeed(static_cast<float>(std::hypot(x, y)), LowJogSpeed, p.XYJoyStickSpeed),
                               p.XYJoyStickSpeed);
    double v[2] = {std::fabs(std::cos(angle) * s), std::fabs(std::sin(angle) * s)};
    // The floor applies to each axis: with angle 0 and s 200 the second axis computes to 0 and is
    // raised to 51. The dead-zone test below is what keeps such an axis from creeping.
    if (CardType != GalilCard)
        for (double& speed : v)
            if (speed < JogSpeedFloor)
                speed = JogSpeedRaised;
    const float deflection[2] = {x, y};
    for (int axis = 0; axis < 2; ++axis) {
        const float d = deflection[axis];
        if (std::fabs(d) < deadZone) {
            MotionCard->StopAxis(axis);
            if (resendProfile)
                SetAxisParameters(axis);
            state.Rest(axis);
            continue;
        }
        state.Jogging[axis] = true;
        MotionCard->ChangeAxisSpeed(axis, static_cast<int>(v[axis]));
        if (d >= deadZone)
            JogAxisTowards(state, axis, 0, true);
        else if (d <= -deadZone)
            JogAxisTowards(state, axis, 0, false);
    }
}

// While Buttons[2] is set, y drives Z alone; otherwise x and y drive the first two axes, and a Z
// jog still running is stopped first.
void TCNC::JogByMouse(const TJogRecord* drag, double deadZone)
{
    if (!MotionCard || !drag)
        return;
    const float x = drag->Speed[0];
    const float y = drag->Speed[1];
    const bool zMode = drag->Buttons[2] != 0;
    TJogState& state = mouseJog_;
    if (!zMode && state.Jogging[2]) {
        MotionCard->StopAxis(2);
        state.Rest(2);
    }
    if (zMode) {
        if (std::fabs(y) <= deadZone) {
            MotionCard->StopAxis(2);
            state.Rest(2);
            return;
        }
        if (state.Jogging[0] || state.Jogging[1]) {
            MotionCard->StopAll();
            state.Rest(0);
            state.Rest(1);
        }
        state.Jogging[2] = true;
        const int32_t highest = MotionCard->Parameters.ZJoyStickSpeed;
        int32_t s = std::min(JogSpeed(y, LowJogSpeed, highest), highest);
        if (CardType != GalilCard && s < JogSpeedFloor)
            s = static_cast<int32_t>(JogSpeedRaised);
        MotionCard->ChangeAxisSpeed(2, s);
        if (y >= deadZone)
            JogAxisTowards(state, 2, 1, true);
        else if (y <= -deadZone)
            JogAxisTowards(state, 2, 1, false);
        return;
    }
    if (std::fabs(x) < deadZone && std::fabs(y) < deadZone) {
        MotionCard->StopAll();
        SetAllAxisParameters();
        state.RestAll();
        return;
    }
    JogXY(state, x, y, deadZone, false);
}

void TCNC::JogByJoystick(const TJogRecord* stick)
{
    if (!MotionCard || !stick)
        return;
    const float x = stick->Speed[0];
    const float y = stick->Speed[1];
    const float z = stick->Speed[2];
    TJogState& state = joystickJog_;
    if (std::fabs(x) < JoystickDeadZone && std::fabs(y) < JoystickDeadZone && std::fabs(z) < JoystickDeadZone) {
        MotionCard->StopAll();
        SetAllAxisParameters();
        state.RestAll();
        return;
    }
    // Unlike the mouse, the joystick can move Z together with X and Y, so Z is settled by itself
    // and JogXY follows either way.
    if (std::fabs(z) < JoystickDeadZone) {
        MotionCard->StopAxis(2);
        SetAxisParameters(2);
        state.Rest(2);
    } else {
        const int32_t highest = MotionCard->Parameters.ZJoyStickSpeed;
        int32_t s = std::min(JogSpeed(z, LowJogSpeed, highest), highest);
        if (CardType != GalilCard && s < JogSpeedFloor)
            s = JoystickZSpeedRaised;
        state.Jogging[2] = true;
        MotionCard->ChangeAxisSpeed(2, s);
        if (z >= JoystickZDirectionThreshold)
            JogAxisTowards(state, 2, 0, true);
        else if (z <= -JoystickZDirectionThreshold)
            JogAxisTowards(state, 2, 0, false);
    }
    JogXY(state, x, y, JoystickDeadZone, true);
}

// The position must be recorded before the move, as CloseGate returns to it. A second call at the
// gate would record the gate itself as the way back.
void TCNC::OpenGate()
{
    if (CounterCard)
        for (int axis = 0; axis < 3; ++axis)
            GatePosition[axis] = static_cast<float>(CounterCard->Readout(axis));
    MoveTo(GateX, GateY, GateZ, GateTries, GateTolerance);
}

void TCNC::CloseGate()
{
    MoveTo(GatePosition[0], GatePosition[1], GatePosition[2], GateTries, GateTolerance);
}
