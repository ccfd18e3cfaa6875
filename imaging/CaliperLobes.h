// The two halves of a caliper's edge search, inlined where a search runs
// them with code of its own between them: the lobes of the derivative
// (their level crossings, then the lobes with their parabolas' sums), and
// the edge recorded from each lobe's solved parabola.
#pragma once

#include "imaging/CaliperSteps.h"
#include "imaging/PixelKernels.h"
#include "imaging/QevCurveRegression.h"
#include "imaging/QevImage.h"
#include "imaging/QevMeasure.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace calipersteps {

// Whether any of the bits lo .. hi (lo <= hi) is set, bit i being bit i %
// 64 of bits[i / 64].
inline bool AnyBit(const uint64_t* bits, int lo, int hi)
{
    const int wl = lo / 64, wh = hi / 64;
    const uint64_t from = ~uint64_t{0} << (lo % 64);
    const uint64_t to = ~uint64_t{0} >> (63 - hi % 64);
    if (wl == wh) return (bits[wl] & from & to) != 0;
    if ((bits[wl] & from) != 0) return true;
    for (int w = wl + 1; w < wh; ++w)
        if (bits[w] != 0) return true;
    return (bits[wh] & to) != 0;
}

// The crossings of one polarity's level (threshold rising, -threshold
// falling) by a derivative of count samples, 2 .. QevImage::MaxCrossings +
// 1, with the sides of that level each sample lies on (above, below, as
// pixel::LevelSides gives them, each with a word more than the count
// needs): where the derivative meets the level (a sample on it) or crosses
// it (two neighbours on opposite sides), in order, over the places 0 ..
// count - 2, into crossings. The lobes lie between crossings first .. n - 1
// (LobesOf below).
struct TCrossings {
    int First = 0, Count = 0;
};
[[gnu::always_inline]] inline TCrossings LevelCrossings(const float* d, int count, int threshold, bool rising,
                                                        uint64_t* above, uint64_t* below, double* crossings)
{
    const double T = threshold;
    const double level = rising ? T : -T;
    const int words = (count + 63) / 64;
    above[words] = below[words] = 0;
    int n = 0;
    const auto scan = [&](int w) __attribute__((always_inline)) {
        const uint64_t a = above[w], b = below[w];
        const uint64_t nextA = (a >> 1) | (above[w + 1] << 63), nextB = (b >> 1) | (below[w + 1] << 63);
        const uint64_t on = ~(a | b);
        uint64_t places = on | (a & nextB) | (b & nextA);
        const int limit = count - 1 - w * 64;
        if (limit < 64) places &= (uint64_t{1} << limit) - 1;
        while (places != 0) {
            const int j = std::countr_zero(places);
            places &= places - 1;
            const int i = w * 64 + j;
            if ((on >> j) & 1) {
                crossings[n++] = i;
            } else {
                const double da = static_cast<double>(d[i]) - level;
                const double db = static_cast<double>(d[i + 1]) - level;
                crossings[n++] = i + da / (da - db);
            }
        }
    };
    // Most derivatives fit in one word.
    if (words == 1)
        scan(0);
    else
        for (int w = 0; w < words; ++w) scan(w);
    // A crossing on the first or last sample opens no lobe unless the
    // derivative next to it lies beyond the level.
    auto beyond = [&](double v) { return rising ? v > T : v < -T; };
    int first = 0;
    if (n > 0 && crossings[0] == 0.0 && !beyond(d[1])) first = 1;
    if (n > first && crossings[n - 1] == count - 1 && !beyond(d[count - 2])) --n;
    return {first, n};
}

// The lobes between the crossings of a polarity's level that
// LevelCrossings found, in order, to sink (lobe, sums); lobeSide holds the
// samples beyond the level on its side (above +threshold rising, below
// -threshold falling).
template <typename Sink>
[[gnu::always_inline]] inline void LobesOf(const float* d, bool rising, const uint64_t* lobeSide,
                                           const double* crossings, TCrossings found, Sink&& sink)
{
    // A lobe has a sample beyond the level on its side of it.
    for (int k = found.First; k + 1 < found.Count; ++k) {
        const double s = crossings[k];
        const double e = crossings[k + 1];
        const int lo = static_cast<int>(s) + 1;
        int hi = static_cast<int>(e);
        if (hi == e) --hi;
        if (lo > hi || !AnyBit(lobeSide, lo, hi)) continue;

        // The parabola through (s, 0), the lobe's samples and (e, 0). It
        // is fitted in positions relative to s, which gives the same
        // parabola as absolute positions without the loss of precision
        // that powers of large positions bring into the normal matrix.
        const double width = e - s;
        // The point (0, 0) adds 1 to the count and 0 to every other sum.
        QevParabolaSums sums;
        sums.S0 = 1.0;
        for (int i = lo; i <= hi; ++i) sums.Add(static_cast<double>(i) - s, d[i]);
        sums.Add(width, 0.0);
        sink(TLobe{s, width, lo, hi, rising}, sums);
    }
}

// Every lobe of the polarities wanted, the rising ones first, each
// polarity's in order along the profile: sink (lobe, sums) takes each with
// the sums of the parabola through (Start, 0), its samples and (Start +
// Width, 0), positions relative to Start.
template <typename Sink>
[[gnu::always_inline]] inline void EachLobe(const float* values, int count, int threshold, bool wantRising,
                                            bool wantFalling, Sink&& sink)
{
    constexpr int MaxCrossings = QevImage::MaxCrossings;
    // The edge tables hold 1024 records: a longer derivative is searched
    // over its first 1025 samples, which give at most 1024 crossings.
    count = std::min(count, MaxCrossings + 1);
    if (count < 2) return;

    // Which side of each polarity's level every sample lies on, one bit a
    // sample: above it, below it, or neither (on it). The levels are whole
    // numbers, so the float comparisons decide as the double ones would.
    constexpr int MaxWords = (MaxCrossings + 1 + 63) / 64;
    uint64_t sides[2][2][MaxWords + 1];
    pixel::LevelSides(values, count, static_cast<float>(threshold), static_cast<float>(-threshold), sides[0][0],
                      sides[0][1], sides[1][0], sides[1][1]);
    // Crossings are kept in double, so that lobes of the same shape at
    // different places give the same parabola to the last float bit.
    double crossings[MaxCrossings];
    for (int polarity = 0; polarity < 2; ++polarity) {
        const bool rising = polarity == 0;
        if (rising ? !wantRising : !wantFalling) continue;
        uint64_t* above = sides[polarity][0];
        uint64_t* below = sides[polarity][1];
        const TCrossings found = LevelCrossings(values, count, threshold, rising, above, below, crossings);
        LobesOf(values, rising, rising ? above : below, crossings, found, sink);
    }
}

inline void RecordEdge(int x1, int y1, int x2, int y2, const TLobe& lobe, const double* c, int minHeight, int minArea,
                       QevPeak* risingPeaks, QevPeak* fallingPeaks, int& risingCount, int& fallingCount)
{
    if (c[2] == 0.0) return;
    const bool rising = lobe.Rising;
    const double s = lobe.Start, width = lobe.Width;
    const double u = -c[1] / (2.0 * c[2]);
    const double height = c[0] + c[1] * u + c[2] * u * u;
    const double area = c[0] * width + c[1] / 2.0 * width * width + c[2] / 3.0 * width * width * width;
    const bool keep = rising ? height > minHeight && area >= minArea : height < -minHeight && -area >= minArea;
    if (!keep) return;

    // The point at profile position t, along the window's longer axis.
    const int L = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    auto along = [L](int a, int b, float t) {
        return L ? static_cast<float>(a) + t * static_cast<float>(b - a) / static_cast<float>(L) : static_cast<float>(a);
    };
    QevPeak& p = rising ? risingPeaks[risingCount++] : fallingPeaks[fallingCount++];
    p.Start = static_cast<float>(s);
    p.Width = static_cast<float>(width);
    p.Height = static_cast<float>(std::fabs(height));
    p.Position = static_cast<float>(s + u);
    p.Area = static_cast<float>(std::fabs(area));
    p.X = along(x1, x2, p.Position);
    p.Y = along(y1, y2, p.Position);
}

}  // namespace calipersteps
