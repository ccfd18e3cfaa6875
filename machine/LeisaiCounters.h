// The counters of machines whose scales are read by Leadshine hardware:
// the Enc7300 encoder card (counter card type 5), the dmc5400 motion card's
// encoder inputs (type 6) and the enc7480 encoder card (type 7). Each reads
// signed 32-bit counts and converts them as count × axis resolution; the
// display resolution and the multiplier handed to them are kept in
// DeviceDisplayResolution and DeviceMulFactor and play no part. External
// input 0 is the card's latch on the foot switch and the probe.
#pragma once

#include "machine/CounterCard.h"

#include <cstdint>

class TLeisaiCounter : public TCounterCard {
public:
    void SetDisplayResolution(float resolution) override { DeviceDisplayResolution = resolution; }
    void SetResolutionMulFactor(float factor) override { DeviceMulFactor = factor; }
    // An axis outside 0..2 does nothing.
    void ZeroAxis(int axis) override;
    void RefZeroAll() override;
    void PresetCounter(int axis, int32_t count) override;
    double Readout(int axis) override;
    bool FindReferenceXY() override;
    bool FindReferenceZ() override;

    double DeviceDisplayResolution = 0.001;
    double DeviceMulFactor = 1.0;

protected:
    virtual int32_t Count(int axis) = 0;
    virtual void SetCount(int axis, int32_t count) = 0;
    virtual const TCountReferenceSteps& ReferenceSteps() const = 0;
    // The latched count of an axis, with sign and compensation, in
    // millimetres; LastReadout untouched.
    double LatchedLength(int axis, int32_t count) const;
};

// Type 5: the Enc7300 encoder card.
class TLeisaiPciCounter : public TLeisaiCounter {
public:
    ~TLeisaiPciCounter() override;
    // "Please check if scale ruler in correctly connected" and false when
    // no card answers.
    bool Open(float displayResolution) override;
    bool Close() override;
    void RefZeroAxis(int axis) override;
    // Reads the latches of X, Y, Z into LastReadout, re-arms them, and
    // gives the axis with sign and compensation.
    double ExternalReadValue(int axis) override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    // Both inputs: the latch input's state (1 active, 0 released) into
    // state; true.
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override { return ExternalReadEnable0(); }
    bool ExternalReadDisable1() override { return ExternalReadDisable0(); }
    bool ExternalPinValue1(uint8_t* state) override { return ExternalPinValue0(state); }

protected:
    int32_t Count(int axis) override;
    void SetCount(int axis, int32_t count) override;
    const TCountReferenceSteps& ReferenceSteps() const override;
};

// Type 6: the dmc5400 motion card's encoder inputs.
class TLeisai5400Counter : public TLeisaiCounter {
public:
    bool Open(float displayResolution) override;
    bool Close() override { return true; }
    void RefZeroAxis(int axis) override;
    double ExternalReadValue(int axis) override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override { return true; }
    bool ExternalPinValue0(uint8_t* state) override;
    bool ExternalReadEnable1() override { return false; }
    bool ExternalReadDisable1() override { return false; }
    bool ExternalPinValue1(uint8_t*) override { return false; }

protected:
    int32_t Count(int axis) override;
    void SetCount(int axis, int32_t count) override;
    const TCountReferenceSteps& ReferenceSteps() const override;
};

// Type 7: the enc7480 encoder card.
class TLeisai7480Counter : public TLeisaiCounter {
public:
    ~TLeisai7480Counter() override;
    // False, without a message, when no card answers.
    bool Open(float displayResolution) override;
    bool Close() override;
    void RefZeroAxis(int axis) override;
    double ExternalReadValue(int axis) override;
    bool ExternalReadEnable0() override;
    bool ExternalReadDisable0() override;
    // Edge tracking on state, which holds the previous state: 1 while the
    // input is active; on release after a 1 the latch is re-armed; true.
    bool ExternalPinValue0(uint8_t* state) override;
    // Input 1 is input 0, but enabling and disabling answer false.
    bool ExternalReadEnable1() override;
    bool ExternalReadDisable1() override;
    bool ExternalPinValue1(uint8_t* state) override { return ExternalPinValue0(state); }

protected:
    int32_t Count(int axis) override;
    void SetCount(int axis, int32_t count) override;
    const TCountReferenceSteps& ReferenceSteps() const override;
};
