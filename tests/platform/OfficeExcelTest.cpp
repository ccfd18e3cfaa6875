// The Excel stand-in driven by member name as the reports drive it, the
// workbook read back from the file it writes at release.
#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"

#include "platform/office/Variant.h"
#include "platform/win/ShellApi.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <functional>

namespace {

// The start of the element-list report: Excel shown, a workbook added, the
// column widths, a header cell, the cell to the right centred, a number, A1
// selected and the picture inserted there.
void WriteReportStart(const std::string& bitmap)
{
    // The Variants in this function are locals, so the application and the objects taken from it
    // are let go when it returns. Callers look for the workbook file only after the call.
    Variant excel = CreateOleObject("Excel.Application");
    excel.OlePropertySet("Visible", true);
    excel.OlePropertySet("Caption", "Dravo");
    excel.OlePropertySet("StatusBar", "Dravo");
    // The argument does not turn into sheets: the read-back expects exactly one, named Sheet1.
    excel.OlePropertyGet("workbooks").OleFunction("Add", 6);
    // This works only after the Add above; with no workbook added the same get raises
    // EOleException.
    Variant book = excel.OlePropertyGet("ActiveWorkBook");
    Variant sheet = book.OlePropertyGet("ActiveSheet");
    // The width is passed as text and still counts as the number 12, while a text such as "wide"
    // is refused with a type mismatch. Columns A to M are 1 to 13.
    excel.OlePropertyGet("Columns", "A:M").OlePropertySet("ColumnWidth", "12");
    Variant cell = excel.OlePropertyGet("Range", "A1");
    cell.OlePropertySet("Value", "Name");
    // Next gives the cell to the right, and the assignment makes the handle mean B1 from here on.
    // The alignments below therefore belong to B1, and A1 must read back with none.
    cell = cell.OleFunction("Next");
    // The alignment is set while the cell is still empty, so the later Value must not reset it.
    // The value -4108 reads back as "center".
    cell.OlePropertySet("HorizontalAlignment", -4108);
    cell.OlePropertySet("VerticalAlignment", -4108);
    cell.OlePropertySet("Value", "Inspector");
    // Z3 lies outside A:M, which shows that a cell can be written in a column that was given no
    // width.
    excel.OlePropertyGet("Range", "Z3").OlePropertySet("Value", 1.25);
    // The selected cell is the anchor of the next inserted picture, so the selection has to come
    // before Insert.
    sheet.OlePropertyGet("Range", "A1").OleFunction("Select");
    Variant pictures = sheet.OlePropertyGet("Pictures");
    pictures.OleFunction("Insert", bitmap.c_str());
    pictures.OleFunction("Select");
    // StatusBar has to take a bool here as well as the text set at the start.
    excel.OlePropertySet("StatusBar", false);
}

// Checks the file on disk, the record of opened documents and the parsed workbook against what
// WriteReportStart wrote.
TEST(ExcelStandIn, ReportStartBecomesOneWorkbookFileOpenedOnce)
{
    OfficeReportsFolder folder;
    WriteReportStart(folder.Bitmap("Insp.bmp", 40, 30));

    // WriteReportStart has returned, so its Variants are gone and the file must be there. The size
    // is asserted first because the lines below index files[0].
    const auto files = folder.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("/Reports/Book-"), std::string::npos) << files[0];
    EXPECT_EQ(files[0].substr(files[0].size() - 5), ".xlsx");
    // One entry is expected although the report changes the workbook many times after making Excel
    // visible: the document is opened once, not once per change.
    const auto opened = RecordedOpenedDocuments();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].str(), files[0]);

    const XlsxBook book = ReadXlsx(files[0]);
    // The streamed part of a googletest assertion is evaluated only when the assertion fails, so
    // front() is not called on an empty list.
    EXPECT_TRUE(book.Problems.empty()) << book.Problems.front();
    ASSERT_EQ(book.Sheets.size(), 1u);
    const XlsxSheet& s = book.Sheets[0];
    EXPECT_EQ(s.Name, "Sheet1");
    EXPECT_TRUE(s.Active);
    // Cell gives a null pointer for a cell that is not in the sheet, so all three are asserted
    // before they are dereferenced.
    ASSERT_TRUE(s.Cell("A1") && s.Cell("B1") && s.Cell("Z3"));
    EXPECT_TRUE(s.Cell("A1")->IsText);
    EXPECT_EQ(s.Cell("A1")->Text, "Name");
    EXPECT_EQ(s.Cell("A1")->Style.Horizontal, "");
    EXPECT_EQ(s.Cell("B1")->Text, "Inspector");
    EXPECT_EQ(s.Cell("B1")->Style.Horizontal, "center");
    EXPECT_EQ(s.Cell("B1")->Style.Vertical, "center");
    EXPECT_TRUE(s.Cell("Z3")->IsNumber);
    EXPECT_DOUBLE_EQ(s.Cell("Z3")->Number, 1.25);
    for (int col = 1; col <= 13; ++col) {
        // The assertion stops the test with the column number; at() on the next line would throw
        // for a missing key.
        ASSERT_TRUE(s.ColumnWidths.count(col)) << col;
        // A width of 12 characters at 7 pixels each plus 5 pixels of padding makes 89 pixels.
        EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(col)), 12 * 7 + 5) << col;
    }
    // Column 14 is N, the first one past A:M, and must not have picked up a width.
    EXPECT_FALSE(s.ColumnWidths.count(14));
    ASSERT_EQ(s.Drawings.size(), 1u);
    // Drawing positions count from zero, so column 0 and row 0 are A1.
    EXPECT_EQ(s.Drawings[0].Col, 0);
    EXPECT_EQ(s.Drawings[0].Row, 0);
    // The picture went in as a .bmp file but is stored in the workbook as PNG.
    EXPECT_EQ(s.Drawings[0].Media.substr(s.Drawings[0].Media.size() - 4), ".png");
    EXPECT_EQ(s.Drawings[0].PixelWidth, 40);
    EXPECT_EQ(s.Drawings[0].PixelHeight, 30);
    // Cx is the width in the drawing's own unit, 9525 to a pixel: 40 pixels give 381000.
    EXPECT_EQ(s.Drawings[0].Cx, 40 * 9525);
}

// Reads the same report with openpyxl, so the file is also judged by a reader that shares no code
// with ReadXlsx. It needs a Python with that package.
TEST(ExcelStandIn, ReportStartReadsBackInOpenpyxl)
{
    OfficeReportsFolder folder;
    WriteReportStart(folder.Bitmap("Insp.bmp", 40, 30));
    ASSERT_EQ(folder.Files().size(), 1u);

    std::string error;
    // Trouble in the Python run comes back through error, which is checked before the JSON is
    // used; a missing key in a QJsonObject would only yield empty values.
    const QJsonObject out = RunPythonReader(kOpenpyxlReader, folder.Files()[0], error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(out["active"].toString(), "Sheet1");
    const QJsonObject sheet = out["sheets"].toObject()["Sheet1"].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["A1"].toObject()["value"].toString(), "Name");
    // In openpyxl's data types "s" is a text and "n" a number.
    EXPECT_EQ(cells["A1"].toObject()["type"].toString(), "s");
    EXPECT_EQ(cells["B1"].toObject()["value"].toString(), "Inspector");
    EXPECT_EQ(cells["Z3"].toObject()["type"].toString(), "n");
    EXPECT_DOUBLE_EQ(cells["Z3"].toObject()["value"].toDouble(), 1.25);
    EXPECT_EQ(sheet["images"].toInt(), 1);
}

// Texts that Excel itself would parse as formulas stay texts, and so do
// texts that are no plain number in the C locale.
TEST(ExcelStandIn, TextsThatLookLikeFormulasStayTextCells)
{
    // Several entries sit just beside a text that does become a number in the last test of this
    // file: "1234567890123456" has 16 digits where 15 are still numeric, and "1.5E3" stays text
    // where "1.5E+03" does not. Moving that border means changing both lists.
    const std::vector<std::string> texts = {"=1+2", "+1", "@SUM(A1)", "=HYPERLINK(\"x\")", "25.00%", "=-0.005",
                                            "007", "5.", ".5", " 12", "12 ", "1,5", "1e5", "1.5E3", "0x10", "inf",
                                            "nan", "-", "1.2.3", "1234567890123456", "-12-3", "12a"};
    OfficeReportsFolder folder;
    {
        // The inner block ends the life of the Variant, so the workbook is written before
        // folder.Files() is read below.
        Variant excel = CreateOleObject("Excel.Application");
        excel.OlePropertySet("Visible", true);
        excel.OlePropertyGet("Workbooks").OleFunction("Add");
        // Text i goes to row i + 1 of column A, as Excel's rows count from 1; the check below
        // builds its addresses in the same way.
        for (size_t i = 0; i < texts.size(); ++i)
            excel.OlePropertyGet("Cells", static_cast<int>(i) + 1, 1).OlePropertySet("Value", texts[i].c_str());
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    ASSERT_EQ(book.Sheets.size(), 1u);
    std::string error;
    const QJsonObject out = RunPythonReader(kOpenpyxlReader, folder.Files()[0], error);
    ASSERT_TRUE(error.empty()) << error;
    const QJsonObject cells = out["sheets"].toObject()["Sheet1"].toObject()["cells"].toObject();
    // Each text is checked through both readers, and for type as well as content: a cell could
    // show the right characters and still be a formula or a number.
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string address = "A" + std::to_string(i + 1);
        const XlsxCell* c = book.Sheets[0].Cell(address);
        ASSERT_TRUE(c) << address;
        EXPECT_EQ(c->Type, "s") << texts[i];
        EXPECT_FALSE(c->HasFormula) << texts[i];
        EXPECT_EQ(c->Text, texts[i]);
        const QJsonObject py = cells[QString::fromStdString(address)].toObject();
        EXPECT_EQ(py["value"].toString().toStdString(), texts[i]);
        EXPECT_EQ(py["type"].toString(), "s") << texts[i];
    }
}

// The survey data sheet's steps, shortened: a named sheet added, widths and
// heights, a merged and bordered title in a font, a red verdict, and a cell
// centred before its value.
TEST(ExcelStandIn, SurveySheetKeepsFormatsWhateverTheOrder)
{
    OfficeReportsFolder folder;
    const std::string name = "量測數據表";
    {
        Variant excel = CreateOleObject("Excel.Application");
        // This report is built hidden and made visible as its last step, the reverse of the other
        // tests, which show Excel first.
        excel.OlePropertySet("Visible", false);
        Variant books = excel.OlePropertyGet("Workbooks");
        Variant book = books.OleFunction("Add");
        // The new sheet goes in front of Sheet1 and becomes the active one. The handle returned
        // here is used for all that follows, so nothing is written to Sheet1.
        Variant sheet = book.OlePropertyGet("Worksheets").OleFunction("Add");
        sheet.OlePropertySet("Name", name.c_str());
        sheet.OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", 3.25);
        sheet.OlePropertyGet("Rows", 1).OlePropertySet("RowHeight", 21.75);

        // The title area is merged while empty and the value is then written through A1, its top
        // left cell.
        Variant title = sheet.OlePropertyGet("Range", "A1:I1");
        title.OleFunction("Merge");
        Variant first = sheet.OlePropertyGet("Range", "A1");
        first.OlePropertySet("Value", "The survey data sheet");
        Variant font = first.OlePropertyGet("Font");
        font.OlePropertySet("Name", "隶书");
        font.OlePropertySet("Size", 18);
        // The number is 0xFF0000 with red in the lowest byte, so the colour is blue and reads back
        // as RGB 0000FF.
        font.OlePropertySet("Color", 16711680);
        // The value 3 must give the same centred cell as -4108 does elsewhere.
        first.OlePropertySet("HorizontalAlignment", 3);

        // A range can also be given by two corner cells. Cells takes the row first, so (3, 1) and
        // (4, 2) are A3 and B4, and the block is A3:B4.
        Variant block = sheet.OlePropertyGet("Range", sheet.OlePropertyGet("Cells", 3, 1),
                                             sheet.OlePropertyGet("Cells", 4, 2));
        block.OleFunction("Merge");
        block.OlePropertySet("Value", "Number Of Workpiece:");
        // A3:I5 covers the merged block and C4, which is formatted further down. The borders have
        // to add to what those cells hold and survive what is set later.
        Variant borders = sheet.OlePropertyGet("Range", "A3:I5").OlePropertyGet("Borders");
        borders.OlePropertySet("LineStyle", 1);
        borders.OlePropertySet("Weight", 2);
        borders.OlePropertySet("ColorIndex", -4105);

        // Row 9, column 5 is E9. Its ColorIndex of 3 reads back as the red FF0000.
        Variant verdict = sheet.OlePropertyGet("Cells", 9, 5);
        verdict.OlePropertySet("Value", "fail");
        verdict.OlePropertyGet("Font").OlePropertySet("ColorIndex", 3);
        Variant centred = sheet.OlePropertyGet("Range", "C4");
        // C4 already has borders and no value yet. Both alignments and the value are added in
        // turn, and the checks at the end expect all of them together.
        centred.OlePropertySet("HorizontalAlignment", -4108);
        centred.OlePropertySet("VerticalAlignment", -4108);
        centred.OlePropertySet("Value", "2026/12/27");
        excel.OlePropertySet("Visible", true);
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    EXPECT_TRUE(book.Problems.empty()) << book.Problems.front();
    ASSERT_EQ(book.Sheets.size(), 2u);
    EXPECT_EQ(book.Sheets[0].Name, name);  // added before the active sheet
    EXPECT_EQ(book.Sheets[1].Name, "Sheet1");
    ASSERT_TRUE(book.ActiveSheet());
    EXPECT_EQ(book.ActiveSheet()->Name, name);
    const XlsxSheet& s = book.Sheets[0];
    // The product 3.25 * 7 is 22.75, which rounds up to 23 before the padding is added.
    EXPECT_EQ(ExcelColumnPixels(s.ColumnWidths.at(1)), 23 + 5);  // 3.25 characters of 7 pixels and the padding
    EXPECT_DOUBLE_EQ(s.RowHeights.at(1), 21.75);

    // Merges are compared as a list, so their order counts: the title was merged first.
    EXPECT_EQ(s.Merges, (std::vector<std::string>{"A1:I1", "A3:B4"}));
    const XlsxCell* a1 = s.Cell("A1");
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1->Text, "The survey data sheet");
    EXPECT_EQ(a1->Style.FontName, "隶书");
    EXPECT_DOUBLE_EQ(a1->Style.FontSize, 18);
    EXPECT_EQ(a1->Style.FontRgb, "0000FF");
    EXPECT_EQ(a1->Style.Horizontal, "center");
    EXPECT_EQ(s.Cell("A3")->Text, "Number Of Workpiece:");
    // The addresses take in all four cells of the merged block, a cell that never got a value (E4)
    // and the far corner of the bordered range (I5). Borders must therefore be stored for empty
    // cells too.
    for (const char* address : {"A3", "B3", "A4", "B4", "E4", "I5"}) {
        const XlsxCell* c = s.Cell(address);
        ASSERT_TRUE(c) << address;
        for (const XlsxEdge* e : {&c->Style.Left, &c->Style.Right, &c->Style.Top, &c->Style.Bottom})
            EXPECT_EQ(e->Style, "thin") << address;
    }
    EXPECT_FALSE(s.Cell("B4")->IsText);  // inside the merge only the top left holds the value
    EXPECT_EQ(s.Cell("E9")->Style.FontRgb, "FF0000");
    EXPECT_EQ(s.Cell("C4")->Text, "2026/12/27");
    EXPECT_EQ(s.Cell("C4")->Style.Horizontal, "center");
    EXPECT_EQ(s.Cell("C4")->Style.Vertical, "center");
    // The border was set before the alignments and the value, so this fails if a later step
    // replaces the style instead of extending it.
    EXPECT_EQ(s.Cell("C4")->Style.Top.Style, "thin");
}

// Inserts one picture per format, each at a freshly selected cell, and checks anchor and size.
TEST(ExcelStandIn, PictureLandsAtTheSelectedCellInEveryFormat)
{
    OfficeReportsFolder folder;
    // Each picture is one pixel wider and higher than the one before, which lets the check compute
    // the size from the index and shows up a swapped order.
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"BMP", folder.Bitmap("a.bmp", 21, 13)},
        {"PNG", folder.Picture("b.png", "PNG", 22, 14)},
        {"JPEG", folder.Picture("c.jpg", "JPEG", 23, 15)},
    };
    {
        Variant excel = CreateOleObject("Excel.Application");
        excel.OlePropertySet("Visible", true);
        excel.OlePropertyGet("Workbooks").OleFunction("Add");
        Variant sheet = excel.OlePropertyGet("ActiveWorkBook").OlePropertyGet("ActiveSheet");
        for (size_t i = 0; i < pictures.size(); ++i) {
            // The columns are 3, 7 and 11, so the pictures go to C5, G5 and K5.
            sheet.OlePropertyGet("Cells", 5, static_cast<int>(i) * 4 + 3).OleFunction("Select");
            sheet.OlePropertyGet("Pictures").OleFunction("Insert", pictures[i].second.c_str());
        }
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    ASSERT_EQ(book.Sheets.size(), 1u);
    const XlsxSheet& s = book.Sheets[0];
    ASSERT_EQ(s.Drawings.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].first);
        EXPECT_EQ(s.Drawings[i].Row, 4);
        // Read back from zero, row 5 is 4 and the columns 3, 7 and 11 are 2, 6 and 10.
        EXPECT_EQ(s.Drawings[i].Col, static_cast<int>(i) * 4 + 2);
        EXPECT_EQ(s.Drawings[i].PixelWidth, 21 + static_cast<int>(i));
        EXPECT_EQ(s.Drawings[i].PixelHeight, 13 + static_cast<int>(i));
    }
    // The last selection stays the active cell of the sheet; inserting a picture does not move it.
    EXPECT_EQ(s.ActiveCell, "K5");
}

// Spells the same members in different cases and reaches them through property gets, functions and
// procedures alike. The class name given to CreateOleObject ignores case too.
TEST(ExcelStandIn, MemberNamesIgnoreCaseAndGetsEqualCalls)
{
    OfficeReportsFolder folder;
    {
        Variant excel = CreateOleObject("excel.application");
        excel.OlePropertySet("VISIBLE", true);
        excel.OlePropertyGet("WorkBooks").OleProcedure("add");
        Variant cell = excel.OleFunction("range", "B2");
        // From B2, Next leads to C2, so that is where the text is looked for.
        cell = cell.OlePropertyGet("NEXT");
        cell.OlePropertySet("value", "right of B2");
        // Nothing has been selected in this workbook, so the active cell is A1.
        excel.OlePropertyGet("activecell").OlePropertySet("Value", 7);
        // One value set on a block fills all of its cells, here the four from D1 to E2, unlike a
        // merged block, where only the top left keeps it.
        excel.OlePropertyGet("Range", "D1:E2").OlePropertySet("Value", 5);
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    ASSERT_EQ(book.Sheets.size(), 1u);
    ASSERT_TRUE(book.Sheets[0].Cell("C2") && book.Sheets[0].Cell("A1"));
    EXPECT_EQ(book.Sheets[0].Cell("C2")->Text, "right of B2");
    EXPECT_DOUBLE_EQ(book.Sheets[0].Cell("A1")->Number, 7);
    for (const char* address : {"D1", "E1", "D2", "E2"}) {
        ASSERT_TRUE(book.Sheets[0].Cell(address)) << address;
        EXPECT_DOUBLE_EQ(book.Sheets[0].Cell(address)->Number, 5) << address;
    }
}

// Each refusal raises at its call with its code and changes nothing; what was
// written before is in the file.
TEST(ExcelStandIn, RefusalsRaiseAtTheirCallAndKeepWhatCameBefore)
{
    // One refused call: What names it in the trace, Code is the expected error, and Call makes it.
    // All cases run on the same workbook, so one that left a change behind would show in the
    // checks after the loop.
    struct Case {
        const char* What;
        HRESULT Code;
        std::function<void(Variant& excel, Variant& sheet)> Call;
    };
    OfficeReportsFolder folder;
    // The file has a bitmap's extension and even starts with the letters BM, so a check of the
    // name or the first two bytes alone would let it through.
    const std::string textFile = folder.TextFile("notes.bmp", "BM not really a bitmap");
    const std::string missing = folder.Home() + "missing.bmp";
    // The picture cases capture the paths above by reference, so those strings must stay alive
    // until the loop has run.
    const std::vector<Case> cases = {
        {"misspelt member", DISP_E_UNKNOWNNAME,
         [](Variant&, Variant& s) { s.OlePropertyGet("Range", "A5").OlePropertySet("Valeu", "x"); }},
        {"row 0", DISP_E_EXCEPTION, [](Variant&, Variant& s) { s.OlePropertyGet("Range", "A0"); }},
        {"column past XFD", DISP_E_EXCEPTION, [](Variant& e, Variant&) { e.OlePropertyGet("Range", "XFE1"); }},
        {"digits first", DISP_E_EXCEPTION, [](Variant&, Variant& s) { s.OlePropertyGet("Range", "1A"); }},
        {"empty address", DISP_E_EXCEPTION, [](Variant&, Variant& s) { s.OlePropertyGet("Range", ""); }},
        {"reversed block", DISP_E_EXCEPTION, [](Variant&, Variant& s) { s.OlePropertyGet("Range", "C3:A1"); }},
        {"sheet name with brackets", DISP_E_EXCEPTION, [](Variant&, Variant& s) { s.OlePropertySet("Name", "a[b]"); }},
        {"sheet name of 32 characters", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertySet("Name", std::string(32, 'n').c_str()); }},
        {"apostrophe first", DISP_E_EXCEPTION, [](Variant&, Variant& s) { s.OlePropertySet("Name", "'x"); }},
        {"name of another sheet in other case", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertySet("Name", "OTHER"); }},
        {"text of 32,768 characters", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) {
             // This is one character over the limit; 32,767 are accepted in the test of special
             // numbers below.
             s.OlePropertyGet("Range", "A6").OlePropertySet("Value", std::string(32768, 'x').c_str());
         }},
        {"missing picture", DISP_E_EXCEPTION,
         [&](Variant&, Variant& s) { s.OlePropertyGet("Pictures").OleFunction("Insert", missing.c_str()); }},
        {"text file as picture", DISP_E_EXCEPTION,
         [&](Variant&, Variant& s) { s.OlePropertyGet("Pictures").OleFunction("Insert", textFile.c_str()); }},
        {"alignment 2", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertyGet("Range", "A1").OlePropertySet("HorizontalAlignment", 2); }},
        {"width 256", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertyGet("Columns", "A:B").OlePropertySet("ColumnWidth", 256); }},
        {"width in words", DISP_E_TYPEMISMATCH,
         [](Variant&, Variant& s) { s.OlePropertyGet("Columns", 2).OlePropertySet("ColumnWidth", "wide"); }},
        {"font size 410", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertyGet("Range", "A1").OlePropertyGet("Font").OlePropertySet("Size", 410); }},
        {"merge across a merge", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertyGet("Range", "B2:D2").OleFunction("Merge"); }},
        {"value into whole columns", DISP_E_EXCEPTION,
         [](Variant&, Variant& s) { s.OlePropertyGet("Columns", "A:B").OlePropertySet("Value", "everywhere"); }},
        {"value read back", DISP_E_MEMBERNOTFOUND,
         [](Variant&, Variant& s) { s.OlePropertyGet("Range", "A1").OlePropertyGet("Value"); }},
        {"one argument to Cells", DISP_E_BADPARAMCOUNT, [](Variant&, Variant& s) { s.OlePropertyGet("Cells", 1); }},
        {"bool as a value", DISP_E_TYPEMISMATCH,
         [](Variant&, Variant& s) { s.OlePropertyGet("Range", "A7").OlePropertySet("Value", true); }},
        {"interior colour", DISP_E_UNKNOWNNAME,
         [](Variant&, Variant& s) {
             // The chain counts as refused at whichever of its steps raises, as long as the error
             // is an unknown name.
             s.OlePropertyGet("Range", "A1").OlePropertyGet("Interior").OlePropertySet("ColorIndex", 6);
         }},
    };
    {
        Variant excel = CreateOleObject("Excel.Application");
        excel.OlePropertySet("Visible", true);
        excel.OlePropertyGet("Workbooks").OleFunction("Add");
        Variant sheet = excel.OlePropertyGet("ActiveWorkBook").OlePropertyGet("ActiveSheet");
        sheet.OlePropertySet("Name", "Kept");
        // A sheet may take its own name in another case. Only a clash with a different sheet is
        // refused, which is what the "OTHER" case relies on.
        sheet.OlePropertySet("Name", "KEPT");  // its own name in another case
        sheet.OlePropertySet("Name", "Kept");
        // The added sheet provides the name for that clash. The handle sheet still means "Kept",
        // although the new one now stands in front of it.
        excel.OlePropertyGet("ActiveWorkBook").OlePropertyGet("Worksheets").OleFunction("Add").OlePropertySet(
            "Name", "Other");
        sheet.OlePropertyGet("Range", "A1").OlePropertySet("Value", "before");
        // This merge is what the case for B2:D2 collides with: the two share B2 and C2.
        sheet.OlePropertyGet("Range", "A2:C2").OleFunction("Merge");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            try {
                c.Call(excel, sheet);
                // ADD_FAILURE records the failure and lets the loop go on, so one missing refusal
                // does not hide the remaining cases.
                ADD_FAILURE() << "no refusal";
            } catch (const EOleException& e) {
                // Both codes are cast to one unsigned type, so the comparison does not depend on
                // the sign: these error codes have their top bit set.
                EXPECT_EQ(static_cast<uint32_t>(e.ErrorCode), static_cast<uint32_t>(c.Code));
                EXPECT_EQ(e.Source, "Excel.Application");
                EXPECT_FALSE(e.Description.IsEmpty());
            }
        }
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    EXPECT_TRUE(book.Problems.empty());
    ASSERT_EQ(book.Sheets.size(), 2u);
    EXPECT_EQ(book.Sheets[0].Name, "Other");
    const XlsxSheet& s = book.Sheets[1];
    EXPECT_EQ(s.Name, "Kept");
    ASSERT_TRUE(s.Cell("A1"));
    EXPECT_EQ(s.Cell("A1")->Text, "before");
    // The refused alignment of 2 must leave A1 as it was, without any alignment.
    EXPECT_EQ(s.Cell("A1")->Style.Horizontal, "");
    // Asking for a range and then failing to set its value must not create a cell. The same holds
    // for A6, with its overlong text, and A7, with the bool.
    EXPECT_EQ(s.Cell("A5"), nullptr);
    EXPECT_EQ(s.Cell("A6"), nullptr);
    EXPECT_EQ(s.Cell("A7"), nullptr);
    EXPECT_EQ(s.Merges, std::vector<std::string>{"A2:C2"});
    // Columns A and B were given a width of 256 and column 2 a width in words; both were refused,
    // so no width may be stored.
    EXPECT_TRUE(s.ColumnWidths.empty());
    EXPECT_TRUE(s.Drawings.empty());
}

// Whoever reads the error must be able to tell which name was wrong, so the message has to contain
// it as it was spelt.
TEST(ExcelStandIn, TheRefusalMessageNamesTheMember)
{
    OfficeReportsFolder folder;
    Variant excel = CreateOleObject("Excel.Application");
    try {
        excel.OlePropertyGet("Workbookz");
        FAIL() << "no refusal";
    } catch (const EOleException& e) {
        // Pos counts from 1 and gives 0 when the text is not found.
        EXPECT_NE(e.Message.Pos("Workbookz"), 0) << e.Message.str();
    }
    EXPECT_THROW(excel.OlePropertyGet("ActiveWorkBook"), EOleException);  // none added yet
}

// A workbook cell has no numeric form for NaN or infinity, so these values are kept as the words
// nan, inf and -inf. The test also covers the longest text a cell takes.
TEST(ExcelStandIn, NumbersThatAreNoNumbersAreWrittenAsTexts)
{
    OfficeReportsFolder folder;
    {
        Variant excel = CreateOleObject("Excel.Application");
        excel.OlePropertySet("Visible", true);
        excel.OlePropertyGet("Workbooks").OleFunction("Add");
        excel.OlePropertyGet("Range", "A1").OlePropertySet("Value", std::nan(""));
        excel.OlePropertyGet("Range", "A2").OlePropertySet("Value", HUGE_VAL);
        excel.OlePropertyGet("Range", "A3").OlePropertySet("Value", -HUGE_VAL);
        // This is the longest accepted text; one more character is refused in the test of refusals
        // above.
        excel.OlePropertyGet("Range", "A4").OlePropertySet("Value", std::string(32767, 'x').c_str());
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    EXPECT_TRUE(book.Problems.empty());
    ASSERT_EQ(book.Sheets.size(), 1u);
    const XlsxSheet& s = book.Sheets[0];
    const std::vector<std::pair<const char*, const char*>> expected = {{"A1", "nan"}, {"A2", "inf"}, {"A3", "-inf"}};
    for (const auto& [address, text] : expected) {
        ASSERT_TRUE(s.Cell(address)) << address;
        EXPECT_TRUE(s.Cell(address)->IsText) << address;
        EXPECT_EQ(s.Cell(address)->Text, text);
    }
    ASSERT_TRUE(s.Cell("A4"));
    EXPECT_EQ(s.Cell("A4")->Text.size(), 32767u);
}

}  // namespace

namespace {

// Each cell's value, openpyxl data type and number format.
constexpr const char* kNumberFormatReader = R"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({c.coordinate: {"value": c.value, "type": c.data_type, "format": c.number_format}
                  for row in ws.iter_rows() for c in row if c.value is not None}))
)PY";

}  // namespace

// A text that is a number in the C locale, as the reports write their
// figures, is a number a user can compute with, shown with the same digits.
TEST(ExcelStandIn, NumbersWrittenAsTextAreNumericCellsShowingTheSameDigits)
{
    // Format is the number format expected in the file. It has as many decimals as the text, so
    // "100.000" becomes the value 100 with format 0.000 and still shows three decimals.
    struct Case {
        const char* Text;
        double Value;
        const char* Format;
    };
    const Case cases[] = {
        {"12.345", 12.345, "0.000"}, {"-0.005", -0.005, "0.000"},   {"100.000", 100.0, "0.000"},
        {"7", 7.0, "0"},             {"0", 0.0, "0"},               {"-50.0251", -50.0251, "0.0000"},
        {"0.5", 0.5, "0.0"},         {"1.5E+03", 1500.0, "0.0E+00"}, {"2E-05", 2e-5, "0E+00"},
        {"123456789012345", 123456789012345.0, "0"},
    };
    OfficeReportsFolder folder;
    {
        Variant excel = CreateOleObject("Excel.Application");
        excel.OlePropertySet("Visible", true);
        excel.OlePropertyGet("Workbooks").OleFunction("Add");
        int row = 1;
        for (const Case& c : cases)
            excel.OlePropertyGet("Cells", row++, 1).OlePropertySet("Value", c.Text);
        // A formula-looking text beside them stays a text.
        excel.OlePropertyGet("Cells", 1, 2).OlePropertySet("Value", "=A1*2");
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    std::string error;
    // This reader returns the cells directly, keyed by address, without the sheets level of the
    // other script, and leaves out empty cells.
    const QJsonObject cells = RunPythonReader(kNumberFormatReader, folder.Files()[0], error);
    ASSERT_TRUE(error.empty()) << error;
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The row counter starts again at 1 and runs over the same list, so a case meets the cell
        // it was written to.
        const QJsonObject cell = cells[QString("A%1").arg(row++)].toObject();
        EXPECT_EQ(cell["type"].toString(), "n");
        ASSERT_TRUE(cell["value"].isDouble());
        EXPECT_DOUBLE_EQ(cell["value"].toDouble(), c.Value);
        EXPECT_EQ(cell["format"].toString().toStdString(), c.Format);
    }
    const QJsonObject formula = cells["B1"].toObject();
    EXPECT_EQ(formula["type"].toString(), "s");
    EXPECT_EQ(formula["value"].toString(), "=A1*2");
    // The text beside the numbers is also looked up with ReadXlsx, which reports directly whether
    // the cell holds a formula.
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    ASSERT_EQ(book.Sheets.size(), 1u);
    const XlsxCell* b1 = book.Sheets[0].Cell("B1");
    ASSERT_TRUE(b1);
    EXPECT_FALSE(b1->HasFormula);
}
