/*
 * Drives a report workbook through by-name automation calls: opening hands back the objects, the
 * row writer moves across cells, and finishing adds the picture and releases everything. Start has
 * to come before Next or NextCentred, because both step on from the cell the writer keeps.
 */
#include "platform/office/ExcelWorkbook.h"

#include "platform/win/WinApi.h"
#include "platform/office/OleCalls.h"

TExcelWorkbook OpenExcelWorkbook(const AnsiString& caption, const AnsiString& columnWidth, bool visibleAtStart)
{
    TExcelWorkbook book;
    book.Excel = CreateOleObject("Excel.Application");
    book.Excel.OlePropertySet("Visible", visibleAtStart);
    Sleep(2000);
    book.Excel.OlePropertySet("Caption", caption);
    book.Excel.OlePropertySet("StatusBar", caption);
    book.Excel.OlePropertyGet("workbooks").OleFunction("Add", 6);
    book.Workbook = book.Excel.OlePropertyGet("ActiveWorkBook");
    book.Sheet = book.Workbook.OlePropertyGet("ActiveSheet");
    book.Columns = book.Excel.OlePropertyGet("Columns", "A:M");
    OleCallStr(book.Columns, "ColumnWidth", columnWidth);
    return book;
}

void CentreExcelCell(Variant& cell)
{
    cell.OlePropertySet("HorizontalAlignment", -4108);
    cell.OlePropertySet("VerticalAlignment", -4108);
}

void TExcelRowWriter::Start(const AnsiString& name, const AnsiString& text, bool centre)
{
    OleFunctionStr(cell_, excel_, "Range", name);
    if (centre)
        CentreExcelCell(cell_);
    OleCallStr(cell_, "Value", text);
}

void TExcelRowWriter::Next(const AnsiString& text)
{
    NextCentred();
    OleCallStr(cell_, "Value", text);
}

void TExcelRowWriter::NextCentred()
{
    // The neighbour replaces the kept cell, so every call moves one column on: after Start at A7,
    // two calls end at C7.
    cell_ = cell_.OleFunction("Next");
    CentreExcelCell(cell_);
}

void FinishExcelWorkbook(TExcelWorkbook& book, Variant& cell, const AnsiString& picture, bool showAtEnd)
{
    book.Sheet.OlePropertyGet("Range", "A1").OleProcedure("Select");
    Variant pictures = book.Sheet.OlePropertyGet("Pictures");
    pictures.OleProcedure("Insert", picture);
    pictures.OleProcedure("Select");
    book.Excel.OlePropertySet("StatusBar", false);
    if (showAtEnd)
        book.Excel.OlePropertySet("Visible", true);
    // The caller's cell is emptied too, because a Variant that still holds an automation object
    // keeps it alive through its shared pointer.
    book.Excel = book.Workbook = book.Sheet = book.Columns = cell = pictures = Unassigned;
}
