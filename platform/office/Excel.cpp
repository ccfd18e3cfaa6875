// "Excel.Application": the application, its workbooks, sheets, ranges, fonts,
// borders and pictures, each offering exactly the members the reports call.
#include "platform/office/Automation.h"
#include "platform/office/ExcelModel.h"
#include "platform/vcl/CLocale.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// Answers the automation calls of the reports by changing a workbook model in memory. Each object
// a report receives is a light handle on a shared session and, where needed, on a shared book or
// sheet, so a change made through one handle shows through the others. Calls reach the private
// methods through each class's member table, and arguments are checked before the model is
// changed. Rows and columns count from 1 in the calls and from 0 in the model. The books become
// files when the last handle lets go of the session, provided it is visible then.
constexpr const char* kSource = "Excel.Application";
// A call that would touch more cells than this is refused: the model keeps
// every cell it touches.
constexpr long long kMaxCellsPerCall = 131072;

// Owned jointly by the automation objects, each of which holds a TSession. The destructor
// therefore runs when the last of them is released, which is the moment the books are written.
struct TExcelSession {
    bool Visible = false;
    // The caption and the status text stay in the session: WriteXlsx receives just the book, so
    // neither reaches the file.
    std::string Caption;
    std::string StatusBar;
    // In order of creation. The last one counts as the active workbook.
    std::vector<std::shared_ptr<TBookModel>> Books;

    ~TExcelSession()
    {
        // A report that stops before it sets Visible, or sets it back to false, leaves no file
        // behind.
        if (!Visible)
            return;
        for (const auto& book : Books)
            PublishReport("Book", ".xlsx", "Excel",
                          [&](const std::string& temp) { return WriteXlsx(*book, temp); });
    }
};
using TSession = std::shared_ptr<TExcelSession>;

// --- Numbers written as text ----------------------------------------------

// A text that is a plain decimal number in the C locale, as the reports
// format their figures ("12.345", "-0.005", "7", "1.5E+03"): its value and
// the number format that shows the same digits again. Anything else (a
// blank, a sign of +, leading zeros, a percent, a thousands separator, more
// digits than a cell keeps, a formula) is no such number.
struct TNumberText {
    // For "12.50" the value is 12.5 and the format "0.00", which brings the trailing zero back on
    // display.
    double Value = 0;
    std::string Format;
};

// The syntax is checked by hand because strtod accepts more than wanted, such as leading blanks,
// hexadecimal numbers and "inf". An empty result means the caller keeps the text as text.
std::optional<TNumberText> NumberOfText(const std::string& t)
{
    size_t i = 0;
    if (i < t.size() && t[i] == '-')
        ++i;
    // Taken after the sign, so the tests for a leading zero and for the number of digits see
    // digits first: "-05" is refused just as "05" is.
    const size_t intStart = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        ++i;
    const size_t intDigits = i - intStart;
    size_t decimals = 0;
    bool point = false;
    if (i < t.size() && t[i] == '.') {
        point = true;
        ++i;
        const size_t decStart = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i;
        decimals = i - decStart;
    }
    // Digits on both sides of a point: "5." and ".5" do not show again as typed.
    if (intDigits == 0 || (point && decimals == 0))
        return std::nullopt;
    // A leading zero shows only alone before the point.
    if (intDigits > 1 && t[intStart] == '0')
        return std::nullopt;
    std::string exponent;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        // i stays on the E while j scans ahead, so expStart equals i + 2 exactly when a sign is
        // there. In "1.5E+03" i is 3, expStart 5 and j ends at 7: two digits, accepted. In "1E5"
        // expStart is i + 1 and the text is refused.
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const size_t expStart = j;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
            ++j;
        // Shown again as written only as E, a sign and two or three digits.
        if (t[i] != 'E' || expStart != i + 2 || j - expStart < 2 || j - expStart > 3)
            return std::nullopt;
        // The plus sign also serves negative exponents, since the format E+00 shows a minus where
        // one is needed. "1.5E-03" thus gets "0.0E+00".
        exponent = "E+" + std::string(j - expStart, '0');
        i = j;
    }
    // Characters left over, as in "50%", "1,234" or "7 ", make the whole text no number.
    if (i != t.size())
        return std::nullopt;
    // A cell keeps 15 significant digits.
    size_t significant = 0;
    // Zeros before the first other digit do not count, later ones do: "0.00120" has 3 significant
    // digits. The exponent is left out.
    bool leading = true;
    for (char c : t.substr(intStart, i - intStart)) {
        if (c == 'E' || c == 'e')
            break;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++significant;
    }
    // A code of 16 digits stays a text, which keeps its last digit from being lost.
    if (significant > 15)
        return std::nullopt;
    double value = 0;
    {
        CLocaleScope c;  // the point is '.' whatever the user's locale
        char* end = nullptr;
        value = std::strtod(t.c_str(), &end);
        // A text can pass the syntax and still be too large: "1E+999" becomes infinite in strtod
        // and is left as text.
        if (end != t.c_str() + t.size() || !std::isfinite(value))
            return std::nullopt;
    }
    // A single 0 before the point is enough, because the format shows as many integer digits as
    // the number has. "12.345" gets "0.000" and "7" gets "0".
    std::string format = "0";
    if (decimals > 0)
        format += "." + std::string(decimals, '0');
    format += exponent;
    return TNumberText{value, format};
}

// --- Addresses ------------------------------------------------------------

// Column letters at s[i..]: 1 to 3 letters in either case, A to XFD.
bool ParseColumn(const std::string& s, size_t& i, int& col)
{
    // The loop reads up to a fourth letter, so that "ABCD1" fails as too long and is not taken as
    // column ABC with something after it. The bound also keeps value small.
    size_t n = 0;
    long value = 0;
    while (i + n < s.size() && std::isalpha(static_cast<unsigned char>(s[i + n])) && n < 4) {
        // Base 26 with A as 1 and no zero digit: "AB" is 1 * 26 + 2 = 28, the column with index
        // 27. XFD comes to 16384.
        value = value * 26 + (std::toupper(static_cast<unsigned char>(s[i + n])) - 'A' + 1);
        ++n;
    }
    // On failure i and col keep their old values.
    if (n == 0 || n > 3 || value > kExcelColumns)
        return false;
    i += n;
    col = static_cast<int>(value - 1);
    return true;
}

// A row number at s[i..]: 1 to 1,048,576 without leading zeros.
bool ParseRow(const std::string& s, size_t& i, int& row)
{
    // The highest row has seven digits, so an eighth already puts the value over the limit and the
    // loop need not read further.
    size_t n = 0;
    long value = 0;
    while (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])) && n < 8) {
        value = value * 10 + (s[i + n] - '0');
        ++n;
    }
    // The test for a leading zero also refuses row 0.
    if (n == 0 || s[i] == '0' || value > kExcelRows)
        return false;
    i += n;
    row = static_cast<int>(value - 1);
    return true;
}

// The column must be read first, as it moves i on to the row digits: "B12" gives column 1 and row
// 11. If the row fails, i and col have already changed, so callers give up the whole text.
bool ParseCellAt(const std::string& s, size_t& i, int& row, int& col)
{
    return ParseColumn(s, i, col) && ParseRow(s, i, row);
}

// Does not return, so the parsers go on after it without a result to hand back. This rests on
// RefuseValue not returning either.
[[noreturn]] void RefuseAddress(const std::string& text)
{
    RefuseValue("\"" + text + "\" is not a cell or block of cells.");
}

// "A1" or "A1:I3".
TCellBlock ParseBlock(const std::string& text)
{
    TCellBlock b;
    size_t i = 0;
    if (!ParseCellAt(text, i, b.Row1, b.Col1))
        RefuseAddress(text);
    // A single address is a block whose two corners are equal. "A1:I3" gives rows 0 to 2 and
    // columns 0 to 8.
    b.Row2 = b.Row1;
    b.Col2 = b.Col1;
    if (i < text.size()) {
        if (text[i] != ':')
            RefuseAddress(text);
        ++i;
        if (!ParseCellAt(text, i, b.Row2, b.Col2))
            RefuseAddress(text);
    }
    // A reversed block such as "C3:A1" is refused here. Two separate corners given to SheetRange
    // are put in order instead.
    if (i != text.size() || b.Row2 < b.Row1 || b.Col2 < b.Col1)
        RefuseAddress(text);
    return b;
}

// "A:M", "B", or a column number.
TCellBlock ParseColumns(const Variant& arg)
{
    // The block spans every row of the sheet. Settings made cell by cell, such as a font,
    // therefore exceed kMaxCellsPerCall on it, while ColumnWidth works because it goes by columns.
    TCellBlock b{0, 0, kExcelRows - 1, 0};
    // A string has to hold letters: the number 3 means column C, the text "3" is refused.
    if (arg.VType() == varString) {
        const std::string text = arg.AsString().str();
        size_t i = 0;
        if (!ParseColumn(text, i, b.Col1))
            RefuseAddress(text);
        b.Col2 = b.Col1;
        if (i < text.size() && text[i] == ':') {
            ++i;
            if (!ParseColumn(text, i, b.Col2))
                RefuseAddress(text);
        }
        if (i != text.size() || b.Col2 < b.Col1)
            RefuseAddress(text);
        return b;
    }
    const int n = ArgInt(arg);
    if (n < 1 || n > kExcelColumns)
        RefuseValue("Column " + std::to_string(n) + " does not exist.");
    b.Col1 = b.Col2 = n - 1;
    return b;
}

// Row first, then column, both from 1: (2, 3) is the cell C2, kept as row 1 and column 2.
TCellBlock CellAt(const Variant& row, const Variant& col)
{
    const int r = ArgInt(row), c = ArgInt(col);
    if (r < 1 || r > kExcelRows || c < 1 || c > kExcelColumns)
        RefuseValue("Cell (" + std::to_string(r) + ", " + std::to_string(c) + ") does not exist.");
    return TCellBlock{r - 1, c - 1, r - 1, c - 1};
}

// To be called before the first change, so that a refused call leaves the sheet as it was. The
// limit itself is allowed: A1:XFD8 holds exactly 131072 cells and passes.
void CheckCellCount(const TCellBlock& b)
{
    if (b.CellCount() > kMaxCellsPerCall)
        RefuseValue("The range holds too many cells for this operation.");
}

// f on the format of every cell of the block, once its size is checked.
template <class F>
void ForEachCellFormat(TSheetModel& sheet, const TCellBlock& b, F f)
{
    CheckCellCount(b);
    // Indexing Cells creates the entries that are missing, so a format set on blank cells is kept
    // for them as well.
    for (int r = b.Row1; r <= b.Row2; ++r)
        for (int c = b.Col1; c <= b.Col2; ++c)
            f(sheet.Cells[{r, c}].Format);
}

// A colour index of the palette (1 to 56), or -4105 for automatic.
int ArgColorIndex(const Variant& v)
{
    const int index = ArgInt(v);
    if (index != -4105 && (index < 1 || index > 56))
        RefuseValue("The colour index is not valid.");
    return index;
}

// --- Objects --------------------------------------------------------------

class TExcelObject {
public:
    explicit TExcelObject(TSession session) : session_(std::move(session)) {}

protected:
    // Passed on to each object made from this one. Holding it keeps the session and its books
    // alive, even after the report has let go of the application object.
    TSession session_;
};

class TRangeObject;

// Declared ahead because TRangeObject::GetNext calls it, while its body needs the complete
// TRangeObject.
Variant MakeRange(const TSession& s, const std::shared_ptr<TSheetModel>& sheet, const TCellBlock& b);

// The sheet-side members shared by the application (on the active sheet) and
// the sheet itself.
Variant SheetRange(const TSession& s, const std::shared_ptr<TSheetModel>& sheet, const TOleArgs& args);

// Properties that can be set but not read, each applied to every cell of the block. The setters
// check their argument first, so a refused value changes no cell.
class TFontObject : public TDispatchObject<TFontObject>, TExcelObject {
public:
    TFontObject(TSession s, std::shared_ptr<TSheetModel> sheet, TCellBlock b)
        : TExcelObject(std::move(s)), sheet_(std::move(sheet)), block_(b)
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TFontObject>>& Members()
    {
        // Each entry holds a name, the least and greatest number of arguments, the method for
        // reading or calling and the method for setting. A nullptr marks the direction that is not
        // offered. Methods index their arguments without testing the size, so the counts here must
        // match what they use. The table is built once, on first use.
        static const std::vector<TOleMember<TFontObject>> m = {
            {"Name", 0, 0, nullptr, &TFontObject::PutName},
            {"Size", 0, 0, nullptr, &TFontObject::PutSize},
            {"Color", 0, 0, nullptr, &TFontObject::PutColor},
            {"ColorIndex", 0, 0, nullptr, &TFontObject::PutColorIndex},
        };
        return m;
    }

private:
    template <class F>
    void Apply(F f)
    {
        ForEachCellFormat(*sheet_, block_, f);
    }
    void PutName(const Variant& v)
    {
        const std::string name = CleanUtf8(ArgText(v), true);
        if (name.empty() || Utf8Length(name) > 255)
            RefuseValue("The font name is not valid.");
        Apply([&](TCellFormat& f) { f.FontName = name; });
    }
    void PutSize(const Variant& v)
    {
        const double size = ArgNumber(v);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The width and height setters do the same.
        if (!(size >= 1 && size <= 409))
            RefuseValue("The font size must lie between 1 and 409.");
        Apply([&](TCellFormat& f) { f.FontSize = size; });
    }
    void PutColor(const Variant& v)
    {
        const int bgr = ArgInt(v);
        if (bgr < 0 || bgr > 0xFFFFFF)
            RefuseValue("The colour is not valid.");
        // Automation colours have red in the lowest byte, the model has it in the highest.
        // 0x0000FF, which is red, becomes 0xFF0000, and 0x123456 becomes 0x563412. Green stays in
        // the middle.
        const int rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        Apply([&](TCellFormat& f) { f.FontRgb = rgb; });
    }
    void PutColorIndex(const Variant& v)
    {
        const int index = ArgColorIndex(v);
        // Automatic is kept as -1, which no RGB value can equal. It has to be caught before the
        // palette lookup, which would answer 0, plain black.
        const int rgb = index == -4105 ? -1 : ExcelPaletteRgb(index);
        Apply([&](TCellFormat& f) { f.FontRgb = rgb; });
    }

    std::shared_ptr<TSheetModel> sheet_;
    // A copy of the range's block, while the sheet is shared: the object stays on the same cells
    // whatever is selected later.
    TCellBlock block_;
};

// Lines are stored per cell, so the border between two neighbours in the block is held twice, as
// Right of one and Left of the other, and both get the same setting. Cells outside the block are
// not touched, even where they share an edge with it.
class TBordersObject : public TDispatchObject<TBordersObject>, TExcelObject {
public:
    TBordersObject(TSession s, std::shared_ptr<TSheetModel> sheet, TCellBlock b)
        : TExcelObject(std::move(s)), sheet_(std::move(sheet)), block_(b)
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TBordersObject>>& Members()
    {
        static const std::vector<TOleMember<TBordersObject>> m = {
            {"LineStyle", 0, 0, nullptr, &TBordersObject::PutLineStyle},
            {"Weight", 0, 0, nullptr, &TBordersObject::PutWeight},
            {"ColorIndex", 0, 0, nullptr, &TBordersObject::PutColorIndex},
        };
        return m;
    }

private:
    // Every edge of every cell; an edge without a line gets a thin
    // continuous one before the property is set.
    template <class F>
    void Apply(F f)
    {
        ForEachCellFormat(*sheet_, block_, [&](TCellFormat& fmt) {
            for (TCellEdge* e : {&fmt.Left, &fmt.Right, &fmt.Top, &fmt.Bottom})
                f(*e);
        });
    }
    // Lets a weight or a colour set on a bare edge bring out a line at once. An edge that has a
    // line keeps its other properties.
    static void Ensure(TCellEdge& e)
    {
        if (e.LineStyle == 0)
            e = TCellEdge{1, 2, -4105};
    }
    void PutLineStyle(const Variant& v)
    {
        const int style = ArgInt(v);
        static constexpr int allowed[] = {1, -4115, -4118, -4119, 4, 5, 13, -4142};
        if (std::find(std::begin(allowed), std::end(allowed), style) == std::end(allowed))
            RefuseValue("The line style is not valid.");
        Apply([&](TCellEdge& e) {
            // Clearing replaces the whole edge, so an earlier weight and colour go with the line.
            if (style == -4142) {
                e = TCellEdge{};
            } else {
                // Comes before the style is set: a new line gets a weight and a colour this way,
                // an existing one changes in its style alone.
                Ensure(e);
                e.LineStyle = style;
            }
        });
    }
    void PutWeight(const Variant& v)
    {
        const int weight = ArgInt(v);
        if (weight != 1 && weight != 2 && weight != -4138 && weight != 4)
            RefuseValue("The line weight is not valid.");
        Apply([&](TCellEdge& e) {
            Ensure(e);
            e.Weight = weight;
        });
    }
    void PutColorIndex(const Variant& v)
    {
        // Edges keep the index as given, -4105 included, whereas the font setter turns it into an
        // RGB value.
        const int index = ArgColorIndex(v);
        Apply([&](TCellEdge& e) {
            Ensure(e);
            e.ColorIndex = index;
        });
    }

    std::shared_ptr<TSheetModel> sheet_;
    TCellBlock block_;
};

// A range's interior: read only, with nothing to set.
class TInteriorObject : public TDispatchObject<TInteriorObject>, TExcelObject {
public:
    using TExcelObject::TExcelObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TInteriorObject>>& Members()
    {
        static const std::vector<TOleMember<TInteriorObject>> m;
        return m;
    }
};

// A fixed block on a shared sheet. The block does not change during the object's life; Next and
// the sheet's members make new objects for other cells. Font and Borders pass the same block on.
class TRangeObject : public TDispatchObject<TRangeObject>, TExcelObject {
public:
    TRangeObject(TSession s, std::shared_ptr<TSheetModel> sheet, TCellBlock b)
        : TExcelObject(std::move(s)), sheet_(std::move(sheet)), block_(b)
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TRangeObject>>& Members()
    {
        // Select and Merge are actions but sit in the same slot as the readable properties, so a
        // method call and a property read take one path.
        static const std::vector<TOleMember<TRangeObject>> m = {
            {"Value", 0, 0, nullptr, &TRangeObject::PutValue},
            {"Next", 0, 0, &TRangeObject::GetNext, nullptr},
            {"Select", 0, 0, &TRangeObject::CallSelect, nullptr},
            {"Merge", 0, 0, &TRangeObject::CallMerge, nullptr},
            {"HorizontalAlignment", 0, 0, nullptr, &TRangeObject::PutHorizontalAlignment},
            {"VerticalAlignment", 0, 0, nullptr, &TRangeObject::PutVerticalAlignment},
            {"ColumnWidth", 0, 0, nullptr, &TRangeObject::PutColumnWidth},
            {"RowHeight", 0, 0, nullptr, &TRangeObject::PutRowHeight},
            {"Font", 0, 0, &TRangeObject::GetFont, nullptr},
            {"Interior", 0, 0, &TRangeObject::GetInterior, nullptr},
            {"Borders", 0, 0, &TRangeObject::GetBorders, nullptr},
        };
        return m;
    }
    // Sheet and Block let another range be built with this one as a corner.
    const std::shared_ptr<TSheetModel>& Sheet() const { return sheet_; }
    const TCellBlock& Block() const { return block_; }

private:
    // The argument is turned into one cell value first and then written to every cell of the
    // block. Strings, integers and doubles are accepted; any other kind, a boolean among them, is
    // refused as a type mismatch.
    void PutValue(const Variant& v)
    {
        TCell value;
        std::optional<std::string> numberFormat;
        if (v.VType() == varString) {
            value.Type = TCell::IsText;
            value.Text = CleanUtf8(v.AsString().str(), false);
            if (Utf8Length(value.Text) > 32767)
                RefuseValue("A cell holds at most 32,767 characters.");
            // As Excel does, a text that reads as a number is stored as the
            // number, shown with the text's digits. A text that looks like a
            // formula stays a text: no formula is ever written.
            if (const std::optional<TNumberText> number = NumberOfText(value.Text)) {
                value.Type = TCell::IsNumber;
                value.Number = number->Value;
                // The digits as typed live on in the number format: "1.50" is stored as 1.5 with
                // "0.00".
                value.Text.clear();
                numberFormat = number->Format;
            }
        } else if (v.VType() == varInteger || v.VType() == varDouble) {
            const double d = v.AsDouble();
            // A number cell cannot hold infinity or NaN, so these are written as words.
            if (std::isfinite(d)) {
                value.Type = TCell::IsNumber;
                value.Number = d;
            } else {
                value.Type = TCell::IsText;
                value.Text = std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
            }
        } else {
            Refuse(DISP_E_TYPEMISMATCH, "Type mismatch.");
        }
        CheckCellCount(block_);
        for (int r = block_.Row1; r <= block_.Row2; ++r)
            for (int c = block_.Col1; c <= block_.Col2; ++c) {
                // Inside a merged block only its top left cell holds a value.
                const TCellBlock* merge = sheet_->MergeAt(r, c);
                // Skipped before Cells is indexed, so the covered cells get no entry from this
                // call. With A1:B2 merged, a value for A1:B2 ends up in A1 alone.
                if (merge && (merge->Row1 != r || merge->Col1 != c))
                    continue;
                TCell& cell = sheet_->Cells[{r, c}];
                // Field by field rather than as a whole cell, because the cell's font, borders and
                // alignment have to survive a new value.
                cell.Type = value.Type;
                cell.Text = value.Text;
                cell.Number = value.Number;
                // Only a text read as a number brings a format with it. Other values leave the
                // cell's earlier number format in place.
                if (numberFormat)
                    cell.Format.NumberFormat = *numberFormat;
            }
    }
    Variant GetNext(const TOleArgs&)
    {
        // Works from the top left cell of the block whatever its size: the next cell after B2:D4
        // is C2.
        if (block_.Col1 + 1 >= kExcelColumns)
            RefuseValue("There is no cell to the right of the last column.");
        return MakeRange(session_, sheet_, TCellBlock{block_.Row1, block_.Col1 + 1, block_.Row1, block_.Col1 + 1});
    }
    Variant CallSelect(const TOleArgs&)
    {
        // The selection belongs to the sheet. It decides what ActiveCell returns and where an
        // inserted picture is placed; it does not make the sheet the active one.
        sheet_->Selection = block_;
        return Variant(true);
    }
    Variant CallMerge(const TOleArgs&)
    {
        if (block_.CellCount() == 1)
            return Variant();
        // Merging the same block again is accepted and does nothing, but a partial overlap is
        // refused. This keeps the merged blocks apart, so a cell lies in one of them at most. The
        // new block is added only after all have been compared.
        for (const TCellBlock& m : sheet_->Merges) {
            if (m == block_)
                return Variant();
            if (m.Overlaps(block_))
                RefuseValue("The block overlaps a merged block.");
        }
        CheckCellCount(block_);
        sheet_->Merges.push_back(block_);
        // Goes through the cells that exist instead of the positions in the block, so no entries
        // are created. Merging A1:C1 empties B1 and C1 but leaves them their formats, which
        // include their borders.
        for (auto& [at, cell] : sheet_->Cells)
            if (block_.Contains(at.first, at.second) && (at.first != block_.Row1 || at.second != block_.Col1)) {
                cell.Type = TCell::Empty;
                cell.Text.clear();
            }
        return Variant();
    }
    template <class F>
    void ApplyFormat(F f)
    {
        ForEachCellFormat(*sheet_, block_, f);
    }
    void PutHorizontalAlignment(const Variant& v)
    {
        const int a = ArgInt(v);
        if (a != -4108 && a != 3 && a != 1 && a != -4131 && a != -4152)
            RefuseValue("The horizontal alignment is not valid.");
        // 3 and -4108 are both accepted and stored as -4108, so the model has one value for the
        // two. The vertical setter does the same.
        ApplyFormat([&](TCellFormat& f) { f.HorizontalAlignment = a == 3 ? -4108 : a; });
    }
    void PutVerticalAlignment(const Variant& v)
    {
        const int a = ArgInt(v);
        if (a != -4108 && a != 3 && a != -4160 && a != -4107)
            RefuseValue("The vertical alignment is not valid.");
        ApplyFormat([&](TCellFormat& f) { f.VerticalAlignment = a == 3 ? -4108 : a; });
    }
    void PutColumnWidth(const Variant& v)
    {
        const double w = ArgNumber(v);
        if (!(w >= 0 && w <= 255))
            RefuseValue("The column width must lie between 0 and 255.");
        // A width belongs to the whole column: set on A1:A3 it applies to all of column A, and the
        // rows of the block play no part.
        for (int c = block_.Col1; c <= block_.Col2; ++c)
            sheet_->ColumnWidths[c] = w;
    }
    void PutRowHeight(const Variant& v)
    {
        const double h = ArgNumber(v);
        if (!(h >= 0 && h <= 409))
            RefuseValue("The row height must lie between 0 and 409.");
        // Counts rows, not cells. A whole row is fine here, while a whole column is refused, as it
        // would store a height for each of its rows.
        if (block_.Row2 - block_.Row1 + 1 > kMaxCellsPerCall)
            RefuseValue("The range holds too many rows for this operation.");
        for (int r = block_.Row1; r <= block_.Row2; ++r)
            sheet_->RowHeights[r] = h;
    }
    Variant GetFont(const TOleArgs&) { return MakeObject<TFontObject>(session_, sheet_, block_); }
    Variant GetInterior(const TOleArgs&) { return MakeObject<TInteriorObject>(session_); }
    Variant GetBorders(const TOleArgs&) { return MakeObject<TBordersObject>(session_, sheet_, block_); }

    std::shared_ptr<TSheetModel> sheet_;
    TCellBlock block_;
};

Variant MakeRange(const TSession& s, const std::shared_ptr<TSheetModel>& sheet, const TCellBlock& b)
{
    return MakeObject<TRangeObject>(s, sheet, b);
}

// One corner of Range(cell1, cell2): a range of the same sheet or an address.
TCellBlock RangeCorner(const std::shared_ptr<TSheetModel>& sheet, const Variant& arg)
{
    if (arg.VType() == varString)
        return ParseBlock(arg.AsString().str());
    TRangeObject* r = ArgObject<TRangeObject>(arg);
    // Compares the sheet objects themselves, not their names, so sheets of different workbooks
    // with equal names are told apart.
    if (r->Sheet() != sheet)
        RefuseValue("The cells lie on another sheet.");
    return r->Block();
}

Variant SheetRange(const TSession& s, const std::shared_ptr<TSheetModel>& sheet, const TOleArgs& args)
{
    if (args.size() == 1)
        return MakeRange(s, sheet, ParseBlock(ArgText(args[0])));
    // The result is the smallest rectangle around both corners, in whatever order they come: C3
    // and A1 give A1:C3. A corner may itself be a block, so "A1:B2" and "D4" give A1:D4.
    const TCellBlock a = RangeCorner(sheet, args[0]), b = RangeCorner(sheet, args[1]);
    return MakeRange(s, sheet,
                     TCellBlock{std::min(a.Row1, b.Row1), std::min(a.Col1, b.Col1), std::max(a.Row2, b.Row2),
                                std::max(a.Col2, b.Col2)});
}

class TPicturesObject : public TDispatchObject<TPicturesObject>, TExcelObject {
public:
    TPicturesObject(TSession s, std::shared_ptr<TSheetModel> sheet)
        : TExcelObject(std::move(s)), sheet_(std::move(sheet))
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TPicturesObject>>& Members()
    {
        static const std::vector<TOleMember<TPicturesObject>> m = {
            {"Insert", 1, 1, &TPicturesObject::CallInsert, nullptr},
            {"Select", 0, 0, &TPicturesObject::CallSelect, nullptr},
        };
        return m;
    }

private:
    Variant CallInsert(const TOleArgs& args)
    {
        TSheetPicture p;
        p.Picture = ReadOfficePicture(ArgText(args[0]));
        // The picture is tied to the top left cell of the selection at this moment. A report has
        // to select the target cell before it inserts; selecting another one later does not move
        // the picture.
        p.Row = sheet_->Selection.Row1;
        p.Col = sheet_->Selection.Col1;
        sheet_->Pictures.push_back(std::move(p));
        return Variant();
    }
    // Accepted so that the call succeeds, but it leaves the selection and the pictures as they
    // are.
    Variant CallSelect(const TOleArgs&) { return Variant(true); }

    std::shared_ptr<TSheetModel> sheet_;
};

// Compares without regard to case through QString, which covers letters beyond ASCII too. The
// sheet given as except is passed over, so "Sheet1" can be renamed to "SHEET1"; nullptr checks
// against every sheet.
bool SheetNameTaken(const TBookModel& book, const TSheetModel* except, const std::string& name)
{
    const QString n = QString::fromStdString(name);
    for (const auto& s : book.Sheets)
        if (s.get() != except && QString::fromStdString(s->Name).compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Holds the book next to the sheet because a new name has to be compared with the names of the
// other sheets.
class TSheetObject : public TDispatchObject<TSheetObject>, TExcelObject {
public:
    TSheetObject(TSession s, std::shared_ptr<TBookModel> book, std::shared_ptr<TSheetModel> sheet)
        : TExcelObject(std::move(s)), book_(std::move(book)), sheet_(std::move(sheet))
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TSheetObject>>& Members()
    {
        static const std::vector<TOleMember<TSheetObject>> m = {
            {"Name", 0, 0, nullptr, &TSheetObject::PutName},
            {"Range", 1, 2, &TSheetObject::GetRange, nullptr},
            {"Cells", 2, 2, &TSheetObject::GetCells, nullptr},
            {"Columns", 1, 1, &TSheetObject::GetColumns, nullptr},
            {"Rows", 1, 1, &TSheetObject::GetRows, nullptr},
            {"Pictures", 0, 0, &TSheetObject::GetPictures, nullptr},
        };
        return m;
    }

private:
    void PutName(const Variant& v)
    {
        const std::string name = ArgText(v);
        const size_t length = Utf8Length(name);
        // The length is tested before front() and back(), which need a name that is not empty. A
        // name that cleaning would change is refused, not silently altered.
        bool ok = CleanUtf8(name, false) == name && length >= 1 && length <= 31 && name.front() != '\'' &&
                  name.back() != '\'';
        // Going byte by byte is enough, as the bytes of a multi-byte UTF-8 character never equal a
        // control character or one of the listed signs.
        for (unsigned char c : name)
            if (c < 0x20 || std::string_view("[]:*?/\\").find(static_cast<char>(c)) != std::string_view::npos)
                ok = false;
        if (!ok)
            RefuseValue("\"" + CleanUtf8(name, true) + "\" is not a valid sheet name.");
        if (SheetNameTaken(*book_, sheet_.get(), name))
            RefuseValue("The sheet name \"" + name + "\" is already taken.");
        sheet_->Name = name;
    }
    Variant GetRange(const TOleArgs& args) { return SheetRange(session_, sheet_, args); }
    Variant GetCells(const TOleArgs& args) { return MakeRange(session_, sheet_, CellAt(args[0], args[1])); }
    Variant GetColumns(const TOleArgs& args) { return MakeRange(session_, sheet_, ParseColumns(args[0])); }
    Variant GetRows(const TOleArgs& args)
    {
        // Takes a number and gives one whole row, unlike Columns, which also accepts letters and
        // spans such as "A:M".
        const int n = ArgInt(args[0]);
        if (n < 1 || n > kExcelRows)
            RefuseValue("Row " + std::to_string(n) + " does not exist.");
        return MakeRange(session_, sheet_, TCellBlock{n - 1, 0, n - 1, kExcelColumns - 1});
    }
    Variant GetPictures(const TOleArgs&) { return MakeObject<TPicturesObject>(session_, sheet_); }

    std::shared_ptr<TBookModel> book_;
    std::shared_ptr<TSheetModel> sheet_;
};

std::shared_ptr<TSheetModel> NewSheet(const std::string& name)
{
    auto sheet = std::make_shared<TSheetModel>();
    sheet->Name = name;
    return sheet;
}

class TWorksheetsObject : public TDispatchObject<TWorksheetsObject>, TExcelObject {
public:
    TWorksheetsObject(TSession s, std::shared_ptr<TBookModel> book)
        : TExcelObject(std::move(s)), book_(std::move(book))
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TWorksheetsObject>>& Members()
    {
        static const std::vector<TOleMember<TWorksheetsObject>> m = {
            {"Add", 0, 0, &TWorksheetsObject::CallAdd, nullptr},
        };
        return m;
    }

private:
    // A new sheet before the active one, made active.
    Variant CallAdd(const TOleArgs&)
    {
        std::string name;
        // The counter moves on even when a name is taken, so numbers are not tried twice. If a
        // sheet was renamed to "sheet2", the next free name is used instead.
        do
            name = "Sheet" + std::to_string(book_->NextSheetNumber++);
        while (SheetNameTaken(*book_, nullptr, name));
        auto sheet = NewSheet(name);
        // As the new sheet becomes the active one, repeated calls build up leftwards: after two
        // calls on a new workbook the original sheet stands last.
        auto at = std::find(book_->Sheets.begin(), book_->Sheets.end(), book_->ActiveSheet);
        book_->Sheets.insert(at, sheet);
        book_->ActiveSheet = sheet;
        return MakeObject<TSheetObject>(session_, book_, sheet);
    }

    std::shared_ptr<TBookModel> book_;
};

class TWorkbookObject : public TDispatchObject<TWorkbookObject>, TExcelObject {
public:
    TWorkbookObject(TSession s, std::shared_ptr<TBookModel> book) : TExcelObject(std::move(s)), book_(std::move(book))
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TWorkbookObject>>& Members()
    {
        static const std::vector<TOleMember<TWorkbookObject>> m = {
            {"ActiveSheet", 0, 0, &TWorkbookObject::GetActiveSheet, nullptr},
            {"Worksheets", 0, 0, &TWorkbookObject::GetWorksheets, nullptr},
        };
        return m;
    }

private:
    // The active sheet is looked up at the time of the call. The object returned stays with that
    // sheet, even after Worksheets.Add makes another one active.
    Variant GetActiveSheet(const TOleArgs&) { return MakeObject<TSheetObject>(session_, book_, book_->ActiveSheet); }
    Variant GetWorksheets(const TOleArgs&) { return MakeObject<TWorksheetsObject>(session_, book_); }

    std::shared_ptr<TBookModel> book_;
};

class TWorkbooksObject : public TDispatchObject<TWorkbooksObject>, TExcelObject {
public:
    using TExcelObject::TExcelObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TWorkbooksObject>>& Members()
    {
        static const std::vector<TOleMember<TWorkbooksObject>> m = {
            {"Add", 0, 1, &TWorkbooksObject::CallAdd, nullptr},
        };
        return m;
    }

private:
    // A new workbook with the one sheet "Sheet1", made active.
    Variant CallAdd(const TOleArgs& args)
    {
        // The optional argument has to pass as an integer, but its value is not used: every new
        // workbook starts with one sheet.
        if (!args.empty())
            ArgInt(args[0]);
        auto book = std::make_shared<TBookModel>();
        book->Sheets.push_back(NewSheet("Sheet1"));
        book->ActiveSheet = book->Sheets.front();
        // Adding at the end is what makes the book active, since ActiveBook takes the last one.
        session_->Books.push_back(book);
        return MakeObject<TWorkbookObject>(session_, book);
    }
};

// The root object a report starts from. Its Range, Cells, Columns and ActiveCell work on the
// active sheet of the workbook added last, looked up afresh at each call.
class TExcelApplicationObject : public TDispatchObject<TExcelApplicationObject>, TExcelObject {
public:
    using TExcelObject::TExcelObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TExcelApplicationObject>>& Members()
    {
        using A = TExcelApplicationObject;
        static const std::vector<TOleMember<A>> m = {
            {"Visible", 0, 0, nullptr, &A::PutVisible},
            {"Caption", 0, 0, nullptr, &A::PutCaption},
            {"StatusBar", 0, 0, nullptr, &A::PutStatusBar},
            {"Workbooks", 0, 0, &A::GetWorkbooks, nullptr},
            {"ActiveWorkBook", 0, 0, &A::GetActiveWorkbook, nullptr},
            {"ActiveCell", 0, 0, &A::GetActiveCell, nullptr},
            {"Columns", 1, 1, &A::GetColumns, nullptr},
            {"Range", 1, 2, &A::GetRange, nullptr},
            {"Cells", 2, 2, &A::GetCells, nullptr},
        };
        return m;
    }

private:
    // The application's sheet members come through here as well, so they are refused with this
    // message until a workbook has been added. The reference points into Books and should not be
    // kept across an Add.
    const std::shared_ptr<TBookModel>& ActiveBook() const
    {
        if (session_->Books.empty())
            RefuseValue("There is no workbook open.");
        return session_->Books.back();
    }
    const std::shared_ptr<TSheetModel>& ActiveSheet() const { return ActiveBook()->ActiveSheet; }

    // Nothing is shown at this point. The flag is read when the session ends, so its last value
    // decides whether the books are published.
    void PutVisible(const Variant& v) { session_->Visible = ArgBool(v); }
    void PutCaption(const Variant& v) { session_->Caption = ArgText(v); }
    void PutStatusBar(const Variant& v)
    {
        // False gives the status bar back to the application. Without this case it would be
        // handled as a text to display.
        if (v.VType() == varBoolean && !v.AsBool())
            session_->StatusBar.clear();
        else
            session_->StatusBar = ArgText(v);
    }
    Variant GetWorkbooks(const TOleArgs&) { return MakeObject<TWorkbooksObject>(session_); }
    Variant GetActiveWorkbook(const TOleArgs&) { return MakeObject<TWorkbookObject>(session_, ActiveBook()); }
    Variant GetActiveCell(const TOleArgs&)
    {
        const auto& sheet = ActiveSheet();
        const TCellBlock& s = sheet->Selection;
        return MakeRange(session_, sheet, TCellBlock{s.Row1, s.Col1, s.Row1, s.Col1});
    }
    Variant GetColumns(const TOleArgs& args)
    {
        const auto& sheet = ActiveSheet();
        return MakeRange(session_, sheet, ParseColumns(args[0]));
    }
    Variant GetRange(const TOleArgs& args) { return SheetRange(session_, ActiveSheet(), args); }
    Variant GetCells(const TOleArgs& args)
    {
        const auto& sheet = ActiveSheet();
        return MakeRange(session_, sheet, CellAt(args[0], args[1]));
    }
};

}  // namespace

// Each call starts a session of its own, so two applications share no workbooks and are published
// independently.
Variant CreateExcelApplication()
{
    return MakeObject<TExcelApplicationObject>(std::make_shared<TExcelSession>());
}

// The index counts from 1: index 3 reads palette[2], 0xFF0000, red. The entries have red in the
// highest byte, as the model's font colours do, so no bytes are swapped. An index outside 1 to 56
// gives 0, which is also the value for black.
int ExcelPaletteRgb(int colorIndex)
{
    static constexpr int palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    return colorIndex >= 1 && colorIndex <= 56 ? palette[colorIndex - 1] : 0;
}
