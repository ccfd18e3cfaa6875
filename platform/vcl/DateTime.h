// Dates and times of the class library: TDateTime counts days since
// 1899-12-30 00:00 as a double, the fraction being the time of day. Texts use
// one fixed short form, "yyyy/mm/dd hh:nn:ss", whatever the user's locale.
#pragma once

#include "platform/vcl/AnsiString.h"

class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    operator double() const { return Val; }

    double Val = 0.0;
};

// The local date and time of the wall clock below, to the millisecond.
TDateTime Now();

// The wall clock: milliseconds since 1970-01-01 00:00 UTC. Now, GetSystemTime
// and GetLocalTime read it. Tests may fix it at an instant (set) and give it
// back to the system clock (reset); it does not run while fixed.
long long WallClockMilliseconds();
void FixWallClockForTest(long long unixMilliseconds);
void ReleaseWallClockForTest();
TDateTime Date();  // today at 00:00
TDateTime Time();  // the time of day alone (date part 0)

// Throw EConvertError for a date that does not exist (year 1 to 9999) or a
// time outside 0:00:00.000 to 23:59:59.999.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);

// The value is first rounded to the millisecond. A value outside the years 1
// to 9999 decodes as all zeros.
void DecodeDate(const TDateTime& value, unsigned short& year, unsigned short& month, unsigned short& day);
void DecodeTime(const TDateTime& value, unsigned short& hour, unsigned short& min, unsigned short& sec,
                unsigned short& msec);

// Format letters, in either case: y/yy (two-digit year), yyy/yyyy, m, mm, mmm
// ("Jan"), mmmm ("January"), d, dd, ddd ("Sun"), dddd ("Sunday"), ddddd (the
// short date), dddddd (the long date), h, hh, n, nn, s, ss, z, zzz, t (short
// time), tt (long time), c (date, and the time unless it is midnight), am/pm,
// a/p and ampm (12-hour clock for the hours before them), '/' and ':' as the
// date and time separators, and literals in '' or "". An m or mm right after
// an h or hh means minutes. An empty format means "c".
AnsiString FormatDateTime(const AnsiString& format, const TDateTime& value);

AnsiString DateToStr(const TDateTime& value);      // "2024/05/01"
AnsiString TimeToStr(const TDateTime& value);      // "07:05:09"
AnsiString DateTimeToStr(const TDateTime& value);  // "2024/05/01 07:05:09", the date alone at midnight
