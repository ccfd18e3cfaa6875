// The point-group tool: the band, its scan lines and handles, on frames with
// straight edges.
#include "ToolScene.h"

#include "imaging/MLPointGroupMeasure.h"

using namespace tooltest;

namespace {

class PointGroupTool : public ToolScene {
protected:
    PointGroupTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    void PlaceBand(int x0, int y0, int x1, int y1)
    {
        LeftClick(tool, x0, y0);
        tool.MouseMove(x1, y1);
        LeftClick(tool, x1, y1);
    }
    // An end moved to an exact pixel position, with its machine position.
    void SetEnd(size_t index, double x, double y)
    {
        TImgPoint p(x, y);
        Calib.ImageToMachine(p);
        tool.EndPoints[index] = p;
        tool.HandleBackup[index] = p;
    }

    MLPointGroupMeasure tool;
};

}  // namespace

TEST_F(PointGroupTool, ShortHorizontalBandHasNineScanLinesAndItsArrowOnTheMinusEdge)
{
    // A dark stripe from row 97 to row 103: a scan line from row 94 meets
    // its upper edge first, one from row 106 its lower edge.
    Paint(Frame, [](double, double y) { return std::max(97.0 - y, y - 103.0); });
    PlaceBand(100, 100, 110, 100);
    ForgetCalls();
    tool.DrawLive();
    const double corners[4][2] = {{100, 106}, {100, 94}, {110, 106}, {110, 94}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tool.CornerXY[i][0], corners[i][0]) << i;
        EXPECT_EQ(tool.CornerXY[i][1], corners[i][1]) << i;
    }
    EXPECT_TRUE(DrewLine(105, 94, 105, 104, clRed));
    EXPECT_TRUE(DrewLine(105, 104, 100, 99, clRed));
    EXPECT_TRUE(DrewLine(105, 104, 110, 99, clRed));

    tool.Detect(1);
    ASSERT_EQ(tool.EdgePoints.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(tool.EdgePoints[i].PixelX, 101.0 + static_cast<double>(i));
        EXPECT_NEAR(tool.EdgePoints[i].PixelY, 97.0, 0.05);
    }
    tool.Reversed = true;
    tool.Detect(1);
    ASSERT_EQ(tool.EdgePoints.size(), 9u);
    EXPECT_NEAR(tool.EdgePoints[4].PixelY, 103.0, 0.05);
}

TEST_F(PointGroupTool, BandAlongAnEdgeGivesOnePointPerScanLineOnIt)
{
    Paint(Frame, HalfPlane(0, 100.3, 90));  // dark above row 100.3
    PlaceBand(100, 100, 160, 100);
    ClearRecordedBeeps();
    ASSERT_TRUE(tool.MouseUp(160, 100, mbRight));
    EXPECT_EQ(BeepTones(), Tones({1000}));
    ASSERT_EQ(tool.ResultGroup.Points.size(), 59u);
    for (const TImgPoint& p : tool.ResultGroup.Points) {
        EXPECT_NEAR(p.PixelY, 100.3, 0.05) << p.PixelX;
        EXPECT_DOUBLE_EQ(p.Y, MachineY(p.PixelY));
    }
    EXPECT_EQ(tool.ResultGroup.GetTypeName(), "PointGroup");
    EXPECT_TRUE(tool.EdgePoints.empty());
    EXPECT_EQ(tool.ClickCount, 0);
    // The points are drawn as blue pixels.
    ForgetCalls();
    tool.DrawLive();
    EXPECT_EQ(Canvas()->Pixels(130, 100), clBlue);
}

TEST_F(PointGroupTool, ScanLinesFollowTheBandsLengthAndDirection)
{
    // Bands along an edge: one point per scan line, i = 1 to below the length.
    const TShape oblique = HalfPlane(100.2, 100, 90 + std::atan2(0.8, 0.6) * 180 / Pi);  // along (0.6, 0.8)
    const TShape column = HalfPlane(100.3, 0, 0);
    const struct {
        TShape shape;
        double x0, y0, x1, y1;
        size_t lines;
    } cases[] = {{oblique, 100, 100, 130, 140, 49},
                 {column, 100, 100, 100, 150.5, 50},
                 {column, 100, 150, 100, 100, 49}};  // from the upper end down
    for (const auto& c : cases) {
        Paint(Frame, c.shape);
        tool.Select();
        PlaceBand(100, 100, 120, 140);
        SetEnd(0, c.x0, c.y0);
        SetEnd(1, c.x1, c.y1);
        tool.Detect(1);
        EXPECT_EQ(tool.EdgePoints.size(), c.lines) << c.x1 << "," << c.y1;
        // Along a column the lines step down from the upper end.
        if (c.x0 == c.x1 && !tool.EdgePoints.empty()) {
            EXPECT_EQ(tool.EdgePoints.front().PixelY, std::min(c.y0, c.y1) + 1.0) << c.y0;
        }
    }
    Paint(Frame, oblique);
    tool.Select();
    PlaceBand(100, 100, 130, 140);
    tool.Detect(1);
    // Every point on the edge line.
    for (const TImgPoint& p : tool.EdgePoints)
        EXPECT_NEAR((p.PixelX - 100.2) * 0.8 - (p.PixelY - 100) * 0.6, 0.0, 0.5);
}

TEST_F(PointGroupTool, BandOfTenAndAHalfPixelsHasTenScanLinesAndOfOnePixelNone)
{
    Paint(Frame, HalfPlane(0, 100.3, 90));
    PlaceBand(100, 100, 110, 100);
    SetEnd(1, 110.5, 100);
    tool.Detect(1);
    EXPECT_EQ(tool.EdgePoints.size(), 10u);

    tool.Select();
    PlaceBand(100, 100, 101, 100);
    ClearRecordedBeeps();
    EXPECT_FALSE(tool.MouseUp(101, 100, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_TRUE(tool.ResultGroup.Points.empty());
    ForgetCalls();
    tool.DrawLive();
    EXPECT_GT(CountCalls("LineTo", clRed), 0);
}

TEST_F(PointGroupTool, CoincidingEndsHaveNoArrowNoScanLineAndNoDirection)
{
    Paint(Frame, HalfPlane(0, 100.3, 90));
    PlaceBand(100, 100, 100, 100);
    EXPECT_EQ(tool.EventFlags[MLPointGroupMeasure::EvPlacedB], 1);
    EXPECT_EQ(tool.EventFlags[MLPointGroupMeasure::EvReadyForward], 0);
    tool.DrawLive();
    EXPECT_EQ(tool.CornerXY[0][1], 94.0);
    EXPECT_EQ(tool.CornerXY[1][1], 106.0);
    // A move 6 pixels beside them is on a long edge without a direction:
    // the cursor stays and nothing is dragged.
    Screen->SetCursor(crCross);
    tool.MouseMove(106, 100);
    EXPECT_EQ(Screen->Cursor(), crCross);
    tool.MouseMove(120, 100);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ClearRecordedBeeps();
    EXPECT_FALSE(tool.MouseUp(100, 100, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
}

TEST_F(PointGroupTool, GrabbedLongEdgeBecomesTheSearchSide)
{
    PlaceBand(100, 100, 160, 100);
    const struct {
        int x, y;
        int grabbed;
        bool reversed;
    } presses[] = {
        {130, 106, MLPointGroupMeasure::GrabEdge, true},    // C0-C2
        {130, 94, MLPointGroupMeasure::GrabEdge, false},    // C1-C3
        {130, 103, 0, false},                                // exactly w - 3 off the centre line
        {130, 109, 0, false},                                // exactly w + 3
        {102, 102, MLPointGroupMeasure::GrabFirst, false},  // near both an end and an edge
    };
    for (const auto& p : presses) {
        tool.GrabbedHandle = 0;
        tool.MouseDown(p.x, p.y, mbLeft);
        EXPECT_EQ(tool.GrabbedHandle, p.grabbed) << p.x << "," << p.y;
        if (p.grabbed == MLPointGroupMeasure::GrabEdge) {
            EXPECT_EQ(tool.Reversed, p.reversed) << p.y;
        }
        tool.MouseUp(p.x, p.y, mbLeft);
    }
    // The half-width follows the drag; the arrow moves to the grabbed edge.
    Drag(tool, 130, 106, 130, 110);
    EXPECT_EQ(tool.BandHalfWidth, 10.0);
    EXPECT_TRUE(tool.Reversed);
    EXPECT_EQ(tool.EventFlags[MLPointGroupMeasure::EvReadyReversed], 1);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLineNear(130, 110, 130, 100, clRed));
}

TEST_F(PointGroupTool, CursorOverALongEdgeRunsAcrossTheBand)
{
    const struct {
        double degrees;
        TCursor cursor;
    } cases[] = {{45, crSizeNESW}, {4, crSizeNS},   {6, crSizeNESW},  {84, crSizeNESW},  {86, crSizeWE},
                 {-45, crSizeNWSE}, {135, crSizeNWSE}, {180, crSizeNS}, {-120, crSizeNESW}, {-90, crSizeWE}};
    for (const auto& c : cases) {
        tool.Select();
        PlaceBand(300, 200, 340, 200);
        const double t = c.degrees * Pi / 180.0;
        SetEnd(1, 300 + 60 * std::cos(t), 200 + 60 * std::sin(t));
        // A point 6 pixels off the middle of the band.
        const int x = static_cast<int>(std::lround(300 + 30 * std::cos(t) - 6 * std::sin(t)));
        const int y = static_cast<int>(std::lround(200 + 30 * std::sin(t) + 6 * std::cos(t)));
        tool.MouseMove(x, y);
        EXPECT_EQ(Screen->Cursor(), c.cursor) << c.degrees;
    }
    tool.MouseMove(300, 202);
    EXPECT_EQ(Screen->Cursor(), crCross);
}

TEST_F(PointGroupTool, DraggedEndStaysInsideTheViewAndTheOtherOnThePart)
{
    PlaceBand(100, 100, 160, 100);
    MoveStage(0.25, 0.0);  // the part, and the second end, seen 16 columns left
    Drag(tool, 100, 100, 1, 100);
    EXPECT_EQ(tool.EndPoints[0].PixelX, 4.0);
    EXPECT_EQ(tool.EndPoints[1].PixelX, 160.0 - 16.0);
    EXPECT_DOUBLE_EQ(tool.EndPoints[1].X, MachineX(160));
    Drag(tool, 4, 100, 700, 100);
    EXPECT_EQ(tool.EndPoints[0].PixelX, FrameWidth - 4);
    EXPECT_EQ(tool.HandleBackup[0].X, tool.EndPoints[0].X);
}

TEST_F(PointGroupTool, SelectLeavesNoBandToDrawFromOneNewEnd)
{
    PlaceBand(100, 100, 160, 100);
    tool.DrawLive();
    tool.Select();
    LeftClick(tool, 200, 200);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_EQ(CountCalls("Rectangle"), 1);  // the square of the new end
    EXPECT_EQ(CountCalls("LineTo"), 0);
}

TEST_F(PointGroupTool, RecordedEndsAreThoseLastPlacedOnThePartAndTheHalfWidthWhole)
{
    Paint(Frame, HalfPlane(0, 100.3, 90));
    PlaceBand(100, 100, 160, 100);
    ASSERT_TRUE(tool.MouseUp(160, 100, mbRight));
    tool.BandHalfWidth = 6.9;
    MoveStage(0.0, 0.25);
    TImgPoint first, second;
    int halfWidth = 0;
    tool.GetResult(first, second, halfWidth);
    EXPECT_EQ(halfWidth, 6);
    EXPECT_DOUBLE_EQ(first.X, MachineX(100));
    EXPECT_DOUBLE_EQ(second.Y, MachineY(100));
    EXPECT_EQ(second.PixelY, 116.0);
    // The next press clears the band even on an old end.
    tool.MouseDown(100, 116, mbLeft);
    EXPECT_TRUE(tool.EndPoints.empty());
    EXPECT_EQ(tool.BandHalfWidth, 6.0);
}
