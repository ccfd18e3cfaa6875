/*
 * Paints crossing axes through Center onto the canvas of Image, dashed or as full lines, and adds
 * numbered scale marks when bScaleShow is set. Draw settles the colour first and stores it in
 * Color, so that axes, marks and labels share it. The mark spacing starts as a pixel length, is
 * converted to machine units, cut down to a power of ten by ScaleStep and converted back to
 * pixels.
 */
#include "measureui/CrossAxis.h"

#include "geometry/Calibrate.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"

#include <cmath>

float TCrossAxis::ScaleStep(double length)
{
    // Written as a negated comparison so that NaN is turned away too, before log10 sees it.
    if (!(length > 0.0) || !std::isfinite(length))
        return 0.0f;
    // For 160 the logarithm is about 2.2, so the step is 100; for 0.16 it is about -0.8 and the
    // step 0.1.
    double step = std::pow(10.0, std::floor(std::log10(length)));
    // log10 may land just below an exact power; correct by one decade.
    if (step * 10.0 <= length)
        step *= 10.0;
    else if (step > length)
        step /= 10.0;
    return static_cast<float>(step);
}

void TCrossAxis::Draw(uint8_t brightness)
{
    if (!bCrossAxisShow || !Image || !Calibrate)
        return;
    // Subtracting from 16777215 flips each colour byte: 255 becomes 16776960. At the default
    // threshold, brightness 126 inverts and 125 does not.
    Color = (bAutoDetective && brightness > InvertThreshold) ? TColor(16777215 - BaseColor) : BaseColor;
    TCanvas* canvas = Image->Canvas();
    const int cx = Center.x;
    const int cy = Center.y;
    const int w = Image->Width();
    const int h = Image->Height();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(Color);
    canvas->Pen()->SetMode(pmCopy);
    const auto line = [canvas](int x0, int y0, int x1, int y1) {
        canvas->MoveTo(x0, y0);
        canvas->LineTo(x1, y1);
    };
    line(cx - 5, cy, cx + 5, cy);
    line(cx, cy - 5, cx, cy + 5);
    // Dashes are 10 pixels long and start 20 apart: with cx 320 and w 640 they begin at 335, 355
    // and so on up to 635.
    if (bVirtual) {
        // Each direction's first dash always; then while it begins inside.
        for (int k = 0; k == 0 || cx + 15 + 20 * k < w; ++k)
            line(cx + 15 + 20 * k, cy, cx + 25 + 20 * k, cy);
        for (int k = 0; k == 0 || cx - 15 - 20 * k >= 0; ++k)
            line(cx - 15 - 20 * k, cy, cx - 25 - 20 * k, cy);
        for (int k = 0; k == 0 || cy + 15 + 20 * k < h; ++k)
            line(cx, cy + 15 + 20 * k, cx, cy + 25 + 20 * k);
        for (int k = 0; k == 0 || cy - 15 - 20 * k >= 0; ++k)
            line(cx, cy - 15 - 20 * k, cx, cy - 25 - 20 * k);
    } else {
        line(0, cy, w, cy);
        line(cx, 0, cx, h);
    }
    if (!bScaleShow)
        return;
    canvas->Font()->SetColor(Color);
    canvas->Font()->SetSize(8);
    canvas->Brush()->SetStyle(bsClear);
    // If 800 pixels span 8 machine units, length is 1.6 and the step becomes 1.
    const double length = 0.2 * Calibrate->PixelLengthToMachine(800.0);
    const float step = ScaleStep(length);
    const int stepPx = static_cast<int>(Calibrate->MachineLengthToPixel(step));
    for (int k = 1; k <= 39; ++k) {
        const AnsiString text = FormatFloat("0.0", k * step);
        const AnsiString negative = AnsiString("-") + text;
        const int d = k * stepPx;
        line(cx + d, cy + 10, cx + d, cy);
        canvas->TextOut(cx + d - 8, cy + 10, text);
        line(cx - d, cy + 10, cx - d, cy);
        canvas->TextOut(cx - d - 8, cy + 10, negative);
        // Image rows grow downwards, so the marks below the centre carry the negative labels.
        line(cx + 10, cy + d, cx, cy + d);
        canvas->TextOut(cx - 20, cy + d - 8, negative);
        line(cx + 10, cy - d, cx, cy - d);
        canvas->TextOut(cx - 20, cy - d - 8, text);
    }
}
