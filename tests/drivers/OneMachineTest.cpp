// The program and the driver libraries it loads work on one simulated
// machine: the platform layer exists once in the process, so a stage move,
// a device held open or a device unplugged on one side is what the other
// side meets.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "drivers/korrin/Korrin.h"
#include "drivers/tessal/Tessal.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimUsbCounterBox.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"

namespace {

SimMachine& Machine() { return SimMachine::Instance(); }

class OneMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        zelCloseSession_SCALE();
        Pci_CloseSession_SCALE();
        Machine().Reset();
        ASSERT_EQ(zelOpenSession_SCALE(), 1);
        ASSERT_EQ(Pci_OpenSession_SCALE(), 1);
        zel_X_Zero();
        zel_Y_Zero();
    }
    void TearDown() override
    {
        zelCloseSession_SCALE();
        Pci_CloseSession_SCALE();
        Machine().Reset();
    }
};

TEST_F(OneMachine, StageMoveOfTheProgramIsReadThroughBothCounterLibraries)
{
    float pciXBefore = 0.0f;
    ASSERT_EQ(Pci_Read_Position(0, &pciXBefore), 1);

    Machine().SetPosition(SimAxis::X, 123.456);
    Machine().MoveBy(SimAxis::Y, -0.75);

    int x = 0, y = 0, z = 0;
    ASSERT_EQ(zel_Read_XYZ_Position(&x, &y, &z), 1);
    EXPECT_EQ(x, -26544);  // 150 mm to 123.456 mm at 0.001 mm per count
    EXPECT_EQ(y, -750);
    float pciX = 0.0f;
    ASSERT_EQ(Pci_Read_Position(0, &pciX), 1);
    EXPECT_EQ(pciX - pciXBefore, -26544.0f);
}

TEST_F(OneMachine, DevicesHeldOrUnpluggedOnOneSideAreSoOnTheOther)
{
    // Korrin's session holds the box exclusively, also against the program.
    HANDLE box = CreateFileA("\\\\.\\ezusb-0", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(box, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // A box the program unplugs is gone for Korrin.
    Machine().UnplugAll<SimUsbCounterBox>();
    int count = 0;
    EXPECT_EQ(zel_Read_X_Position(&count), 0);
}

// The object file that holds the code at an address.
std::string LibraryOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(OnePlatform, DriverLibrariesUseThePlatformCodeOfTheProgram)
{
    // What the program calls and what each driver library finds for the same
    // names is one and the same code, in the platform library.
    const std::string platform = LibraryOf(reinterpret_cast<const void*>(&SimMachine::Instance));
    EXPECT_NE(platform.find("libdravo_platform.so"), std::string::npos) << platform;
    EXPECT_EQ(LibraryOf(reinterpret_cast<const void*>(&CreateFileA)), platform);
    for (const char* driver : {"libkorrin.so", "libtessal.so"}) {
        void* library = dlopen(driver, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr) << driver;
        for (const char* name : {"_ZN10SimMachine8InstanceEv", "_Z11CreateFileAPKcjjP19SECURITY_ATTRIBUTESjjPv"}) {
            void* code = dlsym(library, name);
            ASSERT_NE(code, nullptr) << driver << " " << name;
            EXPECT_EQ(LibraryOf(code), platform) << driver << " " << name;
        }
        dlclose(library);
    }
}

}  // namespace
