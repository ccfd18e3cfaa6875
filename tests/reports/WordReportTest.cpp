// The Word report written into a real .docx and read back: the typed lines,
// the picture, the table and its rows, font sizes, angles, count rows, and
// Word that cannot be started.
#include "ReportDocument.h"

#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Responder.h"

#include <QJsonArray>

#include <filesystem>
#include <functional>

namespace {

// Rows and columns are counted from 1 in both helpers below, as in Word, while the reader's
// vectors start at 0. Every test builds elements in doc, chooses items by flag index, exports, and
// compares what was read back from the file.
class WordReportTest : public ReportDocumentTest {
public:
    // Exports and reads the result in one step. Tests that export twice call
    // ClearRecordedOpenedDocuments() in between, so that the second read concerns the second
    // report.
    DocxTable Export()
    {
        doc.ExportToWord();
        return WordTable();
    }
    static std::vector<std::string> Row(const DocxTable& t, int row)
    {
        std::vector<std::string> out;
        // A row past the end gives an empty list, so a comparison fails with a readable difference
        // instead of an exception. Row 1 is the header and the smallest number allowed.
        if (row - 1 < static_cast<int>(t.Rows.size()))
            for (const DocxCell& c : t.Rows[static_cast<size_t>(row - 1)]) out.push_back(c.Text());
        return out;
    }
    static int CellSize(const DocxTable& t, int row, int column)
    {
        // Unlike Row, a missing row or cell throws here through at(), so a wrong position cannot
        // pass for a cell without a size.
        const DocxCell& c = t.Rows.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(column - 1));
        // The largest size of any run counts. 0 is left when no run in the cell carries a size of
        // its own, which is what the tests expect of cells in the default font.
        int size = 0;
        for (const DocxParagraph& p : c.Paragraphs)
            for (const DocxRun& r : p.Runs) size = std::max(size, r.Size);
        return size;
    }
};

using Cells = std::vector<std::string>;

}  // namespace

TEST_F(WordReportTest, OnePointWithEveryItem)
{
    // The clock has to be set before the export, since the heading prints the date. Noon UTC keeps
    // the day at the 5th in time zones up to almost twelve hours either way.
    FixWallClockForTest(1173096000000LL);  // 2007-03-05 12:00 UTC
    AddPoint(10, 20);
    const DocxTable t = Export();
    const DocxDocument d = ReadDocx(WrittenFile());
    EXPECT_TRUE(d.Landscape);
    ASSERT_GE(d.Paragraphs.size(), 2u);
    EXPECT_EQ(d.Paragraphs[0].Text(), "Name  Inspector 2007/3/5");
    EXPECT_EQ(d.Paragraphs[1].Text(), "Unit : mm");
    EXPECT_EQ(doc.ReportTime.wYear, 2007);
    ASSERT_EQ(d.Drawings().size(), 1u);
    EXPECT_EQ(d.Drawings()[0].PixelWidth, ViewW);
    EXPECT_EQ(d.Drawings()[0].PixelHeight, ViewH);

    // One header row and three rows for the point. Only the first row of an element carries its
    // number and name; the rows below leave that cell blank.
    ASSERT_EQ(t.Rows.size(), 4u);
    EXPECT_EQ(Row(t, 1), (Cells{"Object", "Content", "Result", "Nominal", "Tolerance(+)", "Tolerance(-)",
                                "Surpasses Tolerance"}));
    EXPECT_EQ(Row(t, 2), (Cells{"1. Point ", "  X ", "10.000", "10.000", "", "", ""}));
    EXPECT_EQ(Row(t, 3), (Cells{"", "  Y ", "20.000", "20.000", "", "", ""}));
    EXPECT_EQ(Row(t, 4), (Cells{"", " Position tolerance ", "0.000", "", "", "", ""}));
}

TEST_F(WordReportTest, TableOfTheHeaderAloneWhenNothingIsReported)
{
    const std::vector<std::pair<const char*, std::function<void(WordReportTest&)>>> cases = {
        {"empty list", [](WordReportTest&) {}},
        {"no checked element",
         [](WordReportTest& t) {
             t.AddPoint(1, 2).Checked = false;
             t.AddCircle(0, 0, 5).Checked = false;
         }},
        {"no item chosen",
         [](WordReportTest& t) {
             t.AddPoint(1, 2);
             t.Choose({});
         }},
        {"kinds not reported", [](WordReportTest& t) { t.Add<TRectangle>(); }},
    };
    for (const auto& [what, build] : cases) {
        SCOPED_TRACE(what);
        // Each case needs a fresh start. The third one chooses no item, so without refilling the
        // flags the rectangle case would have nothing chosen either and would pass whatever its
        // kind.
        doc.Elements.clear();
        doc.ExportFlags.Flags.fill(true);
        ClearRecordedOpenedDocuments();
        build(*this);
        // The header row is part of the count, so an empty report counts 1 and not 0.
        EXPECT_EQ(doc.CountWordReportRows(), 1);
        const DocxTable t = Export();
        EXPECT_EQ(t.Rows.size(), 1u);
    }
}

TEST_F(WordReportTest, ElementsAreNumberedOverTheWholeList)
{
    AddPoint(1, 2);
    Add<TRectangle>();
    AddCircle(5, 6, 2);
    Choose({0, 16});
    const DocxTable t = Export();
    ASSERT_EQ(t.Rows.size(), 3u);
    // The number is the position in the list, not a count of reported elements: the rectangle
    // gives no row but still uses up number 2, so the circle is 3. Its radius of 2 is reported as
    // a diameter of 4.000.
    EXPECT_EQ(Row(t, 2)[0], "1. Point ");
    EXPECT_EQ(Row(t, 3), (Cells{"3. Circle ", " Diameter ", "4.000", "4.000", "", "", ""}));
}

TEST_F(WordReportTest, ElevenPointCellsInEnglishOnly)
{
    Add<TRegressionLine>();
    Choose({69, 70});
    {
        const DocxTable t = Export();
        ASSERT_EQ(t.Rows.size(), 3u);
        // 22 half points are 11 points. Only the last two tolerance headings are compared here:
        // column 6 is given the size, column 5 next to it is not.
        EXPECT_EQ(CellSize(t, 1, 6), 22);  // half points
        EXPECT_EQ(CellSize(t, 1, 5), 0);
        EXPECT_EQ(CellSize(t, 2, 2), 0);  // the DY row
        EXPECT_EQ(Row(t, 3)[1], " Average Deviation ");
        EXPECT_EQ(CellSize(t, 3, 2), 22);
    }
    ClearRecordedOpenedDocuments();
    // The same document is exported again with only the language changed, so the sizes that vanish
    // depend on the language and not on the rows.
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    const DocxTable t = Export();
    ASSERT_EQ(t.Rows.size(), 3u);
    EXPECT_EQ(CellSize(t, 1, 6), 0);
    EXPECT_EQ(CellSize(t, 3, 2), 0);
}

TEST_F(WordReportTest, AngleRowsInDegreesMinutesSecondsOnlyWhenAsked)
{
    AddArc(12.75);
    Choose({27, 28});
    AngleAsDms = true;
    DocxTable t = Export();
    EXPECT_EQ(Row(t, 2), (Cells{"1. Arc", " Radius ", "0.000", "0.000", "", "", ""}));
    // The fraction of 12.75 degrees is 0.75 * 60 = 45 minutes with no seconds left. Result and
    // nominal are both written this way, while the radius row above stays decimal.
    EXPECT_EQ(Row(t, 3), (Cells{"", " Start Angle ", "12. 45' 0'' ", "12. 45' 0'' ", "", "", ""}));
    ClearRecordedOpenedDocuments();
    AngleAsDms = false;
    t = Export();
    // The setting is read at each export: the same arc now gives plain decimals.
    EXPECT_EQ(Row(t, 3)[2], "12.750");
}

TEST_F(WordReportTest, RowsShowWhatTheirRecordsHold)
{
    TPoint2D& p = AddPoint(10, 20);
    p.XTolerance.UpperTolerance = 0.05;
    p.XTolerance.HasUpperTolerance = true;
    // The nominal is moved away from the measured 20 so that the two columns can be told apart. X
    // gets no lower tolerance flag, and its cell must then stay blank instead of showing a zero.
    p.YTolerance.Nominal = 20.5;
    p.YTolerance.UpperTolerance = 0.1;
    p.YTolerance.HasUpperTolerance = true;
    p.YTolerance.LowerTolerance = 0.2;
    p.YTolerance.HasLowerTolerance = true;
    p.YTolerance.OutOfTolerance = true;
    // The excess is printed with its sign, -0.300, in the last column. X is not marked out of
    // tolerance and leaves that column blank.
    p.YTolerance.Excess = -0.3;
    TLine& line = Add<TLine>();
    line.Tolerances[TLine::ParallelismTolerance].Nominal = 0.02;
    line.Tolerances[TLine::StraightnessTolerance].Nominal = 0.01;
    Choose({0, 1, 10, 11});
    const DocxTable t = Export();
    ASSERT_EQ(t.Rows.size(), 5u);
    EXPECT_EQ(Row(t, 2), (Cells{"1. Point ", "  X ", "10.000", "10.000", "0.050", "", ""}));
    EXPECT_EQ(Row(t, 3), (Cells{"", "  Y ", "20.000", "20.500", "0.100", "0.200", "-0.300"}));
    // For a line, the straightness record's Nominal of 0.01 appears under Result and the nominal
    // column stays blank. The parallelism row is listed by name only, although its record holds
    // 0.02.
    EXPECT_EQ(Row(t, 4), (Cells{"2. Line ", " Straightness ", "0.010", "", "", "", ""}));
    EXPECT_EQ(Row(t, 5), (Cells{"", " Parallelism ", "", "", "", "", ""}));
}

TEST_F(WordReportTest, CountRowsWithoutDecimalsAndTheFormatKept)
{
    AddCloud(25);
    // A format with four decimals would turn the count into 25.0000 if it were applied to it. The
    // last check makes sure that the export leaves the user's format as it found it.
    VmMessage->DroFormat = "0.0000";
    const DocxTable t = Export();
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(Row(t, 2), (Cells{"1. Point Cloud", " Number of Input", "25", "25", "", "", ""}));
    EXPECT_EQ(VmMessage->DroFormat, "0.0000");
}

TEST_F(WordReportTest, InchDocumentAndTheSecondLineOfADistance)
{
    doc.InchFlag = true;
    AddPoint(1.25, 2);
    TParallelLine& pair = Add<TParallelLine>();
    pair.SecondLine.SetLength(3.5);
    Choose({0, 50});
    const DocxTable t = Export();
    const DocxDocument d = ReadDocx(WrittenFile());
    ASSERT_GE(d.Paragraphs.size(), 2u);
    EXPECT_EQ(d.Paragraphs[1].Text(), "Unit : Inch");
    // The inch flag changes the unit line but does not convert the figures: 1.25 stays 1.250,
    // where a division by 25.4 would give 0.049.
    EXPECT_EQ(Row(t, 2)[2], "1.250");
    EXPECT_EQ(Row(t, 3), (Cells{"2.  The Avg. Distance of Two Lines", " Second Line Length ", "3.500", "0.000",
                                "", "", ""}));
}

TEST_F(WordReportTest, WordUnavailableShowsItsMessageOnly)
{
    SetOleClassAvailable("Word.Application", false);
    AddPoint(1, 2);
    // The answer is queued before the export, because the message box is shown while
    // ExportToWord() runs.
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    doc.ExportToWord();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Last()->Request.Text, "Can't open MS WORD!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, "Dravo");
    // The mask keeps only the bits that select the buttons, so an icon flag in the request does
    // not affect the comparison.
    EXPECT_EQ(Responder().Last()->Request.Flags & MB_TYPEMASK, MB_OK);
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_TRUE(RecordedOpenedDocuments().empty());
}

// A report that fails part way reaches the caller (which shows the one
// message) and leaves no report file: neither when Word fails in the header
// row nor when the report's picture cannot be saved.
TEST_F(WordReportTest, FailureMidReportReachesTheCallerAndLeavesNoFile)
{
    AddPoint(10, 20);
    // Step 1 takes 6 calls, the typed lines 4, the picture 2, the table 3,
    // the header 5 cells of 5 calls: the 40th call is in the header row.
    FailOleCall(40);
    // The steps before the header take 15 calls and five cells take 25, so call 40 is the last one
    // of the fifth cell. A change in the number of OLE calls moves this point, and the number has
    // to be counted anew.
    EXPECT_THROW(doc.ExportToWord(), EOleSysError);
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_TRUE(RecordedOpenedDocuments().empty());

    // The next report, which does not fail, is written whole.
    doc.ExportToWord();
    const DocxDocument d = ReadDocx(WrittenFile());
    // A single table shows that nothing of the broken report was carried over into the new one.
    ASSERT_EQ(d.Tables.size(), 1u);
    EXPECT_EQ(d.Paragraphs[0].Text().substr(0, 4), "Name");
    EXPECT_EQ(d.Tables[0].Rows[0][0].Text(), "Object");
}

TEST_F(WordReportTest, PythonDocxReadsTheReport)
{
    AddCircle(5, 6, 2);
    Choose({14, 16});
    doc.ExportToWord();
    std::string error;
    const QJsonObject o = RunPythonReader(kPythonDocxReader, WrittenFile(), error);
    // An empty object means that the reader did not deliver a result; the text in error then says
    // why.
    ASSERT_FALSE(o.isEmpty()) << error;
    EXPECT_TRUE(o["landscape"].toBool());
    EXPECT_EQ(o["shapes"].toArray().size(), 1);
    const QJsonArray rows = o["tables"].toArray()[0].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].toArray()[0].toObject()["text"].toString(), "1. Circle ");
    // JSON arrays count from 0, unlike Row: this is the third table row and its Result column,
    // with the diameter 2 * 2.
    EXPECT_EQ(rows[2].toArray()[2].toObject()["text"].toString(), "4.000");
}

TEST_F(WordReportTest, PictureThatCannotBeSavedEndsTheReportWithNoFile)
{
    // A directory already has the name of the picture file, so creating that file fails and the
    // export ends with EFCreateError.
    std::filesystem::create_directory(folder.Home() + "Insp.bmp");
    AddPoint(1, 2);
    EXPECT_THROW(doc.ExportToWord(), EFCreateError);
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_TRUE(RecordedOpenedDocuments().empty());
}

// A Word table holds 32,767 rows. 11,000 points of three rows each need
// 33,001: the first table takes the header and 10,922 points (exactly 32,767
// rows), the second the header again and the other 78; python-docx finds
// every element once, in list order.
TEST_F(WordReportTest, ListLongerThanOneTableGoesOnInAFurtherTableWithTheHeader)
{
    constexpr int Points = 11000;
    for (int i = 0; i < Points; ++i) AddPoint(i * 0.01, 1);
    // The count includes one header only, 33,001. The two tables together hold 33,002 rows,
    // because the header is repeated.
    ASSERT_EQ(doc.CountWordReportRows(), 1 + 3 * Points);
    doc.ExportToWord();
    // Rows of every table by walking the table's XML rows: python-docx's
    // own row.cells indexes the whole table for each row.
    constexpr const char* reader = R"PY(
import sys, json, docx
from docx.table import _Cell
d = docx.Document(sys.argv[1])
out = {"tables": []}
for t in d.tables:
    rows = [[_Cell(tc, t).text for tc in tr.tc_lst] for tr in t._tbl.tr_lst]
    out["tables"].append({"header": rows[0] if rows else [], "rows": len(rows),
                          "labels": [r[0] for r in rows[1:] if r and r[0]],
                          "widths": sorted(set(len(r) for r in rows))})
print(json.dumps(out))
)PY";
    std::string error;
    const QJsonObject o = RunPythonReader(reader, WrittenFile(), error);
    ASSERT_FALSE(o.isEmpty()) << error;
    const QJsonArray tables = o["tables"].toArray();
    ASSERT_EQ(tables.size(), 2);
    const QJsonArray header = QJsonArray{"Object", "Content", "Result", "Nominal", "Tolerance(+)", "Tolerance(-)",
                                         "Surpasses Tolerance"};
    // The second table has 1 + 3 * 78 = 235 rows.
    const int expectedRows[] = {32767, 1 + 3 * (Points - 10922)};
    // The expected number runs on across both tables, so an element that is lost, repeated or out
    // of order at the break fails at its label. It ends one past the last point, at 11,001.
    int next = 1;
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const QJsonObject table = tables[t].toObject();
        EXPECT_EQ(table["header"].toArray(), header);
        EXPECT_EQ(table["rows"].toInt(), expectedRows[t]);
        // The reader collects the distinct cell counts of all rows; a single 7 means that no row
        // is short or too long.
        EXPECT_EQ(table["widths"].toArray(), QJsonArray{7});
        for (const QJsonValue& label : table["labels"].toArray()) {
            ASSERT_EQ(label.toString().toStdString(), std::to_string(next) + ". Point ");
            ++next;
        }
    }
    EXPECT_EQ(next, Points + 1);
}

// An element's rows stay together: when the next element's rows would pass
// the last row of a table, that element opens the next table.
TEST_F(WordReportTest, AnElementsRowsAreNotSplitBetweenTables)
{
    // 16,382 points of two rows and the header take 32,765 rows; the
    // circle after them needs three, two are left.
    Choose({0, 1, 14, 15, 16});
    constexpr int Points = 16382;
    for (int i = 0; i < Points; ++i) AddPoint(i * 0.01, 1);
    AddCircle(5, 6, 2);
    // 1 + 32,764 + 3 = 32,768, just one row more than a table can hold.
    ASSERT_EQ(doc.CountWordReportRows(), 1 + 2 * Points + 3);
    doc.ExportToWord();
    const DocxDocument d = ReadDocx(WrittenFile());
    ASSERT_EQ(d.Tables.size(), 2u);
    EXPECT_EQ(d.Tables[0].Rows.size(), 1u + 2 * Points);
    // The last row is the Y row of the last point, with a blank name; its number stands one row
    // higher. The table closes two rows short of its limit instead of taking part of the circle.
    EXPECT_EQ(d.Tables[0].Rows.back()[0].Text(), "");
    EXPECT_EQ(d.Tables[0].Rows[d.Tables[0].Rows.size() - 2][0].Text(), std::to_string(Points) + ". Point ");
    ASSERT_EQ(d.Tables[1].Rows.size(), 4u);
    EXPECT_EQ(d.Tables[1].Rows[0][0].Text(), "Object");
    // Numbering goes on in the new table: the circle is 16383, below a repeated header.
    EXPECT_EQ(d.Tables[1].Rows[1][0].Text(), std::to_string(Points + 1) + ". Circle ");
    EXPECT_EQ(d.Tables[1].Rows[3][1].Text(), " Diameter ");
}
