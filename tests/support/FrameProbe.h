// Reading camera frames in tests: where the grey level along a line of
// pixels first crosses a level, to a fraction of a pixel, and still pictures
// written as BMP files for the camera to show.
#pragma once

#include "platform/vcl/BmpCodec.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The first place between pixel positions from and to (either way) where
// sample(i) crosses level, linear between neighbours.
inline std::optional<double> FirstCrossing(const std::function<double(int)>& sample, int from, int to, double level)
{
    const int step = to >= from ? 1 : -1;
    for (int i = from; i != to; i += step) {
        const double a = sample(i);
        const double b = sample(i + step);
        if (a != b && (a - level) * (b - level) <= 0.0)
            return i + step * (level - a) / (b - a);
    }
    return std::nullopt;
}

// A 24-bit picture whose pixel (x, y), top row 0, has the colour
// colour(x, y) = 0x00RRGGBB, written as a BMP file.
inline bool WritePicture(const std::string& path, int width, int height,
                         const std::function<uint32_t(int, int)>& colour)
{
    BmpImage image;
    image.Allocate(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = image.Row(y) + x * 3;
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    return WriteBmpFile(path, image);
}
