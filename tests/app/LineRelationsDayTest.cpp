// The operator relates picked lines on the main window started as the
// program starts: three edges of the plate, a side of the square hole, a
// hole, the notch, the ellipse and a point group measured on the live image,
// then in call mode the lines picked on the feature view with each other and
// with the others; an angle taught in call mode and run again.
#include "CallOutSession.h"

#include "construct/CombineImageElement.h"
#include "geometry/Arc.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Lengths from measured elements hold within this (mm), those to a point
// group within PointGroupLength; angles within Angle (degrees).
constexpr double Measured = 0.003;
constexpr double PointGroupLength = 0.01;
constexpr double Angle = 0.05;

// The machine frame without a home search reads a point (x, y) of the part
// as (149.975 - x, 99.985 - y).
constexpr double FrameX(double x) { return 149.975 - x; }
constexpr double FrameY(double y) { return 99.985 - y; }

class LineRelationsDay : public CallOutSession {
protected:
    // A line tool's two presses at the part's points (x1, y1) and (x2, y2)
    // with the stage at (sx, sy), then the right press that measures.
    void MeasureLine(double sx, double sy, double x1, double y1, double x2, double y2)
    {
        MoveStage(sx, sy);
        Form().Btn_ToolOfLineMeasuring->Click();
        op::Click(Live(), At(x1, y1));
        op::Click(Live(), At(x2, y2));
        op::Click(Live(), At(x2, y2), Qt::RightButton);
    }

    // Elements 0 to 6 of the day, as the session's table lays them.
    void MeasureTheSeven()
    {
        TMainForm& f = Form();
        MeasureLine(150, 80, 149.6, 80, 150.4, 80);
        ASSERT_EQ(Elements().size(), 1u);
        MeasureLine(120, 100, 120, 99.6, 120, 100.4);
        ASSERT_EQ(Elements().size(), 2u);
        MeasureLine(150, 120, 149.5, 120, 150.5, 120);
        ASSERT_EQ(Elements().size(), 3u);
        // The lower side of "Square", through (162.388229, 86.551111) at 15
        // degrees.
        MeasureLine(162, 88, 161.615488, 86.344056, 163.160969, 86.758166);
        ASSERT_EQ(Elements().size(), 4u);
        const SimFeature& hole = Feature("Hole R1.5");
        MoveStage(hole.X, hole.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
        ASSERT_EQ(Elements().size(), 5u);
        const SimFeature& notch = Feature("Notch");
        MoveStage(128, 119);
        Gauge(f.Btn_ToolOfArcMeasuring, notch, notch.Radius, notch.Radius, 0.0, {200.0, 270.0, 340.0});
        ASSERT_EQ(Elements().size(), 6u);
        const SimFeature& ellipse = Feature("Ellipse");
        MoveStage(128, 111);
        Gauge(f.Btn_ToolOfEllipseMeasuring, ellipse, ellipse.Width, ellipse.Height, ellipse.AngleDeg,
              {0.0, 72.0, 144.0, 216.0, 288.0});
        ASSERT_EQ(Elements().size(), 7u);
    }
    // The point-group band along the left edge, element 7. Drawn over the
    // left edge's line, it hides that line from the mouse on the feature
    // view, so it is measured once the left edge's relations are done.
    void MeasureTheGroup()
    {
        TMainForm& f = Form();
        MoveStage(120, 100);
        f.Btn_ToolOfpointGroupMeasuring->Click();
        // The band's scan lines stop short of its ends, at 102 by a pixel
        // and a half: the band reaches a pixel beyond, so that the group
        // spans the edge from y = 98 to 102 within a pixel.
        op::Click(Live(), At(120, 98));
        HoverLive(At(120, 102.01));
        op::Click(Live(), At(120, 102.01));
        op::Click(Live(), At(120, 102.01), Qt::RightButton);
        ASSERT_EQ(Elements().size(), 8u);
    }
};

TEST_F(LineRelationsDay, LinesRelatedToLinesCirclesArcsEllipsesAndPointGroupsTaughtAndRun)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    MeasureTheSeven();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto expectAt = [](const TPoint2D& p, double x, double y, double within) {
        EXPECT_NEAR(p.GetX(), x, within);
        EXPECT_NEAR(p.GetY(), y, within);
    };
    const auto middleOf = [&](size_t i) {
        const TLine& l = LineAt(i);
        TPoint2D m;
        m.SetX((l.Start.GetX() + l.End.GetX()) / 2);
        m.SetY((l.Start.GetY() + l.End.GetY()) / 2);
        return m;
    };
    // The edges where the session's table puts them.
    expectAt(middleOf(0), FrameX(150), FrameY(80), 0.01);
    expectAt(middleOf(1), FrameX(120), FrameY(100), 0.01);
    expectAt(middleOf(2), FrameX(150), FrameY(120), 0.01);
    expectAt(middleOf(3), FrameX(162.388229), FrameY(86.551111), 0.01);

    f.P_CallSwitch->Click();
    ASSERT_TRUE(f.CallMode);
    f.PageControl1->SetActivePage(f.TS_Geometric);
    // The view shows every element with a pixel finer than 0.15 mm, fine
    // enough against the snap distance of 0.1 mm without a zoom.
    const auto pixelSize = [&] {
        const TPoint2D a = ViewPoint(QPoint(100, 100));
        const TPoint2D b = ViewPoint(QPoint(101, 100));
        return std::hypot(a.GetX() - b.GetX(), a.GetY() - b.GetY());
    };
    ASSERT_LE(pixelSize(), 0.15);

    // Where each element is picked: lines in their open parts (away from
    // their ends and middles), the ellipse on its outline away from its
    // axis ends, the group near either end.
    const TPoint2D bottomOpen = [] {
        TPoint2D p;
        p.SetX(FrameX(149.8));
        p.SetY(FrameY(80));
        return p;
    }();
    const double leftOpenX = FrameX(120), leftOpenY = FrameY(99.8);
    const double topOpenX = FrameX(149.75), topOpenY = FrameY(120);
    const double squareOpenX = FrameX(162.774599), squareOpenY = FrameY(86.654639);
    const double ellipseRimX = FrameX(128.80048), ellipseRimY = FrameY(112.44195);
    const TArc& notch = dynamic_cast<TArc&>(*Elements()[5]);
    const TPoint2D bottomMiddle = middleOf(0);
    const TPoint2D topMiddle = middleOf(2);
    const TLine bottom = LineAt(0);

    enum class Kind { Arc, Line };
    struct Relation {
        int Line;
        int First;
        double X1, Y1;
        int Second;
        double X2, Y2;
        Kind Result;
        // An arc: its centre, start, end and sweep; a line: its start, end
        // and length.
        double A, B, C, D, E;
        double Within;  // for the centre or the ends
    };
    const double bx = bottomOpen.GetX(), by = bottomOpen.GetY();
    const Relation relations[] = {
        // The corner of the bottom and the left edge.
        {__LINE__, 0, bx, by, 1, leftOpenX, leftOpenY, Kind::Arc, 29.975, 19.985, 180, 270, 90, Measured},
        {__LINE__, 1, leftOpenX, leftOpenY, 0, bx, by, Kind::Arc, 29.975, 19.985, 270, 540, 270, Measured},
        // The bottom edge and the square's side at 15 degrees, crossing at
        // x = 137.939148 of the part.
        {__LINE__, 0, bx, by, 3, squareOpenX, squareOpenY, Kind::Arc, 12.035852, 19.985, 180, 195, 15, 0.05},
        // Parallel: the shorter bottom edge's middle to the top edge.
        {__LINE__, 0, bx, by, 2, topOpenX, topOpenY, Kind::Line, bottomMiddle.GetX(), 19.985, bottomMiddle.GetX(),
         -20.015, 40, Measured},
        // Both at their middles: the middle line over the bottom edge.
        {__LINE__, 0, bottomMiddle.GetX(), bottomMiddle.GetY(), 2, topMiddle.GetX(), topMiddle.GetY(), Kind::Line,
         bottom.Start.GetX(), -0.015, bottom.End.GetX(), -0.015, bottom.GetLength(), Measured},
        // The hole at its point facing the edge.
        {__LINE__, 0, bx, by, 4, 21.975, 13.485, Kind::Line, 21.975, 19.985, 21.975, 13.485, 6.5, Measured},
        {__LINE__, 0, bx, by, 5, notch.GetCenter().GetX(), notch.GetCenter().GetY(), Kind::Line, 21.975, -20.015,
         21.975, 19.985, 40, Measured},
        {__LINE__, 0, bx, by, 6, ellipseRimX, ellipseRimY, Kind::Line, 21.975, -11.015, 21.975, 19.985, 31, Measured},
        {__LINE__, 1, leftOpenX, leftOpenY, 6, ellipseRimX, ellipseRimY, Kind::Line, 21.975, -11.015, 29.975, -11.015,
         8, Measured},
    };
    const Relation toTheGroup[] = {
        {__LINE__, 0, bx, by, 7, 29.975, 1.985, Kind::Line, 29.975, 1.985, 29.975, 19.985, 18, PointGroupLength},
        {__LINE__, 0, bx, by, 7, 29.975, -2.015, Kind::Line, 29.975, -2.015, 29.975, 19.985, 22, PointGroupLength},
    };
    // Each pair one new element, which the operator deletes again once read
    // (it would hide the elements under it from the mouse).
    const auto relate = [&](const Relation& r) {
        SCOPED_TRACE(r.Line);
        const size_t before = Elements().size();
        // The first pick where the view's pixel lies, before the new
        // element changes the view.
        const TPoint2D pick = ViewPoint(ViewAt(r.X1, r.Y1));
        PickOnView(r.First, r.X1, r.Y1);
        ASSERT_EQ(f.CombineImageElement.Count(), 1);
        PickOnView(r.Second, r.X2, r.Y2);
        EXPECT_EQ(f.CombineImageElement.Count(), 0);
        ASSERT_EQ(Elements().size(), before + 1);
        if (r.Result == Kind::Arc) {
            const auto* arc = dynamic_cast<const TArc*>(Elements()[before].get());
            ASSERT_NE(arc, nullptr);
            expectAt(arc->GetCenter(), r.A, r.B, r.Within);
            EXPECT_NEAR(arc->StartAngle, r.C, Angle);
            EXPECT_NEAR(arc->EndAngle, r.D, Angle);
            EXPECT_NEAR(arc->IncludedAngle, r.E, Angle);
            // The radius reaches the foot of the first pick on the first
            // line.
            const TLine& first = LineAt(static_cast<size_t>(r.First));
            const double dx = first.End.GetX() - first.Start.GetX(), dy = first.End.GetY() - first.Start.GetY();
            const double t = ((pick.GetX() - first.Start.GetX()) * dx + (pick.GetY() - first.Start.GetY()) * dy) /
                             (dx * dx + dy * dy);
            const double footX = first.Start.GetX() + t * dx, footY = first.Start.GetY() + t * dy;
            const double radius = std::hypot(footX - arc->GetCenter().GetX(), footY - arc->GetCenter().GetY());
            EXPECT_NEAR(arc->GetRadius(), radius, 1e-6);
            // The value grid shows the diameter, the included angle and the
            // arc length beside the radius.
            const auto cell = [&](int row) { return std::stod(f.ObjectStringGrid->Cells(1, row).str()); };
            EXPECT_NEAR(cell(TArc::RadiusTolerance), radius, Measured);
            EXPECT_NEAR(cell(TArc::DiameterTolerance), 2 * radius, Measured);
            EXPECT_NEAR(cell(TArc::IncludedAngleTolerance), r.E, Angle);
            EXPECT_NEAR(cell(TArc::ArcLengthTolerance), radius * r.E * M_PI / 180, 0.05);
        } else {
            const auto* line = dynamic_cast<const TLine*>(Elements()[before].get());
            ASSERT_NE(line, nullptr);
            expectAt(line->Start, r.A, r.B, r.Within);
            expectAt(line->End, r.C, r.D, r.Within);
            EXPECT_NEAR(line->GetLength(), r.E, r.Within);
        }
        Hover(PixelOf(static_cast<int>(before)));
        f.E_DeletebyCall->Click();
        ASSERT_EQ(Elements().size(), before);
    };
    for (const Relation& r : relations) relate(r);

    // The group, measured out of call mode, to the bottom edge.
    f.P_CallSwitch->Click();
    f.PageControl1->SetActivePage(f.TS_Image);
    MeasureTheGroup();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    f.P_CallSwitch->Click();
    f.PageControl1->SetActivePage(f.TS_Geometric);
    for (const Relation& r : toTheGroup) relate(r);
    // The parallel case starts at the bottom edge's middle, where the
    // session's table puts it.
    EXPECT_NEAR(bottomMiddle.GetX(), -0.025, 0.01);

    // Teaching: the bottom edge and the square's side measured, then their
    // angle in call mode.
    f.P_CallSwitch->Click();
    ASSERT_FALSE(f.CallMode);
    f.PageControl1->SetActivePage(f.TS_Image);
    Responder().Answer(IDNO);  // the day's elements are not saved
    ClickLearn();
    EXPECT_EQ(Texts().back(), "Save File?");
    ASSERT_EQ(Program().RecordingOn, 1);
    ASSERT_TRUE(Elements().empty());
    MeasureLine(150, 80, 149.6, 80, 150.4, 80);
    MeasureLine(162, 88, 161.615488, 86.344056, 163.160969, 86.758166);
    ASSERT_EQ(Program().Steps.size(), 2u);
    ASSERT_EQ(Elements().size(), 2u);
    f.P_CallSwitch->Click();
    f.PageControl1->SetActivePage(f.TS_Geometric);
    PickOnView(0, bx, by);
    PickOnView(1, squareOpenX, squareOpenY);
    ASSERT_EQ(Program().Steps.size(), 5u);
    ASSERT_EQ(Elements().size(), 3u);
    const int kinds[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Program().Steps[static_cast<size_t>(2 + i)].OpCode, 1021);
        EXPECT_EQ(Program().Steps[static_cast<size_t>(2 + i)].CallOutKind, kinds[i]);
    }
    const auto* taught = dynamic_cast<const TArc*>(Elements()[2].get());
    ASSERT_NE(taught, nullptr);
    EXPECT_NEAR(taught->IncludedAngle, 15, Angle);
    const double taughtX = taught->GetCenter().GetX();
    const double taughtY = taught->GetCenter().GetY();
    expectAt(taught->GetCenter(), 12.035852, 19.985, 0.05);
    f.P_CallSwitch->Click();
    f.PageControl1->SetActivePage(f.TS_Image);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);

    // The run: the two lines where they were taught, the angle after the
    // second.
    MoveStage(200, 150);
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    Tick();
    MoveStage(150, 80);
    Tick();
    MoveStage(162, 88);
    for (int i = 0; i < 5 && Program().RunMode; ++i) Tick();
    ASSERT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 3u);
    const auto* replayed = dynamic_cast<const TArc*>(Elements()[2].get());
    ASSERT_NE(replayed, nullptr);
    EXPECT_NEAR(replayed->IncludedAngle, 15, Angle);
    expectAt(replayed->GetCenter(), taughtX, taughtY, 0.05);
}

}  // namespace
