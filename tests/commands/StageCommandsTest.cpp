// Homing X and Y (the reference search and the image origin), homing Z, the
// gate, the jog-axis stop and the joystick timer, on the main window.
#include "CommandRig.h"

#include "machine/SimOperator.h"

#include "app/LiveImage.h"
#include "machine/CorvaneMotionCard.h"

#include <functional>

namespace {

class StageCommandsTest : public CommandRig {
protected:
    ~StageCommandsTest() override { UseVirtualClock(clockWasVirtual_); }

    // The simulated camera's mapping from counter readings: image x with
    // machine X, image y against it, 0.01 mm a pixel; default signs negate
    // the counts, hence a0 = -0.01 and a4 = +0.01.
    void SetCameraCalibration()
    {
        double* a = form->Calibrate.CoeffLinear.Data;
        a[0] = -0.01, a[1] = 0.0, a[2] = 3.2, a[3] = 0.0, a[4] = 0.01, a[5] = -2.4;
        form->Calibrate.Method = TCalibrate::MethodLinear;
    }
    TImgPoint Machine(double u, double v) const
    {
        TImgPoint p(u, v);
        form->Calibrate.ImageToMachine(p);
        return p;
    }
    // The command, with the operator moving the stage over the marks and
    // answering the search's boxes.
    void WithTheOperator(int prompts, const std::function<void()>& command)
    {
        SimOperator operatorAtStage(machine, *form->CounterCard);
        operatorAtStage.AnswerPrompts(prompts);
        command();
    }
    void ExpectOriginAt(double u, double v)
    {
        const TImgPoint p = Machine(u, v);
        EXPECT_NEAR(p.X, static_cast<float>(form->CounterCard->Readout(0)), 1e-6);
        EXPECT_NEAR(p.Y, static_cast<float>(form->CounterCard->Readout(1)), 1e-6);
    }

    // The clock the test found, put back when it ends.
    const bool clockWasVirtual_ = VirtualClockInUse();
};

TEST_F(StageCommandsTest, HomeReferencesXAndYAndPutsTheImageCentreOntoTheStage)
{
    StartCounterCard();
    SetCameraCalibration();
    form->PageControl1->SetActivePage(form->TS_Geometric);
    form->PositionDisplayEnabled = false;
    WithTheOperator(4, [&] { Click(form->Btn_Home); });
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TS_Image);
    EXPECT_TRUE(form->PositionDisplayEnabled);

    // The counts now run from the marks (X 100, Y 60), negated by the signs.
    const double x = machine.Position(SimAxis::X), y = machine.Position(SimAxis::Y);
    EXPECT_NEAR(form->CounterCard->Readout(0), -(x - 100.0), 0.0015);
    EXPECT_NEAR(form->CounterCard->Readout(1), -(y - 60.0), 0.0015);
    // The middle of PlotImage maps onto the readout taken after the search.
    ExpectOriginAt(320.0, 240.0);
    EXPECT_NEAR(Machine(420.0, 240.0).X - Machine(320.0, 240.0).X, -1.0, 1e-9);
}

TEST_F(StageCommandsTest, HomeFromTheMenuWithALensCentrePutsTheLensCentreOntoTheStage)
{
    StartCounterCard();
    SetCameraCalibration();
    form->Calibrate.bLenCenter = true;
    form->Calibrate.LenCenter = TImgPoint(322.5, 238.5);
    WithTheOperator(4, [&] { Click(form->C_XYHome); });
    ExpectOriginAt(322.5, 238.5);
    EXPECT_NEAR(Machine(320.0, 240.0).X - Machine(322.5, 238.5).X, 0.025, 1e-9);

    // Z home references Z and leaves the image origin alone.
    const TImgPoint origin = form->Calibrate.InitialPoint;
    WithTheOperator(2, [&] { Click(form->C_ZHome); });
    EXPECT_NEAR(form->CounterCard->Readout(2), -(machine.Position(SimAxis::Z) - 50.0), 0.0015);
    EXPECT_EQ(form->Calibrate.InitialPoint.X, origin.X);
    EXPECT_EQ(form->Calibrate.InitialPoint.Y, origin.Y);
}

TEST_F(StageCommandsTest, ASearchThatFindsNoMarkLeavesTheOriginAsItWas)
{
    StartCounterCard();
    SetCameraCalibration();
    form->Calibrate.InitialPoint.X = 5.0;
    form->Calibrate.InitialPoint.Y = 6.0;
    // The operator answers but never moves the stage.
    AnswerBoxes({});
    Click(form->Btn_Home);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], VmMessage->MessageBoxTexts[13]);
    EXPECT_EQ(form->Calibrate.InitialPoint.X, 5.0);
    EXPECT_EQ(form->Calibrate.InitialPoint.Y, 6.0);
    EXPECT_GE(GetTickCount(), 180000u);
}

TEST_F(StageCommandsTest, HomeWithoutACounterCardOnlySaysSo)
{
    form->Calibrate.InitialPoint.X = 5.0;
    form->PageControl1->SetActivePage(form->TS_Geometric);
    form->PositionDisplayEnabled = false;
    AnswerBoxes({});
    Click(form->Btn_Home);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TS_Geometric);
    EXPECT_FALSE(form->PositionDisplayEnabled);
    Click(form->C_ZHome);
    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& b : boxes) {
        EXPECT_EQ(b.Text, "Please check if scale ruler in correctly connected");
        EXPECT_EQ(b.Caption, VmMessage->EditionCaption.c_str());
    }
    EXPECT_EQ(form->Calibrate.InitialPoint.X, 5.0);
}

TEST_F(StageCommandsTest, GatePanAndJoystickMoveNothingWithTheMotorisedModeOff)
{
    StartCounterCard();
    const SimPosition before = machine.Position();
    for (TSpeedButton* gate : {form->Btn_OpenGate, form->Btn_CloseGate}) {
        Click(gate);
        EXPECT_TRUE(form->Btn_OpenGate->Enabled());
        EXPECT_TRUE(form->Btn_CloseGate->Enabled());
    }
    Click(form->Btn_PanXY);
    Click(form->Btn_PanZ);
    // A stick that would deflect: the timer reads nothing and jogs nothing.
    form->JoyStick.Kind = 1;
    form->JoyStick.Device.Enabled = true;
    form->JoyStick.Device.Speed[0] = 0.75f;
    form->JoyStickTimer->OnTimer(form->JoyStickTimer);
    EXPECT_EQ(form->JoyStick.Device.Speed[0], 0.75f);
    const SimPosition after = machine.Position();
    EXPECT_EQ(after.X, before.X);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_EQ(after.Z, before.Z);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StageCommandsTest, TheZoomStepBarMovesTheZoomPastThePositionAndBack)
{
    UseVirtualClock(true);
    ResetVirtualClock();
    StartCounterCard();
    form->MotionCard = std::make_unique<TCorvaneMotionCard>();
    form->CNC.MotionCard = form->MotionCard.get();
    form->CNC.CardType = 1;
    // The motion card of a motorised zoom, opened as a motorised start-up opens it.
    form->CNC.Motorised = true;
    ASSERT_TRUE(form->CNC.Open());
    form->CNC.Motorised = false;
    double furthest = 0.0;
    machine.OnDeviceRequest = [&] { furthest = std::max(furthest, machine.ZoomMotorPosition()); };
    int position = 400;
    form->sbFocusSection->OnScroll(form->sbFocusSection, scPosition, position);
    machine.OnDeviceRequest = nullptr;
    EXPECT_EQ(form->CNC.FourthAxisPosition, 400);
    EXPECT_EQ(machine.ZoomMotorPosition(), 400.0);
    EXPECT_EQ(furthest, 450.0);
    // The bar stays as laid out: hidden, disabled, its change unbound.
    EXPECT_FALSE(form->sbFocusSection->Visible());
    EXPECT_FALSE(form->sbFocusSection->Enabled());
    EXPECT_FALSE(form->sbFocusSection->OnChange);
    form->CNC.MotionCard = nullptr;
}

}  // namespace

namespace {

TEST_F(StageCommandsTest, YesToTheLiveLoopsHomeQuestionSearchesTheMarks)
{
    StartCounterCard();
    SetCameraCalibration();
    form->PageControl1->SetActivePage(form->TS_Geometric);
    form->PositionDisplayEnabled = false;
    LiveStartStep = 3;
    // The rig has no camera: the tick says so first, then asks.
    Responder().Answer(IDOK).Answer(IDYES);
    WithTheOperator(4, [&] { form->timerLiveTimer(form.get()); });
    ASSERT_GE(Responder().Shown().size(), 2u);
    EXPECT_EQ(Responder().Shown()[1].Request.Text, " Search Home!!");
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TS_Image);
    const double x = machine.Position(SimAxis::X);
    EXPECT_NEAR(form->CounterCard->Readout(0), -(x - 100.0), 0.0015);
    ExpectOriginAt(320.0, 240.0);
}

}  // namespace
