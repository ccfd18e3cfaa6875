// The workbook model written through libxlsxwriter in one pass: sheets are
// created with their final names, every cell with its last value and one
// shared format per distinct cell format, merges with their top left value,
// pictures from the bytes read at insertion, then selections and the active
// sheet.
#include "platform/office/ExcelModel.h"

#include <xlsxwriter.h>

#include <map>

namespace {

// Turns the workbook model into an .xlsx file, sheet by sheet, with the numeric line styles,
// weights and alignments of the model mapped to libxlsxwriter's constants. Cell formats pass
// through a cache that belongs to one workbook. Within a sheet, merges must come before cells,
// because a merge writes its own content over the range. Errors are gathered along the way and
// reported after the workbook is closed, which is when the file is written.
uint8_t BorderStyle(const TCellEdge& e)
{
    // Changes the dashed and dash-dot lines only; dotted, double and slanted lines have one form
    // whatever the weight.
    const bool medium = e.Weight == -4138 || e.Weight == 4;
    switch (e.LineStyle) {
    case 0:
    case -4142: return LXW_BORDER_NONE;
    case -4115: return medium ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case -4118: return LXW_BORDER_DOTTED;
    case -4119: return LXW_BORDER_DOUBLE;
    case 4: return medium ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case 5: return medium ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case 13: return LXW_BORDER_SLANT_DASH_DOT;
    default:
        // A style not listed above is drawn solid, with its thickness taken from the weight, thin
        // if that is unknown.
        switch (e.Weight) {
        case 1: return LXW_BORDER_HAIR;
        case -4138: return LXW_BORDER_MEDIUM;
        case 4: return LXW_BORDER_THICK;
        default: return LXW_BORDER_THIN;
        }
    }
}

// libxlsxwriter takes colour 0 as "not set": black is its own constant.
lxw_color_t Colour(int rgb)
{
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// Creates a workbook format once per distinct cell format. The workbook owns the formats and frees
// them on closing, so the cache must not be used after that.
class TFormats {
public:
    explicit TFormats(lxw_workbook* wb) : wb_(wb) {}

    // Returns null for a default format, which libxlsxwriter takes as "no format".
    lxw_format* For(const TCellFormat& f)
    {
        static const TCellFormat none;
        if (f == none)
            return nullptr;
        // The lookup relies on the ordering of TCellFormat: a field missing from it would let two
        // different formats share one entry.
        auto it = formats_.find(f);
        if (it != formats_.end())
            return it->second;
        lxw_format* x = workbook_add_format(wb_);
        // Values without a case keep the library's default alignment.
        switch (f.HorizontalAlignment) {
        case -4108: format_set_align(x, LXW_ALIGN_CENTER); break;
        case -4131: format_set_align(x, LXW_ALIGN_LEFT); break;
        case -4152: format_set_align(x, LXW_ALIGN_RIGHT); break;
        default: break;
        }
        switch (f.VerticalAlignment) {
        case -4108: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
        case -4160: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
        case -4107: format_set_align(x, LXW_ALIGN_VERTICAL_BOTTOM); break;
        default: break;
        }
        if (!f.FontName.empty())
            format_set_font_name(x, f.FontName.c_str());
        if (f.FontSize > 0)
            format_set_font_size(x, f.FontSize);
        // Negative means no colour was set; 0 is a real colour, black.
        if (f.FontRgb >= 0)
            format_set_font_color(x, Colour(f.FontRgb));
        const auto edge = [&](const TCellEdge& e, void (*style)(lxw_format*, uint8_t),
                              void (*colour)(lxw_format*, lxw_color_t)) {
            // An edge without a style is left alone, its colour included.
            if (e.LineStyle == 0)
                return;
            style(x, BorderStyle(e));
            if (e.ColorIndex != -4105)
                colour(x, Colour(ExcelPaletteRgb(e.ColorIndex)));
        };
        if (!f.NumberFormat.empty())
            format_set_num_format(x, f.NumberFormat.c_str());
        edge(f.Left, format_set_left, format_set_left_color);
        edge(f.Right, format_set_right, format_set_right_color);
        edge(f.Top, format_set_top, format_set_top_color);
        edge(f.Bottom, format_set_bottom, format_set_bottom_color);
        formats_.emplace(f, x);
        return x;
    }

private:
    lxw_workbook* wb_;
    std::map<TCellFormat, lxw_format*> formats_;
};

// A NUL cannot pass libxlsxwriter's C strings; it goes as Excel's escape.
std::string CellText(const std::string& text)
{
    // Without this, c_str() would end the text at the first NUL: "a", NUL, "b" becomes
    // "a_x0000_b".
    std::string out;
    for (char c : text) {
        if (c == '\0')
            out += "_x0000_";
        else
            out += c;
    }
    return out;
}

}  // namespace

// Returns an empty text on success, else the reason. Once the workbook exists, each path leads
// through workbook_close, which also frees it.
std::string WriteXlsx(const TBookModel& book, const std::string& path)
{
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb)
        return "the workbook cannot be created";
    lxw_error err = LXW_NO_ERROR;
    // Keeps the first error, the likeliest cause of later ones, and lets the writing go on.
    const auto check = [&](lxw_error e) {
        if (err == LXW_NO_ERROR && e != LXW_NO_ERROR)
            err = e;
    };
    TFormats formats(wb);
    bool sheetsOk = true;
    for (const auto& sheetPtr : book.Sheets) {
        const TSheetModel& sheet = *sheetPtr;
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name.c_str());
        if (!ws) {
            sheetsOk = false;
            // Leaves the loop instead of returning, so the workbook is still closed.
            break;
        }
        for (const auto& [col, width] : sheet.ColumnWidths) {
            // A width of 0 is written as a hidden column; heights of 0 hide rows in the same way
            // below.
            lxw_row_col_options hidden = {1, 0, 0};
            check(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width,
                                           nullptr, width == 0 ? &hidden : nullptr));
        }
        for (const auto& [row, height] : sheet.RowHeights) {
            lxw_row_col_options hidden = {1, 0, 0};
            check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row), height, nullptr,
                                        height == 0 ? &hidden : nullptr));
        }
        for (const TCellBlock& m : sheet.Merges) {
            // The top left cell may be absent from the map. A number there is merged as empty text
            // and gets its value in the cell loop.
            const auto it = sheet.Cells.find({m.Row1, m.Col1});
            const TCell* tl = it == sheet.Cells.end() ? nullptr : &it->second;
            const std::string text = tl && tl->Type == TCell::IsText ? CellText(tl->Text) : std::string();
            check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.Row1), static_cast<lxw_col_t>(m.Col1),
                                        static_cast<lxw_row_t>(m.Row2), static_cast<lxw_col_t>(m.Col2),
                                        text.c_str(), tl ? formats.For(tl->Format) : nullptr));
        }
        // Cells after the merges, so each keeps its own format and the top
        // left cell its value of whatever kind.
        for (const auto& [at, cell] : sheet.Cells) {
            const auto row = static_cast<lxw_row_t>(at.first);
            const auto col = static_cast<lxw_col_t>(at.second);
            lxw_format* f = formats.For(cell.Format);
            switch (cell.Type) {
            case TCell::IsText:
                check(worksheet_write_string(ws, row, col, CellText(cell.Text).c_str(), f));
                break;
            case TCell::IsNumber: check(worksheet_write_number(ws, row, col, cell.Number, f)); break;
            case TCell::Empty:
                // An empty cell matters only for its format, such as a border; without one nothing
                // is written.
                if (f)
                    check(worksheet_write_blank(ws, row, col, f));
                break;
            }
        }
        for (const TSheetPicture& p : sheet.Pictures)
            check(worksheet_insert_image_buffer(ws, static_cast<lxw_row_t>(p.Row), static_cast<lxw_col_t>(p.Col),
                                                reinterpret_cast<const unsigned char*>(p.Picture.Png.data()),
                                                p.Picture.Png.size()));
        const TCellBlock& s = sheet.Selection;
        // A selection still at its default value leaves the library's own in place.
        if (!(s == TCellBlock{}))
            worksheet_set_selection(ws, static_cast<lxw_row_t>(s.Row1), static_cast<lxw_col_t>(s.Col1),
                                    static_cast<lxw_row_t>(s.Row2), static_cast<lxw_col_t>(s.Col2));
        if (sheetPtr == book.ActiveSheet)
            worksheet_activate(ws);
    }
    // Writes the file and frees the workbook with its sheets and formats, so none of them may be
    // used below.
    const lxw_error closed = workbook_close(wb);
    // A sheet that could not be created is reported first, then the first writing error, then a
    // failure to close.
    if (!sheetsOk)
        return "a sheet cannot be created";
    if (err != LXW_NO_ERROR)
        return lxw_strerror(err);
    if (closed != LXW_NO_ERROR)
        return lxw_strerror(closed);
    return {};
}
