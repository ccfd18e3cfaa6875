// Rectangles of interest and the pixel layout of the image library.
//
// Every picture is a top-down device-independent bitmap: Height rows of
// RowBytes bytes (the row padded to a multiple of 4), one byte per grey pixel
// or three (blue, green, red) per colour pixel. An image (QevImageBW8,
// QevImageC24) owns its buffer; a region QevROI<T> is a rectangle that reads
// and writes the pixels of the image it is attached to. Everything that
// touches pixels goes through PixelAddress, LineBytes and PixelStep.
#pragma once

#include "platform/win/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

// One colour pixel, in the order of 24-bit bitmap rows.
struct QevC24 {
    unsigned char Blue;
    unsigned char Green;
    unsigned char Red;
};
static_assert(sizeof(QevC24) == 3);

class QevGenericROI {
public:
    QevGenericROI() = default;
    // Virtual, so that an image deleted through a region pointer still frees
    // its buffer.
    virtual ~QevGenericROI() = default;
    QevGenericROI(const QevGenericROI&) = delete;
    QevGenericROI& operator=(const QevGenericROI&) = delete;

    // Stores a non-null parent; false for null.
    virtual bool AttachToParent(QevGenericROI* parent);
    virtual void ClearParent();
    virtual void SetPlacement(int x, int y, int width, int height);
    virtual void SetX(int) {}
    virtual void SetY(int) {}
    virtual void SetWidth(int) {}
    virtual void SetHeight(int) {}
    virtual int LineBytes() const = 0;
    virtual int PixelStep() const = 0;
    virtual uint16_t BytesPerPixel() const = 0;
    virtual HPALETTE GetPalette() const = 0;
    virtual BITMAPINFO* GetBitmapInfo() = 0;
    virtual int GetX() const { return X; }
    virtual int GetY() const { return Y; }
    virtual int GetWidth() const { return Width; }
    virtual int GetHeight() const { return Height; }
    // Position in the root image: the offsets of this rectangle and all its
    // ancestors added up.
    virtual int AbsoluteX() const;
    virtual int AbsoluteY() const;
    virtual int RootWidth() const;
    virtual int RootHeight() const;
    // No bounds check: callers keep x in 0 .. width - 1 and y in
    // 0 .. height - 1. Null while there are no pixels to address.
    virtual unsigned char* PixelAddress(int x, int y) const = 0;
    virtual bool IsSubRegion() const { return true; }
    virtual int Draw(HDC dc, int x, int y, float zoomX, float zoomY) = 0;
    virtual void DrawOutline(HDC, COLORREF) {}

    // The top ancestor; a rectangle without parent is its own root.
    QevGenericROI* Root();
    const QevGenericROI* Root() const;
    QevGenericROI* GetParent() const { return Parent; }

protected:
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    QevGenericROI* Parent = nullptr;
};

// A rectangle inside a grey (T = unsigned char) or colour (T = QevC24) image.
//
// Placement: the values given to SetPlacement and the single setters are
// kept; what the region covers (GetX, GetY, GetWidth, GetHeight) is that
// rectangle cut to its parent, so a measuring window dragged partly off the
// picture never addresses pixels outside the buffer. A region attached to a
// region is placed relative to that region and cut to it; its pixels and its
// drawn source rectangle follow its absolute position in the root image.
// A region must be placed again after its image was resized.
template <typename T>
class QevROI : public QevGenericROI {
public:
    QevROI();

    bool AttachToParent(QevGenericROI* parent) override;
    void ClearParent() override;
    void SetPlacement(int x, int y, int width, int height) override;
    void SetX(int x) override;
    void SetY(int y) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    int LineBytes() const override { return LineLength; }
    int PixelStep() const override { return Step; }
    uint16_t BytesPerPixel() const override { return PixelBytes; }
    HPALETTE GetPalette() const override { return nullptr; }
    BITMAPINFO* GetBitmapInfo() override { return &BitmapInfo; }
    unsigned char* PixelAddress(int x, int y) const override;
    int Draw(HDC dc, int x, int y, float zoomX, float zoomY) override;
    void DrawOutline(HDC dc, COLORREF colour) override;

    // Width x bytes per pixel rounded up to a multiple of 4.
    int GetRowBytes() const { return RowBytes; }

protected:
    // Points the region at its root's pixels (see the class comment).
    void BindToRoot(QevGenericROI* root);
    void Rebind();
    void ResetHeader(int rootWidth, int rootHeight);
    void UpdateRowBytes() { RowBytes = (Width * PixelBytes + 3) / 4 * 4; }

    // The pixel buffer of a root image (empty in a plain region): contiguous,
    // zero-initialised, its bytes kept in place when it grows.
    void ReallocateBuffer(int width, int height);
    // What the image classes share: sizing, and the BMP file of their pixel
    // size (8 bits with a 256-entry colour table, or 24 bits).
    void ResizeImage(int width, int height);
    void SetImageWidth(int width);
    void SetImageHeight(int height);
    bool ReadBitmapFile(const std::string& fileName);
    bool WriteBitmapFile(const std::string& fileName) const;

    uint16_t PixelBytes = sizeof(T);
    std::vector<unsigned char> Memory;
    unsigned char* Bits = nullptr;
    int LineLength = 0;
    int Step = 0;
    int RowBytes = 0;
    BITMAPINFO BitmapInfo{};

private:
    // The placement as given, before it is cut to the parent.
    int PlacedX = 0;
    int PlacedY = 0;
    int PlacedWidth = 0;
    int PlacedHeight = 0;
    // Absolute position in the root of the rectangle the region covers.
    int OriginX = 0;
    int OriginY = 0;
};

extern template class QevROI<unsigned char>;
extern template class QevROI<QevC24>;

using QevROIBW8 = QevROI<unsigned char>;
using QevROIC24 = QevROI<QevC24>;

// The largest width or height an image may be given.
inline constexpr int kQevMaxSide = 32768;
