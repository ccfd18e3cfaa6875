// The window, object and automatic tools on frames of the simulated camera,
// driven through the live image's mouse events: what reaches the document,
// the tool lock's fit on a right press, and the automatic tools' search,
// collection and fit.
#include "LiveImageRig.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/RegressionLine.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds typed access to the document and the tool lock to the live-image rig. The tests show a
// place on the stage with View, send mouse events at stage positions through At, and then compare
// the document's elements with the known geometry.
class WindowToolsTest : public LiveImageRig {
protected:
    // Gives null both for an index past the end and for an element of another type, so one null
    // check covers the two. Derived types match as well.
    template <class T>
    T* Element(size_t i)
    {
        return i < doc.Elements.size() ? dynamic_cast<T*>(doc.Elements[i].get()) : nullptr;
    }
    // Used after a tool has been selected, and again after each change of tool.
    void Lock()
    {
        // What the main window's lock command sets.
        ui.Measure.AlternateVariant = true;
        ui.Measure.CollectPoints = true;
    }
};

TEST_F(WindowToolsTest, CircleInWindowAddsEveryDotInReadingOrder)
{
    View(166.0, 101.0);
    ui.SelectCircleInRectangle();
    // The middle three dots of the grid's middle row.
    Drag(At(165.25, 101.27), At(166.75, 100.73));
    ASSERT_EQ(doc.Elements.size(), 3u);
    // The tool's own list of the positions its elements took in the document, in the order they
    // were added.
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0, 1, 2}));
    const double xs[] = {165.5, 166.0, 166.5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TCircle* circle = Element<TCircle>(i);
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->GetCenter().GetX(), xs[i], 0.002);
        EXPECT_NEAR(circle->GetCenter().GetY(), 101.0, 0.002);
        EXPECT_NEAR(circle->GetRadius(), 0.15, 0.002);
    }
    EXPECT_FALSE(ui.bMouseDown);
}

TEST_F(WindowToolsTest, ObjectCircleSetsTheLastMeasureFlagOnlyForOneCircle)
{
    View(128.0, 100.0);
    ui.SelectObjectOfCircle();
    Click(At(128.0, 100.0));  // a click is enough for an object tool
    ASSERT_EQ(doc.Elements.size(), 1u);
    EXPECT_TRUE(doc.bLastMeasureOk);
    TCircle* hole = Element<TCircle>(0);
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(hole->GetCenter().GetX(), 128.0, 0.002);
    EXPECT_NEAR(hole->GetCenter().GetY(), 100.0, 0.002);
    EXPECT_NEAR(hole->GetRadius(), 0.5, 0.002);

    // Only stage glass in view: no circle, nothing added.
    View(100.0, 100.0);
    Click(QPoint(320, 240));
    // The flag was true from the hole before, so the failed search must have cleared it, not
    // merely left it alone.
    EXPECT_FALSE(doc.bLastMeasureOk);
    EXPECT_EQ(doc.Elements.size(), 1u);
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0}));
}

TEST_F(WindowToolsTest, PointToolConvertsEveryEdgePointAndIndexesOnlyWhatTheDocumentTook)
{
    View(120.0, 100.0);
    ui.SelectPointInRectangle();
    ui.Measure.SampleStep = 2;
    Drag(At(119.7, 100.4), At(120.3, 99.6));
    ASSERT_FALSE(ui.Measure.PointResults.empty());
    for (const TImgPoint& p : ui.Measure.PointResults) {
        EXPECT_NEAR(p.X, 120.0, 0.02);
        // The edge is vertical at X = 120, so only Y spreads: the window covers 100 plus or minus
        // 0.4, and 0.05 is slack for the pixels at its ends.
        EXPECT_NEAR(p.Y, 100.0, 0.45);
    }
    // The document decides how many elements it takes, so the two counts are compared with each
    // other instead of with a fixed number.
    EXPECT_EQ(ui.ElementIndices.size(), doc.Elements.size());

    // Nothing found on bare glass: the empty group gets no index.
    View(100.0, 100.0);
    // Taken after the first drag, so the checks below show that the second one changed neither the
    // document nor the index list.
    const size_t before = doc.Elements.size();
    Drag(QPoint(300, 200), QPoint(340, 280));
    EXPECT_TRUE(ui.Measure.PointResults.empty());
    EXPECT_EQ(doc.Elements.size(), before);
    EXPECT_EQ(ui.ElementIndices.size(), before);

    // A step below 1 is taken as 1.
    View(120.0, 100.0);
    ui.Measure.SampleStep = 0;
    Drag(At(119.7, 100.4), At(120.3, 99.6));
    EXPECT_FALSE(ui.Measure.PointResults.empty());
}

TEST_F(WindowToolsTest, LockedCircleToolCollectsOnDragsAndFitsOnceOnARightPress)
{
    View(128.0, 100.0);
    ui.SelectCircleInRectangle();
    Lock();
    // A window of 1.2 by 1.2 around the hole of radius 0.5, which leaves 0.1 free on each side.
    const QPoint a = At(127.4, 100.6), b = At(128.6, 99.4);
    Press(a);
    EXPECT_TRUE(ui.bMouseDown);  // a left press starts a drag as usual
    Release(b);
    const size_t collected = ui.Measure.CollectedPoints.size();
    EXPECT_GT(collected, 100u);
    // A second, slightly smaller window over the same hole: points from several drags add up, and
    // a new drag must not throw away the earlier ones.
    Drag(a + QPoint(5, 5), b);
    EXPECT_GE(ui.Measure.CollectedPoints.size(), collected);
    // With the lock on, a drag only gathers points; the element comes from the right press.
    EXPECT_TRUE(doc.Elements.empty());

    Click(At(128.0, 100.0), Qt::RightButton);
    ASSERT_EQ(doc.Elements.size(), 1u);
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0}));
    TCircle* circle = Element<TCircle>(0);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetCenter().GetX(), 128.0, 0.003);
    EXPECT_NEAR(circle->GetCenter().GetY(), 100.0, 0.003);
    // The collected outline pixels lie up to a pixel off the edge.
    EXPECT_NEAR(circle->GetRadius(), 0.5, 0.01);
    EXPECT_TRUE(ui.Measure.CollectedPoints.empty());
    // The fit uses up the points but leaves the lock on, so the operator can go on collecting for
    // the next circle.
    EXPECT_TRUE(ui.Measure.CollectPoints);

    // Nothing collected since: the old fit is not added again.
    Click(At(128.0, 100.0), Qt::RightButton);
    EXPECT_EQ(doc.Elements.size(), 1u);
    EXPECT_EQ(ui.ElementIndices.size(), 1u);
}

TEST_F(WindowToolsTest, LockedLineToolsAddARegressionLineOrAPlainLine)
{
    View(120.0, 100.0);
    ui.SelectLineInRectangle();
    Lock();
    Drag(At(119.7, 100.4), At(120.3, 99.6));
    Click(QPoint(320, 240), Qt::RightButton);
    ASSERT_EQ(doc.Elements.size(), 1u);
    auto* regression = Element<TRegressionLine>(0);
    ASSERT_NE(regression, nullptr);
    // The fitted line does not keep the points it came from, unlike the automatic line, which
    // stores its two.
    EXPECT_TRUE(regression->Points.empty());
    EXPECT_NEAR(regression->GetStart().GetX(), 120.0, 0.003);

    ui.SelectObjectOfLine();
    Lock();
    // The click lies 1.5 away from the edge at X = 120; the object's outline, not the clicked
    // place, gives the line.
    Click(At(121.5, 100.0));
    Click(QPoint(320, 240), Qt::RightButton);
    ASSERT_EQ(doc.Elements.size(), 2u);
    auto* line = Element<TLine>(1);
    ASSERT_NE(line, nullptr);
    // Element<TLine> would accept a regression line too, so the plain type needs this extra check.
    EXPECT_EQ(dynamic_cast<TRegressionLine*>(line), nullptr);
    EXPECT_NEAR(line->GetStart().GetX(), 120.0, 0.01);  // unrefined outline pixels
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0, 1}));
}

TEST_F(WindowToolsTest, LockedRightPressDoesNothingForToolsWithoutAFit)
{
    View(120.0, 100.0);
    // Member function pointers, so that one loop can select each tool in turn.
    void (TMeasureUI::*selections[])() = {&TMeasureUI::SelectPointInRectangle, &TMeasureUI::SelectArcInRectangle,
                                          &TMeasureUI::SelectObjectOfPoint, &TMeasureUI::SelectObjectOfCentroid};
    for (auto select : selections) {
        (ui.*select)();
        ui.Measure.AlternateVariant = true;
        // Set to false on purpose: a right press that treated the tool as one with a fit could be
        // noticed by this switch changing.
        ui.Measure.CollectPoints = false;
        Click(QPoint(320, 240), Qt::RightButton);
        EXPECT_FALSE(ui.Measure.CollectPoints) << int(ui.Measure.ToolKind);
    }
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowToolsTest, AutomaticPointOnAnEdgeAndOnBareGlass)
{
    View(120.0, 100.0);
    ui.SelectToolOfPointAuto();
    Click(At(120.03, 100.0));
    ASSERT_EQ(doc.Elements.size(), 1u);
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0}));
    TPoint2D* point = Element<TPoint2D>(0);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetX(), 120.0, 0.01);
    EXPECT_NEAR(point->GetY(), 100.0, 0.085);  // anywhere on the edge in the search square
    EXPECT_TRUE(doc.bLastMeasureOk);
    // The sound tells the operator the result without a look at the screen: 1000 for a point
    // found, 700 for none. Tones() keeps the whole sequence, so the second check lists both.
    EXPECT_EQ(Tones(), (std::vector<DWORD>{1000}));

    // Now 1.5 away from the edge, too far for the search square to reach it; the earlier point
    // stays in the document.
    Click(At(118.5, 100.0));
    EXPECT_EQ(doc.Elements.size(), 1u);
    EXPECT_FALSE(doc.bLastMeasureOk);
    EXPECT_EQ(Tones(), (std::vector<DWORD>{1000, 700}));
}

TEST_F(WindowToolsTest, AutomaticLineAsksForASecondPointThenFitsBoth)
{
    View(120.0, 100.0);
    ui.SelectToolOfLineAuto();
    Click(At(120.02, 100.5));
    ASSERT_EQ(ui.Measure.AutoPoints.size(), 1u);
    Click(QPoint(320, 240), Qt::RightButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Not Enough Points!!");
    EXPECT_EQ(boxes[0].Caption, std::string(VmMessage->EditionCaption.c_str()));
    // MB_OK is 0: a box with only an OK button and no icon.
    EXPECT_EQ(boxes[0].Flags, 0u);
    // The refused fit keeps the point, so the operator needs to add just the missing one.
    EXPECT_EQ(ui.Measure.AutoPoints.size(), 1u);
    EXPECT_TRUE(doc.Elements.empty());

    Click(At(120.02, 99.5));
    Click(QPoint(320, 240), Qt::RightButton);
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(doc.Elements.size(), 1u);
    auto* line = Element<TRegressionLine>(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Points.size(), 2u);
    EXPECT_NEAR(line->Points[0].GetX(), 120.0, 0.01);
    EXPECT_NEAR(line->Points[1].GetY(), 99.5, 0.085);
    EXPECT_TRUE(doc.bLastMeasureOk);
    EXPECT_TRUE(ui.Measure.AutoPoints.empty());

    // The points went into the line: the next right press asks again.
    Click(QPoint(320, 240), Qt::RightButton);
    // The list was emptied by the fit, so this press finds no points instead of adding the same
    // line twice.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(doc.Elements.size(), 1u);
}

TEST_F(WindowToolsTest, AutomaticCircleFitsThreePointsAndTheEllipseWantsFive)
{
    View(128.0, 100.0);
    ui.SelectToolOfCircleAuto();
    // Three places 120 degrees apart on the hole's edge. For 130 degrees, X is 128 + 0.5 *
    // cos(130°) = 127.679 and Y is 100 + 0.5 * sin(130°) = 100.383.
    for (double deg : {10.0, 130.0, 250.0}) {
        const double a = deg * M_PI / 180.0;
        Click(At(128.0 + 0.5 * std::cos(a), 100.0 + 0.5 * std::sin(a)));
    }
    ASSERT_EQ(ui.Measure.AutoPoints.size(), 3u);
    Click(QPoint(320, 240), Qt::RightButton);
    ASSERT_EQ(doc.Elements.size(), 1u);
    TCircle* circle = Element<TCircle>(0);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 0.5, 0.01);
    EXPECT_NEAR(circle->GetCenter().GetX(), 128.0, 0.01);
    EXPECT_TRUE(doc.bLastMeasureOk);
    EXPECT_TRUE(ui.Measure.AutoPoints.empty());

    ui.SelectToolOfEllipseAuto();
    // Four points, one short of the five an ellipse needs. The list holds only these, because the
    // circle fit emptied it.
    for (double deg : {0.0, 90.0, 180.0, 270.0}) {
        const double a = deg * M_PI / 180.0;
        Click(At(128.0 + 0.5 * std::cos(a), 100.0 + 0.5 * std::sin(a)));
    }
    ASSERT_EQ(ui.Measure.AutoPoints.size(), 4u);
    Click(QPoint(320, 240), Qt::RightButton);
    // Exactly one text: the circle's right press, with enough points, showed no box.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Not Enough Points!!"}));
    EXPECT_EQ(ui.Measure.AutoPoints.size(), 4u);
    EXPECT_EQ(doc.Elements.size(), 1u);
}

// A middle click only takes the frame and moves the drag point; a
// foot-switch press (no button in its shift state) collects the edge point
// as the left click it stands for.
TEST_F(WindowToolsTest, MiddleClickOnlyTakesTheFrameAndAFootSwitchPressCollectsAPoint)
{
    View(120.0, 100.0);
    ui.SelectToolOfLineAuto();
    const QPoint p = At(120.02, 100.0);
    Click(p, Qt::MiddleButton);
    EXPECT_EQ(ui.Measure.DragPoint, TPoint(p.x(), p.y()));
    // The width of the work image shows that the frame was copied even though no point was
    // collected.
    EXPECT_EQ(ui.Measure.WorkImage.GetWidth(), W);
    EXPECT_TRUE(ui.Measure.AutoPoints.empty());

    // Set by hand because the tool is called directly here, not through a trigger slot, and
    // cleared again so that later clicks count as mouse clicks.
    ui.bFootSwitchClick = true;
    // One pixel to the right of the middle click, so the drag point must change for the next check
    // to hold.
    ui.ExecuteCurrentTool(p.x() + 1, p.y(), TShiftState(), mbLeft);
    ui.bFootSwitchClick = false;
    EXPECT_EQ(ui.Measure.DragPoint, TPoint(p.x() + 1, p.y()));
    ASSERT_EQ(ui.Measure.AutoPoints.size(), 1u);
    EXPECT_NEAR(ui.Measure.AutoPoints[0].X, 120.0, 0.01);
    EXPECT_FALSE(ui.bMouseDown) << "the press starts no drag";
    EXPECT_TRUE(doc.Elements.empty());
}

TEST_F(WindowToolsTest, WithoutAFrameTheAutomaticPointFindsNothing)
{
    // View is not called, so no frame has arrived when the tool is used; the click must end as an
    // ordinary failed search.
    ui.SelectToolOfPointAuto();
    Click(QPoint(320, 240));
    EXPECT_EQ(Tones(), (std::vector<DWORD>{700}));
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_FALSE(doc.bLastMeasureOk);
}

TEST_F(WindowToolsTest, AutomaticCircleOnAStraightEdgeFailsAndKeepsThePoints)
{
    View(120.0, 100.0);
    ui.SelectToolOfCircleAuto();
    // Set beforehand, so that the false value after the fit can only come from the failure.
    doc.bLastMeasureOk = true;
    // All three points lie on the edge X = 120, and no circle passes through three points on a
    // straight line.
    for (double y : {99.0, 100.0, 101.0}) Click(At(120.02, y));
    ASSERT_EQ(ui.Measure.AutoPoints.size(), 3u);
    Click(QPoint(320, 240), Qt::RightButton);
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_FALSE(doc.bLastMeasureOk);
    EXPECT_EQ(ui.Measure.AutoPoints.size(), 3u);
    // Three points are enough in number, so the message about too few does not appear; the failure
    // shows only in the flag.
    EXPECT_TRUE(boxes.empty());

    // Presses off the image search the part of the square that lies on it
    // (no edge there).
    ui.SelectToolOfPointAuto();
    // The clicks made so far may have left tones, and the check below compares the complete
    // sequence.
    ClearRecordedBeeps();
    Click(QPoint(-5, -5));
    Click(QPoint(W + 20, H + 20));
    EXPECT_EQ(Tones(), (std::vector<DWORD>{700, 700}));
    EXPECT_TRUE(doc.Elements.empty());
}

}  // namespace
