// The motion cards driven through a register-level library of four-axis
// pulse-output cards: the PCI-1240 card (its maker's library) and the
// Vandrel card (the Vandrel library). Both work operation by operation the
// same way and differ only in the library calls they make, which each card
// names in a table of TMotionLibraryCalls; this class does the rest for both.
#pragma once

#include "machine/MotionCard.h"

#include <cstdint>

// What a busy query found.
enum class TBusyAnswer { AtRest, Moving, Failed };

// The library calls of one card. Codes are 0 for success.
struct TMotionLibraryCalls {
    int (*Open)(uint8_t board);
    int (*Close)(uint8_t board);
    // Stops the masked axes: at once for the set bits of the stop modes.
    int (*Stop)(uint8_t board, uint8_t axes, uint8_t stopModes);
    // The stop modes of every stop the card sends.
    uint8_t StopModes;
    // Continuous drives; a set direction bit runs towards negative counts.
    int (*ContinuousMove)(uint8_t board, uint8_t axes, uint8_t directions);
    TBusyAnswer (*Busy)(uint8_t board, uint8_t axes);
    int (*DigitalInput)(uint8_t board, uint8_t group, uint8_t* value);
    int (*ExternalMode)(uint8_t board, uint8_t axes, uint8_t code, int32_t value);
    int (*Reset)(uint8_t board);
    int (*WriteMultiRegister)(uint8_t board, uint8_t axes, uint16_t code, int32_t x, int32_t y, int32_t z,
                              int32_t u);
    int (*WriteRegister)(uint8_t board, uint8_t axisBit, uint16_t code, int32_t value);
    int (*ReadRegister)(uint8_t board, uint8_t axisBit, uint16_t code, int32_t* value);
    // The command positions for the stall recovery; null for a card that
    // needs none.
    int (*ReadMultiRegister)(uint8_t board, uint8_t axes, uint16_t code, int32_t* x, int32_t* y, int32_t* z,
                             int32_t* u);
    int (*ChangeDriveSpeed)(uint8_t board, uint8_t axisBit, int32_t speed);
    int (*ChangeLineSpeed)(uint8_t board, int32_t speed);
    void (*LineMove)(uint8_t board, int axisMask, uint8_t lineMode, int32_t a, int32_t b, int32_t c, int32_t d);
    void (*AxisProfile)(uint8_t board, uint8_t axisBit, uint8_t sCurve, int32_t startSpeed, int32_t driveSpeed,
                        int32_t highestSpeed, int32_t acceleration, int32_t jerk);
    void (*VectorProfile)(uint8_t board, uint8_t sCurve, int32_t startSpeed, int32_t driveSpeed,
                          int32_t highestSpeed, int32_t acceleration, int32_t jerk);
    // Soft limits of X, Y, Z on when their command positions are zeroed
    // (null: left as they are), and off.
    void (*SoftLimitsOn)(uint8_t board);
    void (*SoftLimitsOff)(uint8_t board);
    int (*PointToPoint)(uint8_t board, uint8_t axes, uint8_t absoluteBits, int32_t x, int32_t y, int32_t z,
                        int32_t u);
    void (*SetSoftLimits)(uint8_t board, uint8_t axisBit, int32_t forward, int32_t reverse);
    // Millimetres per encoder count; 0: the count is divided by the axis's
    // Ratio instead.
    double RealPositionScale;
};

class TLibraryMotionCard : public TMotionCard {
public:
    // Register codes.
    static constexpr uint16_t EncoderRegister = 256;
    static constexpr uint16_t CommandRegister = 257;
    // How long the stall recovery watches the command position.
    static constexpr unsigned StallWatchMs = 100;

    ~TLibraryMotionCard() override;

    bool Open() override;
    bool Close() override;
    bool StopAll() override;
    bool StopAxis(int axis) override;
    // A direction other than 0 or 1 starts nothing and answers false.
    bool JogAxis(int axis, uint8_t direction) override;
    // A failed query stops X, Y and Z, shows "Error" (caption "Dravo") and
    // answers at rest, so that a waiting caller goes on.
    bool AreAxesIdle() override;
    // A failed query answers false (not at rest).
    bool IsAxisIdle(uint8_t axisBits) override;
    // 0xFF (nothing selected) when the library call fails.
    uint8_t ReadDigitalInput(uint8_t group) override;
    // False also when the card refused the external-input setting (after
    // it stopped X, Y, Z and reset board 0).
    bool BindExternalPulseAxis() override;
    int GetExternalPulseStep() override;
    void SetEncoderMode() override;
    bool IsReady() override;
    // Cards with a stall recovery: when the axes still report motion and
    // the command position of the axis (b = 1, 2, 4 or 8) has not changed
    // within StallWatchMs, the chip is reset.
    void WaitIdle(int axisBits) override;
    bool ZeroAllPositions() override;
    bool ZeroPosition(int axis) override;
    int ChangeVectorSpeed(int speed) override;
    void LineMove(int axisMask, uint8_t lineMode, int a, int b, int c, int d) override;
    void SetAxisParameters(int axis, uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed,
                           int acceleration, int jerk) override;
    void SetVectorParameters(uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed, int acceleration,
                             int jerk) override;
    void ZeroXYZPositions() override;
    void DisableSoftLimits() override;
    // Absolute flag 1 or 0; any other value starts nothing and answers false.
    // True once the move was handed to the library, whatever it answered.
    bool MoveAxis(int axis, uint8_t absolute, int target) override;
    void ChangeAxisSpeed(int axis, int speed) override;
    // A failed read gives the axis's last good position.
    float ReadRealPosition(int axis) override;
    int ReadLogicalPosition(int axis) override;
    bool SetLogicalPosition(int axis, int position) override;
    void SetSoftLimits(int axis, int forward, int reverse) override;
    int AxisBit(int axis) override;

protected:
    // The table must outlive the card (a constant of the card's source).
    explicit TLibraryMotionCard(const TMotionLibraryCalls& calls) : Library(calls) {}

private:
    uint8_t BoardArgument() const { return static_cast<uint8_t>(Board & 0xFF); }
    uint8_t Bit(int axis) { return static_cast<uint8_t>(AxisBit(axis)); }

    const TMotionLibraryCalls& Library;
    float LastRealPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
