// The opening and the closing steps both Excel reports take: a visible Excel
// with the program's caption, a new workbook of one sheet with columns A to
// M twelve characters wide, centred header cells, and at the end the report
// picture inserted at A1 with the workbook left open, unsaved.
#pragma once

#include "platform/office/Variant.h"

// The automation objects of an opened report workbook.
struct TExcelWorkbook {
    Variant Excel;
    Variant Workbook;
    Variant Sheet;
    Variant Columns;
};

// Starts Excel, waits for it, shows caption in its title and status bar and
// adds the workbook the report writes into.
TExcelWorkbook OpenExcelWorkbook(const AnsiString& caption);

// Centres the cell both ways.
void CentreExcelCell(Variant& cell);

// Selects A1, inserts the picture file there, clears the status bar and
// lets go of every automation object, cell and the picture's included.
void FinishExcelWorkbook(TExcelWorkbook& book, Variant& cell, const AnsiString& picture);
