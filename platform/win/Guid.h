// The 16-byte identifier of device-interface classes, in the Windows layout.
#pragma once

#include <cstring>

#include "platform/win/WinTypes.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
