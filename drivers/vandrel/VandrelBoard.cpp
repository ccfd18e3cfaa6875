// The board table, the port access, the register setters and conversions and
// the generic register functions of the motion card library.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "drivers/common/DeviceInterface.h"
#include "drivers/vandrel/Vandrel.h"
#include "drivers/vandrel/VandrelBoard.h"
#include "platform/win/Guid.h"
#include "platform/win/WinFile.h"

extern "C" {
// Entry i is the board whose id register reads i, whatever order the cards were found in.
// CorvaneMotDevAvailable fills the table, CorvaneMotDevClose puts an entry back to
// INVALID_HANDLE_VALUE, and the register functions take their handle from here.
HANDLE h314[16] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                   INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                   INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                   INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
HANDLE hEvent_T = INVALID_HANDLE_VALUE;
CorvaneVectorBlock GV = {0, 0, 0};
uint16_t pBPD = 0;
int32_t Flag_Thread = 0;
int32_t RecPara = 0;
}

// Callers find the interpolation axis mask at byte 4 of the block.
static_assert(offsetof(CorvaneVectorBlock, Axes) == 4);

namespace vandrel {

namespace {

// The interface class under which the card's driver registers each card.
constexpr GUID MotionCardClass = {0xFD79D321, 0x1D48, 0x4C12, {0x97, 0x78, 0x8C, 0x6D, 0x09, 0xB6, 0xEF, 0x2E}};

constexpr DWORD WritePortCode = 0x222000;
constexpr DWORD ReadPortCode = 0x222004;
constexpr DWORD EventCode = 0x222008;
// Sent with one axis bit ahead of a mode write or a status read. Those ports are shared by the
// four axes, so the command decides whose register the next access reaches.
constexpr uint8_t SelectAxis = 0x0F;
constexpr uint16_t ChipReset = 0x8000;
// 64-bit on purpose: with the largest multiplier, 8 000 000 / 16 000 = 500, the product is 31 250
// 000 000, which no 32-bit integer holds.
constexpr int64_t JerkScale = 62500000;

// Going through uint32_t keeps the two's complement bits of a negative value: -2 splits into low
// 0xFFFE and high 0xFFFF.
uint16_t Low(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v)); }
uint16_t High(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }

int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Loads both data ports for a 32-bit write. The word order depends on the register: range, pulses
// and the two compare registers go high word first, centre and the two position counters low word
// first. A failed first word skips the second.
bool Data32(HANDLE h, int32_t v, bool highFirst)
{
    return highFirst ? Out(h, DataHighPort, High(v)) && Out(h, DataLowPort, Low(v))
                     : Out(h, DataLowPort, Low(v)) && Out(h, DataHighPort, High(v));
}

// The data word has to be in the port before the command goes out, because the command makes the
// chip take it. The Row test refuses 0 and combined masks, so a setter that sees success may index
// the table with Row(bit).
bool Set16(HANDLE h, unsigned bit, uint8_t code, int32_t value)
{
    return Row(bit) >= 0 && Out(h, DataLowPort, Low(value)) && SendCommand(h, bit, code);
}

bool Set32(HANDLE h, unsigned bit, uint8_t code, int32_t value, bool highFirst)
{
    return Row(bit) >= 0 && Data32(h, value, highFirst) && SendCommand(h, bit, code);
}

// The reverse order of a write: the command comes first and makes the chip present the register,
// then the two read ports are fetched. On failure value is left as it was.
bool Read32(HANDLE h, unsigned bit, uint8_t code, int32_t& value)
{
    uint16_t low = 0, high = 0;
    if (Row(bit) < 0 || !SendCommand(h, bit, code) || !In(h, ReadLowPort, low) || !In(h, ReadHighPort, high))
        return false;
    value = static_cast<int32_t>(uint32_t(high) << 16 | low);
    return true;
}

bool Read16(HANDLE h, unsigned bit, uint8_t code, uint16_t& value)
{
    return Row(bit) >= 0 && SendCommand(h, bit, code) && In(h, ReadLowPort, value);
}

}  // namespace

// Built on first use and shared by every board. Nothing here locks it, so calls from several
// threads need their own serialisation.
Library& Lib()
{
    static Library library;
    return library;
}

// Doubles as the test for "exactly one axis": 4 gives row 2, while 0, 3 or 16 give -1. Check for
// -1 before using the result as a table index.
int Row(unsigned axisBit)
{
    switch (axisBit) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    }
    return -1;
}

bool ValidMask(unsigned mask) { return mask >= 1 && mask <= 15; }

HANDLE Board(unsigned board) { return board < BoardCount ? h314[board] : INVALID_HANDLE_VALUE; }

// The request is two 16-bit words, port then value. An absent board's INVALID_HANDLE_VALUE makes
// the request fail, so callers get false without a test of their own.
bool Out(HANDLE h, uint16_t port, uint16_t value)
{
    if (port > MaxPort)
        return false;
    uint16_t buffer[2] = {port, value};
    DWORD returned = 0;
    return DeviceIoControl(h, WritePortCode, buffer, sizeof buffer, nullptr, 0, &returned, nullptr) != FALSE;
}

// One buffer serves as input and output: the port goes out in the first word and the answer is
// taken from the second. value changes only on success.
bool In(HANDLE h, uint16_t port, uint16_t& value)
{
    if (port > MaxPort)
        return false;
    uint16_t buffer[2] = {port, 0};
    DWORD returned = 0;
    if (!DeviceIoControl(h, ReadPortCode, buffer, sizeof buffer, buffer, sizeof buffer, &returned, nullptr))
        return false;
    value = buffer[1];
    return true;
}

// The command code fills the low byte and the axis mask bits 8 to 11: code 0x05 for Y (2) is sent
// as 0x0205. A mask may address several axes with one command.
bool SendCommand(HANDLE h, unsigned mask, uint8_t code)
{
    return Out(h, CommandPort, static_cast<uint16_t>((mask & 0x0F) << 8 | code));
}

bool EventRequest(HANDLE h)
{
    DWORD returned = 0;
    return DeviceIoControl(h, EventCode, nullptr, 0, nullptr, 0, &returned, nullptr) != FALSE;
}

// --- conversions -----------------------------------------------------------

int32_t Multiplier(int row)
{
    // The table starts out zeroed, so before a parameter set is loaded the multiplier is 0.
    // Falling back to 1 keeps the divisions in the conversions defined.
    const int32_t m = Lib().table[row][ColMultiplier];
    return m > 0 ? m : 1;
}

// Integer division drops the remainder. With R = 800 000, M is 10, so 25 005 pulses per second
// become 2500 and read back as 25 000.
int32_t ToChipSpeed(int row, int32_t value) { return value / Multiplier(row); }

// One chip unit is 125 * M. With M = 10, 100 000 becomes 80, and anything below 1250 becomes 0,
// which WriteRegister rejects.
int32_t ToChipAccel(int row, int32_t value) { return value / Multiplier(row) / 125; }

// Jerk is reciprocal: the larger the requested jerk, the smaller the chip value. With M = 10, 1
// 000 000 gives 625 000 000 / 1 000 000 = 625. A zero is divided as 1 to avoid a division by zero.
uint16_t ToChipJerk(int row, int32_t value)
{
    const int64_t divisor = value == 0 ? 1 : value;
    return static_cast<uint16_t>(static_cast<uint64_t>(Multiplier(row) * JerkScale / divisor));
}

// The chip value comes in as 64 bits so that the product cannot wrap before Saturate limits it to
// the 32-bit result.
int32_t FromChipSpeed(int row, int64_t chip) { return Saturate(chip * Multiplier(row)); }

int32_t FromChipAccel(int row, int64_t chip) { return Saturate(chip * Multiplier(row) * 125); }

// Same formula as ToChipJerk, since a reciprocal is its own inverse: 625 with M = 10 gives 1 000
// 000 again.
int32_t FromChipJerk(int row, int64_t chip) { return Saturate(Multiplier(row) * JerkScale / (chip == 0 ? 1 : chip)); }

// M is recomputed from R, so whatever multiplier was in the table is discarded. A row whose R is 0
// ends up with R = 16 000 and M = 500; afterwards M lies between 1 and 500 on all rows, the
// board-wide row 4 included.
void NormaliseRanges()
{
    for (auto& row : Lib().table) {
        row[ColRange] = std::clamp(row[ColRange], MinRange, MaxRange);
        row[ColMultiplier] = MaxRange / row[ColRange];
    }
}

// --- setters ---------------------------------------------------------------

bool SetRange(HANDLE h, unsigned bit, int32_t value)
{
    // Out-of-range values are clamped silently; a caller that wants an error must test first, as
    // the single-axis form of WriteRegister does.
    value = std::clamp(value, MinRange, MaxRange);
    if (!Set32(h, bit, 0x00, value, true))
        return false;
    // R and M change together, and only after the chip accepted R. The speeds and accelerations in
    // the row stay in chip units and are not rescaled: if M goes from 10 to 20, a stored speed of
    // 2500 reads back as 50 000 instead of 25 000. Set the range before the values that depend on
    // it.
    Lib().table[Row(bit)][ColRange] = value;
    Lib().table[Row(bit)][ColMultiplier] = MaxRange / value;
    return true;
}

bool SetJerk(HANDLE h, unsigned bit, int32_t value)
{
    if (!Set16(h, bit, 0x01, value))
        return false;
    Lib().table[Row(bit)][ColJerk] = value;
    return true;
}

bool SetAccel(HANDLE h, unsigned bit, int32_t value)
{
    // Only the upper end is limited here; zero is for the caller to refuse.
    value = std::min(value, MaxChipValue);
    if (!Set16(h, bit, 0x02, value))
        return false;
    Lib().table[Row(bit)][ColAccel] = value;
    return true;
}

bool SetDecel(HANDLE h, unsigned bit, int32_t value)
{
    value = std::min(value, MaxChipValue);
    if (!Set16(h, bit, 0x03, value))
        return false;
    Lib().table[Row(bit)][ColDecel] = value;
    return true;
}

bool SetStartSpeed(HANDLE h, unsigned bit, int32_t value)
{
    // Unlike the speed and acceleration setters this one does not cap the value, so the 8000 limit
    // has to be respected by the caller.
    if (!Set16(h, bit, 0x04, value))
        return false;
    Lib().table[Row(bit)][ColStartSpeed] = value;
    return true;
}

bool SetSpeed(HANDLE h, unsigned bit, int32_t value)
{
    value = std::min(value, MaxChipValue);
    if (!Set16(h, bit, 0x05, value))
        return false;
    Lib().table[Row(bit)][ColSpeed] = value;
    return true;
}

// Like SetCentre and SetReal, this stores no copy in the parameter table.
bool SetPulses(HANDLE h, unsigned bit, int32_t value) { return Set32(h, bit, 0x06, value, true); }

bool SetCentre(HANDLE h, unsigned bit, int32_t value) { return Set32(h, bit, 0x08, value, false); }

bool SetLogical(HANDLE h, unsigned bit, int32_t value)
{
    if (!Set32(h, bit, 0x09, value, false))
        return false;
    Lib().table[Row(bit)][ColLp] = value;
    return true;
}

bool SetReal(HANDLE h, unsigned bit, int32_t value) { return Set32(h, bit, 0x0A, value, false); }

bool SetCompPlus(HANDLE h, unsigned bit, int32_t value)
{
    if (!Set32(h, bit, 0x0B, value, true))
        return false;
    Lib().table[Row(bit)][ColCompPlus] = value;
    return true;
}

bool SetCompMinus(HANDLE h, unsigned bit, int32_t value)
{
    if (!Set32(h, bit, 0x0C, value, true))
        return false;
    Lib().table[Row(bit)][ColCompMinus] = value;
    return true;
}

bool SetMode(HANDLE h, unsigned bit, int n, uint16_t value)
{
    // The && order matters: the axis is selected before its mode port is written. Registers 1, 2
    // and 3 sit at ports 4, 8 and 12, and their copies in columns 9, 10 and 11.
    if (Row(bit) < 0 || n < 1 || n > 3 || !SendCommand(h, bit, SelectAxis) || !Out(h, static_cast<uint16_t>(4 * n), value))
        return false;
    Lib().table[Row(bit)][ColMode1 + n - 1] = value;
    return true;
}

bool SetOutput(HANDLE h, uint16_t value)
{
    if (!Out(h, OutputPort, value))
        return false;
    // The output and interpolation registers exist once per board, so their copies live in row 4.
    // Columns 10 and 11 mean mode 2 and mode 3 in the axis rows, so the row must match the column
    // name.
    Lib().table[VectorRow][ColOutput] = value;
    return true;
}

bool SetInterpolationMode(HANDLE h, uint16_t value)
{
    if (!Out(h, InterpolationPort, value))
        return false;
    Lib().table[VectorRow][ColInterpolation] = value;
    return true;
}

bool ReadLogical(HANDLE h, unsigned bit, int32_t& value)
{
    if (!Read32(h, bit, 0x10, value))
        return false;
    // A read refreshes the copy too, so the table follows the position the chip has counted to,
    // not just the last one written.
    Lib().table[Row(bit)][ColLp] = value;
    return true;
}

bool ReadReal(HANDLE h, unsigned bit, int32_t& value)
{
    if (!Read32(h, bit, 0x11, value))
        return false;
    Lib().table[Row(bit)][ColEp] = value;
    return true;
}

bool ReadSpeed(HANDLE h, unsigned bit, uint16_t& value) { return Read16(h, bit, 0x12, value); }

bool ReadAccel(HANDLE h, unsigned bit, uint16_t& value) { return Read16(h, bit, 0x13, value); }

bool ReadStatus(HANDLE h, unsigned bit, int n, uint16_t& value)
{
    // Status words 1 to 3 are at ports 68, 72 and 76, and the axis must be selected first, as in
    // SetMode.
    return Row(bit) >= 0 && n >= 1 && n <= 3 && SendCommand(h, bit, SelectAxis) &&
           In(h, static_cast<uint16_t>(64 + 4 * n), value);
}

// --- the bit-pattern ring buffer ---------------------------------------------

void ResetRing()
{
    Library& lib = Lib();
    // The whole array is set to 0xFFFF and then only cells 14 to 1009 are zeroed, which leaves the
    // margins on both sides at 0xFFFF. Push and pop stay inside the data cells.
    std::fill(std::begin(lib.ring), std::end(lib.ring), uint16_t{0xFFFF});
    std::fill(lib.ring + RingFirst, lib.ring + RingEnd, uint16_t{0});
    lib.ringCount = 0;
    lib.ringWrite = lib.ringRead = RingFirst;
}

bool PushWord(uint16_t word)
{
    Library& lib = Lib();
    // Fullness is judged by the count, because the write and read positions are equal both when
    // the ring is empty and when it holds all 996 words.
    if (lib.ringCount >= RingCapacity || lib.ringCount < 0)
        return false;
    lib.ring[lib.ringWrite] = word;
    // After cell 1009 the position returns to 14, not to 0.
    if (++lib.ringWrite >= RingEnd)
        lib.ringWrite = RingFirst;
    ++lib.ringCount;
    return true;
}

bool PopWord(uint16_t& word)
{
    Library& lib = Lib();
    // An empty ring gives false and leaves word untouched.
    if (lib.ringCount <= 0 || lib.ringCount > RingCapacity)
        return false;
    word = lib.ring[lib.ringRead];
    if (++lib.ringRead >= RingEnd)
        lib.ringRead = RingFirst;
    --lib.ringCount;
    return true;
}

namespace {

// One register write of one axis; the multi form differs in some checks and
// codes (the register-code table).
uint16_t WriteRegister(HANDLE h, unsigned bit, uint16_t code, int32_t value, bool multi)
{
    // Not tested for -1: both callers pass a single valid axis bit.
    const int row = Row(bit);
    // Points into the live table, so the limit checks below compare with the stored copies and
    // cause no port traffic.
    const int32_t* t = Lib().table[row];
    const int32_t mode2 = t[ColMode2];
    switch (code) {
    case 4:
    case 8:
    case 12: {
        // The register number also picks the error: code 8 gives n = 2 and, on failure, 65 + 2 - 1
        // = 66, Mode2Failed.
        const int n = code / 4;
        return SetMode(h, bit, n, Low(value)) ? uint16_t{Ok} : static_cast<uint16_t>(Mode1Failed + n - 1);
    }
    case 16:
        // Board-wide registers have no per-axis value, so the multi-axis form refuses them.
        if (multi)
            return UnknownRegister;
        return SetOutput(h, Low(value)) ? Ok : OutputFailed;
    case 20:
        if (multi)
            return UnknownRegister;
        return SetInterpolationMode(h, Low(value)) ? Ok : InterpolationModeFailed;
    case 256:
        // Bits 0 and 1 of mode 2 switch on the positive and negative limit, and bit 5 chooses
        // which counter they guard: set for this one (256), clear for the logical position (257).
        // With bit 5 clear, neither test here applies.
        if ((mode2 & 0x21) == 0x21 && value > t[ColCompPlus])
            return BeyondPositiveLimit;
        if ((mode2 & 0x22) == 0x22 && value < t[ColCompMinus])
            return BeyondNegativeLimit;
        return SetReal(h, bit, value) ? Ok : multi ? NoBoardOrStatusFailed : EpWriteFailed;
    case 257:
        if ((mode2 & 0x21) == 0x01 && value > t[ColCompPlus])
            return BeyondPositiveLimit;
        if ((mode2 & 0x22) == 0x02 && value < t[ColCompMinus])
            return BeyondNegativeLimit;
        return SetLogical(h, bit, value) ? Ok : multi ? NoBoardOrStatusFailed : LpWriteFailed;
    case 258:
        return SetCompPlus(h, bit, value) ? Ok : CompPlusFailed;
    case 259:
        return SetCompMinus(h, bit, value) ? Ok : CompMinusFailed;
    case 768:
        // The two forms differ: an R of 9 000 000 is refused with code 8 for a single axis, while
        // the multi-axis form lets SetRange clamp it to 8 000 000.
        if (!multi && value > MaxRange)
            return RangeTooHigh;
        if (!multi && value < MinRange)
            return RateTooHigh;
        return SetRange(h, bit, value) ? Ok : RWriteFailed;
    case 769: {
        const int32_t n = ToChipSpeed(row, value);
        // In the single-axis form the stored values must keep start speed <= speed <= maximum
        // speed, and each write is checked against its neighbours. To raise all three, write 771,
        // then 770, then 769; to lower them, go the other way round. The multi-axis form checks
        // only for zero and for more than 8000.
        if (!multi && n > t[ColSpeed])
            return SpeedAboveLimit;
        if (!multi && n < 1)
            return SpeedTooLow;
        if (multi && n > MaxChipValue)
            return StartSpeedTooHigh;
        if (multi && n == 0)
            return SpeedTooLow;
        return SetStartSpeed(h, bit, n) ? Ok : SvWriteFailed;
    }
    case 770: {
        const int32_t n = ToChipSpeed(row, value);
        if (!multi && n < t[ColStartSpeed])
            return SpeedTooLow;
        if (!multi && n > t[ColMaxSpeed])
            return SpeedAboveBound;
        if (multi && n > MaxChipValue)
            return SpeedAboveLimit;
        if (multi && n == 0)
            return SpeedZeroOrBelowStart;
        return SetSpeed(h, bit, n) ? Ok : VWriteFailed;
    }
    case 771: {
        const int32_t n = ToChipSpeed(row, value);
        if (n > MaxChipValue || (!multi && n < t[ColSpeed]))
            return SpeedAboveBound;
        // The maximum speed is a bound kept by the library; nothing is sent to the chip, so this
        // succeeds without a board access.
        Lib().table[row][ColMaxSpeed] = n;
        return Ok;
    }
    case 772:
    case 773: {
        const bool accel = code == 772;
        const int32_t n = ToChipAccel(row, value);
        if (n > MaxChipValue)
            return accel ? AccelTooHigh : DecelTooHigh;
        // The test is on the converted value, so a small non-zero request is refused as well: with
        // M = 10, 1249 already gives 0.
        if (n == 0)
            return accel ? AccelZero : DecelZero;
        if (accel)
            return SetAccel(h, bit, n) ? Ok : AWriteFailed;
        return SetDecel(h, bit, n) ? Ok : DWriteFailed;
    }
    case 774:
        // Must be tested before the conversion, because ToChipJerk would treat 0 as 1 and hide it.
        if (value == 0)
            return JerkZero;
        return SetJerk(h, bit, ToChipJerk(row, value)) ? Ok : KWriteFailed;
    }
    return UnknownRegister;
}

// Positions, current speed and acceleration, status and inputs are read from the card. The other
// codes are answered from the table, so they give the last value stored through any board and
// succeed even if the board is absent.
uint16_t ReadRegister(HANDLE h, unsigned bit, uint16_t code, int32_t& value, bool multi)
{
    const int row = Row(bit);
    const int32_t* t = Lib().table[row];
    switch (code) {
    case 4:
    case 8:
    case 12:
        value = t[ColMode1 + code / 4 - 1];
        return Ok;
    case 16:
    case 20:
        if (multi)
            return UnknownRegister;
        value = Lib().table[VectorRow][code == 16 ? ColOutput : ColInterpolation];
        return Ok;
    case 64:
    case 80:
    case 84: {
        if (multi)
            return UnknownRegister;
        uint16_t word = 0;
        if (!In(h, code, word))
            return NoBoardOrStatusFailed;
        value = word;
        return Ok;
    }
    case 68:
    case 72:
    case 76: {
        uint16_t word = 0;
        // Maps the port number to the status index: 72 gives (72 - 64) / 4 = 2.
        if (!ReadStatus(h, bit, (code - 64) / 4, word))
            return NoBoardOrStatusFailed;
        value = word;
        return Ok;
    }
    case 256:
        return ReadReal(h, bit, value) ? Ok : EpReadFailed;
    case 257:
        return ReadLogical(h, bit, value) ? Ok : LpReadFailed;
    case 258:
        value = t[ColCompPlus];
        return Ok;
    case 259:
        value = t[ColCompMinus];
        return Ok;
    case 260: {
        uint16_t cv = 0;
        if (!ReadSpeed(h, bit, cv))
            return CvReadFailed;
        // Scaled with the multiplier in force now, which matches the chip only while the row's R
        // is the one programmed into it.
        value = FromChipSpeed(row, cv);
        return Ok;
    }
    case 261: {
        uint16_t ca = 0;
        if (!ReadAccel(h, bit, ca))
            return CaReadFailed;
        value = FromChipAccel(row, ca);
        return Ok;
    }
    case 768: value = t[ColRange]; return Ok;
    // The stored copies are chip units, so the caller gets the rounded value, not necessarily the
    // number it wrote.
    case 769: value = FromChipSpeed(row, t[ColStartSpeed]); return Ok;
    case 770: value = FromChipSpeed(row, t[ColSpeed]); return Ok;
    case 771: value = FromChipSpeed(row, t[ColMaxSpeed]); return Ok;
    case 772: value = FromChipAccel(row, t[ColAccel]); return Ok;
    case 773: value = FromChipAccel(row, t[ColDecel]); return Ok;
    case 774: value = FromChipJerk(row, t[ColJerk]); return Ok;
    }
    return UnknownRegister;
}

}  // namespace

}  // namespace vandrel

using namespace vandrel;

extern "C" {

BOOL outpw(HANDLE handle, uint16_t port, uint16_t value) { return Out(handle, port, value) ? TRUE : FALSE; }

BOOL inpw(HANDLE handle, uint16_t port, uint16_t* value)
{
    uint16_t word = 0;
    // A null pointer is refused before the port is read, and on failure the caller's variable
    // keeps its value.
    if (!value || !In(handle, port, word))
        return FALSE;
    *value = word;
    return TRUE;
}

uint16_t GetID(HANDLE handle)
{
    uint16_t id = 0;
    return In(handle, BoardIdPort, id) ? id : 255;
}

uint16_t CorvaneMotDevAvailable(uint16_t* boards)
{
    // The functions have C linkage, so an exception is turned into an error code here and does not
    // reach the caller.
    try {
        if (boards)
            *boards = 0;
        // Handles of an earlier search are closed first, so that searching
        // again leaves one handle per board.
        for (HANDLE& h : h314) {
            if (h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
            h = INVALID_HANDLE_VALUE;
        }
        uint16_t mask = 0;
        // A member that cannot be opened is skipped and the search goes on, so gaps in the
        // enumeration do not hide later cards.
        for (DWORD member = 0; member < BoardCount; ++member) {
            DWORD error = 0;
            HANDLE h = OpenDeviceInterface(&MotionCardClass, member, &error);
            if (h == INVALID_HANDLE_VALUE)
                continue;
            // Keeps the index within the 16 table entries.
            const unsigned id = GetID(h) & 0x0F;
            // A later card with the same id replaces the earlier one, whose
            // handle is closed rather than lost.
            if (h314[id] != INVALID_HANDLE_VALUE)
                CloseHandle(h314[id]);
            h314[id] = h;
            // One bit per board id: boards 0 and 3 give 1 | 8 = 9.
            mask = static_cast<uint16_t>(mask | 1u << id);
        }
        if (boards)
            *boards = mask;
        return mask ? Ok : NoBoardOrStatusFailed;
    } catch (...) {
        return NoBoardOrStatusFailed;
    }
}

uint16_t CorvaneMotDevOpen(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    // The handle comes from CorvaneMotDevAvailable, so the search has to run before the first
    // open, and again after a close.
    if (h314[board] == INVALID_HANDLE_VALUE)
        return BoardAbsent;
    return Initial_Main_Board(board);
}

uint16_t CorvaneMotDevClose(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    // Testing the entry first means a second close returns CloseFailed without calling
    // CloseHandle. If CloseHandle itself fails, the entry is kept.
    if (h314[board] == INVALID_HANDLE_VALUE || !CloseHandle(h314[board]))
        return CloseFailed;
    h314[board] = INVALID_HANDLE_VALUE;
    return Ok;
}

uint16_t CorvaneMotReset(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    // Only the chip is addressed. The parameter table keeps its values, so register reads answered
    // from it still show the settings from before the reset.
    return Out(h314[board], CommandPort, ChipReset) ? Ok : ResetFailed;
}

uint16_t CorvaneMotWrReg(uint8_t board, uint16_t axis, uint16_t code, int32_t value)
{
    if (board >= BoardCount)
        return BadBoard;
    // Exactly one axis is accepted; a combined mask such as 3 gives BadAxis. WriteRegister relies
    // on this test for its table index.
    if (Row(axis) < 0)
        return BadAxis;
    return WriteRegister(h314[board], axis, code, value, false);
}

uint16_t CorvaneMotWrMultiReg(uint8_t board, uint16_t mask, uint16_t code, int32_t x, int32_t y, int32_t z,
                              int32_t u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const int32_t values[AxisCount] = {x, y, z, u};
    // Axes are written in the order X, Y, Z, U, and the first error ends the loop. Axes already
    // written keep their new value, so after an error the axes may differ. Values of axes outside
    // the mask are ignored.
    for (int i = 0; i < AxisCount; ++i)
        if (mask & (1u << i))
            if (const uint16_t r = WriteRegister(h314[board], 1u << i, code, values[i], true))
                return r;
    return Ok;
}

uint16_t CorvaneMotRdReg(uint8_t board, uint16_t axis, uint16_t code, int32_t* value)
{
    if (board >= BoardCount)
        return BadBoard;
    if (Row(axis) < 0)
        return BadAxis;
    int32_t v = 0;
    const uint16_t r = ReadRegister(h314[board], axis, code, v, false);
    // The caller's variable is written only on success, and a null pointer is allowed when only
    // the result code matters.
    if (r == Ok && value)
        *value = v;
    return r;
}

uint16_t CorvaneMotRdMultiReg(uint8_t board, uint16_t mask, uint16_t code, int32_t* x, int32_t* y, int32_t* z,
                              int32_t* u)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    int32_t* outputs[AxisCount] = {x, y, z, u};
    for (int i = 0; i < AxisCount; ++i) {
        if (!(mask & (1u << i)))
            continue;
        int32_t v = 0;
        // An error on a later axis returns at once, with the outputs of the earlier axes already
        // filled in.
        if (const uint16_t r = ReadRegister(h314[board], 1u << i, code, v, true))
            return r;
        // An axis in the mask with a null output is still read, and its error still counts; only
        // the value is dropped.
        if (outputs[i])
            *outputs[i] = v;
    }
    return Ok;
}

}  // extern "C"
