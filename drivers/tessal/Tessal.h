// Tessal: the PCI counter card library. Four 32-bit axis counters X, Y, Z, U
// (axes 0 to 3), two external latch inputs (input 1 is the foot switch) and
// the conversion of counts into lengths with a display resolution and a
// multiplier. The card's driver exposes its 16-bit registers through four
// control codes; the card is found through its device-interface class. One
// process-wide session, opened by Pci_OpenSession_SCALE.
//
// Results are 1 for success and 0 for failure. Every function that talks to
// the card fails without a request when no session is open, and leaves its
// outputs unchanged whenever it fails. An axis outside 0 to 3 fails at once.
#pragma once

#include <cstdint>

#define TESSAL_API __attribute__((visibility("default")))

extern "C" {

// Session.
TESSAL_API int Pci_OpenSession_SCALE();
TESSAL_API int Pci_CloseSession_SCALE();
TESSAL_API int Pci_Get_PID_VID();

// Length conversion. Without a session the setters put back the defaults
// (0.001 and 1.0) and fail.
TESSAL_API int Pci_Set_Display_Resolution(float resolution);
TESSAL_API int Pci_Set_Resolution_Mul_Factor(float factor);
TESSAL_API int Pci_Get_Display_Resolution(float* resolution);
TESSAL_API int Pci_Get_Resolution_Mul_Factor(float* factor);

// Counts (as floats) and lengths (count x resolution x multiplier).
TESSAL_API int Pci_Read_Position(int axis, float* count);
TESSAL_API int Pci_Read_XYZU_Position(float* x, float* y, float* z, float* u);
TESSAL_API int Pci_Readout(int axis, float* length);
TESSAL_API int Pci_Read_XYZU_Readout(float* x, float* y, float* z, float* u);

// Commands.
TESSAL_API int Pci_Ref_Zero(int axis);
TESSAL_API int Pci_XYZU_Ref_Zero();
TESSAL_API int Pci_Axis_Reset(int axis);
TESSAL_API int Pci_XYZU_Reset();
TESSAL_API int Pci_GLOBAL_Reset();
TESSAL_API int Pci_Version_SCALE(uint16_t* version);

// External latch inputs: enabling, the input state and the latched lengths.
TESSAL_API int Pci_EXTERNAL_READ_ENABLE0();
TESSAL_API int Pci_EXTERNAL_READ_DISABLE0();
TESSAL_API int Pci_EXTERNAL_READ_ENABLE1();
TESSAL_API int Pci_EXTERNAL_READ_DISABLE1();
TESSAL_API int Pci_EXTERNAL_PIN_VALUE_SCALE(char* input0, char* input1);
TESSAL_API int Pci_EXTERNAL_READ_VALUE(float* x, float* y, float* z, float* u);

}  // extern "C"
