// One tick of the main window's live timer on the simulated machine: a still
// picture (the program's own work), the colour and grey cameras, PAL, the
// stage moved every tick with circles in the document, and the grab alone.
// The window is made, shown and started through the program's own start
// (StartedProgram.h: its entry's forms, the settings file with the
// calibration the first run seeds, the live timer's start), and each tick
// ends with the repaints it asked for, so the overlay draws every element
// the program would. Each reports the heap allocations of one tick; the
// stage-moved rows also report their time against the empty document's.
#include "StartedProgram.h"

#include "platform/vcl/Graphics.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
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
// folder of its own with the settings of the source (StartedProgram.h); the
// live timer's start asks for the home search (answered No) and switches
// the camera on. The still picture is then loaded as the operator loads it:
// the camera off and a black 640 x 480 picture opened.
struct LiveWindow {
    TStartedProgram program;
    TMainForm* form = nullptr;

    LiveWindow(Source source, int elements)
    {
        TStartedProgram::WriteSettings(Settings(source));
        const std::string picture = TStartedProgram::SideFile("still.bmp");
        if (source == Source::Still) {
            TBitmap black;
            black.SetSize(640, 480);
            black.SaveToFile(AnsiString(picture));
        }
        Responder().SetHandler([picture](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            TDialogAnswer answer;
            if (r.Kind == TDialogKind::OpenDialog) {
                answer.Result = IDOK;
                answer.Text = AnsiString(picture);
                return answer;
            }
            return std::nullopt;  // the home search: No, its safe answer
        });
        form = &program.Start();
        TMainForm& f = *form;
        if (source == Source::Still) {
            f.P_CameraClick(&f);
            f.LoadBmpClick(&f);
            if (!f.LoadBmp->Checked())
                throw std::runtime_error("the still picture was not loaded");
        }
        AddCircles(f, elements);
        // The next frame counts as a stage move, so the overlay takes the
        // elements just added.
        LastStagePosition = TImgPoint();
        Tick();
    }

    // One tick and the repaints it leaves to the event loop.
    void Tick() { program.Tick(); }
};

// The window of the row being run, kept over its repetitions: made anew for
// each, the 10,000 circles, added one at a time as the operator's
// measurements add them (each new tree node's selection lays the whole tree
// out again), took a minute of setting up for the row.
// A row is named by its function and its element count.
struct TKeptWindow {
    const char* row = nullptr;
    int elements = -1;
    std::unique_ptr<LiveWindow> window;
};
TKeptWindow kept;

LiveWindow& WindowFor(const char* row, Source source, int elements)
{
    if (!kept.window || kept.row != row || kept.elements != elements) {
        kept.window.reset();
        kept.window = std::make_unique<LiveWindow>(source, elements);
        kept.row = row;
        kept.elements = elements;
    }
    return *kept.window;
}

// The time of one stage-moved tick on the empty document, per source, over
// all its repetitions, for the ratio of the rows with elements.
struct TEmptyTicks {
    double Seconds = 0.0;
    long long Ticks = 0;
};
std::map<int, TEmptyTicks> emptyTicks;

void Run(benchmark::State& state, const char* row, Source source, int elements, bool moveStage)
{
    LiveWindow& window = WindowFor(row, source, elements);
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

void BM_TickStillPicture(benchmark::State& state) { Run(state, __func__, Source::Still, 0, false); }
void BM_TickColourCamera(benchmark::State& state) { Run(state, __func__, Source::Colour, 0, false); }
void BM_TickGreyCamera(benchmark::State& state) { Run(state, __func__, Source::Grey, 0, false); }
void BM_TickPal(benchmark::State& state) { Run(state, __func__, Source::Pal, 0, false); }
void BM_TickStageMoved(benchmark::State& state)
{
    Run(state, __func__, Source::Still, static_cast<int>(state.range(0)), true);
}

void BM_GrabAlone(benchmark::State& state)
{
    LiveWindow& window = WindowFor(__func__, Source::Colour, 0);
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
    return RunStartedProgramBenchmarks(argc, argv, [] { kept.window.reset(); });
}
