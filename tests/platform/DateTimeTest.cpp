/*
 * Checks a date value that counts days in its whole part and holds the time of day in its
 * fraction, along with the texts and clock readings made from it. Most tests encode a known date
 * or time, decode or format it, and compare the result with a table of cases. The last two read
 * the clock: one brackets Now between two readings of the C library, the other holds the wall
 * clock at a fixed instant and changes the time zone. That one alters state shared by the whole
 * process and has to put it back before it ends.
 */
#include "platform/vcl/DateTime.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "support/ScopedEnv.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

TEST(DateTime, EncodesDaysSince18991230AndDecodesThemBack)
{
    struct Case { int y, m, d; double serial; };
    // 1900 was no leap year: 1 January is 2, and 31 days of January plus 28 of February make 1
    // March 61.
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 29, -1},     {1900, 1, 1, 2},        {1900, 3, 1, 61},
        {2000, 1, 1, 36526},   {2024, 2, 29, 45351},   {2024, 12, 31, 45657},  {9999, 12, 31, 2958465},
        {1, 1, 1, -693593},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d).Val, c.serial) << c.y << "-" << c.m << "-" << c.d;
        // For the serial -1 the value decoded is -1.75, which must still be 29 December and not
        // the 28th.
        unsigned short y = 0, m = 0, d = 0;
        // A time of day moves away from the epoch: before it the fraction is subtracted.
        DecodeDate(c.serial + (c.serial < 0 ? -0.75 : 0.75), y, m, d);
        // Folds the date into one number, 20240229 for 29 February 2024, so a single check covers
        // all three fields.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
    }
}

TEST(DateTime, RefusesDatesAndTimesThatDoNotExist)
{
    // Covers February in a common century year and a common year, a month of 30 days, and values
    // just outside the ranges. Years run from 1 to 9999.
    const int badDates[][3] = {{1900, 2, 29}, {2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                               {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& d : badDates) EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError) << d[0] << d[1] << d[2];
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    // Each row has one field just past its range; 24:00 is refused and does not become the next
    // midnight.
    const int badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& t : badTimes) EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
}

TEST(DateTime, EveryMinuteOfADayDecodesToTheTimeItWasEncodedFrom)
{
    const double day = EncodeDate(2024, 5, 1);
    for (int minute = 0; minute < 24 * 60; ++minute) {
        // The first, the second and the last millisecond of each minute, where a rounding error
        // would spill into the neighbouring one.
        for (const int ms : {0, 1, 59999}) {
            const int h = minute / 60, n = minute % 60, s = ms / 1000, z = ms % 1000;
            unsigned short hh = 0, nn = 0, ss = 0, zz = 0, y = 0, m = 0, d = 0;
            const TDateTime t = day + EncodeTime(h, n, s, z);
            DecodeTime(t, hh, nn, ss, zz);
            DecodeDate(t, y, m, d);
            // Compares in milliseconds since midnight. ASSERT ends the test at the first mismatch,
            // where EXPECT could report thousands.
            ASSERT_EQ(((hh * 60 + nn) * 60 + ss) * 1000 + zz, ((h * 60 + n) * 60 + s) * 1000 + z);
            // Guards the end of the day: 23:59:59.999 must not round up into 2 May.
            ASSERT_EQ(d, 1);
        }
    }
}

TEST(DateTime, RoundsToTheMillisecondSoTheLastInstantOfADayBecomesTheNextMidnight)
{
    unsigned short y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, z = 0;
    // 0.0001 of a second is a tenth of a millisecond, so the nearest whole millisecond is
    // midnight. Date and time must round together, or the result would be 31 December at 00:00.
    const double almostMidnight = EncodeDate(2024, 12, 31) + 1.0 - 0.0001 / 86400.0;
    DecodeDate(almostMidnight, y, m, d);
    DecodeTime(almostMidnight, h, n, s, z);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20250101);
    // None of the fields can be negative, so a sum of zero means that each one is zero.
    EXPECT_EQ(h + n + s + z, 0);
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", almostMidnight), "2025/01/01 00:00:00.000");
}

TEST(DateTime, ValuesBeforeTheEpochCountTheTimeForwardFromTheirDay)
{
    // The whole part -1 names 29 December and the fraction 0.25 is six hours after its midnight,
    // not six hours before it.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", -1.25), "1899/12/29 06:00");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", 1.25), "1899/12/31 06:00");
}

TEST(FormatDateTime, WritesEachFieldAsItsFormatLettersAsk)
{
    const TDateTime morning = EncodeDate(2024, 5, 1) + EncodeTime(7, 5, 9, 45);  // a Wednesday
    const TDateTime evening = EncodeDate(2024, 5, 1) + EncodeTime(19, 5, 9, 0);
    // Half past midnight is the hour 0, which a 12 hour clock writes as 12.
    const TDateTime justAfterMidnight = EncodeDate(2024, 5, 1) + EncodeTime(0, 30, 0, 0);
    struct Case { const char* format; TDateTime value; const char* text; };
    // The letters work in either case, and am/pm is written in the case the format uses. An empty
    // format acts like "c", which leaves the time out at midnight. A quote that is never closed
    // makes the rest plain text.
    const Case cases[] = {
        {"yyyy/mm/dd hh:nn:ss", morning, "2024/05/01 07:05:09"},
        {"yy-m-d h:n:s", morning, "24-5-1 7:5:9"},
        {"y", morning, "24"},
        {"YYYY_MM_DD_HH_NN", morning, "2024_05_01_07_05"},
        {"ss.zzz", morning, "09.045"},
        {"s.z", morning, "9.45"},
        {"d mmm yyyy", morning, "1 May 2024"},
        {"dddd, mmmm dd", morning, "Wednesday, May 01"},
        {"ddd", EncodeDate(2024, 5, 5), "Sun"},
        {"ddddd", morning, "2024/05/01"},
        {"dddddd", morning, "Wednesday, May 1, 2024"},
        {"t", morning, "07:05"},
        {"tt", morning, "07:05:09"},
        {"c", morning, "2024/05/01 07:05:09"},
        {"c", EncodeDate(2024, 5, 1), "2024/05/01"},
        {"", EncodeDate(2024, 5, 1), "2024/05/01"},
        {"h:nn am/pm", morning, "7:05 am"},
        {"h:nn am/pm", evening, "7:05 pm"},
        {"hh AM/PM", justAfterMidnight, "12 AM"},
        {"h a/p", evening, "7 p"},
        {"h ampm", evening, "7 PM"},
        {"hh:nn", evening, "19:05"},
        {"'Date:' yyyy \"at\" hh", morning, "Date: 2024 at 07"},
        {"'unclosed yyyy", morning, "unclosed yyyy"},
        {"yyyy-mm-dd", morning, "2024-05-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << '"' << c.format << '"';
}

TEST(FormatDateTime, ReadsMAfterAnHourAsMinutes)
{
    // Month 3 and minute 42 cannot be mistaken for each other, so the text shows which way an m
    // was read.
    const TDateTime t = EncodeDate(2024, 3, 1) + EncodeTime(10, 42, 7, 0);
    struct Case { const char* format; const char* text; };
    const Case cases[] = {
        {"hh:mm", "10:42"},
        {"h:m", "10:42"},
        {"hh \"o'clock\" mm", "10 o'clock 42"},  // literals do not end the hour's reach
        {"hh:mm:ss mm", "10:42:07 03"},          // after the seconds m is the month again
        {"mm/dd hh:mm", "03/01 10:42"},
        {"hh:nn:ss dd mm", "10:42:07 01 03"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.text) << c.format;
}

TEST(DateTime, ShortTextsUseTheFixedYearMonthDayForm)
{
    // The 999 milliseconds are dropped: the texts say 14:03:02 and do not round up to 14:03:03.
    const TDateTime t = EncodeDate(2009, 11, 3) + EncodeTime(14, 3, 2, 999);
    EXPECT_EQ(DateToStr(t), "2009/11/03");
    EXPECT_EQ(TimeToStr(t), "14:03:02");
    EXPECT_EQ(DateTimeToStr(t), "2009/11/03 14:03:02");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2009, 11, 3)), "2009/11/03");
}

TEST(DateTime, NowIsTheLocalClockTime)
{
    // Turns whole seconds of the C clock into a local date value. tm counts years from 1900 and
    // months from 0, hence the two corrections.
    auto local = [](std::time_t t) {
        std::tm tm {};
        ::localtime_r(&t, &tm);
        return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
    };
    const double before = local(std::time(nullptr));
    const double now = Now();
    const double today = Date();
    const double time = Time();
    // std::time drops the fraction of the second, so the upper bound needs one second more to lie
    // after Now.
    const double after = local(std::time(nullptr)) + 1.0 / 86400.0;
    // time() may read a coarser clock than Now(): allow a few milliseconds.
    const double slack = 5.0 / 86400000.0;
    EXPECT_LE(before, now + slack);
    EXPECT_LT(now, after + slack);
    EXPECT_EQ(today, std::floor(today));
    // Date is compared with both bounds because midnight may pass between the two readings.
    EXPECT_GE(today, std::floor(before));
    EXPECT_LE(today, std::floor(after));
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
}

// The wall clock fixed at 2007-03-04 23:30 UTC in a zone eight hours east:
// the system time is still the 4th, the local time and Now already the 5th.
TEST(DateTime, SystemTimeIsUniversalAndLocalTimeFollowsTheZone)
{
    // Held in an optional so the variable can be given up in the middle of the test, before the
    // last tzset, and not only at its end.
    std::optional<ScopedEnv> zone;
    // In a POSIX zone text the offset is what must be added to reach universal time, so -8 means
    // eight hours east.
    zone.emplace("TZ", "CST-8");
    ::tzset();
    // The value is in milliseconds; the 123 added must come back in wMilliseconds.
    FixWallClockForTest(1173051000000LL + 123);
    SYSTEMTIME utc {}, local {};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ((std::vector<int>{utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wMilliseconds}),
              (std::vector<int>{2007, 3, 4, 23, 30, 123}));
    // 23:30 plus eight hours is 07:30 on the 5th. wDayOfWeek counts from Sunday as 0, so 1 is
    // Monday.
    EXPECT_EQ((std::vector<int>{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wDayOfWeek}),
              (std::vector<int>{2007, 3, 5, 7, 30, 1}));
    EXPECT_EQ(DateTimeToStr(Now()), "2007/03/05 07:30:00");
    // Without this every later test in the process would still read the fixed time. A year of 2024
    // or later shows that the real clock is back.
    ReleaseWallClockForTest();
    GetSystemTime(&utc);
    EXPECT_GE(utc.wYear, 2024);
    // Must come before tzset, which reads TZ again and would otherwise keep the test's zone.
    zone.reset();
    ::tzset();
}
