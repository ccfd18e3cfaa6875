/*
 * Carries out the motion card operations through the Library table, passing the low byte of Board
 * and a one-bit axis mask or a fixed group of axes. Most operations are a single library call, and
 * a code of 0 becomes true where a bool is returned. Reversed axes are handled in JogAxis and
 * MoveAxis through Parameters.IniMotor. Binding the external pulse input first reads two selectors
 * from the digital inputs and keeps the bound axis in ExternalInputAxis, while IsReady drives the
 * stall recovery in WaitIdle.
 */
#include "machine/LibraryMotionCard.h"

#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

namespace {

constexpr uint8_t XYZ = 7;
constexpr uint8_t AllAxes = 15;

// The external-input codes: the normal setting, and the pulse input bound
// to X, Y or Z.
constexpr uint8_t NormalInputCode = 8;
struct TPulseChoice {
    uint8_t Nibble;  // the selector's low four bits
    int Axis;
    uint8_t Code;
};
// Each selector position pulls one of the four low bits to 0: 13 is binary 1101 and picks X, 11 is
// 1011 and picks Y, 7 is 0111 and picks Z. A nibble of 15, with no bit low, matches nothing.
constexpr TPulseChoice PulseAxisChoices[] = {{13, 0, 12}, {11, 1, 13}, {7, 2, 14}};
struct TStepChoice {
    uint8_t Nibble;
    int Step;
};
constexpr TStepChoice PulseStepChoices[] = {{11, 20}, {7, 200}};
constexpr int DefaultPulseStep = 2;
constexpr uint8_t AxisSelectorGroup = 4;
constexpr uint8_t StepSelectorGroup = 8;

}  // namespace

TLibraryMotionCard::~TLibraryMotionCard()
{
    TLibraryMotionCard::Close();
}

bool TLibraryMotionCard::Open()
{
    return Library.Open(BoardArgument()) == 0;
}

bool TLibraryMotionCard::Close()
{
    return Library.Close(BoardArgument()) == 0;
}

bool TLibraryMotionCard::StopAll()
{
    // The mask 7 leaves U out; StopAxis(3) is the call that stops U.
    return Library.Stop(BoardArgument(), XYZ, Library.StopModes) == 0;
}

bool TLibraryMotionCard::StopAxis(int axis)
{
    if (!ValidAxis(axis))
        return false;
    return Library.Stop(BoardArgument(), Bit(axis), Library.StopModes) == 0;
}

bool TLibraryMotionCard::JogAxis(int axis, uint8_t direction)
{
    if (!ValidAxis(axis) || direction > 1)
        return false;
    // A set direction bit runs towards negative counts: direction 1 runs an
    // unreversed axis towards positive counts.
    const bool negative = (direction == 0) != Parameters.IniMotor[axis];
    // The direction byte may have all four bits set because the axis mask picks the one that
    // moves. Direction 0 on an unreversed axis gives true != false, so 15 and negative counts; on
    // a reversed axis it gives true != true, so 0 and positive counts.
    return Library.ContinuousMove(BoardArgument(), Bit(axis), negative ? AllAxes : 0) == 0;
}

bool TLibraryMotionCard::AreAxesIdle()
{
    switch (Library.Busy(BoardArgument(), AllAxes)) {
    case TBusyAnswer::Moving:
        return false;
    case TBusyAnswer::AtRest:
        return true;
    case TBusyAnswer::Failed:
        break;
    }
    // The operator is told and the waiting caller goes on; the stop makes
    // "at rest" come true.
    StopAll();
    Application->MessageBox("Error", "Dravo", MB_OK);
    return true;
}

bool TLibraryMotionCard::IsAxisIdle(uint8_t axisBits)
{
    // Moving and Failed both give false here, so a caller that polls this cannot tell a failed
    // query from a running axis.
    return Library.Busy(BoardArgument(), axisBits) == TBusyAnswer::AtRest;
}

uint8_t TLibraryMotionCard::ReadDigitalInput(uint8_t group)
{
    uint8_t value = 0xFF;
    // The failure value has all bits set, so its low nibble is 15: BindExternalPulseAxis then
    // finds no axis and GetExternalPulseStep falls back to 2.
    if (Library.DigitalInput(BoardArgument(), group, &value) != 0)
        return 0xFF;
    return value;
}

bool TLibraryMotionCard::BindExternalPulseAxis()
{
    const uint8_t nibble = ReadDigitalInput(AxisSelectorGroup) & 0x0F;
    const TPulseChoice* choice = nullptr;
    for (const TPulseChoice& c : PulseAxisChoices)
        if (c.Nibble == nibble)
            choice = &c;
    if (!choice) {
        SetEncoderMode();
        return false;
    }
    // Only a change of axis needs the reset to normal mode; binding the same axis again goes
    // straight to the new step. With X bound and nibble 11 read, all three inputs go back to
    // normal, the X flag is cleared, and Y is bound with code 13.
    bool otherBound = false;
    for (int axis = 0; axis < 3; ++axis)
        otherBound = otherBound || (axis != choice->Axis && ExternalInputAxis[axis]);
    if (otherBound) {
        SetEncoderMode();
        for (int axis = 0; axis < 3; ++axis)
            if (axis != choice->Axis)
                ExternalInputAxis[axis] = false;
    }
    ExternalInputAxis[choice->Axis] = true;
    // Read anew on every call, so a turned step selector takes effect at the next binding.
    const int step = GetExternalPulseStep();
    if (Library.ExternalMode(BoardArgument(), Bit(choice->Axis), choice->Code, step) != 0) {
        StopAll();
        Library.Reset(0);
        return false;
    }
    return true;
}

int TLibraryMotionCard::GetExternalPulseStep()
{
    const uint8_t nibble = ReadDigitalInput(StepSelectorGroup) & 0x0F;
    for (const TStepChoice& c : PulseStepChoices)
        if (c.Nibble == nibble)
            return c.Step;
    return DefaultPulseStep;
}

void TLibraryMotionCard::SetEncoderMode()
{
    // Touches the card only; the ExternalInputAxis flags are left to the caller.
    for (int axis = 0; axis < 3; ++axis)
        Library.ExternalMode(BoardArgument(), Bit(axis), NormalInputCode, 1);
}

bool TLibraryMotionCard::IsReady()
{
    // The axes go in one at a time because WaitIdle compares positions only for a mask of a single
    // bit. With a stall recovery and all four axes moving, this blocks the calling thread for at
    // least four watches of 100 ms.
    for (int bits : {1, 2, 4, 8})
        WaitIdle(bits);
    return true;
}

void TLibraryMotionCard::WaitIdle(int axisBits)
{
    if (!Library.ReadMultiRegister)
        return;
    const uint8_t board = BoardArgument();
    const uint8_t bits = static_cast<uint8_t>(axisBits);
    // An axis at rest also keeps its position, so without this check it would look stalled and
    // cause a reset.
    if (Library.Busy(board, bits) != TBusyAnswer::Moving)
        return;
    int32_t before[4] = {0, 0, 0, 0};
    int32_t after[4] = {0, 0, 0, 0};
    Library.ReadMultiRegister(board, bits, CommandRegister, &before[0], &before[1], &before[2], &before[3]);
    Sleep(StallWatchMs);
    Library.ReadMultiRegister(board, bits, CommandRegister, &after[0], &after[1], &after[2], &after[3]);
    // For axisBits 4 only index 2 is compared: 5000 before and 5000 after resets the board, 5000
    // and 5040 does not. A mask of several bits, such as 3, equals no single bit and never resets.
    for (int axis = 0; axis < 4; ++axis)
        if (axisBits == (1 << axis) && before[axis] == after[axis])
            Library.Reset(board);
}

bool TLibraryMotionCard::ZeroAllPositions()
{
    return Library.WriteMultiRegister(BoardArgument(), AllAxes, CommandRegister, 0, 0, 0, 0) == 0;
}

bool TLibraryMotionCard::ZeroPosition(int axis)
{
    if (!ValidAxis(axis))
        return false;
    return Library.WriteMultiRegister(BoardArgument(), Bit(axis), CommandRegister, 0, 0, 0, 0) == 0;
}

int TLibraryMotionCard::ChangeVectorSpeed(int speed)
{
    return Library.ChangeLineSpeed(BoardArgument(), speed);
}

void TLibraryMotionCard::LineMove(int axisMask, uint8_t lineMode, int a, int b, int c, int d)
{
    // The counts go through unchanged, without regard to IniMotor; LineMoveXYMm negates them for
    // reversed axes before it calls this.
    Library.LineMove(BoardArgument(), axisMask, lineMode, a, b, c, d);
}

void TLibraryMotionCard::SetAxisParameters(int axis, uint8_t sCurve, int startSpeed, int driveSpeed,
                                           int highestSpeed, int acceleration, int jerk)
{
    if (!ValidAxis(axis))
        return;
    Library.AxisProfile(BoardArgument(), Bit(axis), sCurve, startSpeed, driveSpeed, highestSpeed, acceleration,
                        jerk);
}

void TLibraryMotionCard::SetVectorParameters(uint8_t sCurve, int startSpeed, int driveSpeed, int highestSpeed,
                                             int acceleration, int jerk)
{
    Library.VectorProfile(BoardArgument(), sCurve, startSpeed, driveSpeed, highestSpeed, acceleration, jerk);
}

void TLibraryMotionCard::ZeroXYZPositions()
{
    // Unlike ZeroAllPositions this leaves U alone. The zeroing comes first, so the soft limits are
    // switched on after the command positions have been written.
    Library.WriteMultiRegister(BoardArgument(), XYZ, CommandRegister, 0, 0, 0, 0);
    if (Library.SoftLimitsOn)
        Library.SoftLimitsOn(BoardArgument());
}

void TLibraryMotionCard::DisableSoftLimits()
{
    Library.SoftLimitsOff(BoardArgument());
}

bool TLibraryMotionCard::MoveAxis(int axis, uint8_t absolute, int target)
{
    if (!ValidAxis(axis) || absolute > 1)
        return false;
    // The lowest count has no negation; it is no target a caller can mean.
    if (Parameters.IniMotor[axis]) {
        // Negating this value would overflow a 32-bit int, which is undefined behaviour. An
        // unreversed axis needs no negation and passes it on.
        if (target == INT32_MIN)
            return false;
        target = -target;
    }
    const uint8_t absoluteBits = absolute == 1 ? AllAxes : 0;
    // The target fills all four slots, so the slot of the masked axis holds it whichever axis that
    // is.
    Library.PointToPoint(BoardArgument(), Bit(axis), absoluteBits, target, target, target, target);
    return true;
}

void TLibraryMotionCard::ChangeAxisSpeed(int axis, int speed)
{
    if (!ValidAxis(axis))
        return;
    Library.ChangeDriveSpeed(BoardArgument(), Bit(axis), speed);
}

float TLibraryMotionCard::ReadRealPosition(int axis)
{
    if (!ValidAxis(axis))
        return 0.0f;
    int32_t count = 0;
    // LastRealPosition starts at 0, so a failed read before the first good one gives 0 mm.
    if (Library.ReadRegister(BoardArgument(), Bit(axis), EncoderRegister, &count) != 0)
        return LastRealPosition[axis];
    // With a scale of 0 and the default Ratio of 1000, a count of 2500 gives 2.5 mm; a non-zero
    // scale applies to all axes alike and leaves Ratio out.
    const double position = Library.RealPositionScale != 0.0 ? count * Library.RealPositionScale
                                                             : count / Parameters.Ratio[axis];
    LastRealPosition[axis] = static_cast<float>(position);
    return LastRealPosition[axis];
}

int TLibraryMotionCard::ReadLogicalPosition(int axis)
{
    if (!ValidAxis(axis))
        return 0;
    int32_t count = 0;
    Library.ReadRegister(BoardArgument(), Bit(axis), CommandRegister, &count);
    return count;
}

bool TLibraryMotionCard::SetLogicalPosition(int axis, int position)
{
    if (!ValidAxis(axis))
        return false;
    return Library.WriteRegister(BoardArgument(), Bit(axis), CommandRegister, position) == 0;
}

void TLibraryMotionCard::SetSoftLimits(int axis, int forward, int reverse)
{
    if (!ValidAxis(axis))
        return;
    Library.SetSoftLimits(BoardArgument(), Bit(axis), forward, reverse);
}

int TLibraryMotionCard::AxisBit(int axis)
{
    // Z (axis 2) gives 4. The range check also keeps the shift from getting a negative or
    // oversized count, which would be undefined.
    return ValidAxis(axis) ? 1 << axis : 0;
}
