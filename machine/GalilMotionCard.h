// The Galil motion controller (motion card type 2). Every operation builds
// one line of the controller's command language, sends it through the
// controller library (dmc32) and, where it needs a value, reads it from the
// controller's text reply. The controller runs programs of its own: Open
// downloads and starts "config.dmc" and waits for it to report ready; the
// touch probe works through "TouchProbe2.dmc". Both files are machine
// set-up files taken from the program folder.
//
// Axes 0..3 are the controller's X, Y, Z, W; axis bits 1, 2, 4, 8. An axis
// or bit outside these is refused: nothing is sent, and false where the
// operation answers. Numbers in lines are 32-bit integers as decimal text.
//
// Replies: Reply is emptied before every send. A query whose line failed is
// not read: ReadRealPosition and ReadLogicalPosition give the axis's last
// good value, IsAxisIdle answers false (not known to be at rest), the
// probe reads answer false. A reply whose value has no digit is a failed
// read as well.
#pragma once

#include "machine/MotionCard.h"

#include <cstdint>
#include <string>

class TGalilMotionCard : public TMotionCard {
public:
    static constexpr int32_t ControllerNumber = 1;
    static constexpr unsigned ReplySize = 640;
    static constexpr unsigned OfferedReplySize = 128;
    // The start-up program's readiness poll.
    static constexpr unsigned ReadyPollMs = 10;
    static constexpr unsigned ReadyTimeoutMs = 10000;
    // A servo axis is at rest when this many position errors in a row lie
    // within ±AtRestError counts.
    static constexpr int AtRestReadings = 51;
    static constexpr int32_t AtRestError = 10;
    static constexpr const char* StartupProgram = "config.dmc";
    static constexpr const char* ProbeProgram = "TouchProbe2.dmc";
    static constexpr const char* ProbeEndProgram = "#A;EN;";

    TGalilMotionCard() = default;
    // Closes the connection.
    ~TGalilMotionCard() override;

    // Connects, downloads and starts the start-up program ("XQ #G"), then
    // polls GOK every ReadyPollMs until it reads 1: true; false when the
    // start fails or GOK is not 1 within ReadyTimeoutMs.
    bool Open() override;
    bool Close() override;
    // Stops X, Y, Z; W runs on.
    bool StopAll() override;
    bool StopAxis(int axis) override;
    bool JogAxis(int axis, uint8_t direction) override;
    bool AreAxesIdle() override;
    // Servo axes: up to AtRestReadings position errors; steppers: the
    // motion bit of the status. An unreadable reply counts as moving.
    bool IsAxisIdle(uint8_t axisBits) override;
    uint8_t ReadDigitalInput(uint8_t) override { return 0xFF; }
    bool BindExternalPulseAxis() override { return false; }
    int GetExternalPulseStep() override { return 0; }
    void SetEncoderMode() override {}
    bool IsReady() override { return true; }
    void WaitIdle(int) override {}
    bool ZeroAllPositions() override;
    bool ZeroPosition(int axis) override;
    // The result code of the line.
    int ChangeVectorSpeed(int speed) override;
    // A relative line of the masked axes (1..15) by a and b; c and d do not
    // enter the line.
    void LineMove(int axisMask, uint8_t lineMode, int a, int b, int c, int d) override;
    void SetAxisParameters(int axis, uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed,
                           int acceleration, int jerk) override;
    void SetVectorParameters(uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed, int acceleration,
                             int jerk) override;
    // The configured soft limits of X, Y, Z; W without limits.
    void ZeroXYZPositions() override;
    void DisableSoftLimits() override;
    // A target whose negation (IniMotor) leaves the 32-bit range is refused.
    bool MoveAxis(int axis, uint8_t absolute, int target) override;
    void ChangeAxisSpeed(int axis, int speed) override;
    float ReadRealPosition(int axis) override;
    int ReadLogicalPosition(int axis) override;
    bool SetLogicalPosition(int, int) override { return false; }
    void SetSoftLimits(int axis, int forward, int reverse) override;
    int AxisBit(int) override { return 0; }

    // The touch probe: download "TouchProbe2.dmc" and start "#PT"; end the
    // probe program; its state (pin 1 and true when OK reads 0, pin 0 and
    // false when it reads 1, false and pin untouched otherwise); the
    // positions X1, Y1, Z1 of the touch in millimetres (the first failing
    // query ends the reading, the rest keep their values).
    bool StartTouchProbe();
    bool StopTouchProbe();
    bool ReadProbeState(uint8_t* pin);
    void ReadProbePosition(float* x, float* y, float* z);

    int32_t LastResult = 0;
    int32_t WorkValue = 0;
    char Reply[ReplySize] = {};
    int32_t Controller = 0;
    uint32_t NotifyWindow = 0;  // no window receives the library's notices
    std::string Command;

private:
    // Sends a line, LastResult = its code; true when it is 0.
    bool Send(const std::string& line);
    // Sends a line without recording its code.
    int32_t Exchange(const std::string& line);
    // Ends the reply's text at the first carriage return among
    // Reply[first..last], or at Reply[end]; the text.
    const char* Value(int first, int last, int end);
    const char* StateValue() { return Value(1, 7, 8); }
    const char* PositionValue() { return Value(0, 127, 128); }
    const char* ProgramValue() { return Value(0, 49, 50); }
    // A query line of the start-up and probe programs, read as an integer.
    bool ReadVariable(const std::string& line, bool record, int32_t& value);

    float lastRealPosition_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int lastLogicalPosition_[4] = {0, 0, 0, 0};
};

// The reply conversions: the lenient integer (blanks, a sign, the digits up
// to the first other character; none without a digit or beyond 32 bits),
// the lenient real number (the longest decimal number after blanks; none
// without one) and the strict integer (blanks, then the whole rest).
bool GalilLenientInteger(const char* text, int32_t& value);
bool GalilLenientReal(const char* text, double& value);
bool GalilStrictInteger(const char* text, int32_t& value);
