// The USB scale counter (counter card type 0): a box that counts the pulses
// of the three scales X, Y, Z and latches all three counts on its one
// external (foot-switch) input. Reached through the Korrin library, which
// keeps one session for the process and turns counts into lengths with the
// display resolution and the multiplier handed to it here.
//
// Inputs 0 and 1 of the card are the same physical input of the box: the
// box's pin byte reads 0 while the input is active.
#pragma once

#include "machine/CounterCard.h"

class TTarsinUsbCounter : public TCounterCard {
public:
    TTarsinUsbCounter() = default;
    ~TTarsinUsbCounter() override;

    bool Open(float displayResolution) override;
    bool Close() override;
    void SetDisplayResolution(float resolution) override;
    void SetResolutionMulFactor(float factor) override;
    void ZeroAxis(int axis) override;
    void RefZeroAxis(int axis) override;
    void RefZeroAll() override;
    double Readout(int axis) override;
    // Latches all three axes at once: the axes not asked for keep their
    // latched lengths in LastReadout, rescaled but without sign and
    // compensation, until the next Readout.
    double ExternalReadValue(int axis) override;
    bool FindReferenceXY() override;
    bool FindReferenceZ() override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override;
    bool ExternalReadDisable1() override;
    bool ExternalPinValue1(uint8_t* state) override;
    // The box has no preset of raw counts: does nothing.
    void PresetCounter(int axis, int32_t count) override;
};
