// Whole-file reading and the atomic writer on hostile paths: special files,
// oversized files, writers that die in the middle, names at the length limit.
#include "platform/vcl/FileUtil.h"

#include "support/TempFolder.h"
#include "support/WithoutReadRight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Entries of a folder, sorted.
std::vector<std::string> Entries(const TempFolder& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void MakeSparse(const std::string& path, const std::string& head, uint64_t size)
{
    TempFolder::Write(path, head);
    std::filesystem::resize_file(path, size);
}

}  // namespace

TEST(ReadFileBytes, ReadsRegularFilesOnlyAndNoneBeyondTheBound)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.ini");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.ini");
    MakeSparse(dir / "huge.ini", "[MainForm]\r\n", kMaxTextFileBytes + 1);
    MakeSparse(dir / "limit.ini", "[MainForm]\r\n", kMaxTextFileBytes);

    struct Case {
        std::string path;
        FileReadError error;
    };
    const Case refused[] = {
        {dir / "missing.ini", FileReadError::Missing},
        {dir / "missing/below.ini", FileReadError::Missing},
        {dir / "pipe.ini", FileReadError::NotAFile},  // would wait for a writer for ever
        {dir / "folder.ini", FileReadError::NotAFile},
        {"/dev/zero", FileReadError::NotAFile},  // would be read until memory runs out
        {dir / "zero.ini", FileReadError::NotAFile},
        {dir / "huge.ini", FileReadError::TooLarge},
    };
    for (const Case& c : refused) {
        std::string bytes = "stale";
        FileReadError error = FileReadError::None;
        EXPECT_FALSE(ReadFileBytes(AnsiString(c.path), bytes, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_TRUE(bytes.empty()) << c.path;
    }

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(AnsiString(dir / "limit.ini"), bytes));
    EXPECT_EQ(bytes.size(), kMaxTextFileBytes);
    EXPECT_EQ(bytes.substr(0, 12), "[MainForm]\r\n");
}

TEST(ReadFileBytes, TakesTheCallersBoundAndReadsFilesThatDoNotTellTheirSize)
{
    TempFolder dir;
    TempFolder::Write(dir / "ten", "0123456789");
    std::string bytes;
    FileReadError error = FileReadError::None;
    EXPECT_TRUE(ReadFileBytes(AnsiString(dir / "ten"), bytes, &error, 10));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(ReadFileBytes(AnsiString(dir / "ten"), bytes, &error, 9));
    EXPECT_EQ(error, FileReadError::TooLarge);
    EXPECT_EQ(FileReadErrorText(error, 9), "the file is larger than 9 bytes");
    EXPECT_EQ(FileReadErrorText(FileReadError::TooLarge), "the file is larger than 64 MB");

    // The kernel's files tell a size of 0 and still hold text.
    ASSERT_TRUE(ReadFileBytes("/proc/self/status", bytes));
    EXPECT_NE(bytes.find("Pid:"), std::string::npos);
}

TEST(ReadFileBytes, RefusesAFileWithoutReadPermission)
{
    TempFolder dir;
    const std::string file = dir / "Dravo.INI";
    TempFolder::Write(file, "[MainForm]\r\n");
    const auto held = HoldsWithoutReadRight(dir.Path(), file, [&] {
        std::string bytes;
        FileReadError error = FileReadError::None;
        return !ReadFileBytes(AnsiString(file), bytes, &error) && error == FileReadError::Unreadable;
    });
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
}

namespace {

// Writes a megabyte to file in a child process that is stopped in the middle
// of its write: the child may write no more than 4 kB, so its write raises
// the file-size signal. With dies the signal kills it, as a crash or a kill
// would; otherwise it stays alive in its signal handler, a writer still at
// work. Returns the child's id.
pid_t StartWriterThatStops(const std::string& file, bool dies, TNewFileAccess access = TNewFileAccess::Default)
{
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    if (dies) {
        std::signal(SIGXFSZ, SIG_DFL);
    } else {
        std::signal(SIGXFSZ, [](int) {
            for (;;) ::pause();
        });
    }
    WriteFileAtomically(AnsiString(file), std::string(1 << 20, 'x'), access);
    ::_exit(0);
}

// The entries beside the named files: temporaries.
std::vector<std::string> Others(const TempFolder& dir, const std::vector<std::string>& named)
{
    std::vector<std::string> others;
    for (const std::string& e : Entries(dir))
        if (std::find(named.begin(), named.end(), e) == named.end()) others.push_back(e);
    return others;
}

// The temporaries beside Dravo.INI that hold all a stopped writer wrote (its
// 4096 bytes), once there is one, waiting up to 10 s.
std::vector<std::string> StoppedWritersTemporaries(const TempFolder& dir)
{
    std::vector<std::string> temps;
    for (int i = 0; i < 2000 && temps.empty(); ++i) {
        for (const std::string& e : Others(dir, {"Dravo.INI"}))
            if (std::filesystem::file_size(dir / e) == 4096) temps.push_back(e);
        if (temps.empty()) ::usleep(5000);
    }
    return temps;
}

}  // namespace

TEST(AtomicWriteDebris, AKilledWritersTemporaryGoesWithTheNextWriteOfTheSameFile)
{
    TempFolder dir;
    const std::vector<std::string> files = {"Dravo.INI", "DravoPAR.ini"};
    for (const std::string& f : files) TempFolder::Write(dir / f, "[KERNEL]\r\n");

    for (const std::string& f : files) {
        const pid_t writer = StartWriterThatStops(dir / f, true);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        EXPECT_EQ(TempFolder::Read(dir / f), "[KERNEL]\r\n") << "the old file stays";
    }
    ASSERT_EQ(Others(dir, files).size(), 2u) << "each killed writer left its temporary";

    ASSERT_TRUE(WriteFileAtomically(AnsiString(dir / "Dravo.INI"), "[MainForm]\r\n"));
    EXPECT_EQ(Others(dir, files).size(), 1u) << "only the temporary of the file written goes";
    ASSERT_TRUE(WriteFileAtomically(AnsiString(dir / "DravoPAR.ini"), "[KERNEL]\r\nPlus=1\r\n"));
    EXPECT_EQ(Entries(dir), files);
    EXPECT_EQ(TempFolder::Read(dir / "Dravo.INI"), "[MainForm]\r\n");
}

TEST(AtomicWriteDebris, TheTemporaryOfAWriterStillAtWorkIsLeftAlone)
{
    TempFolder dir;
    const std::string file = dir / "Dravo.INI";
    const pid_t writer = StartWriterThatStops(file, false);
    // Wait until the writer has written what it may.
    const std::vector<std::string> temps = StoppedWritersTemporaries(dir);
    ASSERT_EQ(temps.size(), 1u);

    EXPECT_TRUE(WriteFileAtomically(AnsiString(file), "[MainForm]\r\n"));
    EXPECT_TRUE(std::filesystem::exists(dir / temps[0])) << "a live writer's temporary stays";

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_TRUE(WriteFileAtomically(AnsiString(file), "[MainForm]\r\nTop=4\r\n"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"Dravo.INI"});
    EXPECT_EQ(TempFolder::Read(file), "[MainForm]\r\nTop=4\r\n");
}

TEST(AtomicWriteNames, WritesAndRewritesNamesUpToTheFileSystemsLimit)
{
    TempFolder dir;
    for (const size_t length : {size_t(250), size_t(255)}) {
        const std::string name = std::string(length - 4, 'n') + ".ini";
        ASSERT_TRUE(WriteFileAtomically(AnsiString(dir / name), "first")) << length;
        ASSERT_TRUE(WriteFileAtomically(AnsiString(dir / name), "second")) << length;
        EXPECT_EQ(TempFolder::Read(dir / name), "second") << length;
        std::filesystem::remove(dir / name);
        EXPECT_TRUE(Entries(dir).empty()) << length;
    }
}

TEST(AtomicWriteTarget, NeverReplacesAPipeAtThePath)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "Dravo.INI").c_str(), 0644), 0);
    EXPECT_FALSE(WriteFileAtomically(AnsiString(dir / "Dravo.INI"), "[MainForm]\r\n"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "Dravo.INI"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"Dravo.INI"});
}

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The process's umask set for one test and put back after it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

// A file that a write creates gets the access asked for; a file that exists
// keeps its own, whichever was asked.
TEST(AtomicWriteAccess, ANewFileTakesTheAccessAskedForAndAnExistingOneKeepsItsOwn)
{
    const ScopedUmask mask(022);
    struct Case {
        const char* Name;
        int Existing;  // the mode of the file before the write, -1 for none
        TNewFileAccess Access;
        mode_t After;
    } cases[] = {
        {"new, default", -1, TNewFileAccess::Default, 0644},
        {"new, owner only", -1, TNewFileAccess::OwnerOnly, 0600},
        {"0640, default", 0640, TNewFileAccess::Default, 0640},
        {"0640, owner only", 0640, TNewFileAccess::OwnerOnly, 0640},
        {"0604, owner only", 0604, TNewFileAccess::OwnerOnly, 0604},
        {"0666, default", 0666, TNewFileAccess::Default, 0666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder dir;
        const std::string file = dir / "Dravo.INI";
        if (c.Existing >= 0) {
            TempFolder::Write(file, "[MainForm]\r\n");
            ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.Existing)), 0);
        }
        ASSERT_TRUE(WriteFileAtomically(AnsiString(file), "[PSWD]\r\npswd=x\r\n", c.Access));
        EXPECT_EQ(ModeOf(file), c.After);
        ASSERT_TRUE(WriteFileAtomically(AnsiString(file), "[PSWD]\r\npswd=y\r\n", c.Access));
        EXPECT_EQ(ModeOf(file), c.After) << "a second write keeps it";
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"Dravo.INI"});
    }
}

// While the bytes are written, the temporary of a file that holds secrets
// or replaces one is its owner's alone: no other user can open it and read
// the new bytes before they take the old file's rights.
TEST(AtomicWriteAccess, TheTemporaryIsTheOwnersAloneWhileTheBytesAreWritten)
{
    const ScopedUmask mask(022);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a 0644 file" : "a new file of the owner only");
        TempFolder dir;
        const std::string file = dir / "Dravo.INI";
        if (existing) {
            TempFolder::Write(file, "[MainForm]\r\n");
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        }
        const pid_t writer = StartWriterThatStops(file, false, TNewFileAccess::OwnerOnly);
        const std::vector<std::string> temps = StoppedWritersTemporaries(dir);
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_EQ(ModeOf(dir / temps[0]), 0600u);
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        if (existing) { EXPECT_EQ(ModeOf(file), 0644u) << "the old file stays as it was"; }
    }
}
