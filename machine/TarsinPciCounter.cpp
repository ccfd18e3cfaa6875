#include "machine/TarsinPciCounter.h"

#include "drivers/tessal/Tessal.h"

namespace {

// The card latches U with X, Y and Z; the program reads no U.
int ExternalReadValue(float* x, float* y, float* z)
{
    float fourth = 0.0f;
    return Pci_EXTERNAL_READ_VALUE(x, y, z, &fourth);
}

// One call reads both inputs' states.
int PinValue(int input, uint8_t* state)
{
    char other = 0;
    char* wanted = reinterpret_cast<char*>(state);
    return input == 0 ? Pci_EXTERNAL_PIN_VALUE_SCALE(wanted, &other) : Pci_EXTERNAL_PIN_VALUE_SCALE(&other, wanted);
}

constexpr TScaleLibraryCalls TessalCalls = {
    Pci_OpenSession_SCALE,
    Pci_CloseSession_SCALE,
    Pci_Set_Display_Resolution,
    Pci_Set_Resolution_Mul_Factor,
    Pci_Axis_Reset,
    Pci_Ref_Zero,
    Pci_XYZU_Ref_Zero,
    Pci_Readout,
    ExternalReadValue,
    {Pci_EXTERNAL_READ_ENABLE0, Pci_EXTERNAL_READ_ENABLE1},
    {Pci_EXTERNAL_READ_DISABLE0, Pci_EXTERNAL_READ_DISABLE1},
    PinValue,
};

}  // namespace

TTarsinPciCounter::TTarsinPciCounter() : TLibraryCounterCard(TessalCalls) {}
