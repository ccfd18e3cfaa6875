// The stage window of the simulated machine: buttons, keys, step choice and
// readout, and a move made while the program shows a modal box.
#include "support/Operator.h"

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimStageWindow.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

class SimStageWindowTest : public ::testing::Test {
protected:
    SimMachine& machine = SimMachine::Instance();
    void SetUp() override { machine.Reset(); }
    // The clock the test found comes back when it ends.
    void TearDown() override { UseVirtualClock(clockWasVirtual_); }

    void PressKey(QWidget& w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
    }

    const bool clockWasVirtual_ = VirtualClockInUse();
};

TEST_F(SimStageWindowTest, ButtonsMoveTheStageByTheChosenStep)
{
    SimStageWindow window(machine);
    EXPECT_EQ(window.windowTitle(), "Simulated stage");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    window.SetStepIndex(3);
    window.Button(SimAxis::X, 1)->click();
    EXPECT_DOUBLE_EQ(machine.Position(SimAxis::X), 151.0);
    EXPECT_EQ(window.Readout(), "X 151.000  Y 100.000  Z 75.000");
    window.SetStepIndex(0);
    window.Button(SimAxis::Z, -1)->click();
    EXPECT_DOUBLE_EQ(machine.Position(SimAxis::Z), 74.999);
    EXPECT_EQ(window.StepChoice()->count(), 5);
    // An index outside the list keeps the step.
    window.SetStepIndex(9);
    EXPECT_DOUBLE_EQ(window.Step(), 0.001);
    // Moves stop at the travel's end.
    window.SetStepIndex(4);
    for (int i = 0; i < 40; ++i)
        window.Button(SimAxis::Y, 1)->click();
    EXPECT_DOUBLE_EQ(machine.Position(SimAxis::Y), SimMachine::Travel(SimAxis::Y).Max);
}

TEST_F(SimStageWindowTest, KeysMoveEachAxis)
{
    SimStageWindow window(machine);
    window.SetStepIndex(2);
    const struct {
        int Key;
        SimAxis Axis;
        double Delta;
    } cases[] = {{Qt::Key_Right, SimAxis::X, 0.1}, {Qt::Key_Left, SimAxis::X, -0.1},
                 {Qt::Key_Up, SimAxis::Y, 0.1},    {Qt::Key_Down, SimAxis::Y, -0.1},
                 {Qt::Key_PageUp, SimAxis::Z, 0.1}, {Qt::Key_PageDown, SimAxis::Z, -0.1}};
    for (const auto& c : cases) {
        const double before = machine.Position(c.Axis);
        PressKey(window, c.Key);
        EXPECT_NEAR(machine.Position(c.Axis) - before, c.Delta, 1e-12) << c.Key;
    }
}

TEST_F(SimStageWindowTest, UsableWhileTheProgramShowsABox)
{
    SimStageWindow window(machine);
    window.SetStepIndex(3);
    window.show();
    EXPECT_EQ(Screen->FormCount(), 0);
    Responder().AnswerWith([&](const TDialogRequest&) {
        // A real press and release of the mouse, as the modality filter sees them.
        op::Click(window.Button(SimAxis::X, -1), QPoint(5, 5));
        return TDialogAnswer{IDOK, {}, 0};
    });
    Application->MessageBox("wait", "Dravo", MB_OK);
    EXPECT_DOUBLE_EQ(machine.Position(SimAxis::X), 149.0);
}

// The light on the part as the operator reads it beside the stage: the
// power-up light, then whatever the lamps set, picked up by the readout's
// own refresh.
TEST_F(SimStageWindowTest, ShowsTheLightOnThePart)
{
    SimStageWindow window(machine);
    EXPECT_EQ(window.LightReadout(), "Light 80 %");
    for (const auto& [level, text] : {std::pair{0.455, "Light 46 %"}, std::pair{0.0, "Light 0 %"},
                                      std::pair{1.0, "Light 100 %"}}) {
        machine.SetLightLevel(level);
        QElapsedTimer waited;
        waited.start();
        while (window.LightReadout() != text && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(window.LightReadout(), text);
    }
}

TEST_F(SimStageWindowTest, FootSwitchAndProbeAreHeldWhilePressedAndAtLeastTheShortestPress)
{
    UseVirtualClock(true);
    ResetVirtualClock();
    {
        SimStageWindow window(machine);
        window.show();
        const struct {
            SimInput Input;
            const char* Caption;
        } buttons[] = {{SimInput::FootSwitch, "Foot switch"}, {SimInput::Probe, "Probe"}};
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.Caption);
            QPushButton* button = window.InputButton(b.Input);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), b.Caption);
            // A quick click lasts the shortest press on the platform clock.
            op::Click(button, QPoint(5, 5));
            EXPECT_TRUE(machine.InputActive(b.Input));
            AdvanceVirtualClock(SimStageWindow::MinimumPressMs - 1);
            EXPECT_TRUE(machine.InputActive(b.Input));
            AdvanceVirtualClock(1);
            EXPECT_FALSE(machine.InputActive(b.Input));
            // Held longer, the input follows the button.
            op::Press(button, QPoint(5, 5));
            AdvanceVirtualClock(2000);
            EXPECT_TRUE(machine.InputActive(b.Input));
            op::Release(button, QPoint(5, 5));
            EXPECT_FALSE(machine.InputActive(b.Input));
        }
        // A window closed while a quick click is still held lets go at once.
        op::Click(window.InputButton(SimInput::Probe), QPoint(5, 5));
        ASSERT_TRUE(machine.InputActive(SimInput::Probe));
    }
    EXPECT_FALSE(machine.InputActive(SimInput::Probe));
    AdvanceVirtualClock(SimStageWindow::MinimumPressMs);
}

}  // namespace
