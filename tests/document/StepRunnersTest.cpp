// The runners of the taught construction steps that pick elements on the
// feature view: the two-circle tangents and crossings, the tangents from a
// point, the central line and the point tools. Each step is filled as its
// recorder fills it and run through the table of step runners.
#include "StepRunnerFixture.h"

#include "geometry/BSpline.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2DCollect.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "program/StepCodes.h"
#include "program/StepRunners.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class ConstructionStepRunnersTest : public docform::StepRunnerFixture {
protected:

    template <class T>
    T* At(size_t i)
    {
        return i < doc.Elements.size() ? dynamic_cast<T*>(doc.Elements[i].get()) : nullptr;
    }
    static void ExpectLine(const TLine* line, double x1, double y1, double x2, double y2, double tol = 1e-4)
    {
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->Start.GetX(), x1, tol);
        EXPECT_NEAR(line->Start.GetY(), y1, tol);
        EXPECT_NEAR(line->End.GetX(), x2, tol);
        EXPECT_NEAR(line->End.GetY(), y2, tol);
    }
    static void ExpectPoint(const TPoint2D& point, double x, double y, double tol = 1e-6)
    {
        EXPECT_NEAR(point.GetX(), x, tol);
        EXPECT_NEAR(point.GetY(), y, tol);
    }
    // The run is back as it was: no tool of the step left chosen, no pick
    // in hand, no replay marked.
    void ExpectIdle()
    {
        EXPECT_EQ(doc.ToolKind, ToolNoneYet);
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_EQ(PickCount, 0);
        EXPECT_FALSE(doc.ReplayingWholePicks);
    }
};

// One row per op: the references as its recorder stores them, the elements
// the step adds (as many as the run counts for the op), and what they are.
TEST_F(ConstructionStepRunnersTest, EachOpReplaysTheToolOfItsCodeFromTheReferences)
{
    AddCircle(0, 0, 5);      // 0
    AddCircle(6, 0, 5);      // 1
    AddCircle(0, 0, 10);     // 2
    AddCircle(40, 0, 5);     // 3
    AddPoint(10, 0);         // 4
    AddPoint(0, 0);          // 5
    AddPoint(10, 1);         // 6
    AddPoint(20, 0);         // 7
    AddLine(0, 20, 30, 20);  // 8
    AddLine(0, 0, 10, 0);    // 9
    AddLine(0, 1, 10, 6);    // 10
    doc.BSplinePrototype.SmoothDegree = 70;

    struct Case {
        std::string Name;
        TAutoMethodInspection Step;
        size_t Added;
        std::function<void(size_t first)> Check;
    };
    // The B-spline taught at 40 %, its copy kept with the step.
    TAutoMethodInspection spline = Step(OpBSpline, {{5, 0}, {6, 0}, {7, 0}});
    auto taughtSpline = std::make_shared<TBSpline>();
    taughtSpline->SmoothDegree = 40;
    spline.Copy1 = taughtSpline;
    spline.Copy1Valid = 1;
    TAutoMethodInspection central = Step(OpCentralLine, {{9, -1}, {10, -1}});
    central.ImagePoints1[0] = MachineImgPoint(1.0, 0.0);
    central.ImagePoints1[1] = MachineImgPoint(1.0, 1.5);
    const std::vector<Case> cases = {
        {"circles intersection (op 43)", Step(OpCirclesIntersection, {{0, -1}, {1, -1}}), 2,
         [this](size_t first) {
             auto* a = At<TPoint2D>(first);
             auto* b = At<TPoint2D>(first + 1);
             ASSERT_NE(a, nullptr);
             ASSERT_NE(b, nullptr);
             ExpectPoint(*a, 3.0, 4.0);
             ExpectPoint(*b, 3.0, -4.0);
             EXPECT_FALSE(a->SecondResult);
             EXPECT_TRUE(b->SecondResult);
         }},
        {"central line (op 44)", central, 1,
         [this](size_t first) { ExpectLine(At<TLine>(first), 0.0, 0.4721, 10.0, 2.8328); }},
        {"tangents from a point (op 45)", Step(OpPointCircleTangentLines, {{4, 0}, {0, -1}}), 2,
         [this](size_t first) {
             ExpectLine(At<TLine>(first), 2.5, 4.330127, 10.0, 0.0);
             ExpectLine(At<TLine>(first + 1), 2.5, -4.330127, 10.0, 0.0);
             EXPECT_NEAR(At<TLine>(first)->GetLength(), 8.660254, 1e-6);
             EXPECT_TRUE(At<TLine>(first + 1)->SecondResult);
         }},
        {"regression line (op 46)", Step(OpRegressionLine, {{5, 0}, {6, 0}, {7, 0}}), 1,
         [this](size_t first) {
             auto* line = At<TRegressionLine>(first);
             ExpectLine(line, 0.0, 1.0 / 3, 20.0, 1.0 / 3);
             EXPECT_NEAR(line->AverageShift, 4.0 / 9, 1e-6);
             EXPECT_NEAR(line->MaxShift, 2.0 / 3, 1e-6);
             EXPECT_NEAR(line->MinShift, 1.0 / 3, 1e-6);
         }},
        // The smoothing it was taught with; the operator's setting stays.
        {"B-spline (op 48)", spline, 1,
         [this](size_t first) {
             auto* built = At<TBSpline>(first);
             ASSERT_NE(built, nullptr);
             EXPECT_EQ(built->SmoothDegree, 40);
             ASSERT_EQ(built->GetPointCount(), 3);
             ExpectPoint(built->GetPoints()[1], 10.0, 1.0);
             EXPECT_EQ(doc.BSplinePrototype.SmoothDegree, 70);
         }},
        // A step without its copy: the operator's setting.
        {"B-spline without a copy (op 48)", Step(OpBSpline, {{5, 0}, {6, 0}, {7, 0}}), 1,
         [this](size_t first) {
             auto* built = At<TBSpline>(first);
             ASSERT_NE(built, nullptr);
             EXPECT_EQ(built->SmoothDegree, 70);
         }},
        // A point element, a line's end and a circle's centre, in pick order.
        {"point group (op 49)", Step(OpPointGroup, {{4, 0}, {10, 1}, {3, 0}}), 1,
         [this](size_t first) {
             auto* group = At<TPoint2DCollect>(first);
             ASSERT_NE(group, nullptr);
             ASSERT_EQ(group->GetCount(), 3);
             ExpectPoint(group->GetPoints()[0], 10.0, 0.0);
             ExpectPoint(group->GetPoints()[1], 10.0, 6.0);
             ExpectPoint(group->GetPoints()[2], 40.0, 0.0);
         }},
        {"two-circle tangents (op 51)", Step(OpTwoCircleTangentLine, {{2, -1}, {3, -1}}), 2,
         [this](size_t first) {
             ExpectLine(At<TLine>(first), 1.25, -9.921567, 40.625, -4.960784);
             ExpectLine(At<TLine>(first + 1), 1.25, 9.921567, 40.625, 4.960784);
             EXPECT_FALSE(At<TLine>(first)->SecondResult);
             EXPECT_TRUE(At<TLine>(first + 1)->SecondResult);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t before = doc.Elements.size();
        EXPECT_TRUE(Run(c.Step));
        ASSERT_EQ(doc.Elements.size(), before + c.Added);
        EXPECT_EQ(program.CountStepElements(static_cast<int32_t>(program.Steps.size() - 1),
                                            static_cast<int32_t>(program.Steps.size() - 1)),
                  static_cast<int32_t>(c.Added));
        c.Check(before);
        ExpectIdle();
    }
    EXPECT_TRUE(Responder().Shown().empty());
}

// Op 45 taught with the circle picked first: its point reference is the
// only point of the step, and the replay takes it as the point, not as the
// last point of a circle fitted from points.
TEST_F(ConstructionStepRunnersTest, TangentsFromAPointTaughtCircleFirstReplayWithNoBox)
{
    AddCircle(0, 0, 5);  // 0
    AddPoint(10, 0);     // 1
    AddPoint(1, 1);      // 2, inside the circle
    for (const auto& refs : {std::vector<TObjectPointTable>{{0, -1}, {1, 0}},
                             std::vector<TObjectPointTable>{{1, 0}, {0, -1}}}) {
        SCOPED_TRACE(refs[0].ElementIndex);
        const size_t before = doc.Elements.size();
        ASSERT_TRUE(Run(Step(OpPointCircleTangentLines, refs)));
        ASSERT_EQ(doc.Elements.size(), before + 2);
        ExpectLine(At<TLine>(before), 2.5, 4.330127, 10.0, 0.0, 1e-6);
        ExpectLine(At<TLine>(before + 1), 2.5, -4.330127, 10.0, 0.0, 1e-6);
        EXPECT_TRUE(Responder().Shown().empty());
        ExpectIdle();
    }

    // A point inside the circle: the tool's own refusal fails the step, and
    // the replay mark is gone all the same.
    Responder().Answer(IDOK);
    const size_t count = doc.Elements.size();
    EXPECT_FALSE(Run(Step(OpPointCircleTangentLines, {{0, -1}, {2, 0}})));
    EXPECT_EQ(doc.Elements.size(), count);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "No Tangent Line!!");
    ExpectIdle();
}

// Op 44 pairs the ends of its lines by where the teaching pressed each one,
// not by the replay's own presses: pressed near the second line's far end,
// the central line runs between the other ends. The presses are kept as
// machine positions, so a view zoomed and moved since changes nothing.
TEST_F(ConstructionStepRunnersTest, CentralLineReplaysTheTaughtStartAndEnd)
{
    AddLine(0, 0, 10, 0);  // 0
    AddLine(0, 1, 10, 6);  // 1
    struct Case {
        const char* Name;
        double Press2X, Press2Y;  // the press on the second line
        double X1, Y1, X2, Y2;    // the central line
    };
    const Case cases[] = {
        {"both near their starts", 1.0, 1.5, 0.0, 0.4721, 10.0, 2.8328},
        {"the second near its end", 9.0, 5.5, 1.2973, 0.7784, 1.5707, 0.8429},
    };
    for (bool viewMoved : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (viewMoved ? ", view moved" : ""));
            TAutoMethodInspection step = Step(OpCentralLine, {{0, -1}, {1, -1}});
            step.ImagePoints1[0] = MachineImgPoint(1.0, 0.0);
            step.ImagePoints1[1] = MachineImgPoint(c.Press2X, c.Press2Y);
            // The pixels of the teaching's view, which the replay must not use.
            step.ImagePoints1[0].PixelX = step.ImagePoints1[1].PixelX = 400;
            step.ImagePoints1[0].PixelY = step.ImagePoints1[1].PixelY = 300;
            const size_t before = doc.Elements.size();
            ASSERT_TRUE(Run(step));
            ASSERT_EQ(doc.Elements.size(), before + 1);
            ExpectLine(At<TLine>(before), c.X1, c.Y1, c.X2, c.Y2);
            ExpectIdle();
        }
        ViewScale /= 3.0;
        doc.Grid.OriginX -= 7.0;
        doc.Grid.OriginY += 4.0;
        doc.RefreshAllElements();
    }
    EXPECT_TRUE(Responder().Shown().empty());
}

// A parallel pair is recorded as its first line's start; the line of the
// pair the teaching pressed is the one the replay takes.
TEST_F(ConstructionStepRunnersTest, CentralLineReplaysTheLineOfAPairThatWasPressed)
{
    TLine low, high;
    low.Start.SetX(0);
    low.End.SetX(10);
    high.Start.SetX(0);
    high.Start.SetY(4);
    high.End.SetX(10);
    high.End.SetY(4);
    low.UpdateLength();
    high.UpdateLength();
    Append(std::make_unique<TParallelLine>(low, high));  // 0
    AddLine(0, 10, 10, 10);                               // 1
    for (const auto& [pressY, centralY] : {std::pair{0.5, 5.0}, std::pair{3.5, 7.0}}) {
        SCOPED_TRACE(pressY);
        TAutoMethodInspection step = Step(OpCentralLine, {{0, 0}, {1, -1}});
        step.ImagePoints1[0] = MachineImgPoint(1.0, pressY);
        step.ImagePoints1[1] = MachineImgPoint(1.0, 10.0);
        const size_t before = doc.Elements.size();
        ASSERT_TRUE(Run(step));
        ASSERT_EQ(doc.Elements.size(), before + 1);
        ExpectLine(At<TLine>(before), 0.0, centralY, 10.0, centralY);
        ExpectIdle();
    }
}

}  // namespace
