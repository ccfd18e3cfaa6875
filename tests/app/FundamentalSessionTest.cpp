// A program headed by the workpiece fundamental, taught and run on the main
// window as the program builds it on the simulated machine: the fundamental
// defined through the Inspection page's dialog, its picks taught by right
// clicks on the live image, then a run on a part laid down a little off,
// which waits while the operator re-picks the two holes.
#include "TeachAndRunSession.h"

#include "commands/FundamentalSetupFm.h"
#include "document/GeometricSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class FundamentalSession : public TeachAndRunSession {
protected:
    void TearDown() override
    {
        machine.SetPartPlacement(0, 0, 0);
        TeachAndRunSession::TearDown();
    }
    // "Define Fundamental" with the method item and the fixture box.
    void DefineFundamental(int item, bool fixture)
    {
        Responder().AnswerWith([item, fixture](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TFundamentalSetupFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_EQ(dialog->Caption(), "Define Fundamental");
                dialog->RadioGroupMethod->SetItemIndex(item);
                dialog->CheckBoxFixture->SetChecked(fixture);
                op::Click(dialog->Btn_OK->Widget());
            }
            return TDialogAnswer{};
        });
        Form().Btn_AIFundamental->Click();
    }
    // The X axis from "Hole R1.5" to "Centre hole R1", the coordinate setup
    // box answered OK, then a circle on "Calibration R1" and the hole's
    // diameter tolerance; Learn up.
    void TeachFundamentalProgram()
    {
        TMainForm& f = Form();
        ClickLearn();
        ASSERT_EQ(Program().RecordingOn, 1);
        DefineFundamental(1, false);
        ASSERT_EQ(f.ListBox1->Items()->Count(), 1);
        EXPECT_EQ(Line(0), "1 : [Define Fundamental X Axis]");
        EXPECT_EQ(f.StatusBar1->SimpleText().str(),
                  "1. Press mouse right button to define the     first Fundamental point.");

        MoveStage(hole.X, hole.Y);
        op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
        ASSERT_EQ(f.ListBox1->Items()->Count(), 2);
        EXPECT_EQ(Line(1), "2 : [Define Fundamental X Axis : the first Fundamental point]");
        EXPECT_EQ(f.StatusBar1->SimpleText().str(),
                  "2. Press mouse right button to define the     second Fundamental point.");

        MoveStage(centre.X, centre.Y);
        Responder().AnswerWith([](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) op::Click(dialog->Btn_OK->Widget());
            return TDialogAnswer{};
        });
        Responder().Answer(IDOK);
        op::Click(Live(), At(centre.X, centre.Y), Qt::RightButton);
        ASSERT_EQ(f.ListBox1->Items()->Count(), 4);
        EXPECT_EQ(Line(2), "3 : [Define Fundamental X Axis : the second Fundamental point]");
        // Without the home search the scales count down from the start
        // position: the readings' axes run against the stage's, so the
        // direction from the hole to the centre hole is the stage's 0.49935
        // turned by half a turn.
        EXPECT_NEAR(Program().Steps[1].FundamentalDirection, 0.49935 + M_PI, 1e-4);
        EXPECT_EQ(Texts().back(), "Finished!");
        EXPECT_EQ(Line(3), "4 : [Coordinate Transform] <No.1>  <1, 2>");
        EXPECT_EQ(Program().FundamentalMode, 0);

        MoveStage(target.X, target.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, target.X, target.Y, target.Radius);
        ASSERT_EQ(f.ListBox1->Items()->Count(), 5);
        EXPECT_EQ(Line(4), "5 : [Image Circle] [3] ");
        SetDiameterTolerance(0, "2.99", ".005");
        ClickLearn();
        ASSERT_EQ(Program().RecordingOn, 0);
    }
    // Where a point of the part lies once the part is laid down as the run's
    // part is: 0.05 mm right, 0.03 mm up, turned 0.1 degrees about (150, 100).
    static std::pair<double, double> Laid(double x, double y)
    {
        const double a = 0.1 * M_PI / 180;
        const double qx = x - 150;
        const double qy = y - 100;
        return {150 + std::cos(a) * qx - std::sin(a) * qy + 0.05, 100 + std::sin(a) * qx + std::cos(a) * qy + 0.03};
    }
    void StartRunOnLaidPart()
    {
        machine.SetPartPlacement(0.05, 0.03, 0.1);
        Responder().Answer(IDYES);
        Form().Btn_AIRun->Click();
        ASSERT_EQ(Program().RunMode, 1);
        Tick();
        ASSERT_EQ(Program().Paused, 1);
        ASSERT_EQ(Program().ExecStepIndex, 1);
    }
    void RightClickOnLaid(const SimFeature& feature)
    {
        const auto [x, y] = Laid(feature.X, feature.Y);
        MoveStage(x, y);
        op::Click(Live(), At(x, y), Qt::RightButton);
        Tick();
    }

    const SimFeature& hole = Feature("Hole R1.5");
    const SimFeature& centre = Feature("Centre hole R1");
    const SimFeature& target = Feature("Calibration R1");
};

TEST_F(FundamentalSession, TaughtThenRepickedOnAPartLaidOff)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    TeachFundamentalProgram();
    ASSERT_EQ(Program().Steps.size(), 5u);
    ASSERT_TRUE(Program().Steps[1].Copy1);
    const auto taughtHole = dynamic_cast<const TCircle&>(*Program().Steps[1].Copy1).GetCenter();

    StartRunOnLaidPart();
    // The guidance for the first point and the arrow towards its taught
    // position, wherever the stage stands.
    EXPECT_EQ(f.StatusBar1->SimpleText().str(),
              Line(1) + "  1. Press mouse right button to define the     first Fundamental point.");
    EXPECT_EQ(Program().ArrowShown, 1);
    const double dx = Program().Steps[1].StageX - f.CounterCard->Readout(0);
    const double dy = Program().Steps[1].StageY - f.CounterCard->Readout(1);
    EXPECT_NEAR(Program().DirectionVector[0], dx, 1e-3);
    EXPECT_NEAR(Program().DirectionVector[1], dy, 1e-3);
    Tick();
    EXPECT_EQ(PictureAt(W / 2 - 16, H / 2 - 16), TAutoInspection::DirectionArrowIndex(dx, dy));

    RightClickOnLaid(hole);
    ASSERT_EQ(Program().RunMode, 1);
    EXPECT_EQ(Program().ExecStepIndex, 2);
    EXPECT_EQ(f.StatusBar1->SimpleText().str(),
              Line(2) + "  2. Press mouse right button to define the     second Fundamental point.");
    RightClickOnLaid(centre);
    EXPECT_EQ(Program().Paused, 0);
    // The coordinate step from the re-picked holes, then the circle where
    // it was taught.
    MoveStage(target.X, target.Y);
    Tick();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");

    ASSERT_EQ(Elements().size(), 3u);
    const auto& repicked = dynamic_cast<const TCircle&>(*Elements()[0]);
    // The hole moved (0.071, -0.008) on the stage; the readings count
    // against the stage's axes (no home search).
    EXPECT_NEAR(repicked.GetCenter().GetX() - taughtHole.GetX(), -0.071, 0.003);
    EXPECT_NEAR(repicked.GetCenter().GetY() - taughtHole.GetY(), 0.008, 0.003);
    const auto [hx, hy] = Laid(hole.X, hole.Y);
    EXPECT_NEAR(Program().Steps[1].PointX, repicked.GetCenter().GetX(), 1e-9);
    EXPECT_NEAR(Program().Steps[1].PointY, repicked.GetCenter().GetY(), 1e-9);
    EXPECT_NEAR(Program().Steps[1].StageX, SimMachine::StartPosition.X - hx, 0.002);
    EXPECT_NEAR(Program().Steps[1].StageY, SimMachine::StartPosition.Y - hy, 0.002);

    const auto& found = dynamic_cast<const TCircle&>(*Elements()[2]);
    EXPECT_NEAR(found.Center.LocalX, 39.984, 0.003);
    EXPECT_NEAR(found.Center.LocalY, 4.389, 0.003);
    const TStandardValue_Tolerance& d = repicked.Tolerances[TCircle::DiameterTolerance];
    EXPECT_DOUBLE_EQ(d.Nominal, 2.99);
    EXPECT_DOUBLE_EQ(d.UpperTolerance, 0.005);
    EXPECT_NEAR(d.Deviation, 2 * repicked.GetRadius() - 2.99, 1e-6);
    const int numbers[] = {1, 2, 4};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Elements()[i]->Number, numbers[i]) << i;
}

// While the run waits for the second pick the operator's armed circle tool
// gets neither the press nor the drag; Stop ends the run with the hole
// re-picked so far.
TEST_F(FundamentalSession, StopWhileWaitingForTheSecondPick)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    TeachFundamentalProgram();
    StartRunOnLaidPart();
    RightClickOnLaid(hole);
    ASSERT_EQ(Program().ExecStepIndex, 2);
    ASSERT_EQ(Elements().size(), 1u);

    f.Btn_ToolOfCircleMeasuring->Click();
    const auto [cx, cy] = Laid(centre.X, centre.Y);
    MoveStage(cx, cy);
    const QPoint from = At(cx + centre.Radius, cy);
    const QPoint to = At(cx, cy + centre.Radius);
    op::Press(Live(), from);
    QMouseEvent drag(QEvent::MouseMove, to, Live()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Live(), &drag);
    op::Release(Live(), to);
    Tick();
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Program().ExecStepIndex, 2);

    f.Btn_AIStop->Click();
    Tick();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Program().Paused, 0);
    EXPECT_FALSE(Program().CollectClickedPoints);
    EXPECT_EQ(Program().ArrowShown, 0);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements()[0]->Number, 1);
}

// Paused at its fundamental the run is still under way: every command that
// would empty, replace or reorder the document is refused with the teaching
// box and changes nothing (Delete then Undo would move the re-picked hole
// to the end without changing the count); the re-pick then completes the run.
TEST_F(FundamentalSession, CommandsAreRefusedWhileTheRunWaitsForItsPicks)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    TeachFundamentalProgram();
    StartRunOnLaidPart();
    RightClickOnLaid(hole);
    ASSERT_EQ(Program().ExecStepIndex, 2);
    ASSERT_EQ(Elements().size(), 1u);
    const TElement* repicked = Elements()[0].get();
    // Something Undo could bring back, and the hole hovered and selected in
    // the tree, so that every command has something to act on.
    TResourceVector snapshot;
    snapshot.push_back(std::make_unique<TCircle>());
    f.GeometricSet.UndoStore.Push(std::move(snapshot));
    f.PageControl1->SetActivePage(f.TS_Geometric);
    Hover(PixelOf(0));
    f.ObjectXTreeView->SetSelected(f.ObjectXTreeView->Items()->Item(0));

    struct Case {
        const char* Name;
        std::function<void()> Press;
    };
    const Case cases[] = {
        {"Delete All", [&] { f.PopmenuDeleteAll->Click(); }},
        {"New", [&] { f.New->Click(); }},
        {"Open", [&] { f.Open->Click(); }},
        {"Undo", [&] { f.E_Undo->Click(); }},
        {"Delete", [&] { op::Key(FeatureView(), Qt::Key_Delete, Qt::ControlModifier); }},
        {"tree Delete", [&] { f.PopmenuDeleteNode->Click(); }},
        {"box delete", [&] { op::Click(f.Btn_DeleteSelect->Widget()); }},
        {"Import DXF", [&] { f.DXFINPUT->Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t boxes = Responder().Shown().size();
        Responder().Answer(IDOK);
        c.Press();
        ASSERT_EQ(Responder().Shown().size(), boxes + 1);
        EXPECT_EQ(Texts().back(), LearningRefusedText);
        ASSERT_EQ(Elements().size(), 1u);
        EXPECT_EQ(Elements()[0].get(), repicked);
        EXPECT_EQ(f.GeometricSet.UndoStore.Count(), 1u);
        EXPECT_EQ(Program().RunMode, 1);
        EXPECT_EQ(Program().Paused, 1);
        EXPECT_EQ(Program().ExecStepIndex, 2);
    }
    EXPECT_FALSE(f.Btn_DeleteSelect->Down());
    EXPECT_NE(f.GeometricSet.SelectMode, SelectMarkBox);
    f.PageControl1->SetActivePage(f.TS_Image);

    RightClickOnLaid(centre);
    EXPECT_EQ(Program().Paused, 0);
    MoveStage(target.X, target.Y);
    Tick();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Elements()[0].get(), repicked);
}

// The teaching route's edge cases, one definition each on the started
// window: the picks as right clicks on the live image.
TEST_F(FundamentalSession, TeachingRouteEdgeCases)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    auto restart = [&](int item) {
        Program().ClearProgram();
        Elements().clear();
        DefineFundamental(item, true);
        ASSERT_EQ(Program().Steps.size(), 1u);
    };
    MoveStage(hole.X, hole.Y);

    // An op that is no kind in the step under construction: nothing, the
    // definition still waits.
    restart(0);
    Program().CurrentStep.OpCode = OpFundamentalZeroPoint;
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    EXPECT_EQ(Program().Steps.size(), 1u);
    EXPECT_EQ(Program().FundamentalMode, 1);

    // The cross line: one click records the zero point at the seed point;
    // the pick counter keeps its value.
    restart(0);
    EXPECT_EQ(f.StatusBar1->SimpleText().str(), "1. Confirm the object is fixed well. "
                                                "1. Aim cross line at the mark of workpiece. "
                                                "2. Press mouse right button.");
    EXPECT_EQ(Program().Steps[0].BuildCoordinateSystem, 0);
    f.FundamentalTeachPick = 1;
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    ASSERT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Program().Steps[1].OpCode, OpFundamentalZeroPoint);
    EXPECT_DOUBLE_EQ(Program().Steps[1].PointX, f.PositionValues[0]);
    EXPECT_DOUBLE_EQ(Program().Steps[1].PointY, f.PositionValues[1]);
    EXPECT_EQ(Program().FundamentalMode, 0);
    EXPECT_EQ(f.FundamentalTeachPick, 1);
    EXPECT_TRUE(Elements().empty());

    // Two manual circles with only two edge points: the fit's box, the
    // re-input box, and the next right click is the first pick again.
    restart(2);
    f.FundamentalTeachPick = 0;
    for (double degrees : {0.0, 90.0}) {
        const double a = degrees * M_PI / 180;
        op::Click(Live(), At(hole.X + hole.Radius * std::cos(a), hole.Y + hole.Radius * std::sin(a)));
    }
    EXPECT_EQ(f.MeasureUI.Measure.AutoPoints.size(), 2u);
    EXPECT_TRUE(Elements().empty());
    const size_t boxes = Responder().Shown().size();
    Responder().Answer(IDOK).Answer(IDOK);
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    ASSERT_EQ(Responder().Shown().size(), boxes + 2);
    EXPECT_EQ(Texts()[boxes], "Not Enough Points!!");
    EXPECT_EQ(Texts()[boxes + 1], "Please Re-Input Point Set Circle");
    EXPECT_EQ(Program().Steps.size(), 1u);
    EXPECT_EQ(f.FundamentalTeachPick, 0);
    op::Click(Live(), At(hole.X - hole.Radius, hole.Y));
    ASSERT_EQ(f.MeasureUI.Measure.AutoPoints.size(), 3u);
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    ASSERT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Program().Steps[1].OpCode, OpFundamentalXAxisFirst);
    EXPECT_EQ(Program().Steps[1].FundamentalOption, 1);
    // In a fixture the reminder stays before the second point's guidance.
    EXPECT_EQ(f.StatusBar1->SimpleText().str(), "1. Confirm the object is fixed well. "
                                                "2. Press mouse right button to define the     second "
                                                "Fundamental point.");

    // A right click on empty glass: no circle, the re-input box, nothing
    // added or recorded.
    restart(1);
    MoveStage(110, 70);
    Responder().Answer(IDOK);
    op::Click(Live(), At(110, 70), Qt::RightButton);
    EXPECT_EQ(Texts().back(), "Please Re-Input Point Set Circle");
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(Program().Steps.size(), 1u);

    // The cross line with a program that is not its header alone: the
    // sequence box, and the definition ends.
    restart(0);
    Program().Steps.push_back(Program().Steps[0]);
    Responder().Answer(IDOK);
    op::Click(Live(), At(110, 70), Qt::RightButton);
    EXPECT_EQ(Texts().back(), "Object Call out Sequence error");
    EXPECT_EQ(Program().FundamentalMode, 0);
    EXPECT_EQ(Program().Steps.size(), 2u);

    // Learn up ends a waiting definition.
    restart(1);
    ClickLearn();
    EXPECT_EQ(Program().FundamentalMode, 0);
    EXPECT_EQ(Program().CurrentStep.OpCode, OpNone);
}

// Define Fundamental outside an empty program being taught; Run of a
// program whose fundamental lacks its picks.
TEST_F(FundamentalSession, RefusedCommandsAndBrokenHead)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    Responder().Answer(IDOK);
    f.Btn_AIFundamental->Click();
    EXPECT_EQ(Texts().back(), "Can NOT insert Fundamental Difine");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    EXPECT_TRUE(Program().Steps.empty());

    ClickLearn();
    DefineFundamental(1, false);
    ASSERT_EQ(Program().Steps.size(), 1u);
    // Machine Origin would record a step between the header and its picks.
    Responder().Answer(IDOK);
    f.Btn_MachineOrigin->Click();
    EXPECT_EQ(Texts().back(), LearningRefusedText);
    EXPECT_EQ(Program().Steps.size(), 1u);
    // A second definition on a program with a step.
    Responder().Answer(IDOK);
    f.Btn_AIFundamental->Click();
    EXPECT_EQ(Texts().back(), "Can NOT insert Fundamental Difine");
    ClickLearn();

    Program().DeleteMethod = 1;
    Responder().Answer(IDOK);
    f.Btn_AIRun->Click();
    EXPECT_EQ(Texts().back(), "Object Call out Sequence error");
    EXPECT_EQ(Program().RunMode, 0);
}

// The re-pick route's edge cases on the started window, the program paused
// by its flags alone (learning, so that no run's tick takes the steps), the
// picks as right clicks on the live image.
TEST_F(FundamentalSession, RepickRouteEdgeCases)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    auto pause = [&](bool on) {
        Program().LearningMode = on;
        Program().Paused = on;
        Program().StepDone = 0;
    };
    auto rightClickAt = [&](double x, double y) {
        MoveStage(x, y);
        op::Click(Live(), At(x, y), Qt::RightButton);
    };

    // The cross line: only the zero point's step changes; nothing is measured.
    ClickLearn();
    DefineFundamental(0, true);
    rightClickAt(hole.X, hole.Y);
    ClickLearn();
    ASSERT_EQ(Program().Steps.size(), 2u);
    const double headerX = Program().Steps[0].StageX;
    pause(true);
    rightClickAt(centre.X, centre.Y);
    EXPECT_EQ(Program().StepDone, 1);
    EXPECT_DOUBLE_EQ(Program().Steps[1].PointX, f.PositionValues[0]);
    EXPECT_DOUBLE_EQ(Program().Steps[1].PointY, f.PositionValues[1]);
    EXPECT_DOUBLE_EQ(Program().Steps[1].StageX, f.CounterCard->Readout(0));
    EXPECT_DOUBLE_EQ(Program().Steps[0].StageX, headerX);
    EXPECT_TRUE(Elements().empty());
    pause(false);

    // Two automatic circles.
    Program().ClearProgram();
    ClickLearn();
    DefineFundamental(1, true);
    rightClickAt(hole.X, hole.Y);
    rightClickAt(centre.X, centre.Y);
    // In a fixture the part system is not built: the direction only.
    EXPECT_EQ(Program().FundamentalMode, 0);
    EXPECT_NEAR(Program().Steps[1].FundamentalDirection, 0.49935 + M_PI, 1e-4);
    EXPECT_NE(f.GeometricSet.ToolKind, Tool2PointsFormXCode);
    ClickLearn();
    ASSERT_EQ(Program().Steps.size(), 3u);
    ASSERT_TRUE(Program().Steps[1].Copy1);
    Diameter(*Program().Steps[1].Copy1).Nominal = 2.99;
    Diameter(*Program().Steps[1].Copy1).HasNominal = true;
    // A copy of another class carries nothing and gives no number.
    auto other = std::make_shared<TLine>();
    other->Number = 7;
    Program().Steps[2].Copy1 = other;
    Elements().clear();
    pause(true);
    f.FundamentalRunPick = 0;
    // Empty glass: the re-input box; the pick is repeated.
    Responder().Answer(IDOK);
    rightClickAt(110, 70);
    EXPECT_EQ(Texts().back(), "Please Re-Input Point Set Circle");
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(f.FundamentalRunPick, 0);
    EXPECT_EQ(Program().StepDone, 0);

    rightClickAt(hole.X, hole.Y);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements()[0]->Number, 1);
    EXPECT_DOUBLE_EQ(Diameter(*Elements()[0]).Nominal, 2.99);
    EXPECT_DOUBLE_EQ(Program().Steps[1].PointX, dynamic_cast<TCircle&>(*Elements()[0]).GetCenter().GetX());
    EXPECT_EQ(f.FundamentalRunPick, 1);
    EXPECT_EQ(Program().StepDone, 1);
    const size_t boxes = Responder().Shown().size();
    rightClickAt(centre.X, centre.Y);
    EXPECT_EQ(Responder().Shown().size(), boxes);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_NE(Elements()[1]->Number, 7);
    EXPECT_DOUBLE_EQ(Program().Steps[2].PointX, dynamic_cast<TCircle&>(*Elements()[1]).GetCenter().GetX());
    EXPECT_DOUBLE_EQ(Program().Steps[2].StageX, f.CounterCard->Readout(0));
    EXPECT_EQ(f.FundamentalRunPick, 0);
    pause(false);
}

// The circle-line kind with a clicked line: edge points for the circle,
// clicked pixels for the line, the part system from the circle and the
// distance line; the steps count what the document holds.
TEST_F(FundamentalSession, CircleAndClickedLineCountTheirTwoElements)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ClickLearn();
    DefineFundamental(4, false);
    ASSERT_EQ(Program().Steps.size(), 1u);
    EXPECT_EQ(Program().Steps[0].FundamentalOption, 1);
    MoveStage(hole.X, hole.Y);
    for (double degrees : {0.0, 120.0, 240.0}) {
        const double a = degrees * M_PI / 180;
        op::Click(Live(), At(hole.X + hole.Radius * std::cos(a), hole.Y + hole.Radius * std::sin(a)));
    }
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    ASSERT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Program().Steps[1].OpCode, OpFundamentalCircleLine2Circle);
    EXPECT_TRUE(Program().CollectClickedPoints);
    EXPECT_EQ(f.FundamentalTeachPick, 1);

    // The plate's left edge: clicked pixels, no edge points.
    const double edge = SimTestPartLayout::PlateLeft;
    MoveStage(edge + 2, hole.Y);
    f.MeasureUI.ClickedPoints.clear();
    const size_t edgePoints = f.MeasureUI.Measure.AutoPoints.size();
    op::Click(Live(), At(edge, hole.Y - 1));
    op::Click(Live(), At(edge, hole.Y + 1));
    EXPECT_EQ(f.MeasureUI.ClickedPoints.size(), 2u);
    EXPECT_EQ(f.MeasureUI.Measure.AutoPoints.size(), edgePoints);
    Responder().AnswerWith([](const TDialogRequest& request) {
        auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
        EXPECT_NE(dialog, nullptr);
        if (dialog) op::Click(dialog->Btn_OK->Widget());
        return TDialogAnswer{};
    });
    Responder().Answer(IDOK);
    op::Click(Live(), At(edge + 2, hole.Y), Qt::RightButton);
    ASSERT_EQ(Program().Steps.size(), 4u);
    EXPECT_EQ(Program().Steps[2].OpCode, OpFundamentalCircleLine2Line);
    EXPECT_EQ(Program().Steps[3].OpCode, OpLinePointCross2);
    EXPECT_EQ(Texts().back(), "Finished!");
    EXPECT_FALSE(Program().CollectClickedPoints);
    EXPECT_EQ(Program().FundamentalMode, 0);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(Program().CountStepElements(3, 0), 2);
    ClickLearn();

    // A line through too few clicked points: the box, the clicked pixels
    // no longer collected, the pick counter still at the line.
    Program().ClearProgram();
    Elements().clear();
    ClickLearn();
    DefineFundamental(4, true);
    MoveStage(hole.X, hole.Y);
    for (double degrees : {0.0, 120.0, 240.0}) {
        const double a = degrees * M_PI / 180;
        op::Click(Live(), At(hole.X + hole.Radius * std::cos(a), hole.Y + hole.Radius * std::sin(a)));
    }
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    ASSERT_TRUE(Program().CollectClickedPoints);
    f.MeasureUI.ClickedPoints.clear();
    Responder().Answer(IDOK);
    op::Click(Live(), At(hole.X, hole.Y), Qt::RightButton);
    EXPECT_EQ(Texts().back(), "Re input point set");
    EXPECT_FALSE(Program().CollectClickedPoints);
    EXPECT_EQ(f.FundamentalTeachPick, 1);
    EXPECT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Program().FundamentalMode, 1);
}

// Two lines from edge points: the two-line crossing command fed with both
// ends of both lines; its setup box cancelled, no pick is fed.
TEST_F(FundamentalSession, TwoLinesBuildTheCrossingOrNothingWhenCancelled)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    const double left = SimTestPartLayout::PlateLeft;
    const double bottom = SimTestPartLayout::PlateBottom;
    auto teach = [&](bool accept) {
        Program().ClearProgram();
        Elements().clear();
        ClickLearn();
        DefineFundamental(3, false);
        ASSERT_EQ(Program().Steps.size(), 1u);
        MoveStage(left, 92);
        op::Click(Live(), At(left, 91));
        op::Click(Live(), At(left, 93));
        op::Click(Live(), At(left, 92), Qt::RightButton);
        ASSERT_EQ(Program().Steps.size(), 2u);
        EXPECT_EQ(Program().Steps[1].OpCode, OpFundamentalLineLineFirst);
        MoveStage(132, bottom);
        op::Click(Live(), At(131, bottom));
        op::Click(Live(), At(133, bottom));
        Responder().AnswerWith([accept](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) op::Click(accept ? dialog->Btn_OK->Widget() : dialog->Btn_Cancel->Widget());
            return TDialogAnswer{};
        });
        if (accept) Responder().Answer(IDOK);
        op::Click(Live(), At(132, bottom), Qt::RightButton);
        ASSERT_GE(Program().Steps.size(), 3u);
        EXPECT_EQ(Program().Steps[2].OpCode, OpFundamentalLineLineSecond);
        EXPECT_EQ(Program().FundamentalMode, 0);
        ASSERT_EQ(Elements().size(), 2u);
    };

    teach(true);
    ASSERT_EQ(Program().Steps.size(), 4u);
    const TAutoMethodInspection& crossing = Program().Steps[3];
    EXPECT_EQ(crossing.OpCode, OpTwoLinesIntersection);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    ASSERT_EQ(crossing.ReferencedPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(crossing.ReferencedPoints[i].ElementIndex, expected[i].first) << i;
        EXPECT_EQ(crossing.ReferencedPoints[i].PointSelector, expected[i].second) << i;
    }
    EXPECT_EQ(Texts().back(), "Finished!");
    EXPECT_TRUE(f.GeometricSet.Grid.TranslatedAndRotated);
    // The plate's corner is the part's origin, the left edge its X axis.
    const auto& first = dynamic_cast<const TLine&>(*Elements()[0]);
    // (Two edge points a line: within a few hundredths.)
    EXPECT_NEAR(first.Start.LocalY, 0.0, 0.03);
    EXPECT_NEAR(std::fabs(first.Start.LocalX), std::fabs(first.Start.GetY() - (SimMachine::StartPosition.Y - bottom)),
                0.03);
    ClickLearn();

    const std::vector<std::string> before = Texts();
    const auto finished = static_cast<size_t>(std::count(before.begin(), before.end(), "Finished!"));
    teach(false);
    EXPECT_EQ(Program().Steps.size(), 3u);
    EXPECT_NE(f.GeometricSet.ToolKind, ToolTwoLinesIntersectionCode);
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(static_cast<size_t>(std::count(texts.begin(), texts.end(), "Finished!")), finished);
    ClickLearn();
}

}  // namespace
