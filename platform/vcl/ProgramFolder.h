// The program folder: what the program calls "beside the program". It holds
// the program's own settings file, the machine parameter file and every side
// file that the program opens by a bare name, so the working directory never
// decides what is read.
#pragma once

#include "platform/vcl/AnsiString.h"

// The folder named by the environment variable DRAVO_HOME when it is set and
// not empty, else the folder of the running executable; always absolute and
// with a trailing '/'.
AnsiString ProgramFolder();

// The program file as it stands in the program folder: ProgramFolder() and the
// executable's own name (the base of the program's settings file name).
AnsiString ProgramExeName();

// The program's own settings file: the program file's name with ".INI".
// It holds the operator password's digest, so every writer opens it with
// TNewFileAccess::OwnerOnly: a write that creates it makes it 0600.
AnsiString ProgramSettingsFileName();

// A side file ("UI.sys", "Dravo.cfg", "DravoPAR.ini", "XY.ocf", "sub\x.dat")
// resolved against the program folder, with '/' separators. A path stored by
// the Windows program with a drive letter ("C:\Dravo\XY.ocf") is its bare
// file name in the program folder, as NativePath takes it; a path that starts
// with a separator is returned unchanged.
AnsiString ProgramFile(const AnsiString& name);

// True when the name starts with a separator and so does not depend on a
// folder to be resolved against. A drive letter does not make a name
// absolute here: such a name is taken in the program folder.
bool IsAbsolutePath(const AnsiString& name);
