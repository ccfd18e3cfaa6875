/*
 * Lends the calling thread a C locale through CLocaleScope and formats reals with to_chars, which
 * ignores locales.
 */
#include "platform/vcl/CLocale.h"

#include <charconv>
#include <system_error>

namespace {
locale_t CLocale()
{
    // Created on first use and never freed, so scopes can share it.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
}  // namespace

CLocaleScope::CLocaleScope() : old_(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(old_); }

std::string ClassicReal(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    if (result.ec != std::errc()) return "0";
    return std::string(text, result.ptr);
}
