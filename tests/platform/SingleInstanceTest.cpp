// Named mutexes over lock files in the user's own folder.
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include "platform/win/SingleInstance.h"
#include "platform/win/WinFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

TEST(NamedMutex, AFolderThatCannotBeTrustedLeavesTheProgramAlone)
{
    TempFolder runtime;
    std::filesystem::create_directory(runtime / "real");
    std::filesystem::create_directory_symlink(runtime / "real", runtime / "link");
    std::vector<std::string> refused = {runtime / "link"};
    if (::geteuid() == 0) {
        std::filesystem::create_directory(runtime / "foreign");
        ASSERT_EQ(::chown((runtime / "foreign").c_str(), 65534, 65534), 0);
        refused.push_back(runtime / "foreign");
    }
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        ScopedEnv folder("DRAVO_RUNTIME_DIR", path);
        testing::internal::CaptureStderr();
        HANDLE h = CreateMutexA(nullptr, FALSE, "Probe_Mutex");
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "it starts as the only instance";
        EXPECT_NE(said.find("only instance"), std::string::npos) << said;
        EXPECT_TRUE(std::filesystem::is_empty(runtime / "real")) << "nothing is written through the link";
        EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Other_Mutex"), nullptr);
        CloseHandle(h);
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
