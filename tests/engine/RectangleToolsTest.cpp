// The rectangle edge tools on synthetic camera frames, run the way the
// interactive measuring object runs them: tool kind, threshold choice,
// window from the press and release points, binarisation, RunTool.
#include "EngineImages.h"
#include "EngineTones.h"

#include "imaging/Measure.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class RectangleToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 0.01 mm per pixel, machine Y upwards.
        double* a = calibrate.CoeffLinear.Data;
        a[0] = 0.01;
        a[1] = a[2] = a[3] = a[5] = 0.0;
        a[4] = -0.01;
        engine->Calibrate = &calibrate;
    }
    // What the measuring object does on a mouse release with a window tool.
    void Run(int kind, TPoint press, TPoint release)
    {
        engine->ToolKind = static_cast<int8_t>(kind);
        engine->BinarizeMode = true;
        engine->SetToolOption(-1);
        engine->SetWindow(press, release);
        engine->BinarizeWindow(frame, false);
        ClearRecordedBeeps();
        engine->RunTool();
    }
    void MoveStage(double x, double y)
    {
        TImgPoint stage;
        stage.X = x;
        stage.Y = y;
        calibrate.SetStagePosition(stage);
    }
    TCalibrate calibrate;
    QevImageC24 frame;
    std::unique_ptr<TMeasure> engine = std::make_unique<TMeasure>();
};

// Bright (200) left of x = 220 and right of the slanted edge
// x = 300 + 0.2 (y - 50), dark (50) between.
int TwoEdges(int x, int y) { return x < 220 || x >= 300 + 0.2 * (y - 50) ? 200 : 50; }

// A bright rectangle x 100 .. 199, y 100 .. 199 on dark.
int Square(int x, int y) { return x >= 100 && x < 200 && y >= 100 && y < 200 ? 200 : 50; }

// A bright disc of radius 60 around (320, 240).
int Disc(int x, int y) { return std::hypot(x - 320.0, y - 240.0) < 60.0 ? 200 : 50; }

}  // namespace

TEST_F(RectangleToolTest, TwoEdgesInTheWindowGiveTwoLinesLargestFirst)
{
    FillFrame(frame, 640, 480, TwoEdges);
    Run(2, TPoint(150, 50), TPoint(400, 300));
    EXPECT_EQ(engine->Threshold, 125);
    ASSERT_EQ(engine->LineResults.size(), 2u);
    EXPECT_EQ(Tones(), (std::vector<TBeepRecord>{Success, Success}));

    // The slanted edge has the longer outline. Its line runs along y (steep).
    const TImgLine& slanted = engine->LineResults[0].Line;
    const double dx = slanted.End.PixelX - slanted.Start.PixelX;
    const double dy = slanted.End.PixelY - slanted.Start.PixelY;
    EXPECT_NEAR(dx / dy, 0.2, 0.01);
    const double xAt175 = slanted.Start.PixelX + (175 - slanted.Start.PixelY) * dx / dy;
    EXPECT_NEAR(xAt175, 325.0, 1.0);

    const TImgRegressionLine& upright = engine->LineResults[1];
    EXPECT_NEAR(upright.Line.Start.PixelX, 219.5, 0.3);
    EXPECT_NEAR(upright.Line.End.PixelX, 219.5, 0.3);
    EXPECT_NEAR(upright.Line.Start.X, 2.195, 0.003);  // machine coordinates too
    EXPECT_NEAR(std::fabs(upright.Line.End.PixelY - upright.Line.Start.PixelY), 245.0, 5.0);
    EXPECT_LT(upright.Line.MaxDeviation, 0.005);
    // Each result keeps the refined edge points it was fitted to, in both
    // coordinate systems.
    ASSERT_GT(upright.Points.size(), 200u);
    for (const TImgPoint& p : upright.Points) {
        EXPECT_NEAR(p.PixelX, 219.5, 0.3);
        EXPECT_NEAR(p.X, p.PixelX * 0.01, 1e-9);
    }
    EXPECT_TRUE(engine->PointResults.empty());
}

TEST_F(RectangleToolTest, LineToolOnAnEmptyWindowAndOnAShortOutline)
{
    FillFrame(frame, 640, 480, [](int, int) { return 120; });
    Run(2, TPoint(150, 50), TPoint(400, 300));
    EXPECT_TRUE(engine->LineResults.empty());
    EXPECT_TRUE(Tones().empty());

    // An object in the window's corner: its outline inside the window is
    // too short to give edge points, and the fit fails with its tone.
    FillFrame(frame, 640, 480, [](int x, int y) { return x < 160 && y < 70 ? 200 : 50; });
    Run(2, TPoint(150, 50), TPoint(400, 300));
    EXPECT_TRUE(engine->LineResults.empty());
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure});
}

TEST_F(RectangleToolTest, PointToolReturnsOutlinePixelsButNotTheWindowBorder)
{
    FillFrame(frame, 640, 480, Square);
    // Window columns 50 .. 199: the square's right column is the window's last.
    Run(1, TPoint(50, 50), TPoint(200, 250));
    ASSERT_EQ(engine->WindowWidth, 150);
    // Left column (100 pixels) and the top and bottom rows without their
    // ends on the window border.
    EXPECT_EQ(engine->PointResults.size(), 296u);
    bool secondLast = false;
    for (const TImgPoint& p : engine->PointResults) {
        EXPECT_NE(p.PixelX, 199.0);
        secondLast = secondLast || p.PixelX == 198.0;
        EXPECT_EQ(p.X, 0.0);
        EXPECT_EQ(p.Y, 0.0);
    }
    EXPECT_TRUE(secondLast);
    EXPECT_TRUE(Tones().empty());
}

TEST_F(RectangleToolTest, PointToolKeepsOnlyOutlinesInsideTheMask)
{
    FillFrame(frame, 640, 480, Square);
    QevImageBW8 mask;
    FillGrey(mask, 640, 480, [](int x, int) { return x >= 150 ? 255 : 0; });
    engine->CopyBinaryImage(mask);
    engine->UseMask = true;
    Run(1, TPoint(50, 50), TPoint(250, 250));
    ASSERT_FALSE(engine->PointResults.empty());
    for (const TImgPoint& p : engine->PointResults) EXPECT_GE(p.PixelX, 150.0);
}

TEST_F(RectangleToolTest, EveryWindowToolTakesNoEdgeOutsideTheMask)
{
    // The disc in a window around it: each tool finds it, and nothing once
    // the mask is 0 over the disc's rim while the polygon mode is on.
    FillFrame(frame, 640, 480, Disc);
    QevImageBW8 mask;
    FillGrey(mask, 640, 480, [](int x, int y) { return std::hypot(x - 320.0, y - 240.0) < 40.0 ? 255 : 0; });
    engine->CopyBinaryImage(mask);
    const auto found = [this](int kind) {
        switch (kind) {
        case 1: return engine->PointResults.size();
        case 2: return engine->LineResults.size();
        case 3: return engine->ArcResults.size();
        case 5: return engine->CircleResults.size();
        default: return engine->EllipseResults.size();
        }
    };
    for (int kind : {1, 2, 3, 5, 6}) {
        SCOPED_TRACE(kind);
        engine->UseMask = false;
        Run(kind, TPoint(240, 160), TPoint(400, 320));
        EXPECT_GT(found(kind), 0u);
        engine->UseMask = true;
        Run(kind, TPoint(240, 160), TPoint(400, 320));
        EXPECT_EQ(found(kind), 0u);
    }
}

TEST_F(RectangleToolTest, PointToolRunsAlsoWithTheAlternateVariant)
{
    FillFrame(frame, 640, 480, Square);
    engine->AlternateVariant = true;
    engine->CollectPoints = true;
    Run(1, TPoint(50, 50), TPoint(250, 250));
    EXPECT_FALSE(engine->PointResults.empty());
    EXPECT_TRUE(engine->CollectedPoints.empty());
}

TEST_F(RectangleToolTest, CollectedEdgeCountsEachMachinePositionOnce)
{
    FillFrame(frame, 640, 480, TwoEdges);
    engine->AlternateVariant = true;
    engine->CollectPoints = true;
    // Kind 2 with the alternate variant collects instead of fitting.
    Run(2, TPoint(150, 50), TPoint(270, 300));
    EXPECT_TRUE(engine->LineResults.empty());
    const size_t once = engine->CollectedPoints.size();
    ASSERT_GT(once, 100u);
    Run(2, TPoint(150, 50), TPoint(270, 300));
    EXPECT_EQ(engine->CollectedPoints.size(), once);
    // With the stage moved the same pixels lie elsewhere on the machine.
    MoveStage(0.5, 0.0);
    Run(2, TPoint(150, 50), TPoint(270, 300));
    EXPECT_EQ(engine->CollectedPoints.size(), 2 * once);
    EXPECT_TRUE(Tones().empty());

    // The fit run: one line through the points of both positions.
    MoveStage(0.0, 0.0);
    engine->CollectPoints = false;
    engine->RunTool();
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success});
    ASSERT_EQ(engine->LineResults.size(), 1u);
    EXPECT_EQ(engine->LineResults[0].Points.size(), 2 * once);
    EXPECT_TRUE(engine->CollectedPoints.empty());
    const TImgLine& line = engine->FittedLine;
    EXPECT_NEAR(line.Start.X, 2.195 + 0.25, 0.005);
    EXPECT_NEAR(line.Length, 2.45, 0.06);
    EXPECT_NEAR(line.Start.PixelX, 244.5, 0.5);  // converted back to pixels
    EXPECT_EQ(engine->LineResults[0].Line.Length, line.Length);

    // A fit run with nothing collected fails and keeps the last result.
    engine->RunTool();
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure});
    EXPECT_EQ(engine->LineResults.size(), 1u);
}

TEST_F(RectangleToolTest, CollectedOutlineGivesOneCircle)
{
    FillFrame(frame, 640, 480, Disc);
    engine->AlternateVariant = true;
    engine->CollectPoints = true;
    Run(5, TPoint(200, 120), TPoint(440, 360));
    ASSERT_GT(engine->CollectedPoints.size(), 200u);
    EXPECT_TRUE(Tones().empty());
    engine->CollectPoints = false;
    engine->RunTool();
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success});
    ASSERT_EQ(engine->CircleResults.size(), 1u);
    const TImgCircle& circle = engine->CircleResults[0];
    // The outline pixels lie just inside the edge, about half a pixel in.
    EXPECT_NEAR(circle.Centre.X, 3.2, 0.005);
    EXPECT_NEAR(circle.Centre.Y, -2.4, 0.005);
    EXPECT_NEAR(circle.Radius, 0.595, 0.006);
    EXPECT_NEAR(circle.Centre.PixelX, 320.0, 0.5);
    EXPECT_NEAR(circle.PixelRadius, circle.Radius * 100, 1e-6);
    EXPECT_TRUE(engine->CollectedPoints.empty());

    // With too few points the fit fails and the result stays.
    engine->RunTool();
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure});
    EXPECT_EQ(engine->CircleResults.size(), 1u);
}

TEST_F(RectangleToolTest, CollectingVariantsDoNothingWithoutTheAlternateVariant)
{
    FillFrame(frame, 640, 480, Disc);
    engine->CollectPoints = true;
    Run(5, TPoint(200, 120), TPoint(440, 360));
    // The standard kind 5 measured the disc; only the collecting calls count.
    engine->CircleResults.clear();
    engine->LineInRectangleAccumulate();
    engine->CircleInRectangleAccumulate();
    EXPECT_TRUE(engine->CollectedPoints.empty());
    EXPECT_TRUE(engine->CircleResults.empty());
}

TEST_F(RectangleToolTest, EdgeRefinementMovesAPointOntoTheEdgeNearIt)
{
    FillFrame(frame, 640, 480, Square);
    Run(0, TPoint(50, 50), TPoint(250, 250));  // binarised, no tool
    TImgPoint p(199.0, 150.0);  // an outline pixel of the square
    ASSERT_TRUE(engine->RefineEdgePoint(p, 2));
    EXPECT_NEAR(p.PixelX, 199.5, 0.3);
    TImgPoint far(150.0, 150.0);  // no edge within two pixels
    EXPECT_FALSE(engine->RefineEdgePoint(far, 2));
    EXPECT_EQ(far.PixelX, 150.0);
    EXPECT_EQ(far.PixelY, 150.0);
    // Near the image corner the box is cut to the image; the frame is flat there.
    TImgPoint corner(1.0, 1.0);
    EXPECT_FALSE(engine->RefineEdgePoint(corner, 2));
}
