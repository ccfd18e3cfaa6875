// A joystick on the simulated machine: three axes and four buttons, behind
// the multimedia joystick calls of platform/win/Joystick.h. No simulated
// machine has one until a test (or the running program) plugs it:
//
//   SimJoystick& stick = SimMachine::Instance().Plug<SimJoystick>();  // joystick 1
//   stick.SetPosition(0, 65535);          // X left, Y at its far end
//   stick.Press(1);                       // button 1 down
//   stick.Release(1);
//
// Positions are raw readings from 0 to the axis maximum (clamped), as the
// joystick reports them; the stick powers up centred with no button down.
#pragma once

#include "platform/sim/SimDevice.h"

#include <cstdint>
#include <string>

class SimMachine;

// What the joystick reports as its capabilities. A maximum of 0 is an axis
// the joystick does not have.
struct SimJoystickCaps {
    std::string Name = "Sim Flight Stick";
    uint16_t ManufacturerId = 1;
    uint16_t ProductId = 1;
    unsigned XMax = 65535;
    unsigned YMax = 65535;
    unsigned ZMax = 65535;
    unsigned Buttons = 4;
    // The fastest and slowest capture period it supports, in milliseconds.
    unsigned PeriodMin = 10;
    unsigned PeriodMax = 1000;
};

// The state the joystick reports at one instant.
struct SimJoystickState {
    unsigned X = 0;
    unsigned Y = 0;
    unsigned Z = 0;
    // Bit n - 1 is button n.
    unsigned Buttons = 0;
    friend bool operator==(const SimJoystickState&, const SimJoystickState&) = default;
};

class SimJoystick : public SimDevice {
public:
    // Joystick number 0 is joystick 1 of the joystick calls, 1 is joystick 2.
    explicit SimJoystick(SimMachine& machine, int number = 0, SimJoystickCaps caps = {});

    int Number() const { return number_; }
    SimJoystickCaps Caps() const;
    SimJoystickState State() const;

    void SetPosition(unsigned x, unsigned y);
    void SetX(unsigned x);
    void SetY(unsigned y);
    void SetZ(unsigned z);
    // Buttons 1 to 4 (up to the button count); others are ignored.
    void Press(int button);
    void Release(int button);
    bool Pressed(int button) const;

private:
    unsigned Clamp(unsigned value, unsigned max) const { return value > max ? max : value; }

    SimMachine& machine_;
    int number_;
    SimJoystickCaps caps_;
    SimJoystickState state_;
};
