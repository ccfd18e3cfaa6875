// The parameter file "Qatex.sys" and the board initialisation of the motion
// card library.
//
// The file holds the 90 values of the parameter table, rows 0 to 4 and
// columns 0 to 17, as decimal integers, one per line. It is outside input:
// reading stops at the first token that is not a whole number in 32-bit
// range, what was read before it is taken and the rest of the table keeps
// its values. The file lives in the program folder.
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "drivers/vandrel/Vandrel.h"
#include "drivers/vandrel/VandrelBoard.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

namespace vandrel {
namespace {

constexpr const char* ParameterFileName = "Qatex.sys";

constexpr int32_t DefaultAxisRow[Columns] = {20,   400000, 100, 250, 250,    100,     1000, 1000,  0,
                                             0,    0,      0,   200000, -200000, 0, 0,    33024, 0};
constexpr int32_t DefaultVectorRow[Columns] = {20, 400000, 100, 100, 100, 100, 1000, 1000, 0,
                                               0,  0,      0,   0,   0,   0,   0,   0,    0};

AnsiString ParameterFile() { return ProgramFile(ParameterFileName); }

std::string TableText(const int32_t (&table)[Rows][Columns])
{
    std::string text;
    for (const auto& row : table)
        for (int32_t value : row)
            text += std::to_string(value) + "\n";
    return text;
}

std::string DefaultText()
{
    int32_t table[Rows][Columns];
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            table[r][c] = r < AxisCount ? DefaultAxisRow[c] : DefaultVectorRow[c];
    return TableText(table);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads whitespace-separated integers into the table, row by row, up to the
// first token that is not a whole number in 32-bit range.
void ReadTable(const std::string& text)
{
    int32_t* cells = &Lib().table[0][0];
    size_t i = 0;
    for (int n = 0; n < Rows * Columns; ++n) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        size_t end = i;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        if (end == i)
            return;
        const std::string token = text.substr(i, end - i);
        char* stop = nullptr;
        errno = 0;
        const long long value = std::strtoll(token.c_str(), &stop, 10);
        if (errno != 0 || stop != token.c_str() + token.size() || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            return;
        cells[n] = static_cast<int32_t>(value);
        i = end;
    }
}

// Loads the file, creating it with the defaults when there is none. A file
// that is there but cannot be read (no read right, a folder or a pipe at the
// path, larger than a settings file may be, a read error) is the machine's
// table all the same: it is left as it is, the table keeps its values and
// the result is false. A missing file that cannot be created leaves the
// table as it was.
bool LoadParameters()
{
    const AnsiString path = ParameterFile();
    std::string text;
    FileReadError error = FileReadError::None;
    if (!ReadFileBytes(path, text, &error)) {
        if (error != FileReadError::Missing)
            return false;
        text = DefaultText();
        if (!WriteFileAtomically(path, text))
            text.clear();
    }
    ReadTable(text);
    NormaliseRanges();
    return true;
}

using Setter = bool (*)(HANDLE, unsigned, int32_t);

bool SetMode1(HANDLE h, unsigned bit, int32_t v) { return SetMode(h, bit, 1, static_cast<uint16_t>(v)); }
bool SetMode2(HANDLE h, unsigned bit, int32_t v) { return SetMode(h, bit, 2, static_cast<uint16_t>(v)); }
bool SetMode3(HANDLE h, unsigned bit, int32_t v) { return SetMode(h, bit, 3, static_cast<uint16_t>(v)); }

struct Group {
    Setter set;
    int column;
    uint16_t error;
};

// Board initialisation programs these groups in this order, each for X, Y,
// Z and U.
constexpr Group InitialGroups[] = {
    {SetRange, ColRange, RWriteFailed},        {SetJerk, ColJerk, KWriteFailed},
    {SetAccel, ColAccel, AWriteFailed},        {SetDecel, ColDecel, DWriteFailed},
    {SetStartSpeed, ColStartSpeed, SvWriteFailed}, {SetSpeed, ColSpeed, VWriteFailed},
    {SetMode1, ColMode1, Mode1Failed},         {SetMode2, ColMode2, Mode2Failed},
    {SetMode3, ColMode3, Mode3Failed},         {SetCompPlus, ColCompPlus, CompPlusFailed},
    {SetCompMinus, ColCompMinus, CompMinusFailed}, {SetReal, ColEp, EpWriteFailed},
    {SetLogical, ColLp, LpWriteFailed},
};

// The speed registers as CorvaneMotShiftPara re-programs them.
constexpr Group SpeedGroups[] = {
    {SetStartSpeed, ColStartSpeed, SvWriteFailed}, {SetSpeed, ColSpeed, VWriteFailed},
    {SetJerk, ColJerk, KWriteFailed},          {SetAccel, ColAccel, AWriteFailed},
    {SetDecel, ColDecel, DWriteFailed},        {SetRange, ColRange, RWriteFailed},
};

}  // namespace
}  // namespace vandrel

using namespace vandrel;

extern "C" {

uint16_t Initial_Main_Board(unsigned board)
{
    if (board >= BoardCount)
        return BadBoard;
    try {
        const HANDLE h = h314[board];
        Flag_Thread = 0;
        // The codes have none of their own for the file: an initialisation
        // that cannot take its table ends before the first group, with that
        // group's code, and no register is written.
        if (!LoadParameters())
            return RWriteFailed;
        for (const Group& g : InitialGroups)
            for (int row = 0; row < AxisCount; ++row)
                // The value is taken before the call: a setter changes its own
                // column (R also the multiplier).
                if (const int32_t value = Lib().table[row][g.column]; !g.set(h, 1u << row, value))
                    return g.error;
        const int32_t* ext[AxisCount] = {Lib().table[0] + ColExtension, Lib().table[1] + ColExtension,
                                         Lib().table[2] + ColExtension, Lib().table[3] + ColExtension};
        if (const uint16_t r = CorvaneMotSetExMode(static_cast<uint8_t>(board), 15, static_cast<uint16_t>(*ext[0]),
                                                   static_cast<uint16_t>(*ext[1]), static_cast<uint16_t>(*ext[2]),
                                                   static_cast<uint16_t>(*ext[3])))
            return r;
        hEvent_T = INVALID_HANDLE_VALUE;
        ResetRing();
        Lib().bitPatternEnabled = 0;
        RecPara = 0;
        CorvaneMotThreeRef(static_cast<uint8_t>(board), 0);
        return Ok;
    } catch (...) {
        return RWriteFailed;
    }
}

uint16_t CorvaneMotSavePara(uint8_t board)
{
    if (board >= BoardCount)
        return BadBoard;
    try {
        // Written whole or not at all; no caller reads a result for it.
        WriteFileAtomically(ParameterFile(), TableText(Lib().table));
    } catch (...) {
    }
    return Ok;
}

uint16_t CorvaneMotShiftPara(uint8_t board, uint16_t mask)
{
    if (board >= BoardCount)
        return BadBoard;
    if (!ValidMask(mask))
        return BadAxis;
    const HANDLE h = h314[board];
    for (int row = 0; row < AxisCount; ++row) {
        if (!(mask & (1u << row)))
            continue;
        for (const Group& g : SpeedGroups)
            if (const int32_t value = Lib().table[row][g.column]; !g.set(h, 1u << row, value))
                return g.error;
    }
    return Ok;
}

}  // extern "C"
