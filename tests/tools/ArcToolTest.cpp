// The arc tool as the operator uses it: three clicks along an arc, drags of
// the points and band edges, a right release, on frames with dark discs.
#include "ToolScene.h"

#include "imaging/MLArcMeasure.h"

using namespace tooltest;

namespace {

// Degrees brought into [0, 360).
double Turned(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

class ArcTool : public ToolScene {
protected:
    ArcTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    // Three clicks with a move before each, as a hand places them.
    void PlaceArc(std::initializer_list<std::pair<int, int>> points)
    {
        for (auto [x, y] : points) {
            tool.MouseMove(x, y);
            LeftClick(tool, x, y);
        }
    }
    // The lower half of the circle about (cx, cy): left, bottom, right.
    void PlaceLowerHalf(int cx, int cy, int r) { PlaceArc({{cx - r, cy}, {cx, cy + r}, {cx + r, cy}}); }

    void SetOrigin(double x, double y)
    {
        Calib.CoeffLinear.Data[2] = x;
        Calib.CoeffLinear.Data[5] = y;
    }

    double MachineDistance(const TImgPoint& p, const TImgPoint& q) { return std::hypot(p.X - q.X, p.Y - q.Y); }

    // The same frame measured with the calibration's origin at (2, 8) mm and
    // far out on the stage at (280, 190) mm: an arc of the disc about
    // (320.3, 240.6) from 200 through 270 to 340 degrees on the screen
    // (image axes), clicked a pixel outside its edge. No caliper lies on an
    // axis, where the angles' inexact pi turns a hair's difference of the
    // centre into a caliper more or less.
    void MeasureNearAndFar(TImgArc& near, TImgArc& far)
    {
        Paint(Frame, Disc(320.3, 240.6, 80));
        for (auto [ox, oy, out] : {std::tuple{2.0, 8.0, &near}, std::tuple{280.0, 190.0, &far}}) {
            SetOrigin(ox, oy);
            tool.Select();
            for (double degrees : {200.0, 270.0, 340.0}) {
                const double a = degrees * Pi / 180.0;
                const int x = static_cast<int>(std::lround(320.3 + 81 * std::cos(a)));
                const int y = static_cast<int>(std::lround(240.6 + 81 * std::sin(a)));
                tool.MouseMove(x, y);
                LeftClick(tool, x, y);
            }
            ASSERT_TRUE(tool.MouseUp(320, 240, mbRight)) << ox;
            *out = tool.ResultArc;
        }
    }

    MLArcMeasure tool;
};

}  // namespace

TEST_F(ArcTool, LowerHalfOfADiscGivesItsCentreRadiusAndACounterClockwiseArc)
{
    Paint(Frame, Disc(320, 240, 80));
    PlaceLowerHalf(320, 240, 80);
    EXPECT_NEAR(tool.ToolArc.StartAngle, Pi, 1e-9);
    EXPECT_NEAR(tool.ToolArc.EndAngle, 0.0, 1e-9);

    ASSERT_TRUE(tool.Detect());
    // From pi down in steps of 2 pixels of arc (1/40 rad, closer than 5
    // degrees): the last caliper lies a hair above 0.
    ASSERT_EQ(tool.EdgePoints.size(), 126u);
    EXPECT_NEAR(tool.EdgePoints.front().PixelX, 240.0, 0.1);
    EXPECT_NEAR(tool.EdgePoints.back().PixelX, 400.0, 0.1);
    EXPECT_EQ(tool.KeptPoints.size(), 126u);

    const TImgArc& arc = tool.ResultArc;
    EXPECT_NEAR(arc.Centre.X, MachineX(320), 0.1 * MmPerPixel);
    EXPECT_NEAR(arc.Centre.Y, MachineY(240), 0.1 * MmPerPixel);
    EXPECT_NEAR(arc.Radius, 80 * MmPerPixel, 0.1 * MmPerPixel);
    EXPECT_DOUBLE_EQ(arc.Diameter, 2.0 * arc.Radius);
    // Machine Y runs up the image: the lower half runs counter-clockwise
    // from 180 degrees through 270 to 360. The angles are those of the
    // first and last edge, which the calipers' whole-pixel windows leave up
    // to a pixel off the axis.
    EXPECT_NEAR(Turned(arc.StartAngle + 1.0), 181.0, 1.0);
    EXPECT_NEAR(Turned(arc.EndAngle + 1.0), 1.0, 1.0);
    EXPECT_NEAR(arc.Span, 180.0, 1.5);
    EXPECT_NEAR(Turned(arc.StartAngle + arc.Span / 2.0), 270.0, 1.0);
    EXPECT_NEAR(arc.ArcLength, arc.Span * arc.Radius * 3.141592653589793 / 180.0, 1e-12);
    for (const TImgPoint* p : {&arc.Point1, &arc.Point3, &arc.Point2})
        EXPECT_NEAR(MachineDistance(*p, arc.Centre), arc.Radius, 0.2 * MmPerPixel);
    EXPECT_NEAR(arc.Point1.X, MachineX(240), 0.2 * MmPerPixel);  // first kept edge
    EXPECT_NEAR(arc.Point3.Y, MachineY(320), 0.2 * MmPerPixel);  // middle one, at the bottom
    EXPECT_NEAR(arc.Point2.X, MachineX(400), 0.2 * MmPerPixel);
}

TEST_F(ArcTool, RightReleaseMeasuresAQuarterArcAndBeeps)
{
    const double cx = 300.4, cy = 250.3, r = 120.0;
    Paint(Frame, Disc(cx, cy, r));
    // Clicks 1.5 pixels outside the edge at -45, 0 and 45 degrees.
    const auto at = [&](double degrees, int& x, int& y) {
        x = static_cast<int>(std::lround(cx + (r + 1.5) * std::cos(degrees * Pi / 180.0)));
        y = static_cast<int>(std::lround(cy + (r + 1.5) * std::sin(degrees * Pi / 180.0)));
    };
    int x[3], y[3];
    at(-45, x[0], y[0]);
    at(0, x[1], y[1]);
    at(45, x[2], y[2]);
    PlaceArc({{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}});
    ClearRecordedBeeps();
    ASSERT_TRUE(tool.MouseUp(x[2], y[2], mbRight));
    EXPECT_EQ(BeepTones(), Tones({1000}));
    const TImgArc& arc = tool.ResultArc;
    EXPECT_NEAR(arc.Centre.X, MachineX(cx), 0.25 * MmPerPixel);
    EXPECT_NEAR(arc.Centre.Y, MachineY(cy), 0.25 * MmPerPixel);
    EXPECT_NEAR(arc.Radius, r * MmPerPixel, 0.25 * MmPerPixel);
    // In machine axes the arc runs from -45 to 45 degrees.
    EXPECT_NEAR(Turned(arc.StartAngle), 315.0, 1.0);
    EXPECT_NEAR(arc.Span, 90.0, 2.0);
    EXPECT_EQ(tool.ClickCount, 0);
    EXPECT_TRUE(tool.EdgePoints.empty());
    EXPECT_EQ(tool.EventFlags[MLArcMeasure::EvFound], 1);
}

TEST_F(ArcTool, AngleOrderNamesTheOrderOfThreeAngles)
{
    const struct {
        double a, b, c;
        int order;
    } cases[] = {{1, 2, 3, 1}, {2, 1, 3, 2}, {1, 3, 2, 3}, {2, 3, 1, 4}, {3, 1, 2, 5}, {3, 2, 1, 6},
                 {1, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}};
    for (const auto& c : cases) EXPECT_EQ(MLArcMeasure::AngleOrder(c.a, c.b, c.c), c.order) << c.a << c.b << c.c;
}

TEST_F(ArcTool, ArcAnglesRunFromStartToEndWithDecreasingAngle)
{
    TImgPoint centre(200, 200);
    const auto onCircle = [](double angle) {
        return TImgPoint(200 + 50 * std::cos(angle), 200 + 50 * std::sin(angle));
    };
    // Right, below, left of the centre: order 1, the slots exchanged.
    tool.ComputeArcAnglesInPixels(onCircle(0.0), onCircle(Pi / 2), onCircle(Pi), centre);
    EXPECT_NEAR(tool.ToolArc.StartAngle, Pi, 1e-12);
    EXPECT_NEAR(tool.ToolArc.EndAngle, 0.0, 1e-12);
    EXPECT_NEAR(tool.ToolArc.Span, Pi, 1e-12);
    EXPECT_TRUE(tool.AngleInArc(Pi / 2));
    EXPECT_FALSE(tool.AngleInArc(3 * Pi / 2));

    // 7 pi / 4, 0, pi / 4: order 5; the arc passes through 0. Angles above
    // the x axis on the screen are 2 pi - acos with the tools' pi.
    const double lowerRight = 2 * 3.1415926 - Pi / 4;
    tool.ComputeArcAnglesInPixels(onCircle(7 * Pi / 4), onCircle(0.0), onCircle(Pi / 4), centre);
    EXPECT_EQ(MLArcMeasure::AngleOrder(7 * Pi / 4, 0.0, Pi / 4), 5);
    EXPECT_NEAR(tool.ToolArc.Span, 6.283185307179586 - (lowerRight - Pi / 4), 1e-12);
    EXPECT_NEAR(tool.ToolArc.StartAngle, Pi / 4, 1e-12);
    EXPECT_NEAR(tool.ToolArc.EndAngle, lowerRight, 1e-12);
    EXPECT_TRUE(tool.AngleInArc(0.1));
    EXPECT_TRUE(tool.AngleInArc(6.2));
    EXPECT_FALSE(tool.AngleInArc(Pi));

    // A point on the centre leaves its slot as it was (pi / 4 from above):
    // with the others at pi / 2 and pi the order is 1.
    tool.ComputeArcAnglesInPixels(centre, onCircle(Pi / 2), onCircle(Pi), centre);
    EXPECT_NEAR(tool.ToolArc.StartAngle, Pi, 1e-12);
    EXPECT_NEAR(tool.ToolArc.EndAngle, Pi / 4, 1e-12);
    EXPECT_NEAR(tool.ToolArc.Span, 3 * Pi / 4, 1e-12);
}

TEST_F(ArcTool, ArcThroughZeroLaysACaliperEveryTwoPixels)
{
    Paint(Frame, Disc(320, 240, 100));
    const auto at = [](double angle) {
        return std::pair{static_cast<int>(std::lround(320 + 100 * std::cos(angle))),
                         static_cast<int>(std::lround(240 + 100 * std::sin(angle)))};
    };
    PlaceArc({at(7 * Pi / 4), at(0.0), at(Pi / 4)});
    ASSERT_TRUE(tool.Detect());
    ASSERT_EQ(tool.EdgePoints.size(), 79u);
    // From pi / 4 down through 0 in steps of 2 pixels of arc: the last
    // caliper lies above the x axis on the screen (y smaller than the
    // centre's).
    EXPECT_GT(tool.EdgePoints.front().PixelY, 240.0 + 60.0);
    EXPECT_LT(tool.EdgePoints.back().PixelY, 240.0 - 60.0);
}

TEST_F(ArcTool, PressGrabsAPointBelowTwentySquaredPixelsAndTheFirstOfTwo)
{
    PlaceLowerHalf(320, 240, 80);
    const struct {
        double handleOffset;  // the first handle moved right by this many pixels
        int pressX, pressY;
        int grabbed;
    } cases[] = {
        {0.0, 244, 242, 0},        // squared distance 20 exactly
        {0.0125, 244, 242, 1},     // 19.9
        {0.0, 243, 241, 1},
    };
    for (const auto& c : cases) {
        tool.HandlePoints[0].X = MachineX(240 + c.handleOffset);
        tool.MouseDown(c.pressX, c.pressY, mbLeft);
        EXPECT_EQ(tool.GrabbedHandle, c.grabbed) << c.handleOffset;
        EXPECT_EQ(tool.Dragging, c.grabbed != 0);
        tool.MouseUp(c.pressX, c.pressY, mbLeft);
    }
    // Two points within reach of one press: the lower index wins.
    tool.HandlePoints[1].X = MachineX(242);
    tool.HandlePoints[1].Y = MachineY(243);
    tool.MouseDown(241, 242, mbLeft);
    EXPECT_EQ(tool.GrabbedHandle, 1);
}

TEST_F(ArcTool, BandEdgeIsGrabbedWithinThreePixelsOnlyWithinTheArcsAngles)
{
    PlaceLowerHalf(320, 240, 80);
    const struct {
        int x, y;
        int grabbed;
        TCursor cursor;
    } cases[] = {
        {320, 240 + 80 + 7 + 3, MLArcMeasure::GrabOuterEdge, crSizeNS},  // below: on the arc
        {320, 240 - 80 - 7 - 3, MLArcMeasure::GrabNone, crDefault},      // above: off the arc
        {320, 240 + 80 + 7 + 4, MLArcMeasure::GrabNone, crDefault},
        {320, 240 + 80 - 7 - 2, MLArcMeasure::GrabInnerEdge, crSizeNS},
        {240 + 1, 240 + 1, 1, crCross},
    };
    for (const auto& c : cases) {
        // The fit through the clicks leaves the radius within rounding of
        // 80; the cases at exactly 3 pixels need it exact.
        tool.ToolArc.Centre.PixelX = 320;
        tool.ToolArc.Centre.PixelY = 240;
        tool.ToolArc.PixelRadius = 80;
        tool.MouseMove(c.x, c.y);
        EXPECT_EQ(Screen->Cursor(), c.cursor) << c.x << "," << c.y;
        tool.MouseDown(c.x, c.y, mbLeft);
        EXPECT_EQ(tool.GrabbedHandle, c.grabbed) << c.x << "," << c.y;
        tool.MouseUp(c.x, c.y, mbLeft);
    }
    // Grabbing the inner edge made the search start there.
    EXPECT_TRUE(tool.SearchSide);
    tool.MouseDown(320, 240 + 80 + 9, mbLeft);
    EXPECT_EQ(tool.GrabbedHandle, MLArcMeasure::GrabOuterEdge);
    EXPECT_FALSE(tool.SearchSide);
}

TEST_F(ArcTool, BandEdgesAreHeldBetweenTheirLimits)
{
    PlaceLowerHalf(320, 240, 80);
    // The outer edge dragged toward the centre stops at 6, outward at the
    // radius plus 6.
    Drag(tool, 320, 327, 320, 250);
    EXPECT_EQ(tool.OuterWidth, 6.0);
    Drag(tool, 320, 326, 320, 479);
    EXPECT_NEAR(tool.OuterWidth, tool.ToolArc.PixelRadius + 6.0, 1e-9);
    EXPECT_EQ(tool.EventFlags[MLArcMeasure::EvOuterReleased], 1);
    EXPECT_FALSE(tool.SearchSide);

    // On an arc of radius 10 the inner width cannot exceed 10 - 8.
    tool.Select();
    PlaceLowerHalf(100, 100, 10);
    Drag(tool, 100, 103, 100, 101);
    EXPECT_NEAR(tool.InnerWidth, tool.ToolArc.PixelRadius - 8.0, 1e-12);
    EXPECT_NEAR(tool.InnerWidth, 2.0, 1e-6);
    EXPECT_TRUE(tool.SearchSide);
    EXPECT_EQ(tool.EventFlags[MLArcMeasure::EvInnerReleased], 1);
}

TEST_F(ArcTool, DraggedPointIsHeldInsideTheView)
{
    PlaceLowerHalf(320, 240, 80);
    Drag(tool, 400, 240, 0, 240);
    EXPECT_EQ(tool.HandlePoints[2].PixelX, 2.0);
    Drag(tool, 2, 240, 900, 700);
    EXPECT_EQ(tool.HandlePoints[2].PixelX, FrameWidth);
    EXPECT_EQ(tool.HandlePoints[2].PixelY, FrameHeight);
    EXPECT_EQ(tool.HandleBackup[2].X, tool.HandlePoints[2].X);
}

TEST_F(ArcTool, InnerEdgeGrabbedLastStartsTheCalipersThere)
{
    // A dark disc of radius 76 inside a dark ring from 81 to 90: the band
    // about the arc of radius 80 holds the edges at 76 and 81.
    Paint(Frame, [](double x, double y) {
        const double d = std::hypot(x - 320, y - 240);
        return std::min(d - 76.0, std::max(81.0 - d, d - 90.0));
    });
    PlaceLowerHalf(320, 240, 80);
    ASSERT_TRUE(tool.Detect());
    EXPECT_NEAR(tool.ResultArc.Radius / MmPerPixel, 81.0, 0.1);
    // A click that grabs nothing lays the tool arc through the points again.
    LeftClick(tool, 10, 10);

    Drag(tool, 320, 313, 320, 313);
    ASSERT_TRUE(tool.SearchSide);
    ForgetCalls();
    tool.DrawLive();
    // The outward arrow stands at the mouse on the inner edge.
    EXPECT_TRUE(DrewLineNear(320, 313, 320, 323, clRed));
    ASSERT_TRUE(tool.Detect());
    EXPECT_NEAR(tool.ResultArc.Radius / MmPerPixel, 76.0, 0.1);
}

TEST_F(ArcTool, CaliperTakesTheEdgeNearestItsStartWhateverItsPolarity)
{
    // Along each caliper (inward from 87 pixels) a thin ring gives one edge
    // 4 and one 6 pixels from the start, of either order of polarity.
    for (bool brightRing : {true, false}) {
        Paint(Frame, [brightRing](double x, double y) {
            const double d = std::hypot(x - 320, y - 240);
            const double ring = std::max(81.0 - d, d - 83.0);  // negative between 81 and 83
            return brightRing ? -ring : ring;
        });
        tool.Select();
        PlaceLowerHalf(320, 240, 80);
        ASSERT_TRUE(tool.Detect()) << brightRing;
        // The two lobes 2 pixels apart pull each other a little.
        EXPECT_NEAR(tool.ResultArc.Radius / MmPerPixel, 83.0, 0.5) << brightRing;
    }
    // A frame with no edges adds no point and fails.
    PaintBlank(Frame);
    tool.Select();
    PlaceLowerHalf(320, 240, 80);
    EXPECT_FALSE(tool.Detect());
    EXPECT_TRUE(tool.EdgePoints.empty());
}

TEST_F(ArcTool, OutlierLimitIsHalfTheBandWidthInclusive)
{
    TImgArc fit;
    fit.Centre = TImgPoint(100, 100);
    fit.PixelRadius = 50;
    const struct {
        double off;
        bool kept;
    } cases[] = {{7.0, true}, {-7.0, true}, {7.01, false}, {-7.01, false}, {0.0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(tool.WithinOutlierLimit(TImgPoint(150 + c.off, 100), fit), c.kept) << c.off;
}

TEST_F(ArcTool, SpeckBeyondTheLimitIsDroppedFromTheFinalFit)
{
    // A dark speck below the disc, 16 pixels beyond its edge on the caliper
    // at the bottom, inside a band widened outward to 20 (limit (7 + 20) / 2).
    Paint(Frame, Union({Disc(320, 240, 80), Disc(320, 240 + 80 + 16 - 3, 3.0)}));
    PlaceLowerHalf(320, 240, 80);
    Drag(tool, 320, 327, 320, 340);
    ASSERT_NEAR(tool.OuterWidth, 20.0, 1e-9);
    ASSERT_TRUE(tool.Detect());
    // The calipers that cross the speck find it first; those edges alone
    // are dropped.
    size_t onDisc = 0;
    for (const TImgPoint& p : tool.EdgePoints) onDisc += std::hypot(p.PixelX - 320, p.PixelY - 240) < 81.0;
    EXPECT_LT(onDisc, tool.EdgePoints.size());
    EXPECT_EQ(tool.KeptPoints.size(), onDisc);
    for (const TImgPoint& p : tool.KeptPoints) EXPECT_NEAR(std::hypot(p.PixelX - 320, p.PixelY - 240), 80.0, 1.0);
    EXPECT_NEAR(tool.ResultArc.Radius / MmPerPixel, 80.0, 0.1);
}

TEST_F(ArcTool, CollinearPointsKeepTheLastGoodToolArc)
{
    PlaceArc({{100, 100}, {150, 150}});
    tool.MouseMove(200, 120);
    ASSERT_EQ(tool.DragFlags[MLArcMeasure::DrPreview], 1);
    const TImgArc preview = tool.ToolArc;
    LeftClick(tool, 200, 200);  // on the line through the first two
    EXPECT_EQ(tool.ClickCount, 3);
    EXPECT_EQ(tool.ToolArc.PixelRadius, preview.PixelRadius);
    EXPECT_EQ(tool.EventFlags[MLArcMeasure::EvPlaced], 1);
    EXPECT_EQ(tool.EventFlags[MLArcMeasure::EvDefined], 0);
}

TEST_F(ArcTool, RightReleaseBeforeThreePointsDoesNothing)
{
    PlaceArc({{100, 100}, {150, 150}});
    ClearRecordedBeeps();
    EXPECT_FALSE(tool.MouseUp(150, 150, mbRight));
    EXPECT_TRUE(RecordedBeeps().empty());
    EXPECT_EQ(tool.ClickCount, 2);
    EXPECT_FALSE(tool.ResetPending);
    // A release without a press places nothing.
    tool.MouseUp(170, 100, mbLeft);
    EXPECT_EQ(tool.ClickCount, 2);
}

TEST_F(ArcTool, FailedSearchBeepsLowShowsTheToolInRedAndTheNextPressClears)
{
    PlaceLowerHalf(320, 240, 80);
    ClearRecordedBeeps();
    EXPECT_FALSE(tool.MouseUp(320, 240, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    ForgetCalls();
    tool.DrawLive();
    EXPECT_GT(CountCalls("Arc", clRed), 0);
    // The next press clears the tool even on an old handle point.
    tool.MouseDown(240, 240, mbLeft);
    EXPECT_TRUE(tool.HandlePoints.empty());
    EXPECT_EQ(tool.GrabbedHandle, 0);
    tool.MouseUp(240, 240, mbLeft);
    EXPECT_EQ(tool.HandlePoints.size(), 1u);
}

TEST_F(ArcTool, DefinedToolShowsItsArcBandAndInwardArrow)
{
    PlaceLowerHalf(320, 240, 80);
    ForgetCalls();
    tool.DrawLive();
    // The arc and both band edges from the left end counter-clockwise on
    // the screen to the right end; the band's radial points are truncated,
    // so they may lie a pixel short of the rounded ones.
    const auto drewArc = [this](std::vector<int> box, std::vector<int> radials, TColor pen) {
        for (const TCanvasCall& c : Calls()) {
            if (c.Name != "Arc" || c.PenColor != pen || c.Args.size() != 8) continue;
            if (!std::equal(box.begin(), box.end(), c.Args.begin())) continue;
            bool near = true;
            for (size_t i = 0; i < 4; ++i) near = near && std::abs(c.Args[4 + i] - radials[i]) <= 1;
            if (near) return true;
        }
        return false;
    };
    EXPECT_TRUE(drewArc({240, 160, 400, 320}, {240, 240, 400, 240}, clYellow));
    EXPECT_TRUE(drewArc({233, 153, 407, 327}, {233, 240, 407, 240}, clYellow));
    EXPECT_TRUE(drewArc({247, 167, 393, 313}, {247, 240, 393, 240}, clYellow));
    EXPECT_TRUE(Drew("Rectangle", {236, 244, 244, 236}, clYellow));
    // The inward arrow on the outer edge, on the ray through the last click
    // (the right end), pointing at the centre.
    EXPECT_TRUE(DrewLineNear(407, 240, 397, 240, clRed));
}

TEST_F(ArcTool, ResultOfNinetyDegreesAndRadiusThreeHundredIsDrawnInThreePixelSteps)
{
    tool.ResultArc.Centre.X = MachineX(100);
    tool.ResultArc.Centre.Y = MachineY(400);
    tool.ResultArc.Radius = 300 * MmPerPixel;
    tool.ResultArc.StartAngle = 0.0;
    tool.ResultArc.EndAngle = 90.0;
    tool.ResultArc.Span = 90.0;
    ForgetCalls();
    tool.DrawResultArc(tool.ResultArc);
    EXPECT_EQ(CountCalls("LineTo", clAqua), 157 + 1);
    EXPECT_TRUE(Drew("MoveTo", {400, 400}));
    EXPECT_TRUE(Drew("LineTo", {100, 100}, clAqua));  // machine 90 degrees is up the image

    // A radius of 60,000 pixels would take 31,416 segments of 3 pixels: the
    // outline is cut to 20,000 longer ones.
    tool.ResultArc.Radius = 60000 * MmPerPixel;
    ForgetCalls();
    tool.DrawResultArc(tool.ResultArc);
    std::vector<std::vector<int>> ends;
    for (const TCanvasCall& c : Calls())
        if (c.Name == "LineTo" && c.PenColor == clAqua) ends.push_back(c.Args);
    ASSERT_GT(ends.size(), 1000u);
    // The pixels along the arc between two logged vertices, per segment.
    const auto angle = [](const std::vector<int>& p) { return std::atan2(400.0 - p[1], p[0] - 100.0); };
    const double step = 60000 * (angle(ends[ends.size() - 2]) - angle(ends[1])) / static_cast<double>(ends.size() - 3);
    EXPECT_NEAR(step, 60000 * (Pi / 2) / 20000, 0.01);
}

TEST_F(ArcTool, RecordedPointsAreThoseLastPlacedOnThePartAndTheWidthsWhole)
{
    Paint(Frame, Disc(320, 240, 80));
    PlaceLowerHalf(320, 240, 80);
    ASSERT_TRUE(tool.MouseUp(400, 240, mbRight));
    tool.InnerWidth = 7.9;
    tool.OuterWidth = 12.0;
    MoveStage(0.25, 0.0);
    PointVector recorded{TImgPoint(1, 1)};
    int inner = 0, outer = 0;
    tool.GetResult(recorded, inner, outer);
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_DOUBLE_EQ(recorded[1].X, MachineX(240));
    EXPECT_DOUBLE_EQ(recorded[2].Y, MachineY(320));
    EXPECT_EQ(recorded[3].PixelX, 400.0 - 16.0);
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, 12);
}

TEST_F(ArcTool, ToolFollowsThePartWhenTheStageMoves)
{
    PlaceLowerHalf(320, 240, 80);
    MoveStage(0.5, 0.0);  // the part is seen 32 columns to the left
    Paint(Frame, Disc(320 - 32, 240, 80));
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    EXPECT_NEAR(tool.ResultArc.Centre.X, MachineX(320), 0.1 * MmPerPixel);
    EXPECT_NEAR(tool.ResultArc.Radius, 80 * MmPerPixel, 0.1 * MmPerPixel);
}

// The arc far out differs by the offset alone: the fits must not lose digits
// to the coordinates' size.
TEST_F(ArcTool, ArcFarOutOnTheStageDiffersOnlyByTheOffset)
{
    TImgArc near, far;
    MeasureNearAndFar(near, far);
    EXPECT_NEAR(far.Centre.X - near.Centre.X, 278.0, 1e-6);
    EXPECT_NEAR(far.Centre.Y - near.Centre.Y, 182.0, 1e-6);
}

// Radius, angles and length far out rest on the tools' circle fit solving
// about the points' mean; with the raw coordinates they come out a few
// micrometres (and millionths of a degree) off. Enabled once that fit is in.
TEST_F(ArcTool, ArcSizeAndAnglesFarOut)
{
    TImgArc near, far;
    MeasureNearAndFar(near, far);
    EXPECT_NEAR(far.Radius, near.Radius, 1e-6);
    EXPECT_NEAR(far.StartAngle, near.StartAngle, 1e-6);
    EXPECT_NEAR(far.EndAngle, near.EndAngle, 1e-6);
    EXPECT_NEAR(far.Span, near.Span, 1e-6);
    EXPECT_NEAR(far.ArcLength, near.ArcLength, 1e-6);
}

TEST_F(ArcTool, EdgesCutOffByTheEndOfTheBandAreLeftOut)
{
    // A disc whose edge lies on the inner end of the band (the tool arc at
    // 50 pixels, the band reaching in to 43): the calipers see only the
    // start of its edge, which would bias the radius, and too few whole
    // edges remain for an arc. The same disc inside the band of a tool arc
    // of radius 45 gives every edge.
    Paint(Frame, Disc(320.3, 240.2, 43.0));
    PlaceLowerHalf(320, 240, 50);
    EXPECT_FALSE(tool.Detect());

    tool.Select();
    PlaceLowerHalf(320, 240, 45);
    ASSERT_TRUE(tool.Detect());
    EXPECT_EQ(tool.KeptPoints.size(), 71u);
    EXPECT_NEAR(tool.ResultArc.Radius, 43.0 * MmPerPixel, 0.1 * MmPerPixel);
}

TEST_F(ArcTool, EdgeNearTheBandsEndGivesAnArcOnlyFromEdgesAlongIt)
{
    // A sharp disc of radius 75.5 without noise, a tool arc about its centre
    // over the bottom of it, the edge a given distance inside the band's
    // inner or outer end, searched from either band edge. A pixel from an
    // end only the calipers whose edge lies a little farther in find a whole
    // edge, a few bunched on part of the arc, and the circle through them
    // came out up to 2.3 pixels off over 90 degrees: such a search fails
    // with the low beep. Two to four pixels inside, nearly every caliper
    // finds the edge and the arc is measured as in the band's middle, which
    // over 90 degrees of a sharp edge is to 0.66 pixels.
    constexpr double r = 75.5;
    struct Span {
        double degrees;
        double slack;  // pixels, on the centre and the radius
    };
    const Span spans[] = {{90.0, 0.7}, {180.0, 0.07}, {300.0, 0.07}};
    for (auto [cx, cy] : {std::pair{320.0, 240.0}, std::pair{320.25, 240.15}}) {
        Paint(Frame, Disc(cx, cy, r));
        for (const Span& span : spans)
            for (double inside : {1.0, 2.0, 2.5, 3.0, 4.0})
                for (bool innerEnd : {true, false})
                    for (bool side : {false, true}) {
                        const double toolRadius = innerEnd ? r - inside + 7.0 : r + inside - 7.0;
                        PointVector points = PointsOnCircle(
                            cx, cy, toolRadius, {90.0 + span.degrees / 2, 90.0, 90.0 - span.degrees / 2});
                        Calib.PointsToMachine(points);
                        tool.Select();
                        ASSERT_TRUE(tool.SetHandles(points, 7, 7, side));
                        ClearRecordedBeeps();
                        const bool found = tool.MouseUp(320, 240, mbRight);
                        const std::string where = std::to_string(cx) + " span " + std::to_string(span.degrees) +
                                                  " " + std::to_string(inside) + (innerEnd ? " inner" : " outer") +
                                                  " side " + std::to_string(side);
                        if (inside < 2.0) {
                            EXPECT_FALSE(found) << where;
                            EXPECT_EQ(BeepTones(), Tones({700})) << where;
                        } else {
                            ASSERT_TRUE(found) << where;
                            EXPECT_EQ(BeepTones(), Tones({1000})) << where;
                            const TImgArc& arc = tool.ResultArc;
                            EXPECT_NEAR(arc.Centre.X, MachineX(cx), span.slack * MmPerPixel) << where;
                            EXPECT_NEAR(arc.Centre.Y, MachineY(cy), span.slack * MmPerPixel) << where;
                            EXPECT_NEAR(arc.Radius, r * MmPerPixel, span.slack * MmPerPixel) << where;
                        }
                    }
    }
}
