// The band of a horizontal or vertical caliper is summed over the image's
// rows or columns at once, and a colour frame is read as its grey copy along
// the lines; both must give what the plain rule gives: every line sampled
// with LineProfile, the mean of each sample as sum / lines + 0.5 in double,
// truncated, and for a colour frame the caliper on the converted frame.
#include "imaging/CaliperSteps.h"
#include "imaging/MLMeasureTool.h"
#include "imaging/PixelKernels.h"
#include "imaging/QevImage.h"
#include "imaging/QevMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

uint32_t Next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Blurred bars with noise: edges of both polarities and every grey level.
void PaintBars(QevImageBW8& image, int w, int h, uint32_t seed)
{
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bar = ((x + y / 3) / 9) % 2 ? 210 : 35;
            *image.PixelAddress(x, y) = static_cast<unsigned char>(bar + static_cast<int>(Next(seed) % 41) - 20);
        }
}

// The average profile by the plain rule.
std::vector<unsigned char> PlainAverage(QevImageBW8& image, int x1, int y1, int x2, int y2, int half)
{
    std::vector<QevBW8Vector> lines(1);
    QevImage::LineProfile(&image, x1, y1, x2, y2, lines[0]);
    const size_t n = lines[0].GetCount();
    const int w = image.GetWidth(), h = image.GetHeight();
    std::vector<std::vector<unsigned char>> samples{{lines[0].GetData(), lines[0].GetData() + n}};
    auto add = [&](int dx, int dy) {
        QevBW8Vector line;
        QevImage::LineProfile(&image, x1 + dx, y1 + dy, x2 + dx, y2 + dy, line);
        if (line.GetCount() == n) samples.emplace_back(line.GetData(), line.GetData() + n);
    };
    for (int d = 1; d <= half; ++d) {
        if (x1 == x2) {
            if (x1 - d >= 0) add(-d, 0);
            if (x1 + d < w) add(d, 0);
        } else if (y1 == y2) {
            if (y1 - d >= 0) add(0, -d);
            if (y1 + d < h) add(0, d);
        }
    }
    std::vector<unsigned char> mean(n);
    for (size_t i = 0; i < n; ++i) {
        int sum = 0;
        for (const auto& s : samples) sum += s[i];
        mean[i] = static_cast<unsigned char>(sum / static_cast<double>(samples.size()) + 0.5);
    }
    return mean;
}

struct TBandCase {
    int x1, y1, x2, y2, half;
};

}  // namespace

TEST(CaliperBand, AveragesEveryLineAsThePlainRuleDoes)
{
    QevImageBW8 image;
    PaintBars(image, 120, 80, 7);
    // Both directions of both axes, bands cut by every image border, a band
    // wider than the image and one of a single line.
    const TBandCase cases[] = {
        {5, 40, 110, 40, 5},  {110, 40, 5, 40, 5},  {3, 2, 100, 2, 6},    {100, 78, 3, 78, 9},
        {60, 5, 60, 75, 5},   {60, 75, 60, 5, 5},   {1, 10, 1, 70, 7},    {118, 70, 118, 10, 4},
        {0, 40, 119, 40, 60}, {50, 0, 50, 79, 200}, {20, 30, 90, 30, 1},  {7, 9, 7, 60, 0},
    };
    auto gauge = std::make_unique<QevMeasure>();
    for (const TBandCase& c : cases) {
        gauge->SetHalfWidth(c.half);
        gauge->SetWindow(c.x1, c.y1, c.x2, c.y2);
        gauge->Measure(&image, true, true);
        const std::vector<unsigned char> plain = PlainAverage(image, c.x1, c.y1, c.x2, c.y2, c.half);
        const QevBW8Vector& got = gauge->GetAverageProfile();
        ASSERT_EQ(got.GetCount(), plain.size()) << c.x1 << "," << c.y1 << " half " << c.half;
        EXPECT_EQ(std::vector<unsigned char>(got.GetData(), got.GetData() + got.GetCount()), plain)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " half " << c.half;
        // The band crosses bars: not a flat profile (a band over the whole
        // image averages the slanted bars nearly out).
        const auto [low, high] = std::minmax_element(plain.begin(), plain.end());
        EXPECT_GT(*high - *low, 5) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
}

TEST(CaliperBand, RoundedMeansMatchTheDoubleQuotientForEverySumOfSmallBands)
{
    // Every sum a band of up to 64 lines can give, and the largest bands at
    // sums near each rounding step.
    std::vector<int32_t> sums;
    std::vector<unsigned char> means;
    for (int lines = 1; lines <= 1024; lines = lines < 64 ? lines + 1 : lines * 2 - 1) {
        sums.clear();
        for (int s = 0; s <= 255 * lines; s += lines <= 64 ? 1 : 7) sums.push_back(s);
        for (int k = 0; k <= 255; ++k)
            for (int d = -1; d <= 1; ++d) {
                const int s = k * lines + lines / 2 + d;
                if (s >= 0 && s <= 255 * lines) sums.push_back(s);
            }
        means.assign(sums.size(), 0);
        pixel::RoundedMeans(sums.data(), static_cast<int>(sums.size()), lines, means.data());
        for (size_t i = 0; i < sums.size(); ++i)
            ASSERT_EQ(means[i], static_cast<unsigned char>(sums[i] / static_cast<double>(lines) + 0.5))
                << sums[i] << " / " << lines;
    }
}

TEST(CaliperBand, ColourFrameGivesTheEdgesOfItsGreyCopy)
{
    QevImageC24 frame;
    frame.Resize(160, 120);
    uint32_t seed = 3;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            unsigned char* p = frame.PixelAddress(x, y);
            const int base = std::hypot(x - 80.3, y - 60.6) < 35 ? 50 : 190;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(base + static_cast<int>(Next(seed) % 31) - 15 + 9 * k);
        }
    QevImageBW8 grey;
    ConvertC24ToBW8(frame, grey);
    // Oblique, axis-parallel with and without a band, reversed, and windows
    // that reach beyond the frame.
    const TBandCase cases[] = {
        {10, 10, 150, 110, 0}, {150, 20, 12, 100, 0}, {80, 0, 80, 119, 4}, {0, 60, 159, 60, 3},
        {159, 61, 0, 61, 0},   {-20, 50, 180, 70, 0}, {40, -5, 120, 130, 2}, {80, 20, 81, 100, 0},
    };
    auto onColour = std::make_unique<QevMeasure>();
    auto onGrey = std::make_unique<QevMeasure>();
    for (const TBandCase& c : cases) {
        for (QevMeasure* m : {onColour.get(), onGrey.get()}) {
            m->SetThreshold(20);
            m->SetHalfWidth(c.half);
            m->SetWindow(c.x1, c.y1, c.x2, c.y2);
        }
        onColour->MeasureColour(&frame, true, true);
        onGrey->Measure(&grey, true, true);
        int a[4], b[4];
        onColour->GetWindow(a[0], a[1], a[2], a[3]);
        onGrey->GetWindow(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(std::vector<int>(a, a + 4), std::vector<int>(b, b + 4));
        const QevBW8Vector& pc = onColour->GetAverageProfile();
        const QevBW8Vector& pg = onGrey->GetAverageProfile();
        ASSERT_EQ(pc.GetCount(), pg.GetCount());
        EXPECT_EQ(std::vector<unsigned char>(pc.GetData(), pc.GetData() + pc.GetCount()),
                  std::vector<unsigned char>(pg.GetData(), pg.GetData() + pg.GetCount()));
        EXPECT_GT(onGrey->GetPeakCount(0) + onGrey->GetPeakCount(1), 0) << c.x1 << "," << c.y1;
        for (int polarity : {0, 1}) {
            ASSERT_EQ(onColour->GetPeakCount(polarity), onGrey->GetPeakCount(polarity));
            for (int i = 0; i < onGrey->GetPeakCount(polarity); ++i) {
                const QevPeak p = *onColour->GetPeak(polarity, 2, i);
                const QevPeak q = *onGrey->GetPeak(polarity, 2, i);
                EXPECT_EQ(p.Position, q.Position);
                EXPECT_EQ(p.Height, q.Height);
                EXPECT_EQ(p.X, q.X);
                EXPECT_EQ(p.Y, q.Y);
            }
        }
    }
}

TEST(CaliperBand, NearestPeakTakesTheEdgeNearestTheStartAndTheTieWinner)
{
    // Dark, bright, dark: a rising edge at x 29.5 and a falling one at 49.5
    // from the first window point at x 10.
    QevImageBW8 image;
    image.Resize(80, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) *image.PixelAddress(x, y) = x >= 30 && x < 50 ? 200 : 40;
    auto gauge = std::make_unique<QevMeasure>();
    gauge->SetWindow(10, 10, 70, 10);
    gauge->Measure(&image, true, true);
    QevPeak peak;
    EXPECT_EQ(gauge->NearestPeak(10.0, 10.0, 1, peak), 0);
    EXPECT_FLOAT_EQ(peak.X, 29.5f);
    EXPECT_EQ(gauge->NearestPeak(70.0, 10.0, 0, peak), 1);
    EXPECT_FLOAT_EQ(peak.X, 49.5f);
    // Half-way, both are 10 pixels off: the tie winner is taken.
    EXPECT_EQ(gauge->NearestPeak(39.5, 10.0, 1, peak), 1);
    EXPECT_EQ(gauge->NearestPeak(39.5, 10.0, 0, peak), 0);
    gauge->SetWindow(60, 10, 70, 10);
    gauge->Measure(&image, true, true);
    peak.X = -1.0f;
    EXPECT_EQ(gauge->NearestPeak(60.0, 10.0, 0, peak), -1);
    EXPECT_EQ(peak.X, -1.0f);
}

// A measurement cuts its window with the image only when an end lies
// outside: a window inside must be one the cut leaves as it is. Every window
// of the small images, and windows between border pixels of a camera frame.
TEST(CaliperBand, ClipLeavesEveryWindowInsideTheImageAsItIs)
{
    const auto expectKept = [](int x1, int y1, int x2, int y2, int w, int h) {
        int a = x1, b = y1, c = x2, d = y2;
        const bool kept = QevMeasure::ClipWindow(a, b, c, d, w, h);
        // Coinciding ends are no line; the measurement refuses them either way.
        EXPECT_EQ(kept, x1 != x2 || y1 != y2) << w << "x" << h << ": " << x1 << "," << y1 << " " << x2 << "," << y2;
        EXPECT_TRUE(a == x1 && b == y1 && c == x2 && d == y2)
            << w << "x" << h << ": " << x1 << "," << y1 << " " << x2 << "," << y2;
    };
    for (int w = 1; w <= 9; ++w)
        for (int h = 1; h <= 9; ++h)
            for (int p = 0; p < w * h; ++p)
                for (int q = 0; q < w * h; ++q) expectKept(p % w, p / w, q % w, q / w, w, h);
    // From every pixel of the border to the corners and the middles of the
    // sides of a 640 x 480 frame.
    const int w = 640, h = 480;
    const int ends[][2] = {{0, 0},         {w - 1, 0},     {0, h - 1},         {w - 1, h - 1},
                           {w / 2, 0},     {0, h / 2},     {w - 1, h / 2},     {w / 2, h - 1}};
    for (const auto& e : ends) {
        for (int x = 0; x < w; ++x) {
            expectKept(x, 0, e[0], e[1], w, h);
            expectKept(x, h - 1, e[0], e[1], w, h);
        }
        for (int y = 0; y < h; ++y) {
            expectKept(0, y, e[0], e[1], w, h);
            expectKept(w - 1, y, e[0], e[1], w, h);
        }
    }
}

// The sides of two levels, sixteen, four and one sample at a time and from
// the four that end a derivative: every length, values on, beside and far
// from the levels, and NaN, which lies on neither side.
TEST(CaliperBand, LevelSidesMarkEachSampleAsItsComparisons)
{
    uint32_t seed = 99;
    std::vector<float> values;
    for (int count = 0; count <= 200; ++count) {
        values.resize(static_cast<size_t>(count));
        for (float& v : values) {
            const uint32_t r = Next(seed) % 8;
            v = r == 0 ? 20.0f : r == 1 ? -20.0f : r == 2 ? std::nanf("") : static_cast<float>(Next(seed) % 81) - 40.0f;
        }
        uint64_t bits[4][5];
        for (auto& word : bits) std::fill(std::begin(word), std::end(word), ~uint64_t{0});
        pixel::LevelSides(values.data(), count, 20.0f, -20.0f, bits[0], bits[1], bits[2], bits[3]);
        for (int i = 0; i < (count + 63) / 64 * 64; ++i) {
            const float v = i < count ? values[static_cast<size_t>(i)] : std::nanf("");
            const bool expected[4] = {v > 20.0f, v < 20.0f, v > -20.0f, v < -20.0f};
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ((bits[k][i / 64] >> (i % 64)) & 1, expected[k] ? 1u : 0u)
                    << "count " << count << " sample " << i << " side " << k;
        }
    }
}

// Windows walked side by side must give each window's own profile,
// derivative and level sides, whichever lanes they share; windows the walk
// kernel cannot take (outside the frame, a single point, too long, or along
// an axis with a band) are left to the caliper.
TEST(CaliperBand, WindowsWalkedTogetherGiveEachWindowsOwnProfile)
{
    constexpr int W = 97, H = 71;
    QevImageC24 frame;
    frame.Resize(W, H);  // rows of 291 bytes: no padding after the last pixel
    uint32_t seed = 17;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = frame.PixelAddress(x, y);
            const int base = std::hypot(x - 40.3, y - 30.6) < 22 ? 40 : 200;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(base + static_cast<int>(Next(seed) % 41) - 20);
        }
    bool anyTogether = false;
    for (int variant = 0; variant < 4; ++variant) {
        const bool centralEnds = variant % 2 != 0;
        const int half = variant < 2 ? 0 : 3;
        auto batch = std::make_unique<QevMeasure>();
        auto alone = std::make_unique<QevMeasure>();
        for (QevMeasure* m : {batch.get(), alone.get()}) {
            m->SetThreshold(20);
            m->SetCentralEnds(centralEnds);
            m->SetHalfWidth(half);
        }
        auto walks = std::make_unique<pixel::TColourWalks>();
        for (int round = 0; round < 400; ++round) {
            int windows[8][4];
            const int count = 1 + static_cast<int>(Next(seed) % 8);
            for (int k = 0; k < count; ++k) {
                // Mostly inside, often at the frame's edges and its last
                // pixel, sometimes beyond it, along an axis, a single point
                // or longer than the walks take.
                const int length = static_cast<int>(Next(seed) % (Next(seed) % 4 ? 30 : 80));
                int x1 = static_cast<int>(Next(seed) % (W + 4)) - 2, y1 = static_cast<int>(Next(seed) % (H + 4)) - 2;
                if (Next(seed) % 5 == 0) x1 = W - 1, y1 = H - 1;
                const double angle = (Next(seed) % 4 ? Next(seed) % 3600 : Next(seed) % 4 * 900) * 0.1 * 3.14159265358979 / 180.0;
                int x2 = x1 + static_cast<int>(std::lround(length * std::cos(angle)));
                int y2 = y1 + static_cast<int>(std::lround(length * std::sin(angle)));
                if (Next(seed) % 3 != 0) x2 = std::clamp(x2, 0, W - 1), y2 = std::clamp(y2, 0, H - 1);
                windows[k][0] = x1, windows[k][1] = y1, windows[k][2] = x2, windows[k][3] = y2;
            }
            int lane[8];
            batch->ProfileColours(&frame, windows, count, *walks, lane);
            for (int k = 0; k < count; ++k) {
                const int* w = windows[k];
                const bool inside = w[0] >= 0 && w[0] < W && w[1] >= 0 && w[1] < H && w[2] >= 0 && w[2] < W &&
                                    w[3] >= 0 && w[3] < H;
                const int n = std::max(std::abs(w[2] - w[0]), std::abs(w[3] - w[1])) + 1;
                const bool axis = w[0] == w[2] || w[1] == w[3];
                const bool point = w[0] == w[2] && w[1] == w[3];
                if (!inside || point || (axis && half > 0) || n > pixel::TColourWalks::MaxSamples) {
                    EXPECT_EQ(lane[k], -1) << w[0] << "," << w[1] << " " << w[2] << "," << w[3];
                    continue;
                }
                if (lane[k] < 0) continue;  // no AVX2: every window is left to the caliper
                anyTogether = true;
                alone->SetWindow(w[0], w[1], w[2], w[3]);
                ASSERT_TRUE(alone->ProfileColour(&frame));
                const QevBW8Vector& profile = alone->GetAverageProfile();
                ASSERT_EQ(static_cast<int>(profile.GetCount()), n);
                ASSERT_EQ(walks->Steps[lane[k]] + 1, n);
                const unsigned char* p = walks->Profile(lane[k]);
                const float* d = walks->Derivative[lane[k]];
                uint64_t sides[4][2];
                pixel::LevelSides(alone->GetDerivative(), n, 20.0f, -20.0f, sides[0], sides[1], sides[2], sides[3]);
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(p[i], profile.GetData()[i]) << "sample " << i << " of window " << k;
                    ASSERT_EQ(d[i], alone->GetDerivative()[i]) << "sample " << i << " of window " << k;
                }
                for (int s = 0; s < 4; ++s) EXPECT_EQ(walks->Sides[lane[k]][s][0], sides[s][0]) << "side " << s;
            }
        }
    }
    if (!anyTogether) GTEST_SKIP() << "the processor walks no windows side by side";
}

// The cut-off test from bit words decides as the one that reads the
// derivative, for lobes anywhere along short profiles.
TEST(CaliperBand, CutOffFromLevelBitsDecidesAsFromTheDerivative)
{
    uint32_t seed = 5;
    std::vector<unsigned char> profile(64);
    std::vector<float> d(64);
    for (int round = 0; round < 20000; ++round) {
        const int count = 2 + static_cast<int>(Next(seed) % 63);
        for (int i = 0; i < count; ++i) profile[static_cast<size_t>(i)] = static_cast<unsigned char>(Next(seed) % 4 ? Next(seed) % 60 + 100 : Next(seed) % 256);
        pixel::CentralDifference(profile.data(), count, d.data());
        if (Next(seed) % 2) d[0] = static_cast<float>(static_cast<int>(Next(seed) % 81) - 40) * 0.5f;
        const int threshold = static_cast<int>(Next(seed) % 25);
        uint64_t sides[4][2];
        pixel::LevelSides(d.data(), count, static_cast<float>(threshold), static_cast<float>(-threshold), sides[0],
                          sides[1], sides[2], sides[3]);
        const uint64_t all = pixel::LowBits(count);
        QevPeak peak;
        peak.Start = static_cast<float>((Next(seed) % 1000) * 0.001 * (count + 2) - 1.0);
        peak.Width = static_cast<float>((Next(seed) % 1000) * 0.001 * count);
        for (int polarity : {0, 1}) {
            const uint64_t reached = ~(polarity == 0 ? sides[1][0] : sides[2][0]) & all;
            EXPECT_EQ(MLMeasureTool::IsTruncatedBits(peak, polarity, profile.data(), reached, count, threshold),
                      MLMeasureTool::IsTruncated(peak, polarity, profile.data(), d.data(), count, threshold))
                << "count " << count << " start " << peak.Start << " width " << peak.Width << " polarity " << polarity;
        }
    }
}

// The walk's main axis is chosen from the whole numbers where they are
// exact in float; the choice must be the one the slope's float quotient
// gives.
TEST(CaliperBand, WalkAxisFromWholeNumbersIsTheQuotientsChoice)
{
    std::vector<int> spans;
    for (int v = -300; v <= 300; ++v) spans.push_back(v);
    for (int v : {(1 << 24) - 2, (1 << 24) - 1, 1 << 24, (1 << 24) + 1, (1 << 24) + 2, 30000000})
        for (int sign : {-1, 1}) spans.push_back(sign * v);
    for (int dx : spans)
        for (int dy : spans) {
            if (dx == 0 || dy == 0) continue;
            const float s = static_cast<float>(dy) / static_cast<float>(dx);
            const calipersteps::TWalkPlan plan = calipersteps::PlanWalk(0, 0, dx, dy);
            ASSERT_EQ(plan.AlongX, static_cast<int>(s) == 0) << dx << ", " << dy;
            ASSERT_EQ(plan.Step, plan.AlongX ? (dx > 0 ? s : -s) : (dy > 0 ? 1.0f / s : -(1.0f / s))) << dx << ", " << dy;
        }
}
