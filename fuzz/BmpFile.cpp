// BMP files (the class library's bitmaps and the image library): a refused
// file leaves the picture as it was; an accepted one is written and read back
// to the same pixels and the same file bytes.
#include "FuzzSupport.h"

#include "platform/vcl/BmpCodec.h"

namespace {

bool Same(const BmpImage& a, const BmpImage& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.BitCount == b.BitCount && a.Palette == b.Palette &&
           a.Pixels == b.Pixels;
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
        return 0;
    }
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
