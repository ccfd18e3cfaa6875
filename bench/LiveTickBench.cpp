// One tick of the main window's live timer on the simulated machine: a still
// picture (the program's own work), the colour and grey cameras, PAL, the
// stage moved every tick with circles in the document, and the grab alone.
// The window is shown and bound as the start-up binds it (the measuring
// object on the document, the identification map and the calibration the
// first run seeds), and each tick ends with the repaints it asked for, so
// the overlay draws every element the program would. Each reports the heap
// allocations of one tick; the stage-moved rows also report their time
// against the empty document's.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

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

// The calibration a first run on the simulated machine gets (scripts/run):
// 0.01 mm a pixel, the lens centre at pixel (322.5, 238.5), image x against
// the counted X.
void SeedCalibration(TMainForm& f)
{
    static const double seeded[6] = {-0.01, 0.0, 3.225, 0.0, 0.01, -2.385};
    for (int i = 0; i < 6; ++i)
        f.Calibrate.CoeffLinear.Data[i] = seeded[i];
    f.Calibrate.bLenCenter = true;
    f.Calibrate.LenCenter.PixelX = 322.5;
    f.Calibrate.LenCenter.PixelY = 238.5;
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

struct LiveWindow {
    std::unique_ptr<TMainForm> form;

    LiveWindow(Source source, int elements)
    {
        SimMachine::Instance().Reset();
        // The live timer is ticked here, never by a clock of its own.
        UseVirtualClock(true);
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindDocumentViews();
        f.GeometricSet.PlotImage = f.PlotImage;
        TIniFile parameters(AnsiString(QDir::tempPath().toStdString() + "/LiveTickBenchPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
        f.BindMeasuringObject();
        SeedCalibration(f);
        f.MeasureUI.Measure.SetObjectPoint(f.Calibrate.LenCenter.PixelX, f.Calibrate.LenCenter.PixelY);
        TImgPoint stage;
        f.ReadStagePosition(stage);
        f.Calibrate.SetStagePosition(stage);
        TImgPoint origin = f.Calibrate.LenCenter;
        f.Calibrate.SetImageOrigin(origin);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        f.CrossAxis.Center = f.MeasureUI.Measure.GetObjectPoint();
        f.imageRawImage->Picture()->Bitmap()->SetSize(source == Source::Pal ? 768 : 640,
                                                      source == Source::Pal ? 576 : 480);
        if (source == Source::Still) {
            f.ColourImage.Resize(640, 480);
            f.LoadBmp->SetChecked(true);
        } else {
            const int standard =
                source == Source::Pal ? TDravoFrameGrabber::StandardPal : TDravoFrameGrabber::StandardNtsc;
            f.TenMoonsGrabber =
                std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1, standard, 1, 1, 1, nullptr);
            f.ActiveGrabber = f.TenMoonsGrabber.get();
            f.CurrentCamera = 1;
            f.CameraGray[1] = source == Source::Grey;
            f.P_Camera->SetChecked(true);
        }
        AddCircles(f, elements);
        f.Show();
        QApplication::processEvents();
        f.timerLive->SetEnabled(true);
        Tick();  // the first frame counts as a stage move
    }
    ~LiveWindow()
    {
        form->timerLive->SetEnabled(false);
        form.reset();
        UseVirtualClock(false);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyComponents();
    return 0;
}
