// One tick of the main window's live timer on the simulated machine: a still
// picture (the program's own work), the colour and grey cameras, PAL, the
// stage moved every tick with circles in the document, and the grab alone.
// The window is made, shown and started through the program's own start
// (its entry's forms, the settings file with the calibration the first run
// seeds, the live timer's start), and each tick ends with the repaints it
// asked for, so the overlay draws every element the program would. Each reports the heap
// allocations of one tick; the stage-moved rows also report their time
// against the empty document's.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

enum class Source { Still, Colour, Grey, Pal };

// The settings file of the program folder: the calibration a first run on
// the simulated machine gets (scripts/run: 0.01 mm a pixel, the lens centre
// at pixel (322.5, 238.5), image x against the counted X) and the camera's
// image type (grey) and sync (PAL) the acquisition dialog reads when the
// main window is shown.
std::string Settings(Source source)
{
    std::string ini =
        "[CoeffLinear]\nCoeffLinear0=-0.01\nCoeffLinear1=0\nCoeffLinear2=3.225\nCoeffLinear3=0\n"
        "CoeffLinear4=0.01\nCoeffLinear5=-2.385\n"
        "[ZoomCalibration]\nbLenCenter=1\nLenCenterU=322.5\nLenCenterV=238.5\n";
    ini += "[CCD]\nSynType=" + std::string(source == Source::Grey ? "1" : "0") +
           "\nImgType=" + std::string(source == Source::Pal ? "1" : "0") + "\n";
    return ini;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Circles of 0.08 mm radius on a 0.2 mm grid of 50 columns, centred on the
// field of view: 1,000 of them fill it; more run past its top and bottom.
void AddCircles(TMainForm& f, int count)
{
    const int rows = (count + 49) / 50;
    f.GeometricSet.DxfInputActive = true;  // no full redraw after each element
    for (int i = 0; i < count; ++i) {
        TImgCircle c;
        c.Centre.X = (i % 50 - 24.5) * 0.2;
        c.Centre.Y = (i / 50 - (rows - 1) * 0.5) * 0.2;
        c.Radius = 0.08;
        c.Diameter = 0.16;
        c.MaxDistance = c.MinDistance = c.Radius;
        f.GeometricSet.AddImageElement(&c);
    }
    f.GeometricSet.DxfInputActive = false;
}

// The main window started as the program's entry starts it, in a program
// folder of its own: the entry's forms created in their order (the main
// window's creation reads the settings, opens the simulated devices and
// binds the measuring object), the window shown (the acquisition dialog
// opens the camera), and the live timer's first ticks, whose start asks
// for the home search (answered No) and switches the camera on. The still
// picture is then loaded as the operator loads it: the camera off and a
// black 640 x 480 picture opened.
struct LiveWindow {
    std::string home;
    TMainForm* form = nullptr;

    LiveWindow(Source source, int elements)
    {
        std::string pattern = QDir::tempPath().toStdString() + "/LiveTickBench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a program folder");
        home = pattern;
        ::setenv("DRAVO_HOME", home.c_str(), 1);
        WriteFile(ProgramSettingsFileName().str(), Settings(source));
        const std::string picture = home + "/still.bmp";
        if (source == Source::Still) {
            TBitmap black;
            black.SetSize(640, 480);
            black.SaveToFile(AnsiString(picture));
        }

        SimMachine::Instance().Reset();
        // The live timer is ticked here, never by a clock of its own.
        UseVirtualClock(true);
        LiveStartStep = 0;
        LiveStartCounting = true;
        LastStagePosition = TImgPoint();
        Responder().Reset();
        Responder().SetHandler([picture](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            TDialogAnswer answer;
            if (r.Kind == TDialogKind::OpenDialog) {
                answer.Result = IDOK;
                answer.Text = AnsiString(picture);
                return answer;
            }
            return std::nullopt;  // the home search: No, its safe answer
        });
        for (const TProgramFormRow& row : ProgramFormTable())
            if (row.Create)
                row.Create();
        form = MainForm;
        TMainForm& f = *form;
        f.Show();
        QApplication::processEvents();
        for (int i = 0; i < 10 && LiveStartCounting; ++i)
            Tick();
        if (LiveStartCounting)
            throw std::runtime_error("the live timer did not start");
        if (source == Source::Still) {
            f.P_CameraClick(&f);
            f.LoadBmpClick(&f);
        }
        AddCircles(f, elements);
        // The next frame counts as a stage move, so the overlay takes the
        // elements just added.
        LastStagePosition = TImgPoint();
        Tick();
    }
    ~LiveWindow()
    {
        form->timerLive->SetEnabled(false);
        Responder().Reset();
        Application->ResetForTest();
        MainForm = nullptr;
        AcquisitionDeviceForm = nullptr;
        DepthFm = nullptr;
        UISetupForm = nullptr;
        GearFm = nullptr;
        AboutBox = nullptr;
        OpticalSetUpFm = nullptr;
        PlaneCabForm = nullptr;
        SetupPasswordForm = nullptr;
        ChangePasswordForm = nullptr;
        UseVirtualClock(false);
        ::unsetenv("DRAVO_HOME");
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    // One tick and the repaints it leaves to the event loop.
    void Tick()
    {
        form->timerLive->Tick();
        QApplication::processEvents();
    }
};

// The time of one stage-moved tick on the empty document, per source, over
// all its repetitions, for the ratio of the rows with elements.
struct TEmptyTicks {
    double Seconds = 0.0;
    long long Ticks = 0;
};
std::map<int, TEmptyTicks> emptyTicks;

void Run(benchmark::State& state, Source source, int elements, bool moveStage)
{
    LiveWindow window(source, elements);
    long long allocated = 0;
    long long ticks = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        if (moveStage) {
            state.PauseTiming();
            SimMachine::Instance().MoveBy(SimAxis::X, ticks % 2 ? -0.01 : 0.01);
            state.ResumeTiming();
        }
        const long long before = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        window.Tick();
        spent += std::chrono::steady_clock::now() - start;
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = ticks ? static_cast<double>(allocated) / ticks : 0.0;
    state.counters["elements"] = elements;
    if (moveStage && ticks) {
        const double seconds = std::chrono::duration<double>(spent).count();
        if (elements == 0) {
            TEmptyTicks& empty = emptyTicks[static_cast<int>(source)];
            empty.Seconds += seconds;
            empty.Ticks += ticks;
        }
        const auto empty = emptyTicks.find(static_cast<int>(source));
        if (empty != emptyTicks.end() && empty->second.Seconds > 0.0)
            state.counters["ratio_to_empty"] =
                (seconds / static_cast<double>(ticks)) / (empty->second.Seconds / static_cast<double>(empty->second.Ticks));
    }
}

void BM_TickStillPicture(benchmark::State& state) { Run(state, Source::Still, 0, false); }
void BM_TickColourCamera(benchmark::State& state) { Run(state, Source::Colour, 0, false); }
void BM_TickGreyCamera(benchmark::State& state) { Run(state, Source::Grey, 0, false); }
void BM_TickPal(benchmark::State& state) { Run(state, Source::Pal, 0, false); }
void BM_TickStageMoved(benchmark::State& state) { Run(state, Source::Still, static_cast<int>(state.range(0)), true); }

void BM_GrabAlone(benchmark::State& state)
{
    LiveWindow window(Source::Colour, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.form->ActiveGrabber->AcquireColor());
}

}  // namespace

BENCHMARK(BM_TickStillPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickColourCamera)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickGreyCamera)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickPal)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickStageMoved)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GrabAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBeepSound(false);
    Responder().SetScripted(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyComponents();
    return 0;
}
