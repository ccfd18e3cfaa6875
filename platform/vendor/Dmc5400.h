// The dmc5400 motion card library of the maker of the Enc7300 encoder card,
// as far as the program reads its encoder inputs. The library exports these
// functions by ordinal only; the names are ours, each with its ordinal in
// Dmc5400Ordinals. Here the library reads the simulated card
// (SimDmc5400Card, platform/sim/SimEncoderCard.h); it needs no opening.
//
// Axes 0, 1, 2 count the scales of X, Y, Z; axis 3 has no scale, and its
// status carries the machine's external input (the foot switch and the
// probe). An axis outside 0..3 is ignored (reads 0).
#pragma once

#include <cstdint>

extern "C" {
// 13: the index mode of an axis: mode 3 with enable 1 clears the counter at
// every index (reference) pulse of its scale; mode 0 stops that.
int32_t Dmc5400SetIndexMode(uint16_t axis, uint16_t enable, uint16_t mode);
// 17: the latch of the external input: enable 1 on, 0 off; the trigger
// edge is recorded.
int32_t Dmc5400SetLatchMode(uint16_t axis, uint16_t enable, uint16_t edge);
// 28: the encoder count of an axis.
int32_t Dmc5400GetEncoder(uint16_t axis);
// 33: the count of an axis latched at the last trigger (source 2: the
// external input).
int32_t Dmc5400GetLatchValue(uint16_t axis, uint16_t source);
// 34: the status of an axis; bit 14 (0x4000) of axis 3 is set while the
// external input is active.
uint32_t Dmc5400AxisStatus(uint16_t axis);
// 55: loads the encoder count of an axis.
int32_t Dmc5400SetEncoder(uint16_t axis, int32_t count);
}

struct TDmc5400Ordinal {
    int Ordinal;
    const char* Name;
};
inline constexpr TDmc5400Ordinal Dmc5400Ordinals[] = {
    {13, "Dmc5400SetIndexMode"},    {17, "Dmc5400SetLatchMode"},  {28, "Dmc5400GetEncoder"},
    {33, "Dmc5400GetLatchValue"},   {34, "Dmc5400AxisStatus"},    {55, "Dmc5400SetEncoder"},
};
