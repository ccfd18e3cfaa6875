/*
 * Exercises the USB counter class against a simulated counter box, covering opening, scaling,
 * zeroing, the foot switch, latched reads and the reference search. A reading starts as a count
 * from the box, is multiplied by the axis resolution, negated when the sign flag is set, and then
 * compensated if that is switched on. Zero offsets live in the counter library and outlast a card
 * object, so the fixture clears them along with the stage position before each test. Failure cases
 * unplug the box and compare the messages word for word.
 */
#include "machine/TarsinUsbCounter.h"

#include "MachineTest.h"
#include "SimOperator.h"
#include "SimulatedMachine.h"
#include "drivers/korrin/Korrin.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimUsbCounterBox.h"

#include <gtest/gtest.h>

namespace {

class UsbCounter : public EnglishMessages {
protected:
    void SetUp() override
    {
        EnglishMessages::SetUp();
        // Needed even though the card object is new for each test, because the stage, its plugged
        // devices and the library's offsets are shared by the process.
        MachineAtPowerUp();
    }

    SimMachine& machine = SimMachine::Instance();
    TTarsinUsbCounter card;
};

}  // namespace

TEST_F(UsbCounter, OpenWithoutTheBoxShowsTheMessageAndALaterOpenSucceeds)
{
    machine.UnplugAll<SimUsbCounterBox>();
    AnswerOk();
    EXPECT_FALSE(card.Open(0.001f));
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"Please check if scale ruler in correctly connected"}));

    // The same card object is opened again, so the failed attempt must leave nothing behind that
    // blocks it. The count of shown boxes stays at 1, because the second Open succeeds silently.
    machine.Plug<SimUsbCounterBox>(0);
    EXPECT_TRUE(card.Open(0.001f));
    EXPECT_EQ(Responder().Shown().size(), 1u);
}

TEST_F(UsbCounter, OpenHandsTheDisplayResolutionAndMultiplierOneToTheLibrary)
{
    // A factor of 3 set beforehand must not survive Open, which puts 1 in both the library and the
    // MulFactor field.
    card.SetResolutionMulFactor(3.0f);
    ASSERT_TRUE(card.Open(0.0005f));
    float resolution = 0.0f;
    float factor = 0.0f;
    ASSERT_NE(zel_Get_Display_Resolution(&resolution), 0);
    ASSERT_NE(zel_Get_Resolution_Mul_Factor(&factor), 0);
    EXPECT_EQ(resolution, 0.0005f);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(card.DisplayResolution, 0.0005f);
    EXPECT_EQ(card.MulFactor, 1.0f);
}

TEST_F(UsbCounter, ReadsCountsTimesTheAxisResolutionWhateverTheDisplayResolution)
{
    struct Case {
        float displayResolution;
        float axisResolution;
        double move;
        double expected;  // before the sign
    };
    // In the last row the box counts 10 mm as 10000 steps of 0.001 mm, and 10000 times 0.0005
    // gives 5. The first two rows differ just in display resolution and must read the same.
    const Case cases[] = {
        {0.001f, 0.001f, 12.345, 12.345},
        {0.0005f, 0.001f, 12.345, 12.345},
        {0.01f, 0.001f, -3.5, -3.5},
        {0.001f, 0.0005f, 10.0, 5.0},  // a scale of half the pitch the box counts
    };
    for (const Case& c : cases) {
        // MoveBy is relative, so without a fresh start each row would add its move to the one
        // before.
        MachineAtPowerUp();
        TTarsinUsbCounter usb;
        for (float& r : usb.AxisResolution)
            r = c.axisResolution;
        ASSERT_TRUE(usb.Open(c.displayResolution));
        machine.MoveBy(SimAxis::X, c.move);
        machine.MoveBy(SimAxis::Z, c.move);
        // X keeps its sign flag and Z loses it, so one move checks both directions of the sign. Y
        // is not moved and must stay at 0.
        usb.AxisSign[2] = false;
        EXPECT_NEAR(usb.Readout(0), -c.expected, 1e-5) << c.displayResolution << " " << c.axisResolution;
        EXPECT_NEAR(usb.Readout(2), c.expected, 1e-5) << c.displayResolution << " " << c.axisResolution;
        EXPECT_NEAR(usb.Readout(1), 0.0, 1e-9);
    }
}

TEST_F(UsbCounter, ZeroAxisMakesThatAxisReadZeroHere)
{
    ASSERT_TRUE(card.Open(0.001f));
    machine.MoveBy(SimAxis::X, 5.0);
    machine.MoveBy(SimAxis::Y, 5.0);
    // Both axes stand at 5 mm, so X still reading -5 afterwards shows that the zeroing touched Y
    // alone.
    card.ZeroAxis(1);
    EXPECT_NEAR(card.Readout(1), 0.0, 1e-9);
    EXPECT_NEAR(card.Readout(0), -5.0, 1e-5);
    machine.MoveBy(SimAxis::Y, 1.0);
    EXPECT_NEAR(card.Readout(1), -1.0, 1e-5);
}

TEST_F(UsbCounter, BothInputsReportTheOneFootSwitchOfTheBox)
{
    ASSERT_TRUE(card.Open(0.001f));
    for (bool pressed : {true, false}) {
        machine.SetInput(SimInput::FootSwitch, pressed);
        // 7 stands for an untouched byte, so the checks below also prove that both calls write the
        // state.
        uint8_t state0 = 7;
        uint8_t state1 = 7;
        EXPECT_TRUE(card.ExternalPinValue0(&state0));
        EXPECT_TRUE(card.ExternalPinValue1(&state1));
        EXPECT_EQ(state0, pressed ? 1 : 0);
        EXPECT_EQ(state1, pressed ? 1 : 0);
    }
}

TEST_F(UsbCounter, UnreadableInputLeavesTheStateByte)
{
    ASSERT_TRUE(card.Open(0.001f));
    // The box goes away after a successful Open. The caller then gets false and its old byte, so
    // the byte means nothing unless the return value is checked.
    machine.UnplugAll<SimUsbCounterBox>();
    uint8_t state = 7;
    EXPECT_FALSE(card.ExternalPinValue1(&state));
    EXPECT_EQ(state, 7);
}

TEST_F(UsbCounter, LatchedReadGivesTheFootSwitchPositionAndRescalesTheOtherAxesUnsigned)
{
    // The table maps 0 to 0 and 100 to 100.01, so a reading of 50 becomes 50.005.
    card.Compensation.RulerReadouts[0] = {0, 100};
    card.Compensation.CalibratedValues[0] = {0, 100.01f};
    card.Compensation.ConfiguredAxes[0] = true;
    card.Compensation.SetEnabled(true);
    ASSERT_TRUE(card.Open(0.0005f));
    ASSERT_TRUE(card.ExternalReadEnable1());
    machine.SetPosition({100.0, 110.0, 80.0});  // counts -50, +10, +5 mm from the start
    machine.FireFootSwitch();
    machine.SetPosition({200.0, 20.0, 20.0});

    // The X count of -50 is negated to 50 first and compensated to 50.005 second. The stage has
    // moved on since the trigger, so a live read could not give this value.
    EXPECT_NEAR(card.ExternalReadValue(0), 50.005, 1e-4);  // negated, then compensated
    EXPECT_NEAR(card.LastReadout[1], 10.0, 1e-5);
    EXPECT_NEAR(card.LastReadout[2], 5.0, 1e-5);
    // Y now stands at 20, which is 80 below its start, so the count is -80 and the signed reading
    // 80.
    EXPECT_NEAR(card.Readout(1), 80.0, 1e-5);  // the next Readout is live and signed
    EXPECT_TRUE(card.ExternalReadDisable1());
}

TEST_F(UsbCounter, ReferenceSearchZeroesXAndYAtTheirMarks)
{
    ASSERT_TRUE(card.Open(0.001f));
    SimOperator operatorAtStage(machine, card);
    // Each axis takes two boxes, a prompt and a completion message. X is finished before Y starts,
    // and the operator moves the axis named in the latest prompt.
    operatorAtStage.AnswerPrompts(4);
    EXPECT_TRUE(card.FindReferenceXY());
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "After press 'OK', move the table to the left, then to the right!!",
                                   "Set X axis completed!!",
                                   "After press 'OK', move the table to the foreward, then to the backward!!",
                                   "Set Y axis completed!!",
                               }));
    // Positions count from the marks now, with the signs back.
    machine.SetPosition({130.0, 75.0, 75.0});
    EXPECT_NEAR(card.Readout(0), -(130.0 - SimMachine::DefaultReferenceMark(SimAxis::X)), 1e-5);
    EXPECT_NEAR(card.Readout(1), -(75.0 - SimMachine::DefaultReferenceMark(SimAxis::Y)), 1e-5);
    // A set sign flag during the moves would turn the readings round while the search is following
    // them, so they have to be off for its whole length.
    EXPECT_TRUE(operatorAtStage.SignsWereClearedWhileMoving());
}

TEST_F(UsbCounter, FailingLibraryCallsShowTheirMessages)
{
    // No box: the setters and the zeroing calls of every axis fail.
    machine.UnplugAll<SimUsbCounterBox>();
    // One reply for each of the six calls below, as each failing call shows exactly one box.
    AnswerOk(6);
    for (int axis = 0; axis < 3; ++axis)
        card.ZeroAxis(axis);
    for (int axis = 0; axis < 3; ++axis)
        card.RefZeroAxis(axis);
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "Can not set X=0, please check if scale ruler in correctly connected",
                                   "Can not set Y=0, please check if scale ruler in correctly connected!!",
                                   "Can not set Z=0, please check if scale ruler in correctly connected!!",
                                   "Can not find phase Z index of X axis, please check if scale ruler in "
                                   "correctly connected",
                                   "Can not find phase Z index of Y axis, please check if scale ruler in "
                                   "correctly connected",
                                   "Can not find phase Z index of Z axis, please check if scale ruler in "
                                   "correctly connected",
                               }));
}
