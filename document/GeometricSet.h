// The measurement document.
#pragma once

#include "geometry/StandardValueTolerance.h"
#include "platform/office/Variant.h"
#include "platform/vcl/AnsiString.h"
#include "texts/VmMessage.h"

class TGeometricSet {
public:
    // Worksheet cells of the Excel reports. The sheet may be a worksheet or
    // the application (its active sheet); range is left holding the cell
    // last written, for the caller to release.
    //
    // range = sheet.Range(column + row); range.Value = text.
    static void SetCellText(Variant& sheet, Variant& range, int row, AnsiString column, AnsiString text);
    // One dimension row at row: B label, C value, D nominal, E upper
    // tolerance (when set), F lower tolerance (when set), G excess (when out
    // of tolerance); numbers in the pattern, or in degrees, minutes and
    // seconds when angle is set. Then the row advances by one; a failing
    // call leaves the cells written so far and the row as it was.
    static void WriteDimensionRow(Variant& sheet, Variant& range, int& row, const TStandardValue_Tolerance& record,
                                  AnsiString label, double value, bool angle,
                                  const AnsiString& pattern = VmMessage->DroFormat);
    // One geometric-tolerance row at row: B label; C the record's value, E
    // its tolerance (when set) and G its excess (when out of tolerance),
    // these three only when the row needs no reference or the record has
    // one. D and F stay untouched. Then the row advances by one.
    static void WriteGeometricToleranceRow(Variant& sheet, Variant& range, int& row,
                                           const TStandardValue_Tolerance& record, AnsiString label,
                                           bool needsReference, const AnsiString& pattern = VmMessage->DroFormat);
};
