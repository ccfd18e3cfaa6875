// An engineer's session on the started main window with the simulated
// machine: the about box, the level-2 unlock behind its logo, Window >
// Cardew with the companion's stand-in running as a program of its own, the
// DDE conversation it opens in the caption, and the maker's web page.
#include "TeachAndRunSession.h"

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "platform/vcl/DdeServer.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"

#include "commands/PasswordForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// The companion's stand-in program and the lines it printed.
class FakeCardew {
public:
    FakeCardew(const std::string& windowSocket, const std::string& ddeSocket)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] {
            while (process_.canReadLine())
                lines_.push_back(process_.readLine().trimmed().toStdString());
        });
        process_.start(DRAVO_FAKE_CARDEW,
                       {QString::fromStdString(windowSocket), QString::fromStdString(ddeSocket)});
    }
    ~FakeCardew()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Said(const std::string& line, int ms = 10000)
    {
        return WaitUntil([&] { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }, ms);
    }
    void Tell(const char* line)
    {
        process_.write(line);
        process_.waitForBytesWritten(2000);
    }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    QProcess process_;
    std::vector<std::string> lines_;
};

class EngineerSession : public TeachAndRunSession {
protected:
    void OpenAbout(const std::function<void(TAboutBox&)>& operate)
    {
        Responder().AnswerWith([operate](const TDialogRequest& request) {
            auto* box = dynamic_cast<TAboutBox*>(request.Form);
            EXPECT_NE(box, nullptr) << request.Caption.str();
            if (box)
                operate(*box);
            return TDialogAnswer{};
        });
        Form().H_AboutDravo25->Click();
    }

    TempFolder runtime;
    ScopedEnv runtimeSetting{"DRAVO_RUNTIME_DIR", runtime.Path()};
};

TEST_F(EngineerSession, UnlockConnectTheCompanionAndOpenTheMakersPage)
{
    fs::copy_file(DRAVO_SHIPPED_PASSWORDS, home / "DravoPSWD.ini");
    TMainForm& f = Start();
    PassStartUp(IDNO);
    // The program in <home>/Meas/Prog/ with the companion installed beside it.
    f.ProgramFolder = (home / "Meas/Prog/").c_str();
    const std::string companion = home / "Meas/Cardew/";
    fs::create_directories(companion);
    TempFolder::Write(companion + "CARDEW.exe", "#!/bin/sh\n");
    fs::permissions(companion + "CARDEW.exe", fs::perms::owner_all);

    // 1. Help > About Dravo Kerno, read and left with OK.
    // Captioned while the edition caption still had its trailing blank.
    EXPECT_EQ(f.H_AboutDravo25->Caption(), "About Dravo Kerno ");
    OpenAbout([](TAboutBox& box) {
        EXPECT_EQ(box.ProductName->Caption(), "Dravo Kerno");
        EXPECT_EQ(box.Version->Caption(), "VersionV2.05.02");
        EXPECT_TRUE(box.IMG_Dravo->Visible());
        box.OKButton->Click();
    });
    // 2. The Windows menu is hidden; the start-up left AutoAction disabled.
    EXPECT_FALSE(f.Windows->Visible());
    EXPECT_FALSE(f.AutoAction->Enabled());
    EXPECT_TRUE(f.Btn_Home->Enabled());

    // 3. The same item, a double click on the logo and the level-2 password.
    OpenAbout([](TAboutBox& box) {
        Responder().AnswerWith([](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TPasswordForm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                dialog->maskeditEngineerPassword->SetText("7wmzpb");
                char enter = 13;
                dialog->maskeditEngineerPassword->OnKeyPress(dialog->maskeditEngineerPassword, enter);
            }
            return TDialogAnswer{};
        });
        box.IMG_Dravo->DblClick();
        EXPECT_NE(box.ModalResult(), mrNone) << "the box closes at once";
    });
    EXPECT_TRUE(f.Windows->Visible());
    EXPECT_TRUE(f.AutoAction->Enabled());
    EXPECT_TRUE(f.Cardew1->Visible());
    EXPECT_TRUE(f.Cardew1->Enabled());

    // 4. The companion runs; Window > Cardew shows it and posts its message at once.
    FakeCardew cardew(runtime / "Cardew.window", DdeServiceSocket().str());
    ASSERT_TRUE(cardew.Said("listening"));
    const DWORD clock = GetTickCount();
    f.Cardew1->Click();
    EXPECT_TRUE(cardew.Said("received FIND Cardew"));
    EXPECT_TRUE(cardew.Said("received SHOW 7 1"));
    EXPECT_TRUE(cardew.Said("received POST 7 34640 1 0"));
    EXPECT_TRUE(RecordedStartedPrograms().empty()) << "no start";
    EXPECT_EQ(GetTickCount(), clock) << "no wait";

    // 5. It opens the conversation: the caption says so.
    EXPECT_TRUE(WaitUntil([&] { return f.Caption().str() == "Dravo KernoV2.05.02 Cardew connecting"; }))
        << f.Caption().str();
    EXPECT_TRUE(cardew.Said("topic 1"));

    // 6. It disconnects: the caption without the suffix.
    cardew.Tell("disconnect\n");
    EXPECT_TRUE(WaitUntil([&] { return f.Caption().str() == "Dravo KernoV2.05.02"; })) << f.Caption().str();

    // 7. Help > About Marlowen TECHNOLOGY CO. LTD. with the maker's page set.
    f.IniFile->WriteString("Help", "MakerWebPage", "https://example.org/");
    EXPECT_EQ(f.H_AboutQuellor->Caption(), "About Marlowen TECHNOLOGY CO. LTD.");
    f.H_AboutQuellor->Click();
    EXPECT_EQ(RecordedOpenedDocuments(), std::vector<AnsiString>{"https://example.org/"});
}

}  // namespace
