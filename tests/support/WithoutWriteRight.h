// Runs a check where a folder may not be written, as an ordinary user meets
// it: the folder's write right is taken away for the check. Root writes into
// every folder, so for root the check runs in a child process that has given
// up root for the user nobody. What the check finds must come back as its
// result: a child's own test failures and dialogs stay in the child.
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
inline std::optional<bool> HoldsWithoutWriteRight(const std::string& folder, const std::function<bool()>& check)
{
    namespace fs = std::filesystem;
    const fs::perms folderPerms = fs::status(folder).permissions();
    ::chmod(folder.c_str(), 0555);
    std::optional<bool> held;
    if (::geteuid() != 0) {
        held = check();
    } else {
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
    fs::permissions(folder, folderPerms);
    return held;
}
