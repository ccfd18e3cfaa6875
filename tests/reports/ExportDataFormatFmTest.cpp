// The output-item choice form, opened on the document's flags as the main
// window's command opens it and driven through its buttons and check lists.
#include "document/GeometricSet.h"
#include "reports/ExportDataFormatFm.h"
#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Form = TExportDataFormatFm;

// The check lists in flag order with their first flags.
struct Group {
    TCheckListBox* Form::*List;
    // The sum of the counts before it: the circle list starts at 0 + 3 + 11 = 14, so its item 6 is
    // flag 20.
    int First;
    int Count;
};
// Flag order differs from page order: the B-spline page is the sixth, yet its flags 61 and 62 come
// after those of the two-line lists. Ticks() joins the lists in this order, so a moved entry would
// shift its string against ExportFlags. The counts add up to 79.
const Group Groups[] = {
    {&Form::PointClb, 0, 3},           {&Form::LineClb, 3, 11},           {&Form::CircleClb, 14, 10},
    {&Form::ArcClb, 24, 9},            {&Form::EllipseClb, 33, 6},        {&Form::TwoLineCrossPointClb, 39, 4},
    {&Form::TwoLineDistanceClb, 43, 18}, {&Form::BSplineClb, 61, 2},      {&Form::RegressionLineClb, 63, 14},
    {&Form::PointGroupClb, 77, 1},     {&Form::DepthClb, 78, 1},
};

// "UI.sys" as its bytes: one line per flag.
std::string FlagFile(const std::string& digits)
{
    std::string bytes;
    for (char c : digits) bytes += std::string(1, c) + "\n";
    return bytes;
}

// Declaration order matters here. program exists before home takes its path, and both exist before
// the constructor body loads the flags, so a test starts with an empty program folder of its own.
// The old language is saved in the initialiser list, before the body switches to English.
class ExportDataFormatFmTest : public ::testing::Test {
protected:
    ExportDataFormatFmTest() : saved(VmMessage->Language)
    {
        VmMessage->SetLanguage(TVmMessage::English);
        doc.LoadExportFlags();  // as the main window does at start-up
    }
    ~ExportDataFormatFmTest() override { VmMessage->SetLanguage(saved); }

    // One opening as the main window's command makes it: a new form with no
    // owner, the texts, the document's flags, shown modally; operate acts
    // while it is open and closes it.
    void Open(const std::function<void(Form&)>& operate)
    {
        auto form = std::make_unique<Form>(nullptr);
        // The handler has to be in place before SetLanguageTexts, which shows the form modally and
        // returns only when the handler has closed it.
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Kind, TDialogKind::ModalForm);
            Form& f = *static_cast<Form*>(request.Form);
            // The form must work on the document's own record and not on a copy, or OK would
            // change nothing in doc.
            EXPECT_EQ(f.ItemFlags, &doc.ExportFlags);
            operate(f);
            EXPECT_NE(f.ModalResult(), mrNone) << "the form is still open";
            return TDialogAnswer{};
        });
        form->SetLanguageTexts(0, &doc.ExportFlags);
        EXPECT_FALSE(form->Visible());
    }
    static void Press(TSpeedButton* button) { op::Click(button->Widget()); }
    // The ticks of all 79 items in flag order.
    static std::string Ticks(const Form& f)
    {
        std::string ticks;
        for (const Group& g : Groups)
            for (int i = 0; i < g.Count; ++i) ticks += (f.*g.List)->Checked(i) ? '1' : '0';
        return ticks;
    }
    // Gives 81 characters, two more than Ticks(): flags 79 and 80 have no check list on the form.
    std::string Flags() const
    {
        std::string flags;
        for (int i = 0; i < ExportItemFlags::Count; ++i) flags += doc.ExportFlags[i] ? '1' : '0';
        return flags;
    }
    std::string UiSys() const { return TempFolder::Read(program / "UI.sys"); }

    unsigned char saved;
    TempFolder program;
    DravoHome home{program.Path()};
    TGeometricSet doc;
};

}  // namespace

TEST_F(ExportDataFormatFmTest, LaidOutAsDesignedWithElevenPagesOfCheckLists)
{
    Form f(nullptr);
    // Without SetLanguageTexts the designed caption stands, with no blank at its end; an opened
    // form shows "Output " from the texts.
    EXPECT_EQ(f.Caption(), "Output");
    EXPECT_EQ(f.ItemFlags, nullptr);
    EXPECT_EQ(f.Position(), poScreenCenter);
    EXPECT_EQ(f.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(f.Font()->Size(), 8);
    EXPECT_EQ(f.ClientWidth(), 243);
    EXPECT_EQ(f.ClientHeight(), 449);
    EXPECT_EQ(f.Panel1->BoundsRect(), f.ClientRect());
    EXPECT_EQ(f.ExportPCtr->Parent(), f.Panel1);
    EXPECT_EQ(f.ExportPCtr->Width(), 241);
    EXPECT_EQ(f.ExportPCtr->Height(), 397);
    EXPECT_TRUE(f.ExportPCtr->MultiLine());
    EXPECT_EQ(f.btnOK->BoundsRect(), TRect(80, 416, 153, 438));
    EXPECT_EQ(f.btnCancel->BoundsRect(), TRect(160, 416, 233, 438));
    EXPECT_EQ(f.ExportPCtr->ActivePage(), f.TabSheet1);
    // Nothing is bound yet, so nothing is ticked.
    EXPECT_EQ(Ticks(f), std::string(79, '0'));

    // In tab order, so entry i must have PageIndex i; this is not the order of Groups.
    struct Page {
        TTabSheet* Sheet;
        const char* Caption;
        TCheckListBox* List;
        TSpeedButton* SelectAll;
        TSpeedButton* RemoveAll;
        int Items;
    } pages[] = {
        {f.TabSheet1, "Point", f.PointClb, f.btnSAPointClb, f.btnRAPointClb, 3},
        {f.TabSheet2, "Line", f.LineClb, f.btnSALineClb, f.btnRALineClb, 11},
        {f.TabSheet3, "Circle", f.CircleClb, f.btnSACircleClb, f.btnRACircleClb, 10},
        {f.TabSheet4, "Arc", f.ArcClb, f.btnSAArcClb, f.btnRAArcClb, 9},
        {f.TabSheet5, "Ellipse", f.EllipseClb, f.btnSAEllipseClb, f.btnRAEllipseClb, 6},
        {f.TabSheet6, "BSpline", f.BSplineClb, f.btnSABSplineClb, f.btnRABSplineClb, 2},
        {f.TabSheet7, "Regression Line", f.RegressionLineClb, f.btnSARegressionLineClb, f.btnRARegressionLineClb, 14},
        {f.TabSheet8, "Point Clouds", f.PointGroupClb, f.btnSAPointGroupClb, f.btnRAPointGroupClb, 1},
        {f.TabSheet9, "Two Lines Intersection", f.TwoLineCrossPointClb, f.btnSATwoLineCrossPointClb,
         f.btnRATwoLineCrossPointClb, 4},
        {f.TabSheet10, "The Avg. Distance of Two Lines", f.TwoLineDistanceClb, f.btnSATwoLineDistanceClb,
         f.btnRATwoLineDistanceClb, 18},
        {f.TabSheet11, "Height", f.DepthClb, f.btnSADepthClb, f.btnRADepthClb, 1},
    };
    f.Show();
    for (int i = 0; i < 11; ++i) {
        const Page& p = pages[i];
        SCOPED_TRACE(p.Caption);
        EXPECT_EQ(p.Sheet->PageIndex(), i);
        EXPECT_EQ(p.Sheet->Caption(), p.Caption);
        EXPECT_EQ(p.List->Parent(), p.Sheet);
        EXPECT_EQ(p.List->Count(), p.Items);
        EXPECT_EQ(p.List->BoundsRect(), TRect(8, 8, 225, 278));
        EXPECT_EQ(p.SelectAll->BoundsRect(), TRect(72, 296, 145, 318));
        EXPECT_EQ(p.RemoveAll->BoundsRect(), TRect(152, 296, 225, 318));
        EXPECT_EQ(p.SelectAll->Caption(), "Select all");
        EXPECT_EQ(p.RemoveAll->Caption(), "Remove all");
        // Every tab shows within the control's width, and the page below
        // the rows of tabs is tall enough for its buttons.
        const TRect tab = f.ExportPCtr->TabRect(i);
        // 241 is the width of ExportPCtr, and 318 is the lower edge of the Select all and Remove
        // all buttons. The tabs may stand in several rows, and each row takes height from the
        // page.
        EXPECT_GT(tab.Right, tab.Left);
        EXPECT_LE(tab.Right, 241);
        EXPECT_GE(p.Sheet->Widget()->parentWidget()->height(), 318);
    }
    EXPECT_EQ(f.btnOK->Caption(), "OK");
    EXPECT_EQ(f.btnCancel->Caption(), "Cancel");
}

TEST_F(ExportDataFormatFmTest, WithoutUiSysEveryItemShowsTickedOnTheFirstPage)
{
    Open([&](Form& f) {
        EXPECT_EQ(f.Caption(), "Output ");
        EXPECT_EQ(Ticks(f), std::string(79, '1'));
        EXPECT_EQ(f.ExportPCtr->ActivePage(), f.TabSheet1);
        // The page chosen here must not carry over: the next opening builds a new form and starts
        // on the first page again.
        f.ExportPCtr->SetActivePage(f.TabSheet5);
        Press(f.btnCancel);
    });
    Open([&](Form& f) {
        EXPECT_EQ(f.ExportPCtr->ActivePage(), f.TabSheet1);
        Press(f.btnCancel);
    });
    EXPECT_FALSE(std::filesystem::exists(program / "UI.sys"));
}

TEST_F(ExportDataFormatFmTest, UntickingTheCircleAreaAndOkWritesThatFlagAlone)
{
    Open([&](Form& f) {
        EXPECT_EQ(f.CircleClb->Items()->Strings(6), "Area");
        // A tick by the operator reverses the item, so the ticked Area becomes unticked.
        f.CircleClb->OperatorTicked(6);
        Press(f.btnOK);
    });
    std::string expected(81, '1');
    // The circle flags start at 14 and Area is item 6, so flag 14 + 6 = 20 is the one that
    // changes. The file then has 81 flags of two bytes each, 162 in all.
    expected[20] = '0';
    EXPECT_EQ(Flags(), expected);
    EXPECT_EQ(UiSys(), FlagFile(expected));
    EXPECT_EQ(UiSys().size(), 162u);
}

TEST_F(ExportDataFormatFmTest, RemoveAllOnEveryPageStoresSeventyNineZerosAndKeepsTheRectangleFlags)
{
    Open([&](Form& f) {
        for (TSpeedButton* b : {f.btnRAPointClb, f.btnRALineClb, f.btnRACircleClb, f.btnRAArcClb, f.btnRAEllipseClb,
                                f.btnRABSplineClb, f.btnRARegressionLineClb, f.btnRAPointGroupClb,
                                f.btnRATwoLineCrossPointClb, f.btnRATwoLineDistanceClb, f.btnRADepthClb})
            Press(b);
        EXPECT_EQ(Ticks(f), std::string(79, '0'));
        Press(f.btnOK);
    });
    // Flags 79 and 80 have no ticks to be read from, so OK has to leave them as they were instead
    // of writing zeros.
    EXPECT_EQ(UiSys(), FlagFile(std::string(79, '0') + "11"));
}

TEST_F(ExportDataFormatFmTest, SelectAllTicksItsOwnPageOnly)
{
    // Starting from nothing ticked shows how far the button reaches: 14 zeros for points and
    // lines, 10 ones for the circle and 55 zeros for the rest, 79 in all. The two flags without a
    // list are set to show that OK keeps them.
    doc.ExportFlags.Flags.fill(false);
    doc.ExportFlags[79] = doc.ExportFlags[80] = true;
    Open([&](Form& f) {
        Press(f.btnSACircleClb);
        EXPECT_EQ(Ticks(f), std::string(14, '0') + std::string(10, '1') + std::string(55, '0'));
        // The record changes only with OK.
        EXPECT_EQ(Flags(), std::string(79, '0') + "11");
        Press(f.btnOK);
    });
    EXPECT_EQ(Flags(), std::string(14, '0') + std::string(10, '1') + std::string(55, '0') + "11");
}

TEST_F(ExportDataFormatFmTest, CancelLeavesTheRecordAndTheFileAndTheNextOpeningShowsTheOldTicks)
{
    // Flag 5 is item 2 of the line list, 3 + 2 = 5. It is saved first, so that record and file
    // agree and both can be compared after the cancel.
    doc.ExportFlags[5] = false;
    ASSERT_TRUE(doc.SaveExportFlags());
    const std::string file = UiSys();
    const std::string flags = Flags();
    Open([&](Form& f) {
        EXPECT_FALSE(f.LineClb->Checked(2));
        // Three kinds of pending change: a whole list cleared, an unticked item ticked and a
        // ticked item unticked.
        Press(f.btnRAArcClb);
        f.LineClb->OperatorTicked(2);
        f.DepthClb->OperatorTicked(0);
        Press(f.btnCancel);
        // The ticks return to the record's.
        EXPECT_EQ(Ticks(f), flags.substr(0, 79));
    });
    EXPECT_EQ(Flags(), flags);
    EXPECT_EQ(UiSys(), file);
    Open([&](Form& f) {
        EXPECT_EQ(Ticks(f), flags.substr(0, 79));
        Press(f.btnCancel);
    });
}

TEST_F(ExportDataFormatFmTest, EllipsePagesFifthItemIsTheAreaOfFlag37)
{
    Open([&](Form& f) {
        EXPECT_EQ(f.EllipseClb->Items()->Strings(4), "Area");
        f.EllipseClb->OperatorTicked(4);
        Press(f.btnOK);
    });
    std::string expected(81, '1');
    // The first ellipse flag is 33, and item 4 makes it 37.
    expected[37] = '0';
    EXPECT_EQ(Flags(), expected);
}

TEST_F(ExportDataFormatFmTest, NextOpeningAfterALanguageSwitchShowsTheNewLanguage)
{
    // An opening in English comes first, so that a text kept from it would show up in the second
    // one.
    Open([&](Form& f) { Press(f.btnCancel); });
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    Open([&](Form& f) {
        EXPECT_EQ(f.Caption(), "輸出 ");
        EXPECT_EQ(f.TabSheet1->Caption(), "點");
        EXPECT_EQ(f.TabSheet10->Caption(), "兩直線平均距離");
        EXPECT_EQ(f.TabSheet11->Caption(), "高度");
        EXPECT_EQ(f.btnSAPointClb->Caption(), "全選");
        EXPECT_EQ(f.btnRADepthClb->Caption(), "全部移除");
        EXPECT_EQ(f.btnOK->Caption(), "確定");
        EXPECT_EQ(f.btnCancel->Caption(), "取消");
        EXPECT_EQ(f.PointClb->Items()->Strings(2), " 位置度 ");
        EXPECT_EQ(f.CircleClb->Items()->Strings(8), " 真圓度 ");
        EXPECT_EQ(f.EllipseClb->Items()->Strings(4), "面積");
        EXPECT_EQ(f.TwoLineDistanceClb->Items()->Strings(17), "角度");
        // Every item shows a Traditional Chinese text (only the axis names
        // stay in Latin letters).
        for (const Group& g : Groups)
            for (int i = 0; i < g.Count; ++i) {
                const AnsiString text = (f.*g.List)->Items()->Strings(i);
                EXPECT_FALSE(text.IsEmpty());
                if (text != "X" && text != "Y" && text != "DX" && text != "DY") {
                    // Only small letters are searched for; finding one means that an English text
                    // was left in place. The message names the item by its flag number, First plus
                    // i.
                    EXPECT_EQ(text.str().find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
                        << g.First + i << ": " << text.str();
                }
            }
        Press(f.btnCancel);
    });
}

TEST_F(ExportDataFormatFmTest, EnterAndEscLeaveTheFormOpen)
{
    Open([&](Form& f) {
        // The buttons are speed buttons, which have no default or cancel role, so neither key may
        // close the form, whether it goes to the form or to a list on it.
        op::Key(f.Widget(), Qt::Key_Return);
        op::Key(f.Widget(), Qt::Key_Escape);
        op::Key(f.PointClb->Widget(), Qt::Key_Escape);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.Visible());
        Press(f.btnCancel);
    });
}

TEST_F(ExportDataFormatFmTest, WithoutARecordOkOnlyCloses)
{
    Form f(nullptr);
    f.Show();
    f.PointClb->OperatorTicked(0);
    // With ItemFlags null there is no record to store into, so OK must skip the storing and the
    // saving and still close. The tick stays as the operator set it.
    f.btnOK->Click();
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.PointClb->Checked(0));
    EXPECT_FALSE(std::filesystem::exists(program / "UI.sys"));
}

TEST_F(ExportDataFormatFmTest, FlagsThatCannotBeSavedAreReportedAndKeptForTheRun)
{
    // A directory under the file's name makes the save fail without depending on access rights.
    std::filesystem::create_directory(program / "UI.sys");
    Responder().AnswerWith([&](const TDialogRequest& request) {
        Form& f = *static_cast<Form*>(request.Form);
        f.PointClb->OperatorTicked(1);
        // Queued before the press, because the message comes up while OK is still being handled
        // and needs its answer ready.
        Responder().Answer(IDOK);  // the message of the failed save
        Press(f.btnOK);
        return TDialogAnswer{};
    });
    Form f(nullptr);
    f.SetLanguageTexts(0, &doc.ExportFlags);
    std::vector<AnsiString> messages;
    for (const TDialogRecord& r : Responder().Shown())
        if (r.Request.Kind != TDialogKind::ModalForm) messages.push_back(r.Request.Text);
    EXPECT_EQ(messages, std::vector<AnsiString>{AnsiString(program / "UI.sys" + VmMessage->ResultTexts[99])});
    // The failed save does not undo the choice: flag 1 keeps its new value in memory.
    EXPECT_FALSE(doc.ExportFlags[1]);
    EXPECT_TRUE(std::filesystem::is_directory(program / "UI.sys"));
}
