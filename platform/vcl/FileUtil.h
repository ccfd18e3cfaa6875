// File helpers shared by every stand-in and subsystem that reads or writes
// files: the conversion of stored Windows paths, whole-file reading and the
// atomic writer that every save goes through.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <string>

// The path as the file system takes it: every '\' becomes '/', so names stored
// by the Windows program ("Data\Part1.vmf") open here.
std::string NativePath(const AnsiString& path);

// Replaces the file at path by bytes so that a reader or a crash sees either
// the old file or the whole new one, never a part: the bytes go to a temporary
// file in the same folder, are flushed to the disk and the temporary is renamed
// over the target. On any failure the temporary is removed, an existing file
// stays as it was and the result is false. An existing file keeps its access
// rights; a symbolic link is followed and its target replaced.
bool WriteFileAtomically(const AnsiString& path, const std::string& bytes);

// Reads the whole file into bytes; false (bytes emptied) when it is missing, a
// folder, or cannot be read.
bool ReadFileBytes(const AnsiString& path, std::string& bytes);
