// One tick of the main window's live timer while a taught program runs on
// the simulated machine (colour camera, scales on the simulated stage):
// waiting for the stage (the arrow drawn on the live image), and executing a
// circle step on the tick's frame. The step's runner is set here: it fits a
// circle through eight points clicked around the step's click, as the
// geometry circle tool's fit does. The camera's grab alone is reported apart;
// the live timer's interval is 150 ms.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/WinApi.h"
#include "program/StepRunners.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr uint16_t CircleFitOp = 65;

// Eight clicked points on a circle of 120 pixels about the step's click,
// fitted as the circle tool's right click fits them.
bool FitCircleAtClick(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    TMeasureUI& ui = *program.MeasureUI;
    ui.ClickedPoints.clear();
    for (int i = 0; i < 8; ++i) {
        const double a = i * 0.785398163397448;
        TImgPoint p(step.ClickX + 120 * std::cos(a), step.ClickY + 120 * std::sin(a));
        program.Calibrate->ImageToMachine(p);
        ui.ClickedPoints.push_back(p);
    }
    const size_t before = program.Document->Elements.size();
    ui.MakeCircleFromPoints();
    return program.Document->Elements.size() == before + 1;
}

struct RunningWindow {
    std::unique_ptr<TMainForm> form;

    RunningWindow()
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
        f.MeasureUI.SetDocument(&f.GeometricSet);
        f.MeasureUI.SetAutoInspection(&f.AutoInspection);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        f.CNC.Motorised = false;
        f.imageRawImage->Picture()->Bitmap()->SetSize(640, 480);
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01, a[2] = -3.2, a[4] = -0.01, a[5] = 2.4;
        TIniFile parameters(AnsiString(QDir::tempPath().toStdString() + "/ProgramRunBenchPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
        if (f.CounterCard)
            for (bool& sign : f.CounterCard->AxisSign) sign = false;
        f.MeasureUI.CounterCard = f.CounterCard.get();
        f.TenMoonsGrabber = std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1,
                                                               TDravoFrameGrabber::StandardNtsc, 1, 1, 1, nullptr);
        f.ActiveGrabber = f.TenMoonsGrabber.get();
        f.CurrentCamera = 1;
        f.P_Camera->SetChecked(true);
        TAutoInspection& p = f.AutoInspection;
        p.Document = &f.GeometricSet;
        p.StepList = f.ListBox1;
        p.Calibrate = &f.Calibrate;
        p.LiveImage = f.imageRawImage;
        p.ImageList3 = f.ImageList3;
        p.StageController = &f.CNC;
        // The circle step where the stage starts, then a step 20 mm away
        // that keeps the run waiting (and the end-of-run box away).
        for (double x : {0.0, 20.0}) {
            TAutoMethodInspection step;
            step.OpCode = CircleFitOp;
            step.StageX = x;
            step.ClickX = 320;
            step.ClickY = 240;
            p.Steps.push_back(step);
        }
        p.RebuildStepList();
        SetStepRunner(CircleFitOp, FitCircleAtClick);
        f.timerLive->SetEnabled(true);
        f.timerLive->Tick();  // the first frame counts as a stage move
        f.Btn_AIRun->Click();
    }
    ~RunningWindow()
    {
        form->AutoInspection.StopRun();
        form->timerLive->SetEnabled(false);
    }
};

void BM_RunTickWaitingForTheStage(benchmark::State& state)
{
    RunningWindow window;
    TAutoInspection& program = window.form->AutoInspection;
    window.form->timerLive->Tick();  // runs the first step; the second waits
    for (auto _ : state)
        window.form->timerLive->Tick();
    state.counters["arrow_shown"] = program.ArrowShown;
    state.counters["interval_ms"] = 150;
}

void BM_RunTickExecutingACircleStep(benchmark::State& state)
{
    RunningWindow window;
    TMainForm& f = *window.form;
    TAutoInspection& program = f.AutoInspection;
    long long executed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.GeometricSet.Clear();
        program.StopRun();
        program.StartRun();
        state.ResumeTiming();
        f.timerLive->Tick();
        executed += static_cast<long long>(f.GeometricSet.Elements.size());
    }
    state.counters["circles_per_tick"] =
        state.iterations() ? static_cast<double>(executed) / static_cast<double>(state.iterations()) : 0.0;
    state.counters["interval_ms"] = 150;
}

void BM_RunTickCameraGrabAlone(benchmark::State& state)
{
    RunningWindow window;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.form->ActiveGrabber->AcquireColor());
}

}  // namespace

BENCHMARK(BM_RunTickWaitingForTheStage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunTickExecutingACircleStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunTickCameraGrabAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
