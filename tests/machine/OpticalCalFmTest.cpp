// The section form of the scale compensation, driven as the compensation
// command runs it: set up with the counter card and shown modally.
#include "machine/OpticalCalFm.h"

#include "FormOperator.h"
#include "MachineTest.h"
#include "support/TempFolder.h"
#include "TestCounterCard.h"

#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Plays the operator on the section form and then reads what the form and the counter card hold.
// SetLanguageTexts both fills in the captions and shows the form modally, so it returns only once
// the form is closed. For that reason the operator's steps are queued with the Responder
// beforehand and run while that call is still waiting. Afterwards Accepted, Loaded and
// SectionCount tell how the form was left, and a loaded file is found in the card's compensation
// tables.
class SectionForm : public EnglishMessages {
protected:
    // Shows the form as the command does; `operate` acts on it while it is
    // open and must close it.
    void Run(const std::function<void(TOpticalCalFm&)>& operate)
    {
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Kind, TDialogKind::ModalForm);
            EXPECT_EQ(request.Caption, "Optical Ruler Compensation");
            operate(*static_cast<TOpticalCalFm*>(request.Form));
            return TDialogAnswer{};
        });
        form.SetLanguageTexts(&card);
        EXPECT_FALSE(form.Visible());
    }

    TTestCounterCard card;
    // Members are destroyed in reverse order, so the form, which keeps a pointer to the card, goes
    // first.
    TOpticalCalFm form{nullptr};
    TempFolder folder;
};

}  // namespace

TEST_F(SectionForm, CheckedAxesTakeTheirCountsRaisedToOneAndUncheckedOnesMinusOne)
{
    struct Case {
        const char* X;
        const char* Y;
        bool ZChecked;
        int32_t Expected[3];
    };
    // Counts are kept within 1 to 100000: 0 and -7 become 1, and 1000000 becomes 100000. Z's text
    // is not touched, so a checked Z gives its starting value 1, and an unchecked one gives -1.
    const Case cases[] = {
        {"2", "0", false, {2, 1, -1}},
        {"-7", "100000", true, {1, 100000, 1}},
        {"1000000", "35", true, {100000, 35, 1}},
    };
    for (const Case& c : cases) {
        // A new form for each case, so that no count or flag is left over from the one before.
        TOpticalCalFm fresh(nullptr);
        Responder().AnswerWith([&](const TDialogRequest& request) {
            auto& f = *static_cast<TOpticalCalFm*>(request.Form);
            f.Edit1->SetText(c.X);
            f.Edit2->SetText(c.Y);
            f.ZCheckBox->SetChecked(c.ZChecked);
            Press(f.Btn_OK);
            return TDialogAnswer{};
        });
        fresh.SetLanguageTexts(&card);
        SCOPED_TRACE(std::string(c.X) + " " + c.Y);
        EXPECT_TRUE(fresh.Accepted);
        // Accepted is set by OK and by loading a file alike; Loaded tells the two apart.
        EXPECT_FALSE(fresh.Loaded);
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(fresh.SectionCount[a], c.Expected[a]) << a;
    }
}

TEST_F(SectionForm, SetsTheCaptionsFromTheMessageTable)
{
    Run([](TOpticalCalFm& f) {
        EXPECT_EQ(f.Label7->Caption(), "Please input the No. to compensate");
        for (TLabel* label : {f.Label4, f.Label1, f.Label2})
            EXPECT_EQ(label->Caption(), "Section");
        EXPECT_EQ(f.Btn_OK->Caption(), VmMessage->OkText);
        EXPECT_EQ(f.Btn_Cancel->Caption(), VmMessage->CancelText);
        EXPECT_TRUE(f.XCheckBox->Checked() && f.YCheckBox->Checked() && f.ZCheckBox->Checked());
        EXPECT_EQ(f.Edit3->Text(), "1");
        Press(f.Btn_Cancel);
    });
    EXPECT_EQ(form.MissingFileText, "\n File Doesn't Exsit. \n Please Check File Name. \n");
    EXPECT_EQ(form.Counter, &card);
    EXPECT_FALSE(form.Accepted);
}

TEST_F(SectionForm, ACountThatIsNoNumberShowsTheConversionErrorAndChangesNothing)
{
    Run([](TOpticalCalFm& f) {
        f.Edit2->SetText("two");
        // The error box opens inside the press of OK, so its answer must be waiting by then.
        Responder().Answer(IDOK);  // the error box
        Press(f.Btn_OK);
        EXPECT_FALSE(f.Accepted);
        EXPECT_TRUE(f.Visible());
        // The form stays open after the error, and without this press the modal call would not
        // return.
        Press(f.Btn_Cancel);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].Text.str().find("two"), std::string::npos) << Boxes()[0].Text.c_str();
    EXPECT_FALSE(form.Accepted);
    // Only Y's text was changed to a bad one, yet the counts of X and Z are not stored either.
    for (int32_t count : form.SectionCount)
        EXPECT_EQ(count, -1);
}

TEST_F(SectionForm, LoadingACompensationFileFillsTheCardsTablesAndCloses)
{
    const std::string file = folder / "Stage.OCF";
    // For each axis the file gives a flag, a count, the calibrated values and then the readouts. X
    // reads 1, 2, then 0 and 100.01, then 0 and 100. Y has neither flag nor values, and Z has one
    // pair, 5 and 5.5. The extension in capitals is accepted too.
    TempFolder::Write(file, "1\n2\n0\n100.01\n0\n100\n0\n0\n1\n1\n5\n5.5\n");
    card.Compensation.ActiveAxes[0] = true;
    Run([&](TOpticalCalFm& f) {
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Kind, TDialogKind::OpenDialog);
            EXPECT_EQ(request.Filter, "Project File(*.ocf)|*.ocf|All Files(*.*)|*.*");
            TDialogAnswer answer;
            answer.Result = IDOK;
            answer.Text = file;
            return answer;
        });
        // Loading closes the form by itself; neither OK nor Cancel is pressed.
        Press(f.SpeedButton1);
    });
    EXPECT_TRUE(form.Loaded);
    EXPECT_TRUE(form.Accepted);
    EXPECT_EQ(card.Compensation.RulerReadouts[0], (VectorFloat{0.0f, 100.0f}));
    EXPECT_EQ(card.Compensation.CalibratedValues[0], (VectorFloat{0.0f, 100.01f}));
    EXPECT_EQ(card.Compensation.RulerReadouts[2], (VectorFloat{5.5f}));
    EXPECT_TRUE(card.Compensation.ConfiguredAxes[2]);
    EXPECT_TRUE(card.Compensation.ActiveAxes[0]);  // loading switches nothing
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(SectionForm, AMissingFileIsNamedAnotherExtensionOrADamagedFileDoesNothing)
{
    const std::string missing = folder / "Gone.ocf";
    const std::string text = folder / "Notes.txt";
    const std::string damaged = folder / "Short.ocf";
    // The content is a complete table, so only the extension can be the reason for turning it
    // down.
    TempFolder::Write(text, "1\n1\n5\n5\n0\n0\n0\n0\n");
    // This one promises three values for X and ends after two.
    TempFolder::Write(damaged, "1\n3\n0\n1\n");
    // Known values in Y's table show later that the failed loads have not cleared or replaced
    // anything.
    card.Compensation.RulerReadouts[1] = {1.0f, 2.0f};
    TCursor cursorAtTheBox = crDefault;
    Run([&](TOpticalCalFm& f) {
        Responder().AnswerFile(missing);
        Responder().AnswerWith([&](const TDialogRequest&) {
            cursorAtTheBox = Screen->Cursor();
            TDialogAnswer ok;
            ok.Result = IDOK;
            return ok;
        });
        // Answers are used up in the order they are queued: the missing name and its box first,
        // then these two files, which bring no box of their own.
        Responder().AnswerFile(text).AnswerFile(damaged);
        for (int i = 0; i < 3; ++i) {
            Press(f.SpeedButton1);
            EXPECT_TRUE(f.Visible()) << i;
        }
        Press(f.Btn_Cancel);
    });
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, missing + "\n File Doesn't Exsit. \n Please Check File Name. \n");
    EXPECT_EQ(boxes[0].Caption, "Dravo");
    // The low four bits of the flags hold the set of buttons.
    EXPECT_EQ(boxes[0].Flags & 0xF, MB_OK);
    EXPECT_EQ(cursorAtTheBox, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(form.Loaded);
    EXPECT_FALSE(form.Accepted);
    EXPECT_EQ(card.Compensation.RulerReadouts[1], (VectorFloat{1.0f, 2.0f}));
    // The two values read before the damaged file broke off must not be left in the table.
    EXPECT_TRUE(card.Compensation.RulerReadouts[0].empty());
}
