#include "platform/vcl/FileUtil.h"

#include "platform/vcl/ProgramFolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool HasDriveLetter(const AnsiString& path)
{
    const std::string& s = path.str();
    const bool letter = s.size() >= 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
    return letter && s[1] == ':';
}

std::string NativePath(const AnsiString& path)
{
    std::string s = path.str();
    if (HasDriveLetter(path)) {
        const size_t cut = s.find_last_of("\\/");
        s = ProgramFolder().str() + s.substr(cut == std::string::npos ? 2 : cut + 1);
    }
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

namespace {

constexpr const char* kTempPrefix = ".dravo-";
constexpr const char* kTempSuffix = ".tmp";

std::string Hex(uint64_t v)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return s;
}

// The part of a temporary's name that ties it to the file it is to replace:
// the prefix and a hash of that file's name, always 16 hex digits.
std::string TemporaryStem(const std::string& name)
{
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    std::string hash = Hex(h);
    hash.insert(0, 16 - hash.size(), '0');
    return kTempPrefix + hash + "-";
}

bool WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The file the write is to replace: the path itself, or the target of a link.
std::string ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buf[PATH_MAX];
        if (::realpath(path.c_str(), buf)) return buf;
    }
    return path;
}

std::string FolderToOpen(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

// Flushes the folder's entries, so that the rename survives a power cut.
// False only when the flush itself fails; a folder that cannot be opened or
// a file system that cannot flush folders is taken as it is.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(FolderToOpen(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Removes the temporaries of one file that no writer holds: a writer keeps
// the lock on its temporary until it renames or removes it, and the lock
// goes with the writer's process, so a temporary that can be locked was left
// by a writer that was killed.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& stem)
{
    DIR* dir = ::opendir(FolderToOpen(folder).c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, stem.size(), stem) != 0 || !EndsWith(name, kTempSuffix)) continue;
        int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = ::openat(dfd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dfd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates and locks a fresh temporary beside the target; -1 when none can be
// made.
int CreateTemporary(const std::string& folder, const std::string& stem, std::string& temp, mode_t mode)
{
    static std::atomic<unsigned> counter{0};
    const std::string writer = Hex(static_cast<uint64_t>(::getpid())) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + stem + writer + Hex(counter++) + kTempSuffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Between the creation and the lock another write may take the file
        // for abandoned: then it is or will be removed, and a new name is
        // tried. A file system without locks leaves temporaries alone.
        struct stat st {};
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!taken && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

bool WriteFileAtomically(const AnsiString& path, const std::string& bytes, TNewFileAccess access)
{
    const std::string target = ResolveTarget(NativePath(path));
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return false;

    const std::string stem = TemporaryStem(name);
    std::string temp;
    // A new file of default access is made as open(2) makes one (the umask
    // applies); every other temporary is the owner's alone until it takes
    // the rights of the file it replaces.
    const bool ownerOnly = replacing || access == TNewFileAccess::OwnerOnly;
    const int fd = CreateTemporary(folder, stem, temp, ownerOnly ? 0600 : 0666);
    if (fd < 0) return false;

    bool ok = WriteAll(fd, bytes);
    if (ok && replacing) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (ok) ok = SyncFolder(folder);
    if (ok) RemoveAbandonedTemporaries(folder, stem);
    return ok;
}

bool ReadFileBytes(const AnsiString& path, std::string& bytes, FileReadError* error, uint64_t maxBytes)
{
    bytes.clear();
    int fd = -1;
    const auto fail = [&](FileReadError why) {
        if (fd >= 0) ::close(fd);
        std::string().swap(bytes);
        if (error) *error = why;
        return false;
    };
    const std::string native = NativePath(path);
    // The type is looked at before the file is opened, because opening a
    // pipe waits for a writer and opening a device may act on it.
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? FileReadError::Missing : FileReadError::Unreadable);
    if (!S_ISREG(st.st_mode)) return fail(FileReadError::NotAFile);
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return fail(FileReadError::TooLarge);
    fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? FileReadError::Missing : FileReadError::Unreadable);
    // What was opened may not be what was looked at a moment before.
    if (::fstat(fd, &st) != 0) return fail(FileReadError::Unreadable);
    if (!S_ISREG(st.st_mode)) return fail(FileReadError::NotAFile);
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return fail(FileReadError::TooLarge);
    bytes.reserve(static_cast<size_t>(st.st_size));
    // The size is read on, not trusted: some files (those of /proc) tell 0,
    // others grow while they are read.
    char buf[65536];
    for (;;) {
        const uint64_t room = maxBytes - bytes.size();
        const size_t want = room >= sizeof buf ? sizeof buf : static_cast<size_t>(room) + 1;
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(FileReadError::Unreadable);
        }
        if (n == 0) break;
        if (static_cast<uint64_t>(n) > room) return fail(FileReadError::TooLarge);
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (error) *error = FileReadError::None;
    return true;
}

std::string FileReadErrorText(FileReadError error, uint64_t maxBytes)
{
    switch (error) {
    case FileReadError::None: return "no error";
    case FileReadError::Missing: return "the file does not exist";
    case FileReadError::NotAFile: return "it is not a regular file";
    case FileReadError::TooLarge: {
        const uint64_t mb = 1ull << 20;
        const std::string bound =
            maxBytes % mb == 0 ? std::to_string(maxBytes / mb) + " MB" : std::to_string(maxBytes) + " bytes";
        return "the file is larger than " + bound;
    }
    case FileReadError::Unreadable: break;
    }
    return "the file cannot be read";
}
