// The one-argument automation calls and the Excel cell and row writers,
// written into a real workbook and read back from its file.
#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"

#include "document/GeometricSet.h"
#include "platform/office/OleCalls.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Each test writes through automation into a new workbook, calls Written() once and compares what
// the file holds. The sheet stays the same throughout, while range is working storage that the
// writers point at the cell being written.
class ExcelRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        excel = CreateOleObject("Excel.Application");
        excel.OlePropertySet("Visible", true);
        excel.OlePropertyGet("Workbooks").OleFunction("Add", 6);
        sheet = excel.OlePropertyGet("ActiveWorkBook").OlePropertyGet("ActiveSheet");
    }
    // VmMessage outlives the fixture, so a pattern such as "0.00" left in it would change the
    // "1.500" that another test expects.
    void TearDown() override { VmMessage->DroFormat = savedFormat; }

    // Releases the workbook and reads its only sheet back.
    XlsxSheet Written()
    {
        // The fixture's Variants let go of their objects before the folder is listed. Nothing can
        // be written through sheet or range afterwards, so a test calls this after its last write
        // and first clears any cell Variants of its own.
        excel = sheet = range = Unassigned;
        const auto files = folder.Files();
        if (files.size() != 1) {
            ADD_FAILURE() << files.size() << " files written";
            return {};
        }
        const XlsxBook book = ReadXlsx(files[0]);
        EXPECT_TRUE(book.Problems.empty());
        return book.Sheets.empty() ? XlsxSheet{} : book.Sheets[0];
    }
    // The texts of the row's cells B to G, by column letter.
    static std::map<std::string, std::string> Row(const XlsxSheet& s, int row)
    {
        std::map<std::string, std::string> out;
        // A and H are looked at as well, so a stray cell beside the written ones becomes an extra
        // entry and breaks the comparison. An absent cell gives no entry at all, which is how the
        // expected maps say "not written".
        for (const char* col : {"A", "B", "C", "D", "E", "F", "G", "H"})
            if (const XlsxCell* c = s.Cell(col + std::to_string(row)))
                out[col] = c->Shown();
        return out;
    }
    void Prefill(int row, const std::vector<std::string>& columns)
    {
        for (const std::string& col : columns)
            TGeometricSet::SetCellText(sheet, range, row, col, "kept");
    }

    OfficeReportsFolder folder;
    Variant excel, sheet, range;
    AnsiString savedFormat = VmMessage->DroFormat;
};

using Texts = std::map<std::string, std::string>;

TEST_F(ExcelRows, CellTextAddressesColumnAndRowWithoutLeadingZeros)
{
    TGeometricSet::SetCellText(sheet, range, 7, "B", "seven");
    TGeometricSet::SetCellText(sheet, range, 12, "B", "twelve");
    TGeometricSet::SetCellText(sheet, range, 3, "AB", "double letters");
    // Goes through the caller's range without naming a cell. It lands in AB3 and replaces "double
    // letters", which shows that SetCellText leaves range on its last cell.
    range.OlePropertySet("Value", "the range is the cell last written");
    const XlsxSheet s = Written();
    ASSERT_TRUE(s.Cell("B7") && s.Cell("AB3"));
    EXPECT_EQ(s.Cell("B7")->Text, "seven");
    EXPECT_EQ(s.Cell("AB3")->Text, "the range is the cell last written");
    EXPECT_EQ(s.Cell("B12")->Text, "twelve");
    EXPECT_EQ(s.Cell("B07"), nullptr);
}

// B takes the label, C the value and D the nominal in every case; E, F and G depend on
// HasUpperTolerance, HasLowerTolerance and OutOfTolerance. Only F is prefilled, so it shows that
// an absent lower tolerance leaves the old content standing.
TEST_F(ExcelRows, DimensionRowWritesTheCellsItsRecordAllows)
{
    struct Case {
        const char* What;
        std::function<void(TStandardValue_Tolerance&)> Setup;
        double Value;
        bool Angle;
        Texts Expected;
    };
    const std::vector<Case> cases = {
        {"empty record", [](TStandardValue_Tolerance&) {}, 1.5, false,
         {{"B", "label"}, {"C", "1.500"}, {"D", "0.000"}, {"F", "kept"}}},
        {"upper tolerance only, out",
         [](TStandardValue_Tolerance& r) {
             r.Nominal = 10;
             r.HasUpperTolerance = true;
             r.UpperTolerance = 0.05;
             r.OutOfTolerance = true;
             r.Excess = 0.0125;
         },
         10.0625, false,
         {{"B", "label"}, {"C", "10.063"}, {"D", "10.000"}, {"E", "0.050"}, {"F", "kept"}, {"G", "0.013"}}},
        {"both tolerances, within",
         [](TStandardValue_Tolerance& r) {
             r.Nominal = 2;
             r.HasUpperTolerance = r.HasLowerTolerance = true;
             r.UpperTolerance = 0.1;
             r.LowerTolerance = 0.2;
         },
         2.05, false,
         {{"B", "label"}, {"C", "2.050"}, {"D", "2.000"}, {"E", "0.100"}, {"F", "0.200"}}},
        {"angle of 12.5 degrees",
         [](TStandardValue_Tolerance& r) {
             // 12.5 degrees is 12 degrees and 0.5 * 60 = 30 minutes, with 0 seconds left. One
             // number in all the fields shows that the angle form reaches the nominal, both
             // tolerances and the excess, not just the value.
             r.Nominal = r.UpperTolerance = r.LowerTolerance = r.Excess = 12.5;
             r.HasUpperTolerance = r.HasLowerTolerance = r.OutOfTolerance = true;
         },
         12.5, true,
         {{"B", "label"}, {"C", "12. 30' 0'' "}, {"D", "12. 30' 0'' "}, {"E", "12. 30' 0'' "},
          {"F", "12. 30' 0'' "}, {"G", "12. 30' 0'' "}}},
    };
    // Case i lands in row 4 + i because each call moves row on by one; the comparison after the
    // loop relies on it.
    int row = 4;
    for (const Case& c : cases) {
        Prefill(row, {"F"});
        TStandardValue_Tolerance record;
        c.Setup(record);
        const int before = row;
        TGeometricSet::WriteDimensionRow(sheet, range, row, record, "label", c.Value, c.Angle);
        EXPECT_EQ(row, before + 1) << c.What;
    }
    const XlsxSheet s = Written();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Row(s, 4 + static_cast<int>(i)), cases[i].Expected) << cases[i].What;
}

// A row that needs a reference but has no datum gets its label and nothing more, even with
// HasUpperTolerance and OutOfTolerance set, and still uses up its row. Otherwise the nominal goes
// to C, the upper tolerance to E and the excess to G, while D and F stay untouched.
TEST_F(ExcelRows, GeometricToleranceRowNeedsItsReference)
{
    struct Case {
        const char* What;
        bool NeedsReference;
        bool HasDatum;
        bool HasUpper;
        bool Out;
        Texts Expected;
    };
    const Texts keptD = {{"D", "kept"}, {"F", "kept"}};
    const std::vector<Case> cases = {
        {"reference needed, none set", true, false, true, true,
         {{"B", "label"}, {"C", "kept"}, {"D", "kept"}, {"E", "kept"}, {"F", "kept"}, {"G", "kept"}}},
        {"reference needed and set", true, true, true, true,
         {{"B", "label"}, {"C", "0.020"}, {"D", "kept"}, {"E", "0.015"}, {"F", "kept"}, {"G", "0.005"}}},
        {"no reference needed, no tolerance", false, false, false, false,
         {{"B", "label"}, {"C", "0.020"}, {"D", "kept"}, {"E", "kept"}, {"F", "kept"}, {"G", "kept"}}},
    };
    int row = 2;
    for (const Case& c : cases) {
        Prefill(row, {"C", "D", "E", "F", "G"});
        TStandardValue_Tolerance record;
        record.Nominal = 0.02;
        record.HasDatum = c.HasDatum;
        record.HasUpperTolerance = c.HasUpper;
        record.UpperTolerance = 0.015;
        record.OutOfTolerance = c.Out;
        record.Excess = 0.005;
        const int before = row;
        TGeometricSet::WriteGeometricToleranceRow(sheet, range, row, record, "label", c.NeedsReference);
        EXPECT_EQ(row, before + 1) << c.What;
    }
    const XlsxSheet s = Written();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Row(s, 2 + static_cast<int>(i)), cases[i].Expected) << cases[i].What;
}

TEST_F(ExcelRows, NumberPatternIsTheDisplayFormatAtTheCallOrTheOneGiven)
{
    TStandardValue_Tolerance record;
    record.Nominal = 25;
    int row = 1;
    // The first row must use the pattern in force at its call, giving 1.50 and 25.00. An explicit
    // pattern wins for its own row, 25 with "0" and 25.0 with "0.0", and must not stay behind in
    // the shared setting.
    VmMessage->DroFormat = "0.00";
    TGeometricSet::WriteDimensionRow(sheet, range, row, record, "display", 1.5, false);
    TGeometricSet::WriteDimensionRow(sheet, range, row, record, "count", 25, false, "0");
    TGeometricSet::WriteGeometricToleranceRow(sheet, range, row, record, "zone", false, "0.0");
    EXPECT_EQ(VmMessage->DroFormat, "0.00");
    const XlsxSheet s = Written();
    EXPECT_EQ(Row(s, 1), (Texts{{"B", "display"}, {"C", "1.50"}, {"D", "25.00"}}));
    EXPECT_EQ(Row(s, 2), (Texts{{"B", "count"}, {"C", "25"}, {"D", "25"}}));
    EXPECT_EQ(Row(s, 3), (Texts{{"B", "zone"}, {"C", "25.0"}}));
}

TEST_F(ExcelRows, ARowFailingMidwayKeepsItsCellsAndItsRow)
{
    TStandardValue_Tolerance record;
    int row = 6;
    // Each cell is one Range get and one Value put: the fifth call is D's.
    FailOleCall(5, DISP_E_UNKNOWNNAME);
    try {
        // Calls 1 and 2 write B, calls 3 and 4 write C, and call 5 fails before D has a range to
        // write to.
        TGeometricSet::WriteDimensionRow(sheet, range, row, record, "label", 3, false);
        ADD_FAILURE() << "no failure";
    } catch (const EOleException& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.ErrorCode), static_cast<uint32_t>(DISP_E_UNKNOWNNAME));
    }
    // The row number moves on only after a complete row, so a caller that catches the error still
    // stands on the unfinished one.
    EXPECT_EQ(row, 6);
    const XlsxSheet s = Written();
    EXPECT_EQ(Row(s, 6), (Texts{{"B", "label"}, {"C", "3.000"}}));
}

TEST_F(ExcelRows, OneArgumentCallsPutAndGetByName)
{
    Variant cell = sheet.OlePropertyGet("Range", "A1");
    // The result replaces the Variant passed first, which is also returned by reference, so cell
    // stops meaning A1 and the puts below go to C3.
    Variant& result = OleFunctionStr(cell, sheet, "Range", "C3");
    EXPECT_EQ(&result, &cell);
    OleCallInt(cell, "HorizontalAlignment", -4108);
    // Text that reads as a number is stored as one: the file holds a numeric 12.
    OleCallStr(cell, "Value", "12");
    Variant columns;
    OleFunctionStr(columns, excel, "Columns", "B:C");
    OleCallStr(columns, "ColumnWidth", "15");
    EXPECT_THROW(OleCallStr(cell, "Valeu", "x"), EOleException);
    // Row 0 does not exist. The failed call must leave cell on its former object, which the next
    // put proves.
    EXPECT_THROW(OleFunctionStr(cell, sheet, "Range", "C0"), EOleException);
    cell.OlePropertySet("VerticalAlignment", -4108);  // still C3
    // These are the test's own hold on the workbook, which Written() cannot release.
    cell = columns = Unassigned;
    const XlsxSheet s = Written();
    ASSERT_TRUE(s.Cell("C3"));
    EXPECT_EQ(s.Cell("A1"), nullptr);
    EXPECT_TRUE(s.Cell("C3")->IsNumber);
    EXPECT_EQ(s.Cell("C3")->Shown(), "12");
    EXPECT_EQ(s.Cell("C3")->Style.Horizontal, "center");
    EXPECT_EQ(s.Cell("C3")->Style.Vertical, "center");
    EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(2)), 15 * 7 + 5);
    EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(3)), 15 * 7 + 5);
}

}  // namespace
