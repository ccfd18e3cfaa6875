// The Word stand-in driven by member name as the reports drive it, the
// document read back from the file it writes at release.
#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"

#include "platform/office/Variant.h"
#include "platform/win/ShellApi.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>

namespace {

// The Word report's steps, shortened: landscape, two typed lines, the
// picture, a 3 x 7 table, one cell at 11 points before its text.
void WriteWordReport(const std::string& bitmap)
{
    // Every reference is a local of this function, so the document is written when it returns and
    // callers can look for the file straight away.
    Variant word = CreateOleObject("Word.Application");
    Variant documents = word.OlePropertyGet("Documents");
    word.OlePropertySet("Visible", true);
    Variant document = documents.OleFunction("Add");
    Variant selection = word.OlePropertyGet("Selection");
    document.OlePropertyGet("PageSetup").OlePropertySet("Orientation", 1);
    selection.OleProcedure("TypeText", "Name  Inspector  2026/12/27");
    // The line end is typed on its own and starts the next paragraph. After the second one the
    // selection stands in an empty third paragraph, which takes the picture.
    selection.OleProcedure("TypeText", "\n");
    selection.OleProcedure("TypeText", "Unit : mm");
    selection.OleProcedure("TypeText", "\n");
    selection.OlePropertyGet("InlineShapes").OleProcedure("AddPicture", bitmap.c_str());
    // The selection still stands in the picture's paragraph, so the table follows that paragraph
    // and an empty one comes after the table.
    document.OlePropertyGet("Tables").OleProcedure("Add", selection.OlePropertyGet("Range"), 3, 7);
    // Item and Cell count from 1, while the readers in the tests count from 0: Cell(1, 1) is read
    // back as Rows[0][0] and Cell(3, 7) as Rows[2][6].
    document.OlePropertyGet("Tables").OleFunction("Item", 1).OleFunction("Cell", 1, 1).OlePropertyGet("Range").OlePropertySet(
        "Text", "Object");
    // Select moves the selection into the cell, so the size set next belongs to that cell and not
    // to text typed in the body. It comes before the text to show that text set later through
    // Range takes the size over.
    document.OlePropertyGet("Tables").OleFunction("Item", 1).OleFunction("Cell", 1, 6).OleFunction("Select");
    word.OlePropertyGet("Selection").OlePropertyGet("Font").OlePropertySet("Size", 11);
    document.OlePropertyGet("Tables").OleFunction("Item", 1).OleFunction("Cell", 1, 6).OlePropertyGet("Range").OlePropertySet(
        "Text", "Tolerance(-)");
    document.OlePropertyGet("Tables").OleFunction("Item", 1).OleFunction("Cell", 3, 7).OlePropertyGet("Range").OlePropertySet(
        "Text", "0.010");
}

TEST(WordStandIn, ReportBecomesOneDocumentWithTextPictureTableAndLandscapePage)
{
    OfficeReportsFolder folder;
    WriteWordReport(folder.Bitmap("Insp.bmp", 64, 48));

    const auto files = folder.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("/Reports/Document-"), std::string::npos) << files[0];
    EXPECT_EQ(files[0].substr(files[0].size() - 5), ".docx");
    ASSERT_EQ(RecordedOpenedDocuments().size(), 1u);
    // The path handed to the desktop opener must be the very file found in the folder.
    EXPECT_EQ(RecordedOpenedDocuments()[0].str(), files[0]);

    const DocxDocument doc = ReadDocx(files[0]);
    EXPECT_TRUE(doc.Problems.empty()) << doc.Problems.front();
    EXPECT_EQ(doc.Order, "ppptps");  // two lines, the picture's paragraph, table, paragraph, section
    ASSERT_EQ(doc.Paragraphs.size(), 4u);
    EXPECT_EQ(doc.Paragraphs[0].Text(), "Name  Inspector  2026/12/27");
    EXPECT_EQ(doc.Paragraphs[1].Text(), "Unit : mm");
    // Index 3 is the empty paragraph after the table. Index 2, the picture's, is checked through
    // the drawings.
    EXPECT_EQ(doc.Paragraphs[3].Text(), "");
    const auto drawings = doc.Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    // Drawing sizes are in EMU, 914400 to the inch. At 96 pixels per inch a pixel is 9525 EMU, so
    // 64 pixels give 609600 and 48 give 457200.
    EXPECT_EQ(drawings[0].Cx, 64 * 9525);
    EXPECT_EQ(drawings[0].Cy, 48 * 9525);
    EXPECT_EQ(drawings[0].PixelWidth, 64);
    EXPECT_EQ(drawings[0].PixelHeight, 48);

    ASSERT_EQ(doc.Tables.size(), 1u);
    const DocxTable& t = doc.Tables[0];
    ASSERT_EQ(t.Rows.size(), 3u);
    // Empty cells are checked too, since a docx table cell has to contain at least one paragraph.
    for (const auto& row : t.Rows) {
        ASSERT_EQ(row.size(), 7u);
        for (const DocxCell& cell : row)
            EXPECT_FALSE(cell.Paragraphs.empty());
    }
    EXPECT_EQ(t.Rows[0][0].Text(), "Object");
    EXPECT_EQ(t.Rows[0][5].Text(), "Tolerance(-)");
    // Font sizes in a docx are stored in half points, so 11 points read back as 22. Both the
    // paragraph mark and the run carry it.
    EXPECT_EQ(t.Rows[0][5].Paragraphs[0].MarkSize, 22);
    ASSERT_EQ(t.Rows[0][5].Paragraphs[0].Runs.size(), 1u);
    EXPECT_EQ(t.Rows[0][5].Paragraphs[0].Runs[0].Size, 22);
    // 0 stands for a run without a size of its own: the size given to the sixth cell must not
    // spread to the first.
    EXPECT_EQ(t.Rows[0][0].Paragraphs[0].Runs[0].Size, 0);
    EXPECT_EQ(t.Rows[2][6].Text(), "0.010");
    EXPECT_TRUE(doc.Landscape);
    // Page sizes are in twentieths of a point. A4 is 11906 by 16838 upright, so a landscape page
    // needs the two numbers swapped as well as the orientation set.
    EXPECT_EQ(doc.PageWidth, 16838);
    EXPECT_EQ(doc.PageHeight, 11906);
}

// Reads the same report with python-docx, so that an error shared by our writer and our reader
// cannot hide.
TEST(WordStandIn, ReportReadsBackInPythonDocx)
{
    OfficeReportsFolder folder;
    WriteWordReport(folder.Bitmap("Insp.bmp", 64, 48));
    ASSERT_EQ(folder.Files().size(), 1u);

    std::string error;
    const QJsonObject out = RunPythonReader(kPythonDocxReader, folder.Files()[0], error);
    ASSERT_TRUE(error.empty()) << error;
    std::vector<std::string> texts;
    // The picture's paragraph and the one after the table have no text and are skipped, which
    // leaves the two typed lines.
    for (const QJsonValue& p : out["paragraphs"].toArray())
        if (!p.toString().isEmpty())
            texts.push_back(p.toString().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Name  Inspector  2026/12/27", "Unit : mm"}));
    const QJsonArray shapes = out["shapes"].toArray();
    ASSERT_EQ(shapes.size(), 1);
    // Each shape is a pair of width and height, in EMU as above.
    EXPECT_EQ(shapes[0].toArray()[0].toInteger(), 64 * 9525);
    EXPECT_EQ(shapes[0].toArray()[1].toInteger(), 48 * 9525);
    const QJsonArray tables = out["tables"].toArray();
    ASSERT_EQ(tables.size(), 1);
    const QJsonArray rows = tables[0].toArray();
    ASSERT_EQ(rows.size(), 3);
    for (int r = 0; r < 3; ++r) {
        const QJsonArray cells = rows[r].toArray();
        ASSERT_EQ(cells.size(), 7);
        for (int c = 0; c < 7; ++c) {
            const QJsonObject cell = cells[c].toObject();
            // There is one entry per run, in points this time, and null where the run has no size.
            // Cells without runs pass through this loop unchecked.
            for (const QJsonValue& size : cell["sizes"].toArray()) {
                if (r == 0 && c == 5)
                    EXPECT_DOUBLE_EQ(size.toDouble(), 11.0);
                else
                    EXPECT_TRUE(size.isNull()) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(rows[0].toArray()[5].toObject()["text"].toString(), "Tolerance(-)");
    // Without this count the 11 point check above would also pass if the cell had no run at all.
    EXPECT_EQ(rows[0].toArray()[5].toObject()["sizes"].toArray().size(), 1);
    EXPECT_TRUE(out["landscape"].toBool());
}

TEST(WordStandIn, TypedLineEndsStartParagraphsAndTabsStay)
{
    struct Case {
        const char* Typed;
        std::vector<std::string> Paragraphs;
    };
    // A carriage return and line feed together make one break, not two. A lone carriage return
    // breaks as well, and a break at the very end leaves an empty last paragraph: "a\rb\n" gives
    // "a", "b" and "".
    const std::vector<Case> cases = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\n", {"a", "b", ""}},
        {"a\tb", {"a\tb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A new folder for each case, so that the count of one file holds in every pass.
        OfficeReportsFolder folder;
        {
            Variant word = CreateOleObject("Word.Application");
            word.OlePropertySet("Visible", true);
            word.OlePropertyGet("Documents").OleFunction("Add");
            word.OlePropertyGet("Selection").OleProcedure("TypeText", c.Typed);
        }
        ASSERT_EQ(folder.Files().size(), 1u);
        const DocxDocument doc = ReadDocx(folder.Files()[0]);
        std::vector<std::string> texts;
        for (const DocxParagraph& p : doc.Paragraphs)
            texts.push_back(p.Text());
        EXPECT_EQ(texts, c.Paragraphs);
    }
}

TEST(WordStandIn, FontSizeOutsideACellSizesTheTextTypedAfterwards)
{
    OfficeReportsFolder folder;
    {
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertySet("Visible", true);
        word.OlePropertyGet("Documents").OleFunction("Add");
        Variant selection = word.OlePropertyGet("Selection");
        selection.OleProcedure("TypeText", "plain ");
        // No cell is selected here, so the size applies from this point on and the text already
        // typed stays as it was. With no line end between them, both texts share one paragraph as
        // two runs.
        selection.OlePropertyGet("Font").OlePropertySet("Size", 14);
        selection.OleProcedure("TypeText", "large");
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const DocxDocument doc = ReadDocx(folder.Files()[0]);
    ASSERT_EQ(doc.Paragraphs.size(), 1u);
    ASSERT_EQ(doc.Paragraphs[0].Runs.size(), 2u);
    EXPECT_EQ(doc.Paragraphs[0].Runs[0].Size, 0);
    EXPECT_EQ(doc.Paragraphs[0].Runs[1].Text, "large");
    // 14 points are 28 half points.
    EXPECT_EQ(doc.Paragraphs[0].Runs[1].Size, 28);
}

TEST(WordStandIn, WidePictureIsScaledDownToTheTextWidth)
{
    OfficeReportsFolder folder;
    {
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertySet("Visible", true);
        word.OlePropertyGet("Documents").OleFunction("Add");
        // The path is a temporary string that lives until the end of this statement, so the
        // pointer is valid during the call.
        word.OlePropertyGet("Selection").OlePropertyGet("InlineShapes").OleProcedure(
            "AddPicture", folder.Bitmap("wide.bmp", 1204, 100).c_str());
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const auto drawings = ReadDocx(folder.Files()[0]).Drawings();
    ASSERT_EQ(drawings.size(), 1u);
    // A twentieth of a point is 635 EMU. The text width is 11906 - 2880 = 9026 of them, or 5731510
    // EMU, while 1204 pixels would need 11468100.
    const long long textWidth = (11906 - 2 * 1440) * 635LL;  // A4 portrait, one-inch margins
    EXPECT_EQ(drawings[0].Cx, textWidth);
    // The height shrinks by the same factor as the width, from 952500 to about 476039 EMU. The
    // tolerance of 1 leaves room for rounding to a whole number.
    EXPECT_NEAR(static_cast<double>(drawings[0].Cy), 100 * 9525.0 * textWidth / (1204 * 9525.0), 1.0);
    EXPECT_EQ(drawings[0].PixelWidth, 1204);  // the picture itself is kept whole
}

TEST(WordStandIn, RefusalsRaiseAtTheirCallAndKeepWhatCameBefore)
{
    struct Case {
        const char* What;
        HRESULT Code;
        // Each call gets the application and the document of the one report that all cases share.
        std::function<void(Variant& word, Variant& document)> Call;
    };
    OfficeReportsFolder folder;
    // The name ends in .png but the content is text, so this case shows that the extension alone
    // does not make a picture. Some of the calls below capture this string and the next by
    // reference, so both must outlive the list.
    const std::string textFile = folder.TextFile("notes.png", "not a picture");
    const std::string missing = folder.Home() + "missing.bmp";
    // The limits follow from the report set up below: its only table has 3 rows and 2 columns, so
    // row 4, column 0 and table 2 do not exist. 64 columns is one more than Word allows in a
    // table. A wrong kind of argument and an unknown member have codes of their own, the other
    // refusals share DISP_E_EXCEPTION.
    const std::vector<Case> cases = {
        {"cell below the table", DISP_E_EXCEPTION,
         [](Variant&, Variant& d) { d.OlePropertyGet("Tables").OleFunction("Item", 1).OleFunction("Cell", 4, 1); }},
        {"cell column 0", DISP_E_EXCEPTION,
         [](Variant&, Variant& d) { d.OlePropertyGet("Tables").OleFunction("Item", 1).OleFunction("Cell", 1, 0); }},
        {"second table", DISP_E_EXCEPTION, [](Variant&, Variant& d) { d.OlePropertyGet("Tables").OleFunction("Item", 2); }},
        {"orientation 5", DISP_E_EXCEPTION,
         [](Variant&, Variant& d) { d.OlePropertyGet("PageSetup").OlePropertySet("Orientation", 5); }},
        {"missing picture", DISP_E_EXCEPTION,
         [&](Variant& w, Variant&) {
             w.OlePropertyGet("Selection").OlePropertyGet("InlineShapes").OleProcedure("AddPicture", missing.c_str());
         }},
        {"text file as picture", DISP_E_EXCEPTION,
         [&](Variant& w, Variant&) {
             w.OlePropertyGet("Selection").OlePropertyGet("InlineShapes").OleProcedure("AddPicture", textFile.c_str());
         }},
        {"table of 64 columns", DISP_E_EXCEPTION,
         [](Variant& w, Variant& d) {
             d.OlePropertyGet("Tables").OleProcedure("Add", w.OlePropertyGet("Selection").OlePropertyGet("Range"), 1, 64);
         }},
        {"table at a text", DISP_E_TYPEMISMATCH,
         [](Variant&, Variant& d) { d.OlePropertyGet("Tables").OleProcedure("Add", "here", 1, 1); }},
        {"font size 0", DISP_E_EXCEPTION,
         [](Variant& w, Variant&) { w.OlePropertyGet("Selection").OlePropertyGet("Font").OlePropertySet("Size", 0); }},
        {"misspelt member", DISP_E_UNKNOWNNAME,
         [](Variant& w, Variant&) { w.OlePropertyGet("Selection").OleProcedure("TypeTxt", "x"); }},
    };
    {
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertySet("Visible", true);
        Variant document = word.OlePropertyGet("Documents").OleFunction("Add");
        Variant selection = word.OlePropertyGet("Selection");
        // The line end leaves the selection in an empty paragraph, and the table takes that place.
        // This is why the order below has a single paragraph before the table.
        selection.OleProcedure("TypeText", "before\n");
        document.OlePropertyGet("Tables").OleProcedure("Add", selection.OlePropertyGet("Range"), 3, 2);
        // All cases run against the same application, so each one also shows that the refusals
        // before it left the program usable.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            try {
                c.Call(word, document);
                ADD_FAILURE() << "no refusal";
            } catch (const EOleException& e) {
                // Catching EOleException is part of the check: a plain EOleSysError would pass
                // this handler by and fail the test.
                EXPECT_EQ(static_cast<uint32_t>(e.ErrorCode), static_cast<uint32_t>(c.Code));
                EXPECT_EQ(e.Source, "Word.Application");
            }
        }
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const DocxDocument doc = ReadDocx(folder.Files()[0]);
    EXPECT_TRUE(doc.Problems.empty());
    // Only the set-up may be in the file: one text, the table, the paragraph after it and the
    // section. The checks that follow rule out traces of single refusals, such as a second table,
    // a turned page or a picture.
    EXPECT_EQ(doc.Order, "ptps");
    EXPECT_EQ(doc.Paragraphs[0].Text(), "before");
    ASSERT_EQ(doc.Tables.size(), 1u);
    EXPECT_EQ(doc.Tables[0].Rows.size(), 3u);
    EXPECT_FALSE(doc.Landscape);
    EXPECT_TRUE(doc.Drawings().empty());
}

}  // namespace
