// The two-part relation tools driven by right presses on the feature view,
// with the highlighted element set as hovering sets it: the step text after
// every press, the elements they add and their values, the distance-method
// dialog, and elements appended or deleted between two picks.
#include "document/DocumentForm.h"

#include "commands/DistanceMethodFm.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/ParallelLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <cmath>
#include <vector>

using docform::DocumentFormTest;

namespace {

// Fixture for the two-part tools. A test fills doc with elements, picks a tool with SetToolKind,
// then presses them one by one. Presses feed the half-done pair kept in doc, and the second part
// completes it and appends the result to the end of doc.Elements.
class RelationToolTest : public DocumentFormTest {
protected:
    RelationToolTest()
    {
        // DistanceMethodFm is a global pointer, so a new dialog for each test keeps a variant or a
        // checked "Set Default" from leaking into the next one.
        DistanceMethodFm = new TDistanceMethodFm(nullptr);
        // A circle takes three points here, which fixes the totals in the step texts: 3 + 3 = 6
        // for tool 6 and 3 + 2 = 5 for tools 9 and 10.
        PointsToPick = 3;
    }
    ~RelationToolTest() override
    {
        // Deleted and then nulled, so the global doesn't point at a dead dialog between tests.
        delete DistanceMethodFm;
        DistanceMethodFm = nullptr;
    }

    // The index isn't checked, and callers cast the result to the type they put there. The
    // reference outlives later appends, because the list holds pointers to the elements, but not
    // the deletion of its element.
    TElement& At(int index) const { return *doc.Elements[static_cast<size_t>(index)]; }
    // A press on the pixel of point p (dx pixels to its right) while element
    // index is the highlighted one.
    void PressOn(int index, const TPoint2D& p, int dx = 0)
    {
        // Set before the click, because the press works on whatever element is highlighted at that
        // moment.
        PickedElementIndex = index;
        RightClick(QPoint(p.GetPixelX() + dx, p.GetPixelY()));
    }
    // A press on a point element itself.
    void PressPoint(int index) { PressOn(index, static_cast<TPoint2D&>(At(index))); }
    // A press on a line element half way between its ends, far from both.
    void PressLineAway(int index)
    {
        const auto& line = static_cast<TLine&>(At(index));
        PickedElementIndex = index;
        RightClick(QPoint((line.Start.PixelX + line.End.PixelX) / 2, (line.Start.PixelY + line.End.PixelY) / 2));
    }
    // A press on a circle element well off its centre.
    void PressCircleAway(int index) { PressOn(index, static_cast<TCircle&>(At(index)).Center, 30); }
    // The text reads "points taken/points needed:parts done/2". For example "3/6:1/2" means three
    // of six points are in and one of the two parts is complete.
    AnsiString Step() const { return ObjectStepPnl->Caption(); }
    // The tools append their measured distance last, as a TLine whose length is the value, so it
    // has to be read before anything else is added.
    TLine& LastLine() const
    {
        auto* line = dynamic_cast<TLine*>(doc.Elements.back().get());
        EXPECT_NE(line, nullptr);
        return *line;
    }
    // The operator's answer to the distance-method dialog: a click on its
    // diagram at (x, y), then OK.
    void ChooseInDialog(int x, int y)
    {
        // The answer is only queued here and runs inside the press that opens the dialog. It must
        // therefore be queued before that press, and x and y are captured by value because this
        // call has returned by then.
        Responder().AnswerWith([x, y](const TDialogRequest&) {
            QWidget* diagram = DistanceMethodFm->GeoImg->Widget();
            docform::SendMouse(diagram, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton, Qt::LeftButton);
            docform::SendMouse(diagram, QEvent::MouseButtonRelease, QPoint(x, y), Qt::LeftButton, Qt::NoButton);
            DistanceMethodFm->Btn_OK->Click();
            // The OK click has already closed the dialog, so the answer itself carries nothing.
            return TDialogAnswer{};
        });
    }
    // Message boxes count as well as the distance dialog, so a result of 0 also proves that no
    // message appeared.
    size_t DialogsShown() const { return Responder().Shown().size(); }
};

}  // namespace

// ---------------------------------------------------------------- tool 6

TEST_F(RelationToolTest, TwoPickedCirclesAskForTheVariantAndSetDefaultKeepsIt)
{
    // Radii 2 and 3 with centres 10 apart make the variants easy to tell apart: 10 + 2 + 3 = 15
    // outside, 10 - 2 - 3 = 5 inside, 10 from centre to centre.
    AddCircle(0, 0, 2);
    AddCircle(10, 0, 3);
    doc.SetToolKind(6);
    ASSERT_EQ(Step(), "0/6:0/2");

    // A picked circle element stands for all three of its points, so a single press moves the
    // count from 0 to 3 and finishes one part.
    PressCircleAway(0);
    EXPECT_EQ(Step(), "3/6:1/2");
    // The outer span: d + r1 + r2.
    ChooseInDialog(186, 249);
    PressCircleAway(1);
    ASSERT_EQ(DialogsShown(), 1u);
    EXPECT_EQ(Responder().Last()->Request.Caption, "Circle-Circle Distance Setup");
    EXPECT_EQ(DistanceMethodFm->Kind, 0);
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(LastLine().GetTypeName(), "Line");
    EXPECT_NEAR(LastLine().GetLength(), 15, 1e-9);
    // The counters start over after a result while the tool stays chosen, so the next pair can
    // follow at once.
    EXPECT_EQ(Step(), "0/6:0/2");
    EXPECT_EQ(doc.ToolKind, 6);

    // The inner span chosen, then "Set Default": no dialog, d - r1 - r2.
    ChooseInDialog(186, 83);
    PressCircleAway(0);
    PressCircleAway(1);
    EXPECT_NEAR(LastLine().GetLength(), 5, 1e-9);
    DistanceMethodFm->TwoCircleCb->SetChecked(true);
    // No answer is queued for this pair, and the dialog count below must stay at 2. The circles
    // are pressed in reverse order, which leaves the distance at 5.
    PressCircleAway(1);
    PressCircleAway(0);
    EXPECT_EQ(DialogsShown(), 2u);
    // Two circles plus one distance line for each of the three pairs.
    ASSERT_EQ(doc.Elements.size(), 5u);
    EXPECT_NEAR(LastLine().GetLength(), 5, 1e-9);
}

TEST_F(RelationToolTest, CircleElementPressedNearItsCentreAlsoGivesTheFirstPointOfTheOther)
{
    TCircle& circle = AddCircle(0, 0, 2);
    doc.SetToolKind(6);
    // Only 2 pixels from the centre, against 30 in PressCircleAway. The press completes the circle
    // part with 3 points and also supplies the centre as a point of the other circle, so the count
    // is 3 + 1 = 4 with still one part done.
    PressOn(0, circle.Center, 2);
    EXPECT_EQ(Step(), "4/6:1/2");
    EXPECT_EQ(doc.PickedPoints.size(), 1u);
}

TEST_F(RelationToolTest, TwoCirclesFromPointsUseTheStoredVariantWithoutDialog)
{
    // The first three points fit a circle of radius 2 about (0, 0), the last three one of radius 3
    // about (10, 0).
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{2, 0}, {0, 2}, {-2, 0}, {13, 0}, {10, 3}, {7, 0}})
        AddPoint(x, y);
    doc.SetToolKind(6);
    const char* steps[] = {"1/6:0/2", "2/6:0/2", "3/6:1/2", "4/6:1/2", "5/6:1/2", "0/6:0/2"};
    // The third press appends the first fitted circle, 6 + 1 = 7. The sixth appends the second
    // circle and the distance line together, 7 + 2 = 9.
    const size_t sizes[] = {6, 6, 7, 7, 7, 9};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        PressPoint(i);
        EXPECT_EQ(Step(), steps[i]);
        EXPECT_EQ(doc.Elements.size(), sizes[i]);
    }
    // The variant is asked for only when both circles are picked elements; here both come from
    // points.
    EXPECT_EQ(DialogsShown(), 0u);
    EXPECT_EQ(At(6).GetTypeName(), "Circle");
    EXPECT_EQ(At(7).GetTypeName(), "Circle");
    // Centre to centre: the variant was never chosen.
    EXPECT_NEAR(LastLine().GetLength(), 10, 1e-9);
}

TEST_F(RelationToolTest, PickedCircleAndCircleFromPointsWithAnElementAppendedBetween)
{
    AddCircle(0, 0, 1);
    // These three points fit a circle of radius 2 about (10, 0), which becomes element 4 behind
    // the picked circle 0 and the points 1 to 3.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{12, 0}, {10, 2}, {8, 0}})
        AddPoint(x, y);
    doc.SetToolKind(6);
    PressPoint(1);
    PressPoint(2);
    PressPoint(3);
    ASSERT_EQ(Step(), "3/6:1/2");
    ASSERT_EQ(At(4).GetTypeName(), "Circle");
    // A measurement from the live image lands between the two parts.
    AddPoint(50, 50);
    // The fitted circle is no longer the last element, since the new point sits at index 5. The
    // tool has to find its first part by something other than the end of the list, or the distance
    // of 10 would be lost.
    PressCircleAway(0);
    // One circle from points is enough to skip the dialog, even though the other one is a picked
    // element.
    EXPECT_EQ(DialogsShown(), 0u);
    ASSERT_EQ(doc.Elements.size(), 7u);
    EXPECT_NEAR(LastLine().GetLength(), 10, 1e-9);
    EXPECT_EQ(Step(), "0/6:0/2");
}

TEST_F(RelationToolTest, PickingTheCircleJustFittedBuildsNothingUntilAnotherIsFitted)
{
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{2, 0}, {0, 2}, {-2, 0}, {13, 0}, {10, 3}, {7, 0}})
        AddPoint(x, y);
    doc.SetToolKind(6);
    // Three presses fit the first circle, which lands at index 6 behind the six points.
    for (int i = 0; i < 3; ++i) PressPoint(i);
    ASSERT_EQ(doc.Elements.size(), 7u);
    // The fitted circle itself as the picked one, pressed below its centre,
    // away from its measured points.
    const TPoint2D& centre = static_cast<TCircle&>(At(6)).Center;
    PickedElementIndex = 6;
    RightClick(QPoint(centre.GetPixelX(), centre.GetPixelY() + 30));
    // The same circle can't be both parts of a pair. The press is ignored without a message and
    // the first part stays, so the next three points still complete the measurement.
    EXPECT_EQ(doc.Elements.size(), 7u);
    EXPECT_EQ(Step(), "3/6:1/2");
    for (int i = 3; i < 6; ++i) PressPoint(i);
    ASSERT_EQ(doc.Elements.size(), 9u);
    EXPECT_NEAR(LastLine().GetLength(), 10, 1e-9);
    EXPECT_EQ(Step(), "0/6:0/2");
    EXPECT_EQ(DialogsShown(), 0u);
}

TEST_F(RelationToolTest, CirclePointsOnOneLineOrTooFewAreRefusedWithTheirMessage)
{
    // Wanted goes into PointsToPick, and Message is the exact text the box must show.
    struct Case {
        int Wanted;
        double Points[3][2];
        const char* Message;
    };
    const Case cases[] = {
        {3, {{0, 0}, {1, 1}, {2, 2}}, "Same Line!!"},
        {2, {{0, 0}, {1, 3}, {0, 0}}, "Same Points Exsist in Data Structure!!"},
        {-1, {{0, 0}, {1, 3}, {0, 0}}, "Same Points Exsist in Data Structure!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Wanted);
        // Clearing first makes the three points elements 0 to 2 again, which PressPoint relies on
        // in every round.
        doc.Clear();
        for (const auto& p : c.Points) AddPoint(p[0], p[1]);
        PointsToPick = c.Wanted;
        doc.SetToolKind(6);
        // Queued before the presses, because the message box opens in the middle of the last one.
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        // The max makes the loop run once for -1. For 2 it stops after the second point, so the
        // third point of that case is never pressed.
        for (int i = 0; i < std::max(c.Wanted, 1); ++i) PressPoint(i);
        ASSERT_NE(Responder().Last(), nullptr);
        EXPECT_EQ(Responder().Last()->Request.Text, c.Message);
        // Only the three measured points remain. A refused circle adds nothing and also drops the
        // points taken so far, so picking starts again from zero.
        EXPECT_EQ(doc.Elements.size(), 3u);
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        // Forgets the box just shown, so that Last() in the next round can't return this round's
        // message.
        Responder().Reset();
    }
}

// ---------------------------------------------------------------- tool 18

TEST_F(RelationToolTest, WidthFromFourPointsAddsOnlyTheWidthElement)
{
    // The first two points give the line y = 0, the other two a slanted line whose ends lie 1 and
    // 3 above it. The width element should therefore hold 1, 3 and their mean 2.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {20, 0}, {2, 1}, {8, 3}})
        AddPoint(x, y);
    doc.SetToolKind(18);
    ASSERT_EQ(Step(), "0/4:0/2");
    const char* steps[] = {"1/4:0/2", "2/4:1/2", "3/4:1/2", "0/4:0/2"};
    for (int i = 0; i < 4; ++i) {
        PressPoint(i);
        EXPECT_EQ(Step(), steps[i]);
        // The count stays at 4 until the last press. Tools 6 and 7 append the parts they build
        // from points, but this tool keeps its two lines inside the width element.
        EXPECT_EQ(doc.Elements.size(), i < 3 ? 4u : 5u);
    }
    auto* width = dynamic_cast<TParallelLine*>(doc.Elements.back().get());
    ASSERT_NE(width, nullptr);
    EXPECT_NEAR(width->MaxLength, 3, 1e-9);
    EXPECT_NEAR(width->MinLength, 1, 1e-9);
    EXPECT_NEAR(width->AverageLength, 2, 1e-9);
}

TEST_F(RelationToolTest, WidthTakesAPickedLineFirstAndRefusesTheSameLineTwice)
{
    AddLine(0, 0, 20, 0);
    AddPoint(2, 1);
    AddPoint(8, 3);
    doc.SetToolKind(18);
    // Same line twice: refused.
    PressLineAway(0);
    EXPECT_EQ(Step(), "2/4:1/2");
    // Pressing the line again leaves the step and the list as they were; the first part is kept
    // and no width of zero is made.
    PressLineAway(0);
    EXPECT_EQ(Step(), "2/4:1/2");
    EXPECT_EQ(doc.Elements.size(), 3u);

    // Two points, then the picked line: the picked line is the first line.
    doc.SetToolKind(18);
    // The tool was chosen again just above, which dropped the line picked before, so these points
    // start a new pair.
    PressPoint(1);
    PressPoint(2);
    EXPECT_EQ(Step(), "2/4:1/2");
    PressLineAway(0);
    EXPECT_EQ(Step(), "0/4:0/2");
    auto* width = dynamic_cast<TParallelLine*>(doc.Elements.back().get());
    ASSERT_NE(width, nullptr);
    // The picked line runs from x = 0 to 20 and the built one starts at x = 2, so these two values
    // show which line took which place, whatever the order of the presses.
    EXPECT_DOUBLE_EQ(width->FirstLine.End.GetX(), 20);
    EXPECT_DOUBLE_EQ(width->SecondLine.Start.GetX(), 2);
    EXPECT_NEAR(width->MaxLength, 3, 1e-9);
    EXPECT_NEAR(width->MinLength, 1, 1e-9);
}

TEST_F(RelationToolTest, WidthTakesTheNearerLineOfAWidthElement)
{
    // A width element made by hand from the lines y = 0 and y = 4, both from x = 0 to x = 20. The
    // coordinates not set here are relied on to start at 0.
    auto pair = std::make_unique<TParallelLine>();
    pair->FirstLine.Start.SetX(0);
    pair->FirstLine.End.SetX(20);
    pair->SecondLine.Start.SetY(4);
    pair->SecondLine.End.SetX(20);
    pair->SecondLine.End.SetY(4);
    pair->FirstLine.UpdateLength();
    pair->SecondLine.UpdateLength();
    auto& width = static_cast<TParallelLine&>(Append(std::move(pair)));
    // The highlighted index is 0 for both lines, so only the position of the press can tell which
    // of the two is meant.
    const auto pressNear = [&](const TLine& line) {
        PickedElementIndex = 0;
        RightClick(QPoint((line.Start.PixelX + line.End.PixelX) / 2, (line.Start.PixelY + line.End.PixelY) / 2));
    };
    doc.SetToolKind(18);
    pressNear(width.FirstLine);
    // The same line of the same element is refused, while its other line is accepted below. The
    // check for duplicates therefore has to compare lines and not just element indexes.
    pressNear(width.FirstLine);
    EXPECT_EQ(Step(), "2/4:1/2");
    EXPECT_EQ(doc.Elements.size(), 1u);
    pressNear(width.SecondLine);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 2u);
    auto* made = dynamic_cast<TParallelLine*>(doc.Elements.back().get());
    ASSERT_NE(made, nullptr);
    // The lines y = 0 and y = 4 are 4 apart along their whole length and run level, hence the
    // angle of 0.
    EXPECT_NEAR(made->AverageLength, 4, 1e-9);
    EXPECT_NEAR(made->Angle, 0, 1e-9);
}

TEST_F(RelationToolTest, WidthSecondPointOnTheFirstPixelIsRefusedWithoutMessage)
{
    AddPoint(0, 0);
    AddPoint(5, 5);
    doc.SetToolKind(18);
    PressPoint(0);
    // Both presses hit the same pixel, which would give a line without a direction. The second is
    // dropped quietly and the first point stays, so the count remains 1.
    PressPoint(0);
    EXPECT_EQ(Step(), "1/4:0/2");
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(DialogsShown(), 0u);
}

// ---------------------------------------------------------------- tool 7

TEST_F(RelationToolTest, CrossingFromFourPointsSurvivesAnElementAppendedBetweenTheLines)
{
    // The two diagonals of a 10 by 10 square, which cross at (5, 5).
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 10}, {0, 10}, {10, 0}})
        AddPoint(x, y);
    doc.SetToolKind(7);
    PressPoint(0);
    EXPECT_EQ(Step(), "1/4:0/2");
    PressPoint(1);
    EXPECT_EQ(Step(), "2/4:1/2");
    // Four points and the first line, which is appended as soon as its second point is taken.
    ASSERT_EQ(doc.Elements.size(), 5u);
    // A measurement from the live image lands between the two lines.
    AddPoint(50, 50);
    PressPoint(2);
    EXPECT_EQ(Step(), "3/4:1/2");
    // The flag must wait for the crossing itself; finishing the first line isn't enough to raise
    // it.
    EXPECT_FALSE(doc.AnglePending);
    PressPoint(3);
    EXPECT_EQ(Step(), "0/4:0/2");
    // Four points, two lines, the point added in between and the crossing make 8.
    ASSERT_EQ(doc.Elements.size(), 8u);
    auto* crossing = dynamic_cast<TTwoLineCrossPoint*>(doc.Elements.back().get());
    ASSERT_NE(crossing, nullptr);
    EXPECT_NEAR(crossing->GetX(), 5, 1e-9);
    EXPECT_NEAR(crossing->GetY(), 5, 1e-9);
    // The first line is the one through the first two points.
    EXPECT_DOUBLE_EQ(crossing->Line1.End.GetX(), 10);
    EXPECT_DOUBLE_EQ(crossing->Line1.End.GetY(), 10);
    EXPECT_TRUE(doc.AnglePending);
}

TEST_F(RelationToolTest, CrossingOfTwoPickedLinesAndNoneForParallelLines)
{
    AddLine(0, 0, 10, 10);
    AddLine(0, 10, 10, 0);
    AddLine(0, 5, 20, 25);
    doc.SetToolKind(7);
    PressLineAway(0);
    EXPECT_EQ(Step(), "2/4:1/2");
    PressLineAway(0);
    EXPECT_EQ(Step(), "2/4:1/2");
    PressLineAway(1);
    EXPECT_EQ(Step(), "0/4:0/2");
    ASSERT_EQ(doc.Elements.size(), 4u);
    EXPECT_EQ(doc.Elements.back()->GetTypeName(), "TwoLineCrossPoint");
    EXPECT_TRUE(doc.AnglePending);

    // The first crossing raised the flag, so it's lowered by hand to show that the parallel pair
    // leaves it alone.
    doc.AnglePending = false;
    PressLineAway(0);
    PressLineAway(2);
    EXPECT_EQ(Step(), "0/4:0/2");
    // Three lines and the one crossing. The parallel pair is consumed, as the step shows, but it
    // adds nothing and gives no message.
    EXPECT_EQ(doc.Elements.size(), 4u);
    EXPECT_FALSE(doc.AnglePending);
    EXPECT_EQ(DialogsShown(), 0u);
}

TEST_F(RelationToolTest, CrossingAsksAgainForALineBuiltFromPointsThatWasDeleted)
{
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 10}, {0, 10}, {10, 0}})
        AddPoint(x, y);
    AddPoint(4, 0);
    AddPoint(4, 9);
    doc.SetToolKind(7);
    PressPoint(0);
    PressPoint(1);
    ASSERT_EQ(doc.Elements.size(), 7u);
    // Index 6 is the line built from the first two points. Deleting it in the middle of the pair
    // leaves the tool with a first part that no longer exists.
    PickedElementIndex = 6;
    doc.DeleteByCall();
    ASSERT_EQ(doc.Elements.size(), 6u);
    PressPoint(2);
    PressPoint(3);
    // The remaining line is the first; two more points give the second.
    EXPECT_EQ(Step(), "2/4:1/2");
    // Six points and the new line. No crossing has been made with the deleted line, which would
    // have been at (5, 5).
    ASSERT_EQ(doc.Elements.size(), 7u);
    PressPoint(4);
    PressPoint(5);
    auto* crossing = dynamic_cast<TTwoLineCrossPoint*>(doc.Elements.back().get());
    ASSERT_NE(crossing, nullptr);
    // The line through (0, 10) and (10, 0) is y = 10 - x, and the last two points give x = 4, so
    // the crossing is at y = 6.
    EXPECT_NEAR(crossing->GetX(), 4, 1e-9);
    EXPECT_NEAR(crossing->GetY(), 6, 1e-9);
}

// ---------------------------------------------------------------- tool 8

TEST_F(RelationToolTest, PointThenTwoPointsGiveTheLineBAndTheDistanceToIt)
{
    AddPoint(3, 7);
    AddPoint(0, 0);
    AddPoint(10, 0);
    doc.SetToolKind(8);
    ASSERT_EQ(Step(), "0/3:0/2");
    // A point is a complete part by itself, so one press gives both one point of three and one
    // part of two.
    PressPoint(0);
    EXPECT_EQ(Step(), "1/3:1/2");
    PressPoint(1);
    EXPECT_EQ(Step(), "2/3:1/2");
    PressPoint(2);
    EXPECT_EQ(Step(), "0/3:0/2");
    // Three points, the line built from the last two at index 3, and the distance line after it.
    ASSERT_EQ(doc.Elements.size(), 5u);
    EXPECT_EQ(At(3).GetTypeName(), "Line");
    EXPECT_NEAR(LastLine().GetLength(), 7, 1e-9);
    // The distance line ends at the foot of the perpendicular: straight below (3, 7) on y = 0,
    // that is (3, 0), giving a length of 7.
    EXPECT_DOUBLE_EQ(LastLine().End.GetX(), 3);
    EXPECT_DOUBLE_EQ(LastLine().End.GetY(), 0);
}

TEST_F(RelationToolTest, PointAndLineElementInEitherOrderAndTheFeetOfTheTable)
{
    // B holds the ends of the line as x, y, x, y. Foot is the point on B nearest to A, and Length
    // also names the case in the trace.
    struct Case {
        double A[2];
        double B[4];
        bool LineFirst;
        double Foot[2];
        double Length;
    };
    const Case cases[] = {
        {{3, 7}, {0, 0, 10, 0}, false, {3, 0}, 7},    // horizontal B
        {{3, 7}, {5, -2, 5, 9}, true, {5, 7}, 2},     // vertical B: B's X, A's Y
        {{5, 5}, {0, 0, 10, 10}, false, {5, 5}, 0},   // A on B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Length);
        doc.Clear();
        AddPoint(c.A[0], c.A[1]);
        AddLine(c.B[0], c.B[1], c.B[2], c.B[3]);
        doc.SetToolKind(8);
        if (c.LineFirst) {
            PressLineAway(1);
            EXPECT_EQ(Step(), "2/3:1/2");
            PressPoint(0);
        } else {
            PressPoint(0);
            EXPECT_EQ(Step(), "1/3:1/2");
            PressLineAway(1);
        }
        EXPECT_EQ(Step(), "0/3:0/2");
        // A distance line is added in the third case too, where A lies on B and the length is 0.
        ASSERT_EQ(doc.Elements.size(), 3u);
        // The result starts at A and ends on B whichever of the two was pressed first.
        EXPECT_NEAR(LastLine().Start.GetX(), c.A[0], 1e-9);
        EXPECT_NEAR(LastLine().End.GetX(), c.Foot[0], 1e-9);
        EXPECT_NEAR(LastLine().End.GetY(), c.Foot[1], 1e-9);
        EXPECT_NEAR(LastLine().GetLength(), c.Length, 1e-9);
    }
}

TEST_F(RelationToolTest, CallInputTakesAPointElementWholeAsA)
{
    auto cross = std::make_unique<TTwoLineCrossPoint>();
    cross->SetX(3);
    cross->SetY(4);
    Append(std::move(cross));
    AddLine(0, 0, 10, 0);
    doc.SetToolKind(8);
    PickedElementIndex = 0;
    // The position passed is a fixed 0, 0, so A has to come from the highlighted element. Its
    // height of 4 above the line y = 0 is the length expected below.
    doc.HandleImageClick(mbRight, 0, 0);
    EXPECT_EQ(Step(), "1/3:1/2");
    PressLineAway(1);
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_NEAR(LastLine().GetLength(), 4, 1e-9);
}

// ---------------------------------------------------------------- tool 9

TEST_F(RelationToolTest, CircleAndLineElementsAskForTheMethodOfTheCircleLineKind)
{
    // The centre is 5 above the line and the radius is 2, so the far side of the circle is at 5 +
    // 2 = 7 and the near side at 5 - 2 = 3.
    AddCircle(3, 5, 2);
    AddLine(0, 0, 10, 0);
    doc.SetToolKind(9);
    ASSERT_EQ(Step(), "0/5:0/2");
    PressCircleAway(0);
    EXPECT_EQ(Step(), "3/5:1/2");
    // The farthest point: d + r.
    ChooseInDialog(279, 150);
    PressLineAway(1);
    ASSERT_EQ(DialogsShown(), 1u);
    EXPECT_EQ(Responder().Last()->Request.Caption, "Circle-Line Distance Setup");
    EXPECT_EQ(DistanceMethodFm->Kind, 1);
    // The dialog serves both kinds, and the check box on view has to follow the kind, since each
    // kind keeps its own "Set Default".
    EXPECT_TRUE(DistanceMethodFm->CircleLineCb->Visible());
    EXPECT_FALSE(DistanceMethodFm->TwoCircleCb->Visible());
    EXPECT_EQ(Step(), "0/5:0/2");
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_NEAR(LastLine().GetLength(), 7, 1e-9);

    // Line first, "Set Default" checked: the variant stands, no dialog.
    DistanceMethodFm->CircleLineCb->SetChecked(true);
    // Set directly instead of through the diagram; this variant measures to the nearest point, 5 -
    // 2 = 3.
    DistanceMethodFm->Variant = 2;
    PressLineAway(1);
    EXPECT_EQ(Step(), "2/5:1/2");
    PressCircleAway(0);
    EXPECT_EQ(DialogsShown(), 1u);
    EXPECT_NEAR(LastLine().GetLength(), 3, 1e-9);
}

TEST_F(RelationToolTest, CentreToLineBothFromPointsUsesTheStoredMethod)
{
    // The first two points give the line y = 0, the other three a circle of radius 2 about (5, 4).
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {5, 6}, {3, 4}, {7, 4}})
        AddPoint(x, y);
    doc.SetToolKind(9);
    const char* steps[] = {"1/5:0/2", "2/5:1/2", "3/5:1/2", "4/5:1/2", "0/5:0/2"};
    // The second press appends the line, 5 + 1 = 6; the fifth appends the circle and the distance
    // line, 6 + 2 = 8.
    const size_t sizes[] = {5, 6, 6, 6, 8};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        PressPoint(i);
        EXPECT_EQ(Step(), steps[i]);
        EXPECT_EQ(doc.Elements.size(), sizes[i]);
    }
    EXPECT_EQ(DialogsShown(), 0u);
    // Centre (5, 4) to the line y = 0.
    EXPECT_NEAR(LastLine().GetLength(), 4, 1e-9);
}

// ---------------------------------------------------------------- tool 10

TEST_F(RelationToolTest, CircleAndCrossingLineElementsGiveTwoPointsAlongTheLine)
{
    // On y = 3 a circle of radius 5 about the origin is cut at x = -4 and x = 4, since 25 - 9 =
    // 16.
    AddCircle(0, 0, 5);
    AddLine(-10, 3, 10, 3);
    doc.SetToolKind(10);
    PressCircleAway(0);
    EXPECT_EQ(Step(), "3/5:1/2");
    PressLineAway(1);
    EXPECT_EQ(Step(), "0/5:0/2");
    ASSERT_EQ(doc.Elements.size(), 4u);
    auto& first = static_cast<TPoint2D&>(At(2));
    auto& second = static_cast<TPoint2D&>(At(3));
    EXPECT_EQ(first.GetTypeName(), "Point2D");
    // The points come in the direction of the line, which runs from x = -10 to x = 10, so -4 is
    // first.
    EXPECT_NEAR(first.GetX(), -4, 1e-9);
    EXPECT_NEAR(second.GetX(), 4, 1e-9);
    EXPECT_NEAR(second.GetY(), 3, 1e-9);

    // Line first; a tangent line gives two equal points.
    AddLine(-10, 5, 10, 5);
    PressLineAway(4);
    EXPECT_EQ(Step(), "2/5:1/2");
    PressCircleAway(0);
    ASSERT_EQ(doc.Elements.size(), 7u);
    // The tolerance is wider than elsewhere because at a tangent the root of a value near zero is
    // taken, and that enlarges a tiny rounding error.
    EXPECT_NEAR(static_cast<TPoint2D&>(At(5)).GetX(), 0, 1e-6);
    // Both points are still added for a tangent, and they must be exactly equal, not just close.
    EXPECT_DOUBLE_EQ(static_cast<TPoint2D&>(At(5)).GetX(), static_cast<TPoint2D&>(At(6)).GetX());
    EXPECT_DOUBLE_EQ(static_cast<TPoint2D&>(At(5)).GetY(), static_cast<TPoint2D&>(At(6)).GetY());
}

TEST_F(RelationToolTest, LineMissingTheCircleShowsNoIntersectionAndKeepsWhatWasBuilt)
{
    AddCircle(0, 0, 1);
    // The line x = 5 passes well outside the circle of radius 1.
    AddPoint(5, -3);
    AddPoint(5, 3);
    doc.SetToolKind(10);
    PressPoint(1);
    EXPECT_EQ(Step(), "1/5:0/2");
    PressPoint(2);
    EXPECT_EQ(Step(), "2/5:1/2");
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PressCircleAway(0);
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "No Intersection!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    // The circle, two points and the line built from them. The line stays in the list although the
    // crossing failed.
    EXPECT_EQ(doc.Elements.size(), 4u);
    EXPECT_EQ(Step(), "0/5:0/2");
    // The flags are cleared after a failure as after a success, so the next press starts a new
    // pair.
    EXPECT_EQ(doc.CircleLineCrossPointsPrototype.PickFlags, (std::array<bool, 4>{}));
}

TEST_F(RelationToolTest, CircleLineAsksAgainForALineThatLeftTheList)
{
    AddCircle(0, 0, 5);
    AddPoint(-10, 3);
    AddPoint(10, 3);
    doc.SetToolKind(10);
    PressPoint(1);
    PressPoint(2);
    ASSERT_EQ(doc.Elements.size(), 4u);
    PickedElementIndex = 3;
    doc.DeleteByCall();
    // This press would complete the pair, but the line has been deleted. The tool keeps the circle
    // as its only part and waits for a line, without a message.
    PressCircleAway(0);
    EXPECT_EQ(Step(), "3/5:1/2");
    EXPECT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(DialogsShown(), 0u);
    // Two more points give the line again.
    PressPoint(1);
    PressPoint(2);
    // The three elements left, the line built again at index 3 and the two crossing points behind
    // it.
    ASSERT_EQ(doc.Elements.size(), 6u);
    EXPECT_NEAR(static_cast<TPoint2D&>(At(4)).GetX(), -4, 1e-9);
    EXPECT_NEAR(static_cast<TPoint2D&>(At(5)).GetX(), 4, 1e-9);
}

TEST_F(RelationToolTest, ChoosingATwoPartToolAgainForgetsTheHalfDonePair)
{
    AddCircle(0, 0, 5);
    AddLine(-10, 3, 10, 3);
    for (int tool : {6, 7, 8, 9, 10, 18}) {
        SCOPED_TRACE(tool);
        doc.SetToolKind(static_cast<uint16_t>(tool));
        // Half a pair: the circle or the line of it.
        if (tool == 6 || tool == 9 || tool == 10)
            PressCircleAway(0);
        else
            PressLineAway(1);
        // SubString counts from 1, so for "3/6:1/2" with its 7 characters this takes 4 characters
        // from the 4th, ":1/2". The check makes sure there really is a half-done pair to forget.
        ASSERT_NE(Step().SubString(Step().Length() - 3, 4), ":0/2");
        doc.SetToolKind(static_cast<uint16_t>(tool));
        EXPECT_EQ(Step().SubString(1, 2), "0/");
        // The prototypes of the other tools are checked in each round too, which also catches
        // flags set in the wrong one.
        EXPECT_EQ(doc.TwoCircleCenterDisPrototype.PickFlags, (std::array<bool, 4>{}));
        EXPECT_EQ(doc.TwoLineCrossPointPrototype.PickFlags, (std::array<bool, 4>{}));
        EXPECT_EQ(doc.CircleCenterLineDisPrototype.PickFlags, (std::array<bool, 2>{}));
        // The derived type has its own PickFlags of two, which hides the four of its base. The
        // qualified name is needed to reach those, and both sets must be cleared.
        EXPECT_EQ(doc.CircleCenterLineDisPrototype.TPointLineDis::PickFlags, (std::array<bool, 4>{}));
        EXPECT_EQ(doc.ParallelLinePrototype.PickFlags, (std::array<bool, 4>{}));
        // These two are kept outside the prototypes, so clearing the flags alone wouldn't reset
        // them.
        EXPECT_EQ(doc.BuiltFirstPart, nullptr);
        EXPECT_EQ(PickCount, 0);
    }
}
