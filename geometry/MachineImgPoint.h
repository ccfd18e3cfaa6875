// An image point known by its machine position alone.
#pragma once

#include "geometry/ImageElement.h"

// The point at machine (x, y); its pixel and third coordinates stay 0.
inline TImgPoint MachineImgPoint(double x, double y)
{
    TImgPoint p;
    p.X = x;
    p.Y = y;
    return p;
}
