/*
 * Fills the call table of TLibraryCounterCard with Korrin functions. Small adapters choose the
 * per-axis function by axis number and give both inputs the same pin.
 */
#include "machine/TarsinUsbCounter.h"

#include "drivers/korrin/Korrin.h"

namespace {

// Korrin has one function per axis for these operations.
using TAxisCall = int (*)();
using TAxisRead = int (*)(float*);
// Axis 0 is X, 1 is Y and 2 is Z in these tables; the adapters index them without a range check.
constexpr TAxisCall ZeroCalls[3] = {zel_X_Zero, zel_Y_Zero, zel_Z_Zero};
constexpr TAxisCall RefZeroCalls[3] = {zel_X_Ref_Zero, zel_Y_Ref_Zero, zel_Z_Ref_Zero};
constexpr TAxisRead ReadoutCalls[3] = {zel_X_Readout, zel_Y_Readout, zel_Z_Readout};

int ZeroAxis(int axis) { return ZeroCalls[axis](); }
int RefZeroAxis(int axis) { return RefZeroCalls[axis](); }
int Readout(int axis, float* length) { return ReadoutCalls[axis](length); }

int RefZeroAll()
{
    // The results of the single calls are dropped, so the answer is 1 in every case.
    for (TAxisCall call : RefZeroCalls)
        call();
    return 1;
}

// The one input of the box serves as input 0 and 1.
int PinValue(int, uint8_t* state)
{
    char pin = 0;
    // On failure *state is left untouched.
    if (zelEXTERNAL_PIN_VALUE_SCALE(&pin) == 0) return 0;
    *state = pin == 0 ? 1 : 0;
    return 1;
}

// The entries are matched by position, so their order must follow the members of
// TScaleLibraryCalls.
constexpr TScaleLibraryCalls KorrinCalls = {
    zelOpenSession_SCALE,
    zelCloseSession_SCALE,
    zel_Set_Display_Resolution,
    zel_Set_Resolution_Mul_Factor,
    ZeroAxis,
    RefZeroAxis,
    RefZeroAll,
    Readout,
    zel_EXTERNAL_READ_VALUE,
    {zel_EXTERNAL_READ_ENABLE, zel_EXTERNAL_READ_ENABLE},
    {zel_EXTERNAL_READ_DISABLE, zel_EXTERNAL_READ_DISABLE},
    PinValue,
};

}  // namespace

TTarsinUsbCounter::TTarsinUsbCounter() : TLibraryCounterCard(KorrinCalls) {}
