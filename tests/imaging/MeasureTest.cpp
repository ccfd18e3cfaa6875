#include "imaging/QevImage.h"
#include "imaging/QevCurveRegression.h"
#include "imaging/QevMeasure.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A grey image whose pixel (x, y) is grey(x, y).
void Paint(QevImageBW8& image, int width, int height, const std::function<int(int, int)>& grey)
{
    image.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>(grey(x, y));
}

// The caliper is large (its tables are members); tests keep it on the heap.
class Caliper : public ::testing::Test {
protected:
    std::unique_ptr<QevMeasure> gauge = std::make_unique<QevMeasure>();
    QevImageBW8 image;

    // 100 x 50, grey 50 up to x = 19 and 200 from x = 20.
    void StepImage() { Paint(image, 100, 50, [](int x, int) { return x <= 19 ? 50 : 200; }); }

    std::vector<float> Positions(int polarity)
    {
        std::vector<float> out;
        for (int i = 0; i < gauge->GetPeakCount(polarity); ++i) out.push_back(gauge->GetPeak(polarity, 2, i)->Position);
        return out;
    }
};

}  // namespace

TEST_F(Caliper, FindsOneRisingEdgeOnAStepWithSubPixelPosition)
{
    StepImage();
    gauge->SetWindow(10, 5, 30, 5);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(gauge->GetPeakCount(0), 1);
    EXPECT_EQ(gauge->GetPeakCount(1), 0);
    const QevPeak edge = *gauge->GetPeak(0, 0, 0);
    EXPECT_NEAR(edge.Start, 8.0667, 1e-3);
    EXPECT_NEAR(edge.Width, 2.8667, 1e-3);
    EXPECT_NEAR(edge.Position, 9.5, 1e-4);
    EXPECT_NEAR(edge.Height, 85.391, 1e-2);
    EXPECT_NEAR(edge.Area, 163.19, 1e-2);
    EXPECT_NEAR(edge.X, 19.5, 1e-4);
    EXPECT_FLOAT_EQ(edge.Y, 5.0f);
    EXPECT_EQ(gauge->GetProfileLineCount(), 1);

    gauge->Measure(&image, false, true);
    EXPECT_EQ(gauge->GetPeakCount(0), 0);
    EXPECT_EQ(gauge->GetPeakCount(1), 0);
}

TEST_F(Caliper, ReversedWindowSeesTheStepAsFallingAtTheSamePlace)
{
    StepImage();
    gauge->SetWindow(30, 5, 10, 5);
    gauge->Measure(&image, true, true);
    EXPECT_EQ(gauge->GetPeakCount(0), 0);
    ASSERT_EQ(gauge->GetPeakCount(1), 1);
    const QevPeak edge = *gauge->GetPeak(1, 0, 0);
    EXPECT_NEAR(edge.Position, 10.5, 1e-4);
    EXPECT_NEAR(edge.X, 19.5, 1e-4);
    EXPECT_NEAR(edge.Height, 85.391, 1e-2);
    EXPECT_NEAR(edge.Area, 163.19, 1e-2);
}

TEST_F(Caliper, ObliqueWindowsPlaceTheEdgeAlongTheirLongerAxis)
{
    struct Case {
        int x1, y1, x2, y2;
        bool rows;  // the step runs between rows 19 and 20 instead of columns
        float x, y;
    };
    const Case cases[] = {
        {10, 0, 30, 10, false, 19.5f, 4.75f},
        {30, 10, 10, 0, false, 19.5f, 4.75f},
        {5, 10, 10, 30, true, 7.375f, 19.5f},
        {10, 30, 5, 10, true, 7.375f, 19.5f},
    };
    for (const Case& c : cases) {
        Paint(image, 100, 50, [&](int x, int y) { return (c.rows ? y : x) <= 19 ? 50 : 200; });
        gauge->SetWindow(c.x1, c.y1, c.x2, c.y2);
        gauge->Measure(&image, true, true);
        ASSERT_EQ(gauge->GetPeakCount(0) + gauge->GetPeakCount(1), 1) << c.x1 << "," << c.y1;
        const QevPeak edge = *gauge->GetPeak(gauge->GetPeakCount(0) ? 0 : 1, 0, 0);
        EXPECT_NEAR(edge.X, c.x, 1e-3) << c.x1 << "," << c.y1;
        EXPECT_NEAR(edge.Y, c.y, 1e-3) << c.x1 << "," << c.y1;
    }
}

TEST_F(Caliper, MeasuresInsideARegionInItsOwnCoordinates)
{
    StepImage();
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    region.SetPlacement(5, 10, 40, 20);
    gauge->SetWindow(5, 5, 25, 5);
    gauge->Measure(&region, true, true);
    ASSERT_EQ(gauge->GetPeakCount(0), 1);
    EXPECT_NEAR(gauge->GetPeak(0, 0, 0)->X, 14.5, 1e-4);
}

TEST_F(Caliper, ClipsTheWindowToTheImage)
{
    StepImage();
    struct Case {
        int x1, y1, x2, y2;
        int cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {-10, 5, 30, 5, 0, 5, 30, 5},
        {-10, 5, 120, 5, 0, 5, 99, 5},      // both ends outside: the chord through the image
        {-10, -10, 60, 60, 0, 0, 49, 49},   // oblique, cut at the left and the bottom
        {30, 70, 30, -3, 30, 49, 30, 0},    // vertical
        {10, 5, 30, 5, 10, 5, 30, 5},       // inside: unchanged
    };
    for (const Case& c : cases) {
        gauge->SetWindow(c.x1, c.y1, c.x2, c.y2);
        gauge->Measure(&image, true, true);
        int x1, y1, x2, y2;
        gauge->GetWindow(x1, y1, x2, y2);
        EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({c.cx1, c.cy1, c.cx2, c.cy2}))
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    gauge->SetWindow(-10, 5, 30, 5);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(gauge->GetPeakCount(0), 1);
    EXPECT_NEAR(gauge->GetPeak(0, 0, 0)->X, 19.5, 1e-4);
}

TEST_F(Caliper, WindowsThatMissTheImageCoincideOrOutgrowTheTablesGiveNoEdges)
{
    StepImage();
    const int windows[][4] = {
        {200, 0, 210, 10},  // the line misses the image
        {-20, 5, -10, 5},   // both ends left of the image: one point after clipping
        {20, 5, 20, 5},     // one point
    };
    for (const auto& w : windows) {
        gauge->SetWindow(10, 5, 30, 5);
        gauge->Measure(&image, true, true);
        ASSERT_EQ(gauge->GetPeakCount(0), 1);
        gauge->SetWindow(w[0], w[1], w[2], w[3]);
        gauge->Measure(&image, true, true);
        EXPECT_EQ(gauge->GetPeakCount(0), 0) << w[0];
        EXPECT_EQ(gauge->GetPeakCount(1), 0) << w[0];
        EXPECT_EQ(gauge->GetPeak(0, 0, 0), nullptr);
    }

    // The longest window the tables take spans 1025 pixels; one pixel more is refused.
    Paint(image, 1100, 10, [](int x, int) { return x <= 500 ? 30 : 220; });
    gauge->SetWindow(0, 5, 1024, 5);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(gauge->GetPeakCount(0), 1);
    EXPECT_NEAR(gauge->GetPeak(0, 0, 0)->X, 500.5, 1e-3);
    gauge->SetWindow(0, 5, 1025, 5);
    gauge->Measure(&image, true, true);
    EXPECT_EQ(gauge->GetPeakCount(0), 0);

    // A null image leaves everything as it was; no polarity empties the lists.
    gauge->SetWindow(10, 5, 30, 5);
    Paint(image, 100, 50, [](int x, int) { return x <= 19 ? 50 : 200; });
    gauge->Measure(&image, true, true);
    gauge->Measure(nullptr, true, true);
    EXPECT_EQ(gauge->GetPeakCount(0), 1);
    gauge->Measure(&image, false, false);
    EXPECT_EQ(gauge->GetPeakCount(0), 0);
}

TEST_F(Caliper, ParallelLinesStopAtTheImageBorder)
{
    // Every column (or row) has its own grey, so the average shows which
    // lines were sampled.
    struct Case {
        int x1, y1, x2, y2;
        int lines, average;
    };
    const Case cases[] = {
        {0, 5, 0, 40, 3, 20},     // columns 0, 1, 2
        {99, 5, 99, 40, 3, 188},  // columns 97, 98, 99
        {10, 0, 60, 0, 3, 20},    // rows 0, 1, 2
        {10, 49, 60, 49, 3, 188}, // rows 47, 48, 49
        {50, 5, 50, 40, 5, 200},  // columns 48 .. 52
        {10, 5, 60, 30, 1, 0},    // oblique: the centre line alone
    };
    for (const Case& c : cases) {
        const bool columns = c.x1 == c.x2;
        Paint(image, 100, 50, [&](int x, int y) {
            const int k = columns ? x : y;
            const int last = columns ? 99 : 49;
            return k <= 2 ? 10 * k + 10 : k >= last - 2 ? 190 - 2 * (last - k) : 200;
        });
        gauge->SetHalfWidth(2);
        gauge->SetWindow(c.x1, c.y1, c.x2, c.y2);
        gauge->Measure(&image, true, true);
        EXPECT_EQ(gauge->GetProfileLineCount(), c.lines) << c.x1 << "," << c.y1;
        if (c.lines > 1) {
            EXPECT_EQ(*gauge->GetAverageProfile().At(3), c.average) << c.x1 << "," << c.y1;
        }
    }
}

TEST_F(Caliper, CentralEndsTakeTheEndSamplesDerivativeWithThePixelBeyondTheWindow)
{
    // Grey curving along both axes, so that a central and a one-sided
    // difference differ everywhere.
    EXPECT_FALSE(gauge->GetCentralEnds());
    const auto grey = [](int x, int y) { return x * x / 20 + y * y / 20; };
    Paint(image, 60, 40, grey);
    // The mean of a band's pixels as the caliper rounds it, half up.
    const auto mean = [](int sum, int lines) { return (2 * sum + lines) / (2 * lines); };
    struct Case {
        int x1, y1, x2, y2, half;
        // The pixel (or, with a half-width, the band's centre pixel) one
        // step beyond each end, x -1 where the image ends there.
        int bx, by, ax, ay;
    };
    const Case cases[] = {
        {10, 5, 30, 5, 0, 9, 5, 31, 5},       // along a row
        {30, 5, 10, 5, 0, 31, 5, 9, 5},       // the same, reversed
        {20, 4, 20, 30, 2, 20, 3, 20, 31},    // down a column, five columns wide
        {10, 10, 30, 20, 0, 9, 10, 31, 21},   // oblique: the walk's next step at each end
        {12, 30, 18, 10, 0, 12, 31, 18, 9},   // oblique, steep and upward
        {0, 8, 25, 8, 0, -1, 0, 26, 8},       // at the image's left border
        {15, 36, 15, 39, 1, 15, 35, -1, 0},   // at the bottom border, three columns wide
    };
    for (const Case& c : cases) {
        gauge->SetHalfWidth(c.half);
        gauge->SetWindow(c.x1, c.y1, c.x2, c.y2);
        gauge->SetCentralEnds(false);
        gauge->Measure(&image, true, true);
        const int n = static_cast<int>(gauge->GetAverageProfile().GetCount());
        ASSERT_GE(n, 3);
        const std::vector<float> oneSided(gauge->GetDerivative(), gauge->GetDerivative() + n);
        const unsigned char* p = gauge->GetAverageProfile().GetData();
        EXPECT_EQ(oneSided[0], static_cast<float>(p[1] - p[0])) << c.x1 << "," << c.y1;

        gauge->SetCentralEnds(true);
        gauge->Measure(&image, true, true);
        ASSERT_EQ(static_cast<int>(gauge->GetAverageProfile().GetCount()), n);
        const float* d = gauge->GetDerivative();
        const auto beyond = [&](int x, int y) {
            if (c.half == 0) return grey(x, y);
            int sum = 0;
            for (int k = -c.half; k <= c.half; ++k) sum += c.x1 == c.x2 ? grey(x + k, y) : grey(x, y + k);
            return mean(sum, 2 * c.half + 1);
        };
        const float first = c.bx < 0 ? oneSided[0] : (p[1] - beyond(c.bx, c.by)) * 0.5f;
        const float last = c.ax < 0 ? oneSided[n - 1] : (beyond(c.ax, c.ay) - p[n - 2]) * 0.5f;
        EXPECT_EQ(d[0], first) << c.x1 << "," << c.y1;
        EXPECT_EQ(d[n - 1], last) << c.x1 << "," << c.y1;
        // The profile and the samples between the ends stay as they were.
        for (int i = 1; i + 1 < n; ++i) EXPECT_EQ(d[i], oneSided[i]) << c.x1 << "," << c.y1 << " at " << i;
    }

    // With smoothing the ends keep the one-sided difference.
    gauge->SetHalfWidth(0);
    gauge->SetSmoothing(1);
    gauge->SetWindow(10, 5, 30, 5);
    gauge->SetCentralEnds(true);
    gauge->Measure(&image, true, true);
    const unsigned char* p = gauge->GetAverageProfile().GetData();
    EXPECT_EQ(gauge->GetDerivative()[0], static_cast<float>(p[1] - p[0]));
    EXPECT_EQ(gauge->GetDerivative()[20], static_cast<float>(p[20] - p[19]));
}

TEST_F(Caliper, SmoothingAveragesTheProfileOnlyWhenItIsLongEnough)
{
    StepImage();
    gauge->SetWindow(10, 5, 30, 5);
    gauge->SetSmoothing(2);
    gauge->Measure(&image, true, true);
    const QevBW8Vector& profile = gauge->GetAverageProfile();
    EXPECT_EQ(*profile.At(7), 50);
    EXPECT_EQ(*profile.At(8), 80);   // (4 x 50 + 200) / 5
    EXPECT_EQ(*profile.At(9), 110);
    EXPECT_EQ(*profile.At(10), 140);
    EXPECT_EQ(*profile.At(11), 170);
    EXPECT_EQ(*profile.At(12), 200);
    EXPECT_EQ(*profile.At(0), 50);   // the first sample repeats before the start
    EXPECT_EQ(*profile.At(20), 200);
    ASSERT_EQ(gauge->GetPeakCount(0), 1);
    EXPECT_NEAR(gauge->GetPeak(0, 0, 0)->X, 19.5, 1e-3);

    gauge->SetSmoothing(9);
    gauge->SetWindow(12, 5, 29, 5);  // 18 samples, fewer than 19
    gauge->Measure(&image, true, true);
    EXPECT_EQ(*gauge->GetAverageProfile().At(7), 50);
    EXPECT_EQ(*gauge->GetAverageProfile().At(8), 200);
}

TEST(CaliperSettings, ClampsThresholdsAndSmoothing)
{
    auto gauge = std::make_unique<QevMeasure>();
    EXPECT_EQ(gauge->GetThreshold(), 5);
    EXPECT_EQ(gauge->GetMinHeight(), 5);
    EXPECT_EQ(gauge->GetMinArea(), 20);
    EXPECT_EQ(gauge->GetSmoothing(), 0);
    int x1, y1, x2, y2;
    gauge->GetWindow(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2, gauge->GetCentreX(), gauge->GetCentreY()}),
              std::vector<int>({20, 20, 40, 20, 30, 20}));

    struct Case {
        void (QevMeasure::*set)(int);
        int (QevMeasure::*get)() const;
        int given, stored;
    };
    const Case cases[] = {
        {&QevMeasure::SetThreshold, &QevMeasure::GetThreshold, 300, 255},
        {&QevMeasure::SetThreshold, &QevMeasure::GetThreshold, -1, 0},
        {&QevMeasure::SetMinHeight, &QevMeasure::GetMinHeight, -4, 0},
        {&QevMeasure::SetMinHeight, &QevMeasure::GetMinHeight, 40, 40},
        {&QevMeasure::SetMinArea, &QevMeasure::GetMinArea, 256, 255},
        {&QevMeasure::SetSmoothing, &QevMeasure::GetSmoothing, 12, 9},
        {&QevMeasure::SetSmoothing, &QevMeasure::GetSmoothing, -2, 0},
    };
    for (const Case& c : cases) {
        (gauge.get()->*c.set)(c.given);
        EXPECT_EQ((gauge.get()->*c.get)(), c.stored) << c.given;
    }

    gauge->SetWindow(3, 8, 6, 8);
    EXPECT_EQ(gauge->GetCentreX(), 5);  // 4.5 + 0.5 truncated
    EXPECT_TRUE(gauge->IsHorizontal());
    EXPECT_FALSE(gauge->IsVertical());
}

TEST(CaliperSettings, OuterRectWidensByTheParallelLines)
{
    auto gauge = std::make_unique<QevMeasure>();
    gauge->SetHalfWidth(3);
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {10, 40, 10, 5, 2, 0, 18, 45},
        {30, 5, 10, 5, 5, -3, 35, 13},
        {10, 5, 30, 25, 5, 0, 35, 30},
    };
    for (const Case& c : cases) {
        gauge->SetWindow(c.x1, c.y1, c.x2, c.y2);
        int l, t, r, b;
        gauge->GetOuterRect(l, t, r, b);
        EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({c.left, c.top, c.right, c.bottom}));
    }
}

TEST_F(Caliper, PicksEdgesByStrengthAndByIndexFromEitherEnd)
{
    // Rising steps of 60, 100 and 40 at x = 19.5, 39.5 and 59.5.
    Paint(image, 100, 20, [](int x, int) { return x < 20 ? 0 : x < 40 ? 60 : x < 60 ? 160 : 200; });
    gauge->SetWindow(0, 10, 99, 10);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(Positions(0), std::vector<float>({19.5f, 39.5f, 59.5f}));
    struct Case {
        int mode, index;
        float x;
        int selected;
    };
    const Case cases[] = {
        {0, 0, 39.5f, 1}, {1, 0, 59.5f, 2}, {2, 0, 19.5f, 0}, {2, 2, 59.5f, 2},
        {3, 0, 59.5f, 2}, {3, 1, 39.5f, 1}, {3, 2, 19.5f, 0},
    };
    for (const Case& c : cases) {
        const QevPeak* edge = gauge->GetPeak(0, c.mode, c.index);
        ASSERT_NE(edge, nullptr) << c.mode << " " << c.index;
        EXPECT_NEAR(edge->X, c.x, 1e-3) << c.mode << " " << c.index;
        EXPECT_EQ(gauge->GetSelectedRising(), c.selected) << c.mode << " " << c.index;
    }
    for (int index : {3, -1}) {
        EXPECT_EQ(gauge->GetPeak(0, 2, index), nullptr);
        EXPECT_EQ(gauge->GetSelectedRising(), -1);
        gauge->GetPeak(0, 0, 0);
        EXPECT_EQ(gauge->GetPeak(0, 3, index), nullptr);
        EXPECT_EQ(gauge->GetSelectedRising(), -1);
    }
    // Empty falling list, pair modes by index, unknown polarity or mode.
    EXPECT_EQ(gauge->GetPeak(1, 2, 0), nullptr);
    EXPECT_EQ(gauge->GetSelectedFalling(), -1);
    EXPECT_EQ(gauge->GetPeak(1, 0, 0), nullptr);
    EXPECT_EQ(gauge->GetPeak(2, 2, 0), nullptr);
    EXPECT_EQ(gauge->GetPeak(2, 3, 0), nullptr);
    EXPECT_EQ(gauge->GetPeak(3, 0, 0), nullptr);
    EXPECT_EQ(gauge->GetPeak(0, 4, 0), nullptr);
    EXPECT_EQ(gauge->GetPeakCount(2), 0);
}

TEST_F(Caliper, EqualStrengthsPickTheEdgeNearerTheFirstWindowPoint)
{
    // Two rising steps of 100 at x = 19.5 and 49.5, then the window reversed.
    Paint(image, 100, 20, [](int x, int) { return x < 20 ? 0 : x < 50 ? 100 : 200; });
    gauge->SetWindow(0, 10, 99, 10);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(gauge->GetPeakCount(0), 2);
    EXPECT_NEAR(gauge->GetPeak(0, 0, 0)->X, 19.5, 1e-3);
    EXPECT_NEAR(gauge->GetPeak(0, 1, 0)->X, 19.5, 1e-3);
    gauge->SetWindow(99, 10, 0, 10);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(gauge->GetPeakCount(1), 2);
    EXPECT_NEAR(gauge->GetPeak(1, 0, 0)->X, 49.5, 1e-3);
    EXPECT_NEAR(gauge->GetPeak(1, 1, 0)->X, 49.5, 1e-3);
}

TEST_F(Caliper, PairLiesAtTheGreyWeightedCentreBetweenTheTwoEdges)
{
    // A bright bar over x = 30 .. 44 and a fainter one over x = 60 .. 64.
    Paint(image, 100, 20, [](int x, int) { return x >= 30 && x < 45 ? 200 : x >= 60 && x < 65 ? 60 : 20; });
    gauge->SetWindow(0, 10, 99, 10);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(gauge->GetPeakCount(0), 2);
    ASSERT_EQ(gauge->GetPeakCount(1), 2);
    const QevPeak* strong = gauge->GetPeak(2, 0, 0);
    ASSERT_NE(strong, nullptr);
    EXPECT_NEAR(strong->X, 37.0, 1e-3);  // 29 .. 45, symmetric about 37
    EXPECT_FLOAT_EQ(strong->Y, 10.0f);
    const QevPeak* faint = gauge->GetPeak(2, 1, 0);
    ASSERT_NE(faint, nullptr);
    EXPECT_NEAR(faint->X, 62.0, 1e-3);

    // No falling edge: no pair.
    Paint(image, 100, 20, [](int x, int) { return x < 50 ? 20 : 200; });
    gauge->Measure(&image, true, true);
    EXPECT_EQ(gauge->GetPeak(2, 0, 0), nullptr);
}

TEST_F(Caliper, PairOverAnAllZeroStretchTakesItsPlainCentre)
{
    // Two single bright pixels at x = 2 and 8 on black: a falling edge at 3
    // and, stronger, a rising edge at 7, with nothing but 0 from 3 to 7.
    Paint(image, 11, 3, [](int x, int) { return x == 2 ? 10 : x == 8 ? 20 : 0; });
    gauge->SetThreshold(0);
    gauge->SetMinHeight(0);
    gauge->SetMinArea(0);
    gauge->SetWindow(0, 1, 10, 1);
    gauge->Measure(&image, true, true);
    ASSERT_EQ(Positions(0), std::vector<float>({1.0f, 7.0f}));
    ASSERT_EQ(Positions(1), std::vector<float>({3.0f}));
    const QevPeak* pair = gauge->GetPeak(2, 0, 0);
    ASSERT_NE(pair, nullptr);
    EXPECT_FLOAT_EQ(pair->X, 5.0f);
    EXPECT_FLOAT_EQ(pair->Y, 1.0f);
}

TEST(ProfileOperations, LineProfileTakesOneSampleAPixelAlongTheLongerAxis)
{
    QevImageBW8 image;
    Paint(image, 10, 10, [](int x, int y) { return x + 10 * y; });  // the pixel tells where it is
    struct Case {
        int x1, y1, x2, y2;
        int result;
        std::vector<int> samples;
    };
    const Case cases[] = {
        {1, 1, 5, 3, 0, {11, 22, 23, 34, 35}},  // shallow, rounded by adding 0.5
        {5, 3, 1, 1, 0, {35, 34, 23, 22, 11}},  // the same walked back
        {2, 1, 3, 5, 0, {12, 22, 33, 43, 53}},  // steep
        {3, 5, 3, 2, 0, {53, 43, 33, 23}},      // vertical, upward
        {7, 4, 4, 4, 0, {47, 46, 45, 44}},      // horizontal, leftward
        {4, 4, 4, 4, 0, {44}},
        {-1, 0, 3, 3, -1, {}},                   // an end outside the image
        {0, 0, 10, 0, -1, {}},
    };
    QevBW8Vector profile;
    for (const Case& c : cases) {
        EXPECT_EQ(QevImage::LineProfile(&image, c.x1, c.y1, c.x2, c.y2, profile), c.result) << c.x1 << "," << c.y1;
        std::vector<int> samples;
        for (uint32_t i = 0; i < profile.GetCount(); ++i) samples.push_back(*profile.At(i));
        EXPECT_EQ(samples, c.samples) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    EXPECT_EQ(QevImage::LineProfile(nullptr, 0, 0, 1, 1, profile), -1);
}

TEST(ProfileOperations, MovingAverageRepeatsTheEndsAndRefusesMismatchedVectors)
{
    QevBW8Vector source, target;
    source.Reset();
    for (int v : {0, 30, 60, 90, 120}) source.Append(static_cast<unsigned char>(v));
    target.SetCount(5);
    QevImage::MovingAverage(source, target, 1);
    std::vector<int> out;
    for (uint32_t i = 0; i < 5; ++i) out.push_back(*target.At(i));
    EXPECT_EQ(out, std::vector<int>({10, 30, 60, 90, 110}));  // (0 + 0 + 30) / 3 at the start

    target.SetCount(4);
    *target.At(0) = 77;
    QevImage::MovingAverage(source, target, 1);
    EXPECT_EQ(*target.At(0), 77);
    target.SetCount(5);
    QevImage::MovingAverage(source, target, 3);  // 5 samples are fewer than 7
    EXPECT_EQ(*target.At(0), 77);

    float d[5];
    QevImage::Derivative(source, d);
    EXPECT_EQ(std::vector<float>(d, d + 5), std::vector<float>({30, 30, 30, 30, 30}));
}

// The edges of a lobe come from the first three coefficients of the caller's
// regression: a line has no vertex and gives none; a cubic fitted to
// symmetric lobes has no cubic term and gives the parabola's edges (its four
// coefficients are written into room of their own).
TEST(ProfileOperations, FindPeaksTakesTheFirstThreeCoefficientsOfAnyOrder)
{
    const float d[] = {0, 0, 10, 40, 10, 0, 0, -5, -30, -5, 0};
    auto edges = [&d](int order) {
        QevCurveRegression regression(order);
        QevPeak rising[8], falling[8];
        int risingCount = -1, fallingCount = -1;
        QevImage::FindPeaks(0, 0, 10, 0, d, 11, rising, falling, risingCount, fallingCount, 3, 1, 1, true, true,
                            regression);
        std::vector<float> out;
        for (int i = 0; i < risingCount; ++i) out.insert(out.end(), {rising[i].Position, rising[i].Height});
        out.push_back(-1.0f);
        for (int i = 0; i < fallingCount; ++i) out.insert(out.end(), {falling[i].Position, falling[i].Height});
        return out;
    };
    const std::vector<float> parabola = edges(2);
    ASSERT_EQ(parabola.size(), 5u);
    EXPECT_FLOAT_EQ(parabola[0], 3.0f);
    EXPECT_FLOAT_EQ(parabola[3], 8.0f);
    EXPECT_EQ(edges(1), std::vector<float>({-1.0f}));
    EXPECT_EQ(edges(3), parabola);
}
