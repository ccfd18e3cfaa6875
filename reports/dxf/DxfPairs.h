// The text layer of DXF files: a file is a sequence of line pairs, a group
// code line (a decimal integer, blanks around it allowed) and a value line
// taken whole. TDxfPairReader reads them from a stream with the bounds that
// keep a damaged or hostile file from taking unbounded memory; every fault
// it finds is an EDxfError naming the line and the reason. The writing side
// formats reals as the records carry them.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/CLocale.h"
#include "platform/vcl/SysUtils.h"

#include <cstddef>
#include <iosfwd>
#include <string>

// A DXF file that cannot be read: Line is the 1-based line the reason
// belongs to (0 when it belongs to no line), the message names both.
class EDxfError : public Exception {
public:
    EDxfError(long long line, const std::string& reason);
    long long Line;
    std::string Reason;
};

// One group code and its value line (line end removed, blanks kept).
struct TDxfPair {
    int Code = 0;
    std::string Value;
    long long CodeLine = 0;   // line number of the code line
    long long ValueLine = 0;  // line number of the value line
};

class TDxfPairReader {
public:
    // Longest code or value line, line end not counted.
    static constexpr size_t MaxLineBytes = 64 * 1024;

    explicit TDxfPairReader(std::istream& in) : In(in) {}

    // The next pair; false at the end of the input (also when the last line
    // is a blank code line). A code line that is not a decimal integer, a
    // code line without its value line, an overlong line or a binary DXF
    // file throws EDxfError.
    bool Next(TDxfPair& pair);
    // The pair Next gave last comes again from the next call to Next.
    void PushBack(const TDxfPair& pair);
    // Reads pairs up to and including the pair (0, "EOF") or to the end of
    // the input, without looking at them: only the line bound applies.
    void SkipToEndOfFile();
    // The number of the last line read.
    long long LineNumber() const { return Line; }

private:
    // One line without its line end (LF, or CR LF); false at the end.
    bool ReadLine(std::string& line);

    std::istream& In;
    long long Line = 0;
    bool HavePushed = false;
    TDxfPair Pushed;
};

// The value without blanks, tabs and a carriage return at either end.
std::string DxfTrim(const std::string& text);

// How a value line parsed as a number.
enum class DxfNumber { Ok, NotANumber, NotFinite };

// The whole trimmed value as a real (no locale, no trailing text).
DxfNumber ParseDxfReal(const std::string& value, double& result);
// The whole trimmed value as a decimal integer that fits in 32 bits.
bool ParseDxfInt(const std::string& value, int& result);
