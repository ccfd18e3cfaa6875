// The grey histogram of a region, the four automatic thresholds computed from
// it, and the colour-to-grey conversion that prepares the working image.
#include "imaging/Measure.h"

#include "imaging/PixelKernels.h"

#include "platform/vcl/Graphics.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

// The histogram of a region with an empty one counted as one pixel, so the
// divisions of the methods stay defined.
TGreyHistogram HistogramOf(TMeasure& engine, QevROIBW8* region)
{
    TGreyHistogram h;
    engine.GreyHistogram(region, &h, false, nullptr);
    if (h.Total == 0) h.Total = 1;
    return h;
}

// The level of 1 .. 254 where a method's criterion is greatest; the lowest
// such level wins a tie.
int BestLevel(const double (&criterion)[256])
{
    int best = 1;
    for (int t = 2; t <= 254; ++t)
        if (criterion[t] > criterion[best]) best = t;
    return best;
}

}  // namespace

uint32_t TMeasure::GreyHistogram(QevROIBW8* region, TGreyHistogram* histogram, bool draw, HDC dc)
{
    const DWORD start = GetTickCount();
    if (!region || !histogram) return GetTickCount() - start;
    histogram->Total = 0;
    for (int32_t& b : histogram->Bins) b = 0;
    const int w = region->GetWidth();
    const int h = region->GetHeight();
    const int stride = region->LineBytes();
    const unsigned char* row = region->PixelAddress(0, 0);
    if (row && w > 0 && h > 0) {
        uint32_t partial[pixel::CountParts][pixel::CountStride] = {};
        for (int y = 0; y < h; ++y, row += stride) pixel::CountLevels(row, w, partial);
        for (int g = 0; g < 256; ++g) {
            uint32_t sum = 0;
            for (const auto& part : partial) sum += part[g];
            histogram->Bins[g] = static_cast<int32_t>(sum);
        }
        histogram->Total = w * h;
    }

    if (draw && dc) {
        int32_t max = histogram->Bins[0];
        for (int32_t b : histogram->Bins) max = b > max ? b : max;
        RECT box{};
        GetClipBox(dc, &box);
        const int W = box.right;
        const int H = box.bottom;
        // The canvas is the device context: white ground, then one blue bar
        // per grey level, the previous pen put back at the end.
        TBrush oldBrush;
        oldBrush.Assign(*dc->Brush());
        dc->Brush()->SetColor(clWhite);
        dc->Brush()->SetStyle(bsSolid);
        dc->FillRect(TRect(0, 0, W, H));
        dc->Brush()->Assign(oldBrush);
        TPen oldPen;
        oldPen.Assign(*dc->Pen());
        dc->Pen()->SetColor(static_cast<TColor>(RGB(0, 0, 255)));
        dc->Pen()->SetWidth(1);
        dc->Pen()->SetStyle(psSolid);
        // An empty histogram has no bar height to scale to: only the ground.
        if (max > 0)
            for (int g = 0; g < 256; ++g) {
                const int x = static_cast<int>(static_cast<double>(g) * W / 256 + 0.5);
                const int y = static_cast<int>(H - static_cast<double>(histogram->Bins[g]) * H / max + 0.5);
                dc->MoveTo(x, H);
                dc->LineTo(x, y);
            }
        dc->Pen()->Assign(oldPen);
    }
    return GetTickCount() - start;
}

int TMeasure::ThresholdIterative(QevROIBW8* region)
{
    const TGreyHistogram h = HistogramOf(*this, region);
    // Cumulative sums in 64 bits: 255 times the pixels of a large image does
    // not fit into 32.
    uint64_t s1[256], c1[256];
    uint64_t s = 0, c = 0;
    for (int g = 0; g < 256; ++g) {
        s += static_cast<uint64_t>(g) * static_cast<uint64_t>(h.Bins[g]);
        c += static_cast<uint64_t>(h.Bins[g]);
        s1[g] = s;
        c1[g] = c;
    }
    auto mean = [](uint64_t sum, uint64_t count) {
        return static_cast<double>(sum) / (count == 0 ? 1.0 : static_cast<double>(count));
    };
    // The means move monotonically with t, so the iteration settles within
    // 256 steps; the bound keeps it finite whatever the histogram.
    int t = 128;
    for (int step = 0; step < 256; ++step) {
        const double m1 = mean(s1[t], c1[t]);
        const double m2 = mean(s1[255] - s1[t], c1[255] - c1[t]);
        const int next = static_cast<int>((m1 + m2) * 0.5);
        if (next == t) break;
        t = next;
    }
    return t;
}

int TMeasure::ThresholdEntropy(QevROIBW8* region)
{
    const TGreyHistogram h = HistogramOf(*this, region);
    // F(t) scores the split into 0 .. t - 1 and t .. 255 by the sum of the
    // two classes' entropies in bits. Each class is measured by its own
    // counts, summed upwards for the lower class and downwards for the upper
    // one: an empty class scores exactly 0. (Taking the upper class as the
    // whole histogram less the lower one leaves rounding residues once it is
    // empty, which score below 0 and ended the search at the top of the
    // histogram.)
    const double L = std::log(2.0);
    double hLogH[256];
    for (int g = 0; g < 256; ++g) hLogH[g] = h.Bins[g] > 0 ? h.Bins[g] * std::log(static_cast<double>(h.Bins[g])) : 0.0;
    auto entropy = [L](int64_t count, double sumHLogH) {
        if (count == 0) return 0.0;
        const double c = static_cast<double>(count);
        return (std::log(c) - sumHLogH / c) / L;
    };
    double lower[257], upper[257];
    int64_t lowerCount[257], upperCount[257];
    lower[0] = 0.0;
    lowerCount[0] = 0;
    for (int t = 0; t < 256; ++t) {
        lower[t + 1] = lower[t] + hLogH[t];
        lowerCount[t + 1] = lowerCount[t] + h.Bins[t];
    }
    upper[256] = 0.0;
    upperCount[256] = 0;
    for (int t = 255; t >= 0; --t) {
        upper[t] = upper[t + 1] + hLogH[t];
        upperCount[t] = upperCount[t + 1] + h.Bins[t];
    }
    double F[256];
    for (int t = 0; t < 256; ++t)
        F[t] = entropy(lowerCount[t], lower[t]) + entropy(upperCount[t], upper[t]);
    return BestLevel(F);
}

int TMeasure::ThresholdOtsu(QevROIBW8* region)
{
    const TGreyHistogram h = HistogramOf(*this, region);
    // The class weight and moment from whole-number sums, so that they are
    // exactly 0 and 1 at the ends of the histogram.
    const double total = h.Total;
    int64_t sumAll = 0;
    for (int g = 0; g < 256; ++g) sumAll += static_cast<int64_t>(g) * h.Bins[g];
    const double muT = static_cast<double>(sumAll) / total;
    double sigma[256];
    int64_t countBelow = 0, sumBelow = 0;
    for (int t = 0; t < 256; ++t) {
        const double w = static_cast<double>(countBelow) / total;
        const double mu = static_cast<double>(sumBelow) / total;
        sigma[t] = (w == 0.0 || w == 1.0) ? 0.0 : (muT * w - mu) * (muT * w - mu) / w / (1.0 - w);
        countBelow += h.Bins[t];
        sumBelow += static_cast<int64_t>(t) * h.Bins[t];
    }
    return BestLevel(sigma);
}

int TMeasure::ThresholdPeakSpacing(QevROIBW8* region)
{
    const TGreyHistogram hist = HistogramOf(*this, region);
    int h[256];
    for (int g = 0; g < 256; ++g) h[g] = hist.Bins[g];
    // Smoothing in place over three levels, rounded to the nearest integer;
    // the ends first, then upwards with the level below already smoothed.
    auto third = [](double sum) { return static_cast<int>(sum / 3.0 + 0.5); };
    h[0] = third(2.0 * h[0] + h[1]);
    h[255] = third(2.0 * h[255] + h[254]);
    for (int g = 1; g <= 254; ++g) h[g] = third(static_cast<double>(h[g - 1]) + h[g] + h[g + 1]);

    int falling[256];
    int count = 0;
    for (int g = 1; g <= 254; ++g)
        if (h[g - 1] >= h[g] && h[g] > h[g + 1]) falling[count++] = g;

    int minimum = 0;
    for (int g = 255; g >= 0; --g)
        if (h[g] > 0) {
            minimum = static_cast<int>(h[g] * 0.1 + 0.5);
            break;
        }
    int result = 0;
    int bestGap = 0;
    for (int k = 1; k < count; ++k) {
        const int gap = falling[k] - falling[k - 1];
        if (h[falling[k]] >= minimum && gap >= 20 && gap > bestGap) {
            bestGap = gap;
            result = falling[k];
        }
    }
    return result;
}

void TMeasure::CopyColourToGrey(const QevROIC24& source, QevImageBW8& target)
{
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    target.Resize(w, h);
    if (target.GetWidth() != w || target.GetHeight() != h) return;
    const int step = source.PixelStep();
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = source.PixelAddress(0, y);
        unsigned char* out = target.PixelAddress(0, y);
        if (!in || !out) return;
        // Blue, green, red.
        if (step == 3)
            pixel::GreyFromBgr(in, out, w);
        else
            for (int x = 0; x < w; ++x, in += step) out[x] = pixel::GreyOfBgr(in);
    }
}
