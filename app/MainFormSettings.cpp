/*
 * Moves the main window's settings between an ini file and the fields of the form, its
 * calibration, cross axis and other parts. One constant table describes each key: where it stands
 * in the file, its type and default, and a pair of functions that store and fetch the value.
 * Reading finds the row, builds the key, reads by type and hands the value to Store; writing takes
 * the opposite path from Fetch. Every value travels as a double, whatever its type. The caller
 * names the section and key, and so decides which settings move and in which order.
 */
#include "app/MainFormSettings.h"

#include "app/MainForm.h"
#include "platform/vcl/IniFiles.h"
#include "program/MeasuringProgram.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using T = TSettingType;
using F = TMainForm;

// A float read as a whole number, truncated toward zero; a value outside the
// 32-bit range (or no number) is the default 0.
int TruncatedPulse(double value)
{
    // Converting a double outside the int range is undefined in C++, so such values are caught
    // first. The limits lie one beyond the range because truncation comes later: 2147483647.9
    // still gives 2147483647 and -2147483648.5 gives -2147483648, while 2147483648.0 gives 0. NaN
    // and infinities fail the isfinite test.
    if (!std::isfinite(value) || value <= static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 ||
        value >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0)
        return 0;
    // The fraction is dropped, not rounded: 12.9 gives 12 and -12.9 gives -12.
    return static_cast<int>(std::trunc(value));
}

// Returns a reference so that the table's Store functions can assign through it. The row is not
// checked here; it stays in range through the Count of the table row.
double& MatrixRow(Matrix& m, int row) { return m.Data[row]; }

// A row without a count at its end is a single key, and its functions ignore the number they are
// given. In a numbered row the count is the upper limit of the loops in ReadSetting and
// WriteSetting, so it must fit the array behind it. Store and Fetch have to undo each other, or a
// setting would drift with each read and write: a MeasureFailureMethod of 255 is stored as byte
// 255, fetched as -1, and -1 is stored as byte 255 again. Store may also correct a value, as
// TimerInterval turns 0 into 150.
const TSettingRow Rows[] = {
    {"MainForm", "MeasureFailureMethod", T::Integer, 0, true,
     // The low byte of the value, kept as a signed byte.
     [](F& f, int, double v) { f.AutoInspection.FailureMethod = static_cast<uint8_t>(static_cast<int>(v)); },
     [](const F& f, int) { return static_cast<double>(static_cast<int8_t>(f.AutoInspection.FailureMethod)); }},
    {"MainForm", "DeleteAllObjects", T::Bool, 0, true,
     [](F& f, int, double v) { f.AutoInspection.DeleteMethod = v != 0 ? 1 : 0; },
     [](const F& f, int) { return f.AutoInspection.DeleteMethod != 0 ? 1.0 : 0.0; }},
    {"MainForm", "IniLanguage", T::Integer, 0, true, [](F& f, int, double v) { f.Language = static_cast<int>(v); },
     [](const F& f, int) { return static_cast<double>(f.Language); }},
    {"MainForm", "InimmDROdigit", T::Integer, 3, true,
     [](F& f, int, double v) { f.MmDroDigits = static_cast<int>(v); },
     [](const F& f, int) { return static_cast<double>(f.MmDroDigits); }},
    {"MainForm", "IniInDROdigit", T::Integer, 4, true,
     [](F& f, int, double v) { f.InchDroDigits = static_cast<int>(v); },
     [](const F& f, int) { return static_cast<double>(f.InchDroDigits); }},
    {"MainForm", "Machinetype", T::Integer, 0, false,
     [](F& f, int, double v) { f.CNC.MachineType = static_cast<int16_t>(static_cast<int>(v)); },
     [](const F& f, int) { return static_cast<double>(f.CNC.MachineType); }},
    // The window's bounds, applied one by one in this order.
    {"MainForm", "Top", T::Integer, 4, true, [](F& f, int, double v) { f.SetTop(static_cast<int>(v)); },
     [](const F& f, int) { return static_cast<double>(f.Top()); }},
    {"MainForm", "Left", T::Integer, 4, true, [](F& f, int, double v) { f.SetLeft(static_cast<int>(v)); },
     [](const F& f, int) { return static_cast<double>(f.Left()); }},
    {"MainForm", "Width", T::Integer, 1020, true, [](F& f, int, double v) { f.SetWidth(static_cast<int>(v)); },
     [](const F& f, int) { return static_cast<double>(f.Width()); }},
    {"MainForm", "Height", T::Integer, 740, true, [](F& f, int, double v) { f.SetHeight(static_cast<int>(v)); },
     [](const F& f, int) { return static_cast<double>(f.Height()); }},
    // Written from the acquisition dialog's sync types by the close handler.
    {"MainForm", "NTSCPAL", T::Bool, 0, true, [](F& f, int n, double v) { f.CameraNtscPal[n - 1] = v != 0; },
     [](const F& f, int n) { return f.CameraNtscPal[n - 1] ? 1.0 : 0.0; }, 4},
    {"MainForm", "TimerInterval", T::Integer, 150, false,
     // Below 1 the live timer would stop for good or fire after weeks.
     [](F& f, int, double v) { f.LiveTimerInterval = v < 1 ? 150 : static_cast<int>(v); },
     [](const F& f, int) { return static_cast<double>(f.LiveTimerInterval); }},
    {"MainForm", "bLoadImgeFile", T::Bool, 0, false, [](F& f, int, double v) { f.LoadImageAtStart = v != 0; },
     [](const F& f, int) { return f.LoadImageAtStart ? 1.0 : 0.0; }},
    {"MyMeasureUI", "VsDist", T::Float, 20.0, true, [](F& f, int, double v) { f.MeasureUI.VsDist = v; },
     [](const F& f, int) { return f.MeasureUI.VsDist; }},
    {"CoeffLinear", "CoeffLinear", T::Float, 0.0, true,
     [](F& f, int n, double v) { MatrixRow(f.Calibrate.CoeffLinear, n) = v; },
     [](const F& f, int n) { return f.Calibrate.CoeffLinear.Data[n]; }, 6},
    {"CoeffLinearMatrix", "CoeffLinearMatrix", T::Float, 0.0, true,
     [](F& f, int n, double v) { MatrixRow(f.Calibrate.CoeffLinearMatrix, n) = v; },
     [](const F& f, int n) { return f.Calibrate.CoeffLinearMatrix.Data[n]; }, 8},
    {"CoeffNonLinear", "CoeffNonLinear", T::Float, 0.0, true,
     [](F& f, int n, double v) { MatrixRow(f.Calibrate.CoeffNonLinear, n) = v; },
     [](const F& f, int n) { return f.Calibrate.CoeffNonLinear.Data[n]; }, 12},
    {"CoeffLinearMatrix", "InverCoeffLinearMatrix", T::Float, 0.0, true,
     [](F& f, int n, double v) { MatrixRow(f.Calibrate.InverCoeffLinearMatrix, n) = v; },
     [](const F& f, int n) { return f.Calibrate.InverCoeffLinearMatrix.Data[n]; }, 8},
    {"CoeffNonLinear", "InverCoeffNonLinear", T::Float, 0.0, true,
     [](F& f, int n, double v) { MatrixRow(f.Calibrate.InverCoeffNonLinear, n) = v; },
     [](const F& f, int n) { return f.Calibrate.InverCoeffNonLinear.Data[n]; }, 12},
    {"Calibration", "InitialPointX", T::Float, 0.0, true,
     [](F& f, int, double v) { f.Calibrate.InitialPoint.X = v; },
     [](const F& f, int) { return f.Calibrate.InitialPoint.X; }},
    {"Calibration", "InitialPointY", T::Float, 0.0, true,
     [](F& f, int, double v) { f.Calibrate.InitialPoint.Y = v; },
     [](const F& f, int) { return f.Calibrate.InitialPoint.Y; }},
    // The zoom lens keys; the close writes them only as the flags say.
    {"ZoomCalibration", "bLenCenter", T::Bool, 0, true, [](F& f, int, double v) { f.Calibrate.bLenCenter = v != 0; },
     [](const F& f, int) { return f.Calibrate.bLenCenter ? 1.0 : 0.0; }},
    {"ZoomCalibration", "Rc", T::Float, 0.0, true, [](F& f, int, double v) { f.Calibrate.Rc = v; },
     [](const F& f, int) { return f.Calibrate.Rc; }},
    {"ZoomCalibration", "LenCenterU", T::Float, 0.0, true,
     [](F& f, int, double v) { f.Calibrate.LenCenter.PixelX = v; },
     [](const F& f, int) { return f.Calibrate.LenCenter.PixelX; }},
    {"ZoomCalibration", "LenCenterV", T::Float, 0.0, true,
     [](F& f, int, double v) { f.Calibrate.LenCenter.PixelY = v; },
     [](const F& f, int) { return f.Calibrate.LenCenter.PixelY; }},
    {"ZoomCalibration", "bMotorized", T::Bool, 0, true,
     [](F& f, int, double v) { f.Calibrate.MotorizedZoom = v != 0; },
     [](const F& f, int) { return f.Calibrate.MotorizedZoom ? 1.0 : 0.0; }},
    {"ZoomCalibration", "NumOfZoom", T::Integer, 0, true,
     [](F& f, int, double v) { f.Calibrate.NumOfZoom = static_cast<int>(v); },
     [](const F& f, int) { return static_cast<double>(f.Calibrate.NumOfZoom); }},
    // Read as a float and truncated; written as an integer.
    {"ZoomCalibration", "ZoomPulse", T::Float, 0.0, true,
     [](F& f, int n, double v) { f.Calibrate.ZoomTable[n].ZoomPulse = TruncatedPulse(v); },
     [](const F& f, int n) { return static_cast<double>(f.Calibrate.ZoomTable[n].ZoomPulse); }, 12},
    {"ZoomCalibration", "Ratio", T::Float, 0.0, true,
     [](F& f, int n, double v) { f.Calibrate.ZoomTable[n].Ratio = v; },
     [](const F& f, int n) { return f.Calibrate.ZoomTable[n].Ratio; }, 12},
    {"CrossAxis", "bCrossAxisShow", T::Bool, 0, true, [](F& f, int, double v) { f.CrossAxis.bCrossAxisShow = v != 0; },
     [](const F& f, int) { return f.CrossAxis.bCrossAxisShow ? 1.0 : 0.0; }},
    {"CrossAxis", "bAutoDetective", T::Bool, 0, true, [](F& f, int, double v) { f.CrossAxis.bAutoDetective = v != 0; },
     [](const F& f, int) { return f.CrossAxis.bAutoDetective ? 1.0 : 0.0; }},
    {"CrossAxis", "bVirtual", T::Bool, 0, true, [](F& f, int, double v) { f.CrossAxis.bVirtual = v != 0; },
     [](const F& f, int) { return f.CrossAxis.bVirtual ? 1.0 : 0.0; }},
    {"CrossAxis", "bScaleShow", T::Bool, 0, true, [](F& f, int, double v) { f.CrossAxis.bScaleShow = v != 0; },
     [](const F& f, int) { return f.CrossAxis.bScaleShow ? 1.0 : 0.0; }},
};

// An unknown section and key pair is a programming error, not a damaged ini file, so it raises
// before any value is read or written. A key merely absent from the file takes the row's default
// instead.
const TSettingRow& Row(const char* section, const char* key)
{
    const TSettingRow* row = FindSettingRow(section, key);
    if (!row)
        throw std::logic_error(std::string("settings: no key ") + section + "/" + key);
    return *row;
}

// NTSCPAL counts its cameras from 1; the other numbered keys from 0.
int FirstNumber(const TSettingRow& row) { return std::string_view(row.Key) == "NTSCPAL" ? 1 : 0; }

// Only rows with a count above 1 carry a number in the file: Ratio with number 3 is Ratio3, while
// VsDist stays VsDist whatever the number.
AnsiString KeyOf(const TSettingRow& row, int number)
{
    return row.Count > 1 ? NumberedKey(row.Key, number) : AnsiString(row.Key);
}

// Reads one value and stores it at once. Store receives a value even when the key is absent, so
// reading a setting replaces what the form held before.
void ReadOne(TMainForm& form, const TIniFile& ini, const TSettingRow& row, int number)
{
    const AnsiString key = KeyOf(row, number);
    double value = row.Default;
    switch (row.Type) {
    case T::Integer:
        // The default is kept as a double in the table and is turned into the type that the ini
        // call expects, here and for Bool below.
        value = ini.ReadInteger(row.Section, key, static_cast<int>(row.Default));
        break;
    case T::Bool:
        value = ini.ReadBool(row.Section, key, row.Default != 0) ? 1.0 : 0.0;
        break;
    case T::Float:
        value = ini.ReadFloat(row.Section, key, row.Default);
        break;
    }
    // The same number that formed the key selects the array entry; a Store function whose key
    // counts from 1 subtracts the 1 itself.
    row.Store(form, number, value);
}

// The counterpart of ReadOne: the form's value is fetched as a double and written in the form that
// the row's type asks for.
void WriteOne(const TMainForm& form, TIniFile& ini, const TSettingRow& row, int number)
{
    const AnsiString key = KeyOf(row, number);
    const double value = row.Fetch(form, number);
    // The pulse counts go back as whole numbers.
    const bool whole = row.Type == T::Integer || std::string_view(row.Key) == "ZoomPulse";
    // Bool is tested first, then whole numbers; what remains is written as a float. A 32-bit
    // integer fits a double exactly, so the way through double loses nothing.
    if (row.Type == T::Bool)
        ini.WriteBool(row.Section, key, value != 0);
    else if (whole)
        ini.WriteInteger(row.Section, key, static_cast<int>(value));
    else
        ini.WriteFloat(row.Section, key, value);
}

}  // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it or pointers to its rows.
std::span<const TSettingRow> MainFormSettingRows() { return Rows; }

// Section and key must both match, since a section can hold several keys, as CoeffLinearMatrix
// does. Numbered keys are found by their stem: Ratio is found, Ratio3 is not.
const TSettingRow* FindSettingRow(const char* section, const char* key)
{
    for (const TSettingRow& row : Rows)
        if (std::string_view(row.Section) == section && std::string_view(row.Key) == key)
            return &row;
    // Callers that cannot go on without a row use Row, which turns this null into an exception.
    return nullptr;
}

// The number follows the stem without padding or separator: Ratio and 11 give Ratio11.
AnsiString NumberedKey(const char* stem, int number) { return AnsiString(std::string(stem) + std::to_string(number)); }

// Reads the whole setting, be it one key or a numbered series.
void ReadSetting(TMainForm& form, const TIniFile& ini, const char* section, const char* key)
{
    const TSettingRow& row = Row(section, key);
    const int first = FirstNumber(row);
    // The count is an exclusive upper limit, not the number of keys: NTSCPAL with count 4 runs
    // over 1 to 3, CoeffLinear with count 6 over 0 to 5. A single key has count 1 and runs once
    // with 0.
    for (int n = first; n < row.Count; ++n)
        ReadOne(form, ini, row, n);
}

// Reads one entry of a numbered series. The number goes to the array access unchecked, so the
// caller must keep it within the range that the loop above would cover.
void ReadSetting(TMainForm& form, const TIniFile& ini, const char* section, const char* key, int number)
{
    ReadOne(form, ini, Row(section, key), number);
}

// Writes the series over the same numbers as the reading loop, so both sides use the same key
// names.
void WriteSetting(const TMainForm& form, TIniFile& ini, const char* section, const char* key)
{
    const TSettingRow& row = Row(section, key);
    const int first = FirstNumber(row);
    for (int n = first; n < row.Count; ++n)
        WriteOne(form, ini, row, n);
}

// Writes a single entry and leaves the other keys of its series in the file untouched; the number
// has the same limits as in reading.
void WriteSetting(const TMainForm& form, TIniFile& ini, const char* section, const char* key, int number)
{
    WriteOne(form, ini, Row(section, key), number);
}
