// The value sheet of the SPC window written into a real .xlsx and read
// back: the bilingual header, one row per item with every value, the cells
// centred after each row's first, and the last chart picture at A1.
#include "SpcReportFixture.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace {

class SpcValueSheet : public SpcReportFixture {
public:
    // The sheet as the hidden button writes it, after an export left the picture.
    XlsxSheet Write()
    {
        W().SaveChartBitmap();
        W().SpeedButton2->Click();
        return WrittenSheet();
    }
    // Column letters of a 0-based column: 0 "A", 25 "Z", 26 "AA".
    static std::string Column(int c)
    {
        std::string name;
        for (++c; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
        return name;
    }
    static std::string At(int col, int row) { return Column(col) + std::to_string(row); }
    static bool Centred(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        return c && c->Style.Horizontal == "center" && c->Style.Vertical == "center";
    }
    static bool Unaligned(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        return c && c->Style.Horizontal.empty() && c->Style.Vertical.empty();
    }
    // The cells of a row from column A up to the first one never written.
    static std::vector<std::string> WrittenRow(const XlsxSheet& s, int row)
    {
        std::vector<std::string> out;
        for (int c = 0; s.Cell(At(c, row)); ++c) out.push_back(s.Cell(At(c, row))->Shown());
        return out;
    }
};

using Cells = std::vector<std::string>;

}  // namespace

TEST_F(SpcValueSheet, HeaderRowsAreWrittenAsTheyStandWithTheirCentredCells)
{
    const XlsxSheet s = Write();
    EXPECT_EQ(WrittenRow(s, 1), (Cells{"Name", "Inspector", "2007/3/5"}));
    EXPECT_EQ(WrittenRow(s, 2), (Cells{"某大公司品檢報告Report", ""}));
    EXPECT_EQ(WrittenRow(s, 3), (Cells{"客戶名稱 Customer", "", "", "", "", "", "", "品檢員 Checker", ""}));
    EXPECT_EQ(WrittenRow(s, 4), (Cells{"品名 Part Name", "", "", "", "", "", "", "品號 Part No.", ""}));
    EXPECT_EQ(WrittenRow(s, 5),
              (Cells{"序號 No.", "標準值 Standard", "上限 Upper Limit", "下限 Lower Limit", "檢驗值 Value", ""}));
    // A6's empty text without alignment leaves nothing a reader sees.
    EXPECT_EQ(Row(s, 6, "ABCDEFGHIJKLMNOP"),
              (Cells{"<none>", "", "", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "<none>"}));
    // Without items no row follows.
    EXPECT_EQ(s.Cell("A7"), nullptr);
    const int widths[] = {3, 2, 9, 9, 6, 15};
    for (int row = 1; row <= 6; ++row) {
        if (row < 6) { EXPECT_TRUE(Unaligned(s, At(0, row))) << row; }
        for (int c = 1; c < widths[row - 1]; ++c) EXPECT_TRUE(Centred(s, At(c, row))) << At(c, row);
    }
    // Columns A to M 15 wide, then the picture at A1 over the header.
    for (int c = 1; c <= 13; ++c) {
        ASSERT_TRUE(s.ColumnWidths.count(c)) << c;
        EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(c)), 15 * 7 + 5) << c;  // 15 characters and the padding
    }
    EXPECT_EQ(s.ColumnWidths.count(14), 0u);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Col, 0);
    EXPECT_EQ(s.Drawings[0].Row, 0);
}

TEST_F(SpcValueSheet, PistonRingsFillOneRowWithAllTheirValues)
{
    OpenPistonRings();
    const XlsxSheet s = Write();
    const std::vector<std::string> row = WrittenRow(s, 7);
    ASSERT_EQ(row.size(), 4u + 125u + 1u);
    EXPECT_EQ(Cells(row.begin(), row.begin() + 6), (Cells{"1", "74.000", "74.050", "73.950", "74.030", "74.002"}));
    EXPECT_EQ(row[4 + 5], "73.995");  // the second subgroup follows the first
    const std::vector<double> values = W().Items[0].AllValues();
    for (int i = 0; i < 125; ++i)
        EXPECT_EQ(row[static_cast<size_t>(4 + i)], FormatFloat("0.000", values[static_cast<size_t>(i)]).str()) << i;
    EXPECT_TRUE(Unaligned(s, "A7"));
    EXPECT_TRUE(Centred(s, "B7"));
    EXPECT_TRUE(Centred(s, At(4 + 124, 7)));
    // The cell after the last value is centred and holds nothing.
    EXPECT_TRUE(Centred(s, At(4 + 125, 7)));
    EXPECT_EQ(row.back(), "");
    EXPECT_EQ(s.Cell("A8"), nullptr);
}

TEST_F(SpcValueSheet, EachItemListsItsOwnSubgroupsThenItsOpenValues)
{
    // Size 3 with two complete subgroups and one open value; sizes 2 and 5.
    Define(Item("Pin", 3, 10, 10.1, 9.9), {10.01, 10.02, 9.98, 9.97, 10.05, 10.0, 10.03});
    Define(Item("Slot", 2, 8, 8.05, 7.95), {8.01, 7.99, 8.02});
    Define(Item("Bore", 5, 20, 20.05, 19.95), {20.01, 19.99, 20.02, 20.0, 19.98});
    const XlsxSheet s = Write();
    EXPECT_EQ(WrittenRow(s, 7), (Cells{"1", "10.000", "10.100", "9.900", "10.010", "10.020", "9.980", "9.970",
                                       "10.050", "10.000", "10.030", ""}));
    EXPECT_TRUE(Centred(s, "L7"));  // E to K hold the seven values
    EXPECT_EQ(WrittenRow(s, 8), (Cells{"2", "8.000", "8.050", "7.950", "8.010", "7.990", "8.020", ""}));
    EXPECT_EQ(WrittenRow(s, 9), (Cells{"3", "20.000", "20.050", "19.950", "20.010", "19.990", "20.020", "20.000",
                                       "19.980", ""}));
    EXPECT_EQ(s.Cell("A10"), nullptr);
    // Every value is handed over as the display format's text.
    VmMessage->DroFormat = "0.0";
    ClearRecordedOpenedDocuments();
    const std::vector<std::string> tenths = WrittenRow(Write(), 7);
    ASSERT_EQ(tenths.size(), 12u);
    EXPECT_EQ(Cells(tenths.begin(), tenths.begin() + 7), (Cells{"1", "10.0", "10.1", "9.9", "10.0", "10.0", "10.0"}));
}

TEST_F(SpcValueSheet, WithoutAChartPictureTheInsertionFailsAfterTheRows)
{
    Define(Item("Slot", 2, 8, 8.05, 7.95), {8.01});
    ASSERT_FALSE(FileExists(W().ChartFile));
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    CallGuarded([&] { W().SpeedButton2->Click(); });
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Kind, TDialogKind::MessageBox);
    // The visible Excel keeps what was written: the rows, no picture.
    const XlsxSheet s = WrittenSheet();
    EXPECT_EQ(WrittenRow(s, 7), (Cells{"1", "8.000", "8.050", "7.950", "8.010", ""}));
    EXPECT_TRUE(s.Drawings.empty());
}
