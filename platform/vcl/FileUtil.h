// File helpers shared by every stand-in and subsystem that reads or writes
// files: the conversion of stored Windows paths, whole-file reading and the
// atomic writer that every save goes through.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <cstdint>
#include <string>

// True for a name that starts with a Windows drive letter ("C:\Dravo\XY.ocf",
// "d:/spc/a.spf", "C:XY.ocf").
bool HasDriveLetter(const AnsiString& path);

// The path as the file system takes it: every '\' becomes '/', so names stored
// by the Windows program ("Data\Part1.vmf") open here. A name with a drive
// letter means nothing on this system and is never taken in the working
// folder: it stands for its bare file name in the program folder
// ("C:\Dravo\XY.ocf" is ProgramFolder() + "XY.ocf").
std::string NativePath(const AnsiString& path);

// Replaces the file at path by bytes so that a reader or a crash sees either
// the old file or the whole new one, never a part: the bytes go to a temporary
// file in the same folder, are flushed to the disk, the temporary is renamed
// over the target and the folder is flushed too. On any failure the temporary
// is removed, an existing file stays as it was and the result is false. An
// existing file keeps its access rights; a symbolic link is followed and its
// target replaced; a folder or a special file (a pipe, a device) at the path
// is never replaced.
//
// The temporary is made readable by its owner only, so no other user can
// open it while the bytes are written; the target then gets the rights of
// the file it replaces or, when the write creates it, those that access
// says.
//
// Temporaries have short names of their own kind (".dravo-", a hash of the
// file name, a unique part, ".tmp"), so a file name of the longest length the
// file system allows can still be written, and a writer holds a lock on its
// temporary while it works. A successful write removes the temporaries of the
// same file that no writer holds any more: those of a writer that was killed.
enum class TNewFileAccess {
    Default,    // read and write for all that the process's umask leaves (0666 less the umask)
    OwnerOnly,  // read and write for the owner only (0600): a file that holds secrets
};
bool WriteFileAtomically(const AnsiString& path, const std::string& bytes,
                         TNewFileAccess access = TNewFileAccess::Default);

// Why ReadFileBytes gave nothing.
enum class FileReadError {
    None,
    Missing,     // no file at the path
    NotAFile,    // a folder, a pipe, a device or another special file
    TooLarge,    // larger than the bound the caller gave
    Unreadable,  // no permission or a read error
};

// The largest settings, table or text file that ReadFileBytes reads unless
// its caller gives another bound.
inline constexpr uint64_t kMaxTextFileBytes = 64ull << 20;

// Reads the whole file into bytes. Only regular files are read (a pipe never
// blocks the reader, a device such as /dev/zero is not read), and none larger
// than maxBytes. False (bytes emptied, error set when given) when the file is
// missing, not a regular file, too large or cannot be read.
bool ReadFileBytes(const AnsiString& path, std::string& bytes, FileReadError* error = nullptr,
                   uint64_t maxBytes = kMaxTextFileBytes);

// The reason for a message: "the file does not exist", "it is not a regular
// file", "the file is larger than 64 MB", "the file cannot be read".
std::string FileReadErrorText(FileReadError error, uint64_t maxBytes = kMaxTextFileBytes);
