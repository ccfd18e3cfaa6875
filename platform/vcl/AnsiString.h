// AnsiString: the class library's reference string, here a value string of
// UTF-8 bytes. Positions are 1-based as in the class library; Length counts
// bytes. Number conversions always use the C locale.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* s) : s_(s ? s : "") {}
    AnsiString(const char* s, int length) : s_(s && length > 0 ? std::string(s, static_cast<size_t>(length)) : std::string()) {}
    AnsiString(const std::string& s) : s_(s) {}
    AnsiString(std::string&& s) : s_(std::move(s)) {}
    AnsiString(std::string_view s) : s_(s) {}
    explicit AnsiString(char c) : s_(1, c) {}
    // Decimal text of a number, as the class library's numeric constructors.
    explicit AnsiString(int v);
    explicit AnsiString(long v);
    explicit AnsiString(long long v);
    explicit AnsiString(unsigned v);
    explicit AnsiString(unsigned long v);
    explicit AnsiString(double v);  // as FloatToStr

    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }
    operator std::string_view() const { return s_; }

    // 1-based; index < 1 counts from 1, a count past the end stops at the end.
    AnsiString SubString(int index, int count) const;
    // 1-based position of the first occurrence, 0 when absent.
    int Pos(const AnsiString& sub) const;
    // 1-based position of the last character that is one of delimiters, 0 when none.
    int LastDelimiter(const AnsiString& delimiters) const;
    AnsiString& Insert(const AnsiString& text, int index);
    AnsiString& Delete(int index, int count);
    AnsiString& SetLength(int length);

    // Number conversions; ToInt and ToDouble throw EConvertError on bad text.
    int ToInt() const;
    int ToIntDef(int def) const;
    double ToDouble() const;

    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    AnsiString UpperCase() const;
    AnsiString LowerCase() const;

    // 1-based byte access.
    char& operator[](int index) { return s_[static_cast<size_t>(index - 1)]; }
    char operator[](int index) const { return s_[static_cast<size_t>(index - 1)]; }

    AnsiString& operator+=(const AnsiString& o) { s_ += o.s_; return *this; }
    AnsiString& operator+=(const char* o) { s_ += (o ? o : ""); return *this; }
    AnsiString& operator+=(char c) { s_ += c; return *this; }

    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
    friend AnsiString operator+(const AnsiString& a, const char* b) { return AnsiString(a.s_ + (b ? b : "")); }
    friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString((a ? a : "") + b.s_); }
    friend AnsiString operator+(const AnsiString& a, char b) { return AnsiString(a.s_ + b); }
    friend AnsiString operator+(char a, const AnsiString& b) { return AnsiString(std::string(1, a) + b.s_); }

    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend auto operator<=>(const AnsiString& a, const AnsiString& b) { return a.s_ <=> b.s_; }

    // printf-style formatting in the C locale, as the class library's sprintf.
    AnsiString& sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    static AnsiString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static AnsiString StringOfChar(char c, int count);

private:
    std::string s_;
};

// Writes the bytes as they are; reads one whitespace-delimited word.
std::ostream& operator<<(std::ostream& os, const AnsiString& s);
std::istream& operator>>(std::istream& is, AnsiString& s);

template <>
struct std::hash<AnsiString> {
    size_t operator()(const AnsiString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
