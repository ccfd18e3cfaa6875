// The stage controller: joins the motion card, which moves the stage, with
// the counter card, which reads the true position from the linear scales.
// It opens both at start-up, moves X, Y, Z to a target with closed-loop
// correction from the scales, waits for the stage to stop and settle, moves
// the fourth axis (the motorised zoom), jogs the stage from a mouse drag or
// the joystick, and parks the stage at a loading position and back (the
// gate). The main window holds one for the life of the program; the cards
// belong to the main window.
//
// The waits hand one window message at a time to the application, so
// timers and clicks run inside a move; a handler may stop the move with
// Close (or delete the cards after DropCards). Every wait is bounded on the
// platform clock.
#pragma once

#include <cstdint>

class TCounterCard;
class TMotionCard;
class TLampManager;

// The record both jogs take: the shape of the joystick's speed record, three
// deflections (-1 to 1) and four bytes. The mouse jog reads the third byte
// as the Z-mode flag.
struct TJogRecord {
    float Speed[3] = {0.0f, 0.0f, 0.0f};
    uint8_t Buttons[4] = {0, 0, 0, 0};
};

class TCNC {
public:
    // Longest wait for a move to end, after which the stage is stopped.
    static constexpr unsigned MoveTimeoutMs = 60000;
    // Longest wait for the scales to settle.
    static constexpr unsigned SettleTimeoutMs = 10000;
    // Repetitions after which WaitStandstill gives up in any case.
    static constexpr long long SettleRepetitionLimit = 100000000;
    // The jogs: the mouse drag's caller passes its dead zone; the joystick's
    // is fixed. The low end of every jog speed.
    static constexpr double JoystickDeadZone = 0.05;
    static constexpr int32_t LowJogSpeed = 1000;
    // The fourth axis's highest position, in counts.
    static constexpr int32_t FourthAxisTravel = 2600;
    // The loading position of the gate, millimetres in the counter's frame.
    static constexpr float GateX = 0.0f, GateY = 250.0f, GateZ = 0.0f;
    static constexpr int GateTries = 3;
    static constexpr double GateTolerance = 0.005;

    TCNC() = default;
    TCNC(const TCNC&) = delete;
    TCNC& operator=(const TCNC&) = delete;
    // Releases nothing: the cards belong to the main window.
    virtual ~TCNC() = default;

    // Not motorised: the counter card's Open (false without one). Motorised:
    // the motion card's Open, then the counter card's, then ApplyPitches;
    // when either fails (or a card is missing) the connection message and
    // the end of the program with exit code 0.
    bool Open();
    // Ratio of X, Y, Z = 10000 / Pitch (not for the Galil card), then the
    // axis profiles.
    void ApplyPitches();
    // Wait for one axis (0..3) or all axes to come to rest. False when
    // aborted, without a motion card, or when the move outlasts
    // MoveTimeoutMs (then X, Y, Z are stopped).
    bool WaitAxis(int axis);
    bool WaitAllAxes();
    // Wait until SettleCount consecutive readings of X, Y, Z each changed by
    // less than SettleTolerance. False when aborted, without a counter card,
    // or when the scales do not settle within SettleTimeoutMs.
    bool WaitStandstill();
    // The fourth axis to position p (counts, at most FourthAxisTravel).
    void MoveFourthAxis(int32_t p);
    void SetAllAxisParameters();
    void SetAxisParameters(int axis);
    // Target minus the counter's reading of the axis, in float.
    float AxisError(int axis, float target);
    // Closed-loop move of X, Y, Z to the target: up to tries corrections by
    // the scales. True when every axis ends within tolerance; false when one
    // does not, when the move is aborted or fails, or without both cards.
    // With tries 0 nothing moves and the result says whether the stage
    // stands within tolerance already.
    bool MoveTo(float x, float y, float z, int tries, double tolerance);
    // Stops X, Y, Z and raises AbortRequested (the main window's close).
    void Close();
    // Forgets both cards; the main window calls it when it deletes them, so
    // that a wait in progress never asks a deleted card.
    void DropCards();
    void JogByMouse(const TJogRecord* drag, double deadZone);
    void JogByJoystick(const TJogRecord* stick);
    // (high - low) × |d|⁴ truncated, with |d| at most 1 and high - low at
    // least 0.
    static int32_t JogSpeed(float deflection, int32_t low, int32_t high);
    // Saves X, Y, Z and moves to the loading position; back to the saved
    // position.
    void OpenGate();
    void CloseGate();

    uint8_t CardType = 1;
    TCounterCard* CounterCard = nullptr;  // not owned
    TLampManager* Lamps = nullptr;        // not owned; not used here
    double Pitch[3] = {5.0, 5.0, 5.0};    // lead-screw pitch, millimetres per turn
    TMotionCard* MotionCard = nullptr;    // not owned
    int16_t MachineType = 0;
    float GatePosition[3] = {0.0f, 0.0f, 0.0f};
    bool AbortRequested = false;
    bool Motorised = true;
    bool JoystickOpen = false;
    int32_t FourthAxisPosition = 0;
    int32_t SettleCount = 10;
    double SettleTolerance = 0.001;

private:
    // One jog source's state: jogging flags and last directions of X, Y, Z
    // (-1 none, 0 positive, 1 negative).
    struct TJogState {
        bool Jogging[3] = {false, false, false};
        int Direction[3] = {-1, -1, -1};
        void Rest(int axis)
        {
            Jogging[axis] = false;
            Direction[axis] = -1;
        }
        void RestAll()
        {
            for (int axis = 0; axis < 3; ++axis)
                Rest(axis);
        }
    };

    // Hands one message to the application; false when the wait must end
    // (the abort, which it clears, or a card gone).
    bool NextMessage(bool needsMotionCard, bool needsCounterCard);
    bool WithinTolerance(const float target[3], double tolerance);
    bool GalilMoveTo(const float target[3], double tolerance);
    // Step 4 of the mouse jog (X and Y), shared with the joystick, which
    // also sends the profile of an axis it stops.
    void JogXY(TJogState& state, float x, float y, double deadZone, bool resendProfile);
    void JogAxisTowards(TJogState& state, int axis, int directionPositive, bool positive);

    TJogState mouseJog_;
    TJogState joystickJog_;
};
