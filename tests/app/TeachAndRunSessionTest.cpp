// A measuring program taught and run on the main window as the program
// builds it on the simulated machine: the live timer on the virtual clock
// grabs the simulated camera's frames, the operator's presses reach the live
// image and the feature view as Qt mouse events, buttons and menus go
// through their bound events and every box through the responder.
#include "TeachAndRunSession.h"

#include <gtest/gtest.h>

namespace {

// Teaching in order on the running program, with the settings file's
// calibration and no home search: each tool as the operator uses it, one
// step each, the list one line a step.
TEST_F(TeachAndRunSession, SixStepsTaughtInOrderOnTheRunningProgram)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    TeachSixSteps();
    ASSERT_EQ(Program().Steps.size(), 6u);
    const uint16_t ops[] = {12, 30, 11, 38, 59, 12};
    const char* lines[] = {
        "1 : [Image Circle] [1] ",
        "2 : [Image Object of Circle Measurring] [2] ",
        "3 : [Image Line] [3] ",
        "4 : [Geometric Two Circle Centers Distance] [4]  <1, 2>",
        "5 : [Coordinate Transform] <No.1>  <1, 2>",
        "6 : [Image Circle] [5] ",
    };
    ASSERT_EQ(f.ListBox1->Items()->Count(), 6);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Program().Steps[i].OpCode, ops[i]);
        EXPECT_EQ(Line(static_cast<int>(i)), lines[i]);
    }
    EXPECT_EQ(Program().CountStepElements(5, 0), 5);
    ASSERT_EQ(Elements().size(), 5u);
    const int numbers[] = {0, 1, 2, 3, 5};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Elements()[i]->Number, numbers[i]) << i;
    EXPECT_TRUE(f.GeometricSet.Grid.TranslatedAndRotated);
}

// The whole day of the operator on a fresh machine: start, home, calibrate,
// teach, then run the program on the part from another stage position.
TEST_F(TeachAndRunSession, TheOperatorsWorkFromAFreshStart)
{
    settings.clear();
    TMainForm& f = Start();
    HomeAndCalibrate();

    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    TeachSixSteps();
    ASSERT_EQ(Program().Steps.size(), 6u);
    ASSERT_EQ(Elements().size(), 5u);
    // The hole's diameter: nominal and tolerance typed into the tolerance
    // window for the element clicked on the feature view.
    SetDiameterTolerance(0, "2.99", ".005");
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    ASSERT_TRUE(Program().Steps[0].Copy1);
    EXPECT_DOUBLE_EQ(Diameter(*Program().Steps[0].Copy1).Nominal, 2.99);

    MoveStage(200, 150);
    // The taught elements are still there: No leaves everything.
    Responder().Answer(IDNO);
    f.Btn_AIRun->Click();
    EXPECT_EQ(Texts().back(), "Delete All?");
    EXPECT_EQ(Program().RunMode, 0);
    ASSERT_EQ(Elements().size(), 5u);
    EXPECT_EQ(Program().Steps.size(), 6u);
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    EXPECT_TRUE(Elements().empty());

    // The image steps one after the other: the arrow towards the target,
    // the stage moved there, the step on the next tick.
    struct Target {
        size_t Step;
        double X, Y;          // where the operator puts the stage
        size_t Before, After;  // the document's count while waiting, after the tick
    };
    // Once 0.02 mm off the taught position, within the 0.05 the run allows;
    // the two feature-view steps run on the line's tick.
    const Target targets[] = {
        {0, 128, 88, 0, 1}, {1, 150, 100, 1, 2}, {2, 120.02, 100, 2, 4}, {5, 161, 111, 4, 5}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.Step);
        Tick();
        ASSERT_EQ(Program().RunMode, 1);
        ASSERT_EQ(Program().ExecStepIndex, static_cast<int32_t>(t.Step));
        EXPECT_EQ(f.ListBox1->ItemIndex(), static_cast<int>(t.Step));
        const TAutoMethodInspection& step = Program().Steps[t.Step];
        const double dx = step.StageX - f.CounterCard->Readout(0);
        const double dy = step.StageY - f.CounterCard->Readout(1);
        ASSERT_GT(std::hypot(dx, dy), 1.0);
        EXPECT_EQ(Program().ArrowShown, 1);
        EXPECT_NEAR(Program().DirectionVector[0], dx, 1e-3);
        EXPECT_NEAR(Program().DirectionVector[1], dy, 1e-3);
        EXPECT_EQ(PictureAt(W / 2 - 16, H / 2 - 16), TAutoInspection::DirectionArrowIndex(dx, dy));
        EXPECT_EQ(Elements().size(), t.Before);
        MoveStage(t.X, t.Y);
        EXPECT_EQ(Elements().size(), t.After);
    }
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Program().ArrowShown, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);

    ASSERT_EQ(Elements().size(), 5u);
    const int numbers[] = {0, 1, 2, 3, 5};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Elements()[i]->Number, numbers[i]) << i;
    // Each measured element where the teaching measured it.
    for (const size_t step : {0u, 1u, 5u}) {
        SCOPED_TRACE(step);
        const auto& taught = dynamic_cast<const TCircle&>(*Program().Steps[step].Copy1);
        const auto& now = dynamic_cast<const TCircle&>(*Elements()[step == 5 ? 4 : step]);
        EXPECT_NEAR(now.GetCenter().GetX(), taught.GetCenter().GetX(), 0.003);
        EXPECT_NEAR(now.GetCenter().GetY(), taught.GetCenter().GetY(), 0.003);
        EXPECT_NEAR(now.GetRadius(), taught.GetRadius(), 0.003);
    }
    {
        const auto& taught = dynamic_cast<const TLine&>(*Program().Steps[2].Copy1);
        const auto& now = dynamic_cast<const TLine&>(*Elements()[2]);
        EXPECT_NEAR(now.Start.GetX(), taught.Start.GetX(), 0.003);
        EXPECT_NEAR(now.Start.GetY(), taught.Start.GetY(), 0.003);
        EXPECT_NEAR(now.End.GetX(), taught.End.GetX(), 0.003);
        EXPECT_NEAR(now.End.GetY(), taught.End.GetY(), 0.003);
    }
    // The centre distance of (128, 88) and (150, 100).
    EXPECT_NEAR(dynamic_cast<const TLine&>(*Elements()[3]).GetLength(), std::sqrt(628.0), 0.003);
    // The part system from the two circles: X from the hole to the centre
    // hole.
    EXPECT_TRUE(f.GeometricSet.Grid.TranslatedAndRotated);
    const auto& target = dynamic_cast<const TCircle&>(*Elements()[4]);
    EXPECT_NEAR(target.Center.LocalX, 39.984, 0.003);
    EXPECT_NEAR(target.Center.LocalY, 4.389, 0.003);
    // The hole's nominal and tolerance, carried and evaluated.
    const auto& hole = dynamic_cast<const TCircle&>(*Elements()[0]);
    const TStandardValue_Tolerance& d = hole.Tolerances[TCircle::DiameterTolerance];
    EXPECT_DOUBLE_EQ(d.Nominal, 2.99);
    EXPECT_DOUBLE_EQ(d.UpperTolerance, 0.005);
    EXPECT_NEAR(d.Deviation, 2 * hole.GetRadius() - 2.99, 1e-6);
    EXPECT_NEAR(d.Deviation, 0.01, 0.003);
    EXPECT_TRUE(d.OutOfTolerance);
}

// A step that finds nothing ends the run with its line; Stop ends it
// between steps; a press on the live image while the run waits is no
// measurement.
TEST_F(TeachAndRunSession, ARunEndsAtAFailedStepOrOnStop)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    TeachSixSteps();
    ASSERT_EQ(Program().Steps.size(), 6u);
    ClickLearn();
    Program().DeleteMethod = 1;

    MoveStage(200, 150);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    MoveStage(128, 88);
    ASSERT_EQ(Elements().size(), 1u);
    Tick();
    ASSERT_EQ(Program().ArrowShown, 1);
    // The object circle tool pressed on the centre hole while the run waits
    // for the stage to come there.
    f.Btn_ObjectOfCircleMeasuring->Click();
    MoveStage(150.3, 100);
    EXPECT_EQ(Program().ExecStepIndex, 1);
    op::Click(Live(), At(150, 100));
    EXPECT_EQ(Elements().size(), 1u);
    MoveStage(150, 100);
    ASSERT_EQ(Elements().size(), 2u);

    // The light off before the line on the plate's edge.
    machine.SetLightLevel(0);
    const size_t boxes = Responder().Shown().size();
    MoveStage(120, 100);
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Program().ExecStepIndex, 2);
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Texts().back(), Line(2) + "\nMeasuring Failed");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(Elements().size(), 2u);
    Tick();
    EXPECT_EQ(Elements().size(), 2u);

    // Light on again; Stop while the run waits for the second step.
    machine.SetLightLevel(0.8);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    EXPECT_TRUE(Elements().empty());
    MoveStage(128, 88);
    ASSERT_EQ(Elements().size(), 1u);
    Tick();
    ASSERT_EQ(Program().ExecStepIndex, 1);
    f.Btn_AIStop->Click();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Program().ArrowShown, 0);
    const size_t shown = Responder().Shown().size();
    MoveStage(150, 100);
    Tick();
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Responder().Shown().size(), shown);
}

// The usual order: teach, raise Learn, then type the drawing's tolerances
// into the tolerance window. The step's copy takes them as they are
// committed, and the run evaluates them on the element it measures again.
TEST_F(TeachAndRunSession, AToleranceSetAfterTeachingIsEvaluatedOnTheReplayedElement)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    TeachSixSteps();
    ASSERT_EQ(Program().Steps.size(), 6u);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    ASSERT_TRUE(Program().Steps[0].Copy1);
    EXPECT_FALSE(Diameter(*Program().Steps[0].Copy1).HasNominal);

    SetDiameterTolerance(0, "2.99", ".005");
    EXPECT_DOUBLE_EQ(Diameter(*Elements()[0]).Nominal, 2.99);
    const TStandardValue_Tolerance& copied = Diameter(*Program().Steps[0].Copy1);
    EXPECT_TRUE(copied.HasNominal);
    EXPECT_DOUBLE_EQ(copied.Nominal, 2.99);
    EXPECT_DOUBLE_EQ(copied.UpperTolerance, 0.005);
    // The other steps' copies are left as they were.
    EXPECT_FALSE(Diameter(*Program().Steps[1].Copy1).HasNominal);

    Program().DeleteMethod = 1;
    MoveStage(200, 150);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    for (const auto& [x, y] : {std::pair{128.0, 88.0}, {150.0, 100.0}, {120.0, 100.0}, {161.0, 111.0}}) {
        Tick();
        MoveStage(x, y);
    }
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 5u);
    const auto& hole = dynamic_cast<const TCircle&>(*Elements()[0]);
    const TStandardValue_Tolerance& d = hole.Tolerances[TCircle::DiameterTolerance];
    EXPECT_DOUBLE_EQ(d.Nominal, 2.99);
    EXPECT_DOUBLE_EQ(d.UpperTolerance, 0.005);
    EXPECT_NEAR(d.Deviation, 2 * hole.GetRadius() - 2.99, 1e-6);
    EXPECT_TRUE(d.OutOfTolerance);
}

// The automatic line tool takes, for each press, the strongest edge point in
// the square around it; along a straight edge the points it takes on the
// next part lie elsewhere in the square. The replayed regression line keeps
// the taught extent: its ends differ from the taught ones only as the line
// measured now differs from the taught one.
TEST_F(TeachAndRunSession, AReplayedRegressionLineKeepsItsTaughtEnds)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    const double edge = SimTestPartLayout::PlateLeft;
    MoveStage(edge, 100);
    f.Btn_ToolOfLineAutoMeasuring->Click();
    op::Click(Live(), At(edge, 98.5));
    op::Click(Live(), At(edge, 101.5));
    op::Click(Live(), At(edge, 101.5), Qt::RightButton);
    ASSERT_EQ(Program().Steps.size(), 3u);
    EXPECT_EQ(Program().Steps[2].OpCode, 23);
    ClickLearn();
    ASSERT_EQ(Elements().size(), 1u);
    const auto& taught = dynamic_cast<const TRegressionLine&>(*Program().Steps[2].Copy1);
    ASSERT_GT(taught.GetLength(), 2.5);

    Program().DeleteMethod = 1;
    MoveStage(200, 150);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    for (int i = 0; i < 3 && Program().RunMode; ++i) {
        Tick();
        MoveStage(edge, 100);
    }
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 1u);
    const auto& now = dynamic_cast<const TRegressionLine&>(*Elements()[0]);
    // The same edge, measured again.
    EXPECT_NEAR(now.Start.GetX(), taught.Start.GetX(), 0.003);
    EXPECT_NEAR(now.End.GetX(), taught.End.GetX(), 0.003);
    EXPECT_NEAR(now.Start.GetY(), taught.Start.GetY(), 0.003);
    EXPECT_NEAR(now.End.GetY(), taught.End.GetY(), 0.003);
    EXPECT_NEAR(now.GetLength(), taught.GetLength(), 0.003);
    EXPECT_NEAR(now.GetMidPoint().GetY(), (taught.Start.GetY() + taught.End.GetY()) / 2, 0.003);
    // Its points are the ones measured now.
    EXPECT_EQ(now.Points.size(), 2u);
}

// Stop ends a run, not the teaching; Run while Learn is down says why it
// does not start, and starts once Learn is up.
TEST_F(TeachAndRunSession, RunWhileLearnIsDownSaysWhyItDoesNotStart)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    const SimFeature& hole = Feature("Hole R1.5");
    MoveStage(hole.X, hole.Y);
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
    ASSERT_EQ(Program().Steps.size(), 1u);
    f.Btn_AIStop->Click();
    ASSERT_TRUE(f.Btn_CNCAutoLearn->Down());

    const size_t boxes = Responder().Shown().size();
    Responder().Answer(IDOK);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Texts().back(), "Learning mode is not available!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, "Dravo");
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Program().RecordingOn, 1);
    EXPECT_EQ(Program().Steps.size(), 1u);
    EXPECT_EQ(Elements().size(), 1u);

    ClickLearn();
    ASSERT_FALSE(f.Btn_CNCAutoLearn->Down());
    Program().DeleteMethod = 1;
    f.Btn_AIRun->Click();
    EXPECT_EQ(Program().RunMode, 1);
    EXPECT_TRUE(Elements().empty());
}

// A new element is the one shown selected (its header, its tree row) while
// the picked index still names the element the mouse last passed over:
// Ctrl+Del takes the selected one, and Undo brings it back at the end.
TEST_F(TeachAndRunSession, CtrlDelDeletesTheSelectedElementNotTheLastHovered)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    MeasureCircles();
    ASSERT_EQ(Elements().size(), 2u);

    PickCentreDistance();
    ASSERT_EQ(Elements().size(), 3u);
    const TElement* circles[] = {Elements()[0].get(), Elements()[1].get()};
    const TElement* distance = Elements()[2].get();
    ASSERT_EQ(PickedElementIndex, 1);
    EXPECT_EQ(f.ObjectIDPanel->Caption().str().rfind("Object 3 : ", 0), 0u) << f.ObjectIDPanel->Caption().str();
    EXPECT_TRUE(f.GeometricSet.TreeNodes[2]->Selected());

    op::Key(FeatureView(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(Elements()[0].get(), circles[0]);
    EXPECT_EQ(Elements()[1].get(), circles[1]);

    // Hovered, an element is the selected one again.
    Hover(PixelOf(0));
    op::Key(FeatureView(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Elements()[2].get(), distance);
    op::Key(FeatureView(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(Elements()[0].get(), circles[1]);
    EXPECT_EQ(Elements()[1].get(), distance);
    f.PageControl1->SetActivePage(f.TS_Image);
}

}  // namespace
