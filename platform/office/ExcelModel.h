// Inside the office stand-in: the workbook in memory. Every cell keeps its
// last value and its accumulated format, and each sheet its name, merges,
// column widths, row heights, pictures and selection, so the file can be
// written in one pass at release whatever order the calls came in.
#pragma once

#include "platform/office/OfficeApps.h"

#include <compare>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kExcelRows = 1048576;
inline constexpr int kExcelColumns = 16384;

// A block of cells, 0-based and inclusive.
struct TCellBlock {
    int Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;
    bool Contains(int r, int c) const { return r >= Row1 && r <= Row2 && c >= Col1 && c <= Col2; }
    bool Overlaps(const TCellBlock& o) const
    {
        return Row1 <= o.Row2 && o.Row1 <= Row2 && Col1 <= o.Col2 && o.Col1 <= Col2;
    }
    long long CellCount() const
    {
        return static_cast<long long>(Row2 - Row1 + 1) * static_cast<long long>(Col2 - Col1 + 1);
    }
    friend bool operator==(const TCellBlock&, const TCellBlock&) = default;
};

// One edge line: Excel's line style (0 none) and weight, and its colour index
// (-4105 automatic).
struct TCellEdge {
    int LineStyle = 0;
    int Weight = 2;
    int ColorIndex = -4105;
    auto operator<=>(const TCellEdge&) const = default;
};

struct TCellFormat {
    int HorizontalAlignment = 0;  // 0: as Excel's default (general)
    int VerticalAlignment = 0;    // 0: as Excel's default (bottom)
    std::string FontName;         // empty: the default font
    double FontSize = 0;          // 0: the default size
    int FontRgb = -1;             // 0xRRGGBB; -1 automatic
    TCellEdge Left, Right, Top, Bottom;
    std::string NumberFormat;     // empty: General
    auto operator<=>(const TCellFormat&) const = default;
};

struct TCell {
    enum Kind { Empty, IsText, IsNumber } Type = Empty;
    std::string Text;
    double Number = 0;
    TCellFormat Format;
};

struct TSheetPicture {
    int Row = 0, Col = 0;
    TOfficePicture Picture;
};

struct TSheetModel {
    std::string Name;
    std::map<std::pair<int, int>, TCell> Cells;  // by (row, column)
    std::vector<TCellBlock> Merges;
    std::map<int, double> ColumnWidths;  // characters
    std::map<int, double> RowHeights;    // points
    std::vector<TSheetPicture> Pictures;
    TCellBlock Selection;  // its top left cell is the active cell

    const TCellBlock* MergeAt(int r, int c) const
    {
        for (const TCellBlock& m : Merges)
            if (m.Contains(r, c))
                return &m;
        return nullptr;
    }
};

struct TBookModel {
    std::vector<std::shared_ptr<TSheetModel>> Sheets;  // in tab order
    std::shared_ptr<TSheetModel> ActiveSheet;
    int NextSheetNumber = 2;
};

// Excel's default palette of colour indices 1 to 56, as 0xRRGGBB.
int ExcelPaletteRgb(int colorIndex);

// Writes the workbook to the file through libxlsxwriter; an empty text on
// success, else the reason.
std::string WriteXlsx(const TBookModel& book, const std::string& path);
