// The dmc32 library stand-in over the simulated Galil controller: the
// command language, replies, programs and the modelled labels, and the
// index clearing of the simulated encoder cards.
#include "platform/sim/SimEncoderCard.h"
#include "platform/sim/SimGalilController.h"
#include "platform/sim/SimMachine.h"
#include "platform/vendor/Dmc32.h"
#include "platform/vendor/Enc7480.h"
#include "platform/win/WinApi.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

class SimGalil : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.Reset();
        controller = &machine.Plug<SimGalilController>(1);
        ASSERT_EQ(Dmc32Open(1, 0, &handle), Dmc32Ok);
    }
    void TearDown() override
    {
        Dmc32Close(handle);
        machine.Reset();
    }
    int32_t Send(const std::string& line, std::string& reply, uint32_t size = 128)
    {
        char buffer[640];
        std::memset(buffer, 'x', sizeof buffer);
        const int32_t result = Dmc32Command(handle, line.c_str(), buffer, size);
        reply = buffer;
        return result;
    }
    static void Run(unsigned ms)
    {
        for (unsigned t = 0; t < ms; t += 10)
            AdvanceVirtualClock(10);
    }

    SimMachine& machine = SimMachine::Instance();
    SimGalilController* controller = nullptr;
    int32_t handle = 0;
};

}  // namespace

TEST_F(SimGalil, LinesAndReplies)
{
    struct Case {
        const char* Line;
        int32_t Result;
        const char* Reply;
    };
    const Case cases[] = {
        {"TPX", Dmc32Ok, " 150000\r\n:"},
        {"TPX;", Dmc32Ok, " 150000\r\n:"},
        {"SPY=5000;;SP?,?,?,?", Dmc32Ok, " 25000, 5000, 25000, 25000\r\n:"},
        {"MT ?", Dmc32Ok, " 1.0000\r\n:"},
        {"MT ,,,?", Dmc32Ok, " 2.0000\r\n:"},
        {"TEY;TSZ", Dmc32Ok, " 0\r\n 12\r\n:"},
        {"PA,500", Dmc32Ok, ":"},
        {"VS100;VA2000;VD2000;VT1", Dmc32Ok, ":"},
        {"NAME=12;NAME=", Dmc32Ok, " 12.0000\r\n:"},
        {"QQ", Dmc32CommandError, "?"},
        {"PAabc", Dmc32CommandError, "?"},
        {"PA1,2,3,4,5", Dmc32CommandError, "?"},
        {"TPQ", Dmc32CommandError, "?"},
        {"UNKNOWN=", Dmc32CommandError, "?"},
        {"XQ #G", Dmc32CommandError, "?"},  // no program yet
        {"LI5,5", Dmc32CommandError, "?"},  // no LM before
    };
    for (const Case& c : cases) {
        std::string reply;
        EXPECT_EQ(Send(c.Line, reply), c.Result) << c.Line;
        EXPECT_EQ(reply, c.Reply) << c.Line;
    }
    // Never more than the bytes offered, the terminating zero included.
    std::string reply;
    EXPECT_EQ(Send("TP", reply, 8), Dmc32Ok);
    EXPECT_EQ(reply, " 150000");
    EXPECT_EQ(Dmc32Command(handle + 1, "TPX", nullptr, 0), Dmc32BadArgument);
    char buffer[16];
    EXPECT_EQ(Dmc32Command(handle + 1, "TPX", buffer, sizeof buffer), Dmc32NotOpen);
}

TEST_F(SimGalil, ProgramsAndTheirLabels)
{
    std::string reply;
    ASSERT_EQ(Dmc32DownloadText(handle, "#GO;EN;#PT;EN", ""), Dmc32Ok);
    EXPECT_EQ(Send("XQ #G", reply), Dmc32CommandError) << "#GO does not define #G";
    EXPECT_EQ(Send("XQ #PT", reply), Dmc32Ok);
    EXPECT_TRUE(controller->ProbeArmed());
    EXPECT_EQ(Send("OK=", reply), Dmc32Ok);
    EXPECT_EQ(reply, " 1.0000\r\n:");
    machine.SetPosition({120.0, 80.5, 60.0});
    machine.TouchProbe();
    machine.MoveBy(SimAxis::X, 5.0);
    for (auto [line, value] : {std::pair{"OK=", " 0.0000"}, {"X1=", " 120000.0000"}, {"Y1=", " 80500.0000"}}) {
        EXPECT_EQ(Send(line, reply), Dmc32Ok);
        EXPECT_EQ(reply, std::string(value) + "\r\n:");
    }
    EXPECT_EQ(Dmc32DownloadFile(handle, "/nonexistent/config.dmc", nullptr), Dmc32FileError);
    EXPECT_EQ(Dmc32DownloadText(handle, "#G\nEN\n", ""), Dmc32Ok);
    EXPECT_EQ(Send("XQ #G", reply), Dmc32Ok);
    for (const char* expected : {" 0.0000", " 0.0000", " 1.0000"}) {
        EXPECT_EQ(Send("GOK=", reply), Dmc32Ok);
        EXPECT_EQ(reply, std::string(expected) + "\r\n:");
    }
}

TEST_F(SimGalil, ProgramFilesAreReadOnlyWhenTheyAreRegularFiles)
{
    TempFolder dir;
    TempFolder::Write(dir / "config.dmc", "#PT\nEN\n");
    ASSERT_EQ(::mkfifo((dir / "TouchProbe2.dmc").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.dmc");
    // A pipe without a writer is refused at once, as a folder is.
    EXPECT_EQ(Dmc32DownloadFile(handle, (dir / "TouchProbe2.dmc").c_str(), nullptr), Dmc32FileError);
    EXPECT_EQ(Dmc32DownloadFile(handle, (dir / "folder.dmc").c_str(), nullptr), Dmc32FileError);
    std::string reply;
    EXPECT_EQ(Send("XQ #PT", reply), Dmc32CommandError) << "nothing was downloaded";
    ASSERT_EQ(Dmc32DownloadFile(handle, (dir / "config.dmc").c_str(), nullptr), Dmc32Ok);
    EXPECT_EQ(Send("XQ #PT", reply), Dmc32Ok);
}

TEST_F(SimGalil, MovesStopAtLimitsAndShowInErrorAndStatus)
{
    std::string reply;
    ASSERT_EQ(Send("SP20000;AC1000000;DC1000000;FL160000;PR50000;BGX", reply), Dmc32Ok);
    Run(100);
    ASSERT_EQ(Send("TEX;TSX", reply), Dmc32Ok);
    EXPECT_EQ(reply, " 40\r\n 140\r\n:") << "error grows with speed, bit 7 while moving";
    EXPECT_EQ(Send("BGX", reply), Dmc32CommandError) << "already moving to a target";
    Run(2000);
    EXPECT_NEAR(machine.Position(SimAxis::X), 160.0, 1e-3) << "the soft limit";
    ASSERT_EQ(Send("TEX;TSX", reply), Dmc32Ok);
    EXPECT_EQ(reply, " 0\r\n 12\r\n:");
    // A jog into the travel's end stops at the limit switch.
    ASSERT_EQ(Send("JG,-100000;BGY", reply), Dmc32Ok);
    Run(3000);
    machine.CatchUp();
    EXPECT_FALSE(controller->AxisMoving(1));
    EXPECT_NEAR(machine.Position(SimAxis::Y), SimMachine::Travel(SimAxis::Y).Min, 1e-3);
    // A line of X and Y, relative.
    ASSERT_EQ(Send("VS50000;VA500000;VD500000;LMXY;LI-10000,20000;LE;BGS", reply), Dmc32Ok);
    Run(2000);
    EXPECT_NEAR(machine.Position(SimAxis::X), 150.0, 1e-3);
    EXPECT_NEAR(machine.Position(SimAxis::Y), 20.0, 1e-3);
}

TEST_F(SimGalil, EncoderChannelsAreClearedAtTheMarkWhileArmed)
{
    ASSERT_EQ(Enc7480Init(), 1);
    ASSERT_EQ(Enc7480SetEncoder(0, 7000000), 0);
    ASSERT_EQ(Enc7480SetIndexClear(0, 1, 0), 0);
    machine.MoveBy(SimAxis::X, -10.0);
    EXPECT_EQ(Enc7480GetEncoder(0), 7000000 - 10000) << "counts on until the mark";
    machine.MoveBy(SimAxis::X, -45.0);  // over the mark at 100
    EXPECT_EQ(Enc7480GetEncoder(0), -5000);
    machine.MoveBy(SimAxis::X, 10.0);  // back over it: cleared again
    EXPECT_EQ(Enc7480GetEncoder(0), 5000);
    ASSERT_EQ(Enc7480SetIndexClear(0, 0, 0), 0);
    machine.MoveBy(SimAxis::X, -10.0);
    EXPECT_EQ(Enc7480GetEncoder(0), -5000) << "disarmed";
}
