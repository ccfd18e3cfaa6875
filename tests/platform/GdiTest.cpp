/*
 * Checks the GDI-style calls by their return values and by the pixels, font fields or palette
 * entries read back afterwards. The bitmap tests hand a header and raw rows to StretchDIBits or
 * SetDIBitsToDevice and then read the target through the canvas of the same bitmap. An HDC here
 * behaves as a pointer to a canvas: pens and brushes are set through it, and a canvas address is
 * passed as one. The remaining tests cover flood fill, the clip box, and font and palette handles,
 * each with objects of its own.
 */
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An 8-bit bitmap header with the grey colour table, as the image library
// keeps one.
BITMAPINFO GreyInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The sign carries the row order: a negative height means the top row is stored first, a
    // positive one the bottom row.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = BI_RGB;
    // The loop writes bmiColors up to index 255, so BITMAPINFO must declare the full 256-entry
    // table here, not the single entry of the Windows SDK.
    for (int i = 0; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        info.bmiColors[i] = RGBQUAD{v, v, v, 0};
    }
    return info;
}

TColor Grey(int v) { return RGB(v, v, v); }

// A 3 x 2 grey picture (rows padded to 4 bytes), top row 10 20 30, bottom
// row 40 50 60, stored top row first.
const std::vector<BYTE> kTopDown = {10, 20, 30, 0, 40, 50, 60, 0};
// The same picture with the rows swapped. Pixel x of stored row r is byte 4 * r + x, so 20 is at
// byte 1 above and at byte 5 here.
const std::vector<BYTE> kBottomUp = {40, 50, 60, 0, 10, 20, 30, 0};

// Gives each test a new 12 x 8 bitmap. It starts out white, which the tests that look for
// untouched pixels rely on.
class DibTest : public ::testing::Test {
protected:
    void SetUp() override { bitmap.SetSize(12, 8); }
    TBitmap bitmap;
};

}  // namespace

TEST_F(DibTest, GreyImageLandsOnItsPixelsInEitherRowOrder)
{
    struct Case { const char* what; int height; const std::vector<BYTE>* bits; };
    // The sign of the height and the buffer must change together; a mismatched pair would draw the
    // picture upside down.
    const Case cases[] = {{"top-down", -2, &kTopDown}, {"bottom-up", 2, &kBottomUp}};
    for (const Case& c : cases) {
        // Painting white again keeps the second case from passing on pixels the first one left
        // behind.
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(Rect(0, 0, 12, 8));
        const BITMAPINFO info = GreyInfo(3, c.height);
        // The target is 3 x 2 at (1, 2), so it covers columns 1 to 3 and rows 2 to 3. The result
        // is the number of rows, here 2.
        EXPECT_EQ(StretchDIBits(bitmap.Canvas()->Handle(), 1, 2, 3, 2, 0, 0, 3, 2, c.bits->data(), &info,
                                DIB_RGB_COLORS, SRCCOPY),
                  2)
            << c.what;
        const int expected[2][3] = {{10, 20, 30}, {40, 50, 60}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(bitmap.Canvas()->Pixels(1 + x, 2 + y), Grey(expected[y][x])) << c.what << " " << x << "," << y;
        // Column 4 is the first one right of the picture and row 4 the first one below it, so
        // these two catch a blit that is one pixel too large, or one that draws the padding byte.
        EXPECT_EQ(bitmap.Canvas()->Pixels(4, 2), clWhite) << c.what;
        EXPECT_EQ(bitmap.Canvas()->Pixels(1, 4), clWhite) << c.what;
    }
}

TEST_F(DibTest, StretchScalesByNearestPixel)
{
    const BITMAPINFO info = GreyInfo(3, -2);
    // Doubling both sides gives each source pixel a 2 x 2 block: target (3, 2) comes from source
    // (1, 1), which is 50. Smoothing would yield values between the greys and fail.
    StretchDIBits(bitmap.Canvas()->Handle(), 0, 0, 6, 4, 0, 0, 3, 2, kTopDown.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    const int expected[4][6] = {{10, 10, 20, 20, 30, 30},
                                {10, 10, 20, 20, 30, 30},
                                {40, 40, 50, 50, 60, 60},
                                {40, 40, 50, 50, 60, 60}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), Grey(expected[y][x])) << x << "," << y;
}

TEST_F(DibTest, SourceOriginCountsFromTheBottomRow)
{
    // The top row of the picture is the source row whose bottom-based
    // origin is height - (row + rows) = 2 - (0 + 1) = 1.
    const BITMAPINFO info = GreyInfo(3, -2);
    // Source origin (1, 1) with one row picks the top row from its second pixel on: 20 and 30.
    StretchDIBits(bitmap.Canvas()->Handle(), 5, 5, 2, 1, 1, 1, 2, 1, kTopDown.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(bitmap.Canvas()->Pixels(5, 5), Grey(20));
    EXPECT_EQ(bitmap.Canvas()->Pixels(6, 5), Grey(30));
    // Origin 0 is the bottom row, 40 50 60, although it is stored last in this buffer; starting at
    // column 1 gives 50.
    StretchDIBits(bitmap.Canvas()->Handle(), 5, 6, 2, 1, 1, 0, 2, 1, kTopDown.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(bitmap.Canvas()->Pixels(5, 6), Grey(50));
}

TEST_F(DibTest, ColourImageTakesBlueGreenRedBytes)
{
    // 2 x 1, 24 bits: a row of 6 bytes padded to 8.
    const BYTE bits[] = {255, 0, 0, 10, 20, 30, 0, 0};
    // The grey table stays in the header but has no part at 24 bits, where each pixel holds its
    // own colour.
    BITMAPINFO info = GreyInfo(2, -1);
    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(StretchDIBits(bitmap.Canvas()->Handle(), 0, 0, 2, 1, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clBlue);
    // The bytes 10, 20, 30 are blue, green, red, so the red value is the last one and RGB() takes
    // them in reverse.
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), RGB(30, 20, 10));
}

TEST_F(DibTest, UnsupportedCallsDrawNothing)
{
    // Each header below differs from this good one in a single field, so a refusal can be traced
    // to that field.
    const BITMAPINFO grey = GreyInfo(3, -2);
    BITMAPINFO sixteen = grey;
    sixteen.bmiHeader.biBitCount = 16;
    BITMAPINFO packed = grey;
    packed.bmiHeader.biCompression = 1;
    BITMAPINFO noWidth = grey;
    noWidth.bmiHeader.biWidth = 0;
    HDC dc = bitmap.Canvas()->Handle();
    const BYTE* bits = kTopDown.data();
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, &sixteen, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, &packed, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, &noWidth, DIB_RGB_COLORS, SRCCOPY), 0);
    // A raster operation other than SRCCOPY is refused with 0 rows, not drawn as a plain copy.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, &grey, DIB_RGB_COLORS, 0x00660046), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, nullptr, &grey, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 3, 2, 0, 0, 3, 2, bits, &grey, DIB_RGB_COLORS, SRCCOPY), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), clWhite);
}

TEST_F(DibTest, SetDIBitsToDeviceCopiesUnscaledAndOnlyTheGivenRows)
{
    const BITMAPINFO info = GreyInfo(3, 2);
    HDC dc = bitmap.Canvas()->Handle();
    // The last two numbers before the bits are the first scan line and the count of scan lines
    // handed over: from 0, two rows.
    EXPECT_EQ(SetDIBitsToDevice(dc, 2, 3, 3, 2, 0, 0, 0, 2, kBottomUp.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 3), Grey(10));
    EXPECT_EQ(bitmap.Canvas()->Pixels(4, 4), Grey(60));

    // Only the bottom row handed over (scan 0 of a bottom-up picture).
    bitmap.Canvas()->FillRect(Rect(0, 0, 12, 8));
    // With one scan line the picture still counts as two rows high. Scan 0 is its bottom row, so
    // 40 lands at y = 3 + 1 and the row at y = 3 stays white.
    EXPECT_EQ(SetDIBitsToDevice(dc, 2, 3, 3, 2, 0, 0, 0, 1, kBottomUp.data(), &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 3), clWhite);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 4), Grey(40));
}

TEST(FontHandle, CanvasFontTakesTheDescriptionOfACreatedFont)
{
    LOGFONTA lf{};
    lf.lfHeight = 20;
    // Angles are in tenths of a degree, so 450 is 45 degrees.
    lf.lfEscapement = 450;
    lf.lfOrientation = 450;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "Tahoma");
    TCanvas canvas;
    canvas.Font()->SetHandle(CreateFontIndirectA(&lf));
    EXPECT_EQ(canvas.Font()->Name(), "Tahoma");
    EXPECT_EQ(canvas.Font()->Height(), 20);
    EXPECT_EQ(canvas.Font()->Orientation(), 450);
    EXPECT_FALSE(canvas.Font()->Style().Contains(fsBold));

    LOGFONTA back{};
    // GetObjectA returns the number of bytes written, the full structure here; a buffer of 3 bytes
    // is too small and gives 0.
    EXPECT_EQ(GetObjectA(canvas.Font()->Handle(), sizeof(back), &back), static_cast<int>(sizeof(back)));
    EXPECT_EQ(back.lfHeight, 20);
    EXPECT_EQ(GetObjectA(canvas.Font()->Handle(), 3, &back), 0);

    // The next label's font replaces the last one.
    lf.lfWeight = FW_BOLD;
    // lfOrientation keeps its 450, yet Orientation() must become 0 below: the canvas font takes
    // its angle from the escapement.
    lf.lfEscapement = 0;
    canvas.Font()->SetHandle(CreateFontIndirectA(&lf));
    EXPECT_TRUE(canvas.Font()->Style().Contains(fsBold));
    EXPECT_EQ(canvas.Font()->Orientation(), 0);
}

TEST(FloodFill, FillsInsideAnOutlineUpToItsBorder)
{
    // A grey picture, white with a black diamond outline, as a mask is drawn.
    TBitmap mask;
    mask.SetPixelFormat(pf8bit);
    mask.SetSize(30, 30);
    HDC dc = mask.Canvas()->Handle();
    dc->Pen()->SetColor(clBlack);
    dc->MoveTo(15, 3);
    dc->LineTo(27, 15);
    dc->LineTo(15, 27);
    dc->LineTo(3, 15);
    dc->LineTo(15, 3);
    dc->Brush()->SetColor(clBlack);

    EXPECT_FALSE(ExtFloodFill(dc, 15, 3, 0, FLOODFILLBORDER));  // seed on the outline
    EXPECT_EQ(mask.Canvas()->Pixels(15, 10), clWhite);
    // Brush and border are both black, so the fill has to tell the pixels it has painted from the
    // outline only by stopping at either. The seed is the white centre.
    EXPECT_TRUE(ExtFloodFill(dc, 15, 15, 0, FLOODFILLBORDER));
    EXPECT_EQ(mask.Canvas()->Pixels(15, 15), clBlack);
    EXPECT_EQ(mask.Canvas()->Pixels(15, 5), clBlack);
    EXPECT_EQ(mask.Canvas()->Pixels(25, 15), clBlack);
    // The fill does not leak through the diagonal steps of the outline.
    for (TPoint p : {Point(2, 2), Point(27, 27), Point(22, 8), Point(8, 22), Point(0, 15)})
        EXPECT_EQ(mask.Canvas()->Pixels(p.x, p.y), clWhite) << p.x << "," << p.y;

    // Over the surface of one colour: the outside turns grey.
    dc->Brush()->SetColor(clGray);
    // A surface fill spreads over connected pixels of the given colour. From (0, 0) it goes round
    // the diamond to (29, 29), while the black inside is left alone.
    EXPECT_TRUE(mask.Canvas()->FloodFill(0, 0, clWhite, fsSurface));
    EXPECT_EQ(mask.Canvas()->Pixels(29, 29), clGray);
    EXPECT_EQ(mask.Canvas()->Pixels(15, 15), clBlack);
}

TEST(PaletteHandle, KeepsItsEntriesUntilDeleted)
{
    LOGPALETTE lp{};
    lp.palVersion = 0x300;
    lp.palNumEntries = 3;
    // Entry i is red 10 * i, green 20 * i, blue 7, so entry 2 reads 20, 40, 7.
    for (BYTE i = 0; i < 3; ++i) lp.palPalEntry[i] = {static_cast<BYTE>(10 * i), static_cast<BYTE>(20 * i), 7, 0};
    HPALETTE palette = CreatePalette(&lp);
    ASSERT_NE(palette, nullptr);
    WORD count = 0;
    // For a palette GetObjectA yields just the entry count as a WORD, not the entries.
    EXPECT_EQ(GetObjectA(palette, sizeof(count), &count), static_cast<int>(sizeof(WORD)));
    EXPECT_EQ(count, 3);

    PALETTEENTRY back[4]{};
    // Four entries are asked for from index 1, but only 1 and 2 exist, so 2 are copied; back[0] is
    // then entry 1 and back[1] entry 2. A start at 3, the count itself, copies none.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, back), 2u);
    EXPECT_EQ(back[0].peRed, 10);
    EXPECT_EQ(back[1].peGreen, 40);
    EXPECT_EQ(back[1].peBlue, 7);
    EXPECT_EQ(GetPaletteEntries(palette, 3, 1, back), 0u);
    EXPECT_TRUE(DeleteObject(palette));

    // The counts 0 and 257 lie just outside the range of 1 to 256 and give a null handle, as a
    // null description does.
    lp.palNumEntries = 0;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    lp.palNumEntries = 257;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST(ClipBox, IsTheWholePictureOfTheCanvas)
{
    TBitmap bitmap;
    bitmap.SetSize(40, 25);
    // Starting from nines shows that the zeros for left and top were really written.
    RECT box{9, 9, 9, 9};
    EXPECT_EQ(GetClipBox(bitmap.Canvas()->Handle(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 25);

    TCanvas bare;
    // A canvas without a bitmap has an empty clip box: the 40 left in box.right from the call
    // above must be cleared to 0.
    EXPECT_EQ(GetClipBox(&bare, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    EXPECT_EQ(GetClipBox(nullptr, &box), RGN_ERROR);
}
