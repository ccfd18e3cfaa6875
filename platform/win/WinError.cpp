#include "platform/win/WinError.h"

// One slot per thread. The slot lives behind a function with external
// linkage so that every module of the process (the program and the driver
// libraries, each of which links the platform layer) shares the same one.
DWORD& LastErrorSlot()
{
    thread_local DWORD code = ERROR_SUCCESS;
    return code;
}

DWORD GetLastError() noexcept { return LastErrorSlot(); }

void SetLastError(DWORD code) noexcept { LastErrorSlot() = code; }
