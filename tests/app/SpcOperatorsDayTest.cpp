// The operator's day with SPC on a fresh machine: home search and
// calibration, the SPC window opened and closed with F4, a gauged hole's
// diameter made an SPC item while teaching, nine runs of the program on
// slightly shifted parts, then the item's charts, limits and capability in
// the SPC window.
#include "TeachAndRunSession.h"

#include "platform/vcl/SysUtils.h"
#include "spc/SpcDefineForm.h"
#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class SpcOperatorsDay : public TeachAndRunSession {
protected:
    void F4() { op::Key(Form().Widget(), Qt::Key_F4); }
    // The operator's keys into an edit, its text selected away first.
    static void TypeInto(TEdit* edit, const std::string& text)
    {
        edit->SetFocus();
        edit->SetText("");
        for (char c : text)
            op::Key(edit->Widget(), c, Qt::NoModifier, QString(QChar::fromLatin1(c)));
    }
    std::string Display(double value) const { return FormatFloat(VmMessage->DroFormat, value).str(); }
    static double RoundToFive(double v) { return std::round(v * 1e5) / 1e5; }
};

TEST_F(SpcOperatorsDay, AHolesDiameterWatchedOverNineParts)
{
    settings.clear();
    TMainForm& f = Start();
    HomeAndCalibrate();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // F4 shows the SPC window and hides it again.
    F4();
    ASSERT_NE(SpcFm, nullptr);
    EXPECT_TRUE(SpcFm->Visible());
    EXPECT_EQ(SpcFm->Caption(), "SPC Statistic");
    EXPECT_TRUE(f.W_SPC->Checked());
    F4();
    EXPECT_FALSE(SpcFm->Visible());
    EXPECT_FALSE(f.W_SPC->Checked());

    // Learn down; the gauging circle tool on "Hole R1.5" as the session's
    // first step measures it.
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    const SimFeature& hole = Feature("Hole R1.5");
    MoveStage(hole.X, hole.Y);
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
    ASSERT_EQ(Program().Steps.size(), 1u);
    ASSERT_EQ(Elements().size(), 1u);
    const double taught = 2 * dynamic_cast<const TCircle&>(*Elements()[0]).GetRadius();

    // The diameter row clicked and double-clicked; the setup form filled as
    // the operator does: a symmetric tolerance by one click into the
    // negative limit.
    std::string proposed;
    Responder().AnswerWith([&](const TDialogRequest& request) {
        TSpcDefineForm& form = *SpcDefineForm;
        EXPECT_EQ(request.Form, &form);
        EXPECT_EQ(request.Caption, "SPC Setup");
        proposed = form.SpcItemNameEdit->Text().str();
        TypeInto(form.Edit1, "3.000");
        TypeInto(form.Edit2, "0.010");
        op::Click(form.Edit3->Widget());
        EXPECT_EQ(form.Edit3->Text(), "0.010");
        form.cbSampleNum->OperatorChose(4);
        EXPECT_EQ(form.cbSampleNum->Text(), "5");
        op::Click(form.SpcOKBbtn->Widget());
        return TDialogAnswer{};
    });
    op::DoubleClickCell(*f.ObjectStringGrid, 0, 3);
    EXPECT_EQ(proposed, "1");
    ASSERT_EQ(SpcFm->Items.size(), 1u);
    const TSpcStatistic& item = SpcFm->Items[0];
    EXPECT_EQ(item.Key, "Circle_Diameter");
    EXPECT_DOUBLE_EQ(item.UpperLimit, 3.01);
    EXPECT_DOUBLE_EQ(item.LowerLimit, 2.99);
    const std::vector<std::string> row1 = {"1", "1", "3.000", "1", "0", "0.00%"};
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(col, 1).str(), row1[static_cast<size_t>(col)]) << col;
    EXPECT_EQ(SpcFm->SpcDataStrGd->Cells(0, 1), "1");
    EXPECT_EQ(SpcFm->SpcDataStrGd->Cells(1, 1).str(), Display(taught));
    ASSERT_EQ(Program().Steps.size(), 2u);
    EXPECT_EQ(Line(f.ListBox1->Items()->Count() - 1), "2 : [SPC Circle : Diameter] <Control Item 1>  [1] ");
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);

    // Nine parts, each a little elsewhere under the camera (within the
    // run's 0.05 mm), each run answering "Delete All?" with Yes.
    const double offsets[] = {0, 0.02, -0.02, 0.04, -0.04, 0.02, -0.04, 0.04, -0.02};
    for (const double dx : offsets) {
        SCOPED_TRACE(dx);
        MoveStage(200, 150);
        Responder().Answer(IDYES);
        f.Btn_AIRun->Click();
        const std::vector<std::string> texts = Texts();
        ASSERT_GE(texts.size(), 1u);
        EXPECT_EQ(texts.back(), "Delete All?");
        ASSERT_EQ(Program().RunMode, 1);
        Tick();
        MoveStage(hole.X + dx, hole.Y);
        for (int i = 0; i < 10 && Program().RunMode; ++i) Tick();
        ASSERT_EQ(Program().RunMode, 0);
        EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    }

    // Ten values in two subgroups of five, the diameters of slightly
    // different pictures.
    ASSERT_EQ(item.ValueCount, 10);
    ASSERT_EQ(item.Subgroups.size(), 2u);
    std::vector<double> values;
    for (const TSpcBasicStatistic& s : item.Subgroups)
        values.insert(values.end(), s.Values.begin(), s.Values.begin() + 5);
    EXPECT_DOUBLE_EQ(values[0], taught);
    EXPECT_GT(std::set<double>(values.begin(), values.end()).size(), 1u);
    for (double v : values) EXPECT_NEAR(v, 3.0, 0.02);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        const TSpcBasicStatistic& s = item.Subgroups[static_cast<size_t>(r - 1)];
        EXPECT_EQ(SpcFm->SpcDataStrGd->Cells(0, r), IntToStr(r));
        EXPECT_EQ(SpcFm->SpcDataStrGd->Cells(7, r).str(), Display(s.Mean));
        EXPECT_EQ(SpcFm->SpcDataStrGd->Cells(8, r).str(), Display(s.Range));
    }

    // The window shown again and the item's row clicked: the charts.
    F4();
    ASSERT_TRUE(SpcFm->Visible());
    SpcFm->SpcObjectStrGd->ClickCell(0, 1);
    ASSERT_EQ(SpcFm->XSeriesX_R->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(SpcFm->XSeriesX_R->XValue(i), i);
        EXPECT_NEAR(SpcFm->XSeriesX_R->YValue(i), item.Subgroups[static_cast<size_t>(i)].Mean, 0.0005);
    }
    const TSpcBasicStatistic& newest = item.Subgroups.back();
    const std::string ucl = "UCLX:" + Display(newest.LimitsXR.UCLX);
    bool labelled = false;
    for (int i = 0; i < SpcFm->UCLXChartShape->Text()->Count(); ++i)
        labelled = labelled || SpcFm->UCLXChartShape->Text()->Strings(i).str() == ucl;
    EXPECT_TRUE(labelled) << ucl;

    // Cp from the mean range as the item rounds it, d2 of size 5.
    const double meanRange = (item.Subgroups[0].Range + item.Subgroups[1].Range) / 2;
    ASSERT_GT(meanRange, 0.0);
    const double cp = 0.02 / (6 * RoundToFive(meanRange) * 0.4299);
    EXPECT_EQ(SpcFm->SpcAnalysisStrGd->Cells(3, 7).str(), Display(cp));
    EXPECT_GT(cp, 0.0);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(SpcFm->SpcDesbribeStrGd->Cells(1, r).IsEmpty()) << r;

    // F4 closes the window and shows it again with the item.
    F4();
    EXPECT_FALSE(SpcFm->Visible());
    EXPECT_FALSE(f.W_SPC->Checked());
    F4();
    EXPECT_TRUE(SpcFm->Visible());
    EXPECT_TRUE(f.W_SPC->Checked());
    EXPECT_EQ(SpcFm->Items.size(), 1u);
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(1, 1), "1");
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, 1), "10");
}

}  // namespace
