// What the Word and Excel reports write besides the message table's texts:
// the inspector's name, the date line and the unit line.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/win/WinApi.h"

// The inspector named in the reports' first line (Word) and in B1 (Excel),
// the same in every language.
inline constexpr const char* ReportInspectorName = "Inspector";

// Year/month/day without leading zeros: 2007/3/5.
AnsiString ReportDateText(const SYSTEMTIME& time);
// "Unit : Inch" or "Unit : mm" in the language of the message table.
AnsiString ReportUnitText(bool inch);
