// The edge-point tool: its search box, scan lines, handles and the choice of
// the edge nearest the box's end.
#include "ToolScene.h"

#include "imaging/MLEdgePointMeasure.h"

using namespace tooltest;

namespace {

class EdgePointTool : public ToolScene {
protected:
    EdgePointTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    void PlaceBox(int cx, int cy, int ex, int ey)
    {
        LeftClick(tool, cx, cy);
        tool.MouseMove(ex, ey);
        LeftClick(tool, ex, ey);
    }
    void ExpectCorners(const double (&expected)[8])
    {
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(tool.CornerXY[i], expected[i], 1e-12) << i;
    }

    MLEdgePointMeasure tool;
};

}  // namespace

TEST_F(EdgePointTool, HorizontalAndVerticalBoxesAndTheirCorners)
{
    PlaceBox(200, 150, 260, 150);
    tool.ComputeBox(tool.Handles);
    EXPECT_EQ(tool.MirrorPoint, (std::array<double, 2>{140, 150}));
    ExpectCorners({260, 120, 260, 180, 140, 120, 140, 180});

    tool.Select();
    PlaceBox(200, 150, 200, 100);
    tool.ComputeBox(tool.Handles);
    EXPECT_EQ(tool.MirrorPoint, (std::array<double, 2>{200, 200}));
    ExpectCorners({230, 100, 170, 100, 230, 200, 170, 200});

    // Oblique: the short sides across the box's direction, C1 on the side of
    // the larger x.
    tool.Select();
    PlaceBox(200, 150, 230, 190);
    tool.ComputeBox(tool.Handles);
    EXPECT_EQ(tool.MirrorPoint, (std::array<double, 2>{170, 110}));
    ExpectCorners({230 + 24, 190 - 18, 230 - 24, 190 + 18, 170 + 24, 110 - 18, 170 - 24, 110 + 18});
}

TEST_F(EdgePointTool, ScanLinesCrossTheBoxBothWaysAndTheLaterEdgeWinsATie)
{
    // A column edge: only the lines along the box (rows 122 to 178, from
    // x 260 toward 140) cross it, all at the same distance from the end.
    Paint(Frame, HalfPlane(230.3, 0, 0));
    PlaceBox(200, 150, 260, 150);
    tool.CollectEdgePoints(2);
    ASSERT_EQ(tool.EdgePoints.size(), 29u);
    EXPECT_EQ(tool.EdgePoints.front().PixelY, 122.0);
    EXPECT_EQ(tool.EdgePoints.back().PixelY, 178.0);
    ASSERT_TRUE(tool.ChooseEdgePoint());
    EXPECT_NEAR(tool.ResultPoint.PixelX, 230.3, 0.05);
    EXPECT_EQ(tool.ResultPoint.PixelY, 178.0);
    EXPECT_DOUBLE_EQ(tool.ResultPoint.X, MachineX(tool.ResultPoint.PixelX));

    // A row edge: the lines across the box (x 258 down to 142) cross it;
    // the one nearest the end's short side wins.
    Paint(Frame, HalfPlane(0, 160.5, 90));
    tool.CollectEdgePoints(2);
    ASSERT_EQ(tool.EdgePoints.size(), 59u);
    EXPECT_EQ(tool.EdgePoints.front().PixelX, 258.0);
    EXPECT_EQ(tool.EdgePoints.back().PixelX, 142.0);
    ASSERT_TRUE(tool.ChooseEdgePoint());
    EXPECT_EQ(tool.ResultPoint.PixelX, 258.0);
    EXPECT_NEAR(tool.ResultPoint.PixelY, 160.5, 0.05);
}

TEST_F(EdgePointTool, BoxOverTheRightSideOfADiscFindsItsRightmostPoint)
{
    const double cx = 320.3, cy = 240.2, r = 20.0;
    Paint(Frame, Disc(cx, cy, r));
    PlaceBox(330, 240, 360, 240);
    ClearRecordedBeeps();
    ASSERT_TRUE(tool.MouseUp(360, 240, mbRight));
    EXPECT_EQ(BeepTones(), Tones({1000}));
    const TImgPoint& p = tool.ResultPoint;
    EXPECT_NEAR(std::hypot(p.PixelX - cx, p.PixelY - cy), r, 0.1);
    EXPECT_NEAR(p.PixelX, cx + r, 0.5);
    EXPECT_NEAR(p.PixelY, cy, 0.5);
    EXPECT_EQ(tool.EventFlags[MLEdgePointMeasure::EvFound], 1);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLine(MLRound(p.PixelX) - 3, MLRound(p.PixelY), MLRound(p.PixelX) + 3, MLRound(p.PixelY), clRed));
}

TEST_F(EdgePointTool, ScanLineKeepsASingleEdgeOfAPolarityOrTheStrongerOfOneEach)
{
    // Along the box the lines run from x 260 toward 140.
    const struct {
        std::vector<double> edges;  // columns where the grey changes, dark right of the first
        double chosen;
    } cases[] = {
        {{250.0, 230.0, 210.0}, 230.0},  // two rising, one falling: the falling one
        {{240.0, 200.0}, 240.0},         // one of each, equal strength: the rising one
    };
    for (const auto& c : cases) {
        const std::vector<double> edges = c.edges;
        Paint(Frame, [edges](double x, double) {
            // Dark right of the first edge, then bright, dark, ... leftward.
            size_t passed = 0;
            double nearest = 1e9;
            for (double e : edges) {
                if (x < e) ++passed;
                nearest = std::min(nearest, std::fabs(x - e));
            }
            return passed % 2 == 0 ? -nearest : nearest;
        });
        tool.Select();
        PlaceBox(200, 150, 260, 150);
        tool.CollectEdgePoints(2);
        ASSERT_EQ(tool.EdgePoints.size(), 29u) << c.chosen;
        EXPECT_NEAR(tool.EdgePoints.front().PixelX, c.chosen, 0.05);
    }
}

TEST_F(EdgePointTool, PressGrabsTheCentreTheEndOrALongSide)
{
    PlaceBox(200, 150, 260, 150);
    const struct {
        int x, y;
        int grabbed;
        TCursor cursor;
    } presses[] = {
        {204, 150, MLEdgePointMeasure::GrabCentre, crCross},
        {200, 122, MLEdgePointMeasure::GrabSide, crSizeNS},
        {200, 154, MLEdgePointMeasure::GrabCentre, crCross},  // 4 from the centre
        {200, 183, 0, crDefault},                               // exactly W + 3 off the centre line
        {263, 150, MLEdgePointMeasure::GrabEnd, crCross},
        {270, 120, 0, crDefault},                               // beyond the end
    };
    for (const auto& p : presses) {
        tool.GrabbedHandle = 0;
        tool.MouseMove(p.x, p.y);
        EXPECT_EQ(Screen->Cursor(), p.cursor) << p.x << "," << p.y;
        tool.MouseDown(p.x, p.y, mbLeft);
        EXPECT_EQ(tool.GrabbedHandle, p.grabbed) << p.x << "," << p.y;
        tool.MouseUp(p.x, p.y, mbLeft);
    }
}

TEST_F(EdgePointTool, WidenedBoxLaysMoreLinesAndMovedBoxKeepsItsShape)
{
    Paint(Frame, HalfPlane(230.3, 0, 0));
    PlaceBox(200, 150, 260, 150);
    Drag(tool, 200, 122, 200, 195);
    EXPECT_EQ(tool.BoxHalfWidth, 45.0);
    tool.CollectEdgePoints(2);
    EXPECT_EQ(tool.EdgePoints.size(), 44u);

    Drag(tool, 200, 150, 300, 200);
    EXPECT_EQ(tool.Handles[0].PixelX, 300.0);
    EXPECT_EQ(tool.Handles[1].PixelX, 360.0);
    EXPECT_EQ(tool.Handles[1].PixelY, 200.0);
    Drag(tool, 360, 200, 700, 200);
    EXPECT_EQ(tool.Handles[1].PixelX, FrameWidth - 4);
    EXPECT_DOUBLE_EQ(tool.HandleBackup[1].X, MachineX(FrameWidth - 4));
}

TEST_F(EdgePointTool, EqualHandlePointsAndBlankFramesFindNothing)
{
    for (bool blank : {false, true}) {
        Paint(Frame, HalfPlane(230.3, 0, 0));
        if (blank) PaintBlank(Frame);
        tool.Select();
        if (blank)
            PlaceBox(200, 150, 260, 150);
        else
            PlaceBox(230, 150, 230, 150);
        ClearRecordedBeeps();
        EXPECT_FALSE(tool.MouseUp(230, 150, mbRight)) << blank;
        EXPECT_EQ(BeepTones(), Tones({700}));
        EXPECT_TRUE(tool.EdgePoints.empty());
        EXPECT_EQ(tool.EventFlags[MLEdgePointMeasure::EvMissed], 1);
        ForgetCalls();
        tool.DrawLive();
        EXPECT_GT(CountCalls("LineTo", clRed), 0);  // the box in red
    }
}

TEST_F(EdgePointTool, PlacedBoxShowsItsOutlineCrossLineAndAnArrowTowardTheCentre)
{
    PlaceBox(200, 150, 260, 150);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLine(260, 120, 260, 180, clYellow));
    EXPECT_TRUE(DrewLine(140, 120, 140, 180, clYellow));
    EXPECT_TRUE(DrewLine(260, 120, 140, 120, clYellow));
    EXPECT_TRUE(DrewLine(200, 120, 200, 180, clYellow));  // the cross-line through the centre
    EXPECT_TRUE(DrewLineNear(260, 150, 250, 150, clRed));
    // With only the centre placed a move shows its square and no band.
    tool.Select();
    LeftClick(tool, 100, 100);
    tool.MouseMove(150, 120);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_EQ(CountCalls("Rectangle"), 1);
    EXPECT_EQ(CountCalls("LineTo"), 0);
}

TEST_F(EdgePointTool, RecordedHandlesAreThoseLastPlacedOnThePart)
{
    Paint(Frame, HalfPlane(230.3, 0, 0));
    PlaceBox(200, 150, 260, 150);
    ASSERT_TRUE(tool.MouseUp(260, 150, mbRight));
    tool.BoxHalfWidth = 30.7;
    MoveStage(0.25, 0.0);
    TImgPoint centre, end;
    int halfWidth = 0;
    tool.GetResult(centre, end, halfWidth);
    EXPECT_EQ(halfWidth, 30);
    EXPECT_DOUBLE_EQ(centre.X, MachineX(200));
    EXPECT_DOUBLE_EQ(end.Y, MachineY(150));
    EXPECT_EQ(end.PixelX, 260.0 - 16.0);
    // The next press clears the box.
    tool.MouseDown(244, 150, mbLeft);
    EXPECT_TRUE(tool.Handles.empty());
    EXPECT_EQ(tool.BoxHalfWidth, 30.0);
}
