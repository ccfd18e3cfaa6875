// One tick of the main window's live timer while a taught program runs on
// the simulated machine (colour camera, scales on the simulated stage):
// waiting for the stage (the arrow drawn on the live image), and executing a
// gauging circle step on the tick's frame (its search on the hole under the
// camera). The camera's grab alone is reported apart; the live timer's
// interval is 150 ms.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "geometry/Circle.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The boxes the run showed, answered at once: a failing step's "Measuring
// Failed" must end the case, not wait for a press.
std::vector<std::string> ShownBoxes;

struct RunningWindow {
    std::unique_ptr<TMainForm> form;
    // Machine position minus the card's reading: the scales count from where
    // the stage stood when the card was opened.
    double offsetX = 0.0;
    double offsetY = 0.0;

    RunningWindow()
    {
        SimMachine::Instance().Reset();
        SimMachine::Instance().Camera().SetNoise(0.0);
        ShownBoxes.clear();
        Responder().Reset();
        Responder().SetHandler([](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            ShownBoxes.emplace_back(r.Text.c_str());
            TDialogAnswer answer;
            answer.Result = IDOK;
            return answer;
        });
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindMeasuringObject();
        f.MeasureUI.SetCNC(&f.CNC);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        f.CNC.Motorised = false;
        f.imageRawImage->Picture()->Bitmap()->SetSize(640, 480);
        // The simulated camera at zoom 0: 0.01 mm a pixel, the stage reading
        // seen at the lens centre (322.5, 238.5), image y against machine Y.
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01, a[2] = -3.225, a[4] = -0.01, a[5] = 2.385;
        TIniFile parameters(AnsiString(QDir::tempPath().toStdString() + "/ProgramRunBenchPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
        if (f.CounterCard)
            for (bool& sign : f.CounterCard->AxisSign) sign = false;
        f.MeasureUI.CounterCard = f.CounterCard.get();
        if (f.CounterCard) {
            offsetX = SimMachine::Instance().Position(SimAxis::X) - f.CounterCard->Readout(0);
            offsetY = SimMachine::Instance().Position(SimAxis::Y) - f.CounterCard->Readout(1);
        }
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
        // The centre hole under the camera at power-up, then the larger hole
        // 22 mm away, which keeps the run waiting (and the end-of-run box
        // away).
        for (const char* name : {"Centre hole R1", "Hole R1.5"}) {
            const SimFeature* hole = SimTestPart::Find(name);
            if (!hole) continue;
            // The gauging circle tool's step, replayed by its own runner: its
            // three handles on the rim of the hole, band widths 7 pixels.
            TAutoMethodInspection step;
            step.OpCode = OpGaugingCircle;
            step.StageX = hole->X - offsetX;
            step.StageY = hole->Y - offsetY;
            for (int i = 0; i < 3; ++i) {
                const double angle = (30.0 + 120.0 * i) * 0.0174532925199433;
                step.ImagePoints1[i].X = step.StageX + hole->Radius * std::cos(angle);
                step.ImagePoints1[i].Y = step.StageY + hole->Radius * std::sin(angle);
            }
            step.ToolParameter2 = 7;
            step.ToolParameter3 = 7;
            p.Steps.push_back(step);
        }
        p.RebuildStepList();
        f.timerLive->SetEnabled(true);
        f.timerLive->Tick();  // the first frame counts as a stage move
        f.Btn_AIRun->Click();
    }
    ~RunningWindow()
    {
        form->AutoInspection.StopRun();
        form->timerLive->SetEnabled(false);
        Responder().Reset();
    }
    // Why the window cannot serve the cases, or empty.
    std::string Unusable() const
    {
        if (!form->CounterCard) return "no counter card on the simulated machine";
        if (form->AutoInspection.Steps.size() != 2) return "a hole of the test part is missing";
        if (!form->AutoInspection.RunMode) return "the run did not start";
        return {};
    }
};

// The boxes shown, for an error message.
std::string Boxes()
{
    std::string all;
    for (const std::string& text : ShownBoxes) all += (all.empty() ? "" : " / ") + text;
    return all;
}

// Ends the case with its reason. The console lists only aggregates, which
// leave failed repetitions out, so the reason also goes to stderr.
void Fail(benchmark::State& state, const std::string& reason)
{
    std::fprintf(stderr, "ProgramRunBench: %s\n", reason.c_str());
    state.SkipWithError(reason.c_str());
}

void BM_RunTickWaitingForTheStage(benchmark::State& state)
{
    RunningWindow window;
    TAutoInspection& program = window.form->AutoInspection;
    std::string unusable = window.Unusable();
    if (unusable.empty()) {
        window.form->timerLive->Tick();  // runs the first step; the second waits
        if (!program.RunMode || program.ExecStepIndex != 1)
            unusable = "the centre hole's step did not run: " + Boxes();
    }
    if (!unusable.empty()) {
        Fail(state, unusable);
        return;
    }
    for (auto _ : state)
        window.form->timerLive->Tick();
    if (!program.ArrowShown || program.ExecStepIndex != 1)
        Fail(state, "the run stopped waiting for the stage");
    state.counters["arrow_shown"] = program.ArrowShown;
    state.counters["interval_ms"] = 150;
}

void BM_RunTickExecutingACircleStep(benchmark::State& state)
{
    RunningWindow window;
    TMainForm& f = *window.form;
    TAutoInspection& program = f.AutoInspection;
    const std::string unusable = window.Unusable();
    if (!unusable.empty()) {
        Fail(state, unusable);
        return;
    }
    long long circles = 0;
    double radius = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        f.GeometricSet.Clear();
        program.StopRun();
        program.StartRun();
        state.ResumeTiming();
        f.timerLive->Tick();
        state.PauseTiming();
        const auto& elements = f.GeometricSet.Elements;
        const auto* circle = elements.size() == 1 ? dynamic_cast<const TCircle*>(elements[0].get()) : nullptr;
        if (!circle || !program.RunMode || std::abs(circle->GetRadius() - 1.0) > 0.01) {
            Fail(state, "the gauging circle step measured no circle of the centre hole's radius 1 mm: " + Boxes());
            break;  // the timer stays paused: a skipped case is not timed
        }
        ++circles;
        radius = circle->GetRadius();
        state.ResumeTiming();
    }
    state.counters["circles"] = static_cast<double>(circles);
    state.counters["radius_mm"] = radius;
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
    // Boxes are answered by the handler the window sets, never shown.
    Responder().SetScripted(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyComponents();
    return 0;
}
