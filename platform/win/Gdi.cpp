#include "platform/win/Gdi.h"

#include "platform/vcl/Graphics.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// A drawing object behind a handle.
struct GdiObject {
    enum class Kind { Font, Palette };
    Kind kind;
    LOGFONTA font;
    std::vector<PALETTEENTRY> palette = {};
};

namespace {

// The layout of a bitmap as its header gives it; false for one that cannot
// be drawn (only uncompressed 8-bit and 24-bit bitmaps can).
struct DibLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    size_t rowBytes = 0;
};

bool LayoutOf(const BITMAPINFO* info, DibLayout& out)
{
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 8 && h.biBitCount != 24) return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    out.width = h.biWidth;
    out.topDown = h.biHeight < 0;
    out.height = out.topDown ? -h.biHeight : h.biHeight;
    out.bitCount = h.biBitCount;
    out.rowBytes = (static_cast<size_t>(out.width) * out.bitCount + 31) / 32 * 4;
    return true;
}

// The rows [top, top + rows) (counted from the top of the picture) and
// columns [left, left + cols) of a bitmap as an image. firstStored is the
// stored row that bits points at.
QImage ToImage(const DibLayout& d, const BITMAPINFO* info, const uint8_t* bits, int firstStored, const TRect& part)
{
    QImage img(part.Width(), part.Height(), QImage::Format_RGB32);
    if (img.isNull()) return img;
    for (int y = part.Top; y < part.Bottom; ++y) {
        const int stored = d.topDown ? y : d.height - 1 - y;
        const uint8_t* row = bits + static_cast<size_t>(stored - firstStored) * d.rowBytes;
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y - part.Top));
        for (int x = part.Left; x < part.Right; ++x) {
            if (d.bitCount == 8) {
                const RGBQUAD& q = info->bmiColors[row[x]];
                out[x - part.Left] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            } else {
                const uint8_t* p = row + 3 * static_cast<size_t>(x);
                out[x - part.Left] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return img;
}

TRect Clip(const TRect& a, const TRect& b)
{
    TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

}  // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!hdc) return 0;
    hdc->Log("StretchDIBits", {xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight});
    DibLayout d;
    if (!bits || !LayoutOf(info, d) || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    // The source rectangle, its origin counted from the bottom row, in rows
    // from the top; only the part inside the bitmap is read.
    const TRect source(xSrc, d.height - ySrc - srcHeight, xSrc + srcWidth, d.height - ySrc);
    const TRect part = Clip(source, TRect(0, 0, d.width, d.height));
    if (part.Width() > 0 && part.Height() > 0) {
        const QImage img = ToImage(d, info, static_cast<const uint8_t*>(bits), 0, part);
        const TRect rel(source.Left - part.Left, source.Top - part.Top, source.Right - part.Left,
                        source.Bottom - part.Top);
        hdc->Blit(TRect(xDest, yDest, xDest + destWidth, yDest + destHeight), img, rel);
    }
    if (hdc->OnChange) hdc->OnChange();
    return srcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!hdc) return 0;
    hdc->Log("SetDIBitsToDevice", {xDest, yDest, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc,
                                   static_cast<int>(startScan), static_cast<int>(lines)});
    DibLayout d;
    if (!bits || !LayoutOf(info, d) || usage != DIB_RGB_COLORS) return 0;
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || lines == 0) return 0;
    if (startScan >= static_cast<UINT>(d.height)) return 0;
    const int first = static_cast<int>(startScan);
    const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(d.height) - startScan));
    // The rows the caller's buffer holds, from the top of the picture.
    const TRect band = d.topDown ? TRect(0, first, d.width, first + count)
                                 : TRect(0, d.height - first - count, d.width, d.height - first);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const TRect source(xSrc, d.height - ySrc - h, xSrc + w, d.height - ySrc);
    const TRect part = Clip(source, band);
    if (part.Width() <= 0 || part.Height() <= 0) return 0;
    const QImage img = ToImage(d, info, static_cast<const uint8_t*>(bits), first, part);
    const int dx = xDest + (part.Left - source.Left), dy = yDest + (part.Top - source.Top);
    hdc->Blit(TRect(dx, dy, dx + part.Width(), dy + part.Height()), img, TRect(0, 0, part.Width(), part.Height()));
    if (hdc->OnChange) hdc->OnChange();
    return part.Height();
}

int GetClipBox(HDC hdc, RECT* rect)
{
    if (!hdc || !rect) return RGN_ERROR;
    *rect = RECT{0, 0, 0, 0};
    const QImage* image = hdc->Image();
    if (!image || image->isNull()) return NULLREGION;
    rect->right = image->width();
    rect->bottom = image->height();
    return SIMPLEREGION;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    if (!hdc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
    return hdc->FloodFill(x, y, static_cast<TColor>(color & 0xFFFFFF), type == FLOODFILLBORDER ? fsBorder : fsSurface)
               ? TRUE
               : FALSE;
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) return nullptr;
    auto* object = new GdiObject{GdiObject::Kind::Font, *font};
    object->font.lfFaceName[sizeof(object->font.lfFaceName) - 1] = '\0';
    return object;
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256) return nullptr;
    return new GdiObject{GdiObject::Kind::Palette, LOGFONTA{},
                         std::vector<PALETTEENTRY>(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries)};
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!palette || palette->kind != GdiObject::Kind::Palette || !entries) return 0;
    const size_t size = palette->palette.size();
    if (start >= size) return 0;
    const size_t n = std::min<size_t>(count, size - start);
    std::copy_n(palette->palette.begin() + static_cast<std::ptrdiff_t>(start), n, entries);
    return static_cast<UINT>(n);
}

int GetObjectA(HGDIOBJ object, int size, void* buffer)
{
    if (!object) return 0;
    switch (object->kind) {
    case GdiObject::Kind::Font:
        if (!buffer) return static_cast<int>(sizeof(LOGFONTA));
        if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
        std::memcpy(buffer, &object->font, sizeof(LOGFONTA));
        return static_cast<int>(sizeof(LOGFONTA));
    case GdiObject::Kind::Palette:
        // A palette describes itself by its number of entries.
        if (!buffer) return static_cast<int>(sizeof(WORD));
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        const WORD n = static_cast<WORD>(object->palette.size());
        std::memcpy(buffer, &n, sizeof(WORD));
        return static_cast<int>(sizeof(WORD));
    }
    return 0;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object) return FALSE;
    delete object;
    return TRUE;
}
