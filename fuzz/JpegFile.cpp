// JPEG pictures: a refused file throws the graphic error and leaves the
// picture as it was; an accepted one is saved and loaded back with the same
// size, and gives a bitmap of that size.
#include "FuzzSupport.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBitmap start;
    start.SetPixelFormat(pf24bit);
    start.SetSize(5, 3);
    TJPEGImage picture;
    picture.Assign(&start);
    FUZZ_CHECK(picture.Width() == 5 && picture.Height() == 3);

    const std::string path = FuzzScratchFile("picture.jpg", FuzzBytes(data, size));
    try {
        picture.LoadFromFile(path.c_str());
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(picture.Width() == 5 && picture.Height() == 3);
        return 0;
    }
    FUZZ_CHECK(picture.Width() > 0 && picture.Height() > 0);

    const std::string saved = FuzzScratchFile("saved.jpg", "");
    picture.SaveToFile(saved.c_str());
    TJPEGImage again;
    again.LoadFromFile(saved.c_str());
    FUZZ_CHECK(again.Width() == picture.Width() && again.Height() == picture.Height());

    TBitmap bitmap;
    bitmap.Assign(&again);
    FUZZ_CHECK(bitmap.Width() == picture.Width() && bitmap.Height() == picture.Height());
    return 0;
}
