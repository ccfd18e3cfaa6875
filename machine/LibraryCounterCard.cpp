/*
 * Turns the counter card operations into calls of the Library table, where an answer of 0 means
 * failure. Open starts the session first and then hands over the display resolution and a
 * multiplier of 1; a setting the library refuses shows a box but does not make Open fail. Readout
 * and ExternalReadValue both pass library lengths through RescaleLibraryLength, and the second
 * also writes LastReadout, its own fallback when a read fails.
 */
#include "machine/LibraryCounterCard.h"

#include "machine/MachineMessage.h"
#include "texts/VmMessage.h"

namespace {

// MessageBoxTexts slots.
constexpr int NotConnectedText = 4;
constexpr int ResolutionText = 8;
constexpr int MulFactorText = 9;
// Indexed by axis, as is RefZeroTexts: a refused zeroing of Y (axis 1) shows slot 11.
constexpr int ZeroTexts[3] = {10, 11, 12};
constexpr int RefZeroTexts[3] = {13, 14, 15};

void ShowBoxText(int slot)
{
    ShowMachineMessage(VmMessage->MessageBoxTexts[slot]);
}

}  // namespace

TLibraryCounterCard::~TLibraryCounterCard()
{
    // The qualified name binds the call to this class's Close; an override in a derived card could
    // not run here, since that part of the object is already destroyed.
    TLibraryCounterCard::Close();
}

bool TLibraryCounterCard::Open(float displayResolution)
{
    if (Library.OpenSession() == 0) {
        ShowBoxText(NotConnectedText);
        return false;
    }
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    return true;
}

bool TLibraryCounterCard::Close()
{
    return Library.CloseSession() != 0;
}

void TLibraryCounterCard::SetDisplayResolution(float resolution)
{
    // Stored before the call, so the member keeps the new value even when the library refuses it.
    DisplayResolution = resolution;
    if (Library.SetDisplayResolution(resolution) == 0) ShowBoxText(ResolutionText);
}

void TLibraryCounterCard::SetResolutionMulFactor(float factor)
{
    MulFactor = factor;
    if (Library.SetResolutionMulFactor(factor) == 0) ShowBoxText(MulFactorText);
}

void TLibraryCounterCard::ZeroAxis(int axis)
{
    if (!ValidAxis(axis)) return;
    if (Library.ZeroAxis(axis) == 0) ShowBoxText(ZeroTexts[axis]);
}

void TLibraryCounterCard::RefZeroAxis(int axis)
{
    if (!ValidAxis(axis)) return;
    if (Library.RefZeroAxis(axis) == 0) ShowBoxText(RefZeroTexts[axis]);
}

void TLibraryCounterCard::RefZeroAll()
{
    Library.RefZeroAll();
}

double TLibraryCounterCard::Readout(int axis)
{
    return PipelineReadout(axis, [this](int a, float& millimetres) {
        float length = 0.0f;
        // False reports that the library gave no length; millimetres is then left untouched.
        if (Library.Readout(a, &length) == 0) return false;
        millimetres = RescaleLibraryLength(a, length);
        return true;
    });
}

double TLibraryCounterCard::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    float latched[3] = {0.0f, 0.0f, 0.0f};
    if (Library.ExternalReadValue(&latched[0], &latched[1], &latched[2]) == 0) return LastReadout[axis];
    // Each call rewrites all three entries, so a compensated value left by an earlier call for
    // another axis gives way to that axis's plain rescaled length.
    for (int a = 0; a < 3; ++a)
        LastReadout[a] = RescaleLibraryLength(a, latched[a]);
    LastReadout[axis] = SignAndCompensate(axis, LastReadout[axis]);
    return LastReadout[axis];
}

bool TLibraryCounterCard::FindReferenceXY()
{
    return SearchReferenceMarks({0, 1});
}

bool TLibraryCounterCard::FindReferenceZ()
{
    return SearchReferenceMarks({2});
}

bool TLibraryCounterCard::ExternalReadEnable0()
{
    return Library.ExternalReadEnable[0]() != 0;
}

bool TLibraryCounterCard::ExternalReadDisable0()
{
    return Library.ExternalReadDisable[0]() != 0;
}

bool TLibraryCounterCard::ExternalPinValue0(uint8_t* state)
{
    return Library.ExternalPinValue(0, state) != 0;
}

bool TLibraryCounterCard::ExternalReadEnable1()
{
    return Library.ExternalReadEnable[1]() != 0;
}

bool TLibraryCounterCard::ExternalReadDisable1()
{
    return Library.ExternalReadDisable[1]() != 0;
}

bool TLibraryCounterCard::ExternalPinValue1(uint8_t* state)
{
    return Library.ExternalPinValue(1, state) != 0;
}

void TLibraryCounterCard::PresetCounter(int, int32_t) {}
