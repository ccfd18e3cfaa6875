#include "machine/TarsinUsbCounter.h"

#include "drivers/korrin/Korrin.h"
#include "machine/MachineMessage.h"
#include "texts/VmMessage.h"

namespace {

// Korrin has one function per axis for these operations.
using TAxisCall = int (*)();
using TAxisRead = int (*)(float*);
constexpr TAxisCall ZeroCalls[3] = {zel_X_Zero, zel_Y_Zero, zel_Z_Zero};
constexpr TAxisCall RefZeroCalls[3] = {zel_X_Ref_Zero, zel_Y_Ref_Zero, zel_Z_Ref_Zero};
constexpr TAxisRead ReadoutCalls[3] = {zel_X_Readout, zel_Y_Readout, zel_Z_Readout};

// MessageBoxTexts slots.
constexpr int NotConnectedText = 4;
constexpr int ResolutionText = 8;
constexpr int MulFactorText = 9;
constexpr int ZeroTexts[3] = {10, 11, 12};
constexpr int RefZeroTexts[3] = {13, 14, 15};

void ShowBoxText(int slot)
{
    ShowMachineMessage(VmMessage->MessageBoxTexts[slot]);
}

}  // namespace

TTarsinUsbCounter::~TTarsinUsbCounter()
{
    TTarsinUsbCounter::Close();
}

bool TTarsinUsbCounter::Open(float displayResolution)
{
    if (zelOpenSession_SCALE() == 0) {
        ShowBoxText(NotConnectedText);
        return false;
    }
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    return true;
}

bool TTarsinUsbCounter::Close()
{
    return zelCloseSession_SCALE() != 0;
}

void TTarsinUsbCounter::SetDisplayResolution(float resolution)
{
    DisplayResolution = resolution;
    if (zel_Set_Display_Resolution(resolution) == 0) ShowBoxText(ResolutionText);
}

void TTarsinUsbCounter::SetResolutionMulFactor(float factor)
{
    MulFactor = factor;
    if (zel_Set_Resolution_Mul_Factor(factor) == 0) ShowBoxText(MulFactorText);
}

void TTarsinUsbCounter::ZeroAxis(int axis)
{
    if (!ValidAxis(axis)) return;
    if (ZeroCalls[axis]() == 0) ShowBoxText(ZeroTexts[axis]);
}

void TTarsinUsbCounter::RefZeroAxis(int axis)
{
    if (!ValidAxis(axis)) return;
    if (RefZeroCalls[axis]() == 0) ShowBoxText(RefZeroTexts[axis]);
}

void TTarsinUsbCounter::RefZeroAll()
{
    for (TAxisCall call : RefZeroCalls)
        call();
}

double TTarsinUsbCounter::Readout(int axis)
{
    return PipelineReadout(axis, [this](int a, float& millimetres) {
        float length = 0.0f;
        if (ReadoutCalls[a](&length) == 0) return false;
        millimetres = RescaleLibraryLength(a, length);
        return true;
    });
}

double TTarsinUsbCounter::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    float latched[3] = {0.0f, 0.0f, 0.0f};
    // A failed transfer leaves the last positions as they are.
    if (zel_EXTERNAL_READ_VALUE(&latched[0], &latched[1], &latched[2]) == 0) return LastReadout[axis];
    for (int a = 0; a < 3; ++a)
        LastReadout[a] = RescaleLibraryLength(a, latched[a]);
    LastReadout[axis] = SignAndCompensate(axis, LastReadout[axis]);
    return LastReadout[axis];
}

bool TTarsinUsbCounter::FindReferenceXY()
{
    return SearchReferenceMarks({0, 1});
}

bool TTarsinUsbCounter::FindReferenceZ()
{
    return SearchReferenceMarks({2});
}

bool TTarsinUsbCounter::ExternalReadEnable0()
{
    return zel_EXTERNAL_READ_ENABLE() != 0;
}

bool TTarsinUsbCounter::ExternalReadDisable0()
{
    return zel_EXTERNAL_READ_DISABLE() != 0;
}

bool TTarsinUsbCounter::ExternalPinValue0(uint8_t* state)
{
    char pin = 0;
    if (zelEXTERNAL_PIN_VALUE_SCALE(&pin) == 0) return false;
    *state = pin == 0 ? 1 : 0;
    return true;
}

bool TTarsinUsbCounter::ExternalReadEnable1()
{
    return ExternalReadEnable0();
}

bool TTarsinUsbCounter::ExternalReadDisable1()
{
    return ExternalReadDisable0();
}

bool TTarsinUsbCounter::ExternalPinValue1(uint8_t* state)
{
    return ExternalPinValue0(state);
}

void TTarsinUsbCounter::PresetCounter(int, int32_t) {}
