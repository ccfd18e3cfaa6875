// The point tools (regression line, B-spline, point group) driven by right
// presses on the feature view, with the highlighted element set as hovering
// sets it: the step text after every press, the figure each builds, the
// wanted number changed on the way or below 1, and the step taught while the
// program records.
#include "program/ProgramForm.h"

#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/ImageElement.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/Line.h"
#include "geometry/Point2DCollect.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/Responder.h"
#include "program/StepCodes.h"
#include "program/StepRunners.h"

#include <cmath>
#include <vector>

using progform::ProgramFormTest;

namespace {

struct TXY {
    double X, Y;
};

// The points of a figure the tools build, in their order.
std::vector<TXY> FigurePoints(TElement& element)
{
    std::vector<TXY> points;
    if (auto* line = dynamic_cast<TRegressionLine*>(&element))
        for (const TPoint2D& p : line->Points) points.push_back({p.GetX(), p.GetY()});
    if (auto* spline = dynamic_cast<TBSpline*>(&element))
        for (int i = 0; i < spline->GetPointCount(); ++i)
            points.push_back({spline->GetPoints()[i].GetX(), spline->GetPoints()[i].GetY()});
    if (auto* group = dynamic_cast<TPoint2DCollect*>(&element))
        for (int i = 0; i < group->GetCount(); ++i)
            points.push_back({group->GetPoints()[i].GetX(), group->GetPoints()[i].GetY()});
    return points;
}

class PointToolTest : public ProgramFormTest {
protected:
    PointToolTest() { PointsToPick = 3; }

    TElement& At(int index) const { return *doc.Elements[static_cast<size_t>(index)]; }
    void PressAt(int index, int x, int y)
    {
        PickedElementIndex = index;
        RightClick(QPoint(x, y));
    }
    void PressOn(int index, const TPoint2D& p, int dx = 0) { PressAt(index, p.GetPixelX() + dx, p.GetPixelY()); }
    void PressPoint(int index) { PressOn(index, static_cast<TPoint2D&>(At(index))); }
    AnsiString Step() const { return ObjectStepPnl->Caption(); }
    void AddPoints(const std::vector<TXY>& points)
    {
        for (const TXY& p : points) AddPoint(p.X, p.Y);
    }
    void ExpectPoints(TElement& element, const std::vector<TXY>& expected) const
    {
        const std::vector<TXY> points = FigurePoints(element);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].X, expected[i].X) << i;
            EXPECT_EQ(points[i].Y, expected[i].Y) << i;
        }
    }
};

struct TToolCase {
    int16_t Code;
    const char* Type;
    uint16_t Op;
};
constexpr TToolCase PointTools[] = {
    {ToolRegressionLineCode, "RegressionLine", OpRegressionLine},
    {ToolBSplineCode, "BSpline", OpBSpline},
    {ToolPointGroupCode, "Point2DCollect", OpPointGroup},
};

}  // namespace

TEST_F(PointToolTest, ThreePicksBuildTheFigureOfEachToolFromThePointsInPickOrder)
{
    const std::vector<TXY> points = {{0, 0}, {10, 1}, {20, 0}};
    for (const TToolCase& tool : PointTools) {
        SCOPED_TRACE(tool.Type);
        doc.Clear();
        AddPoints(points);
        doc.SetToolKind(static_cast<uint16_t>(tool.Code));
        ASSERT_EQ(Step(), "0/3:0/1");
        const int order[] = {2, 0, 1};
        const char* steps[] = {"1/3:0/1", "2/3:0/1", "0/3:0/1"};
        for (int k = 0; k < 3; ++k) {
            PressPoint(order[k]);
            EXPECT_EQ(Step(), steps[k]) << k;
        }
        ASSERT_EQ(doc.Elements.size(), 4u);
        EXPECT_EQ(At(3).GetTypeName(), tool.Type);
        ExpectPoints(At(3), {points[2], points[0], points[1]});
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_EQ(doc.ToolKind, tool.Code);
        EXPECT_TRUE(program.Steps.empty());  // not recording
    }
}

TEST_F(PointToolTest, RegressionLineRunsAlongTheAxisOfLargerSpreadWithItsShifts)
{
    struct Case {
        std::vector<TXY> points;
        TXY start, end;
        double average, largest, smallest;
    } cases[] = {
        {{{0, 0}, {10, 1}, {20, 0}}, {0, 1.0 / 3}, {20, 1.0 / 3}, 4.0 / 9, 2.0 / 3, 1.0 / 3},
        // Spread along Y: x = 0.05 y - 1/6; the points lie 1/6, 1/3 and 1/6
        // across it, each divided by the length of (1, -0.05).
        {{{0, 0}, {0, 10}, {1, 20}}, {-1.0 / 6, 0}, {5.0 / 6, 20}, 2.0 / 9 / std::sqrt(1.0025),
         1.0 / 3 / std::sqrt(1.0025), 1.0 / 6 / std::sqrt(1.0025)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.X);
        doc.Clear();
        AddPoints(c.points);
        doc.SetToolKind(ToolRegressionLineCode);
        for (int i = 0; i < 3; ++i) PressPoint(i);
        ASSERT_EQ(doc.Elements.size(), 4u);
        auto& line = static_cast<TRegressionLine&>(At(3));
        EXPECT_NEAR(line.Start.GetX(), c.start.X, 1e-9);
        EXPECT_NEAR(line.Start.GetY(), c.start.Y, 1e-9);
        EXPECT_NEAR(line.End.GetX(), c.end.X, 1e-9);
        EXPECT_NEAR(line.End.GetY(), c.end.Y, 1e-9);
        EXPECT_NEAR(line.AverageShift, c.average, 1e-9);
        EXPECT_NEAR(line.MaxShift, c.largest, 1e-9);
        EXPECT_NEAR(line.MinShift, c.smallest, 1e-9);
        EXPECT_NEAR(line.GetLength(), std::hypot(c.end.X - c.start.X, c.end.Y - c.start.Y), 1e-9);
    }
}

TEST_F(PointToolTest, PicksOfOtherElementsTakeTheirPointsAndAMissDoesNotCount)
{
    TLine& line = AddLine(0, 0, 10, 0);
    TCircle& circle = AddCircle(20, 5, 2);
    AddPoint(4, 4);
    doc.SetToolKind(ToolPointGroupCode);
    PressOn(0, line.End, 2);
    EXPECT_EQ(Step(), "1/3:0/1");
    // Away from the line's ends and from the circle's centre: nothing.
    PressAt(0, (line.Start.GetPixelX() + line.End.GetPixelX()) / 2, line.Start.GetPixelY());
    PressOn(1, circle.Center, 30);
    EXPECT_EQ(Step(), "1/3:0/1");
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(doc.PickedPoints.size(), 1u);
    // A point element is taken wherever the press lands.
    PressAt(2, 0, 0);
    EXPECT_EQ(Step(), "2/3:0/1");
    PressOn(1, circle.Center, -3);
    EXPECT_EQ(Step(), "0/3:0/1");
    ASSERT_EQ(doc.Elements.size(), 4u);
    ExpectPoints(At(3), {{10, 0}, {4, 4}, {20, 5}});
}

TEST_F(PointToolTest, TheSamePointThreeTimesGivesAFigureOfThreeEqualPoints)
{
    AddPoint(2, 3);
    AddPoint(9, 9);
    for (int16_t code : {ToolPointGroupCode, ToolBSplineCode}) {
        SCOPED_TRACE(code);
        doc.SetToolKind(static_cast<uint16_t>(code));
        for (int i = 0; i < 3; ++i) PressPoint(0);
        EXPECT_EQ(Step(), "0/3:0/1");
        ExpectPoints(*doc.Elements.back(), {{2, 3}, {2, 3}, {2, 3}});
    }
    // A regression line has no direction through one place: nothing, and no
    // message.
    const size_t before = doc.Elements.size();
    const size_t shown = Responder().Shown().size();
    doc.SetToolKind(ToolRegressionLineCode);
    for (int i = 0; i < 3; ++i) PressPoint(0);
    EXPECT_EQ(Step(), "0/3:0/1");
    EXPECT_EQ(doc.Elements.size(), before);
    EXPECT_EQ(Responder().Shown().size(), shown);
    EXPECT_TRUE(doc.PickedPoints.empty());
}

TEST_F(PointToolTest, TheWantedNumberChangedWhileCollectingTakesEffectAtTheNextPress)
{
    AddPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Raised from 3 to 5 after two picks: the fifth builds the group.
    doc.SetToolKind(ToolPointGroupCode);
    PressPoint(0);
    PressPoint(1);
    PointsToPick = 5;
    PressPoint(2);
    EXPECT_EQ(Step(), "3/5:0/1");
    PressPoint(3);
    EXPECT_EQ(Step(), "4/5:0/1");
    PressPoint(4);
    EXPECT_EQ(Step(), "0/5:0/1");
    ASSERT_EQ(doc.Elements.size(), 6u);
    ExpectPoints(At(5), {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});

    // Lowered from 3 to 2 after two picks: the next accepted pick builds
    // the group of the first two.
    PointsToPick = 3;
    doc.SetToolKind(ToolPointGroupCode);
    PressPoint(0);
    PressPoint(1);
    PointsToPick = 2;
    PressOn(5, static_cast<TPoint2D&>(At(4)), 40);  // a miss: nothing built
    EXPECT_EQ(Step(), "1/2:0/1");
    EXPECT_EQ(doc.Elements.size(), 6u);
    PressPoint(4);
    EXPECT_EQ(Step(), "0/2:0/1");
    ASSERT_EQ(doc.Elements.size(), 7u);
    ExpectPoints(At(6), {{0, 0}, {1, 0}});
}

TEST_F(PointToolTest, AWantedNumberBelowTwoBuildsOnlyWhatOnePointMakes)
{
    AddPoint(2, 3);
    struct Case {
        int wanted;
        int16_t code;
        size_t added;
        const char* step;
    } cases[] = {
        {0, ToolPointGroupCode, 0, "0/0:0/1"},  {-2, ToolBSplineCode, 0, "0/-2:0/1"},
        {0, ToolRegressionLineCode, 0, "0/0:0/1"}, {1, ToolPointGroupCode, 1, "0/1:0/1"},
        {1, ToolBSplineCode, 1, "0/1:0/1"},     {1, ToolRegressionLineCode, 0, "0/1:0/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        SCOPED_TRACE(c.code);
        PointsToPick = c.wanted;
        doc.SetToolKind(static_cast<uint16_t>(c.code));
        const size_t before = doc.Elements.size();
        PressPoint(0);
        PressPoint(0);
        EXPECT_EQ(Step(), c.step);
        EXPECT_EQ(doc.Elements.size(), before + 2 * c.added);
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        if (c.added) ExpectPoints(*doc.Elements.back(), {{2, 3}});
    }
}

TEST_F(PointToolTest, TheBSplineTakesThePrototypesSmoothing)
{
    AddPoints({{0, 0}, {5, 4}, {10, 0}});
    doc.SetToolKind(ToolBSplineCode);
    for (int i = 0; i < 3; ++i) PressPoint(i);
    ASSERT_EQ(doc.Elements.size(), 4u);
    auto& first = static_cast<TBSpline&>(At(3));
    EXPECT_EQ(first.SmoothDegree, 100);
    // The curve starts at the first pick, on the view as well.
    ASSERT_FALSE(first.Curve.empty());
    EXPECT_NEAR(first.Curve.front().GetX(), 0, 1e-9);
    EXPECT_NEAR(first.Curve.front().GetY(), 0, 1e-9);
    const auto& start = static_cast<TPoint2D&>(At(0));
    EXPECT_NEAR(first.Curve.front().GetPixelX(), start.GetPixelX(), 1);
    EXPECT_NEAR(first.Curve.front().GetPixelY(), start.GetPixelY(), 1);

    doc.BSplinePrototype.SmoothDegree = 40;
    for (int i = 0; i < 3; ++i) PressPoint(i);
    ASSERT_EQ(doc.Elements.size(), 5u);
    auto& second = static_cast<TBSpline&>(At(4));
    EXPECT_EQ(second.SmoothDegree, 40);
    EXPECT_LT(second.Curve.size(), first.Curve.size());
}

TEST_F(PointToolTest, RecordingTeachesEachFigureWithOneReferencePerPointInPickOrder)
{
    TLine& line = AddLine(0, 0, 10, 0);
    TCircle& circle = AddCircle(20, 5, 2);
    circle.SetPointCount(2);
    circle.GetPoints()[1].SetX(22);
    circle.GetPoints()[1].SetY(5);
    TPoint2D& point = AddPoint(4, 4);
    // Circle point 1 reaches the view with a redraw.
    doc.RedrawAll();
    program.RecordingOn = true;
    program.RecordMode = 1;
    doc.BSplinePrototype.SmoothDegree = 40;
    for (const TToolCase& tool : PointTools) {
        SCOPED_TRACE(tool.Type);
        const size_t steps = program.Steps.size();
        doc.SetToolKind(static_cast<uint16_t>(tool.Code));
        PressOn(0, line.End, 1);
        PressPoint(2);
        PressOn(1, circle.GetPoints()[1], -1);
        EXPECT_EQ(Step(), "0/3:0/1");
        ASSERT_EQ(program.Steps.size(), steps + 1);
        const TAutoMethodInspection& step = program.Steps.back();
        EXPECT_EQ(step.OpCode, tool.Op);
        // The line's end, the point element by its own index, the circle's
        // second measured point.
        const std::vector<std::pair<int, int>> expected = {{0, 1}, {2, point.PointIndex}, {1, 2}};
        ASSERT_EQ(step.ReferencedPoints.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(step.ReferencedPoints[i].ElementIndex, expected[i].first) << i;
            EXPECT_EQ(step.ReferencedPoints[i].PointSelector, expected[i].second) << i;
        }
        EXPECT_EQ(doc.Elements.back()->GetTypeName(), tool.Type);
        // The step's copy of the figure: a B-spline's keeps its smoothing.
        ASSERT_TRUE(step.Copy1Valid && step.Copy1);
        EXPECT_EQ(step.Copy1->GetTypeName(), tool.Type);
        if (auto* spline = dynamic_cast<TBSpline*>(step.Copy1.get())) { EXPECT_EQ(spline->SmoothDegree, 40); }
    }
}

// An ellipse as the ellipse tool delivers it (one point, its centre) with
// its axis ends pressed by a point tool while the program records: each end
// keeps a number of its own, and the step replays at the ends it was taught
// on, a stored first axis end of the older numbering among them.
TEST_F(PointToolTest, APointToolTaughtOnTheAxisEndsOfAnEllipseReplaysAtThem)
{
    TImgEllipse image;
    image.Centre = MachineImgPoint(20, 15);
    image.FrameCentre = image.Centre;
    image.AxisPoints = {MachineImgPoint(28, 15), MachineImgPoint(12, 15), MachineImgPoint(20, 19),
                        MachineImgPoint(20, 11)};
    image.SemiAxisA = 8;
    image.SemiAxisB = 4;
    image.Area = 3.1415926535 * 32;
    doc.AddImageElement(&image);
    ASSERT_EQ(doc.Elements.size(), 1u);
    auto& ellipse = static_cast<TEllipse&>(At(0));
    ASSERT_EQ(ellipse.GetPointCount(), 1);
    const TPoint2D* ends[] = {&ellipse.MAEnd1, &ellipse.MAEnd2, &ellipse.MBEnd1, &ellipse.MBEnd2};

    PointsToPick = 4;
    program.RecordingOn = true;
    program.RecordMode = 1;
    doc.SetToolKind(static_cast<uint16_t>(ToolPointGroupCode));
    for (const TPoint2D* end : ends) PressOn(0, *end, 1);
    program.RecordingOn = false;
    ASSERT_EQ(program.Steps.size(), 1u);
    const TAutoMethodInspection taught = program.Steps.back();
    ASSERT_EQ(taught.OpCode, OpPointGroup);
    ASSERT_EQ(taught.ReferencedPoints.size(), 4u);
    std::vector<int> selectors;
    for (const TObjectPointTable& ref : taught.ReferencedPoints) {
        EXPECT_EQ(ref.ElementIndex, 0);
        selectors.push_back(ref.PointSelector);
    }
    // None of them the number of the ellipse's one point or its centre.
    EXPECT_EQ(selectors, (std::vector<int>{5, 2, 3, 4}));

    struct Case {
        const char* Name;
        std::vector<TObjectPointTable> References;
    };
    const Case cases[] = {
        {"as taught", taught.ReferencedPoints},
        // The first axis end stored as 1, as it once was numbered: an
        // ellipse of one point has no other point of that number to press.
        {"the first axis end of the older numbering", {{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAutoMethodInspection step = taught;
        step.ReferencedPoints = c.References;
        program.Steps.push_back(step);
        const TStepRunner runner = FindStepRunner(OpPointGroup);
        ASSERT_NE(runner, nullptr);
        const size_t before = doc.Elements.size();
        ASSERT_TRUE(runner(program, static_cast<int32_t>(program.Steps.size() - 1), program.Steps.back()));
        ASSERT_EQ(doc.Elements.size(), before + 1);
        ExpectPoints(At(static_cast<int>(before)), {{28, 15}, {12, 15}, {20, 19}, {20, 11}});
    }
}
