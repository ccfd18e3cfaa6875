// Opening a document with the program the desktop registers for its type.
// ShellExecuteA and the office stand-in's release both go through one
// opener, which never runs a shell and never passes parameters to a program.
// ShellExecuteA also starts a program file (a name ending in ".exe", as
// Windows runs one) without arguments, in the file's own folder, and hands
// an http or https address to the desktop's browser.
// While opened documents are recorded (tests), nothing is started and the
// paths, addresses and program starts are kept instead.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/win/WinTypes.h"

#include <vector>

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Results of ShellExecuteA at or below 32 are errors.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

// Opens the file with the default verb (verb null or "open"). Only an
// existing file, or an address beginning with "http://" or "https://", and
// no parameters are taken. A file whose name ends in ".exe" (any case) is
// started as a program when the user may run it, never through a shell.
// The result is above 32 on success, SE_ERR_FNF (2) for a missing file or a
// folder, SE_ERR_NOASSOC for another verb or when the desktop has no program
// for the file, SE_ERR_ACCESSDENIED when parameters are given or the
// program may not be run. The folder and the show flag play no part.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        int nShowCmd);

// The opener: the desktop's program for the local file. False when nothing
// could be started.
bool OpenDocumentOnDesktop(const AnsiString& path);

// The desktop's browser for an http or https address. False for any other
// address or when nothing could be started.
bool OpenAddressOnDesktop(const AnsiString& address);
// Starts the program file detached, with no arguments and its own folder as
// the working folder. False when it could not be started.
bool StartProgramDetached(const AnsiString& path);

// A program start as recorded: the program file and the working folder.
struct TStartedProgram {
    AnsiString Program;
    AnsiString WorkingFolder;
};

// Recording instead of opening: documents and addresses in one list, the
// programs started in another.
void SetOpenedDocumentRecording(bool on);
std::vector<AnsiString> RecordedOpenedDocuments();
std::vector<TStartedProgram> RecordedStartedPrograms();
void ClearRecordedOpenedDocuments();
