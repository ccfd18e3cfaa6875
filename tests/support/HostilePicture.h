// A small JPEG file whose header declares a picture of any size: an 8 x 8
// grey picture encoded for real, with the width and height of its frame
// header replaced. Such a file is a few hundred bytes and asks a careless
// reader for as much memory as it likes.
#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"

#include "support/TempFolder.h"

#include <cstdint>
#include <stdexcept>
#include <string>

inline std::string JpegDeclaring(const TempFolder& scratch, uint16_t width, uint16_t height)
{
    TBitmap grey;
    grey.SetSize(8, 8);
    TJPEGImage jpeg;
    jpeg.Assign(&grey);
    jpeg.SetGrayscale(true);
    const std::string file = scratch / "declaring.jpg";
    jpeg.SaveToFile(AnsiString(file));
    std::string bytes = TempFolder::Read(file);
    // The baseline frame header: marker, length, precision, height, width.
    const size_t sof = bytes.find("\xFF\xC0");
    if (sof == std::string::npos || sof + 9 > bytes.size()) throw std::runtime_error("no frame header");
    bytes[sof + 5] = static_cast<char>(height >> 8);
    bytes[sof + 6] = static_cast<char>(height & 0xFF);
    bytes[sof + 7] = static_cast<char>(width >> 8);
    bytes[sof + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}
