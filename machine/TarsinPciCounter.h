// The PCI counter card (counter card type 1): four axis counters X, Y, Z and
// U, of which the program reads X, Y and Z, and two separate external inputs
// that latch the counts (input 1 is the foot switch). Reached through the
// Tessal library, which keeps one session for the process and turns counts
// into lengths with the display resolution and the multiplier handed to it
// here.
#pragma once

#include "machine/CounterCard.h"

class TTarsinPciCounter : public TCounterCard {
public:
    TTarsinPciCounter() = default;
    ~TTarsinPciCounter() override;

    bool Open(float displayResolution) override;
    bool Close() override;
    void SetDisplayResolution(float resolution) override;
    void SetResolutionMulFactor(float factor) override;
    void ZeroAxis(int axis) override;
    void RefZeroAxis(int axis) override;
    void RefZeroAll() override;
    double Readout(int axis) override;
    // Reads the latched counts of all axes at once: the axes not asked for
    // keep their latched lengths in LastReadout, rescaled but without sign
    // and compensation, until the next Readout.
    double ExternalReadValue(int axis) override;
    bool FindReferenceXY() override;
    bool FindReferenceZ() override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override;
    bool ExternalReadDisable1() override;
    bool ExternalPinValue1(uint8_t* state) override;
    // The card's counters take no preset: does nothing.
    void PresetCounter(int axis, int32_t count) override;
};
