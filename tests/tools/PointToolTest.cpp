// The point tool as the operator uses it: two clicks, drags of the ends, a
// right release, on frames with edges at known positions.
#include "ToolScene.h"

#include "imaging/MLPointMeasure.h"

using namespace tooltest;

namespace {

class PointTool : public ToolScene {
protected:
    PointTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    // Two clicks placing the segment, with a move between them.
    void PlaceSegment(int x1, int y1, int x2, int y2)
    {
        LeftClick(tool, x1, y1);
        tool.MouseMove(x2, y2);
        LeftClick(tool, x2, y2);
    }

    // Dark between the two columns, bright outside.
    void PaintDarkStripe(double left, double right)
    {
        Paint(Frame, [left, right](double x, double) { return std::max(left - x, x - right); });
    }

    MLPointMeasure tool;
};

}  // namespace

TEST_F(PointTool, FindsEdgeFromTwoClicksAndRightRelease)
{
    const double edges[] = {120.3, 118.75, 131.5, 109.1};
    for (double edge : edges) {
        // Dark left of the edge, bright right of it.
        Paint(Frame, HalfPlane(edge, 0, 0));
        ClearRecordedBeeps();
        PlaceSegment(100, 100, 140, 100);
        ASSERT_TRUE(tool.MouseUp(140, 100, mbRight)) << edge;
        EXPECT_NEAR(tool.ResultPoint.PixelX, edge, 0.1) << edge;
        EXPECT_NEAR(tool.ResultPoint.PixelY, 100.0, 1e-9);
        EXPECT_NEAR(tool.ResultPoint.X, MachineX(edge), 0.1 * MmPerPixel);
        EXPECT_DOUBLE_EQ(tool.ResultPoint.Y, MachineY(100.0));
        EXPECT_EQ(BeepTones(), Tones({1000}));
        // The next press starts a new segment.
        tool.MouseDown(10, 10, mbLeft);
        EXPECT_TRUE(tool.EndPoints.empty());
        tool.MouseUp(10, 10, mbLeft);
        tool.Select();
    }
}

TEST_F(PointTool, SearchRunsFromTheFirstEndWithItsArrowPointingAlong)
{
    Paint(Frame, HalfPlane(120.3, 0, 0));
    PlaceSegment(100, 100, 140, 100);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLine(100, 100, 140, 100, clYellow));
    EXPECT_TRUE(DrewLine(100, 100, 110, 100, clRed));  // the arrow's shaft

    ASSERT_TRUE(tool.MouseUp(140, 100, mbRight));
    int x1, y1, x2, y2;
    tool.Caliper.GetWindow(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({100, 100, 140, 100}));
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLine(117, 100, 123, 100, clRed));  // the cross at the edge, rounded
}

TEST_F(PointTool, GrabbedSecondEndBecomesTheStartOfTheSearch)
{
    // A dark stripe from x = 110.4 to 135.6 crossed by the segment.
    PaintDarkStripe(110.4, 135.6);
    PlaceSegment(100, 100, 140, 100);
    tool.MouseMove(143, 100);
    EXPECT_EQ(Screen->Cursor(), crCross);
    Drag(tool, 143, 100, 150, 120);
    EXPECT_TRUE(tool.Reversed);
    EXPECT_EQ(tool.EndPoints[1].PixelX, 150.0);
    EXPECT_EQ(tool.EndPoints[1].PixelY, 120.0);
    ForgetCalls();
    tool.DrawLive();
    // Arrow at (150, 120) toward (100, 100).
    const double a = MLArrowAngle(-50, -20) * MLPi / 180.0;
    EXPECT_TRUE(DrewLine(150, 120, MLTrunc(10 * std::sin(a) + 150), MLTrunc(10 * std::cos(a) + 120), clRed));

    ASSERT_TRUE(tool.MouseUp(150, 120, mbRight));
    // The nearest edge to (150, 120) is the stripe's right side.
    EXPECT_NEAR(tool.ResultPoint.PixelX, 135.6, 0.1);
    EXPECT_NEAR(tool.ResultPoint.PixelY, 120.0 - (150.0 - 135.6) * 20.0 / 50.0, 0.1);
}

TEST_F(PointTool, PressGrabsAnEndWithinFourPixels)
{
    struct Case { int x, y; bool grabs; int end; };
    const Case cases[] = {
        {104, 100, true, 1}, {100, 96, true, 1}, {103, 103, false, 0},  // 4.24 pixels
        {140, 104, true, 2}, {145, 100, false, 0}, {121, 100, false, 0},
    };
    for (const Case& c : cases) {
        tool.Select();
        PlaceSegment(100, 100, 140, 100);
        tool.MouseDown(c.x, c.y, mbLeft);
        EXPECT_EQ(tool.Dragging, c.grabs) << c.x << "," << c.y;
        EXPECT_EQ(tool.GrabbedEnd, c.grabs ? c.end : 0) << c.x << "," << c.y;
        tool.MouseUp(c.x, c.y, mbLeft);
    }
}

TEST_F(PointTool, DragStopsFourPixelsInsideTheView)
{
    PlaceSegment(100, 100, 140, 120);
    Drag(tool, 100, 100, 1, 2000);
    EXPECT_EQ(tool.EndPoints[0].PixelX, 4.0);
    EXPECT_EQ(tool.EndPoints[0].PixelY, 476.0);
    // The second end has stayed, and the backup holds what was dragged.
    EXPECT_EQ(tool.EndPoints[1].PixelX, 140.0);
    EXPECT_EQ(tool.HandleBackup[0].PixelY, 476.0);
}

TEST_F(PointTool, DragAlongAHorizontalSegmentKeepsThePreviousArrow)
{
    PlaceSegment(100, 100, 140, 100);
    tool.MouseMove(100, 100);
    tool.MouseDown(100, 100, mbLeft);
    tool.MouseMove(90, 100);
    EXPECT_EQ(tool.EventFlags[MLPointMeasure::EvReadyForward], 1);
    EXPECT_EQ(tool.DragFlags[MLPointMeasure::DrSegment], 1);
    EXPECT_EQ(tool.DragFlags[MLPointMeasure::DrFirstEnd], 0);
    tool.MouseMove(90, 110);  // off the row: the dragged end's arrow
    EXPECT_EQ(tool.EventFlags[MLPointMeasure::EvReadyForward], 0);
    EXPECT_EQ(tool.DragFlags[MLPointMeasure::DrFirstEnd], 1);
}

TEST_F(PointTool, NearestEdgeToTheStartWinsWhateverItsPolarity)
{
    struct Case { bool darkFirst; };
    for (const Case c : {Case{true}, Case{false}}) {
        // Edges 10 and 25 pixels from the start at (100, 200).
        const TShape stripe = [](double x, double) { return std::max(110.0 - x, x - 125.0); };
        Paint(Frame, c.darkFirst ? stripe : Inverse(stripe));
        tool.Select();
        PlaceSegment(100, 200, 140, 200);
        ASSERT_TRUE(tool.MouseUp(140, 200, mbRight));
        EXPECT_NEAR(tool.ResultPoint.PixelX, 110.0, 0.1) << c.darkFirst;
    }
}

TEST_F(PointTool, BlankFrameFailsWithTheLowBeepAndARedSegment)
{
    PlaceSegment(100, 100, 140, 100);
    EXPECT_FALSE(tool.MouseUp(140, 100, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.ResultPoint.PixelX, 0.0);
    EXPECT_EQ(tool.ResultPoint.PixelY, 0.0);
    EXPECT_EQ(tool.ResultPoint.X, 0.0);
    EXPECT_EQ(tool.ResultPoint.Y, 0.0);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLine(100, 100, 140, 100, clRed));
    EXPECT_TRUE(Drew("Rectangle", {96, 96, 104, 104}, clRed));
}

TEST_F(PointTool, RightReleasePlacingTheSecondEndSearchesAtOnce)
{
    Paint(Frame, HalfPlane(120.3, 0, 0));
    tool.MouseDown(100, 100, mbLeft);
    EXPECT_FALSE(tool.MouseUp(100, 100, mbRight));  // places the first end only
    EXPECT_EQ(tool.ClickCount, 1);
    EXPECT_TRUE(BeepTones().empty());
    tool.MouseDown(140, 100, mbLeft);
    EXPECT_TRUE(tool.MouseUp(140, 100, mbRight));
    EXPECT_NEAR(tool.ResultPoint.PixelX, 120.3, 0.1);
    EXPECT_EQ(BeepTones(), Tones({1000}));
}

TEST_F(PointTool, RecordedEndsStayWhereTheyWerePlacedOnThePartWhenTheStageMoves)
{
    Paint(Frame, HalfPlane(120.3, 0, 0));
    PlaceSegment(100, 100, 140, 100);
    ASSERT_TRUE(tool.MouseUp(140, 100, mbRight));
    // 0.5 mm in X and 0.25 mm in Y: the part is seen 32 columns left and
    // 16 rows lower.
    MoveStage(0.5, 0.25);
    TImgPoint first, second;
    tool.GetResult(first, second);
    EXPECT_DOUBLE_EQ(first.X, MachineX(100));
    EXPECT_DOUBLE_EQ(first.Y, MachineY(100));
    EXPECT_DOUBLE_EQ(second.X, MachineX(140));
    EXPECT_EQ(first.PixelX, 68.0);
    EXPECT_EQ(second.PixelX, 108.0);
    EXPECT_EQ(second.PixelY, 116.0);
}
