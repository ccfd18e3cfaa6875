#include "imaging/PixelKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The blob kernels that test pixels into bit masks have a 32-byte form
// besides the 16-byte one, written for AVX2 and taken where the processor
// has it (not in sanitizer builds, as with the clones in the header).
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && defined(__SSE2__) && !defined(DRAVO_SANITIZED)
#define DRAVO_AVX2_BITS 1
#define DRAVO_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define DRAVO_AVX2_BITS 0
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

#if DRAVO_AVX2_BITS
// Read once while the program is loaded; a kernel run before that takes
// the 16-byte form, which gives the same bits.
const bool HasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

using Bytes32 = __m256i;
DRAVO_AVX2 inline Bytes32 Load32(const unsigned char* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
DRAVO_AVX2 inline Bytes32 Signed32(Bytes32 v) { return _mm256_xor_si256(v, _mm256_set1_epi8(static_cast<char>(0x80))); }
DRAVO_AVX2 inline Bytes32 Level32(unsigned char level) { return _mm256_set1_epi8(static_cast<char>(level ^ 0x80)); }
DRAVO_AVX2 inline uint32_t Bits32(Bytes32 v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
#endif

struct AboveTest {
    unsigned char High;
    bool One(unsigned char v) const { return v > High; }
#if DRAVO_AVX2_BITS
    DRAVO_AVX2 uint32_t ThirtyTwo(const unsigned char* p) const
    {
        return Bits32(_mm256_cmpgt_epi8(Signed32(Load32(p)), Level32(High)));
    }
#endif
#if defined(__SSE2__)
    uint32_t Sse2(const unsigned char* p) const
    {
        return Bits16(_mm_cmpgt_epi8(Signed16(Load16(p)), Level16(High)));
    }
#endif
};

struct BelowTest {
    unsigned char Low;
    bool One(unsigned char v) const { return v < Low; }
#if DRAVO_AVX2_BITS
    DRAVO_AVX2 uint32_t ThirtyTwo(const unsigned char* p) const
    {
        return Bits32(_mm256_cmpgt_epi8(Level32(Low), Signed32(Load32(p))));
    }
#endif
#if defined(__SSE2__)
    uint32_t Sse2(const unsigned char* p) const
    {
        return Bits16(_mm_cmplt_epi8(Signed16(Load16(p)), Level16(Low)));
    }
#endif
};

struct BetweenTest {
    unsigned char Low;
    unsigned char High;
    bool One(unsigned char v) const { return (v > Low) & (v < High); }
#if DRAVO_AVX2_BITS
    DRAVO_AVX2 uint32_t ThirtyTwo(const unsigned char* p) const
    {
        const Bytes32 v = Signed32(Load32(p));
        return Bits32(_mm256_and_si256(_mm256_cmpgt_epi8(v, Level32(Low)), _mm256_cmpgt_epi8(Level32(High), v)));
    }
#endif
#if defined(__SSE2__)
    uint32_t Sse2(const unsigned char* p) const
    {
        const Bytes16 v = Signed16(Load16(p));
        return Bits16(_mm_and_si128(_mm_cmpgt_epi8(v, Level16(Low)), _mm_cmplt_epi8(v, Level16(High))));
    }
#endif
};

// Sixteen pixels of a test: the SSE2 form, or one by one where there is none.
template <typename Test>
uint32_t Sixteen(const Test& test, const unsigned char* p)
{
#if defined(__SSE2__)
    return test.Sse2(p);
#else
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(test.One(p[i])) << i;
    return bits;
#endif
}

// The bits of a row from column x on, sixteen pixels at a time and the rest
// one by one.
template <typename Test>
void RowBits(const unsigned char* row, int width, int x, const Test& test, uint64_t* bits)
{
    for (; x + 64 <= width; x += 64)
        bits[x / 64] = static_cast<uint64_t>(Sixteen(test, row + x)) |
                       static_cast<uint64_t>(Sixteen(test, row + x + 16)) << 16 |
                       static_cast<uint64_t>(Sixteen(test, row + x + 32)) << 32 |
                       static_cast<uint64_t>(Sixteen(test, row + x + 48)) << 48;
    if (x == width) return;
    uint64_t word = 0;
    int i = x;
    for (; i + 16 <= width; i += 16) word |= static_cast<uint64_t>(Sixteen(test, row + i)) << (i - x);
    for (; i < width; ++i) word |= static_cast<uint64_t>(test.One(row[i])) << (i - x);
    bits[x / 64] = word;
}

#if DRAVO_AVX2_BITS
// The whole words of a row thirty-two pixels at a time; the column where
// the rest begins.
template <typename Test>
DRAVO_AVX2 int RowBitsWide(const unsigned char* row, int width, const Test& test, uint64_t* bits)
{
    int x = 0;
    for (; x + 64 <= width; x += 64)
        bits[x / 64] = static_cast<uint64_t>(test.ThirtyTwo(row + x)) |
                       static_cast<uint64_t>(test.ThirtyTwo(row + x + 32)) << 32;
    return x;
}
#endif

template <typename Test>
void MaskRow(const unsigned char* row, int width, const Test& test, uint64_t* bits)
{
    int x = 0;
#if DRAVO_AVX2_BITS
    if (HasAvx2) x = RowBitsWide(row, width, test, bits);
#endif
    RowBits(row, width, x, test, bits);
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

// The contour bits of EdgeBits from tests of Lanes columns at a time, word
// by word; the last test of a row ends at its last column where the row
// has so many (the columns tested twice give the same bit twice), the rest
// of a shorter row is tested column by column.
template <int Lanes, typename Test>
[[gnu::always_inline]] inline void EdgeRow(const unsigned char* a, const unsigned char* r, const unsigned char* b,
                                           int count, uint64_t* bits, Test test)
{
    int base = 0;
    for (; base + 64 <= count; base += 64) {
        uint64_t word = 0;
        for (int j = 0; j < 64; j += Lanes)
            word |= static_cast<uint64_t>(test(a + base + j, r + base + j, b + base + j)) << j;
        bits[base / 64] = word;
    }
    if (base == count) return;
    uint64_t word = 0;
    int j = base;
    for (; j + Lanes <= count; j += Lanes) word |= static_cast<uint64_t>(test(a + j, r + j, b + j)) << (j - base);
    if (j < count && count >= Lanes) {
        const int from = count - Lanes;
        const uint64_t last = test(a + from, r + from, b + from);
        word |= from >= base ? last << (from - base) : last >> (base - from);
    } else {
        for (; j < count; ++j) word |= static_cast<uint64_t>(EdgeOne(a + j, r + j, b + j)) << (j - base);
    }
    bits[base / 64] = word;
}

struct EdgeTest16 {
    uint32_t operator()(const unsigned char* a, const unsigned char* r, const unsigned char* b) const
    {
        return EdgeSixteen(a, r, b);
    }
};

void EdgeRowNarrow(const unsigned char* a, const unsigned char* r, const unsigned char* b, int count, uint64_t* bits)
{
    EdgeRow<16>(a, r, b, count, bits, EdgeTest16{});
}

#if DRAVO_AVX2_BITS
DRAVO_AVX2 inline uint32_t EdgeThirtyTwo(const unsigned char* a, const unsigned char* r, const unsigned char* b)
{
    const Bytes32 top = _mm256_min_epu8(_mm256_min_epu8(Load32(a), Load32(a + 1)), Load32(a + 2));
    const Bytes32 bottom = _mm256_min_epu8(_mm256_min_epu8(Load32(b), Load32(b + 1)), Load32(b + 2));
    const Bytes32 side = _mm256_min_epu8(Load32(r), Load32(r + 2));
    const Bytes32 m = _mm256_min_epu8(_mm256_min_epu8(top, bottom), side);
    return Bits32(_mm256_cmpeq_epi8(m, _mm256_setzero_si256()));
}

struct EdgeTest32 {
    DRAVO_AVX2 uint32_t operator()(const unsigned char* a, const unsigned char* r, const unsigned char* b) const
    {
        return EdgeThirtyTwo(a, r, b);
    }
};

DRAVO_AVX2 void EdgeRowWide(const unsigned char* a, const unsigned char* r, const unsigned char* b, int count,
                            uint64_t* bits)
{
    if (count < 32)
        EdgeRow<16>(a, r, b, count, bits, EdgeTest16{});
    else
        EdgeRow<32>(a, r, b, count, bits, EdgeTest32{});
}
#endif

}  // namespace

void MaskBitsAbove(const unsigned char* row, int width, unsigned char high, uint64_t* bits)
{
    MaskRow(row, width, AboveTest{high}, bits);
}

void MaskBitsBelow(const unsigned char* row, int width, unsigned char low, uint64_t* bits)
{
    MaskRow(row, width, BelowTest{low}, bits);
}

void MaskBitsBetween(const unsigned char* row, int width, unsigned char low, unsigned char high, uint64_t* bits)
{
    MaskRow(row, width, BetweenTest{low, high}, bits);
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

void CountLevels(const unsigned char* __restrict row, int width, uint32_t (*__restrict partial)[CountStride])
{
    // A run of equal pixels is counted in CountParts chains of increments,
    // which the latency of a store to one bin and its next read would
    // otherwise hold to a pixel every few cycles.
    int x = 0;
    for (; x + CountParts <= width; x += CountParts) {
#pragma GCC unroll 8
        for (int k = 0; k < CountParts; ++k) ++partial[k][row[x + k]];
    }
    for (; x < width; ++x) ++partial[0][row[x]];
}

void EdgeBits(const unsigned char* above, const unsigned char* row, const unsigned char* below, int x0, int count,
              uint64_t* bits)
{
    if (count <= 0) return;
#if DRAVO_AVX2_BITS
    if (HasAvx2) return EdgeRowWide(above + x0 - 1, row + x0 - 1, below + x0 - 1, count, bits);
#endif
    EdgeRowNarrow(above + x0 - 1, row + x0 - 1, below + x0 - 1, count, bits);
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

#if DRAVO_AVX2_BITS
namespace {

DRAVO_AVX2 inline __m256i LoadLanes(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// Eight bytes as floats.
DRAVO_AVX2 inline __m256 EightLevels(const unsigned char* q)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))));
}

// The lanes a comparison holds, as bits from bit i on.
DRAVO_AVX2 inline uint64_t LaneBits(__m256 m, int i)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_ps(m))) << i;
}

// The kinds of step of the walks: the pixel before the first, a step that
// every walk takes, and the steps from the shortest walk's end on.
enum class WalkStep { Before, Inside, End };

// The walks' lanes: each walk's cross sum t and main coordinate m at the
// step, and what stays the same from step to step.
struct TWalkLanes {
    __m256 T, From, Step;
    __m256i M, Dir, Along, Lo, Hi, Count, Line, Width, Height;
};

// Step i of the walks: the byte offsets of their pixels into row, -1 for a
// pixel outside the frame where the step is tested (every step but those
// every walk takes inside the frame). The cross coordinate is rounded down,
// and held in Lo .. Hi inside a walk, where the rounded-down coordinate
// held there is the truncated one, Lo being 0 or more.
DRAVO_AVX2 inline void WalkAt(TWalkLanes& v, int i, WalkStep kind, int32_t* row)
{
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256 f = _mm256_add_ps(_mm256_add_ps(v.From, v.T), _mm256_set1_ps(0.5f));
    __m256i c = _mm256_cvttps_epi32(_mm256_floor_ps(f));
    const __m256i held = _mm256_min_epi32(_mm256_max_epi32(c, v.Lo), v.Hi);
    if (kind == WalkStep::Inside)
        c = held;
    else if (kind == WalkStep::End)
        c = _mm256_blendv_epi8(c, held, _mm256_cmpgt_epi32(v.Count, _mm256_set1_epi32(i)));
    const __m256i x = _mm256_blendv_epi8(c, v.M, v.Along), y = _mm256_blendv_epi8(v.M, c, v.Along);
    __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(y, v.Line), _mm256_mullo_epi32(x, _mm256_set1_epi32(3)));
    if (kind != WalkStep::Inside) {
        const __m256i inFrame =
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(x, minusOne), _mm256_cmpgt_epi32(v.Width, x)),
                             _mm256_and_si256(_mm256_cmpgt_epi32(y, minusOne), _mm256_cmpgt_epi32(v.Height, y)));
        offset = _mm256_blendv_epi8(minusOne, offset, inFrame);
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(row), offset);
    v.T = _mm256_add_ps(v.T, v.Step);
    v.M = _mm256_add_epi32(v.M, v.Dir);
}

// Eight walks a step at a time in the lanes of AVX2 registers: the same
// float sums and roundings per lane as one walk alone. The lanes give each
// pixel's place in the frame; the pixels are then read walk by walk.
DRAVO_AVX2 void ColourWalksWide(const unsigned char* origin, int line, int width, int height, bool centralEnds,
                                TColourWalks& w)
{
    constexpr int L = TColourWalks::Lanes;
    constexpr int M = TColourWalks::MaxSamples;
    // The lanes after the walks repeat walk 0, and nothing of them is kept.
    for (int k = w.Count; k < L; ++k) {
        w.AlongX[k] = w.AlongX[0], w.First[k] = w.First[0], w.Dir[k] = w.Dir[0], w.Steps[k] = w.Steps[0];
        w.Lo[k] = w.Lo[0], w.Hi[k] = w.Hi[0], w.From[k] = w.From[0], w.Step[k] = w.Step[0];
    }
    const __m256i vAlong = _mm256_sub_epi32(_mm256_setzero_si256(), LoadLanes(w.AlongX));
    const __m256i vFirst = LoadLanes(w.First), vDir = LoadLanes(w.Dir), vLo = LoadLanes(w.Lo), vHi = LoadLanes(w.Hi);
    const __m256i vCount = _mm256_add_epi32(LoadLanes(w.Steps), _mm256_set1_epi32(1));
    alignas(32) int32_t count[L];
    _mm256_store_si256(reinterpret_cast<__m256i*>(count), vCount);
    int longest = 0, shortest = M;
    for (int k = 0; k < L; ++k) longest = std::max(longest, count[k]), shortest = std::min(shortest, count[k]);
    const __m256 vFrom = _mm256_load_ps(w.From), vStep = _mm256_load_ps(w.Step), half = _mm256_set1_ps(0.5f);
    const __m256i vLine = _mm256_set1_epi32(line), vWidth = _mm256_set1_epi32(width),
                  vHeight = _mm256_set1_epi32(height);

    // at[i + 1][k] is the byte offset of walk k's pixel at step i, steps -1
    // .. longest, or -1 for a pixel outside the frame. The steps every walk
    // takes lie inside the frame; the pixel before the first and the steps
    // from the shortest walk's end on are tested.
    alignas(32) int32_t at[M + 2][L];
    TWalkLanes lanes;
    lanes.T = _mm256_sub_ps(_mm256_setzero_ps(), vStep), lanes.From = vFrom, lanes.Step = vStep;
    lanes.M = _mm256_sub_epi32(vFirst, vDir), lanes.Dir = vDir, lanes.Along = vAlong;
    lanes.Lo = vLo, lanes.Hi = vHi, lanes.Count = vCount;
    lanes.Line = vLine, lanes.Width = vWidth, lanes.Height = vHeight;
    WalkAt(lanes, -1, WalkStep::Before, at[0]);
    for (int i = 0; i < shortest; ++i) WalkAt(lanes, i, WalkStep::Inside, at[i + 1]);
    for (int i = shortest; i <= longest; ++i) WalkAt(lanes, i, WalkStep::End, at[i + 1]);
    const auto grey = [origin](int32_t offset) { return GreyOfBgr(origin + offset); };
    // Each walk's samples from Samples[k][1], the pixels beyond its ends
    // before them and after them (0 outside the frame). All walks are read
    // before any is differenced: the bytes are stored by the time the
    // differences read them eight at a time.
    for (int k = 0; k < w.Count; ++k) {
        const int n = count[k];
        const int32_t before = at[0][k], after = at[n + 1][k];
        unsigned char* p = w.Samples[k] + 1;
        p[-1] = before >= 0 ? grey(before) : 0;
        // Four pixels a turn: the loop's own steps are a third of a turn's
        // work.
#pragma GCC unroll 4
        for (int i = 0; i < n; ++i) p[i] = grey(at[i + 1][k]);
        p[n] = after >= 0 ? grey(after) : 0;
        // The eight-sample reads past the end see zeros.
        std::memset(p + n + 1, 0, 16);
    }
    const __m256 high = _mm256_set1_ps(w.High), low = _mm256_set1_ps(w.Low);
    for (int k = 0; k < w.Count; ++k) {
        const int n = count[k];
        const unsigned char* p = w.Samples[k] + 1;
        float* out = w.Derivative[k];
        uint64_t aboveHigh = 0, belowHigh = 0, aboveLow = 0, belowLow = 0;
        for (int i = 0; i < n; i += 8) {
            const __m256 v = _mm256_mul_ps(_mm256_sub_ps(EightLevels(p + i + 1), EightLevels(p + i - 1)), half);
            _mm256_storeu_ps(out + i, v);
            aboveHigh |= LaneBits(_mm256_cmp_ps(v, high, _CMP_GT_OQ), i);
            belowHigh |= LaneBits(_mm256_cmp_ps(v, high, _CMP_LT_OQ), i);
            aboveLow |= LaneBits(_mm256_cmp_ps(v, low, _CMP_GT_OQ), i);
            belowLow |= LaneBits(_mm256_cmp_ps(v, low, _CMP_LT_OQ), i);
        }
        // The end samples' own differences, and their sides.
        const auto settle = [&](int i, float v) {
            out[i] = v;
            const uint64_t bit = uint64_t{1} << i;
            const auto put = [bit](uint64_t& word, bool on) { word = on ? word | bit : word & ~bit; };
            put(aboveHigh, v > w.High);
            put(belowHigh, v < w.High);
            put(aboveLow, v > w.Low);
            put(belowLow, v < w.Low);
        };
        if (!centralEnds || at[0][k] < 0) settle(0, static_cast<float>(p[1]) - static_cast<float>(p[0]));
        if (!centralEnds || at[n + 1][k] < 0)
            settle(n - 1, static_cast<float>(p[n - 1]) - static_cast<float>(p[n - 2]));
        const uint64_t kept = LowBits(n);
        uint64_t(&sides)[4][2] = w.Sides[k];
        sides[0][0] = aboveHigh & kept, sides[1][0] = belowHigh & kept;
        sides[2][0] = aboveLow & kept, sides[3][0] = belowLow & kept;
        sides[0][1] = sides[1][1] = sides[2][1] = sides[3][1] = 0;
    }
}

}  // namespace
#endif

bool ColourWalksAvailable()
{
#if DRAVO_AVX2_BITS
    return HasAvx2;
#else
    return false;
#endif
}

bool ColourWalks(const unsigned char* origin, int line, int width, int height, bool centralEnds, TColourWalks& walks)
{
    if (walks.Count <= 0 || walks.Count > TColourWalks::Lanes || width < 2 || height < 2) return false;
#if DRAVO_AVX2_BITS
    if (!HasAvx2) return false;
    ColourWalksWide(origin, line, width, height, centralEnds, walks);
    return true;
#else
    (void)origin, (void)line, (void)centralEnds;
    return false;
#endif
}

}  // namespace pixel
