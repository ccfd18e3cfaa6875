// The engine's ellipse fit on exact and noisy points, near the machine
// origin and far from it, and the translation of the engine's circle and
// ellipse fits with the calibration's offset.
#include "EngineRig.h"
#include "EngineTones.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TTrueEllipse {
    double Cx, Cy, A, B, Degrees;
};

// Points of the ellipse in machine coordinates (pixel values 0).
PointVector OnEllipse(const TTrueEllipse& t, int count, double fromDeg = 0.0, double spanDeg = 360.0)
{
    PointVector points;
    const double c = std::cos(t.Degrees * M_PI / 180.0), s = std::sin(t.Degrees * M_PI / 180.0);
    for (int i = 0; i < count; ++i) {
        const double p = (fromDeg + spanDeg * i / count) * M_PI / 180.0 + 0.1;
        const double u = t.A * std::cos(p), v = t.B * std::sin(p);
        TImgPoint q;
        q.X = t.Cx + u * c - v * s;
        q.Y = t.Cy + u * s + v * c;
        points.push_back(q);
    }
    return points;
}

// The angle as the fit reports it: within (-45, 45) degrees, the axes
// swapped when the true angle had to be turned by 90 degrees.
void ExpectEllipse(const TImgEllipse& e, const TTrueEllipse& t, double tolerance, const char* name)
{
    double deg = std::fmod(t.Degrees, 180.0);
    double a = t.A, b = t.B;
    if (deg > 90.0) deg -= 180.0;
    if (deg < -90.0) deg += 180.0;
    if (deg > 45.0) deg -= 90.0, std::swap(a, b);
    if (deg < -45.0) deg += 90.0, std::swap(a, b);
    EXPECT_NEAR(e.Centre.X, t.Cx, tolerance) << name;
    EXPECT_NEAR(e.Centre.Y, t.Cy, tolerance) << name;
    EXPECT_NEAR(e.SemiAxisA, a, tolerance) << name;
    EXPECT_NEAR(e.SemiAxisB, b, tolerance) << name;
    EXPECT_NEAR(e.Angle * 180.0 / M_PI, deg, 1e-6) << name;
    EXPECT_GT(e.Angle, -M_PI / 4) << name;
    EXPECT_LT(e.Angle, M_PI / 4) << name;
    EXPECT_NEAR(e.FocalDistance, std::sqrt(std::fabs(a * a - b * b)), tolerance) << name;
    EXPECT_NEAR(e.Area, 3.1415926535 * a * b, tolerance) << name;
    // Axis A's ends lie along the angle.
    const double dx = e.AxisPoints[0].X - e.Centre.X, dy = e.AxisPoints[0].Y - e.Centre.Y;
    EXPECT_NEAR(std::hypot(dx, dy), a, tolerance) << name;
    EXPECT_NEAR(std::atan2(dy, dx), e.Angle, 1e-6) << name;
}

TEST(EngineEllipseFit, ExactPointsGiveTheirEllipseWhereverItLies)
{
    const struct {
        const char* name;
        TTrueEllipse t;
        int count;
    } cases[] = {
        {"five points", {1.0, 2.0, 3.0, 1.5, 10.0}, 5},
        {"test part's ellipse", {128.0, 111.0, 2.0, 1.2, 30.0}, 100},
        {"far out", {280.0, 190.0, 2.0, 1.2, 30.0}, 100},
        {"small and far out", {150.0, 80.0, 0.5, 0.3, 30.0}, 100},
        {"turned by 45 degrees", {3.0, 4.0, 2.0, 1.0, 45.0 - 1e-9}, 50},
        {"turned by more than 45", {-20.0, 5.0, 2.0, 0.8, 70.0}, 50},
        {"turned back by more than 45", {60.0, -30.0, 1.0, 0.4, -60.0}, 50},
    };
    for (const auto& c : cases) {
        TEngineRig rig;
        PointVector points = OnEllipse(c.t, c.count);
        TImgEllipse e;
        Tones();
        ASSERT_TRUE(rig.Engine->FitEllipseMachine(points, e)) << c.name;
        EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Success}) << c.name;
        ExpectEllipse(e, c.t, 1e-7, c.name);
        EXPECT_NEAR(e.PixelSemiAxisA, e.SemiAxisA / 0.01, 1e-5) << c.name;
    }
}

TEST(EngineEllipseFit, FailuresBeepOnce)
{
    TEngineRig rig;
    TImgEllipse e;
    PointVector four = OnEllipse({1.0, 2.0, 3.0, 1.5, 10.0}, 4);
    // A hyperbola x^2 - y^2 = 1.
    PointVector hyperbola;
    for (double t : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5})
        for (double side : {-1.0, 1.0}) {
            TImgPoint p;
            p.X = side * std::cosh(t);
            p.Y = std::sinh(t);
            hyperbola.push_back(p);
        }
    PointVector line;
    for (int i = 0; i < 10; ++i) {
        TImgPoint p;
        p.X = 100.0 + i;
        p.Y = 50.0 + 2.0 * i;
        line.push_back(p);
    }
    for (PointVector* points : {&four, &hyperbola, &line}) {
        Tones();
        EXPECT_FALSE(rig.Engine->FitEllipseMachine(*points, e));
        EXPECT_EQ(Tones(), std::vector<TBeepRecord>{Failure});
    }
    PointVector none;
    EXPECT_FALSE(rig.Engine->FitEllipseMachine(none, e));
}

TEST(EngineEllipseFit, ACircleGoesThroughTheCircleFit)
{
    for (const double cx : {0.3, 280.0}) {
        TEngineRig rig;
        PointVector points = OnEllipse({cx, 190.0, 0.7, 0.7, 0.0}, 40);
        TImgEllipse e;
        Tones();
        ASSERT_TRUE(rig.Engine->FitEllipseMachine(points, e)) << cx;
        // The circle fit's tone, then the ellipse fit's.
        EXPECT_EQ(Tones(), (std::vector<TBeepRecord>{Success, Success}));
        EXPECT_EQ(e.Angle, 0.0);
        EXPECT_NEAR(e.SemiAxisA, 0.7, 1e-9);
        EXPECT_EQ(e.SemiAxisA, e.SemiAxisB);
        EXPECT_EQ(e.FocalDistance, 0.0);
        EXPECT_NEAR(e.AxisPoints[0].X, cx + 0.7, 1e-9);
        EXPECT_NEAR(e.AxisPoints[1].X, cx - 0.7, 1e-9);
        EXPECT_NEAR(e.AxisPoints[2].Y, 190.7, 1e-9);
        EXPECT_NEAR(e.AxisPoints[3].Y, 189.3, 1e-9);
        EXPECT_NEAR(rig.Engine->MeasuredCircle.Radius, 0.7, 1e-9);
    }
}

TEST(EngineEllipseFit, ThePixelEntryLeavesMachineCoordinatesInTheList)
{
    TEngineRig rig(0.01, 120.0, 110.0);
    PointVector points;
    for (int i = 0; i < 30; ++i) {
        const double t = i * 12.0 * M_PI / 180.0;
        points.emplace_back(300.0 + 90.0 * std::cos(t), 200.0 + 40.0 * std::sin(t));
    }
    TImgEllipse e;
    ASSERT_TRUE(rig.Engine->FitEllipsePixels(points, e));
    EXPECT_NEAR(points[0].X, 123.9, 1e-9);
    EXPECT_NEAR(points[0].Y, 108.0, 1e-9);
    EXPECT_NEAR(e.Centre.PixelX, 300.0, 1e-6);
    EXPECT_NEAR(e.Centre.PixelY, 200.0, 1e-6);
    EXPECT_NEAR(e.AxisPoints[0].PixelX, 390.0, 1e-6);
    EXPECT_NEAR(e.PixelSemiAxisA, 90.0, 1e-6);
}

// The four circle fits on a 60 degree arc of radius 0.1 mm whose points
// lie alternately 0.5 um outside and inside, and on its exact points, near the test part and far out.
TEST(EngineCircleCore, ShortArcsFarFromTheOriginKeepTheirRadius)
{
    double noisyRadius[4] = {0.0, 0.0, 0.0, 0.0};
    for (const auto& [cx, cy] : {std::pair{150.0, 80.0}, std::pair{280.0, 190.0}}) {
        for (const double noise : {0.0, 0.0005}) {
            TEngineRig rig(0.001, cx - 0.3, cy + 0.2);
            PointVector points;
            for (int i = 0; i < 100; ++i) {
                const double a = (10.0 + 0.6 * i) * M_PI / 180.0;
                const double r = 0.1 + (i % 2 == 0 ? noise : -noise);
                TImgPoint p;
                p.X = cx + r * std::cos(a);
                p.Y = cy + r * std::sin(a);
                rig.Calibrate.MachineToImage(p);
                points.push_back(p);
            }
            // The algebraic circle of these noisy points lies 1.4 um inside
            // the true one wherever it is placed (its own short-arc bias).
            const double tolerance = noise == 0.0 ? 1e-9 : 0.0015;
            TMeasure& e = *rig.Engine;
            TImgCircle c[4];
            ASSERT_TRUE(e.FitCirclePixelPlain(points, c[0]));
            ASSERT_TRUE(e.FitCircleMachineChecked(points, c[1], 10.0));
            ASSERT_TRUE(e.FitCircleFiltered(points, c[2], 10.0, true));
            ASSERT_TRUE(e.FitCircle(points, c[3], 10.0, true));
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(c[k].Radius, 0.1, tolerance) << cx << " fit " << k;
                // The same circle at both places.
                if (noise > 0.0 && noisyRadius[k] == 0.0) noisyRadius[k] = c[k].Radius;
                if (noise > 0.0) {
                    EXPECT_NEAR(c[k].Radius, noisyRadius[k], 1e-9) << cx << " fit " << k;
                }
                if (noise == 0.0) {
                    EXPECT_NEAR(c[k].Centre.X, cx, 1e-9) << cx << " fit " << k;
                    EXPECT_NEAR(c[k].Centre.Y, cy, 1e-9) << cx << " fit " << k;
                }
            }
        }
    }
}

}  // namespace
