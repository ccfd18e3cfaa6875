// The simulated machine: stage, scales, counters and the device calls that
// reach its devices.
#include <gtest/gtest.h>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPciCounterCard.h"
#include "platform/sim/SimUsbCounterBox.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"

namespace {

SimMachine& Machine() { return SimMachine::Instance(); }

// The machine is one shared instance, so it is reset before each test for a known start and again
// afterwards, so that no unplugged device or changed scale reaches other tests.
class SimulatedMachine : public ::testing::Test {
protected:
    void SetUp() override { Machine().Reset(); }
    void TearDown() override { Machine().Reset(); }
};

TEST_F(SimulatedMachine, StageStopsAtTheEndsOfItsTravel)
{
    // An absolute move past the end is cut back to the limit just as a relative one is: 400 on X
    // becomes 300, while Y stops at 0 and Z at 150.
    Machine().SetPosition(SimAxis::X, 400.0);
    Machine().MoveBy(SimAxis::Y, -250.0);
    Machine().MoveBy(SimAxis::Z, 100.0);
    EXPECT_EQ(Machine().Position(SimAxis::X), 300.0);
    EXPECT_EQ(Machine().Position(SimAxis::Y), 0.0);
    EXPECT_EQ(Machine().Position(SimAxis::Z), 150.0);
}

TEST_F(SimulatedMachine, ResetBringsBackThePowerOnMachine)
{
    // Changes position, resolution, an input and the set of plugged devices, so that the checks
    // after Reset cover each of these kinds of state.
    Machine().SetPosition({1.0, 2.0, 3.0});
    Machine().Scale(SimAxis::X).SetResolution(0.01);
    Machine().PressFootSwitch();
    Machine().UnplugAll<SimUsbCounterBox>();
    Machine().Reset();

    EXPECT_EQ(Machine().Position(SimAxis::Z), SimMachine::StartPosition.Z);
    EXPECT_EQ(Machine().Scale(SimAxis::X).Resolution(), 0.001);
    EXPECT_FALSE(Machine().InputActive(SimInput::FootSwitch));
    ASSERT_NE(Machine().Find<SimUsbCounterBox>(), nullptr);
    EXPECT_EQ(Machine().Find<SimUsbCounterBox>()->Counter(SimAxis::X).Count(), 0);
    EXPECT_NE(Machine().Find<SimPciCounterCard>(), nullptr);
}

// Both positions are offsets in millimetres from the reference mark, not stage positions.
struct CrossingCase {
    double from;
    double to;
    bool crossed;
    int countAfter;  // after a further 0.003 mm
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << "From" << c.from << "_To" << c.to; }

// Takes the reset before and after each test from SimulatedMachine and adds the parameter to it.
class ReferenceMark : public SimulatedMachine, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(ReferenceMark, ArmedCounterStartsCountingWhenAMoveReachesTheMark)
{
    const CrossingCase c = GetParam();
    const double mark = Machine().Scale(SimAxis::X).ReferenceMark();
    SimCounterChannel& counter = Machine().Find<SimPciCounterCard>()->Counter(0);
    // The start position is reached before arming; otherwise this first move could already cross
    // the mark and start the count.
    Machine().SetPosition(SimAxis::X, mark + c.from);
    counter.ArmReference();
    Machine().SetPosition(SimAxis::X, mark + c.to);
    EXPECT_EQ(counter.ReferenceArmed(), !c.crossed);
    // In the cases that never reach the mark this step does not reach it either, for example from
    // -0.005 to -0.002, so the armed counter must still read 0.
    Machine().MoveBy(SimAxis::X, 0.003);
    EXPECT_EQ(counter.Count(), c.countAfter);
}

// One count is 0.001 mm and zero lies at the mark: ending at -1.0 gives -1000, and the further 3
// counts make -997. Stopping exactly on the mark counts as reaching it, and so does starting on
// it, while stopping 0.001 short does not.
INSTANTIATE_TEST_SUITE_P(Moves, ReferenceMark,
                         ::testing::Values(CrossingCase{5.0, -1.0, true, -997}, CrossingCase{-5.0, 2.5, true, 2503},
                                           CrossingCase{5.0, 0.0, true, 3}, CrossingCase{0.0, 4.0, true, 4003},
                                           CrossingCase{5.0, 0.001, false, 0}, CrossingCase{-5.0, -0.005, false, 0}));

TEST_F(SimulatedMachine, CountsFollowAChangedResolutionFromTheSameZero)
{
    SimCounterChannel& counter = Machine().Find<SimUsbCounterBox>()->Counter(SimAxis::Y);
    // Halving the step from 0.001 to 0.0005 mm doubles the counts, so 1.0 mm gives 1.0 / 0.0005 =
    // 2000.
    Machine().Scale(SimAxis::Y).SetResolution(0.0005);
    Machine().MoveBy(SimAxis::Y, 1.0);
    EXPECT_EQ(counter.Count(), 2000);
}

TEST_F(SimulatedMachine, CounterWrapsAroundAt32Bits)
{
    SimCounterChannel& counter = Machine().Find<SimUsbCounterBox>()->Counter(SimAxis::X);
    counter.Load(INT32_MAX);
    Machine().MoveBy(SimAxis::X, 0.002);
    // 0.002 mm is two counts: the first goes from INT32_MAX to INT32_MIN, the second to INT32_MIN
    // + 1.
    EXPECT_EQ(counter.Count(), INT32_MIN + 1);
}

TEST_F(SimulatedMachine, UnknownPathIsNotFoundAndAnUnpluggedDeviceIsNotConnected)
{
    EXPECT_EQ(CreateFileA("\\\\.\\ezusb-9", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Paths are matched without regard to case, as Windows does.
    const HANDLE h = CreateFileA("\\\\.\\EZUSB-0", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The handle was opened while the box was plugged in and outlives it: requests now fail as not
    // connected, yet the handle can still be closed once. A second close finds it invalid.
    Machine().UnplugAll<SimUsbCounterBox>();
    uint8_t reply[1];
    DWORD returned = 5;
    EXPECT_FALSE(DeviceIoControl(h, SimUsbCounterBox::VendorRequestCode, nullptr, 0, reply, 1, &returned, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SimulatedMachine, SharedOpensCoexistAndAnExclusiveOneIsRefused)
{
    const char* path = "\\\\.\\ezusb-0";
    const HANDLE a = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE b = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(a, INVALID_HANDLE_VALUE);
    EXPECT_NE(b, INVALID_HANDLE_VALUE);
    // The two open handles share writing only, so a request for read access conflicts with them,
    // even though this call itself offers to share both.
    EXPECT_EQ(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(a);
    CloseHandle(b);
}

}  // namespace
