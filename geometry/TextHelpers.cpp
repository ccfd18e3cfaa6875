/*
 * Small helpers for showing and entering numbers, plus one that resizes and fills an image's
 * bitmap. They keep no state between calls.
 */
#include "geometry/TextHelpers.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"

#include <cmath>

namespace {

constexpr char Backspace = 8;
constexpr int PaddedWidth = 10;

// Truncated toward zero, as a whole number; huge magnitudes are held at the
// 64-bit range and NaN gives 0.
long long Whole(double v)
{
    if (std::isnan(v)) return 0;
    // The bounds lie just inside the 64-bit range, because casting a double beyond it is
    // undefined; infinities stop here as well.
    if (v >= 9.2e18) return 9200000000000000000LL;
    if (v <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(v);
}

}  // namespace

AnsiString FormatDegMinSec(double angle)
{
    // Each part is truncated and its remainder times 60 feeds the next: 10.5078125 leaves 30.46875
    // minutes, then 28.125 seconds, giving 10, 30 and 28.
    const long long d = Whole(angle);
    const double minutes = (angle - static_cast<double>(d)) * 60.0;
    const long long m = Whole(minutes);
    const long long s = Whole((minutes - static_cast<double>(m)) * 60.0);
    return IntToStr(d) + ". " + IntToStr(m) + "' " + IntToStr(s) + "'' ";
}

AnsiString FormatPaddedNumber(float value, const AnsiString& pattern)
{
    const AnsiString text = FormatFloat(pattern, value);
    if (text.Length() >= PaddedWidth) return text;
    // Two blanks stand for each missing character, so a text of 5 characters gets 10 blanks and
    // ends up 15 long.
    return AnsiString::StringOfChar(' ', (PaddedWidth - text.Length()) * 2) + text;
}

void FilterNumericKey(const AnsiString& text, char& key)
{
    if (text.IsEmpty()) return;
    if (text == "-" && key == '-') key = 0;
    if (text == "0" || text == "-0") key = '.';
    // Setting the key to 0 discards it. A point is dropped once the text has one: 1.5 refuses it,
    // 15 takes it.
    if (key == '.') {
        if (text.Pos(".") > 0) key = 0;
    } else if (!(key == Backspace || key == '-' || (key >= '0' && key <= '9'))) {
        key = 0;
    }
}

void ClearImage(TImage* image, int width, int height, TColor color)
{
    if (!image) return;
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(width, height);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    // FillRect leaves out the right and bottom edges, so width and height cover the last pixels.
    canvas->FillRect(TRect(0, 0, width, height));
}
