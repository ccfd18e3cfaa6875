// Opening a document with the program the desktop registers for its type.
// ShellExecuteA and the office stand-in's release both go through one
// opener, which never runs a shell and never passes parameters to a program.
// While opened documents are recorded (tests), nothing is started and the
// paths are kept instead.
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
// existing file and no parameters are taken. The result is above 32 on
// success, SE_ERR_FNF (2) for a missing file, SE_ERR_NOASSOC for another verb
// or when the desktop has no program for the file, SE_ERR_ACCESSDENIED when
// parameters are given. The folder and the show flag play no part.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        int nShowCmd);

// The opener: the desktop's program for the local file. False when nothing
// could be started.
bool OpenDocumentOnDesktop(const AnsiString& path);

// Recording instead of opening.
void SetOpenedDocumentRecording(bool on);
std::vector<AnsiString> RecordedOpenedDocuments();
void ClearRecordedOpenedDocuments();
