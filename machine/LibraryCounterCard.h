// The counter cards reached through a maker's scale counter library that
// keeps one session for the process and turns counts into lengths with the
// display resolution and the multiplier handed to it: the USB scale counter
// (Korrin) and the PCI counter card (Tessal). Both work alike and differ only
// in the library calls they make, which each card names in a table of
// TScaleLibraryCalls; this class does the rest for both.
#pragma once

#include "machine/CounterCard.h"

#include <cstdint>

// The library calls of one card; each returns 0 on failure.
struct TScaleLibraryCalls {
    int (*OpenSession)();
    int (*CloseSession)();
    int (*SetDisplayResolution)(float resolution);
    int (*SetResolutionMulFactor)(float factor);
    int (*ZeroAxis)(int axis);
    int (*RefZeroAxis)(int axis);
    // Arms X, Y and Z at their reference marks; the result is not looked at.
    int (*RefZeroAll)();
    int (*Readout)(int axis, float* length);
    // The lengths of X, Y and Z latched at the last external trigger.
    int (*ExternalReadValue)(float* x, float* y, float* z);
    // Per external input 0 and 1: latching on, latching off, and its state
    // (1 while active, 0 otherwise).
    int (*ExternalReadEnable[2])();
    int (*ExternalReadDisable[2])();
    int (*ExternalPinValue)(int input, uint8_t* state);
};

class TLibraryCounterCard : public TCounterCard {
public:
    ~TLibraryCounterCard() override;

    // Shows "Please check if scale ruler in correctly connected" when the
    // library opens no session.
    bool Open(float displayResolution) override;
    bool Close() override;
    // Store the value and hand it to the library; a refusal shows the
    // setting's message.
    void SetDisplayResolution(float resolution) override;
    void SetResolutionMulFactor(float factor) override;
    // A refusal shows the axis's message; an axis outside 0..2 does nothing.
    void ZeroAxis(int axis) override;
    void RefZeroAxis(int axis) override;
    void RefZeroAll() override;
    double Readout(int axis) override;
    // Reads the latched lengths of all axes at once: the axes not asked for
    // keep their latched lengths in LastReadout, rescaled but without sign
    // and compensation, until the next Readout. A failed read leaves the
    // last positions as they are.
    double ExternalReadValue(int axis) override;
    bool FindReferenceXY() override;
    bool FindReferenceZ() override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override;
    bool ExternalReadDisable1() override;
    bool ExternalPinValue1(uint8_t* state) override;
    // Neither library presets raw counts: does nothing.
    void PresetCounter(int axis, int32_t count) override;

protected:
    // The table must outlive the card (a constant of the card's source).
    explicit TLibraryCounterCard(const TScaleLibraryCalls& calls) : Library(calls) {}

private:
    const TScaleLibraryCalls& Library;
};
