// Inside the motion card library: the library state, the port access, the
// per-axis register setters with their shadows in the parameter table, the
// unit conversions, the bit-pattern ring buffer and the error codes. Shared
// by the sources of the library only.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

namespace vandrel {

// Error codes of the library (16-bit results; 0 is success).
enum Code : uint16_t {
    Ok = 0,
    BadBoard = 1,
    BoardAbsent = 2,
    NoBoardOrStatusFailed = 3,
    InputReadFailed = 5,
    BadAxis = 6,
    RateTooHigh = 7,  // also R below 16 000
    RangeTooHigh = 8,
    SpeedTooLow = 9,
    StartSpeedTooHigh = 10,
    SpeedAboveBound = 11,
    SpeedZeroOrBelowStart = 12,
    SpeedAboveLimit = 13,
    AccelZero = 14,
    AccelTooHigh = 15,
    DecelZero = 16,
    DecelTooHigh = 17,
    JerkZero = 18,
    BeyondPositiveLimit = 20,
    BeyondNegativeLimit = 21,
    CentreTooHigh = 22,
    CentreTooLow = 23,
    TravelTooLong = 24,
    AxisDriving = 25,
    OutputsNotFree = 36,
    UnknownRegister = 37,
    CommandFailed = 38,
    EventFailed = 39,
    CloseFailed = 40,
    BitPatternEmpty = 41,
    ResetFailed = 64,
    Mode1Failed = 65,
    Mode2Failed = 66,
    Mode3Failed = 67,
    OutputFailed = 68,
    InterpolationModeFailed = 69,
    LpWriteFailed = 70,
    EpWriteFailed = 71,
    SvWriteFailed = 72,
    AWriteFailed = 73,
    DWriteFailed = 74,
    KWriteFailed = 75,
    VWriteFailed = 77,
    RWriteFailed = 78,
    PWriteFailed = 79,
    ExternalModeWriteFailed = 80,
    ExternalModeReadFailed = 81,
    CWriteFailed = 82,
    BitPatternFull = 83,
    LpReadFailed = 84,
    EpReadFailed = 85,
    CvReadFailed = 86,
    CaReadFailed = 87,
    CompPlusFailed = 88,
    CompMinusFailed = 89,
    DataLowFailed = 112,
    DataHighFailed = 113,
    ReadLowFailed = 114,
    ReadHighFailed = 115,
};

constexpr int BoardCount = 16;
constexpr int AxisCount = 4;
constexpr int Rows = 5;
constexpr int Columns = 18;
constexpr int VectorRow = 4;

// Columns of the parameter table.
enum Column {
    ColMultiplier = 0,
    ColRange = 1,
    ColStartSpeed = 2,
    ColSpeed = 3,
    ColMaxSpeed = 4,
    ColJerk = 5,
    ColAccel = 6,
    ColDecel = 7,
    ColMode1 = 9,
    ColMode2 = 10,
    ColMode3 = 11,
    ColCompPlus = 12,
    ColCompMinus = 13,
    ColEp = 14,
    ColLp = 15,
    ColExtension = 16,
    ColOutput = 10,         // row 4
    ColInterpolation = 11,  // row 4
};

// Ports.
constexpr uint16_t CommandPort = 0;
constexpr uint16_t OutputPort = 16;
constexpr uint16_t InterpolationPort = 20;
constexpr uint16_t DataLowPort = 24;
constexpr uint16_t DataHighPort = 28;
constexpr uint16_t BoardIdPort = 32;
constexpr uint16_t MainStatusPort = 64;
constexpr uint16_t InputXYPort = 80;
constexpr uint16_t InputZUPort = 84;
constexpr uint16_t ReadLowPort = 88;
constexpr uint16_t ReadHighPort = 92;
constexpr uint16_t ExternalModePort = 104;
constexpr uint16_t MaxPort = 255;

// Range limits of R and of the 16-bit chip parameters.
constexpr int32_t MinRange = 16000;
constexpr int32_t MaxRange = 8000000;
constexpr int32_t MaxChipValue = 8000;
constexpr int32_t MaxTravel = 0x0FFFFFFF;

// Bit-pattern ring buffer: data cells First .. End-1.
constexpr int RingSize = 1024;
constexpr int RingFirst = 14;
constexpr int RingEnd = 1010;
constexpr int RingCapacity = RingEnd - RingFirst;  // 996 words

struct Library {
    int32_t table[Rows][Columns] = {};
    uint16_t ring[RingSize] = {};
    int ringCount = 0;
    int ringWrite = RingFirst;
    int ringRead = RingFirst;
    int32_t bitPatternEnabled = 0;
    float resolution = 0.001f;
    float factor = 1.0f;
    int32_t probe[AxisCount] = {};
    uint8_t probeFlag = 0;
};
Library& Lib();

// The table row of a single axis bit (1, 2, 4, 8), or -1.
int Row(unsigned axisBit);
bool ValidMask(unsigned mask);
// The board's handle (INVALID_HANDLE_VALUE when absent); board <= 15.
HANDLE Board(unsigned board);

// Port access.
bool Out(HANDLE h, uint16_t port, uint16_t value);
bool In(HANDLE h, uint16_t port, uint16_t& value);
bool SendCommand(HANDLE h, unsigned mask, uint8_t code);
bool EventRequest(HANDLE h);

// Conversions through the multiplier of a table row (never 0).
int32_t Multiplier(int row);
int32_t ToChipSpeed(int row, int32_t value);
int32_t ToChipAccel(int row, int32_t value);
uint16_t ToChipJerk(int row, int32_t value);
int32_t FromChipSpeed(int row, int64_t chip);
int32_t FromChipAccel(int row, int64_t chip);
int32_t FromChipJerk(int row, int64_t chip);
// After loading the table: R clamped and M = 8 000 000 / R on every row.
void NormaliseRanges();

// Setters of one axis (bit 1, 2, 4 or 8); the shadow follows a success.
bool SetRange(HANDLE h, unsigned bit, int32_t value);
bool SetJerk(HANDLE h, unsigned bit, int32_t value);
bool SetAccel(HANDLE h, unsigned bit, int32_t value);
bool SetDecel(HANDLE h, unsigned bit, int32_t value);
bool SetStartSpeed(HANDLE h, unsigned bit, int32_t value);
bool SetSpeed(HANDLE h, unsigned bit, int32_t value);
bool SetPulses(HANDLE h, unsigned bit, int32_t value);
bool SetCentre(HANDLE h, unsigned bit, int32_t value);
bool SetLogical(HANDLE h, unsigned bit, int32_t value);
bool SetReal(HANDLE h, unsigned bit, int32_t value);
bool SetCompPlus(HANDLE h, unsigned bit, int32_t value);
bool SetCompMinus(HANDLE h, unsigned bit, int32_t value);
// n = 1, 2, 3.
bool SetMode(HANDLE h, unsigned bit, int n, uint16_t value);
bool SetOutput(HANDLE h, uint16_t value);
bool SetInterpolationMode(HANDLE h, uint16_t value);
bool ReadLogical(HANDLE h, unsigned bit, int32_t& value);
bool ReadReal(HANDLE h, unsigned bit, int32_t& value);
bool ReadSpeed(HANDLE h, unsigned bit, uint16_t& value);
bool ReadAccel(HANDLE h, unsigned bit, uint16_t& value);
bool ReadStatus(HANDLE h, unsigned bit, int n, uint16_t& value);

// The bit-pattern ring buffer.
void ResetRing();
bool PushWord(uint16_t word);
bool PopWord(uint16_t& word);

}  // namespace vandrel
