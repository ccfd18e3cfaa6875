/*
 * Connects the general library-driven motion card to the P1240 functions. A constant table names
 * the function or value for each operation; library functions go in directly or through small
 * adapters that convert arguments and answers. The constructor hands the table to the base class
 * and does nothing else, so the board's particulars sit in the table and its adapters.
 */
#include "machine/PCI1240MotionCard.h"

#include "platform/vendor/Ads1240.h"

namespace {

// The library answers P1240Busy while an axis moves; any other answer
// counts as rest.
TBusyAnswer Busy(uint8_t board, uint8_t axes)
{
    return P1240MotAxisBusy(board, axes) == P1240Busy ? TBusyAnswer::Moving : TBusyAnswer::AtRest;
}

void LineMove(uint8_t board, int mask, uint8_t mode, int32_t a, int32_t b, int32_t c, int32_t d)
{
    // The mask is narrowed to a byte, so only bits 0 to 7 reach the library.
    P1240MotLine(board, static_cast<uint8_t>(mask), mode, a, b, c, d);
}

void AxisProfile(uint8_t board, uint8_t bit, uint8_t sCurve, int32_t start, int32_t drive, int32_t highest,
                 int32_t accel, int32_t jerk)
{
    P1240MotAxisParaSet(board, bit, sCurve, start, drive, highest, accel, jerk);
}

// The interpolation's profile goes to axis bits 0.
void VectorProfile(uint8_t board, uint8_t sCurve, int32_t start, int32_t drive, int32_t highest, int32_t accel,
                   int32_t jerk)
{
    P1240MotAxisParaSet(board, 0, sCurve, start, drive, highest, accel, jerk);
}

// Register 532: 3 switches both soft limits on, 0 off.
void SoftLimitsOn(uint8_t board) { P1240MotWrMutiReg(board, 7, P1240SoftLimitRegister, 3, 3, 3, 3); }
void SoftLimitsOff(uint8_t board) { P1240MotWrMutiReg(board, 7, P1240SoftLimitRegister, 0, 0, 0, 0); }

void SetSoftLimits(uint8_t board, uint8_t bit, int32_t forward, int32_t reverse)
{
    P1240SetCompPLimit(board, bit, forward);
    P1240SetCompNLimit(board, bit, reverse);
}

int DigitalInput(uint8_t board, uint8_t group, uint8_t* value) { return P1240MotDI(board, group, value); }

// The entries go by position and must keep the member order of TMotionLibraryCalls: SoftLimitsOn
// and SoftLimitsOff have the same signature, so swapping them would still compile.
constexpr TMotionLibraryCalls Pci1240Calls = {
    P1240MotDevOpen,
    P1240MotDevClose,
    P1240MotStop,
    15,
    P1240MotCmove,
    Busy,
    DigitalInput,
    P1240MotExtMode,
    P1240MotReset,
    P1240MotWrMutiReg,
    P1240MotWrReg,
    P1240MotRdReg,
    P1240MotRdMutiReg,
    P1240MotChgDV,
    P1240MotChgLineArcDV,
    LineMove,
    AxisProfile,
    VectorProfile,
    SoftLimitsOn,
    SoftLimitsOff,
    P1240MotPtp,
    SetSoftLimits,
    0.0,
};

}  // namespace

TPCI1240MotionCard::TPCI1240MotionCard() : TLibraryMotionCard(Pci1240Calls) {}
