// Number conversions of the class library (settings, dialogs and files read
// numbers through them). The four forms agree on what is a number: a refused
// text throws the conversion error, gives the default and leaves the target
// alone; an accepted integer is written and read back to itself, an accepted
// float to the same text.
#include "FuzzSupport.h"

#include "platform/vcl/SysUtils.h"

#include <cmath>
#include <cstring>

namespace {

void CheckInteger(const AnsiString& text)
{
    int value = 12345;
    const bool accepted = TryStrToInt(text, value);
    bool threw = false;
    int converted = 0;
    try {
        converted = StrToInt(text);
    } catch (const EConvertError&) {
        threw = true;
    }
    FUZZ_CHECK(threw != accepted);
    if (!accepted) {
        FUZZ_CHECK(value == 12345);
        FUZZ_CHECK(StrToIntDef(text, -7) == -7);
        return;
    }
    FUZZ_CHECK(converted == value);
    FUZZ_CHECK(StrToIntDef(text, ~value) == value);
    FUZZ_CHECK(StrToInt(IntToStr(value)) == value);
}

void CheckFloat(const AnsiString& text)
{
    double value = 0.5;
    const bool accepted = TryStrToFloat(text, value);
    bool threw = false;
    double converted = 0.0;
    try {
        converted = StrToFloat(text);
    } catch (const EConvertError&) {
        threw = true;
    }
    FUZZ_CHECK(threw != accepted);
    if (!accepted) {
        FUZZ_CHECK(value == 0.5);
        FUZZ_CHECK(StrToFloatDef(text, -7.25) == -7.25);
        return;
    }
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(std::memcmp(&converted, &value, sizeof value) == 0);
    // Written with 15 digits, the text reads back and writes as the same text.
    const AnsiString written = FloatToStr(value);
    double back = 0.0;
    FUZZ_CHECK(TryStrToFloat(written, back));
    FUZZ_CHECK(FloatToStr(back) == written);
    FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(FuzzBytes(data, size));
    CheckInteger(text);
    CheckFloat(text);
    return 0;
}
