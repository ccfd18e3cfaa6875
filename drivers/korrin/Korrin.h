// Korrin: the USB scale counter library. Reads the three linear scales X, Y,
// Z through the USB counter box, whose firmware answers vendor requests sent
// through the EZ-USB general-purpose driver. One process-wide session, opened
// by zelOpenSession_SCALE; per axis the library turns the box's raw counts
// into a position in counts (raw count + offset + preset term) and a
// position into a length with the display resolution and the multiplier.
//
// Results are 1 for success and 0 for failure. A function that reads the
// counters returns 0 when that read failed; it then works on with the last
// raw counts the box delivered.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"

#define KORRIN_API __attribute__((visibility("default")))

// The 18-byte standard USB device descriptor.
struct __attribute__((packed)) USB_DEVICE_DESCRIPTOR {
    uint8_t bLength;
    uint8_t bDescriptorType;
    uint16_t bcdUSB;
    uint8_t bDeviceClass;
    uint8_t bDeviceSubClass;
    uint8_t bDeviceProtocol;
    uint8_t bMaxPacketSize0;
    uint16_t idVendor;
    uint16_t idProduct;
    uint16_t bcdDevice;
    uint8_t iManufacturer;
    uint8_t iProduct;
    uint8_t iSerialNumber;
    uint8_t bNumConfigurations;
};
static_assert(sizeof(USB_DEVICE_DESCRIPTOR) == 18);

extern "C" {

// Session.
KORRIN_API int zelOpenSession_SCALE();
KORRIN_API int zelCloseSession_SCALE();
KORRIN_API int zelGetUSB_DEVICE_DESCRIPTOR(USB_DEVICE_DESCRIPTOR* descriptor);
KORRIN_API int zelVersion_SCALE(char* version);

// Length conversion.
KORRIN_API int zel_Set_Display_Resolution(float resolution);
KORRIN_API int zel_Set_Resolution_Mul_Factor(float factor);
KORRIN_API int zel_Get_Display_Resolution(float* resolution);
KORRIN_API int zel_Get_Resolution_Mul_Factor(float* factor);

// Positions in counts.
KORRIN_API int zel_Read_XYZ_Position(int* x, int* y, int* z);
KORRIN_API int zel_Read_X_Position(int* count);
KORRIN_API int zel_Read_Y_Position(int* count);
KORRIN_API int zel_Read_Z_Position(int* count);

// Zero: the axis shows 0 from now on.
KORRIN_API int zel_X_Zero();
KORRIN_API int zel_Y_Zero();
KORRIN_API int zel_Z_Zero();

// Machine preset: the axis shows the given count from now on.
KORRIN_API int zel_X_MachineE_Present_Fun(int count);
KORRIN_API int zel_Y_MachineE_Present_Fun(int count);
KORRIN_API int zel_Z_MachineE_Present_Fun(int count);

// Centre: the axis shows half its present value.
KORRIN_API int zel_X_Centre();
KORRIN_API int zel_Y_Centre();
KORRIN_API int zel_Z_Centre();

// Reference zero: arms the box's zeroing at the reference mark and clears
// offset, preset term and position; 0 when the box did not take the request.
KORRIN_API int zel_X_Ref_Zero();
KORRIN_API int zel_Y_Ref_Zero();
KORRIN_API int zel_Z_Ref_Zero();

// Reference recall: arms the reference mark and waits until the raw count
// leaves 0; 0 when the box fails or the count stays 0 for
// RefRecallReadLimit reads.
KORRIN_API int zel_X_Ref_Recall();
KORRIN_API int zel_Y_Ref_Recall();
KORRIN_API int zel_Z_Ref_Recall();

// Readout: the axis's position as a length.
KORRIN_API int zel_X_Readout(float* length);
KORRIN_API int zel_Y_Readout(float* length);
KORRIN_API int zel_Z_Readout(float* length);

// Position recall: clears the reference word of the box and re-bases the
// preset term.
KORRIN_API int zel_X_Position_Recall();
KORRIN_API int zel_Y_Position_Recall();
KORRIN_API int zel_Z_Position_Recall();

// Preset in length: the axis shows the given length from now on.
KORRIN_API int zel_X_Preset(float length);
KORRIN_API int zel_Y_Preset(float length);
KORRIN_API int zel_Z_Preset(float length);

// Raw firmware access.
KORRIN_API int zel_READ_ESATC_DATA(int* x, int* y, int* z);
KORRIN_API int zel_READ_ESATC_SDATA(unsigned address, unsigned* data);
KORRIN_API int zel_WRITE_ESATC_DATA(unsigned data);
KORRIN_API int zel_WRITE_ESATC_ADDR(unsigned address);

// External (foot-switch) input: latch on or off, latched positions as
// lengths, and the input pin's state byte.
KORRIN_API int zel_EXTERNAL_READ_ENABLE();
KORRIN_API int zel_EXTERNAL_READ_DISABLE();
KORRIN_API int zel_EXTERNAL_READ_VALUE(float* x, float* y, float* z);
KORRIN_API int zelEXTERNAL_PIN_VALUE_SCALE(char* pin);

}  // extern "C"

// The 9-character display text of a value with a number of decimals (0 to
// 7); uses no device and no library state. C++ linkage: they return a
// string object, which a C function cannot.
KORRIN_API AnsiString zel_Display_X(float value, int decimals);
KORRIN_API AnsiString zel_Display_Y(float value, int decimals);
KORRIN_API AnsiString zel_Display_Z(float value, int decimals);

// How many counter reads a reference recall waits for the mark.
constexpr int RefRecallReadLimit = 20000;
