/*
 * Checks that grey 8-bit and colour 24-bit images survive saving to and loading from BMP files,
 * and that bad files and failed saves change nothing. Images are filled with a computed pattern,
 * saved, loaded into a second image and compared pixel by pixel. Other tests read the saved file
 * as raw bytes, check or alter single header fields, and write it back for loading. In memory the
 * top row comes first, in the file the bottom row, so a round trip has to turn the rows over
 * twice. Each test works in a temporary folder of its own.
 */
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"

#include <QTemporaryDir>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, which the size checks then catch.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Truncating matters because the same path is written again and again: a shorter file must not
    // keep the tail of a longer one. The stream closes on return, so the bytes are on file before
    // the load.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    // Lowest byte first, as BMP stores its numbers: 4E 04 00 00 is 78 + 4 * 256 = 1102. The top
    // byte is cast before shifting because 0x80 and above would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The factors make neighbours in a row, a column and the channels differ, so shifted or swapped
// pixels show up. Sums wrap at 256. With seed 3, pixel (1, 2) gets 3 + 7 + 62 = 72 in its first
// channel.
template <typename Image>
void Paint(Image& image, int seed)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int k = 0; k < image.PixelStep(); ++k)
                image.PixelAddress(x, y)[k] = static_cast<unsigned char>(seed + 7 * x + 31 * y + 101 * k);
}

template <typename Image>
bool SamePixels(Image& a, Image& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    // Compares row by row through PixelAddress and only over the pixel bytes, so any padding
    // between rows is left out.
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.GetWidth() * a.PixelStep())))
            return false;
    return true;
}

class BitmapFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
};

}  // namespace

TEST_F(BitmapFile, GreyImageRoundTripsAtWidthsOffTheFourByteGrid)
{
    // File rows are padded to a multiple of four bytes: width 5 takes 8 and width 13 takes 16,
    // while 8 and 640 need no padding.
    for (int width : {1, 2, 3, 5, 8, 13, 640}) {
        QevImageBW8 saved;
        saved.Resize(width, 7);
        Paint(saved, width);
        const std::string path = Path("grey.bmp");
        ASSERT_TRUE(saved.SaveBitmap(path)) << width;
        QevImageBW8 loaded;
        ASSERT_TRUE(loaded.LoadBitmap(path)) << width;
        EXPECT_TRUE(SamePixels(saved, loaded)) << width;
        // The file has a positive height, but the loaded image must go back to the negative one
        // that means top row first.
        EXPECT_EQ(loaded.GetBitmapInfo()->bmiHeader.biHeight, -7);
        EXPECT_EQ(loaded.GetBitmapInfo()->bmiColors[128].rgbGreen, 128);
    }
}

TEST_F(BitmapFile, ColourImageRoundTripsAtWidthsOffTheFourByteGrid)
{
    // At three bytes a pixel, widths 1, 2, 3 and 5 give rows of 3, 6, 9 and 15 bytes, padded to 4,
    // 8, 12 and 16. Width 640 gives 1920 and needs none.
    for (int width : {1, 2, 3, 5, 7, 640}) {
        QevImageC24 saved;
        saved.Resize(width, 4);
        Paint(saved, width);
        const std::string path = Path("colour.bmp");
        ASSERT_TRUE(saved.SaveBitmap(path)) << width;
        QevImageC24 loaded;
        // Gives the image a size of its own first, so the load has to replace it.
        loaded.Resize(2, 2);
        ASSERT_TRUE(loaded.LoadBitmap(path)) << width;
        EXPECT_TRUE(SamePixels(saved, loaded)) << width;
    }
}

TEST_F(BitmapFile, GreyFileHasTheTableAndBottomRowFirst)
{
    QevImageBW8 image;
    image.Resize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>(10 * y + x);
    const std::string path = Path("five.bmp");
    ASSERT_TRUE(image.SaveBitmap(path));
    const std::vector<uint8_t> file = ReadAll(path);
    // 14 bytes of file header, 40 of info header and 256 * 4 of grey table make 1078; three rows
    // of 5 bytes, padded to 8, add 24.
    ASSERT_EQ(file.size(), 1102u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file, 2), 1102u);   // file size
    EXPECT_EQ(Get32(file, 10), 1078u);  // pixel offset
    EXPECT_EQ(static_cast<int32_t>(Get32(file, 22)), 3);  // positive height: bottom row first
    EXPECT_EQ(file[54 + 4 * 99], 99);   // grey table entry 99
    EXPECT_EQ(file[1078], 20);          // first stored row is image row 2
    EXPECT_EQ(file[1078 + 4], 24);
    EXPECT_EQ(file[1078 + 5], 0);       // padding
    EXPECT_EQ(file[1078 + 16], 0);      // last stored row is image row 0
    EXPECT_EQ(file[1078 + 20], 4);
    EXPECT_EQ(file[1078 + 21], 0);
    // The image keeps its own header: top row first.
    EXPECT_EQ(image.GetBitmapInfo()->bmiHeader.biHeight, -3);

    QevImageC24 colour;
    colour.Resize(5, 3);
    ASSERT_TRUE(colour.SaveBitmap(path));
    const std::vector<uint8_t> colourFile = ReadAll(path);
    // A colour file has no table, so the pixels start at 14 + 40 = 54. Each row of 15 bytes is
    // padded to 16.
    EXPECT_EQ(colourFile.size(), 54u + 3 * 16);
    EXPECT_EQ(Get32(colourFile, 10), 54u);
}

TEST_F(BitmapFile, LoadingTakesTheFilesColourTable)
{
    QevImageBW8 image;
    image.Resize(4, 1);
    const std::string path = Path("table.bmp");
    ASSERT_TRUE(image.SaveBitmap(path));
    std::vector<uint8_t> file = ReadAll(path);
    // A table entry is stored as blue, green, red and a spare byte, so red is the third. Only this
    // byte changes, and green must still read 3 after loading.
    file[54 + 4 * 3 + 2] = 0xEE;  // red of entry 3
    WriteAll(path, file);
    QevImageBW8 loaded;
    ASSERT_TRUE(loaded.LoadBitmap(path));
    EXPECT_EQ(loaded.GetBitmapInfo()->bmiColors[3].rgbRed, 0xEE);
    EXPECT_EQ(loaded.GetBitmapInfo()->bmiColors[3].rgbGreen, 3);
}

// Each case spoils one thing in a good file. The load must return false and leave both the size
// and the pixels of the image as they were.
TEST_F(BitmapFile, DamagedOrForeignFilesAreRefusedAndTheImageStays)
{
    QevImageBW8 grey;
    grey.Resize(6, 4);
    Paint(grey, 3);
    const std::string greyPath = Path("good-grey.bmp");
    ASSERT_TRUE(grey.SaveBitmap(greyPath));
    const std::vector<uint8_t> greyFile = ReadAll(greyPath);
    QevImageC24 colour;
    colour.Resize(6, 4);
    Paint(colour, 9);
    const std::string colourPath = Path("good-colour.bmp");
    ASSERT_TRUE(colour.SaveBitmap(colourPath));
    const std::vector<uint8_t> colourFile = ReadAll(colourPath);

    struct Case {
        const char* what;
        bool colourFile;
        void (*damage)(std::vector<uint8_t>&);
    };
    // The offsets are BMP header fields: 10 pixel offset, 14 header size, 18 width, 22 height, 28
    // bit count, 30 compression, 46 colours used. The good grey file has 1078 + 4 * 8 = 1110
    // bytes, so a height of 5 would need 1118. The huge width and the most negative height are
    // there because padding the one or negating the other overflows 32 bits.
    const Case cases[] = {
        {"not BM", false, [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"24-bit file for grey", true, [](std::vector<uint8_t>&) {}},
        {"bit count 24 in a grey file", false, [](std::vector<uint8_t>& b) { Put16(b, 28, 24); }},
        {"bit count 4", false, [](std::vector<uint8_t>& b) { Put16(b, 28, 4); }},
        {"run-length compressed", false, [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
        {"width 0", false, [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
        {"negative width", false, [](std::vector<uint8_t>& b) { Put32(b, 18, static_cast<uint32_t>(-6)); }},
        {"huge width", false, [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"height 0", false, [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
        {"most negative height", false, [](std::vector<uint8_t>& b) { Put32(b, 22, 0x80000000u); }},
        {"height larger than the rows", false, [](std::vector<uint8_t>& b) { Put32(b, 22, 5); }},
        {"pixel offset past the end", false, [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFF00u); }},
        {"pixel offset inside the header", false, [](std::vector<uint8_t>& b) { Put32(b, 10, 20); }},
        {"16-entry colour table", false, [](std::vector<uint8_t>& b) { Put32(b, 46, 16); }},
        {"header size 12", false, [](std::vector<uint8_t>& b) { Put32(b, 14, 12); }},
        {"one byte short", false, [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"headers only", false, [](std::vector<uint8_t>& b) { b.resize(1078); }},
        {"half a header", false, [](std::vector<uint8_t>& b) { b.resize(30); }},
        {"empty", false, [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    // The images now differ from the files, so a load that slipped through
    // would show.
    Paint(grey, 50);
    Paint(colour, 60);
    QevImageBW8 before;
    before.Resize(6, 4);
    Paint(before, 50);
    const std::string path = Path("damaged.bmp");
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> bytes = c.colourFile ? colourFile : greyFile;
        c.damage(bytes);
        WriteAll(path, bytes);
        EXPECT_FALSE(grey.LoadBitmap(path)) << c.what;
        EXPECT_TRUE(SamePixels(grey, before)) << c.what;
    }

    // A colour image refuses grey files and damaged colour files alike.
    QevImageC24 colourBefore;
    colourBefore.Resize(6, 4);
    Paint(colourBefore, 60);
    WriteAll(path, greyFile);
    EXPECT_FALSE(colour.LoadBitmap(path));
    std::vector<uint8_t> shortColour = colourFile;
    // The last stored row ends in two padding bytes, so cutting three also takes a byte of the
    // last pixel.
    shortColour.resize(shortColour.size() - 3);
    WriteAll(path, shortColour);
    EXPECT_FALSE(colour.LoadBitmap(path));
    EXPECT_TRUE(SamePixels(colour, colourBefore));
    EXPECT_FALSE(colour.LoadBitmap(Path("missing.bmp")));
}

TEST_F(BitmapFile, FailedSaveReportsFalseAndLeavesNoFile)
{
    QevImageBW8 image;
    image.Resize(4, 4);
    const std::string inMissingFolder = Path("no-such-folder/out.bmp");
    // Saving does not create missing folders.
    EXPECT_FALSE(image.SaveBitmap(inMissingFolder));
    EXPECT_FALSE(std::filesystem::exists(inMissingFolder));

    QevImageBW8 empty;
    const std::string emptyPath = Path("empty.bmp");
    // An image that was never sized has no pixels to write, so saving it is refused.
    EXPECT_FALSE(empty.SaveBitmap(emptyPath));
    EXPECT_FALSE(std::filesystem::exists(emptyPath));

    // A file that cannot take the place of what is there: the folder of that
    // name stays, and no half-written temporary is left beside it.
    const std::string taken = Path("taken.bmp");
    std::filesystem::create_directory(taken);
    EXPECT_FALSE(image.SaveBitmap(taken));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    // Counts everything in the test's folder. The one entry allowed is the folder taken.bmp, so
    // the two failed saves above must have left nothing either.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}
