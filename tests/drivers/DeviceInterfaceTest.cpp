// Finding and opening a card through its device-interface class.
#include <gtest/gtest.h>

#include <string>

#include "drivers/common/DeviceInterface.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPciCounterCard.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"

namespace {

SimMachine& Machine() { return SimMachine::Instance(); }

const GUID CounterCardClass = SimPciCounterCard::InterfaceClassId;

// The simulated machine is one instance shared by the whole process, so it is reset on both sides
// of a test. After a reset a single counter card is plugged in, as member 0.
class DeviceInterface : public ::testing::Test {
protected:
    void SetUp() override { Machine().Reset(); }
    void TearDown() override { Machine().Reset(); }
};

TEST_F(DeviceInterface, OpensAPresentMemberForReadingAndWriting)
{
    // Starts at a value other than success, so the 0 below shows that the call wrote it.
    DWORD error = 99;
    const HANDLE h = OpenDeviceInterface(&CounterCardClass, 0, &error);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, 0u);

    // The card answers on the handle: its version register.
    uint16_t request[2] = {36, 0};
    DWORD returned = 0;
    // One buffer serves for input and output: word 0 carries the register number 36 and word 1
    // comes back with its value.
    ASSERT_TRUE(DeviceIoControl(h, SimPciCounterCard::ReadRegisterCode, request, sizeof request, request,
                                sizeof request, &returned, nullptr));
    EXPECT_EQ(request[1], SimPciCounterCard::Version);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(DeviceInterface, MembersAreTheCardsInPlugOrderWithTheirPaths)
{
    SimPciCounterCard& second = Machine().Plug<SimPciCounterCard>(1);
    DWORD error = 99;
    CDeviceInterfaceClass cards(&CounterCardClass, &error);
    ASSERT_EQ(error, 0u);
    // Declared after the class object it is given, and so destroyed before it.
    CDeviceInterface member(&cards, 1, &error);
    ASSERT_EQ(error, 0u);
    // Must stop the test on null, since a std::string cannot be built from a null pointer.
    ASSERT_NE(member.DevicePath(), nullptr);
    EXPECT_EQ(std::string(member.DevicePath()), second.Path());
}

TEST_F(DeviceInterface, MemberBeyondThePresentOnesGivesNoMoreItems)
{
    DWORD error = 0;
    EXPECT_EQ(OpenDeviceInterface(&CounterCardClass, 1, &error), INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);

    DWORD memberError = 0;
    CDeviceInterfaceClass cards(&CounterCardClass, &error);
    // Its own error variable shows that the code comes from the member and not from opening the
    // class.
    CDeviceInterface missing(&cards, 3, &memberError);
    EXPECT_EQ(missing.DevicePath(), nullptr);
    EXPECT_EQ(memberError, ERROR_NO_MORE_ITEMS);
}

TEST_F(DeviceInterface, NoCardPluggedGivesNoMoreItems)
{
    Machine().UnplugAll<SimPciCounterCard>();
    DWORD error = 0;
    EXPECT_EQ(OpenDeviceInterface(&CounterCardClass, 0, &error), INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
}

TEST_F(DeviceInterface, CardHeldExclusivelyElsewhereGivesTheOpenError)
{
    const std::string path = Machine().Find<SimPciCounterCard>()->Path();
    // Share mode 0 refuses any further open, and OpenDeviceInterface must hand on that error
    // unchanged.
    const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    DWORD error = 0;
    EXPECT_EQ(OpenDeviceInterface(&CounterCardClass, 0, &error), INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
    // Closed before TearDown resets the machine.
    CloseHandle(held);
}

}  // namespace
