// The camera of the simulated machine: what it shows of the test part, where,
// how bright, and the still picture in its place.
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"

#include "support/DravoHome.h"
#include "support/FrameProbe.h"
#include "support/HostilePicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
// Where the stage reading appears in a 640 x 480 frame, and the pixel size
// at zoom 0.
constexpr double LensU = 322.5;
constexpr double LensV = 238.5;
constexpr double Pixel = 0.01;

struct Frame {
    int Width = W;
    int Height = H;
    int Channels = 1;
    std::vector<uint8_t> Pixels;

    double At(int x, int y, int c = 0) const { return Pixels[(static_cast<size_t>(y) * Width + x) * Channels + c]; }
};

class SimCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.Reset();
        camera.SetNoise(0.0);
    }

    Frame Shoot(int channels = 1, const SimPictureLevels& levels = {}, int width = W, int height = H)
    {
        Frame f{width, height, channels, std::vector<uint8_t>(static_cast<size_t>(width) * height * channels)};
        camera.Shoot(levels, {width, height, channels, width * channels, false}, f.Pixels.data());
        return f;
    }

    // Mean grey level of a square of pixels around (x, y).
    static double Mean(const Frame& f, int x, int y, int c = 0)
    {
        double sum = 0.0;
        for (int j = -3; j <= 3; ++j)
            for (int i = -3; i <= 3; ++i)
                sum += f.At(x + i, y + j, c);
        return sum / 49.0;
    }

    SimMachine& machine = SimMachine::Instance();
    SimCamera& camera = SimMachine::Instance().Camera();
};

// One edge of the test part looked for along a row (horizontal) or a column
// of the frame, between two machine coordinates on the far sides of it.
struct EdgeCase {
    const char* Label;
    double StageX, StageY;
    bool Horizontal;
    double Across;       // Y of the row, or X of the column
    double From, To;     // X (row) or Y (column) of the two sides
    double Edge;         // where the edge truly lies
};

constexpr double Pi = std::numbers::pi;
// Half the chord of the ellipse (semi-axes 2 and 1.2, turned by 30 degrees)
// along the X axis through its centre.
const double EllipseHalfChord =
    1.0 / std::sqrt(std::pow(std::cos(Pi / 6) / 2.0, 2) + std::pow(std::sin(Pi / 6) / 1.2, 2));

// Lines of the table lie on whole pixel rows or columns (across - stage =
// an odd number of half pixels), so turned and curved edges are crossed
// exactly where the case says.
const EdgeCase EdgeCases[] = {
    {"plate left side", 120.5, 100.0, true, 100.205, 118.5, 121.5, 120.0},
    {"plate right side", 179.3, 100.0, true, 99.005, 178.0, 181.0, 180.0},
    {"plate bottom side", 150.0, 80.8, false, 149.005, 82.5, 79.0, 80.0},
    {"plate top side", 140.0, 119.5, false, 141.005, 118.0, 121.0, 120.0},
    {"insert left side on the plate", 156.3, 106.0, true, 105.995, 154.5, 157.5, 156.0},
    {"square hole turned by 15 degrees", 160.0, 87.995, true, 88.0, 158.0, 161.5, 162.0 - 1.5 / std::cos(Pi / 12)},
    {"ellipse along its row", 129.0, 110.995, true, 111.0, 128.0, 131.0, 128.0 + EllipseHalfChord},
    {"slot's upper side", 141.0, 88.5, false, 141.005, 88.5, 90.5, 89.0},
    {"slot's rounded end", 144.0, 87.995, true, 88.0, 144.0, 146.5, 145.0},
    {"centre hole", 150.0, 99.995, true, 100.0, 150.0, 152.0, 151.0},
    {"calibration circle R2 on the insert", 168.5, 110.995, true, 111.0, 166.0, 169.0, 168.0},
    {"notch, the arc in the top side", 127.995, 117.5, false, 128.0, 116.0, 119.0, 117.5},
    {"corner arc at the bottom left", 121.0, 81.005, true, 81.0, 119.5, 122.5, 123.0 - std::sqrt(5.0)},
    {"gear's tooth tip on +X", 152.0, 87.995, true, 88.0, 151.8, 154.0, 152.75},
    {"gear's radial flank", 152.0, 88.195, true, 88.2, 152.36, 152.7, 151.0 + 0.2 / std::tan(Pi / 24)},
};

}  // namespace

TEST_F(SimCameraTest, ShowsEveryEdgeWhereTheTableOfTheTestPartPutsIt)
{
    for (const EdgeCase& c : EdgeCases) {
        SCOPED_TRACE(c.Label);
        machine.SetPosition({c.StageX, c.StageY, 75.0});
        const Frame f = Shoot();
        // Machine coordinates along the line to pixel positions.
        auto toPixel = [&](double m) {
            return c.Horizontal ? LensU + (m - c.StageX) / Pixel : LensV - (m - c.StageY) / Pixel;
        };
        const double line = c.Horizontal ? LensV - (c.Across - c.StageY) / Pixel : LensU + (c.Across - c.StageX) / Pixel;
        const int fixed = static_cast<int>(std::lround(line));
        ASSERT_NEAR(line, fixed, 1e-6) << "the case's line lies on a whole pixel";
        const int from = static_cast<int>(std::lround(toPixel(c.From)));
        const int to = static_cast<int>(std::lround(toPixel(c.To)));
        auto sample = [&](int i) { return c.Horizontal ? f.At(i, fixed) : f.At(fixed, i); };
        ASSERT_TRUE(from >= 3 && to >= 3 && from < (c.Horizontal ? W : H) - 3 && to < (c.Horizontal ? W : H) - 3);
        const double mid = (sample(from) + sample(to)) / 2.0;
        ASSERT_GT(std::fabs(sample(from) - sample(to)), 40.0) << "the two sides differ";
        const auto found = FirstCrossing(sample, from, to, mid);
        ASSERT_TRUE(found.has_value());
        EXPECT_NEAR(*found, toPixel(c.Edge), 0.05);
    }
}

TEST_F(SimCameraTest, ZoomShrinksThePixelAboutTheLensCentre)
{
    struct Case {
        double Zoom;
        double PixelSize;
    };
    for (const Case c : {Case{0.0, 0.01}, Case{1000.0, 0.01 / 1.5}, Case{2000.0, 0.005}}) {
        SCOPED_TRACE(c.Zoom);
        machine.SetZoom(c.Zoom);
        EXPECT_DOUBLE_EQ(SimCamera::PixelSize(machine.Zoom()), c.PixelSize);
        // The centre hole (radius 1 mm) at the lens centre.
        machine.SetPosition({150.0, 100.0, 75.0});
        const Frame f = Shoot();
        const int row = static_cast<int>(LensV);  // 0.5 px off the centre: the chord is 2 mm to 1e-7
        auto sample = [&](int i) { return f.At(i, row); };
        const double mid = (sample(5) + sample(static_cast<int>(LensU))) / 2.0;
        const auto left = FirstCrossing(sample, 5, static_cast<int>(LensU), mid);
        const auto right = FirstCrossing(sample, W - 6, static_cast<int>(LensU), mid);
        ASSERT_TRUE(left && right);
        EXPECT_NEAR(*right - *left, 2.0 / c.PixelSize, 0.1);
        EXPECT_NEAR((*left + *right) / 2.0, LensU, 0.05);
    }
}

TEST_F(SimCameraTest, BrightnessFollowsTheLightLevel)
{
    machine.SetPosition({140.0, 100.0, 75.0});  // plain plate
    const double atDefault = Mean(Shoot(), 320, 240);
    EXPECT_NEAR(atDefault, 177.0, 2.0);
    for (double light : {0.0, 0.2, 0.4, 0.6}) {
        SCOPED_TRACE(light);
        machine.SetLightLevel(light);
        EXPECT_NEAR(Mean(Shoot(), 320, 240), atDefault * light / SimMachine::DefaultLightLevel, 0.6);
    }
    machine.SetLightLevel(1.0);
    machine.SetPosition({166.0, 106.0, 75.0});  // the white insert
    EXPECT_EQ(Mean(Shoot(), 200, 240), 255.0) << "full light overexposes the insert";
}

TEST_F(SimCameraTest, NoiseIsAboutOneGreyLevelAndRepeatsFromItsSeed)
{
    camera.SetNoise(SimCamera::DefaultNoise);
    machine.SetPosition({140.0, 100.0, 75.0});
    camera.SetNoiseSeed(7);
    const Frame first = Shoot();
    const Frame second = Shoot();
    EXPECT_NE(first.Pixels, second.Pixels);
    std::vector<double> flat;
    for (int y = 100; y < 380; ++y)
        for (int x = 100; x < 540; ++x)
            flat.push_back(first.At(x, y));
    const double mean = std::accumulate(flat.begin(), flat.end(), 0.0) / flat.size();
    double var = 0.0;
    for (double v : flat)
        var += (v - mean) * (v - mean);
    EXPECT_NEAR(std::sqrt(var / flat.size()), 1.0, 0.3);

    camera.SetNoiseSeed(7);
    EXPECT_EQ(Shoot().Pixels, first.Pixels);
    EXPECT_EQ(Shoot().Pixels, second.Pixels);
}

TEST_F(SimCameraTest, ColourFramesAverageToTheGreyFrameAndTurnWithTheHue)
{
    machine.SetPosition({150.0, 100.0, 75.0});
    const Frame grey = Shoot(1);
    const Frame colour = Shoot(3);
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 7) {
            const double average = (colour.At(x, y, 0) + colour.At(x, y, 1) + colour.At(x, y, 2)) / 3.0;
            ASSERT_NEAR(grey.At(x, y), average, 1.0) << x << ", " << y;
        }
    // The plate is brass: more red (byte 2) than blue (byte 0).
    EXPECT_GT(Mean(colour, 40, 40, 2), Mean(colour, 40, 40, 0) + 30.0);
    // A third of a turn about the grey axis takes red to green, green to blue
    // and blue to red; no saturation leaves grey.
    SimPictureLevels turned;
    turned.HueDeg = 120.0;
    const Frame t = Shoot(3, turned);
    EXPECT_NEAR(Mean(t, 40, 40, 1), Mean(colour, 40, 40, 2), 1.0);
    EXPECT_NEAR(Mean(t, 40, 40, 0), Mean(colour, 40, 40, 1), 1.0);
    EXPECT_NEAR(Mean(t, 40, 40, 2), Mean(colour, 40, 40, 0), 1.0);
    SimPictureLevels flat;
    flat.Saturation = 0.0;
    const Frame g = Shoot(3, flat);
    EXPECT_NEAR(Mean(g, 40, 40, 0), Mean(grey, 40, 40), 1.0);
    EXPECT_NEAR(Mean(g, 40, 40, 2), Mean(grey, 40, 40), 1.0);
}

TEST_F(SimCameraTest, ShowsAStillPictureCentredInPlaceOfThePart)
{
    TempFolder folder;
    const std::string path = folder / "still.bmp";
    // 100 x 60 pixels, each telling its own place.
    ASSERT_TRUE(WritePicture(path, 100, 60, [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | 200u; }));
    ASSERT_TRUE(camera.ShowStillImage(path));
    camera.SetNoise(SimCamera::DefaultNoise);  // a picture takes none
    const Frame f = Shoot(3);
    const int ox = (W - 100) / 2;
    const int oy = (H - 60) / 2;
    for (int y : {0, 31, 59})
        for (int x : {0, 50, 99}) {
            EXPECT_EQ(f.At(ox + x, oy + y, 2), x);
            EXPECT_EQ(f.At(ox + x, oy + y, 1), y);
            EXPECT_EQ(f.At(ox + x, oy + y, 0), 200);
        }
    EXPECT_EQ(f.At(ox - 1, oy, 0), 0) << "black around the picture";
    EXPECT_EQ(f.At(ox, oy + 60, 0), 0);
    const Frame grey = Shoot(1);
    EXPECT_EQ(grey.At(ox + 50, oy + 31), (50 + 31 + 200) / 3);

    camera.ShowTestPart();
    EXPECT_FALSE(camera.ShowingStillImage());
}

TEST_F(SimCameraTest, KeepsThePartWhenThePictureCannotBeRead)
{
    TempFolder folder;
    TempFolder::Write(folder / "broken.bmp", "BM not a picture");
    EXPECT_FALSE(camera.ShowStillImage(folder / "broken.bmp"));
    // A few hundred bytes that declare a picture of 32768 x 16384 pixels.
    TempFolder::Write(folder / "bomb.jpg", JpegDeclaring(folder, 32768, 16384));
    EXPECT_FALSE(camera.ShowStillImage(folder / "bomb.jpg"));
    EXPECT_NE(camera.StillImageError().find("larger than"), std::string::npos) << camera.StillImageError();
    EXPECT_FALSE(camera.ShowStillImage(folder / "missing.jpg"));
    EXPECT_FALSE(camera.StillImageError().empty());
    EXPECT_FALSE(camera.ShowingStillImage());
}

TEST_F(SimCameraTest, TakesTheStillPictureNamedInItsSettingsFileAtEveryReset)
{
    TempFolder folder;
    DravoHome home(folder.Path());
    // A JPEG picture, white all over.
    TBitmap white;
    white.SetSize(64, 48);
    TJPEGImage jpeg;
    jpeg.Assign(&white);
    jpeg.SaveToFile((folder / "white.jpg").c_str());
    TempFolder::Write(folder / "DravoSim.ini", "[Camera]\nStillImage=white.jpg\n");

    machine.Reset();
    EXPECT_TRUE(camera.ShowingStillImage()) << camera.StillImageError();
    camera.SetNoise(0.0);
    const Frame f = Shoot();
    EXPECT_GT(f.At(W / 2, H / 2), 250.0);
    EXPECT_EQ(f.At(5, 5), 0.0);

    TempFolder::Write(folder / "DravoSim.ini", "[Camera]\n");
    machine.Reset();
    EXPECT_FALSE(camera.ShowingStillImage());
}

TEST_F(SimCameraTest, PalFramesShowAWiderFieldAtTheSamePixelSize)
{
    machine.SetPosition({120.5, 100.0, 75.0});
    const Frame pal = Shoot(1, {}, 768, 576);
    // The plate's left side, 0.5 mm left of the lens centre (386.5, 286.5).
    auto sample = [&](int i) { return pal.At(i, 286); };
    const double mid = (sample(300) + sample(380)) / 2.0;
    const auto found = FirstCrossing(sample, 300, 380, mid);
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(*found, 386.5 - 0.5 / Pixel, 0.05);
}
