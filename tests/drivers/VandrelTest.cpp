// The motion card library's board table, parameter file, board
// initialisation and generic registers, against the simulated motion card.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "VandrelFixture.h"
#include "platform/win/WinFile.h"
#include "support/WithoutReadRight.h"

#include <sys/stat.h>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The default table as the library writes it, with some cells replaced.
std::string Table(std::vector<std::pair<int, std::string>> changes = {})
{
    const std::string axis[18] = {"20", "400000", "100", "250", "250", "100", "1000", "1000", "0",
                                  "0",  "0",      "0",   "200000", "-200000", "0", "0", "33024", "0"};
    const std::string vector[18] = {"20", "400000", "100", "100", "100", "100", "1000", "1000", "0",
                                    "0",  "0",      "0",   "0",   "0",   "0",   "0",   "0",    "0"};
    std::vector<std::string> cells;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 18; ++col)
            cells.push_back(row < 4 ? axis[col] : vector[col]);
    for (const auto& [index, text] : changes)
        cells[index] = text;
    std::string file;
    for (const auto& c : cells)
        file += c + "\n";
    return file;
}

// Command words of the register-setting commands (R, K, A, D, SV, V, EP,
// LP, COMP+, COMP-, extension mode), in the order they were written.
std::vector<uint16_t> SettingCommands(const SimVandrelCard& card)
{
    std::vector<uint16_t> commands;
    for (uint16_t word : card.WritesTo(0)) {
        const int code = word & 0xFF;
        if ((word & 0x0F00) == 0)
            continue;
        if (code <= 0x05 || (code >= 0x09 && code <= 0x0C) || code == 0x60)
            commands.push_back(word);
    }
    return commands;
}

using Vandrel = VandrelTest;

TEST_F(Vandrel, OpeningCreatesTheDefaultFileAndProgramsTheRegistersGroupByGroup)
{
    const std::vector<std::string> lines = Lines(TempFolder::Read(ParameterFile()));
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_EQ(lines[0], "20");
    EXPECT_EQ(lines[16], "33024");
    EXPECT_EQ(lines[12], "200000");

    std::vector<uint16_t> expected;
    for (int code : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0A, 0x09, 0x60})
        for (uint16_t axis : {0x100, 0x200, 0x400, 0x800})
            expected.push_back(static_cast<uint16_t>(axis | code));
    EXPECT_EQ(SettingCommands(Card()), expected);
    // Mode registers 1 to 3 are written after V and before COMP+.
    const auto& writes = Card().PortWrites();
    const auto firstWrite = [&](uint16_t port) {
        return std::find_if(writes.begin(), writes.end(), [&](auto& w) { return w.first == port; }) - writes.begin();
    };
    const auto vOfU = std::find(writes.begin(), writes.end(), std::make_pair(uint16_t{0}, uint16_t{0x0805}));
    const auto compPlusOfX = std::find(writes.begin(), writes.end(), std::make_pair(uint16_t{0}, uint16_t{0x010B}));
    EXPECT_LT(vOfU - writes.begin(), firstWrite(4));
    EXPECT_LT(firstWrite(12), compPlusOfX - writes.begin());

    for (int axis = 0; axis < 4; ++axis) {
        const auto& r = Card().Axis(axis);
        EXPECT_EQ(r.R, 400000);
        EXPECT_EQ(r.SV, 100);
        EXPECT_EQ(r.V, 250);
        EXPECT_EQ(r.A, 1000);
        EXPECT_EQ(r.CompPlus, 200000);
        EXPECT_EQ(r.CompMinus, -200000);
        EXPECT_EQ(r.ExtensionMode, 0x8100);
    }
    // Speeds read back in pulses per second through M = 20.
    EXPECT_EQ(Read(1, 770), 5000);
    EXPECT_EQ(Read(8, 772), 2500000);
}

TEST_F(Vandrel, TheMultiplierFollowsTheRangeOfTheFile)
{
    // Row 0 claims M = 20 next to R = 8 000 000: M is recomputed from R.
    TempFolder::Write(ParameterFile(), Table({{1, "8000000"}}));
    ASSERT_EQ(CorvaneMotDevOpen(0), 0);
    EXPECT_EQ(Read(1, 768), 8000000);
    EXPECT_EQ(Read(1, 769), 100);   // SV 100 x M 1
    EXPECT_EQ(Read(2, 769), 2000);  // Y keeps M = 20
    EXPECT_EQ(Card().Axis(0).R, 8000000);

    // A range of 0 is clamped to 16 000 (M = 500); nothing divides by 0.
    TempFolder::Write(ParameterFile(), Table({{0, "0"}, {1, "0"}}));
    ASSERT_EQ(CorvaneMotDevOpen(0), 0);
    EXPECT_EQ(Read(1, 768), 16000);
    EXPECT_EQ(Read(1, 770), 250 * 500);
    EXPECT_EQ(CorvaneMotLineParaSet(0, 1, 500, 5000, 5000000, 1000000, 0), 0);
}

TEST_F(Vandrel, DamagedParameterFilesKeepWhatWasReadBeforeTheDamage)
{
    const struct {
        const char* name;
        std::string text;
        int32_t rangeOfX;
        int32_t speedOfX;  // V x M
    } cases[] = {
        {"empty", "", 400000, 5000},
        {"words", "twenty\n400000\n", 400000, 5000},
        {"range then words", "20\n160000\n10\n50\nfast\n", 160000, 50 * 50},
        {"number beyond 32 bits", "20\n99999999999\n", 400000, 5000},
        {"number with trailing letters", "20\n200000x\n", 400000, 5000},
        {"range above the card's", "20 9000000 100 250", 8000000, 250},
        {"binary", std::string("\x00\xff\x7f", 3), 400000, 5000},
        {"more than 90 values", Table() + "1\n2\n3\n", 400000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the defaults, then load the damaged file over them.
        TempFolder::Write(ParameterFile(), Table());
        ASSERT_EQ(CorvaneMotDevOpen(0), 0);
        TempFolder::Write(ParameterFile(), c.text);
        EXPECT_EQ(CorvaneMotDevOpen(0), 0);
        EXPECT_EQ(Read(1, 768), c.rangeOfX);
        EXPECT_EQ(Read(1, 770), c.speedOfX);
        EXPECT_EQ(Card().Axis(0).R, c.rangeOfX);
    }
}

TEST_F(Vandrel, AFailureInTheAccelerationGroupLeavesTheEarlierGroupsWritten)
{
    Machine().Reset();  // the card at power-up: R 8 000 000, K and A 0
    uint16_t boards = 0;
    ASSERT_EQ(CorvaneMotDevAvailable(&boards), 0);
    Card().FailWriteOnce(0, 0x0202);  // the A command of Y
    EXPECT_EQ(CorvaneMotDevOpen(0), 73);
    for (int axis = 0; axis < 4; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(Card().Axis(axis).R, 400000);
        EXPECT_EQ(Card().Axis(axis).K, 100);
        EXPECT_EQ(Card().Axis(axis).A, axis == 0 ? 1000 : 0);
        EXPECT_EQ(Card().Axis(axis).D, 0);
    }
}

TEST_F(Vandrel, SearchingAgainLeavesOneHandlePerBoard)
{
    uint16_t boards = 0;
    ASSERT_EQ(CorvaneMotDevAvailable(&boards), 0);
    ASSERT_EQ(CorvaneMotDevAvailable(&boards), 0);
    EXPECT_EQ(Card().OpenHandles(), 1);

    // A second card answering with the same board id replaces the first,
    // whose handle is closed; one with another id adds a board.
    SimVandrelCard& twin = Machine().Plug<SimVandrelCard>(0);
    SimVandrelCard& third = Machine().Plug<SimVandrelCard>(3);
    ASSERT_EQ(CorvaneMotDevAvailable(&boards), 0);
    EXPECT_EQ(boards, 0x9);
    EXPECT_EQ(Card().OpenHandles(), 0);
    EXPECT_EQ(twin.OpenHandles(), 1);
    EXPECT_EQ(third.OpenHandles(), 1);
    EXPECT_EQ(CorvaneMotDevClose(3), 0);
    EXPECT_EQ(third.OpenHandles(), 0);
    EXPECT_EQ(CorvaneMotDevClose(3), 40);

    // A card whose id cannot be read is filed as board 15.
    third.SetFailing(true);
    ASSERT_EQ(CorvaneMotDevAvailable(&boards), 0);
    EXPECT_EQ(boards, 0x8001);
    EXPECT_EQ(third.OpenHandles(), 1);
    EXPECT_EQ(CorvaneMotDevOpen(15), 78);
}

TEST_F(Vandrel, BoardNumbersAndAbsentBoards)
{
    EXPECT_EQ(CorvaneMotDevOpen(16), 1);
    EXPECT_EQ(CorvaneMotDevClose(200), 1);
    EXPECT_EQ(CorvaneMotDevOpen(5), 2);
    EXPECT_EQ(Initial_Main_Board(5), 78);
    EXPECT_EQ(CorvaneMotReset(5), 64);
    EXPECT_EQ(CorvaneMotSavePara(16), 1);

    Machine().UnplugAll<SimVandrelCard>();
    uint16_t boards = 7;
    EXPECT_EQ(CorvaneMotDevAvailable(&boards), 3);
    EXPECT_EQ(boards, 0);
    EXPECT_EQ(CorvaneMotDevOpen(0), 2);
}

TEST_F(Vandrel, SavingWritesTheTableThatTheNextOpeningLoads)
{
    ASSERT_EQ(CorvaneMotWrReg(0, 2, 770, 4000), 0);  // V of Y = 200
    ASSERT_EQ(CorvaneMotWrReg(0, 4, 258, 123456), 0);
    ASSERT_EQ(CorvaneMotSavePara(0), 0);
    const std::vector<std::string> lines = Lines(TempFolder::Read(ParameterFile()));
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_EQ(lines[18 + 3], "200");
    EXPECT_EQ(lines[36 + 12], "123456");

    ASSERT_EQ(CorvaneMotWrReg(0, 2, 770, 5000), 0);
    ASSERT_EQ(CorvaneMotDevOpen(0), 0);
    EXPECT_EQ(Card().Axis(1).V, 200);
    EXPECT_EQ(Card().Axis(2).CompPlus, 123456);

    // The speeds come back from the table without opening again.
    ASSERT_EQ(CorvaneMotWrReg(0, 2, 770, 3000), 0);
    EXPECT_EQ(Card().Axis(1).V, 150);
    Card().ClearPortWrites();
    EXPECT_EQ(CorvaneMotShiftPara(0, 2), 0);
    EXPECT_EQ(Card().Axis(1).V, 150);
    EXPECT_EQ(Card().WritesTo(0), (std::vector<uint16_t>{0x0204, 0x0205, 0x0201, 0x0202, 0x0203, 0x0200}));
    EXPECT_EQ(CorvaneMotShiftPara(0, 0), 6);
}

TEST_F(Vandrel, AParameterFileThatCannotBeReadIsRefusedAndLeftAsItIs)
{
    // The table a machine was set up with: V of X = 200.
    const std::string machineTable = Table({{3, "200"}, {21, "180"}});
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;  // puts the unreadable thing at the path
        std::function<bool(const std::string&)> kept;  // whether it is still there, unchanged
    } cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         [](const std::string& p) { return std::filesystem::is_directory(p); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const std::string& p) { return std::filesystem::is_fifo(p); }},
        {"larger than a settings file",
         [&](const std::string& p) {
             TempFolder::Write(p, machineTable);
             std::filesystem::resize_file(p, (64ull << 20) + 1);
         },
         [&](const std::string& p) {
             return std::filesystem::file_size(p) == (64ull << 20) + 1 &&
                    TempFolder::Read(p).compare(0, machineTable.size(), machineTable) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::Write(ParameterFile(), machineTable);
        ASSERT_EQ(CorvaneMotDevOpen(0), 0);
        ASSERT_EQ(Card().Axis(0).V, 200);
        std::filesystem::remove(ParameterFile());
        c.make(ParameterFile());
        Card().ClearPortWrites();
        EXPECT_EQ(CorvaneMotDevOpen(0), 78);
        EXPECT_TRUE(c.kept(ParameterFile()));
        // Nothing was programmed and the table kept the machine's values.
        EXPECT_TRUE(SettingCommands(Card()).empty());
        EXPECT_EQ(Read(1, 770), 200 * 20);
        EXPECT_EQ(Read(2, 770), 180 * 20);
        // Saving replaces a regular file by the table kept, never a folder
        // or a pipe.
        EXPECT_EQ(CorvaneMotSavePara(0), 0);
        if (std::filesystem::is_regular_file(ParameterFile()))
            EXPECT_EQ(TempFolder::Read(ParameterFile()), machineTable);
        else
            EXPECT_TRUE(c.kept(ParameterFile()));
        std::filesystem::remove(ParameterFile());
    }
}

TEST_F(Vandrel, AParameterFileWithoutReadRightIsRefusedAndLeftAsItIs)
{
    const std::string machineTable = Table({{3, "200"}});
    TempFolder::Write(ParameterFile(), machineTable);
    ASSERT_EQ(CorvaneMotDevOpen(0), 0);
    const auto held = HoldsWithoutReadRight(folder_.Path(), ParameterFile(),
                                            [&] { return CorvaneMotDevOpen(0) == 78; });
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
    EXPECT_EQ(TempFolder::Read(ParameterFile()), machineTable);
}

TEST_F(Vandrel, AMissingParameterFileThatCannotBeCreatedLeavesTheTable)
{
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 770, 4000), 0);  // V of X = 200 in the table
    TempFolder other;
    DravoHome gone{other / "no such folder/"};
    EXPECT_EQ(CorvaneMotDevOpen(0), 0);
    EXPECT_EQ(Card().Axis(0).V, 200);
    EXPECT_FALSE(std::filesystem::exists(other / "no such folder"));
}

// Register writes and reads: each case prepares the card, calls the library
// and names the result and what the card must then hold.
TEST_F(Vandrel, RegisterCases)
{
    int requests = 0;
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<uint16_t()> call;
        uint16_t result;
        std::function<void()> check;
    } cases[] = {
        {"LP above COMP+ with the limit on LP",
         [] { ASSERT_EQ(CorvaneMotWrReg(0, 1, 8, 0x01), 0); },
         [] { return CorvaneMotWrReg(0, 1, 257, 200001); }, 20,
         [] {
             EXPECT_TRUE(Card().PortWrites().empty());
             EXPECT_EQ(Card().LP(0), 0);
         }},
        {"LP below COMP- with the limit on LP",
         [] { ASSERT_EQ(CorvaneMotWrReg(0, 1, 8, 0x02), 0); },
         [] { return CorvaneMotWrReg(0, 1, 257, -200001); }, 21,
         [] { EXPECT_TRUE(Card().PortWrites().empty()); }},
        {"LP above COMP+ with the limit on EP",
         [] { ASSERT_EQ(CorvaneMotWrReg(0, 1, 8, 0x21), 0); },
         [] { return CorvaneMotWrReg(0, 1, 257, 200001); }, 0,
         [] { EXPECT_EQ(Card().LP(0), 200001); }},
        {"EP above COMP+ with the limit on EP",
         [] { ASSERT_EQ(CorvaneMotWrReg(0, 1, 8, 0x21), 0); },
         [] { return CorvaneMotWrReg(0, 1, 256, 200001); }, 20,
         [] { EXPECT_TRUE(Card().PortWrites().empty()); }},
        {"A of the masked axes", [] {},
         [] { return CorvaneMotWrMultiReg(0, 5, 772, 2500000, 7, 2500000, 7); }, 0,
         [] {
             EXPECT_EQ(Card().Axis(0).A, 1000);
             EXPECT_EQ(Card().Axis(2).A, 1000);
         }},
        {"multi form stops at the first bad axis",
         [] {}, [] { return CorvaneMotWrMultiReg(0, 7, 772, 5000000, 0, 5000000, 0); }, 14,
         [] {
             EXPECT_EQ(Card().Axis(0).A, 2000);
             EXPECT_EQ(Card().Axis(2).A, 1000);
         }},
        {"jerk read back", [] { ASSERT_EQ(CorvaneMotWrReg(0, 1, 774, 12500000), 0); },
         [] {
             int32_t k = 0;
             const uint16_t r = CorvaneMotRdReg(0, 1, 774, &k);
             EXPECT_EQ(k, 12500000);
             return r;
         },
         0, [] { EXPECT_EQ(Card().Axis(0).K, 100); }},
        {"jerk at rate 50", [] {},
         [] { return CorvaneMotAxisParaSet(0, 15, 0, 51, 100000, 100000, 1000000, 1000000, 10000000, 50); }, 0,
         [] {
             for (int axis = 0; axis < 4; ++axis)
                 EXPECT_EQ(Card().Axis(axis).K, 312);
         }},
        {"jerk at M = 500 in 64 bits", [] { ASSERT_EQ(CorvaneMotWrReg(0, 8, 768, 16000), 0); },
         [] { return CorvaneMotWrReg(0, 8, 774, 1000); }, 0,
         [] {
             EXPECT_EQ(Card().Axis(3).K, 54864);
             EXPECT_EQ(Read(8, 774), 569590);  // 500 x 62 500 000 / 54 864
         }},
        {"jerk 0", [] {}, [] { return CorvaneMotWrReg(0, 1, 774, 0); }, 18,
         [] { EXPECT_TRUE(Card().PortWrites().empty()); }},
        {"R above the range", [] {}, [] { return CorvaneMotWrReg(0, 1, 768, 8000001); }, 8, [] {}},
        {"R below the range", [] {}, [] { return CorvaneMotWrReg(0, 1, 768, 15999); }, 7, [] {}},
        {"SV above V", [] {}, [] { return CorvaneMotWrReg(0, 1, 769, 251 * 20); }, 13, [] {}},
        {"V above the top speed", [] {}, [] { return CorvaneMotWrReg(0, 1, 770, 251 * 20); }, 11, [] {}},
        {"unknown register", [] {}, [] { return CorvaneMotWrReg(0, 1, 300, 1); }, 37, [] {}},
        {"output register in the multi form", [] {}, [] { return CorvaneMotWrMultiReg(0, 1, 16, 1, 0, 0, 0); }, 37,
         [] {}},
        {"axis that is no single bit", [] {}, [] { return CorvaneMotWrReg(0, 3, 257, 0); }, 6,
         [] { EXPECT_TRUE(Card().PortWrites().empty()); }},
        {"mask above 15", [] {}, [] { return CorvaneMotWrMultiReg(0, 16, 257, 0, 0, 0, 0); }, 6, [] {}},
        {"board above 15", [] {}, [] { return CorvaneMotWrReg(16, 1, 257, 0); }, 1, [] {}},
        {"line with its axes out of order", [] {},
         [] { return CorvaneMotLine(0, 2, 1, 0, 0, 100, 100, 0); }, 6,
         [] { EXPECT_TRUE(Card().PortWrites().empty()); }},
        {"port above 255",
         [&] { Machine().OnDeviceRequest = [&] { ++requests; }; },
         [&] {
             requests = 0;
             uint16_t v = 0;
             EXPECT_FALSE(inpw(h314[0], 256, &v));
             return static_cast<uint16_t>(outpw(h314[0], 256, 1));
         },
         0, [&] { EXPECT_EQ(requests, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CorvaneMotDevOpen(0), 0);
        c.prepare();
        Card().ClearPortWrites();
        EXPECT_EQ(c.call(), c.result);
        c.check();
        Machine().OnDeviceRequest = nullptr;
    }
}

TEST_F(Vandrel, PortsAndTheBoardId)
{
    SimVandrelCard& other = Machine().Plug<SimVandrelCard>(11);
    HANDLE h = CreateFileA(other.Path().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetID(h), 11);
    EXPECT_TRUE(outpw(h, 104, 0x1234));
    uint16_t value = 0;
    EXPECT_TRUE(inpw(h, 104, &value));
    EXPECT_EQ(value, 0x1234);
    other.SetFailing(true);
    EXPECT_EQ(GetID(h), 255);
    EXPECT_FALSE(outpw(h, 104, 1));
    CloseHandle(h);
    EXPECT_EQ(GetID(h), 255);
}

TEST_F(Vandrel, ResetClearsTheChip)
{
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 257, 5000), 0);
    ASSERT_EQ(CorvaneMotReset(0), 0);
    EXPECT_EQ(Read(1, 257), 0);
    EXPECT_EQ(Card().Axis(0).R, 8000000);
}

}  // namespace
