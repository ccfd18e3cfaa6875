// The engine's fits measured on the same edge points with the calibration's
// offset moved far out on the stage: every position moves by exactly that
// offset and no radius, length or angle changes.
#include "EngineImages.h"
#include "EngineTones.h"

#include "imaging/Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Checks that the engine's fits do not lose precision when machine coordinates are large.
// Synthetic edge points are made in pixels, converted through a calibration and passed to a
// callback that runs one fit and returns its results as a TOutcome. ExpectTranslated does this at
// a near and a far offset and compares the two outcomes entry by entry: positions must differ by
// the shift, sizes must agree. The window tools go the same way, but their callback ignores the
// points and measures a drawn frame instead.
constexpr double ShiftX = 150.0;
constexpr double ShiftY = 80.0;
constexpr double Tolerance = 1e-6;

// Edge positions in pixels: `count` points on the circle about (cx, cy) of
// radius r from angle `from` in steps of `step` degrees, each moved a little
// along its radius so that the fits have residuals to carry.
PointVector PixelCircle(double cx, double cy, double r, double from, double step, int count)
{
    PointVector points;
    for (int i = 0; i < count; ++i) {
        const double a = (from + step * i) * M_PI / 180.0;
        // The radius varies by at most 0.3 pixels and depends on the index alone, so both runs get
        // the same residuals. For i = 0 the point lies 0.3 * sin(1) = 0.25 pixels outside the
        // circle.
        const double rr = r + 0.3 * std::sin(7.0 * i + 1.0);
        points.emplace_back(cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    return points;
}

// Edge positions along a slanted line with small residuals.
PointVector PixelLine(double x0, double y0, double degrees, int count)
{
    PointVector points;
    const double a = degrees * M_PI / 180.0;
    for (int i = 0; i < count; ++i) {
        // t runs along the line in steps of 3 pixels, so 60 points cover 177 pixels. off is
        // measured along the unit normal (-sin a, cos a) and stays within 0.2 pixels, whatever the
        // slope.
        const double t = 3.0 * i, off = 0.2 * std::sin(5.0 * i + 0.5);
        points.emplace_back(x0 + t * std::cos(a) - off * std::sin(a), y0 + t * std::sin(a) + off * std::cos(a));
    }
    return points;
}

// What a fit gives, as named positions (machine X and Y) and named sizes.
struct TOutcome {
    // Stays false unless the callback reports success. The values may be filled in even after a
    // failed fit, so Ok has to be tested before they are compared.
    bool Ok = false;
    std::vector<std::pair<std::string, TImgPoint>> Positions;
    std::vector<std::pair<std::string, double>> Sizes;
};

// The centre is the one entry that has to follow the offset; the rest are lengths and have to stay
// the same.
void AddCircle(TOutcome& o, const TImgCircle& c)
{
    o.Positions.push_back({"centre", c.Centre});
    o.Sizes.insert(o.Sizes.end(), {{"radius", c.Radius},
                                   {"diameter", c.Diameter},
                                   {"max distance", c.MaxDistance},
                                   {"min distance", c.MinDistance},
                                   {"deviation", c.Deviation}});
}

void AddLine(TOutcome& o, const TImgLine& l)
{
    o.Positions.insert(o.Positions.end(), {{"start", l.Start}, {"end", l.End}});
    // Length and angle are worked out from the end points, where the offset cancels in the
    // subtraction. They therefore show whether both ends moved together, not just whether each is
    // near its place.
    o.Sizes.insert(o.Sizes.end(), {{"length", std::hypot(l.End.X - l.Start.X, l.End.Y - l.Start.Y)},
                                   {"angle", std::atan2(l.End.Y - l.Start.Y, l.End.X - l.Start.X)},
                                   {"mean deviation", l.MeanDeviation},
                                   {"max deviation", l.MaxDeviation},
                                   {"min deviation", l.MinDeviation}});
}

// The fixture keeps no state between runs: each run builds its own calibration and engine, so
// nothing the near run leaves behind can reach the far one.
class EngineTranslation : public ::testing::Test {
protected:
    // The engine on a calibration of 0.01 mm a pixel, machine Y up, its
    // offset at (offsetX, offsetY); the points converted through it.
    TOutcome Run(double offsetX, double offsetY, const PointVector& pixels,
                 const std::function<TOutcome(TMeasure&, const PointVector&)>& fit)
    {
        // Declared before the engine, which holds a pointer to it, so the calibration is destroyed
        // after the engine.
        TCalibrate calibrate;
        double* a = calibrate.CoeffLinear.Data;
        // X = 0.01 u + offsetX and Y = -0.01 v + offsetY. Pixel (100, 100) becomes (1.5, -0.75) at
        // the near offset (0.5, 0.25) and (151.5, 79.25) at the far one.
        a[0] = 0.01, a[1] = 0.0, a[2] = offsetX, a[3] = 0.0, a[4] = -0.01, a[5] = offsetY;
        const auto engine = std::make_unique<TMeasure>();
        engine->Calibrate = &calibrate;
        // The conversion works in place, so it is given a copy and the caller's pixels can serve
        // both runs.
        PointVector points = pixels;
        calibrate.PointsToMachine(points);
        // The outcome is returned by value because the engine and its result lists end with this
        // call.
        return fit(*engine, points);
    }

    void ExpectTranslated(const PointVector& pixels, const std::function<TOutcome(TMeasure&, const PointVector&)>& fit,
                          const char* name)
    {
        const TOutcome near = Run(0.5, 0.25, pixels, fit);
        const TOutcome far = Run(0.5 + ShiftX, 0.25 + ShiftY, pixels, fit);
        // A failed ASSERT leaves this helper, not the test, so the remaining shapes and fits are
        // still tried. The name tells which one failed.
        ASSERT_TRUE(near.Ok) << name;
        ASSERT_TRUE(far.Ok) << name;
        ASSERT_EQ(near.Positions.size(), far.Positions.size());
        for (size_t i = 0; i < near.Positions.size(); ++i) {
            // Entries are paired by index and the text is used just for messages, so a callback
            // must add its entries in the same order on each run.
            const auto& [what, p] = near.Positions[i];
            EXPECT_NEAR(far.Positions[i].second.X - p.X, ShiftX, Tolerance) << name << " " << what;
            EXPECT_NEAR(far.Positions[i].second.Y - p.Y, ShiftY, Tolerance) << name << " " << what;
        }
        for (size_t i = 0; i < near.Sizes.size(); ++i)
            EXPECT_NEAR(far.Sizes[i].second, near.Sizes[i].second, Tolerance) << name << " " << near.Sizes[i].first;
    }
};

}  // namespace

TEST_F(EngineTranslation, CircleAndArcFitsMoveWithTheOffset)
{
    struct Case {
        const char* name;
        std::function<TOutcome(TMeasure&, const PointVector&)> fit;
    };
    // Seven fits share one signature through these lambdas, so each shape below can be put through
    // all of them.
    const std::vector<Case> fits = {
        {"pixel plain", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitCirclePixelPlain(p, c);
             AddCircle(o, c);
             return o;
         }},
        {"machine checked", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitCircleMachineChecked(p, c, 10.0);
             AddCircle(o, c);
             return o;
         }},
        {"filtered, no precheck", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitCircleFiltered(p, c, 10.0, true);
             AddCircle(o, c);
             o.Sizes.push_back({"pixel radius", c.PixelRadius});
             return o;
         }},
        {"filtered, precheck", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitCircleFiltered(p, c, 10.0, false);
             AddCircle(o, c);
             return o;
         }},
        {"plain", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitCircle(p, c, 10.0);
             AddCircle(o, c);
             return o;
         }},
        {"arc", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitArcCircle(p, c, 10.0);
             AddCircle(o, c);
             // This fit gives its circle through c and leaves the arc in the engine's AutoArc. The
             // arc has to be read here, while the engine still exists.
             const TImgArc& arc = e.AutoArc;
             o.Positions.insert(o.Positions.end(),
                                {{"arc centre", arc.Centre}, {"first", arc.Point1}, {"last", arc.Point2}, {"between", arc.Point3}});
             o.Sizes.insert(o.Sizes.end(), {{"arc radius", arc.Radius},
                                            {"start angle", arc.StartAngle},
                                            {"end angle", arc.EndAngle},
                                            {"span", arc.Span},
                                            {"arc length", arc.ArcLength}});
             return o;
         }},
        {"two pass in pixels", [](TMeasure& e, const PointVector& p) {
             TOutcome o;
             TImgCircle c;
             o.Ok = e.FitCircleTwoPassPixels(p, c, 10.0);
             // No position is recorded for this fit, so the comparison covers its radii in
             // millimetres and in pixels.
             o.Sizes.insert(o.Sizes.end(), {{"radius", c.Radius}, {"pixel radius", c.PixelRadius}});
             return o;
         }},
    };
    // A 0.1 mm hole seen whole, a 1.5 mm circle, and a quarter arc.
    const std::vector<PointVector> edges = {PixelCircle(310.3, 245.7, 10.0, 0.0, 5.0, 73),
                                            PixelCircle(320.6, 230.2, 150.0, 3.0, 5.0, 72),
                                            PixelCircle(200.4, 300.9, 120.0, 10.0, 2.0, 45)};
    // Radii of 10, 150 and 120 pixels are 0.1, 1.5 and 1.2 mm. The first shape has 73 points in
    // steps of 5 degrees, so its last point returns to the starting direction; the second stops at
    // 358 degrees, and the third runs from 10 to 98. Small radii and short arcs are where large
    // coordinates would disturb a fit soonest.
    for (const PointVector& points : edges)
        for (const Case& c : fits) ExpectTranslated(points, c.fit, c.name);
}

TEST_F(EngineTranslation, LineAndRectangleFitsMoveWithTheOffset)
{
    const auto line = [](TMeasure& e, const PointVector& p) {
        TOutcome o;
        TImgLine l;
        o.Ok = e.FitLine(p, l, 10.0);
        AddLine(o, l);
        return o;
    };
    const auto lineNoPixels = [](TMeasure& e, const PointVector& p) {
        TOutcome o;
        TImgLine l;
        o.Ok = e.FitLineNoPixels(p, l, 10.0);
        AddLine(o, l);
        return o;
    };
    // The slopes cover a level line, a gentle slope, one just short of upright and one leaning the
    // other way, so neither axis can serve as the independent variable for all of them.
    for (double degrees : {0.0, 17.3, 89.2, 135.0}) {
        ExpectTranslated(PixelLine(100.3, 200.7, degrees, 60), line, "line");
        ExpectTranslated(PixelLine(100.3, 200.7, degrees, 60), lineNoPixels, "line without pixels");
    }

    const auto rectangle = [](TMeasure& e, const PointVector& p) {
        TOutcome o;
        TImgRect r;
        o.Ok = e.RectangleFromPoints(p, r);
        // Corners are compared by index, so a fit that listed them from another starting corner at
        // the far offset would fail too.
        for (const TImgPoint& c : r.Corners) o.Positions.push_back({"corner", c});
        o.Sizes.insert(o.Sizes.end(), {{"height", r.Height}, {"width", r.Width}});
        return o;
    };
    // The five points of a turned rectangle and of an upright one.
    const PointVector turned{{110.2, 100.4}, {190.7, 121.9}, {215.3, 170.1}, {170.6, 250.8}, {95.1, 190.3}};
    // The first two points share v = 100.5 and lie on one side; the others lie on one further side
    // each. The bounds are u from 80.5 to 220.5 and v from 100.5 to 260.5, or 140 by 160 pixels.
    // In the turned set the first two points slope by about 15 degrees.
    const PointVector upright{{100.0, 100.5}, {180.0, 100.5}, {220.5, 150.0}, {150.0, 260.5}, {80.5, 170.0}};
    ExpectTranslated(turned, rectangle, "turned rectangle");
    ExpectTranslated(upright, rectangle, "upright rectangle");
}

TEST_F(EngineTranslation, WindowToolsMoveWithTheOffset)
{
    // The line-in-window tool on a slanted edge, and the collecting line and
    // circle variants (collect, then fit), on a frame seen at both offsets.
    QevImageC24 frame;
    // Bright ground with a dark band and a dark disc. The band starts at column 220 and ends at a
    // slanted edge that begins at column 300 in row 50 and moves right by one pixel every five
    // rows.
    FillFrame(frame, 640, 480, [](int x, int y) {
        const bool disc = std::hypot(x - 470.3, y - 240.6) < 60.0;
        return x < 220 || x >= 300 + 0.2 * (y - 50) ? (disc ? 50 : 200) : 50;
    });
    struct Case {
        const char* name;
        int kind;
        bool collect;
        TPoint press, release;
    };
    // Both line windows span columns 150 to 270, so the edge inside them is the upright one at
    // column 220. The circle window holds the whole disc, which reaches from about 410 to 530
    // across and 181 to 301 down.
    const Case cases[] = {{"line in window", 2, false, TPoint(150, 50), TPoint(270, 300)},
                          {"collected line", 2, true, TPoint(150, 50), TPoint(270, 300)},
                          {"collected circle", 5, true, TPoint(380, 150), TPoint(560, 330)}};
    for (const Case& c : cases) {
        const auto run = [&](TMeasure& engine, const PointVector&) {
            engine.ToolKind = static_cast<int8_t>(c.kind);
            engine.BinarizeMode = true;
            engine.AlternateVariant = c.collect;
            engine.CollectPoints = c.collect;
            engine.SetToolOption(-1);
            engine.SetWindow(c.press, c.release);
            engine.BinarizeWindow(frame, false);
            // With CollectPoints set this run gathers edge points, and the second run, with the
            // flag cleared, fits them. Without collecting, this single run already gives the
            // result.
            engine.RunTool();
            engine.CollectPoints = false;
            if (c.collect) engine.RunTool();
            TOutcome o;
            if (c.kind == 2) {
                // An empty list is reported as a failed fit, which also keeps the access to
                // element 0 valid.
                o.Ok = !engine.LineResults.empty();
                if (o.Ok) AddLine(o, engine.LineResults[0].Line);
            } else {
                o.Ok = !engine.CircleResults.empty();
                if (o.Ok) AddCircle(o, engine.CircleResults[0]);
            }
            return o;
        };
        // The point list is empty because the tool finds its own edges in the frame.
        ExpectTranslated({}, run, c.name);
    }
}
