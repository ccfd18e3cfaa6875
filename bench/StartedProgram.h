// The program started as its entry starts it, for the benchmarks that time
// work on the running main window. A program folder of its own (DRAVO_HOME)
// holds the files a benchmark seeds before the start; the start then creates
// the entry's forms in the entry's order (the main window's creation reads
// the settings, opens the simulated devices and binds the document's views,
// the measuring object and the measuring program), shows the main window
// (the acquisition dialog opens the camera) and runs the live timer's start,
// whose home search question a benchmark answers with anything but Yes (the
// scripted default is No).
// The end takes the forms away, so a benchmark that starts the program again
// starts it as a new process would.
#pragma once

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

class TStartedProgram {
public:
    // Virtual: the live timer and every other timer run only when a
    // benchmark ticks them (no tick of its own falls into a timed case).
    // Real: the timers run on the wall clock, as in the running program.
    enum class TClock { Virtual, Real };

    // The program folder made and named, the simulated machine powered up
    // afresh and the boxes answered by script (a benchmark sets its own
    // handler before Start).
    explicit TStartedProgram(TClock clock = TClock::Virtual) : clock_(clock)
    {
        std::string pattern = QDir::tempPath().toStdString() + "/dravo-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a program folder");
        home_ = pattern;
        if (const char* old = std::getenv("DRAVO_HOME"))
            savedHome_ = old;
        ::setenv("DRAVO_HOME", home_.c_str(), 1);
        SimMachine::Instance().Reset();
        Responder().Reset();
        Responder().SetScripted(true);
        UseVirtualClock(clock_ == TClock::Virtual);
        ResetVirtualClock();
        // The live state a new process starts with.
        LiveStartStep = 0;
        LiveStartCounting = true;
        LastStagePosition = TImgPoint();
    }
    ~TStartedProgram()
    {
        if (form_)
            form_->timerLive->SetEnabled(false);
        Responder().Reset();
        Application->ResetForTest();
        ForgetProgramForms();
        UseVirtualClock(false);
        if (savedHome_)
            ::setenv("DRAVO_HOME", savedHome_->c_str(), 1);
        else
            ::unsetenv("DRAVO_HOME");
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    // The program's settings file, or a side file of the program folder by
    // its bare name ("DravoPAR.ini"), written before Start.
    static void WriteSettings(const std::string& text) { Write(ProgramSettingsFileName().str(), text); }
    static void WriteSideFile(const std::string& name, const std::string& text)
    {
        Write(ProgramFile(AnsiString(name)).str(), text);
    }
    // A side file's path in the program folder.
    static std::string SideFile(const std::string& name) { return ProgramFile(AnsiString(name)).str(); }

    // The entry's forms, the main window shown and the live timer's start
    // run through; throws when the start did not get the camera going.
    TMainForm& Start()
    {
        for (const TProgramFormRow& row : ProgramFormTable())
            if (row.Create)
                row.Create();
        if (!MainForm)
            throw std::runtime_error("the entry made no main window");
        form_ = MainForm;
        form_->Show();
        QApplication::processEvents();
        if (clock_ == TClock::Virtual) {
            for (int i = 0; i < 10 && LiveStartCounting; ++i)
                Tick();
        } else {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (LiveStartCounting && std::chrono::steady_clock::now() < until)
                Application->HandleMessage(10);
        }
        if (LiveStartCounting)
            throw std::runtime_error("the live timer did not start");
        if (!form_->P_Camera->Checked())
            throw std::runtime_error("the live timer's start did not switch the camera on");
        return *form_;
    }
    TMainForm& Form() const { return *form_; }

    // One tick of the live timer and the repaints it asked for.
    void Tick()
    {
        form_->timerLive->Tick();
        QApplication::processEvents();
    }

private:
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }

    TClock clock_;
    std::string home_;
    std::optional<std::string> savedHome_;
    TMainForm* form_ = nullptr;
};

// The body of main for the benchmarks on the started program: an offscreen
// application, the beep off, every box answered by script (never shown), the
// benchmarks asked for, then atEnd (for what a benchmark kept between its
// runs) and whatever forms are left freed.
inline int RunStartedProgramBenchmarks(int argc, char** argv, void (*atEnd)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBeepSound(false);
    Responder().SetScripted(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    Application->DestroyComponents();
    return 0;
}
