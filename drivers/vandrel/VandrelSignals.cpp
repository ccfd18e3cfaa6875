// Inputs, outputs, limits, positions, the probe latch and the reference
// actions of the motion card library.
#include "drivers/vandrel/Vandrel.h"
#include "drivers/vandrel/VandrelBoard.h"
#include "platform/win/WinApi.h"

namespace vandrel {
namespace {

// Synchronous action words.
constexpr uint32_t ReferenceAction = 0x02000080;
constexpr uint32_t ProbeLatchXYZ = 0x00800000;
constexpr uint32_t ProbeLatchU = 0x0080E080;
constexpr uint16_t EncoderHomeLow = 0x40;
constexpr uint16_t EncoderHomeHigh = 0x200;
constexpr uint16_t ReferenceLow = 0x80;
constexpr uint16_t ReferenceHigh = 0x200;
constexpr uint16_t XYZSynchAction = 0x0764;
constexpr uint16_t NoAxisSetEp = 0x000A;
constexpr uint16_t ProbeInputBit = 0x0800;  // bit 3 of U's input byte

bool ClearData(HANDLE h, uint16_t& error)
{
    if (!Out(h, DataLowPort, 0)) {
        error = DataLowFailed;
        return false;
    }
    if (!Out(h, DataHighPort, 0)) {
        error = DataHighFailed;
        return false;
    }
    return true;
}

uint16_t WriteData(HANDLE h, uint16_t low, uint16_t high)
{
    if (!Out(h, DataLowPort, low))
        return DataLowFailed;
    if (!Out(h, DataHighPort, high))
        return DataHighFailed;
    return Ok;
}

// Sends the extension mode word of a table row to its axis.
uint16_t SendExtensionMode(HANDLE h, int row)
{
    if (const uint16_t r = WriteData(h, static_cast<uint16_t>(Lib().table[row][ColExtension]), 0))
        return r;
    return SendCommand(h, 1u << row, 0x60) ? Ok : CommandFailed;
}

// Every axis of the mask gets the extension word `change` makes of its
// current one, sent to the chip; the first refusal ends the call.
template <class Change>
uint16_t SetExtensionWords(uint8_t board, uint16_t mask, Change change)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    for (int row = 0; row < AxisCount; ++row) {
        if (!(mask & (1u << row)))
            continue;
        int32_t& word = Lib().table[row][ColExtension];
        word = change(word, row);
        if (const uint16_t r = SendExtensionMode(h314[board], row))
            return r;
    }
    return Ok;
}

// Every output given gets what `part` takes from its axis's extension word,
// 0 for an axis outside the mask.
template <class T, class Part>
uint16_t GetExtensionParts(uint8_t board, uint16_t mask, T* const (&outputs)[AxisCount], Part part)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    for (int row = 0; row < AxisCount; ++row)
        if (outputs[row])
            *outputs[row] = (mask & (1u << row)) ? part(Lib().table[row][ColExtension]) : T{0};
    return Ok;
}

}  // namespace
}  // namespace vandrel

using namespace vandrel;

extern "C" {

uint16_t CorvaneMotDI(uint8_t board, uint16_t group, char* value)
{
    if (board >= BoardCount)
        return BadBoard;
    if (group != 1 && group != 2 && group != 4 && group != 8)
        return BadAxis;
    uint16_t word = 0;
    if (!In(h314[board], group <= 2 ? InputXYPort : InputZUPort, word))
        return InputReadFailed;
    if (value)
        *value = static_cast<char>((group == 2 || group == 8) ? word >> 8 : word & 0xFF);
    return Ok;
}

uint16_t CorvaneMotDO(uint8_t board, uint16_t axis, uint16_t value)
{
    if (board >= BoardCount)
        return BadBoard;
    const int row = Row(axis);
    if (row < 0)
        return BadAxis;
    const int32_t mode3 = Lib().table[row][ColMode3];
    if (mode3 & 0x80)
        return OutputsNotFree;
    const auto next = static_cast<uint16_t>((mode3 & ~0x0F00) | ((~value) & 0x0F) << 8);
    return SetMode(h314[board], axis, 3, next) ? Ok : Mode3Failed;
}

uint16_t CorvaneMotLaserEnable(uint8_t board, uint16_t flags)
{
    const uint16_t c = static_cast<uint16_t>(((flags & 1) ? 8 : 0) + ((flags & 2) ? 4 : 0));
    return CorvaneMotDO(board, 4, c);
}

uint16_t CorvaneMotLaserInt(uint8_t board, uint16_t flags, uint8_t intensity)
{
    try {
        const uint16_t c = static_cast<uint16_t>(((flags & 1) ? 8 : 0) + ((flags & 2) ? 4 : 0));
        if (const uint16_t r = CorvaneMotDO(board, 2, intensity >> 4))
            return r;
        if (const uint16_t r = CorvaneMotDO(board, 1, intensity & 0x0F))
            return r;
        if (const uint16_t r = CorvaneMotDO(board, 4, c))
            return r;
        // The strobe: the two bits pulse for 10 ms.
        if (const uint16_t r = CorvaneMotDO(board, 4, static_cast<uint16_t>(c + (c >> 2))))
            return r;
        Sleep(10);
        return CorvaneMotDO(board, 4, c);
    } catch (...) {
        return Mode3Failed;
    }
}

uint16_t CorvaneMotExtMode(uint8_t board, uint16_t mask, uint8_t mode, int32_t value)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        if (!(mask & bit))
            continue;
        uint16_t external = 0;
        if (!In(h, ExternalModePort, external))
            return ExternalModeReadFailed;
        const int32_t mode3 = (Lib().table[row][ColMode3] & ~0x18) | (mode > 8 ? 0x08 : 0x10);
        if (!SetMode(h, bit, 3, static_cast<uint16_t>(mode3)))
            return Mode3Failed;
        const unsigned shift = 4u * static_cast<unsigned>(row);
        external = static_cast<uint16_t>((external & ~(0x0Fu << shift)) | (mode & 0x0Fu) << shift);
        if (!Out(h, ExternalModePort, external))
            return ExternalModeWriteFailed;
    }
    for (int row = 0; row < AxisCount; ++row)
        if ((mask & (1u << row)) && !SetPulses(h, 1u << row, value))
            return PWriteFailed;
    return Ok;
}

uint16_t CorvaneMotSoftLmtEnable(uint8_t board, uint16_t mask, int32_t xPlus, int32_t xMinus, int32_t yPlus,
                                 int32_t yMinus, int32_t zPlus, int32_t zMinus, int32_t uPlus, int32_t uMinus)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    const int32_t plus[AxisCount] = {xPlus, yPlus, zPlus, uPlus};
    const int32_t minus[AxisCount] = {xMinus, yMinus, zMinus, uMinus};
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        if (!(mask & bit))
            continue;
        if (!SetMode(h, bit, 2, static_cast<uint16_t>(Lib().table[row][ColMode2] | 0x3)))
            return Mode2Failed;
        if (!SetCompPlus(h, bit, plus[row]))
            return CompPlusFailed;
        if (!SetCompMinus(h, bit, minus[row]))
            return CompMinusFailed;
    }
    return Ok;
}

uint16_t CorvaneMotSoftLmtDisable(uint8_t board, uint16_t mask)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    for (int row = 0; row < AxisCount; ++row)
        if ((mask & (1u << row)) &&
            !SetMode(h314[board], 1u << row, 2, static_cast<uint16_t>(Lib().table[row][ColMode2] & ~0x3)))
            return Mode2Failed;
    return Ok;
}

uint16_t CorvaneMotCheckLmt(uint8_t board, uint16_t mask, int16_t* x, int16_t* y, int16_t* z, int16_t* u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    int16_t* outputs[AxisCount] = {x, y, z, u};
    for (int row = 0; row < AxisCount; ++row) {
        if (!outputs[row])
            continue;
        *outputs[row] = 0;
        if (!(mask & (1u << row)))
            continue;
        uint16_t status = 0;
        if (!ReadStatus(h314[board], 1u << row, 1, status))
            return InputReadFailed;
        *outputs[row] = static_cast<int16_t>((status >> 12) & 3);
    }
    return Ok;
}

uint16_t CorvaneMotStepServo(uint8_t board, uint16_t mask, uint16_t servoMask)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    for (int row = 0; row < AxisCount; ++row) {
        const unsigned bit = 1u << row;
        if (!(mask & bit))
            continue;
        const int32_t mode2 = (Lib().table[row][ColMode2] & ~0x1C0) | ((servoMask & bit) ? 0x040 : 0x140);
        if (!SetMode(h314[board], bit, 2, static_cast<uint16_t>(mode2)))
            return Mode2Failed;
    }
    return Ok;
}

uint16_t CorvaneMotEncoderHome(uint8_t board, uint16_t mask, uint16_t enable)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    uint16_t error = Ok;
    if (!ClearData(h, error))
        return error;
    if (!enable)
        return SendCommand(h, mask, 0x64) ? Ok : CommandFailed;
    if (const uint16_t r = WriteData(h, EncoderHomeLow, EncoderHomeHigh))
        return r;
    if (!SendCommand(h, mask, 0x64))
        return CommandFailed;
    return ClearData(h, error) ? uint16_t{Ok} : error;
}

uint16_t CorvaneMotSetFilter(uint8_t board, uint16_t mask, uint8_t x, uint8_t y, uint8_t z, uint8_t u)
{
    const uint8_t filters[AxisCount] = {x, y, z, u};
    return SetExtensionWords(board, mask, [&](int32_t word, int row) { return (word & 0xFF) | filters[row] << 8; });
}

uint16_t CorvaneMotGetFilter(uint8_t board, uint16_t mask, char* x, char* y, char* z, char* u)
{
    char* const outputs[AxisCount] = {x, y, z, u};
    return GetExtensionParts(board, mask, outputs, [](int32_t word) { return static_cast<char>((word >> 8) & 0xFF); });
}

uint16_t CorvaneMotSetExMode(uint8_t board, uint16_t mask, uint16_t x, uint16_t y, uint16_t z, uint16_t u)
{
    const uint16_t words[AxisCount] = {x, y, z, u};
    return SetExtensionWords(board, mask, [&](int32_t, int row) { return static_cast<int32_t>(words[row]); });
}

uint16_t CorvaneMotGetExMode(uint8_t board, uint16_t mask, int16_t* x, int16_t* y, int16_t* z, int16_t* u)
{
    int16_t* const outputs[AxisCount] = {x, y, z, u};
    return GetExtensionParts(board, mask, outputs, [](int32_t word) { return static_cast<int16_t>(word); });
}

uint16_t CorvaneMotSynchAct(uint8_t board, uint16_t mask, uint16_t enable, uint32_t x, uint32_t y, uint32_t z,
                            uint32_t u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    const uint32_t words[AxisCount] = {x, y, z, u};
    for (int row = 0; row < AxisCount; ++row) {
        if (!(mask & (1u << row)))
            continue;
        const uint32_t word = enable ? words[row] : 0;
        if (const uint16_t r = WriteData(h, static_cast<uint16_t>(word), static_cast<uint16_t>(word >> 16)))
            return r;
        if (!SendCommand(h, 1u << row, 0x64))
            return CommandFailed;
    }
    return Ok;
}

uint16_t CorvaneMotSynchActRB(uint8_t board, uint16_t mask, int32_t* x, int32_t* y, int32_t* z, int32_t* u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    int32_t* outputs[AxisCount] = {x, y, z, u};
    for (int row = 0; row < AxisCount; ++row)
        if (outputs[row] && !(mask & (1u << row)))
            *outputs[row] = 0;
    for (int row = 0; row < AxisCount; ++row) {
        if (!(mask & (1u << row)))
            continue;
        uint16_t low = 0, high = 0;
        if (!SendCommand(h, 1u << row, 0x14))
            return CommandFailed;
        if (!In(h, ReadLowPort, low))
            return ReadLowFailed;
        if (!In(h, ReadHighPort, high))
            return ReadHighFailed;
        if (outputs[row])
            *outputs[row] = static_cast<int32_t>(uint32_t(high) << 16 | low);
    }
    return Ok;
}

uint16_t CorvaneMotAxisToClear(uint8_t board, uint16_t axis) { return CorvaneMotWrReg(board, axis, 256, 0); }

uint16_t CorvaneMotXYZToClear(uint8_t board) { return CorvaneMotWrMultiReg(board, 7, 256, 0, 0, 0, 0); }

uint16_t CorvaneMotGetReal_Position(uint8_t board, uint16_t axis, int32_t* position)
{
    if (position)
        *position = 0;
    return CorvaneMotRdReg(board, axis, 256, position);
}

uint16_t CorvaneMotGetXYZ_Real_Position(uint8_t board, int32_t* x, int32_t* y, int32_t* z)
{
    for (int32_t* p : {x, y, z})
        if (p)
            *p = 0;
    return CorvaneMotRdMultiReg(board, 7, 256, x, y, z, nullptr);
}

uint16_t CorvaneMotCheckProbe(uint8_t board, uint16_t enable, char* touched)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!enable) {
        if (touched)
            *touched = 0;
        return Ok;
    }
    if (const uint16_t r = CorvaneMotSynchAct(board, 15, 1, ProbeLatchXYZ, ProbeLatchXYZ, ProbeLatchXYZ, ProbeLatchU))
        return r;
    int32_t inputs = 0;
    if (const uint16_t r = CorvaneMotRdReg(board, 1, 84, &inputs))
        return r;
    // The probe input is active low: a set bit means no touch, and the
    // caller's byte is left as it was.
    if (inputs & ProbeInputBit)
        return Ok;
    Library& lib = Lib();
    lib.probeFlag = 1;
    if (touched)
        *touched = 1;
    return CorvaneMotSynchActRB(board, 15, &lib.probe[0], &lib.probe[1], &lib.probe[2], &lib.probe[3]);
}

void CorvaneMotProbeReadout(float* x, float* y, float* z)
{
    Library& lib = Lib();
    float* outputs[3] = {x, y, z};
    for (int row = 0; row < 3; ++row)
        if (outputs[row])
            *outputs[row] = static_cast<float>(lib.probe[row]) * lib.resolution * lib.factor;
    lib.probeFlag = 0;
}

void SetResolution(float resolution) { Lib().resolution = resolution; }

void SetMultipleFactor(float factor) { Lib().factor = factor; }

float GetResolution() { return Lib().resolution; }

float GetMultipleFactor() { return Lib().factor; }

uint16_t CorvaneMotThreeRef(uint8_t board, uint16_t on)
{
    if (board >= BoardCount)
        return BadBoard;
    const HANDLE h = h314[board];
    if (const uint16_t r = on ? WriteData(h, ReferenceLow, ReferenceHigh) : WriteData(h, 0, 0))
        return r;
    if (!Out(h, CommandPort, XYZSynchAction))
        return CommandFailed;
    // Refreshes the EP shadows of X, Y and Z; the results are not used.
    for (unsigned bit : {1u, 2u, 4u}) {
        int32_t ep = 0;
        ReadReal(h, bit, ep);
    }
    uint16_t error = Ok;
    if (!ClearData(h, error))
        return error;
    return Out(h, CommandPort, NoAxisSetEp) ? Ok : CommandFailed;
}

uint16_t CorvaneMotFindAxis_Middle(uint8_t board, uint16_t axis)
{
    if (board >= BoardCount)
        return BadBoard;
    if (Row(axis) < 0)
        return BadAxis;
    auto word = [&](unsigned bit) { return axis == bit ? ReferenceAction : 0u; };
    if (const uint16_t r = CorvaneMotSynchAct(board, 15, 1, word(1), word(2), word(4), word(8)))
        return r;
    const HANDLE h = h314[board];
    uint16_t error = Ok;
    if (!ClearData(h, error))
        return error;
    return Out(h, CommandPort, NoAxisSetEp) ? Ok : CommandFailed;
}

uint16_t CorvaneMotDisabledFindAxis_Middle(uint8_t board, uint16_t axis)
{
    if (board >= BoardCount)
        return BadBoard;
    if (Row(axis) < 0)
        return BadAxis;
    const HANDLE h = h314[board];
    uint16_t error = Ok;
    if (!ClearData(h, error))
        return error;
    return SendCommand(h, axis, 0x64) ? Ok : CommandFailed;
}

}  // extern "C"
