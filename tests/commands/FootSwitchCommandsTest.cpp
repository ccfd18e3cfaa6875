// The foot-switch buttons of the main window through their bound events:
// the switch polled by the pedal timer (Btn_PCIFoot, PedalTm), the one
// polled by the trigger thread (Btn_RS232FootInput), the hidden
// Btn_FootInput; no trigger manager; presses held, during a run and while
// a program is taught. The pedal is the PCI counter card's second input.
#include "CommandRig.h"

#include "commands/FootSwitchCommands.h"
#include "machine/TriggerManager.h"
#include "platform/sim/SimPciCounterCard.h"
#include "program/MeasuringProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr int EventWaitMs = 5000;  // a bound only: the test waits for the thread's poll, never for time

class FootSwitchCommandsTest : public CommandRig {
protected:
    FootSwitchCommandsTest()
    {
        RS232FootInputOn = PciFootInputOn = FootInputOn = false;
        TempFolder::Write(home / "DravoPAR.ini", "[KERNEL]\nCounterCardType=1\n");
        StartCounterCard();
    }
    ~FootSwitchCommandsTest() override { RS232FootInputOn = PciFootInputOn = FootInputOn = false; }

    // The trigger manager as the start-up makes it for pedal type 2, and the
    // point-group tool, which collects every press as a clicked point.
    void StartPedal()
    {
        TFootSwitchSetUp setUp = SetUpFootSwitch(TTrigger::PciCounter, "COM2", &form->MeasureUI,
                                                 form->CounterCard.get());
        form->TriggerManager = std::move(setUp.Manager);
        form->MeasureUI.SetCalibration(&form->Calibrate, Screen);
        form->MeasureUI.SetDocument(&form->GeometricSet);
        form->MeasureUI.SetAutoInspection(&form->AutoInspection);
        Click(form->Btn_PointGroup);
    }
    bool PedalLatchEnabled() const { return (machine.Find<SimPciCounterCard>()->LatchInputs() & 2) != 0; }
    size_t Runs() const { return form->MeasureUI.ClickedPoints.size(); }
    void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) form->PedalTm->OnTimer(form->PedalTm);
    }
    // Runs the thread's polls on this thread until the runs reach the count.
    bool WaitForRuns(size_t count)
    {
        QElapsedTimer clock;
        clock.start();
        while (Runs() < count && clock.elapsed() < EventWaitMs) QCoreApplication::processEvents();
        return Runs() == count;
    }
};

TEST_F(FootSwitchCommandsTest, TwoClicksOnThePciButtonLeaveTimerLatchAndButtonOff)
{
    StartPedal();
    Click(form->Btn_PCIFoot);
    EXPECT_TRUE(PciFootInputOn);
    EXPECT_TRUE(form->PedalTm->Enabled());
    EXPECT_EQ(form->PedalTm->Interval(), 250u);
    EXPECT_TRUE(PedalLatchEnabled());
    EXPECT_TRUE(form->Btn_PCIFoot->Down());
    Click(form->Btn_PCIFoot);
    EXPECT_FALSE(PciFootInputOn);
    EXPECT_FALSE(form->PedalTm->Enabled());
    EXPECT_FALSE(PedalLatchEnabled());
    EXPECT_FALSE(form->Btn_PCIFoot->Down());
}

TEST_F(FootSwitchCommandsTest, APressHeldOverManyTicksIsOneRunAndTheNextPressAnother)
{
    StartPedal();
    Click(form->Btn_PCIFoot);
    Tick();
    EXPECT_EQ(Runs(), 0u);
    machine.PressFootSwitch();
    Tick(20);
    EXPECT_EQ(Runs(), 1u);
    machine.ReleaseFootSwitch();
    Tick();
    machine.PressFootSwitch();
    Tick();
    EXPECT_EQ(Runs(), 2u);
    // Stopped, the timer's button polls no more (the close stops it too).
    Click(form->Btn_PCIFoot);
    EXPECT_FALSE(form->PedalTm->Enabled());
}

TEST_F(FootSwitchCommandsTest, APressDuringARunRunsNothingAndAHeldPedalDoesNotFireAfterIt)
{
    StartPedal();
    Click(form->Btn_PCIFoot);
    form->AutoInspection.RunMode = 1;
    machine.PressFootSwitch();
    Tick(3);
    EXPECT_EQ(Runs(), 0u);
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    form->AutoInspection.RunMode = 0;
    Tick(3);
    EXPECT_EQ(Runs(), 0u) << "the press was used up by the run";
    machine.ReleaseFootSwitch();
    Tick();
    machine.PressFootSwitch();
    Tick();
    EXPECT_EQ(Runs(), 1u);
}

TEST_F(FootSwitchCommandsTest, AGeometryToolsPedalPickIsRefusedWhileTeaching)
{
    StartPedal();
    AnswerBoxes({});
    Click(form->Btn_Point);
    Click(form->Btn_PCIFoot);
    form->AutoInspection.RecordingOn = 1;
    form->AutoInspection.RecordMode = 1;
    machine.PressFootSwitch();
    Tick();
    ASSERT_EQ(Texts(), std::vector<std::string>{"Learning mode is not available!!"});
    EXPECT_EQ(boxes[0].Caption, "Dravo");
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    EXPECT_TRUE(form->AutoInspection.Steps.empty());
}

TEST_F(FootSwitchCommandsTest, TheThreadPolledSwitchRunsOnTheMainThreadAndOutlivesThePciButton)
{
    StartPedal();
    Click(form->Btn_RS232FootInput);
    EXPECT_TRUE(RS232FootInputOn);
    EXPECT_TRUE(form->Btn_RS232FootInput->Down());
    EXPECT_FALSE(form->TriggerManager->Suspended());
    EXPECT_TRUE(PedalLatchEnabled());
    Click(form->Btn_PCIFoot);
    ASSERT_TRUE(form->PedalTm->Enabled());

    // The timer's way off disables the latch while the thread keeps polling.
    Click(form->Btn_PCIFoot);
    EXPECT_FALSE(PedalLatchEnabled());
    EXPECT_FALSE(form->TriggerManager->Suspended());
    machine.PressFootSwitch();
    EXPECT_TRUE(WaitForRuns(1));

    Click(form->Btn_RS232FootInput);
    EXPECT_FALSE(RS232FootInputOn);
    EXPECT_FALSE(form->Btn_RS232FootInput->Down());
    EXPECT_TRUE(form->TriggerManager->Suspended());
}

TEST_F(FootSwitchCommandsTest, TheHiddenFootInputButtonOnlyInvertsItsFlag)
{
    StartPedal();
    Click(form->Btn_FootInput);
    EXPECT_TRUE(FootInputOn);
    EXPECT_FALSE(PciFootInputOn);
    EXPECT_FALSE(RS232FootInputOn);
    EXPECT_FALSE(form->PedalTm->Enabled());
    EXPECT_FALSE(PedalLatchEnabled());
    EXPECT_FALSE(form->Btn_FootInput->Down());
    Click(form->Btn_FootInput);
    EXPECT_FALSE(FootInputOn);
}

TEST_F(FootSwitchCommandsTest, WithoutATriggerManagerTheButtonsAndTheTimerDoNothing)
{
    ASSERT_EQ(form->TriggerManager, nullptr);
    Click(form->Btn_PCIFoot);
    Click(form->Btn_RS232FootInput);
    Tick();
    EXPECT_FALSE(PciFootInputOn);
    EXPECT_FALSE(RS232FootInputOn);
    EXPECT_FALSE(form->Btn_PCIFoot->Down());
    EXPECT_FALSE(form->Btn_RS232FootInput->Down());
    EXPECT_FALSE(form->PedalTm->Enabled());
    EXPECT_FALSE(PedalLatchEnabled());
}

TEST_F(FootSwitchCommandsTest, TheCloseStopsThePedalTimer)
{
    StartPedal();
    Click(form->Btn_PCIFoot);
    ASSERT_TRUE(form->PedalTm->Enabled());
    TCloseAction action = caFree;
    form->FormClose(form.get(), action);
    EXPECT_FALSE(form->PedalTm->Enabled());
}

}  // namespace
