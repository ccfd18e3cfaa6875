// Vandrel: the PCI motion card library. Up to 16 cards (boards 0 to 15),
// each with a four-axis pulse-train motion chip; axes are named by bit
// (X = 1, Y = 2, Z = 4, U = 8) and an axis mask is any non-zero sum of them
// up to 15. The card's driver exposes the chip's 16-bit registers as ports;
// boards are found through their device-interface class.
//
// Use: CorvaneMotDevAvailable, then CorvaneMotDevOpen for a board (which
// loads the parameter file "Qatex.sys" from the program folder, creating it
// with defaults, and programs the axis registers), then the register and
// motion functions, then CorvaneMotDevClose.
//
// Results are 16-bit error codes, 0 for success (the codes are listed in
// VandrelBoard.h); a board above 15 gives 1, a bad axis or mask 6. Speeds
// are given in pulses per second, accelerations in pulses per second
// squared and jerk in pulses per second cubed; the library turns them into
// chip units through the axis's multiplier M = 8 000 000 / R. One parameter
// table serves all boards. No function throws; none starts a thread.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

#define VANDREL_API __attribute__((visibility("default")))

// The block that holds the interpolation axis mask at byte 4.
struct CorvaneVectorBlock {
    int32_t Reserved;
    uint16_t Axes;  // axes of the last interpolation selection, 0 = invalid
    uint16_t Spare;
};

extern "C" {

// Data exports.
VANDREL_API extern HANDLE h314[16];  // board handles, -1 = absent
VANDREL_API extern HANDLE hEvent_T;
VANDREL_API extern CorvaneVectorBlock GV;
VANDREL_API extern uint16_t pBPD;  // axes of the bit-pattern interpolation, 2 or 3
VANDREL_API extern int32_t Flag_Thread;
VANDREL_API extern int32_t RecPara;

// Ports. Ports above 255 are refused without a request.
VANDREL_API BOOL outpw(HANDLE handle, uint16_t port, uint16_t value);
VANDREL_API BOOL inpw(HANDLE handle, uint16_t port, uint16_t* value);
VANDREL_API uint16_t GetID(HANDLE handle);  // 255 when the read fails

// Boards and generic registers.
VANDREL_API uint16_t CorvaneMotDevAvailable(uint16_t* boards);
VANDREL_API uint16_t CorvaneMotDevOpen(uint8_t board);
VANDREL_API uint16_t CorvaneMotDevClose(uint8_t board);
VANDREL_API uint16_t CorvaneMotReset(uint8_t board);
VANDREL_API uint16_t CorvaneMotWrReg(uint8_t board, uint16_t axis, uint16_t code, int32_t value);
VANDREL_API uint16_t CorvaneMotWrMultiReg(uint8_t board, uint16_t mask, uint16_t code, int32_t x, int32_t y, int32_t z,
                                          int32_t u);
VANDREL_API uint16_t CorvaneMotRdReg(uint8_t board, uint16_t axis, uint16_t code, int32_t* value);
VANDREL_API uint16_t CorvaneMotRdMultiReg(uint8_t board, uint16_t mask, uint16_t code, int32_t* x, int32_t* y,
                                          int32_t* z, int32_t* u);

// Parameter file and board initialisation.
VANDREL_API uint16_t Initial_Main_Board(unsigned board);
VANDREL_API uint16_t CorvaneMotSavePara(uint8_t board);
VANDREL_API uint16_t CorvaneMotShiftPara(uint8_t board, uint16_t mask);

// Motion.
VANDREL_API uint16_t CorvaneMotAxisParaSet(uint8_t board, uint16_t mask, uint16_t profileMask, int32_t startSpeed,
                                           int32_t speed, int32_t maxSpeed, int32_t accel, int32_t decel,
                                           int32_t jerk, uint16_t rate);
VANDREL_API uint16_t CorvaneMotLineParaSet(uint8_t board, uint16_t axis, int32_t startSpeed, int32_t speed,
                                           int32_t accel, int32_t jerk, uint16_t rate);
VANDREL_API uint16_t CorvaneMotChgDV(uint8_t board, uint16_t mask, int32_t x, int32_t y, int32_t z, int32_t u);
VANDREL_API uint16_t CorvaneMotChgLineArcDV(uint8_t board, int32_t speed);
VANDREL_API uint16_t CorvaneMotPtP(uint8_t board, uint16_t mask, uint16_t absoluteMask, int32_t x, int32_t y, int32_t z,
                                   int32_t u);
VANDREL_API uint16_t CorvaneMotCMove(uint8_t board, uint16_t mask, uint16_t directionMask);
VANDREL_API uint16_t CorvaneMotLine(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t axis3,
                                    uint16_t absoluteMask, int32_t target1, int32_t target2, int32_t target3);
VANDREL_API uint16_t CorvaneMotArc(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t absoluteMask,
                                   uint16_t direction, int32_t centre1, int32_t centre2, int32_t end1, int32_t end2);
VANDREL_API uint16_t CorvaneMotArcTheta(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t absoluteMask,
                                        uint16_t direction, int32_t centre1, int32_t centre2, double angle);
VANDREL_API uint16_t CorvaneMotStop(uint8_t board, uint16_t mask, uint16_t suddenMask);
VANDREL_API uint16_t CorvaneMotBusy(uint8_t board, uint16_t mask, char* busy);
VANDREL_API uint16_t CorvaneMotBPSetting(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t axis3,
                                         int32_t speed);
VANDREL_API uint16_t CorvaneMotBPData(uint8_t board, const int32_t* a1, const int32_t* a2, const int32_t* a3,
                                      uint16_t count);
VANDREL_API uint16_t CorvaneMotBPStart(uint8_t board);
VANDREL_API uint16_t CorvaneMotBPConti(uint8_t board);
VANDREL_API uint16_t CorvaneMotBPDisable(uint8_t board);
VANDREL_API uint16_t CorvaneMotEnableEvent(uint8_t board, uint16_t mask, uint8_t x, uint8_t y, uint8_t z, uint8_t u);

// Inputs, outputs, limits, probe and reference.
VANDREL_API uint16_t CorvaneMotDI(uint8_t board, uint16_t group, char* value);
VANDREL_API uint16_t CorvaneMotDO(uint8_t board, uint16_t axis, uint16_t value);
VANDREL_API uint16_t CorvaneMotLaserEnable(uint8_t board, uint16_t flags);
VANDREL_API uint16_t CorvaneMotLaserInt(uint8_t board, uint16_t flags, uint8_t intensity);
VANDREL_API uint16_t CorvaneMotExtMode(uint8_t board, uint16_t mask, uint8_t mode, int32_t value);
VANDREL_API uint16_t CorvaneMotSoftLmtEnable(uint8_t board, uint16_t mask, int32_t xPlus, int32_t xMinus,
                                             int32_t yPlus, int32_t yMinus, int32_t zPlus, int32_t zMinus,
                                             int32_t uPlus, int32_t uMinus);
VANDREL_API uint16_t CorvaneMotSoftLmtDisable(uint8_t board, uint16_t mask);
VANDREL_API uint16_t CorvaneMotCheckLmt(uint8_t board, uint16_t mask, int16_t* x, int16_t* y, int16_t* z,
                                        int16_t* u);
VANDREL_API uint16_t CorvaneMotStepServo(uint8_t board, uint16_t mask, uint16_t servoMask);
VANDREL_API uint16_t CorvaneMotEncoderHome(uint8_t board, uint16_t mask, uint16_t enable);
VANDREL_API uint16_t CorvaneMotSetFilter(uint8_t board, uint16_t mask, uint8_t x, uint8_t y, uint8_t z, uint8_t u);
VANDREL_API uint16_t CorvaneMotGetFilter(uint8_t board, uint16_t mask, char* x, char* y, char* z, char* u);
VANDREL_API uint16_t CorvaneMotSetExMode(uint8_t board, uint16_t mask, uint16_t x, uint16_t y, uint16_t z,
                                         uint16_t u);
VANDREL_API uint16_t CorvaneMotGetExMode(uint8_t board, uint16_t mask, int16_t* x, int16_t* y, int16_t* z,
                                         int16_t* u);
VANDREL_API uint16_t CorvaneMotSynchAct(uint8_t board, uint16_t mask, uint16_t enable, uint32_t x, uint32_t y,
                                        uint32_t z, uint32_t u);
VANDREL_API uint16_t CorvaneMotSynchActRB(uint8_t board, uint16_t mask, int32_t* x, int32_t* y, int32_t* z,
                                          int32_t* u);
VANDREL_API uint16_t CorvaneMotAxisToClear(uint8_t board, uint16_t axis);
VANDREL_API uint16_t CorvaneMotXYZToClear(uint8_t board);
VANDREL_API uint16_t CorvaneMotGetReal_Position(uint8_t board, uint16_t axis, int32_t* position);
VANDREL_API uint16_t CorvaneMotGetXYZ_Real_Position(uint8_t board, int32_t* x, int32_t* y, int32_t* z);
VANDREL_API uint16_t CorvaneMotCheckProbe(uint8_t board, uint16_t enable, char* touched);
VANDREL_API void CorvaneMotProbeReadout(float* x, float* y, float* z);
VANDREL_API void SetResolution(float resolution);
VANDREL_API void SetMultipleFactor(float factor);
VANDREL_API float GetResolution();
VANDREL_API float GetMultipleFactor();
VANDREL_API uint16_t CorvaneMotThreeRef(uint8_t board, uint16_t on);
VANDREL_API uint16_t CorvaneMotFindAxis_Middle(uint8_t board, uint16_t axis);
VANDREL_API uint16_t CorvaneMotDisabledFindAxis_Middle(uint8_t board, uint16_t axis);

}  // extern "C"
