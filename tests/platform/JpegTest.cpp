/*
 * Writes pictures as JPEG files and reads them back, checking size, colours, grey output, quality
 * and the refusal of bad input. Many tests paint the same four-colour bitmap with FillBlocks, hand
 * it to a TJPEGImage by Assign and save it in a temporary folder of their own. Pixels are then
 * checked by assigning a loaded image to a second bitmap. Where a load must fail, the image
 * usually holds a 64-pixel-wide picture already, so an unchanged width shows that the failure did
 * not disturb it.
 */
#include "platform/vcl/Classes.h"
#include "platform/vcl/Jpeg.h"

#include "support/HostilePicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

// 64 x 48 in four flat colour blocks.
void FillBlocks(TBitmap& b)
{
    b.SetSize(64, 48);
    const TColor colours[] = {clRed, clLime, clBlue, RGB(200, 180, 40)};
    for (int i = 0; i < 4; ++i) {
        b.Canvas()->Brush()->SetColor(colours[i]);
        // The remainder picks the column and the quotient the row: i = 3 gives Rect(32, 24, 64,
        // 48), the lower right block.
        b.Canvas()->FillRect(Rect((i % 2) * 32, (i / 2) * 24, (i % 2) * 32 + 32, (i / 2) * 24 + 24));
    }
}

// Compares channel by channel, because JPEG is lossy and exact colours do not survive it.
void ExpectNear(TColor actual, TColor expected, int tolerance)
{
    EXPECT_NEAR(GetRValue(actual), GetRValue(expected), tolerance);
    EXPECT_NEAR(GetGValue(actual), GetGValue(expected), tolerance);
    EXPECT_NEAR(GetBValue(actual), GetBValue(expected), tolerance);
}

}  // namespace

TEST(JpegImage, RoundTripKeepsSizeAndColoursWithinTolerance)
{
    TempFolder dir;
    TBitmap source;
    FillBlocks(source);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    // No quality was set, so this is the default.
    EXPECT_EQ(jpeg.CompressionQuality(), 90);
    jpeg.SaveToFile(dir / "frame.jpg");

    TJPEGImage loaded;
    loaded.LoadFromFile(dir / "frame.jpg");
    EXPECT_EQ(loaded.Width(), 64);
    EXPECT_EQ(loaded.Height(), 48);
    TBitmap back;
    back.Assign(&loaded);
    EXPECT_EQ(back.PixelFormat(), pf24bit);
    // The four points are the centres of the 32 x 24 blocks, well away from the edges, where
    // compression mixes neighbouring colours.
    ExpectNear(back.Canvas()->Pixels(16, 12), clRed, 10);
    ExpectNear(back.Canvas()->Pixels(48, 12), clLime, 10);
    ExpectNear(back.Canvas()->Pixels(16, 36), clBlue, 10);
    ExpectNear(back.Canvas()->Pixels(48, 36), RGB(200, 180, 40), 10);
}

TEST(JpegImage, GrayscaleWritesGreyAndGivesAnEightBitBitmap)
{
    TempFolder dir;
    TBitmap source;
    FillBlocks(source);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    // Set before saving, the flag decides what is written; further down, set on a loaded image, it
    // decides the format of the bitmap made from it.
    jpeg.SetGrayscale(true);
    jpeg.SaveToFile(dir / "grey.jpg");

    TJPEGImage loaded;
    loaded.LoadFromFile(dir / "grey.jpg");
    TBitmap colour;
    colour.Assign(&loaded);
    // This block was red in the source, so three equal channels show that the colour was dropped
    // in the file itself.
    const TColor c = colour.Canvas()->Pixels(16, 12);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetGValue(c), GetBValue(c));

    loaded.SetGrayscale(true);
    TBitmap grey;
    grey.Assign(&loaded);
    EXPECT_EQ(grey.PixelFormat(), pf8bit);
}

TEST(JpegImage, LowerQualityGivesASmallerFile)
{
    TempFolder dir;
    TBitmap noise;
    noise.SetSize(64, 64);
    // A fixed seed repeats the same noise on each run. Noise compresses badly, which makes the
    // effect of the quality on the size large.
    std::srand(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) noise.Canvas()->SetPixels(x, y, std::rand() & 0xFFFFFF);
    TJPEGImage jpeg;
    jpeg.Assign(&noise);
    jpeg.SetCompressionQuality(95);
    jpeg.SaveToFile(dir / "fine.jpg");
    jpeg.SetCompressionQuality(10);
    jpeg.SaveToFile(dir / "coarse.jpg");
    EXPECT_LT(std::filesystem::file_size(dir / "coarse.jpg"), std::filesystem::file_size(dir / "fine.jpg") / 2);
}

TEST(JpegImage, DamagedFilesAreRefusedAndThePictureKept)
{
    TempFolder dir;
    TBitmap source;
    FillBlocks(source);
    TJPEGImage good;
    good.Assign(&source);
    good.SaveToFile(dir / "good.jpg");
    const std::string bytes = TempFolder::Read(dir / "good.jpg");

    const std::pair<const char*, std::string> damaged[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"header only", bytes.substr(0, 120)},
        {"empty", std::string()},
        {"not a JPEG", std::string(500, 'x')},
        {"bitmap", std::string("BM") + std::string(200, '\0')},
    };
    TJPEGImage jpeg;
    // Gives the image a picture to lose before the damaged files are tried on it.
    jpeg.LoadFromFile(dir / "good.jpg");
    for (const auto& [what, content] : damaged) {
        TempFolder::Write(dir / "bad.jpg", content);
        EXPECT_THROW(jpeg.LoadFromFile(dir / "bad.jpg"), EInvalidGraphic) << what;
        EXPECT_EQ(jpeg.Width(), 64) << what;
    }
    // A file that is not there is an open error, not an invalid picture.
    EXPECT_THROW(jpeg.LoadFromFile(dir / "missing.jpg"), EFOpenError);
}

TEST(JpegImage, APictureBeyondTheMemoryBoundIsRefusedFromItsHeader)
{
    TempFolder dir;
    TBitmap source;
    FillBlocks(source);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    // Stored at 4 bytes a pixel, 8192 x 8192 is the most a picture may take.
    const std::pair<uint16_t, uint16_t> declared[] = {{32768, 16384}, {16384, 16384}, {8193, 8192}, {8192, 8193}};
    // The limit is 8192 * 8192 * 4 = 268435456 bytes, 256 MB. One more column or row already
    // exceeds it, and 32768 x 16384 would need 2^31 bytes, more than a signed 32-bit size can
    // hold.
    for (const auto& [width, height] : declared) {
        TempFolder::Write(dir / "bomb.jpg", JpegDeclaring(dir, width, height));
        try {
            jpeg.LoadFromFile(dir / "bomb.jpg");
            ADD_FAILURE() << width << " x " << height << " was accepted";
        } catch (const EInvalidGraphic& e) {
            // Pos counts from 1 and returns 0 when the text is absent, so this requires the size
            // message and not just any refusal.
            EXPECT_NE(e.Message.Pos("larger than 256 MB"), 0) << e.Message;
        }
        EXPECT_EQ(jpeg.Width(), 64);
    }
    // At the bound the picture is taken for what it is: here its data end
    // long before its rows do.
    TempFolder::Write(dir / "short.jpg", JpegDeclaring(dir, 8192, 8192));
    try {
        jpeg.LoadFromFile(dir / "short.jpg");
        ADD_FAILURE() << "a truncated picture was accepted";
    } catch (const EInvalidGraphic& e) {
        // Here the size message must be absent: the picture is refused for its missing data, not
        // for its dimensions.
        EXPECT_EQ(e.Message.Pos("larger than"), 0) << e.Message;
    }
    EXPECT_EQ(jpeg.Width(), 64);

    TPicture picture;
    // The file still holds the last size of the loop, 8192 x 8193. A picture that had no graphic
    // must not be left with a half-loaded one.
    EXPECT_THROW(picture.LoadFromFile(dir / "bomb.jpg"), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST(Picture, OnlyRegularFilesAreRead)
{
    TempFolder dir;
    TJPEGImage jpeg;
    TBitmap bitmap;
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    for (const char* name : {"pipe.jpg", "pipe.bmp"}) ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
    // /dev/zero never ends, so reading to the end of the file would not return. The link also
    // shows that the target counts, not the link.
    for (const char* device : {"zero.jpg", "zero.bmp"}) std::filesystem::create_symlink("/dev/zero", dir / device);
    for (const char* name : {"pipe.jpg", "zero.jpg"}) EXPECT_THROW(jpeg.LoadFromFile(dir / name), EFOpenError) << name;
    for (const char* name : {"pipe.bmp", "zero.bmp"}) EXPECT_THROW(bitmap.LoadFromFile(dir / name), EFOpenError) << name;
    EXPECT_THROW(jpeg.LoadFromFile(dir.Path()), EFOpenError);
}

TEST(JpegImage, FailedSavesLeaveTheOldFile)
{
    TempFolder dir;
    TempFolder::Write(dir / "old.jpg", "old");
    // With no picture to write, the save must fail before it touches the existing file.
    TJPEGImage empty;
    EXPECT_THROW(empty.SaveToFile(dir / "old.jpg"), EInvalidGraphic);
    EXPECT_EQ(TempFolder::Read(dir / "old.jpg"), "old");

    TBitmap source;
    FillBlocks(source);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    EXPECT_THROW(jpeg.SaveToFile(dir / "missing/x.jpg"), EFCreateError);
    // A good save does replace the file, so the unchanged content above was due to the failure.
    jpeg.SaveToFile(dir / "old.jpg");
    EXPECT_NE(TempFolder::Read(dir / "old.jpg"), "old");
}

TEST(JpegImage, DrawsOnACanvasScaled)
{
    TBitmap source;
    FillBlocks(source);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    TBitmap target;
    target.SetSize(32, 24);
    target.Canvas()->StretchDraw(Rect(0, 0, 32, 24), &jpeg);
    // Halving 64 x 48 moves the block centres to (8, 6) and (24, 18). The tolerance is 1 rather
    // than 10 because this picture was never saved and reloaded.
    ExpectNear(target.Canvas()->Pixels(8, 6), clRed, 1);
    ExpectNear(target.Canvas()->Pixels(24, 18), RGB(200, 180, 40), 1);
}
