// An engine on a linear calibration with machine Y up, and grey pictures of
// shapes with area-weighted edges, for the tests of the window and object
// tools.
#pragma once

#include "EngineImages.h"

#include "imaging/Measure.h"

#include <cmath>
#include <functional>
#include <memory>

// The fraction of the pixel (x, y) inside the shape, sampled 8 x 8.
inline double Coverage(int x, int y, const std::function<bool(double, double)>& inside)
{
    int n = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            if (inside(x + (i + 0.5) / 8.0, y + (j + 0.5) / 8.0)) ++n;
    return n / 64.0;
}

// Pixel (u, v) covers [u, u + 1) x [v, v + 1); a position given as pixel
// (u, v) refers to the pixel's centre, so shapes are drawn 0.5 further on.
inline void DrawShapes(QevImageBW8& image, int width, int height, int background, int foreground,
                       const std::function<bool(double, double)>& inside)
{
    FillGrey(image, width, height, [&](int x, int y) {
        const double c = Coverage(x, y, [&](double u, double v) { return inside(u - 0.5, v - 0.5); });
        return static_cast<int>(std::lround(background + (foreground - background) * c));
    });
}

inline std::function<bool(double, double)> Disc(double cx, double cy, double r)
{
    return [=](double u, double v) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
}

// Semi-axes a along the angle (degrees, counted towards +v) and b across.
inline std::function<bool(double, double)> EllipseShape(double cx, double cy, double a, double b, double degrees)
{
    const double t = degrees * M_PI / 180.0;
    return [=](double u, double v) {
        const double p = (u - cx) * std::cos(t) + (v - cy) * std::sin(t);
        const double q = -(u - cx) * std::sin(t) + (v - cy) * std::cos(t);
        return p * p / (a * a) + q * q / (b * b) <= 1.0;
    };
}

struct TEngineRig {
    TCalibrate Calibrate;
    std::unique_ptr<TMeasure> Engine = std::make_unique<TMeasure>();

    // Machine X = scale * u + offsetX, Y = -scale * v + offsetY.
    explicit TEngineRig(double scale = 0.01, double offsetX = 0.0, double offsetY = 0.0)
    {
        double* a = Calibrate.CoeffLinear.Data;
        a[0] = scale, a[1] = 0.0, a[2] = offsetX, a[3] = 0.0, a[4] = -scale, a[5] = offsetY;
        Engine->Calibrate = &Calibrate;
        // As for every window and object tool: the window is binarised at
        // the automatic threshold.
        Engine->BinarizeMode = true;
    }

    // The picture becomes the engine's frame with the window between the two
    // corners, binarised there.
    void Load(const QevImageBW8& picture, TPoint first, TPoint second)
    {
        Engine->BinarizeImage(picture, false);
        Engine->SetWindow(first, second);
        Engine->BinarizeImage(picture, false);
    }
    // The picture with the seed point of the object tools.
    void LoadSeed(const QevImageBW8& picture, TPoint seed) { Load(picture, seed, seed); }

    TImgPoint Machine(double u, double v) const
    {
        TImgPoint p(u, v);
        Calibrate.ImageToMachine(p);
        return p;
    }
};
