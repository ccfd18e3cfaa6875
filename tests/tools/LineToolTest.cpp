// The line tool as the operator uses it: two clicks, drags of the ends and
// of the band's edges, a right release, on frames with straight edges.
#include "ToolScene.h"

#include "imaging/MLLineMeasure.h"

using namespace tooltest;

namespace {

class LineTool : public ToolScene {
protected:
    LineTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    // Two clicks placing A and B, a move between them, and the frame drawn.
    void PlaceSegment(int x1, int y1, int x2, int y2)
    {
        LeftClick(tool, x1, y1);
        tool.MouseMove(x2, y2);
        LeftClick(tool, x2, y2);
        tool.DrawLive();
    }

    // Distance in pixels of a machine point from the line through the pixel
    // point (px, py) in the direction given in degrees (y down).
    static double PixelsOffLine(const TImgPoint& m, double px, double py, double degrees)
    {
        const double a = degrees * Pi / 180.0;
        const double u = (m.X - OriginX) / MmPerPixel, v = (OriginY - m.Y) / MmPerPixel;
        return std::fabs(-(u - px) * std::sin(a) + (v - py) * std::cos(a));
    }

    // A horizontal edge across the frame at row y: bright above, dark below.
    void PaintRowEdge(double y) { Paint(Frame, [y](double, double py) { return y - py; }); }

    MLLineMeasure tool;
};

}  // namespace

TEST_F(LineTool, FindsStraightEdgeAtKnownAngle)
{
    struct Case { double x0, y0, degrees; };
    const Case cases[] = {{320.4, 240.3, 0.0}, {300.2, 250.7, 30.0}, {330.6, 240.0, 90.0},
                          {310.0, 230.5, 127.0}, {325.3, 244.1, -60.0}, {320.0, 240.25, 179.0}};
    for (const Case& c : cases) {
        Paint(Frame, HalfPlane(c.x0, c.y0, c.degrees + 90.0));
        const double a = c.degrees * Pi / 180.0;
        const int ax = static_cast<int>(std::lround(c.x0 - 60 * std::cos(a)));
        const int ay = static_cast<int>(std::lround(c.y0 - 60 * std::sin(a)));
        const int bx = static_cast<int>(std::lround(c.x0 + 60 * std::cos(a)));
        const int by = static_cast<int>(std::lround(c.y0 + 60 * std::sin(a)));
        tool.Select();
        ClearRecordedBeeps();
        PlaceSegment(ax, ay, bx, by);
        ASSERT_TRUE(tool.MouseUp(bx, by, mbRight)) << c.degrees;
        EXPECT_EQ(BeepTones(), Tones({1000}));

        const TImgLine& line = tool.ResultLine;
        // Oblique calipers sample at the nearest pixels, which leaves single
        // edges some tenths of a pixel off; the fit averages them out.
        const double slack = std::fmod(c.degrees, 90.0) == 0.0 ? 0.05 : 0.25;
        EXPECT_LT(PixelsOffLine(line.Start, c.x0, c.y0, c.degrees), slack) << c.degrees;
        EXPECT_LT(PixelsOffLine(line.End, c.x0, c.y0, c.degrees), slack) << c.degrees;
        // From the first caliper to the last, about 116 of the 120 pixels.
        EXPECT_NEAR(line.Length / MmPerPixel, 116.0, 2.0) << c.degrees;
        EXPECT_NEAR(line.Length, std::hypot(line.End.X - line.Start.X, line.End.Y - line.Start.Y), 1e-12);
        // Straightness: largest minus smallest distance of the kept edges.
        EXPECT_NEAR(line.MeanDeviation, line.MaxDeviation - line.MinDeviation, 1e-12);
        EXPECT_LT(line.MaxDeviation / MmPerPixel, 4 * slack) << c.degrees;
        EXPECT_GE(line.MinDeviation, 0.0);
        tool.MouseDown(5, 5, mbLeft);
        tool.MouseUp(5, 5, mbLeft);
    }
}

TEST_F(LineTool, BandOfAHorizontalSegmentGetsFortyNineCalipersFromTheMinusEdge)
{
    PaintRowEdge(100.3);
    PlaceSegment(100, 100, 200, 100);
    const std::array<std::array<double, 2>, 4> corners = {{{100, 106}, {100, 94}, {200, 106}, {200, 94}}};
    EXPECT_EQ(tool.CornerXY, corners);
    // The scan arrow stands on the -n edge and points down the image.
    EXPECT_TRUE(DrewLine(150, 94, 150, 104, clRed));

    tool.Detect(2);
    ASSERT_EQ(tool.EdgePoints.size(), 49u);
    for (size_t i = 0; i < 49; ++i) {
        EXPECT_NEAR(tool.EdgePoints[i].PixelX, 102.0 + 2.0 * i, 1e-9);
        EXPECT_NEAR(tool.EdgePoints[i].PixelY, 100.3, 0.05);
        EXPECT_DOUBLE_EQ(tool.EdgePoints[i].X, MachineX(tool.EdgePoints[i].PixelX));
    }
    int x1, y1, x2, y2;
    tool.Caliper.GetWindow(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({198, 94, 198, 106}));
}

TEST_F(LineTool, CalipersEveryTwoPixelsFromTheStartOfTheBand)
{
    struct Case { int length; size_t calipers; bool measures; };
    const Case cases[] = {{10, 4, true}, {11, 5, true}, {3, 1, false}, {2, 0, false}, {1, 0, false}};
    PaintRowEdge(300.5);
    for (const Case& c : cases) {
        tool.Select();
        PlaceSegment(100, 300, 100 + c.length, 300);
        tool.Detect(2);
        ASSERT_EQ(tool.EdgePoints.size(), c.calipers) << c.length;
        for (size_t i = 0; i < c.calipers; ++i) EXPECT_NEAR(tool.EdgePoints[i].PixelX, 102.0 + 2.0 * i, 1e-9);
        tool.EdgePoints.clear();
        ClearRecordedBeeps();
        EXPECT_EQ(tool.MouseUp(100 + c.length, 300, mbRight), c.measures) << c.length;
        EXPECT_EQ(BeepTones(), Tones({c.measures ? 1000u : 700u})) << c.length;
    }
}

TEST_F(LineTool, CursorShowsWhatAPressWouldGrab)
{
    struct Case { int ax, ay, bx, by, x, y; TCursor cursor; };
    const Case cases[] = {
        {100, 100, 200, 150, 147, 130, crSizeNESW},  // 26.6 degrees
        {100, 100, 200, 50, 150, 81, crSizeNWSE},    // -26.6 degrees
        {100, 100, 100, 200, 106, 150, crSizeWE},
        {100, 100, 200, 100, 150, 106, crSizeNS},
        {100, 100, 200, 150, 102, 101, crCross},     // on A
        {100, 100, 200, 150, 300, 300, crDefault},
        {100, 100, 200, 100, 150, 101, crDefault},   // inside the band, off its edges
    };
    for (const Case& c : cases) {
        tool.Select();
        PlaceSegment(c.ax, c.ay, c.bx, c.by);
        tool.MouseMove(c.x, c.y);
        EXPECT_EQ(Screen->Cursor(), c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(LineTool, PressGrabsABandEdgeStrictlyWithinThreePixelsOfIt)
{
    struct Case { int x, y; int grabbed; bool reversed; };
    const Case cases[] = {
        {150, 103, 0, false},  {150, 104, MLLineMeasure::GrabBandEdge, true},
        {150, 108, MLLineMeasure::GrabBandEdge, true}, {150, 109, 0, false},
        {150, 92, MLLineMeasure::GrabBandEdge, false}, {100, 106, MLLineMeasure::GrabBandEdge, true},
        {95, 106, 0, false},  // foot before A
        {104, 100, MLLineMeasure::GrabA, false}, {200, 96, MLLineMeasure::GrabB, false},
    };
    for (const Case& c : cases) {
        tool.Select();
        PlaceSegment(100, 100, 200, 100);
        tool.MouseDown(c.x, c.y, mbLeft);
        EXPECT_EQ(tool.Dragging, c.grabbed != 0) << c.x << "," << c.y;
        EXPECT_EQ(tool.GrabbedHandle, c.grabbed) << c.x << "," << c.y;
        EXPECT_EQ(tool.Reversed, c.reversed) << c.x << "," << c.y;
        tool.MouseUp(c.x, c.y, mbLeft);
    }
}

TEST_F(LineTool, PressNearBothEndsGrabsA)
{
    PlaceSegment(100, 100, 106, 100);
    tool.MouseDown(103, 100, mbLeft);
    EXPECT_EQ(tool.GrabbedHandle, MLLineMeasure::GrabA);
}

TEST_F(LineTool, GrabbedBandEdgeIsWhereTheScanStarts)
{
    // A dark stripe from row 97 to row 103 inside the band about row 100.
    Paint(Frame, [](double, double y) { return std::max(97.0 - y, y - 103.0); });
    PlaceSegment(100, 100, 200, 100);
    ASSERT_TRUE(tool.MouseUp(200, 100, mbRight));
    EXPECT_NEAR(MachineY(97.0), tool.ResultLine.Start.Y, 0.05 * MmPerPixel);
    EXPECT_NEAR(MachineY(97.0), tool.ResultLine.End.Y, 0.05 * MmPerPixel);

    PlaceSegment(100, 100, 200, 100);
    LeftClick(tool, 150, 105);  // on the +n edge, below the line
    EXPECT_TRUE(tool.Reversed);
    ForgetCalls();
    tool.DrawLive();
    // The arrow now stands on the +n edge and points up.
    EXPECT_TRUE(DrewLine(150, 106, 150, 96, clRed));
    ASSERT_TRUE(tool.MouseUp(200, 100, mbRight));
    EXPECT_NEAR(MachineY(103.0), tool.ResultLine.Start.Y, 0.05 * MmPerPixel);

    // Grabbing the -n edge turns the scan back.
    PlaceSegment(100, 100, 200, 100);
    LeftClick(tool, 150, 95);
    EXPECT_FALSE(tool.Reversed);
}

TEST_F(LineTool, EdgesMoreThanHalfTheHalfWidthOffTheLineAreDropped)
{
    // Dark below row 101.4, with a dark bump reaching up to row 96.5 about
    // x = 150: three calipers meet the bump 4 to 5 pixels before the edge,
    // and at least 2.5 pixels inside the band, which starts at row 94.
    Paint(Frame, Union({[](double, double y) { return 101.4 - y; }, Disc(150, 99, 2.5)}));
    PlaceSegment(100, 100, 200, 100);
    tool.Detect(2);
    ASSERT_EQ(tool.EdgePoints.size(), 49u);
    ASSERT_TRUE(tool.FitLine());
    EXPECT_EQ(tool.KeptPoints.size(), 46u);
    EXPECT_NEAR(tool.ResultLine.Start.Y, MachineY(101.4), 0.05 * MmPerPixel);
    EXPECT_NEAR(tool.ResultLine.End.Y, MachineY(101.4), 0.05 * MmPerPixel);
}

TEST_F(LineTool, BlankFrameFailsWithTheLowBeepAndTheToolInRed)
{
    PlaceSegment(100, 100, 200, 100);
    EXPECT_FALSE(tool.MouseUp(200, 100, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.ClickCount, 0);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(DrewLine(100, 100, 200, 100, clRed));
    EXPECT_TRUE(DrewLine(100, 106, 200, 106, clRed));  // the band's +n edge
    EXPECT_TRUE(DrewLine(100, 94, 200, 94, clRed));
}

TEST_F(LineTool, FiguresOfTheFittedLine)
{
    // Edges 0.002, 0.004 and 0.002 mm off the line Y = 5 that fits them.
    for (auto [x, y] : {std::pair{3.0, 5.002}, {4.0, 4.996}, {5.0, 5.002}}) {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        tool.EdgePoints.push_back(p);
    }
    ASSERT_TRUE(tool.FitLine());
    EXPECT_EQ(tool.KeptPoints.size(), 3u);
    EXPECT_NEAR(tool.ResultLine.Start.X, 3.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.Start.Y, 5.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.End.X, 5.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.Length, 2.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.MeanDeviation, 0.002, 1e-9);  // straightness
    EXPECT_NEAR(tool.ResultLine.MaxDeviation, 0.004, 1e-9);
    EXPECT_NEAR(tool.ResultLine.MinDeviation, 0.002, 1e-9);
}

TEST_F(LineTool, OutlierLimitKeepsAnEdgeRightAtIt)
{
    tool.ResultLine.Start.X = 0.0;
    tool.ResultLine.End.X = 10.0;
    for (double y : {0.001, 0.002, 0.0021, -0.002}) {
        TImgPoint p;
        p.X = 4.0;
        p.Y = y;
        tool.EdgePoints.push_back(p);
    }
    tool.RejectOutliers(0.002);
    ASSERT_EQ(tool.KeptPoints.size(), 3u);
    EXPECT_EQ(tool.KeptPoints[2].Y, -0.002);
}

TEST_F(LineTool, LineFitFailsOnCoincidentPoints)
{
    TImgPoint p;
    p.X = 3.0;
    p.Y = 4.0;
    EXPECT_FALSE(tool.LeastSquaresLine({p}));
    EXPECT_FALSE(tool.LeastSquaresLine({p, p, p}));
    TImgPoint q;
    q.X = 5.0;
    q.Y = 4.5;
    ASSERT_TRUE(tool.LeastSquaresLine({p, q}));
    EXPECT_NEAR(tool.ResultLine.Start.X, 3.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.Start.Y, 4.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.End.X, 5.0, 1e-9);
    EXPECT_NEAR(tool.ResultLine.End.Y, 4.5, 1e-9);
}

TEST_F(LineTool, TwoClicksOnOnePixelShowNoArrowAndCannotMeasure)
{
    PaintRowEdge(100.3);
    LeftClick(tool, 150, 100);
    tool.MouseDown(150, 100, mbLeft);
    tool.MouseUp(150, 100, mbRight);  // places B on A and measures
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.EventFlags[MLLineMeasure::EvMissed], 1);

    tool.MouseDown(150, 100, mbLeft);
    tool.MouseUp(150, 100, mbLeft);
    LeftClick(tool, 150, 100);
    EXPECT_EQ(tool.EventFlags[MLLineMeasure::EvPlacedB], 1);
    EXPECT_EQ(tool.EventFlags[MLLineMeasure::EvPlacedBArrow], 0);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_EQ(CountCalls("LineTo", clRed), 0);
}

TEST_F(LineTool, DragsMoveTheEndsInsideTheViewAndTheBandEdgeDownToTheLine)
{
    PlaceSegment(100, 100, 200, 100);
    Drag(tool, 100, 100, 0, 0);
    EXPECT_EQ(tool.EndPoints[0].PixelX, 4.0);
    EXPECT_EQ(tool.EndPoints[0].PixelY, 4.0);
    EXPECT_EQ(tool.EndPoints[1].PixelX, 200.0);

    tool.Select();
    PlaceSegment(100, 100, 200, 100);
    Drag(tool, 150, 106, 150, 110);
    EXPECT_EQ(tool.BandHalfWidth, 10.0);
    Drag(tool, 150, 110, 150, 100);
    EXPECT_EQ(tool.BandHalfWidth, 0.0);
    EXPECT_EQ(tool.DragFlags[MLLineMeasure::DrHandle], 0);  // the release showed the tool instead
    EXPECT_EQ(tool.EventFlags[MLLineMeasure::EvReadyReversed], 1);
}

TEST_F(LineTool, RecordedEndsAndHalfWidthAfterAMeasurement)
{
    PaintRowEdge(100.3);
    PlaceSegment(100, 100, 200, 100);
    ASSERT_TRUE(tool.MouseUp(200, 100, mbRight));
    EXPECT_EQ(tool.ClickCount, 0);
    EXPECT_EQ(tool.EndPoints.size(), 2u);
    tool.BandHalfWidth = 6.9;
    tool.EndPoints.clear();
    TImgPoint first, second;
    int width = 0;
    tool.GetResult(first, second, width);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(tool.EndPoints.size(), 2u);
    EXPECT_EQ(first.PixelX, 100.0);
    EXPECT_EQ(second.PixelX, 200.0);
    EXPECT_DOUBLE_EQ(second.X, MachineX(200.0));
    // After a stage move the ends keep their places on the part.
    MoveStage(0.0, 0.25);
    tool.GetResult(first, second, width);
    EXPECT_DOUBLE_EQ(first.X, MachineX(100.0));
    EXPECT_DOUBLE_EQ(first.Y, MachineY(100.0));
    EXPECT_EQ(first.PixelY, 116.0);
    EXPECT_EQ(second.PixelX, 200.0);
}

TEST_F(LineTool, ResultStaysOnThePartWhenTheStageMoves)
{
    PaintRowEdge(100.3);
    PlaceSegment(100, 100, 200, 100);
    ASSERT_TRUE(tool.MouseUp(200, 100, mbRight));
    const int startX = MLRound((tool.ResultLine.Start.X - OriginX) / MmPerPixel);
    // 0.25 mm up in machine Y: the part is seen 16 rows lower.
    MoveStage(0.0, 0.25);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(Drew("LineTo", {MLRound((tool.ResultLine.End.X - OriginX) / MmPerPixel), 116}, clBlue));
    EXPECT_TRUE(Drew("MoveTo", {startX, 116}));
}

TEST_F(LineTool, EdgesCutOffByTheEndOfTheBandAreLeftOut)
{
    // A soft edge, its grey ramp 6 pixels wide, tilted 3 degrees and
    // reaching from row 100 to 112 across the band: the default band about
    // row 100 (94 to 106) holds none of it whole. Only a few calipers see
    // it end inside the band, all with their ramp cut off: no line. Widened
    // to 12 pixels, the band holds the whole edge on every caliper.
    for (int y = 0; y < Frame.GetHeight(); ++y)
        for (int x = 0; x < Frame.GetWidth(); ++x) {
            const double d = std::clamp(HalfPlane(160, 106.0, 87.0)(x, y), -3.0, 3.0);
            SetPixel(Frame, x, y, static_cast<int>(std::lround(Dark + (Bright - Dark) * (d + 3.0) / 6.0)));
        }
    PlaceSegment(100, 100, 220, 100);
    EXPECT_FALSE(tool.MouseUp(220, 100, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.EventFlags[MLLineMeasure::EvMissed], 1);

    ClearRecordedBeeps();
    PlaceSegment(100, 105, 220, 105);
    tool.BandHalfWidth = 12.0;
    ASSERT_TRUE(tool.MouseUp(220, 105, mbRight));
    EXPECT_EQ(BeepTones(), Tones({1000}));
    const TImgLine& l = tool.ResultLine;
    EXPECT_NEAR(std::atan2(l.End.Y - l.Start.Y, l.End.X - l.Start.X) * 180.0 / Pi, 3.0, 0.02);
}

TEST_F(LineTool, SecondSearchFindsTheSamePoints)
{
    PaintRowEdge(240.3);
    PlaceSegment(100, 238, 300, 242);
    tool.Detect(2);
    const PointVector first = tool.EdgePoints;
    ASSERT_FALSE(first.empty());
    tool.Detect(2);
    ASSERT_EQ(tool.EdgePoints.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(tool.EdgePoints[i].PixelX, first[i].PixelX) << i;
        EXPECT_EQ(tool.EdgePoints[i].PixelY, first[i].PixelY) << i;
    }
}

TEST_F(LineTool, BlurredEdgeIsFoundAcrossTheBandAndLeftOutWhereTheBandCutsIt)
{
    // A straight edge blurred as the optics blur it (a Gaussian of 0.7
    // pixels), without noise, at offsets from the segment across the band
    // of rows 94 to 106. Its derivative never quite reaches 0, but its lobe
    // beyond the edge threshold is whole wherever it ends inside the band:
    // every caliper finds it, out to 2 pixels from either end, where it is to
    // the grey levels' rounding (none at the half-pixel places, up to 0.04
    // pixels at the quarters) as in the band's middle: the band's end
    // samples take their derivative as central differences, with the pixel
    // beyond the band, like every other sample.
    for (double offset : {-4.0, -3.75, -3.5, -2.75, -2.0, -1.25, -0.5, 0.0, 0.75, 1.5, 2.25, 3.0, 3.5, 3.75, 4.0}) {
        const double row = 100.0 + offset;
        PaintBlurred(Frame, [row](double, double y) { return row - y; }, 0.7);
        tool.Select();
        PlaceSegment(100, 100, 200, 100);
        tool.Detect(2);
        ASSERT_EQ(tool.EdgePoints.size(), 49u) << offset;
        for (const TImgPoint& p : tool.EdgePoints) EXPECT_NEAR(p.PixelY, row, 0.05) << offset;
        ClearRecordedBeeps();
        ASSERT_TRUE(tool.MouseUp(200, 100, mbRight)) << offset;
        EXPECT_EQ(BeepTones(), Tones({1000}));
        EXPECT_NEAR(tool.ResultLine.Start.Y, MachineY(row), 0.05 * MmPerPixel) << offset;
        EXPECT_NEAR(tool.ResultLine.End.Y, MachineY(row), 0.05 * MmPerPixel) << offset;
        tool.MouseDown(5, 5, mbLeft);
        tool.MouseUp(5, 5, mbLeft);
    }
    // Within a pixel of either end the band cuts the lobe: no edge, no line.
    for (double offset : {-6.0, -5.6, -5.0, 5.0, 5.5, 6.0}) {
        const double row = 100.0 + offset;
        PaintBlurred(Frame, [row](double, double y) { return row - y; }, 0.7);
        tool.Select();
        PlaceSegment(100, 100, 200, 100);
        tool.Detect(2);
        EXPECT_TRUE(tool.EdgePoints.empty()) << offset;
        ClearRecordedBeeps();
        EXPECT_FALSE(tool.MouseUp(200, 100, mbRight)) << offset;
        EXPECT_EQ(BeepTones(), Tones({700})) << offset;
        tool.MouseDown(5, 5, mbLeft);
        tool.MouseUp(5, 5, mbLeft);
    }
}
