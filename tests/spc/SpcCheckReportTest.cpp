// The item check report of the SPC window written into a real .xlsx and read
// back: the header, the items numbered in pairs, the tolerance, the newest
// open value and its verdict in black or red.
#include "SpcReportFixture.h"

#include "support/ScopedEnv.h"

#include <ctime>
#include <optional>

namespace {

// Tests define their items through the fixture first. Write then produces one workbook covering
// them all, and the assertions run on the sheet read back from disk.
class SpcCheckReport : public SpcReportFixture {
public:
    XlsxSheet Write()
    {
        W().SpeedButton3->Click();
        return WrittenSheet();
    }
    // A missing cell gives the same text as None, so a table of cases can expect "no cell" and a
    // colour through one comparison.
    static std::string Colour(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        return c ? c->Style.FontRgb : std::string("<none>");
    }
};

using Cells = std::vector<std::string>;
// Stands for a cell that was not written at all, as against "", a cell that exists without text,
// such as F2.
const std::string None = "<none>";

}  // namespace

TEST_F(SpcCheckReport, PistonRingsHaveNoOpenValueToJudge)
{
    OpenPistonRings();
    const XlsxSheet s = Write();
    EXPECT_EQ(Row(s, 1, "ABCD"), (Cells{"Name", "Inspector", "2007/3/5", None}));
    EXPECT_EQ(Row(s, 2, "ABCDEF"), (Cells{"NO.", "Standard Value", "Tolerance", "Measured Value", "OK / NG", ""}));
    // 125 values are 25 whole subgroups of 5: no newest open value.
    EXPECT_EQ(Row(s, 3, "ABCDE"), (Cells{"3X", "74.000", "\xC2\xB1" "0.050", None, None}));
    // Items start at row 3 and take one row each, so a single item leaves row 4 unwritten.
    EXPECT_EQ(s.Cell("A4"), nullptr);
    // D1, D3 and E3 are left out because this report has no such cells.
    for (const char* address : {"A1", "B1", "C1", "A2", "B2", "C2", "D2", "E2", "F2", "A3", "B3", "C3"}) {
        ASSERT_TRUE(s.Cell(address)) << address;
        EXPECT_EQ(s.Cell(address)->Style.Horizontal, "center") << address;
        EXPECT_EQ(s.Cell(address)->Style.Vertical, "center") << address;
    }
    // A width of 15 characters at 7 pixels each plus 5 of padding is 110 pixels.
    for (int c = 1; c <= 13; ++c) {
        ASSERT_TRUE(s.ColumnWidths.count(c)) << c;
        EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(c)), 15 * 7 + 5) << c;
    }
    EXPECT_TRUE(s.Drawings.empty());
}

TEST_F(SpcCheckReport, ItemsAreNumberedInPairsAndTheirNewestOpenValueJudged)
{
    struct Case {
        const char* What;
        TSpcStatistic Item;
        std::vector<double> Values;
        Cells Expected;      // A to E, C without its plus-minus sign
        std::string Colour;  // of E
    };
    const std::string black = "000000", red = "FF0000";
    // The order matters: case i lands in row i + 3 and is numbered i / 2 + 3, with X for even i
    // and Y for odd, so i = 5 gives 5Y in row 8. The tolerance shown is the upper limit minus the
    // nominal value; the lower limit plays no part in it, as 5.25 - 5 = 0.250 with a lower limit
    // of 4.5 shows.
    const Case cases[] = {
        {"size 1: never an open value", Item("One", 1, 10, 10.1, 9.9), {10.0, 10.05},
         {"3X", "10.000", "0.100", None, None}, None},
        {"size 5, 7 values: Values[1]", Item("Seven", 5, 10, 10.1, 9.9),
         {10.01, 10.02, 10.03, 10.04, 10.05, 9.96, 9.95}, {"3Y", "10.000", "0.100", "9.950", "OK"}, black},
        {"on the upper limit", Item("Up", 2, 10, 10.1, 9.8), {10.1}, {"4X", "10.000", "0.100", "10.100", "OK"}, black},
        {"on the lower limit", Item("Low", 2, 10, 10.1, 9.8), {9.8}, {"4Y", "10.000", "0.100", "9.800", "OK"}, black},
        {"above the upper limit", Item("High", 3, 10, 10.1, 9.8), {10.0, 10.2},
         {"5X", "10.000", "0.100", "10.200", "NG"}, red},
        {"above the upper and below the lower limit", Item("Both", 2, 10, 10.0, 10.2), {10.1},
         {"5Y", "10.000", "0.000", "10.100", "NG"}, red},
        {"below the lower limit", Item("Under", 2, 10, 10.1, 9.8), {9.7},
         {"6X", "10.000", "0.100", "9.700", "NG"}, red},
        {"judged on the value, not on its shown form", Item("Fine", 2, 10, 10.1, 9.8), {10.1004},
         {"6Y", "10.000", "0.100", "10.100", "NG"}, red},
        {"no values; an odd count ends with an X row", Item("None", 4, 5, 5.25, 4.5), {},
         {"7X", "5.000", "0.250", None, None}, None},
    };
    for (const Case& c : cases) Define(c.Item, c.Values);
    const XlsxSheet s = Write();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.What);
        const std::string row = std::to_string(i + 3);
        Cells expected = c.Expected;
        // The sign is two bytes in UTF-8. In one literal with the digits, the escape \xB1 would
        // also swallow the 0 that follows it.
        expected[2] = "\xC2\xB1" + expected[2];
        EXPECT_EQ(Row(s, static_cast<int>(i) + 3, "ABCDE"), expected);
        EXPECT_EQ(Colour(s, "E" + row), c.Colour);
        // Cells D and E are absent for items without an open value; the Row comparison has already
        // checked which cells exist, so absent ones are skipped here.
        for (const char* col : {"A", "B", "C", "D", "E"})
            if (const XlsxCell* cell = s.Cell(col + row)) { EXPECT_EQ(cell->Style.Horizontal, "center") << col; }
    }
    // Nine items fill rows 3 to 11.
    EXPECT_EQ(s.Cell("A12"), nullptr);
}

// At 00:30 in a zone eight hours east of universal time both value reports
// (the check report and the value sheet) carry the operator's date,
// not the previous day.
TEST_F(SpcCheckReport, TheValueReportsCarryTheOperatorsLocalDate)
{
    // The optional lets the override end before the second tzset, which makes the C library read
    // TZ again. No ASSERT stands in between, since its early return would skip that step.
    std::optional<ScopedEnv> zone;
    // POSIX counts the offset westwards, so -8 means eight hours east.
    zone.emplace("TZ", "CST-8");
    ::tzset();
    FixWallClockForTest(1173025800000LL);  // 2007-03-05 00:30 local, 2007-03-04 16:30 UTC
    W().SaveChartBitmap();
    W().SpeedButton3->Click();
    W().SpeedButton2->Click();
    zone.reset();
    ::tzset();
    const std::vector<std::string> files = OpenedReports();
    // Without this count, the loop below would pass on an empty list.
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
        const XlsxBook book = ReadXlsx(file);
        ASSERT_FALSE(book.Sheets.empty()) << file;
        EXPECT_EQ(Text(book.Sheets[0], "C1"), "2007/3/5") << file;
    }
}
