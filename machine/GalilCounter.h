// The counter of a machine whose scales are read by the Galil controller
// (counter card type 4). It owns no device: positions come from the
// attached motion card (ReadRealPosition, millimetres already) through the
// sign, compensation and plane steps of the readout pipeline, and the
// controller's touch probe is its external input 0.
//
// It works only with a TGalilMotionCard attached (after the stage
// controller has opened). Without one the readouts keep LastReadout (0 at
// start), ExternalReadValue gives 0 and the probe operations answer false.
#pragma once

#include "machine/CounterCard.h"

class TGalilMotionCard;

class TGalilCounter : public TCounterCard {
public:
    bool Open(float) override { return true; }
    bool Close() override { return true; }
    void SetDisplayResolution(float resolution) override { DisplayResolution = resolution; }
    void SetResolutionMulFactor(float factor) override { MulFactor = factor; }
    void ZeroAxis(int) override {}
    void RefZeroAxis(int) override {}
    void RefZeroAll() override {}
    double Readout(int axis) override;
    // The probe's latched position of the axis with sign and compensation;
    // LastReadout untouched, no plane transform.
    double ExternalReadValue(int axis) override;
    bool FindReferenceXY() override { return false; }
    bool FindReferenceZ() override { return false; }
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override { return false; }
    bool ExternalReadDisable1() override { return false; }
    bool ExternalPinValue1(uint8_t*) override { return false; }
    void PresetCounter(int, int32_t) override {}

private:
    TGalilMotionCard* Galil() const;
};
