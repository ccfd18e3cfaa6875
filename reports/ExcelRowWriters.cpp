// The Excel reports' cell and row writers of the measurement document. They
// read nothing of the document.
#include "document/GeometricSet.h"

#include "geometry/TextHelpers.h"
#include "platform/vcl/SysUtils.h"
#include "platform/office/OleCalls.h"

// The found cell is left in range, replacing whatever it held, so a caller can go on using it.
// Column "AA" with row 12 gives the address "AA12".
void TGeometricSet::SetCellText(Variant& sheet, Variant& range, int row, AnsiString column, AnsiString text)
{
    const AnsiString address = column + IntToStr(row);
    OleFunctionStr(range, sheet, "Range", address);
    OleCallStr(range, "Value", text);
}

// Advances the caller's row by one, so the next item lands below. The row's A cell is not touched,
// which leaves room for a title the caller put there. D is written whatever the record holds, so a
// fresh record shows its zero there.
void TGeometricSet::WriteDimensionRow(Variant& sheet, Variant& range, int& row, const TStandardValue_Tolerance& record,
                                      AnsiString label, double value, bool angle, const AnsiString& pattern)
{
    // With angle set, pattern is ignored, and the nominal, tolerances and excess take the same
    // degree form as the value.
    const auto number = [&](double v) { return angle ? FormatDegMinSec(v) : FormatFloat(pattern, v); };
    SetCellText(sheet, range, row, "B", label);
    SetCellText(sheet, range, row, "C", number(value));
    SetCellText(sheet, range, row, "D", number(record.Nominal));
    if (record.HasUpperTolerance)
        SetCellText(sheet, range, row, "E", number(record.UpperTolerance));
    if (record.HasLowerTolerance)
        SetCellText(sheet, range, row, "F", number(record.LowerTolerance));
    if (record.OutOfTolerance)
        SetCellText(sheet, range, row, "G", number(record.Excess));
    ++row;
}

// C takes the record's Nominal, as no measured value is passed in; D and F are left alone. With
// needsReference set and no datum in the record, the row gets its label only.
void TGeometricSet::WriteGeometricToleranceRow(Variant& sheet, Variant& range, int& row,
                                               const TStandardValue_Tolerance& record, AnsiString label,
                                               bool needsReference, const AnsiString& pattern)
{
    SetCellText(sheet, range, row, "B", label);
    if (!needsReference || record.HasDatum) {
        SetCellText(sheet, range, row, "C", FormatFloat(pattern, record.Nominal));
        if (record.HasUpperTolerance)
            SetCellText(sheet, range, row, "E", FormatFloat(pattern, record.UpperTolerance));
        if (record.OutOfTolerance)
            SetCellText(sheet, range, row, "G", FormatFloat(pattern, record.Excess));
    }
    // Also reached when the values were left out, so a label without values still uses up its row.
    ++row;
}
