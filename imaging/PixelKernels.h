// The image library's inner pixel loops, one image row at a time. They are
// written so that the compiler vectorises them (no aliasing between source
// and target, no branches in the loop body) and are built with the
// vectoriser's full cost model; where the processor has AVX2 the loops that
// gain from wider vectors are also built for it and picked at load time.
// The blob analysis's kernels, which test pixels into bit masks, use SSE2
// (and AVX2 where the processor has it) directly, as no loop the compiler
// vectorises packs comparisons into bits. Every loop gives exactly the
// result of the plain per-pixel rule it replaces.
#pragma once

#include <cstdint>

// Loops that gain from 32-byte vectors get an AVX2 build besides the
// baseline one where the compiler can pick between them at load time.
// Sanitizer builds keep the baseline only: the clones' resolvers run while
// the program is loaded, before a sanitizer's run time is set up, and
// ThreadSanitizer crashes there. Clang builds keep the baseline too: clang
// takes the clones only from a function's first declaration, which callers
// in other units see without them, and its clones leave the plain name
// undefined.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) && !defined(DRAVO_SANITIZED)
#define DRAVO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define DRAVO_WIDE_VECTORS
#endif

namespace pixel {

// The word with bits 0 .. n - 1 set, for n in 0 .. 64.
inline uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// In place: 255 where v > high (or v < low, or low < v < high), 0 elsewhere.
void ThresholdAbove(unsigned char* row, int width, int high);
void ThresholdBelow(unsigned char* row, int width, int low);
void ThresholdBetween(unsigned char* row, int width, int low, int high);

// The grey level of a colour pixel: (b + g + r) / 3, the remainder dropped.
inline unsigned char GreyOfBgr(const unsigned char* p) { return static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3); }

// grey[x] = GreyOfBgr of each pixel, from three bytes a pixel.
void GreyFromBgr(const unsigned char* bgr, unsigned char* grey, int width);

// Adds the grey levels of one row to CountParts partial histograms of 256
// bins each (consecutive pixels go to different ones, so equal neighbours do
// not wait on each other); their sum is the row's histogram. The partial
// histograms lie CountStride bins apart, so that no two of them are a
// multiple of 4 KiB apart, which the processor would take for the same
// address.
inline constexpr int CountParts = 8;
inline constexpr int CountStride = 256 + 16;
void CountLevels(const unsigned char* row, int width, uint32_t (*partial)[CountStride]);

// Bit x % 64 of bits[x / 64] = 1 where the grey level of pixel x is an
// object pixel's, 0 elsewhere: above high (Above), below low (Below) or
// strictly between them (Between); (width + 63) / 64 words are written, the
// bits from width on 0.
void MaskBitsAbove(const unsigned char* row, int width, unsigned char high, uint64_t* bits);
void MaskBitsBelow(const unsigned char* row, int width, unsigned char low, uint64_t* bits);
void MaskBitsBetween(const unsigned char* row, int width, unsigned char low, unsigned char high, uint64_t* bits);

// Bit i % 64 of bits[i / 64] = 1 where one of the eight neighbours of pixel
// x0 + i in the middle row is 0, 0 where none is, for i = 0 .. count - 1;
// (count + 63) / 64 words are written, the bits from count on 0. The three
// rows hold at least the columns x0 - 1 .. x0 + count, and only those are
// read.
void EdgeBits(const unsigned char* above, const unsigned char* row, const unsigned char* below, int x0, int count,
              uint64_t* bits);

// The sides of two levels each sample lies on, one bit a sample: bit i %
// 64 of word i / 64 is set in aboveHigh where values[i] > high, in belowHigh
// where values[i] < high, and in aboveLow and belowLow likewise for low
// (neither for a value equal to the level or comparing with nothing), for i
// in 0 .. count - 1; the bits from count to the end of the last word,
// (count + 63) / 64 words, are 0.
void LevelSides(const float* values, int count, float high, float low, uint64_t* aboveHigh, uint64_t* belowHigh,
                uint64_t* aboveLow, uint64_t* belowLow);

// The caliper's derivative of a profile of len samples: values[0] = p[1] -
// p[0], values[i] = (p[i + 1] - p[i - 1]) * 0.5 inside, values[len - 1] =
// p[len - 1] - p[len - 2]; one sample gives 0.
void CentralDifference(const unsigned char* profile, int len, float* values);

// sums[i] += row[i] (Forward) or row[-i] (Backward), for i in 0 .. count - 1.
void AddRowForward(const unsigned char* row, int count, int32_t* sums);
void AddRowBackward(const unsigned char* row, int count, int32_t* sums);

// means[i] = sums[i] / lines + 0.5, truncated, as the caliper averages its
// profile lines, for sums of 0 .. 255 * lines and 1 <= lines <= 1024: the
// rounded quotient in integers, (2 sums[i] + lines) div (2 lines), by a
// multiplication (the double quotient is never within 1 / 2048 of a whole
// number it does not reach, so both round alike).
void RoundedMeans(const int32_t* sums, int count, int lines, unsigned char* means);

// Up to eight walks across a colour frame taken side by side, one a lane,
// each inside the frame with its pixels beyond both ends: walk k
// has Steps[k] + 1 <= MaxSamples pixels, the main coordinate (x where
// AlongX[k], else y) from First[k] by Dir[k] at each step, the cross
// coordinate at step i From[k] + t + 0.5 truncated and held in Lo[k] ..
// Hi[k] (0 <= Lo[k]), t the float sum of i Step[k] added one at a time; the
// pixel before the first and after the last continue the walk by a step,
// their cross coordinate rounded down and not held.
struct TColourWalks {
    static constexpr int Lanes = 8;
    static constexpr int MaxSamples = 64;
    int Count = 0;  // walks 0 .. Count - 1 are taken; the lanes after them get walk 0
    // 1 where the main coordinate is x, 0 where it is y.
    alignas(32) int32_t AlongX[Lanes] = {};
    alignas(32) int32_t First[Lanes] = {}, Dir[Lanes] = {}, Steps[Lanes] = {}, Lo[Lanes] = {}, Hi[Lanes] = {};
    alignas(32) float From[Lanes] = {}, Step[Lanes] = {};
    float High = 0.0f, Low = 0.0f;  // the levels of Sides
    // Walk k's grey profile from Samples[k][1], (b + g + r) / 3 of its
    // pixels with the remainder dropped, and that profile's
    // CentralDifference; with centralEnds the end samples' difference takes
    // the pixel beyond the end instead, halved, where that pixel lies inside
    // the frame. The sides of High and Low that each sample of the
    // derivative lies on as LevelSides gives them: aboveHigh, belowHigh,
    // aboveLow and belowLow, each a word and a spare one.
    const unsigned char* Profile(int k) const { return Samples[k] + 1; }
    unsigned char Samples[Lanes][MaxSamples + 32];
    float Derivative[Lanes][MaxSamples];
    uint64_t Sides[Lanes][4][2];
};
// Whether the processor takes walks side by side; where it does not,
// ColourWalks below writes nothing.
bool ColourWalksAvailable();
// The walks' profiles and derivatives from the frame's pixels (line bytes
// a row, three a pixel, width x height of them); false, nothing written,
// where the processor cannot take them side by side.
bool ColourWalks(const unsigned char* origin, int line, int width, int height, bool centralEnds, TColourWalks& walks);

}  // namespace pixel
