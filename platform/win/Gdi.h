// The Windows drawing functions the program calls, over the class library's
// canvas: the device context is a TCanvas. Structures are laid out field by
// field as the platform documents them.
#pragma once

#include "platform/win/WinTypes.h"

class TCanvas;
using HDC = TCanvas*;
using COLORREF = DWORD;
using CHAR = char;

// Device-independent bitmaps.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: rows bottom first; negative: top first
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// The header with room for a full 256-entry colour table.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
static_assert(sizeof(BITMAPINFO) == 1064);

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// Copies the source rectangle of a bitmap (8 bits through its colour table,
// or 24-bit blue-green-red; rows padded to 4 bytes) onto the destination
// rectangle, scaled by nearest pixel. ySrc counts from the bottom row of the
// bitmap, whichever way its rows are stored. Only SRCCOPY and
// DIB_RGB_COLORS are known. Gives the number of source rows, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// Copies the bitmap unscaled: the width x height rectangle whose lower left
// corner is (xSrc, ySrc) of the bitmap goes to (xDest, yDest). bits holds
// lines rows starting with row startScan in the order the bitmap stores them.
// Gives the number of rows drawn, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Kinds of clipping region GetClipBox reports.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// The rectangle that can be drawn in: the whole picture of the canvas.
// NULLREGION with an empty rectangle for a canvas without picture,
// RGN_ERROR for a missing context or rectangle.
int GetClipBox(HDC hdc, RECT* rect);

// Fills with the device context's brush from (x, y): up to the pixels of the
// colour (FLOODFILLBORDER) or over them (FLOODFILLSURFACE). FALSE when
// nothing could be filled, as for a start on the border colour itself.
inline constexpr UINT FLOODFILLBORDER = 0;
inline constexpr UINT FLOODFILLSURFACE = 1;
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// Logical palettes. A palette changes nothing on this platform's canvas,
// which is always true colour (an 8-bit bitmap is drawn through its own
// colour table); it is kept so that palette owners can make, read and
// delete one as they do.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// The header with room for a full 256-entry palette.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
};

// Null for a palette of no or more than 256 entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Copies count entries from start into entries; gives the number copied.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[32];
};
using LOGFONT = LOGFONTA;

inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

HFONT CreateFontIndirectA(const LOGFONTA* font);
inline HFONT CreateFontIndirect(const LOGFONTA* font) { return CreateFontIndirectA(font); }
// Copies the description of a drawing object into buffer; gives the bytes
// copied, 0 when the object or the size does not fit.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
BOOL DeleteObject(HGDIOBJ object);
