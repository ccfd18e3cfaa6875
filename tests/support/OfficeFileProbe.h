// Reads back the .xlsx and .docx files the office stand-in writes, with our
// own code (libzip and QXmlStreamReader), so tests check what a reader of
// the file sees. Reading also checks the package: every part is well formed
// XML, every relationship target exists and every part has a content type;
// what is wrong is listed in Problems.
#pragma once

#include <map>
#include <string>
#include <vector>

struct XlsxEdge {
    std::string Style;  // "thin", "medium" ...; empty for no line
    std::string Rgb;    // "RRGGBB"; empty for automatic
};

struct XlsxStyle {
    std::string Horizontal, Vertical;  // "center", "left" ...; empty for none
    std::string FontName;
    double FontSize = 0;
    std::string FontRgb;  // "RRGGBB"; empty when the font has no colour of its own
    XlsxEdge Left, Right, Top, Bottom;
    std::string NumberFormat;  // the format code; "General" when none
};

struct XlsxCell {
    std::string Type;  // the c element's t: "s" shared text, "" number, "inlineStr", "str" ...
    bool IsText = false;
    bool IsNumber = false;
    bool HasFormula = false;
    std::string Text;  // texts with Excel's _xHHHH_ escapes decoded
    double Number = 0;
    XlsxStyle Style;
    // What a spreadsheet shows: a text as it is, a number through its
    // number format (decimals and exponent; General as the shortest text).
    std::string Shown() const;
};

struct XlsxDrawing {
    int Col = -1, Row = -1;  // anchor cell, 0-based
    std::string Media;       // the media part, "xl/media/image1.png"
    int PixelWidth = 0, PixelHeight = 0;  // of the PNG
    long long Cx = 0, Cy = 0;             // extent in EMU
};

struct XlsxSheet {
    std::string Name;
    bool Active = false;
    std::map<std::string, XlsxCell> Cells;  // by address, "A1"
    std::vector<std::string> Merges;        // "A1:I1"
    std::map<int, double> ColumnWidths;     // 1-based column: the stored width
    std::map<int, double> RowHeights;       // 1-based row: points
    std::vector<XlsxDrawing> Drawings;
    std::string ActiveCell, Selection;
    const XlsxCell* Cell(const std::string& address) const;
};

struct XlsxBook {
    std::vector<XlsxSheet> Sheets;
    std::vector<std::string> Problems;
    const XlsxSheet* Sheet(const std::string& name) const;
    const XlsxSheet* ActiveSheet() const;
};

// The pixel width Excel shows for a stored column width (Calibri 11).
int ExcelColumnPixels(double storedWidth);

struct DocxDrawing {
    long long Cx = 0, Cy = 0;
    std::string Media;
    int PixelWidth = 0, PixelHeight = 0;
};

struct DocxRun {
    std::string Text;  // tabs as '\t'
    int Size = 0;      // w:sz in half points; 0 when the run has none
    bool IsDrawing = false;
    DocxDrawing Drawing;
};

struct DocxParagraph {
    std::vector<DocxRun> Runs;
    int MarkSize = 0;  // w:sz of the paragraph mark
    std::string Text() const;
};

struct DocxCell {
    std::vector<DocxParagraph> Paragraphs;
    std::string Text() const;
};

struct DocxTable {
    std::vector<std::vector<DocxCell>> Rows;
};

struct DocxDocument {
    std::vector<DocxParagraph> Paragraphs;  // of the body, not of tables
    std::vector<DocxTable> Tables;
    std::string Order;  // the body's children: 'p' paragraph, 't' table, 's' section
    bool Landscape = false;
    int PageWidth = 0, PageHeight = 0;
    std::vector<std::string> Problems;
    std::vector<DocxDrawing> Drawings() const;
};

XlsxBook ReadXlsx(const std::string& path);
DocxDocument ReadDocx(const std::string& path);
