/*
 * Decodes BMP bytes into a BmpImage and encodes one back, turning the rows over where the file
 * stores them bottom first. ReadBmpFile loads the whole file and hands it to DecodeBmp, which
 * checks the header fields before it touches the palette or the pixels. WriteBmpFile has EncodeBmp
 * build the complete byte stream before any file is written. Reading and writing share the header
 * byte counts, the list of bit counts and kBmpMaxSide, so a change to one of these affects both.
 */
#include "platform/vcl/BmpCodec.h"

#include "platform/vcl/FileUtil.h"
#include "platform/vcl/PictureLimits.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
// Larger headers (version 4 and 5) start with the same 40 bytes.
constexpr uint32_t kKnownHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr int kSupportedBitCounts[] = {8, 24, 32};

// Built from single bytes, low byte first, so neither the host's byte order nor the alignment of p
// matters. The caller must already know that the bytes exist.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift; a plain int shifted by 24 could run into
    // the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first: 1078, which is 0x436, goes out as 36 04 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

}  // namespace

void BmpImage::Allocate(int width, int height, int bitCount)
{
    Width = width;
    Height = height;
    BitCount = bitCount;
    // Width and BitCount must be set by now, since RowBytes reads them. A negative height gives no
    // rows.
    Pixels.assign(RowBytes() * static_cast<size_t>(std::max(height, 0)), 0);
}

bool DecodeBmp(const uint8_t* data, size_t size, BmpImage& image, std::string* error)
{
    // These 54 bytes cover the fixed offsets read below, the furthest being the four bytes at info
    // + 32.
    if (!data || size < kFileHeaderBytes + kInfoHeaderBytes) return Fail(error, "file shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M') return Fail(error, "not a bitmap file");
    const uint32_t offBits = Get32(data + 10);
    const uint8_t* info = data + kFileHeaderBytes;
    const uint32_t headerSize = Get32(info);
    if (std::find(std::begin(kKnownHeaderSizes), std::end(kKnownHeaderSizes), headerSize) ==
        std::end(kKnownHeaderSizes))
        return Fail(error, "unsupported header size");
    if (kFileHeaderBytes + headerSize > size) return Fail(error, "file shorter than its headers");
    const int32_t width = static_cast<int32_t>(Get32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(Get32(info + 8));
    const uint16_t planes = Get16(info + 12);
    const uint16_t bitCount = Get16(info + 14);
    const uint32_t compression = Get32(info + 16);
    const uint32_t colorsUsed = Get32(info + 32);

    if (planes != 1) return Fail(error, "unsupported plane count");
    if (std::find(std::begin(kSupportedBitCounts), std::end(kSupportedBitCounts), bitCount) ==
        std::end(kSupportedBitCounts))
        return Fail(error, "unsupported bit count");
    if (compression != 0) return Fail(error, "compressed bitmaps are not supported");
    if (width <= 0 || width > kBmpMaxSide) return Fail(error, "unsupported width");
    // The range is checked before the sign is turned, so the smallest 32-bit value, which has no
    // positive counterpart, is never negated.
    if (rawHeight == 0 || rawHeight < -kBmpMaxSide || rawHeight > kBmpMaxSide)
        return Fail(error, "unsupported height");
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;

    // The colour table follows the info header; only 8-bit pictures use one.
    uint64_t paletteEntries = 0;
    if (bitCount == 8) {
        if (colorsUsed > 256) return Fail(error, "unsupported palette size");
        // Zero in the file stands for the full table of 256 entries.
        paletteEntries = colorsUsed == 0 ? 256 : colorsUsed;
    }
    const uint64_t paletteAt = kFileHeaderBytes + static_cast<uint64_t>(headerSize);
    // With a 40-byte header and 256 entries the table runs from byte 54 to byte 1078.
    const uint64_t paletteEnd = paletteAt + 4 * paletteEntries;
    if (paletteEnd > size) return Fail(error, "file shorter than its colour table");
    // A gap between the table and the pixels is accepted; only an overlap is refused.
    if (offBits < paletteEnd) return Fail(error, "pixel data overlaps the headers");

    // Bounded by the memory the picture takes once loaded, not by its file:
    // an 8-bit file holds a quarter of that.
    if (!PictureFitsInMemory(static_cast<uint64_t>(width), static_cast<uint64_t>(height)))
        return Fail(error, "picture too large");
    // Rows are rounded up to 4 bytes: width 5 at 24 bits uses 15 bytes, and (120 + 31) / 32 * 4
    // gives 16.
    const uint64_t rowBytes = BmpImage::RowBytesFor(width, bitCount);
    const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(height);
    // Added in 64 bits, so a large offBits cannot wrap round and pass the test.
    if (static_cast<uint64_t>(offBits) + pixelBytes > size) return Fail(error, "file shorter than its pixel data");

    // Filled apart from the caller's image and moved over at the end, so an earlier return leaves
    // image untouched.
    BmpImage out;
    out.Allocate(width, height, bitCount);
    for (uint64_t i = 0; i < paletteEntries; ++i) {
        const uint8_t* e = data + paletteAt + 4 * i;
        out.Palette.push_back(BmpColor{e[0], e[1], e[2], e[3]});
    }
    const size_t usedBytes = static_cast<size_t>(width) * (bitCount / 8);
    for (int y = 0; y < height; ++y) {
        // In a bottom-first file of 3 rows, y 0 takes file row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        const uint8_t* src = data + offBits + static_cast<uint64_t>(fileRow) * rowBytes;
        // Only the pixels: the padding of the row stays zero.
        std::memcpy(out.Row(y), src, usedBytes);
    }
    image = std::move(out);
    return true;
}

bool ReadBmpFile(const std::string& path, BmpImage& image, std::string* error)
{
    std::string bytes;
    FileReadError why = FileReadError::None;
    if (!ReadFileBytes(AnsiString(path), bytes, &why, kMaxPictureFileBytes))
        return Fail(error, why == FileReadError::TooLarge ? "picture too large"
                           : why == FileReadError::NotAFile ? "not a file"
                                                            : "cannot open the file");
    return DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error);
}

std::vector<uint8_t> EncodeBmp(const BmpImage& image)
{
    const bool supported = std::find(std::begin(kSupportedBitCounts), std::end(kSupportedBitCounts),
                                     image.BitCount) != std::end(kSupportedBitCounts);
    // The sides are tested before RowBytes is called, so it never gets a negative width here.
    // Pixels may be longer than needed but not shorter, and an oversized palette is refused at any
    // bit count.
    if (!supported || image.Width <= 0 || image.Height <= 0 || image.Width > kBmpMaxSide ||
        image.Height > kBmpMaxSide || image.Pixels.size() < image.RowBytes() * static_cast<size_t>(image.Height) ||
        image.Palette.size() > 256)
        return {};
    const size_t rowBytes = image.RowBytes();
    // The table is written in full however short the palette is, so 8-bit pixels start at byte
    // 1078 and others at 54.
    const size_t paletteBytes = image.BitCount == 8 ? 256 * 4 : 0;
    const size_t offBits = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(image.Height);
    std::vector<uint8_t> out;
    out.reserve(offBits + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(offBits + pixelBytes));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(offBits));
    Put32(out, kInfoHeaderBytes);
    Put32(out, static_cast<uint32_t>(image.Width));
    // A positive height declares the rows bottom first, which the loop at the end must match.
    Put32(out, static_cast<uint32_t>(image.Height));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(image.BitCount));
    Put32(out, 0);  // uncompressed
    Put32(out, static_cast<uint32_t>(pixelBytes));
    Put32(out, 3780);  // 96 pixels per inch
    Put32(out, 3780);
    // The colours-used field stays 0, which DecodeBmp takes as 256 entries, the number written
    // below.
    Put32(out, 0);
    Put32(out, 0);
    if (image.BitCount == 8)
        for (size_t i = 0; i < 256; ++i) {
            const BmpColor c = i < image.Palette.size() ? image.Palette[i] : BmpColor{};
            out.push_back(c.Blue);
            out.push_back(c.Green);
            out.push_back(c.Red);
            out.push_back(0);
        }
    const size_t usedBytes = static_cast<size_t>(image.Width) * (image.BitCount / 8);
    for (int y = image.Height - 1; y >= 0; --y) {
        const uint8_t* row = image.Row(y);
        out.insert(out.end(), row, row + usedBytes);
        // Padding is written as fresh zeros, so whatever the picture holds there does not reach
        // the file.
        out.insert(out.end(), rowBytes - usedBytes, 0);
    }
    return out;
}

bool WriteBmpFile(const std::string& path, const BmpImage& image, std::string* error)
{
    const std::vector<uint8_t> bytes = EncodeBmp(image);
    // A picture that can be encoded gives at least its headers, so no bytes can only mean a
    // refusal.
    if (bytes.empty()) return Fail(error, "the picture cannot be stored as a bitmap file");
    if (!WriteFileAtomically(path, std::string(bytes.begin(), bytes.end())))
        return Fail(error, "cannot write the file");
    return true;
}
