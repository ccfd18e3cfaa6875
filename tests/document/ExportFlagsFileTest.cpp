// The output-item flags and their side file in the program folder.
#include "DocumentForm.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Builds the file's content from a digit string, one character to a line: "000" becomes
// "0\n0\n0\n". The line end can be replaced to imitate files with carriage returns.
std::string Lines(const std::string& digits, const char* end = "\n")
{
    std::string bytes;
    for (char c : digits) bytes += std::string(1, c) + end;
    return bytes;
}

class ExportFlagsFileTest : public ::testing::Test {
protected:
    TempFolder program;
    TempFolder working;
    // Members are constructed in the order they are declared: the folder must exist before home
    // takes its path, and home must be in place before doc is constructed.
    DravoHome home{program.Path()};
    TGeometricSet doc;
};

}  // namespace

TEST_F(ExportFlagsFileTest, SavedFileHasOneDigitLinePerFlag)
{
    for (int i = 0; i < ExportItemFlags::Count; ++i) EXPECT_TRUE(doc.ExportFlags[i]);
    ASSERT_TRUE(doc.SaveExportFlags());
    EXPECT_EQ(TempFolder::Read(program / "UI.sys"), Lines(std::string(81, '1')));

    doc.ExportFlags[20] = false;  // the circle's area
    doc.ExportFlags[80] = false;  // the rectangle's height
    ASSERT_TRUE(doc.SaveExportFlags());
    std::string expected(81, '1');
    // The line number counted from 0 is the flag's index, so clearing flags 20 and 80 changes
    // exactly these two characters.
    expected[20] = expected[80] = '0';
    EXPECT_EQ(TempFolder::Read(program / "UI.sys"), Lines(expected));

    TGeometricSet other;
    other.LoadExportFlags();
    EXPECT_EQ(other.ExportFlags.Flags, doc.ExportFlags.Flags);
    // Run on flags just loaded with two cleared, so it shows the defaults being written over
    // loaded values.
    other.SetDefaultExportFlags();
    EXPECT_TRUE(other.ExportFlags[20] && other.ExportFlags[80]);
}

TEST_F(ExportFlagsFileTest, ReadsWhatTheFileHoldsUpToItsEndOrADamagedToken)
{
    std::string zeros(81, '0');
    struct Case {
        const char* name;
        std::string bytes;
        int zeroCount;  // flags 0 .. zeroCount - 1 cleared, the rest set
    };
    const Case cases[] = {
        {"none", "", 0},
        {"carriage returns", Lines(zeros, "\r\n"), 81},
        {"short file", Lines("000"), 3},
        {"other digit", Lines("00") + "2\n0\n", 2},
        {"word", Lines("0") + "yes\n0\n", 1},
        {"longer than 81 lines", Lines(zeros + "1111"), 81},
    };
    // Reading stops at the first token that is neither 0 nor 1. In "other digit" the 2 stands at
    // flag 2, so the 0 after it is not applied and flag 3 stays set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(program / "UI.sys");
        // A name starting with n means that no file is written, so any further case that needs a
        // file must begin with another letter.
        if (*c.name != 'n') TempFolder::Write(program / "UI.sys", c.bytes);
        TGeometricSet fresh;
        fresh.LoadExportFlags();
        for (int i = 0; i < ExportItemFlags::Count; ++i) EXPECT_EQ(fresh.ExportFlags[i], i >= c.zeroCount) << i;
    }
}

TEST_F(ExportFlagsFileTest, TakenFromTheProgramFolderNotTheWorkingFolder)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(working.Path());
    // The two files disagree on purpose: all zeros here, "1110" in the program folder. Flag 0 set
    // and flag 3 cleared can only come from the latter, and flag 4 lies past its end and keeps its
    // default.
    TempFolder::Write(working / "UI.sys", Lines(std::string(81, '0')));
    TempFolder::Write(program / "UI.sys", Lines("1110"));
    doc.LoadExportFlags();
    EXPECT_TRUE(doc.ExportFlags[0]);
    EXPECT_FALSE(doc.ExportFlags[3]);
    EXPECT_TRUE(doc.ExportFlags[4]);
    ASSERT_TRUE(doc.SaveExportFlags());
    EXPECT_EQ(TempFolder::Read(working / "UI.sys"), Lines(std::string(81, '0')));
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(saved);
}

TEST_F(ExportFlagsFileTest, FileThatCannotBeWrittenIsReportedAndKept)
{
    // A folder bearing the file's name makes opening it for writing fail, whatever rights the user
    // running the test has.
    std::filesystem::create_directory(program / "UI.sys");
    // The answer is queued first because the message box comes up inside SaveExportFlags.
    Responder().Answer(IDOK);
    doc.ExportFlags[5] = false;
    EXPECT_FALSE(doc.SaveExportFlags());
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, program / "UI.sys" + VmMessage->ResultTexts[99]);
    EXPECT_TRUE(std::filesystem::is_directory(program / "UI.sys"));
    EXPECT_FALSE(doc.ExportFlags[5]);
}
