#pragma once
// Crossing axes over the live image, centred on the object tools' seed
// point, with an optional scale in machine units. The colour inverts over a
// bright background so that the axes stay visible.

#include <cstdint>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class TImage;
class TCalibrate;

class TCrossAxis {
public:
    TCrossAxis() = default;
    virtual ~TCrossAxis() = default;

    // Draws on Image's canvas; brightness is that of the pixel under Center.
    // Nothing without Image or Calibrate.
    void Draw(uint8_t brightness);
    // The largest power of ten not above the length, 0 for a length of 0
    // (or less).
    static float ScaleStep(double length);

    TColor Color = 255;
    TColor BaseColor = 255;
    TImage* Image = nullptr;         // borrowed
    TCalibrate* Calibrate = nullptr;  // borrowed
    TPoint Center;
    bool bScaleShow = true;
    bool bCrossAxisShow = true;
    bool bAutoDetective = true;
    bool bVirtual = true;
    uint8_t InvertThreshold = 125;
};
