/*
 * Exercises the PCI counter card class against the simulated stage, with its message boxes
 * answered by replies queued in advance. The tests move the stage in millimetres, read through the
 * card and compare the returned value, and in places LastReadout, which holds the rescaled count
 * before the sign is applied. The card starts with its sign flags set, so a count of +12 reads as
 * -12 unless a test clears the flag. The simulated machine is one object shared by the tests, so
 * the fixture puts it back to power-up before each of them.
 */
#include "machine/TarsinPciCounter.h"

#include "MachineTest.h"
#include "SimOperator.h"
#include "SimulatedMachine.h"
#include "drivers/tessal/Tessal.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPciCounterCard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PciCounter : public EnglishMessages {
protected:
    void SetUp() override
    {
        EnglishMessages::SetUp();
        // Undoes what an earlier test left on the shared machine, such as an unplugged card or a
        // moved stage.
        MachineAtPowerUp();
    }

    // Moves the stage so that the counters, zero at the start position, count
    // these millimetres.
    void CountsAt(double x, double y, double z)
    {
        const SimPosition start = SimMachine::StartPosition;
        // The position is measured from the start each time, not added to the last one:
        // CountsAt(3, 0, 0) followed by CountsAt(9, 0, 0) leaves X at 9, not 12.
        machine.SetPosition({start.X + x, start.Y + y, start.Z + z});
    }

    SimMachine& machine = SimMachine::Instance();
    TTarsinPciCounter card;
};

}  // namespace

TEST_F(PciCounter, OpenWithoutTheCardShowsTheMessage)
{
    machine.UnplugAll<SimPciCounterCard>();
    // The reply must be queued before Open, which shows its box and waits for the answer inside
    // the call.
    AnswerOk();
    EXPECT_FALSE(card.Open(0.001f));
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"Please check if scale ruler in correctly connected"}));
    EXPECT_FALSE(card.Close());
}

TEST_F(PciCounter, OpenHandsTheDisplayResolutionAndMultiplierOneToTheLibrary)
{
    ASSERT_TRUE(card.Open(0.0005f));
    float resolution = 0.0f;
    float factor = 0.0f;
    ASSERT_NE(Pci_Get_Display_Resolution(&resolution), 0);
    ASSERT_NE(Pci_Get_Resolution_Mul_Factor(&factor), 0);
    // Exact comparison is right here, since the values are handed through without arithmetic. The
    // variables start at 0, so a getter that wrote nothing would fail the check.
    EXPECT_EQ(resolution, 0.0005f);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_TRUE(card.Close());
}

TEST_F(PciCounter, PlaneReadoutReadsEachAxisFromItsOwnCounter)
{
    // With the flags cleared the plane receives the counts as they are. Three different counts
    // make a swapped axis visible.
    for (bool& sign : card.AxisSign)
        sign = false;
    CalibrateHorizontalPlane(card);
    ASSERT_TRUE(card.Open(0.001f));
    CountsAt(20.0, 10.0, 5.0);
    EXPECT_NEAR(card.Readout(0), 10 / std::sqrt(2.0), 1e-5);
    // The single Readout(0) above has already filled all three entries: with a plane set, one
    // coordinate depends on the whole position, so each counter is read.
    EXPECT_NEAR(card.LastReadout[0], 20.0, 1e-5);
    EXPECT_NEAR(card.LastReadout[1], 10.0, 1e-5);
    EXPECT_NEAR(card.LastReadout[2], 5.0, 1e-5);
    EXPECT_NEAR(card.Readout(1), -10 / std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(card.Readout(2), 0.0, 1e-5);
}

TEST_F(PciCounter, ClearedYSignLeavesYPositiveWithAndWithoutThePlane)
{
    // With X and Z still negated, the counts (-20, 10, -5) become (20, 10, 5), the same point as
    // in the plane test above.
    card.AxisSign[1] = false;
    ASSERT_TRUE(card.Open(0.001f));
    CountsAt(-20.0, 10.0, -5.0);
    EXPECT_NEAR(card.Readout(0), 20.0, 1e-5);
    EXPECT_NEAR(card.Readout(1), 10.0, 1e-5);
    EXPECT_NEAR(card.Readout(2), 5.0, 1e-5);
    CalibrateHorizontalPlane(card);
    // (20, 10, 5) in the plane frame, as in the example of the plane.
    EXPECT_NEAR(card.Readout(0), 10 / std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(card.Readout(1), -10 / std::sqrt(2.0), 1e-5);
}

TEST_F(PciCounter, TheTwoInputsAreReportedSeparately)
{
    ASSERT_TRUE(card.Open(0.001f));
    struct Case {
        bool probe;
        bool footSwitch;
    };
    // The pair with both inputs active expects 0 from both: an input reads 1 just while the other
    // one is inactive.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        machine.SetInput(SimInput::Probe, c.probe);
        machine.SetInput(SimInput::FootSwitch, c.footSwitch);
        // 7 is neither of the expected states, so a call that returned true without writing the
        // byte would be noticed.
        uint8_t input0 = 7;
        uint8_t input1 = 7;
        EXPECT_TRUE(card.ExternalPinValue0(&input0));
        EXPECT_TRUE(card.ExternalPinValue1(&input1));
        EXPECT_EQ(input0, c.probe && !c.footSwitch ? 1 : 0);
        EXPECT_EQ(input1, c.footSwitch && !c.probe ? 1 : 0);
    }
}

TEST_F(PciCounter, LatchedReadGivesTheFootSwitchPositionWithoutThePlane)
{
    CalibrateHorizontalPlane(card);
    ASSERT_TRUE(card.Open(0.001f));
    // Latching has to be enabled before the switch fires, or there is no stored position to read.
    ASSERT_TRUE(card.ExternalReadEnable1());
    CountsAt(12.0, -4.0, 2.5);
    machine.FireFootSwitch();
    // Moving back to zero separates the two sources: a live read would now give 0 on each axis,
    // the latched one still gives 12, -4 and 2.5 before the sign.
    CountsAt(0.0, 0.0, 0.0);
    EXPECT_NEAR(card.ExternalReadValue(1), 4.0, 1e-5);
    EXPECT_NEAR(card.LastReadout[0], 12.0, 1e-5);  // rescaled, not yet signed
    EXPECT_NEAR(card.ExternalReadValue(0), -12.0, 1e-5);
    EXPECT_NEAR(card.ExternalReadValue(2), -2.5, 1e-5);
    EXPECT_TRUE(card.ExternalReadDisable1());
}

TEST_F(PciCounter, ProbeInputLatchesWhenInputZeroIsEnabled)
{
    ASSERT_TRUE(card.Open(0.001f));
    ASSERT_TRUE(card.ExternalReadEnable0());
    CountsAt(3.0, 0.0, 0.0);
    // The touch at 3 mm is what counts. The move to 9 mm after the release must not change the
    // result, which would otherwise be -9.
    machine.TouchProbe();
    machine.ReleaseProbe();
    CountsAt(9.0, 0.0, 0.0);
    EXPECT_NEAR(card.ExternalReadValue(0), -3.0, 1e-5);
    EXPECT_TRUE(card.ExternalReadDisable0());
}

TEST_F(PciCounter, ZReferenceSearchZeroesZAtItsMark)
{
    ASSERT_TRUE(card.Open(0.001f));
    SimOperator operatorAtStage(machine, card);
    // Two boxes come up in one search: the prompt, which sets the operator moving Z, and the
    // completion message, which matches no prompt and so stops him.
    operatorAtStage.AnswerPrompts(2);
    EXPECT_TRUE(card.FindReferenceZ());
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "After press 'OK', move the Z axis table to the top, then to the bottom!!",
                                   "Set Z axis completed!!",
                               }));
    EXPECT_TRUE(operatorAtStage.SignsWereClearedWhileMoving());
    machine.SetPosition(SimAxis::Z, 90.0);
    // The reading is the distance from the mark, negated again, which shows that the search put
    // the sign flag back after clearing it.
    EXPECT_NEAR(card.Readout(2), -(90.0 - SimMachine::DefaultReferenceMark(SimAxis::Z)), 1e-5);
}

TEST_F(PciCounter, FailingLibraryCallsShowTheirMessages)
{
    // No session: every setter and zeroing call fails.
    AnswerOk(8);
    // Open is not called in this test. Two setters, three zeroings and three reference zeroings
    // show one box each, which uses up the eight replies.
    card.SetDisplayResolution(0.001f);
    card.SetResolutionMulFactor(1.0f);
    for (int axis = 0; axis < 3; ++axis)
        card.ZeroAxis(axis);
    for (int axis = 0; axis < 3; ++axis)
        card.RefZeroAxis(axis);
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "Can not set scale ruler DPI!!",
                                   "Can not set scale ruler amplification factor!!",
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
