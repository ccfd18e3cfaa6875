// Named mutexes over lock files in the user's own folder, the folder itself,
// and the holder's socket as other users and bursts of clients meet it.
#include "support/AsAnotherUser.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include "platform/win/SingleInstance.h"
#include "platform/win/WinFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether some open file holds a lock on the file, as another program
// trying to take the mutex would find.
bool LockHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

unsigned Mode(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

void PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }

// Lets this process's servers run until the condition holds, at most ms.
bool PumpUntil(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        PumpEvents();
        ::usleep(1000);
    }
    return true;
}

// A request to a server of this process over a raw client, its events run
// while the answer is awaited.
RequestOutcome AskHere(int fd, const std::string& request, std::string* answer = nullptr)
{
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return RequestOutcome::Closed;
    RequestOutcome outcome = RequestOutcome::Silent;
    PumpUntil([&] {
        outcome = AskRaw(fd, "", 0, answer);
        return outcome != RequestOutcome::Silent;
    }, 3000);
    return outcome;
}

TEST(NamedMutex, CreatedOnceOpenedWhileHeldAndGoneWithItsLastHandle)
{
    TempFolder runtime;
    ScopedEnv folder("DRAVO_RUNTIME_DIR", runtime / "locks");
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Probe_Mutex"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE first = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(::stat((runtime / "locks").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder is made for the user alone";

    HANDLE again = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Probe_Mutex");
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(ReleaseMutex(first), FALSE) << "nothing owns it";
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // Another folder, another mutex.
    {
        ScopedEnv other("DRAVO_RUNTIME_DIR", runtime / "other");
        EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Probe_Mutex"), nullptr);
    }
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(again));
    HANDLE last = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Probe_Mutex");
    EXPECT_NE(last, nullptr) << "a handle is still open";
    EXPECT_TRUE(CloseHandle(opened));
    EXPECT_TRUE(CloseHandle(last));

    // Every handle closed: the name is free and the next creator is first.
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Probe_Mutex"), nullptr);
    EXPECT_FALSE(ReleaseMutex(last));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE next = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(next);
}

// Where the locks and sockets go: the folder named, when it is a real folder
// of the user's own that neither the group nor others may write to; else a
// folder of the user's own made 0700 in the temp folder, else one in the
// home folder, with one stderr line for what was refused. With none usable
// the program runs as the only instance.
TEST(RuntimeFolder, OnlyAFolderOfTheUsersOwnThatNoOneElseWritesIsUsed)
{
    enum class Used { Named, InTemp, InHome, None };
    struct Case {
        const char* Name;
        std::function<void(const std::string& named, const std::string& inTemp)> Prepare;
        Used Expected;
        const char* Reason;
        bool RootOnly = false;
    };
    const auto folder = [](const std::string& path, fs::perms perms) {
        fs::create_directories(path);
        fs::permissions(path, perms);
    };
    const Case cases[] = {
        {"missing: made 0700", [](const std::string&, const std::string&) {}, Used::Named, ""},
        {"0700 own", [&](const std::string& n, const std::string&) { folder(n, fs::perms::owner_all); }, Used::Named,
         ""},
        {"0755 own: others read only",
         [&](const std::string& n, const std::string&) { folder(n, fs::perms(0755)); }, Used::Named, ""},
        {"0777 own", [&](const std::string& n, const std::string&) { folder(n, fs::perms(0777)); }, Used::InTemp,
         "writable by others"},
        {"0770 own", [&](const std::string& n, const std::string&) { folder(n, fs::perms(0770)); }, Used::InTemp,
         "writable by others"},
        {"another user's",
         [&](const std::string& n, const std::string&) {
             folder(n, fs::perms::owner_all);
             ASSERT_EQ(::chown(n.c_str(), NobodyUid, NobodyUid), 0);
         },
         Used::InTemp, "owned by another user", true},
        {"a link to a 0700 folder of the user's own",
         [&](const std::string& n, const std::string&) {
             folder(n + "-real", fs::perms::owner_all);
             fs::create_directory_symlink(n + "-real", n);
         },
         Used::InTemp, "a symbolic link"},
        {"0777 own, and the one in the temp folder too",
         [&](const std::string& n, const std::string& t) {
             folder(n, fs::perms(0777));
             folder(t, fs::perms(0777));
         },
         Used::InHome, "writable by others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.RootOnly && ::geteuid() != 0)
            continue;
        TempFolder root;
        fs::create_directory(root / "tmp");
        fs::create_directory(root / "home");
        ScopedEnv tmp("TMPDIR", root / "tmp");
        ScopedEnv home("HOME", root / "home");
        const std::string named = root / "named";
        const std::string uid = std::to_string(::geteuid());
        const std::string inTemp = root / ("tmp/dravo-" + uid);
        const std::string inHome = root / ("home/.dravo-runtime-" + uid);
        ScopedEnv runtime("DRAVO_RUNTIME_DIR", named);
        c.Prepare(named, inTemp);
        const std::string expected =
            c.Expected == Used::Named ? named : c.Expected == Used::InTemp ? inTemp : inHome;

        testing::internal::CaptureStderr();
        std::string why;
        const std::string used = UserRuntimeFolder(why);
        HANDLE h = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
        const DWORD error = GetLastError();
        HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Probe_Mutex");
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(used, expected);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(error, ERROR_SUCCESS);
        EXPECT_NE(opened, nullptr);
        EXPECT_TRUE(LockHeld(expected + "/Probe_Mutex.lock")) << "a second program finds the lock";
        if (c.Expected == Used::Named) {
            EXPECT_EQ(said, "");
            if (std::string(c.Name).rfind("0755", 0) == 0)
                EXPECT_EQ(Mode(named), 0755u) << "a folder in use keeps its mode";
            else
                EXPECT_EQ(Mode(named), 0700u);
        } else {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(named + " refused (" + c.Reason + ")"), std::string::npos) << said;
            EXPECT_NE(said.find("using " + expected), std::string::npos) << said;
            EXPECT_EQ(Mode(expected), 0700u) << "the fallback is made for the user alone";
            const std::string real = fs::is_symlink(named) ? named + "-real" : named;
            EXPECT_TRUE(fs::is_empty(real)) << "nothing is placed in a refused folder";
        }
        CloseHandle(opened);
        CloseHandle(h);
    }
}

// With no folder to trust at all the program runs as the only instance, and
// says why.
TEST(RuntimeFolder, WithoutAnyFolderToTrustTheProgramRunsAlone)
{
    TempFolder root;
    const std::string uid = std::to_string(::geteuid());
    for (const std::string& f : {root / "named", root / ("dravo-" + uid)}) {
        fs::create_directory(f);
        fs::permissions(f, fs::perms(0777));
    }
    ScopedEnv tmp("TMPDIR", root.Path());
    ScopedEnv home("HOME", "/");
    ScopedEnv runtime("DRAVO_RUNTIME_DIR", root / "named");
    testing::internal::CaptureStderr();
    std::string why;
    EXPECT_EQ(UserRuntimeFolder(why), "");
    HANDLE h = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_NE(why.find(root / ("dravo-" + uid) + " refused (writable by others)"), std::string::npos) << why;
    EXPECT_NE(said.find("running as the only instance"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(root / "named/Probe_Mutex.lock"));
    CloseHandle(h);
}

// A symbolic link planted at the lock path is never followed: a lock file
// of the program takes its place, and what the link named stays untouched.
TEST(NamedMutex, ALinkAtTheLockPathIsReplacedByALockFile)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
        TempFolder root;
        const std::string locks = root / "locks";
        fs::create_directory(locks);
        fs::permissions(locks, fs::perms::owner_all);
        const std::string target = root / "target";
        if (!dangling)
            TempFolder::Write(target, "keep");
        const std::string lockPath = locks + "/Probe_Mutex.lock";
        fs::create_symlink(target, lockPath);
        ScopedEnv runtime("DRAVO_RUNTIME_DIR", locks);

        testing::internal::CaptureStderr();
        HANDLE h = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
        const DWORD error = GetLastError();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(error, ERROR_SUCCESS);
        EXPECT_EQ(said.find("only instance"), std::string::npos) << said;
        EXPECT_NE(said.find(lockPath + " was a symbolic link"), std::string::npos) << said;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockPath)));
        EXPECT_EQ(Mode(lockPath), 0600u);
        EXPECT_TRUE(LockHeld(lockPath)) << "a second program finds the lock";
        if (dangling) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        } else {
            EXPECT_EQ(TempFolder::Read(target), "keep");
            EXPECT_FALSE(LockHeld(target));
        }
        CloseHandle(h);
    }
}

// The holder answers the next start, but a connection of another user is
// closed unanswered, even when the folder and the socket would let it in.
TEST(HolderSocket, AnotherUsersConnectionIsClosedUnanswered)
{
    TempFolder root;
    const std::string locks = root / "locks";
    ScopedEnv runtime("DRAVO_RUNTIME_DIR", locks);
    HANDLE h = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    const std::string socket = locks + "/Probe_Mutex.socket";
    ASSERT_TRUE(fs::is_socket(socket));

    const int own = ConnectRaw(socket);
    ASSERT_GE(own, 0);
    std::string answer;
    EXPECT_EQ(AskHere(own, "FIND no such window\n", &answer), RequestOutcome::Answered);
    EXPECT_EQ(answer, "0\n");
    ::close(own);

    // Open to the other user up to the socket: only the server's check is left.
    fs::permissions(root.Path(), fs::perms(0711));
    fs::permissions(locks, fs::perms(0711));
    fs::permissions(socket, fs::perms(0777));
    const auto outcome = ExitCodeAsNobody(
        [&] {
            const int fd = ConnectRaw(socket);
            return fd < 0 ? static_cast<int>(RequestOutcome::Unreachable)
                          : static_cast<int>(AskRaw(fd, "FIND no such window\n", 3000));
        },
        PumpEvents);
    CloseHandle(h);
    if (!outcome)
        GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(*outcome, static_cast<int>(RequestOutcome::Closed));
}

// A burst of clients past the limit closes the oldest ones; the holder keeps
// listening and answers the next start.
TEST(HolderSocket, ABurstOfClientsClosesTheOldestAndTheNextStartIsAnswered)
{
    TempFolder root;
    ScopedEnv runtime("DRAVO_RUNTIME_DIR", root / "locks");
    HANDLE h = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    const std::string socket = root / "locks/Probe_Mutex.socket";
    constexpr int Limit = 16;
    std::vector<int> clients;
    for (int i = 0; i < 3 * Limit; ++i) {
        const int fd = ConnectRaw(socket);
        ASSERT_GE(fd, 0) << i;
        clients.push_back(fd);
        PumpEvents();
    }
    const auto closedCount = [&] {
        return std::count_if(clients.begin(), clients.end(), [](int fd) { return ClosedByPeer(fd); });
    };
    EXPECT_TRUE(PumpUntil([&] { return closedCount() == 2 * Limit; }));
    for (int i = 0; i < 3 * Limit; ++i)
        EXPECT_EQ(ClosedByPeer(clients[i]), i < 2 * Limit) << i;

    const int next = ConnectRaw(socket);
    ASSERT_GE(next, 0);
    std::string answer;
    EXPECT_EQ(AskHere(next, "FIND no such window\n", &answer), RequestOutcome::Answered);
    EXPECT_EQ(answer, "0\n");
    ::close(next);
    for (int fd : clients)
        ::close(fd);
    CloseHandle(h);
}

// The window another program offers is trusted only when both its socket
// file and the process listening on it are this user's.
TEST(WindowSearch, AWindowSocketOfAnotherUserIsNoWindow)
{
    TempFolder root;
    const std::string locks = root / "locks";
    const std::string open = root / "open";
    fs::create_directory(locks);
    fs::permissions(locks, fs::perms::owner_all);
    fs::create_directory(open);
    fs::permissions(open, fs::perms(0777));
    fs::permissions(root.Path(), fs::perms(0711));
    ScopedEnv runtime("DRAVO_RUNTIME_DIR", locks);
    ServerAsNobody other(open + "/Cardew.window", "7\n");
    if (!other.Listening())
        GTEST_SKIP() << "no other user to run as";
    const std::string planted = locks + "/Cardew.window";
    ASSERT_EQ(::rename((open + "/Cardew.window").c_str(), planted.c_str()), 0);

    for (const bool chowned : {false, true}) {
        SCOPED_TRACE(chowned ? "socket file made this user's" : "socket file of the other user");
        if (chowned) {
            ASSERT_EQ(::chown(planted.c_str(), ::geteuid(), ::getegid()), 0);
        }
        const int probe = ConnectRaw(planted);
        ASSERT_GE(probe, 0);
        std::string answer;
        EXPECT_EQ(AskRaw(probe, "FIND Cardew\n", 3000, &answer), RequestOutcome::Answered);
        EXPECT_EQ(answer, "7\n") << "the other user's server answers";
        ::close(probe);
        EXPECT_EQ(FindWindowA(nullptr, "Cardew"), nullptr);
    }
}

TEST(NamedMutex, ANameNeverReachesOutsideTheFolder)
{
    TempFolder runtime;
    ScopedEnv folder("DRAVO_RUNTIME_DIR", runtime / "locks");
    HANDLE h = CreateMutexA(nullptr, FALSE, "../escape/Global\\x");
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(std::filesystem::exists(runtime / "escape"));
    EXPECT_TRUE(std::filesystem::exists(runtime / "locks/.._escape_Global_x.lock"));
    CloseHandle(h);
}

}  // namespace
