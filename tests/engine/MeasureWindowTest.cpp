// The measuring window, the binarisation of the window and of a prepared
// grey image, the mask copy, the tool dispatch and the mouse state.
#include "EngineImages.h"

#include "imaging/MLArcMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "imaging/Measure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A 640 x 480 frame: grey 50 left of x = 320, 200 from there on.
class MeasureWindowTest : public ::testing::Test {
protected:
    // The first BinarizeWindow gives the engine a 640 x 480 image. SetWindow limits corners to the
    // size of the image last seen, so tests that call SetWindow alone depend on this step.
    void SetUp() override
    {
        FillFrame(frame, 640, 480, [](int x, int) { return x < 320 ? 50 : 200; });
        engine->BinarizeWindow(frame, false);
    }
    // Reads the working image in whole-image coordinates, not relative to the window, so a test
    // can compare pixels inside and outside the window with the same numbers.
    int Work(int x, int y) { return *engine->WorkImage.PixelAddress(x, y); }
    QevImageC24 frame;
    std::unique_ptr<TMeasure> engine = std::make_unique<TMeasure>();
};

}  // namespace

TEST_F(MeasureWindowTest, WindowIsOrderedAndLimitedToTheImage)
{
    // Corners are clamped to the last pixel index, and the size is the plain difference of the
    // corners. The larger corner is therefore exclusive: a drag from x = 600 to 700 is cut to 639
    // and gives a width of 39, not 40.
    const struct {
        TPoint a, b, min, max;
        int width, height;
    } cases[] = {
        {{300, 50}, {100, 200}, {100, 50}, {300, 200}, 200, 150},
        {{600, 10}, {700, 20}, {600, 10}, {639, 20}, 39, 10},
        {{10, 470}, {20, 500}, {10, 470}, {20, 479}, 10, 9},
        // A release left of or above the picture: the smaller corner is
        // raised to the image as well.
        {{-20, -10}, {50, 40}, {0, 0}, {50, 40}, 50, 40},
        // Wholly right of the picture: both corners on the last column.
        {{700, 10}, {800, 20}, {639, 10}, {639, 20}, 0, 10},
        // A negative larger corner counts as beyond the image.
        {{-30, 5}, {-10, 9}, {0, 5}, {639, 9}, 639, 4},
    };
    for (const auto& c : cases) {
        engine->SetWindow(c.a, c.b);
        EXPECT_EQ(engine->WindowMin, c.min) << c.a.x << ", " << c.a.y;
        EXPECT_EQ(engine->WindowMax, c.max) << c.a.x << ", " << c.a.y;
        EXPECT_EQ(engine->WindowWidth, c.width) << c.a.x << ", " << c.a.y;
        EXPECT_EQ(engine->WindowHeight, c.height) << c.a.x << ", " << c.a.y;
        // The raw corners keep the order and values of the call, even where WindowMin and
        // WindowMax were swapped or clamped.
        EXPECT_EQ(engine->RawCorner1, c.a);
        EXPECT_EQ(engine->RawCorner2, c.b);
    }
}

TEST_F(MeasureWindowTest, WindowRegionNeverReachesOutsideTheImage)
{
    // Without this mode the window would stay grey, and the checks for 0 and 255 at the end would
    // not hold.
    engine->BinarizeMode = true;
    engine->SetWindow(TPoint(-50, -40), TPoint(900, 700));
    engine->BinarizeWindow(frame, false);
    EXPECT_EQ(engine->WindowRoi.GetX(), 0);
    EXPECT_EQ(engine->WindowRoi.GetY(), 0);
    EXPECT_LE(engine->WindowRoi.GetX() + engine->WindowRoi.GetWidth(), 640);
    EXPECT_LE(engine->WindowRoi.GetY() + engine->WindowRoi.GetHeight(), 480);
    EXPECT_EQ(Work(0, 0), 0);
    // The clamped corners (0, 0) and (639, 479) span columns 0 to 638 and rows 0 to 478, so this
    // is the last pixel of the region.
    EXPECT_EQ(Work(638, 478), 255);
}

TEST_F(MeasureWindowTest, NextFrameOfAnotherSizeLimitsTheWindowAgain)
{
    // Accepted unchanged against the 640 x 480 frame. The smaller frame below then cuts the stored
    // corner without another SetWindow call: 319 - 100 = 219 wide and 239 - 100 = 139 high.
    engine->SetWindow(TPoint(100, 100), TPoint(500, 400));
    QevImageC24 small;
    FillFrame(small, 320, 240, [](int, int) { return 90; });
    engine->BinarizeWindow(small, false);
    EXPECT_EQ(engine->WindowMax, TPoint(319, 239));
    EXPECT_EQ(engine->WindowWidth, 219);
    EXPECT_EQ(engine->WindowHeight, 139);
    EXPECT_EQ(engine->GrayCopy.GetWidth(), 320);
}

TEST_F(MeasureWindowTest, ClickWithoutDragThresholdsTheWholeImageAndLeavesItGrey)
{
    engine->BinarizeMode = true;
    // Press and release on the same pixel give a window of 0 x 0. The region then falls back to
    // the whole image and the threshold comes from both halves, (50 + 200) / 2 = 125, but no pixel
    // is changed, even with BinarizeMode on.
    engine->SetWindow(TPoint(100, 60), TPoint(100, 60));
    engine->BinarizeWindow(frame, false);
    EXPECT_EQ(engine->WindowWidth, 0);
    EXPECT_EQ(engine->WindowHeight, 0);
    EXPECT_EQ(engine->WindowRoi.GetWidth(), 640);
    EXPECT_EQ(engine->WindowRoi.GetHeight(), 480);
    EXPECT_EQ(engine->Threshold, 125);  // the iterative threshold of 50 and 200
    EXPECT_EQ(Work(100, 60), 50);
    EXPECT_EQ(Work(400, 60), 200);
}

TEST_F(MeasureWindowTest, WindowOfOneColumnIsWidenedToOnePixelAndBinarised)
{
    engine->BinarizeMode = true;
    // A fixed threshold keeps the outcome independent of the automatic choice, as the window holds
    // a single grey value, 200.
    engine->SetToolOption(100);
    engine->SetWindow(TPoint(400, 50), TPoint(400, 200));
    engine->BinarizeWindow(frame, false);
    // The corners differ by 0 columns and 150 rows. Only the zero width is raised to 1, so the
    // binarised area is column 400, rows 50 to 199; the pixels just below and to the right keep
    // their grey 200.
    EXPECT_EQ(engine->WindowWidth, 1);
    EXPECT_EQ(engine->WindowHeight, 150);
    EXPECT_EQ(Work(400, 50), 255);
    EXPECT_EQ(Work(400, 199), 255);
    EXPECT_EQ(Work(400, 200), 200);
    EXPECT_EQ(Work(401, 100), 200);
    // The grey copy must survive binarisation, because thresholds are computed from it and not
    // from the working image.
    EXPECT_EQ(*engine->GrayCopy.PixelAddress(400, 100), 200);
}

// An option of zero or more is taken as the threshold itself. The limits 20 and 230 are still
// accepted, while 19 and 231 are replaced. With BinarizeMode off and no mask in use, even the
// valid 60 gives 128.
TEST_F(MeasureWindowTest, ThresholdOutsideTwentyToTwoHundredThirtyBecomes128)
{
    const struct {
        bool binarize;
        int method;
        int threshold;
    } cases[] = {{true, 19, 128}, {true, 231, 128}, {true, 20, 20}, {true, 230, 230}, {false, 60, 128}};
    engine->SetWindow(TPoint(10, 10), TPoint(400, 300));
    for (const auto& c : cases) {
        engine->BinarizeMode = c.binarize;
        engine->SetToolOption(c.method);
        engine->BinarizeWindow(frame, false);
        EXPECT_EQ(engine->Threshold, c.threshold) << c.method;
    }
    // Without BinarizeMode the window stays grey.
    EXPECT_EQ(Work(100, 100), 50);
}

TEST_F(MeasureWindowTest, AutomaticMethodsAreComputedOverTheWindow)
{
    // A horizontal ramp with a bright patch, so that the window's histogram
    // differs from the whole frame's.
    FillFrame(frame, 640, 480, [](int x, int y) { return x > 300 && x < 340 && y < 150 ? 220 : x / 3; });
    engine->BinarizeMode = true;
    // The window covers columns 170 to 369, where the ramp runs from 56 to 123, and its upper half
    // includes the bright patch. Over the whole frame the ramp runs from 0 to 213.
    engine->SetWindow(TPoint(170, 100), TPoint(370, 200));
    // This run loads the new frame into GrayCopy, which the expected values below are computed
    // from.
    engine->BinarizeWindow(frame, false);
    QevROIBW8 window;
    window.AttachToParent(&engine->GrayCopy);
    // Must match the engine's own region: 370 - 170 = 200 columns and 200 - 100 = 100 rows from
    // the smaller corner.
    window.SetPlacement(170, 100, 200, 100);
    // Guards the test itself: if both areas gave the same iterative threshold, a method wrongly
    // run over the whole frame would go unnoticed.
    ASSERT_NE(engine->ThresholdIterative(&window), engine->ThresholdIterative(&engine->GrayCopy));
    const struct {
        int method;
        int expected;
    } cases[] = {
        {-1, engine->ThresholdIterative(&window)},
        {-2, engine->ThresholdOtsu(&window)},
        {-3, engine->ThresholdPeakSpacing(&window)},
        {-4, engine->ThresholdEntropy(&window)},
    };
    for (const auto& c : cases) {
        engine->SetToolOption(c.method);
        engine->BinarizeWindow(frame, false);
        // The range rule for fixed thresholds holds for computed ones too, so an automatic result
        // outside 20 to 230 is expected as 128.
        const int t = c.expected < 20 || c.expected > 230 ? 128 : c.expected;
        EXPECT_EQ(engine->Threshold, t) << c.method;
    }
}

TEST_F(MeasureWindowTest, InvertedWindowTurnsBrightPixelsBlack)
{
    engine->BinarizeMode = true;
    engine->SetWindow(TPoint(300, 10), TPoint(340, 20));
    // With inversion, the bright 200 at x = 330 becomes 0 and the dark 50 at x = 310 becomes 255.
    // Row 25 lies below the window and stays grey.
    engine->BinarizeWindow(frame, true);
    EXPECT_EQ(Work(330, 15), 0);
    EXPECT_EQ(Work(310, 15), 255);
    EXPECT_EQ(Work(330, 25), 200);
}

TEST_F(MeasureWindowTest, ObjectCircleKindAlwaysCoversTheWholeImage)
{
    // The kind has to be set before binarising, since BinarizeWindow reads it to choose the
    // region. The 30 x 20 window is then ignored for WindowRoi.
    engine->ToolKind = 9;
    engine->SetWindow(TPoint(10, 10), TPoint(40, 30));
    engine->BinarizeWindow(frame, false);
    EXPECT_EQ(engine->WindowRoi.GetX(), 0);
    EXPECT_EQ(engine->WindowRoi.GetWidth(), 640);
    EXPECT_EQ(engine->WindowRoi.GetHeight(), 480);
}

TEST_F(MeasureWindowTest, PreparedGreyImageIsCopiedNotShared)
{
    QevImageBW8 grey;
    FillGrey(grey, 200, 100, [](int x, int) { return x < 100 ? 30 : 180; });
    engine->SetWindow(TPoint(50, 20), TPoint(150, 80));
    engine->BinarizeMode = true;
    engine->SetToolOption(-1);
    engine->BinarizeImage(grey, false);
    EXPECT_EQ(engine->WindowRoi.GetWidth(), 100);
    // The middle of the two greys, (30 + 180) / 2 = 105, as the window covers 50 columns of each.
    EXPECT_EQ(engine->Threshold, 105);
    EXPECT_EQ(Work(120, 50), 255);
    EXPECT_EQ(Work(60, 50), 0);
    EXPECT_EQ(Work(10, 50), 30);
    EXPECT_EQ(*grey.PixelAddress(120, 50), 180);
    EXPECT_EQ(*engine->GrayCopy.PixelAddress(120, 50), 180);

    // The polygon mode chooses the threshold without binarising.
    engine->BinarizeMode = false;
    // With the mask in use, the option 60 is kept as the threshold although BinarizeMode is off;
    // without it the result would be 128. The pixel that was 255 is back at 180, so each call
    // refills the working image from the source.
    engine->UseMask = true;
    engine->SetToolOption(60);
    engine->BinarizeImage(grey, false);
    EXPECT_EQ(engine->Threshold, 60);
    EXPECT_EQ(Work(120, 50), 180);
}

TEST_F(MeasureWindowTest, PreparedImageWindowIsNotWidened)
{
    QevImageBW8 grey;
    FillGrey(grey, 200, 100, [](int, int) { return 180; });
    engine->SetWindow(TPoint(50, 20), TPoint(50, 80));
    engine->BinarizeMode = true;
    engine->SetToolOption(100);
    engine->BinarizeImage(grey, false);
    // Unlike BinarizeWindow, BinarizeImage leaves a zero width alone. The pixel stays at 180,
    // though the threshold of 100 would have turned it white.
    EXPECT_EQ(engine->WindowWidth, 0);
    EXPECT_EQ(Work(50, 50), 180);
}

TEST(PreparedImageWindow, WindowStoredForAnotherSizeIsLimitedToThePreparedImage)
{
    // Set before the engine has seen any image, then before an image of
    // another size: the window is laid on the prepared image each time.
    TMeasure engine;
    QevImageBW8 grey;
    FillGrey(grey, 200, 100, [](int, int) { return 80; });
    engine.SetWindow(TPoint(-5, 10), TPoint(250, 60));
    engine.BinarizeImage(grey, false);
    EXPECT_EQ(engine.WindowMin, TPoint(0, 10));
    EXPECT_EQ(engine.WindowMax, TPoint(199, 60));
    EXPECT_EQ(engine.WindowRoi.GetWidth(), 199);
    EXPECT_EQ(engine.RawCorner1, TPoint(-5, 10));

    QevImageBW8 small;
    FillGrey(small, 100, 50, [](int, int) { return 80; });
    // The second corner passes the limits of the earlier 200 x 100 image and is cut only when the
    // 100 x 50 image arrives: (150, 70) becomes (99, 49), with a height of 49 - 10 = 39.
    engine.SetWindow(TPoint(20, 10), TPoint(150, 70));
    engine.BinarizeImage(small, false);
    EXPECT_EQ(engine.WindowMax, TPoint(99, 49));
    EXPECT_EQ(engine.WindowRoi.GetHeight(), 39);
}

TEST_F(MeasureWindowTest, MaskIsACopyOfTheImage)
{
    QevImageBW8 mask;
    // A diagonal makes a shifted or wrongly strided copy visible: (7, 7) is white and its
    // neighbour (8, 7) black. The mask takes its own size, not that of the frame.
    FillGrey(mask, 30, 20, [](int x, int y) { return x == y ? 255 : 0; });
    engine->CopyBinaryImage(mask);
    EXPECT_EQ(engine->MaskImage.GetWidth(), 30);
    EXPECT_EQ(*engine->MaskImage.PixelAddress(7, 7), 255);
    EXPECT_EQ(*engine->MaskImage.PixelAddress(8, 7), 0);
}

TEST_F(MeasureWindowTest, KindsWithoutToolChangeNothing)
{
    engine->BinarizeMode = true;
    engine->SetWindow(TPoint(250, 100), TPoint(400, 300));
    engine->BinarizeWindow(frame, false);
    // One entry in each list and collecting switched on, so that a tool run by mistake would show
    // by clearing or extending them.
    engine->PointResults.emplace_back(1.0, 2.0);
    engine->CollectedPoints.emplace_back(3.0, 4.0);
    engine->CollectPoints = true;
    for (bool alternate : {false, true})
        for (int kind : {0, 4, 12, 18, 25, 31, -1, 40}) {
            engine->AlternateVariant = alternate;
            engine->ToolKind = static_cast<int8_t>(kind);
            engine->RunTool();
            EXPECT_EQ(engine->PointResults.size(), 1u) << kind;
            EXPECT_EQ(engine->CollectedPoints.size(), 1u) << kind;
            EXPECT_TRUE(engine->LineResults.empty()) << kind;
        }
}

TEST_F(MeasureWindowTest, MouseMovesGoToTheActiveInteractiveTool)
{
    TCalibrate calibrate;
    engine->Calibrate = &calibrate;
    engine->PointTool.Init(&frame, nullptr, &calibrate, nullptr);
    // One end placed: the rubber band follows every move the tool gets.
    engine->PointTool.MouseDown(100, 100, mbLeft);
    engine->PointTool.MouseUp(100, 100, mbLeft);
    // The live point follows the mouse only while one end is placed, so without this state the
    // cases below would prove nothing.
    ASSERT_EQ(engine->PointTool.ClickCount, 1);
    // Forwarding needs both the active flag and kind 25. The neighbouring kinds 24 and 26 and the
    // inactive case each break one condition.
    const struct {
        bool active;
        int kind;
        bool forwarded;
    } cases[] = {{true, 24, false}, {false, 25, false}, {true, 26, false}, {true, 25, true}};
    int x = 150;
    for (const auto& c : cases) {
        engine->MlToolActive = c.active;
        engine->ToolKind = static_cast<int8_t>(c.kind);
        const double before = engine->PointTool.LivePoint.PixelX;
        // Each case moves to a new column, 151 to 154, so a position left from an earlier case
        // cannot pass for a forwarded move.
        engine->MouseMove(++x, 120);
        EXPECT_EQ(engine->PointTool.LivePoint.PixelX, c.forwarded ? x : before) << c.kind << " " << c.active;
    }
}

TEST_F(MeasureWindowTest, MouseMovesOfKindsTwentyEightToThirtyOneReachTheirTools)
{
    TCalibrate calibrate;
    engine->Calibrate = &calibrate;
    TMeasure& m = *engine;
    m.ArcTool.Init(&frame, nullptr, &calibrate, nullptr);
    m.EllipseTool.Init(&frame, nullptr, &calibrate, nullptr);
    m.PointGroupTool.Init(&frame, nullptr, &calibrate, nullptr);
    m.EdgePointTool.Init(&frame, nullptr, &calibrate, nullptr);
    const auto click = [](auto& tool, int x, int y) {
        tool.MouseDown(x, y, mbLeft);
        tool.MouseUp(x, y, mbLeft);
    };
    // Each tool one point short of its figure, so that a move it gets shows:
    // the arc and the ellipse through the mouse, the rubber bands' free ends.
    click(m.ArcTool, 100, 100);
    // The later move to (380, 280) is not in line with these two points, so an arc through all
    // three exists.
    click(m.ArcTool, 150, 130);
    // Ends of the axes of an ellipse around (320, 240) with semi-axes 100 and 50. The later mouse
    // point (380, 280) lies on it, as 0.6² + 0.8² = 1, so the five points fit a real ellipse.
    for (auto [x, y] : {std::pair{420, 240}, {220, 240}, {320, 290}, {320, 190}}) click(m.EllipseTool, x, y);
    click(m.PointGroupTool, 100, 100);
    click(m.EdgePointTool, 100, 100);
    const struct {
        int kind;
        std::function<bool()> moved;
    } tools[] = {
        {28, [&] { return m.ArcTool.DragFlags[MLArcMeasure::DrPreview] != 0; }},
        {29, [&] { return m.EllipseTool.DragFlags[MLEllipseMeasure::DrPreview] != 0; }},
        {30, [&] { return m.PointGroupTool.LivePoint.PixelX == 380; }},
        {31, [&] { return m.EdgePointTool.LivePoint.PixelX == 380; }},
    };
    m.MlToolActive = true;
    // The tools share one engine and are checked in turn, so the EXPECT_FALSE of a later kind also
    // shows that the moves sent to earlier kinds did not reach it.
    for (const auto& t : tools) {
        // Another kind's move, and this kind's while no tool is active, miss it.
        m.ToolKind = 27;
        m.MouseMove(380, 280);
        m.ToolKind = static_cast<int8_t>(t.kind);
        m.MlToolActive = false;
        m.MouseMove(380, 280);
        EXPECT_FALSE(t.moved()) << t.kind;
        // Switched on again for this kind's own move, and it stays on for the next round, whose
        // move under kind 27 must be rejected by the kind alone.
        m.MlToolActive = true;
        m.MouseMove(380, 280);
        EXPECT_TRUE(t.moved()) << t.kind;
    }
}
