// A measuring program taught and run on the main window as the program
// builds it on the simulated machine: the live timer on the virtual clock
// grabs the simulated camera's frames, the operator's presses reach the live
// image and the feature view as Qt mouse events, buttons and menus go
// through their bound events and every box through the responder.
#include "StartedMainWindow.h"

#include "support/Operator.h"
#include "machine/SimOperator.h"
#include "support/TempFolder.h"

#include "app/CoorSetupFm.h"
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "commands/DistanceMethodFm.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/RegressionLine.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class TeachAndRunSession : public StartedMainWindow {
protected:
    // Created and shown as the program's entry makes the forms.
    TMainForm& Start() { return CreateAndShow(settings); }
    TAutoInspection& Program() { return Form().AutoInspection; }
    std::string Line(int i) { return Form().ListBox1->Items()->Strings(i).str(); }
    static TStandardValue_Tolerance& Diameter(TElement& circle)
    {
        return dynamic_cast<TCircle&>(circle).Tolerances[TCircle::DiameterTolerance];
    }

    // The reference search with the simulated operator at the stage, then
    // the linear calibration from the menu on "Calibration R1" seen at five
    // stage positions.
    void HomeAndCalibrate()
    {
        TMainForm& f = Form();
        AnswerHomeSearch();
        if (::testing::Test::HasFatalFailure()) return;

        Responder().Answer(IDYES);
        f.C_LinearCalibration->Click();
        EXPECT_EQ(Texts().back(), "Calibrate?");
        ASSERT_TRUE(f.Calibrate.Calibrating);
        const SimFeature& target = Feature("Calibration R1");
        const double offsets[][2] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.5, 0.5}};
        for (const auto& o : offsets) {
            MoveStage(target.X + o[0], target.Y + o[1]);
            op::Click(Live(), At(target.X, target.Y));
        }
        Responder().Answer(IDOK);
        op::Click(Live(), QPoint(W / 2, H / 2), Qt::RightButton);
        EXPECT_EQ(Texts().back(), "Calibration suceed");
        ASSERT_FALSE(f.Calibrate.Calibrating);
    }
    // Element i clicked on the feature view, then its diameter's nominal and
    // upper tolerance typed into the tolerance window, each with Enter.
    void SetDiameterTolerance(int i, const std::string& nominal, const std::string& tolerance)
    {
        TMainForm& f = Form();
        f.PageControl1->SetActivePage(f.TS_Geometric);
        const QPoint p = PixelOf(i);
        Hover(p);
        op::Click(FeatureView(), p);
        f.PageControl1->SetActivePage(f.TS_Image);
        ASSERT_EQ(ShapeFm->CurrentElement, Elements()[static_cast<size_t>(i)].get());
        TStringGrid* grid = ShapeFm->StringGrid1;
        for (const auto& [col, keys] : {std::pair{2, nominal}, std::pair{3, tolerance}}) {
            grid->ClickCell(col, 3);
            for (char k : keys) grid->KeyPress(k);
            WORD enter = VK_RETURN;
            grid->KeyDown(enter, TShiftState());
        }
    }
    // The picture of ImageList3 drawn at (x, y) of the live image; -1 when
    // none. A picture's white pixels are not drawn.
    int PictureAt(int x, int y)
    {
        TImageList* pictures = Form().ImageList3;
        for (int index = 0; index < pictures->Count(); ++index) {
            TBitmap picture;
            if (!pictures->GetBitmap(index, &picture)) continue;
            bool same = true;
            int compared = 0;
            for (int v = 0; v < 32 && same; ++v)
                for (int u = 0; u < 32 && same; ++u) {
                    const TColor c = picture.Canvas()->Pixels(u, v);
                    if (c == clWhite) continue;
                    ++compared;
                    same = Form().imageRawImage->Canvas()->Pixels(x + u, y + v) == c;
                }
            if (same && compared > 0) return index;
        }
        return -1;
    }
    QWidget* FeatureView() { return Form().InspectImg->Widget(); }

    // The start-up ticks up to the home search's question, answered.
    void PassStartUp(int answer)
    {
        Responder().Answer(answer);
        for (int i = 0; i < 4; ++i) Tick();
        ASSERT_FALSE(Responder().Shown().empty());
        EXPECT_EQ(Responder().Shown().back().Request.Text, " Search Home!!");
        ASSERT_TRUE(Form().P_Camera->Checked());
    }
    void ClickLearn() { Form().Btn_CNCAutoLearn->MouseClick(1, 1); }

    // Presses of a gauging tool's handles on points of the circle about
    // (x, y), then the right press that measures.
    void GaugeCircle(TToolButton* tool, double x, double y, double r)
    {
        tool->Click();
        for (double degrees : {0.0, 120.0, 240.0}) {
            const double a = degrees * M_PI / 180;
            op::Click(Live(), At(x + r * std::cos(a), y + r * std::sin(a)));
        }
        op::Click(Live(), At(x + r, y), Qt::RightButton);
    }
    // A pixel of element i on the feature view's pick picture.
    QPoint PixelOf(int i)
    {
        TCanvas* back = Form().InspectionBackImage1->Canvas();
        for (int y = 0; y < Form().InspectionBackImage1->Height(); ++y)
            for (int x = 0; x < Form().InspectionBackImage1->Width(); ++x)
                if (back->Pixels(x, y) == i) return QPoint(x, y);
        ADD_FAILURE() << "element " << i << " is not on the pick picture";
        return QPoint(0, 0);
    }
    void Hover(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, FeatureView()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(FeatureView(), &move);
    }
    // The mouse over element i of the feature view, then a right press.
    void PickOnFeatureView(int i)
    {
        const QPoint p = PixelOf(i);
        Hover(p);
        op::Click(FeatureView(), p, Qt::RightButton);
    }

    // The six steps: circles on "Hole R1.5" (gauging) and "Centre hole R1"
    // (object tool), a line on the plate's left edge, the centre distance of
    // the two circles and the part system from them on the feature view, a
    // circle on "Calibration R1".
    void TeachSixSteps()
    {
        TMainForm& f = Form();
        const SimFeature& hole = Feature("Hole R1.5");
        const SimFeature& centre = Feature("Centre hole R1");
        const SimFeature& target = Feature("Calibration R1");
        const double edge = SimTestPartLayout::PlateLeft;
        MoveStage(hole.X, hole.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
        ASSERT_EQ(Program().Steps.size(), 1u);
        MoveStage(centre.X, centre.Y);
        f.Btn_ObjectOfCircleMeasuring->Click();
        op::Click(Live(), At(centre.X, centre.Y));
        ASSERT_EQ(Program().Steps.size(), 2u);
        MoveStage(edge, centre.Y);
        f.Btn_ToolOfLineMeasuring->Click();
        op::Click(Live(), At(edge, centre.Y - 0.4));
        op::Click(Live(), At(edge, centre.Y + 0.4));
        op::Click(Live(), At(edge, centre.Y + 0.4), Qt::RightButton);
        ASSERT_EQ(Program().Steps.size(), 3u);

        f.PageControl1->SetActivePage(f.TS_Geometric);
        f.Btn_CenterToCenterDistance->Click();
        PickOnFeatureView(0);
        Responder().AnswerWith([](const TDialogRequest&) {
            // The centre-to-centre line of the method dialog's diagram.
            op::Click(DistanceMethodFm->GeoImg->Widget(), QPoint(186, 166));
            DistanceMethodFm->Btn_OK->Click();
            return TDialogAnswer{};
        });
        PickOnFeatureView(1);
        ASSERT_EQ(Program().Steps.size(), 4u);
        Responder().AnswerWith([](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) op::Click(dialog->Btn_OK->Widget());
            return TDialogAnswer{};
        });
        f.T_2PointsFormX->Click();
        PickOnFeatureView(0);
        Responder().Answer(IDOK);
        PickOnFeatureView(1);
        ASSERT_EQ(Program().Steps.size(), 5u);
        f.PageControl1->SetActivePage(f.TS_Image);

        MoveStage(target.X, target.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, target.X, target.Y, target.Radius);
    }

    std::string settings = LinearMapping;
};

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

}  // namespace
