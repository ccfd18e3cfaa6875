// A counter card for tests: its "device" is a set of positions the test sets,
// read through the real readout pipeline of TCounterCard (sign, compensation,
// plane transform) and the real reference search. Code that asks a counter
// card for the stage position (the measuring on the image, the forms) can be
// tested with it without a counter library.
#pragma once

#include "machine/CounterCard.h"

#include <functional>
#include <vector>

class TTestCounterCard : public TCounterCard {
public:
    // What the device reads per axis, millimetres before sign and
    // compensation (the scale's own reading).
    float Device[3] = {0.0f, 0.0f, 0.0f};
    // What it latched at the last external trigger.
    float Latched[3] = {0.0f, 0.0f, 0.0f};
    // False: the device delivers no reading at all.
    bool Delivers = true;
    // State of external inputs 0 and 1 (1 while active).
    uint8_t Inputs[2] = {0, 0};
    bool Opened = false;
    // Device reads per axis, and a call before each, so a test can move the
    // "stage" between the polls of a loop.
    int Reads[3] = {0, 0, 0};
    std::function<void(int axis)> OnRead;
    // Axes whose reference zeroing was armed, in order.
    std::vector<int> ArmedAxes;

    // The reading the pipeline would give the axis without compensation
    // and plane: the device reading, negated when its sign flag is set.
    float Signed(int axis) const { return AxisSign[axis] ? -Device[axis] : Device[axis]; }

    bool Open(float displayResolution) override
    {
        Opened = true;
        SetDisplayResolution(displayResolution);
        SetResolutionMulFactor(1.0f);
        return true;
    }
    bool Close() override
    {
        Opened = false;
        return true;
    }
    void SetDisplayResolution(float resolution) override { DisplayResolution = resolution; }
    void SetResolutionMulFactor(float factor) override { MulFactor = factor; }
    void ZeroAxis(int axis) override { Device[axis] = 0.0f; }
    void RefZeroAxis(int axis) override { ArmedAxes.push_back(axis); }
    void RefZeroAll() override
    {
        for (int axis = 0; axis < 3; ++axis)
            RefZeroAxis(axis);
    }
    double Readout(int axis) override
    {
        return PipelineReadout(axis, [this](int a, float& millimetres) {
            ++Reads[a];
            if (OnRead) OnRead(a);
            if (!Delivers) return false;
            millimetres = Device[a];
            return true;
        });
    }
    double ExternalReadValue(int axis) override { return SignAndCompensate(axis, Latched[axis]); }
    bool FindReferenceXY() override { return SearchReferenceMarks({0, 1}); }
    bool FindReferenceZ() override { return SearchReferenceMarks({2}); }
    bool ExternalReadEnable0() override { return true; }
    bool ExternalReadDisable0() override { return true; }
    bool ExternalPinValue0(uint8_t* state) override
    {
        *state = Inputs[0];
        return true;
    }
    bool ExternalReadEnable1() override { return true; }
    bool ExternalReadDisable1() override { return true; }
    bool ExternalPinValue1(uint8_t* state) override
    {
        *state = Inputs[1];
        return true;
    }
    void PresetCounter(int, int32_t) override {}
};
