/*
 * Checks how the ruler tables turn a scale reading into a corrected position, and how those tables
 * survive a trip through a file. The correction tests fill X by hand and call Correct directly, so
 * the expected numbers follow from the two lists alone. The file tests use the stream functions
 * for format and damage, and the path functions for where a name leads. A refused file must leave
 * the tables in use as they were, and a loaded one reaches the active axes at the next SetEnabled.
 */
#include "machine/OpticalRulerTableManager.h"
#include "platform/vcl/FileUtil.h"

#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// SetEnabled is not called here: Correct works from the two lists, while ActiveAxes matters to the
// counter card's readout.
TOpticalRulerTableManager WithXTable(const VectorFloat& readouts, const VectorFloat& calibrated)
{
    TOpticalRulerTableManager m;
    m.RulerReadouts[0] = readouts;
    m.CalibratedValues[0] = calibrated;
    m.ConfiguredAxes[0] = true;
    return m;
}

// Correct changes its argument in place, so the copy taken here keeps the caller's reading for the
// comparison.
float Corrected(const TOpticalRulerTableManager& m, float value, int axis = 0)
{
    m.Correct(value, axis);
    return value;
}

// A file with tables on X (two points) and Z (one point), none on Y.
const char* const SampleFile =
    "1\n2\n0\n100.010002136\n0\n100\n"
    "0\n0\n"
    "1\n1\n5\n5.5\n";

}  // namespace

// The result is R[0] + C(reading) - C[0], with C interpolated on the segment around the reading,
// or on the nearest end segment beyond the table. For 15 in the middle-segment case, C is 10.02 +
// 0.5 * (20 - 10.02) = 15.01. In the zero-span cases the reading 10 belongs to the top segment, 10
// to 10, which has no slope, so it comes back unchanged.
TEST(ScaleCompensation, CorrectsReadingsAlongTheTableAndItsExtensions)
{
    struct Case {
        VectorFloat readouts;
        VectorFloat calibrated;
        float reading;
        float expected;
    };
    const Case cases[] = {
        {{0, 100}, {0, 100.01f}, 50.0f, 50.005f},     // inside the table
        {{0, 100}, {0, 100.01f}, 150.0f, 150.015f},   // last segment extended
        {{0, 100}, {0, 100.01f}, -10.0f, -10.001f},   // first segment extended
        {{10, 20}, {0, 10.01f}, 10.0f, 10.0f},        // the scale's origin stays
        {{10, 20}, {0, 10.01f}, 20.0f, 20.01f},       // exactly the last point
        {{0, 10, 20}, {0, 10.02f, 20.0f}, 15.0f, 15.01f},  // a middle segment
        {{0, 10, 20}, {5, 15.02f, 25.0f}, 20.0f, 20.0f},   // last point: R[0] + C[L] - C[0]
        {{0, 10, 10}, {0, 10.01f, 11.0f}, 10.0f, 10.0f},   // zero span at the top: uncorrected
        {{0, 10, 10}, {0, 10.01f, 11.0f}, 30.0f, 30.0f},
    };
    for (const Case& c : cases) {
        const TOpticalRulerTableManager m = WithXTable(c.readouts, c.calibrated);
        EXPECT_FLOAT_EQ(Corrected(m, c.reading), c.expected) << "reading " << c.reading;
    }
}

// A slope needs two complete pairs. With lists of different lengths the shorter one counts, so {0,
// 100} against {0} is a single point. EXPECT_EQ demands the reading back bit for bit.
TEST(ScaleCompensation, AxisWithFewerThanTwoPointsStaysUncorrected)
{
    const std::vector<std::pair<VectorFloat, VectorFloat>> tables = {
        {{}, {}},
        {{10}, {10.5f}},
        {{0, 100}, {0}},  // tables of different sizes: only one point pairs up
    };
    for (const auto& [readouts, calibrated] : tables) {
        const TOpticalRulerTableManager m = WithXTable(readouts, calibrated);
        for (float reading : {-5.0f, 10.0f, 50.0f})
            EXPECT_EQ(Corrected(m, reading), reading) << readouts.size() << " readouts";
    }
    // Another axis than X, Y or Z is never corrected.
    const TOpticalRulerTableManager m = WithXTable({0, 100}, {0, 100.01f});
    EXPECT_EQ(Corrected(m, 50.0f, 3), 50.0f);
}

// Each axis block holds flag, count, calibrated values, then readouts, in the order X, Y, Z, and
// an empty axis still writes its flag and count. Twelve significant digits show the stored float,
// so 0.001f becomes 0.0010000000475, and very small or large values take exponent form.
TEST(ScaleCompensationFile, WritesOneValuePerLineWithTwelveDigits)
{
    TOpticalRulerTableManager m;
    m.ConfiguredAxes[0] = true;
    m.CalibratedValues[0] = {0.001f, 100.01f};
    m.RulerReadouts[0] = {0.0f, 100.0f};
    m.CalibratedValues[2] = {1e-7f};
    m.RulerReadouts[2] = {2.5e12f};
    std::ostringstream out;
    m.WriteToStream(out);
    EXPECT_EQ(out.str(),
              "1\n2\n0.0010000000475\n100.010002136\n0\n100\n"
              "0\n0\n"
              "0\n1\n1.00000001169e-07\n2.49999995699e+12\n");
}

// Nine significant digits are enough to restore a float exactly, so with twelve the lists can be
// compared with EXPECT_EQ.
TEST(ScaleCompensationFile, SavedTablesLoadBackToTheSameFloats)
{
    TempFolder folder;
    TOpticalRulerTableManager saved;
    saved.ConfiguredAxes[1] = true;
    saved.CalibratedValues[1] = {0.001f, 33.333333f, 1234.5678f};
    saved.RulerReadouts[1] = {-0.001f, 33.3f, 1234.5f};
    ASSERT_TRUE(saved.SaveToFile(folder / "table.ocf"));

    TOpticalRulerTableManager loaded;
    ASSERT_TRUE(loaded.LoadFromFile(folder / "table.ocf"));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(loaded.ConfiguredAxes[axis], saved.ConfiguredAxes[axis]);
        EXPECT_EQ(loaded.CalibratedValues[axis], saved.CalibratedValues[axis]);
        EXPECT_EQ(loaded.RulerReadouts[axis], saved.RulerReadouts[axis]);
    }
}

TEST(ScaleCompensationFile, ReadsWhitespaceSeparatedValuesWithCrLfLineEnds)
{
    std::string crlf;
    // Turns "2\n" into "2\r\n". A carriage return left attached to a number would look like the
    // trailing junk that makes a file damaged.
    for (char ch : std::string(SampleFile)) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    TOpticalRulerTableManager m;
    std::istringstream in(crlf);
    ASSERT_TRUE(m.ReadFromStream(in));
    EXPECT_TRUE(m.ConfiguredAxes[0]);
    EXPECT_FALSE(m.ConfiguredAxes[1]);
    EXPECT_TRUE(m.ConfiguredAxes[2]);
    EXPECT_EQ(m.CalibratedValues[0], (VectorFloat{0.0f, 100.01f}));
    EXPECT_EQ(m.RulerReadouts[0], (VectorFloat{0.0f, 100.0f}));
    EXPECT_TRUE(m.CalibratedValues[1].empty());
    EXPECT_EQ(m.CalibratedValues[2], (VectorFloat{5.0f}));
    EXPECT_EQ(m.RulerReadouts[2], (VectorFloat{5.5f}));
}

// The tables start out filled so that a half-applied file shows. In the case without a Z block,
// storing X early would replace {0, 100.01} with {0, 100}, and 50 would no longer read 50.005.
TEST(ScaleCompensationFile, DamagedFileIsRefusedWholeAndTheTablesInUseStay)
{
    const char* const damaged[] = {
        "",                                          // empty
        "1\n2\n0\n100\n0\n",                         // truncated in the X readouts
        "1\n2\n0\n100\n0\n100\n0\n0\n",              // the Z block is missing
        "2\n0\n0\n0\n0\n0\n",                        // a flag other than 0 or 1
        "1\n-1\n0\n0\n0\n0\n",                       // negative count
        "1\n2.5\n0\n100\n0\n100\n0\n0\n0\n0\n",      // count that is no whole number
        "1\n99999999999\n0\n",                       // count far beyond any table
        "1\n2\n0\nabc\n0\n100\n0\n0\n0\n0\n",        // a value that is no number
        "1\n2\n0\n100x\n0\n100\n0\n0\n0\n0\n",       // a value with trailing junk
        "1\n2\n0\n1e999\n0\n100\n0\n0\n0\n0\n",      // beyond the range of a float
    };
    for (const char* text : damaged) {
        TOpticalRulerTableManager m = WithXTable({0, 100}, {0, 100.01f});
        // Set by hand because WithXTable sets just the configured flag; a failed read must leave
        // both kinds of flag alone.
        m.ActiveAxes[0] = true;
        std::istringstream in(text);
        EXPECT_FALSE(m.ReadFromStream(in)) << text;
        EXPECT_TRUE(in.fail()) << text;
        EXPECT_TRUE(m.ConfiguredAxes[0]) << text;
        EXPECT_TRUE(m.ActiveAxes[0]) << text;
        EXPECT_EQ(m.RulerReadouts[0], (VectorFloat{0, 100})) << text;
        EXPECT_FLOAT_EQ(Corrected(m, 50.0f), 50.005f) << text;
    }
}

TEST(ScaleCompensationFile, LoadingChangesConfiguredAxesButNotActiveOnesUntilEnabledAgain)
{
    TempFolder folder;
    // X and Y are empty with flag 0, Z has flag 1 and two points: the reverse of the tables in
    // use.
    TempFolder::Write(folder / "no-x.ocf", "0\n0\n0\n0\n1\n2\n0\n10\n0\n10\n");
    TOpticalRulerTableManager m = WithXTable({0, 100}, {0, 100.01f});
    m.SetEnabled(true);
    ASSERT_TRUE(m.ActiveAxes[0]);

    ASSERT_TRUE(m.LoadFromFile(folder / "no-x.ocf"));
    EXPECT_FALSE(m.ConfiguredAxes[0]);
    EXPECT_TRUE(m.ActiveAxes[0]);
    EXPECT_FALSE(m.ActiveAxes[2]);

    // Enabling takes the active flags from the configured ones, so X drops out and Z comes in.
    // Disabling clears the active flag and keeps the configured one for the next time.
    m.SetEnabled(true);
    EXPECT_FALSE(m.ActiveAxes[0]);
    EXPECT_FALSE(m.ActiveAxes[1]);
    EXPECT_TRUE(m.ActiveAxes[2]);
    m.SetEnabled(false);
    EXPECT_FALSE(m.ActiveAxes[2]);
    EXPECT_TRUE(m.ConfiguredAxes[2]);
}

TEST(ScaleCompensationFile, BareFileNameIsTakenInTheProgramFolder)
{
    TempFolder home;
    DravoHome dravoHome(home.Path());
    TempFolder::Write(home / "XY.ocf", SampleFile);

    TOpticalRulerTableManager m;
    ASSERT_TRUE(m.LoadFromFile("XY.ocf"));
    EXPECT_EQ(m.CalibratedValues[2], (VectorFloat{5.0f}));
    // The copy matches byte for byte because 100.010002136 parses to 100.01f, which prints with
    // the same twelve digits.
    ASSERT_TRUE(m.SaveToFile("Copy.ocf"));
    EXPECT_EQ(TempFolder::Read(home / "Copy.ocf"), SampleFile);

    TOpticalRulerTableManager missing;
    EXPECT_FALSE(missing.LoadFromFile("Absent.ocf"));
}

TEST(ScaleCompensationFile, StoredDriveLetterPathIsTakenInTheProgramFolderNeverTheWorkingFolder)
{
    TempFolder home, work;
    DravoHome dravoHome(home.Path());
    TempFolder::Write(home / "XY.ocf", SampleFile);
    // A valid table with other values where the working folder would lead.
    std::filesystem::create_directories(work / "C:/Dravo");
    // On a POSIX file system "C:" is an ordinary folder name, so a lookup in the working folder
    // would find a readable decoy. Its Z value is 7, the right file's is 5.
    for (const std::string& decoy : {work / "C:/Dravo/XY.ocf", work / "XY.ocf"})
        TempFolder::Write(decoy, "0\n0\n0\n0\n1\n1\n7\n7\n");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    TOpticalRulerTableManager m;
    const bool loaded = m.LoadFromFile("C:\\Dravo\\XY.ocf");
    // Restored before the assertion: a failing ASSERT_TRUE returns from the test and would leave
    // later tests in the wrong folder.
    std::filesystem::current_path(saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(m.CalibratedValues[2], (VectorFloat{5.0f}));
}

TEST(ScaleCompensationFile, APipeADeviceOrAnOversizedFileIsRefusedAndTheTablesKept)
{
    TempFolder folder;
    // Opening a pipe without a writer normally blocks, and /dev/zero has no end, so both must be
    // refused without waiting for their content.
    ASSERT_EQ(::mkfifo((folder / "pipe.ocf").c_str(), 0644), 0);
    TempFolder::Write(folder / "huge.ocf", SampleFile);
    // The file still begins with a valid table but is one byte over the limit.
    std::filesystem::resize_file(folder / "huge.ocf", kMaxTextFileBytes + 1);
    TOpticalRulerTableManager m;
    TempFolder::Write(folder / "XY.ocf", SampleFile);
    ASSERT_TRUE(m.LoadFromFile(folder / "XY.ocf"));
    for (const std::string& bad : {folder / "pipe.ocf", std::string("/dev/zero"), folder / "huge.ocf"}) {
        EXPECT_FALSE(m.LoadFromFile(bad)) << bad;
        EXPECT_EQ(m.CalibratedValues[2], (VectorFloat{5.0f})) << bad;
    }
}

TEST(ScaleCompensation, ClearEmptiesTablesButKeepsTheFlags)
{
    TOpticalRulerTableManager m = WithXTable({0, 100}, {0, 100.01f});
    m.SetEnabled(true);
    m.StartEnabled = true;
    // X stays active with an empty table, which corrects like one with too few points: 50 remains
    // 50.
    m.Clear();
    EXPECT_TRUE(m.RulerReadouts[0].empty());
    EXPECT_TRUE(m.CalibratedValues[0].empty());
    EXPECT_TRUE(m.ConfiguredAxes[0]);
    EXPECT_TRUE(m.ActiveAxes[0]);
    EXPECT_TRUE(m.StartEnabled);
    EXPECT_EQ(Corrected(m, 50.0f), 50.0f);
}
