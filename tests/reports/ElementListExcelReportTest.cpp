// The element-list Excel report written into a real .xlsx and read back:
// header rows, element blocks with their titles and chosen items, count
// rows, and the report picture "Insp.bmp".
#include "ReportDocument.h"

#include "geometry/BSpline.h"
#include "geometry/Rectangle.h"
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Graphics.h"
#include "support/ScopedEnv.h"

#include <ctime>
#include <optional>

#include <QJsonArray>

namespace {

// Builds elements in the document, chooses which items to report, exports, and compares the cells
// of the workbook that was written. Title rows fill the top of the sheet, and the element blocks
// start at row 4, with the element's title in column A and one row per item. Checked flags, chosen
// items and the angle switch must be set before Export(), because the report follows them as it is
// written. The picture is checked on its own, from the saved bitmap and from the report.
class ElementListExcelReportTest : public ReportDocumentTest {
public:
    XlsxSheet Export()
    {
        doc.ExportToExcelWithImage();
        return Sheet();
    }
    static std::vector<std::string> Row(const XlsxSheet& s, int row)
    {
        std::vector<std::string> out;
        for (const char* col : {"A", "B", "C", "D", "E", "F", "G"}) out.push_back(Text(s, col + std::to_string(row)));
        return out;
    }
};

using Cells = std::vector<std::string>;
const std::string None = "<none>";

}  // namespace

TEST_F(ElementListExcelReportTest, HeaderRowsAndBlocksOfTheCheckedElements)
{
    FixWallClockForTest(1173096000000LL);  // 2007-03-05 12:00 UTC
    AddPoint(10, 20);
    // An unchecked element gets no rows but keeps its number, so the circle after it is titled
    // "3." and not "2.".
    AddPoint(30, 40).Checked = false;
    TCircle& c = AddCircle(1, 2, 3);
    c.Tolerances[TCircle::DiameterTolerance].UpperTolerance = 0.01;
    // The upper tolerance has its flag set and shows as "0.010". No lower one is set, and that
    // column stays empty.
    c.Tolerances[TCircle::DiameterTolerance].HasUpperTolerance = true;
    c.Tolerances[TCircle::ConcentricityTolerance].Nominal = 0.5;
    c.Tolerances[TCircle::RoundnessTolerance].Nominal = 0.25;
    // Item 0 is a point's X. Item 1, its Y, is left out, so the point takes one row and the circle
    // starts at row 5.
    Choose({0, 16, 22, 23});
    const XlsxSheet s = Export();
    EXPECT_EQ(Row(s, 1), (Cells{"Name", "Inspector", "Unit : mm", "2007/3/5", None, None, None}));
    for (const char* centred : {"B1", "C1", "D1"}) {
        ASSERT_TRUE(s.Cell(centred));
        EXPECT_EQ(s.Cell(centred)->Style.Horizontal, "center") << centred;
    }
    EXPECT_EQ(Row(s, 3), (Cells{"Object", "Content", "Result", "Nominal", "Tolerance(+)", "Tolerance(-)",
                                "Surpasses Tolerance"}));
    EXPECT_EQ(Row(s, 4), (Cells{"1. Point ", "  X ", "10.000", "10.000", None, None, None}));
    EXPECT_EQ(Row(s, 5), (Cells{"3. Circle ", " Diameter ", "6.000", "6.000", "0.010", None, None}));
    // The roundness of 0.25 stands in the result column and the nominal column stays empty. The
    // concentricity row below carries its title alone, although its nominal is 0.5.
    EXPECT_EQ(Row(s, 6), (Cells{None, " Roundness ", "0.250", None, None, None, None}));
    EXPECT_EQ(Row(s, 7), (Cells{None, " Concentricity ", None, None, None, None, None}));
    EXPECT_EQ(s.Cell("A8"), nullptr);
    ASSERT_EQ(s.Drawings.size(), 1u);
    EXPECT_EQ(s.Drawings[0].Row, 0);
    EXPECT_EQ(s.Drawings[0].PixelHeight, ViewH);
}

// An element's title does not move the report to the next row; its item rows do. The first circle
// has no chosen item, so its title in A4 is replaced by that of the point. After the point's one
// row, the last circle's title is the one left in A5.
TEST_F(ElementListExcelReportTest, KindWithoutChosenItemsLeavesItsTitleToTheNext)
{
    AddCircle(1, 2, 3);
    AddPoint(10, 20);
    Add<TRectangle>();
    AddCircle(4, 5, 6);
    Choose({0});
    const XlsxSheet s = Export();
    EXPECT_EQ(Row(s, 4), (Cells{"2. Point ", "  X ", "10.000", "10.000", None, None, None}));
    EXPECT_EQ(Text(s, "A5"), "4. Circle ");  // the last one stays alone
    EXPECT_EQ(s.Cell("B5"), nullptr);
}

TEST_F(ElementListExcelReportTest, CountRowsWithoutDecimalsAndAnEmptyRecord)
{
    // The count rows below come without a call to Choose(), and numbers such as 25 and 80 are
    // written without decimals.
    AddCloud(25);
    TBSpline& spline = Add<TBSpline>();
    spline.SmoothDegree = 80;
    AngleAsDms = true;
    const XlsxSheet s = Export();
    EXPECT_EQ(Row(s, 4), (Cells{"1. Point Cloud", " Number of Input", "25", "0", None, None, None}));
    EXPECT_EQ(Row(s, 5), (Cells{"2. BSpline Curve", " Order Number", "4", "0", None, None, None}));
    EXPECT_EQ(Row(s, 6), (Cells{None, " Smooth Degree", "80", "0", None, None, None}));
    // The number format is shared through VmMessage. After the counts it must be back at three
    // decimals, or later figures would lose theirs.
    EXPECT_EQ(VmMessage->DroFormat, "0.000");
}

TEST_F(ElementListExcelReportTest, AngleRowsFollowTheSwitch)
{
    // 12.75 degrees are 12 degrees and 0.75 * 60 = 45 minutes. The switch changes the angle row
    // only, and the radius stays a decimal number.
    AddArc(12.75);
    Choose({27, 28});
    AngleAsDms = true;
    const XlsxSheet s = Export();
    EXPECT_EQ(Row(s, 4), (Cells{"1. Arc", " Radius ", "0.000", "0.000", None, None, None}));
    EXPECT_EQ(Row(s, 5), (Cells{None, " Start Angle ", "12. 45' 0'' ", "12. 45' 0'' ", None, None, None}));
}

TEST_F(ElementListExcelReportTest, PictureShowsTheAxesAndEveryElement)
{
    // 0.05 mm a pixel, machine (0, 0) at the view's centre.
    ViewScale = 0.05;
    doc.Grid.OriginX = -8;
    doc.Grid.OriginY = 6;
    // One millimetre is 20 pixels and y grows upwards, so from the view's centre at (160, 120) the
    // point (-4, 2) lands at (80, 80) and (3, -1) at (220, 140). This circle is unchecked to show
    // that the picture draws it all the same.
    AddCircle(-4, 2, 2).Checked = false;
    AddCircle(3, -1, 1);
    // No item is chosen, which empties the table but must not empty the picture.
    Choose({});
    doc.ExportToExcelWithImage();
    // The scale is put back before the checks, since a failing ASSERT leaves the test at once.
    ResetViewSettings();

    const std::string path = folder.Home() + "Insp.bmp";
    BmpImage bmp;
    ASSERT_TRUE(ReadBmpFile(path, bmp));
    EXPECT_EQ(bmp.Width, ViewW);
    EXPECT_EQ(bmp.Height, ViewH);
    EXPECT_EQ(bmp.BitCount, 24);
    TBitmap read;
    read.LoadFromFile(path.c_str());
    const QImage image = read.Image();
    // Green (the circles' colour) near the right end of each circle: pixel
    // (80 + 40, 80) of the unchecked one, (220 + 20, 140) of the other.
    const auto greenNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.pixel(x + dx, y + dy) == qRgb(0, 255, 0)) return true;
        return false;
    };
    EXPECT_TRUE(greenNear(120, 80));
    EXPECT_TRUE(greenNear(240, 140));
    // A place far from both circles, to show that green is not simply found everywhere.
    EXPECT_FALSE(greenNear(300, 20));
    // Sorts the pixels into white, green and the rest. Some of the rest must be there, and white
    // must still fill more than half of the view.
    int white = 0, other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == qRgb(255, 255, 255)) ++white;
            else if (c != qRgb(0, 255, 0)) ++other;
        }
    EXPECT_GT(other, 50);  // the axes and the labels
    EXPECT_GT(white, ViewW * ViewH / 2);
    // The report picture holds the same.
    EXPECT_EQ(report.Picture()->Width(), ViewW);
    // One pixel on the unchecked circle's outline compares the report's bitmap with the saved
    // file.
    EXPECT_EQ(report.Picture()->Bitmap()->Image().pixel(120, 80), image.pixel(120, 80));
}

// Reads the workbook with a second, independent library, so that an error shared by the writer and
// the tests' own reader would still show.
TEST_F(ElementListExcelReportTest, OpenpyxlReadsTheReport)
{
    AddPoint(10, 20);
    Choose({0, 1});
    doc.ExportToExcelWithImage();
    std::string error;
    const QJsonObject o = RunPythonReader(kOpenpyxlReader, WrittenFile(), error);
    // An empty object means the Python reader gave no result, and its error text then explains
    // why.
    ASSERT_FALSE(o.isEmpty()) << error;
    const QJsonObject sheet = o["sheets"].toObject().begin()->toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(sheet["images"].toInt(), 1);
    EXPECT_EQ(cells["A4"].toObject()["value"].toString(), "1. Point ");
    // The figures are numbers a user computes with.
    EXPECT_EQ(cells["C5"].toObject()["type"].toString(), "n");
    EXPECT_DOUBLE_EQ(cells["C5"].toObject()["value"].toDouble(), 20.0);
}

// At 00:30 in a zone eight hours east of universal time the report carries
// the operator's date, not the previous day.
TEST_F(ElementListExcelReportTest, DateIsTheOperatorsLocalDate)
{
    // The C library keeps the zone it has read, so tzset() must follow each change of TZ. In this
    // notation "CST-8" lies eight hours east, and 16:30 UTC becomes 00:30 on the next day.
    std::optional<ScopedEnv> zone;
    zone.emplace("TZ", "CST-8");
    ::tzset();
    FixWallClockForTest(1173025800000LL);  // 2007-03-05 00:30 local, 2007-03-04 16:30 UTC
    const XlsxSheet s = Export();
    // The zone setting ends before the checks, which need only the sheet and the stored time.
    zone.reset();
    ::tzset();
    EXPECT_EQ(Text(s, "D1"), "2007/3/5");
    // The document's own report time must hold local time too: day 5 and hour 0, not day 4 and
    // hour 16.
    EXPECT_EQ(doc.ReportTime.wDay, 5);
    EXPECT_EQ(doc.ReportTime.wHour, 0);
}
