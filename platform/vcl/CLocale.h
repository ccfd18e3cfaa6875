// The C locale for number formatting and parsing, whatever the process locale
// (Qt sets the user's locale at start-up).
#pragma once

#include <clocale>
#include <string>
#include <locale>
#include <locale.h>

// Switches this thread to the C locale for the lifetime of the object.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t old_;
};

// Imbues a stream with the classic locale; every file stream of the program
// goes through this so that numbers read and write with a '.' point.
template <class Stream>
Stream& ImbueClassic(Stream& s)
{
    s.imbue(std::locale::classic());
    return s;
}

// A real in six significant digits in the shorter of plain and exponent
// notation (C's %g), in the C locale whatever the process locale is: as the
// DXF records and the SPC text export write their values.
std::string ClassicReal(double value);
