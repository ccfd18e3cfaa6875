// The PCI-1240 library stand-in over the simulated PCI-1240 card: boards,
// registers, busy answers, stops, soft limits, travel ends and lines.
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPci1240Card.h"
#include "platform/vendor/Ads1240.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SimPci1240 : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.Reset();
        ASSERT_EQ(P1240MotDevOpen(0), P1240Ok);
        // 2000 pulses a second, no ramp to speak of.
        ASSERT_EQ(P1240MotAxisParaSet(0, 15, 0, 100, 2000, 2000, 100000000, 0), P1240Ok);
    }
    void TearDown() override { machine.Reset(); }

    static void Run(unsigned ms)
    {
        for (unsigned t = 0; t < ms; t += 10)
            AdvanceVirtualClock(10);
    }
    static int32_t Register(uint8_t axis, uint16_t code)
    {
        int32_t value = -1;
        EXPECT_EQ(P1240MotRdReg(0, axis, code, &value), P1240Ok);
        return value;
    }
    SimPci1240Card& Card() { return *machine.Find<SimPci1240Card>(); }

    SimMachine& machine = SimMachine::Instance();
};

}  // namespace

TEST_F(SimPci1240, BoardsMustBeThereAndOpen)
{
    EXPECT_EQ(P1240MotDevOpen(3), P1240NoBoard);
    EXPECT_EQ(P1240MotDevClose(0), P1240Ok);
    EXPECT_EQ(P1240MotAxisBusy(0, 1), P1240NotOpen);
    EXPECT_EQ(P1240MotDevOpen(0), P1240Ok);
    int32_t value = 0;
    EXPECT_EQ(P1240MotRdReg(0, 3, 256, &value), P1240BadAxis) << "one axis bit only";
    EXPECT_EQ(P1240MotRdReg(0, 1, 300, &value), P1240BadRegister);
    uint8_t byte = 0;
    EXPECT_EQ(P1240MotDI(0, 3, &byte), P1240BadArgument);
    Card().FailCall("P1240MotStop");
    EXPECT_EQ(P1240MotStop(0, 7, 15), P1240CallFailed);
    const std::vector<std::string>& calls = Card().Calls();
    EXPECT_EQ(calls.back(), "P1240MotStop 0 7 15") << "a failing call is logged too";
}

TEST_F(SimPci1240, APointToPointMoveRunsOverTheClockAndMovesTheMotor)
{
    const double x = machine.Position(SimAxis::X);
    ASSERT_EQ(P1240MotPtp(0, 1, 0, 1000, 0, 0, 0), P1240Ok);
    EXPECT_EQ(P1240MotAxisBusy(0, 1), P1240Busy);
    EXPECT_EQ(P1240MotAxisBusy(0, 2), P1240Ok);
    EXPECT_EQ(P1240MotPtp(0, 1, 0, 5, 0, 0, 0), P1240AxisDriving);
    Run(250);
    EXPECT_EQ(P1240MotAxisBusy(0, 15), P1240Busy);
    Run(500);
    EXPECT_EQ(P1240MotAxisBusy(0, 15), P1240Ok);
    EXPECT_EQ(Register(1, 257), 1000);
    EXPECT_EQ(Register(1, 256), 1000) << "the encoder counts motor pulses";
    EXPECT_NEAR(machine.Position(SimAxis::X), x + 1000 * machine.MotorStep(0), 1e-9);

    // Absolute: to command position 400, i.e. 600 back.
    ASSERT_EQ(P1240MotPtp(0, 1, 15, 400, 0, 0, 0), P1240Ok);
    Run(1000);
    EXPECT_EQ(Register(1, 257), 400);
}

TEST_F(SimPci1240, ASetStopModeBitStopsAtOnceAClearOneBrakesFirst)
{
    ASSERT_EQ(P1240MotAxisParaSet(0, 3, 0, 100, 20000, 20000, 40000, 0), P1240Ok);
    ASSERT_EQ(P1240MotCmove(0, 3, 2), P1240Ok);  // X positive, Y negative
    Run(500);
    ASSERT_GT(Register(1, 257), 0);
    ASSERT_LT(Register(2, 257), 0);
    EXPECT_EQ(P1240MotStop(0, 3, 1), P1240Ok);   // X at once, Y braking
    EXPECT_EQ(P1240MotAxisBusy(0, 1), P1240Ok);
    EXPECT_EQ(P1240MotAxisBusy(0, 2), P1240Busy);
    const int32_t y = Register(2, 257);
    Run(1000);
    EXPECT_EQ(P1240MotAxisBusy(0, 2), P1240Ok);
    EXPECT_LT(Register(2, 257), y - 1000) << "Y ran on while it braked";
}

TEST_F(SimPci1240, SoftLimitsAndTheTravelEndStopADrive)
{
    ASSERT_EQ(P1240SetCompPLimit(0, 1, 300), P1240Ok);
    ASSERT_EQ(P1240SetCompNLimit(0, 1, -200), P1240Ok);
    ASSERT_EQ(P1240MotWrMutiReg(0, 1, 532, 3, 0, 0, 0), P1240Ok);
    ASSERT_EQ(P1240MotPtp(0, 1, 0, 5000, 0, 0, 0), P1240Ok);
    Run(3000);
    EXPECT_EQ(P1240MotAxisBusy(0, 1), P1240Ok);
    EXPECT_EQ(Register(1, 257), 300);
    ASSERT_EQ(P1240MotCmove(0, 1, 1), P1240Ok);
    Run(3000);
    EXPECT_EQ(Register(1, 257), -200);
    ASSERT_EQ(P1240MotWrMutiReg(0, 1, 532, 0, 0, 0, 0), P1240Ok);

    // Z runs into its limit switch and stops there.
    machine.SetPosition(SimAxis::Z, 149.0);
    ASSERT_EQ(P1240MotCmove(0, 4, 15), P1240Ok);  // negative counts raise Z on this stage
    Run(3000);
    EXPECT_EQ(P1240MotAxisBusy(0, 4), P1240Ok);
    EXPECT_EQ(machine.Position(SimAxis::Z), 150.0);
    EXPECT_EQ(Register(4, 257), Register(4, 256));
}

TEST_F(SimPci1240, ALineBringsItsAxesThereTogether)
{
    ASSERT_EQ(P1240MotAxisParaSet(0, 0, 0, 100, 4000, 4000, 100000000, 0), P1240Ok);
    ASSERT_EQ(P1240MotLine(0, 5, 0, 2000, -1000, 0, 0), P1240Ok);  // X and Z
    Run(250);
    const int32_t x = Register(1, 257), z = Register(4, 257);
    EXPECT_NEAR(z, -x / 2, 2) << "on the line";
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 2000);
    Run(500);
    EXPECT_EQ(P1240MotAxisBusy(0, 15), P1240Ok);
    EXPECT_EQ(Register(1, 257), 2000);
    EXPECT_EQ(Register(4, 257), -1000);
    EXPECT_EQ(Register(2, 257), 0);
}

TEST_F(SimPci1240, SelectorsReadOnInputGroupsFourAndEightAndResetClearsTheChip)
{
    uint8_t byte = 0;
    ASSERT_EQ(P1240MotDI(0, 4, &byte), P1240Ok);
    EXPECT_EQ(byte, 0xFF) << "no selection at power-up";
    Card().SetAxisSelector(0x0D);
    Card().SetStepSelector(0x07);
    P1240MotDI(0, 4, &byte);
    EXPECT_EQ(byte & 0x0F, 0x0D);
    P1240MotDI(0, 8, &byte);
    EXPECT_EQ(byte & 0x0F, 0x07);

    ASSERT_EQ(P1240MotWrReg(0, 2, 257, 1234), P1240Ok);
    ASSERT_EQ(P1240MotCmove(0, 1, 0), P1240Ok);
    Run(100);
    ASSERT_EQ(P1240MotReset(0), P1240Ok);
    EXPECT_EQ(P1240MotAxisBusy(0, 15), P1240Ok);
    EXPECT_EQ(Register(2, 257), 0);
}
