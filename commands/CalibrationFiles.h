// The file commands of the Calibration menu: the calibration (".clf") and the
// scale compensation tables (".ocf") are loaded and saved through the same
// steps, kept here once: the missing-file message, the exact extension, the
// replace question, the class library's box for a file that cannot be
// created and the format error for a file that is refused.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <functional>

class TSaveDialog;

// A kind of file by its extension, in lower and in upper case.
struct TCalibrationFileKind {
    const char* Extension;       // ".clf"
    const char* UpperExtension;  // ".CLF"
    // True for exactly one of the two forms (".Clf" is not one).
    bool Matches(const AnsiString& ext) const;
};

inline constexpr TCalibrationFileKind CalibrationFileKind{".clf", ".CLF"};
inline constexpr TCalibrationFileKind CompensationFileKind{".ocf", ".OCF"};

// Reads or writes the file of the name; false when it refused the file or
// could not write it.
using TCalibrationFileAction = std::function<bool(const AnsiString& fileName)>;

// Loads the chosen file with `load`: a missing file is named in the
// "File Doesn't Exsit" box, a file of another extension is left alone, and a
// file `load` refuses is named with "Input format error!!" (what it would
// have replaced stays). The hourglass shows while `load` reads. True when
// the file was loaded.
bool LoadCalibrationFile(const AnsiString& fileName, const TCalibrationFileKind& kind,
                         const TCalibrationFileAction& load);

// Saves under the name the dialog was given with `save`. An existing file is
// replaced only after the replace question, whatever its extension; a new
// name with the kind's extension is written as it is; a name without any
// extension gets the kind's extension, becomes the dialog's name and, when a
// file of that name exists, is asked about like any other; a new name with
// another extension saves nothing. A file that cannot be written gets the
// class library's "Cannot create file" box and stays as it was.
void SaveCalibrationFile(TSaveDialog& dialog, const TCalibrationFileKind& kind, const TCalibrationFileAction& save);
