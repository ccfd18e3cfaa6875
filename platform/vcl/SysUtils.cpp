/*
 * Converts numbers to and from text, trims and changes case, and handles file names and files.
 * Number output goes through one path: ToDecimal turns the double into a digit string with an
 * exponent, a rounding step may shorten it, and FixedText, ScientificText or ApplyPattern lays the
 * digits out. Number input goes through ParseInt and ParseFloat, which report failure by their
 * result; the public functions turn that into an exception, a default or false. TFloatPattern
 * keeps a parsed format, so one object can format many values. Names pass through NativePath
 * before they reach a system call.
 */
#include "platform/vcl/SysUtils.h"

#include "platform/vcl/FileUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>
#include <stdio.h>

namespace {

// A decimal number: value = 0.digits x 10^exponent. No leading zeros in
// digits; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Counts the digits before the decimal point and is negative when zeros follow the point: 1200
    // is "12" with exponent 4, 0.05 is "5" with exponent -1.
    int exponent = 0;
    bool IsZero() const { return digits.empty(); }
};

// Rounds to `significant` digits (at least 1) by printing in scientific form and taking the text
// apart. 1234.5 at 15 digits prints as "1.23450000000000e+03" and becomes "12345" with exponent 4.
// Infinity and NaN come back as zero, so callers handle them beforehand.
Decimal ToDecimal(double v, int significant)
{
    Decimal d;
    // Negative zero leaves here too, so it never gets a minus sign.
    if (v == 0.0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    // buf: "d.ddddde+XX"
    std::string s(buf, r.ptr);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
    // The printed exponent belongs to d.ddd; the form 0.ddd needs one more.
    d.exponent = std::stoi(s.substr(e + 1)) + 1;
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    d.digits = mant;
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundToDigits(Decimal& d, int keep)
{
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
    // The value is below a tenth of the last place kept, so it rounds to zero whatever its digits
    // are. 0.004 at one decimal has exponent -2 and gives keep = -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // With keep = 0 the first digit alone decides: 0.06 at one decimal has no digit to keep, but
    // its 6 rounds up to 0.1 through the carry below.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran past the first digit. 9.96 at one decimal keeps "99", turns it into "00"
        // and then "100" with exponent 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[static_cast<size_t>(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The exponent is the number of digits before the point, so the sum is the number of digits to
// keep: 12.345 at one decimal keeps 2 + 1 = 3.
void RoundToDecimals(Decimal& d, int decimals) { RoundToDigits(d, d.exponent + decimals); }

// Zeros at either end are not stored, so a place outside the digits reads as '0'. This lets the
// callers below walk past both ends.
char DigitAt(const Decimal& d, int index)  // index 0 = first digit of the mantissa
{
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
}

// Integer part digits (no leading zeros; empty when below 1).
std::string IntegerDigits(const Decimal& d)
{
    std::string s;
    for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
    return s;
}

// Cuts without rounding, so round to `count` decimals first. For 0.05 the places read are -1 and
// 0, which gives "05".
std::string FractionDigits(const Decimal& d, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) s += DigitAt(d, d.exponent + i);
    return s;
}

// Expects bare digits without a sign. A comma goes before a digit when the number of digits left
// is a multiple of three: "1234567" gets one at 6 left and one at 3 left, "1,234,567".
std::string GroupThousands(const std::string& intPart)
{
    std::string out;
    const int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += intPart[static_cast<size_t>(i)];
    }
    return out;
}

// A minus is always written, a plus only on request; zero counts as positive. 3 with a sign and
// two digits gives "+03".
std::string ExponentText(int exp, bool alwaysSign, int minDigits)
{
    std::string s = std::to_string(std::abs(exp));
    while (static_cast<int>(s.size()) < minDigits) s.insert(s.begin(), '0');
    if (exp < 0) return "-" + s;
    return alwaysSign ? "+" + s : s;
}

// Fixed text of a rounded decimal with exactly `decimals` decimals.
std::string FixedText(const Decimal& d, int decimals, bool thousands)
{
    std::string ip = IntegerDigits(d);
    if (ip.empty()) ip = "0";
    if (thousands) ip = GroupThousands(ip);
    std::string s = ip;
    if (decimals > 0) s += "." + FractionDigits(d, decimals);
    return s;
}

// Writes one digit before the point, hence the exponent less one. The sign of the value is left to
// the caller, and the digits must already be rounded to mantissaDigits.
std::string ScientificText(const Decimal& d, int mantissaDigits, bool trimZeros, bool alwaysSign, int expDigits)
{
    std::string m;
    // Zero has no first digit or useful exponent and is built by hand: three mantissa digits and
    // two exponent digits give "0.00E+00".
    if (d.IsZero()) {
        m = "0";
        if (!trimZeros && mantissaDigits > 1) m += "." + std::string(static_cast<size_t>(mantissaDigits - 1), '0');
        return m + "E" + ExponentText(0, alwaysSign, expDigits);
    }
    m += DigitAt(d, 0);
    std::string frac;
    for (int i = 1; i < mantissaDigits; ++i) frac += DigitAt(d, i);
    if (trimZeros)
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) m += "." + frac;
    return m + "E" + ExponentText(d.exponent - 1, alwaysSign, expDigits);
}

// Shortest form at the given precision, without trailing zeros. This is also where the texts for
// NaN and the infinities come from.
std::string GeneralText(double value, int precision, int expDigits)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    precision = std::clamp(precision, 1, 18);
    Decimal d = ToDecimal(value, precision);
    if (d.IsZero()) return "0";
    std::string s;
    // Plain notation is used while the integer part fits the precision and at most four zeros
    // follow the point. At precision 15, 1E14 is written out in full and 1E15 stays "1E15";
    // 0.00001 is plain and 0.000001 becomes "1E-6".
    if (d.exponent > precision || d.exponent < -4) {
        s = ScientificText(d, precision, true, false, expDigits);
    } else {
        // The digits not used up by the integer part are decimals: 12.5 has 3 - 2 = 1, while 1200
        // has 2 - 4, raised to 0.
        const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
        s = FixedText(d, decimals, false);
    }
    return d.negative ? "-" + s : s;
}

// Accepts blanks around the number, one sign, and hexadecimal after "$" or "0x". `out` is written
// only on success, which the callers with a default or a result flag rely on.
bool ParseInt(const AnsiString& text, int& out)
{
    std::string s = Trim(text).str();
    if (s.empty()) return false;
    bool neg = false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // One sign only: the digits themselves must not start with another.
    if (i >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    unsigned long long v = 0;
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, last, v, base);
    // The whole text must be used up, so "12 3" and "12A" are refused.
    if (ec != std::errc() || p != last) return false;
    long long signedValue = 0;
    if (base == 16) {
        // Hexadecimal text is a 32-bit pattern: "$FFFFFFFF" is -1.
        if (v > 0xFFFFFFFFull) return false;
        signedValue = static_cast<int32_t>(static_cast<uint32_t>(v));
    } else {
        // One more than INT_MAX passes here so that "-2147483648" can be read; without the minus
        // sign the range check below refuses it.
        if (v > static_cast<unsigned long long>(INT_MAX) + 1) return false;
        signedValue = static_cast<long long>(v);
    }
    // The sign applies after the pattern has been read: "-$FFFFFFFF" is 1, and "-$80000000" falls
    // out of range.
    if (neg) signedValue = -signedValue;
    if (signedValue < INT_MIN || signedValue > INT_MAX) return false;
    out = static_cast<int>(signedValue);
    return true;
}

// Takes a point as decimal separator whatever the locale. `out` is written only on success.
bool ParseFloat(const AnsiString& text, double& out)
{
    std::string s = Trim(text).str();
    if (s.empty()) return false;
    size_t i = 0;
    if (s[0] == '+') i = 1;
    // from_chars takes no leading plus, so it was skipped above; without this test "+-5" would
    // then be read as -5.
    if (i >= s.size() || (i == 1 && s[1] == '-')) return false;
    // Only digits, one point, an exponent and signs: no "inf", "nan" or hex.
    for (size_t k = i; k < s.size(); ++k) {
        const char c = s[k];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    }
    double v = 0;
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && p == last) {
        // The largest doubles written with 15 significant digits round up
        // past the largest double ("1.79769313486232E308"); such text stands
        // for the largest double, as it was written from it. Anything beyond
        // that, and text below the smallest denormal, stays refused.
        static_assert(LDBL_MAX_EXP > DBL_MAX_EXP, "the check needs a wider long double");
        long double wide = 0;
        const auto [q, wideEc] = std::from_chars(first, last, wide, std::chars_format::general);
        if (wideEc != std::errc() || q != last) return false;
        const long double largest15 = 1.79769313486232e308L;
        // The first test keeps out text that failed for being too small, such as "1E-400"; the
        // second keeps out text that is truly too large.
        if (std::fabs(wide) <= DBL_MAX || std::fabs(wide) > largest15) return false;
        out = wide < 0 ? -DBL_MAX : DBL_MAX;
        return true;
    }
    if (ec != std::errc() || p != last) return false;
    out = v;
    return true;
}

using Pattern = TFloatPattern::Section;

// Splits at semicolons outside quotes. The quotes stay in the text because ParsePattern needs
// them, and there is always at least one section, if only an empty one.
std::vector<std::string> SplitSections(const std::string& f)
{
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : f) {
        if (quote) {
            if (c == quote) quote = 0;
            out.back() += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out.back() += c;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Reads one section into digit counts and literals. "#,##0.00 kg" gives four integer places with
// one required, grouping, two required decimals and the suffix " kg".
Pattern ParsePattern(const std::string& f)
{
    Pattern p;
    bool afterPoint = false;
    bool seenDigit = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        // Literals before the first digit place go to the prefix, all later ones to the suffix,
        // even those written between digits.
        std::string& lit = seenDigit ? p.suffix : p.prefix;
        if (c == '\'' || c == '"') {
            const auto end = f.find(c, i + 1);
            lit += f.substr(i + 1, (end == std::string::npos ? f.size() : end) - i - 1);
            // A quote that is not closed takes the rest of the section as literal text.
            i = end == std::string::npos ? f.size() : end;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            if (afterPoint) {
                ++p.maxDec;
                // A '0' also makes the '#' places before it required: "0.#0" always shows two
                // decimals.
                if (c == '0') p.minDec = p.maxDec;
            } else {
                ++p.intPlaces;
                if (c == '0') ++p.minInt;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            // The point counts as a digit place, so literals after it belong to the suffix even in
            // a pattern such as ".00".
            seenDigit = true;
        } else if (c == ',') {
            p.thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            p.scientific = true;
            p.expAlwaysSign = f[i + 1] == '+';
            i += 2;
            while (i < f.size() && f[i] == '0') {
                ++p.expDigits;
                ++i;
            }
            // The loop's own increment steps over the last character read here.
            --i;
        } else {
            lit += c;
        }
    }
    return p;
}

// Returns the digits alone; sign, prefix and suffix are the caller's work. isZero tells whether
// the value is zero after rounding, not before.
std::string ApplyPattern(const Pattern& p, double magnitude, bool& isZero)
{
    // Fifteen digits remove the binary error before the pattern rounds: 2.675 is stored slightly
    // too low, but becomes "2675" here and gives 2.68 at two decimals.
    Decimal d = ToDecimal(magnitude, 15);
    std::string body;
    if (p.scientific) {
        const int places = std::max(1, p.intPlaces);
        // All integer places are filled, and the exponent shrinks to match. 1234.5 in "0.00E+00"
        // keeps three digits and gives "1.23E+03", the exponent being 4 - 1.
        RoundToDigits(d, places + p.maxDec);
        isZero = d.IsZero();
        std::string ip, frac;
        for (int i = 0; i < places; ++i) ip += DigitAt(d, i);
        for (int i = 0; i < p.maxDec; ++i) frac += DigitAt(d, places + i);
        while (static_cast<int>(frac.size()) > p.minDec && !frac.empty() && frac.back() == '0') frac.pop_back();
        // strip leading zeros of the integer digits down to minInt
        while (static_cast<int>(ip.size()) > std::max(1, p.minInt) && ip[0] == '0') ip.erase(ip.begin());
        body = ip + (frac.empty() ? "" : "." + frac) + "E" +
               ExponentText(isZero ? 0 : d.exponent - places, p.expAlwaysSign, p.expDigits);
        return body;
    }
    RoundToDecimals(d, p.maxDec);
    isZero = d.IsZero();
    std::string ip = IntegerDigits(d);
    while (static_cast<int>(ip.size()) < p.minInt) ip.insert(ip.begin(), '0');
    // Grouping comes after the padding, so filled-in zeros are grouped as well: 12 in "0,000"
    // gives "0,012".
    if (p.thousands) ip = GroupThousands(ip);
    std::string frac = FractionDigits(d, p.maxDec);
    while (static_cast<int>(frac.size()) > p.minDec && frac.back() == '0') frac.pop_back();
    // Can be empty, since '#' requires no digit: "#.##" writes 0.5 as ".5" and 0 as no digits at
    // all.
    body = ip;
    if (!frac.empty()) body += "." + frac;
    return body;
}

}  // namespace

AnsiString IntToStr(int value) { return AnsiString(std::to_string(value)); }
AnsiString IntToStr(long long value) { return AnsiString(std::to_string(value)); }

// `digits` is a minimum, so nothing is cut: 10 at four digits is "000A", and -1 is "FFFFFFFF" at
// any width up to 8. The clamp keeps the text within the buffer.
AnsiString IntToHex(int value, int digits)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*X", std::clamp(digits, 0, 16), static_cast<unsigned>(value));
    return AnsiString(buf);
}

AnsiString IntToHex(long long value, int digits)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", std::clamp(digits, 0, 24), static_cast<unsigned long long>(value));
    return AnsiString(buf);
}

// Fifteen digits hide the binary error, so 0.1 + 0.2 reads "0.3"; the text need not give back
// exactly the same double.
AnsiString FloatToStr(double value) { return AnsiString(GeneralText(value, 15, 0)); }

// `precision` limits the significant digits. `digits` means decimals for the fixed formats, and
// the least number of exponent digits for the others.
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    if (!std::isfinite(value)) return AnsiString(GeneralText(value, 15, 0));
    precision = std::clamp(precision, 1, 18);
    switch (format) {
    case ffGeneral:
        return AnsiString(GeneralText(value, precision, digits));
    case ffExponent: {
        Decimal d = ToDecimal(value, precision);
        std::string s = ScientificText(d, precision, false, true, std::clamp(digits, 0, 4));
        return AnsiString(d.negative && !d.IsZero() ? "-" + s : s);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        Decimal d = ToDecimal(value, precision);
        // The integer part has more digits than the precision covers, so the general form is used:
        // 12345678 at precision 7 gives "1.234568E7".
        if (d.exponent > precision) return AnsiString(GeneralText(value, precision, 0));
        RoundToDecimals(d, digits);
        std::string s = FixedText(d, digits, format != ffFixed);
        // The currency sign goes on before the minus, so -1234.5 at two decimals reads
        // "-$1,234.50".
        if (format == ffCurrency) s = "$" + s;
        // The sign is dropped when rounding left zero: -0.001 at two decimals is "0.00".
        return AnsiString(d.negative && !d.IsZero() ? "-" + s : s);
    }
    }
    return AnsiString(GeneralText(value, precision, digits));
}

// Parses the format on every call; for many values with one format, keep a TFloatPattern instead.
AnsiString FormatFloat(const AnsiString& format, double value) { return TFloatPattern(format).Format(value); }

TFloatPattern::TFloatPattern(const AnsiString& format)
{
    general_ = format.IsEmpty();
    if (general_)
        return;
    const std::vector<std::string> sections = SplitSections(format.str());
    positive_ = ParsePattern(sections[0]);
    // An empty section counts as absent: in "0.0;;-" negative values use the first section, and
    // zero shows "-".
    hasNegative_ = sections.size() >= 2 && !sections[1].empty();
    if (hasNegative_)
        negative_ = ParsePattern(sections[1]);
    hasZero_ = sections.size() >= 3 && !sections[2].empty();
    if (hasZero_) {
        const Pattern z = ParsePattern(sections[2]);
        bool dummy = false;
        // The zero text is the same for every value, so it is built once here.
        zeroText_ = z.prefix + ApplyPattern(z, 0.0, dummy) + z.suffix;
    }
}

AnsiString TFloatPattern::Format(double value) const
{
    if (!std::isfinite(value) || general_)
        return AnsiString(GeneralText(value, 15, 0));
    const bool negative = value < 0;
    // A negative value takes the second section when there is one, else the
    // first with a minus sign; a value that rounds to zero the third.
    const bool ownSection = negative && hasNegative_;
    // The second section brings its own sign: "0.0;(0.0)" writes -2.5 as "(2.5)".
    const Pattern& p = ownSection ? negative_ : positive_;
    bool zero = false;
    std::string body = ApplyPattern(p, std::fabs(value), zero);
    // Decided on the rounded value, so -0.04 under "0.0" with a third section takes that section
    // too.
    if (zero && hasZero_)
        return AnsiString(zeroText_);
    std::string sign = (negative && !ownSection && !zero) ? "-" : "";
    return AnsiString(sign + p.prefix + body + p.suffix);
}

// Throws for text out of range as well as for text that is no number; "$1F" is accepted and gives
// 31.
int StrToInt(const AnsiString& text)
{
    int v = 0;
    if (!ParseInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

int StrToIntDef(const AnsiString& text, int def)
{
    int v = 0;
    return ParseInt(text, v) ? v : def;
}

double StrToFloat(const AnsiString& text)
{
    double v = 0;
    if (!ParseFloat(text, v)) throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(const AnsiString& text, double def)
{
    double v = 0;
    return ParseFloat(text, v) ? v : def;
}

// On failure `value` keeps what it held.
bool TryStrToInt(const AnsiString& text, int& value) { return ParseInt(text, value); }
bool TryStrToFloat(const AnsiString& text, double& value) { return ParseFloat(text, value); }

// Control characters such as tab and line ends count as blanks. The cast keeps bytes from 128 up
// from comparing as negative and being trimmed.
static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

AnsiString Trim(const AnsiString& s) { return TrimLeft(TrimRight(s)); }

AnsiString TrimLeft(const AnsiString& s)
{
    const std::string& t = s.str();
    size_t i = 0;
    while (i < t.size() && IsBlank(t[i])) ++i;
    return AnsiString(t.substr(i));
}

AnsiString TrimRight(const AnsiString& s)
{
    const std::string& t = s.str();
    size_t n = t.size();
    while (n > 0 && IsBlank(t[n - 1])) --n;
    return AnsiString(t.substr(0, n));
}

// Changes ASCII letters only; other bytes pass through, so multi-byte characters stay whole.
AnsiString UpperCase(const AnsiString& s)
{
    std::string t = s.str();
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return AnsiString(std::move(t));
}

AnsiString LowerCase(const AnsiString& s)
{
    std::string t = s.str();
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AnsiString(std::move(t));
}

// ---- File names -------------------------------------------------------------

static bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

// 1-based position of the last folder separator, 0 when none.
static int LastPathDelimiter(const AnsiString& fileName) { return fileName.LastDelimiter("\\/"); }

// Keeps the closing separator: "a/b.txt" gives "a/".
AnsiString ExtractFilePath(const AnsiString& fileName)
{
    return fileName.SubString(1, LastPathDelimiter(fileName));
}

AnsiString ExtractFileDir(const AnsiString& fileName)
{
    int i = LastPathDelimiter(fileName);
    // Drop the separator unless it is the root's ("/x", "C:\x", "//x").
    if (i > 1 && !IsPathDelimiter(fileName[i - 1]) && fileName[i - 1] != ':') --i;
    return fileName.SubString(1, i);
}

// A drive colon is no separator here, so "C:x.txt" comes back whole.
AnsiString ExtractFileName(const AnsiString& fileName)
{
    return fileName.SubString(LastPathDelimiter(fileName) + 1, fileName.Length());
}

AnsiString ExtractFileExt(const AnsiString& fileName)
{
    // A '.' counts only when no folder separator or drive colon follows it.
    const int i = fileName.LastDelimiter(".\\/:");
    // The dot is part of the result, and a name such as ".profile" is all extension.
    if (i > 0 && fileName[i] == '.') return fileName.SubString(i, fileName.Length());
    return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension)
{
    int i = fileName.LastDelimiter(".\\/");
    // Without an extension of its own, the name gets the new one at its end. A dot in a folder
    // name does not count, because the separator after it is found first.
    if (i == 0 || fileName[i] != '.') i = fileName.Length() + 1;
    return fileName.SubString(1, i - 1) + extension;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path)
{
    if (!path.IsEmpty() && IsPathDelimiter(path[path.Length()])) return path;
    return path + "/";
}

// Follows symbolic links, and every failure, a lack of permission included, reads as absent.
static bool StatOf(const AnsiString& name, struct stat& st)
{
    return !name.IsEmpty() && ::stat(NativePath(name).c_str(), &st) == 0;
}

// Anything but a directory counts as a file, devices included.
bool FileExists(const AnsiString& fileName)
{
    struct stat st {};
    return StatOf(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& directory)
{
    struct stat st {};
    return StatOf(directory, st) && S_ISDIR(st.st_mode);
}

// Makes one level only, and returns false when the name already exists.
bool CreateDir(const AnsiString& directory)
{
    return !directory.IsEmpty() && ::mkdir(NativePath(directory).c_str(), 0777) == 0;
}

bool ForceDirectories(const AnsiString& directory)
{
    std::string path = NativePath(directory);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The search starts at 1 to pass over a leading '/'. "a/b/c" makes "a", "a/b" and then, when
    // no separator is left, the whole path.
    if (path.empty()) return false;
    // Create each level from the top; levels that exist are passed over.
    for (size_t pos = path.find('/', 1); ; pos = path.find('/', pos + 1)) {
        const std::string level = path.substr(0, pos);
        if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    // EEXIST is also reported when a plain file has the name, so the end result is checked.
    return DirectoryExists(AnsiString(path));
}

bool DeleteFile(const AnsiString& fileName)
{
    // The FileExists test makes a directory, or a link whose target is gone, return false.
    return FileExists(fileName) && ::unlink(NativePath(fileName).c_str()) == 0;
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName)
{
    if (oldName.IsEmpty() || newName.IsEmpty()) return false;
    const std::string from = NativePath(oldName);
    const std::string to = NativePath(newName);
    // The system refuses an existing target in the same step as the rename, so no file is
    // overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: check, then rename.
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

AnsiString GetCurrentDir()
{
    std::string buf(4096, '\0');
    while (!::getcwd(buf.data(), buf.size())) {
        // ERANGE means the buffer is too small, and it is doubled; any other error gives an empty
        // string.
        if (errno != ERANGE) return AnsiString();
        buf.resize(buf.size() * 2);
    }
    // Cuts the buffer at the terminator, so the unused zero bytes do not become part of the
    // string.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return AnsiString(std::move(buf));
}
