// The object tools: the object under the seed point, its outline pieces, and
// the points, lines, circles, ellipses and centroids made of them.
#include "EngineRig.h"
#include "EngineTones.h"
#include "imaging/QevObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

TEST(SeedObject, TheSeedsSideBecomesTheObjectWhateverItsShade)
{
    struct Case {
        const char* name;
        int background, disc;
    };
    for (const Case c : {Case{"white disc on black", 0, 255}, Case{"black disc on white", 255, 0}}) {
        QevImageBW8 picture;
        // A second, larger disc of the same shade that must not be taken.
        DrawShapes(picture, 160, 120, c.background, c.disc, [](double u, double v) {
            return Disc(40, 60, 15)(u, v) || Disc(110, 60, 30)(u, v);
        });
        TEngineRig rig;
        rig.LoadSeed(picture, TPoint(40, 60));
        rig.Engine->ObjectOfPoint();
        const PointVector& points = rig.Engine->PointResults;
        ASSERT_FALSE(points.empty()) << c.name;
        for (const TImgPoint& p : points) {
            EXPECT_NEAR(Distance(p.PixelX, p.PixelY, 40, 60), 15.0, 1.5) << c.name;
            EXPECT_EQ(p.X, 0.0);
        }
        // The engine's working image is left binarised, the object white.
        EXPECT_EQ(*rig.Engine->WorkImage.PixelAddress(40, 60), 255) << c.name;
        EXPECT_EQ(*rig.Engine->WorkImage.PixelAddress(5, 5), 0) << c.name;
    }
}

TEST(SeedObject, LabelsOffTheImageOnTheBackgroundAndBelowTheSmallestArea)
{
    // A 4 x 5 block (20 pixels) and a 19-pixel block, white on black; on
    // the right a field at the threshold itself, which is background on
    // either side of the vote.
    QevImageBW8 picture;
    FillGrey(picture, 60, 40, [](int x, int y) {
        const bool twenty = x >= 10 && x < 14 && y >= 10 && y < 15;
        const bool nineteen = x >= 30 && x < 34 && y >= 10 && y < 15 && !(x == 33 && y == 14);
        return twenty || nineteen ? 255 : x >= 42 ? 128 : 0;
    });
    struct Case {
        const char* name;
        TPoint seed;
        bool found;
    };
    for (const Case c : {Case{"20 pixels", {11, 12}, true}, Case{"19 pixels", {31, 12}, false},
                         Case{"background", {50, 30}, false}, Case{"left of the image", {-1, 12}, false},
                         Case{"below the image", {11, 40}, false}}) {
        TEngineRig rig;
        rig.LoadSeed(picture, TPoint(0, 0));
        rig.Engine->WindowMin = c.seed;
        rig.Engine->Threshold = 128;
        rig.Engine->MinObjectArea = 20.0f;
        QevImageBW8 outline;
        QevObject blobs;
        int32_t label = -1, count = -1;
        rig.Engine->ExtractSeedObject(outline, blobs, label, count, false, false, false);
        EXPECT_EQ(label != 0, c.found) << c.name;
    }
}

TEST(SeedObject, AVoteOfNothingTakesTheDarkSide)
{
    // Seed in the second column: the six voting positions are split three
    // dark (column 1) against three bright (column 2).
    QevImageBW8 picture;
    FillGrey(picture, 40, 30, [](int x, int) { return x >= 2 ? 255 : 0; });
    TEngineRig rig;
    rig.LoadSeed(picture, TPoint(1, 5));
    QevImageBW8 outline;
    QevObject blobs;
    int32_t label = 0, count = -1;
    rig.Engine->ExtractSeedObject(outline, blobs, label, count, false, false, false);
    EXPECT_NE(label, 0);
    EXPECT_EQ(*rig.Engine->WorkImage.PixelAddress(1, 5), 255);
    EXPECT_EQ(*rig.Engine->WorkImage.PixelAddress(30, 5), 0);
    // Its whole outline lies in the image frame: no piece is left.
    EXPECT_EQ(count, 0);
}

TEST(SeedObject, AnAnnulusGivesTwoPiecesTheOuterFirst)
{
    QevImageBW8 picture;
    DrawShapes(picture, 160, 140, 0, 255,
               [](double u, double v) { return Disc(80, 70, 40)(u, v) && !Disc(80, 70, 20)(u, v); });
    TEngineRig rig;
    rig.LoadSeed(picture, TPoint(80, 40));
    rig.Engine->ObjectOfPoint();
    const PointVector& points = rig.Engine->PointResults;
    ASSERT_GT(points.size(), 100u);
    // Outer pixels first, then the inner ones.
    size_t switches = 0;
    bool outer = true;
    for (const TImgPoint& p : points) {
        const bool isOuter = Distance(p.PixelX, p.PixelY, 80, 70) > 30.0;
        if (isOuter != outer) ++switches;
        outer = isOuter;
    }
    EXPECT_TRUE(Distance(points.front().PixelX, points.front().PixelY, 80, 70) > 30.0);
    EXPECT_EQ(switches, 1u);

    // The ellipse tool fits the outer piece only.
    rig.LoadSeed(picture, TPoint(80, 40));
    rig.Engine->ObjectOfEllipse();
    ASSERT_EQ(rig.Engine->EllipseResults.size(), 1u);
    EXPECT_NEAR(rig.Engine->EllipseResults[0].SemiAxisA, 0.40, 0.005);
    EXPECT_NEAR(rig.Engine->EllipseResults[0].SemiAxisB, 0.40, 0.005);
    EXPECT_TRUE(rig.Engine->EdgePoints.empty());
}

TEST(SeedObject, AnObjectCutByTheImageEdgeLosesItsFramePixels)
{
    QevImageBW8 picture;
    DrawShapes(picture, 120, 100, 0, 255, Disc(5, 50, 30));
    TEngineRig rig;
    rig.LoadSeed(picture, TPoint(10, 50));
    rig.Engine->ObjectOfPoint();
    ASSERT_FALSE(rig.Engine->PointResults.empty());
    for (const TImgPoint& p : rig.Engine->PointResults) {
        EXPECT_GE(p.PixelX, 2.0);
        EXPECT_GE(p.PixelY, 2.0);
        EXPECT_LE(p.PixelY, 97.0);
    }
}

TEST(ObjectTools, LineNeedsThreeRefinedPointsAndEllipseEleven)
{
    // A 3 x 3 object: its outline of 8 pixels refines to 8 points at most,
    // too few for an ellipse: no result and no tone.
    QevImageBW8 tiny;
    FillGrey(tiny, 40, 40, [](int x, int y) { return x >= 19 && x < 22 && y >= 19 && y < 22 ? 255 : 0; });
    TEngineRig rig;
    rig.Engine->MinObjectArea = 5.0f;
    rig.LoadSeed(tiny, TPoint(20, 20));
    Tones();
    rig.Engine->ObjectOfEllipse();
    EXPECT_TRUE(rig.Engine->EllipseResults.empty());
    EXPECT_TRUE(Tones().empty());

    // A long edge: the line tool fits, one success tone, the result appended.
    QevImageBW8 bar;
    DrawShapes(bar, 120, 80, 0, 255, [](double u, double v) { return u >= 20 && u <= 100 && v >= 30 && v <= 50; });
    rig.LoadSeed(bar, TPoint(60, 40));
    rig.Engine->LineResults.resize(1);
    rig.Engine->ObjectOfLine();
    ASSERT_EQ(rig.Engine->LineResults.size(), 2u);
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success});
    EXPECT_GT(rig.Engine->LineResults[1].Points.size(), 2u);
    EXPECT_TRUE(rig.Engine->EdgePoints.empty());
}

TEST(ObjectTools, CollectingTwiceAtOnePlaceAddsNothingAndASecondFitFails)
{
    QevImageBW8 picture;
    DrawShapes(picture, 160, 140, 0, 255, Disc(80, 70, 30));
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case c : {Case{"line", 8}, Case{"circle", 9}, Case{"ellipse", 10}}) {
        TEngineRig rig;
        TMeasure& e = *rig.Engine;
        e.ToolKind = static_cast<int8_t>(c.kind);
        e.AlternateVariant = true;
        e.CollectPoints = true;
        rig.LoadSeed(picture, TPoint(80, 70));
        e.RunTool();
        const size_t first = e.CollectedPoints.size();
        ASSERT_GT(first, 50u) << c.name;
        rig.LoadSeed(picture, TPoint(80, 70));
        e.RunTool();
        EXPECT_EQ(e.CollectedPoints.size(), first) << c.name;

        Tones();
        e.CollectPoints = false;
        e.RunTool();
        EXPECT_TRUE(e.CollectedPoints.empty()) << c.name;
        EXPECT_EQ(Tones().back(), Success) << c.name;
        e.RunTool();
        EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure}) << c.name;
    }
}

TEST(ObjectTools, CircleCentroidAndCollectedCircleOfADisc)
{
    QevImageBW8 picture;
    DrawShapes(picture, 200, 160, 20, 230, Disc(90.3, 80.6, 35));
    TEngineRig rig(0.01, 5.0, 3.0);
    TMeasure& e = *rig.Engine;
    e.ToolKind = 9;
    rig.LoadSeed(picture, TPoint(90, 80));
    e.RunTool();
    const TImgPoint centre = rig.Machine(90.3, 80.6);
    ASSERT_EQ(e.CircleResults.size(), 1u);
    EXPECT_NEAR(e.CircleResults[0].Centre.X, centre.X, 0.002);
    EXPECT_NEAR(e.CircleResults[0].Centre.Y, centre.Y, 0.002);
    EXPECT_NEAR(e.CircleResults[0].Radius, 0.35, 0.002);
    // The region is back on the working image, over the whole of it.
    EXPECT_EQ(e.WindowRoi.GetWidth(), 200);

    // The pixel fit while a calibration runs gives the same circle.
    rig.Calibrate.RatioCalibrating = true;
    rig.LoadSeed(picture, TPoint(90, 80));
    e.RunTool();
    ASSERT_EQ(e.CircleResults.size(), 1u);
    EXPECT_NEAR(e.CircleResults[0].Centre.PixelX, 90.3, 0.2);
    EXPECT_NEAR(e.CircleResults[0].Centre.X, centre.X, 0.002);
    EXPECT_NEAR(e.CircleResults[0].PixelRadius, 35.0, 0.2);
    rig.Calibrate.RatioCalibrating = false;

    e.ToolKind = 11;
    rig.LoadSeed(picture, TPoint(90, 80));
    e.RunTool();
    EXPECT_NEAR(e.CentroidPoint.PixelX, 90.3, 0.5);
    EXPECT_NEAR(e.CentroidPoint.PixelY, 80.6, 0.5);
    EXPECT_NEAR(e.CentroidPoint.X, centre.X, 0.005);

    e.ToolKind = 9;
    e.AlternateVariant = true;
    e.CollectPoints = true;
    rig.LoadSeed(picture, TPoint(90, 80));
    e.RunTool();
    e.CollectPoints = false;
    e.RunTool();
    ASSERT_EQ(e.CircleResults.size(), 1u);
    EXPECT_NEAR(e.CircleResults[0].Centre.X, centre.X, 0.01);
    EXPECT_NEAR(e.CircleResults[0].PixelRadius, 100.0 * e.CircleResults[0].Radius, 1e-9);
}

TEST(ObjectTools, EllipseOfObjectAccumulatedSetsTheWindowAroundIt)
{
    QevImageBW8 picture;
    DrawShapes(picture, 200, 160, 0, 255, EllipseShape(100, 80, 50, 30, 20));
    TEngineRig rig;
    TMeasure& e = *rig.Engine;
    e.ToolKind = 10;
    e.AlternateVariant = true;
    e.CollectPoints = true;
    rig.LoadSeed(picture, TPoint(100, 80));
    e.RunTool();
    EXPECT_EQ(e.WindowWidth, e.WindowMax.x - e.WindowMin.x);
    EXPECT_EQ(e.WindowHeight, e.WindowMax.y - e.WindowMin.y);
    EXPECT_NEAR(e.WindowMin.x, 100 - 50 * 0.94 - 5, 3);
    EXPECT_EQ(e.WindowRoi.GetParent(), static_cast<QevGenericROI*>(&e.WorkImage));
    e.CollectPoints = false;
    e.RunTool();
    ASSERT_EQ(e.EllipseResults.size(), 1u);
    const TImgEllipse& r = e.EllipseResults[0];
    EXPECT_NEAR(r.Centre.PixelX, 100.0, 0.6);
    // Machine Y is up: the ellipse turned 20 degrees towards +v is turned
    // -20 degrees in the machine frame.
    EXPECT_NEAR(r.Angle * 180.0 / M_PI, -20.0, 1.0);
    EXPECT_NEAR(r.SemiAxisA, 0.50, 0.01);
    EXPECT_NEAR(r.SemiAxisB, 0.30, 0.01);
}

}  // namespace
