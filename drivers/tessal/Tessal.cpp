/*
 * Turns flat C calls into register transfers to one PCI counter card and scales the resulting
 * counts into lengths. Calls on the card run through two small register helpers, apart from the
 * 512-byte exchange and the read of externally latched counts, which have control codes of their
 * own. A live reading first writes the latch register and then fetches each counter as two 16-bit
 * halves, so that order must stay. All calls share one session object, and resolution and factor
 * can only be changed while its handle is open, so a caller opens first and sets them afterwards.
 */
#include "drivers/tessal/Tessal.h"

#include <cstring>

#include "drivers/common/DeviceInterface.h"
#include "platform/win/Guid.h"
#include "platform/win/WinFile.h"
#include "platform/win/WinTypes.h"

namespace {

// The interface class under which the card's driver registers the card.
constexpr GUID CounterCardClass = {0xE2590648, 0x4494, 0x44AE, {0x8E, 0xB4, 0x8C, 0xD2, 0xAA, 0xEA, 0x40, 0xB8}};

// Control codes of the card's driver.
constexpr DWORD WriteRegisterCode = 0x222000;
constexpr DWORD ReadRegisterCode = 0x22200C;
constexpr DWORD ReadLatchedCode = 0x222008;
constexpr DWORD ExchangeCode = 0x222010;
constexpr int ExchangeSize = 512;

// Registers.
constexpr uint16_t CommandRegister = 0;
// The direction of access decides what an offset means. Written, 0, 4 and 8 are command, latch and
// input enable; read, the same offsets deliver axis 0 high, axis 0 low and axis 1 high.
constexpr uint16_t LatchRegister = 4;
constexpr uint16_t InputEnableRegister = 8;
constexpr uint16_t InputStateRegister = 32;
constexpr uint16_t VersionRegister = 36;

// Commands.
constexpr uint16_t AllAxes = 0x0F;
// One bit per axis in the upper four bits: 0x10, 0x20, 0x40 and 0x80 together give 0xF0.
constexpr uint16_t ArmAllReferences = 0xF0;
constexpr uint16_t CardReset = 0x8000;

constexpr int AxisCount = 4;
constexpr float DefaultResolution = 0.001f;
constexpr float DefaultFactor = 1.0f;

// Opening and closing change the handle alone; the scaling values and input flags carry over into
// the next session.
struct Session {
    HANDLE handle = INVALID_HANDLE_VALUE;  // INVALID_HANDLE_VALUE: no connection
    float resolution = DefaultResolution;
    float factor = DefaultFactor;
    bool input0 = false;  // shadows of bits 0 and 1 of the input enable register
    bool input1 = false;
};

Session session;

bool Connected() { return session.handle != INVALID_HANDLE_VALUE; }
bool ValidAxis(int axis) { return axis >= 0 && axis < AxisCount; }

bool WriteRegister(uint16_t reg, uint16_t value)
{
    if (!Connected())
        return false;
    uint16_t buffer[2] = {reg, value};
    DWORD returned = 0;
    return DeviceIoControl(session.handle, WriteRegisterCode, buffer, sizeof buffer, nullptr, 0, &returned, nullptr);
}

bool ReadRegister(uint16_t reg, uint16_t& value)
{
    if (!Connected())
        return false;
    // One buffer serves both ways: the register number goes in, and the value comes back in the
    // second word. The caller's variable is assigned only after the call succeeds.
    uint16_t buffer[2] = {reg, 0};
    DWORD returned = 0;
    if (!DeviceIoControl(session.handle, ReadRegisterCode, buffer, sizeof buffer, buffer, sizeof buffer, &returned,
                         nullptr))
        return false;
    value = buffer[1];
    return true;
}

int32_t Counter(uint16_t high, uint16_t low)
{
    // Joining the halves unsigned keeps the shift clear of the sign bit; the cast then restores
    // the sign. High 0xFFFF with low 0xFFFE gives -2.
    return static_cast<int32_t>(uint32_t(high) << 16 | low);
}

// Latches one axis and reads its counter.
bool ReadAxis(int axis, int32_t& count)
{
    if (!ValidAxis(axis) || !Connected())
        return false;
    uint16_t high = 0;
    uint16_t low = 0;
    // Each axis takes 8 bytes of register space, high word first: axis 2 is read from 16 and 20.
    const uint16_t reg = static_cast<uint16_t>(8 * axis);
    if (!WriteRegister(LatchRegister, static_cast<uint16_t>(1 << axis)) || !ReadRegister(reg, high) ||
        !ReadRegister(static_cast<uint16_t>(reg + 4), low))
        return false;
    count = Counter(high, low);
    return true;
}

// Latches all four axes and reads their counters.
bool ReadAllAxes(int32_t (&counts)[AxisCount])
{
    if (!WriteRegister(LatchRegister, AllAxes))
        return false;
    // Word i comes from register 4 * i, so axis 3 uses words 6 and 7 from registers 24 and 28. The
    // counts are filled in only once all eight reads have succeeded.
    uint16_t words[2 * AxisCount];
    for (int i = 0; i < 2 * AxisCount; ++i)
        if (!ReadRegister(static_cast<uint16_t>(4 * i), words[i]))
            return false;
    for (int axis = 0; axis < AxisCount; ++axis)
        counts[axis] = Counter(words[2 * axis], words[2 * axis + 1]);
    return true;
}

float ToLength(int32_t count)
{
    // With the defaults, 1500 counts give 1.5. A float holds whole numbers exactly up to 16777216,
    // so larger counts may be rounded before scaling.
    return static_cast<float>(count) * session.resolution * session.factor;
}

bool Command(uint16_t value) { return WriteRegister(CommandRegister, value); }

bool AxisCommand(int axis, uint16_t bit)
{
    // The axis is checked before the shift, so a bad index never reaches the command register. Bit
    // 0x10 for axis 2 becomes 0x40.
    return ValidAxis(axis) && Command(static_cast<uint16_t>(bit << axis));
}

// Both inputs share one register, so each write carries both flags: 1, 2, or 3 when both are on.
uint16_t InputEnables() { return static_cast<uint16_t>((session.input0 ? 1 : 0) | (session.input1 ? 2 : 0)); }

// After an input has been enabled the driver takes one 512-byte exchange;
// its answer is not used.
bool Exchange()
{
    if (!Connected())
        return false;
    uint8_t in[ExchangeSize] = {};
    uint8_t out[ExchangeSize];
    DWORD returned = 0;
    return DeviceIoControl(session.handle, ExchangeCode, in, sizeof in, out, sizeof out, &returned, nullptr);
}

}  // namespace

extern "C" {

int Pci_OpenSession_SCALE()
{
    // The callers open once; opening again closes the old handle first so
    // that it is not left behind.
    if (Connected())
        CloseHandle(session.handle);
    session.handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    // Index 0 takes the first card enumerated. The error code stays here; callers learn only
    // success or failure.
    session.handle = OpenDeviceInterface(&CounterCardClass, 0, &error);
    return Connected();
}

int Pci_CloseSession_SCALE()
{
    // When closing fails the handle is kept, and the session still counts as open.
    if (!Connected() || !CloseHandle(session.handle))
        return 0;
    session.handle = INVALID_HANDLE_VALUE;
    return 1;
}

int Pci_Get_PID_VID() { return 0; }

int Pci_Set_Display_Resolution(float resolution)
{
    if (!Connected()) {
        session.resolution = DefaultResolution;
        return 0;
    }
    session.resolution = resolution;
    return 1;
}

int Pci_Set_Resolution_Mul_Factor(float factor)
{
    if (!Connected()) {
        session.factor = DefaultFactor;
        return 0;
    }
    session.factor = factor;
    return 1;
}

int Pci_Get_Display_Resolution(float* resolution)
{
    *resolution = session.resolution;
    return 1;
}

int Pci_Get_Resolution_Mul_Factor(float* factor)
{
    *factor = session.factor;
    return 1;
}

int Pci_Read_Position(int axis, float* count)
{
    int32_t c = 0;
    if (!ReadAxis(axis, c))
        return 0;
    *count = static_cast<float>(c);
    return 1;
}

int Pci_Read_XYZU_Position(float* x, float* y, float* z, float* u)
{
    int32_t c[AxisCount];
    if (!ReadAllAxes(c))
        return 0;
    *x = static_cast<float>(c[0]);
    *y = static_cast<float>(c[1]);
    *z = static_cast<float>(c[2]);
    *u = static_cast<float>(c[3]);
    return 1;
}

int Pci_Readout(int axis, float* length)
{
    int32_t c = 0;
    if (!ReadAxis(axis, c))
        return 0;
    *length = ToLength(c);
    return 1;
}

int Pci_Read_XYZU_Readout(float* x, float* y, float* z, float* u)
{
    int32_t c[AxisCount];
    if (!ReadAllAxes(c))
        return 0;
    *x = ToLength(c[0]);
    *y = ToLength(c[1]);
    *z = ToLength(c[2]);
    *u = ToLength(c[3]);
    return 1;
}

int Pci_Ref_Zero(int axis) { return AxisCommand(axis, 0x10); }
int Pci_XYZU_Ref_Zero() { return Command(ArmAllReferences); }
int Pci_Axis_Reset(int axis) { return AxisCommand(axis, 0x01); }
int Pci_XYZU_Reset() { return Command(AllAxes); }
int Pci_GLOBAL_Reset() { return Command(CardReset); }

int Pci_Version_SCALE(uint16_t* version)
{
    uint16_t value = 0;
    if (!ReadRegister(VersionRegister, value))
        return 0;
    *version = value;
    return 1;
}

// The flag changes first, with or without a connection, so that the
// register always receives both inputs' settings.
int Pci_EXTERNAL_READ_ENABLE0()
{
    session.input0 = true;
    // The exchange runs only after the register write succeeds. If the exchange itself fails, the
    // result is 0 although the flag and the register already have the input enabled.
    return WriteRegister(InputEnableRegister, InputEnables()) && Exchange();
}

int Pci_EXTERNAL_READ_DISABLE0()
{
    session.input0 = false;
    return WriteRegister(InputEnableRegister, InputEnables());
}

int Pci_EXTERNAL_READ_ENABLE1()
{
    session.input1 = true;
    return WriteRegister(InputEnableRegister, InputEnables()) && Exchange();
}

int Pci_EXTERNAL_READ_DISABLE1()
{
    session.input1 = false;
    return WriteRegister(InputEnableRegister, InputEnables());
}

int Pci_EXTERNAL_PIN_VALUE_SCALE(char* input0, char* input1)
{
    uint16_t state = 0;
    if (!ReadRegister(InputStateRegister, state))
        return 0;
    *input0 = state == 1 ? 1 : 0;
    *input1 = state == 2 ? 1 : 0;
    return 1;
}

int Pci_EXTERNAL_READ_VALUE(float* x, float* y, float* z, float* u)
{
    if (!Connected())
        return 0;
    uint16_t words[2 * AxisCount] = {};
    DWORD returned = 0;
    // All eight words arrive in a single call, and no latch command is written first, unlike in
    // the live readings. The words are paired high then low for each axis, as in the registers.
    if (!DeviceIoControl(session.handle, ReadLatchedCode, words, sizeof words, words, sizeof words, &returned,
                         nullptr))
        return 0;
    float* out[AxisCount] = {x, y, z, u};
    for (int axis = 0; axis < AxisCount; ++axis)
        *out[axis] = ToLength(Counter(words[2 * axis], words[2 * axis + 1]));
    return 1;
}

}  // extern "C"
