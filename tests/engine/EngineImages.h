// Small synthetic pictures for the engine tests: grey images drawn from rows
// of text or filled by a function of the pixel position, and colour frames.
#pragma once

#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"

#include <functional>
#include <string>
#include <vector>

// One text row per image row: '#' is 255, '.' is 0.
inline void DrawRows(QevImageBW8& image, const std::vector<std::string>& rows)
{
    image.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            *image.PixelAddress(static_cast<int>(x), static_cast<int>(y)) = rows[y][x] == '#' ? 255 : 0;
}

inline void FillGrey(QevImageBW8& image, int width, int height, const std::function<int(int, int)>& grey)
{
    image.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>(grey(x, y));
}

// A colour frame whose three channels all hold the grey value.
inline void FillFrame(QevImageC24& frame, int width, int height, const std::function<int(int, int)>& grey)
{
    frame.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = frame.PixelAddress(x, y);
            p[0] = p[1] = p[2] = static_cast<unsigned char>(grey(x, y));
        }
}
