#include "geometry/RecordStream.h"

#include "platform/vcl/CLocale.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

void Fail(std::istream& in) { in.setstate(std::ios::failbit); }

// The next token, at most MaxRecordWordLength bytes; fails the stream at the
// end of the input or on a longer token.
bool ReadToken(std::istream& in, std::string& token)
{
    if (!in) return false;
    UseClassicNumbers(in);
    in >> std::ws;
    token.clear();
    for (;;) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof() || std::isspace(static_cast<unsigned char>(c))) break;
        if (static_cast<int>(token.size()) == MaxRecordWordLength) {
            Fail(in);
            return false;
        }
        token.push_back(static_cast<char>(in.get()));
    }
    if (token.empty()) {
        Fail(in);
        return false;
    }
    return true;
}

template <class T>
bool ParseWhole(const std::string& token, T& value)
{
    T v{};
    const char* first = token.data();
    const char* last = first + token.size();
    const auto [end, error] = std::from_chars(first, last, v);
    if (error != std::errc() || end != last) return false;
    // "nan" and "inf" parse as doubles, but no record holds them: a
    // coordinate or tolerance that is not finite spoils every figure built
    // on it.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return false;
    }
    value = v;
    return true;
}

template <class T>
bool ReadNumber(std::istream& in, T& value)
{
    std::string token;
    if (!ReadToken(in, token)) return false;
    if (!ParseWhole(token, value)) {
        Fail(in);
        return false;
    }
    return true;
}

}  // namespace

void UseClassicNumbers(std::ios& stream)
{
    if (stream.getloc() != std::locale::classic()) ImbueClassic(stream);
}

void WriteRecordWord(std::ostream& out, const AnsiString& word)
{
    out << word << '\n';
}

double RecordValueAsRead(const std::ostream& out, double value)
{
    if (!std::isfinite(value)) return value;
    std::ostringstream text;
    ImbueClassic(text);
    text.flags(out.flags());
    text.precision(out.precision());
    text << value;
    double read = value;
    const std::string s = text.str();
    std::from_chars(s.data(), s.data() + s.size(), read);
    return read;
}

void WriteRecordValue(std::ostream& out, double value)
{
    UseClassicNumbers(out);
    out << value << '\n';
}

void WriteRecordValue(std::ostream& out, int value)
{
    UseClassicNumbers(out);
    out << value << '\n';
}

void WriteRecordFlag(std::ostream& out, bool flag)
{
    out << (flag ? '1' : '0') << '\n';
}

bool ReadRecordWord(std::istream& in, AnsiString& word)
{
    std::string token;
    if (!ReadToken(in, token)) return false;
    word = AnsiString(std::move(token));
    return true;
}

bool ReadRecordValue(std::istream& in, double& value) { return ReadNumber(in, value); }

bool ReadRecordValue(std::istream& in, int& value) { return ReadNumber(in, value); }

bool ReadRecordCount(std::istream& in, int& count)
{
    int v = 0;
    if (!ReadNumber(in, v)) return false;
    if (v < 0 || v > MaxRecordCount) {
        Fail(in);
        return false;
    }
    count = v;
    return true;
}

bool ReadRecordFlag(std::istream& in, bool& flag)
{
    int v = 0;
    if (!ReadNumber(in, v)) return false;
    flag = v != 0;
    return true;
}

bool ReadRecordTypeName(std::istream& in, const AnsiString& typeName)
{
    AnsiString word;
    if (!ReadRecordWord(in, word)) return false;
    if (word == typeName) return true;
    Fail(in);
    return false;
}
