// The image-side step runners on frames of the simulated camera: a step
// filled as the teaching fills it, run through the table of step runners,
// makes the element its tool makes; a frame with nothing to find makes none.
// The gauging tools' handles laid from a step give the step's values back.
#include "LiveImageRig.h"

#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture that ties a program to the rig's document, ui and calibration. A test brings a place
// into view with View, fills program.Steps, runs them with Run or RunAll, then looks at what the
// runners left in doc.
class StepRunnersTest : public LiveImageRig {
protected:
    StepRunnersTest()
    {
        program.Document = &doc;
        program.MeasureUI = &ui;
        program.Calibrate = &calibration;
        ui.SetAutoInspection(&program);
    }
    // program is a member of this class, so it is destroyed before the members of the base. The ui
    // has to drop its pointer here, or it would hold a dangling one while the rig is torn down.
    ~StepRunnersTest() override { ui.SetAutoInspection(nullptr); }

    // A step as the recorders fill it, at the stage position of the view.
    TAutoMethodInspection Step(uint16_t op) const
    {
        // The stage position is read at the moment of the call, so View has to come before Step; a
        // step built earlier would carry the position of the previous view.
        TAutoMethodInspection step;
        step.OpCode = op;
        step.StageX = stage.Stage.X;
        step.StageY = stage.Stage.Y;
        step.Scale = 1.0;
        step.DetectPixels = 8;
        return step;
    }
    // A machine point as a step stores it.
    static TImgPoint Machine(double x, double y)
    {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        return p;
    }
    // The window of machine corners, in pixels of the present view.
    TRect Window(double x1, double y1, double x2, double y2) const
    {
        const QPoint a = At(x1, y1), b = At(x2, y2);
        // The corners may come in any order and the pixel axes may run against the machine axes,
        // so each side is sorted. Window(126.2, 89.8, 129.8, 86.2), for one, names the larger Y
        // first.
        return TRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
    }
    void ClickAt(TAutoMethodInspection& step, double x, double y) const
    {
        // At gives whole pixels, so a click lies up to a rounding step away from the machine point
        // asked for. Checks on elements made straight from clicks allow for that.
        const QPoint p = At(x, y);
        step.ClickX = p.x();
        step.ClickY = p.y();
    }
    // Runs steps[i] through the table, as the run hands it over.
    bool Run(size_t i)
    {
        // An op code without a runner is reported with its number, and the null test in the return
        // then turns it into a failed step instead of a call through a null pointer.
        TStepRunner runner = FindStepRunner(program.Steps[i].OpCode);
        EXPECT_NE(runner, nullptr) << program.Steps[i].OpCode;
        return runner && runner(program, static_cast<int32_t>(i), program.Steps[i]);
    }
    bool RunAll()
    {
        bool ok = true;
        // Run stands before ok so that the short circuit never skips a step: after a failure the
        // remaining steps still run, and the result stays false.
        for (size_t i = 0; i < program.Steps.size(); ++i) ok = Run(i) && ok;
        return ok;
    }
    template <class T>
    T* Last()
    {
        // Null both for an empty document and for a last element of another type, so callers test
        // the pointer before using it. The document keeps ownership; the pointer ends with the
        // element.
        return doc.Elements.empty() ? nullptr : dynamic_cast<T*>(doc.Elements.back().get());
    }

    TAutoInspection program;
};

// One row per op family: the steps, the view, and what the element must be.
struct TRunnerCase {
    std::string Name;
    double StageX, StageY;
    // A function and not a finished list, because building the steps calls Step, At and Window,
    // which depend on the view. The loop calls it only after View has moved to StageX, StageY.
    std::function<std::vector<TAutoMethodInspection>()> Steps;
    std::function<void()> Check;
};


// A null circle fails here and returns before it is dereferenced. The ASSERT leaves only this
// helper, so the caller carries on with its next line.
void ExpectCircle(TCircle* c, double x, double y, double r, double tol)
{
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->GetCenter().GetX(), x, tol);
    EXPECT_NEAR(c->GetCenter().GetY(), y, tol);
    EXPECT_NEAR(c->GetRadius(), r, tol);
}

TEST_F(StepRunnersTest, EachOpFamilyMakesTheElementOfItsTool)
{
    using S = std::vector<TAutoMethodInspection>;
    // Machine point at an angle in degrees on a circle: rim(128, 88, 1.49, 30) gives about
    // (129.290, 88.745).
    auto rim = [](double x, double y, double r, double deg) {
        const double a = deg * M_PI / 180.0;
        return Machine(x + r * std::cos(a), y + r * std::sin(a));
    };
    const std::vector<TRunnerCase> cases = {
        {"window circle (op 3) on Hole R1.5", 128.0, 88.0,
         [this]() {
             TAutoMethodInspection s = Step(3);
             // A square of 3.6 mm centred on the hole, which leaves 0.3 mm around its diameter of
             // 3 mm.
             s.PixelRect = Window(126.2, 89.8, 129.8, 86.2);
             return S{s};
         },
         [this]() {
             ExpectCircle(Last<TCircle>(), 128.0, 88.0, 1.5, 0.003);
         }},
        {"object circle (op 30) on Centre hole R1", 150.0, 100.0,
         [this]() {
             TAutoMethodInspection s = Step(30);
             const QPoint p = At(150.0, 100.0);
             // Only the pixel at the hole's centre is marked, so nothing in the step tells the
             // size; the radius of 1.0 has to come from the image.
             s.PixelRect = TRect(p.x(), p.y(), p.x() + 1, p.y() + 1);
             return S{s};
         },
         [this]() {
             ExpectCircle(Last<TCircle>(), 150.0, 100.0, 1.0, 0.003);
         }},
        {"gauging circle (op 12) on Hole R1.5", 128.0, 88.0,
         [this, rim]() {
             TAutoMethodInspection s = Step(12);
             // Handles at 30, 150 and 270 degrees, laid 0.01 mm inside the real rim. With a
             // tolerance of 0.003 a circle merely drawn through the handles (1.49) fails, so the
             // check proves that the edge was searched.
             for (int i = 0; i < 3; ++i) s.ImagePoints1[i] = rim(128.0, 88.0, 1.49, 30.0 + 120.0 * i);
             s.ToolParameter2 = 7;
             s.ToolParameter3 = 7;
             return S{s};
         },
         [this]() {
             ExpectCircle(Last<TCircle>(), 128.0, 88.0, 1.5, 0.003);
         }},
        {"gauging line (op 11) on the plate's left edge", 120.0, 100.0,
         [this]() {
             TAutoMethodInspection s = Step(11);
             s.ImagePoints1[0] = Machine(120.0, 99.0);
             s.ImagePoints1[1] = Machine(120.0, 101.0);
             s.ToolParameter1 = 6;
             return S{s};
         },
         [this]() {
             auto* line = Last<TLine>();
             ASSERT_NE(line, nullptr);
             EXPECT_NEAR(line->GetStart().GetX(), 120.0, 0.003);
             EXPECT_NEAR(line->GetEnd().GetX(), 120.0, 0.003);
             // The handles are 2 mm apart along the edge, so the line found must span most of
             // that. The absolute value leaves open which end is the start.
             EXPECT_GT(std::fabs(line->GetEnd().GetY() - line->GetStart().GetY()), 1.5);
             EXPECT_DOUBLE_EQ(line->GetMidPoint().GetX(), (line->GetStart().GetX() + line->GetEnd().GetX()) / 2);
             EXPECT_DOUBLE_EQ(line->GetMidPoint().GetY(), (line->GetStart().GetY() + line->GetEnd().GetY()) / 2);
         }},
        {"gauging point (op 10) across the plate's left edge", 120.0, 100.0,
         [this]() {
             TAutoMethodInspection s = Step(10);
             // The handles straddle the edge at X = 120, 0.3 mm to each side. The edge runs along
             // Y and so fixes only X, which is why Y gets the wider tolerance below.
             s.ImagePoints1[0] = Machine(119.7, 100.0);
             s.ImagePoints1[1] = Machine(120.3, 100.0);
             return S{s};
         },
         [this]() {
             auto* point = Last<TPoint2D>();
             ASSERT_NE(point, nullptr);
             EXPECT_NEAR(point->GetX(), 120.0, 0.003);
             EXPECT_NEAR(point->GetY(), 100.0, 0.01);
         }},
        {"automatic point (op 22) on the left edge", 120.0, 100.0,
         [this]() {
             TAutoMethodInspection s = Step(22);
             // The click is 0.02 mm off the edge and the check allows 0.01, so returning the
             // clicked place itself would not pass.
             ClickAt(s, 120.02, 100.0);
             return S{s};
         },
         [this]() {
             auto* point = Last<TPoint2D>();
             ASSERT_NE(point, nullptr);
             EXPECT_NEAR(point->GetX(), 120.0, 0.01);
             EXPECT_EQ(ui.Measure.DetectPixels, 8);  // the step's value only for the click
         }},
        {"automatic circle (ops 21 and 24), never-fitted points skipped", 128.0, 100.0,
         [this]() {
             S steps;
             for (double deg : {10.0, 130.0, 250.0}) {
                 TAutoMethodInspection s = Step(21);
                 // The object id ties the points to the fit: the op 21 steps and the op 24 step
                 // that follows them share 10. The single element expected below shows that
                 // collecting a point adds none by itself.
                 s.ToolObjectId = 10;
                 const double a = deg * M_PI / 180.0;
                 ClickAt(s, 128.0 + 0.5 * std::cos(a), 100.0 + 0.5 * std::sin(a));
                 steps.push_back(s);
             }
             TAutoMethodInspection fit = Step(24);
             fit.ToolObjectId = 10;
             steps.push_back(fit);
             // Points of object 11, collected at the end and never fitted.
             TAutoMethodInspection stray = Step(21);
             // No op 24 carries the id 11, so no element may come of this point. The step must
             // still report success, since RunAll is expected to be true, and no point may stay
             // behind in AutoPoints.
             stray.ToolObjectId = 11;
             ClickAt(stray, 128.5, 100.0);
             steps.push_back(stray);
             return steps;
         },
         [this]() {
             ASSERT_EQ(doc.Elements.size(), 1u);
             ExpectCircle(Last<TCircle>(), 128.0, 100.0, 0.5, 0.01);
             EXPECT_TRUE(ui.Measure.AutoPoints.empty());
         }},
        {"geometry point (op 62) and circle from clicks (ops 63 and 65)", 150.0, 100.0,
         [this]() {
             S steps;
             TAutoMethodInspection point = Step(62);
             ClickAt(point, 150.5, 100.2);
             steps.push_back(point);
             // Three angles with uneven gaps, which still fix one circle. The radius is 1, so
             // cosine and sine are the offsets in mm: 90 degrees gives (150, 101).
             for (double deg : {0.0, 90.0, 200.0}) {
                 TAutoMethodInspection s = Step(63);
                 s.ToolObjectId = 10;
                 const double a = deg * M_PI / 180.0;
                 ClickAt(s, 150.0 + std::cos(a), 100.0 + std::sin(a));
                 steps.push_back(s);
             }
             TAutoMethodInspection fit = Step(65);
             fit.ToolObjectId = 10;
             steps.push_back(fit);
             return steps;
         },
         [this]() {
             ASSERT_EQ(doc.Elements.size(), 2u);
             auto* point = dynamic_cast<TPoint2D*>(doc.Elements[0].get());
             ASSERT_NE(point, nullptr);
             EXPECT_NEAR(point->GetX(), 150.5, 0.006);
             EXPECT_NEAR(point->GetY(), 100.2, 0.006);
             // The point clicked before does not enter the circle's fit.
             ExpectCircle(Last<TCircle>(), 150.0, 100.0, 1.0, 0.01);
         }},
        {"rectangle tool's circle (op 1022) and rectangle (op 1023)", 150.0, 100.0,
         [this]() {
             TAutoMethodInspection circle = Step(1022);
             // Centre first, then a point on the rim; their distance of 1.0 is the radius. The
             // centre is set off from the hole at (150, 100), so a circle measured from the image
             // would fail the check.
             circle.MatchPoints[0] = Machine(150.2, 100.1);
             circle.MatchPoints[1] = Machine(150.2, 101.1);
             TAutoMethodInspection rect = Step(1023);
             // A band from (149, 99) to (151, 99), 0.5 mm either side.
             const double q[4][2] = {{149.0, 98.5}, {151.0, 98.5}, {151.0, 99.5}, {149.0, 99.5}};
             // The rectangle's corners start at MatchPoints[2], not at 0, and go round in order.
             for (int i = 0; i < 4; ++i) rect.MatchPoints[2 + i] = Machine(q[i][0], q[i][1]);
             return S{circle, rect};
         },
         [this]() {
             ASSERT_EQ(doc.Elements.size(), 2u);
             ExpectCircle(dynamic_cast<TCircle*>(doc.Elements[0].get()), 150.2, 100.1, 1.0, 0.003);
             auto* rect = Last<TRectangle>();
             ASSERT_NE(rect, nullptr);
             // Width is the size across the band, 99.5 - 98.5 = 1, and Height the length along it,
             // 151 - 149 = 2, although the long side lies along X.
             EXPECT_NEAR(rect->Width, 1.0, 0.003);
             EXPECT_NEAR(rect->Height, 2.0, 0.003);
         }},
    };
    for (const TRunnerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Everything a former case may have left is reset first, because the checks count elements
        // and take the last one as the result.
        doc.Clear();
        ui.ElementIndices.clear();
        ui.Measure.DetectPixels = 8;
        program.Steps.clear();
        View(c.StageX, c.StageY);
        // Must follow View: the steps take their stage position and pixels from the view just set.
        program.Steps = c.Steps();
        ui.SelectToolOfPoint();  // the operator's choice, which every replay leaves
        // EXPECT and not ASSERT, so that Check still runs after a failed step and shows what was
        // or was not made.
        EXPECT_TRUE(RunAll());
        c.Check();
        // The same state is expected whatever op family ran, so a runner that changes the tool,
        // the binarizing or the arming for its own work has to put it back before the run ends.
        EXPECT_EQ(ui.Measure.ToolKind, 25);
        EXPECT_TRUE(ui.Measure.MlToolActive);
        EXPECT_FALSE(ui.Measure.BinarizeMode);
        EXPECT_FALSE(ui.bGeometryToolArmed);
    }
}

// The run has already moved the step's pixels to where they lie now; the
// gauging tools take machine positions and find the feature from any stage
// position that shows it.
TEST_F(StepRunnersTest, GaugingStepFindsItsFeatureFromAnotherStagePosition)
{
    // The hole at (128, 88) lies 0.3 mm and 0.2 mm off the middle of this view, so a search that
    // assumed a centred feature would miss it.
    View(128.3, 87.8);
    TAutoMethodInspection s = Step(12);
    for (int i = 0; i < 3; ++i) {
        const double a = (90.0 + 120.0 * i) * M_PI / 180.0;
        s.ImagePoints1[i] = Machine(128.0 + 1.5 * std::cos(a), 88.0 + 1.5 * std::sin(a));
    }
    s.ToolParameter2 = 10;
    s.ToolParameter3 = 10;
    program.Steps = {s};
    ASSERT_TRUE(Run(0));
    TCircle* c = Last<TCircle>();
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->GetCenter().GetX(), 128.0, 0.003);
    EXPECT_NEAR(c->GetCenter().GetY(), 88.0, 0.003);
    EXPECT_NEAR(c->GetRadius(), 1.5, 0.003);
}

// Stage glass only (light through the glass, no edge): every tool comes back
// empty and the step fails, nothing added.
TEST_F(StepRunnersTest, NothingToFindFailsTheStepAndAddsNothing)
{
    View(100.0, 100.0);
    const QPoint centre = At(100.0, 100.0);
    TAutoMethodInspection window = Step(3);
    window.PixelRect = TRect(centre.x() - 150, centre.y() - 150, centre.x() + 150, centre.y() + 150);
    TAutoMethodInspection circle = Step(12);
    for (int i = 0; i < 3; ++i) {
        const double a = (30.0 + 120.0 * i) * M_PI / 180.0;
        // These handles do fix a circle, of radius 1 around the view's centre, so the failure has
        // to come from the empty image and not from the handles.
        circle.ImagePoints1[i] = Machine(100.0 + std::cos(a), 100.0 + std::sin(a));
    }
    circle.ToolParameter2 = circle.ToolParameter3 = 7;
    TAutoMethodInspection line = Step(11);
    line.ImagePoints1[0] = Machine(100.0, 99.0);
    line.ImagePoints1[1] = Machine(100.0, 101.0);
    line.ToolParameter1 = 6;
    TAutoMethodInspection point = Step(22);
    ClickAt(point, 100.0, 100.0);
    TAutoMethodInspection object = Step(30);
    object.PixelRect = TRect(centre.x(), centre.y(), centre.x() + 1, centre.y() + 1);
    program.Steps = {window, circle, line, point, object};
    // Run one at a time and not through RunAll, whose single false would hide a step that wrongly
    // succeeded.
    for (size_t i = 0; i < program.Steps.size(); ++i) {
        SCOPED_TRACE(program.Steps[i].OpCode);
        EXPECT_FALSE(Run(i));
    }
    EXPECT_TRUE(doc.Elements.empty());

    // Handles that fix no circle: nothing is searched.
    TAutoMethodInspection flat = Step(12);
    // The points (100, 100), (101, 100) and (102, 100) lie on one line, so no circle passes
    // through them.
    for (int i = 0; i < 3; ++i) flat.ImagePoints1[i] = Machine(100.0 + i, 100.0);
    program.Steps = {flat};
    // The steps above may have sounded tones. Clearing the record makes Tones tell only of the run
    // that follows.
    ClearRecordedBeeps();
    EXPECT_FALSE(Run(0));
    EXPECT_TRUE(Tones().empty());
}

// SetHandles is the inverse of GetResult for every gauging tool: the
// handles' machine positions, the integers and the flag come back.
TEST_F(StepRunnersTest, GaugingHandlesRoundTripThroughGetResult)
{
    View(150.0, 100.0);
    // The tools are called directly here, without a runner, so the test itself brings the ui's
    // stage position up to date after the view has moved.
    ui.ReadStagePosition();
    TMeasure& m = ui.Measure;
    const TImgPoint p[5] = {Machine(149.5, 99.8), Machine(150.4, 100.3), Machine(150.1, 100.9), Machine(149.2, 100.6),
                            Machine(149.0, 100.1)};
    const PointVector five(p, p + 5);
    auto expectSame = [](const TImgPoint& got, const TImgPoint& want) {
        // So tight a tolerance holds only if the machine positions come back as they were given; a
        // detour through whole pixels would lose far more than 1e-9.
        EXPECT_NEAR(got.X, want.X, 1e-9);
        EXPECT_NEAR(got.Y, want.Y, 1e-9);
    };
    TImgPoint a, b;
    int i1 = 0, i2 = 0;
    PointVector got;

    ASSERT_TRUE(m.PointTool.SetHandles(p[0], p[1], true));
    EXPECT_TRUE(m.PointTool.Reversed);
    m.PointTool.GetResult(a, b);
    expectSame(a, p[0]);
    expectSame(b, p[1]);

    ASSERT_TRUE(m.LineTool.SetHandles(p[0], p[1], 9, true));
    m.LineTool.GetResult(a, b, i1);
    expectSame(a, p[0]);
    expectSame(b, p[1]);
    EXPECT_EQ(i1, 9);
    EXPECT_TRUE(m.LineTool.Reversed);

    // Five points go in and three come back: the tool takes the first three and leaves the rest.
    // The two integers differ so that a swap would show, as they do for the arc and the ellipse.
    ASSERT_TRUE(m.CircleTool.SetHandles(five, 5, 11, 1));
    // Emptied before each use so that the size check counts this tool's points alone, whether or
    // not GetResult clears the vector itself.
    got.clear();
    m.CircleTool.GetResult(got, i1, i2);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) expectSame(got[i], p[i]);
    EXPECT_EQ(i1, 5);
    EXPECT_EQ(i2, 11);
    EXPECT_EQ(m.CircleTool.SearchSide, 1);

    ASSERT_TRUE(m.ArcTool.SetHandles(five, 4, 8, true));
    got.clear();
    m.ArcTool.GetResult(got, i1, i2);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) expectSame(got[i], p[i]);
    EXPECT_EQ(i1, 4);
    EXPECT_EQ(i2, 8);
    EXPECT_TRUE(m.ArcTool.SearchSide);

    ASSERT_TRUE(m.EllipseTool.SetHandles(five, 6, 3, 1));
    got.clear();
    m.EllipseTool.GetResult(got, i1, i2);
    ASSERT_EQ(got.size(), 5u);
    for (int i = 0; i < 5; ++i) expectSame(got[i], p[i]);
    EXPECT_EQ(i1, 6);
    EXPECT_EQ(i2, 3);
    EXPECT_EQ(m.EllipseTool.SearchSide, 1);

    // Other points than before, because a and b still hold p[0] and p[1] from the line tool; a
    // GetResult that wrote nothing would be noticed.
    ASSERT_TRUE(m.PointGroupTool.SetHandles(p[2], p[3], 12, true));
    m.PointGroupTool.GetResult(a, b, i1);
    expectSame(a, p[2]);
    expectSame(b, p[3]);
    EXPECT_EQ(i1, 12);
    EXPECT_TRUE(m.PointGroupTool.Reversed);

    ASSERT_TRUE(m.EdgePointTool.SetHandles(p[3], p[4], 25));
    m.EdgePointTool.GetResult(a, b, i1);
    expectSame(a, p[3]);
    expectSame(b, p[4]);
    EXPECT_EQ(i1, 25);

    // Too few points for the tools of three and five handles.
    EXPECT_FALSE(m.CircleTool.SetHandles(PointVector(p, p + 2), 7, 7, 0));
    // Four points are one short of an ellipse's five, as two are one short of a circle's three.
    // SetHandles refuses with false.
    EXPECT_FALSE(m.EllipseTool.SetHandles(PointVector(p, p + 4), 7, 7, 0));
}

// The handles' pixels are where their machine positions lie at the stage
// position of the moment, which a release of the right button then searches.
TEST_F(StepRunnersTest, HandlesTakeThePixelsOfThePresentStagePosition)
{
    View(150.0, 100.0);
    ui.ReadStagePosition();
    ASSERT_TRUE(ui.Measure.PointTool.SetHandles(Machine(150.1, 100.0), Machine(150.3, 100.0), false));
    const QPoint before = At(150.1, 100.0);
    // One pixel of play, because At has rounded to whole pixels.
    EXPECT_NEAR(ui.Measure.PointTool.EndPoints[0].PixelX, before.x(), 1.0);
    EXPECT_NEAR(ui.Measure.PointTool.EndPoints[0].PixelY, before.y(), 1.0);
    View(150.5, 100.2);
    ui.ReadStagePosition();
    // The same machine points are laid again after the stage has moved and been read; the checks
    // below cover pixels worked out by this call.
    ASSERT_TRUE(ui.Measure.PointTool.SetHandles(Machine(150.1, 100.0), Machine(150.3, 100.0), false));
    const QPoint after = At(150.1, 100.0);
    EXPECT_NEAR(ui.Measure.PointTool.EndPoints[0].PixelX, after.x(), 1.0);
    EXPECT_NEAR(ui.Measure.PointTool.EndPoints[0].PixelY, after.y(), 1.0);
    // Guards the test itself: the 0.5 mm move in X must shift the point by more than 40 pixels,
    // otherwise stale pixels could pass both pairs of checks.
    EXPECT_GT(std::abs(after.x() - before.x()), 40);
}

}  // namespace
