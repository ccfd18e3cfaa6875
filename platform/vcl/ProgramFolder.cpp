/*
 * Finds the program's folder and builds the names of files beside it. DRAVO_HOME is read anew at
 * each call, while the executable's path is found once and kept, so the two can name different
 * folders. ProgramFile and ProgramExeName both build on ProgramFolder, which must not call
 * NativePath in turn, as that would lead back here.
 */
#include "platform/vcl/ProgramFolder.h"

#include "platform/vcl/FileUtil.h"
#include "platform/vcl/SysUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Only the separators: the program folder itself is never mapped as a stored
// path is (NativePath resolves drive-letter names against it).
std::string Slashes(std::string s)
{
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string WithTrailingSlash(std::string s)
{
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// The running executable, as the kernel knows it.
const std::filesystem::path& ExecutablePath()
{
    static const std::filesystem::path exe = [] {
        std::error_code ec;
        // The link gives the executable's real place however it was started; without it the
        // working directory stands in, as it was at the first call.
        std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) p = std::filesystem::current_path(ec) / "dravo";
        return p;
    }();
    return exe;
}

}  // namespace

AnsiString ProgramFolder()
{
    if (const char* home = std::getenv("DRAVO_HOME"); home && *home) {
        std::error_code ec;
        const std::filesystem::path abs = std::filesystem::absolute(Slashes(home), ec);
        return AnsiString(WithTrailingSlash(ec ? Slashes(home) : abs.string()));
    }
    return AnsiString(WithTrailingSlash(ExecutablePath().parent_path().string()));
}

// With DRAVO_HOME=/srv/d and the executable /opt/bin/dravo this gives /srv/d/dravo, a name that
// need not exist as a file.
AnsiString ProgramExeName() { return ProgramFolder() + AnsiString(ExecutablePath().filename().string()); }

AnsiString ProgramSettingsFileName() { return ChangeFileExt(ProgramExeName(), ".INI"); }

bool IsAbsolutePath(const AnsiString& name)
{
    const std::string& s = name.str();
    return !s.empty() && (s[0] == '/' || s[0] == '\\');
}

AnsiString ProgramFile(const AnsiString& name)
{
    if (HasDriveLetter(name)) return AnsiString(NativePath(name));
    if (IsAbsolutePath(name)) return name;
    return ProgramFolder() + AnsiString(NativePath(name));
}
