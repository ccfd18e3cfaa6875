// The motion card: the device that drives the stage motors of a motorised
// machine. The program holds at most one, made by the motion card factory
// from the machine parameters and driven by the stage controller (TCNC).
//
// Axes are 0 = X, 1 = Y, 2 = Z, 3 = U (the fourth axis, the motorised zoom).
// Where an operation takes axis bits, 1, 2, 4 and 8 stand for X, Y, Z and U.
// Positions, targets, speeds and accelerations are motor counts (pulses),
// counts per second and counts per second squared; only ReadRealPosition
// gives millimetres.
#pragma once

#include <cstdint>

// The motion settings of the four axes X, Y, Z, U. The factory loads them
// from the machine parameters; the defaults here are the record's own.
struct TMotionParameters {
    bool JoyStickSign[4] = {false, false, false, false};  // negate the joystick speed of the axis
    bool ShowImgSign[4] = {false, false, false, false};   // negate the direction dragged on the live image
    bool IniMotor[4] = {false, false, false, false};      // reversed axis: jog swapped, move targets negated
    double Ratio[4] = {1000.0, 1000.0, 1000.0, 1000.0};   // motor counts per millimetre
    int32_t ZJoyStickSpeed = 100000;                      // highest Z jog speed
    int32_t XYJoyStickSpeed = 150000;                     // highest X-Y jog speed
    int32_t MaxSpeed[4] = {100000, 100000, 100000, 100000};
    int32_t MaxAccleration[4] = {1000000, 1000000, 1000000, 1000000};
    int32_t VectorSpeed = 100000;        // drive speed of line moves
    int32_t VectorAccleration = 1000000;  // acceleration of line moves
    // Loaded and kept; no operation reads them.
    int32_t NearHome[4] = {1000, 1000, 1000, 1000};
    bool HomeMotor[4] = {false, false, false, false};
    int32_t Route[4] = {1000, 1000, 1000, 1000};
    // Soft limits in counts (the Galil card sends them).
    int32_t SLF[4] = {10000000, 10000000, 10000000, 10000000};
    int32_t SLR[4] = {-10000000, -10000000, -10000000, -10000000};
    // Loaded and kept; no operation reads them.
    float SLF_HLF[4] = {20.0f, 20.0f, 20.0f, 20.0f};
    float SLR_HLR[4] = {20.0f, 20.0f, 20.0f, 20.0f};
};

class TMotionCard {
public:
    TMotionCard() = default;
    TMotionCard(const TMotionCard&) = delete;
    TMotionCard& operator=(const TMotionCard&) = delete;
    virtual ~TMotionCard() = default;

    // Opens the card; true on success.
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // Stops X, Y and Z; true when the card accepted the stop.
    virtual bool StopAll() = 0;
    virtual bool StopAxis(int axis) = 0;
    // A continuous move at the axis's drive speed; IniMotor swaps the
    // direction (0 or 1).
    virtual bool JogAxis(int axis, uint8_t direction) = 0;
    // True when every axis is at rest.
    virtual bool AreAxesIdle() = 0;
    // True when the axes of the mask are at rest.
    virtual bool IsAxisIdle(uint8_t axisBits) = 0;
    // One byte of the digital inputs (group 1, 2, 4 or 8).
    virtual uint8_t ReadDigitalInput(uint8_t group) = 0;
    // Binds the external pulse input to the axis chosen on the digital
    // inputs; false when none is chosen.
    virtual bool BindExternalPulseAxis() = 0;
    // Output pulses per input pulse chosen on the digital inputs: 20, 200, 2.
    virtual int GetExternalPulseStep() = 0;
    // X, Y and Z back to the normal external-input setting.
    virtual void SetEncoderMode() = 0;
    virtual bool IsReady() = 0;
    // Recovers an axis that reports motion without moving (where the card
    // needs it).
    virtual void WaitIdle(int axisBits) = 0;
    // Command positions to 0: all four axes, one axis.
    virtual bool ZeroAllPositions() = 0;
    virtual bool ZeroPosition(int axis) = 0;
    // Speed of a running line move; the library's code.
    virtual int ChangeVectorSpeed(int speed) = 0;
    // A relative line move of the masked axes; a for the first axis of the
    // mask and so on.
    virtual void LineMove(int axisMask, uint8_t lineMode, int a, int b, int c, int d) = 0;
    virtual void SetAxisParameters(int axis, uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed,
                                   int acceleration, int jerk) = 0;
    virtual void SetVectorParameters(uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed,
                                     int acceleration, int jerk) = 0;
    virtual void ZeroXYZPositions() = 0;
    virtual void DisableSoftLimits() = 0;
    // A point-to-point move (absolute 1, relative 0); IniMotor negates the
    // target; true when the move was started.
    virtual bool MoveAxis(int axis, uint8_t absolute, int target) = 0;
    // Drive speed of one axis, also while it jogs.
    virtual void ChangeAxisSpeed(int axis, int speed) = 0;
    // The axis's encoder position in millimetres.
    virtual float ReadRealPosition(int axis) = 0;
    // The command position in counts.
    virtual int ReadLogicalPosition(int axis) = 0;
    virtual bool SetLogicalPosition(int axis, int position) = 0;
    virtual void SetSoftLimits(int axis, int forward, int reverse) = 0;
    // 1, 2, 4, 8 for axes 0 to 3; 0 for any other axis.
    virtual int AxisBit(int axis) = 0;

    // A move of the axis by millimetres: MoveAxis with distance × Ratio
    // truncated towards zero. A distance that is not a number or whose count
    // leaves the 32-bit range moves nothing and answers false.
    bool MoveAxisMm(int axis, uint8_t absolute, float distance);
    // A relative line of X and Y by x and y millimetres: LineMove with mask
    // 3, line mode 0 and the counts of x and y (each negated when its axis's
    // IniMotor flag is set), whatever mask, mode and last two targets are
    // passed. False, and no move, when a count is not a number or leaves
    // the 32-bit range.
    bool LineMoveXYMm(int axisMask, uint8_t lineMode, float x, float y, float c, float d);

    TMotionParameters Parameters;
    int32_t Board = 0;  // its low byte is the board argument of the library calls
    // Which of X, Y, Z is bound to the external pulse input.
    bool ExternalInputAxis[3] = {false, false, false};

protected:
    static bool ValidAxis(int axis) { return axis >= 0 && axis <= 3; }
};
