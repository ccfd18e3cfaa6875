// The measuring-window overlay: its default band and circle, the hit boxes,
// the drags and limits, and what it draws.
#include "ToolScene.h"

#include "imaging/MyQev.h"

using namespace tooltest;

namespace {

// Drives the overlay without its owner: a test selects the form with Draw or DrawVariant, grabs
// with Press, drags with MouseMove or MoveHandle and lets go with ReleaseHandle. Tests read the
// members directly, so geometry can be checked apart from what was drawn.
class MyQevTest : public ToolScene {
protected:
    MyQevTest() { qev.View = &View; }

    // A press as the owner handles it: every hit test, in its order.
    void Press(double x, double y)
    {
        // The order matters because a later hit replaces an earlier one. With the default band the
        // rim point (6) and the plus side (4) share the pixel (140, 80), and 4 wins by being
        // tested last.
        qev.HitTestHandle1(x, y);
        qev.HitTestHandle5(x, y);
        qev.HitTestHandle6(x, y);
        qev.HitTestHandle2(x, y);
        qev.HitTestHandle3(x, y);
        qev.HitTestHandle4(x, y);
    }
    bool DrewFilledSquare(int x, int y, int r, TColor fill)
    {
        // A handle counts only with a solid brush of the given colour and a box of exactly r to
        // each side: (120, 60) with r = 3 must be the rectangle 117, 57, 123, 63.
        for (const TCanvasCall& c : Calls())
            if (c.Name == "Rectangle" && c.Args == std::vector<int>{x - r, y - r, x + r, y + r} &&
                c.BrushStyle == bsSolid && c.BrushColor == fill)
                return true;
        return false;
    }

    TMyQev qev;
};

}  // namespace

TEST_F(MyQevTest, DefaultBandIsVerticalAndTheDefaultCircleHasRadiusTwenty)
{
    double ax = 0, ay = 0, bx = 0, by = 0, w = 0, length = 0;
    qev.GetControlPoints(ax, ay, bx, by, w, length);
    EXPECT_EQ((std::vector<double>{ax, ay, bx, by, w, length}), (std::vector<double>{120, 60, 120, 100, 20, 40}));
    TImgPoint corners[4], a, b;
    qev.GetResultElements(corners, a, b);
    // Corners run round the outline: beside A and B on the plus side, then back beside B and A on
    // the minus side. For corner 0, n = (40, 0) * 20 / 40 = (20, 0), which added to A gives (140,
    // 60).
    const double expected[4][2] = {{140, 60}, {140, 100}, {100, 100}, {100, 60}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].PixelX, expected[i][0]) << i;
        EXPECT_EQ(corners[i].PixelY, expected[i][1]) << i;
    }
    double cx = 0, cy = 0, r = 0;
    qev.GetCircle(cx, cy, r);
    EXPECT_EQ((std::vector<double>{cx, cy, r}), (std::vector<double>{120, 80, 20}));
    EXPECT_EQ(qev.HitRadius, 3);
    // The getters above leave both at 0; it is drawing that selects the form.
    EXPECT_EQ(qev.ShapeKind, 0);
    EXPECT_EQ(qev.HandleMode, 0);

    qev.Draw();
    EXPECT_EQ(qev.ShapeKind, TMyQev::ShapeBand);
    EXPECT_EQ(qev.HandleMode, TMyQev::ModeBand);
    EXPECT_EQ(qev.SideMinus.PixelX, 100.0);
    EXPECT_EQ(qev.SidePlus.PixelX, 140.0);
    EXPECT_EQ(qev.RimPoint.PixelX, 140.0);
    EXPECT_EQ(qev.BandWidth, 40.0);
    EXPECT_EQ(qev.HalfWidth, 20.0);
    // Blue outline Q3, Q0, Q1, Q2, Q3; red ends and centre, yellow sides;
    // the axis dashed.
    EXPECT_TRUE(DrewLine(100, 60, 140, 60, clBlue));
    EXPECT_TRUE(DrewLine(100, 100, 100, 60, clBlue));
    for (auto [x, y] : {std::pair{120, 60}, {120, 100}, {120, 80}}) EXPECT_TRUE(DrewFilledSquare(x, y, 3, clRed));
    EXPECT_TRUE(DrewFilledSquare(140, 80, 3, clYellow));
    EXPECT_TRUE(DrewFilledSquare(100, 80, 3, clYellow));
    EXPECT_TRUE(DrewLine(120, 60, 120, 100, clBlue));
    // This looks at the last recorded call alone, so it holds only while the dashed axis is drawn
    // last.
    EXPECT_EQ(Calls().back().PenStyle, psDash);

    ForgetCalls();
    qev.RimPoint = TImgPoint(140, 80);
    qev.DrawVariant();
    EXPECT_EQ(qev.ShapeKind, TMyQev::ShapeCircle);
    EXPECT_EQ(qev.HandleMode, TMyQev::ModeCircle);
    EXPECT_TRUE(Drew("Ellipse", {100, 60, 140, 100}, clBlue));
    EXPECT_TRUE(DrewFilledSquare(140, 80, 3, clYellow));
    EXPECT_TRUE(DrewFilledSquare(120, 80, 3, clRed));
    EXPECT_TRUE(DrewLine(120, 80, 140, 80, clBlue));
}

TEST_F(MyQevTest, HitBoxesAreStrictAndTheLastTestWins)
{
    qev.Draw();
    const struct {
        double x, y;
        // Handle number expected after the press, 0 for none. The limit of 3 applies to each axis
        // separately: (122.9, 102.9) hits end B although it is about 4.1 pixels away, while (123,
        // 100) misses.
        int grabbed;
    } presses[] = {
        {123, 100, 0},     // 3 pixels off end B on one axis
        {120, 97, 0},
        {122.9, 102.9, 5},
        {117.1, 57.1, 1},
        {140, 80, 4},      // the plus side beats its copy, the rim point
        {100, 80, 3},
        {121, 81, 2},
    };
    for (const auto& p : presses) {
        // Each case starts with no handle held, so the result comes from this press alone.
        qev.ReleaseHandle();
        Press(p.x, p.y);
        EXPECT_EQ(qev.GrabbedHandle, p.grabbed) << p.x << "," << p.y;
    }
    // In the circle form the plus side cannot be grabbed, the rim point can.
    qev.DrawVariant();
    qev.ReleaseHandle();
    Press(140, 80);
    EXPECT_EQ(qev.GrabbedHandle, 6);
}

TEST_F(MyQevTest, BandDragsMoveTheEndsTheCentreAndTheWidth)
{
    qev.Draw();
    Press(120, 100);
    qev.MouseMove(160, 100);
    EXPECT_EQ(qev.PointB.PixelX, 160.0);
    EXPECT_EQ(qev.Centre.PixelX, 140.0);
    EXPECT_NEAR(qev.BandLength, std::hypot(40, 40), 1e-12);
    qev.ReleaseHandle();
    Press(140, 80);  // the centre
    ASSERT_EQ(qev.GrabbedHandle, 2);
    // The centre moves by (10, 10) and takes both ends along: A from (120, 60) to (130, 70), B
    // from (160, 100) to (170, 110).
    qev.MouseMove(150, 90);
    EXPECT_EQ(qev.PointA.PixelX, 130.0);
    EXPECT_EQ(qev.PointA.PixelY, 70.0);
    EXPECT_EQ(qev.PointB.PixelY, 110.0);
    qev.ReleaseHandle();
    Press(qev.SideMinus.PixelX, qev.SideMinus.PixelY);
    ASSERT_EQ(qev.GrabbedHandle, 3);
    // The half width is the cursor's distance from the centre, hypot(6, 8) = 10, not its distance
    // from the slanted axis, which would be about 1.4.
    qev.MouseMove(qev.Centre.PixelX + 6, qev.Centre.PixelY + 8);
    EXPECT_NEAR(qev.HalfWidth, 10.0, 1e-12);
    EXPECT_NEAR(qev.BandWidth, 20.0, 1e-12);
}

TEST_F(MyQevTest, BandOfZeroWidthIsGrabbedByItsPlusSideAnywhere)
{
    qev.Draw();
    qev.SetBand(qev.PointA, qev.PointB, 0.0);
    EXPECT_EQ(qev.HalfWidth, 0.0);
    Press(500, 400);
    EXPECT_EQ(qev.GrabbedHandle, 4);
    // The band opens again from zero width: the cursor is 10 pixels from the centre (120, 80).
    qev.MouseMove(130, 80);
    EXPECT_NEAR(qev.HalfWidth, 10.0, 1e-12);
}

TEST_F(MyQevTest, LimitsPinAnEndAndCutTheWidthToTheDiagonal)
{
    qev.Draw();
    // No limits set: nothing but the lower bound holds.
    Press(120, 100);
    qev.MouseMove(5000, 3000);
    EXPECT_EQ(qev.PointB.PixelX, 5000.0);
    qev.MouseMove(-10, -20);
    EXPECT_EQ(qev.PointB.PixelX, 0.0);
    EXPECT_EQ(qev.PointB.PixelY, 0.0);

    qev.LimitX = 640;
    qev.LimitY = 480;
    // The same grab is still held, so limits set during a drag act on the next move. They are
    // inclusive: the end stops at 640, not 639.
    qev.MouseMove(700, 500);
    EXPECT_EQ(qev.PointB.PixelX, 640.0);
    EXPECT_EQ(qev.PointB.PixelY, 480.0);
    qev.SetBand(TImgPoint(100, 100), TImgPoint(300, 100), 5000.0);
    EXPECT_EQ(qev.HalfWidth, 800.0);  // the diagonal of 640 x 480
    // Here n = (0, -200) * 800 / 200 = (0, -800). Only the ends are held inside the limits; a
    // corner may lie far outside them.
    EXPECT_EQ(qev.Corners[0].PixelY, 100.0 - 800.0);  // n = (-(A.y - B.y), A.x - B.x) W / L
}

TEST_F(MyQevTest, EndsWithinHalfAPixelGiveCornersBesideThem)
{
    // The ends are 0.5 pixels apart, and the corners are set off 10 pixels along x whatever the
    // direction. The usual normal would be (8, -6) and put corner 0 at (108, 94).
    qev.SetBand(TImgPoint(100, 100), TImgPoint(100.3, 100.4), 10.0);
    EXPECT_EQ(qev.Corners[0].PixelX, 110.0);
    EXPECT_EQ(qev.Corners[0].PixelY, 100.0);
    EXPECT_EQ(qev.Corners[1].PixelX, 110.3);
    EXPECT_EQ(qev.Corners[2].PixelX, 100.3 - 10.0);
    EXPECT_EQ(qev.Corners[3].PixelX, 90.0);
    // Coinciding ends: the length is held above zero.
    qev.SetBand(TImgPoint(50, 50), TImgPoint(50, 50), 4.0);
    EXPECT_EQ(qev.BandLength, 0.01);
    // Its end A sits on the centre: any press grabs end A, unless a later
    // test hits.
    qev.Draw();
    Press(600, 400);
    EXPECT_EQ(qev.GrabbedHandle, 1);
    qev.ReleaseHandle();
    // The plus side lies at 50 + 4 = 54. End A is grabbed first here too, but test 4 runs later
    // and replaces it; the centre, 4 pixels away, misses.
    Press(54, 50);
    EXPECT_EQ(qev.GrabbedHandle, 4);
}

TEST_F(MyQevTest, CircleDragsMoveTheCentreWithItsRimAndTheRimAlone)
{
    qev.DrawVariant();
    Press(120, 80);
    ASSERT_EQ(qev.GrabbedHandle, 2);
    // The rim point shifts by the same (80, 70) as the centre, from (140, 80) to (220, 150), which
    // keeps the radius at 20.
    qev.MoveHandle(200, 150);
    EXPECT_EQ(qev.Centre.PixelX, 200.0);
    EXPECT_EQ(qev.RimPoint.PixelX, 220.0);
    EXPECT_EQ(qev.RimPoint.PixelY, 150.0);
    EXPECT_EQ(qev.Radius, 20.0);
    qev.ReleaseHandle();
    Press(220, 150);
    ASSERT_EQ(qev.GrabbedHandle, 6);
    qev.LimitX = 300;
    qev.LimitY = 200;
    // The radius follows from the limited rim point: x is cut from 400 to 300, so it is 300 - 200
    // = 100 rather than 200.
    qev.MoveHandle(400, 150);
    EXPECT_EQ(qev.RimPoint.PixelX, 300.0);
    EXPECT_EQ(qev.Radius, 100.0);
    TImgPoint centre, rim;
    double radius = 0;
    qev.GetResultPoints(centre, rim, radius);
    EXPECT_EQ(centre.PixelX, 200.0);
    EXPECT_EQ(rim.PixelX, 300.0);
    EXPECT_EQ(radius, 100.0);
}

TEST_F(MyQevTest, WithoutAViewNothingIsDrawnButTheWindowStillFollows)
{
    qev.View = nullptr;
    qev.Draw();
    // Draw and DrawVariant also bring the derived points and the radius up to date, and that part
    // must not depend on having a view.
    EXPECT_EQ(qev.SidePlus.PixelX, 140.0);
    qev.DrawVariant();
    EXPECT_EQ(qev.Radius, 20.0);
    EXPECT_TRUE(Calls().empty());
}
