// The Windows drawing functions the program calls, over the class library's
// canvas: the device context is a TCanvas. Structures are laid out field by
// field as the platform documents them.
#pragma once

#include "platform/win/WinCursor.h"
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

// Memory device contexts, bitmaps, pens and brushes.
//
// A memory device context is a canvas of its own that starts with a 1 x 1
// stock bitmap, the black one-pixel pen and the white brush. Selecting a
// bitmap into it makes the bitmap what the canvas draws on; selecting a pen
// or a brush (into any device context) sets the canvas's pen or brush. Each
// selection returns the object it replaced, for selecting back. Objects
// that a device context holds selected cannot be deleted, and a bitmap is
// selected into one device context at a time. The objects a device context
// starts with are its own or stock objects: DeleteObject leaves them alone.
HDC CreateCompatibleDC(HDC hdc);
// Only for a context of CreateCompatibleDC; what is selected into it is
// free again afterwards.
BOOL DeleteDC(HDC hdc);

// A bitmap of the header's size and depth (uncompressed 8 bits through the
// header's colour table, biClrUsed entries or 256 for 0, or 24 bits
// blue-green-red), rows padded to 4 bytes, rows from the top when biHeight
// is negative and from the bottom otherwise, every byte 0 to begin with.
// *bits receives its pixel memory, valid until DeleteObject. The pixels of a
// top-down bitmap are that memory itself; a bottom-up bitmap copies its
// picture into it after every drawing call, and what the caller writes there
// reaches the picture when the bitmap is next selected. Only DIB_RGB_COLORS
// and no file mapping; null on failure.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

// Pen styles, in the class library's order of pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
// Width 0 (or less) draws one pixel wide. Null for another style.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// Bitmaps (memory contexts only), pens and brushes; the object selected
// before, or null when the object cannot be selected there.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Palettes are kept per device context for selecting back; they change no
// colour on this true-colour canvas.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
// Maps no entry: 0, GDI_ERROR without a device context.
UINT RealizePalette(HDC hdc);

// The canvas's pen position and lines, by the canvas's rules (a line leaves
// out its end pixel). previous, when given, receives the old position.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);

// Copies scan lines start to start + lines - 1 of the bitmap (counted as the
// header's row order counts them: from the top when biHeight is negative)
// into bits, in the header's depth: 8 bits as the index of each pixel's
// colour in the header's colour table (the first exact match, else the
// nearest colour), 24 bits blue-green-red; rows padded to 4 bytes with 0.
// The header must have the bitmap's width and height. Gives the number of
// lines copied, 0 on failure. Only DIB_RGB_COLORS.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

HFONT CreateFontIndirectA(const LOGFONTA* font);
inline HFONT CreateFontIndirect(const LOGFONTA* font) { return CreateFontIndirectA(font); }
// Copies the description of a drawing object into buffer; gives the bytes
// copied, 0 when the object or the size does not fit.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
// FALSE for a null handle and for an object selected into a device context.
BOOL DeleteObject(HGDIOBJ object);
