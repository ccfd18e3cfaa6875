// The screen cursor, the mouse capture and the screen size as the Windows
// calls give them.
//
// The calls act on the display where it allows: the cursor is moved where
// the window system lets a program move it (not on the offscreen platform or
// Wayland, where SetCursorPos returns FALSE and the cursor stays), hidden
// while the display count is below 0, and the mouse grabbed by the capturing
// control's widget where the display has grabs. Every call is also recorded.
// Tests switch the layer to recording only: then the cursor position, the
// display count and the capture window are the layer's own and nothing on
// the display changes.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};
using LPPOINT = POINT*;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

BOOL SetCursorPos(int X, int Y);
BOOL GetCursorPos(LPPOINT lpPoint);
// Raises (TRUE) or lowers (FALSE) the display count and returns the new
// count; the cursor shows while the count is 0 or more.
int ShowCursor(BOOL bShow);
// The window that takes the mouse from now on; returns the one that had it.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
// The primary screen's width (SM_CXSCREEN) and height (SM_CYSCREEN) in
// pixels; 0 for other indices and without a screen.
int GetSystemMetrics(int nIndex);

// --- As recorded --------------------------------------------------------------------
struct TCursorCall {
    std::string Name;  // "SetCursorPos", "ShowCursor", "SetCapture", "ReleaseCapture"
    long A = 0;        // X, the TRUE/FALSE argument, or the window
    long B = 0;        // Y
    friend bool operator==(const TCursorCall&, const TCursorCall&) = default;
};
// The calls since the last ClearRecordedCursorCalls, oldest first (the newest 4096).
std::vector<TCursorCall> RecordedCursorCalls();
void ClearRecordedCursorCalls();
// Recording only (tests): see above.
void SetCursorRecordingOnly(bool on);
// Back to a shown cursor at (0, 0) with no capture, the log empty.
void ResetRecordedCursor();
