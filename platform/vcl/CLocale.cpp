#include "platform/vcl/CLocale.h"

namespace {
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
}  // namespace

CLocaleScope::CLocaleScope() : old_(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(old_); }
