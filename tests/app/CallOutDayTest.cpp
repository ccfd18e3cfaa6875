// The operator relates measured elements on the main window started as the
// program starts: holes, an ellipse and the notch measured on the live image,
// then the call mode switched on from the Image menu and the elements picked
// on the feature view and on the live image; a relation taught in call mode
// and run again.
#include "CallOutSession.h"

#include "construct/CombineImageElement.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Figures from measured elements hold within this (mm).
constexpr double Measured = 0.003;

class CallOutDay : public CallOutSession {
protected:
    // A left drag on the live image from a to b.
    void DragOnLive(QPoint a, QPoint b)
    {
        op::Press(Live(), a);
        for (QPoint p : {(a + b) / 2, b}) {
            QMouseEvent move(QEvent::MouseMove, p, Live()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(Live(), &move);
        }
        op::Release(Live(), b);
    }
    // The six elements of the day, measured as the table of the session says.
    void MeasureTheSix()
    {
        TMainForm& f = Form();
        const SimFeature& hole = Feature("Hole R1.5");
        const SimFeature& centre = Feature("Centre hole R1");
        const SimFeature& small = Feature("Hole R0.5");
        const SimFeature& ellipse = Feature("Ellipse");
        const SimFeature& notch = Feature("Notch");
        MoveStage(hole.X, hole.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
        ASSERT_EQ(Elements().size(), 1u);
        MoveStage(centre.X, centre.Y);
        f.Btn_ObjectOfCircleMeasuring->Click();
        op::Click(Live(), At(centre.X, centre.Y));
        ASSERT_EQ(Elements().size(), 2u);
        MoveStage(small.X, small.Y);
        op::Click(Live(), At(small.X, small.Y));
        ASSERT_EQ(Elements().size(), 3u);
        f.Btn_ObjectOfCentroidMeasuring->Click();
        DragOnLive(At(small.X + 0.7, small.Y - 0.7), At(small.X - 0.7, small.Y + 0.7));
        ASSERT_EQ(Elements().size(), 4u);
        MoveStage(ellipse.X, ellipse.Y);
        Gauge(f.Btn_ToolOfEllipseMeasuring, ellipse, ellipse.Width, ellipse.Height, ellipse.AngleDeg,
              {0.0, 72.0, 144.0, 216.0, 288.0});
        ASSERT_EQ(Elements().size(), 5u);
        MoveStage(notch.X, notch.Y);
        Gauge(f.Btn_ToolOfArcMeasuring, notch, notch.Radius, notch.Radius, 0.0, {200.0, 270.0, 340.0});
        ASSERT_EQ(Elements().size(), 6u);
    }

    TCircle& CircleAt(size_t i) { return dynamic_cast<TCircle&>(*Elements().at(i)); }
};

TEST_F(CallOutDay, RelationsOfPickedElementsMeasuredTaughtAndRun)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    MeasureTheSix();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto expectCentre = [](const TPoint2D& c, double x, double y) {
        EXPECT_NEAR(c.GetX(), x, Measured);
        EXPECT_NEAR(c.GetY(), y, Measured);
    };
    expectCentre(CircleAt(0).Center, 21.975, 11.985);
    expectCentre(CircleAt(1).Center, -0.025, -0.015);
    expectCentre(CircleAt(2).Center, 21.975, -0.015);
    EXPECT_NEAR(CircleAt(2).Radius, 0.5, Measured);
    expectCentre(dynamic_cast<TPoint2D&>(*Elements()[3]), 21.975, -0.015);
    expectCentre(dynamic_cast<TEllipse&>(*Elements()[4]).GetCenter(), 21.975, -11.015);
    const auto& arc = dynamic_cast<TArc&>(*Elements()[5]);
    expectCentre(arc.GetCenter(), 21.975, -20.015);
    EXPECT_NEAR(arc.GetRadius(), 2.5, Measured);

    // The Image menu's switch.
    EXPECT_TRUE(f.P_CallSwitch->Visible());
    EXPECT_EQ(f.P_CallSwitch->Caption(), "Enable Callout Input");
    f.P_CallSwitch->Click();
    EXPECT_EQ(f.P_CallSwitch->Caption(), "Disable Callout Input ");
    EXPECT_TRUE(f.Btn_bCall->Down());

    // Right presses on the feature view: each pair one new line, which the
    // operator deletes again once read (it would hide the points it starts
    // at from the mouse).
    f.PageControl1->SetActivePage(f.TS_Geometric);
    struct Relation {
        int Line;
        int First;
        double X1, Y1;
        int Second;
        double X2, Y2;
        double Length;
        double Ends[4];  // start and end; all NAN when only the length is given
    };
    const double none = NAN;
    const Relation relations[] = {
        {__LINE__, 0, 21.975, 11.985, 1, -0.025, -0.015, 25.059928, {21.975, 11.985, -0.025, -0.015}},
        {__LINE__, 0, 20.658157, 11.266722, 1, 0.852896, 0.463852, 22.559928,
         {20.658157, 11.266722, 0.852896, 0.463852}},
        {__LINE__, 3, 21.975, -0.015, 0, 21.975, 13.485, 13.5, {21.975, -0.015, 21.975, 13.485}},
        {__LINE__, 3, 21.975, -0.015, 0, 23.463235, 11.7975, 11.905881, {21.975, -0.015, 23.463235, 11.7975}},
        // The same lines picked the other way round.
        {__LINE__, 0, 21.975, 13.485, 3, 21.975, -0.015, 13.5, {none, none, none, none}},
        {__LINE__, 0, 23.463235, 11.7975, 3, 21.975, -0.015, 11.905881, {none, none, none, none}},
        // The circle east on its rim, the ellipse at the parameter 45 degrees.
        {__LINE__, 2, 22.475, -0.015, 4, 22.7754, -9.5731, 11.0, {21.975, -0.015, 21.975, -11.015}},
        // The arc at the middle of its outline.
        {__LINE__, 5, 21.975, -17.515, 2, 21.975, -0.515, 19.5, {21.975, -20.015, 21.975, -0.515}},
        {__LINE__, 3, 21.975, -0.015, 4, 21.375, -9.975770, 9.978824, {none, none, none, none}},
    };
    std::vector<std::pair<TPoint2D, TPoint2D>> made;
    for (const Relation& r : relations) {
        SCOPED_TRACE(r.Line);
        const size_t before = Elements().size();
        PickOnView(r.First, r.X1, r.Y1);
        EXPECT_EQ(f.CombineImageElement.Count(), 1);
        EXPECT_TRUE(f.RadioGroupCall->Visible());
        PickOnView(r.Second, r.X2, r.Y2);
        EXPECT_FALSE(f.RadioGroupCall->Visible());
        EXPECT_EQ(f.CombineImageElement.Count(), 0);
        ASSERT_EQ(Elements().size(), before + 1);
        TLine& line = LineAt(before);
        EXPECT_NEAR(line.GetLength(), r.Length, Measured);
        EXPECT_NEAR(line.GetMidPoint().GetX(), (line.Start.GetX() + line.End.GetX()) / 2, 1e-9);
        EXPECT_NEAR(line.GetMidPoint().GetY(), (line.Start.GetY() + line.End.GetY()) / 2, 1e-9);
        made.emplace_back(line.Start, line.End);
        if (!std::isnan(r.Ends[0])) {
            expectCentre(line.Start, r.Ends[0], r.Ends[1]);
            expectCentre(line.End, r.Ends[2], r.Ends[3]);
        }
        Hover(PixelOf(static_cast<int>(before)));
        f.E_DeletebyCall->Click();
        ASSERT_EQ(Elements().size(), before);
    }
    // Both pick orders give the same line.
    for (const auto& [turned, first] : {std::pair{4, 2}, std::pair{5, 3}}) {
        const auto& [a0, a1] = made[static_cast<size_t>(turned)];
        const auto& [b0, b1] = made[static_cast<size_t>(first)];
        const auto gap = [](const TPoint2D& p, const TPoint2D& q) { return std::hypot(p.GetX() - q.GetX(), p.GetY() - q.GetY()); };
        EXPECT_LT(std::min(gap(a0, b0) + gap(a1, b1), gap(a0, b1) + gap(a1, b0)), 1e-9) << turned;
    }
    f.PageControl1->SetActivePage(f.TS_Image);

    // On the live image the pick point is the stage position: the crosshair
    // stands on each centre. The gauging tool's handles are laid first: the
    // right presses pick, their releases measure nothing.
    const SimFeature& hole = Feature("Hole R1.5");
    const SimFeature& centre = Feature("Centre hole R1");
    size_t before = Elements().size();
    MoveStage(centre.X, centre.Y);
    f.Btn_ToolOfCircleMeasuring->Click();
    for (double degrees : {0.0, 120.0, 240.0}) {
        const double a = degrees * M_PI / 180;
        op::Click(Live(), At(centre.X + std::cos(a), centre.Y + std::sin(a)));
    }
    op::Click(Live(), At(centre.X + 1.0, centre.Y), Qt::RightButton);
    EXPECT_EQ(Elements().size(), before);
    ASSERT_EQ(f.CombineImageElement.Count(), 1);
    EXPECT_EQ(f.CombineImageElement.PickedElements[0].ElementIndex, 1);
    EXPECT_TRUE(f.RadioGroupCall->Visible());
    MoveStage(hole.X, hole.Y);
    op::Click(Live(), At(hole.X + hole.Radius, hole.Y), Qt::RightButton);
    ASSERT_EQ(Elements().size(), before + 1);
    {
        TLine& line = LineAt(before);
        expectCentre(line.Start, -0.025, -0.015);
        expectCentre(line.End, 21.975, 11.985);
        EXPECT_NEAR(line.GetLength(), 25.059928, Measured);
    }
    EXPECT_FALSE(f.RadioGroupCall->Visible());

    // One pick, then "Select Coordinate": the part system at that centre.
    MoveStage(centre.X, centre.Y);
    op::Click(Live(), At(centre.X + 1.0, centre.Y), Qt::RightButton);
    ASSERT_TRUE(f.RadioGroupCall->Visible());
    f.RadioGroupCall->ButtonClicked(1);
    EXPECT_FALSE(f.RadioGroupCall->Visible());
    TImgPoint origin;
    double angle = 1.0;
    f.GeometricSet.GetPartOrigin(origin, angle);
    EXPECT_NEAR(origin.X, -0.025, Measured);
    EXPECT_NEAR(origin.Y, -0.015, Measured);
    EXPECT_DOUBLE_EQ(angle, 0.0);
    EXPECT_NEAR(CircleAt(0).Center.LocalX, 22.0, Measured);
    EXPECT_NEAR(CircleAt(0).Center.LocalY, 12.0, Measured);

    // Out of call mode the right press reaches the tool again.
    f.P_CallSwitch->Click();
    EXPECT_EQ(f.P_CallSwitch->Caption(), "Enable Callout Input");
    before = Elements().size();
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, centre.X, centre.Y, centre.Radius);
    EXPECT_EQ(Elements().size(), before + 1);
    EXPECT_EQ(f.CombineImageElement.Count(), 0);

    // Teaching: the two circles, then their centres related in call mode.
    Responder().Answer(IDNO);  // the day's elements are not saved
    ClickLearn();
    EXPECT_EQ(Texts().back(), "Save File?");
    ASSERT_EQ(Program().RecordingOn, 1);
    ASSERT_TRUE(Elements().empty());
    MoveStage(hole.X, hole.Y);
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
    MoveStage(centre.X, centre.Y);
    f.Btn_ObjectOfCircleMeasuring->Click();
    op::Click(Live(), At(centre.X, centre.Y));
    ASSERT_EQ(Program().Steps.size(), 2u);
    ASSERT_EQ(Elements().size(), 2u);
    f.P_CallSwitch->Click();
    f.PageControl1->SetActivePage(f.TS_Geometric);
    // One circle picked twice relates nothing: no step stays.
    PickOnView(0, 21.975, 11.985);
    EXPECT_EQ(Program().Steps.size(), 3u);
    PickOnView(0, 21.975, 11.985);
    EXPECT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Elements().size(), 2u);
    // A pick dropped by switching the mode off takes its step along.
    PickOnView(1, -0.025, -0.015);
    EXPECT_EQ(Program().Steps.size(), 3u);
    f.P_CallSwitch->Click();
    EXPECT_EQ(Program().Steps.size(), 2u);
    f.P_CallSwitch->Click();
    PickOnView(0, 21.975, 11.985);
    PickOnView(1, -0.025, -0.015);
    ASSERT_EQ(Program().Steps.size(), 5u);
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Line(2), "3 : [Image auto call out object1]");
    EXPECT_EQ(Line(3), "4 : [Image auto call out object2]");
    EXPECT_EQ(Line(4), "5 : [Image object composition calculation]");
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        const TAutoMethodInspection& pick = Program().Steps[static_cast<size_t>(i)];
        EXPECT_EQ(pick.OpCode, 1021);
        EXPECT_EQ(pick.CallOutKind, 1);
        EXPECT_EQ(pick.CallOutObject.ObjectIndex, i - 2);
        EXPECT_EQ(pick.ElementIndex, -1);
        EXPECT_FALSE(pick.Copy1);
    }
    const TAutoMethodInspection& relation = Program().Steps[4];
    EXPECT_EQ(relation.OpCode, 1021);
    EXPECT_EQ(relation.CallOutKind, 2);
    ASSERT_EQ(relation.ReferencedPoints.size(), 2u);
    EXPECT_EQ(relation.ReferencedPoints[0].ElementIndex, 0);
    EXPECT_EQ(relation.ReferencedPoints[0].PointSelector, -1);
    EXPECT_EQ(relation.ReferencedPoints[1].ElementIndex, 1);
    EXPECT_EQ(relation.ReferencedPoints[1].PointSelector, -1);
    const QPoint second = ViewAt(-0.025, -0.015);
    EXPECT_EQ(relation.ClickX, second.x());
    EXPECT_EQ(relation.ClickY, second.y());
    EXPECT_EQ(relation.ElementIndex, 2);
    ASSERT_TRUE(relation.Copy1);
    EXPECT_EQ(Elements()[2]->Number, 4);
    // The part system from the centre hole, taught through the group.
    PickOnView(1, -0.025, -0.015);
    f.RadioGroupCall->ButtonClicked(1);
    ASSERT_EQ(Program().Steps.size(), 7u);
    EXPECT_EQ(Line(5), "6 : [Image auto call out object2]");
    EXPECT_EQ(Program().Steps[6].CallOutKind, 0);
    EXPECT_EQ(Program().Steps[6].CallOutObject.ObjectIndex, 1);
    f.PageControl1->SetActivePage(f.TS_Image);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);

    // The run: the two circles where they were taught, the relation after
    // the second on the same tick. A pick the operator still holds (on the
    // relation line) takes no part in it.
    f.PageControl1->SetActivePage(f.TS_Geometric);
    PickOnView(2, 16.475, 8.985);
    ASSERT_EQ(f.CombineImageElement.Count(), 1);
    f.PageControl1->SetActivePage(f.TS_Image);
    MoveStage(200, 150);
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    Tick();
    MoveStage(hole.X, hole.Y);
    Tick();
    MoveStage(centre.X, centre.Y);
    for (int i = 0; i < 5 && Program().RunMode; ++i) Tick();
    ASSERT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_NEAR(LineAt(2).GetLength(), 25.059928, Measured);
    EXPECT_EQ(Elements()[2]->Number, 4);
    f.GeometricSet.GetPartOrigin(origin, angle);
    EXPECT_NEAR(origin.X, -0.025, Measured);
    EXPECT_NEAR(origin.Y, -0.015, Measured);
    EXPECT_NEAR(CircleAt(0).Center.LocalX, 22.0, Measured);
    EXPECT_NEAR(CircleAt(0).Center.LocalY, 12.0, Measured);

    // A call-out whose object the run does not make fails the run there.
    Program().Steps[3].CallOutObject.ObjectIndex = 7;
    Program().RebuildStepList();
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    MoveStage(hole.X, hole.Y);
    Tick();
    MoveStage(centre.X, centre.Y);
    for (int i = 0; i < 5 && Program().RunMode; ++i) Tick();
    ASSERT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "4 : [Image auto call out object8]\nMeasuring Failed");
    EXPECT_EQ(Elements().size(), 2u);
}

// The mouse over the live image: PixelColour is the identification map's
// colour under it, the index of the element drawn there; in call mode that
// element is drawn wide.
TEST_F(CallOutDay, TheElementUnderTheMouseIsDrawnWideInCallMode)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    const SimFeature& hole = Feature("Hole R1.5");
    MoveStage(hole.X, hole.Y);
    f.Btn_ObjectOfCircleMeasuring->Click();
    op::Click(Live(), At(hole.X, hole.Y));
    ASSERT_EQ(Elements().size(), 1u);
    Tick();
    const QPoint rim = At(hole.X + hole.Radius, hole.Y);
    const QPoint away(20, 20);
    // The outline's pixels on the live image after a frame.
    const auto outline = [&] {
        Tick();
        TCanvas* canvas = f.imageRawImage->Canvas();
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += canvas->Pixels(x, y) == clGreen;
        return n;
    };

    HoverLive(rim);
    EXPECT_EQ(f.PixelColour, 0);
    const int narrow = outline();
    ASSERT_GT(narrow, 0);
    f.P_CallSwitch->Click();
    ASSERT_TRUE(f.CallMode);
    HoverLive(rim);
    EXPECT_EQ(f.PixelColour, 0);
    EXPECT_GT(outline(), 2 * narrow);
    HoverLive(away);
    EXPECT_EQ(f.PixelColour, clWhite);
    EXPECT_EQ(outline(), narrow);
    // A right press where no element is drawn picks nothing.
    op::Click(Live(), away, Qt::RightButton);
    EXPECT_EQ(f.CombineImageElement.Count(), 0);
    EXPECT_FALSE(f.RadioGroupCall->Visible());
    EXPECT_EQ(Elements().size(), 1u);
}

}  // namespace
