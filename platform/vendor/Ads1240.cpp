#include "platform/vendor/Ads1240.h"

#include <initializer_list>
#include <mutex>
#include <string>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPci1240Card.h"

namespace {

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

SimPci1240Card* FindBoard(SimMachine& machine, uint8_t board)
{
    for (int n = 0;; ++n) {
        SimPci1240Card* card = machine.Find<SimPci1240Card>(n);
        if (!card || card->BoardId() == board)
            return card;
    }
}

// One library call: the card of the board brought up to the clock's
// present, the call logged, then carried out by action unless a fault is
// set on it or the board is not open (DevOpen passes needOpen false).
template <class Action>
int32_t Call(uint8_t board, const char* function, const std::string& arguments, bool needOpen, Action action)
{
    SimMachine& machine = SimMachine::Instance();
    std::lock_guard lock(machine.Mutex());
    machine.CatchUp();
    SimPci1240Card* card = FindBoard(machine, board);
    if (!card)
        return P1240NoBoard;
    if (!card->Log(function, arguments))
        return P1240CallFailed;
    if (needOpen && !card->Open())
        return P1240NotOpen;
    return action(*card);
}

bool ValidMask(uint8_t axes) { return axes >= 1 && axes <= 15; }

// The axis of a single axis bit, or -1.
int AxisOf(uint8_t bit)
{
    switch (bit) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

}  // namespace

extern "C" {

int32_t P1240MotAxisBusy(uint8_t board, uint8_t axes)
{
    return Call(board, "P1240MotAxisBusy", Arguments({board, axes}), true, [&](SimPci1240Card& card) {
        if (!ValidMask(axes))
            return P1240BadAxis;
        for (int axis = 0; axis < SimPci1240Card::AxisCount; ++axis)
            if (((axes >> axis) & 1) && card.AxisDriving(axis))
                return P1240Busy;
        return P1240Ok;
    });
}

int32_t P1240MotAxisParaSet(uint8_t board, uint8_t axes, uint8_t sCurve, int32_t startSpeed, int32_t driveSpeed,
                            int32_t highestSpeed, int32_t acceleration, int32_t jerk)
{
    return Call(board, "P1240MotAxisParaSet",
                Arguments({board, axes, sCurve, startSpeed, driveSpeed, highestSpeed, acceleration, jerk}), true,
                [&](SimPci1240Card& card) {
                    if (axes > 15)
                        return P1240BadAxis;
                    SimPci1240Card::Profile p;
                    p.SCurve = sCurve;
                    p.StartSpeed = startSpeed;
                    p.DriveSpeed = driveSpeed;
                    p.HighestSpeed = highestSpeed;
                    p.Acceleration = acceleration;
                    p.Jerk = jerk;
                    card.SetProfile(axes, p);
                    return P1240Ok;
                });
}

int32_t P1240MotChgDV(uint8_t board, uint8_t axes, int32_t speed)
{
    return Call(board, "P1240MotChgDV", Arguments({board, axes, speed}), true, [&](SimPci1240Card& card) {
        if (!ValidMask(axes))
            return P1240BadAxis;
        card.ChangeDriveSpeed(axes, speed);
        return P1240Ok;
    });
}

int32_t P1240MotChgLineArcDV(uint8_t board, int32_t speed)
{
    return Call(board, "P1240MotChgLineArcDV", Arguments({board, speed}), true, [&](SimPci1240Card& card) {
        card.ChangeVectorSpeed(speed);
        return P1240Ok;
    });
}

int32_t P1240MotCmove(uint8_t board, uint8_t axes, uint8_t directions)
{
    return Call(board, "P1240MotCmove", Arguments({board, axes, directions}), true, [&](SimPci1240Card& card) {
        if (!ValidMask(axes))
            return P1240BadAxis;
        return card.StartContinuous(axes, directions) ? P1240Ok : P1240AxisDriving;
    });
}

int32_t P1240MotDI(uint8_t board, uint8_t group, uint8_t* value)
{
    return Call(board, "P1240MotDI", Arguments({board, group}), true, [&](SimPci1240Card& card) {
        if (!value || (group != 1 && group != 2 && group != 4 && group != 8))
            return P1240BadArgument;
        *value = card.DigitalInput(group);
        return P1240Ok;
    });
}

int32_t P1240MotDevClose(uint8_t board)
{
    return Call(board, "P1240MotDevClose", Arguments({board}), true, [&](SimPci1240Card& card) {
        card.SetOpen(false);
        return P1240Ok;
    });
}

int32_t P1240MotDevOpen(uint8_t board)
{
    return Call(board, "P1240MotDevOpen", Arguments({board}), false, [&](SimPci1240Card& card) {
        card.SetOpen(true);
        return P1240Ok;
    });
}

int32_t P1240MotExtMode(uint8_t board, uint8_t axes, uint8_t code, int32_t value)
{
    return Call(board, "P1240MotExtMode", Arguments({board, axes, code, value}), true, [&](SimPci1240Card& card) {
        if (!ValidMask(axes))
            return P1240BadAxis;
        card.SetExternalMode(axes, code, value);
        return P1240Ok;
    });
}

int32_t P1240MotLine(uint8_t board, uint8_t axes, uint8_t lineMode, int32_t a, int32_t b, int32_t c, int32_t d)
{
    return Call(board, "P1240MotLine", Arguments({board, axes, lineMode, a, b, c, d}), true,
                [&](SimPci1240Card& card) {
                    if (!ValidMask(axes))
                        return P1240BadAxis;
                    const int32_t targets[4] = {a, b, c, d};
                    return card.StartLine(axes, lineMode, targets) ? P1240Ok : P1240AxisDriving;
                });
}

int32_t P1240MotPtp(uint8_t board, uint8_t axes, uint8_t absoluteBits, int32_t x, int32_t y, int32_t z, int32_t u)
{
    return Call(board, "P1240MotPtp", Arguments({board, axes, absoluteBits, x, y, z, u}), true,
                [&](SimPci1240Card& card) {
                    if (!ValidMask(axes))
                        return P1240BadAxis;
                    const int32_t targets[4] = {x, y, z, u};
                    return card.StartPointToPoint(axes, absoluteBits, targets) ? P1240Ok : P1240AxisDriving;
                });
}

int32_t P1240MotRdMutiReg(uint8_t board, uint8_t axes, uint16_t code, int32_t* x, int32_t* y, int32_t* z, int32_t* u)
{
    return Call(board, "P1240MotRdMutiReg", Arguments({board, axes, code}), true, [&](SimPci1240Card& card) {
        if (!ValidMask(axes))
            return P1240BadAxis;
        int32_t* results[4] = {x, y, z, u};
        for (int axis = 0; axis < SimPci1240Card::AxisCount; ++axis) {
            if (!((axes >> axis) & 1))
                continue;
            int32_t value = 0;
            if (!card.ReadRegister(axis, code, value))
                return P1240BadRegister;
            if (results[axis])
                *results[axis] = value;
        }
        return P1240Ok;
    });
}

int32_t P1240MotRdReg(uint8_t board, uint8_t axis, uint16_t code, int32_t* value)
{
    return Call(board, "P1240MotRdReg", Arguments({board, axis, code}), true, [&](SimPci1240Card& card) {
        const int a = AxisOf(axis);
        if (a < 0)
            return P1240BadAxis;
        int32_t v = 0;
        if (!card.ReadRegister(a, code, v))
            return P1240BadRegister;
        if (!value)
            return P1240BadArgument;
        *value = v;
        return P1240Ok;
    });
}

int32_t P1240MotReset(uint8_t board)
{
    return Call(board, "P1240MotReset", Arguments({board}), true, [&](SimPci1240Card& card) {
        card.ResetChip();
        return P1240Ok;
    });
}

int32_t P1240MotStop(uint8_t board, uint8_t axes, uint8_t stopModes)
{
    return Call(board, "P1240MotStop", Arguments({board, axes, stopModes}), true, [&](SimPci1240Card& card) {
        if (!ValidMask(axes))
            return P1240BadAxis;
        card.Stop(axes, stopModes);
        return P1240Ok;
    });
}

int32_t P1240MotWrMutiReg(uint8_t board, uint8_t axes, uint16_t code, int32_t x, int32_t y, int32_t z, int32_t u)
{
    return Call(board, "P1240MotWrMutiReg", Arguments({board, axes, code, x, y, z, u}), true,
                [&](SimPci1240Card& card) {
                    if (!ValidMask(axes))
                        return P1240BadAxis;
                    const int32_t values[4] = {x, y, z, u};
                    int32_t probe = 0;
                    if (!card.ReadRegister(0, code, probe))
                        return P1240BadRegister;
                    for (int axis = 0; axis < SimPci1240Card::AxisCount; ++axis)
                        if ((axes >> axis) & 1)
                            card.WriteRegister(axis, code, values[axis]);
                    return P1240Ok;
                });
}

int32_t P1240MotWrReg(uint8_t board, uint8_t axis, uint16_t code, int32_t value)
{
    return Call(board, "P1240MotWrReg", Arguments({board, axis, code, value}), true, [&](SimPci1240Card& card) {
        const int a = AxisOf(axis);
        if (a < 0)
            return P1240BadAxis;
        return card.WriteRegister(a, code, value) ? P1240Ok : P1240BadRegister;
    });
}

int32_t P1240SetCompNLimit(uint8_t board, uint8_t axis, int32_t limit)
{
    return Call(board, "P1240SetCompNLimit", Arguments({board, axis, limit}), true, [&](SimPci1240Card& card) {
        const int a = AxisOf(axis);
        if (a < 0)
            return P1240BadAxis;
        card.SetReverseLimit(a, limit);
        return P1240Ok;
    });
}

int32_t P1240SetCompPLimit(uint8_t board, uint8_t axis, int32_t limit)
{
    return Call(board, "P1240SetCompPLimit", Arguments({board, axis, limit}), true, [&](SimPci1240Card& card) {
        const int a = AxisOf(axis);
        if (a < 0)
            return P1240BadAxis;
        card.SetForwardLimit(a, limit);
        return P1240Ok;
    });
}

}  // extern "C"
