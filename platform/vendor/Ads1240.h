// The PCI-1240 motion card's library (the maker's ADS1240), as the program
// calls it: functions that the library exports by ordinal only; the names
// here are ours, the ordinals are given with each. Here the library drives
// the simulated PCI-1240 card (platform/sim/SimPci1240Card.h).
//
// Boards are numbered by the card's board id; a board must be opened before
// any other call. Axes go by bit (X 1, Y 2, Z 4, U 8); a mask is their sum.
// Speeds are pulses per second, accelerations pulses per second squared.
// Every result is a 32-bit code, 0 for success (the codes below).
#pragma once

#include <cstdint>

inline constexpr int32_t P1240Ok = 0;
inline constexpr int32_t P1240NoBoard = 1;       // no card with that board number
inline constexpr int32_t P1240NotOpen = 2;       // the board is not open
inline constexpr int32_t P1240BadAxis = 3;       // a mask of 0 or above 15, or not one axis bit
inline constexpr int32_t P1240BadRegister = 4;   // a register code the card does not have
inline constexpr int32_t P1240BadArgument = 5;   // an input group other than 1, 2, 4, 8; a null result
inline constexpr int32_t P1240CallFailed = 9;    // the card did not carry out the call
inline constexpr int32_t P1240Busy = 21;         // an axis of the mask moves
inline constexpr int32_t P1240AxisDriving = 22;  // a move asked of an axis that moves already

// Registers.
inline constexpr uint16_t P1240EncoderRegister = 256;    // the motor encoder, motor counts
inline constexpr uint16_t P1240CommandRegister = 257;    // the command position
inline constexpr uint16_t P1240SoftLimitRegister = 532;  // soft limits: bit 0 forward, bit 1 reverse

extern "C" {
// 21: P1240Busy while an axis of the mask moves, else 0.
int32_t P1240MotAxisBusy(uint8_t board, uint8_t axes);
// 22: the speed profile of the masked axes; axis bits 0 set the profile of
// interpolated moves.
int32_t P1240MotAxisParaSet(uint8_t board, uint8_t axes, uint8_t sCurve, int32_t startSpeed, int32_t driveSpeed,
                            int32_t highestSpeed, int32_t acceleration, int32_t jerk);
// 24: the drive speed of the masked axes, also while they move.
int32_t P1240MotChgDV(uint8_t board, uint8_t axes, int32_t speed);
// 25: the drive speed of interpolated moves, also while one runs.
int32_t P1240MotChgLineArcDV(uint8_t board, int32_t speed);
// 27: continuous drives; a set direction bit runs the axis towards negative
// counts.
int32_t P1240MotCmove(uint8_t board, uint8_t axes, uint8_t directions);
// 28: one byte of the digital inputs (group 1, 2, 4 or 8).
int32_t P1240MotDI(uint8_t board, uint8_t group, uint8_t* value);
// 31 and 32.
int32_t P1240MotDevClose(uint8_t board);
int32_t P1240MotDevOpen(uint8_t board);
// 34: the external-input code of the masked axes, with its value.
int32_t P1240MotExtMode(uint8_t board, uint8_t axes, uint8_t code, int32_t value);
// 37: a linear interpolation of the masked axes; the targets in mask order
// (a for the lowest axis of the mask); relative for line mode 0, absolute
// otherwise.
int32_t P1240MotLine(uint8_t board, uint8_t axes, uint8_t lineMode, int32_t a, int32_t b, int32_t c, int32_t d);
// 38: point-to-point moves of the masked axes, each to the target of its
// place (x for X ...); a set absolute bit makes that axis's target absolute.
int32_t P1240MotPtp(uint8_t board, uint8_t axes, uint8_t absoluteBits, int32_t x, int32_t y, int32_t z, int32_t u);
// 39: a register of the masked axes into the results of their places.
int32_t P1240MotRdMutiReg(uint8_t board, uint8_t axes, uint16_t code, int32_t* x, int32_t* y, int32_t* z, int32_t* u);
// 40: a register of one axis.
int32_t P1240MotRdReg(uint8_t board, uint8_t axis, uint16_t code, int32_t* value);
// 41: chip reset: every axis stops at once, the registers return to power-up.
int32_t P1240MotReset(uint8_t board);
// 43: stops the masked axes; a set stop-mode bit stops that axis at once,
// a clear one brakes it first.
int32_t P1240MotStop(uint8_t board, uint8_t axes, uint8_t stopModes);
// 44: a register of the masked axes, each with the value of its place.
int32_t P1240MotWrMutiReg(uint8_t board, uint8_t axes, uint16_t code, int32_t x, int32_t y, int32_t z, int32_t u);
// 45: a register of one axis.
int32_t P1240MotWrReg(uint8_t board, uint8_t axis, uint16_t code, int32_t value);
// 50 and 51: the reverse and the forward soft limit of one axis.
int32_t P1240SetCompNLimit(uint8_t board, uint8_t axis, int32_t limit);
int32_t P1240SetCompPLimit(uint8_t board, uint8_t axis, int32_t limit);
}
