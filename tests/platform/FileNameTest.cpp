/*
 * Checks the file name functions first as pure text work, then the file and folder functions
 * against a real temporary folder. The text tests run tables of stored paths through the functions
 * and accept both slash and backslash as separators. The folder tests share a fixture that
 * supplies the temporary folder, and they confirm results through std::filesystem or by reading
 * files back, so a function is not judged by its return value alone.
 */
#include "platform/vcl/SysUtils.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(FileNames, SplitStoredWindowsAndLinuxPathsAlike)
{
    struct Case { const char* name; const char* path; const char* dir; const char* file; const char* ext; };
    // The folder form drops the trailing separator except at a root, where "/" and "C:\" stay
    // whole. The extension starts at the last dot after the last separator, so "Part.1.clf" gives
    // ".clf", "Data.v2\Header1I" gives none and "name." gives just the dot.
    const Case cases[] = {
        {"C:\\Dravo\\Data\\Part1.vmf", "C:\\Dravo\\Data\\", "C:\\Dravo\\Data", "Part1.vmf", ".vmf"},
        {"/home/op/Data/Part1.vmf", "/home/op/Data/", "/home/op/Data", "Part1.vmf", ".vmf"},
        {"Data\\sub/Part.1.clf", "Data\\sub/", "Data\\sub", "Part.1.clf", ".clf"},
        {"Dravo.cfg", "", "", "Dravo.cfg", ".cfg"},
        {"/Insp.bmp", "/", "/", "Insp.bmp", ".bmp"},
        {"C:\\Insp.bmp", "C:\\", "C:\\", "Insp.bmp", ".bmp"},
        {"Data.v2\\Header1I", "Data.v2\\", "Data.v2", "Header1I", ""},
        {"DravoTEMP/", "DravoTEMP/", "DravoTEMP", "", ""},
        {"name.", "", "", "name.", "."},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
    // A dot before a drive colon is no extension's.
    EXPECT_EQ(ExtractFileExt("x.spf:data"), "");
    // Here the dot comes after the colon, so it does start an extension.
    EXPECT_EQ(ExtractFileExt("C:part.vmf"), ".vmf");
}

TEST(FileNames, ChangeFileExtReplacesOnlyTheLastExtensionOfTheName)
{
    struct Case { const char* name; const char* ext; const char* result; };
    // Without an extension in the name the new one is appended, even when the folder has a dot, as
    // in "Data.v2\Part". An empty extension removes the old one together with its dot.
    const Case cases[] = {
        {"/opt/dravo/dravo", ".INI", "/opt/dravo/dravo.INI"},
        {"C:\\Dravo\\Dravo.exe", ".INI", "C:\\Dravo\\Dravo.INI"},
        {"Part.1.vmf", ".txt", "Part.1.txt"},
        {"Data.v2\\Part", ".vmf", "Data.v2\\Part.vmf"},
        {"Part.vmf", "", "Part"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.name, c.ext), c.result) << c.name;
}

TEST(FileNames, IncludeTrailingPathDelimiterAddsOneSeparatorOnlyWhenMissing)
{
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/dravo"), "/opt/dravo/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/dravo/"), "/opt/dravo/");
    // A backslash at the end counts as a separator too, so no slash is added behind it.
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Dravo\\"), "C:\\Dravo\\");
}

class FileSystem : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees another's files. Names
    // are appended straight to dir.Path(), which therefore has to end in a separator.
    TempFolder dir;
};

TEST_F(FileSystem, ForceDirectoriesCreatesEveryLevelOfABackslashPath)
{
    const AnsiString nested = AnsiString(dir.Path()) + "DravoTEMP\\2024\\May";
    ASSERT_FALSE(DirectoryExists(nested));
    EXPECT_TRUE(ForceDirectories(nested));
    // On Linux a backslash is a legal character in a name, so this checks that three nested
    // folders were made and not one with an odd name.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "DravoTEMP/2024/May"));
    EXPECT_TRUE(DirectoryExists(nested));
    EXPECT_TRUE(ForceDirectories(nested + "\\")) << "an existing folder is fine";
    EXPECT_FALSE(ForceDirectories(""));
}

TEST_F(FileSystem, ForceDirectoriesFailsWhereAFileStandsInThePath)
{
    TempFolder::Write(dir / "Header", "x");
    EXPECT_FALSE(ForceDirectories(AnsiString(dir / "Header/sub")));
    // The file may also stand at the very end of the path: something of that name exists, but it
    // is not a folder.
    EXPECT_FALSE(ForceDirectories(AnsiString(dir / "Header")));
}

TEST_F(FileSystem, FileExistsSeesFilesButNotFolders)
{
    TempFolder::Write(dir / "UI.sys", "1");
    std::filesystem::create_directory(dir / "Cardew");
    EXPECT_TRUE(FileExists(AnsiString(dir.Path()) + "UI.sys"));
    EXPECT_FALSE(FileExists(AnsiString(dir.Path()) + "Cardew"));
    EXPECT_TRUE(DirectoryExists(AnsiString(dir.Path()) + "Cardew"));
    EXPECT_FALSE(DirectoryExists(AnsiString(dir.Path()) + "UI.sys"));
    EXPECT_FALSE(FileExists(AnsiString(dir.Path()) + "Dravo.cfg"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FileSystem, CreateDirMakesOneLevelAndRefusesAMissingParentOrAnExistingFolder)
{
    EXPECT_TRUE(CreateDir(AnsiString(dir / "Cardew")));
    EXPECT_FALSE(CreateDir(AnsiString(dir / "Cardew"))) << "exists already";
    EXPECT_FALSE(CreateDir(AnsiString(dir / "a/b"))) << "parent missing";
    // The refused call must not leave the missing parent behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}

TEST_F(FileSystem, DeleteFileRemovesAFileAndReportsWhenThereIsNone)
{
    TempFolder::Write(dir / "Chart.bmp", "BM");
    std::filesystem::create_directory(dir / "folder");
    EXPECT_TRUE(DeleteFile(AnsiString(dir / "Chart.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir / "Chart.bmp"));
    EXPECT_FALSE(DeleteFile(AnsiString(dir / "Chart.bmp")));
    // An empty folder is refused as well, though std::filesystem::remove would delete one.
    EXPECT_FALSE(DeleteFile(AnsiString(dir / "folder")));
    EXPECT_TRUE(std::filesystem::exists(dir / "folder"));
}

TEST_F(FileSystem, RenameFileMovesButNeverOverwritesAnExistingFile)
{
    TempFolder::Write(dir / "old.vmf", "old");
    TempFolder::Write(dir / "taken.vmf", "keep");
    // A plain POSIX rename silently replaces the target, so an existing one has to be detected.
    // The source must survive the refusal too, since it is renamed again below.
    EXPECT_FALSE(RenameFile(AnsiString(dir / "old.vmf"), AnsiString(dir / "taken.vmf")));
    EXPECT_EQ(TempFolder::Read(dir / "taken.vmf"), "keep");
    EXPECT_TRUE(RenameFile(AnsiString(dir.Path()) + "old.vmf", AnsiString(dir.Path()) + "new.vmf"));
    EXPECT_EQ(TempFolder::Read(dir / "new.vmf"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "old.vmf"));
    EXPECT_FALSE(RenameFile(AnsiString(dir / "missing"), AnsiString(dir / "x")));
}

TEST_F(FileSystem, GetCurrentDirNamesTheWorkingFolderWithoutTrailingSeparator)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const AnsiString here = GetCurrentDir();
    // The working folder belongs to the whole process, so it is put back before any check and
    // before the temporary folder goes away.
    std::filesystem::current_path(saved);
    EXPECT_EQ(std::filesystem::canonical(here.str()), std::filesystem::canonical(dir.Path()));
    // AnsiString counts from 1, so the index Length() is the last character.
    EXPECT_NE(here[here.Length()], '/');
}
