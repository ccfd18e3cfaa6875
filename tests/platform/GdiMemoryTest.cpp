// Memory device contexts with DIB sections, pens, brushes and palettes, and
// reading a drawing back with GetDIBits.
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

BITMAPINFO Header(int width, int height, WORD bitCount)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    if (bitCount == 8)
        for (int i = 0; i < 256; ++i) {
            const BYTE v = static_cast<BYTE>(i);
            info.bmiColors[i] = RGBQUAD{v, v, v, 0};
        }
    return info;
}

COLORREF Grey(int v) { return RGB(v, v, v); }

}  // namespace

TEST(MemoryContext, DrawsIntoTheSelectedSectionWithItsPenAndBrush)
{
    // 6 x 4 grey pixels, rows of 8 bytes, top row first.
    const BITMAPINFO info = Header(6, -4, 8);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(dc->Image(), nullptr);
    EXPECT_EQ(dc->Image()->width(), 1);
    EXPECT_EQ(dc->Image()->height(), 1);

    void* memory = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(memory, nullptr);
    const BYTE* bits = static_cast<const BYTE*>(memory);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(bits[i], 0) << i;

    HGDIOBJ firstBitmap = SelectObject(dc, section);
    ASSERT_NE(firstBitmap, nullptr);
    EXPECT_EQ(dc->Image()->width(), 6);

    HPEN pen = CreatePen(PS_SOLID, 1, Grey(200));
    HGDIOBJ firstPen = SelectObject(dc, pen);
    ASSERT_NE(firstPen, nullptr);
    EXPECT_EQ(dc->Pen()->Color(), static_cast<TColor>(Grey(200)));
    POINT before{-1, -1};
    EXPECT_TRUE(MoveToEx(dc, 0, 1, &before));
    EXPECT_EQ(before, (POINT{0, 0}));
    EXPECT_TRUE(LineTo(dc, 4, 1));
    // The pixels are the section's memory: row 1, columns 0 to 3, the end
    // pixel left out.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(bits[8 + x], x < 4 ? 200 : 0) << x;

    HBRUSH brush = CreateSolidBrush(Grey(90));
    HGDIOBJ firstBrush = SelectObject(dc, brush);
    ASSERT_NE(firstBrush, nullptr);
    EXPECT_TRUE(ExtFloodFill(dc, 0, 3, Grey(200), FLOODFILLBORDER));
    const int expected[4][6] = {{90, 90, 90, 90, 90, 90},
                                {200, 200, 200, 200, 90, 90},
                                {90, 90, 90, 90, 90, 90},
                                {90, 90, 90, 90, 90, 90}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(bits[8 * y + x], expected[y][x]) << x << "," << y;

    // Read back as 8 bits (the grey table's index) and as blue-green-red,
    // from the top and from the bottom.
    BITMAPINFO grey = Header(6, -4, 8);
    std::vector<BYTE> out(32, 0xEE);
    EXPECT_EQ(GetDIBits(dc, section, 0, 4, out.data(), &grey, DIB_RGB_COLORS), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(out[8 * y + x], expected[y][x]) << x << "," << y;
        EXPECT_EQ(out[8 * y + 6], 0);
        EXPECT_EQ(out[8 * y + 7], 0);
    }
    BITMAPINFO colour = Header(6, 4, 24);  // bottom-up: line 0 is the bottom row
    std::vector<BYTE> rgb(2 * 20, 0xEE);
    EXPECT_EQ(GetDIBits(dc, section, 2, 9, rgb.data(), &colour, DIB_RGB_COLORS), 2);
    // Line 2 from the bottom is row 1, line 3 row 0.
    EXPECT_EQ(rgb[0], 200);
    EXPECT_EQ(rgb[12], 90);
    EXPECT_EQ(rgb[18], 0);  // padding
    EXPECT_EQ(rgb[20], 90);

    // Objects selected into a context stay until they are selected out.
    EXPECT_FALSE(DeleteObject(section));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(dc, firstPen), pen);
    EXPECT_EQ(dc->Pen()->Color(), clBlack);
    EXPECT_EQ(SelectObject(dc, firstBrush), brush);
    EXPECT_EQ(dc->Brush()->Color(), clWhite);
    EXPECT_EQ(SelectObject(dc, firstBitmap), section);
    EXPECT_EQ(dc->Image()->width(), 1);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    // Read while no context holds it.
    EXPECT_EQ(GetDIBits(dc, section, 1, 1, out.data(), &grey, DIB_RGB_COLORS), 1);
    EXPECT_EQ(out[0], 200);
    EXPECT_TRUE(DeleteObject(section));
    EXPECT_TRUE(DeleteObject(firstBitmap));  // a stock object: left alone
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(MemoryContext, BottomUpSectionKeepsItsMemoryInStoredRowOrder)
{
    // 2 x 3 colour pixels, rows of 8 bytes, bottom row first.
    const BITMAPINFO info = Header(2, 3, 24);
    void* memory = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(section, nullptr);
    BYTE* bits = static_cast<BYTE*>(memory);
    // Written before selection: the bottom row's left pixel blue-green-red.
    bits[0] = 1, bits[1] = 2, bits[2] = 3;

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ first = SelectObject(dc, section);
    EXPECT_EQ(dc->Pixels(0, 2), static_cast<TColor>(RGB(3, 2, 1)));
    HGDIOBJ firstPen = SelectObject(dc, CreatePen(PS_SOLID, 0, RGB(10, 20, 30)));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 2, 0);  // the top row
    // The top row is stored last.
    EXPECT_EQ(bits[16], 30);
    EXPECT_EQ(bits[17], 20);
    EXPECT_EQ(bits[18], 10);
    EXPECT_EQ(bits[19], 30);  // and the second pixel
    EXPECT_EQ(bits[0], 1);

    BITMAPINFO top = Header(2, -3, 24);
    std::vector<BYTE> out(24, 0xEE);
    EXPECT_EQ(GetDIBits(dc, section, 0, 3, out.data(), &top, DIB_RGB_COLORS), 3);
    EXPECT_EQ(out[0], 30);   // the top row first
    EXPECT_EQ(out[16], 1);   // the bottom row last
    EXPECT_EQ(out[18], 3);

    SelectObject(dc, first);
    EXPECT_TRUE(DeleteObject(SelectObject(dc, firstPen)));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(section));
}

TEST(MemoryContext, EightBitReadBackTakesTheFirstExactEntryElseTheNearest)
{
    // A colour section with three pixels: red, dark red, and a blue no entry
    // matches.
    const BITMAPINFO info = Header(3, -1, 24);
    void* memory = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(section, nullptr);
    const BYTE pixels[] = {0, 0, 255, 0, 0, 120, 250, 0, 0};
    std::copy(std::begin(pixels), std::end(pixels), static_cast<BYTE*>(memory));

    BITMAPINFO table = Header(3, -1, 8);
    table.bmiHeader.biClrUsed = 6;
    const RGBQUAD entries[6] = {{0, 0, 0, 0},   {9, 9, 9, 0},     {0, 0, 255, 0},
                                {0, 0, 255, 0}, {0, 0, 128, 0},   {255, 0, 10, 0}};
    std::copy(std::begin(entries), std::end(entries), table.bmiColors);
    HDC dc = CreateCompatibleDC(nullptr);
    BYTE out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(GetDIBits(dc, section, 0, 1, out, &table, DIB_RGB_COLORS), 1);
    EXPECT_EQ(out[0], 2);  // red: the first of the two red entries
    EXPECT_EQ(out[1], 4);  // dark red: nearest 128
    EXPECT_EQ(out[2], 5);  // blue: nearest (255, 0, 10)
    EXPECT_EQ(out[3], 0);

    // Refused: another size, no buffer, palette indices, a missing context,
    // a first line past the bitmap, a table of more than 256 entries.
    BITMAPINFO wide = Header(4, -1, 8);
    EXPECT_EQ(GetDIBits(dc, section, 0, 1, out, &wide, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(dc, section, 0, 1, nullptr, &table, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(dc, section, 0, 1, out, &table, 1), 0);
    EXPECT_EQ(GetDIBits(nullptr, section, 0, 1, out, &table, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(dc, section, 1, 1, out, &table, DIB_RGB_COLORS), 0);
    table.bmiHeader.biClrUsed = 257;
    EXPECT_EQ(GetDIBits(dc, section, 0, 1, out, &table, DIB_RGB_COLORS), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(section));
}

TEST(MemoryContext, SectionsThatCannotBeMadeAreRefused)
{
    struct Case {
        const char* what;
        BITMAPINFO info;
        UINT usage;
        HANDLE mapping;
    };
    BITMAPINFO sixteen = Header(4, 4, 16);
    BITMAPINFO packed = Header(4, 4, 8);
    packed.bmiHeader.biCompression = 1;
    BITMAPINFO empty = Header(0, 4, 8);
    BITMAPINFO flat = Header(4, 0, 24);
    BITMAPINFO colours = Header(4, 4, 8);
    colours.bmiHeader.biClrUsed = 257;
    BITMAPINFO huge = Header(100000, 100000, 8);
    BITMAPINFO shortHeader = Header(4, 4, 8);
    shortHeader.bmiHeader.biSize = 12;
    int mapping = 0;
    const Case cases[] = {{"16 bits", sixteen, DIB_RGB_COLORS, nullptr},
                          {"compressed", packed, DIB_RGB_COLORS, nullptr},
                          {"no width", empty, DIB_RGB_COLORS, nullptr},
                          {"no height", flat, DIB_RGB_COLORS, nullptr},
                          {"257 colours", colours, DIB_RGB_COLORS, nullptr},
                          {"too large", huge, DIB_RGB_COLORS, nullptr},
                          {"short header", shortHeader, DIB_RGB_COLORS, nullptr},
                          {"palette indices", Header(4, 4, 8), 1, nullptr},
                          {"file mapping", Header(4, 4, 8), DIB_RGB_COLORS, &mapping}};
    for (const Case& c : cases) {
        void* memory = &mapping;
        EXPECT_EQ(CreateDIBSection(nullptr, &c.info, c.usage, &memory, c.mapping, 0), nullptr) << c.what;
        EXPECT_EQ(memory, nullptr) << c.what;
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(CreatePen(7, 1, 0), nullptr);
    EXPECT_EQ(CreatePen(-1, 1, 0), nullptr);
}

TEST(MemoryContext, SelectionRules)
{
    const BITMAPINFO info = Header(4, -4, 8);
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HGDIOBJ stock = SelectObject(first, section);
    ASSERT_NE(stock, nullptr);
    // A bitmap in one context at a time, and only in a memory context.
    EXPECT_EQ(SelectObject(second, section), nullptr);
    TBitmap picture;
    picture.SetSize(4, 4);
    HDC plain = picture.Canvas()->Handle();
    EXPECT_EQ(SelectObject(plain, section), nullptr);
    EXPECT_FALSE(DeleteDC(plain));
    EXPECT_FALSE(DeleteDC(nullptr));
    // Deleting the context frees what it held.
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_EQ(SelectObject(second, section), stock);
    EXPECT_EQ(SelectObject(second, stock), section);
    EXPECT_TRUE(DeleteObject(section));

    // A pen in an ordinary canvas; the canvas's own pen comes back.
    plain->Pen()->SetColor(clRed);
    plain->Pen()->SetWidth(3);
    HPEN pen = CreatePen(PS_DASH, 0, RGB(0, 0, 255));
    HGDIOBJ own = SelectObject(plain, pen);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(plain->Pen()->Color(), clBlue);
    EXPECT_EQ(plain->Pen()->Style(), psDash);
    EXPECT_EQ(plain->Pen()->Width(), 0);
    // The canvas's own pen is its alone and outlives DeleteObject.
    EXPECT_TRUE(DeleteObject(own));
    EXPECT_EQ(SelectObject(second, own), nullptr);
    EXPECT_EQ(SelectObject(plain, own), pen);
    EXPECT_EQ(plain->Pen()->Color(), clRed);
    EXPECT_EQ(plain->Pen()->Width(), 3);
    EXPECT_TRUE(DeleteObject(pen));

    // A pen in two contexts stays until both let it go.
    HPEN shared = CreatePen(PS_SOLID, 2, 0);
    HGDIOBJ p1 = SelectObject(second, shared);
    HGDIOBJ p2 = SelectObject(plain, shared);
    SelectObject(second, p1);
    EXPECT_FALSE(DeleteObject(shared));
    SelectObject(plain, p2);
    EXPECT_TRUE(DeleteObject(shared));

    // Palettes: kept for selecting back, realised without effect.
    LOGPALETTE lp{};
    lp.palVersion = 0x300;
    lp.palNumEntries = 256;
    HPALETTE palette = CreatePalette(&lp);
    HPALETTE before = SelectPalette(second, palette, FALSE);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(RealizePalette(second), 0u);
    EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_EQ(SelectPalette(second, before, FALSE), palette);
    EXPECT_EQ(SelectObject(second, palette), nullptr);  // palettes go through SelectPalette
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteDC(second));
}
