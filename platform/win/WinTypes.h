// The few Windows scalar types and constants that the program's own code and
// the driver libraries use. Declared here, not taken from any SDK header.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using SHORT = int16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = unsigned int;
using BOOL = int;
using HANDLE = void*;
using HWND = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPCSTR = const char*;
using LPSTR = char*;
using PCSTR = const char*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using HRESULT = LONG;
using HINSTANCE = void*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HCURSOR = HANDLE;

// Handles of the drawing objects (pens, brushes, fonts, palettes, bitmaps),
// made and deleted by the drawing functions of platform/win/Gdi.h.
struct GdiObject;
using HGDIOBJ = GdiObject*;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HBITMAP = HGDIOBJ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// Window messages the layer sends to its controls.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
inline constexpr WORD LOWORD(LPARAM value) { return static_cast<WORD>(static_cast<uintptr_t>(value) & 0xFFFF); }
inline constexpr WORD HIWORD(LPARAM value) { return static_cast<WORD>((static_cast<uintptr_t>(value) >> 16) & 0xFFFF); }
