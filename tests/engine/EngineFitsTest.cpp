// The engine's line, circle, arc and rectangle fits and its angle helpers,
// on machine (and pixel) points given directly.
#include "EngineTones.h"

#include "geometry/MachineImgPoint.h"
#include "imaging/Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The point at machine (x, y).
constexpr auto& Machine = MachineImgPoint;

// Pairs become points in the order given, and that order matters: the line fit without pixels, the
// arc fit and the rectangle read a meaning from which point comes first.
PointVector MachinePoints(std::initializer_list<std::pair<double, double>> xy)
{
    PointVector points;
    for (auto [x, y] : xy) points.push_back(Machine(x, y));
    return points;
}

// Points on a circle in machine coordinates, from angle `from` in `count`
// equal steps of `step` degrees (counter-clockwise, Y up).
PointVector OnCircle(double cx, double cy, double r, double from, double step, int count)
{
    // The last point lies at from + step * (count - 1). Seven points at 15 degree steps from 0
    // therefore end at 90 degrees, and eight at 45 degree steps go round once without repeating
    // the first point.
    PointVector points;
    for (int i = 0; i < count; ++i) {
        const double a = (from + step * i) * M_PI / 180.0;
        points.push_back(Machine(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return points;
}

// Fixture that gives each test its own engine, calibration and empty tone record. The engine only
// holds the address of the calibration, so calibrate is declared before engine: members are
// destroyed in reverse order, and the engine goes first.
class EngineFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 0.01 mm per pixel, machine Y upwards.
        double* a = calibrate.CoeffLinear.Data;
        // With these coefficients pixel (1500, 2000) is machine (15, -20), and both origins
        // coincide. Expected pixel values in the tests are therefore the machine value times 100,
        // with the sign of Y turned.
        a[0] = 0.01;
        a[1] = 0.0;
        a[2] = 0.0;
        a[3] = 0.0;
        a[4] = -0.01;
        a[5] = 0.0;
        engine->Calibrate = &calibrate;
        // Comes last, so that a test reads only the tones of its own calls.
        ClearRecordedBeeps();
    }
    TCalibrate calibrate;
    std::unique_ptr<TMeasure> engine = std::make_unique<TMeasure>();
};

}  // namespace

// The last case is a least-squares line worked by hand. The means are (10, 1) and the slope is 30
// / 200 = 0.15, so Y runs from -0.5 at X = 0 to 2.5 at X = 20. The vertical distances 0.5, 1 and
// 0.5 divided by sqrt(1 + 0.15 * 0.15) give the perpendicular ones, 0.4945, 0.9889 and 0.4945,
// with mean 0.6593. The case at X = 5 has no spread in X at all, so its line can only be found by
// fitting X against Y.
TEST_F(EngineFitTest, LineFitsFollowTheCoordinateThatSpreadsMore)
{
    const struct {
        PointVector points;
        double sx, sy, ex, ey, mean, max, min;
    } cases[] = {
        {MachinePoints({{0, 0}, {10, 0}, {20, 0}}), 0, 0, 20, 0, 0, 0, 0},
        {MachinePoints({{5, 0}, {5, 10}}), 5, 0, 5, 10, 0, 0, 0},
        {MachinePoints({{0, 0}, {1, 1}}), 0, 0, 1, 1, 0, 0, 0},
        {MachinePoints({{0, 0}, {10, 0}, {20, 3}}), 0, -0.5, 20, 2.5, 0.6593, 0.9889, 0.4945},
    };
    for (const auto& c : cases) {
        TImgLine line;
        ASSERT_TRUE(engine->FitLine(c.points, line, 10.0));
        EXPECT_NEAR(line.Start.X, c.sx, 1e-9);
        EXPECT_NEAR(line.Start.Y, c.sy, 1e-9);
        EXPECT_NEAR(line.End.X, c.ex, 1e-9);
        EXPECT_NEAR(line.End.Y, c.ey, 1e-9);
        // The expected deviations are written to four decimals, hence the wider tolerance than for
        // the end points.
        EXPECT_NEAR(line.MeanDeviation, c.mean, 5e-5);
        EXPECT_NEAR(line.MaxDeviation, c.max, 5e-5);
        EXPECT_NEAR(line.MinDeviation, c.min, 5e-5);
        // End points in pixels through the calibration; no length.
        EXPECT_NEAR(line.End.PixelX, c.ex / 0.01, 1e-6);
        EXPECT_NEAR(line.End.PixelY, -c.ey / 0.01, 1e-6);
        EXPECT_EQ(line.Length, 0.0);
        // Reading the tones also empties the record, so each pass of the loop sees exactly the one
        // tone of its own fit.
        EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success});
    }
}

TEST_F(EngineFitTest, LineFitWithoutPixelsStartsAtTheEndNearerTheFirstPoint)
{
    const PointVector points = MachinePoints({{20, 0}, {10, 0}, {0, 0}});
    TImgLine line;
    line.Start.PixelX = 77.0;
    ASSERT_TRUE(engine->FitLineNoPixels(points, line, 10.0));
    EXPECT_EQ(line.Start.X, 20.0);
    EXPECT_EQ(line.End.X, 0.0);
    EXPECT_EQ(line.End.PixelX, 77.0);  // the swapped points, pixels untouched
    TImgLine withPixels;
    ASSERT_TRUE(engine->FitLine(points, withPixels, 10.0));
    // The same points give the opposite direction here: this fit starts at the smaller X, although
    // the list begins at X = 20.
    EXPECT_EQ(withPixels.Start.X, 0.0);
    EXPECT_EQ(Tones(), (std::vector<TBeepRecord>{Success, Success}));
}

TEST_F(EngineFitTest, LineFitFailsOnOnePointAndOnPointsAtOnePlace)
{
    // Neither coordinate spreads in these lists, so no direction can be derived. The pair at the
    // origin adds the case where every coordinate sum is exactly zero.
    for (const PointVector& points : {MachinePoints({{3, 4}}), MachinePoints({{3, 4}, {3, 4}, {3, 4}}),
                                      MachinePoints({{0, 0}, {0, 0}})}) {
        TImgLine line;
        // Marker values: a failed fit must leave the caller's line as it was, both its points and
        // its statistics.
        line.Start.X = 1.5;
        line.MeanDeviation = 2.5;
        EXPECT_FALSE(engine->FitLine(points, line, 10.0));
        EXPECT_FALSE(engine->FitLineNoPixels(points, line, 10.0));
        EXPECT_EQ(line.Start.X, 1.5);
        EXPECT_EQ(line.MeanDeviation, 2.5);
        EXPECT_EQ(Tones(), (std::vector<TBeepRecord>{Failure, Failure}));
    }
}

TEST_F(EngineFitTest, EveryCircleFitPassesThroughThreePoints)
{
    // The three points lie 5 to the right of, above and to the left of (10, 20), so exactly one
    // circle passes through them and every fit must agree on it.
    const PointVector points = MachinePoints({{15, 20}, {10, 25}, {5, 20}});
    PointVector pixels;
    // Y is scaled without turning its sign, so the pixel circle lies at machine Y = -20 instead of
    // 20.
    for (const TImgPoint& p : points) pixels.emplace_back(p.X * 100, p.Y * 100);
    const struct {
        const char* fit;
        std::function<bool(TImgCircle&)> run;
        double cx, cy, r;
    } fits[] = {
        {"plain", [&](TImgCircle& c) { return engine->FitCircle(points, c, 10.0); }, 10, 20, 5},
        {"arc", [&](TImgCircle& c) { return engine->FitArcCircle(points, c, 10.0); }, 10, 20, 5},
        {"filtered", [&](TImgCircle& c) { return engine->FitCircleFiltered(points, c, 10.0, true); }, 10, 20, 5},
        {"two pass, checked", [&](TImgCircle& c) { return engine->FitCircleFiltered(points, c, 10.0, false); },
         10, 20, 5},
        {"machine checked", [&](TImgCircle& c) { return engine->FitCircleMachineChecked(points, c, 10.0); }, 10, 20,
         5},
        // Pixel fits: (1500, 2000), ... pixels are (15, -20), ... mm.
        {"pixel plain", [&](TImgCircle& c) { return engine->FitCirclePixelPlain(pixels, c); }, 10, -20, 5},
        {"pixel two pass", [&](TImgCircle& c) { return engine->FitCircleTwoPassPixels(pixels, c, 10.0); }, 0, 0, 5},
    };
    for (const auto& f : fits) {
        TImgCircle circle;
        ASSERT_TRUE(f.run(circle)) << f.fit;
        EXPECT_NEAR(circle.Radius, f.r, 1e-6) << f.fit;
        EXPECT_NEAR(circle.Diameter, 2 * f.r, 1e-6) << f.fit;
        // An expected centre of (0, 0) means that the centre is not compared; the pixel two-pass
        // entry uses this and is checked by its radius only.
        if (f.cx != 0 || f.cy != 0) {
            EXPECT_NEAR(circle.Centre.X, f.cx, 1e-6) << f.fit;
            EXPECT_NEAR(circle.Centre.Y, f.cy, 1e-6) << f.fit;
        }
        EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success}) << f.fit;
    }
}

TEST_F(EngineFitTest, PlainCircleFitLeavesPixelValuesAndWritesStatistics)
{
    PointVector points = OnCircle(100, 50, 20, 0, 45, 8);
    // The point at 135 degrees moves towards the centre, to a distance of about 19.65. Being off
    // by less than one unit, it counts as 0 in the rejection and still takes part in the fit.
    points[3].X += 0.5;  // a point 0.5 out, kept by the whole-number rule
    TImgCircle circle;
    // Neither marker can be a result of this fit: a radius is not negative, and the centre near X
    // = 100 would be near pixel 10000.
    circle.PixelRadius = -1.0;
    circle.Centre.PixelX = -2.0;
    ASSERT_TRUE(engine->FitCircle(points, circle, 10.0));
    EXPECT_EQ(circle.PixelRadius, -1.0);
    EXPECT_EQ(circle.Centre.PixelX, -2.0);
    EXPECT_NEAR(circle.Area, 3.1415926535 * circle.Radius * circle.Radius, 1e-9);
    // With one point displaced the circle runs between the points, so the largest and smallest
    // distances must enclose the radius.
    EXPECT_GT(circle.MaxDistance, circle.Radius);
    EXPECT_LT(circle.MinDistance, circle.Radius);
    EXPECT_GT(circle.Deviation, 0.0);
    EXPECT_LT(circle.Deviation, 0.2);
}

TEST_F(EngineFitTest, TwoPassDropsPointsTenUnitsOffAndFitsTheRest)
{
    PointVector points = OnCircle(0, 0, 50, 0, 10, 36);
    points[9] = Machine(0, 65);   // 15 off the circle: dropped
    points[27] = Machine(0, -59.5);  // 9.5 off: counts as 9 and stays
    TImgCircle circle;
    ASSERT_TRUE(engine->FitCircle(points, circle, 10.0));
    EXPECT_GT(circle.Radius, 50.05);  // pulled out by the point that stayed
    // The statistics of the plain fit cover every input point.
    EXPECT_NEAR(circle.MaxDistance, 65 - circle.Centre.Y, 1e-9);

    // Puts the point at 270 degrees back on the circle. Once the point at (0, 65) is dropped, the
    // other 35 are exact, so the result must be exact too.
    points[27] = OnCircle(0, 0, 50, 270, 0, 1)[0];
    ASSERT_TRUE(engine->FitCircle(points, circle, 10.0));
    EXPECT_NEAR(circle.Radius, 50.0, 1e-9);
    EXPECT_NEAR(circle.Centre.X, 0.0, 1e-9);
    EXPECT_NEAR(circle.Centre.Y, 0.0, 1e-9);
}

TEST_F(EngineFitTest, ToolFitRejectsRelativeToTheRadiusPlainFitInWholeUnits)
{
    // A point 15 units off a circle of radius 20: ten units or more for the
    // plain fit, but well within eleven radii for the circle tools' fit.
    PointVector points = OnCircle(0, 0, 20, 0, 10, 36);
    // Replaces (20, 0). The plain fit drops this point and recovers radius 20 from the other 35;
    // the tool fit keeps it, and its radius grows.
    points[0] = Machine(35, 0);
    TImgCircle plain;
    ASSERT_TRUE(engine->FitCircle(points, plain, 10.0));
    EXPECT_NEAR(plain.Radius, 20.0, 1e-9);
    TImgCircle tool;
    ASSERT_TRUE(engine->FitCircleFiltered(points, tool, 10.0, true));
    EXPECT_GT(tool.Radius, 20.1);
    // The points are symmetric about the X axis, so the centre has Y = 0 and the farthest distance
    // is a difference in X.
    EXPECT_NEAR(tool.MaxDistance, 35.0 - tool.Centre.X, 1e-9);
    // The tool fit also gives the pixel radius and centre.
    EXPECT_NEAR(tool.PixelRadius, tool.Radius * 100, 1e-6);
    EXPECT_NEAR(tool.Centre.PixelX, tool.Centre.X * 100, 1e-6);
    EXPECT_NEAR(tool.Area, 3.1415926535 * tool.Radius * tool.Radius, 1e-9);
}

TEST_F(EngineFitTest, CircleFitsFailWithTheirTone)
{
    const PointVector three = MachinePoints({{15, 20}, {10, 25}, {5, 20}});
    const PointVector same = MachinePoints({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    const PointVector two = MachinePoints({{1, 1}, {2, 2}});
    // A flat arc of radius 20000000: too large.
    const PointVector huge = MachinePoints({{-1000, 99.975}, {0, 100}, {1000, 99.975}});
    // The square's corners lie 28.28 from (20, 20), but the fifth point lies 39 from it. That is
    // far beyond the tolerance of 2, so the result depends on whether the spread is tested before
    // points are rejected.
    const PointVector spread = MachinePoints({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {20, 59}});
    const struct {
        const char* what;
        std::function<bool(TImgCircle&)> run;
    } cases[] = {
        {"two points", [&](TImgCircle& c) { return engine->FitCircle(two, c, 10.0); }},
        {"one place", [&](TImgCircle& c) { return engine->FitCircle(same, c, 10.0); }},
        {"one place, checked", [&](TImgCircle& c) { return engine->FitCircleMachineChecked(same, c, 10.0); }},
        {"one place, pixels", [&](TImgCircle& c) { return engine->FitCirclePixelPlain(same, c); }},
        {"huge radius", [&](TImgCircle& c) { return engine->FitCircle(huge, c, 10.0); }},
        {"tolerance 0", [&](TImgCircle& c) { return engine->FitCircle(three, c, 0.0); }},
        {"tolerance 0, pixels", [&](TImgCircle& c) { return engine->FitCircleTwoPassPixels(three, c, 0.0); }},
        {"spread, checked", [&](TImgCircle& c) { return engine->FitCircleMachineChecked(three, c, 0.0); }},
        {"spread before rejection", [&](TImgCircle& c) { return engine->FitCircleFiltered(spread, c, 2.0, false); }},
    };
    for (const auto& c : cases) {
        TImgCircle circle;
        EXPECT_FALSE(c.run(circle)) << c.what;
        // One tone for each failure, whichever stage of the fit gives up.
        EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure}) << c.what;
    }
    // Without the spread test the same points give a circle.
    TImgCircle circle;
    EXPECT_TRUE(engine->FitCircleFiltered(spread, circle, 2.0, true));
    // The radius is written before it is judged too large.
    EXPECT_FALSE(engine->FitCircleMachineChecked(huge, circle, 10.0));
    // The circle may hold values after a failure, so only the return value tells whether they
    // count. The tolerance is wide because the radius comes from a rise of just 0.025, which
    // magnifies rounding.
    EXPECT_NEAR(circle.Radius, 2e7, 1e3);
}

TEST_F(EngineFitTest, ArcFitRunsCounterClockwiseFromFirstToLastPoint)
{
    const PointVector points = OnCircle(10, 10, 5, 0, 15, 7);  // 0 to 90 degrees
    TImgCircle circle;
    ASSERT_TRUE(engine->FitArcCircle(points, circle, 10.0));
    // The arc is kept in the engine, not in the caller's circle, and the next arc fit overwrites
    // it. Read or copy it before fitting again.
    const TImgArc& arc = engine->AutoArc;
    EXPECT_NEAR(arc.Radius, 5.0, 1e-9);
    EXPECT_NEAR(arc.StartAngle, 0.0, 1e-4);
    EXPECT_NEAR(arc.EndAngle, 90.0, 1e-4);
    EXPECT_NEAR(arc.Span, 90.0, 1e-4);
    EXPECT_NEAR(arc.ArcLength, 90.0 * 5.0 * 3.1415926 / 180.0, 1e-6);
    EXPECT_NEAR(arc.Point1.X, 15.0, 1e-9);
    EXPECT_NEAR(arc.Point2.Y, 15.0, 1e-9);
    // Point3 is the second input point, at 15 degrees.
    EXPECT_NEAR(arc.Point3.X, 10 + 5 * std::cos(M_PI / 12), 1e-9);
    // The arc fit gives the centre in pixels as well.
    EXPECT_NEAR(arc.Centre.PixelX, 1000.0, 1e-6);
    EXPECT_NEAR(circle.Centre.PixelY, -1000.0, 1e-6);

    // Listed clockwise: the ends swap, Point1 is the last input point's.
    const PointVector clockwise(points.rbegin(), points.rend());
    ASSERT_TRUE(engine->FitArcCircle(clockwise, circle, 10.0));
    EXPECT_NEAR(engine->AutoArc.Point1.X, 15.0, 1e-9);
    EXPECT_NEAR(engine->AutoArc.Span, 90.0, 1e-4);
}

TEST_F(EngineFitTest, ArcWhoseEndsProjectOntoOnePointSpansAFullTurn)
{
    // The points run from 30 to 345 degrees; repeating the first one closes the turn. Start and
    // end angle are then equal, which has to be read as 360 degrees and not as 0.
    PointVector points = OnCircle(0, 0, 3, 30, 45, 8);
    points.push_back(points.front());
    TImgCircle circle;
    ASSERT_TRUE(engine->FitArcCircle(points, circle, 10.0));
    EXPECT_NEAR(engine->AutoArc.Span, 360.0, 1e-6);
}

TEST_F(EngineFitTest, DirectionAngleOnTheAxesAndOffThem)
{
    // Angles run counter-clockwise from +X through a full turn. Below the X axis the value is the
    // full turn less the arc cosine: for (1, -1), 6.2831854 - 0.7853982 = 5.4977872. The axis
    // values are built on pi rounded to 3.1415927, so the comparison allows 1e-7.
    const struct {
        double dx, dy, angle;
    } cases[] = {
        {1, 0, 0.0}, {0, 1, 1.57079635}, {-1, 0, 3.1415927}, {0, -1, 4.71238905}, {1, -1, 5.4977872},
        {1, 1, std::acos(1 / std::sqrt(2.0))},
    };
    for (const auto& c : cases) EXPECT_NEAR(engine->DirectionAngle(c.dx, c.dy), c.angle, 1e-7) << c.dx << ", " << c.dy;
    // Exact equality holds because the result on an axis is this constant; M_PI / 2 would differ
    // in the eighth decimal.
    EXPECT_EQ(engine->DirectionAngle(0, 1), 3.1415927 / 2);
    // A zero direction has no angle. NaN compares unequal even to itself, so callers have to test
    // for it with isnan.
    EXPECT_TRUE(std::isnan(engine->DirectionAngle(0, 0)));
}

TEST_F(EngineFitTest, ClockwiseTestAndProjectionOntoACircle)
{
    EXPECT_TRUE(engine->IsClockwise(0, 1, 1, 0));
    EXPECT_FALSE(engine->IsClockwise(1, 0, 0, 1));
    // Parallel directions have no turning sense and count as not clockwise.
    EXPECT_FALSE(engine->IsClockwise(1, 1, 2, 2));
    TImgPoint p = Machine(13, 14);
    p.PixelX = 5;
    // The offset (3, 4) has length 5 and is stretched to 10, giving (6, 8) from the centre. Pixel
    // values are not carried over from the input point.
    const TImgPoint q = engine->ProjectOntoCircle(Machine(10, 10), p, 10);
    EXPECT_NEAR(q.X, 16.0, 1e-12);
    EXPECT_NEAR(q.Y, 18.0, 1e-12);
    EXPECT_EQ(q.PixelX, 0.0);
    // A point at the centre is taken along +X.
    const TImgPoint c = engine->ProjectOntoCircle(Machine(10, 10), Machine(10, 10), 2);
    EXPECT_EQ(c.X, 12.0);
    EXPECT_EQ(c.Y, 10.0);
}

TEST_F(EngineFitTest, RectangleFromFiveEdgePoints)
{
    // A rectangle with corners A, B, C, D, turned by 30 degrees: P0 and P1
    // on AD, P2 on AB, P3 on BC, P4 on CD.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    // Takes a position along the rectangle's sides to machine coordinates: a turn by 30 degrees,
    // then a shift by (5, 3). For example, at(0, 2) is (4, 4.732).
    auto at = [&](double u, double v) { return Machine(5 + u * c - v * s, 3 + u * s + v * c); };
    const PointVector turned{at(0, 2), at(0, 7), at(6, 0), at(20, 4), at(11, 10)};
    // Axis-parallel: the first side vertical at X = 10, and horizontal at Y = 4.
    const PointVector upright = MachinePoints({{10, 7}, {10, 12}, {20, 5}, {30, 9}, {15, 15}});
    const PointVector level = MachinePoints({{12, 4}, {18, 4}, {30, 6}, {20, 9}, {10, 8}});
    // Sides through the machine origin: vertical and slanted.
    const PointVector throughOrigin = MachinePoints({{0, 3}, {0, 8}, {4, 1}, {6, 5}, {2, 10}});
    auto at45 = [&](double u, double v) { return Machine((u - v) / std::sqrt(2.0), (u + v) / std::sqrt(2.0)); };
    const PointVector slantedThroughOrigin{at45(1, 0), at45(3, 0), at45(6, 1), at45(3, 4), at45(0, 2)};
    // The order of corners and sizes is part of the result. Corners come as A, B, C, D; Height is
    // the length of AB, across the first side, and Width that of AD, along it. In the level case A
    // (30, 4) and B (30, 9) give Height 5, while D (10, 4) gives Width 20.
    const struct {
        const char* what;
        const PointVector& points;
        TImgPoint corners[4];
        double height, width;
    } cases[] = {
        {"turned", turned, {at(0, 0), at(20, 0), at(20, 10), at(0, 10)}, 20, 10},
        {"upright", upright, {Machine(10, 5), Machine(30, 5), Machine(30, 15), Machine(10, 15)}, 20, 10},
        {"level", level, {Machine(30, 4), Machine(30, 9), Machine(10, 9), Machine(10, 4)}, 5, 20},
        {"vertical through origin", throughOrigin, {Machine(0, 1), Machine(6, 1), Machine(6, 10), Machine(0, 10)},
         6, 9},
        {"slanted through origin", slantedThroughOrigin,
         {at45(6, 0), at45(6, 4), at45(0, 4), at45(0, 0)}, 4, 6},
    };
    for (const auto& k : cases) {
        TImgRect rect;
        ASSERT_TRUE(engine->RectangleFromPoints(k.points, rect)) << k.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(rect.Corners[static_cast<size_t>(i)].X, k.corners[i].X, 1e-9) << k.what << " corner " << i;
            EXPECT_NEAR(rect.Corners[static_cast<size_t>(i)].Y, k.corners[i].Y, 1e-9) << k.what << " corner " << i;
        }
        EXPECT_NEAR(rect.Height, k.height, 1e-9) << k.what;
        EXPECT_NEAR(rect.Width, k.width, 1e-9) << k.what;
        EXPECT_EQ(rect.FitPoints[4].X, k.points[4].X);
    }
    TImgRect rect;
    EXPECT_FALSE(engine->RectangleFromPoints(MachinePoints({{1, 2}, {3, 4}, {5, 6}, {7, 8}}), rect));
    // P0 and P1 coincide, so the first side has no direction and the other sides cannot be set
    // square to it.
    EXPECT_FALSE(engine->RectangleFromPoints(MachinePoints({{1, 2}, {1, 2}, {5, 6}, {7, 8}, {9, 9}}), rect));
    // Unlike the line and circle fits, the rectangle gives no tone, neither for the successes
    // above nor for the two failures.
    EXPECT_TRUE(Tones().empty());
}
