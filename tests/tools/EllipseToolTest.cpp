// The ellipse tool: its five-point fit and ellipse geometry, and the tool as
// the operator uses it on frames with dark ellipses of known geometry.
#include "ToolScene.h"

#include "imaging/MLEllipseMeasure.h"

using namespace tooltest;

namespace {

// Dark inside the ellipse about (cx, cy) with semi-axes a (along the angle,
// degrees in image axes) and b. Scaled by the smaller semi-axis the value is
// never larger than the distance from the outline, which is what Paint needs.
TShape TurnedEllipse(double cx, double cy, double a, double b, double degrees)
{
    const double t = degrees * Pi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    return [=](double x, double y) {
        const double u = (x - cx) * c + (y - cy) * s;
        const double v = -(x - cx) * s + (y - cy) * c;
        return (std::sqrt(u * u / (a * a) + v * v / (b * b)) - 1.0) * std::min(a, b);
    };
}

// The image point of parameter phi (degrees) on that ellipse.
std::pair<double, double> OnEllipse(double cx, double cy, double a, double b, double degrees, double phi)
{
    const double t = degrees * Pi / 180.0, p = phi * Pi / 180.0;
    const double u = a * std::cos(p), v = b * std::sin(p);
    return {cx + u * std::cos(t) - v * std::sin(t), cy + u * std::sin(t) + v * std::cos(t)};
}

class EllipseTool : public ToolScene {
protected:
    EllipseTool() { tool.Init(&Frame, &View, &Calib, Screen); }

    // Points in pixels with their machine positions.
    PointVector Points(std::initializer_list<std::pair<double, double>> xy)
    {
        PointVector points;
        for (auto [x, y] : xy) points.emplace_back(x, y);
        Calib.PointsToMachine(points);
        return points;
    }
    PointVector OnEllipsePoints(double cx, double cy, double a, double b, double degrees,
                                std::initializer_list<double> phis)
    {
        PointVector points;
        for (double phi : phis) {
            auto [x, y] = OnEllipse(cx, cy, a, b, degrees, phi);
            points.emplace_back(x, y);
        }
        Calib.PointsToMachine(points);
        return points;
    }

    // Five clicks, with a move before each, at whole pixels on the ellipse
    // about (cx, cy) widened by `out` pixels.
    void PlaceOn(double cx, double cy, double a, double b, double degrees, double out = 1.5)
    {
        for (double phi : {10.0, 80.0, 150.0, 220.0, 290.0}) {
            auto [x, y] = OnEllipse(cx, cy, a + out, b + out, degrees, phi);
            const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
            tool.MouseMove(ix, iy);
            LeftClick(tool, ix, iy);
        }
    }
    // The unturned tool ellipse of the five-point example: centre (320, 240),
    // semi-axes 100 and 50.
    void PlaceUnturned()
    {
        for (auto [x, y] : {std::pair{420, 240}, {220, 240}, {320, 290}, {320, 190}, {380, 280}}) {
            tool.MouseMove(x, y);
            LeftClick(tool, x, y);
        }
    }

    void SetOrigin(double x, double y)
    {
        Calib.CoeffLinear.Data[2] = x;
        Calib.CoeffLinear.Data[5] = y;
    }

    MLEllipseMeasure tool;
};

}  // namespace

TEST_F(EllipseTool, FivePointsOfAnUnturnedEllipseGiveItsGeometryAndConic)
{
    PointVector points = Points({{420, 240}, {220, 240}, {320, 290}, {320, 190}, {380, 280}});
    TImgEllipse g;
    ASSERT_TRUE(tool.FitEllipseInPixels(points, g));
    EXPECT_NEAR(g.Centre.PixelX, 320.0, 1e-9);
    EXPECT_NEAR(g.Centre.PixelY, 240.0, 1e-9);
    EXPECT_NEAR(g.FrameCentre.PixelX, 320.0, 1e-9);
    EXPECT_NEAR(g.FrameCentre.PixelY, 240.0, 1e-9);
    EXPECT_NEAR(g.PixelSemiAxisA, 100.0, 1e-9);
    EXPECT_NEAR(g.PixelSemiAxisB, 50.0, 1e-9);
    EXPECT_NEAR(g.PixelFocalDistance, 86.6025, 1e-4);
    EXPECT_NEAR(g.Angle, 0.0, 1e-12);
    const double axisEnds[4][2] = {{420, 240}, {220, 240}, {320, 290}, {320, 190}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(g.AxisPoints[static_cast<size_t>(i)].PixelX, axisEnds[i][0], 1e-9) << i;
        EXPECT_NEAR(g.AxisPoints[static_cast<size_t>(i)].PixelY, axisEnds[i][1], 1e-9) << i;
    }
    // -x^2 - 4y^2 + 640x + 1920y - 322800 = 0, in pixels with A = -1.
    const double conic[6] = {-1, 0, -4, 640, 1920, -322800};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(tool.Conic[static_cast<size_t>(i)], conic[i], 1e-9 * (1 + std::fabs(conic[i]))) << i;
    // The machine members follow through the calibration.
    EXPECT_DOUBLE_EQ(g.Centre.X, MachineX(320));
    EXPECT_NEAR(g.SemiAxisA, 100 * MmPerPixel, 1e-12);
    EXPECT_NEAR(g.FocalDistance, g.PixelFocalDistance * MmPerPixel, 1e-12);
}

TEST_F(EllipseTool, TurnedEllipsesKeepTheirAngleWithinAQuarterTurn)
{
    const struct {
        double degrees;
        double a, b;
    } cases[] = {{30, 80, 40}, {120, 40, 80}};
    for (const auto& c : cases) {
        // The long axis of 80 pixels at the case's angle.
        PointVector points = OnEllipsePoints(300, 200, 80, 40, c.degrees, {0, 60, 150, 200, 300});
        TImgEllipse g;
        ASSERT_TRUE(tool.FitEllipseInPixels(points, g)) << c.degrees;
        EXPECT_NEAR(g.Angle * 180.0 / Pi, 30.0, 1e-7) << c.degrees;
        EXPECT_NEAR(g.PixelSemiAxisA, c.a, 1e-7) << c.degrees;
        EXPECT_NEAR(g.PixelSemiAxisB, c.b, 1e-7) << c.degrees;
        EXPECT_NEAR(g.PixelFocalDistance, 69.282, 1e-3) << c.degrees;
        EXPECT_NEAR(g.Centre.PixelX, 300.0, 1e-7);
        EXPECT_NEAR(g.FrameCentre.PixelX, 359.808, 1e-3) << c.degrees;
        EXPECT_NEAR(g.FrameCentre.PixelY, 23.205, 1e-3) << c.degrees;
        // The axis ends lie on the turned axes: a along the angle, b across.
        const double t = g.Angle;
        const double along[4][2] = {{c.a * std::cos(t), c.a * std::sin(t)},
                                    {-c.a * std::cos(t), -c.a * std::sin(t)},
                                    {-c.b * std::sin(t), c.b * std::cos(t)},
                                    {c.b * std::sin(t), -c.b * std::cos(t)}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(g.AxisPoints[static_cast<size_t>(i)].PixelX, 300.0 + along[i][0], 1e-6) << i;
            EXPECT_NEAR(g.AxisPoints[static_cast<size_t>(i)].PixelY, 200.0 + along[i][1], 1e-6) << i;
        }
    }
}

TEST_F(EllipseTool, FitRefusesFourPointsAndHyperbolasAndTakesACircleUnturned)
{
    TImgEllipse g;
    g.PixelSemiAxisA = 7.0;
    tool.Conic = {1, 2, 3, 4, 5, 6};
    PointVector four = Points({{420, 240}, {220, 240}, {320, 290}, {320, 190}});
    EXPECT_FALSE(tool.FitEllipseInPixels(four, g));
    EXPECT_EQ(tool.Conic, (MLEllipseMeasure::TConic{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.PixelSemiAxisA, 7.0);

    // (u / 40)^2 - (v / 30)^2 = 1 about (300, 200).
    PointVector hyperbola;
    for (double t : {-1.0, -0.3, 0.4, 1.1})
        hyperbola.emplace_back(300 + 40 * std::cosh(t), 200 + 30 * std::sinh(t));
    hyperbola.emplace_back(300 - 40 * std::cosh(0.7), 200 + 30 * std::sinh(0.7));
    Calib.PointsToMachine(hyperbola);
    EXPECT_FALSE(tool.FitEllipseInPixels(hyperbola, g));
    EXPECT_NE(tool.Conic, (MLEllipseMeasure::TConic{1, 2, 3, 4, 5, 6}));  // the conic is written all the same
    EXPECT_EQ(g.PixelSemiAxisA, 7.0);
    EXPECT_EQ(g.Centre.PixelX, 0.0);

    PointVector circle;
    for (double a : {0.0, 1.0, 2.5, 4.0, 5.5}) circle.emplace_back(200 + 30 * std::cos(a), 150 + 30 * std::sin(a));
    Calib.PointsToMachine(circle);
    ASSERT_TRUE(tool.FitEllipseInMachine(circle, g));
    EXPECT_EQ(g.Angle, 0.0);
    EXPECT_NEAR(g.SemiAxisA, 30 * MmPerPixel, 1e-9);
    EXPECT_NEAR(g.SemiAxisB, 30 * MmPerPixel, 1e-9);
    EXPECT_NEAR(g.FocalDistance, 0.0, 1e-9);
    EXPECT_NEAR(g.Centre.X, MachineX(200), 1e-9);
    EXPECT_DOUBLE_EQ(g.FrameCentre.X, g.Centre.X);
    EXPECT_NEAR(g.Area, g.SemiAxisA * g.SemiAxisB * 3.1415926535, 1e-15);
    EXPECT_NEAR(g.PixelSemiAxisA, 30.0, 1e-6);  // projected to pixels
}

TEST_F(EllipseTool, SignedDistanceAndTheOutlierLimit)
{
    PointVector points = Points({{420, 240}, {220, 240}, {320, 290}, {320, 190}, {380, 280}});
    ASSERT_TRUE(tool.FitEllipseInPixels(points, tool.ResultEllipse));
    const struct {
        double x, y;
        double distance;
        bool kept;
    } cases[] = {{440, 240, 20, false},  {320, 240, -100, true}, {400, 240, -20, true},
                 {428, 240, 8, false},   {427, 240, 7, true},    {320, 297, 14, false}};
    for (const auto& c : cases) {
        const TImgPoint p(c.x, c.y);
        EXPECT_NEAR(tool.EllipseDistance(p, tool.ResultEllipse), c.distance, 1e-9) << c.x << "," << c.y;
        EXPECT_EQ(tool.WithinOutlierLimit(p), c.kept) << c.x << "," << c.y;
    }
}

TEST_F(EllipseTool, TurnedDarkEllipseIsMeasuredFromFiveClicksAndARightRelease)
{
    Paint(Frame, TurnedEllipse(320.4, 240.2, 100, 50, 30));
    PlaceOn(320.4, 240.2, 100, 50, 30);
    ASSERT_TRUE(tool.ToolValid);
    ASSERT_TRUE(tool.Detect());
    EXPECT_EQ(tool.EdgePoints.size(), 60u);
    EXPECT_NEAR(tool.AngleStep, 6.0 * 3.1415926 / 180.0, 1e-15);

    ClearRecordedBeeps();
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    EXPECT_EQ(BeepTones(), Tones({1000}));
    const TImgEllipse& e = tool.ResultEllipse;
    EXPECT_NEAR(e.Centre.X, MachineX(320.4), 0.1 * MmPerPixel);
    EXPECT_NEAR(e.Centre.Y, MachineY(240.2), 0.1 * MmPerPixel);
    EXPECT_NEAR(e.SemiAxisA, 100 * MmPerPixel, 0.1 * MmPerPixel);
    EXPECT_NEAR(e.SemiAxisB, 50 * MmPerPixel, 0.1 * MmPerPixel);
    // Machine Y runs up the image: 30 degrees on the screen is -30 here.
    EXPECT_NEAR(e.Angle * 180.0 / Pi, -30.0, 0.2);
    EXPECT_NEAR(e.Area, e.SemiAxisA * e.SemiAxisB * 3.1415926535, 1e-12);
    EXPECT_NEAR(e.FocalDistance, std::sqrt(e.SemiAxisA * e.SemiAxisA - e.SemiAxisB * e.SemiAxisB), 1e-12);
    // The axis ends lie on the ellipse's own axes.
    const double c = std::cos(e.Angle), s = std::sin(e.Angle);
    const double ends[4][2] = {{e.SemiAxisA * c, e.SemiAxisA * s},
                               {-e.SemiAxisA * c, -e.SemiAxisA * s},
                               {-e.SemiAxisB * s, e.SemiAxisB * c},
                               {e.SemiAxisB * s, -e.SemiAxisB * c}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(e.AxisPoints[static_cast<size_t>(i)].X, e.Centre.X + ends[i][0], 1e-9) << i;
        EXPECT_NEAR(e.AxisPoints[static_cast<size_t>(i)].Y, e.Centre.Y + ends[i][1], 1e-9) << i;
    }
    EXPECT_EQ(tool.ClickCount, 0);
    EXPECT_TRUE(tool.ResetPending);
    EXPECT_EQ(tool.HandlePoints.size(), 5u);  // kept for the picture until the next press
}

TEST_F(EllipseTool, CalipersStartOnTheInnerBandEllipseOnceItIsGrabbed)
{
    // A dark ellipse 100 x 50 inside a dark elliptic ring from 104 x 54
    // outward: from outside the first edge met is the ring's, from inside
    // the ellipse's.
    Paint(Frame, Union({TurnedEllipse(320, 240, 100, 50, 0),
                        [](double x, double y) {
                            const double inner = TurnedEllipse(320, 240, 104, 54, 0)(x, y);
                            const double outer = TurnedEllipse(320, 240, 112, 62, 0)(x, y);
                            return std::max(-inner, outer);
                        }}));
    PlaceUnturned();
    ASSERT_TRUE(tool.Detect());
    EXPECT_NEAR(tool.ResultEllipse.SemiAxisA / MmPerPixel, 104.0, 0.2);
    // Grab the inner band edge (93 pixels right of the centre) and let go.
    Drag(tool, 413, 240, 413, 240);
    ASSERT_EQ(tool.SearchSide, 1);
    ASSERT_TRUE(tool.Detect());
    EXPECT_NEAR(tool.ResultEllipse.SemiAxisA / MmPerPixel, 100.0, 0.2);
}

TEST_F(EllipseTool, BandEdgesAreGrabbedWithinEightPixelsAndHeldBetweenTheirLimits)
{
    PlaceUnturned();
    // Equivalent radii (the major semi-axis of the similar ellipse through
    // the press): outer edge 107, inner edge 93.
    const struct {
        int x, y;
        int grabbed;
    } presses[] = {{427 + 8, 240, MLEllipseMeasure::GrabOuterEdge},
                   {427 + 9, 240, MLEllipseMeasure::GrabNone},
                   {413, 240, MLEllipseMeasure::GrabInnerEdge},
                   {260, 200, MLEllipseMeasure::GrabOuterEdge},  // radius 100: both within reach
                   {424, 240, 1}};                               // a handle point first
    for (const auto& p : presses) {
        tool.MouseDown(p.x, p.y, mbLeft);
        EXPECT_EQ(tool.GrabbedHandle, p.grabbed) << p.x;
        tool.MouseUp(p.x, p.y, mbLeft);
    }
    Drag(tool, 427, 240, 330, 240);
    EXPECT_EQ(tool.OuterWidth, 6.0);
    Drag(tool, 426, 240, 639, 240);
    EXPECT_NEAR(tool.OuterWidth, 50.0 + 6.0, 1e-9);
    EXPECT_EQ(tool.SearchSide, 0);
    tool.OuterWidth = 7.0;
    Drag(tool, 413, 240, 330, 240);
    EXPECT_NEAR(tool.InnerWidth, 50.0 + 8.0, 1e-9);  // the inner ellipse's b shrinks through zero
    EXPECT_EQ(tool.SearchSide, 1);
    tool.InnerWidth = 7.0;
    Drag(tool, 413, 240, 600, 240);
    EXPECT_EQ(tool.InnerWidth, 8.0);
    EXPECT_EQ(tool.EventFlags[MLEllipseMeasure::EvInnerReleased], 1);
}

TEST_F(EllipseTool, DraggedPointIsHeldInsideTheView)
{
    PlaceUnturned();
    Drag(tool, 220, 240, -5, 240);
    EXPECT_EQ(tool.HandlePoints[1].PixelX, 2.0);
    Drag(tool, 2, 240, 700, 240);
    EXPECT_EQ(tool.HandlePoints[1].PixelX, FrameWidth);
    EXPECT_EQ(tool.HandleBackup[1].X, tool.HandlePoints[1].X);
}

TEST_F(EllipseTool, FivePointsOnAHyperbolaMakeNoToolAndTheRightReleaseFails)
{
    for (double t : {-1.0, -0.3, 0.4, 1.1}) {
        const int x = static_cast<int>(std::lround(300 + 40 * std::cosh(t)));
        const int y = static_cast<int>(std::lround(200 + 30 * std::sinh(t)));
        LeftClick(tool, x, y);
    }
    tool.MouseDown(238, 223, mbLeft);
    tool.MouseUp(238, 223, mbLeft);
    EXPECT_EQ(tool.ClickCount, 5);
    EXPECT_FALSE(tool.ToolValid);
    EXPECT_EQ(tool.EventFlags[MLEllipseMeasure::EvPlaced], 1);
    EXPECT_EQ(tool.EventFlags[MLEllipseMeasure::EvDefined], 0);

    ClearRecordedBeeps();
    EXPECT_FALSE(tool.MouseUp(238, 223, mbRight));
    EXPECT_EQ(BeepTones(), Tones({700}));
    EXPECT_EQ(tool.EventFlags[MLEllipseMeasure::EvNoTool], 1);
    ForgetCalls();
    tool.DrawLive();
    EXPECT_EQ(CountCalls("Rectangle", clRed), 5);
    EXPECT_EQ(CountCalls("LineTo", clRed), 0);
}

TEST_F(EllipseTool, RightReleaseWithFourPointsDoesNothing)
{
    for (auto [x, y] : {std::pair{420, 240}, {220, 240}, {320, 290}, {320, 190}}) LeftClick(tool, x, y);
    tool.MouseMove(380, 280);
    EXPECT_EQ(tool.DragFlags[MLEllipseMeasure::DrPreview], 1);
    ClearRecordedBeeps();
    EXPECT_FALSE(tool.MouseUp(380, 280, mbRight));
    EXPECT_TRUE(RecordedBeeps().empty());
    EXPECT_EQ(tool.ClickCount, 4);
    EXPECT_FALSE(tool.ResetPending);
}

TEST_F(EllipseTool, CompletedToolShowsTheBandAndAnInwardArrowOnTheOuterEdge)
{
    PlaceUnturned();
    ASSERT_EQ(tool.EventFlags[MLEllipseMeasure::EvDefined], 1);
    ForgetCalls();
    tool.DrawLive();
    // Outline and two band ellipses, 60 points each, closed.
    EXPECT_EQ(CountCalls("LineTo", clYellow), 3 * 60);
    EXPECT_TRUE(Drew("MoveTo", {420, 240}));
    EXPECT_TRUE(Drew("MoveTo", {427, 240}));
    EXPECT_TRUE(Drew("MoveTo", {413, 240}));
    // The last click was (380, 280): the arrow stands on the outer band edge
    // on the ray through it and points inward along the normal.
    bool arrow = false;
    for (const TCanvasCall& c : Calls())
        if (c.Name == "LineTo" && c.PenColor == clRed) arrow = true;
    EXPECT_TRUE(arrow);
}

TEST_F(EllipseTool, ResultOutlineIsCutToTwentyThousandSegments)
{
    TImgEllipse& e = tool.ResultEllipse;
    e.Centre.X = e.FrameCentre.X = MachineX(100);
    e.Centre.Y = e.FrameCentre.Y = MachineY(400);
    e.SemiAxisA = e.SemiAxisB = 300 * MmPerPixel;
    ForgetCalls();
    tool.DrawResultEllipse(e);
    // About one vertex every 3 pixels: 2 pi 300 / 3, stopping short of closing.
    EXPECT_EQ(CountCalls("LineTo", clYellow), 628);
    EXPECT_TRUE(Drew("MoveTo", {400, 400}));

    e.SemiAxisA = e.SemiAxisB = 60000 * MmPerPixel;
    ForgetCalls();
    tool.DrawResultEllipse(e);
    std::vector<std::vector<int>> ends;
    for (const TCanvasCall& c : Calls())
        if (c.Name == "LineTo" && c.PenColor == clYellow) ends.push_back(c.Args);
    ASSERT_GT(ends.size(), 1000u);
    const auto angle = [](const std::vector<int>& p) { return std::atan2(400.0 - p[1], p[0] - 100.0); };
    const double first = angle(ends[1]), last = angle(ends[200]);
    EXPECT_NEAR(60000 * (last - first) / 199.0, 60000 * 2 * Pi / 20000, 0.01);
}

TEST_F(EllipseTool, StageMovedBetweenPlacingAndReleasingGivesTheSameEllipse)
{
    Paint(Frame, TurnedEllipse(320, 240, 100, 50, 30));
    PlaceOn(320, 240, 100, 50, 30);
    // 0.3 mm along X and 0.2 mm along Y: the part is seen 19.2 columns left
    // and 12.8 rows lower.
    MoveStage(0.3, 0.2);
    Paint(Frame, TurnedEllipse(320 - 19.2, 240 + 12.8, 100, 50, 30));
    // Before any frame is drawn, the band is where the part is now: the
    // outer edge at parameter 0, 107 pixels along the turned axis.
    auto [ox, oy] = OnEllipse(320 - 19.2, 240 + 12.8, 107, 57, 30, 0);
    const int ex = static_cast<int>(std::lround(ox)), ey = static_cast<int>(std::lround(oy));
    tool.MouseMove(ex, ey);
    EXPECT_EQ(Screen->Cursor(), crSizeNWSE);
    tool.MouseDown(ex, ey, mbLeft);
    EXPECT_EQ(tool.GrabbedHandle, MLEllipseMeasure::GrabOuterEdge);
    tool.MouseUp(ex, ey, mbLeft);

    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    const TImgEllipse& e = tool.ResultEllipse;
    EXPECT_NEAR(e.Centre.X, MachineX(320), 0.1 * MmPerPixel);
    EXPECT_NEAR(e.Centre.Y, MachineY(240), 0.1 * MmPerPixel);
    EXPECT_NEAR(e.SemiAxisA, 100 * MmPerPixel, 0.1 * MmPerPixel);
    EXPECT_NEAR(e.SemiAxisB, 50 * MmPerPixel, 0.1 * MmPerPixel);
    EXPECT_NEAR(e.Angle * 180.0 / Pi, -30.0, 0.2);
}

TEST_F(EllipseTool, EllipseFarOutOnTheStageDiffersOnlyByTheOffset)
{
    Paint(Frame, TurnedEllipse(320.4, 240.2, 100, 50, 30));
    TImgEllipse near, far;
    for (auto [ox, oy, out] : {std::tuple{2.0, 8.0, &near}, std::tuple{280.0, 190.0, &far}}) {
        SetOrigin(ox, oy);
        tool.Select();
        PlaceOn(320.4, 240.2, 100, 50, 30);
        ASSERT_TRUE(tool.MouseUp(320, 240, mbRight)) << ox;
        *out = tool.ResultEllipse;
    }
    EXPECT_NEAR(far.Centre.X - near.Centre.X, 278.0, 1e-6);
    EXPECT_NEAR(far.Centre.Y - near.Centre.Y, 182.0, 1e-6);
    EXPECT_NEAR(far.SemiAxisA, near.SemiAxisA, 1e-6);
    EXPECT_NEAR(far.SemiAxisB, near.SemiAxisB, 1e-6);
    EXPECT_NEAR(far.Angle, near.Angle, 1e-6);
    EXPECT_NEAR(far.Area, near.Area, 1e-6);
}

TEST_F(EllipseTool, RecordedPointsAreThoseLastPlacedOnThePartAndTheWidthsWhole)
{
    Paint(Frame, TurnedEllipse(320, 240, 100, 50, 0));
    PlaceUnturned();
    ASSERT_TRUE(tool.MouseUp(320, 240, mbRight));
    tool.InnerWidth = 7.9;
    tool.OuterWidth = 12.0;
    MoveStage(0.0, 0.25);
    PointVector recorded;
    int inner = 0, outer = 0;
    tool.GetResult(recorded, inner, outer);
    ASSERT_EQ(recorded.size(), 5u);
    EXPECT_DOUBLE_EQ(recorded[0].X, MachineX(420));
    EXPECT_DOUBLE_EQ(recorded[4].Y, MachineY(280));
    EXPECT_EQ(recorded[4].PixelY, 280.0 + 16.0);
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, 12);
}

TEST_F(EllipseTool, EdgeNearTheBandsEndGivesAnEllipseOnlyFromEdgesAllRound)
{
    // A sharp dark ellipse 100 x 50 without noise, unturned and turned by 30
    // degrees, the tool ellipse about it with the edge a given distance
    // inside the band's inner or outer end (the band ellipses' semi-axes),
    // searched from either band edge. A pixel from an end only a dozen or so
    // calipers find a whole edge, bunched on part of the turn, and the
    // ellipse through them came out up to 5 pixels off: such a search fails
    // with the low beep. Two to four pixels inside, nearly every caliper
    // finds the edge and the ellipse is measured as in the band's middle,
    // to about a tenth of a pixel (centre, semi-axes, and the angle as a
    // shift of the major axis' ends).
    constexpr double a = 100.0, b = 50.0;
    for (auto [cx, cy] : {std::pair{320.0, 240.0}, std::pair{320.25, 240.15}})
        for (double degrees : {0.0, 30.0}) {
            Paint(Frame, TurnedEllipse(cx, cy, a, b, degrees));
            for (double inside : {1.0, 2.0, 2.5, 3.0, 4.0})
                for (bool innerEnd : {true, false})
                    for (BYTE side : {BYTE{0}, BYTE{1}}) {
                        const double widen = innerEnd ? 7.0 - inside : inside - 7.0;
                        tool.Select();
                        ASSERT_TRUE(tool.SetHandles(
                            OnEllipsePoints(cx, cy, a + widen, b + widen, degrees, {10.0, 80.0, 150.0, 220.0, 290.0}),
                            7, 7, side));
                        ASSERT_TRUE(tool.ToolValid);
                        ClearRecordedBeeps();
                        const bool found = tool.MouseUp(320, 240, mbRight);
                        const std::string where = std::to_string(cx) + " " + std::to_string(degrees) + " deg " +
                                                  std::to_string(inside) + (innerEnd ? " inner" : " outer") +
                                                  " side " + std::to_string(side);
                        if (inside < 2.0) {
                            EXPECT_FALSE(found) << where;
                            EXPECT_EQ(BeepTones(), Tones({700})) << where;
                            continue;
                        }
                        ASSERT_TRUE(found) << where;
                        EXPECT_EQ(BeepTones(), Tones({1000})) << where;
                        const TImgEllipse& e = tool.ResultEllipse;
                        constexpr double Slack = 0.15 * MmPerPixel;
                        EXPECT_NEAR(e.Centre.X, MachineX(cx), Slack) << where;
                        EXPECT_NEAR(e.Centre.Y, MachineY(cy), Slack) << where;
                        EXPECT_NEAR(e.SemiAxisA, a * MmPerPixel, Slack) << where;
                        EXPECT_NEAR(e.SemiAxisB, b * MmPerPixel, Slack) << where;
                        // Machine Y runs up the image.
                        EXPECT_NEAR(e.Angle, -degrees * Pi / 180.0, Slack / e.SemiAxisA) << where;
                    }
        }
}
