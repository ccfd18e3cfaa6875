// SPC reports in the running program: the SPC window shown with F4, the
// piston-ring project opened, the item sent to Excel and to Word and the
// survey data sheet made, each through its button; the three files in
// "Reports" read back with the item's figures, the chart picture beside the
// program, and the window's grades as they were.
#include "StartedMainWindow.h"

#include "support/OfficeFileProbe.h"
#include "support/Operator.h"

#include "platform/vcl/DateTime.h"
#include "platform/vcl/Graphics.h"
#include "spc/SpcFm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class SpcReportsDay : public StartedMainWindow {
protected:
    void F4() { op::Key(Form().Widget(), Qt::Key_F4); }
    static void Press(TSpeedButton* button) { op::Click(button->Widget()); }
    std::string Reports() const { return home.Path() + "Reports"; }
    // The files in "Reports" with the extension, sorted.
    std::vector<std::string> ReportFiles(const std::string& extension) const
    {
        std::vector<std::string> out;
        std::error_code ec;
        if (std::filesystem::is_directory(Reports(), ec))
            for (const auto& e : std::filesystem::directory_iterator(Reports(), ec))
                if (e.path().extension() == extension) out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Text(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        return c ? c->Shown() : std::string("<none>");
    }
    static std::vector<std::string> Grades(const TSpcFm& w)
    {
        return {w.SpcDesbribeStrGd->Cells(1, 0).str(), w.SpcDesbribeStrGd->Cells(1, 1).str(),
                w.SpcDesbribeStrGd->Cells(1, 2).str()};
    }
};

TEST_F(SpcReportsDay, ThePistonRingsToExcelToWordAndAsTheSurveySheet)
{
    FixWallClockForTest(1173096000000LL);  // 2007-03-05 12:00 UTC
    CreateAndShow("");

    // 1. F4 shows the SPC window; Open loads the piston rings.
    F4();
    ASSERT_NE(SpcFm, nullptr);
    ASSERT_TRUE(SpcFm->Visible());
    TSpcFm& w = *SpcFm;
    Responder().AnswerFile(std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.spf");
    Press(w.SpcOpenFileSBtn);
    ASSERT_EQ(w.Items.size(), 1u);
    ASSERT_TRUE(w.SpcXRSBtn->Down());
    ASSERT_EQ(VmMessage->DroFormat, "0.000");
    const std::vector<std::string> grades = Grades(w);
    EXPECT_EQ(grades, (std::vector<std::string>{VmMessage->SpcItemTexts[42], VmMessage->SpcItemTexts[48],
                                                VmMessage->SpcItemTexts[54]}));

    // 2. The three reports through their buttons.
    Press(w.SpcOutToExcelSBtn);
    const std::vector<std::string> afterExcel = ReportFiles(".xlsx");
    ASSERT_EQ(afterExcel.size(), 1u);
    Press(w.SpcOutToWordSBtn);
    Press(w.Btn_GC);

    // 3. Two workbooks and a document, with the piston item's figures.
    const std::vector<std::string> books = ReportFiles(".xlsx");
    const std::vector<std::string> documents = ReportFiles(".docx");
    ASSERT_EQ(books.size(), 2u);
    ASSERT_EQ(documents.size(), 1u);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Reports())) files += e.is_regular_file();
    EXPECT_EQ(files, 3u);

    const XlsxBook item = ReadXlsx(afterExcel[0]);
    EXPECT_TRUE(item.Problems.empty());
    ASSERT_FALSE(item.Sheets.empty());
    const XlsxSheet& s = item.Sheets[0];
    EXPECT_EQ(Text(s, "B1"), "Inspector");
    EXPECT_EQ(Text(s, "C1"), "2007/3/5");
    EXPECT_EQ(Text(s, "B2"), "Ring");
    EXPECT_EQ(Text(s, "D3"), "125.000");
    EXPECT_EQ(Text(s, "A6"), "X-R");
    EXPECT_EQ(Text(s, "B7"), "74.001");
    EXPECT_EQ(Text(s, "D9"), "1.668");
    EXPECT_EQ(Text(s, "B11"), grades[1]);
    EXPECT_EQ(Text(s, "H14"), "74.010");
    EXPECT_EQ(Text(s, "I38"), "0.035");
    EXPECT_EQ(s.Drawings.size(), 1u);

    const DocxDocument d = ReadDocx(documents[0]);
    EXPECT_TRUE(d.Problems.empty());
    EXPECT_TRUE(d.Landscape);
    ASSERT_EQ(d.Paragraphs.size(), 56u);
    EXPECT_EQ(d.Paragraphs[0].Text(), "Name  Inspector 2007/3/5");
    EXPECT_EQ(d.Paragraphs[1].Text(), "Control Item Ring");
    EXPECT_EQ(d.Paragraphs[30].Text(), "  1   74.030   74.002   74.019   73.992   74.008          74.010  0.038  ");
    EXPECT_EQ(d.Drawings().size(), 1u);

    const std::string inspection = books[0] == afterExcel[0] ? books[1] : books[0];
    const XlsxBook survey = ReadXlsx(inspection);
    EXPECT_TRUE(survey.Problems.empty());
    const XlsxSheet* sheet = survey.ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Text(*sheet, "A1"), "The survey data sheet");
    EXPECT_EQ(Text(*sheet, "B9"), "Ring");
    EXPECT_EQ(Text(*sheet, "C9"), "74.000");
    EXPECT_EQ(Text(*sheet, "I9"), "pass");

    // 4. The chart picture beside the program.
    TBitmap chart;
    chart.LoadFromFile((home.Path() + "Chart.bmp").c_str());
    EXPECT_EQ(chart.Width(), 781);
    EXPECT_EQ(chart.Height(), 410);

    // 5. The grade grid still shows the piston item's grades.
    EXPECT_EQ(Grades(w), grades);
}

}  // namespace
