/*
 * Reads the simulated joysticks and reports them in two ways: on request through joyGetDevCapsA
 * and joyGetPos, or as window messages while a control holds a capture. joySetCapture starts a
 * repeating QTimer or, when the virtual clock is in use, schedules on that clock; either way Poll
 * runs, compares the stick with its last state and hands the differences to Send. The capture
 * records are shared by all of these and carry no lock, while the machine's own state is read
 * under its mutex. Each capture or release stamps a new generation number, by which a running poll
 * notices that its capture is gone.
 */
#include "platform/win/Joystick.h"

#include "platform/sim/SimJoystick.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/FindControl.h"
#include "platform/win/WinApi.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

constexpr UINT JoystickCount = 2;

struct MessageSet {
    UINT Move, ZMove, ButtonDown, ButtonUp;
};
constexpr MessageSet Messages[JoystickCount] = {
    {MM_JOY1MOVE, MM_JOY1ZMOVE, MM_JOY1BUTTONDOWN, MM_JOY1BUTTONUP},
    {MM_JOY2MOVE, MM_JOY2ZMOVE, MM_JOY2BUTTONDOWN, MM_JOY2BUTTONUP},
};

// One capture; used on the main thread only.
struct Capture {
    // Null means that nobody has captured this stick.
    HWND Window = nullptr;
    UINT Period = 0;
    // When FALSE, each poll sends the move messages even if the stick is still.
    BOOL Changed = FALSE;
    int VirtualId = 0;
    QTimer* Timer = nullptr;
    std::optional<SimJoystickState> Last;  // as of the last poll that saw the stick
    unsigned Generation = 0;               // tells a poll that its capture was replaced
};
std::array<Capture, JoystickCount> captures;
unsigned nextGeneration = 1;

// The joystick plugged under that number, with what it reports now.
struct Reading {
    SimJoystickCaps Caps;
    SimJoystickState State;
};
// Copies capabilities and state under one lock, so both belong to the same moment. The lock is
// gone before a message is sent, so a handler may call joyGetPos.
std::optional<Reading> Read(UINT id)
{
    SimMachine& machine = SimMachine::Instance();
    std::lock_guard lock(machine.Mutex());
    for (int n = 0; SimJoystick* stick = machine.Find<SimJoystick>(n); ++n)
        if (stick->Number() == static_cast<int>(id))
            return Reading{stick->Caps(), stick->State()};
    return std::nullopt;
}

// Clears the whole buffer and copies at most size - 1 bytes, so long text is cut and still ends in
// 0. size must be at least 1.
void CopyText(char* target, size_t size, const std::string& text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

void StopPolling(Capture& c)
{
    if (c.VirtualId) {
        CancelOnVirtualClock(c.VirtualId);
        c.VirtualId = 0;
    }
    if (c.Timer) {
        c.Timer->stop();
        c.Timer->deleteLater();  // this may run inside its own timeout
        c.Timer = nullptr;
    }
}

// Hands one message to the capturing control; false when the capture ended
// or changed hands meanwhile (a handler may release it or destroy the control).
bool Send(UINT id, unsigned generation, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const Capture& c = captures[id];
    // The window alone is not enough: a handler that releases and captures again leaves a window
    // set, but under a new generation.
    if (c.Generation != generation || !c.Window)
        return false;
    TWinControl* target = FindControl(c.Window);
    // A window without a control loses the message but keeps the capture.
    if (!target)
        return true;
    CallGuarded([&] { target->Perform(msg, wParam, lParam); });
    return captures[id].Generation == generation && captures[id].Window;
}

void Poll(UINT id)
{
    Capture& c = captures[id];
    const unsigned generation = c.Generation;
    const std::optional<Reading> reading = Read(id);
    if (!reading)
        return;  // unplugged: silent until it is back
    const SimJoystickState now = reading->State;
    const SimJoystickState last = c.Last.value_or(now);
    // Stored before sending, because a handler may start a new capture whose Last must not be
    // overwritten afterwards.
    c.Last = now;
    const WPARAM held = now.Buttons & 0xF;
    const LPARAM xy = MAKELPARAM(static_cast<int>(now.X), static_cast<int>(now.Y));
    const bool everyPoll = !c.Changed;
    const MessageSet& m = Messages[id];
    if (everyPoll || now.X != last.X || now.Y != last.Y)
        if (!Send(id, generation, m.Move, held, xy))
            return;
    if (reading->Caps.ZMax > 0 && (everyPoll || now.Z != last.Z))
        if (!Send(id, generation, m.ZMove, held, MAKELPARAM(static_cast<int>(now.Z), 0)))
            return;
    // Buttons held now but not before: from 1 to 3 gives 2, sent as 0x203, with the changes in the
    // high byte and the held buttons in the low one.
    const unsigned down = now.Buttons & ~last.Buttons & 0xF;
    if (down)
        if (!Send(id, generation, m.ButtonDown, (static_cast<WPARAM>(down) << 8) | held, xy))
            return;
    const unsigned up = last.Buttons & ~now.Buttons & 0xF;
    if (up)
        Send(id, generation, m.ButtonUp, (static_cast<WPARAM>(up) << 8) | held, xy);
}

}  // namespace

MMRESULT joyGetDevCapsA(UINT_PTR uJoyID, LPJOYCAPSA pjc, UINT cbjc)
{
    if (!pjc || cbjc < sizeof(JOYCAPSA))
        return MMSYSERR_INVALPARAM;
    if (uJoyID >= JoystickCount)
        return JOYERR_PARMS;
    const std::optional<Reading> reading = Read(static_cast<UINT>(uJoyID));
    if (!reading)
        return JOYERR_PARMS;
    const SimJoystickCaps& caps = reading->Caps;
    std::memset(pjc, 0, sizeof(JOYCAPSA));
    pjc->wMid = caps.ManufacturerId;
    pjc->wPid = caps.ProductId;
    CopyText(pjc->szPname, sizeof(pjc->szPname), caps.Name);
    pjc->wXmax = caps.XMax;
    pjc->wYmax = caps.YMax;
    pjc->wZmax = caps.ZMax;
    pjc->wNumButtons = caps.Buttons;
    pjc->wMaxButtons = caps.Buttons;
    pjc->wPeriodMin = caps.PeriodMin;
    pjc->wPeriodMax = caps.PeriodMax;
    // A ZMax of 0 stands for a stick without a Z axis, which Poll also goes by.
    pjc->wCaps = caps.ZMax > 0 ? JOYCAPS_HASZ : 0;
    pjc->wNumAxes = caps.ZMax > 0 ? 3 : 2;
    pjc->wMaxAxes = pjc->wNumAxes;
    CopyText(pjc->szRegKey, sizeof(pjc->szRegKey), "DravoSim");
    return JOYERR_NOERROR;
}

MMRESULT joyGetPos(UINT uJoyID, LPJOYINFO pji)
{
    if (!pji)
        return MMSYSERR_INVALPARAM;
    if (uJoyID >= JoystickCount)
        return JOYERR_PARMS;
    const std::optional<Reading> reading = Read(uJoyID);
    if (!reading)
        return JOYERR_UNPLUGGED;
    pji->wXpos = reading->State.X;
    pji->wYpos = reading->State.Y;
    pji->wZpos = reading->State.Z;
    pji->wButtons = reading->State.Buttons & 0xF;
    return JOYERR_NOERROR;
}

MMRESULT joySetCapture(HWND hwnd, UINT uJoyID, UINT uPeriod, BOOL fChanged)
{
    if (!hwnd || uJoyID >= JoystickCount)
        return JOYERR_PARMS;
    const std::optional<Reading> reading = Read(uJoyID);
    if (!reading)
        return JOYERR_UNPLUGGED;
    Capture& c = captures[uJoyID];
    // The same window may capture again, which restarts polling with the new settings. Refusals
    // come before StopPolling, so they leave a running capture as it was.
    if (c.Window && c.Window != hwnd)
        return JOYERR_NOCANDO;
    StopPolling(c);
    c.Window = hwnd;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // With limits 10 and 1000, a request for 5 gives 10.
    c.Period = std::clamp(uPeriod, reading->Caps.PeriodMin, std::max(reading->Caps.PeriodMin, reading->Caps.PeriodMax));
    c.Changed = fChanged;
    // Buttons already held at capture count as known, so they cause no button-down message.
    c.Last = reading->State;
    c.Generation = nextGeneration++;
    if (VirtualClockInUse()) {
        c.VirtualId = ScheduleOnVirtualClock(c.Period, [uJoyID] { Poll(uJoyID); });
    } else {
        c.Timer = new QTimer();
        QObject::connect(c.Timer, &QTimer::timeout, [uJoyID] { Poll(uJoyID); });
        c.Timer->start(static_cast<int>(c.Period));
    }
    return JOYERR_NOERROR;
}

// Succeeds without a capture too. The new generation stops a poll that is still sending when a
// handler calls this.
MMRESULT joyReleaseCapture(UINT uJoyID)
{
    if (uJoyID >= JoystickCount)
        return JOYERR_PARMS;
    Capture& c = captures[uJoyID];
    StopPolling(c);
    c.Window = nullptr;
    c.Period = 0;
    c.Changed = FALSE;
    c.Last.reset();
    c.Generation = nextGeneration++;
    return JOYERR_NOERROR;
}

TJoystickCapture JoystickCapture(UINT uJoyID)
{
    if (uJoyID >= JoystickCount)
        return {};
    const Capture& c = captures[uJoyID];
    return {c.Window, c.Period, c.Changed};
}
