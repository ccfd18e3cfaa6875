#include "imaging/PixelKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace pixel {

namespace {

void FillRow(unsigned char* row, int width, unsigned char value)
{
    for (int x = 0; x < width; ++x) row[x] = value;
}

// The comparisons run on bytes, so levels outside 0 .. 255 are settled
// before the loop: a limit that no level passes, or every level passes,
// fills the row.
DRAVO_WIDE_VECTORS
void AboveBytes(unsigned char* __restrict row, int width, unsigned char h)
{
    for (int x = 0; x < width; ++x) row[x] = static_cast<unsigned char>(row[x] > h ? 255 : 0);
}

DRAVO_WIDE_VECTORS
void BelowBytes(unsigned char* __restrict row, int width, unsigned char l)
{
    for (int x = 0; x < width; ++x) row[x] = static_cast<unsigned char>(row[x] < l ? 255 : 0);
}

DRAVO_WIDE_VECTORS
void BetweenBytes(unsigned char* __restrict row, int width, unsigned char l, unsigned char h)
{
    for (int x = 0; x < width; ++x) {
        const unsigned char v = row[x];
        row[x] = static_cast<unsigned char>(((v > l) & (v < h)) ? 255 : 0);
    }
}

}  // namespace

void ThresholdAbove(unsigned char* row, int width, int high)
{
    if (high < 0) return FillRow(row, width, 255);
    if (high >= 255) return FillRow(row, width, 0);
    AboveBytes(row, width, static_cast<unsigned char>(high));
}

void ThresholdBelow(unsigned char* row, int width, int low)
{
    if (low <= 0) return FillRow(row, width, 0);
    if (low > 255) return FillRow(row, width, 255);
    BelowBytes(row, width, static_cast<unsigned char>(low));
}

void ThresholdBetween(unsigned char* row, int width, int low, int high)
{
    // No level lies strictly between them: every pixel becomes 0.
    if (high <= 0 || low >= 255 || high - low <= 1) return FillRow(row, width, 0);
    if (low < 0 && high > 255) return FillRow(row, width, 255);
    if (low < 0) return BelowBytes(row, width, static_cast<unsigned char>(high));
    if (high > 255) return AboveBytes(row, width, static_cast<unsigned char>(low));
    BetweenBytes(row, width, static_cast<unsigned char>(low), static_cast<unsigned char>(high));
}

DRAVO_WIDE_VECTORS
void MaskAbove(const unsigned char* __restrict row, int width, unsigned char high, unsigned char* __restrict mask)
{
    for (int x = 0; x < width; ++x) mask[x] = static_cast<unsigned char>(row[x] > high);
}

DRAVO_WIDE_VECTORS
void MaskBelow(const unsigned char* __restrict row, int width, unsigned char low, unsigned char* __restrict mask)
{
    for (int x = 0; x < width; ++x) mask[x] = static_cast<unsigned char>(row[x] < low);
}

DRAVO_WIDE_VECTORS
void MaskBetween(const unsigned char* __restrict row, int width, unsigned char low, unsigned char high,
                 unsigned char* __restrict mask)
{
    for (int x = 0; x < width; ++x) {
        const unsigned char v = row[x];
        mask[x] = static_cast<unsigned char>((v > low) & (v < high));
    }
}

DRAVO_WIDE_VECTORS
void GreyFromBgr(const unsigned char* __restrict bgr, unsigned char* __restrict grey, int width)
{
    // The sum of three bytes fits 16 bits, and so does its division by 3.
    for (int x = 0; x < width; ++x) {
        const uint16_t sum = static_cast<uint16_t>(bgr[3 * x] + bgr[3 * x + 1] + bgr[3 * x + 2]);
        grey[x] = static_cast<unsigned char>(sum / 3);
    }
}

void CountLevels(const unsigned char* __restrict row, int width, uint32_t (*__restrict partial)[256])
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        ++partial[0][row[x]];
        ++partial[1][row[x + 1]];
        ++partial[2][row[x + 2]];
        ++partial[3][row[x + 3]];
    }
    for (; x < width; ++x) ++partial[0][row[x]];
}

DRAVO_WIDE_VECTORS
void EdgeFlags(const unsigned char* __restrict above, const unsigned char* __restrict row,
               const unsigned char* __restrict below, int x0, int count, unsigned char* __restrict flags)
{
    const unsigned char* a = above + x0;
    const unsigned char* r = row + x0;
    const unsigned char* b = below + x0;
    for (int i = 0; i < count; ++i) {
        const unsigned char top = a[i - 1] < a[i] ? a[i - 1] : a[i];
        const unsigned char topMin = top < a[i + 1] ? top : a[i + 1];
        const unsigned char bottom = b[i - 1] < b[i] ? b[i - 1] : b[i];
        const unsigned char bottomMin = bottom < b[i + 1] ? bottom : b[i + 1];
        const unsigned char side = r[i - 1] < r[i + 1] ? r[i - 1] : r[i + 1];
        const unsigned char m1 = topMin < bottomMin ? topMin : bottomMin;
        const unsigned char m = m1 < side ? m1 : side;
        flags[i] = static_cast<unsigned char>(m == 0);
    }
}

void LevelSides(const float* __restrict values, int count, float high, float low, uint64_t* __restrict aboveHigh,
                uint64_t* __restrict belowHigh, uint64_t* __restrict aboveLow, uint64_t* __restrict belowLow)
{
    for (int base = 0; base < count; base += 64) {
        const int end = count - base < 64 ? count : base + 64;
        uint64_t ah = 0, bh = 0, al = 0, bl = 0;
        int i = base;
#if defined(__SSE2__)
        const __m128 h = _mm_set1_ps(high), l = _mm_set1_ps(low);
        // Sixteen samples at a time, the comparisons narrowed to a byte each.
        for (; i + 16 <= end; i += 16) {
            const __m128 v0 = _mm_loadu_ps(values + i), v1 = _mm_loadu_ps(values + i + 4),
                         v2 = _mm_loadu_ps(values + i + 8), v3 = _mm_loadu_ps(values + i + 12);
            const auto bits = [&](auto compare, __m128 level) {
                const __m128i a = _mm_packs_epi32(_mm_castps_si128(compare(v0, level)), _mm_castps_si128(compare(v1, level)));
                const __m128i b = _mm_packs_epi32(_mm_castps_si128(compare(v2, level)), _mm_castps_si128(compare(v3, level)));
                return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << (i - base);
            };
            const auto greater = [](__m128 a, __m128 b) { return _mm_cmpgt_ps(a, b); };
            const auto less = [](__m128 a, __m128 b) { return _mm_cmplt_ps(a, b); };
            ah |= bits(greater, h), bh |= bits(less, h), al |= bits(greater, l), bl |= bits(less, l);
        }
        // Then four at a time; the last one to three samples are the top of
        // the four samples that end the derivative, where it has four.
        const auto four = [&](const float* p, int drop, int at) {
            const __m128 v = _mm_loadu_ps(p);
            const auto put = [&](__m128 m) { return static_cast<uint64_t>(_mm_movemask_ps(m) >> drop) << at; };
            ah |= put(_mm_cmpgt_ps(v, h)), bh |= put(_mm_cmplt_ps(v, h));
            al |= put(_mm_cmpgt_ps(v, l)), bl |= put(_mm_cmplt_ps(v, l));
        };
        for (; i + 4 <= end; i += 4) four(values + i, 0, i - base);
        if (i < end && count >= 4) {
            four(values + end - 4, 4 - (end - i), i - base);
            i = end;
        }
#endif
        for (; i < end; ++i) {
            ah |= static_cast<uint64_t>(values[i] > high) << (i - base);
            bh |= static_cast<uint64_t>(values[i] < high) << (i - base);
            al |= static_cast<uint64_t>(values[i] > low) << (i - base);
            bl |= static_cast<uint64_t>(values[i] < low) << (i - base);
        }
        aboveHigh[base / 64] = ah;
        belowHigh[base / 64] = bh;
        aboveLow[base / 64] = al;
        belowLow[base / 64] = bl;
    }
}

DRAVO_WIDE_VECTORS
void CentralDifference(const unsigned char* __restrict p, int len, float* __restrict values)
{
    if (len == 1) values[0] = 0.0f;
    if (len < 2) return;
    values[0] = static_cast<float>(p[1]) - static_cast<float>(p[0]);
    for (int i = 1; i < len - 1; ++i) values[i] = (static_cast<float>(p[i + 1]) - static_cast<float>(p[i - 1])) * 0.5f;
    values[len - 1] = static_cast<float>(p[len - 1]) - static_cast<float>(p[len - 2]);
}

DRAVO_WIDE_VECTORS
void AddRowForward(const unsigned char* __restrict row, int count, int32_t* __restrict sums)
{
    for (int i = 0; i < count; ++i) sums[i] += row[i];
}

void AddRowBackward(const unsigned char* __restrict row, int count, int32_t* __restrict sums)
{
    for (int i = 0; i < count; ++i) sums[i] += row[-i];
}

void RoundedMeans(const int32_t* __restrict sums, int count, int lines, unsigned char* __restrict means)
{
    // x div d = (x * m) >> 32 with m = ceil(2^32 / d) for every x below
    // 2^20 and d up to 4096 (m d - 2^32 < d <= 2^(32 - 20)); here x <= 2 *
    // 255 * 1024 + 1024 and d = 2 lines <= 2048.
    const uint64_t d = 2u * static_cast<uint32_t>(lines);
    const uint64_t m = ((uint64_t{1} << 32) + d - 1) / d;
    const uint32_t half = static_cast<uint32_t>(lines);
    int i = 0;
#if defined(__SSE2__)
    // Four quotients at a time: the products of 32-bit lanes are 64 bits
    // wide (pmuludq takes the even lanes, the odd ones shifted down), their
    // upper halves the quotients, which fit a byte.
    const __m128i multiplier = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(m)));
    const __m128i addend = _mm_set1_epi32(static_cast<int>(half));
    const __m128i upper = _mm_set_epi32(-1, 0, -1, 0);
    const auto quotients = [&](const int32_t* s) {
        const __m128i x = _mm_add_epi32(_mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), 1), addend);
        const __m128i even = _mm_srli_epi64(_mm_mul_epu32(x, multiplier), 32);
        const __m128i odd = _mm_and_si128(_mm_mul_epu32(_mm_srli_epi64(x, 32), multiplier), upper);
        return _mm_or_si128(even, odd);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_packs_epi32(quotients(sums + i), quotients(sums + i + 4));
        const __m128i b = _mm_packs_epi32(quotients(sums + i + 8), quotients(sums + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(means + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < count; ++i) {
        const uint64_t x = 2u * static_cast<uint32_t>(sums[i]) + half;
        means[i] = static_cast<unsigned char>((x * m) >> 32);
    }
}

}  // namespace pixel
