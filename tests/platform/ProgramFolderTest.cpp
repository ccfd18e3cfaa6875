/*
 * Checks how stored file names are resolved against the program's folder, and how whole files are
 * read and replaced on disk. The path tests point DravoHome at a chosen folder first and then
 * compare what ProgramFile, NativePath and the file functions make of Windows style names. Some
 * also change the working folder, which the whole process shares, so they collect results, put the
 * folder back and only then compare. The write tests each work in a temporary folder of their own
 * and look at the content, the access rights and the names left behind, both after success and
 * after failure.
 */
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ProgramFolder, IsTheExecutablesFolderWhenDravoHomeIsUnset)
{
    // A null value stands for the variable being unset, which makes the folder of the test
    // executable the expected answer.
    DravoHome home(nullptr);
    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    EXPECT_EQ(ProgramFolder(), exeDir.c_str());
    EXPECT_EQ(ProgramFile("UI.sys"), (exeDir + "UI.sys").c_str());
    EXPECT_EQ(ProgramExeName(), QCoreApplication::applicationFilePath().toStdString().c_str());
}

TEST(ProgramFolder, FollowsDravoHomeWithATrailingSeparator)
{
    TempFolder dir;
    // TempFolder's path ends in a separator. It is cut off here, so ProgramFolder has to add it
    // back to match dir.Path().
    const std::string bare = dir.Path().substr(0, dir.Path().size() - 1);
    DravoHome home(bare.c_str());
    EXPECT_EQ(ProgramFolder(), dir.Path().c_str());
    EXPECT_EQ(ProgramFile("DravoPAR.ini"), (dir.Path() + "DravoPAR.ini").c_str());
}

TEST(ProgramFolder, ResolvesSideFilesAgainstTheProgramFolderNotTheWorkingFolder)
{
    TempFolder program, elsewhere;
    DravoHome home(program.Path().c_str());
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    const AnsiString ui = ProgramFile("UI.sys");
    // The stored name uses a backslash as separator; the resolved path must have a slash in its
    // place, as Comp/XY.ocf.
    const AnsiString ocf = ProgramFile("Comp\\XY.ocf");
    std::filesystem::current_path(saved);
    EXPECT_EQ(ui, (program.Path() + "UI.sys").c_str());
    EXPECT_EQ(ocf, (program.Path() + "Comp/XY.ocf").c_str());
}

TEST(ProgramFolder, LeavesPathsFromTheRootAlone)
{
    DravoHome home("/opt/dravo");
    // A leading slash and a leading double backslash both count as a root. Such paths come back
    // unchanged, backslashes included.
    for (const char* path : {"/data/XY.ocf", "\\\\server\\share\\UI.sys"}) EXPECT_EQ(ProgramFile(path), path);
    EXPECT_EQ(ProgramFile("Dravo.cfg"), "/opt/dravo/Dravo.cfg");
}

TEST(ProgramFolder, TakesAPathWithADriveLetterAsItsBareNameInTheProgramFolder)
{
    DravoHome home("/opt/dravo");
    // Only the part after the last slash, backslash or drive colon survives:
    // c:\Dravo\Setup\Dravo.cfg loses its folders, and C:XY.ocf, which has no separator at all,
    // becomes XY.ocf.
    const std::pair<const char*, const char*> stored[] = {
        {"C:\\Dravo\\XY.ocf", "/opt/dravo/XY.ocf"},
        {"d:/spc/a.spf", "/opt/dravo/a.spf"},
        {"c:\\Dravo\\Setup\\Dravo.cfg", "/opt/dravo/Dravo.cfg"},
        {"C:XY.ocf", "/opt/dravo/XY.ocf"},
    };
    for (const auto& [path, resolved] : stored) {
        EXPECT_EQ(ProgramFile(path), resolved) << path;
        EXPECT_EQ(NativePath(path), resolved) << path;
        // A drive letter does not make a path absolute here, not even when a separator follows the
        // colon.
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
    }
}

TEST(ProgramFolder, APathWithADriveLetterNeverReadsOrWritesTheWorkingFolder)
{
    TempFolder program, work;
    DravoHome home(program.Path());
    TempFolder::Write(program / "XY.ocf", "beside the program");
    // Where the stored path would lead if the working folder decided.
    std::filesystem::create_directories(work / "C:/Dravo");
    // On this file system C: is an ordinary folder name, so a path with its backslashes merely
    // turned round would find this file.
    TempFolder::Write(work / "C:/Dravo/XY.ocf", "working folder");
    // A second decoy, for the case that the bare name is looked up in the working folder.
    TempFolder::Write(work / "XY.ocf", "working folder");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    std::string bytes;
    // Both calls run while the working folder holds the decoys; their results are kept and checked
    // after it has been restored.
    const bool read = ReadFileBytes("C:\\Dravo\\XY.ocf", bytes);
    const bool written = WriteFileAtomically("C:\\Dravo\\Copy.ocf", "copy");
    std::filesystem::current_path(saved);
    EXPECT_TRUE(read);
    EXPECT_EQ(bytes, "beside the program");
    EXPECT_TRUE(written);
    EXPECT_EQ(TempFolder::Read(program / "Copy.ocf"), "copy");
    EXPECT_FALSE(std::filesystem::exists(work / "C:/Dravo/Copy.ocf"));
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own TempFolder
// and sees only its own files.
class AtomicWrite : public ::testing::Test {
protected:
    TempFolder dir;
    // Files in the folder other than the ones named: leftovers of a write.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
        // A directory iterator gives names in no fixed order, so they are sorted before being
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicWrite, CreatesAndThenReplacesTheWholeFile)
{
    const std::string file = dir / "Dravo.cfg";
    ASSERT_TRUE(WriteFileAtomically(AnsiString(file), "first version, rather long\n"));
    EXPECT_EQ(TempFolder::Read(file), "first version, rather long\n");
    // The new content is much shorter than the old, so an overwrite without truncation would leave
    // the old tail behind.
    ASSERT_TRUE(WriteFileAtomically(AnsiString(file), "2nd"));
    EXPECT_EQ(TempFolder::Read(file), "2nd");
    // Empty content is a valid write: it succeeds and leaves an empty file.
    ASSERT_TRUE(WriteFileAtomically(AnsiString(file), ""));
    EXPECT_EQ(TempFolder::Read(file), "");
    // The target must be the only name left after three writes; a forgotten temporary would show
    // up here.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Dravo.cfg"});
}

TEST_F(AtomicWrite, AcceptsAStoredBackslashPathAndKeepsAccessRights)
{
    std::filesystem::create_directory(dir / "Data");
    const std::string file = dir / "Data/Part.vmf";
    TempFolder::Write(file, "old");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(AnsiString(dir.Path()) + "Data\\Part.vmf", "new"));
    EXPECT_EQ(TempFolder::Read(file), "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask removes the file type bits from st_mode. Replacing the content must not reset the
    // rights that were set on the old file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicWrite, ReplacesTheTargetOfALinkAndKeepsTheLink)
{
    std::filesystem::create_directory(dir / "real");
    TempFolder::Write(dir / "real/Dravo.INI", "old");
    std::filesystem::create_symlink(dir / "real/Dravo.INI", dir / "Dravo.INI");
    // Renaming a new file over the link would turn the link into a plain file, so the write has to
    // go to the file it points to.
    ASSERT_TRUE(WriteFileAtomically(AnsiString(dir / "Dravo.INI"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Dravo.INI"));
    EXPECT_EQ(TempFolder::Read(dir / "real/Dravo.INI"), "new");
}

TEST_F(AtomicWrite, FailsWithoutLeftoversWhenTheFolderIsMissing)
{
    EXPECT_FALSE(WriteFileAtomically(AnsiString(dir / "nowhere/x.ini"), "data"));
    // The missing folder must not be created as a side effect either.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(AtomicWrite, FailsWithoutTouchingAFolderThatStandsAtTheTarget)
{
    std::filesystem::create_directory(dir / "Insp.bmp");
    TempFolder::Write(dir / "Insp.bmp/inner", "keep");
    EXPECT_FALSE(WriteFileAtomically(AnsiString(dir / "Insp.bmp"), "BM"));
    EXPECT_EQ(TempFolder::Read(dir / "Insp.bmp/inner"), "keep");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Insp.bmp"});
}

TEST_F(AtomicWrite, FailsInAReadOnlyFolderAndLeavesTheOldFile)
{
    // Root ignores the missing write permission, so the write would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder::Write(dir / "DravoPAR.ini", "[KERNEL]\r\n");
    ::chmod(dir.Path().c_str(), 0555);
    // The outcome is kept until write permission is back, because entries cannot be removed from a
    // folder without it.
    const bool written = WriteFileAtomically(AnsiString(dir / "DravoPAR.ini"), "broken");
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(TempFolder::Read(dir / "DravoPAR.ini"), "[KERNEL]\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"DravoPAR.ini"});
}

TEST_F(AtomicWrite, FailsWhereNoTemporaryCanBeMadeAndLeavesTheFile)
{
    // Nobody, root included, can create a file in /proc.
    const std::string before = TempFolder::Read("/proc/version");
    // Guards the comparison at the end, which would mean nothing if the file could not be read in
    // the first place.
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(WriteFileAtomically("/proc/version", "replaced"));
    EXPECT_EQ(TempFolder::Read("/proc/version"), before);
}

TEST_F(AtomicWrite, ReadFileBytesGivesEveryByteAndRefusesFolders)
{
    // The length is given because the second byte is zero; without it the string would end after
    // the letter a. The line break and the bytes above 0x7F must come back unchanged as well.
    const std::string bytes("a\0b\r\n\xE4\xB8\xAD", 8);
    ASSERT_TRUE(WriteFileAtomically(AnsiString(dir / "bin"), bytes));
    std::string read;
    ASSERT_TRUE(ReadFileBytes(AnsiString(dir / "bin"), read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(ReadFileBytes(AnsiString(dir / "missing"), read));
    EXPECT_FALSE(ReadFileBytes(AnsiString(dir.Path()), read));
    // The buffer still held the eight bytes of the successful read, so this shows that a failed
    // read empties it.
    EXPECT_TRUE(read.empty());
}
