#include "machine/CorvaneCounter.h"

#include "drivers/vandrel/Vandrel.h"
#include "machine/MachineMessage.h"
#include "texts/VmMessage.h"

namespace {

constexpr int NotConnectedText = 4;  // MessageBoxTexts: check the scale connection

uint16_t Mask(int axis) { return static_cast<uint16_t>(1u << axis); }

// The reference search's steps on the Vandrel card.
const TCounterCard::TCountReferenceSteps ReferenceSteps = {
    [](TCounterCard&, int axis, int32_t count) -> int {
        return CorvaneMotWrReg(CounterBoardNumber, Mask(axis), 256, count);
    },
    [](TCounterCard&, int axis) -> int { return CorvaneMotFindAxis_Middle(CounterBoardNumber, Mask(axis)); },
    [](TCounterCard&, int axis, int32_t& count) -> int {
        int32_t xyz[3] = {0, 0, 0};
        const int code = CorvaneMotGetXYZ_Real_Position(CounterBoardNumber, &xyz[0], &xyz[1], &xyz[2]);
        count = xyz[axis];
        return code;
    },
    10,
    [](TCounterCard&, int axis) -> int {
        return CorvaneMotDisabledFindAxis_Middle(CounterBoardNumber, Mask(axis));
    },
    true,
    true,
    true,
};

}  // namespace

TCorvaneCounter::~TCorvaneCounter()
{
    Close();
}

bool TCorvaneCounter::Open(float displayResolution)
{
    CounterBoardNumber = 0;
    if (!ownsBoard_ && h314[CounterBoardNumber] == INVALID_HANDLE_VALUE) {
        uint16_t boards = 0;
        if (CorvaneMotDevAvailable(&boards) != 0 || CorvaneMotDevOpen(CounterBoardNumber) != 0) {
            if (h314[CounterBoardNumber] != INVALID_HANDLE_VALUE) CorvaneMotDevClose(CounterBoardNumber);
            ShowMachineMessage(VmMessage->MessageBoxTexts[NotConnectedText]);
            return false;
        }
        ownsBoard_ = true;
    }
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    return true;
}

bool TCorvaneCounter::Close()
{
    if (ownsBoard_) {
        CorvaneMotDevClose(CounterBoardNumber);
        ownsBoard_ = false;
    }
    return true;
}

void TCorvaneCounter::ZeroAxis(int axis)
{
    if (ValidAxis(axis)) CorvaneMotAxisToClear(CounterBoardNumber, Mask(axis));
}

void TCorvaneCounter::RefZeroAxis(int axis)
{
    if (ValidAxis(axis)) CorvaneMotFindAxis_Middle(CounterBoardNumber, Mask(axis));
}

void TCorvaneCounter::RefZeroAll()
{
    for (int i = 0; i < RefZeroAllTries; ++i)
        if (CorvaneMotThreeRef(CounterBoardNumber, 1) == 0) return;
}

double TCorvaneCounter::Readout(int axis)
{
    return PipelineReadout(axis, [this](int a, float& millimetres) {
        int32_t xyz[3] = {0, 0, 0};
        if (CorvaneMotGetXYZ_Real_Position(CounterBoardNumber, &xyz[0], &xyz[1], &xyz[2]) != 0) return false;
        millimetres = static_cast<float>(xyz[a]) * AxisResolution[a];
        return true;
    });
}

double TCorvaneCounter::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    float latched[3] = {0.0f, 0.0f, 0.0f};
    CorvaneMotProbeReadout(&latched[0], &latched[1], &latched[2]);
    const float length = latched[axis] / DisplayResolution * AxisResolution[axis];
    return SignAndCompensate(axis, length);
}

bool TCorvaneCounter::FindReferenceXY()
{
    return SearchCountMarks(ReferenceSteps, {0, 1});
}

bool TCorvaneCounter::FindReferenceZ()
{
    return SearchCountMarks(ReferenceSteps, {2});
}

bool TCorvaneCounter::ExternalReadEnable0()
{
    char touched = 0;
    return CorvaneMotCheckProbe(CounterBoardNumber, 1, &touched) == 0;
}

bool TCorvaneCounter::ExternalReadDisable0()
{
    char touched = 0;
    return CorvaneMotCheckProbe(CounterBoardNumber, 0, &touched) == 0;
}

bool TCorvaneCounter::ExternalPinValue0(uint8_t* state)
{
    // The library writes the flag only when the probe has fired.
    char touched = 0;
    if (CorvaneMotCheckProbe(CounterBoardNumber, 1, &touched) != 0) return false;
    if (state) *state = touched != 0 ? 1 : 0;
    return true;
}

void TCorvaneCounter::PresetCounter(int axis, int32_t count)
{
    if (ValidAxis(axis)) CorvaneMotWrReg(CounterBoardNumber, Mask(axis), 256, count);
}
