// The bound on pictures read from files. A picture is bounded by the memory
// it takes once loaded, 4 bytes a pixel as the class library's pictures store
// colour, whatever its file says; a file that declares more is refused before
// any pixel is decoded or any picture memory is taken.
#pragma once

#include <cstdint>

inline constexpr uint64_t kMaxPictureBytes = 256ull << 20;
inline constexpr uint64_t kStoredPixelBytes = 4;

// True when a picture of width x height pixels stays within the bound.
constexpr bool PictureFitsInMemory(uint64_t width, uint64_t height)
{
    return width <= kMaxPictureBytes && height <= kMaxPictureBytes &&
           width * height <= kMaxPictureBytes / kStoredPixelBytes;
}

// The largest picture file read: every pixel at 4 bytes and room for headers.
inline constexpr uint64_t kMaxPictureFileBytes = kMaxPictureBytes + (1ull << 20);
