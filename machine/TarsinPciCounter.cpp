#include "machine/TarsinPciCounter.h"

#include "drivers/tessal/Tessal.h"
#include "machine/MachineMessage.h"
#include "texts/VmMessage.h"

namespace {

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

TTarsinPciCounter::~TTarsinPciCounter()
{
    TTarsinPciCounter::Close();
}

bool TTarsinPciCounter::Open(float displayResolution)
{
    if (Pci_OpenSession_SCALE() == 0) {
        ShowBoxText(NotConnectedText);
        return false;
    }
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    return true;
}

bool TTarsinPciCounter::Close()
{
    return Pci_CloseSession_SCALE() != 0;
}

void TTarsinPciCounter::SetDisplayResolution(float resolution)
{
    DisplayResolution = resolution;
    if (Pci_Set_Display_Resolution(resolution) == 0) ShowBoxText(ResolutionText);
}

void TTarsinPciCounter::SetResolutionMulFactor(float factor)
{
    MulFactor = factor;
    if (Pci_Set_Resolution_Mul_Factor(factor) == 0) ShowBoxText(MulFactorText);
}

void TTarsinPciCounter::ZeroAxis(int axis)
{
    if (!ValidAxis(axis)) return;
    if (Pci_Axis_Reset(axis) == 0) ShowBoxText(ZeroTexts[axis]);
}

void TTarsinPciCounter::RefZeroAxis(int axis)
{
    if (!ValidAxis(axis)) return;
    if (Pci_Ref_Zero(axis) == 0) ShowBoxText(RefZeroTexts[axis]);
}

void TTarsinPciCounter::RefZeroAll()
{
    Pci_XYZU_Ref_Zero();
}

double TTarsinPciCounter::Readout(int axis)
{
    return PipelineReadout(axis, [this](int a, float& millimetres) {
        float length = 0.0f;
        if (Pci_Readout(a, &length) == 0) return false;
        millimetres = RescaleLibraryLength(a, length);
        return true;
    });
}

double TTarsinPciCounter::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    float latched[3] = {0.0f, 0.0f, 0.0f};
    float fourth = 0.0f;
    // A failed read leaves the last positions as they are.
    if (Pci_EXTERNAL_READ_VALUE(&latched[0], &latched[1], &latched[2], &fourth) == 0) return LastReadout[axis];
    for (int a = 0; a < 3; ++a)
        LastReadout[a] = RescaleLibraryLength(a, latched[a]);
    LastReadout[axis] = SignAndCompensate(axis, LastReadout[axis]);
    return LastReadout[axis];
}

bool TTarsinPciCounter::FindReferenceXY()
{
    return SearchReferenceMarks({0, 1});
}

bool TTarsinPciCounter::FindReferenceZ()
{
    return SearchReferenceMarks({2});
}

bool TTarsinPciCounter::ExternalReadEnable0()
{
    return Pci_EXTERNAL_READ_ENABLE0() != 0;
}

bool TTarsinPciCounter::ExternalReadDisable0()
{
    return Pci_EXTERNAL_READ_DISABLE0() != 0;
}

bool TTarsinPciCounter::ExternalPinValue0(uint8_t* state)
{
    char other = 0;
    return Pci_EXTERNAL_PIN_VALUE_SCALE(reinterpret_cast<char*>(state), &other) != 0;
}

bool TTarsinPciCounter::ExternalReadEnable1()
{
    return Pci_EXTERNAL_READ_ENABLE1() != 0;
}

bool TTarsinPciCounter::ExternalReadDisable1()
{
    return Pci_EXTERNAL_READ_DISABLE1() != 0;
}

bool TTarsinPciCounter::ExternalPinValue1(uint8_t* state)
{
    char other = 0;
    return Pci_EXTERNAL_PIN_VALUE_SCALE(&other, reinterpret_cast<char*>(state)) != 0;
}

void TTarsinPciCounter::PresetCounter(int, int32_t) {}
