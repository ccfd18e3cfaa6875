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

// A side file ("UI.sys", "Dravo.cfg", "DravoPAR.ini", "XY.ocf", "sub\x.dat")
// resolved against the program folder, with '/' separators. An absolute path
// (starting with a separator or a drive letter such as "C:\") is returned
// unchanged.
AnsiString ProgramFile(const AnsiString& name);

// True when the name does not depend on a folder to be resolved against.
bool IsAbsolutePath(const AnsiString& name);
