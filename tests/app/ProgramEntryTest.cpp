// The program's entry: one running instance, the splash, the forms of the
// run in their order, and a start that fails.
#include "MainWindowForms.h"
#include "support/DravoHome.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "texts/VmMessage.h"

#include "ScopedHandler.h"
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/ProgramEntry.h"
#include "app/StartFm.h"
#include "commands/ChangePasswordForm.h"
#include "commands/SetupPasswordForm.h"
#include "commands/UISetupForm.h"
#include "commands/DepthFm.h"
#include "commands/GearFm.h"
#include "machine/Acquisitiondevice.h"
#include "machine/OpticalSetUpFm.h"
#include "machine/PlaneCabForm.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>


#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

class ProgramEntryTest : public ::testing::Test {
protected:
    // A start's main window puts a table of its own in place and retitles
    // it: the table the test found comes back.
    ~ProgramEntryTest() override
    {
        ForgetTheMainWindowForms();
        VmMessage = savedTable;
        VmMessage->SetLanguage(savedLanguage);
        VmMessage->EditionCaption = savedEdition;
    }

    TempFolder home;
    TempFolder runtime;
    DravoHome homeSetting{home.Path()};
    ScopedEnv runtimeSetting{"DRAVO_RUNTIME_DIR", runtime.Path()};

    // The splash as the operator sees it: its version, open up to 2999 ms,
    // closed by its timer at 3000 ms.
    void AnswerSplash()
    {
        Responder().AnswerWith([this](const TDialogRequest& r) {
            auto* splash = dynamic_cast<TStartForm*>(r.Form);
            EXPECT_NE(splash, nullptr);
            if (!splash)
                return TDialogAnswer{mrCancel, {}, 0};
            splashVersion = splash->Label1->Caption().str();
            AdvanceVirtualClock(2999);
            openAt2999 = splash->ModalResult() == mrNone;
            AdvanceVirtualClock(1);
            return TDialogAnswer{0, {}, 0};  // the form's result as its timer left it
        });
    }

    bool FilesInHome() const { return !std::filesystem::is_empty(home.Path()); }

    std::string splashVersion;
    bool openAt2999 = false;

    TVmMessage* const savedTable = VmMessage;
    const unsigned char savedLanguage = VmMessage->Language;
    const AnsiString savedEdition = VmMessage->EditionCaption;
};

TEST_F(ProgramEntryTest, AStartWhileTheMutexIsHeldEndsWithOneAndMakesNothing)
{
    HANDLE held = CreateMutexA(nullptr, FALSE, SingleInstanceMutexName);
    ASSERT_NE(held, nullptr);
    auto* running = new TForm(Application);
    running->SetCaption(ProgramTitle);  // what a running main window is captioned
    EXPECT_EQ(WinMain(), ExitAlreadyRunning);
    EXPECT_TRUE(Responder().Shown().empty()) << "no window captioned \"Dravo\": nothing is said";
    EXPECT_EQ(Application->ComponentCount(), 1) << "no form was made";
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_FALSE(FilesInHome()) << "no settings file";
    CloseHandle(held);
}

TEST_F(ProgramEntryTest, ARunningWindowCaptionedDravoIsNamedAndBroughtForward)
{
    HANDLE held = CreateMutexA(nullptr, FALSE, SingleInstanceMutexName);
    auto* running = new TForm(Application);
    running->SetCaption("Dravo");
    auto* child = new TPanel(running, running);
    auto* other = new TForm(Application);
    other->SetCaption(ProgramTitle);  // the title a running main window has is no match
    other->Show();
    ASSERT_EQ(GetWindow(running->Handle(), GW_CHILD), child->Handle());

    ClearRaisedWindows();
    Responder().Answer(IDOK);
    EXPECT_EQ(WinMain(), ExitAlreadyRunning);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    const TDialogRequest& box = Responder().Shown()[0].Request;
    EXPECT_EQ(box.Text, "Dravo is running!!");
    EXPECT_EQ(box.Caption, "Dravo");
    EXPECT_EQ(box.Flags, MB_OK);
    EXPECT_EQ(RaisedWindows(), std::vector<HWND>{running->Handle()}) << "its top child's window came forward";
    EXPECT_EQ(MainForm, nullptr);
    CloseHandle(held);
}

TEST_F(ProgramEntryTest, ANormalStartShowsTheSplashThenMakesTheFormsInTheTablesOrder)
{
    AnswerSplash();
    // The live loop's fourth tick asks for the home search (and says when no
    // camera is there): not what this test is about.
    Responder().SetHandler([](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
        if (r.Text == " Search Home!!")
            return TDialogAnswer{IDNO, "", 0};
        if (r.Text == "Not Available Acquisition Device!!")
            return TDialogAnswer{IDOK, "", 0};
        return std::nullopt;
    });
    EXPECT_EQ(WinMain(), ExitNormal);
    EXPECT_EQ(splashVersion, "V2.05.02");
    EXPECT_TRUE(openAt2999) << "the splash stays open up to 2999 ms";
    EXPECT_EQ(Application->Title(), "Dravo Kerno V2.05.02");
    ASSERT_NE(MainForm, nullptr);
    EXPECT_EQ(Application->MainForm(), MainForm);
    EXPECT_TRUE(MainForm->Visible());

    std::vector<std::string> made;
    for (int i = 0; i < Application->ComponentCount(); ++i) {
        const TComponent& component = *Application->Components(i);
        made.push_back(typeid(component).name());
    }
    const std::vector<std::string> expected = {
        typeid(TMainForm).name(),          typeid(TAcquisitionDeviceForm).name(), typeid(TDepthFm).name(),
        typeid(TUISetupForm).name(),       typeid(TGearFm).name(),                typeid(TStartForm).name(),
        typeid(TAboutBox).name(),          typeid(TOpticalSetUpFm).name(),        typeid(TPlaneCabForm).name(),
        typeid(TSetupPasswordForm).name(), typeid(TChangePasswordForm).name()};
    EXPECT_EQ(made, expected) << "the splash made by the table is the entry's own, not the first one";
    EXPECT_EQ(Application->Components(1), static_cast<TComponent*>(AcquisitionDeviceForm));
    EXPECT_EQ(Application->Components(2), static_cast<TComponent*>(DepthFm));
    EXPECT_EQ(Application->Components(3), static_cast<TComponent*>(UISetupForm));
    EXPECT_EQ(Application->Components(4), static_cast<TComponent*>(GearFm));
    EXPECT_EQ(Application->Components(6), static_cast<TComponent*>(AboutBox));
    EXPECT_FALSE(AboutBox->Visible()) << "made, never shown by the about command";
    EXPECT_EQ(Application->Components(7), static_cast<TComponent*>(OpticalSetUpFm));
    EXPECT_EQ(Application->Components(8), static_cast<TComponent*>(PlaneCabForm));
    EXPECT_EQ(Application->Components(9), static_cast<TComponent*>(SetupPasswordForm));
    EXPECT_EQ(Application->Components(10), static_cast<TComponent*>(ChangePasswordForm));
    EXPECT_EQ(StartForm, nullptr);
    auto* entrySplash = static_cast<TStartForm*>(Application->Components(5));
    AdvanceVirtualClock(3 * TStartForm::SplashMs);
    EXPECT_FALSE(entrySplash->Visible()) << "its repeating timer closes a form that was never shown";

    std::vector<std::string> rows;
    for (const TProgramFormRow& row : ProgramFormTable())
        rows.push_back(row.FormClass);
    EXPECT_EQ(rows, (std::vector<std::string>{"TMainForm", "TAcquisitionDeviceForm", "TDepthFm", "TUISetupForm",
                                              "TGearFm", "TStartForm", "TAboutBox", "TOpticalSetUpFm",
                                              "TPlaneCabForm", "TSetupPasswordForm", "TChangePasswordForm"}));

    // The run is over: the mutex went with it.
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, SingleInstanceMutexName), nullptr);
}

// Every form of the form table, shown without waiting or modally over the
// maximised main window, stands above it (transient for it, the window system
// keeps it in front) and is the active window, the one that takes the keys.
TEST_F(ProgramEntryTest, EveryFormOfTheTableComesUpInFrontOfTheMainWindowWithTheKeyboard)
{
    // The forms made as the entry makes them, the main window shown as the
    // application's run shows it.
    for (const TProgramFormRow& row : ProgramFormTable())
        if (row.Create)
            row.Create();
    ASSERT_NE(MainForm, nullptr);
    ASSERT_EQ(Application->MainForm(), MainForm);
    MainForm->Show();
    MainForm->SetWindowState(wsMaximized);
    QApplication::processEvents();
    QWindow* mainWindow = MainForm->Widget()->windowHandle();
    ASSERT_NE(mainWindow, nullptr);

    std::vector<TForm*> forms;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Application->Components(i)); form && form != MainForm)
            forms.push_back(form);
    ASSERT_EQ(forms.size(), ProgramFormTable().size() - 1);
    for (TForm* form : forms) {
        SCOPED_TRACE(typeid(*form).name());
        // Without waiting, as the gear wizard is shown.
        form->Show();
        QApplication::processEvents();
        ASSERT_NE(form->Widget()->windowHandle(), nullptr);
        EXPECT_EQ(form->Widget()->windowHandle()->transientParent(), mainWindow);
        EXPECT_EQ(QApplication::activeWindow(), form->Widget());
        form->Hide();
        MainForm->Show();
        QApplication::processEvents();
        // Modally, as the password and setup forms are shown.
        QWindow* owner = nullptr;
        QWidget* active = nullptr;
        Responder().AnswerWith([&](const TDialogRequest& r) {
            EXPECT_EQ(r.Form, form);
            owner = form->Widget()->windowHandle()->transientParent();
            QApplication::processEvents();
            active = QApplication::activeWindow();
            return TDialogAnswer{mrCancel, {}, 0};
        });
        form->ShowModal();
        EXPECT_EQ(owner, mainWindow);
        EXPECT_EQ(active, form->Widget());
        MainForm->Show();
        QApplication::processEvents();
    }
    EXPECT_EQ(mainWindow->transientParent(), nullptr);
    EXPECT_EQ(MainForm->Widget()->windowType(), Qt::Window);
}

TEST_F(ProgramEntryTest, AnExceptionWhileTheMainWindowIsMadeIsReportedAndEndsWithTwo)
{
    struct Case {
        const char* What;
        void (*Raise)();
    };
    const Case cases[] = {
        {"the class library's exception", [] { throw Exception("Settings are damaged"); }},
        {"another C++ exception", [] { throw std::runtime_error("Settings are damaged"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Responder().Reset();
        {
            ScopedHandler failing("FormCreate", THandlerRegistry::Notify([&c](TMainForm&, TObject*) { c.Raise(); }));
            AnswerSplash();
            Responder().Answer(IDOK);
            EXPECT_EQ(WinMain(), ExitFailed);
        }
        ASSERT_EQ(Responder().Shown().size(), 2u);
        const TDialogRequest& box = Responder().Shown()[1].Request;
        EXPECT_EQ(box.Kind, TDialogKind::MessageBox);
        EXPECT_EQ(box.Text, "Settings are damaged");
        EXPECT_EQ(box.Caption, "Dravo Kerno V2.05.02");
        EXPECT_EQ(box.Flags, MB_OK | MB_ICONSTOP);
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_EQ(Application->MainForm(), nullptr);
        EXPECT_EQ(Application->ComponentCount(), 0) << "no main window is left to show";

        // The lock is free: the next start runs.
        AnswerSplash();
        EXPECT_EQ(WinMain(), ExitNormal);
        EXPECT_EQ(Application->MainForm(), MainForm);
        Application->ResetForTest();
    }
}

// The built program, on the offscreen platform with its own folders.
QProcess* StartProgram(const std::string& home, const std::string& runtime)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DRAVO_HOME", QString::fromStdString(home));
    env.insert("DRAVO_RUNTIME_DIR", QString::fromStdString(runtime));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(DRAVO_PROGRAM, {});
    return p;
}

// Polls until the call gives a handle, for at most about 30 s of real time.
template <class Call>
HANDLE WaitFor(Call call)
{
    for (int i = 0; i < 300; ++i) {
        if (HANDLE h = call())
            return h;
        QThread::msleep(100);
    }
    return nullptr;
}

TEST_F(ProgramEntryTest, ASecondProgramEndsWithOneWhileTheFirstRuns)
{
    QProcess* first = StartProgram(home.Path(), runtime.Path());
    ASSERT_TRUE(first->waitForStarted(10000));
    HANDLE mutex = WaitFor([] { return OpenMutexA(MUTEX_ALL_ACCESS, FALSE, SingleInstanceMutexName); });
    ASSERT_NE(mutex, nullptr) << "the first program holds the mutex";
    // Its windows are reached through the mutex's socket once they exist.
    // The main window carries its edition caption and version once created.
    HWND window = WaitFor([] { return static_cast<HANDLE>(FindWindowA(nullptr, "Dravo Kerno V2.05.02")); });
    ASSERT_NE(window, nullptr);
    EXPECT_NE(GetWindow(window, GW_CHILD), nullptr);
    EXPECT_EQ(SetForegroundWindow(window), TRUE);
    EXPECT_EQ(SetForegroundWindow(reinterpret_cast<HWND>(&home)), FALSE) << "no window of either program";
    EXPECT_EQ(FindWindowA(nullptr, "Dravo"), nullptr);

    QProcess* second = StartProgram(home.Path(), runtime.Path());
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), ExitAlreadyRunning);
    EXPECT_EQ(first->state(), QProcess::Running);

    // Ended by its id, without a chance to tidy up: the system drops its lock.
    CloseHandle(mutex);
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGKILL), 0);
    EXPECT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, SingleInstanceMutexName), nullptr);
    delete second;
    delete first;
}

}  // namespace
