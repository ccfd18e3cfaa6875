// The ellipse and arc tools driven by right presses on the feature view with
// the highlighted element set as hovering sets it.
#include "DocumentForm.h"

#include "geometry/Arc.h"
#include "geometry/Ellipse.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using docform::DocumentFormTest;

namespace {

class ArcEllipseToolTest : public DocumentFormTest {
protected:
    // A right press on element index's point (dx pixels to its right)
    // while that element is the highlighted one.
    void PressOn(int index, int dx = 0)
    {
        const auto& p = static_cast<const TPoint2D&>(*doc.Elements[static_cast<size_t>(index)]);
        PickedElementIndex = index;
        RightClick(QPoint(p.GetPixelX() + dx, p.GetPixelY()));
    }
    // Point elements at the machine positions, then the view at scale 1
    // with machine (0, 0) at pixel (247, 207): whole millimetres lie on
    // whole pixels, so a press converts back to the very point.
    void AddPointsOnExactView(const std::vector<std::array<double, 2>>& points)
    {
        for (const auto& p : points) AddPoint(p[0], p[1]);
        ViewScale = 1.0;
        doc.ResetViewOrigin();
        doc.RefreshAllElements();
    }
    AnsiString Step() const { return ObjectStepPnl->Caption(); }
    static AnsiString StepText(int picks, int wanted) { return IntToStr(picks) + "/" + IntToStr(wanted) + ":0/1"; }
    AnsiString LastMessage() const { return Responder().Last() ? Responder().Last()->Request.Text : AnsiString(); }
};

std::array<double, 2> OnEllipse(double degrees)
{
    const double t = degrees * 3.14159265358979 / 180;
    return {10 * std::cos(t), 5 * std::sin(t)};
}

}  // namespace

TEST_F(ArcEllipseToolTest, EllipseToolFitsThePicksOrRefusesRepeatedAndCollinearOnes)
{
    struct Case {
        const char* What;
        std::vector<std::array<double, 2>> Points;  // point elements, picked in this order
        const char* Message;                        // null when an ellipse is made
    } const cases[] = {
        {"five points on an ellipse", {OnEllipse(0), OnEllipse(72), OnEllipse(144), OnEllipse(216), OnEllipse(288)},
         nullptr},
        {"two of five at one place", {OnEllipse(0), OnEllipse(0), OnEllipse(144), OnEllipse(216), OnEllipse(288)},
         "Same Points Exsist in Data Structure!!"},
        {"five points on a line", {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}}, "Same Line!!"},
        {"four picks wanted", {OnEllipse(0), OnEllipse(90), OnEllipse(180), OnEllipse(270)},
         "Same Points Exsist in Data Structure!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        Responder().Reset();
        for (const auto& p : c.Points) AddPoint(p[0], p[1]);
        const int n = static_cast<int>(c.Points.size());
        PointsToPick = n;
        doc.SetToolKind(4);
        ASSERT_EQ(Step(), StepText(0, n));
        for (int i = 0; i < n; ++i) {
            if (i + 1 == n && c.Message) Responder().Answer(TDialogKind::MessageBox, IDOK);
            // Earlier picks take the point wherever the press lands; the
            // last one snaps, so it is pressed on the point.
            PressOn(i, i + 1 < n ? 30 : 0);
            if (i + 1 < n) {
                EXPECT_EQ(PickCount, i + 1);
                EXPECT_EQ(Step(), StepText(i + 1, n));
            }
        }
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_EQ(Step(), StepText(0, n));
        if (c.Message) {
            EXPECT_EQ(LastMessage(), c.Message);
            EXPECT_EQ(doc.Elements.size(), c.Points.size());
            continue;
        }
        EXPECT_TRUE(Responder().Shown().empty());
        ASSERT_EQ(doc.Elements.size(), c.Points.size() + 1);
        auto* ellipse = dynamic_cast<TEllipse*>(doc.Elements.back().get());
        ASSERT_NE(ellipse, nullptr);
        EXPECT_NEAR(ellipse->Center.GetX(), 0, 1e-6);
        EXPECT_NEAR(ellipse->Center.GetY(), 0, 1e-6);
        EXPECT_NEAR(std::max(ellipse->MA, ellipse->MB), 10, 1e-6);
        EXPECT_NEAR(std::min(ellipse->MA, ellipse->MB), 5, 1e-6);
        EXPECT_EQ(ellipse->GetPointCount(), n);
        // The outline is built and placed in the view, both bounds follow it.
        ASSERT_EQ(ellipse->Outline.size(), 30u);
        EXPECT_NEAR(ellipse->WorldBounds.Right, 10, 0.2);
        EXPECT_NEAR(ellipse->WorldBounds.Top, 5, 0.2);
        EXPECT_GT(ellipse->PixelBounds.Right - ellipse->PixelBounds.Left, 100);
        // The prototype keeps the fitted values; the list holds a copy.
        EXPECT_NE(static_cast<TElement*>(&doc.EllipsePrototype), ellipse);
        EXPECT_NEAR(doc.EllipsePrototype.Center.GetX(), 0, 1e-6);
        EXPECT_EQ(doc.TreeNodes.size(), doc.Elements.size());
    }
}

TEST_F(ArcEllipseToolTest, EllipseLastPickSnapsEvenToAPointElement)
{
    for (double a : {0.0, 72.0, 144.0, 216.0, 288.0}) AddPoint(OnEllipse(a)[0], OnEllipse(a)[1]);
    PointsToPick = 5;
    doc.SetToolKind(4);
    for (int i = 0; i < 4; ++i) PressOn(i, 30);
    EXPECT_EQ(PickCount, 4);
    // Far from the point: ignored, the same pick is asked again.
    PressOn(4, 30);
    EXPECT_EQ(PickCount, 4);
    EXPECT_EQ(Step(), "4/5:0/1");
    EXPECT_EQ(doc.PickedPoints.size(), 4u);
    EXPECT_EQ(doc.Elements.size(), 5u);
    PressOn(4, 2);
    EXPECT_EQ(PickCount, 0);
    ASSERT_EQ(doc.Elements.size(), 6u);
    EXPECT_EQ(doc.Elements.back()->GetTypeName(), "Ellipse");
}

TEST_F(ArcEllipseToolTest, WantedPicksBelowWhatAShapeNeedsEndInTheMessageWithThePicksDropped)
{
    struct Case {
        int Tool;
        int Wanted;
        int Presses;  // the press that ends in the message is the last
    } const cases[] = {
        {4, -2, 1},  // a negative number counts as none
        {4, 0, 1},
        {15, 1, 1},
        {15, 2, 2},
    };
    AddPointsOnExactView({{0, 0}, {10, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.Tool << ", wanted " << c.Wanted);
        Responder().Reset();
        PointsToPick = c.Wanted;
        doc.SetToolKind(static_cast<uint16_t>(c.Tool));
        for (int i = 0; i < c.Presses; ++i) {
            if (i + 1 == c.Presses) Responder().Answer(TDialogKind::MessageBox, IDOK);
            PressOn(i);
        }
        EXPECT_EQ(LastMessage(), "Same Points Exsist in Data Structure!!");
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
        EXPECT_EQ(Step(), StepText(0, std::max(c.Wanted, 0)));
        EXPECT_EQ(doc.Elements.size(), 2u);
    }
}

TEST_F(ArcEllipseToolTest, ArcToolFitsThreePicksAndSetsTheCopyPenMode)
{
    AddPointsOnExactView({{-5, 0}, {0, 5}, {5, 0}});
    PointsToPick = 3;
    doc.SetToolKind(15);
    ASSERT_EQ(Step(), "0/3:0/1");
    PressOn(0, 30);
    EXPECT_EQ(Step(), "1/3:0/1");
    PressOn(1, 30);
    EXPECT_EQ(Step(), "2/3:0/1");
    InspectImg->Canvas()->Pen()->SetMode(pmNot);
    PressOn(2, 30);
    EXPECT_EQ(InspectImg->Canvas()->Pen()->Mode(), pmCopy);
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(Step(), "0/3:0/1");
    EXPECT_TRUE(doc.PickedPoints.empty());
    ASSERT_EQ(doc.Elements.size(), 4u);
    auto* arc = dynamic_cast<TArc*>(doc.Elements.back().get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Center.GetX(), 0, 1e-9);
    EXPECT_NEAR(arc->Center.GetY(), 0, 1e-9);
    EXPECT_NEAR(arc->Radius, 5, 1e-9);
    // From the first end through the third pick to the second end.
    EXPECT_NEAR(arc->IncludedAngle, 270, 1e-5);  // the arc's own pi
    EXPECT_EQ(arc->GetPointCount(), 3);
    EXPECT_EQ(doc.TreeNodes.size(), 4u);
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(ArcEllipseToolTest, ArcRefusalsKeepThePicksBeforeThem)
{
    AddPointsOnExactView({{0, 0}, {10, 0}, {20, 0}, {10, 10}});
    PointsToPick = 3;
    doc.SetToolKind(15);

    // A second pick at the first one's position.
    PressOn(0, 30);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PressOn(0, 30);
    EXPECT_EQ(LastMessage(), "Same Input Point!!");
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(Step(), "1/3:0/1");
    ASSERT_EQ(doc.PickedPoints.size(), 1u);

    // A last press on the line through the first two picks.
    PressOn(1, 30);
    EXPECT_EQ(PickCount, 2);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PressOn(2);
    EXPECT_EQ(LastMessage(), "Same Line!!");
    EXPECT_EQ(PickCount, 2);
    EXPECT_EQ(Step(), "2/3:0/1");
    EXPECT_EQ(doc.PickedPoints.size(), 2u);
    EXPECT_EQ(doc.Elements.size(), 4u);

    // Another third press completes the arc through the kept picks.
    PressOn(3);
    EXPECT_EQ(PickCount, 0);
    ASSERT_EQ(doc.Elements.size(), 5u);
    const auto& arc = static_cast<const TArc&>(*doc.Elements.back());
    EXPECT_NEAR(arc.Center.GetX(), 5, 1e-9);
    EXPECT_NEAR(arc.Center.GetY(), 5, 1e-9);
    EXPECT_EQ(Responder().Shown().size(), 2u);
}

TEST_F(ArcEllipseToolTest, ArcLastPressOffTheLineOfFourWantedAsksForTheLastPickAgain)
{
    AddPointsOnExactView({{0, 0}, {10, 0}, {10, 10}, {20, 0}, {0, 10}});
    PointsToPick = 4;
    doc.SetToolKind(15);
    PressOn(0, 30);
    PressOn(1, 30);
    PressOn(2, 30);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PressOn(3);
    EXPECT_EQ(LastMessage(), "Same Line!!");
    // The three picks stay and the fourth is wanted again.
    EXPECT_EQ(PickCount, 3);
    EXPECT_EQ(Step(), "3/4:0/1");
    EXPECT_EQ(doc.PickedPoints.size(), 3u);
    PressOn(4);
    ASSERT_EQ(doc.Elements.size(), 6u);
    const auto& arc = static_cast<const TArc&>(*doc.Elements.back());
    EXPECT_NEAR(arc.Center.GetX(), 5, 1e-9);
    EXPECT_NEAR(arc.Center.GetY(), 5, 1e-9);
    EXPECT_EQ(arc.GetPointCount(), 4);
}

TEST_F(ArcEllipseToolTest, ArcFitFailureDropsThePicksAndLeavesTheStepText)
{
    // The press lies off the line, the point taken whole lies on it: the
    // fit refuses the three points itself.
    AddPointsOnExactView({{0, 0}, {10, 0}, {20, 0}});
    PointsToPick = 3;
    doc.SetToolKind(15);
    PressOn(0, 30);
    PressOn(1, 30);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PickedElementIndex = 2;
    const auto& third = static_cast<const TPoint2D&>(*doc.Elements[2]);
    RightClick(QPoint(third.GetPixelX(), third.GetPixelY() + 30));
    EXPECT_EQ(LastMessage(), "Data Structure Error!!");
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(doc.PickedPoints.empty());
    EXPECT_EQ(Step(), "3/3:0/1");
    EXPECT_EQ(doc.Elements.size(), 3u);
}

TEST_F(ArcEllipseToolTest, ArcCountRunsPastAWantedNumberLoweredBelowIt)
{
    AddPointsOnExactView({{-5, 0}, {0, 5}, {5, 0}, {0, -5}});
    PointsToPick = 5;
    doc.SetToolKind(15);
    for (int i = 0; i < 3; ++i) PressOn(i, 30);
    PointsToPick = 3;
    PressOn(3, 30);
    EXPECT_EQ(Step(), "4/3:0/1");
    PressOn(3, 30);
    EXPECT_EQ(Step(), "5/3:0/1");
    EXPECT_EQ(PickCount, 5);
    EXPECT_EQ(doc.Elements.size(), 4u);
    // Choosing the tool again starts over.
    doc.SetToolKind(15);
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(doc.PickedPoints.empty());
}

TEST_F(ArcEllipseToolTest, CircleWithTheWantedNumberLoweredToThePicksTakenFitsTheFirstOnes)
{
    AddPointsOnExactView({{-5, 0}, {0, 5}, {5, 0}, {30, 30}});
    PointsToPick = 5;
    doc.SetToolKind(2);
    for (int i = 0; i < 3; ++i) PressOn(i, 30);
    PointsToPick = 3;
    // The next press is the last: counted past, cut back, taken.
    PressOn(3);
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(Step(), "0/3:0/1");
    ASSERT_EQ(doc.Elements.size(), 5u);
    const auto& circle = static_cast<const TCircle&>(*doc.Elements.back());
    EXPECT_EQ(circle.GetPointCount(), 3);
    EXPECT_NEAR(circle.Center.GetX(), 0, 1e-9);
    EXPECT_NEAR(circle.Radius, 5, 1e-9);
}
