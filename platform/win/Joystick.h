// The multimedia joystick calls: capabilities, position and the capture
// that sends a window the joystick's moves and button presses as messages.
// Declared here from what the code calls. The joysticks are those plugged
// into the simulated machine (platform/sim/SimJoystick.h); with none plugged
// every joystick reads as absent.
//
// A capture polls its joystick every period on the platform clock (the
// tests' virtual clock, else a Qt timer) on the main thread, and hands the
// messages to the capturing control through Perform.
#pragma once

#include "platform/win/WinTypes.h"

using MMRESULT = UINT;
using UINT_PTR = uintptr_t;

inline constexpr MMRESULT JOYERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT JOYERR_PARMS = 165;      // no such joystick, or no window
inline constexpr MMRESULT JOYERR_NOCANDO = 166;    // captured by another window
inline constexpr MMRESULT JOYERR_UNPLUGGED = 167;  // the joystick is not connected

inline constexpr UINT JOYSTICKID1 = 0;
inline constexpr UINT JOYSTICKID2 = 1;

// Bits of the button word: a button that is down, and (in the button
// messages) a button whose state changed.
inline constexpr UINT JOY_BUTTON1 = 0x0001;
inline constexpr UINT JOY_BUTTON2 = 0x0002;
inline constexpr UINT JOY_BUTTON3 = 0x0004;
inline constexpr UINT JOY_BUTTON4 = 0x0008;
inline constexpr UINT JOY_BUTTON1CHG = 0x0100;
inline constexpr UINT JOY_BUTTON2CHG = 0x0200;
inline constexpr UINT JOY_BUTTON3CHG = 0x0400;
inline constexpr UINT JOY_BUTTON4CHG = 0x0800;

// Messages of a capture. The move messages carry the buttons held in
// wParam; MM_JOYnMOVE has X in the low and Y in the high word of lParam,
// MM_JOYnZMOVE has Z in the low word. The button messages carry the change
// flags of the buttons that went down (or up) and the buttons held in
// wParam, X and Y in lParam.
inline constexpr UINT MM_JOY1MOVE = 0x3A0;
inline constexpr UINT MM_JOY2MOVE = 0x3A1;
inline constexpr UINT MM_JOY1ZMOVE = 0x3A2;
inline constexpr UINT MM_JOY2ZMOVE = 0x3A3;
inline constexpr UINT MM_JOY1BUTTONDOWN = 0x3B5;
inline constexpr UINT MM_JOY2BUTTONDOWN = 0x3B6;
inline constexpr UINT MM_JOY1BUTTONUP = 0x3B7;
inline constexpr UINT MM_JOY2BUTTONUP = 0x3B8;

inline constexpr UINT JOYCAPS_HASZ = 0x0001;
inline constexpr int MAXPNAMELEN = 32;
inline constexpr int MAX_JOYSTICKOEMVXDNAME = 260;

// Capabilities, ANSI form, field by field as the platform lays them out.
struct JOYCAPSA {
    WORD wMid;
    WORD wPid;
    char szPname[MAXPNAMELEN];
    UINT wXmin;
    UINT wXmax;
    UINT wYmin;
    UINT wYmax;
    UINT wZmin;
    UINT wZmax;
    UINT wNumButtons;
    UINT wPeriodMin;
    UINT wPeriodMax;
    UINT wRmin;
    UINT wRmax;
    UINT wUmin;
    UINT wUmax;
    UINT wVmin;
    UINT wVmax;
    UINT wCaps;
    UINT wMaxAxes;
    UINT wNumAxes;
    UINT wMaxButtons;
    char szRegKey[MAXPNAMELEN];
    char szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
};
static_assert(sizeof(JOYCAPSA) == 404);
using JOYCAPS = JOYCAPSA;
using LPJOYCAPSA = JOYCAPSA*;

struct JOYINFO {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
};
using LPJOYINFO = JOYINFO*;

// Fills the capabilities (cbjc at least their size); JOYERR_PARMS when no
// joystick has that number.
MMRESULT joyGetDevCapsA(UINT_PTR uJoyID, LPJOYCAPSA pjc, UINT cbjc);
inline MMRESULT joyGetDevCaps(UINT_PTR uJoyID, LPJOYCAPSA pjc, UINT cbjc) { return joyGetDevCapsA(uJoyID, pjc, cbjc); }
// The present position and buttons; JOYERR_UNPLUGGED when not connected.
MMRESULT joyGetPos(UINT uJoyID, LPJOYINFO pji);
// Sends the window the joystick's messages, polling every uPeriod ms (kept
// within the joystick's fastest and slowest period). With fChanged the move
// messages come only when the position changed since the last poll, else on
// every poll; button messages come when a button changed. Capturing again
// from the same window takes the new period and rule; another window's
// capture gives JOYERR_NOCANDO.
MMRESULT joySetCapture(HWND hwnd, UINT uJoyID, UINT uPeriod, BOOL fChanged);
MMRESULT joyReleaseCapture(UINT uJoyID);

// --- The capture as the layer keeps it (for tests) --------------------------------
struct TJoystickCapture {
    HWND Window = nullptr;  // null while not captured
    UINT Period = 0;
    BOOL Changed = FALSE;
};
TJoystickCapture JoystickCapture(UINT uJoyID);
