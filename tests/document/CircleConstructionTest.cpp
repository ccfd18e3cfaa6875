// The constructions on circles driven by right presses on the feature view,
// with the highlighted element set as hovering sets it: the two outer
// tangents of two circles (tool 19), the crossings of two circles (tool 11)
// and the tangents from a point to a circle (tool 13). The step text after
// every press, the elements they add and their values, the messages, fitted
// circles that leave the list before the completion, and the steps they
// record while the measuring program records.
#include "document/DocumentForm.h"

#include "geometry/PointCircleTangentLine.h"
#include "geometry/TwoCircleCrossPoints.h"
#include "geometry/TwoCircleTangentLine.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using docform::DocumentFormTest;

namespace {

struct TCircleSpec {
    double X, Y, R;
};
struct TSegment {
    double X1, Y1, X2, Y2;
};

constexpr const char* NoTangent = "No Tangent Line!!";
constexpr const char* NoIntersection = "No Intersection!!";
constexpr const char* SamePoints = "Same Points Exsist in Data Structure!!";
constexpr const char* SameLine = "Same Line!!";

class CircleConstructionTest : public DocumentFormTest {
protected:
    CircleConstructionTest()
    {
        PointsToPick = 3;
        // Every message box is closed with OK; Shown() keeps what it said.
        Responder().SetHandler([](const TDialogRequest&) -> std::optional<TDialogAnswer> {
            TDialogAnswer ok;
            ok.Result = IDOK;
            return ok;
        });
    }

    TElement& At(int index) const { return *doc.Elements[static_cast<size_t>(index)]; }
    template <class T>
    T& As(int index) const
    {
        auto* element = dynamic_cast<T*>(&At(index));
        EXPECT_NE(element, nullptr) << index;
        return *element;
    }
    size_t Count() const { return doc.Elements.size(); }
    // A press on the pixel of point p (dx pixels to its right) while element
    // index is the highlighted one.
    void PressOn(int index, const TPoint2D& p, int dx = 0)
    {
        PickedElementIndex = index;
        RightClick(QPoint(p.GetPixelX() + dx, p.GetPixelY()));
    }
    void PressPoint(int index) { PressOn(index, As<TPoint2D>(index)); }
    // A circle element well off its centre: taken whole, no point.
    void PressCircleAway(int index) { PressOn(index, As<TCircle>(index).Center, 30); }
    // A line element half way between its ends: no point, no circle.
    void PressLineAway(int index)
    {
        const auto& line = As<TLine>(index);
        PickedElementIndex = index;
        RightClick(QPoint((line.Start.PixelX + line.End.PixelX) / 2, (line.Start.PixelY + line.End.PixelY) / 2));
    }
    AnsiString Step() const { return ObjectStepPnl->Caption(); }
    // The texts of the message boxes shown since the last call, each with the
    // edition caption.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        const auto& shown = Responder().Shown();
        for (size_t i = seen_; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].Request.Caption, VmMessage->EditionCaption);
            texts.push_back(shown[i].Request.Text.str());
        }
        seen_ = shown.size();
        return texts;
    }
    void ExpectSegment(int index, const TSegment& s, bool second)
    {
        SCOPED_TRACE(index);
        const auto& line = As<TLine>(index);
        EXPECT_EQ(line.GetTypeName(), "Line");
        EXPECT_NEAR(line.GetStart().GetX(), s.X1, 1e-6);
        EXPECT_NEAR(line.GetStart().GetY(), s.Y1, 1e-6);
        EXPECT_NEAR(line.GetEnd().GetX(), s.X2, 1e-6);
        EXPECT_NEAR(line.GetEnd().GetY(), s.Y2, 1e-6);
        EXPECT_NEAR(line.GetLength(), std::hypot(s.X2 - s.X1, s.Y2 - s.Y1), 1e-6);
        EXPECT_EQ(line.SecondResult, second);
    }
    void ExpectPoint(int index, double x, double y, bool second)
    {
        SCOPED_TRACE(index);
        const auto& point = As<TPoint2D>(index);
        EXPECT_EQ(point.GetTypeName(), "Point2D");
        EXPECT_NEAR(point.GetX(), x, 1e-9);
        EXPECT_NEAR(point.GetY(), y, 1e-9);
        EXPECT_EQ(point.SecondResult, second);
    }
    void AddPoints(const std::vector<std::pair<double, double>>& points)
    {
        for (const auto& [x, y] : points) AddPoint(x, y);
    }
    void StartRecording()
    {
        program.Document = &doc;
        doc.AutoInspection = &program;
        program.RecordingOn = 1;
        program.RecordMode = 1;
    }
    static std::vector<std::pair<int, int>> RefsOf(const TAutoMethodInspection& step)
    {
        std::vector<std::pair<int, int>> refs;
        for (const TObjectPointTable& r : step.ReferencedPoints) refs.emplace_back(r.ElementIndex, r.PointSelector);
        return refs;
    }

    TAutoInspection program;

private:
    size_t seen_ = 0;
};

using TRefs = std::vector<std::pair<int, int>>;

}  // namespace

// ------------------------------------------------------- the shared frame

TEST_F(CircleConstructionTest, TwoCircleToolShowsItsProgressAfterEveryPress)
{
    AddCircle(0, 0, 10);  // 0
    AddCircle(40, 0, 5);  // 1
    doc.SetToolKind(ToolTwoCircleTangentLineCode);
    ASSERT_EQ(Step(), "0/6:0/2");
    struct Row {
        const char* What;
        int Element;
        int Dx;  // pixels right of its centre: 30 is away from every point
        const char* Step;
        size_t Elements;
        size_t Picks;
    };
    const Row rows[] = {
        {"first circle, away from its points", 0, 30, "3/6:1/2", 2, 0},
        {"the same circle again is ignored", 0, 30, "3/6:1/2", 2, 0},
        {"a second circle completes", 1, 30, "0/6:0/2", 4, 0},
        {"a circle pressed near its centre is also a point", 0, 2, "4/6:1/2", 4, 1},
        {"the second completes, the point dropped", 1, 30, "0/6:0/2", 6, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.What);
        PressOn(r.Element, As<TCircle>(r.Element).Center, r.Dx);
        EXPECT_EQ(Step(), r.Step);
        EXPECT_EQ(Count(), r.Elements);
        EXPECT_EQ(doc.PickedPoints.size(), r.Picks);
        EXPECT_EQ(doc.ToolKind, ToolTwoCircleTangentLineCode);
    }
    EXPECT_TRUE(Messages().empty());

    // Choosing the tool again drops the circle picked so far.
    PressCircleAway(0);
    ASSERT_EQ(Step(), "3/6:1/2");
    doc.SetToolKind(ToolTwoCircleTangentLineCode);
    EXPECT_EQ(Step(), "0/6:0/2");
    PressCircleAway(1);
    EXPECT_EQ(Step(), "3/6:1/2");
    EXPECT_EQ(Count(), 6u);
}

TEST_F(CircleConstructionTest, CirclePointsThatMakeNoCircleAreDroppedWithTheirMessage)
{
    struct Case {
        const char* What;
        uint16_t Tool;
        bool CircleFirst;  // a circle element picked before the points
        std::vector<std::pair<double, double>> Points;
        const char* Message;
        const char* Step;
    };
    const Case cases[] = {
        {"one pixel, tool 19", ToolTwoCircleTangentLineCode, false, {{0, 0}, {0, 0}, {0, 0}}, SamePoints, "0/6:0/2"},
        {"one line, tool 11", ToolCirclesIntersectionCode, false, {{0, 0}, {1, 1}, {2, 2}}, SameLine, "0/6:0/2"},
        {"one line after a circle, tool 11", ToolCirclesIntersectionCode, true, {{0, 0}, {1, 1}, {2, 2}}, SameLine,
         "3/6:1/2"},
        {"one pixel after the point, tool 13", ToolPointCircleTangentLinesCode, false,
         {{9, 9}, {0, 0}, {0, 0}, {0, 0}}, SamePoints, "1/4:1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        AddCircle(50, 50, 3);  // 0
        AddPoints(c.Points);
        doc.SetToolKind(c.Tool);
        if (c.CircleFirst) PressCircleAway(0);
        // Points at one place are one element pressed again.
        for (size_t i = 0; i < c.Points.size(); ++i) {
            const bool repeat = i > 0 && c.Points[i] == c.Points[i - 1];
            PressPoint(repeat ? static_cast<int>(i) : static_cast<int>(i) + 1);
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{c.Message});
        EXPECT_EQ(Count(), c.Points.size() + 1);
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_EQ(Step(), c.Step);
    }
}

TEST_F(CircleConstructionTest, CallInputAppliesTheToolToTheCurrentElementAtTheCorner)
{
    AddCircle(0, 0, 10);
    AddPoint(30, 30);
    AddCircle(40, 0, 5);
    doc.SetToolKind(ToolTwoCircleTangentLineCode);
    // The corner of the view is no point of the circle: taken whole only.
    PickedElementIndex = 0;
    doc.HandleImageClick(mbRight, 0, 0);
    EXPECT_EQ(Step(), "3/6:1/2");
    // A point element is taken wherever the press lies.
    PickedElementIndex = 1;
    doc.HandleImageClick(mbRight, 0, 0);
    EXPECT_EQ(Step(), "4/6:1/2");
    PickedElementIndex = 2;
    doc.HandleImageClick(mbRight, 0, 0);
    EXPECT_EQ(Step(), "0/6:0/2");
    EXPECT_EQ(Count(), 5u);
}

// ------------------------------------------- the outer tangents (tool 19)

TEST_F(CircleConstructionTest, OuterTangentsOfTwoCircleElements)
{
    struct Case {
        const char* What;
        TCircleSpec A, B;
        TSegment First, Second;
    };
    const Case cases[] = {
        {"radii 10 and 5, 40 apart on X", {0, 0, 10}, {40, 0, 5},
         {1.25, -9.921567, 40.625, -4.960784}, {1.25, 9.921567, 40.625, 4.960784}},
        {"the smaller circle first: the larger one still starts", {40, 0, 5}, {0, 0, 10},
         {1.25, -9.921567, 40.625, -4.960784}, {1.25, 9.921567, 40.625, 4.960784}},
        {"intersecting circles", {0, 0, 5}, {6, 0, 5}, {0, -5, 6, -5}, {0, 5, 6, 5}},
        {"equal circles on a vertical line", {0, 0, 2}, {0, 10, 2}, {-2, 0, -2, 10}, {2, 0, 2, 10}},
        {"equal circles on a horizontal line", {0, 0, 2}, {10, 0, 2}, {0, -2, 10, -2}, {0, 2, 10, 2}},
        // Parallel to the centre line at distance 1, from the right circle to
        // the left one, the upper line first.
        {"equal circles on a slanted line", {0, 0, 1}, {3, 4, 1}, {2.2, 4.6, -0.8, 0.6}, {3.8, 3.4, 0.8, -0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        AddCircle(c.A.X, c.A.Y, c.A.R);
        AddCircle(c.B.X, c.B.Y, c.B.R);
        doc.SetToolKind(ToolTwoCircleTangentLineCode);
        PressCircleAway(0);
        PressCircleAway(1);
        ASSERT_EQ(Count(), 4u);
        ExpectSegment(2, c.First, false);
        ExpectSegment(3, c.Second, true);
        EXPECT_EQ(Step(), "0/6:0/2");
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(CircleConstructionTest, CirclesWithoutOuterTangentsAreRefused)
{
    const std::pair<TCircleSpec, TCircleSpec> cases[] = {
        {{0, 0, 10}, {2, 0, 3}},  // nested
        {{0, 0, 10}, {0, 0, 5}},  // concentric
        {{0, 0, 10}, {5, 0, 5}},  // touching from inside
    };
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(b.X);
        doc.Clear();
        AddCircle(a.X, a.Y, a.R);
        AddCircle(b.X, b.Y, b.R);
        doc.SetToolKind(ToolTwoCircleTangentLineCode);
        PressCircleAway(0);
        PressCircleAway(1);
        EXPECT_EQ(Messages(), std::vector<std::string>{NoTangent});
        EXPECT_EQ(Count(), 2u);
        EXPECT_EQ(Step(), "0/6:0/2");
        // Idle again: the next pair starts from the first circle.
        PressCircleAway(1);
        EXPECT_EQ(Step(), "3/6:1/2");
    }
}

TEST_F(CircleConstructionTest, TheFittedCirclePickedWholeIsWithdrawnAndAnotherCircleCompletes)
{
    AddCircle(20, 0, 1);                   // 0
    AddPoints({{2, 0}, {0, 2}, {-2, 0}});  // 1 to 3
    doc.SetToolKind(ToolTwoCircleTangentLineCode);
    const char* steps[] = {"1/6:0/2", "2/6:0/2", "3/6:1/2"};
    for (int i = 1; i <= 3; ++i) {
        PressPoint(i);
        EXPECT_EQ(Step(), steps[i - 1]);
    }
    ASSERT_EQ(Count(), 5u);
    ASSERT_EQ(At(4).GetTypeName(), "Circle");
    // The fitted circle itself, away from its points.
    PressCircleAway(4);
    EXPECT_EQ(Step(), "3/6:1/2");
    EXPECT_EQ(Count(), 5u);
    PressCircleAway(0);
    ASSERT_EQ(Count(), 7u);
    EXPECT_EQ(Step(), "0/6:0/2");
    // Each tangent from the larger circle, the fitted one about (0, 0) of
    // radius 2, to the element.
    for (int i : {5, 6}) {
        const auto& line = As<TLine>(i);
        EXPECT_NEAR(std::hypot(line.GetStart().GetX(), line.GetStart().GetY()), 2, 1e-9);
        EXPECT_NEAR(std::hypot(line.GetEnd().GetX() - 20, line.GetEnd().GetY()), 1, 1e-9);
        EXPECT_EQ(line.SecondResult, i == 6);
    }
    EXPECT_TRUE(Messages().empty());
}

// ------------------------------------------------- the crossings (tool 11)

TEST_F(CircleConstructionTest, CrossingsOfTwoCircleElements)
{
    struct Case {
        const char* What;
        TCircleSpec A, B;
        double X1, Y1, X2, Y2;
    };
    const Case cases[] = {
        {"level centres: the larger Y first", {0, 0, 5}, {6, 0, 5}, 3, 4, 3, -4},
        {"the other order gives the same points", {6, 0, 5}, {0, 0, 5}, 3, 4, 3, -4},
        {"centres one above the other: the larger X first", {0, 0, 5}, {0, 6, 5}, 4, 3, -4, 3},
        {"touching from outside: one point twice", {0, 0, 5}, {10, 0, 5}, 5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        AddCircle(c.A.X, c.A.Y, c.A.R);
        AddCircle(c.B.X, c.B.Y, c.B.R);
        doc.SetToolKind(ToolCirclesIntersectionCode);
        PressCircleAway(0);
        EXPECT_EQ(Step(), "3/6:1/2");
        PressCircleAway(1);
        ASSERT_EQ(Count(), 4u);
        ExpectPoint(2, c.X1, c.Y1, false);
        ExpectPoint(3, c.X2, c.Y2, true);
        EXPECT_EQ(Step(), "0/6:0/2");
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(CircleConstructionTest, CircleElementsThatDoNotMeetAreRefusedButAFittedCircleStaysSilently)
{
    const std::pair<TCircleSpec, TCircleSpec> refused[] = {
        {{0, 0, 1}, {10, 0, 1}},  // apart
        {{0, 0, 10}, {1, 0, 2}},  // one inside the other
        {{0, 0, 5}, {0, 0, 3}},   // concentric
    };
    for (const auto& [a, b] : refused) {
        SCOPED_TRACE(b.R);
        doc.Clear();
        AddCircle(a.X, a.Y, a.R);
        AddCircle(b.X, b.Y, b.R);
        doc.SetToolKind(ToolCirclesIntersectionCode);
        PressCircleAway(0);
        PressCircleAway(1);
        EXPECT_EQ(Messages(), std::vector<std::string>{NoIntersection});
        EXPECT_EQ(Count(), 2u);
        EXPECT_EQ(Step(), "0/6:0/2");
    }

    // A circle element and a circle fitted far from it: the fitted circle
    // joins the document, nothing else, and no message.
    doc.Clear();
    AddCircle(0, 0, 1);
    AddPoints({{20, 0}, {22, 2}, {24, 0}});
    doc.SetToolKind(ToolCirclesIntersectionCode);
    PressCircleAway(0);
    const char* steps[] = {"4/6:1/2", "5/6:1/2", "0/6:0/2"};
    for (int i = 1; i <= 3; ++i) {
        PressPoint(i);
        EXPECT_EQ(Step(), steps[i - 1]);
    }
    ASSERT_EQ(Count(), 5u);
    EXPECT_EQ(At(4).GetTypeName(), "Circle");
    EXPECT_NEAR(As<TCircle>(4).Radius, 2, 1e-9);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CircleConstructionTest, SixPointsGiveTwoFittedCirclesAndTheirCrossings)
{
    // About (0, 0) and (6, 0), both of radius 5.
    AddPoints({{5, 0}, {0, 5}, {-5, 0}, {11, 0}, {6, 5}, {1, 0}});
    doc.SetToolKind(ToolCirclesIntersectionCode);
    const char* steps[] = {"1/6:0/2", "2/6:0/2", "3/6:1/2", "4/6:1/2", "5/6:1/2", "0/6:0/2"};
    const size_t counts[] = {6, 6, 7, 7, 7, 10};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        PressPoint(i);
        EXPECT_EQ(Step(), steps[i]);
        EXPECT_EQ(Count(), counts[i]);
    }
    EXPECT_EQ(At(6).GetTypeName(), "Circle");
    EXPECT_EQ(At(7).GetTypeName(), "Circle");
    ExpectPoint(8, 3, 4, false);
    ExpectPoint(9, 3, -4, true);
}

TEST_F(CircleConstructionTest, AFittedCircleThatLeftTheListIsAskedForAgain)
{
    // Tool 11: one circle element (0) and circles fitted from the points
    // (1 to 6); elements 7 on are the fitted ones.
    AddCircle(3, 0, 5);
    AddPoints({{5, 0}, {0, 5}, {-5, 0}, {11, 0}, {6, 5}, {1, 0}});
    doc.SetToolKind(ToolCirclesIntersectionCode);

    // A fitted circle deleted before the circle element completes the pair:
    // the element waits for another circle from points.
    for (int i = 1; i <= 3; ++i) PressPoint(i);
    ASSERT_EQ(Count(), 8u);
    PickedElementIndex = 7;
    doc.DeleteByCall();
    ASSERT_EQ(Count(), 7u);
    PressCircleAway(0);
    EXPECT_EQ(Step(), "3/6:1/2");
    EXPECT_EQ(Count(), 7u);
    for (int i = 4; i <= 6; ++i) PressPoint(i);
    // The circle about (6, 0) of radius 5 meets the element about (3, 0).
    ASSERT_EQ(Count(), 10u);
    EXPECT_EQ(Step(), "0/6:0/2");
    ExpectPoint(8, 4.5, std::sqrt(25 - 2.25), false);
    ExpectPoint(9, 4.5, -std::sqrt(25 - 2.25), true);

    // Two fitted circles, the first deleted before the second is fitted:
    // the second serves as the first, and a circle element completes.
    doc.SetToolKind(ToolCirclesIntersectionCode);
    for (int i = 1; i <= 3; ++i) PressPoint(i);
    ASSERT_EQ(Count(), 11u);
    PickedElementIndex = 10;
    doc.DeleteByCall();
    for (int i = 4; i <= 6; ++i) PressPoint(i);
    ASSERT_EQ(Count(), 11u);
    EXPECT_EQ(At(10).GetTypeName(), "Circle");
    EXPECT_EQ(Step(), "3/6:1/2");
    PressCircleAway(0);
    ASSERT_EQ(Count(), 13u);
    EXPECT_EQ(Step(), "0/6:0/2");
    ExpectPoint(11, 4.5, std::sqrt(25 - 2.25), false);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CircleConstructionTest, TheSecondCrossingOfACircleAndALineIsMarkedAsTheSecondResult)
{
    // Tool 10 appends its second point as tool 11 does.
    AddCircle(0, 0, 5);
    AddLine(-10, 3, 10, 3);
    doc.SetToolKind(ToolCircleAndLineIntersectionCode);
    PressCircleAway(0);
    PressLineAway(1);
    ASSERT_EQ(Count(), 4u);
    EXPECT_FALSE(At(2).SecondResult);
    EXPECT_TRUE(At(3).SecondResult);
    EXPECT_NEAR(std::fabs(As<TPoint2D>(3).GetX()), 4, 1e-9);
    EXPECT_NEAR(As<TPoint2D>(3).GetY(), 3, 1e-9);
}

// ------------------------------------ the tangents from a point (tool 13)

TEST_F(CircleConstructionTest, TangentsFromAPointToACircleElementInEitherOrder)
{
    const TSegment first{2.5, 4.330127, 10, 0};
    const TSegment second{2.5, -4.330127, 10, 0};
    struct Case {
        const char* What;
        bool CircleFirst;
        bool MissBetween;  // a press that picks nothing between the two
        const char* Middle;
    };
    const Case cases[] = {
        {"point first", false, false, "1/4:1/2"},
        {"circle first", true, false, "3/4:1/2"},
        {"circle first, then a press on nothing", true, true, "3/4:1/2"},
        {"point first, then a press on nothing", false, true, "1/4:1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        AddCircle(0, 0, 5);       // 0
        AddPoint(10, 0);          // 1
        AddLine(0, 20, 10, 20);   // 2
        doc.SetToolKind(ToolPointCircleTangentLinesCode);
        ASSERT_EQ(Step(), "0/4:0/2");
        if (c.CircleFirst)
            PressCircleAway(0);
        else
            PressPoint(1);
        EXPECT_EQ(Step(), c.Middle);
        if (c.MissBetween) {
            PressLineAway(2);
            EXPECT_EQ(Step(), c.Middle);
        }
        if (c.CircleFirst)
            PressPoint(1);
        else
            PressCircleAway(0);
        ASSERT_EQ(Count(), 5u);
        ExpectSegment(3, first, false);
        ExpectSegment(4, second, true);
        EXPECT_NEAR(As<TLine>(3).GetLength(), 8.660254, 1e-6);
        EXPECT_EQ(Step(), "0/4:0/2");
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(CircleConstructionTest, APointInsideACircleElementOrItsCentreIsRefused)
{
    // The centre pressed with no point in hand: the centre becomes the point
    // and the circle is taken whole in the same press.
    AddCircle(0, 0, 5);  // 0
    AddPoint(1, 0);      // 1
    doc.SetToolKind(ToolPointCircleTangentLinesCode);
    PressOn(0, As<TCircle>(0).Center, 2);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoTangent});
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(Step(), "0/4:0/2");

    PressPoint(1);
    PressCircleAway(0);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoTangent});
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(Step(), "0/4:0/2");
}

TEST_F(CircleConstructionTest, APointThenThreeCirclePointsGiveTheCircleAndBothTangentsInTheFourthPress)
{
    struct Case {
        const char* What;
        bool MissFirst;  // the construction starts with a press on nothing
        TCircleSpec PointAt;
        size_t Added;  // elements the fourth press adds
    };
    const Case cases[] = {
        {"point outside", false, {10, 0, 0}, 3},
        {"after a first press on nothing", true, {10, 0, 0}, 3},
        {"point inside: the circle only, no message", false, {1, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        AddPoint(c.PointAt.X, c.PointAt.Y);         // 0
        AddPoints({{5, 0}, {0, 5}, {-5, 0}});       // 1 to 3
        AddLine(0, 20, 10, 20);                     // 4
        doc.SetToolKind(ToolPointCircleTangentLinesCode);
        if (c.MissFirst) {
            PressLineAway(4);
            EXPECT_EQ(Step(), "0/4:0/2");
        }
        PressPoint(0);
        EXPECT_EQ(Step(), "1/4:1/2");
        // The press that took the point is no circle point.
        EXPECT_TRUE(doc.PickedPoints.empty());
        PressPoint(1);
        EXPECT_EQ(Step(), "2/4:1/2");
        PressPoint(2);
        EXPECT_EQ(Step(), "3/4:1/2");
        PressPoint(3);
        EXPECT_EQ(Step(), "0/4:0/2");
        ASSERT_EQ(Count(), 5 + c.Added);
        const auto& circle = As<TCircle>(5);
        EXPECT_NEAR(circle.Center.GetX(), 0, 1e-9);
        EXPECT_NEAR(circle.Center.GetY(), 0, 1e-9);
        EXPECT_NEAR(circle.Radius, 5, 1e-9);
        if (c.Added == 3) {
            ExpectSegment(6, {2.5, 4.330127, 10, 0}, false);
            ExpectSegment(7, {2.5, -4.330127, 10, 0}, true);
        }
        EXPECT_TRUE(Messages().empty());
    }
}

// ------------------------------------------------------------- recording

TEST_F(CircleConstructionTest, RecordingTakesWholeCirclesOnlyAndRecordsOneStepWithBothResults)
{
    struct Case {
        const char* What;
        uint16_t Tool;
        uint16_t Op;
        const char* Middle;
    };
    const Case cases[] = {
        {"outer tangents", ToolTwoCircleTangentLineCode, OpTwoCircleTangentLine, "3/6:1/2"},
        {"crossings", ToolCirclesIntersectionCode, OpCirclesIntersection, "3/6:1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        program.Steps.clear();
        AddCircle(6, 0, 5);                    // 0
        AddPoints({{5, 0}, {0, 5}, {-5, 0}});  // 1 to 3
        AddCircle(0, 0, 5);                    // 4
        StartRecording();
        doc.SetToolKind(c.Tool);
        // Presses on points count nothing: no circle can be fitted.
        for (int i = 1; i <= 3; ++i) {
            PressPoint(i);
            EXPECT_EQ(Step(), "0/6:0/2");
        }
        EXPECT_EQ(PickCount, 0);
        EXPECT_EQ(Count(), 5u);
        PressCircleAway(4);
        EXPECT_EQ(Step(), c.Middle);
        PressPoint(2);
        EXPECT_EQ(Step(), c.Middle);
        // Near the second circle's centre: taken whole, not as a point.
        PressOn(0, As<TCircle>(0).Center, 2);
        ASSERT_EQ(Count(), 7u);
        EXPECT_EQ(Step(), "0/6:0/2");
        ASSERT_EQ(program.Steps.size(), 1u);
        const TAutoMethodInspection& step = program.Steps.back();
        EXPECT_EQ(step.OpCode, c.Op);
        EXPECT_EQ(RefsOf(step), (TRefs{{4, -1}, {0, -1}}));
        EXPECT_EQ(step.ElementIndex, 6);
        EXPECT_TRUE(step.Copy1Valid && step.Copy1);
        EXPECT_TRUE(step.Copy2Valid && step.Copy2);
        EXPECT_TRUE(At(6).SecondResult);
        EXPECT_FALSE(At(5).SecondResult);
        doc.AutoInspection = nullptr;
    }
}

TEST_F(CircleConstructionTest, RecordingTheTangentsFromAPointKeepsThePickOrder)
{
    struct Case {
        const char* What;
        bool CircleFirst;
        TRefs Refs;
    };
    // The point is the end of line 1 (its point 1).
    const Case cases[] = {
        {"point first", false, {{1, 1}, {0, -1}}},
        {"circle first", true, {{0, -1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        program.Steps.clear();
        AddCircle(0, 0, 5);                    // 0
        AddLine(10, 20, 10, 0);                // 1
        AddPoints({{5, 0}, {0, 5}, {-5, 0}});  // 2 to 4
        StartRecording();
        doc.SetToolKind(ToolPointCircleTangentLinesCode);
        const auto pressPoint = [&] { PressOn(1, As<TLine>(1).GetEnd()); };
        if (c.CircleFirst) {
            PressCircleAway(0);
            EXPECT_EQ(Step(), "3/4:1/2");
            pressPoint();
        } else {
            pressPoint();
            EXPECT_EQ(Step(), "1/4:1/2");
            // Circle points are not counted while recording.
            for (int i = 2; i <= 4; ++i) {
                PressPoint(i);
                EXPECT_EQ(Step(), "1/4:1/2");
            }
            EXPECT_EQ(Count(), 5u);
            PressCircleAway(0);
        }
        ASSERT_EQ(Count(), 7u);
        ExpectSegment(5, {2.5, 4.330127, 10, 0}, false);
        ExpectSegment(6, {2.5, -4.330127, 10, 0}, true);
        ASSERT_EQ(program.Steps.size(), 1u);
        EXPECT_EQ(program.Steps[0].OpCode, OpPointCircleTangentLines);
        EXPECT_EQ(RefsOf(program.Steps[0]), c.Refs);
        EXPECT_TRUE(program.Steps[0].Copy2Valid);
        doc.AutoInspection = nullptr;
    }
}

TEST_F(CircleConstructionTest, WhileATaughtStepIsReplayedNoPressIsACirclePoint)
{
    struct Case {
        uint16_t Tool;
        bool PointFirst;  // tool 13 takes its point before the circle points
        const char* WhilePoints;
    };
    const Case cases[] = {
        {ToolTwoCircleTangentLineCode, false, "0/6:0/2"},
        {ToolCirclesIntersectionCode, false, "0/6:0/2"},
        {ToolPointCircleTangentLinesCode, true, "1/4:1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tool);
        doc.Clear();
        AddCircle(0, 0, 5);                      // 0
        AddCircle(6, 0, 5);                      // 1
        AddPoint(10, 0);                         // 2
        AddPoints({{20, 0}, {22, 2}, {24, 0}});  // 3 to 5
        doc.SetToolKind(c.Tool);
        doc.ReplayingWholePicks = true;
        if (c.PointFirst) PressPoint(2);
        for (int i = 3; i <= 5; ++i) {
            PressPoint(i);
            EXPECT_EQ(Step(), c.WhilePoints);
        }
        EXPECT_EQ(Count(), 6u);
        PressCircleAway(0);
        if (!c.PointFirst) PressCircleAway(1);
        doc.ReplayingWholePicks = false;
        ASSERT_EQ(Count(), 8u);
        EXPECT_TRUE(At(7).SecondResult);
        EXPECT_TRUE(Messages().empty());
    }
}
