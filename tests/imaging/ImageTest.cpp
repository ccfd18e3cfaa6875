/*
 * Tests grey (one byte a pixel) and colour (three bytes) images and the rectangular regions
 * attached to them. Images hold the pixels. A region holds a placement and reaches its pixels
 * through its parent, so a test sizes an image, attaches a region, places it, and then compares
 * addresses with offsets from the image's first byte. The drawing tests paint onto a canvas over
 * an in-memory picture and check both the arguments of the logged call and the resulting pixels.
 */
#include "support/CanvasCallLog.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "imaging/QevROI.h"
#include "platform/vcl/Graphics.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A canvas over a white picture, with its call log.
struct Screen {
    QImage picture{200, 120, QImage::Format_RGB32};
    // Must stay declared after the picture: members are initialised in declaration order, and the
    // canvas takes the picture's address.
    TCanvas canvas{&picture};
    Screen() { picture.fill(Qt::white); }
    // Expects at least one logged call. The tests that use it create a CanvasCallLog before they
    // draw.
    const TCanvasCall& LastCall() const { return canvas.Calls().back(); }
};

}  // namespace

TEST(QevImage, NewImageIsEmptyAndDrawsNothing)
{
    QevImageBW8 grey;
    QevImageC24 colour;
    Screen screen;
    // The list type is spelled out because the two addresses have different pointer types, so a
    // bare braced list could not be deduced.
    for (QevGenericROI* image : std::initializer_list<QevGenericROI*>{&grey, &colour}) {
        EXPECT_EQ(image->GetWidth(), 0);
        EXPECT_EQ(image->GetHeight(), 0);
        EXPECT_EQ(image->PixelAddress(0, 0), nullptr);
        EXPECT_FALSE(image->IsSubRegion());
        EXPECT_EQ(image->Draw(&screen.canvas, 0, 0, 1.0f, 1.0f), 0);
    }
    // Still white after both draws, so a return value of 0 goes with an untouched canvas.
    EXPECT_EQ(screen.canvas.Pixels(0, 0), clWhite);
}

TEST(QevImage, GreyImageOwnsAGreyPaletteAndColourImagesNone)
{
    QevImageBW8 grey;
    PALETTEENTRY entries[256]{};
    ASSERT_EQ(GetPaletteEntries(grey.GetPalette(), 0, 256, entries), 256u);
    EXPECT_EQ(entries[0].peRed, 0);
    EXPECT_EQ(entries[131].peRed, 131);
    EXPECT_EQ(entries[131].peGreen, 131);
    EXPECT_EQ(entries[255].peBlue, 255);
    QevImageC24 colour;
    EXPECT_EQ(colour.GetPalette(), nullptr);
    // The region's parent has a grey palette, yet the region itself reports none.
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&grey));
    EXPECT_EQ(region.GetPalette(), nullptr);
}

TEST(QevImage, ResizeLaysOutZeroedRowsPaddedToFourBytes)
{
    struct Case {
        int pixelBytes, rowBytes;
    };
    QevImageBW8 grey;
    QevImageC24 colour;
    grey.Resize(5, 3);
    colour.Resize(5, 3);
    // Five pixels take 5 bytes in grey and 15 in colour; rounded up to a multiple of four, the
    // rows are 8 and 16 bytes long.
    const std::pair<QevGenericROI*, Case> cases[] = {{&grey, {1, 8}}, {&colour, {3, 16}}};
    for (const auto& [image, c] : cases) {
        EXPECT_EQ(image->GetWidth(), 5);
        EXPECT_EQ(image->GetHeight(), 3);
        EXPECT_EQ(image->LineBytes(), c.rowBytes);
        EXPECT_EQ(image->PixelStep(), c.pixelBytes);
        EXPECT_EQ(image->BytesPerPixel(), c.pixelBytes);
        const unsigned char* bits = image->PixelAddress(0, 0);
        ASSERT_NE(bits, nullptr);
        // For the last pixel this gives offset 2 * 8 + 4 = 20 in the grey image and 2 * 16 + 12 =
        // 44 in the colour one.
        EXPECT_EQ(image->PixelAddress(4, 2), bits + 2 * c.rowBytes + 4 * c.pixelBytes);
        // Runs over whole rows, so the padding bytes must be zero too.
        for (int i = 0; i < 3 * c.rowBytes; ++i) ASSERT_EQ(bits[i], 0) << i;
        const BITMAPINFOHEADER& h = image->GetBitmapInfo()->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 5);
        EXPECT_EQ(h.biHeight, -3);  // rows top first
        EXPECT_EQ(h.biBitCount, 8 * c.pixelBytes);
        EXPECT_EQ(h.biCompression, 0u);
        EXPECT_EQ(h.biSizeImage, static_cast<DWORD>(15 * c.pixelBytes));
    }
    const BITMAPINFO* info = grey.GetBitmapInfo();
    EXPECT_EQ(info->bmiColors[0].rgbRed, 0);
    EXPECT_EQ(info->bmiColors[200].rgbGreen, 200);
    EXPECT_EQ(info->bmiColors[255].rgbBlue, 255);
}

TEST(QevImage, ResizeKeepsBytesInPlaceAndZeroesTheRest)
{
    QevImageBW8 image;
    image.Resize(4, 2);
    unsigned char* first = image.PixelAddress(0, 0);
    // At width 4 a grey row has no padding, so these 8 bytes are exactly the two rows: 10 to 13,
    // then 14 to 17.
    for (int i = 0; i < 8; ++i) first[i] = static_cast<unsigned char>(10 + i);
    image.Resize(4, 2);  // the current size: nothing changes
    EXPECT_EQ(image.PixelAddress(0, 0)[7], 17);
    image.Resize(8, 2);  // the old 8 bytes stay where they were, not re-laid out
    // The address is fetched again after the resize, so the test does not rely on the storage
    // staying where it was. What was pixel (0, 1), value 14, is now pixel (4, 0).
    const unsigned char* bits = image.PixelAddress(0, 0);
    EXPECT_EQ(image.LineBytes(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], 10 + i);
    for (int i = 8; i < 16; ++i) EXPECT_EQ(bits[i], 0);
    // A zero, a negative and an oversized side are each refused, and the image keeps its 8 x 2
    // size.
    image.Resize(0, 5);
    image.Resize(-1, 5);
    image.Resize(kQevMaxSide + 1, 1);
    EXPECT_EQ(image.GetWidth(), 8);
    EXPECT_EQ(image.GetHeight(), 2);

    // Once an image has a size, its width and height can be changed one at a time.
    image.SetWidth(12);
    EXPECT_EQ(image.GetWidth(), 12);
    EXPECT_EQ(image.LineBytes(), 12);
    image.SetHeight(5);
    EXPECT_EQ(image.GetHeight(), 5);
    QevImageBW8 fresh;  // single dimensions do not size an empty image
    fresh.SetWidth(10);
    fresh.SetHeight(10);
    EXPECT_EQ(fresh.GetWidth(), 0);
    EXPECT_EQ(fresh.PixelAddress(0, 0), nullptr);
}

TEST(QevROI, RegionAddressesItsImagePixels)
{
    QevImageBW8 image;
    image.Resize(100, 50);
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    region.SetPlacement(10, 20, 4, 3);
    unsigned char* bits = image.PixelAddress(0, 0);
    // Offset 20 * 100 + 10 = 2010; the region's last pixel below is at 22 * 100 + 13 = 2213. Rows
    // step by the image's 100 bytes, not by the region's width of 4.
    EXPECT_EQ(region.PixelAddress(0, 0), bits + 20 * image.LineBytes() + 10);
    EXPECT_EQ(region.PixelAddress(3, 2), bits + 22 * image.LineBytes() + 13);
    EXPECT_EQ(region.LineBytes(), 100);
    EXPECT_EQ(region.AbsoluteX(), 10);
    EXPECT_EQ(region.AbsoluteY(), 20);
    EXPECT_EQ(region.RootWidth(), 100);
    EXPECT_EQ(region.RootHeight(), 50);
    EXPECT_EQ(region.Root(), &image);
    EXPECT_TRUE(region.IsSubRegion());
    // The region's header describes the whole image, with its grey table.
    EXPECT_EQ(region.GetBitmapInfo()->bmiHeader.biWidth, 100);
    EXPECT_EQ(region.GetBitmapInfo()->bmiHeader.biHeight, -50);
    EXPECT_EQ(region.GetBitmapInfo()->bmiColors[77].rgbRed, 77);

    region.SetX(30);
    region.SetY(5);
    EXPECT_EQ(region.PixelAddress(0, 0), bits + 5 * image.LineBytes() + 30);

    // An empty region has no address, but its position survives: giving it a width again brings
    // back the same first pixel.
    region.SetWidth(0);
    EXPECT_EQ(region.PixelAddress(0, 0), nullptr);
    region.SetWidth(6);
    EXPECT_EQ(region.PixelAddress(0, 0), bits + 5 * image.LineBytes() + 30);

    // Without a parent the region has no pixels, and its row length and header width fall back to
    // 0.
    region.ClearParent();
    EXPECT_EQ(region.GetParent(), nullptr);
    EXPECT_EQ(region.PixelAddress(0, 0), nullptr);
    EXPECT_EQ(region.LineBytes(), 0);
    EXPECT_EQ(region.GetBitmapInfo()->bmiHeader.biWidth, 0);
}

TEST(QevROI, ColourRegionStepsThreeBytesAPixel)
{
    QevImageC24 image;
    image.Resize(10, 4);
    QevROIC24 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    region.SetPlacement(2, 1, 3, 2);
    // A row of 10 colour pixels takes 30 bytes, padded to 32. Region pixel (1, 1) is image pixel
    // (3, 2), at byte 2 * 32 + 3 * 3 = 73.
    EXPECT_EQ(region.PixelAddress(1, 1), image.PixelAddress(0, 0) + 2 * 32 + 3 * 3);
    EXPECT_EQ(region.PixelStep(), 3);
}

TEST(QevROI, AttachIsRefusedForWrongPixelSizeImagesAndNull)
{
    QevImageBW8 grey;
    QevImageC24 colour;
    grey.Resize(10, 10);
    colour.Resize(10, 10);
    QevROIBW8 greyRegion;
    QevROIBW8 loose;  // a region without image
    EXPECT_FALSE(greyRegion.AttachToParent(&colour));
    EXPECT_FALSE(greyRegion.AttachToParent(nullptr));
    EXPECT_FALSE(greyRegion.AttachToParent(&loose));
    // The refused calls leave the region without a parent.
    EXPECT_EQ(greyRegion.GetParent(), nullptr);
    EXPECT_FALSE(grey.AttachToParent(&colour));
    EXPECT_FALSE(grey.AttachToParent(&grey));
    EXPECT_EQ(grey.GetParent(), nullptr);

    // An image ignores placement.
    grey.SetPlacement(3, 3, 2, 2);
    grey.SetX(4);
    EXPECT_EQ(grey.GetX(), 0);
    EXPECT_EQ(grey.GetWidth(), 10);
    // Clearing the parent of an image does not release its pixels.
    grey.ClearParent();
    EXPECT_NE(grey.PixelAddress(0, 0), nullptr);

    // A region cannot become its own ancestor.
    QevROIBW8 outer, inner;
    // With inner below outer, attaching outer to inner would close a loop that never reaches an
    // image.
    ASSERT_TRUE(outer.AttachToParent(&grey));
    ASSERT_TRUE(inner.AttachToParent(&outer));
    EXPECT_FALSE(outer.AttachToParent(&inner));
    EXPECT_FALSE(inner.AttachToParent(&inner));
    EXPECT_EQ(outer.GetParent(), &grey);
}

TEST(QevROI, RegionIsCutToItsParent)
{
    QevImageBW8 image;
    image.Resize(100, 50);
    const unsigned char* bits = image.PixelAddress(0, 0);
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    struct Case {
        int x, y, w, h;
        int cutX, cutY, cutW, cutH;
    };
    // Each row gives the placement asked for, then the one reported. In the first, columns -5 to
    // 14 lose the five left of the image, leaving 15, and rows -3 to 6 lose three, leaving 7. A
    // region wholly to the right keeps x = 120 and gets width 0.
    const Case cases[] = {
        {-5, -3, 20, 10, 0, 0, 15, 7},
        {90, 45, 20, 10, 90, 45, 10, 5},
        {-10, 10, 200, 5, 0, 10, 100, 5},
        {120, 10, 5, 5, 120, 10, 0, 5},  // wholly outside: nothing to address
    };
    // One region serves all the cases, so a cut made for one placement must not carry over into
    // the next.
    for (const Case& c : cases) {
        region.SetPlacement(c.x, c.y, c.w, c.h);
        EXPECT_EQ(region.GetX(), c.cutX) << c.x;
        EXPECT_EQ(region.GetY(), c.cutY) << c.x;
        EXPECT_EQ(region.GetWidth(), c.cutW) << c.x;
        EXPECT_EQ(region.GetHeight(), c.cutH) << c.x;
        if (c.cutW > 0)
            EXPECT_EQ(region.PixelAddress(0, 0), bits + c.cutY * 100 + c.cutX);
        else
            EXPECT_EQ(region.PixelAddress(0, 0), nullptr);
    }
    // The placement as given is kept: moving back in restores the full size.
    region.SetPlacement(95, 0, 10, 4);
    EXPECT_EQ(region.GetWidth(), 5);
    region.SetX(20);
    EXPECT_EQ(region.GetWidth(), 10);
}

TEST(QevROI, NestedRegionAddressesItsAbsolutePosition)
{
    QevImageBW8 image;
    image.Resize(100, 50);
    QevROIBW8 outer, inner;
    ASSERT_TRUE(outer.AttachToParent(&image));
    outer.SetPlacement(10, 20, 30, 20);
    ASSERT_TRUE(inner.AttachToParent(&outer));
    inner.SetPlacement(5, 3, 40, 4);  // wider than outer: cut to its 30 columns
    // Positions add up along the chain: 10 + 5 = 15 and 20 + 3 = 23. Starting at outer's column 5,
    // inner has 30 - 5 = 25 columns left of the 40 it asked for.
    EXPECT_EQ(inner.AbsoluteX(), 15);
    EXPECT_EQ(inner.AbsoluteY(), 23);
    EXPECT_EQ(inner.GetWidth(), 25);
    EXPECT_EQ(inner.PixelAddress(0, 0), image.PixelAddress(15, 23));
}

TEST(QevROI, DrawsItsRectangleOfTheImageOntoTheCanvas)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    QevImageBW8 image;
    image.Resize(100, 50);
    // Each grey value is x + y, at most 99 + 49 = 148, so it fits a byte and shows which diagonal
    // a drawn pixel came from.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>(x + y);
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    region.SetPlacement(10, 20, 4, 3);
    Screen screen;

    EXPECT_EQ(region.Draw(nullptr, 0, 0, 1.0f, 1.0f), 0);
    EXPECT_NE(region.Draw(&screen.canvas, 0, 0, 2.0f, 2.0f), 0);
    // The target is 4 x 3 doubled to 8 x 6. The source row is 50 - (20 + 3) = 27.
    const std::vector<int> args{0, 0, 8, 6, 10, 27, 4, 3};  // source origin counted from the bottom row
    EXPECT_EQ(screen.LastCall().Args, args);
    // Canvas pixel (0, 0) shows image pixel (10, 20), grey 30, and (7, 5) shows (13, 22), grey 35.
    // Column 8 is the first one beyond the drawing.
    EXPECT_EQ(screen.canvas.Pixels(0, 0), RGB(30, 30, 30));
    EXPECT_EQ(screen.canvas.Pixels(7, 5), RGB(35, 35, 35));
    EXPECT_EQ(screen.canvas.Pixels(8, 0), clWhite);

    // Negative positions draw at the region's own place.
    region.Draw(&screen.canvas, -1, -1, 1.0f, 1.0f);
    EXPECT_EQ(screen.LastCall().Args[0], 10);
    EXPECT_EQ(screen.LastCall().Args[1], 20);
    EXPECT_EQ(screen.canvas.Pixels(13, 22), RGB(35, 35, 35));
}

TEST(QevImage, DrawsScaledWithZoomYZeroKeepingTheHeight)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    QevImageC24 image;
    image.Resize(3, 2);
    QevC24* px = reinterpret_cast<QevC24*>(image.PixelAddress(1, 0));
    *px = {10, 20, 30};  // blue, green, red
    Screen screen;
    EXPECT_NE(image.Draw(&screen.canvas, 5, 6, 2.0f, 0.0f), 0);
    // Zoom 2 makes 3 columns 6 wide, while a vertical zoom of 0 leaves the 2 rows at height 2.
    const std::vector<int> args{5, 6, 6, 2, 0, 0, 3, 2};
    EXPECT_EQ(screen.LastCall().Args, args);
    // Image column 1 covers canvas columns 5 + 2 = 7 and 8. Row 8 is the first below the drawing,
    // as 6 + 2 = 8.
    EXPECT_EQ(screen.canvas.Pixels(7, 6), RGB(30, 20, 10));
    EXPECT_EQ(screen.canvas.Pixels(8, 6), RGB(30, 20, 10));
    EXPECT_EQ(screen.canvas.Pixels(7, 8), clWhite);
}

TEST(QevROI, OutlineIsAOnePixelRectangleInTheColourAndRestoresThePen)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    QevImageBW8 image;
    image.Resize(100, 50);
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    region.SetPlacement(10, 20, 6, 4);
    Screen screen;
    // The pen starts with a colour and width unlike the outline's, so that a missing restore would
    // show at the end.
    screen.canvas.Pen()->SetColor(clBlue);
    screen.canvas.Pen()->SetWidth(3);
    region.DrawOutline(&screen.canvas, static_cast<COLORREF>(clRed));
    // The corners passed are the region's first and last pixels: 10 + 6 - 1 = 15 and 20 + 4 - 1 =
    // 23.
    const std::vector<int> args{10, 20, 15, 23};
    EXPECT_EQ(screen.LastCall().Name, "Rectangle");
    EXPECT_EQ(screen.LastCall().Args, args);
    // The log holds the pen as it was during the call, so it can be checked even though the canvas
    // pen has since been put back.
    EXPECT_EQ(screen.LastCall().PenColor, clRed);
    EXPECT_EQ(screen.LastCall().PenWidth, 1);
    EXPECT_EQ(screen.LastCall().BrushStyle, bsClear);
    EXPECT_EQ(screen.canvas.Pixels(10, 20), clRed);
    EXPECT_EQ(screen.canvas.Pixels(12, 21), clWhite);  // hollow
    EXPECT_EQ(screen.canvas.Pen()->Color(), clBlue);
    EXPECT_EQ(screen.canvas.Pen()->Width(), 3);
}
