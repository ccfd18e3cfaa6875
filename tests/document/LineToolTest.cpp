// The line and midpoint tools driven by right presses on the feature view
// with the highlighted element set as hovering sets it, and the showing of a
// new depth element.
#include "DocumentForm.h"

#include "geometry/Depth.h"
#include "geometry/ParallelLine.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "platform/vcl/SysUtils.h"
#include "geometry/MiddlePointLine.h"

#include <array>
#include <vector>

using docform::DocumentFormTest;

namespace {

// Drives the tools with simulated right presses: tool kind 1 makes a line from two picks, 5 a
// midpoint, 2 a circle from PointsToPick picks. A test puts elements into the document, selects
// the tool with SetToolKind and calls PressOn, so no mouse hovering is needed. The outcome is read
// from state shared with the fixture: PickCount, doc.PickedPoints, the step caption, and the
// element list with its tree nodes. A new element lands at the end of the list, where Last finds
// it. Answers to message boxes are queued before the press that raises them.
class LineToolTest : public DocumentFormTest {
protected:
    // A right press at point p (dx pixels to its right) while element index
    // is the highlighted one.
    void PressOn(int index, const TPoint2D& p, int dx = 0)
    {
        // Set before the click, because the press is judged against the element that is
        // highlighted at that moment.
        PickedElementIndex = index;
        RightClick(QPoint(p.GetPixelX() + dx, p.GetPixelY()));
    }
    AnsiString Step() const { return ObjectStepPnl->Caption(); }
    // The list must not be empty, since back() on an empty list is undefined. The reference names
    // the element that is last at the time of the call, so it has to be fetched again after a
    // press that adds one.
    TElement& Last() const { return *doc.Elements.back(); }
};

}  // namespace

TEST_F(LineToolTest, FirstPickTakesPointElementsWholeAndOthersOnlyBySnapping)
{
    auto cross = std::make_unique<TTwoLineCrossPoint>();
    cross->SetX(3);
    cross->SetY(4);
    // The document owns the element from here on. The reference stays good while the list grows,
    // because the list holds owning pointers and only those move.
    const TPoint2D& crossing = static_cast<TPoint2D&>(Append(std::move(cross)));
    TCircle& circle = AddCircle(-10, -10, 3);
    doc.SetToolKind(1);
    // The first pair of the caption is picks made over picks needed, two for a line.
    ASSERT_EQ(Step(), "0/2:0/1");

    // The crossing point is taken wherever the press lands.
    PressOn(0, crossing, 40);
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(Step(), "1/2:0/1");
    ASSERT_EQ(doc.PickedPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(doc.PickedPoints[0].GetX(), 3);

    // A press far from the circle's centre is a miss: nothing taken.
    doc.SetToolKind(1);
    PressOn(1, circle.Center, 40);
    // Selecting the tool again dropped the pick made before: the count stood at 1, and this press,
    // 40 pixels off, added nothing.
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(Step(), "0/2:0/1");
    EXPECT_TRUE(doc.PickedPoints.empty());
    EXPECT_EQ(doc.Elements.size(), 2u);
}

TEST_F(LineToolTest, RepeatedPointIsRefusedThenTheLineRunsFromFirstToSecondPick)
{
    TLine& line = AddLine(1, 2, 9, 6);
    doc.SetToolKind(1);
    // A press on one end of a highlighted line picks that end, here (9, 6).
    PressOn(0, line.End);
    ASSERT_EQ(Step(), "1/2:0/1");

    // Queued before the press, because the box comes up while the press is still being handled.
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PressOn(0, line.End);
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "Same Input Point!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(Step(), "1/2:0/1");
    EXPECT_EQ(doc.Elements.size(), 1u);

    // A miss on the second pick keeps the first.
    PressOn(0, line.Start, 30);
    EXPECT_EQ(PickCount, 1);

    PressOn(0, line.Start);
    ASSERT_EQ(doc.Elements.size(), 2u);
    auto* made = dynamic_cast<TLine*>(&Last());
    ASSERT_NE(made, nullptr);
    // The order of the picks sets the direction: End (9, 6) was pressed first and Start (1, 2)
    // second, so the new line runs opposite to the old one.
    EXPECT_DOUBLE_EQ(made->Start.GetX(), 9);
    EXPECT_DOUBLE_EQ(made->Start.GetY(), 6);
    EXPECT_DOUBLE_EQ(made->End.GetX(), 1);
    EXPECT_DOUBLE_EQ(made->End.GetY(), 2);
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(Step(), "0/2:0/1");
    EXPECT_TRUE(doc.PickedPoints.empty());
    EXPECT_EQ(doc.TreeNodes.size(), 2u);
    // The tool stays selected after its result, so another line can be picked straight away.
    EXPECT_EQ(doc.ToolKind, 1);
}

TEST_F(LineToolTest, MidpointOfAPickedLineKindIsMadeAtOnce)
{
    auto regression = std::make_unique<TRegressionLine>();
    regression->Start.SetX(2);
    regression->Start.SetY(-4);
    regression->End.SetX(8);
    regression->End.SetY(10);
    Append(std::move(regression));

    auto pair = std::make_unique<TParallelLine>();
    pair->FirstLine.Start.SetX(0);
    pair->FirstLine.Start.SetY(0);
    pair->FirstLine.End.SetX(10);
    pair->FirstLine.End.SetY(0);
    pair->SecondLine.Start.SetX(0);
    pair->SecondLine.Start.SetY(6);
    pair->SecondLine.End.SetX(20);
    pair->SecondLine.End.SetY(6);
    TParallelLine& parallel = static_cast<TParallelLine&>(Append(std::move(pair)));


    doc.SetToolKind(5);
    // Counted after the setup, so the checks see only what the tool makes: one midpoint for the
    // regression line, then two for the pair, three in all.
    const size_t before = doc.Elements.size();
    PickedElementIndex = 0;
    RightClick(QPoint(3, 3));
    ASSERT_EQ(doc.Elements.size(), before + 1);
    // The type name is that of a plain point, so only the cast shows that the tool made a
    // TMiddlePointLine.
    EXPECT_EQ(Last().GetTypeName(), "Point2D");
    EXPECT_NE(dynamic_cast<TMiddlePointLine*>(&Last()), nullptr);
    // Halfway between (2, -4) and (8, 10): (2 + 8) / 2 = 5 and (-4 + 10) / 2 = 3.
    EXPECT_DOUBLE_EQ(static_cast<TPoint2D&>(Last()).GetX(), 5);
    EXPECT_DOUBLE_EQ(static_cast<TPoint2D&>(Last()).GetY(), 3);
    EXPECT_EQ(PickCount, 0);

    // The press position chooses the line of the pair that is halved.
    const struct {
        const TPoint2D* Near;
        double X, Y;
    } pairCases[] = {{&parallel.FirstLine.Start, 5, 0}, {&parallel.SecondLine.Start, 10, 6}};
    // The lines have different lengths, so a wrong choice shows in both coordinates: (0, 0) to
    // (10, 0) gives (5, 0), and (0, 6) to (20, 6) gives (10, 6).
    for (const auto& c : pairCases) {
        const TPoint2D nearPoint = *c.Near;
        PressOn(1, nearPoint);
        auto& mid = static_cast<TPoint2D&>(Last());
        EXPECT_DOUBLE_EQ(mid.GetX(), c.X);
        EXPECT_DOUBLE_EQ(mid.GetY(), c.Y);
    }
    EXPECT_EQ(doc.Elements.size(), before + 3);
}

TEST_F(LineToolTest, MidpointOfTwoPointsAddsTheLineAndItsMidpoint)
{
    const TPoint2D& a = AddPoint(0, 0);
    const TPoint2D& b = AddPoint(8, 4);
    TLine& line = AddLine(10, 10, 20, 30);
    doc.SetToolKind(5);

    PressOn(0, a, 40);  // a point element is taken wherever the press lands
    EXPECT_EQ(Step(), "1/2:0/1");
    PressOn(0, a);      // the same pixel again: refused without a message
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(doc.Elements.size(), 3u);

    PressOn(1, b);
    // The second pick adds two elements at once: the line through the points at index 3, then its
    // midpoint at index 4.
    ASSERT_EQ(doc.Elements.size(), 5u);
    auto* through = dynamic_cast<TLine*>(doc.Elements[3].get());
    ASSERT_NE(through, nullptr);
    EXPECT_DOUBLE_EQ(through->End.GetX(), 8);
    auto& mid = static_cast<TPoint2D&>(*doc.Elements[4]);
    // (0 + 8) / 2 = 4 and (0 + 4) / 2 = 2.
    EXPECT_DOUBLE_EQ(mid.GetX(), 4);
    EXPECT_DOUBLE_EQ(mid.GetY(), 2);
    EXPECT_EQ(doc.TreeNodes.size(), 5u);
    EXPECT_EQ(Step(), "0/2:0/1");

    // A first point pick, then a line highlighted: its midpoint at once,
    // the point pick dropped.
    PressOn(0, a);
    ASSERT_EQ(doc.PickedPoints.size(), 1u);
    PressOn(2, line.Start);
    // Only the midpoint is added this time, because the line is already in the document. It lies
    // at (10 + 20) / 2 = 15 and (10 + 30) / 2 = 20.
    ASSERT_EQ(doc.Elements.size(), 6u);
    EXPECT_DOUBLE_EQ(static_cast<TPoint2D&>(Last()).GetX(), 15);
    EXPECT_DOUBLE_EQ(static_cast<TPoint2D&>(Last()).GetY(), 20);
    EXPECT_TRUE(doc.PickedPoints.empty());
    EXPECT_EQ(PickCount, 0);
}

TEST_F(LineToolTest, NewDepthIsShownOnlyWhenTheLastElementIsADepth)
{
    doc.ShowNewDepth();  // empty list: nothing
    EXPECT_TRUE(doc.TreeNodes.empty());
    AddPoint(1, 1);
    doc.ShowNewDepth();  // a point last: nothing
    EXPECT_EQ(doc.TreeNodes.size(), 1u);

    for (double z : {0.5, 1.25}) {
        auto depth = std::make_unique<TDepth>();
        depth->Start.SetX(0);
        depth->End.SetX(z);
        depth->SecondZ = z;
        depth->ComputeDepth();
        depth->Refresh(doc.Grid);
        depth->UpdateWorldBounds();
        depth->UpdatePixelBounds();
        // Pushed straight into the list, the depth has no tree node yet, so the list is one ahead
        // of the tree until ShowNewDepth runs.
        doc.Elements.push_back(std::move(depth));
        const TTreeNode* earlier = doc.TreeNodes.back();
        doc.ShowNewDepth();
        ASSERT_EQ(doc.TreeNodes.size(), doc.Elements.size());
        // Finding the same node one place from the end shows that the new node was appended and
        // the earlier one was not built again.
        EXPECT_EQ(doc.TreeNodes[doc.TreeNodes.size() - 2], earlier);
    }
}

TEST_F(LineToolTest, CircleToolFitsThePicksOrRefusesRepeatedAndCollinearOnes)
{
    struct Case {
        const char* What;
        std::vector<std::array<double, 2>> Points;  // point elements, picked in this order
        const char* Message;                        // null when a circle is made
    } const cases[] = {
        {"three points on a circle", {{5, 0}, {0, 5}, {-5, 0}}, nullptr},
        {"three points on a line", {{0, 0}, {2, 2}, {4, 4}}, "Same Line!!"},
        {"two of three at one place", {{5, 0}, {5, 0}, {0, 5}}, "Same Points Exsist in Data Structure!!"},
        {"four picks, two at one place", {{5, 0}, {5, 0}, {0, 5}, {-5, 0}}, nullptr},
    };
    // Three picks need three different places that are not on one line. Among four picks (5, 0)
    // may come twice, since three different places remain and those fix the circle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // An empty document makes point i of the case element i, which the press loop relies on.
        doc.Clear();
        for (const auto& p : c.Points) AddPoint(p[0], p[1]);
        // Set before the tool is selected, so that the new series of picks starts with the right
        // total.
        PointsToPick = static_cast<int>(c.Points.size());
        doc.SetToolKind(2);
        const size_t before = doc.Elements.size();
        for (size_t i = 0; i < c.Points.size(); ++i) {
            // Only the last pick may raise a box, so its answer is queued just before that pick. A
            // box at an earlier pick would find no answer waiting.
            if (i + 1 == c.Points.size() && c.Message) Responder().Answer(TDialogKind::MessageBox, IDOK);
            const size_t shown = Responder().Shown().size();
            PressOn(static_cast<int>(i), *static_cast<TPoint2D*>(doc.Elements[i].get()), 30);
            if (i + 1 < c.Points.size()) {
                EXPECT_EQ(PickCount, static_cast<int>(i + 1));
                EXPECT_EQ(Step(), IntToStr(static_cast<int>(i + 1)) + "/" + IntToStr(PointsToPick) + ":0/1");
            } else if (!c.Message) {
                EXPECT_EQ(Responder().Shown().size(), shown);
            }
        }
        // The picks are dropped whether the circle was made or refused, so the next series starts
        // from nothing.
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_EQ(Step(), "0/" + IntToStr(PointsToPick) + ":0/1");
        if (c.Message) {
            ASSERT_NE(Responder().Last(), nullptr);
            EXPECT_EQ(Responder().Last()->Request.Text, c.Message);
            EXPECT_EQ(doc.Elements.size(), before);
        } else {
            ASSERT_EQ(doc.Elements.size(), before + 1);
            auto* circle = dynamic_cast<TCircle*>(&Last());
            ASSERT_NE(circle, nullptr);
            // Both accepted sets lie on the circle of radius 5 about the origin. The small
            // tolerance allows for rounding in the computed centre and radius.
            EXPECT_NEAR(circle->Center.GetX(), 0, 1e-9);
            EXPECT_NEAR(circle->Center.GetY(), 0, 1e-9);
            EXPECT_NEAR(circle->Radius, 5, 1e-9);
            // A repeated place still counts as a pick: the four-pick case gives 4, not 3.
            EXPECT_EQ(circle->GetPointCount(), PointsToPick);
        }
    }
}
