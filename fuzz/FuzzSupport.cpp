/*
 * Gives the process one private folder under the temporary directory and writes inputs there as
 * files. The first request sweeps folders whose process is gone, then creates its own; later
 * requests reuse it.
 */
#include "FuzzSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view Prefix = "dravo-fuzz-";

// Folders of earlier runs that crashed (a crash is what a fuzzer looks for,
// and skips the clean-up at exit): named by their process, which is gone.
void RemoveFoldersOfEndedRuns(const std::filesystem::path& tmp)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(tmp, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(Prefix, 0) != 0)
            continue;
        // "dravo-fuzz-4711-Ab12Cd" yields "4711"; without a second dash the rest of the name is
        // taken.
        const std::string pidText = name.substr(Prefix.size(), name.find('-', Prefix.size()) - Prefix.size());
        char* end = nullptr;
        const long pid = std::strtol(pidText.c_str(), &end, 10);
        // Zero and negative numbers must not reach kill, which takes them as process groups.
        if (pidText.empty() || *end != '\0' || pid <= 0)
            continue;
        // Signal 0 only probes; EPERM would mean a live process of another user, so only ESRCH
        // permits removal.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string folder = tmp && *tmp ? tmp : "/tmp";
        RemoveFoldersOfEndedRuns(folder);
        std::string pattern = folder + "/" + std::string(Prefix) + std::to_string(::getpid()) + "-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the real name.
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string FuzzScratchFile(const std::string& name, const std::string& bytes)
{
    static ScratchFolder folder;
    const std::string file = folder.path + "/" + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still shows in the check below.
    out.close();
    FUZZ_CHECK(out.good());
    return file;
}
