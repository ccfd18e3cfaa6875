#include "imaging/PixelKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Loops that gain from 32-byte vectors get an AVX2 build besides the
// baseline one where the compiler can pick between them at load time.
// Sanitizer builds keep the baseline only: the clones' resolvers run while
// the program is loaded, before a sanitizer's run time is set up, and
// ThreadSanitizer crashes there.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && !defined(DRAVO_SANITIZED)
#define DRAVO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define DRAVO_WIDE_VECTORS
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

namespace {

// Pixel 1 of the middle row (the rows given from the column to its left)
// has a neighbour of eight at 0.
inline bool EdgeOne(const unsigned char* a, const unsigned char* r, const unsigned char* b)
{
    return a[0] == 0 || a[1] == 0 || a[2] == 0 || r[0] == 0 || r[2] == 0 || b[0] == 0 || b[1] == 0 || b[2] == 0;
}

// The object and contour tests of the blob analysis, sixteen pixels at a
// time: bit i of a test's result is the test of byte i. The SSE2 form and
// the plain one give the same bits.
#if defined(__SSE2__)
using Bytes16 = __m128i;
inline Bytes16 Load16(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Bytes compared as signed after their top bit is turned: the unsigned order.
inline Bytes16 Signed16(Bytes16 v) { return _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80))); }
inline Bytes16 Level16(unsigned char level) { return _mm_set1_epi8(static_cast<char>(level ^ 0x80)); }
inline uint32_t Bits16(Bytes16 v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
#endif

struct AboveTest {
    unsigned char High;
    bool One(unsigned char v) const { return v > High; }
    uint32_t Sixteen(const unsigned char* p) const
    {
#if defined(__SSE2__)
        return Bits16(_mm_cmpgt_epi8(Signed16(Load16(p)), Level16(High)));
#else
        uint32_t bits = 0;
        for (int i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(One(p[i])) << i;
        return bits;
#endif
    }
};

struct BelowTest {
    unsigned char Low;
    bool One(unsigned char v) const { return v < Low; }
    uint32_t Sixteen(const unsigned char* p) const
    {
#if defined(__SSE2__)
        return Bits16(_mm_cmplt_epi8(Signed16(Load16(p)), Level16(Low)));
#else
        uint32_t bits = 0;
        for (int i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(One(p[i])) << i;
        return bits;
#endif
    }
};

struct BetweenTest {
    unsigned char Low;
    unsigned char High;
    bool One(unsigned char v) const { return (v > Low) & (v < High); }
    uint32_t Sixteen(const unsigned char* p) const
    {
#if defined(__SSE2__)
        const Bytes16 v = Signed16(Load16(p));
        return Bits16(_mm_and_si128(_mm_cmpgt_epi8(v, Level16(Low)), _mm_cmplt_epi8(v, Level16(High))));
#else
        uint32_t bits = 0;
        for (int i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(One(p[i])) << i;
        return bits;
#endif
    }
};

// The bits of a row, sixteen pixels at a time and the rest one by one.
template <typename Test>
void RowBits(const unsigned char* row, int width, const Test& test, uint64_t* bits)
{
    int x = 0;
    for (; x + 64 <= width; x += 64)
        bits[x / 64] = static_cast<uint64_t>(test.Sixteen(row + x)) |
                       static_cast<uint64_t>(test.Sixteen(row + x + 16)) << 16 |
                       static_cast<uint64_t>(test.Sixteen(row + x + 32)) << 32 |
                       static_cast<uint64_t>(test.Sixteen(row + x + 48)) << 48;
    if (x == width) return;
    uint64_t word = 0;
    int i = x;
    for (; i + 16 <= width; i += 16) word |= static_cast<uint64_t>(test.Sixteen(row + i)) << (i - x);
    for (; i < width; ++i) word |= static_cast<uint64_t>(test.One(row[i])) << (i - x);
    bits[x / 64] = word;
}

// Bit i: pixel i of the middle row has a neighbour of eight at 0; the rows
// are given one column to the left of pixel 0.
inline uint32_t EdgeSixteen(const unsigned char* a, const unsigned char* r, const unsigned char* b)
{
#if defined(__SSE2__)
    const Bytes16 top = _mm_min_epu8(_mm_min_epu8(Load16(a), Load16(a + 1)), Load16(a + 2));
    const Bytes16 bottom = _mm_min_epu8(_mm_min_epu8(Load16(b), Load16(b + 1)), Load16(b + 2));
    const Bytes16 side = _mm_min_epu8(Load16(r), Load16(r + 2));
    const Bytes16 m = _mm_min_epu8(_mm_min_epu8(top, bottom), side);
    return Bits16(_mm_cmpeq_epi8(m, _mm_setzero_si128()));
#else
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(EdgeOne(a + i, r + i, b + i)) << i;
    return bits;
#endif
}

}  // namespace

void MaskBitsAbove(const unsigned char* row, int width, unsigned char high, uint64_t* bits)
{
    RowBits(row, width, AboveTest{high}, bits);
}

void MaskBitsBelow(const unsigned char* row, int width, unsigned char low, uint64_t* bits)
{
    RowBits(row, width, BelowTest{low}, bits);
}

void MaskBitsBetween(const unsigned char* row, int width, unsigned char low, unsigned char high, uint64_t* bits)
{
    RowBits(row, width, BetweenTest{low, high}, bits);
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

void EdgeBits(const unsigned char* above, const unsigned char* row, const unsigned char* below, int x0, int count,
              uint64_t* bits)
{
    const int words = (count + 63) / 64;
    for (int k = 0; k < words; ++k) bits[k] = 0;
    const unsigned char* a = above + x0 - 1;
    const unsigned char* r = row + x0 - 1;
    const unsigned char* b = below + x0 - 1;
    // Sixteen columns from i into the bits, across a word's end where they
    // reach over it.
    auto put = [bits](int i, uint32_t sixteen) {
        const int shift = i % 64;
        bits[i / 64] |= static_cast<uint64_t>(sixteen) << shift;
        if (shift > 48) bits[i / 64 + 1] |= static_cast<uint64_t>(sixteen) >> (64 - shift);
    };
    int i = 0;
    for (; i + 16 <= count; i += 16) put(i, EdgeSixteen(a + i, r + i, b + i));
    if (i == count) return;
    // The last columns: the sixteen that end at the last one, where there
    // are so many (the columns tested twice get the same bit twice), else
    // one by one.
    if (count >= 16) {
        put(count - 16, EdgeSixteen(a + count - 16, r + count - 16, b + count - 16));
        return;
    }
    for (; i < count; ++i) bits[i / 64] |= static_cast<uint64_t>(EdgeOne(a + i, r + i, b + i)) << (i % 64);
}

void OutsideBand(const float* __restrict values, int count, float low, float high, unsigned char* __restrict flags)
{
    for (int i = 0; i < count; ++i) flags[i] = static_cast<unsigned char>(!((values[i] > low) & (values[i] < high)));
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
    for (int i = 0; i < count; ++i) {
        const uint64_t x = 2u * static_cast<uint32_t>(sums[i]) + half;
        means[i] = static_cast<unsigned char>((x * m) >> 32);
    }
}

}  // namespace pixel
