// One tick of the main window's live timer while a taught program runs on
// the simulated machine (colour camera, scales on the simulated stage):
// waiting for the stage (the arrow drawn on the live image), and executing a
// gauging circle step on the tick's frame (its search on the hole under the
// camera). The camera's grab alone is reported apart; the live timer's
// interval is 150 ms.
#include "RunningWindow.h"

#include "geometry/Circle.h"
#include "platform/sim/SimTestPart.h"
#include "platform/win/WinApi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct RunningWindow : TBenchRunningWindow {
    RunningWindow()
    {
        TMainForm& f = *form;
        TAutoInspection& p = f.AutoInspection;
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
            const TReading reading = ReadingAt(hole->X, hole->Y);
            step.StageX = reading.X;
            step.StageY = reading.Y;
            for (int i = 0; i < 3; ++i) {
                const double angle = (30.0 + 120.0 * i) * 0.0174532925199433;
                step.ImagePoints1[i].X = step.StageX + hole->Radius * std::cos(angle);
                step.ImagePoints1[i].Y = step.StageY + hole->Radius * std::sin(angle);
            }
            step.ToolParameter2 = 7;
            step.ToolParameter3 = 7;
            p.Steps.push_back(step);
        }
        Start();
    }
    std::string Unusable() const
    {
        if (form->CounterCard && form->AutoInspection.Steps.size() != 2) return "a hole of the test part is missing";
        return TBenchRunningWindow::Unusable();
    }
};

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
            unusable = "the centre hole's step did not run: " + window.Boxes();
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
            Fail(state, "the gauging circle step measured no circle of the centre hole's radius 1 mm: " + window.Boxes());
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

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
