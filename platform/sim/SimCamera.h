// The camera of the simulated machine: fixed above the stage, it looks down
// on the test part (SimTestPart.h) and renders what lies under it where the
// stage stands, at the zoom and light of the machine.
//
// Optics. The stage reading (X, Y) lies on the optical axis, which meets the
// frame at the lens centre, (width / 2 + 2.5, height / 2 - 1.5) in image
// coordinates, where pixel (i, j) is centred on the image point (i, j). Image
// x runs with machine X, image y against machine Y:
//     u = cu + (x - X) / p,   v = cv - (y - Y) / p,
// p being the pixel size in millimetres: 0.01 at zoom position 0, falling as
// 0.01 / (1 + zoom / MaxZoom) to 0.005 at MaxZoom (2000 zoom-motor steps).
// Changing the zoom so scales the picture about the lens centre. The same
// holds for every frame size: a PAL frame (768 x 576) shows a wider field at
// the same pixel size as an NTSC one (640 x 480).
//
// Picture. Each pixel is the area-weighted mix of the materials its footprint
// covers (anti-aliased edges), blurred by a Gaussian of 0.7 pixels (the
// optics), times the light level, plus a little sensor noise (standard
// deviation 1 grey level by default; seeded, so frame n of a run is the same
// every time), then the device's gain, offset, hue and saturation. The light
// level runs from 0 (dark) to 1 (full); at the machine's default 0.8 the
// plate reads about 177, the stage glass 16, the insert 224 and its marks 21
// (grey, neutral levels).
//
// Still image. In place of the part the camera may show a picture file
// (BMP or JPEG): ShowStillImage, or the key StillImage of section [Camera]
// in "DravoSim.ini" in the program folder, read at every machine reset (a
// relative name is taken from the program folder). The picture is centred in
// the frame (cut or padded with black) and passes through the device levels
// only: no blur, light or noise, so with neutral levels a frame is the
// picture's own pixels, and a grey frame is (blue + green + red) / 3.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/SimTypes.h"

class SimMachine;

// How a frame lies in memory.
struct SimFrameLayout {
    int Width = 0;
    int Height = 0;
    int Channels = 1;       // 1: grey bytes; 3: blue, green, red
    int RowBytes = 0;       // from one row to the next; at least Width * Channels
    bool BottomUp = false;  // the bottom row first, as in a device-independent bitmap

    size_t Bytes() const { return static_cast<size_t>(RowBytes) * static_cast<size_t>(Height); }
};

// The picture settings of the device the camera is plugged into.
struct SimPictureLevels {
    double Gain = 1.0;        // multiplies the signal
    double Offset = 0.0;      // added, in fractions of full scale
    double HueDeg = 0.0;      // turns the colours about the grey axis
    double Saturation = 1.0;  // 0: grey, 1: the part's own colours
};

// What the camera looks at, besides the part.
// Where the part lies on the stage: moved by (Dx, Dy) mm and turned by
// Degrees (counter-clockwise) about the stage's power-up position.
struct SimPartPlacement {
    double Dx = 0.0;
    double Dy = 0.0;
    double Degrees = 0.0;
};

struct SimCameraView {
    SimPosition Stage;
    double Zoom = 0.0;
    double Light = 0.8;
    SimPartPlacement Part;
};

// A point of a frame in image coordinates.
struct SimImagePoint {
    double U = 0.0;
    double V = 0.0;
};

class SimCamera {
public:
    static constexpr double MaxZoom = 2000.0;
    static constexpr double LowestZoomPixelSize = 0.01;
    static constexpr double DefaultNoise = 1.0;
    static constexpr uint64_t DefaultNoiseSeed = 20240611;
    static constexpr double BlurSigma = 0.7;

    explicit SimCamera(SimMachine& machine);

    // Millimetres per pixel at a zoom position (clamped to 0 .. MaxZoom).
    static double PixelSize(double zoom);
    static SimImagePoint LensCentre(int width, int height);
    // Where a machine point appears in a frame of that size, and back.
    static SimImagePoint MachineToImage(double x, double y, const SimCameraView& view, int width, int height);
    static void ImageToMachine(const SimImagePoint& point, const SimCameraView& view, int width, int height,
                               double& x, double& y);

    // Power-up: the test part, default noise and seed, frame count 0; then
    // the still image of "DravoSim.ini" when it names one.
    void Reset();

    // Shows the picture file in place of the part. False when it cannot be
    // read (StillImageError says why); the camera then keeps what it showed.
    bool ShowStillImage(const std::string& path);
    void ShowTestPart();
    bool ShowingStillImage() const;
    std::string StillImageError() const;

    // Sensor noise, standard deviation in grey levels (0: none).
    void SetNoise(double greyLevels);
    double Noise() const;
    // Starts the noise sequence anew from the seed; frame numbers restart.
    void SetNoiseSeed(uint64_t seed);
    // Frames rendered since the last reset or seed.
    uint64_t FrameCount() const;

    // The machine's present view: stage position, zoom and light.
    SimCameraView CurrentView() const;
    // One frame of what the camera sees now, written into pixels (at least
    // layout.Bytes() long).
    void Shoot(const SimPictureLevels& levels, const SimFrameLayout& layout, uint8_t* pixels);
    // The same for a given view.
    void Render(const SimCameraView& view, const SimPictureLevels& levels, const SimFrameLayout& layout,
                uint8_t* pixels);
    // The frame of an input with no camera on it: black, with the device's
    // offset and the sensor noise of the electronics.
    void RenderNoSignal(const SimPictureLevels& levels, const SimFrameLayout& layout, uint8_t* pixels);

private:
    struct StillImage {
        int Width = 0;
        int Height = 0;
        std::vector<uint8_t> Bgr;  // top row first, 3 bytes a pixel, no padding
    };

    void LoadSettings();
    uint64_t NextFrameSeed();

    SimMachine& machine_;
    mutable std::mutex mutex_;
    StillImage still_;
    bool showingStill_ = false;
    std::string stillError_;
    double noise_ = DefaultNoise;
    uint64_t seed_ = DefaultNoiseSeed;
    uint64_t frames_ = 0;
};
