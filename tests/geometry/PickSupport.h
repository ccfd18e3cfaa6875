// Helpers of the pick-input and record tests of the arc, ellipse, B-spline
// and point-cloud elements: a calibration that maps pixels to machine
// coordinates by a scale and an offset, the text an element writes, and a
// fixed-seed Gaussian noise source.
#pragma once

#include "ElementTestSupport.h"

#include "geometry/Calibrate.h"
#include "geometry/Element.h"

#include <random>
#include <sstream>
#include <string>

// Pixel (x, y) is machine (scale x + dx, -scale y + dy).
inline TCalibrate PixelCalibration(double scale, double dx, double dy)
{
    TCalibrate calibration;
    double* a = calibration.CoeffLinear.Data;
    a[0] = scale;
    a[1] = 0.0;
    a[2] = dx;
    a[3] = 0.0;
    a[4] = -scale;
    a[5] = dy;
    return calibration;
}

inline std::string RecordText(const TElement& e)
{
    std::ostringstream out = RecordStream();
    e.WriteToStream(out);
    return out.str();
}

// Repeatable Gaussian noise of a given standard deviation.
class Noise {
public:
    Noise(double sigma, unsigned seed) : gauss_(0.0, sigma), engine_(seed) {}
    double operator()() { return gauss_(engine_); }

private:
    std::normal_distribution<double> gauss_;
    std::mt19937 engine_;
};
