// The opening and the closing steps the Excel reports take: an Excel with
// the report's caption, shown from the start or only at the end, a new
// workbook of one sheet with columns A to M of the report's width, centred
// cells, and at the end the report picture inserted at A1 with the workbook
// left open, unsaved.
#pragma once

#include "platform/office/Variant.h"

// The automation objects of an opened report workbook.
struct TExcelWorkbook {
    Variant Excel;
    Variant Workbook;
    Variant Sheet;
    Variant Columns;
};

// Starts Excel (shown at once when visibleAtStart, else left hidden for the
// report to show at its end), waits two seconds for it, shows caption in its
// title and status bar, adds the workbook the report writes into and gives
// columns A to M the width columnWidth, handed over as a text.
TExcelWorkbook OpenExcelWorkbook(const AnsiString& caption, const AnsiString& columnWidth = "12",
                                 bool visibleAtStart = true);

// Centres the cell both ways.
void CentreExcelCell(Variant& cell);

// Writes a row of cells from left to right, as the reports address them:
// the first cell by its name, every further cell the right neighbour
// (Next) of the one before, centred both ways before its value is set.
// Every value is handed over as a text.
class TExcelRowWriter {
public:
    explicit TExcelRowWriter(Variant& excel) : excel_(excel) {}
    // The cell named, e.g. "A7", gets the text; centred first when centre.
    void Start(const AnsiString& name, const AnsiString& text, bool centre);
    // The right neighbour of the last cell, centred, gets the text.
    void Next(const AnsiString& text);
    // The right neighbour of the last cell, only centred.
    void NextCentred();
    // The last cell reached.
    Variant& Cell() { return cell_; }

private:
    Variant& excel_;
    Variant cell_;
};

// Selects A1, inserts the picture file there, clears the status bar, shows
// Excel when showAtEnd (a report that wrote into a hidden Excel) and lets go
// of every automation object, cell and the picture's included.
void FinishExcelWorkbook(TExcelWorkbook& book, Variant& cell, const AnsiString& picture, bool showAtEnd = false);
