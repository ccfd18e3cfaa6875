/*
 * Carries out GDI calls on TCanvas device contexts, with QImage pictures as the surfaces. The two
 * calls that draw caller bitmaps check the header with LayoutOf, convert the needed part with
 * ToImage and let the canvas draw it. Handles point at GdiObject records, and a DcState kept on
 * the canvas remembers which are selected. A bottom-up bitmap exists twice, as pixel memory and as
 * a top-first picture, and PictureFromBits and BitsFromPicture copy rows between them. A pen,
 * brush, palette or bitmap must be selected out of its context before DeleteObject frees it.
 */
#include "platform/win/Gdi.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/PictureLimits.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

// A drawing object behind a handle.
struct GdiObject {
    enum class Kind { Font, Palette, Pen, Brush, Bitmap };
    // Decides which of the fields below mean anything; the others keep their defaults.
    Kind kind;
    LOGFONTA font;
    std::vector<PALETTEENTRY> palette = {};
    // Pens and brushes.
    COLORREF color = 0;
    TPenStyle penStyle = psSolid;
    int penWidth = 1;
    TBrushStyle brushStyle = bsSolid;
    // Bitmaps: the pixel memory handed out and the picture drawn on, which
    // is that memory itself for a top-down bitmap.
    std::unique_ptr<uint8_t[]> bits = {};
    // Bytes from one stored row to the next, padding included.
    size_t rowBytes = 0;
    bool topDown = true;
    // The rows run from the top here, whatever the order in bits.
    QImage picture = {};
    // A bitmap can be in one context at a time, so a pointer is enough; pens, brushes and palettes
    // can be in several and are counted instead.
    TCanvas* selectedIn = nullptr;  // the memory context a bitmap is selected into
    int selections = 0;             // device contexts a pen, brush or palette is selected into
    bool stock = false;             // shared by every device context, never deleted
    // Holds the address of the DcState, which SelectObject compares to keep the object out of
    // other contexts.
    const void* owner = nullptr;    // the device context whose own starting object it is
};

namespace {

// The layout of a bitmap as its header gives it; false for one that cannot
// be drawn (only uncompressed 8-bit and 24-bit bitmaps can).
struct DibLayout {
    int width = 0;
    // Always positive; the sign of the header's height ends up in topDown.
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    size_t rowBytes = 0;
};

// Leaves out untouched when it returns false. The calls that take a bitmap header go through it,
// so they share one set of limits.
bool LayoutOf(const BITMAPINFO* info, DibLayout& out)
{
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 8 && h.biBitCount != 24) return false;
    // A negative height means top-down. INT32_MIN is refused because negating it below would
    // overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    out.width = h.biWidth;
    out.topDown = h.biHeight < 0;
    out.height = out.topDown ? -h.biHeight : h.biHeight;
    out.bitCount = h.biBitCount;
    // Rows are padded to whole 32-bit words. A 24-bit row 5 pixels wide has 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes of which 15 are used.
    out.rowBytes = (static_cast<size_t>(out.width) * out.bitCount + 31) / 32 * 4;
    return true;
}

// The rows [top, top + rows) (counted from the top of the picture) and
// columns [left, left + cols) of a bitmap as an image. firstStored is the
// stored row that bits points at.
QImage ToImage(const DibLayout& d, const BITMAPINFO* info, const uint8_t* bits, int firstStored, const TRect& part)
{
    // The part must lie inside the bitmap, since the loops do not check it again; the callers clip
    // it first.
    QImage img(part.Width(), part.Height(), QImage::Format_RGB32);
    if (img.isNull()) return img;
    for (int y = part.Top; y < part.Bottom; ++y) {
        // In a bottom-up bitmap of height 10 the top row, y = 0, is stored row 9.
        const int stored = d.topDown ? y : d.height - 1 - y;
        // The buffer may hold only a band of the bitmap. With firstStored 4, stored row 6 lies two
        // rows into it.
        const uint8_t* row = bits + static_cast<size_t>(stored - firstStored) * d.rowBytes;
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y - part.Top));
        for (int x = part.Left; x < part.Right; ++x) {
            if (d.bitCount == 8) {
                const RGBQUAD& q = info->bmiColors[row[x]];
                out[x - part.Left] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            } else {
                const uint8_t* p = row + 3 * static_cast<size_t>(x);
                // The bytes are stored as blue, green, red.
                out[x - part.Left] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return img;
}

TRect Clip(const TRect& a, const TRect& b)
{
    TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
    // Rectangles that do not meet give a width or height of 0 instead of a negative one, so the
    // callers can test for an empty part.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

}  // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!hdc) return 0;
    // Logged before the arguments are checked, so refused calls show up too.
    hdc->Log("StretchDIBits", {xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight});
    DibLayout d;
    if (!bits || !LayoutOf(info, d) || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    // The source rectangle, its origin counted from the bottom row, in rows
    // from the top; only the part inside the bitmap is read.
    const TRect source(xSrc, d.height - ySrc - srcHeight, xSrc + srcWidth, d.height - ySrc);
    // With a height of 100, ySrc 10 and srcHeight 20, the source covers rows 70 to 90 from the
    // top.
    const TRect part = Clip(source, TRect(0, 0, d.width, d.height));
    if (part.Width() > 0 && part.Height() > 0) {
        const QImage img = ToImage(d, info, static_cast<const uint8_t*>(bits), 0, part);
        // The whole source rectangle relative to the clipped image, so it may reach past the
        // image's edges. With xSrc -5 its left edge is -5. Passing the clipped size instead would
        // stretch the visible part over the whole destination.
        const TRect rel(source.Left - part.Left, source.Top - part.Top, source.Right - part.Left,
                        source.Bottom - part.Top);
        hdc->Blit(TRect(xDest, yDest, xDest + destWidth, yDest + destHeight), img, rel);
    }
    // In a memory context this copies the drawing back into the memory of a selected bottom-up
    // bitmap.
    if (hdc->OnChange) hdc->OnChange();
    // The full source height is returned even when no part of the source lay inside the bitmap.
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
    // The upper limits keep the casts to int below from turning a huge size negative.
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || lines == 0) return 0;
    if (startScan >= static_cast<UINT>(d.height)) return 0;
    const int first = static_cast<int>(startScan);
    // Cuts the band off at the end of the bitmap. For a bottom-up bitmap of height 100, startScan
    // 10 and 20 lines give the rows 70 to 90 from the top.
    const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(d.height) - startScan));
    // The rows the caller's buffer holds, from the top of the picture.
    const TRect band = d.topDown ? TRect(0, first, d.width, first + count)
                                 : TRect(0, d.height - first - count, d.width, d.height - first);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const TRect source(xSrc, d.height - ySrc - h, xSrc + w, d.height - ySrc);
    const TRect part = Clip(source, band);
    if (part.Width() <= 0 || part.Height() <= 0) return 0;
    // Here bits points at stored row first, not at row 0, so ToImage has to be told.
    const QImage img = ToImage(d, info, static_cast<const uint8_t*>(bits), first, part);
    // What is clipped off the source moves the destination by the same amount, as nothing is
    // scaled: with xSrc -5 the drawing starts at xDest + 5.
    const int dx = xDest + (part.Left - source.Left), dy = yDest + (part.Top - source.Top);
    hdc->Blit(TRect(dx, dy, dx + part.Width(), dy + part.Height()), img, TRect(0, 0, part.Width(), part.Height()));
    if (hdc->OnChange) hdc->OnChange();
    // Counts the rows really drawn, unlike StretchDIBits.
    return part.Height();
}

int GetClipBox(HDC hdc, RECT* rect)
{
    if (!hdc || !rect) return RGN_ERROR;
    *rect = RECT{0, 0, 0, 0};
    const QImage* image = hdc->Image();
    // A context without a picture leaves the caller with the zeroed rectangle.
    if (!image || image->isNull()) return NULLREGION;
    rect->right = image->width();
    rect->bottom = image->height();
    return SIMPLEREGION;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    if (!hdc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
    // The mask drops the top byte of the COLORREF and keeps the three colour bytes.
    return hdc->FloodFill(x, y, static_cast<TColor>(color & 0xFFFFFF), type == FLOODFILLBORDER ? fsBorder : fsSurface)
               ? TRUE
               : FALSE;
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) return nullptr;
    auto* object = new GdiObject{GdiObject::Kind::Font, *font};
    // The caller's name may fill the whole array without an end mark; this makes sure there is
    // one.
    object->font.lfFaceName[sizeof(object->font.lfFaceName) - 1] = '\0';
    return object;
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // At most 256 entries, so every entry can be reached by an 8-bit index.
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256) return nullptr;
    return new GdiObject{GdiObject::Kind::Palette, LOGFONTA{},
                         std::vector<PALETTEENTRY>(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries)};
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!palette || palette->kind != GdiObject::Kind::Palette || !entries) return 0;
    const size_t size = palette->palette.size();
    if (start >= size) return 0;
    // Fewer entries than asked for are copied when the palette ends first: start 250 and count 20
    // on 256 entries give 6.
    const size_t n = std::min<size_t>(count, size - start);
    std::copy_n(palette->palette.begin() + static_cast<std::ptrdiff_t>(start), n, entries);
    return static_cast<UINT>(n);
}

int GetObjectA(HGDIOBJ object, int size, void* buffer)
{
    if (!object) return 0;
    switch (object->kind) {
    case GdiObject::Kind::Font:
        // A null buffer asks for the size needed; a buffer that is too small gets nothing and the
        // result is 0.
        if (!buffer) return static_cast<int>(sizeof(LOGFONTA));
        if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
        std::memcpy(buffer, &object->font, sizeof(LOGFONTA));
        return static_cast<int>(sizeof(LOGFONTA));
    case GdiObject::Kind::Palette: {
        // A palette describes itself by its number of entries.
        if (!buffer) return static_cast<int>(sizeof(WORD));
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        const WORD n = static_cast<WORD>(object->palette.size());
        std::memcpy(buffer, &n, sizeof(WORD));
        return static_cast<int>(sizeof(WORD));
    }
    case GdiObject::Kind::Pen:
    case GdiObject::Kind::Brush:
    case GdiObject::Kind::Bitmap: return 0;
    }
    return 0;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object) return FALSE;
    // Stock objects and a context's own starting objects stay.
    if (object->stock || object->owner) return TRUE;
    // Freeing a selected object would leave a DcState with a dangling pointer, so the caller has
    // to select another object first.
    if (object->selections > 0 || object->selectedIn) return FALSE;
    delete object;
    return TRUE;
}

// ---- Memory device contexts, bitmaps, pens and brushes ----

namespace {

// What a device context holds selected, kept on its canvas.
struct DcState {
    explicit DcState(TCanvas* c) : canvas(c) {}
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;
    ~DcState();

    TCanvas* canvas;
    // True for contexts from CreateCompatibleDC; only these take bitmaps and can be deleted with
    // DeleteDC.
    bool memory = false;
    // Stays null for a canvas that is not a memory context.
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ palette = nullptr;
    // The pen and the brush a canvas had before its first selection.
    std::unique_ptr<GdiObject> ownPen;
    std::unique_ptr<GdiObject> ownBrush;
};

GdiObject* MakeStock(GdiObject::Kind kind)
{
    auto* o = new GdiObject{kind, LOGFONTA{}};
    // The mark exempts the object from selection counting and makes DeleteObject leave it alone.
    o->stock = true;
    return o;
}

// The black one-pixel pen and the white brush every device context starts
// with, the palette of black and white, and the 1 x 1 bitmap of a new memory
// context. Made once and never freed.
GdiObject* StockPen()
{
    static GdiObject* pen = [] {
        GdiObject* o = MakeStock(GdiObject::Kind::Pen);
        o->color = 0;
        return o;
    }();
    return pen;
}

GdiObject* StockBrush()
{
    static GdiObject* brush = [] {
        GdiObject* o = MakeStock(GdiObject::Kind::Brush);
        o->color = 0xFFFFFF;
        return o;
    }();
    return brush;
}

GdiObject* StockPalette()
{
    static GdiObject* palette = [] {
        GdiObject* o = MakeStock(GdiObject::Kind::Palette);
        o->palette = {PALETTEENTRY{0, 0, 0, 0}, PALETTEENTRY{255, 255, 255, 0}};
        return o;
    }();
    return palette;
}

GdiObject* StockBitmap()
{
    static GdiObject* bitmap = [] {
        GdiObject* o = MakeStock(GdiObject::Kind::Bitmap);
        // One bit per pixel with a black and white table, filled with index 0, so black.
        o->picture = QImage(1, 1, QImage::Format_Mono);
        o->picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        o->picture.fill(0);
        return o;
    }();
    return bitmap;
}

// Tells which objects keep a selection count. Raising and lowering it must use the same test, or
// the count would drift and DeleteObject would decide wrongly.
bool Counted(const GdiObject* o) { return o && !o->stock && !o->owner; }

// Lets go of everything still selected, so that DeleteObject accepts those objects once the
// context is gone.
DcState::~DcState()
{
    if (bitmap && bitmap->selectedIn == canvas) bitmap->selectedIn = nullptr;
    for (HGDIOBJ o : {pen, brush, palette})
        if (Counted(o)) --o->selections;
}

// Null also for a canvas on which nothing has been selected yet; EnsureState makes the state in
// that case.
DcState* StateOf(HDC dc) { return dc ? static_cast<DcState*>(dc->DeviceState.get()) : nullptr; }

// The state of a device context, made on first use with the canvas's own
// pen and brush as the objects it holds.
DcState* EnsureState(HDC dc)
{
    if (DcState* s = StateOf(dc)) return s;
    auto state = std::make_shared<DcState>(dc);
    state->ownPen.reset(new GdiObject{GdiObject::Kind::Pen, LOGFONTA{}});
    // The canvas's present pen and brush are copied into objects, so the first SelectObject has
    // something to return and selecting that again restores them.
    state->ownPen->color = static_cast<COLORREF>(dc->Pen()->Color()) & 0xFFFFFF;
    state->ownPen->penStyle = dc->Pen()->Style();
    state->ownPen->penWidth = dc->Pen()->Width();
    state->ownPen->owner = state.get();
    state->ownBrush.reset(new GdiObject{GdiObject::Kind::Brush, LOGFONTA{}});
    state->ownBrush->color = static_cast<COLORREF>(dc->Brush()->Color()) & 0xFFFFFF;
    state->ownBrush->brushStyle = dc->Brush()->Style();
    state->ownBrush->owner = state.get();
    state->pen = state->ownPen.get();
    state->brush = state->ownBrush.get();
    state->palette = StockPalette();
    // Taken before the move, which leaves state empty.
    DcState* raw = state.get();
    dc->DeviceState = std::move(state);
    return raw;
}

// Copies the rows of a bottom-up bitmap between its pixel memory and its
// picture, which keeps the rows from the top.
void PictureFromBits(GdiObject& b)
{
    // A top-down bitmap needs no copy, because its picture lies directly over the pixel memory.
    if (b.stock || b.topDown || !b.bits) return;
    const int h = b.picture.height();
    // The two row lengths can differ; the shorter one keeps the copy inside both rows.
    const size_t n = std::min(b.rowBytes, static_cast<size_t>(b.picture.bytesPerLine()));
    // With three rows, picture row 0 comes from stored row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < h; ++y) std::memcpy(b.picture.scanLine(y), b.bits.get() + (h - 1 - y) * b.rowBytes, n);
}

// The opposite direction, run after drawing and before a bitmap leaves its context, so that the
// caller finds the result behind the pointer it got from CreateDIBSection.
void BitsFromPicture(GdiObject& b)
{
    if (b.stock || !b.bits) return;
    const int h = b.picture.height();
    const size_t n = std::min(b.rowBytes, static_cast<size_t>(b.picture.bytesPerLine()));
    if (b.topDown) {
        // The picture is the pixel memory unless something detached it;
        // then its rows go back and it is laid over the memory again.
        if (b.picture.constBits() == b.bits.get()) return;
        for (int y = 0; y < h; ++y) std::memcpy(b.bits.get() + y * b.rowBytes, b.picture.constScanLine(y), n);
        QImage over(b.bits.get(), b.picture.width(), h, static_cast<qsizetype>(b.rowBytes), b.picture.format());
        // The new image starts without a colour table, so the old one has to be handed over.
        over.setColorTable(b.picture.colorTable());
        b.picture = over;
        return;
    }
    for (int y = 0; y < h; ++y) std::memcpy(b.bits.get() + (h - 1 - y) * b.rowBytes, b.picture.constScanLine(y), n);
}

// The number of colour table entries of an 8-bit header: biClrUsed, 256 for
// 0; -1 for more than 256.
int ColourCount(const BITMAPINFOHEADER& h)
{
    // A 24-bit header counts as having no table, whatever biClrUsed says.
    if (h.biBitCount != 8) return 0;
    if (h.biClrUsed > 256) return -1;
    return h.biClrUsed == 0 ? 256 : static_cast<int>(h.biClrUsed);
}

// The colour of a picture pixel, 0x00RRGGBB.
inline QRgb ColourAt(const QImage& img, const QList<QRgb>& table, int x, int y)
{
    switch (img.format()) {
    case QImage::Format_Indexed8: {
        const uint8_t i = img.constScanLine(y)[x];
        // An index past the end of the table reads as black.
        return i < table.size() ? table[i] & 0xFFFFFF : 0;
    }
    case QImage::Format_BGR888: {
        const uint8_t* p = img.constScanLine(y) + 3 * static_cast<size_t>(x);
        // The bytes 10, 20, 30 (blue, green, red) become 0x1E140A.
        return (static_cast<QRgb>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    default: return img.pixel(x, y) & 0xFFFFFF;
    }
}

}  // namespace

HDC CreateCompatibleDC(HDC)
{
    // A new memory context draws on the shared 1 x 1 bitmap until a bitmap is selected into it.
    auto* canvas = new TCanvas(&StockBitmap()->picture);
    auto state = std::make_shared<DcState>(canvas);
    state->memory = true;
    state->bitmap = StockBitmap();
    state->pen = StockPen();
    state->brush = StockBrush();
    state->palette = StockPalette();
    // The canvas owns the state through DeviceState, so the callback below can use a plain pointer
    // to it. It looks up the bitmap on each call and so follows later selections.
    DcState* raw = state.get();
    canvas->DeviceState = std::move(state);
    // A bottom-up bitmap's pixel memory follows every drawing call.
    canvas->OnChange = [raw] {
        if (raw->bitmap) BitsFromPicture(*raw->bitmap);
    };
    return canvas;
}

BOOL DeleteDC(HDC hdc)
{
    DcState* s = StateOf(hdc);
    // A canvas that did not come from CreateCompatibleDC belongs to someone else and is not
    // deleted here.
    if (!s || !s->memory) return FALSE;
    // The last chance to bring the pixel memory up to date; the bitmap itself outlives the
    // context.
    if (s->bitmap) BitsFromPicture(*s->bitmap);
    delete hdc;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared first, so that every failure below leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    DibLayout d;
    if (usage != DIB_RGB_COLORS || section || !LayoutOf(info, d)) return nullptr;
    // The colour table is read through bmiColors, which lies right behind a header of exactly this
    // size.
    if (info->bmiHeader.biSize != sizeof(BITMAPINFOHEADER)) return nullptr;
    const int colours = ColourCount(info->bmiHeader);
    if (colours < 0 || !PictureFitsInMemory(static_cast<uint64_t>(d.width), static_cast<uint64_t>(d.height)))
        return nullptr;
    // The memory starts zeroed, which means black in 24 bits and index 0 in 8 bits.
    auto memory = std::make_unique<uint8_t[]>(d.rowBytes * static_cast<size_t>(d.height));
    const QImage::Format format = d.bitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
    QImage picture = d.topDown ? QImage(memory.get(), d.width, d.height, static_cast<qsizetype>(d.rowBytes), format)
                               : QImage(d.width, d.height, format);
    if (picture.isNull()) return nullptr;
    // A separate picture starts with undefined pixels; zeroing it makes it match the memory.
    if (!d.topDown) picture.fill(0);
    if (d.bitCount == 8) {
        QList<QRgb> table;
        table.reserve(colours);
        for (int i = 0; i < colours; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
        picture.setColorTable(table);
    }
    auto* object = new GdiObject{GdiObject::Kind::Bitmap, LOGFONTA{}};
    object->rowBytes = d.rowBytes;
    object->topDown = d.topDown;
    // Moving the pointer does not move the memory, so a top-down picture laid over it stays valid.
    object->bits = std::move(memory);
    object->picture = std::move(picture);
    // The bitmap keeps ownership: the pointer is good until DeleteObject frees the bitmap, and the
    // caller must not free it.
    if (bits) *bits = object->bits.get();
    return object;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Checked before the cast, so no number outside the known styles gets into TPenStyle.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    auto* pen = new GdiObject{GdiObject::Kind::Pen, LOGFONTA{}};
    pen->penStyle = static_cast<TPenStyle>(style);
    // A negative width becomes 0.
    pen->penWidth = std::max(0, width);
    pen->color = color & 0xFFFFFF;
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* brush = new GdiObject{GdiObject::Kind::Brush, LOGFONTA{}};
    brush->color = color & 0xFFFFFF;
    return brush;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    if (!hdc || !object) return nullptr;
    using K = GdiObject::Kind;
    // Fonts are refused here, and palettes go through SelectPalette.
    if (object->kind != K::Pen && object->kind != K::Brush && object->kind != K::Bitmap) return nullptr;
    if (object->kind == K::Bitmap) {
        DcState* s = StateOf(hdc);
        if (!s || !s->memory) return nullptr;
        // A bitmap held by another context is refused, since two canvases would draw on one
        // picture. The shared stock bitmap is exempt.
        if (!object->stock && object->selectedIn && object->selectedIn != hdc) return nullptr;
        HGDIOBJ previous = s->bitmap;
        // Selecting the current bitmap again changes nothing and does not read its memory anew.
        if (previous == object) return previous;
        if (previous) {
            // Brings the old bitmap's memory up to date before its tie to this context is cut.
            BitsFromPicture(*previous);
            if (previous->selectedIn == hdc) previous->selectedIn = nullptr;
        }
        if (!object->stock) object->selectedIn = hdc;
        // Takes in what the caller wrote into a bottom-up bitmap's memory while it was not
        // selected. This comes before SetImage, so the canvas starts with those pixels.
        PictureFromBits(*object);
        s->bitmap = object;
        hdc->SetImage(&object->picture);
        return previous;
    }
    DcState* s = EnsureState(hdc);
    // A context's own starting object belongs to that context only.
    if (object->owner && object->owner != s) return nullptr;
    HGDIOBJ& slot = object->kind == K::Pen ? s->pen : s->brush;
    HGDIOBJ previous = slot;
    // The new object is counted before the old one is released, so selecting the same object again
    // leaves its count unchanged.
    if (Counted(object)) ++object->selections;
    if (Counted(previous)) --previous->selections;
    slot = object;
    if (object->kind == K::Pen) {
        // The canvas keeps its own pen and gets the values copied, so the object is needed
        // afterwards only as the handle to return.
        hdc->Pen()->SetColor(static_cast<TColor>(object->color));
        hdc->Pen()->SetWidth(object->penWidth);
        hdc->Pen()->SetStyle(object->penStyle);
    } else {
        hdc->Brush()->SetColor(static_cast<TColor>(object->color));
        hdc->Brush()->SetStyle(object->brushStyle);
    }
    return previous;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    if (!hdc || !palette || palette->kind != GdiObject::Kind::Palette) return nullptr;
    DcState* s = EnsureState(hdc);
    HPALETTE previous = s->palette;
    if (Counted(palette)) ++palette->selections;
    if (Counted(previous)) --previous->selections;
    // The palette is remembered and counted but not passed to the canvas, so it does not change
    // how things are drawn.
    s->palette = palette;
    return previous;
}

UINT RealizePalette(HDC hdc) { return hdc ? 0 : GDI_ERROR; }

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    if (!hdc) return FALSE;
    // Read before MoveTo, which overwrites the position.
    if (previous) *previous = POINT{hdc->PenPos().x, hdc->PenPos().y};
    hdc->MoveTo(x, y);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    if (!hdc) return FALSE;
    hdc->LineTo(x, y);
    return TRUE;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    if (!hdc || !bitmap || bitmap->kind != GdiObject::Kind::Bitmap || !bits || usage != DIB_RGB_COLORS) return 0;
    DibLayout d;
    if (!LayoutOf(info, d) || info->bmiHeader.biSize != sizeof(BITMAPINFOHEADER)) return 0;
    // The caller's colour table is an input here: the pixels are matched to it and it is not
    // filled in.
    const int colours = ColourCount(info->bmiHeader);
    if (colours < 0) return 0;
    // What the caller wrote into a bottom-up bitmap's memory while no
    // context held it is its picture.
    if (!bitmap->selectedIn) PictureFromBits(*bitmap);
    const QImage& picture = bitmap->picture;
    // Nothing is scaled or cropped: the header must give the picture's exact size, though its row
    // order and bit depth may differ.
    if (d.width != picture.width() || d.height != picture.height()) return 0;
    if (lines == 0 || start >= static_cast<UINT>(d.height)) return 0;
    const int first = static_cast<int>(start);
    const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(d.height) - start));

    const QList<QRgb> table = picture.colorTable();
    // The header's index of each colour met: the first exact match, else
    // the nearest entry.
    std::unordered_map<QRgb, uint8_t> indexOf;
    // Remembers the answer for each colour, so the table is searched once per distinct colour and
    // not once per pixel.
    auto index = [&](QRgb c) -> uint8_t {
        const auto found = indexOf.find(c);
        if (found != indexOf.end()) return found->second;
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < colours; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            const long dr = q.rgbRed - qRed(c), dg = q.rgbGreen - qGreen(c), db = q.rgbBlue - qBlue(c);
            const long distance = dr * dr + dg * dg + db * db;
            // The start value -1 lets the first entry in, and on a tie the earlier entry stays.
            // With a table of black and (255, 0, 0), the colour (250, 0, 0) has the distances
            // 62500 and 25 and gets index 1.
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
                if (distance == 0) break;
            }
        }
        indexOf.emplace(c, static_cast<uint8_t>(best));
        return static_cast<uint8_t>(best);
    };

    // An 8-bit picture into 8 bits: each of its indices maps to one index.
    const bool remapped = picture.format() == QImage::Format_Indexed8 && d.bitCount == 8;
    uint8_t remap[256] = {};
    // All 256 values are filled in, those past the picture's table as black, so the copy loop
    // needs no check.
    if (remapped)
        for (int i = 0; i < 256; ++i) remap[i] = index(i < table.size() ? table[i] & 0xFFFFFF : 0);

    uint8_t* out = static_cast<uint8_t*>(bits);
    for (int line = first; line < first + count; ++line) {
        const int y = d.topDown ? line : d.height - 1 - line;
        uint8_t* row = out + static_cast<size_t>(line - first) * d.rowBytes;
        // Also clears the padding bytes at the end of the row, which the pixel loops do not write.
        std::memset(row, 0, d.rowBytes);
        if (remapped) {
            const uint8_t* in = picture.constScanLine(y);
            for (int x = 0; x < d.width; ++x) row[x] = remap[in[x]];
            continue;
        }
        for (int x = 0; x < d.width; ++x) {
            const QRgb c = ColourAt(picture, table, x, y);
            if (d.bitCount == 8) {
                row[x] = index(c);
            } else {
                uint8_t* p = row + 3 * static_cast<size_t>(x);
                // Written as blue, green, red, the order that ToImage reads.
                p[0] = static_cast<uint8_t>(qBlue(c));
                p[1] = static_cast<uint8_t>(qGreen(c));
                p[2] = static_cast<uint8_t>(qRed(c));
            }
        }
    }
    return count;
}
