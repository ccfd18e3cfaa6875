/*
 * Turns a DXF text stream into group code and value pairs and parses the numbers in them. Next
 * takes two lines through ReadLine, which keeps the line count and the length bound, and hands the
 * trimmed code to ParseDxfInt. PushBack fills a one-pair slot that both Next and SkipToEndOfFile
 * look at before they touch the stream. Faults in the line structure throw EDxfError, while the
 * number parsers report failure by their return value, so their caller decides what a bad value
 * means.
 */
#include "reports/dxf/DxfPairs.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <istream>
#include <string_view>
#include <system_error>

namespace {

// The first line of a binary DXF file.
constexpr std::string_view BinarySentinel = "AutoCAD Binary DXF";

// Makes file text fit for an error message: bytes outside printable ASCII become '?', and text of
// 50 bytes is cut to its first 40 plus "...".
std::string DescribeLine(const std::string& text)
{
    constexpr size_t shown = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > shown) out += "...";
    return out;
}

}  // namespace

EDxfError::EDxfError(long long line, const std::string& reason)
    : Exception(AnsiString(line > 0 ? "DXF file, line " + std::to_string(line) + ": " + reason : "DXF file: " + reason)),
      Line(line),
      Reason(reason)
{
}

std::string DxfTrim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool TDxfPairReader::ReadLine(std::string& line)
{
    line.clear();
    // Reading from the buffer directly leaves the stream's own eof and fail flags unchanged, so
    // the end of input shows only in the return value.
    std::streambuf* buffer = In.rdbuf();
    if (!buffer) return false;
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    // Counted only once a byte has arrived, so a call at the end of input leaves the number on the
    // last real line.
    ++Line;
    while (c != std::char_traits<char>::eof() && c != '\n') {
        line.push_back(static_cast<char>(c));
        // One byte more than the bound is held for a carriage return that
        // belongs to the line end.
        if (line.size() > MaxLineBytes + 1) throw EDxfError(Line, "the line is longer than 65536 bytes");
        c = buffer->sbumpc();
    }
    // A line of 65536 bytes plus a carriage return passes the check in the loop and fits after
    // this removal; 65537 bytes without one are refused below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > MaxLineBytes) throw EDxfError(Line, "the line is longer than 65536 bytes");
    return true;
}

bool TDxfPairReader::Next(TDxfPair& pair)
{
    if (HavePushed) {
        HavePushed = false;
        pair = Pushed;
        return true;
    }
    std::string codeLine;
    if (!ReadLine(codeLine)) return false;
    if (Line == 1 && codeLine.compare(0, BinarySentinel.size(), BinarySentinel) == 0)
        throw EDxfError(Line, "the file is a binary DXF file, only text DXF files are read");
    // Kept because reading the value moves Line on, and faults in the code must name the code's
    // own line.
    const long long codeLineNumber = Line;
    const std::string code = DxfTrim(codeLine);
    if (code.empty()) {
        // A blank last line ends the file; anywhere else it is no group code.
        std::string rest;
        if (!ReadLine(rest)) return false;
        throw EDxfError(codeLineNumber, "the group code line is empty");
    }
    if (!ParseDxfInt(code, pair.Code))
        throw EDxfError(codeLineNumber, "the group code \"" + DescribeLine(code) + "\" is not an integer");
    if (!ReadLine(pair.Value)) throw EDxfError(codeLineNumber, "the file ends after a group code without its value");
    pair.CodeLine = codeLineNumber;
    pair.ValueLine = Line;
    Pushed = pair;
    return true;
}

// There is one slot: a second call before Next replaces the first pair. The line count does not
// step back.
void TDxfPairReader::PushBack(const TDxfPair& pair)
{
    Pushed = pair;
    HavePushed = true;
}

void TDxfPairReader::SkipToEndOfFile()
{
    bool codeZero = false;
    if (HavePushed) {
        HavePushed = false;
        // The lines of a pushed pair have already left the stream, so an end marker held here must
        // be recognised now or the loop would read past it.
        if (Pushed.Code == 0 && DxfTrim(Pushed.Value) == "EOF") return;
    }
    std::string line;
    // Lines are looked at only to find the end: "0" followed by "EOF".
    while (ReadLine(line)) {
        const std::string word = DxfTrim(line);
        if (codeZero && word == "EOF") return;
        codeZero = word == "0";
    }
}

// Writes result only when it returns Ok; otherwise the caller's value stays as it was.
DxfNumber ParseDxfReal(const std::string& value, double& result)
{
    const std::string text = DxfTrim(value);
    if (text.empty()) return DxfNumber::NotANumber;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading plus sign; DXF writers sometimes do.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    double parsed = 0.0;
    const auto r = std::from_chars(begin, end, parsed, std::chars_format::general);
    // The whole text must be used up: "1.5mm" stops at the m and fails. An out-of-range number
    // such as "1e999" is still consumed to its end and goes on to the range check.
    if (r.ptr != end || begin == end) return DxfNumber::NotANumber;
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range is too large or too small; a value too small for a
        // normal double is still a number (a subnormal or 0).
        static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        if (!c) return DxfNumber::NotFinite;
        const std::string digits(begin, end);
        const double tiny = strtod_l(digits.c_str(), nullptr, c);
        // "1e999" comes back infinite and is refused, while "1e-400" comes back as 0 and is
        // accepted.
        if (!std::isfinite(tiny) || std::fabs(tiny) > 1.0) return DxfNumber::NotFinite;
        result = tiny;
        return DxfNumber::Ok;
    }
    if (r.ec != std::errc()) return DxfNumber::NotANumber;
    // from_chars also accepts words such as "inf" and "nan", which arrive here without an error
    // code.
    if (!std::isfinite(parsed)) return DxfNumber::NotFinite;
    result = parsed;
    return DxfNumber::Ok;
}

// Leaves result unchanged on failure. "2147483648" is one above the int range and fails, as do
// "12a" and an empty value.
bool ParseDxfInt(const std::string& value, int& result)
{
    const std::string text = DxfTrim(value);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;
    if (begin == end) return false;
    int parsed = 0;
    const auto r = std::from_chars(begin, end, parsed, 10);
    if (r.ec != std::errc() || r.ptr != end) return false;
    result = parsed;
    return true;
}
