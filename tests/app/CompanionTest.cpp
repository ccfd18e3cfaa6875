// Window > Cardew on the started main window: the companion's folder beside
// the program folder, and its window reached over the window socket of a
// stand-in in the test's runtime folder: shown and posted at once when it is
// there, else started, waited for and searched again.
#include "TeachAndRunSession.h"

#include "support/FakeCompanion.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "platform/vcl/Forms.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Companion : public TeachAndRunSession {
protected:
    // The program in <home>/Meas/Prog/, the companion beside it.
    TMainForm& StartInMeasFolder()
    {
        TMainForm& f = Start();
        PassStartUp(IDNO);
        f.ProgramFolder = programFolder.c_str();
        return f;
    }
    // An executable "CARDEW.exe" in the folder; its content does not matter.
    static void InstallCompanion(const std::string& folder)
    {
        fs::create_directories(folder);
        TempFolder::Write(folder + "CARDEW.exe", "#!/bin/sh\n");
        fs::permissions(folder + "CARDEW.exe", fs::perms::owner_all);
    }
    std::string WindowSocket() const { return runtime / "Cardew.window"; }

    TempFolder runtime;
    ScopedEnv runtimeSetting{"DRAVO_RUNTIME_DIR", runtime.Path()};
    const std::string programFolder = home / "Meas/Prog/";
    const std::string companionFolder = home / "Meas/Cardew/";
};

const std::vector<std::string> ShownAndPosted = {"FIND Cardew", "SHOW 7 1", "POST 7 34640 1 0"};

TEST_F(Companion, TheCompanionFolderLiesBesideTheProgramFolder)
{
    TMainForm& f = StartInMeasFolder();
    EXPECT_FALSE(f.LocateCompanionProgram());
    EXPECT_EQ(f.CompanionPath.str(), companionFolder);
    InstallCompanion(companionFolder);
    EXPECT_TRUE(f.LocateCompanionProgram());
    fs::create_directories(home / "Meas/Prog");
    EXPECT_FALSE(fs::exists(home / "Meas/Prog/Cardew")) << "not inside the program folder";

    // The program in the root folder: every character goes, and the bare
    // folder is taken in the program folder, never the working one.
    f.ProgramFolder = "/";
    EXPECT_FALSE(f.LocateCompanionProgram());
    EXPECT_EQ(f.CompanionPath.str(), "Cardew/");
    InstallCompanion(home / "Cardew/");
    EXPECT_TRUE(f.LocateCompanionProgram());
    EXPECT_EQ(f.CompanionPath.str(), "Cardew/");
}

TEST_F(Companion, WithoutTheCompanionNothingIsSearchedOrStarted)
{
    TMainForm& f = StartInMeasFolder();
    FakeCompanion window(WindowSocket());
    ASSERT_TRUE(window.Start());
    const TCursor before = Screen->Cursor();
    const DWORD clock = GetTickCount();
    f.Cardew1->Click();
    EXPECT_TRUE(window.Lines().empty());
    EXPECT_TRUE(RecordedStartedPrograms().empty());
    EXPECT_EQ(GetTickCount(), clock);
    EXPECT_EQ(Screen->Cursor(), before);
}

TEST_F(Companion, AWindowThatIsThereIsShownAndPostedAtOnce)
{
    TMainForm& f = StartInMeasFolder();
    InstallCompanion(companionFolder);
    FakeCompanion window(WindowSocket());
    ASSERT_TRUE(window.Start());
    const TCursor before = Screen->Cursor();
    const DWORD clock = GetTickCount();
    f.Cardew1->Click();
    ASSERT_TRUE(window.WaitForLines(3));
    EXPECT_EQ(window.Lines(), ShownAndPosted);
    EXPECT_TRUE(RecordedStartedPrograms().empty());
    EXPECT_EQ(GetTickCount(), clock) << "no wait";
    EXPECT_EQ(Screen->Cursor(), before);
}

TEST_F(Companion, WithoutAWindowTheCompanionIsStartedAndWaitedFor)
{
    TMainForm& f = StartInMeasFolder();
    InstallCompanion(companionFolder);
    // The window comes up once the program was started, as the real one would.
    FakeCompanion window(WindowSocket());
    const int watch = ScheduleOnVirtualClock(100, [&] {
        if (!RecordedStartedPrograms().empty() && !window.Started())
            window.Start();
    });
    const DWORD clock = GetTickCount();
    f.Cardew1->Click();
    CancelOnVirtualClock(watch);
    EXPECT_EQ(GetTickCount() - clock, 5000u);
    const std::vector<TStartedProgram> started = RecordedStartedPrograms();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Program.str(), companionFolder + "CARDEW.exe");
    EXPECT_EQ(started[0].WorkingFolder.str(), home / "Meas/Cardew");
    ASSERT_TRUE(window.WaitForLines(3));
    EXPECT_EQ(window.Lines(), ShownAndPosted);
}

TEST_F(Companion, AWindowThatNeverComesUpGetsNothing)
{
    TMainForm& f = StartInMeasFolder();
    InstallCompanion(companionFolder);
    const TCursor before = Screen->Cursor();
    const DWORD clock = GetTickCount();
    f.Cardew1->Click();
    EXPECT_EQ(GetTickCount() - clock, 5000u);
    EXPECT_EQ(RecordedStartedPrograms().size(), 1u);
    EXPECT_EQ(Screen->Cursor(), before);
}

// A socket under the companion's name that answers nothing usable: no
// window, so nothing is shown or posted, after the start and the wait.
TEST_F(Companion, ASocketThatAnswersNothingUsableIsNoWindow)
{
    TMainForm& f = StartInMeasFolder();
    InstallCompanion(companionFolder);
    for (FakeCompanion::Mode mode :
         {FakeCompanion::Mode::Silent, FakeCompanion::Mode::Garbage, FakeCompanion::Mode::EndlessLine}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ClearRecordedOpenedDocuments();
        FakeCompanion window(WindowSocket(), mode);
        ASSERT_TRUE(window.Start());
        const TCursor before = Screen->Cursor();
        const DWORD clock = GetTickCount();
        f.Cardew1->Click();
        EXPECT_EQ(GetTickCount() - clock, 5000u);
        EXPECT_EQ(RecordedStartedPrograms().size(), 1u);
        EXPECT_EQ(window.Lines(), (std::vector<std::string>{"FIND Cardew", "FIND Cardew"}));
        EXPECT_EQ(Screen->Cursor(), before);
    }
}

}  // namespace
