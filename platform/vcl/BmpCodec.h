// Reading and writing Windows BMP files: 8-bit palettised, 24-bit and 32-bit
// uncompressed pictures, rows stored bottom first or top first. Shared by the
// class library's bitmap and the program's image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A colour table entry as the file stores it.
struct BmpColor {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;
    friend bool operator==(const BmpColor&, const BmpColor&) = default;
};

// A picture in memory: Height rows of RowBytes() bytes, top row first, each
// row padded with zeros to a multiple of 4 bytes. Pixels are palette indices
// (8 bits), blue-green-red (24 bits) or blue-green-red-unused (32 bits).
struct BmpImage {
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    std::vector<BmpColor> Palette;  // 8-bit pictures only, at most 256 entries
    std::vector<uint8_t> Pixels;

    // Sizes the picture and zeroes its pixels; the palette stays.
    void Allocate(int width, int height, int bitCount);
    size_t RowBytes() const { return RowBytesFor(Width, BitCount); }
    uint8_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * RowBytes(); }
    const uint8_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * RowBytes(); }

    static size_t RowBytesFor(int width, int bitCount)
    {
        return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
    }
};

// The largest width or height a file may give.
inline constexpr int kBmpMaxSide = 32768;

// Reads a BMP file. A damaged or unsupported file (bad signature, header
// size, plane or bit count, compression, a size out of range or beyond the
// picture bound of PictureLimits.h, a palette or pixel offset that does not
// fit, fewer bytes than the header promises) is refused: the result is false,
// image is left as it was, and error (when given) says why. Only regular
// files are read.
bool ReadBmpFile(const std::string& path, BmpImage& image, std::string* error = nullptr);
bool DecodeBmp(const uint8_t* data, size_t size, BmpImage& image, std::string* error = nullptr);

// Writes a BMP file, rows bottom first: the 14-byte file header, the 40-byte
// info header, for 8 bits a 256-entry colour table (the palette, padded with
// black) and the rows. The file is replaced as a whole or not at all.
bool WriteBmpFile(const std::string& path, const BmpImage& image, std::string* error = nullptr);
// The file's bytes; empty when the picture is not one that can be written.
std::vector<uint8_t> EncodeBmp(const BmpImage& image);
