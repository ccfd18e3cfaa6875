// The three-axis joystick of a motorised machine: the stick itself
// (TTarsinJoyStick: USB adapter, four-byte or six-byte serial protocol) and
// the main window's front object (TJoyStick), which opens and enables only
// the serial kinds.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/win/WinTypes.h"

// One axis of "JoyStick.sys": six values, of which the third, fifth and
// sixth are used.
struct TJoyAxisCalibration {
    double Value1 = 2.0;
    double Value2 = 2.0;
    double Centre = 2.0;
    double Value4 = 2.0;
    double NegativeRange = 2.0;
    double PositiveRange = 2.0;
};

class TTarsinJoyStick {
public:
    // How many times a serial read is tried, and the pause between tries.
    static constexpr int ReadTries = 100;
    static constexpr unsigned ReadRetryMs = 50;

    TTarsinJoyStick() = default;
    ~TTarsinJoyStick();
    TTarsinJoyStick(const TTarsinJoyStick&) = delete;
    TTarsinJoyStick& operator=(const TTarsinJoyStick&) = delete;

    // Opens the stick of Kind (the port name serves the serial kinds).
    void Open(const char* portName);
    // One reading of the stick into Value and the buttons.
    void ReadStick();
    // When enabled: reads the stick and turns the reading into Speed, each
    // axis -1 to 1 (0 for an axis whose range is not a positive number).
    void GetSpeed();
    bool IsPowered();
    // "JoyStick.sys" of the program folder into Calibration.
    void LoadCalibration();

    uint32_t SampleCount = 30;
    TJoyAxisCalibration Calibration[3];
    double Value[3] = {0.0, 0.0, 0.0};
    uint8_t RawButtons[4] = {0, 0, 0, 0};
    uint8_t Buttons[4] = {0, 0, 0, 0};
    float Speed[3] = {0.0f, 0.0f, 0.0f};
    uint8_t SpeedButtons[4] = {0, 0, 0, 0};
    // The adapter's or the serial port's handle; null for none.
    HANDLE Handle = nullptr;
    bool Connected = false;
    bool Enabled = false;
    uint8_t Kind = 3;

private:
    // One serial reading; false after the tries are used up or when the
    // stick has lost its power (then powerLost is set).
    bool ReadSerial(bool& powerLost);
};

class TJoyStick {
public:
    TJoyStick() = default;

    // Serial kinds: opens the stick on PortName, loads its calibration and
    // enables it; false when it did not connect. Other kinds open nothing.
    bool Open();
    void Enable();
    void Disable();

    uint8_t Kind = 0;
    TTarsinJoyStick Device;
    AnsiString PortName = "COM2";

private:
    bool Serial() const { return Kind == 2 || Kind == 3; }
};
