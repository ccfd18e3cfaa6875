// One tick of the main window's live timer on the simulated machine: a still
// picture (the program's own work), the colour and grey cameras, PAL, the
// stage moved every tick with elements in the document, and the grab alone.
// Each reports the heap allocations of one tick.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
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

struct LiveWindow {
    std::unique_ptr<TMainForm> form;

    LiveWindow(Source source, int elements)
    {
        SimMachine::Instance().Reset();
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.MeasureUI.SetCalibration(&f.Calibrate, Screen);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        f.imageRawImage->Picture()->Bitmap()->SetSize(source == Source::Pal ? 768 : 640,
                                                      source == Source::Pal ? 576 : 480);
        TIniFile parameters(AnsiString(QDir::tempPath().toStdString() + "/LiveTickBenchPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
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
        f.GeometricSet.DxfInputActive = true;  // no full redraw after each element
        for (int i = 0; i < elements; ++i) {
            TImgPoint p(10 + i % 600, 10 + (i / 600) * 5);
            p.X = (i % 50) * 0.2;
            p.Y = (i / 50) * 0.2;
            f.GeometricSet.AddImageElement(&p);
        }
        f.GeometricSet.DxfInputActive = false;
        f.timerLive->SetEnabled(true);
        f.timerLive->Tick();  // the first frame counts as a stage move
    }
    ~LiveWindow() { form->timerLive->SetEnabled(false); }
};

void Run(benchmark::State& state, Source source, int elements, bool moveStage)
{
    LiveWindow window(source, elements);
    long long allocated = 0;
    long long ticks = 0;
    for (auto _ : state) {
        if (moveStage) {
            state.PauseTiming();
            SimMachine::Instance().MoveBy(SimAxis::X, ticks % 2 ? -0.01 : 0.01);
            state.ResumeTiming();
        }
        const long long before = allocations.load(std::memory_order_relaxed);
        window.form->timerLive->Tick();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = ticks ? static_cast<double>(allocated) / ticks : 0.0;
    state.counters["elements"] = elements;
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
