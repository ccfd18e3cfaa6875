// BMP files, through the codec the image library reads with and through the
// class library's bitmap: a refused file leaves the picture as it was; an
// accepted one is written and read back to the same pixels (and, through the
// codec, the same file bytes).
#include "FuzzSupport.h"

#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Graphics.h"

#include <cstring>

namespace {

bool Same(const BmpImage& a, const BmpImage& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.BitCount == b.BitCount && a.Palette == b.Palette &&
           a.Pixels == b.Pixels;
}

bool SameRows(TBitmap& a, TBitmap& b, size_t rowBytes)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

// The class library's bitmap loads what the codec accepts, keeps its picture
// when the file is refused, and saves what it loaded so that it loads again
// to the same rows.
void CheckBitmap(const uint8_t* data, size_t size, const BmpImage* decoded)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(4, 3);
    const std::string path = FuzzScratchFile("bitmap.bmp", FuzzBytes(data, size));
    try {
        bitmap.LoadFromFile(path.c_str());
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(!decoded);
        FUZZ_CHECK(bitmap.Width() == 4 && bitmap.Height() == 3 && bitmap.PixelFormat() == pf24bit);
        return;
    }
    FUZZ_CHECK(decoded);
    FUZZ_CHECK(bitmap.Width() == decoded->Width && bitmap.Height() == decoded->Height);
    const size_t rowBytes = static_cast<size_t>(decoded->Width) * (decoded->BitCount / 8);
    for (int y = 0; y < decoded->Height && decoded->BitCount != 32; ++y)
        FUZZ_CHECK(std::memcmp(bitmap.ScanLine(y), decoded->Row(y), rowBytes) == 0);
    const std::string saved = FuzzScratchFile("saved.bmp", "");
    bitmap.SaveToFile(saved.c_str());
    TBitmap again;
    again.LoadFromFile(saved.c_str());
    FUZZ_CHECK(SameRows(bitmap, again, rowBytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BmpImage image;
    image.Allocate(3, 2, 8);
    image.Palette = {BmpColor{1, 2, 3, 0}, BmpColor{4, 5, 6, 0}};
    image.Pixels[1] = 1;
    const BmpImage before = image;

    std::string error;
    if (!DecodeBmp(data, size, image, &error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(Same(image, before));
        CheckBitmap(data, size, nullptr);
        return 0;
    }
    CheckBitmap(data, size, &image);
    FUZZ_CHECK(image.Width > 0 && image.Height > 0);
    FUZZ_CHECK(image.Pixels.size() == image.RowBytes() * static_cast<size_t>(image.Height));

    const std::vector<uint8_t> file = EncodeBmp(image);
    FUZZ_CHECK(!file.empty());
    BmpImage again;
    FUZZ_CHECK(DecodeBmp(file.data(), file.size(), again));
    // The written colour table always has 256 entries: the picture's colours
    // (the unused fourth byte written as 0), then black.
    FUZZ_CHECK(again.Width == image.Width && again.Height == image.Height && again.BitCount == image.BitCount);
    FUZZ_CHECK(again.Pixels == image.Pixels);
    for (size_t i = 0; i < again.Palette.size(); ++i) {
        BmpColor expected = i < image.Palette.size() ? image.Palette[i] : BmpColor{};
        expected.Reserved = 0;
        FUZZ_CHECK(again.Palette[i] == expected);
    }
    FUZZ_CHECK(EncodeBmp(again) == file);
    return 0;
}
