// Forms shown, closed and shown modally; the application object and the screen.
#include "support/DravoHome.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dialog form as the program builds them: controls made in the
// constructor, handlers bound to its own methods.
class TSetupFm : public TForm {
public:
    explicit TSetupFm(TComponent* owner) : TForm(owner)
    {
        SetCaption("Calibration Setup");
        // Owned and parented by the form, so the panels go when it goes and need no delete here.
        Btn_OK = new TPanel(this, this);
        Btn_Cancel = new TPanel(this, this);
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
        Btn_Cancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
        // The handler is bound inside the constructor, so it can fire only afterwards. The control
        // count is written into the entry to show how much of the form existed at that moment.
        OnCreate = [this](TObject*) { events.push_back("create " + std::to_string(ControlCount())); };
        OnShow = [this](TObject*) { events.push_back("show"); };
        OnHide = [this](TObject*) { events.push_back("hide"); };
        OnCloseQuery = [this](TObject*, bool& canClose) {
            events.push_back("closequery");
            // Refuses as many closes as refusals says, then agrees. With 1, the first query tests
            // 1 <= 0 and refuses, and the second tests 0 <= 0 and agrees; the counter then runs on
            // below zero and keeps agreeing.
            canClose = refusals-- <= 0;
        };
        OnClose = [this](TObject*, TCloseAction& action) {
            events.push_back("close");
            // Read at the time of the close, so a test can change closeAction between two closes
            // of the same form.
            action = closeAction;
        };
    }
    void Btn_OKClick(TObject*)
    {
        accepted = true;
        SetModalResult(mrOk);
    }
    TPanel* Btn_OK;
    TPanel* Btn_Cancel;
    std::vector<std::string> events;
    int refusals = 0;
    TCloseAction closeAction = caHide;
    bool accepted = false;
};

}  // namespace

TEST(Form, ShowAndHideFireTheirEvents)
{
    TSetupFm form(nullptr);
    EXPECT_FALSE(form.Visible());
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Widget()->isVisible());
    form.Hide();
    EXPECT_FALSE(form.Widget()->isVisible());
    // There is no "create" entry, because the form was constructed directly and not through
    // Application->CreateForm.
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "hide"}));
}

TEST(Form, CloseAsksThenDoesWhatOnCloseSays)
{
    TSetupFm form(nullptr);
    form.Show();
    // Three closes follow, each stopping at a later point: the first is refused by the query, the
    // second passes it but gets caNone from OnClose, and the third gets caHide and hides the form.
    form.refusals = 1;
    form.Close();
    EXPECT_TRUE(form.Visible());
    form.closeAction = caNone;
    form.Close();
    EXPECT_TRUE(form.Visible());
    form.closeAction = caHide;
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "closequery", "closequery", "close", "closequery", "close",
                                                     "hide"}));
}

TEST(Form, CloseWithCaFreeDestroysTheFormOnceEventsRun)
{
    // Made with new because caFree deletes the form; one on the stack would be destroyed twice.
    auto* form = new TSetupFm(Application);
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->closeAction = caFree;
    form->Show();
    form->Close();
    // Close only schedules the deletion, so a handler of the form that calls Close can still
    // finish. The pointer must not be used after ProcessMessages.
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST(Form, ClosingTheMainFormEndsTheApplication)
{
    TSetupFm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    EXPECT_EQ(Application->MainForm(), mainForm);
    EXPECT_EQ(Application->Handle(), mainForm->Handle());
    mainForm->Show();
    mainForm->Close();
    EXPECT_TRUE(Application->Terminated());
}

// In the running event loop: the close asks its question once, and the
// application's end does not close the main window a second time.
TEST(Form, ClosingTheMainFormInTheEventLoopAsksOnce)
{
    TSetupFm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    int asked = 0;
    // Replaces the handler from the constructor, so these queries are counted in asked and not
    // logged in events.
    mainForm->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++asked;
        canClose = true;
    };
    mainForm->Show();
    // A zero timer fires once exec() is running, so the close happens inside the loop and not
    // before it.
    QTimer::singleShot(0, [&] { mainForm->Close(); });
    // A loop the close did not end ends here, with another code. The timer
    // goes with the test: fired later, with no loop running, it would leave
    // Qt's quit flag set for the tests after it.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    giveUp.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(asked, 1);
}

TEST(Form, CreateFormFiresOnCreateOnceAfterTheConstructor)
{
    TSetupFm* first = nullptr;
    TSetupFm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    // CreateForm has already fired OnCreate, so this extra call must add no second entry.
    first->AfterConstruction();
    // OnCreate saw the controls the constructor made.
    EXPECT_EQ(first->events, std::vector<std::string>{"create 2"});
    // The first form created becomes the main form, and the second does not displace it.
    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_EQ(second->Owner(), Application);
}

TEST(Form, DeletingAFormDestroysItsControlsAfterOnDestroy)
{
    auto* form = new TSetupFm(nullptr);
    // No real count is -1, so a handler that did not run cannot be mistaken for one that saw no
    // controls.
    int controlsAtDestroy = -1;
    form->OnDestroy = [&](TObject*) { controlsAtDestroy = form->ControlCount(); };
    const int formsBefore = Screen->FormCount();
    delete form;
    EXPECT_EQ(controlsAtDestroy, 2);
    EXPECT_EQ(Screen->FormCount(), formsBefore - 1);
}

TEST(ShowModal, ScriptedResultClosesTheFormThroughItsEvents)
{
    TSetupFm form(nullptr);
    // Answers are queued beforehand, since ShowModal does not return until the form is closed.
    Responder().Answer(mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::ModalForm);
    EXPECT_EQ(Responder().Last()->Request.Caption, "Calibration Setup");
    EXPECT_EQ(Responder().Last()->Request.Form, &form);
    EXPECT_EQ(form.events, (std::vector<std::string>{"show", "closequery", "close", "hide"}));
}

TEST(ShowModal, ScriptedCallDrivesTheFormLikeTheOperator)
{
    TSetupFm form(nullptr);
    // Runs while ShowModal is still in progress, which is why the form reports itself visible and
    // modal here.
    Responder().AnswerWith([](const TDialogRequest& r) {
        auto* setup = static_cast<TSetupFm*>(r.Form);
        EXPECT_TRUE(setup->Visible());
        EXPECT_TRUE(setup->Modal());
        setup->Btn_OK->OnClick(setup->Btn_OK);
        return TDialogAnswer{};  // the form's own ModalResult
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(form.accepted);
}

TEST(ShowModal, RefusedCloseKeepsTheFormOpenForTheNextAnswer)
{
    TSetupFm form(nullptr);
    // The mrOk answer meets the one refusal, so the form stays open and asks again; mrCancel then
    // gets through. Each round is logged, hence two entries.
    form.refusals = 1;
    Responder().Answer(mrOk).Answer(mrCancel);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(Responder().Shown().size(), 2u);
}

TEST(ShowModal, NobodyAnsweringGivesCancelAndClosesEvenWhenRefused)
{
    TSetupFm form(nullptr);
    // More refusals than closes to come: without an answer the form has to close although its
    // query would say no, or ShowModal would not return.
    form.refusals = 5;
    Responder().ExpectUnanswered();
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(Responder().Unanswered().size(), 1u);
}

TEST(ShowModal, CallThatLeavesTheFormOpenIsAProblem)
{
    TSetupFm form(nullptr);
    // The call neither presses a button nor returns a result, so the form would stay open;
    // ShowModal reports this and falls back to mrCancel.
    Responder().AnswerWith([](const TDialogRequest&) { return TDialogAnswer{}; });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(Responder().Problems().size(), 1u);
    EXPECT_EQ(Responder().Problems()[0], "the scripted answer left the modal form \"Calibration Setup\" open");
    Responder().Reset();
}

TEST(ShowModal, RealLoopRunsUntilAHandlerSetsTheResult)
{
    TSetupFm form(nullptr);
    Responder().SetScripted(false);
    // Queued, so the click is delivered only when the modal loop handles events. Called directly,
    // it would set the result before the form was shown.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { form.Btn_OK->OnClick(form.Btn_OK); }, Qt::QueuedConnection);
    const TModalResult result = form.ShowModal();
    // The responder is shared, so scripting is switched on again before the checks.
    Responder().SetScripted(true);
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(form.Widget()->isVisible());
}

TEST(Application, ExeNameIsTheProgramFolderAndTheProgramsName)
{
    {
        // The inner block ends this setting before the next DravoHome is made.
        DravoHome home("/opt/dravo");
        EXPECT_EQ(Application->ExeName(), "/opt/dravo/test_platform");
    }
    DravoHome none(nullptr);
    const AnsiString exe = Application->ExeName();
    EXPECT_EQ(exe.SubString(1, 1), "/");
    // The length asked for is more than remains and is cut at the end. In "/a/test_platform" the
    // last slash is at 3, so asking for 16 characters gives the final 14.
    EXPECT_EQ(exe.SubString(exe.LastDelimiter("/"), exe.Length()), "/test_platform");
}

TEST(Application, RunInTestsShowsTheMainFormAndReturns)
{
    TSetupFm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    Application->Run();
    // Nothing has closed the form, so a visible form shows that Run came back without waiting for
    // that.
    EXPECT_TRUE(mainForm->Visible());
}

TEST(Screen, CursorIsKeptAndSetForTheWholeProgram)
{
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    // Qt keeps override cursors on a stack, so crDefault has to take the hourglass off; pushing an
    // arrow over it would leave a non-null cursor here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
