// The keys of the program's settings file that the main window reads when it
// is created and writes back when it closes, as data: section, key, type,
// default, the member it feeds and whether the close writes it. Keys made of
// a stem and a number ("CoeffLinear0", "Ratio11") have one row per stem.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <span>

class TIniFile;
class TMainForm;

enum class TSettingType { Integer, Bool, Float };

struct TSettingRow {
    const char* Section;
    const char* Key;  // the stem for a numbered key
    TSettingType Type;
    double Default;
    bool Written;  // the close writes it (the zoom keys: only as their flags say)
    // The member: a numbered key passes its number, a plain key 0.
    void (*Store)(TMainForm& form, int number, double value);
    double (*Fetch)(const TMainForm& form, int number);
    int Count = 1;  // numbers 0 to Count - 1; 1 for a plain key
};

// Every row, in the table's order.
std::span<const TSettingRow> MainFormSettingRows();
// The row of the section and key (stem); null when none.
const TSettingRow* FindSettingRow(const char* section, const char* key);

// The key of a numbered row: the stem and the number in decimal.
AnsiString NumberedKey(const char* stem, int number);

// Reads the row's value(s) into the member (every number of a numbered row);
// a missing or unreadable value gives the default.
void ReadSetting(TMainForm& form, const TIniFile& ini, const char* section, const char* key);
// Reads one number of a numbered row.
void ReadSetting(TMainForm& form, const TIniFile& ini, const char* section, const char* key, int number);
// Writes the member (every number of a numbered row) in the row's type;
// throws the file's write error.
void WriteSetting(const TMainForm& form, TIniFile& ini, const char* section, const char* key);
void WriteSetting(const TMainForm& form, TIniFile& ini, const char* section, const char* key, int number);
