// The grey histogram of a region, the four automatic thresholds, the
// colour-to-grey conversion and the engine's small settings.
#include "EngineImages.h"

#include "imaging/Measure.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// An image of width x height pixels whose grey levels occur as often as the
// counts say (they must add up to width x height), in level order.
void ImageOfHistogram(QevImageBW8& image, int width, int height, const std::vector<int>& counts)
{
    image.Resize(width, height);
    int level = 0, left = counts[0];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            while (left == 0) left = counts[static_cast<size_t>(++level)];
            *image.PixelAddress(x, y) = static_cast<unsigned char>(level);
            --left;
        }
}

std::vector<int> Triangles(int c1, int w1, int s1, int c2, int w2, int s2)
{
    std::vector<int> h(256, 0);
    for (int g = 0; g < 256; ++g) h[g] = std::max(0, s1 * (w1 - std::abs(g - c1))) + std::max(0, s2 * (w2 - std::abs(g - c2)));
    return h;
}

class ThresholdTest : public ::testing::Test {
protected:
    std::unique_ptr<TMeasure> engine = std::make_unique<TMeasure>();
    QevImageBW8 image;
};

}  // namespace

TEST_F(ThresholdTest, HistogramCountsOnlyTheRegion)
{
    FillGrey(image, 10, 8, [](int x, int y) { return x >= 2 && x < 6 && y >= 1 && y < 4 ? (x < 4 ? 40 : 90) : 200; });
    QevROIBW8 region;
    region.AttachToParent(&image);
    region.SetPlacement(2, 1, 4, 3);
    TGreyHistogram h;
    engine->GreyHistogram(&region, &h, false, nullptr);
    EXPECT_EQ(h.Total, 12);
    EXPECT_EQ(h.Bins[40], 6);
    EXPECT_EQ(h.Bins[90], 6);
    EXPECT_EQ(h.Bins[200], 0);

    // A null region leaves the record as it was.
    h.Bins[7] = 3;
    engine->GreyHistogram(nullptr, &h, false, nullptr);
    EXPECT_EQ(h.Bins[7], 3);
    EXPECT_EQ(h.Total, 12);
}

TEST_F(ThresholdTest, HistogramOfARegionOfOddWidthCountsEveryPixelOnce)
{
    const auto grey = [](int x, int y) { return (x * 11 + y * 3) % 7 * 30; };
    FillGrey(image, 23, 5, grey);
    QevROIBW8 region;
    region.AttachToParent(&image);
    region.SetPlacement(1, 1, 21, 3);
    TGreyHistogram h;
    engine->GreyHistogram(&region, &h, false, nullptr);
    int expected[256] = {};
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 22; ++x) ++expected[grey(x, y)];
    EXPECT_EQ(h.Total, 63);
    for (int g = 0; g < 256; ++g) EXPECT_EQ(h.Bins[g], expected[g]) << g;
}

TEST_F(ThresholdTest, HistogramDrawsBlueBarsOnWhite)
{
    FillGrey(image, 16, 4, [](int x, int) { return x < 12 ? 0 : 128; });  // 48 at 0, 16 at 128
    TBitmap picture;
    picture.SetSize(256, 100);
    TCanvas* dc = picture.Canvas();
    dc->Pen()->SetColor(clRed);
    TGreyHistogram h;
    engine->GreyHistogram(&image, &h, true, dc->Handle());
    const TColor blue = RGB(0, 0, 255);
    EXPECT_EQ(dc->Pixels(0, 1), blue);     // the full bar of level 0
    EXPECT_EQ(dc->Pixels(128, 70), blue);  // a third of the height at level 128
    EXPECT_EQ(dc->Pixels(128, 60), clWhite);
    EXPECT_EQ(dc->Pixels(60, 50), clWhite);
    EXPECT_EQ(dc->Pen()->Color(), clRed);  // the previous pen is back

    // An empty region: only the white ground.
    dc->Brush()->SetColor(clBlack);
    dc->FillRect(TRect(0, 0, 256, 100));
    QevROIBW8 empty;
    empty.AttachToParent(&image);
    empty.SetPlacement(0, 0, 0, 0);
    engine->GreyHistogram(&empty, &h, true, dc->Handle());
    EXPECT_EQ(h.Total, 0);
    EXPECT_EQ(dc->Pixels(0, 99), clWhite);
}

TEST_F(ThresholdTest, EachMethodSplitsTwoSeparateModes)
{
    // Dark mode 40 .. 80 peaking at 60, bright mode 170 .. 210 peaking at 190.
    std::vector<int> h(256, 0);
    for (int v = 40; v <= 80; ++v) h[v] += 21 - std::abs(v - 60);
    for (int v = 170; v <= 210; ++v) h[v] += 21 - std::abs(v - 190);
    ImageOfHistogram(image, 42, 21, h);
    EXPECT_EQ(engine->ThresholdIterative(&image), 125);  // between the class means 60 and 190
    // Every split in the gap scores alike; the lowest one wins.
    EXPECT_EQ(engine->ThresholdOtsu(&image), 81);
    EXPECT_EQ(engine->ThresholdEntropy(&image), 81);
    // The first falling level of the bright mode, far above the dark one's.
    EXPECT_EQ(engine->ThresholdPeakSpacing(&image), 191);
}

TEST_F(ThresholdTest, EachMethodFindsTheValleyOfOverlappingModes)
{
    // Modes at 80 and 165 whose flanks meet at 120.
    ImageOfHistogram(image, 300, 295, Triangles(80, 40, 30, 165, 45, 20));
    for (int t : {engine->ThresholdIterative(&image), engine->ThresholdOtsu(&image), engine->ThresholdEntropy(&image)}) {
        EXPECT_GE(t, 110);
        EXPECT_LE(t, 130);
    }
    EXPECT_EQ(engine->ThresholdPeakSpacing(&image), 166);
}

TEST_F(ThresholdTest, IterativeThresholdOfOneLevelIsHalfOfIt)
{
    for (int v : {200, 129, 100, 7}) {
        FillGrey(image, 8, 8, [&](int, int) { return v; });
        EXPECT_EQ(engine->ThresholdIterative(&image), v / 2) << v;
    }
}

TEST_F(ThresholdTest, IterativeThresholdOfAVeryLargeImage)
{
    // 22 million pixels, 80 % at 255: the sum of the grey values passes 2^32.
    FillGrey(image, 5000, 4400, [](int, int y) { return y < 880 ? 20 : 255; });
    EXPECT_EQ(engine->ThresholdIterative(&image), 137);
}

TEST_F(ThresholdTest, OtsuOfTwoLevelsIsJustAboveTheLowerOne)
{
    const struct {
        int a, b;
    } cases[] = {{10, 200}, {100, 101}, {0, 253}, {140, 250}};
    for (const auto& c : cases) {
        FillGrey(image, 6, 4, [&](int x, int) { return x < 2 ? c.a : c.b; });
        EXPECT_EQ(engine->ThresholdOtsu(&image), c.a + 1) << c.a << ", " << c.b;
    }
}

TEST_F(ThresholdTest, PeakSpacingNeedsTwentyLevelsBetweenFallingPoints)
{
    // Two plateaus: the first one's falling flank ends at 64, the second's
    // starts one level below its last level.
    const struct {
        int secondEnd;
        int threshold;
    } cases[] = {{84, 0}, {85, 84}, {120, 119}};
    for (const auto& c : cases) {
        std::vector<int> h(256, 0);
        for (int g = 40; g <= 60; ++g) h[g] = 100;
        for (int g = 70; g <= c.secondEnd; ++g) h[g] = 100;
        int total = 0;
        for (int n : h) total += n;
        ImageOfHistogram(image, total / 100, 100, h);
        EXPECT_EQ(engine->ThresholdPeakSpacing(&image), c.threshold) << c.secondEnd;
    }
    // One plateau: its first falling point is never taken.
    std::vector<int> one(256, 0);
    for (int g = 40; g <= 59; ++g) one[g] = 100;
    ImageOfHistogram(image, 20, 100, one);
    EXPECT_EQ(engine->ThresholdPeakSpacing(&image), 0);
}

TEST_F(ThresholdTest, EmptyRegionGivesTheFixedFallbacks)
{
    FillGrey(image, 4, 4, [](int, int) { return 90; });
    QevROIBW8 empty;
    empty.AttachToParent(&image);
    empty.SetPlacement(1, 1, 0, 0);
    EXPECT_EQ(engine->ThresholdIterative(&empty), 0);
    EXPECT_EQ(engine->ThresholdOtsu(&empty), 1);
    EXPECT_EQ(engine->ThresholdEntropy(&empty), 1);
    EXPECT_EQ(engine->ThresholdPeakSpacing(&empty), 0);
}

TEST_F(ThresholdTest, ColourFrameBecomesTheMeanOfItsChannels)
{
    QevImageC24 frame;
    frame.Resize(3, 2);
    const unsigned char pixels[6][3] = {{1, 2, 2}, {255, 255, 255}, {100, 0, 0}, {0, 0, 0}, {10, 20, 30}, {2, 2, 1}};
    for (int i = 0; i < 6; ++i) {
        unsigned char* p = frame.PixelAddress(i % 3, i / 3);
        p[0] = pixels[i][0];
        p[1] = pixels[i][1];
        p[2] = pixels[i][2];
    }
    QevImageBW8 grey;
    grey.Resize(7, 7);
    engine->CopyColourToGrey(frame, grey);
    ASSERT_EQ(grey.GetWidth(), 3);
    ASSERT_EQ(grey.GetHeight(), 2);
    const int expected[6] = {1, 255, 33, 0, 20, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(*grey.PixelAddress(i % 3, i / 3), expected[i]) << i;
}

TEST_F(ThresholdTest, ToolOptionAndObjectPoint)
{
    engine->SetToolOption(125);
    EXPECT_EQ(engine->ThresholdMethod, 125);
    engine->SetObjectPoint(100.9, -3.7);
    EXPECT_EQ(engine->GetObjectPoint(), TPoint(100, -3));
}
