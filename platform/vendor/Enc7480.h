// The enc7480 encoder card library of the maker of the Enc7300 encoder
// card. The library exports these functions by ordinal only; the names are
// ours, each with its ordinal in Enc7480Ordinals. Here the library reads the
// simulated card (SimEnc7480Card, platform/sim/SimEncoderCard.h).
//
// Channels 0, 1, 2 count the scales of X, Y, Z; the card's external input
// is the foot switch and the probe. The card must be initialised (ordinal
// 5) before any other call; until then reads give 0 and settings change
// nothing. A channel outside 0..3 is ignored (reads 0).
#pragma once

#include <cstdint>

extern "C" {
// 1: closes the card.
int32_t Enc7480Close();
// 2: the counting mode of a channel (3: four-fold quadrature); recorded.
int32_t Enc7480SetCountMode(uint16_t channel, uint16_t mode);
// 3: the count of a channel.
int32_t Enc7480GetEncoder(uint16_t channel);
// 4: the count of a channel latched at the last trigger.
int32_t Enc7480GetLatchValue(uint16_t channel);
// 5: the number of cards found (0 or 1); opens the card.
int32_t Enc7480Init();
// 8: the input state of a card: bit 0 set while the external input is
// active.
uint32_t Enc7480ReadInputs(uint16_t card);
// 10: re-arms the latches of a card's channels.
int32_t Enc7480ResetLatch(uint16_t card);
// 11: clears a card's latch flag.
int32_t Enc7480ClearLatchFlag(uint16_t card);
// 12: index clearing of a channel: enable 1 clears the counter at every
// index pulse of its scale, 0 stops that; the logic is recorded.
int32_t Enc7480SetIndexClear(uint16_t channel, uint16_t enable, uint16_t logic);
// 13: loads the count of a channel.
int32_t Enc7480SetEncoder(uint16_t channel, int32_t count);
// 14: the latch source of a card (0: the external input); recorded.
int32_t Enc7480SetLatchSource(uint16_t card);
// 15: the latch of a card on (1) or off (0).
int32_t Enc7480EnableLatch(uint16_t card, uint16_t on);
}

struct TEnc7480Ordinal {
    int Ordinal;
    const char* Name;
};
inline constexpr TEnc7480Ordinal Enc7480Ordinals[] = {
    {1, "Enc7480Close"},          {2, "Enc7480SetCountMode"},   {3, "Enc7480GetEncoder"},
    {4, "Enc7480GetLatchValue"},  {5, "Enc7480Init"},           {8, "Enc7480ReadInputs"},
    {10, "Enc7480ResetLatch"},    {11, "Enc7480ClearLatchFlag"}, {12, "Enc7480SetIndexClear"},
    {13, "Enc7480SetEncoder"},    {14, "Enc7480SetLatchSource"}, {15, "Enc7480EnableLatch"},
};
