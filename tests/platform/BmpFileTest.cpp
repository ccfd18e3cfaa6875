/*
 * Checks reading and writing of BMP files on two levels: the codec working on bytes in memory, and
 * bitmaps and pictures working on files in a temporary folder. GreyFile encodes a small valid
 * picture that the codec tests compare byte by byte, damage one field at a time or cut short.
 * Put16 and Put32 write the header fields for files built or altered by hand. Refused input must
 * leave the target image as it was, and refused saves must leave the folder as it was.
 */
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/mman.h>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Writes the low byte first, as BMP headers need: 1078 becomes 36 04 00 00 in hex. The vector must
// already reach to at + 3, since nothing is appended.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A valid 8-bit 5 x 3 file: pixel (x, y) holds index 10 y + x.
std::vector<uint8_t> GreyFile()
{
    BmpImage img;
    img.Allocate(5, 3, 8);
    for (int i = 0; i < 256; ++i)
        img.Palette.push_back(BmpColor{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
    // Row 0 is the top row in memory, whatever order the file uses. The values differ for every
    // pixel, so swapped rows or columns show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.Row(y)[x] = static_cast<uint8_t>(10 * y + x);
    return EncodeBmp(img);
}

}  // namespace

TEST(BmpCodec, EightBitFileHasTheFullColourTableAndRowsBottomFirst)
{
    const std::vector<uint8_t> file = GreyFile();
    // The headers take 14 + 40 bytes and the colour table 256 * 4, which puts the pixels at 1078.
    // Three rows of 8 bytes follow.
    ASSERT_EQ(file.size(), 1078u + 3 * 8);  // rows of 5 padded to 8
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[10], 0x36);  // pixels at 1078 = 0x436
    EXPECT_EQ(file[11], 0x04);
    // The bottom row is y = 2, so its first pixel holds 10 * 2 + 0 = 20.
    EXPECT_EQ(file[1078], 20);  // the bottom row comes first
    EXPECT_EQ(file[1078 + 8], 10);
    EXPECT_EQ(file[1078 + 5], 0);  // padding

    BmpImage back;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), back));
    EXPECT_EQ(back.Width, 5);
    EXPECT_EQ(back.Height, 3);
    EXPECT_EQ(back.BitCount, 8);
    EXPECT_EQ(back.Palette.size(), 256u);
    EXPECT_EQ(back.Palette[77], (BmpColor{77, 77, 77, 0}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Row(y)[x], 10 * y + x);
}

TEST(BmpCodec, ReadsTopDownFilesAndShortColourTables)
{
    // 24-bit 2 x 2 stored top row first (negative height).
    std::vector<uint8_t> file(54 + 2 * 8, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, 54);
    Put32(file, 14, 40);
    Put32(file, 18, 2);
    // The cast stores -2 as 0xFFFFFFFE; the decoder has to read the field as signed.
    Put32(file, 22, static_cast<uint32_t>(-2));
    Put16(file, 26, 1);
    Put16(file, 28, 24);
    const uint8_t top[] = {1, 2, 3, 4, 5, 6}, bottom[] = {7, 8, 9, 10, 11, 12};
    std::memcpy(&file[54], top, 6);
    // The second row starts at 54 + 8 = 62, because 6 bytes of pixels are padded to 8.
    std::memcpy(&file[62], bottom, 6);
    BmpImage img;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), img));
    EXPECT_EQ(img.Height, 2);
    EXPECT_EQ(img.Row(0)[0], 1);
    EXPECT_EQ(img.Row(1)[5], 12);

    // 8-bit with a two-entry colour table right before the pixels.
    std::vector<uint8_t> small(54 + 8 + 2 * 4, 0);
    small[0] = 'B';
    small[1] = 'M';
    // The pixels start at 54 + 2 * 4 = 62, right after the two entries.
    Put32(small, 10, 62);
    Put32(small, 14, 40);
    Put32(small, 18, 2);
    Put32(small, 22, 2);
    Put16(small, 26, 1);
    Put16(small, 28, 8);
    Put32(small, 46, 2);
    // Entry 1 starts at 58 and is stored blue, green, red, reserved, so its red byte is at 60.
    small[54 + 4 + 2] = 255;  // entry 1 is red
    small[62] = 1;            // bottom left
    // The image still holds the 24-bit picture here, so decoding must replace its palette and
    // pixels.
    ASSERT_TRUE(DecodeBmp(small.data(), small.size(), img));
    ASSERT_EQ(img.Palette.size(), 2u);
    EXPECT_EQ(img.Palette[1].Red, 255);
    EXPECT_EQ(img.Row(1)[0], 1);
}

TEST(BmpCodec, RefusesDamagedAndHostileHeadersWithoutTouchingTheImage)
{
    struct Patch { const char* what; size_t at; int bytes; uint32_t value; };
    // Each patch spoils one field of a valid file. Height 4 needs 32 bytes of pixels and width 9
    // needs three rows of 12, but the file has 24. The most negative height has no positive
    // counterpart in 32 bits, and the last offset would wrap round if a size were added to it in
    // 32 bits.
    const Patch patches[] = {
        {"signature", 0, 2, 0x5858},
        {"core header size", 14, 4, 12},
        {"huge header size", 14, 4, 100000},
        {"planes", 26, 2, 2},
        {"16-bit pixels", 28, 2, 16},
        {"4-bit pixels", 28, 2, 4},
        {"run-length compression", 30, 4, 1},
        {"zero width", 18, 4, 0},
        {"negative width", 18, 4, static_cast<uint32_t>(-5)},
        {"width too large", 18, 4, 40000},
        {"zero height", 22, 4, 0},
        {"most negative height", 22, 4, 0x80000000u},
        {"height too large", 22, 4, 40000},
        {"height beyond the data", 22, 4, 4},
        {"width beyond the data", 18, 4, 9},
        {"huge picture in a small file", 18, 4, 30000},
        {"palette larger than 256", 46, 4, 257},
        {"pixels inside the headers", 10, 4, 20},
        {"pixels inside the colour table", 10, 4, 1000},
        {"pixels past the end", 10, 4, 0xFFFFFFF0u},
    };
    for (const Patch& p : patches) {
        std::vector<uint8_t> file = GreyFile();
        if (p.bytes == 2) Put16(file, p.at, static_cast<uint16_t>(p.value));
        else Put32(file, p.at, p.value);
        BmpImage img;
        // The width is a marker: a decoder that filled in the image before finishing its checks
        // would overwrite the 7.
        img.Width = 7;
        std::string error;
        EXPECT_FALSE(DecodeBmp(file.data(), file.size(), img, &error)) << p.what;
        EXPECT_FALSE(error.empty()) << p.what;
        EXPECT_EQ(img.Width, 7) << p.what;
        EXPECT_TRUE(img.Pixels.empty()) << p.what;
    }
    const std::vector<uint8_t> whole = GreyFile();
    // The cuts fall at nothing, in the file header, in the info header, twice in the colour table,
    // and one byte before the end of the pixels.
    for (size_t cut : {size_t(0), size_t(13), size_t(30), size_t(60), size_t(1000), whole.size() - 1}) {
        BmpImage img;
        EXPECT_FALSE(DecodeBmp(whole.data(), cut, img)) << cut;
    }
    BmpImage img;
    EXPECT_FALSE(DecodeBmp(nullptr, 100, img));
}

TEST(BmpCodec, RefusesAPictureBeyondTheMemoryBoundEvenWhenTheFileHoldsEveryPixel)
{
    // 8-bit files hold a pixel in a byte; stored, a pixel takes four, and
    // 8192 x 8192 is the most a picture may take. The file's pixels stand in
    // memory that is never touched, so they cost nothing.
    const std::vector<uint8_t> grey = GreyFile();
    const size_t offBits = 14 + 40 + 256 * 4;
    // The first size is one column beyond the bound. The second takes 2^29 pixels, or 2^31 bytes
    // at four each, which no longer fits a signed 32-bit size.
    const std::pair<uint32_t, uint32_t> declared[] = {{8193, 8192}, {32768, 16384}};
    for (const auto& [width, height] : declared) {
        const size_t size = offBits + BmpImage::RowBytesFor(static_cast<int>(width), 8) * height;
        // The mapping is private, anonymous and unreserved, so the system supplies pages only for
        // the bytes that are touched.
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        auto* file = static_cast<uint8_t*>(memory);
        std::vector<uint8_t> header(grey.begin(), grey.begin() + offBits);
        Put32(header, 18, width);
        Put32(header, 22, height);
        // Only the headers and colour table are written. The size given to the decoder covers
        // every pixel, so it cannot refuse the file for being short.
        std::memcpy(file, header.data(), offBits);
        BmpImage img;
        img.Width = 7;
        std::string error;
        EXPECT_FALSE(DecodeBmp(file, size, img, &error)) << width << " x " << height;
        EXPECT_EQ(error, "picture too large");
        EXPECT_EQ(img.Width, 7);
        ::munmap(memory, size);
    }
}

TEST(BitmapFile, EightBitRoundTripKeepsIndicesAndPalette)
{
    TempFolder dir;
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(5, 3);
    std::vector<TColor> palette;
    // Red and green run in opposite directions, so swapped channels or reversed entries would
    // show.
    for (int i = 0; i < 256; ++i) palette.push_back(RGB(i, 255 - i, i / 2));
    b.SetPalette(palette);
    // The largest index is 40 * 2 + 7 * 4 = 108, which fits a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) b.ScanLine(y)[x] = static_cast<uint8_t>(40 * y + 7 * x);
    b.SaveToFile(dir / "grey.bmp");
    EXPECT_EQ(std::filesystem::file_size(dir / "grey.bmp"), 1102u);

    TBitmap back;
    back.LoadFromFile(dir / "grey.bmp");
    EXPECT_EQ(back.PixelFormat(), pf8bit);
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    EXPECT_EQ(back.Palette(), palette);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.ScanLine(y)[x], 40 * y + 7 * x) << x << "," << y;
}

TEST(BitmapFile, ColourRoundTripsKeepEveryPixel)
{
    struct Case { TPixelFormat format; int width; int fileBits; };
    // The odd widths need row padding at 24 bits. The device format is expected to be written with
    // 24 bits as well.
    const Case cases[] = {{pf24bit, 7, 24}, {pfDevice, 3, 24}, {pf32bit, 6, 32}};
    for (const Case& c : cases) {
        TempFolder dir;
        TBitmap b;
        b.SetPixelFormat(c.format);
        b.SetSize(c.width, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < c.width; ++x) b.Canvas()->SetPixels(x, y, RGB(30 * x, 60 * y, 255 - 10 * x));
        b.SaveToFile(dir / "colour.bmp");
        const std::string bytes = TempFolder::Read(dir / "colour.bmp");
        ASSERT_GT(bytes.size(), 30u);
        EXPECT_EQ(static_cast<uint8_t>(bytes[28]), c.fileBits) << c.width;
        // Width 7 at 24 bits gives 21 bytes, padded to 24, so four rows make 54 + 96 = 150.
        EXPECT_EQ(bytes.size(), 54 + 4 * BmpImage::RowBytesFor(c.width, c.fileBits)) << c.width;

        TBitmap back;
        back.LoadFromFile(dir / "colour.bmp");
        ASSERT_EQ(back.Width(), c.width);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(back.Canvas()->Pixels(x, y), RGB(30 * x, 60 * y, 255 - 10 * x)) << x << "," << y;
    }
}

TEST(BitmapFile, RefusedLoadsThrowAndKeepThePicture)
{
    TempFolder dir;
    TBitmap b;
    b.SetSize(2, 2);
    b.Canvas()->SetPixels(0, 0, clRed);
    std::vector<uint8_t> broken = GreyFile();
    // Three bytes are missing from the last row, so the header is valid and the pixels are not
    // complete.
    broken.resize(broken.size() - 3);
    TempFolder::Write(dir / "short.bmp", std::string(broken.begin(), broken.end()));
    EXPECT_THROW(b.LoadFromFile(dir / "short.bmp"), EInvalidGraphic);
    EXPECT_THROW(b.LoadFromFile(dir / "missing.bmp"), EFOpenError);
    EXPECT_THROW(b.LoadFromFile(dir.Path()), EFOpenError);  // a folder
    // The picture must survive all three failures, which means that it may be replaced only after
    // a load has succeeded.
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
}

TEST(BitmapFile, FailedSavesLeaveNoFileAndKeepTheOldOne)
{
    TempFolder dir;
    TBitmap b;
    b.SetSize(3, 3);
    // Saving does not create missing folders.
    EXPECT_THROW(b.SaveToFile(dir / "no-such-folder/x.bmp"), EFCreateError);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));

    TempFolder::Write(dir / "old.bmp", "old content");
    TBitmap empty;
    // An empty bitmap cannot be saved, and the refusal must come before the old file is changed.
    EXPECT_THROW(empty.SaveToFile(dir / "old.bmp"), EInvalidGraphic);
    EXPECT_EQ(TempFolder::Read(dir / "old.bmp"), "old content");

    // A successful save replaces the old file, and the count below shows that nothing else stays
    // in the folder.
    b.SaveToFile(dir / "old.bmp");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary left behind
    EXPECT_EQ(TempFolder::Read(dir / "old.bmp").substr(0, 2), "BM");
}

TEST(Picture, ChoosesTheFormatByExtension)
{
    TempFolder dir;
    TPicture pic;
    TBitmap* bmp = pic.Bitmap();
    bmp->SetSize(8, 6);
    bmp->Canvas()->Brush()->SetColor(clBlue);
    bmp->Canvas()->FillRect(Rect(0, 0, 8, 6));

    // The capital extension must choose the bitmap format too.
    pic.SaveToFile(dir / "a.BMP");
    pic.SaveToFile(dir / "a.jpg");
    EXPECT_EQ(TempFolder::Read(dir / "a.BMP").substr(0, 2), "BM");
    // FF D8 FF is how a JPEG stream begins, so the content and not just the name has changed.
    EXPECT_EQ(Bytes(TempFolder::Read(dir / "a.jpg").substr(0, 3)), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF}));

    TPicture jpg;
    jpg.LoadFromFile(dir / "a.jpg");
    EXPECT_NE(dynamic_cast<TJPEGImage*>(jpg.Graphic()), nullptr);
    EXPECT_EQ(jpg.Width(), 8);
    jpg.SaveToFile(dir / "b.bmp");  // a JPEG picture written as a bitmap
    TPicture back;
    back.LoadFromFile(dir / "b.bmp");
    ASSERT_NE(dynamic_cast<TBitmap*>(back.Graphic()), nullptr);
    const TColor c = back.Bitmap()->Canvas()->Pixels(4, 3);
    // The colour passed through lossy JPEG coding, so it is compared with a tolerance of 8.
    EXPECT_NEAR(GetBValue(c), 255, 8);
    EXPECT_NEAR(GetRValue(c), 0, 8);

    // The file does not exist either, yet the error is about the format: the extension is judged
    // before the file is opened.
    EXPECT_THROW(pic.LoadFromFile(dir / "a.png"), EInvalidGraphic);
    EXPECT_THROW(TPicture().SaveToFile(dir / "c.bmp"), EInvalidGraphic);

    // Asking a JPEG picture for its bitmap replaces it with an empty bitmap.
    EXPECT_EQ(jpg.Bitmap()->Width(), 0);
}
