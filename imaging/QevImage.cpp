/*
 * Works on grey and colour pixels in place or from one image to another, and finds edges along a
 * caliper line. The caliper's steps run in sequence: sample the line into a profile, smooth it,
 * differentiate it, then turn the lobes of the derivative into rising and falling edges. The
 * calipersteps functions do this work, and the QevImage methods of the profile part wrap them with
 * a clock and return milliseconds. The image operations leave their time in ElapsedMs instead.
 * Where a call reports refused arguments, it does so with -1 in place of the time.
 */
#include "imaging/QevImage.h"

#include "imaging/QevCurveRegression.h"
#include "imaging/QevMeasure.h"
#include "imaging/PixelKernels.h"
#include "imaging/CaliperLobes.h"
#include "imaging/CaliperSteps.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives 32
// ms. Work shorter than one step of the counter reads as 0.
int32_t Since(DWORD start) { return static_cast<int32_t>(GetTickCount() - start); }

// Neither pointer is tested here; callers rule out null first.
bool SameSize(QevGenericROI* a, QevGenericROI* b)
{
    return a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight();
}

// Writes f(source pixel) into every target pixel of the rectangle, row by
// row; the loops are plain enough for the compiler to vectorise.
template <typename F>
void MapPixels(QevROIBW8* source, QevROIBW8* target, F f)
{
    // The size comes from the source alone, so the caller must have checked that the target
    // matches. Source and target may be the same rectangle, since each pixel is read before it is
    // written.
    const unsigned char* in = source->PixelAddress(0, 0);
    unsigned char* out = target->PixelAddress(0, 0);
    if (!in || !out) return;
    const int width = source->GetWidth();
    const int height = source->GetHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out[x] = f(in[x]);
        in += source->LineBytes();
        // Each side advances by its own line length, so rectangles inside images of different
        // widths work.
        out += target->LineBytes();
    }
}

template <typename Image>
bool CopyImage(Image* source, Image* target)
{
    // Null is the one case that gives false, which the callers turn into -1.
    if (!source || !target) return false;
    // Copying an image onto itself would hand memcpy overlapping blocks.
    if (source == target) return true;
    if (!SameSize(source, target)) target->Resize(source->GetWidth(), source->GetHeight());
    // Addresses are taken after Resize, which may replace the target's pixels. The copy is one
    // block of whole lines, so it relies on images of equal size having equal line lengths and on
    // rows that ascend in memory.
    const unsigned char* in = source->PixelAddress(0, 0);
    unsigned char* out = target->PixelAddress(0, 0);
    // A source without pixels cannot size the target; nothing is copied.
    if (in && out && SameSize(source, target))
        std::memcpy(out, in, static_cast<size_t>(source->LineBytes()) * static_cast<size_t>(source->GetHeight()));
    // Also reached when no pixels were copied, so that case reports a time and not -1.
    return true;
}

}  // namespace

void QevImage::Threshold(QevROIBW8* image, int mode, int low, int high)
{
    const DWORD start = GetTickCount();
    unsigned char* row = image ? image->PixelAddress(0, 0) : nullptr;
    // Any other mode, a null image or one without pixels changes nothing, yet the time is still
    // set. Mode 1 uses just high, mode 2 just low and mode 3 both.
    if (row && (mode == 1 || mode == 2 || mode == 3)) {
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        const int stride = image->LineBytes();
        for (int y = 0; y < height; ++y, row += stride) {
            if (mode == 1) pixel::ThresholdAbove(row, width, high);
            if (mode == 2) pixel::ThresholdBelow(row, width, low);
            if (mode == 3) pixel::ThresholdBetween(row, width, low, high);
        }
    }
    ElapsedMs = Since(start);
}

void QevImage::Fill(QevROIBW8* image, int value)
{
    const DWORD start = GetTickCount();
    if (image) {
        // The value is cut to its low eight bits: 256 fills with 0 and 300 with 44. Each row is
        // filled over the rectangle's width, so bytes between its rows keep their values.
        unsigned char* row = image->PixelAddress(0, 0);
        if (row)
            for (int y = 0; y < image->GetHeight(); ++y, row += image->LineBytes())
                std::memset(row, static_cast<unsigned char>(value), static_cast<size_t>(image->GetWidth()));
    }
    ElapsedMs = Since(start);
}

void QevImage::CopyBW8(QevImageBW8* source, QevImageBW8* target)
{
    const DWORD start = GetTickCount();
    ElapsedMs = CopyImage(source, target) ? Since(start) : -1;
}

void QevImage::CopyC24(QevImageC24* source, QevImageC24* target)
{
    const DWORD start = GetTickCount();
    ElapsedMs = CopyImage(source, target) ? Since(start) : -1;
}

void QevImage::CopyBW8ToC24(QevImageBW8* source, QevImageC24* target)
{
    const DWORD start = GetTickCount();
    if (!source || !target) {
        ElapsedMs = -1;
        return;
    }
    // The target takes the source's size here, unlike in CopyRows and Invert, which refuse unequal
    // sizes.
    if (!SameSize(source, target)) target->Resize(source->GetWidth(), source->GetHeight());
    // A source without pixels cannot size the target; nothing is written.
    if (SameSize(source, target) && source->PixelAddress(0, 0) && target->PixelAddress(0, 0)) {
        const int width = source->GetWidth();
        for (int y = 0; y < source->GetHeight(); ++y) {
            // Row addresses are looked up anew for each y, so the two line lengths need not be
            // related.
            const unsigned char* in = source->PixelAddress(0, y);
            unsigned char* out = target->PixelAddress(0, y);
            // Equal values in all three bytes make a grey pixel whatever the channel order.
            for (int x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
        }
    }
    ElapsedMs = Since(start);
}

void QevImage::CopyRows(QevROIBW8* source, QevROIBW8* target)
{
    const DWORD start = GetTickCount();
    if (!source || !target || !SameSize(source, target)) {
        ElapsedMs = -1;
        return;
    }
    const unsigned char* in = source->PixelAddress(0, 0);
    unsigned char* out = target->PixelAddress(0, 0);
    if (in && out)
        for (int y = 0; y < source->GetHeight(); ++y) {
            // memmove, because source and target may be rectangles of one image whose bytes
            // overlap within a row.
            std::memmove(out, in, static_cast<size_t>(source->GetWidth()));
            in += source->LineBytes();
            out += target->LineBytes();
        }
    ElapsedMs = Since(start);
}

void QevImage::Invert(QevROIBW8* source, QevROIBW8* target)
{
    const DWORD start = GetTickCount();
    if (!source || !target || !SameSize(source, target)) {
        ElapsedMs = -1;
        return;
    }
    // The complement of a byte is 255 minus its value: 0 becomes 255 and 200 becomes 55. Inverting
    // in place works.
    MapPixels(source, target, [](unsigned char v) { return static_cast<unsigned char>(~v); });
    ElapsedMs = Since(start);
}

// ---- Profile operations ----

bool calipersteps::Sample(QevROIBW8* image, int x1, int y1, int x2, int y2, QevBW8Vector& profile)
{
    // Emptied before the checks, so a failed call leaves a profile of count 0 and not the samples
    // of an earlier line.
    profile.Reset();
    if (!image) return false;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Both ends must lie on the image. The pixels between are not tested one by one; that holds as
    // long as WalkLine stays within the box the ends span.
    auto inside = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
    if (!inside(x1, y1) || !inside(x2, y2)) return false;
    const unsigned char* base = image->PixelAddress(0, 0);
    if (!base) return false;
    // Signed and pointer-wide, so a negative line length works and the offset is not computed in
    // int.
    const ptrdiff_t line = image->LineBytes();
    const ptrdiff_t step = image->PixelStep();
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // One sample per step along the longer axis, written straight into the
    // profile's storage.
    profile.SetCount(static_cast<uint32_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
    // Fetched after SetCount, which may move the storage. A line from (10,20) to (14,22) has
    // max(4,2) + 1 = 5 samples.
    unsigned char* out = profile.GetData();
    // Writes without a bounds check: WalkLine must visit exactly as many points as SetCount
    // reserved for, both ends included.
    auto sample = [&](int x, int y) { *out++ = base[y * line + x * step]; };

    // A row read left to right with adjacent pixels is one block. Lines running right to left,
    // single points and wider pixel steps take the general walk.
    if (dy == 0 && dx > 0 && step == 1)
        std::memcpy(out, base + y1 * line + x1, static_cast<size_t>(dx) + 1);
    else
        WalkLine(x1, y1, x2, y2, sample);
    return true;
}

int QevImage::LineProfile(QevROIBW8* image, int x1, int y1, int x2, int y2, QevBW8Vector& profile)
{
    const DWORD start = GetTickCount();
    return calipersteps::Sample(image, x1, y1, x2, y2, profile) ? Since(start) : -1;
}

void calipersteps::Smooth(QevBW8Vector& source, QevBW8Vector& target, int n)
{
    const int len = static_cast<int>(source.GetCount());
    // On any of these conditions the target keeps what it held. The caller must set the target's
    // count beforehand; it is not adjusted here.
    if (n <= 0 || len < 2 * n + 1 || target.GetCount() != source.GetCount()) return;

    // Running sums over the source: sums[i] is the sum of the first i
    // samples. Profiles of caliper length keep them on the stack.
    constexpr int kStackSums = 2048;
    // One entry more than the samples, for the leading 0; this takes about 16 KB of stack.
    int64_t stackSums[kStackSums + 1];
    std::vector<int64_t> heapSums;
    int64_t* sums = stackSums;
    if (len > kStackSums) {
        heapSums.resize(static_cast<size_t>(len) + 1);
        sums = heapSums.data();
    }
    const unsigned char* p = source.GetData();
    sums[0] = 0;
    for (int i = 0; i < len; ++i) sums[i + 1] = sums[i] + p[i];
    // Samples beyond either end count as copies of the end sample, so the window keeps its full
    // size there.
    const int64_t first = p[0];
    const int64_t last = p[len - 1];

    unsigned char* out = target.GetData();
    const int64_t window = 2 * n + 1;
    // For samples 10, 20, 60 and n = 1: at i = 0 the sum is 10 + 20 plus one extra 10, and 40 / 3
    // gives 13; at i = 2 it is 20 + 60 plus one extra 60, and 140 / 3 gives 46.
    for (int i = 0; i < len; ++i) {
        const int lo = std::max(i - n, 0);
        const int hi = std::min(i + n, len - 1);
        const int64_t before = std::max(n - i, 0);
        const int64_t after = std::max(i + n - (len - 1), 0);
        const int64_t sum = sums[hi + 1] - sums[lo] + before * first + after * last;
        // The division drops the fraction, and a mean of bytes fits a byte. The source is no
        // longer read by now, so source and target may be the same vector.
        out[i] = static_cast<unsigned char>(sum / window);
    }
}

int QevImage::MovingAverage(QevBW8Vector& source, QevBW8Vector& target, int n)
{
    const DWORD start = GetTickCount();
    // A refused smoothing is not reported: the return value is a time either way.
    calipersteps::Smooth(source, target, n);
    return Since(start);
}

void calipersteps::Differentiate(QevBW8Vector& profile, float* values)
{
    // The length of values is not passed, so the caller must provide room for a profile of this
    // count.
    pixel::CentralDifference(profile.GetData(), static_cast<int>(profile.GetCount()), values);
}

int QevImage::Derivative(QevBW8Vector& profile, float* values)
{
    const DWORD start = GetTickCount();
    calipersteps::Differentiate(profile, values);
    return Since(start);
}

int QevImage::FindPeaks(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
                        QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold, int minHeight,
                        int minArea, bool wantRising, bool wantFalling)
{
    // Builds a regression, with its allocations, on every call and outside the measured time.
    // Callers that repeat the search can keep one and use the overload that takes it.
    QevCurveRegression parabola(2);
    return FindPeaks(x1, y1, x2, y2, values, count, risingPeaks, fallingPeaks, risingCount, fallingCount, threshold,
                     minHeight, minArea, wantRising, wantFalling, parabola);
}

namespace {

// The regression's fit through (s, 0), the lobe's samples lo .. hi and (e,
// 0), positions relative to s; for a regression of another order than the
// parabola the caliper sums itself. c takes the first three coefficients of
// the fit, 0 for those a line does not have.
[[gnu::noinline]] void FitLobe(QevCurveRegression& parabola, const float* d, double s, int lo, int hi, double width,
                               double* c)
{
    // Room for the lobe's samples and its two zero ends; the lobe may hold at most MaxCrossings
    // samples, which is not checked here.
    constexpr int MaxCrossings = QevImage::MaxCrossings;
    double xs[MaxCrossings + 2];
    double ys[MaxCrossings + 2];
    int m = 0;
    xs[m] = 0.0;
    ys[m++] = 0.0;
    for (int i = lo; i <= hi; ++i) {
        // Positions count from the lobe's start, which keeps the powers small: with s = 40.5,
        // sample 41 lies at 0.5.
        xs[m] = static_cast<double>(i) - s;
        ys[m++] = d[i];
    }
    xs[m] = width;
    ys[m++] = 0.0;
    // The fit writes one coefficient more than its order.
    constexpr int OnStack = 16;
    const int terms = parabola.GetOrder() + 1;
    // The zeros matter for order 1, where Fit writes two terms and the third is still read below.
    double stackCoefficients[OnStack] = {};
    std::vector<double> heapCoefficients;
    double* all = stackCoefficients;
    if (terms > OnStack) {
        heapCoefficients.assign(static_cast<size_t>(terms), 0.0);
        all = heapCoefficients.data();
    }
    // Fit takes the ordinates first. For orders above 2 the terms past the third are dropped.
    parabola.Fit(ys, xs, m, all);
    c[0] = all[0], c[1] = all[1], c[2] = all[2];
}

}  // namespace

void calipersteps::FindEdges(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
                             QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold,
                             int minHeight, int minArea, bool wantRising, bool wantFalling,
                             QevCurveRegression& parabola)
{
    // RecordEdge gets both counts by reference, so they must start at 0; a profile without lobes
    // then reports none.
    risingCount = 0;
    fallingCount = 0;
    // The parabolas of both polarities' lobes are solved together once a
    // batch is full and at the end; each polarity's edges keep the order of
    // its lobes. A regression of another order than the parabola fits each
    // lobe as it comes.
    // The batch and the lobes waiting in it are not cleared: only the
    // first Count are ever read.
    struct TWaiting {
        // A written constructor leaves the batch's Fields uninitialised, whereas a braced
        // aggregate would clear them on each call.
        TWaiting(int x1, int y1, int x2, int y2, int minHeight, int minArea, QevPeak* risingPeaks,
                 QevPeak* fallingPeaks, int& risingCount, int& fallingCount, QevCurveRegression& parabola,
                 const float* values)
            : X1(x1), Y1(y1), X2(x2), Y2(y2), MinHeight(minHeight), MinArea(minArea), RisingPeaks(risingPeaks),
              FallingPeaks(fallingPeaks), RisingCount(risingCount), FallingCount(fallingCount), Parabola(parabola),
              Values(values)
        {
        }
        QevParabolaBatch Batch;
        // Lobes[k] belongs to set k of the batch; the two are filled and emptied together.
        TLobe Lobes[QevParabolaBatch::Size];
        int X1, Y1, X2, Y2, MinHeight, MinArea;
        QevPeak* RisingPeaks;
        QevPeak* FallingPeaks;
        int& RisingCount;
        int& FallingCount;
        QevCurveRegression& Parabola;
        const float* Values;
        void Record(const TLobe& lobe, const double* c)
        {
            RecordEdge(X1, Y1, X2, Y2, lobe, c, MinHeight, MinArea, RisingPeaks, FallingPeaks, RisingCount,
                       FallingCount);
        }
        void Solve()
        {
            double c[QevParabolaBatch::Size][3];
            Batch.Solve(c);
            // Recording in the order the lobes were put in keeps each polarity's edges in lobe
            // order.
            for (int k = 0; k < Batch.Count; ++k) Record(Lobes[k], c[k]);
            Batch.Count = 0;
        }
    } waiting(x1, y1, x2, y2, minHeight, minArea, risingPeaks, fallingPeaks, risingCount, fallingCount, parabola,
              values);
    if (parabola.GetOrder() == 2) {
        EachLobe(values, count, threshold, wantRising, wantFalling,
                 [&waiting](const TLobe& lobe, const QevParabolaSums& sums) {
                     // Stored before Put, which raises Count. Solving as soon as the batch is full
                     // keeps this index below Size.
                     waiting.Lobes[waiting.Batch.Count] = lobe;
                     waiting.Batch.Put(sums);
                     if (waiting.Batch.Full()) waiting.Solve();
                 });
        // Solves the rest: of 20 lobes, 16 are solved in the loop and 4 here. Without it those
        // edges would be lost.
        if (waiting.Batch.Count > 0) waiting.Solve();
    } else {
        // The sums serve a parabola alone, so they are ignored and FitLobe reads the derivative
        // again.
        EachLobe(values, count, threshold, wantRising, wantFalling, [&waiting](const TLobe& lobe, const QevParabolaSums&) {
            double c[3];
            FitLobe(waiting.Parabola, waiting.Values, lobe.Start, lobe.Lo, lobe.Hi, lobe.Width, c);
            waiting.Record(lobe, c);
        });
    }
}

int QevImage::FindPeaks(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
                        QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold, int minHeight,
                        int minArea, bool wantRising, bool wantFalling, QevCurveRegression& parabola)
{
    const DWORD start = GetTickCount();
    calipersteps::FindEdges(x1, y1, x2, y2, values, count, risingPeaks, fallingPeaks, risingCount, fallingCount,
                            threshold, minHeight, minArea, wantRising, wantFalling, parabola);
    return Since(start);
}
