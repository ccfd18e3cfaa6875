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

// The white space the C locale's ctype<char> knows, which is what
// std::ws skips on a stream in the C locale.
bool ClassicSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next token, at most MaxRecordWordLength bytes, into buffer (which
// holds that many); its length, or 0 with the stream failed at the end of the
// input or on a longer token. Read straight from the stream's buffer; the
// stream's state ends as skipping white space with std::ws and then taking
// characters with peek and get would leave it (end-of-file set where the
// token ends at the end of the input).
size_t ReadToken(std::istream& in, char* buffer)
{
    if (!in) return 0;
    UseClassicNumbers(in);
    // A stream at its end reads nothing more (std::ws fails it).
    if (!in.good()) {
        Fail(in);
        return 0;
    }
    using Traits = std::char_traits<char>;
    std::streambuf* source = in.rdbuf();
    if (!source) {
        Fail(in);
        return 0;
    }
    int c = source->sgetc();
    while (c != Traits::eof() && ClassicSpace(c)) c = source->snextc();
    if (c == Traits::eof()) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return 0;
    }
    size_t size = 0;
    while (c != Traits::eof() && !std::isspace(static_cast<unsigned char>(c))) {
        if (size == static_cast<size_t>(MaxRecordWordLength)) {
            Fail(in);
            return 0;
        }
        buffer[size++] = static_cast<char>(c);
        c = source->snextc();
    }
    if (c == Traits::eof()) in.setstate(std::ios::eofbit);
    return size;
}

template <class T>
bool ParseWhole(const char* first, const char* last, T& value)
{
    T v{};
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
    char token[MaxRecordWordLength];
    const size_t size = ReadToken(in, token);
    if (size == 0) return false;
    if (!ParseWhole(token, token + size, value)) {
        Fail(in);
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The stream's own word that says it is in the C locale: set once it is
// found or put there, cleared by any later imbue, so that the locale need not
// be looked at again for every item of a record.
int ClassicWord()
{
    static const int index = std::ios_base::xalloc();
    return index;
}

constexpr long InClassic = 1;
constexpr long Watched = 2;

void ForgetClassic(std::ios_base::event event, std::ios_base& stream, int index)
{
    if (event == std::ios_base::imbue_event) stream.iword(index) &= ~InClassic;
}

}  // namespace

void UseClassicNumbers(std::ios& stream)
{
    const int index = ClassicWord();
    if (stream.iword(index) & InClassic) return;
    if (stream.getloc() != std::locale::classic()) ImbueClassic(stream);
    if (!(stream.iword(index) & Watched)) stream.register_callback(ForgetClassic, index);
    stream.iword(index) = InClassic | Watched;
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
    char token[MaxRecordWordLength];
    const size_t size = ReadToken(in, token);
    if (size == 0) return false;
    word = AnsiString(std::string(token, size));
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
