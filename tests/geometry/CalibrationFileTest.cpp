/*
 * Checks that calibration records keep their numbers as text. The tests fill a TCalibrate, or
 * write a record by hand, and read it back through files or streams. A record holds one number per
 * line: the model, that model's coefficient vectors, then the stage X and Y. The refusal tests
 * take a CalibrationState before the call and compare it afterwards, which catches a read that
 * fails halfway after storing something. Each test makes its own objects and folder, so the order
 * in which they run does not matter.
 */
#include "geometry/Calibrate.h"

#include "CalibrationState.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Values that six significant digits would not give back.
void FillAwkward(TCalibrate& c)
{
    Matrix* vectors[] = {&c.CoeffLinear, &c.CoeffLinearMatrix, &c.InverCoeffLinearMatrix, &c.CoeffNonLinear,
                         &c.InverCoeffNonLinear};
    // n runs on across all five vectors, so places in different vectors differ too and a swap
    // would show. Every third value is negative and every fourth is scaled down: n = 12 gives -12
    // / 7 * 1e-7, about -1.71e-7.
    int n = 0;
    for (Matrix* m : vectors)
        for (int i = 0; i < m->Rows; ++i) {
            ++n;
            m->Data[i] = (n % 3 == 0 ? -1.0 : 1.0) * n / 7.0 * (n % 4 == 0 ? 1e-7 : 1.0);
        }
    // Must come after the loop, which has already filled these places. With six digits 146.800784
    // would come back as 146.801.
    c.CoeffLinear.Data[2] = 146.800784;
    c.CoeffLinear.Data[0] = 0.0051234567;
    c.InitialPoint.X = 150.00000049;
    c.InitialPoint.Y = 80.123456789012345;
}

// Picks the vectors that a record of the given model carries. The affine model has no inverse
// vector in the record, the other two have one. Any other method value falls into the second-order
// branch.
std::vector<std::vector<double>> ModelVectors(const TCalibrate& c, BYTE method)
{
    switch (method) {
    case TCalibrate::MethodLinear: return {Values(c.CoeffLinear)};
    case TCalibrate::MethodMatrix: return {Values(c.CoeffLinearMatrix), Values(c.InverCoeffLinearMatrix)};
    default: return {Values(c.CoeffNonLinear), Values(c.InverCoeffNonLinear)};
    }
}

// getline drops the line ends, and a final newline adds no empty entry, so a record of nine ended
// lines gives nine strings.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CalibrationFile, EachModelSavesItsVectorsAndLoadsThemBackExactly)
{
    struct Case {
        BYTE Method;
        // One line for the model, one per coefficient and two for the stage position: 1 + 6 + 2 =
        // 9, 1 + 8 + 8 + 2 = 19 and 1 + 12 + 12 + 2 = 27.
        size_t Lines;
    };
    const Case cases[] = {{TCalibrate::MethodLinear, 9}, {TCalibrate::MethodMatrix, 19}, {TCalibrate::MethodNonLinear, 27}};
    TempFolder dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.Method));
        TCalibrate saved;
        FillAwkward(saved);
        saved.Method = k.Method;
        const std::string file = dir / "Lens.clf";
        ASSERT_TRUE(saved.SaveToFile(AnsiString(file)));

        const std::string text = TempFolder::Read(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(k.Lines));
        EXPECT_EQ(text.find('\r'), std::string::npos);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        // to_string promotes the BYTE to int, so the expected text is the digit and not the
        // character with that code.
        EXPECT_EQ(Lines(text).front(), std::to_string(k.Method));

        TCalibrate loaded;
        loaded.Method = k.Method;
        ASSERT_TRUE(loaded.LoadFromFile(AnsiString(file)));
        // Compared with == and no tolerance: the text must hold enough digits to give back the
        // same double, which can take 17 significant ones.
        EXPECT_EQ(ModelVectors(loaded, k.Method), ModelVectors(saved, k.Method));
        EXPECT_EQ(loaded.InitialPoint.X, saved.InitialPoint.X);
        EXPECT_EQ(loaded.InitialPoint.Y, saved.InitialPoint.Y);
    }
}

TEST(CalibrationFile, LoadingAnotherModelKeepsConvertingWithTheCurrentOne)
{
    TempFolder dir;
    TCalibrate other;
    FillAwkward(other);
    other.Method = TCalibrate::MethodNonLinear;
    ASSERT_TRUE(other.SaveToFile(AnsiString(dir / "second.clf")));

    TCalibrate c;
    FillDistinct(c);
    // Replaces the FillDistinct values with a mapping that is easy to follow by hand: x = 0.01 * u
    // + 5 and y = -0.01 * v + 3. It has to be in place before the state is taken.
    SetValues(c.CoeffLinear, {0.01, 0, 5, 0, -0.01, 3});
    c.Method = TCalibrate::MethodLinear;
    const CalibrationState before(c);
    ASSERT_TRUE(c.LoadFromFile(AnsiString(dir / "second.clf")));

    // The record's model only decides which vectors are filled. The stage position is taken over
    // as well, while the model in use and the other vectors stay.
    EXPECT_EQ(c.Method, TCalibrate::MethodLinear);
    EXPECT_EQ(Values(c.CoeffNonLinear), Values(other.CoeffNonLinear));
    EXPECT_EQ(Values(c.InverCoeffNonLinear), Values(other.InverCoeffNonLinear));
    EXPECT_EQ(c.InitialPoint.X, other.InitialPoint.X);
    EXPECT_EQ(c.InitialPoint.Y, other.InitialPoint.Y);
    EXPECT_EQ(Values(c.CoeffLinear), before.Linear);
    EXPECT_EQ(Values(c.CoeffLinearMatrix), before.Matrix_);
    EXPECT_EQ(Values(c.InverCoeffLinearMatrix), before.InverseMatrix);

    // With the stage at the initial point no travel is added, so pixel (100, 200) gives 0.01 * 100
    // + 5 = 6 and -0.01 * 200 + 3 = 1.
    c.SetStagePosition(c.InitialPoint);
    TImgPoint p(100, 200);
    c.ImageToMachine(p);
    EXPECT_NEAR(p.X, 6.0, 1e-12);
    EXPECT_NEAR(p.Y, 1.0, 1e-12);
}

TEST(CalibrationFile, FilesWithSixDigitsStillRead)
{
    TempFolder dir;
    TempFolder::Write(dir / "old.clf", "1\n0.00512346\n2e-05\n146.801\n-0.000123457\n-0.01\n82.4\n1.5e-06\n-2e-06\n"
                                       "195.18\n0.5\n-28652.3\n-1.2\n-100\n8240\n3e-06\n1e-06\n150\n79.9999\n");
    TCalibrate c;
    ASSERT_TRUE(c.LoadFromFile(AnsiString(dir / "old.clf")));
    EXPECT_EQ(Values(c.CoeffLinearMatrix),
              (std::vector<double>{0.00512346, 2e-05, 146.801, -0.000123457, -0.01, 82.4, 1.5e-06, -2e-06}));
    EXPECT_EQ(Values(c.InverCoeffLinearMatrix),
              (std::vector<double>{195.18, 0.5, -28652.3, -1.2, -100, 8240, 3e-06, 1e-06}));
    EXPECT_EQ(c.InitialPoint.X, 150.0);
    EXPECT_EQ(c.InitialPoint.Y, 79.9999);
}

TEST(CalibrationFile, DamagedFilesAreRefusedWholeAndChangeNothing)
{
    // The smallest complete record: model 0, six affine coefficients and the stage position, nine
    // lines in all. Each damaged case but the empty one is derived from it.
    const std::string good = "0\n0.01\n0\n9\n0\n0.01\n9\n10\n10\n";
    // count must not exceed the number of lines. A count of 5 keeps the model and four
    // coefficients, 8 loses just the stage Y.
    const auto joined = [](const std::vector<std::string>& lines, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += lines[i] + "\n";
        return text;
    };
    // line counts from 1, as in the case names: replaced(9, "inf") changes the stage Y.
    const auto replaced = [&](int line, const std::string& value) {
        std::vector<std::string> lines = Lines(good);
        lines[static_cast<size_t>(line - 1)] = value;
        return joined(lines, lines.size());
    };
    struct Case {
        const char* What;
        std::string Text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut after line 5", joined(Lines(good), 5)},
        {"no stage Y", joined(Lines(good), 8)},
        {"abc on line 3", replaced(3, "abc")},
        {"number with a tail", replaced(4, "9x")},
        {"not a number", replaced(2, "nan")},
        {"infinite stage position", replaced(9, "inf")},
        {"beyond the doubles", replaced(6, "1e999")},
        {"model 7", replaced(1, "7")},
        {"negative model", replaced(1, "-1")},
        {"model not whole", replaced(1, "1.5")},
        {"projective model, affine length", replaced(1, "1")},
    };
    TempFolder dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        TempFolder::Write(dir / "bad.clf", k.Text);
        TCalibrate c;
        FillDistinct(c);
        const CalibrationState before(c);
        EXPECT_FALSE(c.LoadFromFile(AnsiString(dir / "bad.clf")));
        EXPECT_EQ(CalibrationState(c), before);

        // The same text goes through the stream reader too, so the refusal is shown to hold
        // without a file.
        std::istringstream in(k.Text);
        EXPECT_FALSE(c.ReadFromStream(in));
        EXPECT_EQ(CalibrationState(c), before);
    }
    // The good record itself reads, so the cases above fail by their damage.
    TCalibrate c;
    std::istringstream in(good);
    EXPECT_TRUE(c.ReadFromStream(in));
    EXPECT_EQ(Values(c.CoeffLinear), (std::vector<double>{0.01, 0, 9, 0, 0.01, 9}));
}

TEST(CalibrationFile, FilesThatCannotBeOpenedAndUnusableStreamsReportFalse)
{
    TempFolder dir;
    TCalibrate c;
    FillDistinct(c);
    const CalibrationState before(c);
    EXPECT_FALSE(c.LoadFromFile(AnsiString(dir / "missing.clf")));
    // A folder exists but is no readable record, which is a different failure from a missing name.
    EXPECT_FALSE(c.LoadFromFile(AnsiString(dir.Path())));
    EXPECT_EQ(CalibrationState(c), before);
    // A pipe with no writer is refused at once, not waited on, and stays.
    ASSERT_EQ(::mkfifo((dir / "pipe.clf").c_str(), 0644), 0);
    EXPECT_FALSE(c.LoadFromFile(AnsiString(dir / "pipe.clf")));
    EXPECT_EQ(CalibrationState(c), before);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.clf"));

    // The text is a complete affine record, so the failbit set next is the one reason for the
    // refusal.
    std::istringstream in("0\n1\n2\n3\n4\n5\n6\n7\n8\n");
    in.setstate(std::ios::failbit);
    EXPECT_FALSE(c.ReadFromStream(in));
    EXPECT_EQ(CalibrationState(c), before);

    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(c.WriteToStream(out));
    EXPECT_TRUE(out.str().empty());
}

TEST(CalibrationFile, AFailedSaveLeavesTheOldFile)
{
    TCalibrate c;
    FillAwkward(c);
    // Nobody, root included, can create a file in /proc.
    const std::string before = TempFolder::Read("/proc/version");
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(c.SaveToFile("/proc/version"));
    EXPECT_EQ(TempFolder::Read("/proc/version"), before);

    TempFolder dir;
    EXPECT_FALSE(c.SaveToFile(AnsiString(dir / "no such folder/Lens.clf")));
    // Root may write whatever the permission bits say, so the read-only folder would prove nothing
    // there.
    if (::geteuid() != 0) {
        TempFolder::Write(dir / "Lens.clf", "old");
        ::chmod(dir.Path().c_str(), 0555);
        // The result is kept until the folder is writable again, because entries of a read-only
        // folder cannot be removed. The mode blocks new names in the folder but not writing into
        // the existing file, so a save straight into Lens.clf would succeed here.
        const bool saved = c.SaveToFile(AnsiString(dir / "Lens.clf"));
        ::chmod(dir.Path().c_str(), 0755);
        EXPECT_FALSE(saved);
        EXPECT_EQ(TempFolder::Read(dir / "Lens.clf"), "old");
    }
}

TEST(CalibrationFile, BareNamesResolveAgainstTheProgramFolder)
{
    TempFolder home;
    // Declared after the folder, so it is destroyed first and the folder outlives it.
    DravoHome at(home.Path());
    std::filesystem::create_directory(home / "Cal");
    TCalibrate c;
    FillAwkward(c);
    // Saved with a backslash and loaded below with a slash: both must lead to the same file.
    ASSERT_TRUE(c.SaveToFile("Cal\\Lens.clf"));
    EXPECT_TRUE(std::filesystem::exists(home / "Cal/Lens.clf"));
    // Looks in the working directory, where a plain relative open would have put the file.
    EXPECT_FALSE(std::filesystem::exists("Cal/Lens.clf"));

    TCalibrate loaded;
    ASSERT_TRUE(loaded.LoadFromFile("Cal/Lens.clf"));
    EXPECT_EQ(Values(loaded.CoeffLinear), Values(c.CoeffLinear));
}

}  // namespace
