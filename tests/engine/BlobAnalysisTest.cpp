// Run-length blob analysis: runs by polarity, labelling under four and eight
// neighbours, blob order, features, filter, sort and contours.
#include "EngineImages.h"

#include "imaging/QevObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Bright objects above 128, eight neighbours unless told otherwise.
void AnalyzeBright(QevObject& blobs, QevROIBW8& image, uint16_t connectivity = 1)
{
    blobs.SetUpper(128);
    blobs.SetMode(1);
    blobs.SetConnectivity(connectivity);
    blobs.Analyze(&image);
}

std::vector<std::pair<uint32_t, uint32_t>> RunsOf(const QevObject& blobs)
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const QevRun& r : blobs.GetRuns()) runs.emplace_back(r.StartX, r.EndX);
    return runs;
}

}  // namespace

TEST(BlobAnalysis, DarkModeCutsRowIntoRunsUpToTheLastColumn)
{
    QevImageBW8 image;
    const int row[] = {10, 200, 10, 10, 200, 200, 10};
    FillGrey(image, 7, 1, [&](int x, int) { return row[x]; });
    QevObject blobs;
    blobs.SetLower(128);
    blobs.SetMode(2);
    blobs.Analyze(&image);
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{0, 0}, {2, 3}, {6, 6}};
    EXPECT_EQ(RunsOf(blobs), expected);
    EXPECT_EQ(blobs.GetRuns()[2].Length, 1u);
    EXPECT_EQ(blobs.GetRuns()[1].Length, 2u);
}

TEST(BlobAnalysis, BandModeTakesOnlyLevelsStrictlyBetweenTheBounds)
{
    QevImageBW8 image;
    const int row[] = {50, 51, 99, 100, 75, 20};
    FillGrey(image, 6, 1, [&](int x, int) { return row[x]; });
    QevObject blobs;
    blobs.SetLower(50);
    blobs.SetUpper(100);
    blobs.SetMode(3);
    blobs.Analyze(&image);
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{1, 2}, {4, 4}};
    EXPECT_EQ(RunsOf(blobs), expected);
}

TEST(BlobAnalysis, NewAnalyserFindsNoObjectUntilThresholdsAreSet)
{
    QevImageBW8 image;
    FillGrey(image, 8, 8, [](int x, int) { return x * 36; });
    QevObject blobs;
    blobs.Analyze(&image);
    EXPECT_EQ(blobs.GetBlobCount(), 0u);
    EXPECT_EQ(blobs.GetBlob(0), nullptr);
}

TEST(BlobAnalysis, DiagonalNeighboursJoinOnlyWithEightConnectivity)
{
    QevImageBW8 image;
    DrawRows(image, {
                        ".....",
                        ".#...",
                        "..#..",
                        ".....",
                    });
    const struct {
        uint16_t connectivity;
        uint32_t blobs;
    } cases[] = {{1, 1}, {0, 2}, {7, 2}};  // any other code means four neighbours
    for (const auto& c : cases) {
        QevObject blobs;
        AnalyzeBright(blobs, image, c.connectivity);
        EXPECT_EQ(blobs.GetBlobCount(), c.blobs) << "connectivity " << c.connectivity;
    }
}

TEST(BlobAnalysis, UShapeIsOneBlobPlacedByItsLeftArm)
{
    // The arms start in row 1 with a dot between them; the right arm is
    // labelled after the dot but joins the left arm below.
    QevImageBW8 image;
    DrawRows(image, {
                        ".........",
                        ".#..#..#.",
                        ".#.....#.",
                        ".#.....#.",
                        ".#######.",
                        ".........",
                    });
    for (uint16_t connectivity : {0, 1}) {
        QevObject blobs;
        AnalyzeBright(blobs, image, connectivity);
        ASSERT_EQ(blobs.GetBlobCount(), 2u);
        EXPECT_EQ(blobs.GetBlob(0)->PixelCount, 13u);
        EXPECT_EQ(blobs.GetBlob(1)->PixelCount, 1u);
        EXPECT_EQ(blobs.GetBlob(1)->PixelList[0].X, 4.0f);
        // Runs and pixels of a blob come in raster order.
        const QevBlob* u = blobs.GetBlob(0);
        EXPECT_EQ(u->RunCount, 7u);
        EXPECT_EQ(u->PixelList.front().X, 1.0f);
        EXPECT_EQ(u->PixelList[1].X, 7.0f);
        EXPECT_EQ(u->PixelList.back().Y, 4.0f);
    }
}

TEST(BlobAnalysis, SquareOfNineHasItsFeaturesAndAnEightPixelContour)
{
    QevImageBW8 image;
    DrawRows(image, {
                        "......",
                        "......",
                        "..###.",
                        "..###.",
                        "..###.",
                        "......",
                    });
    QevObject blobs;
    AnalyzeBright(blobs, image);
    ASSERT_EQ(blobs.GetBlobCount(), 1u);
    blobs.ComputeFeatures(511, -1);
    const QevBlob* square = blobs.GetBlob(0);
    EXPECT_EQ(square->GetFeature(QevArea), 9.0f);
    EXPECT_EQ(square->GetFeature(QevCentroidX), 3.0f);
    EXPECT_EQ(square->GetFeature(QevCentroidY), 3.0f);
    EXPECT_EQ(square->GetFeature(QevGreyCentroidX), 3.0f);
    EXPECT_EQ(square->GetFeature(QevMinX), 2.0f);
    EXPECT_EQ(square->GetFeature(QevMinY), 2.0f);
    EXPECT_EQ(square->GetFeature(QevWidth), 3.0f);
    EXPECT_EQ(square->GetFeature(QevHeight), 3.0f);
    EXPECT_EQ(square->GetFeature(512), 9.0f);  // an unknown flag gives the area

    blobs.ExtractContour(0);
    ASSERT_EQ(square->Contour.size(), 8u);
    for (const BlobPoint& p : square->Contour) {
        EXPECT_FALSE(p.X == 3.0f && p.Y == 3.0f);
        EXPECT_EQ(p.Mark, 255);
        EXPECT_EQ(p.Grey[0], 255);
    }
    // A second extraction lists the pixels again.
    blobs.ExtractContour(0);
    EXPECT_EQ(square->Contour.size(), 16u);
}

TEST(BlobAnalysis, PixelsOnTheImageBorderAreContourPixels)
{
    QevImageBW8 image;
    DrawRows(image, {
                        "###.",
                        "###.",
                        "###.",
                    });
    QevObject blobs;
    AnalyzeBright(blobs, image);
    blobs.ExtractContour(0);
    // Only the centre (1, 1) has all eight neighbours set inside the image,
    // and it lies on no image border: it alone is left out.
    EXPECT_EQ(blobs.GetBlob(0)->Contour.size(), 8u);
}

TEST(BlobAnalysis, GreyCentroidWeighsPixelsByTheirGreyValue)
{
    // Pixels of 50 and 150 in one blob: the weighted centroid leans to the
    // brighter one.
    QevImageBW8 pair;
    FillGrey(pair, 4, 1, [](int x, int) { return x == 1 ? 50 : x == 2 ? 150 : 0; });
    QevObject blobs;
    blobs.SetUpper(10);
    blobs.SetMode(1);
    blobs.Analyze(&pair);
    blobs.ComputeFeatures(QevGreyCentroidX | QevCentroidX, 0);
    EXPECT_FLOAT_EQ(blobs.GetBlob(0)->GetFeature(QevGreyCentroidX), 1.75f);
    EXPECT_FLOAT_EQ(blobs.GetBlob(0)->GetFeature(QevCentroidX), 1.5f);

    // A blob of grey 0 (dark mode) has no weight: its plain centroid stands in.
    QevImageBW8 dark;
    FillGrey(dark, 5, 1, [](int x, int) { return x >= 1 && x <= 3 ? 0 : 200; });
    QevObject darkBlobs;
    darkBlobs.SetLower(10);
    darkBlobs.SetMode(0);
    darkBlobs.Analyze(&dark);
    darkBlobs.ComputeFeatures(QevGreyCentroidX | QevGreyCentroidY, -1);
    EXPECT_EQ(darkBlobs.GetBlob(0)->GetFeature(QevGreyCentroidX), 2.0f);
    EXPECT_EQ(darkBlobs.GetBlob(0)->GetFeature(QevGreyCentroidY), 0.0f);
}

class BlobListTest : public ::testing::Test {
protected:
    // Blobs of 3, 9, 6 and 4 pixels in label order.
    void SetUp() override
    {
        DrawRows(image, {
                            "###.........",
                            "............",
                            "###.###.##..",
                            "###.###.##..",
                            "###.........",
                        });
        AnalyzeBright(blobs, image, 0);
        blobs.ComputeFeatures(QevArea, -1);
    }
    std::vector<float> Areas()
    {
        std::vector<float> areas;
        for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) areas.push_back(blobs.GetBlob(i)->GetFeature(QevArea));
        return areas;
    }
    QevImageBW8 image;
    QevObject blobs;
};

TEST_F(BlobListTest, FilterDropsSmallBlobsAndSortPutsTheLargestFirst)
{
    ASSERT_EQ(Areas(), (std::vector<float>{3, 9, 6, 4}));
    blobs.Filter(QevArea, 0, 5.0f);
    EXPECT_EQ(Areas(), (std::vector<float>{9, 6}));
    blobs.Sort(0, QevArea);
    EXPECT_EQ(Areas(), (std::vector<float>{6, 9}));
    blobs.Sort(1, QevArea);
    EXPECT_EQ(Areas(), (std::vector<float>{9, 6}));
    EXPECT_EQ(blobs.GetBlob(2), nullptr);
}

TEST_F(BlobListTest, FilterModesRemoveAboveAndPutBlobsBack)
{
    const struct {
        int mode;
        float value;
        std::vector<float> areas;
    } steps[] = {
        {1, 5.0f, {3, 4}},        // drop those above 5
        {3, 8.0f, {3, 4, 9}},     // put back those above 8
        {2, 7.0f, {3, 4, 9, 6}},  // put back those below 7 not yet listed
        {0, 4.0f, {4, 9, 6}},     // drop those below 4
        {5, 100.0f, {4, 9, 6}},   // an unknown mode changes nothing
    };
    for (const auto& s : steps) {
        blobs.Filter(QevArea, s.mode, s.value);
        EXPECT_EQ(Areas(), s.areas) << "mode " << s.mode;
        EXPECT_EQ(blobs.GetBlobCount(), s.areas.size());
    }
}

TEST_F(BlobListTest, FeaturesOfOneListedBlobAndIndexesBeyondTheList)
{
    QevObject fresh;
    AnalyzeBright(fresh, image, 0);
    fresh.ComputeFeatures(QevWidth, 1);
    fresh.ComputeFeatures(QevWidth, 4);  // beyond the list: nothing
    fresh.ExtractContour(4);
    EXPECT_EQ(fresh.GetBlob(1)->GetFeature(QevWidth), 3.0f);
    EXPECT_EQ(fresh.GetBlob(0)->GetFeature(QevWidth), 0.0f);
    EXPECT_EQ(fresh.GetBlob(3)->GetFeature(QevWidth), 0.0f);
}

TEST(BlobAnalysis, RegionIsAnalysedInItsOwnCoordinates)
{
    QevImageBW8 image;
    DrawRows(image, {
                        "##......",
                        "........",
                        "....##..",
                        "....##..",
                    });
    QevROIBW8 region;
    region.AttachToParent(&image);
    region.SetPlacement(3, 1, 4, 3);
    QevObject blobs;
    AnalyzeBright(blobs, region);
    ASSERT_EQ(blobs.GetBlobCount(), 1u);
    EXPECT_EQ(blobs.GetOriginX(), 3);
    EXPECT_EQ(blobs.GetOriginY(), 1);
    const QevBlob* b = blobs.GetBlob(0);
    EXPECT_EQ(b->PixelCount, 4u);
    EXPECT_EQ(b->PixelList[0].X, 1.0f);
    EXPECT_EQ(b->PixelList[0].Y, 1.0f);
}

TEST(BlobAnalysis, AnalysingAgainReplacesTheBlobs)
{
    QevImageBW8 image;
    DrawRows(image, {"#.#.#"});
    QevObject blobs;
    AnalyzeBright(blobs, image);
    ASSERT_EQ(blobs.GetBlobCount(), 3u);
    DrawRows(image, {"##..."});
    blobs.Analyze(&image);
    ASSERT_EQ(blobs.GetBlobCount(), 1u);
    EXPECT_EQ(blobs.GetBlob(0)->PixelCount, 2u);
    EXPECT_TRUE(blobs.GetBlob(0)->Contour.empty());
    blobs.Analyze(nullptr);  // only the time is recorded
    EXPECT_EQ(blobs.GetBlobCount(), 1u);
}

TEST(BlobAnalysis, ContourOfEveryBlobHoldsThePixelsWithAZeroNeighbourInListOrder)
{
    // Random blobs of grey levels 0, 40, 200 and 255 on images wide and
    // narrow, with runs short and long and blobs on the border: in dark mode
    // (object pixels may be 0 themselves) and bright mode, every blob's
    // contour is its pixel list filtered by the eight-neighbour rule. The
    // bright bands repeat every period columns: runs of a few columns up to
    // runs whose inner columns are tested in more than two 64-column words.
    struct Case { int width, height, mode, lower, upper, period; };
    const Case cases[] = {{97, 31, 1, 0, 100, 40},  {97, 31, 2, 100, 0, 40},  {17, 12, 1, 0, 100, 40},
                          {300, 7, 1, 0, 100, 40},  {400, 9, 1, 0, 100, 150}, {260, 9, 2, 100, 0, 70},
                          {300, 9, 1, 0, 100, 19}};
    const int levels[] = {0, 40, 200, 255};
    uint32_t seed = 7;
    for (const Case& c : cases) {
        QevImageBW8 image;
        FillGrey(image, c.width, c.height, [&](int x, int y) {
            seed = seed * 1664525u + 1013904223u;
            // Long bright bands crossed by random pixels.
            const int r = static_cast<int>(seed >> 29);
            return (y % 5 == 2 && x % c.period < c.period - 5) || r < 3 ? levels[2 + (seed >> 20) % 2]
                                                                         : levels[(seed >> 20) % 2];
        });
        QevObject blobs;
        blobs.SetLower(static_cast<unsigned char>(c.lower));
        blobs.SetUpper(static_cast<unsigned char>(c.upper));
        blobs.SetMode(static_cast<unsigned char>(c.mode));
        blobs.SetConnectivity(1);
        blobs.Analyze(&image);
        ASSERT_GT(blobs.GetBlobCount(), 1u);
        const auto grey = [&](int x, int y) { return *image.PixelAddress(x, y); };
        for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) {
            blobs.ExtractContour(i);
            const QevBlob* blob = blobs.GetBlob(i);
            std::vector<std::pair<float, float>> expected, found;
            for (const BlobPoint& p : blob->PixelList) {
                const int x = static_cast<int>(p.X), y = static_cast<int>(p.Y);
                bool contour = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (!contour && (dx || dy) && grey(x + dx, y + dy) == 0) contour = true;
                if (contour) expected.emplace_back(p.X, p.Y);
            }
            for (const BlobPoint& p : blob->Contour) {
                found.emplace_back(p.X, p.Y);
                EXPECT_EQ(p.Mark, 255);
                EXPECT_EQ(p.Grey[0], grey(static_cast<int>(p.X), static_cast<int>(p.Y)));
            }
            ASSERT_EQ(found, expected) << c.width << "x" << c.height << " mode " << c.mode << " blob " << i;
        }
    }
}

TEST(BlobAnalysis, RunsOfEveryRowAreThoseOfThePlainPixelRule)
{
    // Rows are cut into runs from a bit mask made 16 and 32 pixels at a
    // time and walked 64 at a time: widths around those steps, runs that
    // end on a word's last bit or the row's last column, long empty and
    // long full stretches, in the three modes; the runs must be those of
    // testing pixel by pixel.
    struct Case { int width, height, mode, lower, upper; };
    const Case cases[] = {{1, 3, 1, 0, 100},    {7, 5, 1, 0, 100},    {8, 4, 2, 100, 0},   {9, 6, 3, 50, 180},
                          {15, 5, 1, 0, 100},   {16, 5, 2, 100, 0},   {17, 5, 3, 50, 180}, {31, 9, 1, 0, 100},
                          {32, 9, 2, 100, 0},   {33, 9, 3, 50, 180},  {48, 5, 1, 0, 100},  {63, 5, 2, 100, 0},
                          {64, 5, 1, 0, 100},   {65, 7, 2, 100, 0},   {127, 5, 3, 50, 180}, {128, 5, 1, 0, 100},
                          {129, 5, 2, 100, 0},  {257, 6, 3, 50, 180}, {640, 4, 1, 0, 100}};
    uint32_t seed = 5;
    for (const Case& c : cases) {
        QevImageBW8 image;
        int row = -1, kind = 0;
        FillGrey(image, c.width, c.height, [&](int x, int y) {
            if (y != row) row = y, kind = y % 4;
            seed = seed * 1664525u + 1013904223u;
            const int r = static_cast<int>(seed >> 24);
            switch (kind) {
            case 0: return r;                                   // every level, runs of a few pixels
            case 1: return (x / 37) % 2 ? 255 : 0;              // long stretches of one state
            case 2: return x % 8 == 7 || x % 64 == 0 || x == c.width - 1 ? 255 : 0;  // ends on word boundaries
            default: return r < 8 ? 255 : 20;                   // sparse single pixels
            }
        });
        QevObject blobs;
        blobs.SetLower(static_cast<unsigned char>(c.lower));
        blobs.SetUpper(static_cast<unsigned char>(c.upper));
        blobs.SetMode(static_cast<unsigned char>(c.mode));
        blobs.Analyze(&image);
        auto object = [&](unsigned char v) {
            return c.mode == 1 ? v > c.upper : c.mode == 3 ? c.lower < v && v < c.upper : v < c.lower;
        };
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> expected, found;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (!object(*image.PixelAddress(x, y)) || (x > 0 && object(*image.PixelAddress(x - 1, y)))) continue;
                int end = x;
                while (end + 1 < c.width && object(*image.PixelAddress(end + 1, y))) ++end;
                expected.emplace_back(static_cast<uint32_t>(y), static_cast<uint32_t>(x), static_cast<uint32_t>(end));
            }
        for (const QevRun& r : blobs.GetRuns()) {
            found.emplace_back(r.Y, r.StartX, r.EndX);
            EXPECT_EQ(r.Length, r.EndX - r.StartX + 1);
            EXPECT_EQ(r.Pixels, image.PixelAddress(static_cast<int>(r.StartX), static_cast<int>(r.Y)));
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(found, expected) << c.width << "x" << c.height << " mode " << c.mode;
    }
}
