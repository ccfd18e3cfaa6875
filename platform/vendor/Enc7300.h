// Leadshine's encoder card library Enc7300, as the program calls it (the
// functions are imported by ordinal; the names are the library's own). Here
// the library reads the simulated encoder card (SimEnc7300Card,
// platform/sim/SimEncoderCard.h).
//
// One card, four channels: 0, 1, 2 count the scales of X, Y, Z; the index
// (EZ) input of channel 3 carries the machine's external input (the foot
// switch and the probe). The card must be initialised with
// Enc7400_Board_Init before any other call; until then reads give 0 and
// settings change nothing. A channel outside 0..3 is ignored (reads 0).
#pragma once

#include <cstdint>

extern "C" {
// The number of cards found (0 or 1); opens the card.
uint16_t Enc7400_Board_Init();
void Enc7400_Close();
// The counting mode of a channel (3: four-fold quadrature).
void Enc7400_Count_Config(uint16_t channel, uint16_t mode);
int32_t Enc7400_Get_Encoder(uint16_t channel);
void Enc7400_Set_Encoder(uint16_t channel, int32_t count);
// The count latched at the last trigger.
int32_t Enc7400_Get_LatchValue(uint16_t channel);
// The state of the index inputs of a card: bit n set while the index input
// of channel n is active (bit 3: the external input).
uint16_t Enc7400_Read_EZ(uint16_t card);
// Channels 0..2: 1 clears the counter at every index pulse of its scale, 0
// stops that. Channel 3: 1 makes its index input trigger the latches, 0
// stops that.
void Enc7400_Set_EZ_Logic(uint16_t channel, uint16_t logic);
// The trigger edge of a card's latch; recorded.
void Enc7400_Set_Triger_Logic(uint16_t card, uint16_t logic);
// Re-arms the latch of a channel after a trigger.
void Enc7400_Triger_Reset(uint16_t channel);
}
