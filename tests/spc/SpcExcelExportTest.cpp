// The SPC item to Excel through its button, written into a real .xlsx and
// read back: the piston-ring item's header block, subgroups and picture,
// which cells are centred, the open row, the chart kinds, an item without
// a complete subgroup, no items, a chart picture that cannot be written,
// and what openpyxl reads.
#include "SpcReportFixture.h"

#include "platform/office/Variant.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/WinApi.h"
#include "support/ScopedEnv.h"

#include <QJsonArray>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

using Cells = std::vector<std::string>;
// Stands for a cell the sheet does not hold, which is something else than a cell with empty text:
// D1 is expected as this marker, while B5 of an item without a complete subgroup is expected as
// "".
const std::string None = "<none>";

class SpcExcelExport : public SpcReportFixture {
public:
    // Presses the real button and reads the sheet back from the written workbook, so a failure may
    // lie in the window, the export or the file.
    XlsxSheet Export()
    {
        W().SpcOutToExcelSBtn->Click();
        return WrittenSheet();
    }
    std::string Grade(int row) { return W().SpcDesbribeStrGd->Cells(1, row).str(); }
    // Takes the expected grade text from the message table the program itself uses, so a changed
    // wording does not break the comparison while a wrong slot does.
    static std::string Slot(int slot) { return VmMessage->SpcItemTexts[slot]; }
    // Formats with the program's own display format, so limits held as full doubles can be
    // compared with the rounded texts of the sheet.
    static std::string Shown(double v) { return FormatFloat(VmMessage->DroFormat, v).str(); }
    // The order must match that of LimitsOfSheet: centre, upper and lower for X, then the same
    // three for R. The two lists are compared position by position.
    static Cells LimitCells(const TSpcLimits& l)
    {
        return {Shown(l.CLX), Shown(l.UCLX), Shown(l.LCLX), Shown(l.CLR), Shown(l.UCLR), Shown(l.LCLR)};
    }
    // Row 7 holds the X limits and row 8 the R limits, with the captions in A, C and E and the
    // figures in B, D and F between them.
    static Cells LimitsOfSheet(const XlsxSheet& s)
    {
        return {Text(s, "B7"), Text(s, "D7"), Text(s, "F7"), Text(s, "B8"), Text(s, "D8"), Text(s, "F8")};
    }
    static bool CentredBothWays(const XlsxCell& c)
    {
        return c.Style.Horizontal == "center" && c.Style.Vertical == "center";
    }
};

TEST_F(SpcExcelExport, ThePistonRingItemWithItsFiguresSubgroupsAndChart)
{
    OpenPistonRings();
    // The export writes the grades into the grade grid again.
    for (int row = 0; row < 3; ++row) W().SpcDesbribeStrGd->SetCell(1, row, "stale");
    // The difference of two tick counts is unsigned, so it stays right even when the counter wraps
    // during the export: 2016 minus 4294967280 gives 2032.
    const DWORD before = GetTickCount();
    const XlsxSheet s = Export();
    EXPECT_GE(GetTickCount() - before, 2000u);  // Excel was waited for

    EXPECT_EQ(Row(s, 1, "ABCD"), (Cells{"Name", "Inspector", "2007/3/5", None}));
    EXPECT_EQ(Row(s, 2, "ABCDE"), (Cells{"Control Item", "Ring", "Sampling Number", "5", None}));
    // The counts go through the same three-decimal format as the measures, so 25 subgroups of 5
    // values read as 125.000. The percentage is a text of its own with two decimals.
    EXPECT_EQ(Row(s, 3, "ABCDEFGHI"), (Cells{"Standard Spec", "74.000", "Number of Data Set", "125.000",
                                             "Unqualified Number", "0.000", "Percentage", "0.00%", None}));
    EXPECT_EQ(Row(s, 4, "ABCDEFGHI"), (Cells{"Spec Uppter Limitation", "74.050", "Spec Lower Limitation", "73.950",
                                             "Positive Tolerance", "0.050", "Negative Tolerance", "-0.050", None}));
    EXPECT_EQ(Row(s, 5, "ABCDEFG"),
              (Cells{"Max Value", "74.017", "Min Value", "73.982", "Average Value", "73.998", None}));
    EXPECT_EQ(Row(s, 6, "AB"), (Cells{"X-R", None}));
    EXPECT_EQ(Row(s, 7, "ABCDEFG"), (Cells{"CL X", "74.001", "UCL X", "74.015", "LCL X", "73.988", None}));
    // The figures agree with the usual factors for subgroups of five: D4 is about 2.114, and 0.023
    // x 2.114 rounds to 0.049, while D3 is zero and puts the lower limit at 0.000.
    EXPECT_EQ(Row(s, 8, "ABCDEFG"), (Cells{"CL R", "0.023", "UCL R", "0.049", "LCL R", "0.000", None}));
    // The rows can be checked against each other. Ca is the mean's distance from the nominal over
    // the tolerance, about 0.001 / 0.050, and PPK is PP x (1 - Ca): 1.667 x 0.976 = 1.627.
    EXPECT_EQ(Row(s, 9, "ABCDEFGHIJK"),
              (Cells{"Ca", "0.024", "Cp", "1.668", "CpK", "1.629", "PP", "1.667", "PPK", "1.627", None}));
    // Grades A, B, B, as the window's grade grid shows them.
    EXPECT_EQ(Row(s, 10, "ABC"), (Cells{"Degree of Accuracy", Slot(42), None}));
    EXPECT_EQ(Row(s, 11, "ABC"), (Cells{"Degree of Precision", Slot(48), None}));
    EXPECT_EQ(Row(s, 12, "ABC"), (Cells{"Manufacture Process Capability Index", Slot(54), None}));
    // The grid held "stale" before the export, so equal texts here show that the export filled it
    // anew and that sheet and window agree.
    EXPECT_EQ((Cells{Grade(0), Grade(1), Grade(2)}), (Cells{Slot(42), Slot(48), Slot(54)}));
    // Six sample captions are written whatever the subgroup size is. With a size of five the G
    // column below stays without a cell, and the mean and range keep their places in H and I.
    EXPECT_EQ(Row(s, 13, "ABCDEFGHIJ"), (Cells{"Serial Number", "Sample1", "Sample2", "Sample3", "Sample4", "Sample5",
                                              "Sample6", "Average Value X", "R Distance", None}));

    // The mean is 370.051 / 5 = 74.0102, shown as 74.010, and the range is 74.030 - 73.992 =
    // 0.038.
    EXPECT_EQ(Row(s, 14, "ABCDEFGHIJ"),
              (Cells{"1", "74.030", "74.002", "74.019", "73.992", "74.008", None, "74.010", "0.038", None}));
    // Subgroup n stands in row 13 + n, so the 25th is in row 38 and A39 must be free, as this item
    // has no open values.
    EXPECT_EQ(Row(s, 38, "ABCDEFGHIJ"),
              (Cells{"25", "73.982", "73.984", "73.995", "74.017", "74.013", None, "73.998", "0.035", None}));
    EXPECT_EQ(Text(s, "A39"), None);
    int cells = 0;
    for (const auto& [address, cell] : s.Cells) {
        ++cells;
        EXPECT_TRUE(cell.IsText || cell.IsNumber) << address;
    }
    // The thirteen header rows make 67 cells and the subgroups 25 x 8 = 200: number, five values,
    // mean and range. The total of 267 catches a stray cell outside the rows compared above.
    EXPECT_EQ(cells, 3 + 4 + 8 + 8 + 6 + 1 + 6 + 6 + 10 + 2 + 2 + 2 + 9 + 25 * 8);

    // Every cell of the header block is centred both ways, the first of a
    // row too; in a subgroup row the mean alone is not.
    for (const auto& [address, cell] : s.Cells) {
        // Cutting off one character gives the row because the columns used here, A to J, have a
        // single letter. An address such as AA5 would make stoi throw.
        const int row = std::stoi(address.substr(1));
        if (row <= 13 || address[0] != 'H')
            EXPECT_TRUE(CentredBothWays(cell)) << address;
        else
            EXPECT_EQ(cell.Style.Horizontal + cell.Style.Vertical, "") << address;
    }
    // Widths are set for thirteen columns although the cells reach no further than J. The
    // tolerance of 1.0 leaves room for the conversion between units of width.
    EXPECT_EQ(s.ColumnWidths.size(), 13u);
    for (const auto& [column, width] : s.ColumnWidths) EXPECT_NEAR(width, 15.0, 1.0) << column;

    // The chart picture over the table at A1, as "Chart.bmp" holds it.
    ASSERT_EQ(s.Drawings.size(), 1u);
    // Drawing anchors count from zero, so column 0 and row 0 mean A1.
    EXPECT_EQ(s.Drawings[0].Col, 0);
    EXPECT_EQ(s.Drawings[0].Row, 0);
    EXPECT_EQ(s.Drawings[0].PixelWidth, 781);
    EXPECT_EQ(s.Drawings[0].PixelHeight, 410);
    TBitmap chart;
    chart.LoadFromFile(W().ChartFile);
    EXPECT_EQ(chart.Width(), 781);
    EXPECT_EQ(chart.Height(), 410);
}

// Items built by the document's values and the sheet's cells that show
// them; each case names what it sets up and checks.
TEST_F(SpcExcelExport, OpenRowChartKindsRatioAndAnItemWithoutACompleteSubgroup)
{
    // SetUp runs before the export and Check after it, on the same window. Check gets the fixture
    // as well, because some cases compare the sheet with the figures of the item in memory.
    struct Case {
        const char* Name;
        std::function<void(SpcExcelExport&)> SetUp;
        std::function<void(SpcExcelExport&, const XlsxSheet&)> Check;
    };
    // The same twelve values serve two sizes. Size 5 makes two subgroups and leaves 10.04 and 9.96
    // open; size 6 makes exactly two subgroups and leaves none.
    const std::vector<double> twelve = {10.01, 9.99, 10.02, 10.0,  9.98, 10.03,
                                        9.97,  10.0, 10.01, 9.99, 10.04, 9.96};
    const Case cases[] = {
        {"size 5 with 12 values: two subgroup rows and an open row",
         [&](SpcExcelExport& t) { t.Define(Item("Pin", 5, 10, 10.05, 9.95), twelve); },
         [](SpcExcelExport&, const XlsxSheet& s) {
             EXPECT_EQ(Row(s, 2, "D"), (Cells{"5"}));
             EXPECT_EQ(Row(s, 3, "D"), (Cells{"12.000"}));
             EXPECT_EQ(Row(s, 14, "ABCDEFGHI"),
                       (Cells{"1", "10.010", "9.990", "10.020", "10.000", "9.980", None, "10.000", "0.040"}));
             EXPECT_EQ(Row(s, 15, "ABCDEFGHI"),
                       (Cells{"2", "10.030", "9.970", "10.000", "10.010", "9.990", None, "10.000", "0.060"}));
             // The open values get a row with the next number, but no mean and no range, since
             // these belong to a complete subgroup.
             EXPECT_EQ(Row(s, 16, "ABCDEFGHI"), (Cells{"3", "10.040", "9.960", None, None, None, None, None, None}));
             EXPECT_TRUE(CentredBothWays(*s.Cell("A16")));
             EXPECT_TRUE(CentredBothWays(*s.Cell("C16")));
             EXPECT_EQ(Text(s, "A17"), None);
         }},
        {"size 6: the values fill B to G, the mean and range stay in H and I",
         [&](SpcExcelExport& t) { t.Define(Item("Pin", 6, 10, 10.05, 9.95), twelve); },
         [](SpcExcelExport&, const XlsxSheet& s) {
             // The second subgroup sums to 59.970, and 59.970 / 6 = 9.995. Its range is 10.040 -
             // 9.960 = 0.080.
             EXPECT_EQ(Row(s, 15, "ABCDEFGHIJ"),
                       (Cells{"2", "9.970", "10.000", "10.010", "9.990", "10.040", "9.960", "9.995", "0.080", None}));
             EXPECT_EQ(s.Cell("H15")->Style.Horizontal, "");
             EXPECT_TRUE(CentredBothWays(*s.Cell("G15")));
             EXPECT_EQ(Text(s, "A16"), None);  // no open values
         }},
        {"X-Rm down: the running individuals limits of the last value position",
         [&](SpcExcelExport& t) {
             t.OpenPistonRings();
             t.W().SpcXRmSBtn->MouseClick(1, 1);
         },
         [](SpcExcelExport& t, const XlsxSheet& s) {
             EXPECT_EQ(Text(s, "A6"), "X-Rm");
             // Index 4 is the fifth and last value position of a subgroup of five. These running
             // limits are kept per value, unlike the one set per subgroup of the other kinds.
             const TSpcLimits& limits = t.W().Items[0].Subgroups.back().PointLimits[4];
             EXPECT_EQ(LimitsOfSheet(s), LimitCells(limits));
             // Without this the case would also pass if the X-R limits happened to equal the
             // running ones, and would then say nothing about which set was exported.
             EXPECT_NE(LimitsOfSheet(s), LimitCells(t.W().Items[0].Subgroups.back().LimitsXR));
         }},
        {"X-S down: its own limits",
         [&](SpcExcelExport& t) {
             t.OpenPistonRings();
             t.W().SpcXSSBtn->MouseClick(1, 1);
         },
         [](SpcExcelExport& t, const XlsxSheet& s) {
             EXPECT_EQ(Text(s, "A6"), "X-S");
             EXPECT_EQ(LimitsOfSheet(s), LimitCells(t.W().Items[0].Subgroups.back().LimitsXS));
         }},
        {"Xm-R down: its own limits",
         [&](SpcExcelExport& t) {
             t.OpenPistonRings();
             t.W().SpcXmRSBtn->MouseClick(1, 1);
         },
         [](SpcExcelExport& t, const XlsxSheet& s) {
             EXPECT_EQ(Text(s, "A6"), "Xm-R");
             EXPECT_EQ(LimitsOfSheet(s), LimitCells(t.W().Items[0].Subgroups.back().LimitsXmR));
         }},
        {"no kind button down: no kind text and zero limits",
         [&](SpcExcelExport& t) {
             t.OpenPistonRings();
             // A grouped speed button cannot be raised as the last one down unless the group
             // allows all of them up, so this has to come before SetDown(false).
             t.W().SpcXRSBtn->SetAllowAllUp(true);
             t.W().SpcXRSBtn->SetDown(false);
         },
         [](SpcExcelExport&, const XlsxSheet& s) {
             EXPECT_TRUE(Text(s, "A6") == None || Text(s, "A6").empty()) << Text(s, "A6");
             // Here the item has subgroups but no kind is chosen, so the limits are zeros. An item
             // without a subgroup gives empty texts instead.
             EXPECT_EQ(LimitsOfSheet(s), Cells(6, "0.000"));
             EXPECT_EQ(Text(s, "A7"), "CL X");
         }},
        {"one value of four outside: 25.00%",
         [&](SpcExcelExport& t) { t.Define(Item("Pin", 2, 10, 10.05, 9.95), {10.0, 10.06, 10.01, 9.99}); },
         [](SpcExcelExport&, const XlsxSheet& s) {
             // The limits are 9.95 and 10.05, so 10.06 alone is outside: 1 / 4 = 25.00%.
             EXPECT_EQ(Row(s, 3, "FH"), (Cells{"1.000", "25.00%"}));
         }},
        {"no complete subgroup, every value out: no figures of a subgroup, no indices, no grades",
         [&](SpcExcelExport& t) { t.Define(Item("Pin", 5, 10, 10.05, 9.95), {10.2, 10.3, 10.25}); },
         [](SpcExcelExport& t, const XlsxSheet& s) {
             // The checks below are about an item with three of the five values it needs. The
             // assertion leaves just this Check, and the loop goes on with the next case.
             ASSERT_TRUE(t.W().Items[0].Subgroups.empty());
             EXPECT_EQ(Text(s, "H3"), "100.00%");
             EXPECT_EQ(Row(s, 5, "ACE"), (Cells{"Max Value", "Min Value", "Average Value"}));
             // The captions stay and the figures are empty texts. A zero would read as a measured
             // result.
             EXPECT_EQ(Row(s, 5, "BDF"), Cells(3, ""));
             EXPECT_EQ(LimitsOfSheet(s), Cells(6, ""));
             EXPECT_EQ(Row(s, 9, "BDFHJ"), Cells(5, ""));
             for (const char* grade : {"B10", "B11", "B12"})
                 EXPECT_TRUE(Text(s, grade) == None || Text(s, grade).empty()) << grade << " " << Text(s, grade);
             // As the analysis grid shows them.
             EXPECT_EQ(t.W().SpcAnalysisStrGd->Cells(1, 3).str(), "");
             EXPECT_EQ(t.W().SpcAnalysisStrGd->Cells(1, 7).str(), "");
             EXPECT_EQ(Row(s, 14, "ABCDE"), (Cells{"1", "10.200", "10.300", "10.250", None}));
             EXPECT_EQ(Text(s, "H14"), None);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The checks look at Items[0], so the items of the case before must go. The X-R button is
        // put down again because earlier cases chose another kind or none.
        W().Items.clear();
        W().SpcXRSBtn->SetAllowAllUp(false);
        W().SpcXRSBtn->SetDown(true);
        ClearRecordedOpenedDocuments();
        c.SetUp(*this);
        const XlsxSheet s = Export();
        c.Check(*this, s);
    }
}

TEST_F(SpcExcelExport, WithoutItemsRowOneAndThePictureOnly)
{
    const XlsxSheet s = Export();
    EXPECT_EQ(Row(s, 1, "ABCD"), (Cells{"Name", "Inspector", "2007/3/5", None}));
    // The three cells are those of row 1; no caption of an item is written when there is no item.
    EXPECT_EQ(s.Cells.size(), 3u);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Row, 0);
    // The grade grid is not touched without an item.
    EXPECT_EQ(W().SpcDesbribeStrGd->Cells(1, 0).str(), "");
}

TEST_F(SpcExcelExport, TheDateIsTheOperatorsLocalDay)
{
    // 2007-03-04 23:30 UTC is already 5 March east of Greenwich.
    std::optional<ScopedEnv> zone;
    // In a POSIX zone text the sign counts westward, so CST-8 is eight hours ahead of UTC and the
    // fixed instant falls on 07:30 local time on 5 March.
    zone.emplace("TZ", "CST-8");
    ::tzset();
    FixWallClockForTest(1173051000000LL);
    const XlsxSheet s = Export();
    // The variable must be back before tzset is called, since tzset takes the zone from the
    // environment; in the other order later tests would run in this zone.
    zone.reset();
    ::tzset();
    EXPECT_EQ(Text(s, "C1"), "2007/3/5");
}

TEST_F(SpcExcelExport, AChartPictureThatCannotBeWrittenEndsTheCommandBeforeExcel)
{
    OpenPistonRings();
    // A folder with the picture's name stands in the way, so the bitmap file cannot be created
    // there, whatever rights the user has.
    std::filesystem::create_directory(folder.Home() + "Chart.bmp");
    // Were Excel started, its first call would fail with the office error.
    FailOleCall(1);
    EXPECT_THROW(W().SpcOutToExcelSBtn->Click(), EFCreateError);
    EXPECT_TRUE(OpenedReports().empty());
    EXPECT_TRUE(folder.Files().empty());
}

TEST_F(SpcExcelExport, OpenpyxlReadsTheFiguresAndTheChart)
{
    OpenPistonRings();
    W().SpcOutToExcelSBtn->Click();
    std::string error;
    const QJsonObject book = RunPythonReader(kOpenpyxlReader, WrittenReport(), error);
    ASSERT_TRUE(error.empty()) << error;
    const QJsonObject sheet = book["sheets"].toObject().begin().value().toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    // The comparison allows only a few units in the last place, so the cell holds a number rounded
    // to the three shown decimals and not a text or the full mean.
    EXPECT_DOUBLE_EQ(cells["B7"].toObject()["value"].toDouble(), 74.001);
    EXPECT_EQ(cells["B2"].toObject()["value"].toString(), "Ring");
    EXPECT_EQ(cells["H3"].toObject()["value"].toString(), "0.00%");
    EXPECT_EQ(cells["A38"].toObject()["value"].toDouble(), 25);
    EXPECT_EQ(sheet["images"].toInt(), 1);
}

// An item of three values out of five, every one out of limits: openpyxl
// finds no figure of a subgroup, no index and no grade beside 100 %.
TEST_F(SpcExcelExport, OpenpyxlReadsNoFiguresOfAnItemWithoutACompleteSubgroup)
{
    Define(Item("Pin", 5, 10, 10.05, 9.95), {10.2, 10.3, 10.25});
    W().SpcOutToExcelSBtn->Click();
    std::string error;
    const QJsonObject book = RunPythonReader(kOpenpyxlReader, WrittenReport(), error);
    ASSERT_TRUE(error.empty()) << error;
    const QJsonObject cells = book["sheets"].toObject().begin().value().toObject()["cells"].toObject();
    EXPECT_EQ(cells["H3"].toObject()["value"].toString(), "100.00%");
    EXPECT_EQ(cells["A5"].toObject()["value"].toString(), "Max Value");
    EXPECT_EQ(cells["A10"].toObject()["value"].toString(), "Degree of Accuracy");
    for (const char* name : {"B5", "D5", "F5", "B7", "D7", "F7", "B8", "D8", "F8", "B9", "D9", "F9", "H9", "J9",
                             "B10", "B11", "B12"})
    {
        // No cell, or an empty text: a number (0 among them) would be a figure.
        const QJsonValue value = cells[name].toObject()["value"];
        // A key that is absent gives an undefined value all the way through toObject, so a cell
        // that was left out and one with empty text both pass here.
        EXPECT_TRUE(value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
            << name;
    }
    // The open values are still exported as numbers; 10.3 is the second of the three.
    EXPECT_DOUBLE_EQ(cells["C14"].toObject()["value"].toDouble(), 10.3);
}

}  // namespace
