/*
 * Turns a rectangle placed in an image into addresses in that image's buffer, and holds the
 * buffer, BMP file and drawing code of the images themselves. A root image owns Memory; an
 * attached region borrows the root's Bits, LineLength and Step and adds its absolute origin in
 * PixelAddress. A placement is kept as given and cut to the parent each time the region is bound,
 * so a region must be bound again once its parent has moved or the buffer was reallocated.
 * Attaching, placing and binding all meet in BindToRoot, while sizing and loading meet in
 * ReallocateBuffer.
 */
#include "imaging/QevROI.h"

#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

// ---- QevGenericROI ----

bool QevGenericROI::AttachToParent(QevGenericROI* parent)
{
    if (!parent) return false;
    Parent = parent;
    return true;
}

void QevGenericROI::ClearParent() { Parent = nullptr; }

void QevGenericROI::SetPlacement(int x, int y, int width, int height)
{
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

int QevGenericROI::AbsoluteX() const
{
    int sum = 0;
    // The sum starts with this rectangle and goes up through GetX, so it adds the cut positions:
    // 20 inside a region at 100 of an image at 0 gives 120.
    for (const QevGenericROI* r = this; r; r = r->Parent) sum += r->GetX();
    return sum;
}

int QevGenericROI::AbsoluteY() const
{
    int sum = 0;
    for (const QevGenericROI* r = this; r; r = r->Parent) sum += r->GetY();
    return sum;
}

int QevGenericROI::RootWidth() const { return Root()->GetWidth(); }
int QevGenericROI::RootHeight() const { return Root()->GetHeight(); }

QevGenericROI* QevGenericROI::Root()
{
    QevGenericROI* r = this;
    while (r->Parent) r = r->Parent;
    return r;
}

const QevGenericROI* QevGenericROI::Root() const
{
    const QevGenericROI* r = this;
    while (r->Parent) r = r->Parent;
    return r;
}

// ---- QevROI<T> ----

namespace {

// The part [begin, end) of a placement [pos, pos + size) that lies in
// [0, limit), computed without overflow.
void CutToExtent(int pos, int size, int limit, int& begin, int& length)
{
    // Widened to 64 bits because pos + size may exceed an int. With pos -10, size 50 and limit 100
    // the ends are 0 and 40, so begin is 0 and length 40.
    long long lo = std::max<long long>(pos, 0);
    long long hi = std::min<long long>(static_cast<long long>(pos) + size, limit);
    // A rectangle wholly outside, or one of zero or negative size, becomes empty but keeps its
    // given position.
    if (hi <= lo) {
        begin = pos;
        length = 0;
        return;
    }
    begin = static_cast<int>(lo);
    length = static_cast<int>(hi - lo);
}

// A destination size of a drawing, truncated toward zero.
int Scaled(int size, float zoom) { return static_cast<int>(static_cast<float>(size) * zoom); }

}  // namespace

template <typename T>
QevROI<T>::QevROI()
{
    // An image starts with no pixels; for grey pixels the colour table is filled with a linear
    // grey ramp, which stays until a file brings its own table.
    ResetHeader(0, 0);
    if (PixelBytes == 1)
        for (int i = 0; i < 256; ++i) {
            RGBQUAD& c = BitmapInfo.bmiColors[i];
            c.rgbBlue = c.rgbGreen = c.rgbRed = static_cast<BYTE>(i);
            c.rgbReserved = 0;
        }
}

template <typename T>
void QevROI<T>::ResetHeader(int rootWidth, int rootHeight)
{
    BITMAPINFOHEADER& h = BitmapInfo.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = rootWidth;
    // A negative height marks the bitmap as top-down, matching rows stored from the top in Memory.
    h.biHeight = -rootHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(8 * PixelBytes);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(rootWidth) * static_cast<DWORD>(rootHeight) * PixelBytes;
    h.biXPelsPerMeter = 1;
    h.biYPelsPerMeter = 1;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
}

template <typename T>
bool QevROI<T>::AttachToParent(QevGenericROI* parent)
{
    if (!IsSubRegion() || !parent) return false;
    // A region may not become its own ancestor.
    for (const QevGenericROI* p = parent; p; p = p->GetParent())
        if (p == this) return false;
    // The chain has to end in an image with the same pixel size, since the region steps through
    // the root's bytes with its own type.
    QevGenericROI* root = parent->Root();
    if (root->IsSubRegion() || root->BytesPerPixel() != PixelBytes) return false;
    // Parent must be set before BindToRoot, which cuts the placement against it.
    Parent = parent;
    // Takes over the root's colour table along with its header. It is a copy, so a table loaded
    // into the image later is not seen until the region is attached again.
    std::memcpy(&BitmapInfo, root->GetBitmapInfo(), sizeof(BITMAPINFO));
    BindToRoot(root);
    return true;
}

template <typename T>
void QevROI<T>::ClearParent()
{
    if (!IsSubRegion()) return;
    Parent = nullptr;
    Bits = nullptr;
    LineLength = 0;
    Step = 0;
    OriginX = OriginY = 0;
    // The uncut placement returns, so a region that was cut to its former parent can be attached
    // elsewhere at full size.
    X = PlacedX;
    Y = PlacedY;
    Width = PlacedWidth;
    Height = PlacedHeight;
    UpdateRowBytes();
    ResetHeader(0, 0);
}

template <typename T>
void QevROI<T>::BindToRoot(QevGenericROI* root)
{
    if (Parent) {
        // The parent's width is already its cut width, so nested regions stay within every
        // ancestor. Placed at -10 with width 50 in a wide parent at absolute 100, the region gets
        // X 0, Width 40 and OriginX 100.
        CutToExtent(PlacedX, PlacedWidth, Parent->GetWidth(), X, Width);
        CutToExtent(PlacedY, PlacedHeight, Parent->GetHeight(), Y, Height);
        OriginX = Parent->AbsoluteX() + X;
        OriginY = Parent->AbsoluteY() + Y;
    }
    UpdateRowBytes();
    Bits = nullptr;
    LineLength = 0;
    Step = 0;
    // Bits is the root's first pixel, not the region's; PixelAddress adds the origin. An empty
    // region or a root without pixels leaves Bits null, which PixelAddress and Draw test.
    if (Width != 0 && Height != 0 && root->PixelAddress(0, 0)) {
        Bits = root->PixelAddress(0, 0);
        LineLength = root->LineBytes();
        Step = root->PixelStep();
    }
    BITMAPINFOHEADER& h = BitmapInfo.bmiHeader;
    // The header describes the whole root bitmap because Draw passes the root's bits and selects
    // the region by a source rectangle.
    h.biWidth = root->GetWidth();
    h.biHeight = -root->GetHeight();
    h.biSizeImage = static_cast<DWORD>(root->GetWidth()) * static_cast<DWORD>(root->GetHeight()) * PixelBytes;
}

// Stores the placement; a region attached under an image binds again, one
// without parent only keeps the values.
template <typename T>
void QevROI<T>::Rebind()
{
    if (!Parent) {
        X = PlacedX;
        Y = PlacedY;
        Width = PlacedWidth;
        Height = PlacedHeight;
        UpdateRowBytes();
        return;
    }
    QevGenericROI* root = Root();
    // A chain that does not end in an image offers no pixels to bind to; the new placement is
    // stored and the covered rectangle stays as it was.
    if (root->IsSubRegion()) {
        UpdateRowBytes();
        return;
    }
    BindToRoot(root);
}

template <typename T>
void QevROI<T>::SetPlacement(int x, int y, int width, int height)
{
    if (!IsSubRegion()) return;
    PlacedX = x;
    PlacedY = y;
    PlacedWidth = width;
    PlacedHeight = height;
    Rebind();
}

template <typename T>
void QevROI<T>::SetX(int x)
{
    if (!IsSubRegion()) return;
    PlacedX = x;
    Rebind();
}

template <typename T>
void QevROI<T>::SetY(int y)
{
    if (!IsSubRegion()) return;
    PlacedY = y;
    Rebind();
}

template <typename T>
void QevROI<T>::SetWidth(int width)
{
    PlacedWidth = width;
    Rebind();
}

template <typename T>
void QevROI<T>::SetHeight(int height)
{
    PlacedHeight = height;
    Rebind();
}

template <typename T>
unsigned char* QevROI<T>::PixelAddress(int x, int y) const
{
    if (!Bits) return nullptr;
    // The row offset is computed in ptrdiff_t because a colour image of the largest side has 32768
    // rows of 98304 bytes, more than an int can count.
    return Bits + static_cast<ptrdiff_t>(OriginY + y) * LineLength + static_cast<ptrdiff_t>(OriginX + x) * Step;
}

template <typename T>
void QevROI<T>::ReallocateBuffer(int width, int height)
{
    // Rounds up to a multiple of 4: five colour pixels are 15 bytes, and (15 + 3) / 4 * 4 gives
    // 16.
    const int rowBytes = (width * PixelBytes + 3) / 4 * 4;
    try {
        // Resized before any member changes, so a failed allocation leaves size, header and
        // pointer consistent.
        Memory.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        return;  // the image keeps its old size and pixels
    }
    Width = width;
    Height = height;
    PlacedWidth = width;
    PlacedHeight = height;
    RowBytes = rowBytes;
    LineLength = RowBytes;
    Step = PixelBytes;
    // Fetched after the resize, which may have moved the buffer.
    Bits = Memory.data();
    ResetHeader(width, height);
}

template <typename T>
void QevROI<T>::ResizeImage(int width, int height)
{
    // A refused size is ignored without a report; callers that need to know compare Width and
    // Height afterwards.
    if (width <= 0 || height <= 0 || width > kQevMaxSide || height > kQevMaxSide) return;
    if (width == Width && height == Height) return;
    ReallocateBuffer(width, height);
}

template <typename T>
void QevROI<T>::SetImageWidth(int width)
{
    if (width != 0 && width != Width && Height != 0) ResizeImage(width, Height);
}

template <typename T>
void QevROI<T>::SetImageHeight(int height)
{
    if (height != 0 && height != Height && Width != 0) ResizeImage(Width, height);
}

// The file goes through the platform's BMP codec, which refuses damaged and
// unsupported files (signature, header, bit count, compression, sizes,
// offsets, files shorter than their header says) before anything is read
// into the image.
template <typename T>
bool QevROI<T>::ReadBitmapFile(const std::string& fileName)
{
    BmpImage bmp;
    if (!ReadBmpFile(fileName, bmp)) return false;
    if (bmp.BitCount != 8 * PixelBytes) return false;
    if (PixelBytes == 1 && bmp.Palette.size() != 256) return false;
    // Equal row lengths let the loop below copy whole rows, padding included.
    if (bmp.RowBytes() != static_cast<size_t>((bmp.Width * PixelBytes + 3) / 4 * 4)) return false;
    ResizeImage(bmp.Width, bmp.Height);
    // Catches both a size that ResizeImage refused and an allocation that failed, before the
    // colour table or pixels are touched.
    if (Width != bmp.Width || Height != bmp.Height) return false;
    if (PixelBytes == 1)
        for (int i = 0; i < 256; ++i) {
            RGBQUAD& c = BitmapInfo.bmiColors[i];
            c.rgbBlue = bmp.Palette[static_cast<size_t>(i)].Blue;
            c.rgbGreen = bmp.Palette[static_cast<size_t>(i)].Green;
            c.rgbRed = bmp.Palette[static_cast<size_t>(i)].Red;
            c.rgbReserved = 0;
        }
    for (int y = 0; y < Height; ++y) std::memcpy(PixelAddress(0, y), bmp.Row(y), static_cast<size_t>(RowBytes));
    return true;
}

template <typename T>
bool QevROI<T>::WriteBitmapFile(const std::string& fileName) const
{
    if (!Bits) return false;
    BmpImage bmp;
    bmp.Allocate(Width, Height, 8 * PixelBytes);
    if (PixelBytes == 1)
        for (const RGBQUAD& c : BitmapInfo.bmiColors) bmp.Palette.push_back({c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
    for (int y = 0; y < Height; ++y) std::memcpy(bmp.Row(y), PixelAddress(0, y), static_cast<size_t>(RowBytes));
    return WriteBmpFile(fileName, bmp);
}

template <typename T>
int QevROI<T>::Draw(HDC dc, int x, int y, float zoomX, float zoomY)
{
    if (!dc || !Bits) return 0;
    if (PixelBytes != 1 && PixelBytes != 3) return 0;
    // A negative coordinate means the region's own absolute position, so it lands where it lies in
    // an unscaled picture drawn at 0, 0.
    if (x < 0) x = AbsoluteX();
    if (y < 0) y = AbsoluteY();
    // The source rectangle inside the root bitmap, its origin counted from
    // the bitmap's bottom row.
    const int sourceX = IsSubRegion() ? OriginX : 0;
    // For a root 480 rows high, a region at row 100 with height 50 starts at 480 - 150 = 330 from
    // the bottom.
    const int sourceY = RootHeight() - ((IsSubRegion() ? OriginY : 0) + Height);
    // A zoomY of exactly 0 draws at the unscaled height.
    const int destHeight = zoomY == 0.0f ? Height : Scaled(Height, zoomY);
    return StretchDIBits(dc, x, y, Scaled(Width, zoomX), destHeight, sourceX, sourceY, Width, Height, Bits,
                         &BitmapInfo, DIB_RGB_COLORS, SRCCOPY);
}

template <typename T>
void QevROI<T>::DrawOutline(HDC dc, COLORREF colour)
{
    if (!dc) return;
    // Pen and brush belong to the shared canvas, so copies are kept and put back at the end.
    const TPen pen = *dc->Pen();
    const TBrush brush = *dc->Brush();
    dc->Pen()->SetColor(static_cast<TColor>(colour));
    dc->Pen()->SetWidth(1);
    dc->Pen()->SetStyle(psSolid);
    dc->Brush()->SetStyle(bsClear);
    dc->Rectangle(X, Y, X + Width - 1, Y + Height - 1);
    dc->Pen()->Assign(pen);
    dc->Brush()->Assign(brush);
}

// The header declares these two instantiations extern, so they must be defined here; a further
// pixel type needs its own line.
template class QevROI<unsigned char>;
template class QevROI<QevC24>;
