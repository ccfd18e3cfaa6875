// The survey data sheet written through Btn_GC into a real .xlsx and read
// back: the piston-ring item, where the rows go with and without the logo
// and with more items than the table holds, which logo settings are taken,
// the verdicts and the distances beyond a limit, the workpiece texts, the
// display format, and the operator's local date and time.
#include "SpcReportFixture.h"

#include "platform/office/Variant.h"
#include "platform/vcl/ControlWidget.h"
#include "support/ScopedEnv.h"

#include <QJsonArray>

#include <ctime>
#include <filesystem>
#include <optional>

namespace {

class SpcSurveySheetTest : public SpcReportFixture {
public:
    SpcSurveySheetTest()
    {
        ClearRecordedBeeps();
        ClearRecordedOpenedDocuments();
    }

    // The report run through its button and read back.
    XlsxSheet Report()
    {
        W().Btn_GC->Click();
        return WrittenSheet();
    }
    void Settings(const std::string& lines) { folder.TextFile("DravoPAR.ini", "[SpcInfo]\n" + lines); }
    void AddItems(int count)
    {
        for (int i = 0; i < count; ++i) W().Items.push_back(Item("Hole", 5, 10.0, 10.1, 9.9));
    }
    static bool Merged(const XlsxSheet& s, const std::string& block)
    {
        for (const std::string& m : s.Merges)
            if (m == block) return true;
        return false;
    }
    static bool Thin(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        if (!c) return false;
        const XlsxStyle& st = c->Style;
        return st.Left.Style == "thin" && st.Right.Style == "thin" && st.Top.Style == "thin" &&
               st.Bottom.Style == "thin";
    }
    static std::string Row(int row) { return std::to_string(row); }
};

using Cells = std::vector<std::string>;
const std::string None = "<none>";

}  // namespace

TEST_F(SpcSurveySheetTest, PistonRingSheetWithoutLogo)
{
    OpenPistonRings();
    ClearRecordedBeeps();
    const XlsxBook book = [&] {
        W().Btn_GC->Click();
        return ReadXlsx(WrittenReport());
    }();
    EXPECT_TRUE(book.Problems.empty());
    // The new sheet, named as the report, stands first and is the active one.
    ASSERT_EQ(book.Sheets.size(), 2u);
    const XlsxSheet& s = book.Sheets[0];
    EXPECT_EQ(s.Name, "The survey data sheet");
    EXPECT_TRUE(s.Active);
    EXPECT_TRUE(s.Drawings.empty());

    // The title.
    EXPECT_EQ(Text(s, "A1"), "The survey data sheet");
    EXPECT_TRUE(Merged(s, "A1:I1"));
    ASSERT_TRUE(s.Cell("A1"));
    EXPECT_EQ(s.Cell("A1")->Style.FontName, "隶书");
    EXPECT_EQ(s.Cell("A1")->Style.FontSize, 18);
    EXPECT_EQ(s.Cell("A1")->Style.FontRgb, "0000FF");
    EXPECT_EQ(s.Cell("A1")->Style.Horizontal, "center");
    EXPECT_EQ(s.RowHeights.at(1), 21.75);
    EXPECT_EQ(s.RowHeights.at(2), 6);
    ASSERT_TRUE(s.ColumnWidths.count(1));
    EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(1)), 28);  // 3.25 characters of 7 pixels and the padding

    // The header block: labels, the date, the empty settings cells.
    EXPECT_EQ(SpcReportFixture::Row(s, 3, "ABCDEFGHI"),
              (Cells{"Number Of Workpiece:", "", "", "", "Name Of Workpiece:", "", "", "Measuring Apparatus:", ""}));
    EXPECT_EQ(Text(s, "A4"), "Date：");
    EXPECT_EQ(Text(s, "C4"), "2007/3/5");
    EXPECT_EQ(Text(s, "E4"), "Time：");
    EXPECT_EQ(Text(s, "H4"), "Unit：");
    EXPECT_EQ(Text(s, "I4"), "");
    EXPECT_EQ(SpcReportFixture::Row(s, 5, "AEH"), (Cells{"Checkout Department：", "Principal：", "Sanction："}));
    for (const char* m : {"A3:B3", "C3:D3", "F3:G3", "A4:B4", "C4:D4", "F4:G4", "A5:B5", "C5:D5", "F5:G5"})
        EXPECT_TRUE(Merged(s, m)) << m;
    for (const char* c : {"A3", "I3", "C4", "F4", "H5"}) {
        EXPECT_TRUE(Thin(s, c)) << c;
        EXPECT_EQ(s.Cell(c)->Style.Horizontal, "center") << c;
    }
    EXPECT_FALSE(Thin(s, "A6"));

    // The table head.
    EXPECT_EQ(SpcReportFixture::Row(s, 7, "ABCFI"), (Cells{"Number", "Name", "Standard", "Meterage", "Result"}));
    EXPECT_EQ(SpcReportFixture::Row(s, 8, "CDEFGH"),
              (Cells{"Standard Dimension", "Upper Limit Of Tolerance ", "Lower limit Of Tolerance ",
                     "Measuring Dimension", "Positive Tolerance", "Negative Tolerance"}));
    for (const char* m : {"A7:A8", "B7:B8", "C7:E7", "F7:H7", "I7:I8"}) EXPECT_TRUE(Merged(s, m)) << m;
    EXPECT_TRUE(Thin(s, "E8"));

    // The item: its texts, its latest value and distances as numbers, the verdict in black.
    EXPECT_EQ(SpcReportFixture::Row(s, 9, "ABCDEI"), (Cells{"1", "Ring", "74.000", "74.050", "73.950", "pass"}));
    for (const char* c : {"F9", "G9", "H9"}) {
        ASSERT_TRUE(s.Cell(c)) << c;
        EXPECT_TRUE(s.Cell(c)->IsNumber) << c;
    }
    EXPECT_DOUBLE_EQ(s.Cell("F9")->Number, 74.013);
    EXPECT_EQ(s.Cell("G9")->Number, 0);
    EXPECT_EQ(s.Cell("H9")->Number, 0);
    EXPECT_EQ(s.Cell("I9")->Style.FontRgb, "000000");
    EXPECT_EQ(Text(s, "A10"), "");

    // The remark, the footer, the bordered and centred body down to the remark.
    EXPECT_EQ(Text(s, "A37"), VmMessage->SpcItemTexts[85]);
    EXPECT_TRUE(Merged(s, "A37:I42"));
    EXPECT_TRUE(Merged(s, "H43:I43"));
    for (const char* c : {"A9", "I9", "E20", "A42", "I42"}) {
        EXPECT_TRUE(Thin(s, c)) << c;
        EXPECT_EQ(s.Cell(c)->Style.Horizontal, "center") << c;
    }
    EXPECT_FALSE(Thin(s, "H43"));
    EXPECT_EQ(s.Cell("H43")->Style.Horizontal, "center");

    ASSERT_EQ(RecordedBeeps().size(), 1u);
    EXPECT_EQ(RecordedBeeps()[0].Frequency, 700u);
    EXPECT_EQ(RecordedBeeps()[0].Duration, 50u);
    // The window's project is as it was.
    EXPECT_EQ(W().Items.size(), 1u);
    EXPECT_EQ(W().Items[0].ValueCount, 125);
}

// Where the rows go: the logo moves everything five rows down, every item
// beyond 28 moves the remark, the footer and the body's lower border down by
// one. Logo settings that are not taken leave the title in row 1; a
// FileExt that would lead out of "Logo" never reaches a file.
TEST_F(SpcSurveySheetTest, RowPlacesFollowTheLogoAndTheItemCount)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* What;
        const char* Settings;
        int Items;
        int R0;
        int Remark;
        // A folder and a picture made for the case: what the setting would
        // reach if it were joined as it stands.
        const char* Folder;
        const char* Picture;
    };
    const Case cases[] = {
        {"no settings file", nullptr, 0, 0, 37, nullptr, "Logo.bmp"},
        {"28 items fill the table", "", 28, 0, 37, nullptr, nullptr},
        {"29 items move the remark", "", 29, 0, 38, nullptr, nullptr},
        {"the logo", "FileExt=.bmp\nBLogo=1\n", 1, 5, 42, nullptr, "Logo.bmp"},
        {"the logo and 29 items", "FileExt=.PNG\nBLogo=1\n", 29, 5, 43, nullptr, "Logo.PNG"},
        {"BLogo 1, FileExt empty", "FileExt=\nBLogo=1\n", 1, 0, 37, nullptr, "Logo"},
        {"BLogo 2", "FileExt=.bmp\nBLogo=2\n", 1, 0, 37, nullptr, "Logo.bmp"},
        {"a folder of the logo's name", "FileExt=.bmp\nBLogo=1\n", 1, 0, 37, "Logo.bmp", nullptr},
        {"a way out of the folder", "FileExt=/../x\nBLogo=1\n", 1, 0, 37, "Logo", "x"},
        {"a separator inside", "FileExt=.b/p\nBLogo=1\n", 1, 0, 37, "Logo.b", "Logo.b/p"},
        {"two dots", "FileExt=..\nBLogo=1\n", 1, 0, 37, nullptr, "Logo.."},
        {"too long", "FileExt=.abcdefghi\nBLogo=1\n", 1, 0, 37, nullptr, "Logo.abcdefghi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(folder.Home() + "DravoPAR.ini");
        if (c.Settings) Settings(c.Settings);
        if (c.Folder) fs::create_directory(folder.Home() + c.Folder);
        if (c.Picture) folder.Bitmap(c.Picture, 40, 30);
        W().Items.clear();
        AddItems(c.Items);
        ClearRecordedOpenedDocuments();
        const XlsxSheet s = Report();
        const int r0 = c.R0;
        EXPECT_EQ(s.Drawings.size(), r0 ? 1u : 0u);
        if (r0 && !s.Drawings.empty()) {
            EXPECT_EQ(s.Drawings[0].Row, 0);
            EXPECT_EQ(s.Drawings[0].Col, 0);
            EXPECT_EQ(s.Drawings[0].PixelWidth, 40);
        }
        EXPECT_EQ(Text(s, "A" + Row(r0 + 1)), "The survey data sheet");
        EXPECT_TRUE(Merged(s, "A" + Row(r0 + 1) + ":I" + Row(r0 + 1)));
        EXPECT_EQ(Text(s, "A" + Row(r0 + 3)), "Number Of Workpiece:");
        EXPECT_EQ(Text(s, "A" + Row(r0 + 5)), "Checkout Department：");
        EXPECT_TRUE(Thin(s, "A" + Row(r0 + 5)));
        EXPECT_EQ(Text(s, "A" + Row(r0 + 7)), "Number");
        EXPECT_EQ(Text(s, "C" + Row(r0 + 8)), "Standard Dimension");
        EXPECT_EQ(Text(s, "A" + Row(r0 + 9)), c.Items ? "1" : "");
        // A of the head is merged over both rows.
        EXPECT_EQ(Text(s, "A" + Row(r0 + 8 + c.Items)), c.Items ? std::to_string(c.Items) : "");
        EXPECT_EQ(Text(s, "A" + Row(c.Remark)), VmMessage->SpcItemTexts[85]);
        EXPECT_TRUE(Merged(s, "A" + Row(c.Remark) + ":I" + Row(c.Remark + 5)));
        EXPECT_TRUE(Merged(s, "H" + Row(c.Remark + 6) + ":I" + Row(c.Remark + 6)));
        EXPECT_TRUE(Thin(s, "A" + Row(r0 + 9)));
        EXPECT_TRUE(Thin(s, "I" + Row(c.Remark + 5)));
        EXPECT_FALSE(Thin(s, "H" + Row(c.Remark + 6)));
        if (c.Picture) fs::remove(folder.Home() + c.Picture);
        if (c.Folder) fs::remove_all(folder.Home() + c.Folder);
    }
}

// An enabled logo whose file is missing makes the insertion fail: the box,
// and no workbook, since Excel is still hidden.
TEST_F(SpcSurveySheetTest, MissingLogoFileEndsTheReport)
{
    Settings("FileExt=.png\nBLogo=1\n");
    AddItems(1);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    CallGuarded([&] { W().Btn_GC->Click(); });
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_NE(Responder().Last()->Request.Text.str().find("cannot be read"), std::string::npos);
    EXPECT_TRUE(OpenedReports().empty());
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_TRUE(RecordedBeeps().empty());
}

// Each item's latest value found with its own subgroup size and count; both
// limits inside; the distance beyond a limit to four decimals; the verdict
// on the value itself, not on its rounded form.
TEST_F(SpcSurveySheetTest, LatestValueDistancesAndVerdictOfEachItem)
{
    struct Case {
        const char* What;
        int Size;
        std::vector<double> Values;
        double Shown, Over, Under;
        const char* Verdict;
    };
    const Case cases[] = {
        {"on the upper limit", 5, {74.01, 74.05}, 74.05, 0, 0, "pass"},
        {"on the lower limit", 5, {73.95}, 73.95, 0, 0, "pass"},
        {"above", 5, {74.06123}, 74.0612, 0.0112, 0, "fail"},
        {"below", 5, {73.93}, 73.93, 0, 0.02, "fail"},
        {"above by less than the rounding", 5, {74.05004}, 74.05, 0, 0, "fail"},
        {"size 3, one open value", 3, {74.001, 74.002, 74.003, 74.004}, 74.004, 0, 0, "pass"},
        {"size 2, subgroups complete", 2, {74.011, 74.012, 74.013, 74.014}, 74.014, 0, 0, "pass"},
        {"size 1", 1, {74.02, 74.03}, 74.03, 0, 0, "pass"},
        {"size 6, subgroup complete", 6, {74, 74, 74, 74, 74, 74.07}, 74.07, 0.02, 0, "fail"},
        {"no values", 5, {}, 0, 0, 73.95, "fail"},
    };
    for (const Case& c : cases) Define(Item(c.What, c.Size, 74.0, 74.05, 73.95), c.Values);
    const XlsxSheet s = Report();
    int row = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string r = Row(row);
        EXPECT_EQ(Text(s, "A" + r), std::to_string(row - 8));
        EXPECT_EQ(Text(s, "B" + r), c.What);
        const double expected[] = {c.Shown, c.Over, c.Under};
        const char* columns[] = {"F", "G", "H"};
        for (int k = 0; k < 3; ++k) {
            const XlsxCell* cell = s.Cell(columns[k] + r);
            ASSERT_TRUE(cell && cell->IsNumber) << columns[k];
            EXPECT_NEAR(cell->Number, expected[k], 1e-12) << columns[k];
        }
        EXPECT_EQ(Text(s, "I" + r), c.Verdict);
        EXPECT_EQ(s.Cell("I" + r)->Style.FontRgb, std::string(c.Verdict) == "pass" ? "000000" : "FF0000");
        ++row;
    }
    EXPECT_EQ(Text(s, "A" + Row(row)), "");
}

// A value that is no number compares with neither limit: it fails, with no
// distance, and the rows after it are written.
TEST_F(SpcSurveySheetTest, ValueThatIsNoNumberFails)
{
    Define(Item("Lost", 5, 74.0, 74.05, 73.95), {std::nan("")});
    Define(Item("Next", 5, 74.0, 74.05, 73.95), {74.0});
    const XlsxSheet s = Report();
    EXPECT_EQ(SpcReportFixture::Row(s, 9, "BGHI"), (Cells{"Lost", "0", "0", "fail"}));
    EXPECT_EQ(SpcReportFixture::Row(s, 10, "BFI"), (Cells{"Next", "74", "pass"}));
}

// The workpiece texts land in their cells; empty texts leave the same
// merges and borders.
TEST_F(SpcSurveySheetTest, WorkpieceTextsAndTheSameLayoutWithout)
{
    AddItems(2);
    Settings("Num=W-17\nName=Piston\nApparatus=Dravo 300\nDepartment=QA\nFooter=Form 12 rev. B\n");
    const XlsxSheet filled = Report();
    EXPECT_EQ(Text(filled, "C3"), "W-17");
    EXPECT_EQ(Text(filled, "F3"), "Piston");
    EXPECT_EQ(Text(filled, "I3"), "Dravo 300");
    EXPECT_EQ(Text(filled, "C5"), "QA");
    EXPECT_EQ(Text(filled, "H43"), "Form 12 rev. B");

    Settings("Num=\nName=\nApparatus=\nDepartment=\nFooter=\n");
    ClearRecordedOpenedDocuments();
    const XlsxSheet empty = Report();
    for (const char* c : {"C3", "F3", "I3", "C5", "H43"}) EXPECT_EQ(Text(empty, c), "") << c;
    std::vector<std::string> a = filled.Merges, b = empty.Merges;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    for (int row = 1; row <= 44; ++row)
        for (char col = 'A'; col <= 'I'; ++col) {
            const std::string at = col + Row(row);
            EXPECT_EQ(Thin(filled, at), Thin(empty, at)) << at;
        }
}

// The display format writes C to E; F to H keep up to four decimals.
TEST_F(SpcSurveySheetTest, DisplayFormatOfNoDecimalsLeavesTheMeasuredColumns)
{
    VmMessage->DroFormat = "0";
    Define(Item("Bore", 5, 12.0, 12.25, 11.75), {12.31234});
    const XlsxSheet s = Report();
    EXPECT_EQ(SpcReportFixture::Row(s, 9, "CDE"), (Cells{"12", "12", "12"}));
    EXPECT_DOUBLE_EQ(s.Cell("F9")->Number, 12.3123);
    EXPECT_DOUBLE_EQ(s.Cell("G9")->Number, 0.0623);
}

// The date and the time are the operator's, from one reading: at 23:30 and
// at 00:30 eight hours east of universal time.
TEST_F(SpcSurveySheetTest, DateAndTimeWhereTheOperatorIs)
{
    struct Case {
        long long Utc;
        const char* Date;
        const char* Time;
    };
    const Case cases[] = {
        {1173108600000LL, "2007/3/5", "23:30:0"},  // 2007-03-05 15:30:00 UTC
        {1173025807000LL, "2007/3/5", "0:30:7"},   // 2007-03-04 16:30:07 UTC
    };
    std::optional<ScopedEnv> zone;
    zone.emplace("TZ", "CST-8");
    ::tzset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Time);
        FixWallClockForTest(c.Utc);
        ClearRecordedOpenedDocuments();
        const XlsxSheet s = Report();
        EXPECT_EQ(Text(s, "C4"), c.Date);
        EXPECT_EQ(Text(s, "F4"), c.Time);
        EXPECT_EQ(s.Cell("F4")->Style.Horizontal, "center");
    }
    zone.reset();
    ::tzset();
}

TEST_F(SpcSurveySheetTest, OpenpyxlReadsTheSheet)
{
    OpenPistonRings();
    W().Btn_GC->Click();
    std::string error;
    const QJsonObject out = RunPythonReader(kOpenpyxlReader, WrittenReport(), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(out["active"].toString(), "The survey data sheet");
    const QJsonObject sheet = out["sheets"].toObject()["The survey data sheet"].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["I9"].toObject()["value"].toString(), "pass");
    EXPECT_EQ(cells["B9"].toObject()["value"].toString(), "Ring");
    EXPECT_EQ(cells["F9"].toObject()["type"].toString(), "n");
    EXPECT_DOUBLE_EQ(cells["F9"].toObject()["value"].toDouble(), 74.013);
    EXPECT_EQ(sheet["images"].toInt(), 0);
    EXPECT_TRUE(sheet["merged"].toArray().contains("A37:I42"));
}
