/*
 * Masks a gray image with a clicked outline by drawing the outline through GDI and subtracting the
 * result. ApplyOutlineMask paints a white image, hands it to BeginMaskDrawing for a device
 * context, draws and fills in black, then has EndMaskDrawing read the pixels back. The handles
 * live in a TMaskDrawing passed between these steps, and its destructor releases them when a step
 * fails midway. ColorToGray stands apart and makes a gray image from a colour one.
 */
#include "measureui/OutlineMask.h"

#include "imaging/QevImage.h"

#include <algorithm>

// Covers the early exits of BeginMaskDrawing, where some handles exist and others are still null.
// After EndMaskDrawing they are null, so nothing is released twice.
TMaskDrawing::~TMaskDrawing()
{
    if (MaskDC) {
        // The previous objects are selected back first, because GDI does not properly delete a
        // bitmap or palette still selected into a device context.
        if (PreviousBitmap) SelectObject(MaskDC, PreviousBitmap);
        if (PreviousPalette) SelectPalette(MaskDC, PreviousPalette, FALSE);
        DeleteDC(MaskDC);
    }
    if (MaskBitmap) DeleteObject(MaskBitmap);
    if (MaskPalette) DeleteObject(MaskPalette);
}

void ColorToGray(const QevImageC24& colour, QevImageBW8& gray)
{
    const int w = colour.GetWidth();
    const int h = colour.GetHeight();
    gray.Resize(w, h);
    // A resize that did not take effect ends the copy before it writes outside the buffer.
    if (gray.GetWidth() != w || gray.GetHeight() != h) return;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The integer division drops the remainder: 10, 20 and 31 sum to 61 and give 20.
            const QevC24* c = reinterpret_cast<const QevC24*>(colour.PixelAddress(x, y));
            *gray.PixelAddress(x, y) = static_cast<unsigned char>((c->Blue + c->Green + c->Red) / 3);
        }
}

// Expects a drawing that holds no handles yet, since they are overwritten without being released.
// On a null return, whatever was already made stays in the drawing for its destructor.
HDC BeginMaskDrawing(TMaskDrawing& drawing, QevImageBW8& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    BITMAPINFOHEADER& header = drawing.MaskBitmapInfo.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = w;
    header.biHeight = -h;  // rows from the top, as the image keeps them
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(w) * static_cast<DWORD>(h);
    header.biXPelsPerMeter = 1;
    header.biYPelsPerMeter = 1;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    drawing.MaskLogPalette.palVersion = 0x300;
    drawing.MaskLogPalette.palNumEntries = 256;
    // With entry i equal to gray i, a pixel value and its colour are the same number, so black
    // drawing writes 0 and white stays 255.
    for (int i = 0; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        drawing.MaskBitmapInfo.bmiColors[i] = RGBQUAD{v, v, v, 0};
        drawing.MaskLogPalette.palPalEntry[i] = PALETTEENTRY{v, v, v, 0};
    }

    drawing.MaskPalette = CreatePalette(&drawing.MaskLogPalette);
    drawing.MaskDC = CreateCompatibleDC(nullptr);
    if (!drawing.MaskDC) return nullptr;
    drawing.PreviousPalette = SelectPalette(drawing.MaskDC, drawing.MaskPalette, FALSE);
    RealizePalette(drawing.MaskDC);
    void* bits = nullptr;
    drawing.MaskBitmap = CreateDIBSection(drawing.MaskDC, &drawing.MaskBitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!drawing.MaskBitmap) return nullptr;
    drawing.PreviousBitmap = SelectObject(drawing.MaskDC, drawing.MaskBitmap);
    image.Draw(drawing.MaskDC, 0, 0, 1.0f, 1.0f);
    return drawing.MaskDC;
}

void EndMaskDrawing(TMaskDrawing& drawing, QevImageBW8& image)
{
    if (drawing.MaskDC && drawing.MaskBitmap && image.PixelAddress(0, 0))
        GetDIBits(drawing.MaskDC, drawing.MaskBitmap, 0, static_cast<UINT>(image.GetHeight()),
                  image.PixelAddress(0, 0), &drawing.MaskBitmapInfo, DIB_RGB_COLORS);
    if (drawing.MaskDC) {
        if (drawing.PreviousBitmap) SelectObject(drawing.MaskDC, drawing.PreviousBitmap);
        if (drawing.PreviousPalette) SelectPalette(drawing.MaskDC, drawing.PreviousPalette, FALSE);
        DeleteDC(drawing.MaskDC);
    }
    if (drawing.MaskBitmap) DeleteObject(drawing.MaskBitmap);
    if (drawing.MaskPalette) DeleteObject(drawing.MaskPalette);
    // Cleared so that the destructor, which runs later on the same drawing, finds nothing left to
    // free.
    drawing.MaskDC = nullptr;
    drawing.MaskBitmap = nullptr;
    drawing.MaskPalette = nullptr;
    drawing.PreviousBitmap = nullptr;
    drawing.PreviousPalette = nullptr;
}

void ApplyOutlineMask(QevImageBW8& image, const TPoint* points, int32_t count)
{
    // Three corners and the seed are the least that enclose an area. With count 5, n is 4: the
    // lines run 0-1-2-3-0 and points[4] is the seed.
    if (!points || count < 4) return;
    const int n = count - 1;  // corners; entry n is the seed point
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    QevImageBW8 drawn;
    drawn.Resize(w, h);
    if (!drawn.PixelAddress(0, 0) || !image.PixelAddress(0, 0)) return;
    {
        QevImage operation;
        operation.Fill(&drawn, 255);
    }

    TMaskDrawing drawing;
    HDC dc = BeginMaskDrawing(drawing, drawn);
    if (!dc) return;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, pen);
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    for (int i = 1; i < n; ++i) LineTo(dc, points[i].x, points[i].y);
    // LineTo leaves out its end pixel, but the next segment starts there, and this last one ends
    // on the first pixel drawn. The outline is therefore closed, and the fill cannot leak through
    // a corner.
    LineTo(dc, points[0].x, points[0].y);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    // The fill spreads from the seed until it meets black. A seed lying on the outline itself
    // fills nothing, leaving just the outline in the mask.
    ExtFloodFill(dc, points[n].x, points[n].y, RGB(0, 0, 0), FLOODFILLBORDER);
    // Pen and brush must leave the device context before EndMaskDrawing deletes it and before they
    // are deleted themselves.
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    EndMaskDrawing(drawing, drawn);
    DeleteObject(pen);
    DeleteObject(brush);

    // The drawing is 0 on and inside the outline and 255 elsewhere.
    for (int y = 0; y < h; ++y) {
        unsigned char* row = image.PixelAddress(0, y);
        const unsigned char* mask = drawn.PixelAddress(0, y);
        // Subtracting with a floor of 0 does the masking: a pixel of 180 stays 180 under mask 0,
        // while under 255 it would be -75 and becomes 0.
        for (int x = 0; x < w; ++x) row[x] = static_cast<unsigned char>(std::max(0, row[x] - mask[x]));
    }
}
