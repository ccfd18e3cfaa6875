#include "machine/CorvaneMotionCard.h"

#include "drivers/vandrel/Vandrel.h"

namespace {

// The rate handed with every profile: multiplier 8 000 000 / 50.
constexpr uint16_t ProfileRate = 50;

// The library enumerates the boards first; its mask and result are not used.
int Open(uint8_t board)
{
    uint16_t boards = 0;
    CorvaneMotDevAvailable(&boards);
    return CorvaneMotDevOpen(board);
}

int Close(uint8_t board) { return CorvaneMotDevClose(board); }

int Stop(uint8_t board, uint8_t axes, uint8_t modes) { return CorvaneMotStop(board, axes, modes); }

int ContinuousMove(uint8_t board, uint8_t axes, uint8_t directions) { return CorvaneMotCMove(board, axes, directions); }

TBusyAnswer Busy(uint8_t board, uint8_t axes)
{
    char busy = 0;
    if (CorvaneMotBusy(board, axes, &busy) != 0)
        return TBusyAnswer::Failed;
    return busy != 0 ? TBusyAnswer::Moving : TBusyAnswer::AtRest;
}

int DigitalInput(uint8_t board, uint8_t group, uint8_t* value)
{
    char byte = 0;
    const int code = CorvaneMotDI(board, group, &byte);
    if (code == 0)
        *value = static_cast<uint8_t>(byte);
    return code;
}

int ExternalMode(uint8_t board, uint8_t axes, uint8_t code, int32_t value)
{
    return CorvaneMotExtMode(board, axes, code, value);
}

int Reset(uint8_t board) { return CorvaneMotReset(board); }

int WriteMultiRegister(uint8_t board, uint8_t axes, uint16_t code, int32_t x, int32_t y, int32_t z, int32_t u)
{
    return CorvaneMotWrMultiReg(board, axes, code, x, y, z, u);
}

int WriteRegister(uint8_t board, uint8_t bit, uint16_t code, int32_t value)
{
    return CorvaneMotWrReg(board, bit, code, value);
}

int ReadRegister(uint8_t board, uint8_t bit, uint16_t code, int32_t* value)
{
    return CorvaneMotRdReg(board, bit, code, value);
}

// The library takes a speed per axis of the mask.
int ChangeDriveSpeed(uint8_t board, uint8_t bit, int32_t speed)
{
    return CorvaneMotChgDV(board, bit, speed, speed, speed, speed);
}

int ChangeLineSpeed(uint8_t board, int32_t speed) { return CorvaneMotChgLineArcDV(board, speed); }

// Lines of X-Y and X-Y-Z, relative; any other mask starts nothing.
void LineMove(uint8_t board, int mask, uint8_t, int32_t a, int32_t b, int32_t c, int32_t)
{
    if (mask == 3)
        CorvaneMotLine(board, 1, 2, 0, 0, a, b, 0);
    else if (mask == 7)
        CorvaneMotLine(board, 1, 2, 4, 0, a, b, c);
}

// The library takes the S-curve flag as axis bits, and the acceleration
// again as the deceleration.
void AxisProfile(uint8_t board, uint8_t bit, uint8_t sCurve, int32_t start, int32_t drive, int32_t highest,
                 int32_t accel, int32_t jerk)
{
    CorvaneMotAxisParaSet(board, bit, sCurve, start, drive, highest, accel, accel, jerk, ProfileRate);
}

// The interpolation runs on the profile of X; the S-curve flag and the
// highest speed are not used.
void VectorProfile(uint8_t board, uint8_t, int32_t start, int32_t drive, int32_t, int32_t accel, int32_t jerk)
{
    CorvaneMotLineParaSet(board, 1, start, drive, accel, jerk, ProfileRate);
}

void SoftLimitsOff(uint8_t board) { CorvaneMotSoftLmtDisable(board, 7); }

int PointToPoint(uint8_t board, uint8_t axes, uint8_t absoluteBits, int32_t x, int32_t y, int32_t z, int32_t u)
{
    return CorvaneMotPtP(board, axes, absoluteBits, x, y, z, u);
}

// Registers 258 and 259: the forward and the reverse soft limit.
void SetSoftLimits(uint8_t board, uint8_t bit, int32_t forward, int32_t reverse)
{
    CorvaneMotWrReg(board, bit, 258, forward);
    CorvaneMotWrReg(board, bit, 259, reverse);
}

constexpr TMotionLibraryCalls VandrelCalls = {
    Open,
    Close,
    Stop,
    0,
    ContinuousMove,
    Busy,
    DigitalInput,
    ExternalMode,
    Reset,
    WriteMultiRegister,
    WriteRegister,
    ReadRegister,
    nullptr,
    ChangeDriveSpeed,
    ChangeLineSpeed,
    LineMove,
    AxisProfile,
    VectorProfile,
    nullptr,
    SoftLimitsOff,
    PointToPoint,
    SetSoftLimits,
    0.001,
};

}  // namespace

TCorvaneMotionCard::TCorvaneMotionCard() : TLibraryMotionCard(VandrelCalls) {}
