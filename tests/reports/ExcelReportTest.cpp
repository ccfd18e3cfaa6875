// The Excel report of the whole element list written into a real .xlsx and
// read back: header rows, a row per element in its kind's columns, point
// group rows, angles, language, the picture, and failures part way.
#include "ReportDocument.h"

#include "geometry/BSpline.h"
#include "geometry/Rectangle.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/DateTime.h"

#include <QJsonArray>

#include <filesystem>

namespace {

// Exports the whole element list and checks the workbook that results. Row 1 holds the heading,
// row 2 a label for each value column from C on, and the elements follow from row 3, each kind
// writing into columns of its own. Neither checked flags nor chosen items limit this report. The
// failure tests call the export directly and then read the sheet, to see how far the report came.
class ExcelReportTest : public ReportDocumentTest {
public:
    XlsxSheet Export()
    {
        doc.ExportToExcel();
        return Sheet();
    }
    // Every address of the sheet with a cell in the row.
    static std::vector<std::string> Filled(const XlsxSheet& s, int row)
    {
        std::vector<std::string> out;
        const std::string digits = std::to_string(row);
        for (const auto& [address, cell] : s.Cells) {
            const size_t split = address.find_first_of("0123456789");
            if (address.substr(split) == digits) out.push_back(address.substr(0, split));
        }
        return out;
    }
};

}  // namespace

TEST_F(ExcelReportTest, EmptyListGivesTheHeaderRowsAndThePicture)
{
    FixWallClockForTest(1173096000000LL);  // 2007-03-05 12:00 UTC
    const XlsxSheet s = Export();
    EXPECT_EQ(Text(s, "A1"), "Name");
    EXPECT_EQ(Text(s, "B1"), "Inspector");
    EXPECT_EQ(Text(s, "C1"), "2007/3/5");
    EXPECT_EQ(Text(s, "D1"), "Unit : mm");
    for (const char* centred : {"B1", "C1"}) {
        ASSERT_TRUE(s.Cell(centred));
        EXPECT_EQ(s.Cell(centred)->Style.Horizontal, "center");
        EXPECT_EQ(s.Cell(centred)->Style.Vertical, "center");
    }
    // An empty string means that no alignment was set: the unit cell is not centred like its
    // neighbours.
    EXPECT_EQ(s.Cell("D1")->Style.Horizontal, "");
    // The labels run without a gap from C, column 3, to BQ, column 69, which makes 69 - 3 + 1 =
    // 67.
    EXPECT_EQ(Filled(s, 2).size(), 67u);
    EXPECT_EQ(s.Cell("A2"), nullptr);
    EXPECT_EQ(s.Cell("B2"), nullptr);
    EXPECT_EQ(Text(s, "C2"), "X");
    EXPECT_EQ(Text(s, "E2"), "Distance ");
    EXPECT_EQ(Text(s, "J2"), "DX");
    EXPECT_EQ(Text(s, "R2"), " Roundness ");
    EXPECT_EQ(Text(s, "AW2"), " Order Number");
    EXPECT_EQ(Text(s, "BQ2"), " Height");
    EXPECT_EQ(s.Cell("BR2"), nullptr);
    // Four cells in row 1 and 67 in row 2 are all there is, so an empty list writes nothing from
    // row 3 on.
    EXPECT_EQ(s.Cells.size(), 4u + 67u);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Col, 0);
    EXPECT_EQ(s.Drawings[0].Row, 0);
    EXPECT_EQ(s.Drawings[0].PixelWidth, ViewW);
    // Width 12 for A to M only: 89 pixels each.
    for (int column = 1; column <= 13; ++column)
        EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.count(column) ? s.ColumnWidths.at(column) : 0), 89) << column;
    // Column N is the first one after M and must keep the sheet's default width.
    EXPECT_EQ(s.ColumnWidths.count(14), 0u);
}

TEST_F(ExcelReportTest, ARowPerElementInItsKindsColumns)
{
    TPoint2D& hidden = AddPoint(10, 20);
    // Unlike in the element-list report, an unchecked element still gets its row.
    hidden.Checked = false;
    // This kind has no columns here. It still uses up row 4 and the number 2, so the circle stands
    // in row 5 as number 3.
    Add<TRectangle>();
    TCircle& c = AddCircle(1, 2, 3);
    c.MaxRadius = 3.5;
    c.MinRadius = 2.5;
    c.Area = 28.274;
    AddCloud(3);
    // An empty group writes its own row with the count 0 and no point rows.
    AddCloud(0);
    TBSpline& spline = Add<TBSpline>();
    spline.SmoothDegree = 100;
    // With no item chosen, each element still gets its full row.
    Choose({});
    const XlsxSheet s = Export();
    EXPECT_EQ(Filled(s, 3), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Text(s, "A3"), "1");
    EXPECT_EQ(Text(s, "B3"), "Point ");
    EXPECT_EQ(Text(s, "C3"), "10.000");
    EXPECT_EQ(Text(s, "D3"), "20.000");
    EXPECT_TRUE(Filled(s, 4).empty());  // the rectangle
    EXPECT_EQ(Text(s, "A5"), "3");
    // The diameter, 2 * 3 = 6. Largest and smallest radius and the area have columns further
    // right.
    EXPECT_EQ(Text(s, "N5"), "6.000");
    EXPECT_EQ(Text(s, "P5"), "3.500");
    EXPECT_EQ(Text(s, "S5"), "28.274");
    // No roundness was given to the circle, so the cell under " Roundness " is left out and not
    // written as 0.
    EXPECT_EQ(s.Cell("R5"), nullptr);
    // The group of three: its own row, then one row per point.
    EXPECT_EQ(Filled(s, 6), (std::vector<std::string>{"A", "B", "Y"}));
    EXPECT_EQ(Text(s, "Y6"), "3");
    for (int i = 0; i < 3; ++i) {
        const std::string r = std::to_string(7 + i);
        EXPECT_EQ(Filled(s, 7 + i), (std::vector<std::string>{"AA", "Z"}));
        ASSERT_TRUE(s.Cell("Z" + r) && s.Cell("AA" + r));
        EXPECT_TRUE(s.Cell("Z" + r)->IsNumber);
        // The cells are real numbers, and each point row moves on by one: i = 2 gives 3.5 and -4.5
        // in row 9.
        EXPECT_DOUBLE_EQ(s.Cell("Z" + r)->Number, 1.5 + i);
        EXPECT_DOUBLE_EQ(s.Cell("AA" + r)->Number, -2.25 * i);
    }
    // The group of three took the rows 6 to 9, so element 5 stands in row 10. Column A counts
    // elements, not rows.
    EXPECT_EQ(Text(s, "A10"), "5");
    EXPECT_EQ(Text(s, "Y10"), "0");
    EXPECT_EQ(Text(s, "A11"), "6");
    EXPECT_EQ(Text(s, "AW11"), "4");
    EXPECT_EQ(Text(s, "AX11"), "100.000");
}

TEST_F(ExcelReportTest, ArcAnglesFollowTheAngleSwitch)
{
    // Half a degree is 30 minutes, so 30.5 reads 30 degrees 30 minutes with the switch on and
    // "30.500" with it off.
    AddArc(30.5);
    AngleAsDms = true;
    XlsxSheet s = Export();
    EXPECT_EQ(Text(s, "BC3"), "30. 30' 0'' ");
    EXPECT_EQ(Text(s, "BB3"), "0.000");
    // Clears what the first export recorded before the second one is made and read.
    ClearRecordedOpenedDocuments();
    AngleAsDms = false;
    s = Export();
    EXPECT_EQ(Text(s, "BC3"), "30.500");
}

TEST_F(ExcelReportTest, LanguageAndUnitOfTheTexts)
{
    // The flag changes the unit's label only. The value 1 still reads "1.000" and is not
    // converted.
    doc.InchFlag = true;
    AddPoint(1, 2);
    XlsxSheet s = Export();
    EXPECT_EQ(Text(s, "D1"), "Unit : Inch");
    EXPECT_EQ(Text(s, "C3"), "1.000");
    ClearRecordedOpenedDocuments();
    VmMessage->SetLanguage(TVmMessage::SimplifiedChinese);
    s = Export();
    // Each text is compared with the message table and also with its English form, so a table
    // still holding English text would be noticed.
    EXPECT_EQ(Text(s, "A1"), VmMessage->SpcItemTexts[58]);
    EXPECT_NE(Text(s, "A1"), "Name");
    EXPECT_EQ(Text(s, "B3"), VmMessage->ResultTexts[0]);
    EXPECT_NE(Text(s, "B3"), "Point ");
    EXPECT_EQ(Text(s, "E2"), VmMessage->ResultTexts[2]);
    EXPECT_EQ(Text(s, "D1"), VmMessage->ElementErrorTexts[13]);
    EXPECT_NE(Text(s, "D1"), "Unit : Inch");
    // These headings are fixed texts and stay the same in every language.
    for (const auto& [address, fixed] : std::vector<std::pair<std::string, std::string>>{
             {"B1", "Inspector"}, {"C2", "X"}, {"D2", "Y"}, {"J2", "DX"}, {"K2", "DY"}})
        EXPECT_EQ(Text(s, address), fixed) << address;
}

TEST_F(ExcelReportTest, PictureThatCannotBeSavedEndsTheReportAfterRowOne)
{
    // A directory that already has the picture's name makes it impossible to create the file, so
    // saving the bitmap fails.
    std::filesystem::create_directory(folder.Home() + "Insp.bmp");
    AddPoint(1, 2);
    EXPECT_THROW(doc.ExportToExcel(), EFCreateError);
    const XlsxSheet s = Sheet();
    EXPECT_EQ(Filled(s, 1).size(), 4u);
    // The four cells of row 1 are the whole sheet, so the failure comes before the first label of
    // row 2.
    EXPECT_EQ(s.Cells.size(), 4u);
    EXPECT_TRUE(s.Drawings.empty());
}

TEST_F(ExcelReportTest, FailingCallMidReportReachesTheCaller)
{
    AddPoint(1, 2);
    // 21 calls up to D1 and two per label of row 2: the 160th falls in the
    // point's row, after its first cells.
    FailOleCall(160);
    EXPECT_THROW(doc.ExportToExcel(), EOleSysError);
    const XlsxSheet s = Sheet();
    EXPECT_EQ(Filled(s, 2).size(), 67u);
    EXPECT_FALSE(Filled(s, 3).empty());
    // The point's Y belongs in D3, and the failure comes before it is written.
    EXPECT_EQ(s.Cell("D3"), nullptr);
}

TEST_F(ExcelReportTest, OpenpyxlReadsTheReport)
{
    AddCloud(2);
    doc.ExportToExcel();
    std::string error;
    const QJsonObject o = RunPythonReader(kOpenpyxlReader, WrittenFile(), error);
    ASSERT_FALSE(o.isEmpty()) << error;
    const QJsonObject sheet = o["sheets"].toObject().begin()->toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(sheet["images"].toInt(), 1);
    // The count must be a number in the file, not text that looks like one.
    EXPECT_EQ(cells["Y3"].toObject()["type"].toString(), "n");
    EXPECT_DOUBLE_EQ(cells["Y3"].toObject()["value"].toDouble(), 2.0);
    EXPECT_EQ(cells["Z5"].toObject()["type"].toString(), "n");
    // The group's own row is 3 and its points take rows 4 and 5, so Z5 belongs to the second
    // point: 1.5 + 1 = 2.5.
    EXPECT_DOUBLE_EQ(cells["Z5"].toObject()["value"].toDouble(), 2.5);
}
