// The counter of a machine whose scales are read by the Vandrel motion card
// (counter card type 3): the card's encoder counts of X, Y, Z times the
// axis resolutions, the card's probe input as external input 0, and the
// card's index-mark clearing for the reference search.
//
// On a motorised machine the Vandrel motion card has opened the board
// before this counter opens; otherwise Open opens it and Close closes it.
#pragma once

#include "machine/CounterCard.h"

#include <cstdint>

// The board of the Vandrel calls of the counters (and of the dmc5400
// counter), set to 0 by their Open.
inline uint8_t CounterBoardNumber = 0;

class TCorvaneCounter : public TCounterCard {
public:
    // Vandrel calls that may be repeated at most this often.
    static constexpr int RefZeroAllTries = 100;

    ~TCorvaneCounter() override;

    // Board 0; opens the board when nobody has (without a board: "Please
    // check if scale ruler in correctly connected" and false).
    bool Open(float displayResolution) override;
    // Closes the board only when Open opened it.
    bool Close() override;
    void SetDisplayResolution(float resolution) override { DisplayResolution = resolution; }
    void SetResolutionMulFactor(float factor) override { MulFactor = factor; }
    void ZeroAxis(int axis) override;
    void RefZeroAxis(int axis) override;
    // Arms the three-axis reference until the library accepts it, at most
    // RefZeroAllTries times.
    void RefZeroAll() override;
    // A failed position read keeps the last positions.
    double Readout(int axis) override;
    // The library's latched length / DisplayResolution × axis resolution,
    // with sign and compensation; LastReadout is not touched.
    double ExternalReadValue(int axis) override;
    bool FindReferenceXY() override;
    bool FindReferenceZ() override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    // The probe state (0 unless it fired) into state; false when the
    // library refused.
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override { return false; }
    bool ExternalReadDisable1() override { return false; }
    bool ExternalPinValue1(uint8_t*) override { return false; }
    void PresetCounter(int axis, int32_t count) override;

private:
    bool ownsBoard_ = false;
};
