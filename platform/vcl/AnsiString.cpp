/*
 * Implements the string's editing, searching, conversion and formatting on top of a std::string
 * member. Positions come in 1-based and are shifted by one for the std::string calls, with 0
 * standing for "not found". Text parsing, trimming and case changes are handed to the free
 * functions of SysUtils, and both printf-style methods share one helper that formats into a new
 * string.
 */
#include "platform/vcl/AnsiString.h"

#include "platform/vcl/CLocale.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <istream>
#include <ostream>

AnsiString::AnsiString(int v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(double v) : s_(FloatToStr(v).str()) {}

AnsiString AnsiString::SubString(int index, int count) const
{
    // Positions before the start use up part of count: index -1 with count 4 becomes index 1 with
    // count 2.
    if (index < 1) {
        count += index - 1;
        index = 1;
    }
    if (count <= 0 || index > Length()) return AnsiString();
    return AnsiString(s_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int AnsiString::Pos(const AnsiString& sub) const
{
    // std::string finds an empty string at offset 0, which would come back as position 1.
    if (sub.IsEmpty()) return 0;
    const auto p = s_.find(sub.s_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int AnsiString::LastDelimiter(const AnsiString& delimiters) const
{
    const auto p = s_.find_last_of(delimiters.s_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString& AnsiString::Insert(const AnsiString& text, int index)
{
    // Length() + 1 is the append position: for "abc", index 9 becomes 4.
    index = std::clamp(index, 1, Length() + 1);
    s_.insert(static_cast<size_t>(index - 1), text.s_);
    return *this;
}

AnsiString& AnsiString::Delete(int index, int count)
{
    if (index < 1 || index > Length() || count <= 0) return *this;
    s_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    return *this;
}

AnsiString& AnsiString::SetLength(int length)
{
    // Growth appends zero bytes; a negative length empties the string.
    s_.resize(static_cast<size_t>(std::max(length, 0)));
    return *this;
}

int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return StrToIntDef(*this, def); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

AnsiString AnsiString::Trim() const { return ::Trim(*this); }
AnsiString AnsiString::TrimLeft() const { return ::TrimLeft(*this); }
AnsiString AnsiString::TrimRight() const { return ::TrimRight(*this); }
AnsiString AnsiString::UpperCase() const { return ::UpperCase(*this); }
AnsiString AnsiString::LowerCase() const { return ::LowerCase(*this); }

static std::string vformat(const char* format, va_list args)
{
    CLocaleScope c;
    // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the
    // writing pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    // n leaves out the terminating zero that vsnprintf also writes; the resize below drops it
    // again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

AnsiString& AnsiString::sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is complete before s_ changes, so an argument may point into this string.
    s_ = vformat(format, args);
    va_end(args);
    return *this;
}

AnsiString AnsiString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AnsiString r(vformat(format, args));
    va_end(args);
    return r;
}

AnsiString AnsiString::StringOfChar(char c, int count)
{
    return AnsiString(std::string(static_cast<size_t>(std::max(count, 0)), c));
}

std::ostream& operator<<(std::ostream& os, const AnsiString& s) { return os << s.str(); }

std::istream& operator>>(std::istream& is, AnsiString& s)
{
    std::string w;
    // A failed read leaves s as it was.
    if (is >> w) s = AnsiString(std::move(w));
    return is;
}
