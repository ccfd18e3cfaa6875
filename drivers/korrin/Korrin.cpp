#include "drivers/korrin/Korrin.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/win/WinFile.h"
#include "platform/win/WinTypes.h"

namespace {

// Every exchange with the box is one vendor request through this control code.
constexpr DWORD VendorRequestCode = 0x222059;
constexpr DWORD GetDescriptorCode = 0x222004;

// Request codes of the box's firmware.
constexpr uint8_t ReadCounters = 0x3F;
constexpr uint8_t ReadData = 0x3C;
constexpr uint8_t WriteData = 0x3E;
constexpr uint8_t WriteAddress = 0x3D;
constexpr uint8_t LatchOn = 0x3B;
constexpr uint8_t LatchOff = 0x3A;
constexpr uint8_t ReadLatched = 0x39;
constexpr uint8_t ReadPin = 0x38;
constexpr uint8_t ReadVersion = 0x8F;

constexpr char CounterBoxVersion = 'F';
constexpr const char* DriverInstances[] = {"ezusb-0", "ezusb-1", "ezusb-2"};
// Firmware address of each axis's reference word.
constexpr uint32_t ReferenceAddress[3] = {0x307, 0x30B, 0x30F};

enum Axis { X = 0, Y = 1, Z = 2 };

struct AxisState {
    int32_t raw = 0;
    int32_t offset = 0;
    int32_t preset = 0;
    int32_t position = 0;
};

// The one session of the process; all zero when the library is loaded.
struct Session {
    HANDLE handle = nullptr;  // null: no connection
    float resolution = 0.0f;
    float factor = 0.0f;
    AxisState axes[3];
};

Session session;

// Sums in counts wrap around at 32 bits, as the box's counters do.
int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int32_t Sum(int32_t a, int32_t b, int32_t c = 0)
{
    return Wrap(int64_t(a) + b + c);
}

// Truncation toward zero that stays defined for values out of range.
int32_t Truncate(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

long long TruncateWide(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 9.2e18f)
        return 9200000000000000000LL;
    return static_cast<long long>(v);
}

int32_t BigEndian(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

// One vendor request. The 32-bit argument travels most significant byte
// first across value and index. Succeeds when the driver call succeeds and
// the box returned exactly the reply size.
bool Request(uint8_t code, uint32_t argument, uint8_t* reply, DWORD replySize)
{
    if (!session.handle)
        return false;
    const uint16_t value = static_cast<uint16_t>(((argument >> 24) & 0xFF) | ((argument >> 8) & 0xFF00));
    const uint16_t index = static_cast<uint16_t>(((argument >> 8) & 0xFF) | ((argument << 8) & 0xFF00));
    uint8_t block[10] = {};
    block[0] = 1;  // device to host
    block[1] = 2;  // vendor request
    block[2] = 0;  // to the device
    block[3] = 0;
    block[4] = code;
    block[6] = static_cast<uint8_t>(value);
    block[7] = static_cast<uint8_t>(value >> 8);
    block[8] = static_cast<uint8_t>(index);
    block[9] = static_cast<uint8_t>(index >> 8);
    DWORD returned = 0;
    return DeviceIoControl(session.handle, VendorRequestCode, block, sizeof block, reply, replySize, &returned,
                           nullptr) &&
           returned == replySize;
}

// A request whose one-byte reply acknowledges it with a non-zero byte.
bool Acknowledged(uint8_t code, uint32_t argument = 0)
{
    uint8_t reply = 0;
    return Request(code, argument, &reply, 1) && reply != 0;
}

bool ReadVersionByte(char& version)
{
    uint8_t reply = 0;
    if (!Request(ReadVersion, 0, &reply, 1))
        return false;
    version = static_cast<char>(reply);
    return true;
}

// Reads the live counters into the raw counts (they keep their last values
// when the read fails) and recomputes every axis's position from them.
bool ReadTheCounters()
{
    uint8_t reply[12];
    const bool ok = Request(ReadCounters, 0, reply, sizeof reply);
    for (int axis = X; axis <= Z; ++axis) {
        AxisState& a = session.axes[axis];
        if (ok)
            a.raw = BigEndian(reply + 4 * axis);
        a.position = Sum(a.raw, a.offset, a.preset);
    }
    return ok;
}

// A position in counts as a length, in single precision.
float ToLength(int32_t position)
{
    const float r = session.resolution;
    const float m = session.factor;
    if (m == 1.0f)
        return static_cast<float>(position) * r;
    float t = static_cast<float>(position) * m;
    t = t > 0.0f ? t + 0.5f : t - 0.5f;
    return static_cast<float>(Truncate(t)) * r;
}

int ReadPosition(Axis axis, int* count)
{
    const bool ok = ReadTheCounters();
    *count = session.axes[axis].position;
    return ok;
}

int Zero(Axis axis)
{
    const bool ok = ReadTheCounters();
    AxisState& a = session.axes[axis];
    a.offset = Wrap(-int64_t(a.raw));
    a.preset = 0;
    a.position = 0;
    return ok;
}

int MachinePreset(Axis axis, int32_t count)
{
    AxisState& a = session.axes[axis];
    a.preset = 0;
    const bool ok = ReadTheCounters();
    a.offset = Wrap(int64_t(count) - a.raw);
    a.position = count;
    return ok;
}

int Centre(Axis axis)
{
    const bool ok = ReadTheCounters();
    const bool preset = MachinePreset(axis, session.axes[axis].position / 2);
    return ok && preset;
}

int RefZero(Axis axis)
{
    // Reading the reference word arms the box: the axis holds 0 until the
    // mark passes and counts from the mark on.
    uint8_t reply[4];
    const bool ok = Request(ReadData, ReferenceAddress[axis], reply, sizeof reply);
    AxisState& a = session.axes[axis];
    a.preset = 0;
    a.offset = 0;
    a.position = 0;
    return ok;
}

// Waits for the mark by reading the counters until the raw count leaves 0.
// The wait is bounded by a number of reads (the library has no clock) and
// ends at once when the box stops answering.
int RefRecall(Axis axis)
{
    AxisState& a = session.axes[axis];
    a.preset = 0;
    uint8_t reply[4];
    if (!Request(ReadData, ReferenceAddress[axis], reply, sizeof reply))
        return 0;
    for (int read = 0; read < RefRecallReadLimit; ++read) {
        if (!ReadTheCounters())
            return 0;
        if (a.raw != 0)
            return 1;
    }
    return 0;
}

int Readout(Axis axis, float* length)
{
    const bool ok = ReadTheCounters();
    *length = ToLength(session.axes[axis].position);
    return ok;
}

int PositionRecall(Axis axis)
{
    uint8_t ack;
    Request(WriteAddress, ReferenceAddress[axis], &ack, 1);
    Request(WriteData, 0, &ack, 1);
    AxisState& a = session.axes[axis];
    a.preset = Wrap(int64_t(a.position) - a.offset);
    const bool first = ReadTheCounters();
    a.preset = Sum(a.preset, a.raw);
    const bool second = ReadTheCounters();
    return first && second;
}

// Counts per unit length, rounded to a whole number.
int32_t CountsPerUnit()
{
    float c = session.resolution * session.factor;
    if (c == 0.0f)
        c = 1.0f;
    float q = 1.0f / c;
    q = q * 10.0f;
    q = q < 0.0f ? q - 0.5f : q + 0.5f;
    q = q * 0.1f;
    return Truncate(q);
}

int Preset(Axis axis, float length)
{
    const float k = static_cast<float>(CountsPerUnit());
    return MachinePreset(axis, Truncate(k * length));
}

AnsiString Display(float value, int decimals)
{
    try {
        constexpr int Width = 9;
        char text[Width];
        std::memset(text, ' ', sizeof text);
        auto put = [&](int i, char c) {
            if (i >= 0 && i < Width)
                text[i] = c;
        };
        const int point = 8 - decimals;
        put(point - 1, '0');
        put(point, '.');
        for (int i = point + 1; i <= 8; ++i)
            put(i, '0');

        float scale = 1.0f;
        for (int i = 0; i < decimals; ++i)
            scale *= 10.0f;
        float s = value * scale;
        bool negative = false;
        if (s > 0.0f) {
            s += 0.5f;
        } else if (s < 0.0f) {
            s -= 0.5f;
            s = -s;
            negative = true;
        }
        char digits[24];
        const int count = std::snprintf(digits, sizeof digits, "%lld", TruncateWide(s));
        int at = 8;
        for (int d = count - 1; d >= 0; --d) {
            if (at == point)
                --at;
            if (at < 0)
                break;
            text[at--] = digits[d];
        }
        if (negative) {
            int first = 0;
            while (first < Width && text[first] == ' ')
                ++first;
            if (first - 1 >= 0 && first - 1 <= 7)
                text[first - 1] = '-';
        }
        return AnsiString(text, Width);
    } catch (...) {
        return AnsiString();
    }
}

bool CloseTheHandle()
{
    if (!session.handle || !CloseHandle(session.handle))
        return false;
    session.handle = nullptr;
    return true;
}

}  // namespace

extern "C" {

int zelOpenSession_SCALE()
{
    // A session already open is closed first, so that opening again does not
    // leave its handle behind.
    CloseTheHandle();
    for (const char* instance : DriverInstances) {
        char path[32];
        std::snprintf(path, sizeof path, "\\\\.\\%s", instance);
        const HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        session.handle = h == INVALID_HANDLE_VALUE ? nullptr : h;
        char version = 0;
        if (ReadVersionByte(version) && version == CounterBoxVersion)
            return 1;
        if (session.handle)
            CloseHandle(session.handle);
        session.handle = nullptr;
    }
    return 0;
}

int zelCloseSession_SCALE()
{
    return CloseTheHandle();
}

int zelGetUSB_DEVICE_DESCRIPTOR(USB_DEVICE_DESCRIPTOR* descriptor)
{
    if (!session.handle)
        return 0;
    DWORD returned = 0;
    return DeviceIoControl(session.handle, GetDescriptorCode, nullptr, 0, descriptor, sizeof *descriptor, &returned,
                           nullptr) &&
           returned == sizeof *descriptor;
}

int zelVersion_SCALE(char* version)
{
    return ReadVersionByte(*version);
}

int zel_Set_Display_Resolution(float resolution)
{
    session.resolution = resolution;
    return 1;
}

int zel_Set_Resolution_Mul_Factor(float factor)
{
    session.factor = factor;
    return 1;
}

int zel_Get_Display_Resolution(float* resolution)
{
    *resolution = session.resolution;
    return 1;
}

int zel_Get_Resolution_Mul_Factor(float* factor)
{
    *factor = session.factor;
    return 1;
}

int zel_Read_XYZ_Position(int* x, int* y, int* z)
{
    const bool ok = ReadTheCounters();
    *x = session.axes[X].position;
    *y = session.axes[Y].position;
    *z = session.axes[Z].position;
    return ok;
}

int zel_Read_X_Position(int* count) { return ReadPosition(X, count); }
int zel_Read_Y_Position(int* count) { return ReadPosition(Y, count); }
int zel_Read_Z_Position(int* count) { return ReadPosition(Z, count); }

int zel_X_Zero() { return Zero(X); }
int zel_Y_Zero() { return Zero(Y); }
int zel_Z_Zero() { return Zero(Z); }

int zel_X_MachineE_Present_Fun(int count) { return MachinePreset(X, count); }
int zel_Y_MachineE_Present_Fun(int count) { return MachinePreset(Y, count); }
int zel_Z_MachineE_Present_Fun(int count) { return MachinePreset(Z, count); }

int zel_X_Centre() { return Centre(X); }
int zel_Y_Centre() { return Centre(Y); }
int zel_Z_Centre() { return Centre(Z); }

int zel_X_Ref_Zero() { return RefZero(X); }
int zel_Y_Ref_Zero() { return RefZero(Y); }
int zel_Z_Ref_Zero() { return RefZero(Z); }

int zel_X_Ref_Recall() { return RefRecall(X); }
int zel_Y_Ref_Recall() { return RefRecall(Y); }
int zel_Z_Ref_Recall() { return RefRecall(Z); }

int zel_X_Readout(float* length) { return Readout(X, length); }
int zel_Y_Readout(float* length) { return Readout(Y, length); }
int zel_Z_Readout(float* length) { return Readout(Z, length); }

int zel_X_Position_Recall() { return PositionRecall(X); }
int zel_Y_Position_Recall() { return PositionRecall(Y); }
int zel_Z_Position_Recall() { return PositionRecall(Z); }

int zel_X_Preset(float length) { return Preset(X, length); }
int zel_Y_Preset(float length) { return Preset(Y, length); }
int zel_Z_Preset(float length) { return Preset(Z, length); }

int zel_READ_ESATC_DATA(int* x, int* y, int* z)
{
    uint8_t reply[12];
    if (!Request(ReadCounters, 0, reply, sizeof reply))
        return 0;
    *x = BigEndian(reply);
    *y = BigEndian(reply + 4);
    *z = BigEndian(reply + 8);
    return 1;
}

int zel_READ_ESATC_SDATA(unsigned address, unsigned* data)
{
    uint8_t reply[4];
    if (!Request(ReadData, address, reply, sizeof reply))
        return 0;
    *data = static_cast<unsigned>(BigEndian(reply));
    return 1;
}

int zel_WRITE_ESATC_DATA(unsigned data) { return Acknowledged(WriteData, data); }
int zel_WRITE_ESATC_ADDR(unsigned address) { return Acknowledged(WriteAddress, address); }

int zel_EXTERNAL_READ_ENABLE() { return Acknowledged(LatchOn); }
int zel_EXTERNAL_READ_DISABLE() { return Acknowledged(LatchOff); }

// The latched counts with each axis's offset and preset term; the stored
// positions and the outputs stay as they were when the read fails.
int zel_EXTERNAL_READ_VALUE(float* x, float* y, float* z)
{
    uint8_t reply[12];
    if (!Request(ReadLatched, 0, reply, sizeof reply))
        return 0;
    float* out[3] = {x, y, z};
    for (int axis = X; axis <= Z; ++axis) {
        AxisState& a = session.axes[axis];
        a.position = Sum(BigEndian(reply + 4 * axis), a.offset, a.preset);
        *out[axis] = ToLength(a.position);
    }
    return 1;
}

int zelEXTERNAL_PIN_VALUE_SCALE(char* pin)
{
    uint8_t reply = 0;
    if (!Request(ReadPin, 0, &reply, 1))
        return 0;
    *pin = static_cast<char>(reply);
    return 1;
}

}  // extern "C"

AnsiString zel_Display_X(float value, int decimals) { return Display(value, decimals); }
AnsiString zel_Display_Y(float value, int decimals) { return Display(value, decimals); }
AnsiString zel_Display_Z(float value, int decimals) { return Display(value, decimals); }
