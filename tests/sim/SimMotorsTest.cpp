// The motors of the simulated machine, its switches and the motion over the
// platform clock, driven through the motion card's ports.
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimVandrelCard.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SimMotors : public ::testing::Test {
protected:
    void SetUp() override { machine.Reset(); }
    void TearDown() override
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        machine.Reset();
    }

    void Port(uint16_t port, uint16_t value)
    {
        if (handle == INVALID_HANDLE_VALUE)
            handle = CreateFileA(machine.Find<SimVandrelCard>()->Path().c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        uint16_t buffer[2] = {port, value};
        DWORD returned = 0;
        ASSERT_TRUE(DeviceIoControl(handle, SimVandrelCard::WritePortCode, buffer, sizeof buffer, nullptr, 0,
                                    &returned, nullptr));
    }
    // X at 2000 x 50 = 100 000 pulses per second, reached at once.
    void DriveXContinuously()
    {
        Port(28, 2);  // R = 160 000 (M = 50)
        Port(24, 0x7100);
        Port(0, 0x0100);
        Port(24, 2000);
        Port(0, 0x0104);  // SV
        Port(0, 0x0105);  // V
        Port(0, 0x0122);
    }

    SimMachine& machine = SimMachine::Instance();
    HANDLE handle = INVALID_HANDLE_VALUE;
};

TEST_F(SimMotors, LeadScrewSettingsComeFromTheSettingsFile)
{
    TempFolder folder;
    DravoHome home(folder.Path());
    const struct {
        const char* ini;
        double stepX, stepY, stepZ;
    } cases[] = {
        {"", -0.0005, -0.0005, -0.0005},
        {"[Motion]\nPitchX=2\nDirectionY=1\n", -0.0002, 0.0005, -0.0005},
        {"[Motion]\nPulsesPerTurn=5000\nDirectionZ=-3\n", -0.001, -0.001, -0.001},
        {"[Motion]\nPitchX=-1\nPitchY=abc\nPulsesPerTurn=0\nDirectionX=0\n", -0.0005, -0.0005, -0.0005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        TempFolder::Write(folder / "DravoSim.ini", c.ini);
        machine.Reset();
        EXPECT_DOUBLE_EQ(machine.MotorStep(0), c.stepX);
        EXPECT_DOUBLE_EQ(machine.MotorStep(1), c.stepY);
        EXPECT_DOUBLE_EQ(machine.MotorStep(2), c.stepZ);
        EXPECT_EQ(machine.MotorStep(SimMachine::ZoomMotor), 1.0);
    }
}

TEST_F(SimMotors, AMotorStopsAtTheEndOfItsTravelOnItsLimitSwitch)
{
    machine.SetPosition(SimAxis::Y, 1.0);
    EXPECT_FALSE(machine.LimitSwitch(1, 1));
    EXPECT_TRUE(machine.HomeSwitch(SimAxis::Y));
    EXPECT_EQ(machine.PulsesToLimit(1, 1), 2000);
    EXPECT_EQ(machine.DriveMotor(1, 5000), 2000);
    EXPECT_EQ(machine.Position(SimAxis::Y), 0.0);
    EXPECT_TRUE(machine.LimitSwitch(1, 1));
    EXPECT_FALSE(machine.LimitSwitch(1, -1));
    EXPECT_EQ(machine.DriveMotor(1, 1), 0);
    EXPECT_EQ(machine.DriveMotor(1, -4000), -4000);
    EXPECT_DOUBLE_EQ(machine.Position(SimAxis::Y), 2.0);
    EXPECT_TRUE(machine.HomeSwitch(SimAxis::Y));
    machine.DriveMotor(1, -1);
    EXPECT_FALSE(machine.HomeSwitch(SimAxis::Y));

    EXPECT_EQ(machine.DriveMotor(SimMachine::ZoomMotor, 2500), 2500);
    EXPECT_EQ(machine.Zoom(), SimCamera::MaxZoom);
    EXPECT_EQ(machine.DriveMotor(SimMachine::ZoomMotor, 500), 100);
    EXPECT_TRUE(machine.LimitSwitch(SimMachine::ZoomMotor, 1));
}

TEST_F(SimMotors, MotionFollowsTheClockAndAClockThatGoesBackMovesNothing)
{
    ResetVirtualClock(1000);
    machine.Reset();
    DriveXContinuously();
    AdvanceVirtualClock(10);
    // 1000 pulses in 10 ms, 0.5 mm towards the lower end.
    EXPECT_NEAR(machine.Position(SimAxis::X), 149.5, 1e-9);
    ResetVirtualClock(0);
    EXPECT_NEAR(machine.Position(SimAxis::X), 149.5, 1e-9);
    AdvanceVirtualClock(4);
    EXPECT_NEAR(machine.Position(SimAxis::X), 149.3, 1e-9);
    // A test's jump happens at the present: the drive goes on from there.
    machine.SetPosition(SimAxis::X, 100.0);
    AdvanceVirtualClock(2);
    EXPECT_NEAR(machine.Position(SimAxis::X), 99.9, 1e-9);
    Port(0, 0x0127);
    AdvanceVirtualClock(100);
    EXPECT_NEAR(machine.Position(SimAxis::X), 99.9, 1e-9);
}

TEST_F(SimMotors, UnpluggedOrFailingCardsAnswerNothing)
{
    SimVandrelCard& card = *machine.Find<SimVandrelCard>();
    Port(24, 1);
    card.FailWriteOnce(24, 2);
    uint16_t buffer[2] = {24, 2};
    DWORD returned = 0;
    EXPECT_FALSE(DeviceIoControl(handle, SimVandrelCard::WritePortCode, buffer, sizeof buffer, nullptr, 0, &returned,
                                 nullptr));
    EXPECT_TRUE(DeviceIoControl(handle, SimVandrelCard::WritePortCode, buffer, sizeof buffer, nullptr, 0, &returned,
                                nullptr));
    buffer[0] = 36;  // no such port
    EXPECT_FALSE(DeviceIoControl(handle, SimVandrelCard::WritePortCode, buffer, sizeof buffer, nullptr, 0, &returned,
                                 nullptr));
    EXPECT_EQ(card.WritesTo(24), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(card.OpenHandles(), 1);
    machine.Unplug(card);
    buffer[0] = 24;
    EXPECT_FALSE(DeviceIoControl(handle, SimVandrelCard::WritePortCode, buffer, sizeof buffer, nullptr, 0, &returned,
                                 nullptr));
}

}  // namespace
