// The counter of a machine whose stage positions are read through the
// motion card (counter card type 2): Readout is the motion card's encoder
// position, unchanged (no sign, compensation or plane transform). The card
// has no external inputs and no reference search.
#pragma once

#include "machine/CounterCard.h"

class TPCI1240Counter : public TCounterCard {
public:
    bool Open(float displayResolution) override;
    bool Close() override;
    void SetDisplayResolution(float) override {}
    void SetResolutionMulFactor(float) override {}
    void ZeroAxis(int) override {}
    void RefZeroAxis(int) override {}
    void RefZeroAll() override {}
    // The motion card's ReadRealPosition of the axis, kept in LastReadout.
    // Without a motion card the axis keeps LastReadout; an axis outside
    // 0..2 reads 0.
    double Readout(int axis) override;
    // Never reached (the inputs never report active): 0.
    double ExternalReadValue(int axis) override;
    bool FindReferenceXY() override { return false; }
    bool FindReferenceZ() override { return false; }
    bool ExternalReadEnable0() override { return false; }
    bool ExternalReadDisable0() override { return false; }
    bool ExternalPinValue0(uint8_t*) override { return false; }
    bool ExternalReadEnable1() override { return false; }
    bool ExternalReadDisable1() override { return false; }
    bool ExternalPinValue1(uint8_t*) override { return false; }
    void PresetCounter(int, int32_t) override {}
};
