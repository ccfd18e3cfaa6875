/*
 * Turns date-times, held as a double counting days from 1899-12-30 with the time of day as the
 * fraction, into calendar fields and text, and back. Encoding goes through DaysFromCivil. Decoding
 * and formatting both go through Split, so they agree on rounding and on what an unusable value
 * gives. Formatter walks a format string letter by letter and calls itself for the letters that
 * stand for a whole predefined form. Now reads the local clock unless a fixed value was set, and
 * Date and Time are derived from it, so they follow the fixed value too.
 */
#include "platform/vcl/DateTime.h"

#include <atomic>

#include "platform/vcl/SysUtils.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

constexpr long long MSecsPerDay = 86400000;

// The fixed texts of our short and long forms.
constexpr const char* ShortDateFormat = "yyyy/mm/dd";
constexpr const char* LongDateFormat = "dddd, mmmm d, yyyy";
constexpr const char* ShortTimeFormat = "hh:nn";
constexpr const char* LongTimeFormat = "hh:nn:ss";
constexpr char DateSeparator = '/';
constexpr char TimeSeparator = ':';
constexpr const char* TimeAMString = "AM";
constexpr const char* TimePMString = "PM";
constexpr const char* ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
constexpr const char* ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is counted from March, so a leap day falls at its end and shifts no later month;
    // January and February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, 146097 days. Subtracting 399 first makes the division round down for
    // negative years, which keeps yoe within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before the month: 31 for April,
    // 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself the era is
    // 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 is 145999, which gives year 399; without the 1 it would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// Comes to -25569; adding it turns a day count from 1899-12-30 into one from 1970-01-01, and
// subtracting it does the reverse.
const long long DaysTo18991230 = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int y, int m)
{
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// A value split into its fields, as the class library splits it: rounded to
// the millisecond, the date part truncated toward zero, the time taken from
// the magnitude.
struct Fields {
    int year = 0, month = 0, day = 0, dayOfWeek = 0;  // dayOfWeek 0 = Sunday
    int hour = 0, min = 0, sec = 0, msec = 0;
};

// A value that is not finite or falls outside the years 1 to 9999 gives all fields zero, the time
// included, instead of an error.
Fields Split(double value)
{
    Fields f;
    // Years 1 to 9999 are about -693593 to 2958465 days.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return f;
    // Rounding comes before the split, so a time within half a millisecond of midnight carries
    // into the next day instead of showing 24:00. The limit above keeps the product well inside
    // long long.
    const long long total = std::llround(value * static_cast<double>(MSecsPerDay));
    const long long days = total / MSecsPerDay;
    // The fraction counts forward from midnight even for negative values: -1.25 is day -1,
    // 1899-12-29, at 06:00.
    long long ms = (total < 0 ? -total : total) % MSecsPerDay;
    f.hour = static_cast<int>(ms / 3600000);
    ms %= 3600000;
    f.min = static_cast<int>(ms / 60000);
    ms %= 60000;
    f.sec = static_cast<int>(ms / 1000);
    f.msec = static_cast<int>(ms % 1000);
    long long y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days + DaysTo18991230, y, m, d);
    if (y < 1 || y > 9999) return Fields{};
    f.year = static_cast<int>(y);
    f.month = static_cast<int>(m);
    f.day = static_cast<int>(d);
    // 1899-12-30 was a Saturday.
    f.dayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7);
    return f;
}

// Only the text is raised to upper case, so word must be given in capitals. The position must not
// lie past the end of s, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word)
{
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = s[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

// Output gathers in out_, which Format does not clear, so one object serves one call.
class Formatter {
public:
    explicit Formatter(const Fields& f) : f_(f) {}

    std::string Format(std::string_view format)
    {
        Append(format.empty() ? std::string_view("c") : format);
        return out_;
    }

private:
    void Number(int value, int digits)
    {
        char buf[16];
        // digits is a minimum width: month 7 gives "7" with 1 and "07" with 2, and longer numbers
        // are not cut.
        std::snprintf(buf, sizeof buf, "%0*d", digits, value);
        out_ += buf;
    }

    // An am/pm marker between here and the next hour letter, outside quotes,
    // puts the hour on the 12-hour clock.
    static bool TwelveHourClockAhead(std::string_view fmt, size_t from)
    {
        char quote = 0;
        for (size_t p = from; p < fmt.size(); ++p) {
            const char c = fmt[p];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == 'A' || c == 'a') {
                // The first unquoted A decides, even when it starts no marker.
                return StartsWithNoCase(fmt, p, "AM/PM") || StartsWithNoCase(fmt, p, "A/P") ||
                       StartsWithNoCase(fmt, p, "AMPM");
            } else if (c == 'H' || c == 'h') {
                return false;
            }
        }
        return false;
    }

    void Append(std::string_view fmt)
    {
        // The short and long forms name each other at most once deep.
        if (++depth_ > 3) {
            --depth_;
            return;
        }
        char lastToken = ' ';
        size_t i = 0;
        while (i < fmt.size()) {
            const char starter = fmt[i++];
            // Repeats of the same letter make one field: "yyyy" is one token.
            auto count = [&] {
                // Compares with the letter as written, so a change of case starts a new field. It
                // also moves i past the repeats, so each field must call it exactly once.
                int n = 1;
                while (i < fmt.size() && fmt[i] == starter) {
                    ++i;
                    ++n;
                }
                return n;
            };
            char token = starter >= 'a' && starter <= 'z' ? static_cast<char>(starter - 'a' + 'A') : starter;
            if (token >= 'A' && token <= 'Z') {
                // An M counts as minutes when the last letter field was an hour; separators and
                // quoted text do not come between. In "hh:mm dd/mm" the first mm is minutes, the
                // second the month.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            switch (token) {
            case 'Y': {
                const int n = count();
                if (n <= 2) Number(f_.year % 100, 2);
                else Number(f_.year, 4);
                break;
            }
            case 'M': {
                const int n = count();
                // A month of 0, from a value Split could not use, prints as a number but must not
                // reach the name tables, where it would index -1.
                if (n <= 2) Number(f_.month, n);
                else if (f_.month >= 1) out_ += (n == 3 ? ShortMonthNames : LongMonthNames)[f_.month - 1];
                break;
            }
            case 'D': {
                const int n = count();
                if (n <= 2) Number(f_.day, n);
                else if (n == 3) out_ += ShortDayNames[f_.dayOfWeek];
                else if (n == 4) out_ += LongDayNames[f_.dayOfWeek];
                else Append(n == 5 ? ShortDateFormat : LongDateFormat);
                break;
            }
            case 'H': {
                const int n = count();
                int hour = f_.hour;
                // Here i is already past the hour letters, so the search does not stop at them.
                // With a marker ahead, 0 becomes 12 and 15 becomes 3.
                if (TwelveHourClockAhead(fmt, i)) {
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                Number(hour, n == 1 ? 1 : 2);
                break;
            }
            case 'N': Number(f_.min, count() == 1 ? 1 : 2); break;
            case 'S': Number(f_.sec, count() == 1 ? 1 : 2); break;
            case 'Z': Number(f_.msec, count() < 3 ? 1 : 3); break;
            case 'T': Append(count() == 1 ? ShortTimeFormat : LongTimeFormat); break;
            case 'C':
                // Called only to skip repeats, so "cc" prints the date and time once.
                count();
                Append(ShortDateFormat);
                // At midnight the time is left out. Milliseconds do not count, so 00:00:00.400
                // also shows the date alone.
                if (f_.hour != 0 || f_.min != 0 || f_.sec != 0) {
                    out_ += ' ';
                    Append(LongTimeFormat);
                }
                break;
            case 'A': {
                // The starter is already consumed, so the marker begins one position back.
                const size_t at = i - 1;
                const bool pm = f_.hour >= 12;
                if (StartsWithNoCase(fmt, at, "AM/PM")) {
                    // The marker keeps the letter case of the format: "am/pm" gives "pm".
                    out_ += fmt.substr(pm ? at + 3 : at, 2);
                    i = at + 5;
                } else if (StartsWithNoCase(fmt, at, "A/P")) {
                    out_ += fmt[pm ? at + 2 : at];
                    i = at + 3;
                } else if (StartsWithNoCase(fmt, at, "AMPM")) {
                    out_ += pm ? TimePMString : TimeAMString;
                    i = at + 4;
                } else {
                    out_ += starter;
                }
                break;
            }
            case '/': out_ += DateSeparator; break;
            case ':': out_ += TimeSeparator; break;
            case '\'':
            case '"': {
                // Quoted text is copied unchanged; without a closing quote it runs to the end of
                // the format.
                const size_t end = fmt.find(starter, i);
                out_ += fmt.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
                i = end == std::string_view::npos ? fmt.size() : end + 1;
                break;
            }
            default: out_ += starter; break;
            }
        }
        --depth_;
    }

    Fields f_;
    std::string out_;
    int depth_ = 0;
};

}  // namespace

namespace {
std::atomic<bool> nowFixed{false};
std::atomic<double> fixedNow{0.0};
}  // namespace

void SetNowForTest(const TDateTime& value)
{
    // The value is stored before the flag, so a thread that sees the flag set reads the new value.
    fixedNow = value.Val;
    nowFixed = true;
}

void ClearNowForTest() { nowFixed = false; }

TDateTime Now()
{
    if (nowFixed)
        return TDateTime(fixedNow.load());
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    ::localtime_r(&t, &local);
    // Milliseconds come from the same clock reading as the seconds, so the two cannot straddle a
    // tick. The remainder is negative before 1970 and is brought back into range below.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const double days = static_cast<double>(
        DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) - DaysTo18991230);
    const double msOfDay = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) * 1000.0 +
                           static_cast<double>(ms < 0 ? ms + 1000 : ms);
    return TDateTime(days + msOfDay / static_cast<double>(MSecsPerDay));
}

TDateTime Date() { return TDateTime(std::floor(Now().Val)); }

TDateTime Time()
{
    // Now is read once; with two readings, midnight could fall between the value and its floor.
    const double now = Now().Val;
    return TDateTime(now - std::floor(now));
}

TDateTime EncodeDate(int year, int month, int day)
{
    // The month is tested before DaysInMonth uses it as an index. The day limit depends on the
    // year: 29 February passes for 2000 but throws for 1900.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("Invalid argument to date encode");
    return TDateTime(static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DaysTo18991230));
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // The checks above keep the result below one day, so 24:00 is refused; 06:00 gives 21600000
    // ms, or 0.25.
    const long long ms = ((hour * 60LL + min) * 60LL + sec) * 1000LL + msec;
    return TDateTime(static_cast<double>(ms) / static_cast<double>(MSecsPerDay));
}

void DecodeDate(const TDateTime& value, unsigned short& year, unsigned short& month, unsigned short& day)
{
    // Does not throw: a value outside the supported years gives 0 for year, month and day.
    const Fields f = Split(value.Val);
    year = static_cast<unsigned short>(f.year);
    month = static_cast<unsigned short>(f.month);
    day = static_cast<unsigned short>(f.day);
}

void DecodeTime(const TDateTime& value, unsigned short& hour, unsigned short& min, unsigned short& sec,
                unsigned short& msec)
{
    const Fields f = Split(value.Val);
    hour = static_cast<unsigned short>(f.hour);
    min = static_cast<unsigned short>(f.min);
    sec = static_cast<unsigned short>(f.sec);
    msec = static_cast<unsigned short>(f.msec);
}

AnsiString FormatDateTime(const AnsiString& format, const TDateTime& value)
{
    // An empty format acts as "c".
    return AnsiString(Formatter(Split(value.Val)).Format(format.str()));
}

// Five d's select the short date form, giving text such as 2005/03/09.
AnsiString DateToStr(const TDateTime& value) { return FormatDateTime("ddddd", value); }
AnsiString TimeToStr(const TDateTime& value) { return FormatDateTime("tt", value); }
// Unlike TimeToStr, which prints 00:00:00, this drops the time at midnight.
AnsiString DateTimeToStr(const TDateTime& value) { return FormatDateTime("c", value); }
