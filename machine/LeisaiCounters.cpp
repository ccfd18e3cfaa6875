/*
 * Reads, presets and latches the axis counts of three encoder cards through their vendor calls.
 * The shared base class turns counts into millimetres and runs the reference searches, and reaches
 * the card through the virtual Count, SetCount and ReferenceSteps. Each card supplies a table of
 * steps for the search. For an external reading the input is enabled, its state is polled through
 * ExternalPinValue0, and ExternalReadValue then fetches the latched position.
 */
#include "machine/LeisaiCounters.h"

#include "machine/CorvaneCounter.h"
#include "machine/MachineMessage.h"
#include "platform/vendor/Dmc5400.h"
#include "platform/vendor/Enc7300.h"
#include "platform/vendor/Enc7480.h"
#include "texts/VmMessage.h"

namespace {

constexpr int NotConnectedText = 4;  // MessageBoxTexts: check the scale connection
constexpr uint16_t QuadratureMode = 3;
constexpr uint16_t LatchChannel = 3;      // Enc7300: its index input is the external input
constexpr uint16_t LatchOnEdge = 128;     // Enc7300 trigger logic
constexpr uint16_t StatusAxis = 3;        // dmc5400: the axis whose status shows the input
constexpr uint32_t InputActiveBit = 0x4000;
constexpr uint16_t IndexClearMode = 3;    // dmc5400
constexpr uint16_t LatchFromInput = 2;    // dmc5400 latch source

// Lets a step be a single comma expression: the card call runs first, and the step then yields 0
// whatever that call returned.
int Done() { return 0; }

// The entries are matched by position, so their order must follow TCountReferenceSteps: set a
// count, arm the index, read the count, a number, disarm the index, then three flags. In the
// reading step the assignment binds tighter than the comma, so count receives the encoder value
// and the step still returns 0.
const TCounterCard::TCountReferenceSteps Enc7300Steps = {
    [](TCounterCard&, int axis, int32_t count) { return Enc7400_Set_Encoder(axis, count), Done(); },
    [](TCounterCard& card, int axis) { return card.RefZeroAxis(axis), Done(); },
    [](TCounterCard&, int axis, int32_t& count) { return count = Enc7400_Get_Encoder(axis), Done(); },
    100000,
    [](TCounterCard&, int axis) { return Enc7400_Set_EZ_Logic(axis, 0), Done(); },
    false,
    false,
    false,
};

const TCounterCard::TCountReferenceSteps Dmc5400Steps = {
    [](TCounterCard&, int axis, int32_t count) { return Dmc5400SetEncoder(axis, count), Done(); },
    [](TCounterCard&, int axis) { return Dmc5400SetIndexMode(axis, 1, IndexClearMode), Done(); },
    [](TCounterCard&, int axis, int32_t& count) { return count = Dmc5400GetEncoder(axis), Done(); },
    100,
    [](TCounterCard&, int axis) { return Dmc5400SetIndexMode(axis, 1, 0), Done(); },
    true,
    true,
    false,
};

const TCounterCard::TCountReferenceSteps Enc7480Steps = {
    [](TCounterCard&, int axis, int32_t count) { return Enc7480SetEncoder(axis, count), Done(); },
    [](TCounterCard&, int axis) { return Enc7480SetIndexClear(axis, 1, 0), Done(); },
    [](TCounterCard&, int axis, int32_t& count) { return count = Enc7480GetEncoder(axis), Done(); },
    100,
    [](TCounterCard&, int axis) { return Enc7480SetIndexClear(axis, 0, 0), Done(); },
    true,
    true,
    false,
};

}  // namespace

// --- shared --------------------------------------------------------------------

void TLeisaiCounter::ZeroAxis(int axis)
{
    // The check has to be made here because the SetCount overrides cast the axis to uint16_t
    // unchecked, which would turn -1 into 65535.
    if (ValidAxis(axis)) SetCount(axis, 0);
}

void TLeisaiCounter::RefZeroAll()
{
    for (int axis = 0; axis < 3; ++axis)
        RefZeroAxis(axis);
}

void TLeisaiCounter::PresetCounter(int axis, int32_t count)
{
    if (ValidAxis(axis)) SetCount(axis, count);
}

double TLeisaiCounter::Readout(int axis)
{
    // Supplies only the raw length and leaves the rest to PipelineReadout: 2000 counts at a
    // resolution of 0.001 give 2 mm. The callback returns true each time, as Count has no way to
    // report a failure.
    return PipelineReadout(axis, [this](int a, float& millimetres) {
        millimetres = static_cast<float>(Count(a)) * AxisResolution[a];
        return true;
    });
}

double TLeisaiCounter::LatchedLength(int axis, int32_t count) const
{
    return SignAndCompensate(axis, static_cast<float>(count) * AxisResolution[axis]);
}

bool TLeisaiCounter::FindReferenceXY()
{
    // X and Y go into one search together, while Z has its own in FindReferenceZ, so the two can
    // be run separately.
    return SearchCountMarks(ReferenceSteps(), {0, 1});
}

bool TLeisaiCounter::FindReferenceZ()
{
    return SearchCountMarks(ReferenceSteps(), {2});
}

// --- type 5: Enc7300 ---------------------------------------------------------------

TLeisaiPciCounter::~TLeisaiPciCounter()
{
    // A virtual call in a destructor resolves to this class's own Close, so a derived class's
    // override would not run here.
    Close();
}

bool TLeisaiPciCounter::Open(float displayResolution)
{
    if (Enc7400_Board_Init() == 0) {
        ShowMachineMessage(VmMessage->MessageBoxTexts[NotConnectedText]);
        return false;
    }
    DeviceDisplayResolution = displayResolution;
    DeviceMulFactor = 1.0;
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    for (uint16_t axis = 0; axis < 3; ++axis)
        Enc7400_Count_Config(axis, QuadratureMode);
    // Starts with the three latches reset, the same state in which ExternalReadValue leaves them
    // after a reading.
    for (uint16_t axis = 0; axis < 3; ++axis)
        Enc7400_Triger_Reset(axis);
    return true;
}

bool TLeisaiPciCounter::Close()
{
    Enc7400_Close();
    return true;
}

void TLeisaiPciCounter::RefZeroAxis(int axis)
{
    if (ValidAxis(axis)) Enc7400_Set_EZ_Logic(static_cast<uint16_t>(axis), 1);
}

int32_t TLeisaiPciCounter::Count(int axis)
{
    return Enc7400_Get_Encoder(static_cast<uint16_t>(axis));
}

void TLeisaiPciCounter::SetCount(int axis, int32_t count)
{
    Enc7400_Set_Encoder(static_cast<uint16_t>(axis), count);
}

const TCounterCard::TCountReferenceSteps& TLeisaiPciCounter::ReferenceSteps() const
{
    return Enc7300Steps;
}

double TLeisaiPciCounter::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    // All three latches are read before any is reset, so that re-arming one axis cannot disturb a
    // value still to be fetched.
    for (uint16_t a = 0; a < 3; ++a)
        LastReadout[a] = static_cast<float>(Enc7400_Get_LatchValue(a)) * AxisResolution[a];
    for (uint16_t a = 0; a < 3; ++a)
        Enc7400_Triger_Reset(a);
    // Only the requested axis gets sign and compensation; the other two entries of LastReadout
    // stay plain count × resolution.
    LastReadout[axis] = SignAndCompensate(axis, LastReadout[axis]);
    return LastReadout[axis];
}

bool TLeisaiPciCounter::ExternalReadEnable0()
{
    Enc7400_Set_EZ_Logic(LatchChannel, 1);
    Enc7400_Set_Triger_Logic(0, LatchOnEdge);
    return true;
}

bool TLeisaiPciCounter::ExternalReadDisable0()
{
    Enc7400_Set_EZ_Logic(LatchChannel, 0);
    return true;
}

bool TLeisaiPciCounter::ExternalPinValue0(uint8_t* state)
{
    // 8 is bit 3, which matches LatchChannel. A null state is accepted and the answer is still
    // true.
    const uint16_t inputs = Enc7400_Read_EZ(0);
    if (state) *state = (inputs & 8) != 0 ? 1 : 0;
    return true;
}

// --- type 6: dmc5400 ---------------------------------------------------------------

bool TLeisai5400Counter::Open(float displayResolution)
{
    // Makes no card call, so success here does not show that a card is present.
    CounterBoardNumber = 0;
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    return true;
}

void TLeisai5400Counter::RefZeroAxis(int axis)
{
    if (ValidAxis(axis)) Dmc5400SetIndexMode(static_cast<uint16_t>(axis), 1, IndexClearMode);
}

int32_t TLeisai5400Counter::Count(int axis)
{
    return Dmc5400GetEncoder(static_cast<uint16_t>(axis));
}

void TLeisai5400Counter::SetCount(int axis, int32_t count)
{
    Dmc5400SetEncoder(static_cast<uint16_t>(axis), count);
}

const TCounterCard::TCountReferenceSteps& TLeisai5400Counter::ReferenceSteps() const
{
    return Dmc5400Steps;
}

double TLeisai5400Counter::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    // The latch register is read, not the running count, so the result stays at the position of
    // the trigger even if the axis has moved on.
    return LatchedLength(axis, Dmc5400GetLatchValue(static_cast<uint16_t>(axis), LatchFromInput));
}

bool TLeisai5400Counter::ExternalReadEnable0()
{
    Dmc5400SetLatchMode(StatusAxis, 1, 1);
    return true;
}

bool TLeisai5400Counter::ExternalPinValue0(uint8_t* state)
{
    const uint32_t status = Dmc5400AxisStatus(StatusAxis);
    if (state) *state = (status & InputActiveBit) != 0 ? 1 : 0;
    return true;
}

// --- type 7: enc7480 ---------------------------------------------------------------

TLeisai7480Counter::~TLeisai7480Counter()
{
    Close();
}

bool TLeisai7480Counter::Open(float displayResolution)
{
    if (Enc7480Init() == 0) return false;
    SetDisplayResolution(displayResolution);
    SetResolutionMulFactor(1.0f);
    for (uint16_t axis = 0; axis < 3; ++axis)
        Enc7480SetCountMode(axis, QuadratureMode);
    // Index clearing starts switched off and is armed for an axis only by RefZeroAxis or by the
    // reference search.
    for (uint16_t axis = 0; axis < 3; ++axis)
        Enc7480SetIndexClear(axis, 0, 0);
    return true;
}

bool TLeisai7480Counter::Close()
{
    Enc7480Close();
    return true;
}

void TLeisai7480Counter::RefZeroAxis(int axis)
{
    if (ValidAxis(axis)) Enc7480SetIndexClear(static_cast<uint16_t>(axis), 1, 0);
}

int32_t TLeisai7480Counter::Count(int axis)
{
    return Enc7480GetEncoder(static_cast<uint16_t>(axis));
}

void TLeisai7480Counter::SetCount(int axis, int32_t count)
{
    Enc7480SetEncoder(static_cast<uint16_t>(axis), count);
}

const TCounterCard::TCountReferenceSteps& TLeisai7480Counter::ReferenceSteps() const
{
    return Enc7480Steps;
}

double TLeisai7480Counter::ExternalReadValue(int axis)
{
    if (!ValidAxis(axis)) return 0.0;
    // The count is fetched before the latch flag is cleared, so clearing cannot affect the value
    // returned.
    const int32_t count = Enc7480GetLatchValue(static_cast<uint16_t>(axis));
    Enc7480ClearLatchFlag(0);
    return LatchedLength(axis, count);
}

bool TLeisai7480Counter::ExternalReadEnable0()
{
    // Clearing the flag and resetting the latch come last, so a latch left from before is not
    // taken for a new one.
    Enc7480EnableLatch(0, 1);
    Enc7480SetLatchSource(0);
    Enc7480ClearLatchFlag(0);
    Enc7480ResetLatch(0);
    return true;
}

bool TLeisai7480Counter::ExternalReadDisable0()
{
    Enc7480EnableLatch(0, 0);
    return true;
}

bool TLeisai7480Counter::ExternalPinValue0(uint8_t* state)
{
    if (!state) return false;
    if ((Enc7480ReadInputs(0) & 1) != 0) {
        *state = 1;
        return true;
    }
    // Acts once per release: with the input going active, active, released, released, state runs
    // 1, 1, 0, 0 and the latch is reset only on the third call. The caller must therefore pass the
    // same variable each time and set it before the first call.
    if (*state == 1) {
        Enc7480ResetLatch(0);
        Enc7480ClearLatchFlag(0);
    }
    *state = 0;
    return true;
}

bool TLeisai7480Counter::ExternalReadEnable1()
{
    // The latch is enabled all the same, so the false below does not mean that nothing was done.
    ExternalReadEnable0();
    return false;
}

bool TLeisai7480Counter::ExternalReadDisable1()
{
    Enc7480EnableLatch(0, 0);
    return false;
}
