// SPC projects in the running program: the SPC window shown with F4, the
// piston-ring project opened, its newest row taken back out, saved under a
// new name, the project emptied and the file opened again; the window closed
// and shown again; and while the program is taught, New and Open waiting and
// Save working.
#include "TeachAndRunSession.h"

#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class SpcProjectsDay : public TeachAndRunSession {
protected:
    void F4() { op::Key(Form().Widget(), Qt::Key_F4); }
    static void Press(TSpeedButton* button) { op::Click(button->Widget()); }
    static std::string Cell(const TStringGrid* grid, int col, int row) { return grid->Cells(col, row).str(); }
    static std::string LastLine(const TChartShape* shape)
    {
        const int n = shape->Text()->Count();
        return n > 0 ? shape->Text()->Strings(n - 1).str() : std::string();
    }
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
    std::string File(const std::string& name) const { return files / name; }

    TempFolder files;
};

TEST_F(SpcProjectsDay, ThePistonRingsOpenedTrimmedSavedAndOpenedAgain)
{
    settings.clear();
    TMainForm& f = Start();
    std::filesystem::copy_file(std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.spf", File("piston-rings.spf"));

    // 1. F4 shows the SPC window; Open loads the piston rings.
    F4();
    ASSERT_NE(SpcFm, nullptr);
    ASSERT_TRUE(SpcFm->Visible());
    EXPECT_TRUE(f.W_SPC->Checked());
    TSpcFm& w = *SpcFm;
    Responder().AnswerFile(File("piston-rings.spf"));
    Press(w.SpcOpenFileSBtn);
    ASSERT_EQ(w.Items.size(), 1u);
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "Ring");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, 1), "125");

    // 2. The newest row taken back out.
    Press(w.SpeedButton4);
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, 1), "120");

    // 3. Saved as "rings" beside the others.
    Responder().AnswerFile(File("rings"));
    Press(w.SpcSaveFileSBtn);
    const std::string rings = TempFolder::Read(File("rings.spf"));
    EXPECT_EQ(FirstLine(rings), "1");

    // 4. New, "Save File?" No: the grids are empty.
    Responder().Answer(TDialogKind::MessageBox, IDNO);
    Press(w.SpcClearSBtn);
    EXPECT_EQ(Responder().Last()->Request.Text, "Save File?");
    EXPECT_EQ(Responder().Last()->Request.Caption, "SPC");
    EXPECT_TRUE(w.Items.empty());
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "");
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "");
    EXPECT_EQ(Cell(w.SpcDataStrGd, 1, 1), "");
    EXPECT_EQ(w.XSeriesX_R->Count(), 0);

    // 5. "rings.spf" opened: 120 values and the trimmed item's figures.
    Responder().AnswerFile(File("rings.spf"));
    Press(w.SpcOpenFileSBtn);
    ASSERT_EQ(w.Items.size(), 1u);
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, 1), "120");
    const std::vector<std::string> indices = {Cell(w.SpcAnalysisStrGd, 1, 7), Cell(w.SpcAnalysisStrGd, 3, 7),
                                              Cell(w.SpcAnalysisStrGd, 5, 7), Cell(w.SpcAnalysisStrGd, 1, 8),
                                              Cell(w.SpcAnalysisStrGd, 3, 8)};
    EXPECT_EQ(indices, (std::vector<std::string>{"0.026", "1.704", "1.660", "1.667", "1.623"}));
    EXPECT_EQ(LastLine(w.UCLXChartShape), "UCLX:74.014");
    EXPECT_EQ(LastLine(w.UCLRChartShape), "UCLR:0.048");
    EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 24), "24");
    EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 25), "");

    // 6. F4 closes the window; F4 shows it again with the item.
    F4();
    EXPECT_FALSE(w.Visible());
    EXPECT_FALSE(f.W_SPC->Checked());
    F4();
    EXPECT_TRUE(w.Visible());
    ASSERT_EQ(w.Items.size(), 1u);
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "Ring");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, 1), "120");

    // 7. Learn down and the window shown again, so that it holds the
    // program's states: New and Open do nothing, Save writes.
    F4();
    ClickLearn();
    ASSERT_EQ(Program().RecordMode, 1);
    F4();
    ASSERT_TRUE(w.Visible());
    const size_t shown = Responder().Shown().size();
    Press(w.SpcClearSBtn);
    Press(w.SpcOpenFileSBtn);
    EXPECT_EQ(Responder().Shown().size(), shown);
    EXPECT_EQ(w.Items.size(), 1u);
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, 1), "120");
    Responder().AnswerFile(File("taught"));
    Press(w.SpcSaveFileSBtn);
    EXPECT_EQ(TempFolder::Read(File("taught.spf")), rings);
    ClickLearn();
}

}  // namespace
