// The measuring tools and their shared circle fit on the same frame with the
// calibration's offset moved far out on the stage, where the simulated test
// part lies: every result position moves by exactly that offset and no
// radius, length or angle changes.
#include "ToolScene.h"

#include "imaging/MLCircleMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointMeasure.h"

#include <memory>
#include <string>

using namespace tooltest;

namespace {

constexpr double ShiftX = 150.0;
constexpr double ShiftY = 80.0;
constexpr double Tolerance = 1e-6;

struct TOutcome {
    bool Ok = false;
    std::vector<std::pair<std::string, TImgPoint>> Positions;  // machine X, Y
    std::vector<std::pair<std::string, double>> Sizes;
};

class ToolTranslation : public ToolScene {
protected:
    // Runs the measurement once with the scene's calibration and once with
    // its offset moved by (ShiftX, ShiftY), and compares.
    // The outcome of the first run.
    TOutcome ExpectTranslated(const std::function<TOutcome()>& measure, const char* name)
    {
        const TOutcome near = measure();
        Calib.CoeffLinear.Data[2] += ShiftX;
        Calib.CoeffLinear.Data[5] += ShiftY;
        const TOutcome far = measure();
        Calib.CoeffLinear.Data[2] -= ShiftX;
        Calib.CoeffLinear.Data[5] -= ShiftY;
        EXPECT_TRUE(near.Ok) << name;
        EXPECT_TRUE(far.Ok) << name;
        if (!near.Ok || !far.Ok || near.Positions.size() != far.Positions.size()) return near;
        for (size_t i = 0; i < near.Positions.size(); ++i) {
            const auto& [what, p] = near.Positions[i];
            EXPECT_NEAR(far.Positions[i].second.X - p.X, ShiftX, Tolerance) << name << " " << what;
            EXPECT_NEAR(far.Positions[i].second.Y - p.Y, ShiftY, Tolerance) << name << " " << what;
        }
        for (size_t i = 0; i < near.Sizes.size(); ++i)
            EXPECT_NEAR(far.Sizes[i].second, near.Sizes[i].second, Tolerance) << name << " " << near.Sizes[i].first;
        return near;
    }
};

}  // namespace

TEST_F(ToolTranslation, PointToolResultMovesWithTheOffset)
{
    Paint(Frame, HalfPlane(300.37, 200.0, 23.0));
    ExpectTranslated(
        [this] {
            auto tool = std::make_unique<MLPointMeasure>();
            tool->Init(&Frame, &View, &Calib, Screen);
            LeftClick(*tool, 270, 190);
            LeftClick(*tool, 330, 214);
            TOutcome o;
            o.Ok = tool->MouseUp(330, 214, mbRight);
            o.Positions.push_back({"edge", tool->ResultPoint});
            return o;
        },
        "point tool");
}

TEST_F(ToolTranslation, LineToolResultMovesWithTheOffset)
{
    // A slanted edge, and one that runs along the band, for both fitting
    // directions of the line.
    struct Case { double degrees; int x1, y1, x2, y2; };
    const Case cases[] = {{100.0, 120, 300, 420, 247}, {12.0, 300, 80, 330, 400}};
    for (const Case& c : cases) {
        Paint(Frame, HalfPlane(270.4, 240.6, c.degrees));
        ExpectTranslated(
            [&] {
                auto tool = std::make_unique<MLLineMeasure>();
                tool->Init(&Frame, &View, &Calib, Screen);
                LeftClick(*tool, c.x1, c.y1);
                LeftClick(*tool, c.x2, c.y2);
                TOutcome o;
                o.Ok = tool->MouseUp(c.x2, c.y2, mbRight);
                const TImgLine& l = tool->ResultLine;
                o.Positions = {{"start", l.Start}, {"end", l.End}};
                o.Sizes = {{"length", l.Length},
                           {"angle", std::atan2(l.End.Y - l.Start.Y, l.End.X - l.Start.X)},
                           {"straightness", l.MeanDeviation},
                           {"largest distance", l.MaxDeviation},
                           {"smallest distance", l.MinDeviation}};
                return o;
            },
            "line tool");
    }
}

TEST_F(ToolTranslation, CircleToolResultMovesWithTheOffset)
{
    // A 0.15 mm hole (radius 4.9 pixels, the inner ring held inside it) and
    // a disc of radius 97.3 pixels.
    struct Case { double cx, cy, r; int clicks[3][2]; };
    const Case cases[] = {{321.37, 238.61, 4.9, {{327, 239}, {316, 238}, {322, 232}}},
                          {250.13, 260.71, 97.3, {{349, 263}, {152, 258}, {251, 162}}}};
    for (const Case& c : cases) {
        Paint(Frame, Disc(c.cx, c.cy, c.r));
        const TOutcome near = ExpectTranslated(
            [&] {
                auto tool = std::make_unique<MLCircleMeasure>();
                tool->Init(&Frame, &View, &Calib, Screen);
                for (const auto& p : c.clicks) LeftClick(*tool, p[0], p[1]);
                if (c.r < 10.0) tool->InnerWidth = 3.0;
                TOutcome o;
                o.Ok = tool->MouseUp(c.clicks[2][0], c.clicks[2][1], mbRight);
                const TImgCircle& res = tool->ResultCircle;
                o.Positions = {{"centre", res.Centre}};
                o.Sizes = {{"radius", res.Radius},
                           {"diameter", res.Diameter},
                           {"largest distance", res.MaxDistance},
                           {"smallest distance", res.MinDistance},
                           {"roundness", res.Deviation}};
                return o;
            },
            "circle tool");
        ASSERT_FALSE(near.Sizes.empty());
        EXPECT_NEAR(near.Sizes[0].second, c.r * MmPerPixel, 0.1 * MmPerPixel) << c.r;
    }
}

TEST_F(ToolTranslation, SharedCircleFitMovesWithThePoints)
{
    // A 0.1 mm circle from 24 edge points with small residuals, and the
    // circle through three of them, 120 degrees apart.
    PointVector many;
    for (int i = 0; i < 24; ++i) {
        const double a = i * 15.0 * Pi / 180.0, r = 0.05 + 0.0004 * std::sin(3.0 * i + 0.2);
        TImgPoint p;
        p.X = 0.31 + r * std::cos(a);
        p.Y = -0.17 + r * std::sin(a);
        many.push_back(p);
    }
    const PointVector three{many[0], many[8], many[16]};
    for (const PointVector& points : {many, three}) {
        PointVector moved = points;
        for (TImgPoint& p : moved) {
            p.X += ShiftX;
            p.Y += ShiftY;
        }
        TImgCircle near, far;
        ASSERT_TRUE(FitCircleInMachine(points, near));
        ASSERT_TRUE(FitCircleInMachine(moved, far));
        EXPECT_NEAR(far.Centre.X - near.Centre.X, ShiftX, Tolerance) << points.size();
        EXPECT_NEAR(far.Centre.Y - near.Centre.Y, ShiftY, Tolerance) << points.size();
        EXPECT_NEAR(far.Radius, near.Radius, Tolerance) << points.size();
        EXPECT_NEAR(near.Radius, 0.05, 0.0005);
    }
}
