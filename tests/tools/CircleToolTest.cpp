// The circle tool as the operator uses it: three clicks, drags of the points
// and rings, a right release, on frames with dark discs of known geometry.
#include "ToolScene.h"

#include "imaging/MLCircleMeasure.h"

using namespace tooltest;

namespace {

class CircleTool : public ToolScene {
protected:
    CircleTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    // Three clicks on the circle about (cx, cy) of radius r, at the right,
    // the left and the top, with moves between them, and the frame drawn.
    void PlaceCircle(double cx, double cy, double r)
    {
        const int px[3] = {static_cast<int>(std::lround(cx + r)), static_cast<int>(std::lround(cx - r)),
                           static_cast<int>(std::lround(cx))};
        const int py[3] = {static_cast<int>(std::lround(cy)), static_cast<int>(std::lround(cy)),
                           static_cast<int>(std::lround(cy - r))};
        for (int i = 0; i < 3; ++i) {
            tool.MouseMove(px[i], py[i]);
            LeftClick(tool, px[i], py[i]);
        }
        tool.MouseMove(px[2], py[2] - 1);
        tool.DrawLive();
    }

    // The tool circle of radius 50 about (320, 240), its points on exact pixels.
    void PlaceToolCircle50() { PlaceCircle(320, 240, 50); }

    void ExpectCircle(double cx, double cy, double r, double slackPixels)
    {
        const TImgCircle& c = tool.ResultCircle;
        EXPECT_NEAR(c.Centre.X, MachineX(cx), slackPixels * MmPerPixel) << cx << "," << cy << " r " << r;
        EXPECT_NEAR(c.Centre.Y, MachineY(cy), slackPixels * MmPerPixel) << cx << "," << cy << " r " << r;
        EXPECT_NEAR(c.Radius, r * MmPerPixel, slackPixels * MmPerPixel) << cx << "," << cy << " r " << r;
    }

    MLCircleMeasure tool;
};

}  // namespace

TEST_F(CircleTool, FindsDiscFromThreeClicksAndRightRelease)
{
    struct Case { double cx, cy, r; };
    const Case cases[] = {{320.3, 240.6, 50.0}, {300.5, 250.25, 150.0}, {330.8, 220.4, 20.2}, {250.1, 260.7, 97.3}};
    for (const Case& c : cases) {
        Paint(Frame, Disc(c.cx, c.cy, c.r));
        ClearRecordedBeeps();
        // The operator clicks a little outside the disc's edge.
        PlaceCircle(c.cx + 0.4, c.cy - 0.3, c.r + 1.5);
        ASSERT_TRUE(tool.MouseUp(static_cast<int>(c.cx), static_cast<int>(c.cy), mbRight)) << c.r;
        EXPECT_EQ(BeepTones(), Tones({1000}));
        ExpectCircle(c.cx, c.cy, c.r, 0.1);
        const TImgCircle& res = tool.ResultCircle;
        EXPECT_DOUBLE_EQ(res.Diameter, 2.0 * res.Radius);
        EXPECT_DOUBLE_EQ(res.Area, res.Radius * res.Radius * 3.1415926);
        EXPECT_NEAR(res.Deviation, res.MaxDistance - res.MinDistance, 1e-12);
        // The caliper samples oblique lines at the nearest pixels, which
        // leaves the single edges some tenths of a pixel off the circle.
        EXPECT_LT(res.Deviation, 1.0 * MmPerPixel) << c.r;
        EXPECT_LE(res.MinDistance, res.Radius);
        EXPECT_GE(res.MaxDistance, res.Radius);
        EXPECT_NEAR(res.PixelRadius, c.r, 0.1);
        EXPECT_EQ(tool.ClickCount, 0);
        EXPECT_EQ(tool.HandlePoints.size(), 3u);  // kept for the picture until the next press
        tool.MouseDown(5, 5, mbLeft);
        EXPECT_TRUE(tool.HandlePoints.empty());
        tool.MouseUp(5, 5, mbLeft);
        tool.Select();
    }
}

TEST_F(CircleTool, SharpDiscGivesSeventyThreeEdgesWithZeroSearchedTwice)
{
    Paint(Frame, Disc(320.5, 240.3, 60.0));
    for (auto [x, y] : {std::pair{383, 240}, {259, 241}, {321, 178}}) {
        tool.MouseMove(x, y);
        LeftClick(tool, x, y);
    }
    ASSERT_TRUE(tool.Detect());
    ASSERT_EQ(tool.EdgePoints.size(), 73u);
    EXPECT_EQ(tool.KeptPoints.size(), 73u);
    EXPECT_NEAR(tool.EdgePoints[0].PixelX, tool.EdgePoints[72].PixelX, 0.01);
    EXPECT_NEAR(tool.EdgePoints[0].PixelY, tool.EdgePoints[72].PixelY, 0.01);
    EXPECT_NEAR(tool.AngleStep, 5.0 * 3.1415926 / 180.0, 1e-15);
}

TEST_F(CircleTool, EdgesFartherThanHalfTheBandFromTheFirstCircleAreDropped)
{
    // A small dark square right of the disc, its right side 12.5 pixels
    // beyond the disc's edge on the calipers at 0 and 360 degrees, inside a
    // band widened to 14 pixels outside the tool circle (limit (7 + 14) / 2
    // pixels). Its side is straight, so the edge does not depend on which of
    // the rows next to the axis the caliper samples.
    const TShape speck = [](double x, double y) {
        return std::max({376.5 - x, x - 382.5, 237.0 - y, y - 243.0});
    };
    Paint(Frame, Union({Disc(320, 240, 50.0), speck}));
    PlaceCircle(320, 240, 52);
    Drag(tool, 379, 241, 386, 241);
    ASSERT_NEAR(tool.OuterWidth, 7.0 + std::hypot(66, 1) - 59.0, 1e-6);
    ASSERT_TRUE(tool.Detect());
    ASSERT_EQ(tool.EdgePoints.size(), 73u);
    EXPECT_NEAR(tool.EdgePoints[0].PixelX, 382.5, 0.1);
    EXPECT_EQ(tool.KeptPoints.size(), 71u);
    ExpectCircle(320, 240, 50, 0.1);
}

TEST_F(CircleTool, RingGrabbedLastSetsTheSearchDirection)
{
    // A dark disc of radius 48 and a dark ring from 53 to 60 about it: the
    // band of the tool circle of radius 50 holds the edges at 48 and 53.
    Paint(Frame, [](double x, double y) {
        const double d = std::hypot(x - 320, y - 240);
        return std::min(d - 48.0, std::max(53.0 - d, d - 60.0));
    });
    PlaceToolCircle50();
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    EXPECT_NEAR(tool.ResultCircle.Radius / MmPerPixel, 53.0, 0.1);  // inward from the outer ring

    PlaceToolCircle50();
    tool.MouseMove(363, 240);  // on the inner ring
    LeftClick(tool, 363, 240);
    EXPECT_EQ(tool.SearchSide, 1);
    EXPECT_EQ(tool.EventFlags[MLCircleMeasure::EvInnerReleased], 1);
    // Dragging a point keeps the direction.
    Drag(tool, 370, 240, 371, 240);
    EXPECT_EQ(tool.SearchSide, 1);
    EXPECT_EQ(tool.EventFlags[MLCircleMeasure::EvPointOutward], 1);
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    EXPECT_NEAR(tool.ResultCircle.Radius / MmPerPixel, 48.0, 0.1);  // outward from the inner ring

    PlaceToolCircle50();
    tool.MouseMove(377, 240);  // on the outer ring
    LeftClick(tool, 377, 240);
    EXPECT_EQ(tool.SearchSide, 0);
    EXPECT_EQ(tool.EventFlags[MLCircleMeasure::EvOuterReleased], 1);
}

TEST_F(CircleTool, PressGrabsAPointBelowTwentySquaredPixelsOrARingWithinThree)
{
    struct Case { int x, y, grabbed; };
    const Case cases[] = {
        {366, 241, 1},  // 17 squared pixels from (370, 240)
        {367, 243, 1},  // 18
        {366, 238, 0},  // 20, and just over 3 pixels off the inner ring
        {366, 243, 0},  // 25
        {379, 240, MLCircleMeasure::GrabOuterRing},  // 2 pixels off the outer ring at 57
        {381, 240, 0},                               // 4 pixels off
        {361, 240, MLCircleMeasure::GrabInnerRing},  // 2 pixels off the inner ring at 43
        {359, 240, 0},
        {320, 296, MLCircleMeasure::GrabOuterRing},
    };
    for (const Case& c : cases) {
        tool.Select();
        PlaceToolCircle50();
        tool.MouseMove(c.x, c.y);
        tool.MouseDown(c.x, c.y, mbLeft);
        EXPECT_EQ(tool.GrabbedHandle, c.grabbed) << c.x << "," << c.y;
        EXPECT_EQ(tool.Dragging, c.grabbed != 0) << c.x << "," << c.y;
        tool.MouseUp(c.x, c.y, mbLeft);
    }
}

TEST_F(CircleTool, FirstPointInReachWins)
{
    const int pts[3][2] = {{300, 200}, {304, 200}, {302, 260}};
    for (const auto& p : pts) LeftClick(tool, p[0], p[1]);
    tool.MouseMove(302, 200);
    EXPECT_EQ(Screen->Cursor(), crCross);
    tool.MouseDown(302, 200, mbLeft);
    EXPECT_EQ(tool.GrabbedHandle, 1);
}

TEST_F(CircleTool, CursorOverARingRunsAcrossIt)
{
    struct Case { int x, y; TCursor cursor; };
    const Case cases[] = {
        {377, 240, crSizeWE},   {360, 280, crSizeNWSE}, {320, 297, crSizeNS}, {280, 280, crSizeNESW},
        {320, 183, crSizeNS},   {263, 240, crSizeWE},   {373, 261, crSizeWE},  // 21.6 degrees below +x
        {373, 262, crSizeNWSE},                                                // 22.5 degrees
        {370, 241, crCross},    {320, 240, crDefault},  {330, 240, crDefault},
    };
    PlaceToolCircle50();
    for (const Case& c : cases) {
        tool.MouseMove(c.x, c.y);
        EXPECT_EQ(Screen->Cursor(), c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(CircleTool, RingDragsAreHeldBetweenTheirLimits)
{
    // Grabbed a row below the axis, 56.01 pixels from the centre (outer ring
    // at 57) or 44.01 (inner ring at 43): the width moves with the distance
    // gained or lost since the grab, whole pixels at the grab.
    struct Case { int pressX; int toX; bool outer; double width; };
    const auto d = [](int x) { return std::hypot(x - 320, 1); };
    const Case cases[] = {
        {376, 380, true, 7 + d(380) - 56},  {376, 372, true, 4.0},  {376, 600, true, 54.0},   // R + 4
        {364, 361, false, 7 - d(361) + 44}, {364, 368, false, 4.0}, {364, 325, false, 42.0},  // R - 8
    };
    for (const Case& c : cases) {
        tool.Select();
        PlaceToolCircle50();
        Drag(tool, c.pressX, 241, c.toX, 241);
        EXPECT_NEAR(c.outer ? tool.OuterWidth : tool.InnerWidth, c.width, 1e-6) << c.pressX << "->" << c.toX;
        EXPECT_EQ(tool.SearchSide, c.outer ? 0 : 1);
    }
}

TEST_F(CircleTool, InnerRingOfASmallCircleEndsInsideFourPixels)
{
    PlaceCircle(320, 240, 10);
    Drag(tool, 323, 241, 322, 241);  // the inner ring, about 3 pixels from the centre
    EXPECT_NEAR(tool.InnerWidth, 2.0, 1e-6);  // raised to 4, then held at R - 8
}

TEST_F(CircleTool, DraggedPointIsHeldInsideTheView)
{
    PlaceToolCircle50();
    Drag(tool, 370, 240, 700, -50);
    EXPECT_EQ(tool.HandlePoints[0].PixelX, 640.0);
    EXPECT_EQ(tool.HandlePoints[0].PixelY, 2.0);
    EXPECT_EQ(tool.HandleBackup[0].PixelX, 640.0);
}

TEST_F(CircleTool, BlankFrameFailsAndShowsTheToolInRedUntilTheNextPress)
{
    PlaceToolCircle50();
    EXPECT_FALSE(tool.MouseUp(320, 240, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.EventFlags[MLCircleMeasure::EvMissed], 1);
    EXPECT_EQ(tool.ClickCount, 0);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(Drew("Ellipse", {270, 190, 370, 290}, clRed));
    EXPECT_TRUE(Drew("Ellipse", {263, 183, 377, 297}, clRed));
    EXPECT_TRUE(Drew("Ellipse", {277, 197, 363, 283}, clRed));

    tool.MouseDown(100, 100, mbLeft);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CircleTool, OnlyARightReleaseWithThreePointsMeasures)
{
    Paint(Frame, Disc(320, 240, 50));
    LeftClick(tool, 370, 240);
    LeftClick(tool, 270, 240);
    EXPECT_FALSE(tool.MouseUp(320, 190, mbRight));  // two points: nothing to measure
    EXPECT_TRUE(BeepTones().empty());
    LeftClick(tool, 320, 190);
    EXPECT_EQ(tool.EventFlags[MLCircleMeasure::EvDefined], 1);
    // Further plain releases with three points raise nothing.
    tool.ClearEventFlags();
    LeftClick(tool, 100, 100);
    for (BYTE f : tool.EventFlags) EXPECT_EQ(f, 0);
    EXPECT_TRUE(BeepTones().empty());
    EXPECT_TRUE(tool.MouseUp(320, 240, mbRight));
    EXPECT_EQ(BeepTones(), Tones({1000}));
}

TEST_F(CircleTool, DefinedToolShowsItsRingsAndAnInwardArrowOnTheOuterRing)
{
    PlaceToolCircle50();
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(Drew("Ellipse", {270, 190, 370, 290}, clYellow));
    EXPECT_TRUE(Drew("Ellipse", {263, 183, 377, 297}, clYellow));
    // The third point was released at the top: the arrow stands on the outer
    // ring above it and points down to the centre.
    EXPECT_TRUE(DrewLineNear(320, 183, 320, 193, clRed, 2));
}

TEST_F(CircleTool, ResultIsDrawnAsAGreenOutlineWithARedCentreCross)
{
    Paint(Frame, Disc(320.3, 240.6, 50.0));
    PlaceCircle(320, 240, 51);
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    ForgetCalls();
    tool.DrawLive();
    // Segments of about 3 pixels: 2 pi 50 / 3 gives 104 and the closing one.
    EXPECT_NEAR(CountCalls("LineTo", clGreen), 105, 1);
    EXPECT_TRUE(Drew("MoveTo", {370, 241}));
    EXPECT_TRUE(DrewLine(317, 240, 323, 240, clRed));
    EXPECT_TRUE(DrewLine(320, 237, 320, 243, clRed));
}

TEST_F(CircleTool, ToolAndResultFollowThePartWhenTheStageMoves)
{
    Paint(Frame, Disc(320.3, 240.6, 50.0));
    PlaceCircle(320, 240, 51);
    // The stage moves 0.5 mm in +X: the part, and the tool on it, are seen
    // 32 pixels to the left.
    MoveStage(0.5, 0.0);
    Paint(Frame, Disc(288.3, 240.6, 50.0));
    tool.MouseMove(100, 100);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_TRUE(Drew("Ellipse", {237, 189, 339, 291}, clYellow));
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    ExpectCircle(320.3, 240.6, 50.0, 0.1);
    EXPECT_NEAR(tool.ResultCircle.Centre.X, MachineX(288.3) + 0.5, 0.1 * MmPerPixel);
}

TEST_F(CircleTool, RecordedPointsAndRingWidths)
{
    Paint(Frame, Disc(320, 240, 50));
    PlaceToolCircle50();
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    tool.InnerWidth = 7.2;
    tool.OuterWidth = 9.6;
    // The points stay where they were placed on the part: 0.25 mm along X
    // shows them 16 columns to the left.
    MoveStage(0.25, 0.0);
    PointVector recorded{TImgPoint(1, 1)};
    int inner = 0, outer = 0;
    tool.GetResult(recorded, inner, outer);
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[1].PixelX, 354.0);
    EXPECT_EQ(recorded[3].PixelY, 190.0);
    EXPECT_DOUBLE_EQ(recorded[1].X, MachineX(370.0));
    EXPECT_DOUBLE_EQ(recorded[3].Y, MachineY(190.0));
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, 9);
}

TEST_F(CircleTool, EdgesCutOffByTheEndOfTheBandAreLeftOut)
{
    // A disc whose edge lies on the inner ring (at 43 pixels): the few
    // calipers that reach it see only the start of its edge, and the edges
    // that are whole leave too few for a circle. The same disc
    // inside the band of a tool circle of radius 45 gives every edge.
    Paint(Frame, Disc(320.3, 240.2, 43.0));
    LeftClick(tool, 370, 240);
    LeftClick(tool, 270, 240);
    LeftClick(tool, 320, 190);
    EXPECT_FALSE(tool.MouseUp(320, 190, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.EventFlags[MLCircleMeasure::EvMissed], 1);

    ClearRecordedBeeps();
    LeftClick(tool, 365, 240);
    LeftClick(tool, 275, 240);
    LeftClick(tool, 320, 195);
    ASSERT_TRUE(tool.Detect());
    EXPECT_EQ(tool.EdgePoints.size(), 73u);
    ExpectCircle(320.3, 240.2, 43.0, 0.1);
}

TEST_F(CircleTool, SecondSearchFindsTheSamePoints)
{
    Paint(Frame, Disc(320.3, 240.6, 50.0));
    PlaceCircle(320, 240, 51);
    ASSERT_TRUE(tool.Detect());
    const PointVector first = tool.EdgePoints;
    const double radius = tool.ResultCircle.Radius;
    ASSERT_TRUE(tool.Detect());
    ASSERT_EQ(tool.EdgePoints.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(tool.EdgePoints[i].PixelX, first[i].PixelX) << i;
        EXPECT_EQ(tool.EdgePoints[i].PixelY, first[i].PixelY) << i;
    }
    EXPECT_EQ(tool.KeptPoints.size(), first.size());
    EXPECT_EQ(tool.ResultCircle.Radius, radius);
}

TEST_F(CircleTool, BlurredEdgeIsFoundAcrossTheBandAndLeftOutWhereTheBandCutsIt)
{
    // A disc blurred as the optics blur it (a Gaussian of 0.7 pixels),
    // without noise, a little off the tool circle's centre, its edge at
    // offsets from the tool circle of radius 50 inside the default band of 7
    // pixels each way: the calipers find it wherever its lobe ends inside
    // the band, and the circle comes out where the disc is. The oblique
    // calipers step up to 1.4 pixels a sample: near the band's ends some of
    // them hold the edge too close to their end (2 pixels from the outer
    // end, half of them); the rest place it as in the band's middle, their
    // end samples' derivative taken with the pixel beyond the band.
    struct Case { double offset; size_t atLeast; };
    const Case cases[] = {{-4.75, 40}, {-4.5, 50}, {-4.0, 66}, {-3.5, 66}, {-3.0, 66}, {-2.5, 66}, {-2.0, 66}, {-1.5, 66},
                          {-1.0, 66}, {-0.5, 66}, {0.0, 66},  {0.5, 66},  {1.0, 66},  {1.5, 66},  {2.0, 66},
                          {2.5, 66},  {3.0, 66},  {3.5, 66},  {4.5, 50},  {5.0, 30}};
    for (const auto& [offset, atLeast] : cases) {
        const double r = 50.0 + offset;
        PaintBlurred(Frame, Disc(320.3, 240.2, r), 0.7);
        tool.Select();
        LeftClick(tool, 370, 240);
        LeftClick(tool, 270, 240);
        LeftClick(tool, 320, 190);
        ASSERT_TRUE(tool.Detect()) << offset;
        EXPECT_GE(tool.EdgePoints.size(), atLeast) << offset;
        ExpectCircle(320.3, 240.2, r, 0.05);
        tool.MouseDown(5, 5, mbLeft);
        tool.MouseUp(5, 5, mbLeft);
    }
    // A disc about the tool circle's own centre whose edge lies within half
    // a pixel of the band's inner or outer end: every caliper has its lobe
    // cut, no edge is used.
    for (double offset : {-7.0, -6.75, -6.5, 6.5, 6.75, 7.0}) {
        PaintBlurred(Frame, Disc(320, 240, 50.0 + offset), 0.7);
        tool.Select();
        LeftClick(tool, 370, 240);
        LeftClick(tool, 270, 240);
        LeftClick(tool, 320, 190);
        EXPECT_FALSE(tool.Detect()) << offset;
        EXPECT_TRUE(tool.EdgePoints.empty()) << offset;
        tool.MouseDown(5, 5, mbLeft);
        tool.MouseUp(5, 5, mbLeft);
    }
}

TEST_F(CircleTool, EdgeNearTheBandsEndGivesACircleOnlyFromEdgesAllRound)
{
    // A sharp disc of radius 75.5 without noise, the tool circle about its
    // centre, the edge a given distance inside the band's inner or outer
    // end, searched from either ring. A pixel from an end only the calipers
    // whose edge lies a little farther in find a whole edge: a few, bunched
    // on part of the turn, each off by its own sub-pixel error, and the
    // circle through them comes out up to a third of a pixel off (about
    // (320.25, 240.15)). Such a search fails with the low beep. Two to four
    // pixels inside, nearly every caliper finds the edge and the circle
    // comes out where the disc is.
    constexpr double r = 75.5;
    struct Case {
        double inside;  // pixels from the band's end to the edge
        bool innerEnd;  // the end inside the tool circle, else the outer one
    };
    const Case cases[] = {{1.0, true},  {1.0, false}, {2.0, true}, {2.0, false}, {2.5, true},
                          {2.5, false}, {3.0, true},  {3.0, false}, {4.0, true}, {4.0, false}};
    for (auto [cx, cy] : {std::pair{320.0, 240.0}, std::pair{320.25, 240.15}}) {
        Paint(Frame, Disc(cx, cy, r));
        for (const Case& c : cases)
            for (BYTE side : {BYTE{0}, BYTE{1}}) {
                const double toolRadius = c.innerEnd ? r - c.inside + 7.0 : r + c.inside - 7.0;
                PointVector points = PointsOnCircle(cx, cy, toolRadius, {0.0, 120.0, 240.0});
                Calib.PointsToMachine(points);
                tool.Select();
                ASSERT_TRUE(tool.SetHandles(points, 7, 7, side));
                ClearRecordedBeeps();
                const bool found = tool.MouseUp(320, 240, mbRight);
                const std::string where = std::to_string(cx) + " " + std::to_string(c.inside) +
                                          (c.innerEnd ? " inner" : " outer") + " side " + std::to_string(side);
                if (c.inside < 2.0) {
                    EXPECT_FALSE(found) << where;
                    EXPECT_EQ(BeepTones(), Tones({700})) << where;
                } else {
                    ASSERT_TRUE(found) << where;
                    EXPECT_EQ(BeepTones(), Tones({1000})) << where;
                    // The second centre's sharp edge lies on the pixel grid
                    // less evenly; its circle holds to 0.07 pixels.
                    ExpectCircle(cx, cy, r, cx == 320.0 ? 0.05 : 0.07);
                }
                tool.MouseDown(5, 5, mbLeft);
                tool.MouseUp(5, 5, mbLeft);
            }
    }
}

TEST(RingCoverage, CountAndSpreadOfTheKeptDirections)
{
    // 73 calipers at 72 to the turn, the last one the first again.
    std::vector<int> all(73), even, bunched, twoArcs;
    // Every caliper; every other direction; the first 30 directions.
    for (int k = 0; k < 73; ++k) all[static_cast<size_t>(k)] = k;
    for (int k = 0; k < 72; k += 2) even.push_back(k);
    for (int k = 0; k < 30; ++k) bunched.push_back(k);  // 145 degrees of the turn
    // 28 directions, the widest empty stretch 210 degrees (42 steps), then 215.
    for (int k = 0; k < 28; ++k) twoArcs.push_back(k < 14 ? k : 42 + k);
    const auto check = [](const std::vector<int>& d) {
        TRingCoverage coverage;
        for (int k : d) coverage.Mark(k);
        return coverage.Covers(static_cast<int>(d.size()), 73, 72);
    };
    EXPECT_TRUE(check(all));
    EXPECT_TRUE(check(even));
    EXPECT_FALSE(check(bunched));
    // twoArcs: 0..13 and 56..69; widest stretch from 13 to 56, 43 steps.
    EXPECT_FALSE(check(twoArcs));
    std::vector<int> wider = twoArcs;
    wider.back() = 55;  // 0..13, 55 and 56..68: from 13 to 55 is 42 steps
    std::sort(wider.begin(), wider.end());
    EXPECT_TRUE(check(wider));
    // 27 of 73 is below three eighths, 28 is not; the 0 and 360 degree
    // calipers count as one direction for the spread.
    std::vector<int> spread27, spread28;
    for (int k = 0; k < 27; ++k) spread27.push_back(k * 72 / 27);
    for (int k = 0; k < 28; ++k) spread28.push_back(k * 72 / 28);
    EXPECT_FALSE(check(spread27));
    EXPECT_TRUE(check(spread28));
    EXPECT_FALSE(check({0, 24, 48}));  // three edges all round are still too few
}

TEST(RingCoverage, KeptDirectionsAlongAnOpenArcAndAroundATurnWithOtherShares)
{
    // 41 calipers along an arc, directions 0 to 40, with the arc tool's
    // shares: half of the calipers, no stretch wider than a third of the arc
    // (13 1/3 steps), the stretches from the arc's ends to the nearest kept
    // direction counted too.
    const TRingCoverage::TShare half = {1, 2}, third = {1, 3};
    const auto along = [&](std::vector<int> d) {
        TRingCoverage coverage;
        for (int k : d) coverage.Mark(k);
        return coverage.CoversSpan(static_cast<int>(d.size()), 41, half, third);
    };
    const auto run = [](int from, int to, std::vector<int> d = {}) {
        for (int k = from; k <= to; ++k) d.push_back(k);
        return d;
    };
    EXPECT_TRUE(along(run(0, 40)));
    std::vector<int> everyOther;
    for (int k = 0; k <= 40; k += 2) everyOther.push_back(k);
    EXPECT_TRUE(along(everyOther));                // 21 of 41, two steps apart
    EXPECT_FALSE(along(run(0, 19)));               // 20 of 41: fewer than half
    EXPECT_FALSE(along(run(0, 20)));               // 21, but half the arc empty after the last
    EXPECT_FALSE(along(run(27, 40, run(0, 13))));  // 14 steps empty between 13 and 27
    EXPECT_TRUE(along(run(27, 40, run(0, 14))));   // 13 steps
    EXPECT_FALSE(along(run(14, 40)));              // 14 steps empty before the first
    EXPECT_TRUE(along(run(13, 40)));               // 13 steps
    EXPECT_TRUE(along(run(0, 27)));                // 13 steps after the last

    // 60 calipers round a turn with the ellipse tool's shares: two fifths
    // of the calipers, no stretch wider than half the turn.
    const auto round = [](std::vector<int> d) {
        TRingCoverage coverage;
        for (int k : d) coverage.Mark(k);
        return coverage.Covers(static_cast<int>(d.size()), 60, 60, {2, 5}, {1, 2});
    };
    std::vector<int> spread23, spread24;
    for (int k = 0; k < 23; ++k) spread23.push_back(k * 60 / 23);
    for (int k = 0; k < 24; ++k) spread24.push_back(k * 60 / 24);
    EXPECT_TRUE(round(run(0, 59)));
    EXPECT_FALSE(round(spread23));     // 23 of 60 all round: fewer than two fifths
    EXPECT_TRUE(round(spread24));
    EXPECT_FALSE(round(run(0, 29)));   // 31 steps empty from 29 round to 0
    EXPECT_TRUE(round(run(0, 30)));    // 30 steps
}

// The search measures all its calipers' profiles, then solves the parabolas
// of all their lobes together: every edge point must be the one each
// caliper's own measurement of its window gives (the edge nearest its start,
// the rising one at equal distance, none where its lobe is cut), on sharp,
// blurred and bright discs, a second disc beside the edge, both search
// directions, wide bands and calipers cut by the frame's border.
TEST_F(CircleTool, EdgePointsAreThoseOfEachCalipersOwnMeasurement)
{
    struct Case {
        double cx, cy, r, blur;
        bool bright, second;
        BYTE side;
        double inner, outer;
    };
    const Case cases[] = {
        {320.3, 240.6, 50.0, 0.0, false, false, 0, 7.0, 7.0},  {320.3, 240.6, 54.5, 0.7, false, false, 0, 7.0, 7.0},
        {318.6, 242.1, 45.2, 1.5, true, false, 1, 7.0, 7.0},   {321.2, 239.4, 60.0, 0.7, false, true, 0, 12.0, 20.0},
        {322.7, 238.8, 40.0, 0.0, true, true, 1, 20.0, 9.0},   {45.4, 200.3, 40.0, 0.7, false, false, 0, 7.0, 7.0},
        {590.2, 420.9, 45.0, 1.0, true, false, 1, 10.0, 15.0},
    };
    auto caliper = std::make_unique<QevMeasure>();
    caliper->SetThreshold(MLEdgeThreshold);
    caliper->SetCentralEnds(true);
    for (const Case& c : cases) {
        const TShape disc = Disc(c.cx, c.cy, c.r), beside = Disc(c.cx + c.r + 6.0, c.cy, 4.0);
        TShape dark = c.second ? TShape([=](double x, double y) { return std::min(disc(x, y), beside(x, y)); }) : disc;
        if (c.bright) dark = Inverse(dark);
        if (c.blur > 0.0)
            PaintBlurred(Frame, dark, c.blur);
        else
            Paint(Frame, dark);
        tool.Select();
        PlaceCircle(c.cx + 0.4, c.cy - 0.3, c.r + 1.5);
        tool.SearchSide = c.side;
        tool.InnerWidth = c.inner;
        tool.OuterWidth = c.outer;
        tool.Detect();

        PointVector expected;
        const double cx = tool.ToolCircle.Centre.PixelX, cy = tool.ToolCircle.Centre.PixelY;
        const double r = tool.ToolCircle.PixelRadius;
        for (double theta = 0.0; theta < 6.283185307; theta += tool.AngleStep) {
            const double outX = cx + (r + c.outer) * std::cos(theta), outY = cy + (r + c.outer) * std::sin(theta);
            const double inX = cx + (r - c.inner) * std::cos(theta), inY = cy + (r - c.inner) * std::sin(theta);
            const double sx = c.side ? inX : outX, sy = c.side ? inY : outY;
            const double ex = c.side ? outX : inX, ey = c.side ? outY : inY;
            caliper->SetWindow(MLTrunc(sx), MLTrunc(sy), MLTrunc(ex), MLTrunc(ey));
            caliper->MeasureColour(&Frame, true, true);
            QevPeak peak;
            const int polarity = caliper->NearestPeak(sx, sy, 0, peak);
            if (polarity < 0 ||
                MLMeasureTool::IsTruncated(peak, polarity, caliper->GetAverageProfile().GetData(),
                                           caliper->GetDerivative(),
                                           static_cast<int>(caliper->GetAverageProfile().GetCount()),
                                           caliper->GetThreshold()))
                continue;
            expected.emplace_back(peak.X, peak.Y);
        }
        EXPECT_GE(expected.size(), 20u) << c.cx << "," << c.cy;
        ASSERT_EQ(tool.EdgePoints.size(), expected.size()) << c.cx << "," << c.cy;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(tool.EdgePoints[i].PixelX, expected[i].PixelX) << c.cx << "," << c.cy << " edge " << i;
            EXPECT_EQ(tool.EdgePoints[i].PixelY, expected[i].PixelY) << c.cx << "," << c.cy << " edge " << i;
        }
        tool.MouseDown(5, 5, mbLeft);
        tool.MouseUp(5, 5, mbLeft);
    }
}
