// A rectangle in machine coordinates, Y growing upward: Top is the larger Y,
// Bottom the smaller.
#pragma once

struct TDoubleRect {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
};
