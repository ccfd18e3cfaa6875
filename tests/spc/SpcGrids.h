// Reading the SPC window's grids back in tests: one cell, a run of cells of
// a row, and every filled cell of a grid or of all four grids, for comparing
// the window before and after an operation.
#pragma once

#include "platform/vcl/Grids.h"
#include "spc/SpcFm.h"

#include <sstream>
#include <string>
#include <vector>

inline std::string Cell(const TStringGrid* grid, int col, int row) { return grid->Cells(col, row).str(); }

inline std::vector<std::string> Row(const TStringGrid* grid, int row, int firstCol, int lastCol)
{
    std::vector<std::string> cells;
    for (int c = firstCol; c <= lastCol; ++c) cells.push_back(Cell(grid, c, row));
    return cells;
}

// Every non-empty cell of a grid as "column,row=text" lines.
inline std::string Snapshot(const TStringGrid* grid)
{
    std::ostringstream out;
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            if (!grid->Cells(c, r).IsEmpty()) out << c << ',' << r << '=' << grid->Cells(c, r) << '\n';
    return out.str();
}

// The item, analysis, grade and data grids of the window.
inline std::string AllGrids(TSpcFm& w)
{
    return Snapshot(w.SpcObjectStrGd) + "|" + Snapshot(w.SpcAnalysisStrGd) + "|" + Snapshot(w.SpcDesbribeStrGd) + "|" +
           Snapshot(w.SpcDataStrGd);
}
