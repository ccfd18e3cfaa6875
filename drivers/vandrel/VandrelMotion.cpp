// The motion functions of the motion card library: speed profiles, single
// axis drives, linear, circular and bit-pattern interpolation, stops and the
// busy query.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "drivers/vandrel/Vandrel.h"
#include "drivers/vandrel/VandrelBoard.h"

namespace vandrel {
namespace {

constexpr int32_t MaxCentre = 0x800000;

bool MainStatus(HANDLE h, uint16_t& status) { return In(h, MainStatusPort, status); }

int LowestRow(unsigned mask)
{
    for (int row = 0; row < AxisCount; ++row)
        if (mask & (1u << row))
            return row;
    return 0;
}

int BitCount(unsigned mask)
{
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// Interpolation axis selection: axis k's number goes to bits 2k..2k+1 of the
// interpolation mode register; the axis mask is their sum, 0 when two share
// an axis.
uint16_t SelectAxes(HANDLE h, unsigned axis1, unsigned axis2, unsigned axis3)
{
    if (axis1 > 15 || axis2 > 15 || axis3 > 15 || axis1 > axis2 || (axis3 != 0 && axis2 > axis3))
        return BadAxis;
    uint32_t mode = static_cast<uint32_t>(Lib().table[VectorRow][ColInterpolation]);
    const unsigned args[3] = {axis1, axis2, axis3};
    for (int k = 0; k < 3; ++k)
        for (unsigned i = 0; i < AxisCount; ++i)
            if (args[k] & (1u << i))
                mode = (mode & ~(3u << (2 * k))) | (i << (2 * k));
    if (!SetInterpolationMode(h, static_cast<uint16_t>(mode)))
        return InterpolationModeFailed;
    const bool shared = (axis1 & axis2) || (axis1 & axis3) || (axis2 & axis3);
    GV.Axes = shared ? 0 : static_cast<uint16_t>(axis1 + axis2 + axis3);
    return GV.Axes ? Ok : BadAxis;
}

// Constant vector speed for 2 or 3 selected axes: the mode bits, then R of
// the k-th selected axis = sqrt(k) x R of the first.
bool ConstantVectorSpeed(HANDLE h, int axes)
{
    const int selected = BitCount(GV.Axes);
    if ((axes != 2 && axes != 3) || selected != axes)
        return false;
    uint16_t mode = static_cast<uint16_t>(Lib().table[VectorRow][ColInterpolation]);
    mode = static_cast<uint16_t>(axes == 2 ? (mode | 0x100) & ~0x200 : mode | 0x300);
    if (!SetInterpolationMode(h, mode))
        return false;
    const int32_t first = Lib().table[LowestRow(GV.Axes)][ColRange];
    int k = 1;
    for (int row = 0; row < AxisCount; ++row)
        if (GV.Axes & (1u << row)) {
            const auto range = static_cast<int32_t>(std::sqrt(static_cast<double>(k)) * first);
            if (!SetRange(h, 1u << row, range))
                return false;
            ++k;
        }
    return true;
}

// LP of all four axes, refreshing their shadows.
uint16_t ReadLogicalPositions(uint8_t board, int32_t (&lp)[AxisCount])
{
    return CorvaneMotRdMultiReg(board, 15, 257, &lp[0], &lp[1], &lp[2], &lp[3]);
}

// The start of an interpolated move on up to three axes (0 for none): none
// of them still driving, the axes selected and the logical positions of all
// four read. Ok with the board's handle, else the code of the step refused.
uint16_t BeginInterpolation(uint8_t board, unsigned axis1, unsigned axis2, unsigned axis3, HANDLE& h,
                            int32_t (&lp)[AxisCount])
{
    if (board >= BoardCount)
        return BadBoard;
    h = h314[board];
    uint16_t status = 0;
    if (!MainStatus(h, status))
        return InputReadFailed;
    if (status & (axis1 | axis2 | axis3))
        return AxisDriving;
    if (const uint16_t r = SelectAxes(h, axis1, axis2, axis3))
        return r;
    // A failed position read starts nothing and reports the read's code.
    return ReadLogicalPositions(board, lp);
}

// A value in chip units for the vector of an interpolation: refused above
// what the chip holds or at 0, else written to the axis and kept in the
// vector row.
uint16_t WriteVectorValue(HANDLE h, unsigned axis, int32_t value, bool (*set)(HANDLE, unsigned, int32_t), int32_t& kept,
                          uint16_t tooHigh, uint16_t zero, uint16_t writeFailed)
{
    if (value > MaxChipValue)
        return tooHigh;
    if (value == 0)
        return zero;
    if (!set(h, axis, value))
        return writeFailed;
    kept = value;
    return Ok;
}

bool StackSet(HANDLE h)
{
    const int words = pBPD == 3 ? 6 : 4;
    for (int i = 0; i < words; ++i) {
        uint16_t word = 0;
        if (!PopWord(word) || !Out(h, static_cast<uint16_t>(8 + 4 * i), word))
            return false;
    }
    return SendCommand(h, 0, 0x38);
}

}  // namespace
}  // namespace vandrel

using namespace vandrel;

extern "C" {

uint16_t CorvaneMotAxisParaSet(uint8_t board, uint16_t mask, uint16_t profileMask, int32_t startSpeed, int32_t speed,
                               int32_t maxSpeed, int32_t accel, int32_t decel, int32_t jerk, uint16_t rate)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    if (rate > 500)
        return RateTooHigh;
    const HANDLE h = h314[board];
    if (rate != 0) {
        const int32_t range = MaxRange / rate;
        if (const uint16_t r = CorvaneMotWrMultiReg(board, mask, 768, range, range, range, range))
            return r;
    }
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        if (!(mask & bit))
            continue;
        int32_t mode3 = Lib().table[row][ColMode3];
        mode3 = (profileMask & bit) ? mode3 | 0x4 : mode3 & ~0x4;
        if (!SetMode(h, bit, 3, static_cast<uint16_t>(mode3)))
            return Mode3Failed;
    }
    const struct {
        uint16_t code;
        int32_t value;
    } steps[] = {{769, startSpeed}, {771, maxSpeed}, {770, speed}, {772, accel}, {773, decel}, {774, jerk}};
    for (const auto& s : steps)
        if (const uint16_t r = CorvaneMotWrMultiReg(board, mask, s.code, s.value, s.value, s.value, s.value))
            return r;
    return Ok;
}

uint16_t CorvaneMotLineParaSet(uint8_t board, uint16_t axis, int32_t startSpeed, int32_t speed, int32_t accel,
                               int32_t jerk, uint16_t rate)
{
    if (board >= BoardCount)
        return BadBoard;
    const int row = Row(axis);
    if (row < 0)
        return BadAxis;
    if (rate > 500)
        return RateTooHigh;
    const HANDLE h = h314[board];
    const int32_t useRate = rate != 0 ? rate : Multiplier(0);
    const int32_t range = MaxRange / useRate;
    if (!SetRange(h, axis, range))
        return RWriteFailed;
    int32_t* vector = Lib().table[VectorRow];
    vector[ColMultiplier] = useRate;
    vector[ColRange] = range;
    if (jerk == 0)
        return JerkZero;
    const uint16_t k = ToChipJerk(row, jerk);
    if (!SetJerk(h, axis, k))
        return KWriteFailed;
    vector[ColJerk] = k;
    if (const uint16_t r = WriteVectorValue(h, axis, ToChipAccel(row, accel), &SetAccel, vector[ColAccel], AccelTooHigh,
                                            AccelZero, AWriteFailed))
        return r;
    if (const uint16_t r = WriteVectorValue(h, axis, ToChipSpeed(row, startSpeed), &SetStartSpeed,
                                            vector[ColStartSpeed], StartSpeedTooHigh, SpeedTooLow, SvWriteFailed))
        return r;
    return WriteVectorValue(h, axis, ToChipSpeed(row, speed), &SetSpeed, vector[ColSpeed], SpeedAboveLimit,
                            SpeedZeroOrBelowStart, VWriteFailed);
}

uint16_t CorvaneMotChgDV(uint8_t board, uint16_t mask, int32_t x, int32_t y, int32_t z, int32_t u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const int32_t speeds[AxisCount] = {x, y, z, u};
    for (int row = 0; row < AxisCount; ++row) {
        if (!(mask & (1u << row)))
            continue;
        const int32_t n = ToChipSpeed(row, speeds[row]);
        if (n < Lib().table[row][ColStartSpeed])
            return SpeedZeroOrBelowStart;
        if (n > Lib().table[row][ColMaxSpeed])
            return SpeedAboveLimit;
        if (!SetSpeed(h314[board], 1u << row, n))
            return VWriteFailed;
    }
    return Ok;
}

uint16_t CorvaneMotChgLineArcDV(uint8_t board, int32_t speed)
{
    if (board >= BoardCount)
        return BadBoard;
    const int row = Lib().table[VectorRow][ColInterpolation] & 3;
    const int32_t n = ToChipSpeed(row, speed);
    if (n < Lib().table[row][ColStartSpeed])
        return SpeedTooLow;
    if (n > Lib().table[row][ColMaxSpeed])
        return SpeedAboveBound;
    return SetSpeed(h314[board], 1u << row, n) ? Ok : VWriteFailed;
}

uint16_t CorvaneMotPtP(uint8_t board, uint16_t mask, uint16_t absoluteMask, int32_t x, int32_t y, int32_t z, int32_t u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    int32_t lp[AxisCount] = {};
    if (const uint16_t r = ReadLogicalPositions(board, lp))
        return r;
    if (!SendCommand(h, mask, 0x24))
        return CommandFailed;
    const int32_t targets[AxisCount] = {x, y, z, u};
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        if (!(mask & bit))
            continue;
        int64_t travel = targets[row];
        if (absoluteMask & bit)
            travel -= lp[row];
        if (std::llabs(travel) > MaxTravel)
            return TravelTooLong;
        if (!SetPulses(h, bit, static_cast<int32_t>(travel > 0 ? travel : -travel)))
            return PWriteFailed;
        if (!SendCommand(h, bit, travel > 0 ? 0x20 : 0x21))
            return CommandFailed;
    }
    return SendCommand(h, mask, 0x25) ? Ok : CommandFailed;
}

uint16_t CorvaneMotCMove(uint8_t board, uint16_t mask, uint16_t directionMask)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    uint16_t status = 0;
    if (!MainStatus(h, status))
        return InputReadFailed;
    if (status & mask)
        return AxisDriving;
    if (!SendCommand(h, mask, 0x24))
        return CommandFailed;
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        if ((mask & bit) && !SendCommand(h, bit, (directionMask & bit) ? 0x23 : 0x22))
            return CommandFailed;
    }
    return SendCommand(h, mask, 0x25) ? Ok : CommandFailed;
}

uint16_t CorvaneMotLine(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t axis3, uint16_t absoluteMask,
                        int32_t target1, int32_t target2, int32_t target3)
{
    HANDLE h{};
    int32_t lp[AxisCount] = {};
    if (const uint16_t r = BeginInterpolation(board, axis1, axis2, axis3, h, lp))
        return r;
    const unsigned args[3] = {axis1, axis2, axis3};
    const int32_t targets[3] = {target1, target2, target3};
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        for (int k = 0; k < 3; ++k) {
            if (!(args[k] & bit))
                continue;
            int64_t target = targets[k];
            if (absoluteMask & bit)
                target -= lp[row];
            if (std::llabs(target) > MaxTravel)
                return TravelTooLong;
            if (!SetPulses(h, bit, static_cast<int32_t>(target)))
                return PWriteFailed;
        }
    }
    if (!SendCommand(h, 0, 0x3B) || !SendCommand(h, 0, axis3 != 0 ? 0x31 : 0x30))
        return CommandFailed;
    return Ok;
}

uint16_t CorvaneMotArc(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t absoluteMask, uint16_t direction,
                       int32_t centre1, int32_t centre2, int32_t end1, int32_t end2)
{
    HANDLE h{};
    int32_t lp[AxisCount] = {};
    if (const uint16_t r = BeginInterpolation(board, axis1, axis2, 0, h, lp))
        return r;
    if (!SendCommand(h, 0, 0x3C) || !ConstantVectorSpeed(h, 2))
        return CommandFailed;
    const unsigned bits[2] = {axis1, axis2};
    const int rows[2] = {LowestRow(axis1), LowestRow(axis2)};
    int64_t centre[2] = {centre1, centre2};
    int64_t end[2] = {end1, end2};
    for (int k = 0; k < 2; ++k)
        if (absoluteMask & bits[k]) {
            centre[k] -= lp[rows[k]];
            end[k] -= lp[rows[k]];
        }
    for (int k = 0; k < 2; ++k) {
        if (std::llabs(end[k]) > MaxTravel)
            return TravelTooLong;
        if (centre[k] > MaxCentre)
            return CentreTooHigh;
        if (centre[k] < -MaxCentre)
            return CentreTooLow;
    }
    for (int k = 0; k < 2; ++k) {
        const int32_t* t = Lib().table[rows[k]];
        const int64_t absCentre = centre[k] + lp[rows[k]];
        const int64_t absEnd = end[k] + lp[rows[k]];
        if ((t[ColMode2] & 0x21) == 0x01 && (absCentre > t[ColCompPlus] || absEnd > t[ColCompPlus]))
            return BeyondPositiveLimit;
        if ((t[ColMode2] & 0x22) == 0x02 && (absCentre < t[ColCompMinus] || absEnd < t[ColCompMinus]))
            return BeyondNegativeLimit;
        if (!SetCentre(h, 1u << rows[k], static_cast<int32_t>(centre[k])))
            return CWriteFailed;
        if (!SetPulses(h, 1u << rows[k], static_cast<int32_t>(end[k])))
            return PWriteFailed;
    }
    return SendCommand(h, 0, direction != 0 ? 0x33 : 0x32) ? Ok : CommandFailed;
}

uint16_t CorvaneMotArcTheta(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t absoluteMask, uint16_t direction,
                            int32_t centre1, int32_t centre2, double angle)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!std::isfinite(angle))
        return BadAxis;
    const double theta = std::trunc(std::fabs(angle)) * std::numbers::pi / 180.0;
    const double phi = theta / 2;
    const double s = std::sin(phi), c = std::cos(phi);
    const double cx = centre1, cy = centre2;
    double x = 0, y = 0;
    if (angle > 0) {
        x = 2 * s * (cx * s + cy * c);
        y = 2 * s * (cy * s - cx * c);
    } else {
        x = 2 * s * (cx * s - cy * c);
        y = 2 * s * (cy * s + cx * c);
    }
    // Rounded half away from zero; a point beyond 32 bits is refused by the
    // travel check of the arc.
    auto whole = [](double v) { return static_cast<int32_t>(std::clamp(std::round(v), -2147483647.0, 2147483647.0)); };
    return CorvaneMotArc(board, axis1, axis2, absoluteMask, direction, centre1, centre2, whole(x), whole(y));
}

uint16_t CorvaneMotStop(uint8_t board, uint16_t mask, uint16_t suddenMask)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    const unsigned sudden = mask & suddenMask;
    const unsigned gentle = mask & ~suddenMask & 0x0F;
    if (sudden && !SendCommand(h, sudden, 0x27))
        return CommandFailed;
    if (gentle && !SendCommand(h, gentle, 0x26))
        return CommandFailed;
    return Ok;
}

uint16_t CorvaneMotBusy(uint8_t board, uint16_t mask, char* busy)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    uint16_t status = 0;
    if (!MainStatus(h314[board], status))
        return InputReadFailed;
    if (busy)
        *busy = static_cast<char>(mask & status);
    return Ok;
}

uint16_t CorvaneMotBPSetting(uint8_t board, uint16_t axis1, uint16_t axis2, uint16_t axis3, int32_t speed)
{
    if (board >= BoardCount)
        return BadBoard;
    const HANDLE h = h314[board];
    uint16_t status = 0;
    if (!MainStatus(h, status))
        return InputReadFailed;
    if (status & (axis1 | axis2 | axis3))
        return AxisDriving;
    if (!EventRequest(h))
        return EventFailed;
    if (const uint16_t r = SelectAxes(h, axis1, axis2, axis3))
        return r;
    const int axes = BitCount(GV.Axes) == 2 ? 2 : 3;
    if (!ConstantVectorSpeed(h, axes))
        return CommandFailed;
    pBPD = static_cast<uint16_t>(axes);
    const int row = LowestRow(axis1);
    const int32_t n = ToChipSpeed(row, speed);
    if (n > Lib().table[row][ColMaxSpeed])
        return SpeedAboveLimit;
    if (n < Lib().table[row][ColStartSpeed])
        return SpeedTooLow;
    if (!SetStartSpeed(h, 1u << row, n))
        return SvWriteFailed;
    if (!SetSpeed(h, 1u << row, n))
        return VWriteFailed;
    if (!Lib().bitPatternEnabled) {
        const auto mode = static_cast<uint16_t>(Lib().table[VectorRow][ColInterpolation] | 0x8000);
        if (!SetInterpolationMode(h, mode) || !SendCommand(h, 0, 0x39) || !SendCommand(h, 0, 0x36))
            return CommandFailed;
        Lib().bitPatternEnabled = 1;
    }
    return Ok;
}

uint16_t CorvaneMotBPData(uint8_t board, const int32_t* a1, const int32_t* a2, const int32_t* a3, uint16_t count)
{
    if (board >= BoardCount)
        return BadBoard;
    const bool three = pBPD == 3;
    if (count > 1 && (!a1 || !a2 || (three && !a3)))
        return BadAxis;
    // Pairs only: an odd last element has no partner and stays unread.
    for (int i = 0; i + 1 < count; i += 2) {
        const int32_t* arrays[3] = {a1, a2, a3};
        for (int k = 0; k < (three ? 3 : 2); ++k)
            if (!PushWord(static_cast<uint16_t>(arrays[k][i])) || !PushWord(static_cast<uint16_t>(arrays[k][i + 1])))
                return BitPatternFull;
    }
    return Ok;
}

uint16_t CorvaneMotBPStart(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    const HANDLE h = h314[board];
    const bool three = pBPD == 3;
    for (int set = 0; set < (three ? 2 : 3); ++set)
        if (!StackSet(h))
            return CommandFailed;
    return SendCommand(h, 0, three ? 0x35 : 0x34) ? Ok : CommandFailed;
}

uint16_t CorvaneMotBPConti(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    if (Lib().ringCount == 0)
        return BitPatternEmpty;
    const HANDLE h = h314[board];
    if (!StackSet(h) || !SendCommand(h, 0, 0x3D))
        return CommandFailed;
    return Ok;
}

uint16_t CorvaneMotBPDisable(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!Lib().bitPatternEnabled)
        return Ok;
    const HANDLE h = h314[board];
    const int32_t* vector = Lib().table[VectorRow];
    if (!SendCommand(h, 0, 0x39) || !SendCommand(h, 0, 0x37) ||
        !SetInterpolationMode(h, static_cast<uint16_t>(vector[ColInterpolation] & ~0x8000)) ||
        !SetOutput(h, static_cast<uint16_t>(vector[ColOutput])))
        return CommandFailed;
    for (int row = 0; row < AxisCount; ++row)
        for (int n = 1; n <= 3; ++n)
            if (!SetMode(h, 1u << row, n, static_cast<uint16_t>(Lib().table[row][ColMode1 + n - 1])))
                return CommandFailed;
    Lib().bitPatternEnabled = 0;
    return Ok;
}

uint16_t CorvaneMotEnableEvent(uint8_t board, uint16_t mask, uint8_t x, uint8_t y, uint8_t z, uint8_t u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    if (!EventRequest(h))
        return EventFailed;
    const uint8_t bytes[AxisCount] = {x, y, z, u};
    for (int row = 0; row < AxisCount; ++row) {
        if (!(mask & (1u << row)))
            continue;
        const auto mode = static_cast<uint16_t>((bytes[row] & 0xFE) << 8 | (Lib().table[row][ColMode1] & 0xFF));
        if (!SetMode(h, 1u << row, 1, mode))
            return Mode1Failed;
    }
    return Ok;
}

}  // extern "C"
