// Runs a check where a file exists but may not be read, as an ordinary user
// meets it. An ordinary user takes the read right away from the file for the
// check. Root reads every file, so for root the check runs in a child process
// that has given up root for the user nobody, with the file kept from others
// and its folder open to all, so that the child could replace the file.
#pragma once

#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The check's result, or nothing when root cannot give up its rights here.
inline std::optional<bool> HoldsWithoutReadRight(const std::string& folder, const std::string& file,
                                                 const std::function<bool()>& check)
{
    namespace fs = std::filesystem;
    const fs::perms folderPerms = fs::status(folder).permissions();
    const fs::perms filePerms = fs::status(file).permissions();
    std::optional<bool> held;
    if (::geteuid() != 0) {
        ::chmod(file.c_str(), 0200);
        held = check();
    } else {
        ::chmod(file.c_str(), 0600);
        ::chmod(folder.c_str(), 0777);
        const pid_t child = ::fork();
        if (child == 0) {
            const uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(77);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) != 77)
            held = WEXITSTATUS(status) == 0;
    }
    fs::permissions(file, filePerms);
    fs::permissions(folder, folderPerms);
    return held;
}
