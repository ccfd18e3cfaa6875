// The operator's day with the constructions of the feature view, on the
// main window started as the program starts it: circles, centroids and
// edges measured on the live image, then the outer tangents of two circles,
// circle crossings, tangents from a point, central lines and the point
// tools, each chosen with its button and fed right presses on the feature
// view; at last a program taught with some of them and run on the part
// from another stage position.
#include "TeachAndRunSession.h"

#include "commands/BSSmoothFm.h"
#include "geometry/BSpline.h"
#include "geometry/Point2DCollect.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/ComCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

class ConstructionsDay : public TeachAndRunSession {
protected:
    // A left drag on the live image between two points of the part.
    void DragOnLive(double x1, double y1, double x2, double y2)
    {
        const QPoint a = At(x1, y1), b = At(x2, y2);
        op::Press(Live(), a);
        QMouseEvent move(QEvent::MouseMove, b, Live()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Live(), &move);
        op::Release(Live(), b);
    }
    std::string StepText() { return Form().ObjectStepPnl->Caption().str(); }
    std::string StatusText() { return Form().StatusBar1->SimpleText().str(); }
    // Where a machine point lies on the feature view.
    QPoint ViewPixel(double x, double y)
    {
        TPoint2D p;
        p.SetX(x);
        p.SetY(y);
        p.Refresh(Form().GeometricSet.Grid);
        return QPoint(p.GetPixelX(), p.GetPixelY());
    }
    static QPoint PixelOf(const TPoint2D& p) { return QPoint(p.GetPixelX(), p.GetPixelY()); }
    static double Distance(QPoint a, QPoint b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
    // The pixel of element i on the pick picture nearest to the target, and
    // farther than the snap distance from every point to avoid.
    QPoint PickPixel(int i, QPoint target, const std::vector<QPoint>& avoid = {})
    {
        TImage* back = Form().InspectionBackImage1;
        QPoint best(-1, -1);
        double bestDistance = std::numeric_limits<double>::max();
        for (int y = 0; y < back->Height(); ++y)
            for (int x = 0; x < back->Width(); ++x) {
                if (back->Canvas()->Pixels(x, y) != i) continue;
                const QPoint p(x, y);
                bool clear = true;
                for (const QPoint& a : avoid) clear = clear && Distance(p, a) > TPoint2D::HitDistance + 1;
                if (clear && Distance(p, target) < bestDistance) {
                    best = p;
                    bestDistance = Distance(p, target);
                }
            }
        EXPECT_GE(best.x(), 0) << "element " << i << " has no such pixel on the pick picture";
        return best;
    }
    // The mouse to p over element i, then a right press there.
    void PressAt(QPoint p)
    {
        Hover(p);
        op::Click(FeatureView(), p, Qt::RightButton);
    }
    // A right press on circle i away from its centre and its measured points.
    void PressCircleAway(int i)
    {
        const auto& circle = dynamic_cast<const TCircle&>(*Elements()[static_cast<size_t>(i)]);
        std::vector<QPoint> avoid{PixelOf(circle.GetCenter())};
        for (int k = 0; k < circle.GetPointCount(); ++k) avoid.push_back(PixelOf(circle.GetPoints()[k]));
        PressAt(PickPixel(i, PixelOf(circle.GetCenter()), avoid));
    }
    // Element i chosen in the object tree, then the tree menu's "recall
    // input": the way to a point the figures drawn since cover on the
    // feature view.
    void CallInputOn(int i)
    {
        Form().GeometricSet.TreeNodes[static_cast<size_t>(i)]->SetSelected(true);
        Form().ObjectTreeView->Click();
        ASSERT_EQ(Form().GeometricSet.ShownIndex, i);
        Form().CallInput->Click();
    }
    // A right press on element i near the machine point (x, y).
    void PressNear(int i, double x, double y) { PressAt(PickPixel(i, ViewPixel(x, y))); }
    template <class T>
    T& Element(size_t i)
    {
        EXPECT_LT(i, Elements().size());
        auto* e = i < Elements().size() ? dynamic_cast<T*>(Elements()[i].get()) : nullptr;
        EXPECT_NE(e, nullptr) << i;
        static T none;
        return e ? *e : none;
    }
    static void ExpectAt(const TPoint2D& p, double x, double y, double tol)
    {
        EXPECT_NEAR(p.GetX(), x, tol);
        EXPECT_NEAR(p.GetY(), y, tol);
    }

    // The centroid tool's window drawn about each of the three holes.
    void MeasureCentroids()
    {
        Form().Btn_ObjectOfCentroidMeasuring->Click();
        for (const char* name : {"Hole R1.5", "Hole R0.5", "Centre hole R1"}) {
            const SimFeature& h = Feature(name);
            MoveStage(h.X, h.Y);
            const double m = h.Radius + 0.5;
            DragOnLive(h.X + m, h.Y - m, h.X - m, h.Y + m);
        }
    }
    // The line tool on an edge: two presses along it at the stage position,
    // then the right press that measures.
    void MeasureEdge(double stageX, double stageY, double x1, double y1, double x2, double y2)
    {
        MoveStage(stageX, stageY);
        Form().Btn_ToolOfLineMeasuring->Click();
        op::Click(Live(), At(x1, y1));
        op::Click(Live(), At(x2, y2));
        op::Click(Live(), At(x2, y2), Qt::RightButton);
    }
    void MeasureLeftEdge() { MeasureEdge(120, 100, 120, 99.6, 120, 100.4); }
    void MeasureBottomEdge() { MeasureEdge(150, 80, 149.6, 80, 150.4, 80); }
    void MeasureRightEdge() { MeasureEdge(180, 100, 180, 99.5, 180, 100.5); }
    // Machine coordinates of a point of the part at the stage point (x, y):
    // the scales count down from the start position.
    static double MachineX(double x) { return 149.975 - x; }
    static double MachineY(double y) { return 99.985 - y; }
};

TEST_F(ConstructionsDay, TheOperatorBuildsTeachesAndRunsTheConstructions)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);

    // Step 1: the elements measured on the live image.
    MeasureCircles();
    MeasureCentroids();
    MeasureLeftEdge();
    MeasureBottomEdge();
    MeasureRightEdge();
    ASSERT_EQ(Elements().size(), 8u);
    const struct {
        double X, Y, R;
    } circles[] = {{21.975, 11.985, 1.5}, {-0.025, -0.015, 1.0}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& c = Element<TCircle>(i);
        ExpectAt(c.GetCenter(), circles[i].X, circles[i].Y, 0.003);
        EXPECT_NEAR(c.GetRadius(), circles[i].R, 0.003);
    }
    const double centroids[][2] = {{21.975, 11.985}, {21.975, -0.015}, {-0.025, -0.015}};
    for (size_t i = 0; i < 3; ++i) ExpectAt(Element<TPoint2D>(2 + i), centroids[i][0], centroids[i][1], 0.003);
    EXPECT_NEAR(Element<TLine>(5).GetMidPoint().GetX(), MachineX(120), 0.003);
    EXPECT_NEAR(Element<TLine>(6).GetMidPoint().GetY(), MachineY(80), 0.003);
    EXPECT_NEAR(Element<TLine>(7).GetMidPoint().GetX(), MachineX(180), 0.003);

    // Step 2: the outer tangents of the two circles.
    f.PageControl1->SetActivePage(f.TS_Geometric);
    f.Btn_TwoCircleTangentLine->Click();
    EXPECT_EQ(StatusText(), "Input at least three points to find a circle.");
    EXPECT_EQ(StepText(), "0/6:0/2");
    PressCircleAway(0);
    EXPECT_EQ(StepText(), "3/6:1/2");
    PressCircleAway(1);
    ASSERT_EQ(Elements().size(), 10u);
    const double tangents[][4] = {{21.230591, 13.287250, -0.521273, 0.853167},
                                  {22.666861, 10.654088, 0.436241, -0.902275}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& line = Element<TLine>(8 + i);
        ExpectAt(line.Start, tangents[i][0], tangents[i][1], 0.003);
        ExpectAt(line.End, tangents[i][2], tangents[i][3], 0.003);
        EXPECT_NEAR(line.GetLength(), 25.054940, 0.003);
        EXPECT_EQ(line.SecondResult, i == 1);
    }
    EXPECT_EQ(StepText(), "0/6:0/2");
    EXPECT_EQ(f.GeometricSet.ToolKind, ToolTwoCircleTangentLineCode);

    // Step 3: the crossings of a circle through the three centroids with the
    // centre hole; then two circles that do not meet.
    f.Btn_CirclesIntersection->Click();
    PickOnFeatureView(2);
    EXPECT_EQ(StepText(), "1/6:0/2");
    PickOnFeatureView(3);
    EXPECT_EQ(StepText(), "2/6:0/2");
    PickOnFeatureView(4);
    ASSERT_EQ(Elements().size(), 11u);
    ExpectAt(Element<TCircle>(10).GetCenter(), 10.975, 5.985, 0.003);
    EXPECT_NEAR(Element<TCircle>(10).GetRadius(), 12.529964, 0.003);
    EXPECT_EQ(StepText(), "3/6:1/2");
    PressCircleAway(1);
    ASSERT_EQ(Elements().size(), 13u);
    ExpectAt(Element<TPoint2D>(11), 0.488503, -0.873088, 0.005);
    ExpectAt(Element<TPoint2D>(12), -0.468439, 0.881305, 0.005);
    EXPECT_FALSE(Element<TPoint2D>(11).SecondResult);
    EXPECT_TRUE(Element<TPoint2D>(12).SecondResult);
    EXPECT_EQ(StepText(), "0/6:0/2");
    size_t boxes = Responder().Shown().size();
    Responder().Answer(IDOK);
    PressCircleAway(0);
    PressCircleAway(1);
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Texts().back(), "No Intersection!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(Elements().size(), 13u);

    // Step 4: the tangents from the centroid of "Hole R0.5" to the hole;
    // then a point at the circle's own centre.
    f.Btn_PointCircleTangentLines->Click();
    PressCircleAway(0);
    EXPECT_EQ(StepText(), "3/4:1/2");
    CallInputOn(3);
    ASSERT_EQ(Elements().size(), 15u);
    const double touching[][2] = {{23.463235, 11.7975}, {20.486765, 11.7975}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& line = Element<TLine>(13 + i);
        ExpectAt(line.Start, touching[i][0], touching[i][1], 0.003);
        ExpectAt(line.End, 21.975, -0.015, 0.003);
        EXPECT_NEAR(line.GetLength(), 11.905881, 0.003);
    }
    boxes = Responder().Shown().size();
    Responder().Answer(IDOK);
    PressCircleAway(1);
    CallInputOn(4);
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Texts().back(), "No Tangent Line!!");
    EXPECT_EQ(Elements().size(), 15u);

    // Step 5: the central line of the two side edges, the left one pressed
    // near the end it measured last; then that of the corner.
    f.Btn_CentralLine->Click();
    PressNear(5, MachineX(120), MachineY(100.4));
    EXPECT_EQ(StepText(), "3/4:1/2");
    PressNear(7, MachineX(180), MachineY(100.5));
    ASSERT_EQ(Elements().size(), 16u);
    EXPECT_EQ(StepText(), "0/4:0/2");
    {
        // The measured edges are not exactly parallel: the central line
        // pairs the pressed ends (the lower ones) and the other ends, each
        // pair met halfway.
        const auto lower = [](const TLine& l) { return std::min(l.Start.GetY(), l.End.GetY()); };
        const auto upper = [](const TLine& l) { return std::max(l.Start.GetY(), l.End.GetY()); };
        const auto& left = Element<TLine>(5);
        const auto& right = Element<TLine>(7);
        const auto& central = Element<TLine>(15);
        EXPECT_NEAR(lower(left), MachineY(100.4), 0.02);
        EXPECT_NEAR(central.Start.GetX(), -0.025, 0.003);
        EXPECT_NEAR(central.End.GetX(), -0.025, 0.003);
        EXPECT_NEAR(central.Start.GetY(), (lower(left) + lower(right)) / 2, 0.003);
        EXPECT_NEAR(central.End.GetY(), (upper(left) + upper(right)) / 2, 0.003);
        EXPECT_NEAR(central.GetLength(), (left.GetLength() + right.GetLength()) / 2, 0.003);
    }
    PickOnFeatureView(5);
    PickOnFeatureView(6);
    ASSERT_EQ(Elements().size(), 17u);
    for (const TPoint2D* end : {&Element<TLine>(16).Start, &Element<TLine>(16).End})
        EXPECT_NEAR(end->GetX() - end->GetY(), 9.990, 0.005);

    // Step 6: the point tools on the three centroids.
    EXPECT_EQ(f.NumOfPoint->Text(), "3");
    f.Btn_RegressionLine->Click();
    CallInputOn(2);
    EXPECT_EQ(StepText(), "1/3:0/1");
    CallInputOn(3);
    EXPECT_EQ(StepText(), "2/3:0/1");
    CallInputOn(4);
    ASSERT_EQ(Elements().size(), 18u);
    {
        const auto& line = Element<TRegressionLine>(17);
        ExpectAt(line.Start, -0.025, -0.015, 0.003);
        ExpectAt(line.End, 21.975, 5.985, 0.003);
        EXPECT_NEAR(line.GetLength(), 22.803509, 0.003);
        EXPECT_NEAR(line.AverageShift, 3.859055, 0.003);
        EXPECT_NEAR(line.MaxShift, 5.788583, 0.003);
        EXPECT_NEAR(line.MinShift, 0.0, 0.003);
    }
    f.Btn_PointGroup->Click();
    for (int i : {2, 3, 4}) CallInputOn(i);
    ASSERT_EQ(Elements().size(), 19u);
    {
        const auto& group = Element<TPoint2DCollect>(18);
        ASSERT_EQ(group.GetCount(), 3);
        for (int k = 0; k < 3; ++k) ExpectAt(group.GetPoints()[k], centroids[k][0], centroids[k][1], 0.003);
    }
    bool dialogShown = false;
    Responder().AnswerWith([&dialogShown](const TDialogRequest& r) {
        auto* smooth = dynamic_cast<TBSSmoothFm*>(r.Form);
        EXPECT_NE(smooth, nullptr);
        if (smooth) {
            dialogShown = true;
            smooth->tbSmooth->SetPosition(40);
            smooth->OK->OnClick(smooth->OK);
        }
        return TDialogAnswer{};
    });
    f.Btn_BSpline->Click();
    EXPECT_TRUE(dialogShown);
    Responder().Reset();
    for (int i : {2, 3, 4}) CallInputOn(i);
    ASSERT_EQ(Elements().size(), 20u);
    EXPECT_EQ(Element<TBSpline>(19).SmoothDegree, 40);
    EXPECT_EQ(Element<TBSpline>(19).GetPointCount(), 3);

    // Step 7: a program of them taught on a fresh document, then run on
    // the part from another stage position.
    f.PageControl1->SetActivePage(f.TS_Image);
    Responder().Answer(IDNO);  // the measurement is not saved
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    ASSERT_TRUE(Elements().empty());
    MeasureCircles();
    MeasureCentroids();
    f.PageControl1->SetActivePage(f.TS_Geometric);
    f.Btn_TwoCircleTangentLine->Click();
    PressCircleAway(0);
    PressCircleAway(1);
    f.Btn_PointGroup->Click();
    for (int i : {2, 3, 4}) PickOnFeatureView(i);
    f.PageControl1->SetActivePage(f.TS_Image);
    MeasureLeftEdge();
    MeasureRightEdge();
    f.PageControl1->SetActivePage(f.TS_Geometric);
    f.Btn_CentralLine->Click();
    {
        const auto& left = Element<TLine>(8);
        const TPoint2D& lower = left.Start.GetY() < left.End.GetY() ? left.Start : left.End;
        PressAt(PickPixel(8, PixelOf(lower)));
    }
    PickOnFeatureView(9);
    f.PageControl1->SetActivePage(f.TS_Image);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    const uint16_t ops[] = {12, 30, 6, 6, 6, 51, 49, 11, 11, 44};
    ASSERT_EQ(Program().Steps.size(), std::size(ops));
    for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(Program().Steps[i].OpCode, ops[i]) << i;
    EXPECT_EQ(Line(5), "6 : [Geometric Two Circles Tangent Lines] [7]  <1, 2>");
    ASSERT_EQ(Elements().size(), 11u);

    MoveStage(200, 150);
    Responder().Answer(IDYES);  // the taught elements deleted
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    ASSERT_TRUE(Elements().empty());
    // The stage to each image step's position in turn; the steps on the
    // feature view run on the tick of the image step before them.
    const struct {
        size_t Step;
        double X, Y;
    } targets[] = {{0, 128, 88}, {1, 150, 100}, {2, 128, 88}, {3, 128, 100}, {4, 150, 100}, {7, 120, 100},
                   {8, 180, 100}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.Step);
        Tick();
        ASSERT_EQ(Program().RunMode, 1);
        ASSERT_EQ(Program().ExecStepIndex, static_cast<int32_t>(t.Step));
        MoveStage(t.X, t.Y);
    }
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 11u);
    const auto expectSameLine = [](const TLine& now, const TElement* taught) {
        const auto* line = dynamic_cast<const TLine*>(taught);
        ASSERT_NE(line, nullptr);
        ExpectAt(now.Start, line->Start.GetX(), line->Start.GetY(), 0.003);
        ExpectAt(now.End, line->End.GetX(), line->End.GetY(), 0.003);
    };
    expectSameLine(Element<TLine>(5), Program().Steps[5].Copy1.get());
    expectSameLine(Element<TLine>(6), Program().Steps[5].Copy2.get());
    EXPECT_TRUE(Element<TLine>(6).SecondResult);
    {
        const auto* taught = dynamic_cast<const TPoint2DCollect*>(Program().Steps[6].Copy1.get());
        ASSERT_NE(taught, nullptr);
        const auto& group = Element<TPoint2DCollect>(7);
        ASSERT_EQ(group.GetCount(), 3);
        for (int k = 0; k < 3; ++k)
            ExpectAt(group.GetPoints()[k], taught->GetPoints()[k].GetX(), taught->GetPoints()[k].GetY(), 0.003);
    }
    // The central line from the same ends: the left edge's lower end first,
    // as it was pressed while taught.
    expectSameLine(Element<TLine>(10), Program().Steps[9].Copy1.get());
}

}  // namespace
