// The arc, circle and ellipse tools of the measuring window and the
// automatic tools.
#include "EngineRig.h"
#include "EngineTones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs the engine's tools on drawn pictures and on hand-made points, then compares the result
// lists with the known geometry. Window tests load a picture through the rig, select a tool and
// run it; the automatic ones set a drag point or fill AutoPoints directly. The recorded tones are
// part of what is checked, and reading them empties the record, so a bare Tones() call before an
// action discards what came earlier. Several tests run more than one tool on the same engine to
// show which lists are replaced, cleared or kept.
double Degrees(double a) { return a * 180.0 / M_PI; }

// Angles compared on the circle.
double AngleGap(double a, double b)
{
    // Takes the shorter way round: 359 and 1 differ by 358, which gives 2. An expected end of 360
    // therefore also matches a reported angle near 0. The result lies between 0 and 180.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(ArcTool, ArcsOnEitherSideOfTheZeroDirection)
{
    // A disc about pixel (100, 100) of radius 60, cut by the window.
    QevImageBW8 picture;
    DrawShapes(picture, 220, 200, 0, 255, Disc(100, 100, 60));
    struct Case {
        const char* name;
        TPoint from, to;
        // Measured counter-clockwise with Y up, from start through middle to end. The right half
        // runs from 270 through 0 to 90, so its end is smaller than its start.
        double start, end, middle;  // machine frame, degrees
    };
    const Case cases[] = {
        // The lower half in the image is the lower half in the machine
        // frame: no crossing of the zero direction.
        {"lower half", {30, 100}, {175, 170}, 180.0, 360.0, 270.0},
        // The right half crosses it; the middle lies at 0 degrees.
        {"right half", {100, 30}, {170, 175}, 270.0, 90.0, 0.0},
    };
    for (const Case& c : cases)
        for (int method : {0, 1, 2, 3}) {
            // A new engine for each method, so no result or setting carries over. Pixel (100, 100)
            // lies at (2 + 1, 3 - 1) = (3, 2) mm.
            TEngineRig rig(0.01, 2.0, 3.0);
            TMeasure& e = *rig.Engine;
            e.ArcFitMethod = static_cast<uint8_t>(method);
            rig.Load(picture, c.from, c.to);
            Tones();
            e.ArcInRectangle();
            ASSERT_EQ(e.ArcResults.size(), 1u) << c.name << " method " << method;
            // One arc gives two success tones; the test with two arcs expects four.
            EXPECT_EQ(Tones(), (std::vector<TBeepRecord>{Success, Success})) << c.name;
            const TImgArc& a = e.ArcResults[0];
            const TImgPoint centre = rig.Machine(100, 100);
            EXPECT_NEAR(a.Centre.X, centre.X, 0.003) << c.name << " method " << method;
            EXPECT_NEAR(a.Centre.Y, centre.Y, 0.003) << c.name << " method " << method;
            EXPECT_NEAR(a.Radius, 0.60, 0.003) << c.name << " method " << method;
            EXPECT_NEAR(a.Diameter, 2.0 * a.Radius, 1e-12);
            EXPECT_NEAR(a.PixelRadius, 60.0, 0.3) << c.name;
            EXPECT_LT(AngleGap(a.StartAngle, c.start), 4.0) << c.name << " " << a.StartAngle;
            EXPECT_LT(AngleGap(a.EndAngle, c.end), 4.0) << c.name << " " << a.EndAngle;
            EXPECT_NEAR(a.Span, 180.0, 8.0) << c.name;
            // The shortened value of pi is needed here. With M_PI the length of about 1.885 mm
            // would differ by some 3e-8, far more than the tolerance of 1e-12.
            EXPECT_NEAR(a.ArcLength, a.Span * a.Radius * 3.1415926 / 180.0, 1e-12);
            // Point3 is the middle of the arc, while Point1 and Point2 are its start and end. Its
            // direction is taken from the centre, so a middle placed on the opposite side of the
            // circle would be 180 degrees off.
            const double middle = Degrees(std::atan2(a.Point3.Y - a.Centre.Y, a.Point3.X - a.Centre.X));
            EXPECT_LT(AngleGap(middle, c.middle), 4.0) << c.name;
            // Start, middle and end run counter-clockwise and lie on the circle.
            for (const TImgPoint* p : {&a.Point1, &a.Point2, &a.Point3}) {
                // The three points are computed from the fitted circle rather than picked from the
                // edge, so they lie on it to rounding and carry no pixel position.
                EXPECT_NEAR(std::hypot(p->X - a.Centre.X, p->Y - a.Centre.Y), a.Radius, 1e-9);
                EXPECT_EQ(p->PixelX, 0.0);
            }
            // The arguments are the vectors from start to middle and from start to end. For the
            // right half these are about (0.6, 0.6) and (0, 1.2), a left turn, so the answer must
            // be false.
            EXPECT_FALSE(e.IsClockwise(a.Point3.X - a.Point1.X, a.Point3.Y - a.Point1.Y, a.Point2.X - a.Point1.X,
                                       a.Point2.Y - a.Point1.Y));
        }
}

TEST(ArcTool, AShortArcAcrossTheZeroDirectionWrapsItsSweep)
{
    // Only the part of the disc right of x = 150 is in the window: an arc of
    // 2 acos(5 / 6) = 67 degrees about the zero direction, its start angle
    // above 300 degrees and its end below 60.
    QevImageBW8 picture;
    DrawShapes(picture, 220, 200, 0, 255, Disc(100, 100, 60));
    TEngineRig rig;
    rig.Load(picture, TPoint(150, 60), TPoint(175, 140));
    rig.Engine->ArcInRectangle();
    ASSERT_EQ(rig.Engine->ArcResults.size(), 1u);
    const TImgArc& a = rig.Engine->ArcResults[0];
    EXPECT_NEAR(a.Radius, 0.60, 0.01);
    EXPECT_GT(a.StartAngle, 300.0);
    EXPECT_LT(a.EndAngle, 60.0);
    // The added term is exactly 360, since 6.2831852 is twice 3.1415926. With ideal angles of
    // 326.4 and 33.6 the plain difference is -292.8, and adding 360 gives the sweep of about 67
    // degrees.
    EXPECT_NEAR(a.Span, a.EndAngle - a.StartAngle + 6.2831852 * 180.0 / 3.1415926, 1e-9);
    EXPECT_NEAR(a.Span, 2.0 * std::acos(5.0 / 6.0) * 180.0 / M_PI, 6.0);
    const double middle = Degrees(std::atan2(a.Point3.Y - a.Centre.Y, a.Point3.X - a.Centre.X));
    EXPECT_NEAR(middle, 0.0, 3.0);
}

TEST(ArcTool, TwoArcsLargerFirstAndAnUnknownMethodGivesNone)
{
    QevImageBW8 picture;
    DrawShapes(picture, 260, 200, 0, 255,
               [](double u, double v) { return Disc(70, 100, 50)(u, v) || Disc(190, 100, 30)(u, v); });
    TEngineRig rig;
    TMeasure& e = *rig.Engine;
    rig.Load(picture, TPoint(5, 100), TPoint(250, 170));
    Tones();
    e.ArcInRectangle();
    ASSERT_EQ(e.ArcResults.size(), 2u);
    // The discs have radii of 50 and 30 pixels, and the window's top edge passes through both
    // centres, so each one shows its lower half.
    EXPECT_NEAR(e.ArcResults[0].Radius, 0.50, 0.005);
    EXPECT_NEAR(e.ArcResults[1].Radius, 0.30, 0.005);
    EXPECT_EQ(Tones(), (std::vector<TBeepRecord>{Success, Success, Success, Success}));

    // Methods 0 to 3 give arcs. With 4 the two arcs of the previous run must be gone as well, so
    // the list is cleared even when nothing is fitted.
    e.ArcFitMethod = 4;
    e.ArcInRectangle();
    EXPECT_TRUE(e.ArcResults.empty());
    EXPECT_TRUE(Tones().empty());
}

TEST(ArcTool, AWindowWithoutOutlinesIsSilent)
{
    QevImageBW8 picture;
    FillGrey(picture, 100, 100, [](int, int) { return 90; });
    TEngineRig rig;
    rig.Load(picture, TPoint(10, 10), TPoint(90, 90));
    Tones();
    rig.Engine->ArcInRectangle();
    EXPECT_TRUE(rig.Engine->ArcResults.empty());
    // Finding nothing is not treated as a failure here: not even the failure tone is recorded.
    EXPECT_TRUE(Tones().empty());
}

TEST(CirclesInWindow, RowsOfDecreasingYEachByIncreasingX)
{
    // 0.1 mm a pixel; machine (X, Y) = (0.1 (u - 150), -0.1 (v - 200)).
    QevImageBW8 picture;
    DrawShapes(picture, 300, 260, 0, 255, [](double u, double v) {
        return Disc(150, 100, 15)(u, v) || Disc(200, 200, 15)(u, v) || Disc(100, 200, 15)(u, v);
    });
    TEngineRig rig(0.1, -15.0, 20.0);
    TMeasure& e = *rig.Engine;
    e.ToolKind = 5;
    rig.Load(picture, TPoint(60, 60), TPoint(250, 240));
    e.RunTool();
    ASSERT_EQ(e.CircleResults.size(), 3u);
    // The discs are drawn top, right, left but expected top, left, right, so neither drawing order
    // nor X alone gives this result. The lower two share a nominal Y of 0, and X decides between
    // them.
    const double expected[3][2] = {{0.0, 10.0}, {-5.0, 0.0}, {5.0, 0.0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(e.CircleResults[static_cast<size_t>(i)].Centre.X, expected[i][0], 0.02) << i;
        EXPECT_NEAR(e.CircleResults[static_cast<size_t>(i)].Centre.Y, expected[i][1], 0.02) << i;
        EXPECT_NEAR(e.CircleResults[static_cast<size_t>(i)].Radius, 1.5, 0.02) << i;
    }
}

TEST(EllipseWindowTools, EllipseInRectangleAndAccumulated)
{
    QevImageBW8 picture;
    DrawShapes(picture, 220, 180, 255, 0, EllipseShape(110, 90, 60, 35, -50));
    TEngineRig rig(0.01, 40.0, 20.0);
    TMeasure& e = *rig.Engine;
    e.ToolKind = 6;
    rig.Load(picture, TPoint(20, 10), TPoint(200, 170));
    e.RunTool();
    ASSERT_EQ(e.EllipseResults.size(), 1u);
    const TImgEllipse& r = e.EllipseResults[0];
    const TImgPoint centre = rig.Machine(110, 90);
    EXPECT_NEAR(r.Centre.X, centre.X, 0.003);
    EXPECT_NEAR(r.Centre.Y, centre.Y, 0.003);
    EXPECT_NEAR(r.Centre.PixelX, 110, 0.3);
    // -50 degrees towards +v is +50 in the machine frame: outside the angle
    // range, so it comes back as -40 degrees with axis A the shorter one.
    EXPECT_NEAR(Degrees(r.Angle), -40.0, 0.5);
    EXPECT_NEAR(r.SemiAxisA, 0.35, 0.004);
    EXPECT_NEAR(r.SemiAxisB, 0.60, 0.004);
    EXPECT_NEAR(r.PixelSemiAxisB, 60.0, 0.4);

    // From here the same ellipse is measured in two stages: runs with CollectPoints set gather
    // edge points, and a run with it cleared fits them.
    e.AlternateVariant = true;
    e.CollectPoints = true;
    rig.Load(picture, TPoint(20, 10), TPoint(200, 170));
    e.RunTool();
    const size_t gathered = e.CollectedPoints.size();
    rig.Load(picture, TPoint(20, 10), TPoint(200, 170));
    e.RunTool();
    // Measuring the same window a second time must not add its points again, or that part of the
    // outline would weigh double in the fit.
    EXPECT_EQ(e.CollectedPoints.size(), gathered);
    e.CollectPoints = false;
    e.RunTool();
    // The fitting run uses up the gathered points, so the next collection starts empty.
    EXPECT_TRUE(e.CollectedPoints.empty());
    ASSERT_EQ(e.EllipseResults.size(), 1u);
    EXPECT_NEAR(e.EllipseResults[0].Centre.PixelX, 110, 0.6);
    EXPECT_NEAR(e.EllipseResults[0].SemiAxisB, 0.60, 0.01);
}

TEST(AutomaticTools, PointSearchBeepsOnlyWhenNotAccumulating)
{
    QevImageBW8 picture;
    DrawShapes(picture, 100, 80, 30, 200, [](double u, double) { return u >= 60.0; });
    TEngineRig rig;
    TMeasure& e = *rig.Engine;
    rig.Load(picture, TPoint(0, 0), TPoint(0, 0));
    // Two stale results are planted so that the failed search can be seen to clear them.
    e.PointResults.resize(2);
    e.DragPoint = TPoint(20, 40);  // uniform
    Tones();
    EXPECT_FALSE(e.AutoMeasurePoint());
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure});
    EXPECT_TRUE(e.PointResults.empty());
    // The accumulating search reports failure through its return value alone, without a tone, and
    // adds no point.
    EXPECT_FALSE(e.AutoMeasurePointEx());
    EXPECT_TRUE(Tones().empty());
    EXPECT_TRUE(e.AutoPoints.empty());

    e.DragPoint = TPoint(57, 40);  // the edge lies 3 pixels to the right
    EXPECT_TRUE(e.AutoMeasurePointEx());
    EXPECT_TRUE(Tones().empty());
    ASSERT_EQ(e.AutoPoints.size(), 1u);
    EXPECT_NEAR(e.AutoPoint.PixelX, 60.0, 0.6);
    // Any row would do for the second argument, because X depends on the column alone in the rig's
    // mapping.
    EXPECT_NEAR(e.AutoPoint.X, rig.Machine(e.AutoPoint.PixelX, 0).X, 1e-12);
    e.ToolKind = 19;
    e.RunTool();
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success});
    // Tool 19 confirms with a tone but leaves the gathered points as they were.
    EXPECT_EQ(e.AutoPoints.size(), 1u);
}

TEST(AutomaticTools, RefinementNextToTheImageEdgeStaysInside)
{
    // An edge in column 4 is outside the box of a point at x = 1 (columns
    // 0 to 2), one in column 2 is inside.
    for (int edge : {2, 4}) {
        QevImageBW8 picture;
        FillGrey(picture, 20, 20, [&](int x, int) { return x >= edge ? 220 : 20; });
        TEngineRig rig;
        rig.Load(picture, TPoint(0, 0), TPoint(0, 0));
        TImgPoint p(1.0, 10.0);
        const bool found = rig.Engine->RefineEdgePoint(p, 2);
        EXPECT_EQ(found, edge == 2) << edge;
        if (!found) {
            // A failed refinement must leave the caller's point unchanged, so the original
            // position can still be used.
            EXPECT_EQ(p.PixelX, 1.0);
        }
    }
}

// Sets the machine coordinates and leaves the pixel fields at their defaults, so fits checked with
// these points have to work from X and Y.
PointVector MachinePoints(const std::vector<std::pair<double, double>>& xy)
{
    PointVector points;
    for (const auto& [x, y] : xy) {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        points.push_back(p);
    }
    return points;
}

TEST(AutomaticTools, FitsOfTheAccumulatedPoints)
{
    TEngineRig rig;
    TMeasure& e = *rig.Engine;
    Tones();
    // Two points give no circle; the results stay.
    e.CircleResults.resize(1);
    e.AutoPoints = MachinePoints({{1.0, 0.0}, {0.0, 1.0}});
    EXPECT_FALSE(e.AutoMeasureCircle());
    EXPECT_EQ(e.CircleResults.size(), 1u);
    EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure});

    // An arc of radius 2 about (5, 7).
    std::vector<std::pair<double, double>> arc;
    // Nine points from 20 to 100 degrees, which is where the expected start of 20 and span of 80
    // come from.
    for (int i = 0; i <= 8; ++i) {
        const double a = (20.0 + 10.0 * i) * M_PI / 180.0;
        arc.push_back({5.0 + 2.0 * std::cos(a), 7.0 + 2.0 * std::sin(a)});
    }
    e.AutoPoints = MachinePoints(arc);
    e.PointResults.resize(3);
    e.ToolKind = 21;
    e.RunTool();
    // One planted circle was already in the list, so a size of one shows that the tool replaces
    // the list instead of adding to it.
    ASSERT_EQ(e.CircleResults.size(), 1u);
    EXPECT_NEAR(e.CircleResults[0].Radius, 2.0, 1e-9);
    // The arc tool runs on the points the circle tool has just used, so fitting must not consume
    // AutoPoints.
    e.ToolKind = 24;
    e.RunTool();
    ASSERT_EQ(e.ArcResults.size(), 1u);
    EXPECT_NEAR(e.ArcResults[0].Span, 80.0, 1e-3);
    EXPECT_NEAR(e.ArcResults[0].StartAngle, 20.0, 1e-3);
    EXPECT_TRUE(e.PointResults.empty());

    // Ellipse 3 x 1 about (10, -4), turned 10 degrees.
    std::vector<std::pair<double, double>> ellipse;
    for (int i = 0; i < 12; ++i) {
        // u and v are the ellipse's own axes, turned by 10 degrees and then moved to the centre.
        // For i = 0, u = 3 and v = 0 give the point (12.954, -3.479).
        const double t = i * 30.0 * M_PI / 180.0, c = std::cos(10.0 * M_PI / 180), s = std::sin(10.0 * M_PI / 180);
        const double u = 3.0 * std::cos(t), v = std::sin(t);
        ellipse.push_back({10.0 + u * c - v * s, -4.0 + u * s + v * c});
    }
    e.AutoPoints = MachinePoints(ellipse);
    e.ToolKind = 23;
    e.RunTool();
    ASSERT_EQ(e.EllipseResults.size(), 1u);
    EXPECT_NEAR(e.EllipseResults[0].SemiAxisA, 3.0, 1e-9);
    // The fit is available both in the result list and in AccumulatedEllipse.
    EXPECT_NEAR(e.AccumulatedEllipse.Centre.Y, -4.0, 1e-9);

    // Rectangle 4 x 2 from its five edge points.
    e.AutoPoints = MachinePoints({{1.0, 0.0}, {3.0, 0.0}, {4.0, 1.0}, {2.0, 2.0}, {0.0, 1.5}});
    // The first two points lie on the side y = 0, and the other three on x = 4, y = 2 and x = 0 in
    // turn.
    e.ToolKind = 22;
    e.RunTool();
    ASSERT_EQ(e.RectResults.size(), 1u);

    e.AutoPoints = MachinePoints({{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}});
    e.ToolKind = 20;
    e.RunTool();
    ASSERT_EQ(e.LineResults.size(), 1u);
    // The line result holds the three points while AutoPoints still has them too, so they are
    // copied, not moved.
    EXPECT_EQ(e.LineResults[0].Points.size(), 3u);
    EXPECT_EQ(e.AutoPoints.size(), 3u);
}

TEST(CollectedPointFits, FitAndEmptyWithoutTouchingResults)
{
    TEngineRig rig;
    TMeasure& e = *rig.Engine;
    const PointVector circle = MachinePoints({{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}});
    struct Case {
        const char* name;
        bool (TMeasure::*fit)();
    };
    // The fits differ only in the member called, so one loop checks the same contract for each: a
    // successful fit empties PointResults, and a second call on the empty list returns false.
    for (const Case c : {Case{"line", &TMeasure::FitLineToEdgePoints}, Case{"circle", &TMeasure::FitCircleToEdgePoints},
                         Case{"arc", &TMeasure::FitArcToEdgePoints}}) {
        // Refilled on each pass because the previous fit has emptied the list.
        e.PointResults = circle;
        EXPECT_TRUE((e.*c.fit)()) << c.name;
        EXPECT_TRUE(e.PointResults.empty()) << c.name;
        EXPECT_FALSE((e.*c.fit)()) << c.name;
    }
    // The radius still reads 1 after the arc case and the calls on an empty list, so a failed fit
    // does not wipe the last circle.
    EXPECT_NEAR(e.FittedCircle.Radius, 1.0, 1e-12);
    EXPECT_TRUE(e.CircleResults.empty());
    EXPECT_TRUE(e.LineResults.empty());
    EXPECT_TRUE(e.ArcResults.empty());
}

TEST(ToolDispatch, KindsWithoutAToolDoNothing)
{
    QevImageBW8 picture;
    DrawShapes(picture, 100, 100, 0, 255, Disc(50, 50, 30));
    for (int kind : {0, 4, 12, 18, 25, 31, 40}) {
        TEngineRig rig;
        // The seed lies in the middle of the disc, so a tool that did run would have a shape to
        // work on.
        rig.LoadSeed(picture, TPoint(50, 50));
        rig.Engine->ToolKind = static_cast<int8_t>(kind);
        Tones();
        rig.Engine->RunTool();
        // The grey frame is not binarised.
        int changed = 0;
        // Counts the pixels in which the work image differs from the picture. Zero means that the
        // run changed nothing, not even by thresholding the frame.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                changed += *rig.Engine->WorkImage.PixelAddress(x, y) != *picture.PixelAddress(x, y);
        EXPECT_EQ(changed, 0) << kind;
        EXPECT_TRUE(Tones().empty()) << kind;
    }
}

}  // namespace
