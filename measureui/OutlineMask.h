#pragma once
// The fill mask of the object tools with a clicked outline: a gray copy of
// the colour frame, and an image masked with the outline (kept on and inside
// it, 0 elsewhere). The outline and its fill are drawn with the Windows
// drawing functions into an 8-bit gray DIB section, pixel for pixel: a
// one-pixel black pen from corner to corner and back to the first corner,
// then a black flood fill from the seed point up to the black outline over
// side-by-side neighbours.

#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "platform/vcl/Types.h"
#include "platform/win/Gdi.h"

#include <cstdint>

// One mask drawing, from BeginMaskDrawing to EndMaskDrawing. Whatever is
// still held when it ends is released.
struct TMaskDrawing {
    TMaskDrawing() = default;
    TMaskDrawing(const TMaskDrawing&) = delete;
    TMaskDrawing& operator=(const TMaskDrawing&) = delete;
    ~TMaskDrawing();

    // 8 bits a pixel, rows from the top, colour i = gray level i.
    BITMAPINFO MaskBitmapInfo{};
    // 256 entries, entry i = gray level i.
    LOGPALETTE MaskLogPalette{};
    HPALETTE MaskPalette = nullptr;
    HDC MaskDC = nullptr;
    HBITMAP MaskBitmap = nullptr;
    // What the device context held before, selected back at the end.
    HGDIOBJ PreviousBitmap = nullptr;
    HPALETTE PreviousPalette = nullptr;
};

// Resizes gray to the colour image's size; each pixel (blue + green + red) / 3.
void ColorToGray(const QevImageC24& colour, QevImageBW8& gray);

// points: count entries, the outline's corners in order followed by the seed
// point of the fill. Fewer than 4 entries change nothing. The image keeps its
// values where the drawn mask is 0 (on the outline and in the filled area)
// and becomes 0 elsewhere.
void ApplyOutlineMask(QevImageBW8& image, const TPoint* points, int32_t count);

// Makes the drawing for an image of that size, starting as a copy of the
// image; the device context to draw on, null when it cannot be made.
HDC BeginMaskDrawing(TMaskDrawing& drawing, QevImageBW8& image);
// Reads the drawing back into the image, row by row from the top, and
// releases it.
void EndMaskDrawing(TMaskDrawing& drawing, QevImageBW8& image);
