// The image library's inner pixel loops, one image row at a time. They are
// written so that the compiler vectorises them (no aliasing between source
// and target, no branches in the loop body) and are built with the
// vectoriser's full cost model; where the processor has AVX2 the loops that
// gain from wider vectors are also built for it and picked at load time.
// Every loop gives exactly the result of the plain per-pixel rule it
// replaces.
#pragma once

#include <cstdint>

namespace pixel {

// In place: 255 where v > high (or v < low, or low < v < high), 0 elsewhere.
void ThresholdAbove(unsigned char* row, int width, int high);
void ThresholdBelow(unsigned char* row, int width, int low);
void ThresholdBetween(unsigned char* row, int width, int low, int high);

// grey[x] = (b + g + r) / 3, the remainder dropped, from three bytes a pixel.
void GreyFromBgr(const unsigned char* bgr, unsigned char* grey, int width);

// Adds the grey levels of one row to four partial histograms of 256 bins
// each (consecutive pixels go to different ones, so equal neighbours do not
// wait on each other); their sum is the row's histogram.
void CountLevels(const unsigned char* row, int width, uint32_t (*partial)[256]);

// flags[i] = 1 where no one of the eight neighbours of pixel x0 + i in the
// middle row is 0, for the 16 pixels i = 0 .. 15; the three rows hold at
// least the columns x0 - 1 .. x0 + 16.
inline constexpr int InteriorSpan = 16;
void InteriorFlags(const unsigned char* above, const unsigned char* row, const unsigned char* below, int x0,
                   unsigned char* flags);

// signs[i] = +1, 0 or -1 as values[i] lies above, at or below the level,
// for i in 0 .. count - 1.
void LevelSigns(const float* values, int count, float level, signed char* signs);

}  // namespace pixel
