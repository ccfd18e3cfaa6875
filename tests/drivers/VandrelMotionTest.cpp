// The motion card library's moves, stops and interpolations on the
// simulated card: the stage moves under the motors as the clock runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "VandrelFixture.h"
#include "platform/sim/SimPciCounterCard.h"

namespace {

using VandrelMotion = VandrelTest;

// Default motor: 2000 pulses per millimetre, a positive pulse lowers the
// stage coordinate.
constexpr double MmPerPulse = -0.0005;

TEST_F(VandrelMotion, AFixedPulseMoveCarriesTheStageAndItsScales)
{
    FastProfile(1);
    const double start = Machine().Position(SimAxis::X);
    const int32_t counterBefore = Machine().Find<SimPciCounterCard>()->Counter(0).Count();
    ASSERT_EQ(CorvaneMotPtP(0, 1, 0, 20000, 0, 0, 0), 0);

    // 0.1 s up to speed, 0.1 s at speed, 0.1 s down: halfway it drives.
    AdvanceVirtualClock(150);
    EXPECT_EQ(Busy(15), 1);
    const double halfway = Machine().Position(SimAxis::X);
    EXPECT_LT(halfway, start - 1.0);
    EXPECT_GT(halfway, start - 9.0);

    AdvanceVirtualClock(250);
    EXPECT_EQ(Busy(15), 0);
    EXPECT_NEAR(Machine().Position(SimAxis::X), start + 20000 * MmPerPulse, 0.001);
    EXPECT_EQ(Read(1, 257), 20000);
    EXPECT_NEAR(Read(1, 256), -10000, 1);
    // The counter card on the same scale saw the move too.
    EXPECT_NEAR(Machine().Find<SimPciCounterCard>()->Counter(0).Count() - counterBefore, -10000, 1);
    EXPECT_EQ(Machine().Position(SimAxis::Y), SimMachine::StartPosition.Y);
}

TEST_F(VandrelMotion, AnAbsoluteMoveToTheLogicalPositionSendsNoPulses)
{
    ASSERT_EQ(CorvaneMotWrReg(0, 2, 257, 1234), 0);
    Card().ClearPortWrites();
    ASSERT_EQ(CorvaneMotPtP(0, 2, 2, 0, 1234, 0, 0), 0);
    const auto& w = Card().PortWrites();
    const auto drive = std::find(w.begin(), w.end(), std::make_pair(uint16_t{0}, uint16_t{0x0221}));
    ASSERT_NE(drive, w.end());
    ASSERT_GE(drive - w.begin(), 3);
    // P = 0 (high word, low word, command 0x06) just before the drive.
    EXPECT_EQ(*(drive - 3), std::make_pair(uint16_t{28}, uint16_t{0}));
    EXPECT_EQ(*(drive - 2), std::make_pair(uint16_t{24}, uint16_t{0}));
    EXPECT_EQ(*(drive - 1), std::make_pair(uint16_t{0}, uint16_t{0x0206}));
    AdvanceVirtualClock(100);
    EXPECT_EQ(Read(2, 257), 1234);
    EXPECT_EQ(Machine().Position(SimAxis::Y), SimMachine::StartPosition.Y);
}

TEST_F(VandrelMotion, MovesBeyondTheTravelCountAreRefused)
{
    EXPECT_EQ(CorvaneMotPtP(0, 1, 0, 0x10000000, 0, 0, 0), 24);
    EXPECT_EQ(CorvaneMotPtP(0, 0, 0, 1, 0, 0, 0), 6);
    EXPECT_EQ(CorvaneMotPtP(0, 1, 1, -0x0FFFFFFF, 0, 0, 0), 0);  // from LP 0: exactly the largest
    EXPECT_EQ(CorvaneMotStop(0, 1, 1), 0);
}

TEST_F(VandrelMotion, ASuddenStopHaltsAtOnceADeceleratingOneTravelsOn)
{
    for (const bool sudden : {true, false}) {
        SCOPED_TRACE(sudden ? "sudden" : "decelerating");
        Machine().SetPosition(SimAxis::X, 150.0);
        FastProfile(1);
        ASSERT_EQ(CorvaneMotCMove(0, 1, 0), 0);
        AdvanceVirtualClock(200);
        EXPECT_EQ(CorvaneMotCMove(0, 1, 0), 25);  // already driving
        ASSERT_EQ(CorvaneMotStop(0, 1, sudden ? 1 : 0), 0);
        const double atStop = Machine().Position(SimAxis::X);
        AdvanceVirtualClock(300);
        EXPECT_EQ(Busy(1), 0);
        const double travelled = atStop - Machine().Position(SimAxis::X);
        if (sudden) {
            EXPECT_EQ(travelled, 0.0);
        } else {
            // From 100 000 pulses per second at 1 000 000 per second squared:
            // 5000 pulses, 2.5 mm.
            EXPECT_NEAR(travelled, 2.5, 0.05);
        }
    }
}

TEST_F(VandrelMotion, AContinuousDriveStopsAtTheLimitSwitchAndMayLeaveIt)
{
    FastProfile(1);
    ASSERT_EQ(CorvaneMotCMove(0, 1, 0), 0);  // + pulses run the stage to X = 0
    RunUntilIdle(1, 10000);
    EXPECT_EQ(Busy(1), 0);
    EXPECT_NEAR(Machine().Position(SimAxis::X), 0.0, 0.0005);
    int16_t x = -1, y = -1, z = -1, u = -1;
    ASSERT_EQ(CorvaneMotCheckLmt(0, 3, &x, &y, &z, &u), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(u, 0);
    int32_t errors = 0;
    ASSERT_EQ(CorvaneMotRdReg(0, 1, 72, &errors), 0);
    EXPECT_EQ(errors & 0x4, 0x4);

    // Into the switch again: nothing moves. Away from it: the stage leaves.
    ASSERT_EQ(CorvaneMotPtP(0, 1, 0, 1000, 0, 0, 0), 0);
    AdvanceVirtualClock(50);
    EXPECT_NEAR(Machine().Position(SimAxis::X), 0.0, 0.0005);
    ASSERT_EQ(CorvaneMotCMove(0, 1, 1), 0);
    AdvanceVirtualClock(100);
    EXPECT_GT(Machine().Position(SimAxis::X), 1.0);
    ASSERT_EQ(CorvaneMotCheckLmt(0, 1, &x, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(x, 0);
    ASSERT_EQ(CorvaneMotStop(0, 1, 1), 0);
}

TEST_F(VandrelMotion, ASoftwareLimitOnTheLogicalPositionStopsThere)
{
    FastProfile(2);
    ASSERT_EQ(CorvaneMotSoftLmtEnable(0, 2, 0, 0, 3000, -3000, 0, 0, 0, 0), 0);
    ASSERT_EQ(CorvaneMotCMove(0, 2, 0), 0);
    RunUntilIdle(2);
    EXPECT_EQ(Read(2, 257), 3000);
    EXPECT_EQ(Read(2, 72) & 0x1, 0x1);
    EXPECT_EQ(CorvaneMotWrReg(0, 2, 257, 3001), 20);

    ASSERT_EQ(CorvaneMotSoftLmtDisable(0, 2), 0);
    ASSERT_EQ(CorvaneMotPtP(0, 2, 0, 0, 1000, 0, 0), 0);
    RunUntilIdle(2);
    EXPECT_EQ(Read(2, 257), 4000);
}

TEST_F(VandrelMotion, AStalledMotorSendsPulsesButTheStageStays)
{
    FastProfile(4);
    Card().SetStalled(2, true);
    const double z = Machine().Position(SimAxis::Z);
    ASSERT_EQ(CorvaneMotPtP(0, 4, 0, 0, 0, 4000, 0), 0);
    RunUntilIdle(4);
    EXPECT_EQ(Read(4, 257), 4000);
    EXPECT_EQ(Read(4, 256), 0);
    EXPECT_EQ(Machine().Position(SimAxis::Z), z);
}

TEST_F(VandrelMotion, TheFourthAxisDrivesTheZoomLens)
{
    FastProfile(8);
    ASSERT_EQ(CorvaneMotPtP(0, 8, 0, 0, 0, 0, 1500), 0);
    RunUntilIdle(8);
    EXPECT_EQ(Machine().Zoom(), 1500.0);
    EXPECT_EQ(Read(8, 256), 1500);
    ASSERT_EQ(CorvaneMotPtP(0, 8, 0, 0, 0, 0, 5000), 0);
    RunUntilIdle(8);
    EXPECT_EQ(Machine().ZoomMotorPosition(), SimMachine::ZoomTravel);
    EXPECT_EQ(Machine().Zoom(), SimCamera::MaxZoom);
    EXPECT_EQ(Read(8, 257), 2600);  // the drive stopped at the switch
}

TEST_F(VandrelMotion, ALineBringsBothAxesToTheTargetTogether)
{
    FastProfile(3);
    const SimPosition start = Machine().Position();
    ASSERT_EQ(CorvaneMotLine(0, 1, 2, 0, 0, 20000, -10000, 0), 0);
    EXPECT_EQ(GV.Axes, 3);
    int steps = 0;
    for (char busy = Busy(3); busy && steps < 2000; busy = Busy(3), ++steps) {
        ASSERT_EQ(busy, 3);
        const int32_t x = Card().LP(0), y = Card().LP(1);
        EXPECT_NEAR(x, -2 * y, 2);
        AdvanceVirtualClock(1);
    }
    EXPECT_GT(steps, 10);
    EXPECT_EQ(Card().LP(0), 20000);
    EXPECT_EQ(Card().LP(1), -10000);
    EXPECT_NEAR(Machine().Position().X, start.X - 10.0, 0.0005);
    EXPECT_NEAR(Machine().Position().Y, start.Y + 5.0, 0.0005);

    // Absolute targets: back to where it started.
    ASSERT_EQ(CorvaneMotLine(0, 1, 2, 0, 3, 0, 0, 0), 0);
    RunUntilIdle(3);
    EXPECT_NEAR(Machine().Position().X, start.X, 0.0005);
    EXPECT_NEAR(Machine().Position().Y, start.Y, 0.0005);
}

TEST_F(VandrelMotion, AFailedPositionReadStartsNoLine)
{
    Card().FailWriteOnce(0, 0x0110);  // the LP read of X
    EXPECT_EQ(CorvaneMotLine(0, 1, 2, 0, 0, 1000, 1000, 0), 84);
    AdvanceVirtualClock(100);
    EXPECT_EQ(Busy(3), 0);
    EXPECT_EQ(Card().LP(0), 0);
}

TEST_F(VandrelMotion, AnArcThroughAnAngleRunsWholeDegreesOnItsCircle)
{
    FastProfile(3);
    // Centre 10 000 pulses in -X from the start; 90.7 degrees
    // counter-clockwise end 90 degrees on.
    ASSERT_EQ(CorvaneMotArcTheta(0, 1, 2, 0, 1, -10000, 0, 90.7), 0);
    EXPECT_EQ(Card().Axis(0).P, -10000);
    EXPECT_EQ(Card().Axis(1).P, 10000);
    EXPECT_EQ(Card().Axis(1).R, static_cast<int32_t>(std::sqrt(2.0) * Card().Axis(0).R));
    double farthest = 0;
    int steps = 0;
    for (; Busy(3) && steps < 2000; ++steps) {
        const double dx = Card().LP(0) + 10000.0, dy = Card().LP(1);
        farthest = std::max(farthest, std::fabs(std::hypot(dx, dy) - 10000.0));
        EXPECT_GE(dy, 0);
        EXPECT_GE(dx, 0);
        AdvanceVirtualClock(1);
    }
    EXPECT_GT(steps, 10);
    EXPECT_LE(farthest, 2.0);
    EXPECT_EQ(Card().LP(0), -10000);
    EXPECT_EQ(Card().LP(1), 10000);

    // A negative angle runs the other way round: back to the start.
    ASSERT_EQ(CorvaneMotArcTheta(0, 1, 2, 0, 0, 0, -10000, -90.0), 0);
    RunUntilIdle(3);
    EXPECT_EQ(Card().LP(0), 0);
    EXPECT_EQ(Card().LP(1), 0);
}

TEST_F(VandrelMotion, ArcChecks)
{
    EXPECT_EQ(CorvaneMotArc(0, 1, 2, 0, 1, 0x800001, 0, 0, 0), 22);
    EXPECT_EQ(CorvaneMotArc(0, 1, 2, 0, 1, 0, -0x800001, 0, 0), 23);
    EXPECT_EQ(CorvaneMotArc(0, 1, 2, 0, 1, 10, 0, 0x10000000, 0), 24);
    EXPECT_EQ(CorvaneMotArc(0, 2, 2, 0, 1, 10, 0, 0, 0), 6);
    EXPECT_EQ(GV.Axes, 0);
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 8, 0x01), 0);  // COMP+ of X on LP: 200 000
    EXPECT_EQ(CorvaneMotArc(0, 1, 2, 0, 1, 100000, 0, 200001, 0), 20);
    EXPECT_EQ(CorvaneMotArcTheta(0, 1, 2, 0, 1, 100, 0, std::nan("")), 6);
}

TEST_F(VandrelMotion, BitPatternsRunTheQueuedWordsAndTheQueueHoldsAtMost996)
{
    FastProfile(3);
    ASSERT_EQ(CorvaneMotBPSetting(0, 1, 2, 0, 50000), 0);
    EXPECT_EQ(pBPD, 2);
    // Per pair: plus word, minus word. X 16 forward per set, Y 8 back.
    const std::vector<int32_t> x = {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0, 0x7};
    const std::vector<int32_t> y = {0, 0x00FF, 0, 0x00FF, 0, 0x00FF, 0x7};
    // An odd count takes whole pairs only: three sets.
    ASSERT_EQ(CorvaneMotBPData(0, x.data(), y.data(), nullptr, 7), 0);
    ASSERT_EQ(CorvaneMotBPStart(0), 0);
    EXPECT_EQ(CorvaneMotBPConti(0), 41);
    RunUntilIdle(3);
    EXPECT_EQ(Card().LP(0), 48);
    EXPECT_EQ(Card().LP(1), -24);

    // More sets stacked and continued run on.
    ASSERT_EQ(CorvaneMotBPData(0, x.data(), y.data(), nullptr, 2), 0);
    ASSERT_EQ(CorvaneMotBPConti(0), 0);
    RunUntilIdle(3);
    EXPECT_EQ(Card().LP(0), 64);

    std::vector<int32_t> many(600, 1);
    EXPECT_EQ(CorvaneMotBPData(0, many.data(), many.data(), nullptr, 498), 0);  // 996 words
    EXPECT_EQ(CorvaneMotBPData(0, many.data(), many.data(), nullptr, 2), 83);
    ASSERT_EQ(CorvaneMotBPDisable(0), 0);
    // Mode registers are back from their shadows once writing is off.
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 12, 0x0004), 0);
    EXPECT_EQ(Card().Axis(0).Mode[2], 0x0004);
}

TEST_F(VandrelMotion, SpeedChangesStayWithinTheProfile)
{
    FastProfile(1);
    EXPECT_EQ(CorvaneMotChgDV(0, 1, 40, 0, 0, 0), 12);          // below SV x M
    EXPECT_EQ(CorvaneMotChgDV(0, 1, 100050, 0, 0, 0), 13);      // above the top speed
    ASSERT_EQ(CorvaneMotCMove(0, 1, 0), 0);
    AdvanceVirtualClock(300);
    ASSERT_EQ(CorvaneMotChgDV(0, 1, 20000, 0, 0, 0), 0);
    AdvanceVirtualClock(300);
    EXPECT_EQ(Read(1, 260), 20000);
    ASSERT_EQ(CorvaneMotStop(0, 1, 1), 0);
}

TEST_F(VandrelMotion, AVectorProfileGoesToTheAxisAndTheVectorRow)
{
    ASSERT_EQ(CorvaneMotLineParaSet(0, 2, 500, 50000, 2500000, 1000000, 100), 0);
    EXPECT_EQ(Card().Axis(1).R, 80000);
    EXPECT_EQ(Card().Axis(1).SV, 5);
    EXPECT_EQ(Card().Axis(1).V, 500);
    EXPECT_EQ(Card().Axis(1).A, 200);
    EXPECT_EQ(Card().Axis(1).K, 6250);
    EXPECT_EQ(CorvaneMotLineParaSet(0, 3, 1, 1, 1, 1, 100), 6);
    EXPECT_EQ(CorvaneMotLineParaSet(0, 2, 1, 1, 1, 1, 501), 7);
    EXPECT_EQ(CorvaneMotLineParaSet(0, 2, 500, 50000, 2500000, 0, 100), 18);
    // Rate 0 keeps the ranges in the axis profile and still writes the rest.
    ASSERT_EQ(CorvaneMotAxisParaSet(0, 2, 2, 1000, 100000, 100000, 5000000, 5000000, 1000000, 0), 0);
    EXPECT_EQ(Card().Axis(1).R, 80000);
    EXPECT_EQ(Card().Axis(1).V, 1000);
    EXPECT_EQ(Card().Axis(1).Mode[2] & 0x4, 0x4);
    EXPECT_EQ(CorvaneMotAxisParaSet(0, 2, 0, 1, 1, 1, 1, 1, 1, 501), 7);
}

}  // namespace
