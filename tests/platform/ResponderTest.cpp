// Message boxes, message dialogs, input queries and file dialogs as a test
// sees them: scripted answers in, a record of what was shown out.
#include "support/PlatformTestMode.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Responder, ScriptedAnswersGoToTheBoxesInOrderAndAreRecorded)
{
    // Answers form a queue: each box shown takes the next one, so the order here must be the order
    // of the calls below.
    Responder().Answer(IDYES).Answer(IDNO);

    EXPECT_EQ(Application->MessageBox("Save changes?", "Dravo", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(Application->MessageBox("Delete Previous Point", "Dravo Kerno", MB_YESNO), IDNO);

    // An ASSERT, because the entries are indexed right after it.
    ASSERT_EQ(Responder().Shown().size(), 2u);
    const TDialogRecord& first = Responder().Shown()[0];
    EXPECT_EQ(first.Request.Kind, TDialogKind::MessageBox);
    EXPECT_EQ(first.Request.Text, "Save changes?");
    EXPECT_EQ(first.Request.Caption, "Dravo");
    // The record keeps the complete flags, with the icon bits as well as the button set.
    EXPECT_EQ(first.Request.Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(first.Answer.Result, IDYES);
    EXPECT_TRUE(first.Answered);
    EXPECT_EQ(Responder().Shown()[1].Request.Text, "Delete Previous Point");
    EXPECT_EQ(Responder().PendingAnswers(), 0u);
}

// Pairs the flags given to MessageBox with the button code expected when nobody answers.
struct SafeAnswerCase {
    UINT Flags;
    int Expected;
};

// GoogleTest finds this function by its parameter type and uses it to print the case. The mask
// keeps only the button set, so MB_YESNOCANCEL | MB_DEFBUTTON1 prints as YesNoCancel.
static void PrintTo(const SafeAnswerCase& c, std::ostream* os)
{
    switch (c.Flags & 0xF) {
    case MB_OK: *os << "Ok"; break;
    case MB_OKCANCEL: *os << "OkCancel"; break;
    case MB_ABORTRETRYIGNORE: *os << "AbortRetryIgnore"; break;
    case MB_YESNOCANCEL: *os << "YesNoCancel"; break;
    case MB_YESNO: *os << "YesNo"; break;
    case MB_RETRYCANCEL: *os << "RetryCancel"; break;
    default: *os << "Flags" << c.Flags; break;
    }
}

class UnansweredBox : public ::testing::TestWithParam<SafeAnswerCase> {};

TEST_P(UnansweredBox, GetsTheSafeAnswerAndIsRecordedUnanswered)
{
    // Announces that a box will go without an answer; otherwise PlatformTestProblems lists such a
    // box as a fault.
    Responder().ExpectUnanswered();
    EXPECT_EQ(Application->MessageBox("text", "caption", static_cast<int>(GetParam().Flags)), GetParam().Expected);
    ASSERT_EQ(Responder().Unanswered().size(), 1u);
    EXPECT_EQ(Responder().Unanswered()[0].Answer.Result, GetParam().Expected);
}

// The expected code is Cancel where the set has it, No for Yes/No, Abort for Abort/Retry/Ignore,
// and OK where that is the only button.
INSTANTIATE_TEST_SUITE_P(ButtonSets, UnansweredBox,
                         ::testing::Values(SafeAnswerCase{MB_OK, IDOK}, SafeAnswerCase{MB_OKCANCEL, IDCANCEL},
                                           SafeAnswerCase{MB_YESNO, IDNO},
                                           SafeAnswerCase{MB_YESNOCANCEL | MB_DEFBUTTON1, IDCANCEL},
                                           SafeAnswerCase{MB_ABORTRETRYIGNORE, IDABORT},
                                           SafeAnswerCase{MB_RETRYCANCEL, IDCANCEL}));

TEST(Responder, EndOfTestCheckNamesEveryFault)
{
    // Act brings about one fault on purpose, and Expected is a piece of the text that the check
    // must report for it.
    struct Case {
        const char* What;
        std::function<void()> Act;
        const char* Expected;
    };
    const std::vector<Case> cases{
        {"unused answer", [] { Responder().Answer(IDOK); }, "1 scripted answer(s) left unused"},
        {"unanswered box", [] { Application->MessageBox("Not Enough Points!!", "Dravo", MB_OK); },
         "unanswered message box \"Dravo\": \"Not Enough Points!!\""},
        {"answer of another kind",
         [] {
             Responder().AnswerFile("/tmp/a.vmf");
             Application->MessageBox("text", "box", MB_OK);
         },
         "the scripted answer meant for the open dialog was offered to the message box \"box\": \"text\""},
        {"answer that is no button", [] { Responder().Answer(IDYES); Application->MessageBox("Done", "box", MB_OK); },
         "the answer 6 is not a button of the message box \"box\": \"Done\""},
    };
    for (const Case& c : cases) {
        // Clears the queue and the records of the case before, so that its faults cannot turn up
        // in this report.
        Responder().Reset();
        c.Act();
        const std::vector<std::string> problems = PlatformTestProblems();
        // The text may stand in any entry, since one mistake can lead to more than one reported
        // problem.
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(c.Expected) != std::string::npos;
        EXPECT_TRUE(found) << c.What;
    }
    // The last case leaves its deliberate fault behind; without this reset it would still be there
    // for a check after the test.
    Responder().Reset();
}

TEST(Responder, NothingToReportAfterEveryAnswerWasUsed)
{
    Responder().Answer(IDOK);
    Application->MessageBox("Done", "box", MB_OK);
    EXPECT_TRUE(PlatformTestProblems().empty());
}

TEST(Responder, HandlerAnswersWhatTheQueueDoesNot)
{
    // An empty result means that the handler declines. The box is then treated as unanswered and
    // gets the safe code of its button set.
    Responder().SetHandler([](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
        if (r.Text == "decline")
            return std::nullopt;
        return TDialogAnswer{IDRETRY, {}, 0};
    });
    Responder().Answer(IDCANCEL);
    Responder().ExpectUnanswered();

    EXPECT_EQ(Application->MessageBox("first", "c", MB_RETRYCANCEL), IDCANCEL);  // the queue first
    EXPECT_EQ(Application->MessageBox("second", "c", MB_RETRYCANCEL), IDRETRY);
    // The queue is empty and the handler declines, so Cancel comes from the safe answer for
    // Retry/Cancel.
    EXPECT_EQ(Application->MessageBox("decline", "c", MB_RETRYCANCEL), IDCANCEL);
    // Just one entry: a box answered by the handler counts as answered, like one served from the
    // queue.
    ASSERT_EQ(Responder().Unanswered().size(), 1u);
    EXPECT_EQ(Responder().Unanswered()[0].Request.Text, "decline");
}

TEST(MessageDlg, CaptionFollowsTheTypeAndNobodysAnswerIsTheCancelButton)
{
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Caption;
        int Safe;
    };
    // Set before the loop because the mtCustom case has no caption of its own and shows the
    // application title.
    Application->SetTitle("Dravo Kerno V2.05.02");
    // The last column follows the same idea as for message boxes: Cancel if present, No for
    // Yes/No, Abort for Abort/Retry/Ignore, and OK when it stands alone.
    const std::vector<Case> cases{
        {mtWarning, mbYesNoCancel, "Warning", mrCancel},
        {mtError, TMsgDlgButtons{mbOK}, "Error", mrOk},
        {mtInformation, TMsgDlgButtons{mbYes, mbNo}, "Information", mrNo},
        {mtConfirmation, mbOKCancel, "Confirm", mrCancel},
        {mtCustom, mbAbortRetryIgnore, "Dravo Kerno V2.05.02", mrAbort},
    };
    Responder().ExpectUnanswered();
    for (const Case& c : cases) {
        EXPECT_EQ(MessageDlg("Overwrite?", c.Type, c.Buttons, 0), c.Safe) << c.Caption;
        EXPECT_EQ(Responder().Last()->Request.Caption, c.Caption);
        // For a MessageDlg the Flags field holds the button set as an integer, not the MB_ flags
        // that a MessageBox records.
        EXPECT_EQ(Responder().Last()->Request.Flags, c.Buttons.ToInt());
    }
}

TEST(MessageDlg, ScriptedButtonComesBack)
{
    // This answer is tied to one kind of dialog, whereas the plain Answer(IDOK) in other tests
    // serves message boxes, ShowMessage and InputQuery.
    Responder().Answer(TDialogKind::MessageDlg, mrYes);
    EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, TMsgDlgButtons() << mbYes << mbNo, 0), mrYes);
}

TEST(ShowMessage, ShowsTheTextUnderTheApplicationTitle)
{
    Application->SetTitle("Dravo");
    // ShowMessage has only one way out but still uses up an answer; without one it would be
    // recorded as unanswered.
    Responder().Answer(IDOK);
    ShowMessage("Dravo is running!!");
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::ShowMessage);
    EXPECT_EQ(Responder().Last()->Request.Text, "Dravo is running!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, "Dravo");
}

TEST(InputQuery, TypedTextOnOkAndTheOldValueOnCancel)
{
    // The variable works both ways: its text is shown as the starting value and is replaced only
    // when OK is pressed.
    AnsiString value = "3";
    Responder().AnswerText("12");
    EXPECT_TRUE(InputQuery("Points", "Number of points", value));
    EXPECT_EQ(value, "12");
    // The record holds the text the box opened with, although the variable has already changed to
    // 12.
    EXPECT_EQ(Responder().Last()->Request.Value, "3");
    EXPECT_EQ(Responder().Last()->Request.Text, "Number of points");

    Responder().Dismiss();
    EXPECT_FALSE(InputQuery("Points", "Number of points", value));
    EXPECT_EQ(value, "12");

    Responder().Answer(IDOK);  // OK without typing keeps the text shown
    EXPECT_TRUE(InputQuery("Points", "Number of points", value));
    EXPECT_EQ(value, "12");

    // Two answers for two calls. InputBox has no success flag, so a cancelled box gives back its
    // default "4" and the next one the typed "5".
    Responder().Dismiss().AnswerText("5");
    EXPECT_EQ(InputBox("Points", "Number", "4"), "4");
    EXPECT_EQ(InputBox("Points", "Number", "4"), "5");
}

TEST(FileDialog, ChosenNameTakesTheDefaultExtensionOnlyWhenItHasNone)
{
    struct Case {
        const char* Chosen;
        const char* DefaultExt;
        const char* Expected;
    };
    // Only a dot in the last part of the path counts as an extension: in /data.v2/part the dot
    // belongs to the folder, so .bmp is still added. An empty default adds nothing.
    const std::vector<Case> cases{
        {"/data/part", "bmp", "/data/part.bmp"},
        {"/data/part.jpg", "bmp", "/data/part.jpg"},
        {"/data.v2/part", "bmp", "/data.v2/part.bmp"},
        {"/data/part", "", "/data/part"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that no file name or extension carries over from the one
        // before.
        TSavePictureDialog dialog(nullptr);
        dialog.SetDefaultExt(c.DefaultExt);
        dialog.SetFilter("Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg");
        Responder().AnswerFile(c.Chosen);
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName(), c.Expected);
        EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::SaveDialog);
        EXPECT_EQ(Responder().Last()->Request.Filter, "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg");
    }
}

TEST(FileDialog, CancelKeepsTheFileName)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("old.vmf");
    dialog.SetTitle("Open Project");
    Responder().Dismiss();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "old.vmf");
    EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::OpenDialog);
    EXPECT_EQ(Responder().Last()->Request.Caption, "Open Project");
    // Value is the name the dialog opened with, as it is the starting text for an InputQuery.
    EXPECT_EQ(Responder().Last()->Request.Value, "old.vmf");
}

TEST(ColorDialog, ChosenColourOnlyWhenAccepted)
{
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    // Queues one accepted choice and one cancel for the two calls of Execute. The second must keep
    // the blue of the first and not fall back to the red set at the start.
    Responder().AnswerColor(clBlue).Dismiss();
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), clBlue);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), clBlue);
}

TEST(Responder, RealBoxMapsThePressedButtonToItsCode)
{
    // The real Qt box, closed by a click queued before it opens. It is the
    // program's modal box, not one of Qt's application-modal windows.
    Responder().SetScripted(false);
    // MessageBox does not return until the box is closed, so the click has to be queued
    // beforehand. The timer fires once the box runs its event loop.
    QTimer::singleShot(0, [] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        EXPECT_EQ(box->windowTitle(), "Dravo");
        EXPECT_EQ(box->text(), "Delete Previous Point");
        box->button(QMessageBox::No)->click();
    });
    const int result = Application->MessageBox("Delete Previous Point", "Dravo", MB_YESNO);
    // Scripting is switched back on before the checks, because the responder is shared with the
    // tests that follow.
    Responder().SetScripted(true);
    EXPECT_EQ(result, IDNO);
    // A real box leaves no entry in the record, which is kept for scripted dialogs.
    EXPECT_TRUE(Responder().Shown().empty());
}
