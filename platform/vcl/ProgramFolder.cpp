#include "platform/vcl/ProgramFolder.h"

#include "platform/vcl/FileUtil.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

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
        const std::filesystem::path abs = std::filesystem::absolute(NativePath(home), ec);
        return AnsiString(WithTrailingSlash(ec ? NativePath(home) : abs.string()));
    }
    return AnsiString(WithTrailingSlash(ExecutablePath().parent_path().string()));
}

AnsiString ProgramExeName() { return ProgramFolder() + AnsiString(ExecutablePath().filename().string()); }

bool IsAbsolutePath(const AnsiString& name)
{
    const std::string& s = name.str();
    if (!s.empty() && (s[0] == '/' || s[0] == '\\')) return true;
    const bool letter = s.size() >= 3 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
    return letter && s[1] == ':' && (s[2] == '\\' || s[2] == '/');
}

AnsiString ProgramFile(const AnsiString& name)
{
    if (IsAbsolutePath(name)) return name;
    return ProgramFolder() + AnsiString(NativePath(name));
}
