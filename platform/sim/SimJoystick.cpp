/*
 * Keeps the stick's raw readings under the machine's mutex: setters clamp and store, and State
 * copies the whole record under the same lock.
 */
#include "platform/sim/SimJoystick.h"

#include "platform/sim/SimMachine.h"

#include <mutex>

SimJoystick::SimJoystick(SimMachine& machine, int number, SimJoystickCaps caps)
    : machine_(machine), number_(number), caps_(std::move(caps))
{
    // Integer halves: a maximum of 65535 centres at 32767, and an axis with maximum 0 stays at 0.
    state_.X = caps_.XMax / 2;
    state_.Y = caps_.YMax / 2;
    state_.Z = caps_.ZMax / 2;
}

SimJoystickCaps SimJoystick::Caps() const
{
    std::lock_guard lock(machine_.Mutex());
    return caps_;
}

SimJoystickState SimJoystick::State() const
{
    std::lock_guard lock(machine_.Mutex());
    return state_;
}

void SimJoystick::SetPosition(unsigned x, unsigned y)
{
    // One lock spans both axes, so State cannot return the new X with the old Y, as it could
    // between SetX and SetY.
    std::lock_guard lock(machine_.Mutex());
    state_.X = Clamp(x, caps_.XMax);
    state_.Y = Clamp(y, caps_.YMax);
}

void SimJoystick::SetX(unsigned x)
{
    std::lock_guard lock(machine_.Mutex());
    state_.X = Clamp(x, caps_.XMax);
}

void SimJoystick::SetY(unsigned y)
{
    std::lock_guard lock(machine_.Mutex());
    state_.Y = Clamp(y, caps_.YMax);
}

void SimJoystick::SetZ(unsigned z)
{
    std::lock_guard lock(machine_.Mutex());
    state_.Z = Clamp(z, caps_.ZMax);
}

void SimJoystick::Press(int button)
{
    std::lock_guard lock(machine_.Mutex());
    // With four buttons, Press(3) sets bit 2 (value 4); with two it does nothing.
    if (button >= 1 && button <= 4 && static_cast<unsigned>(button) <= caps_.Buttons)
        state_.Buttons |= 1u << (button - 1);
}

void SimJoystick::Release(int button)
{
    std::lock_guard lock(machine_.Mutex());
    // The button count needs no test: Press sets no bit above it, so clearing one changes nothing.
    if (button >= 1 && button <= 4)
        state_.Buttons &= ~(1u << (button - 1));
}

bool SimJoystick::Pressed(int button) const
{
    std::lock_guard lock(machine_.Mutex());
    return button >= 1 && button <= 4 && (state_.Buttons & (1u << (button - 1))) != 0;
}
