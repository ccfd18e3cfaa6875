// The general Windows calls the program uses: beeps, the tick clock and
// sleeping, the message box constants, virtual key codes and ending the
// process. Declared here from what the code calls, over a steady clock.
//
// Tests switch the layer into its test behaviour: the clock becomes virtual
// (Sleep advances it without waiting, timers fire as it advances), beeps are
// recorded and stay silent, and ending the process is recorded instead.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

// Message box styles: buttons, icon and default button.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFBUTTON4 = 0x300;
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Message box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A message box. One without owner window (hWnd null) is shown as the
// application's own box (TApplication::MessageBox, so tests answer it through
// the responder); the result is the ID code of the button pressed.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
inline int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return MessageBoxA(hWnd, lpText, lpCaption, uType);
}

// The program's window that is active now (a top-level form or box), null
// when none of its windows is.
HWND GetActiveWindow();
// The window's title into the buffer (at most nMaxCount - 1 characters and
// the terminating zero); the number of characters copied, 0 for a handle
// that names no window of the program.
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);

// Virtual key codes of the keys the program handles; letters and digits are
// their upper-case ASCII codes.
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_SHIFT = 0x10;
inline constexpr WORD VK_CONTROL = 0x11;
inline constexpr WORD VK_MENU = 0x12;
inline constexpr WORD VK_PAUSE = 0x13;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_EXECUTE = 0x2B;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_MULTIPLY = 0x6A;
inline constexpr WORD VK_ADD = 0x6B;
inline constexpr WORD VK_SUBTRACT = 0x6D;
inline constexpr WORD VK_DECIMAL = 0x6E;
inline constexpr WORD VK_DIVIDE = 0x6F;
inline constexpr WORD VK_F1 = 0x70;
inline constexpr WORD VK_F12 = 0x7B;

// A tone of the given frequency (Hz) and duration (ms). Never waits for the
// tone: it is played in the background where a sound device exists, and is
// always recorded (see RecordedBeeps).
BOOL Beep(DWORD dwFreq, DWORD dwDuration);
// The system's alert sound of the type (MB_ICON... values, or any other
// value for the default sound). Never waits; played where the desktop has a
// bell, and always recorded (see RecordedMessageBeeps).
BOOL MessageBeep(UINT uType);

// Milliseconds of a steady clock; wraps after 49.7 days as on Windows.
DWORD GetTickCount();
DWORD timeGetTime();

// Waits the given milliseconds. On the virtual clock it advances the clock
// instead, fires the timers that fall due and processes pending Qt events.
void Sleep(DWORD dwMilliseconds);

// A date and time as the system gives it: GetSystemTime in universal time,
// GetLocalTime in the machine's time zone, both from the wall clock
// (WallClockMilliseconds). wDayOfWeek counts from Sunday = 0.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);

// Ends the process at once with the code, without the normal shut-down.
// While exits are recorded (tests) it records the code and returns.
void ExitProcess(UINT uExitCode);

// Creates one folder (its parent must exist). FALSE when it could not be
// made, an existing folder or file of that name included, with the last
// error ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND or ERROR_ACCESS_DENIED; the security
// attributes are accepted and ignored.
struct SECURITY_ATTRIBUTES;
BOOL CreateDirectoryA(LPCSTR pathName, SECURITY_ATTRIBUTES* security);

// --- Beeps as recorded -------------------------------------------------------
struct TBeepRecord {
    DWORD Frequency = 0;
    DWORD Duration = 0;
    DWORD Tick = 0;  // GetTickCount when the beep was asked for
    friend bool operator==(const TBeepRecord&, const TBeepRecord&) = default;
};
// The beeps since the last ClearRecordedBeeps, oldest first (the newest 4096).
std::vector<TBeepRecord> RecordedBeeps();
void ClearRecordedBeeps();
// The types of the message beeps since the last ClearRecordedBeeps, oldest
// first (the newest 4096), each with its tick.
struct TMessageBeepRecord {
    UINT Type = 0;
    DWORD Tick = 0;
    friend bool operator==(const TMessageBeepRecord&, const TMessageBeepRecord&) = default;
};
std::vector<TMessageBeepRecord> RecordedMessageBeeps();
// Whether Beep and MessageBeep make a sound at all; off in tests.
void SetBeepSound(bool on);

// --- The virtual clock ---------------------------------------------------------
void UseVirtualClock(bool on);
bool VirtualClockInUse();
// Sets the virtual time and forgets nothing scheduled.
void ResetVirtualClock(DWORD startMs = 0);
// Moves the virtual time on, firing every scheduled call that falls due in
// order of its time, then processes pending Qt events (main thread only).
void AdvanceVirtualClock(DWORD ms);
// A call repeated every interval ms of virtual time, first after one
// interval; returns its id for CancelOnVirtualClock. A call that is running
// is not started again by a nested advance.
int ScheduleOnVirtualClock(DWORD intervalMs, std::function<void()> call);
void CancelOnVirtualClock(int id);
// A wait for the next timer on the virtual clock: moves the time on to the
// earliest scheduled call that is not running, but at most atMostMs, and
// runs what falls due (as AdvanceVirtualClock). Returns the milliseconds
// the clock moved.
DWORD AdvanceVirtualClockToNextCall(DWORD atMostMs);

// --- Ending the process as recorded ------------------------------------------
void SetExitRecording(bool on);
bool ExitRequested();
UINT RequestedExitCode();
void ClearExitRequest();
