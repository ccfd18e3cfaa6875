// Named mutexes and the window calls that let a program run as one instance
// and bring the running one forward.
//
// A named mutex is a lock file in the user's own runtime folder, held with an
// advisory lock of the open file: the system drops the lock when the process
// ends, however it ends, so a crashed instance never blocks the next start.
// The folder is $DRAVO_RUNTIME_DIR when set, else $XDG_RUNTIME_DIR/dravo,
// else dravo-<uid> in the temp folder; it is made with mode 0700 when
// missing. A folder that is a symbolic link, belongs to another user or may
// be written by the group or others is refused with one line on stderr, and
// dravo-<uid> in the temp folder is used instead, or when that one is
// refused too, .dravo-runtime-<uid> in the home folder. Only when none of
// them can be used is the mutex made for this process alone (GetLastError
// ERROR_SUCCESS), and stderr says why. The same holds for a lock path that
// is no regular file of this user or cannot be made; a symbolic link at the
// lock path is never followed, but replaced by a lock file.
//
// The process that creates a mutex first also listens on a local socket of
// the same name in that folder. A process that opens the mutex while
// another holds it reaches that process's windows through the socket:
// FindWindowA looks at the windows of this process, then at those of the
// holder, and GetWindow and SetForegroundWindow on such a window are asked
// of the holder, which answers only for windows it has. The holder answers
// connections of this user only, at most 16 open at a time (see
// UserSockets.h).
//
// Another program of the same user offers its top-level window on the
// socket "<caption>.window" in the same folder (the caption file-safe as
// the mutex names are). FindWindowA asks it last ("FIND caption", a number
// above 0 is the window); ShowWindow ("SHOW id command") and PostMessageA
// ("POST id message wParam lParam", not waiting for an answer) go to it.
// No answer within 1 s counts as none, and so does a socket whose file or
// listening process is another user's.
#pragma once

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

struct SECURITY_ATTRIBUTES;

inline constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr UINT GW_CHILD = 5;

// Opens an existing mutex: a handle while any process holds one of the
// name, else null with ERROR_FILE_NOT_FOUND. Access and inheritance are
// accepted and not used.
HANDLE OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name) noexcept;
// Creates the mutex, or opens it when it exists (GetLastError then gives
// ERROR_ALREADY_EXISTS); two processes creating it at the same moment get
// one creator. Ownership is not modelled: nothing waits for these mutexes,
// so initialOwner is accepted and not used. An unnamed mutex is a handle of
// this process alone.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* security, BOOL initialOwner, LPCSTR name) noexcept;
// Gives up ownership. No thread owns these mutexes, so it answers FALSE
// with ERROR_NOT_OWNER, as Windows does for a mutex it was not given; a
// handle that is no mutex gives ERROR_INVALID_HANDLE.
BOOL ReleaseMutex(HANDLE mutex) noexcept;
// For CloseHandle: closes a mutex handle and returns true, or returns false
// for a handle that is no mutex. The mutex goes when its last handle in the
// process closes.
bool CloseMutexHandle(HANDLE handle) noexcept;

// The first top-level window whose caption is exactly windowName (any
// class; className is not used), among the forms of this process, then
// among those of the running instance; null when none.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
// GW_CHILD: the child window at the top of the window's Z order (the
// newest windowed control on it); null when it has none, for another
// command, or for a handle that is no window.
HWND GetWindow(HWND window, UINT command);
// Raises the window's top-level window and makes it active; FALSE for a
// handle that is no window.
BOOL SetForegroundWindow(HWND window);
// The active top-level window of this process, null when none is active.
HWND GetForegroundWindow();

// Shows a window of this process (SW_SHOWNORMAL restores it, SW_HIDE hides
// it, other commands show it) or asks the program that offers it; TRUE when
// it was shown before, as Windows answers.
BOOL ShowWindow(HWND window, int command);
// Posts the message to a window that another program offers and returns at
// once; FALSE for a window of this process (no message queue here) or a
// handle that is no window.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The user's own runtime folder of the sockets and lock files (see above),
// made when missing; empty, with the reasons in why, when there is none to
// trust.
std::string UserRuntimeFolder(std::string& why);
// The name with every character other than letters, digits, '_', '-' and
// '.' replaced by '_', never "." or "..": a name that stays inside a folder.
std::string FileSafeName(const char* name);
// The longest request line a socket of the runtime folder reads.
inline constexpr long long MaxSocketRequestBytes = 4096;
// The longest wait for one answer over such a socket, in milliseconds.
inline constexpr int SocketAnswerTimeoutMs = 1000;

// The top-level windows that SetForegroundWindow raised in this process
// (also when asked by the next start), oldest first, the newest 64: the
// offscreen platform of the tests activates no window, so they look here.
std::vector<HWND> RaisedWindows();
void ClearRaisedWindows();
