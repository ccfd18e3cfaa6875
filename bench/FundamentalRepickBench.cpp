// One re-pick click of a paused run's fundamental on the main window
// started as the program's entry starts it on the simulated machine (colour
// camera, scales on the simulated stage): the automatic circle at the click
// on the tick's frame, the circle added to the document and the tolerances
// of the taught copy carried onto it. Reported as the median against the
// live timer's 150 ms interval.
#include "RunningWindow.h"

#include "commands/ToolClickDispatcher.h"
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
        // An X-axis fundamental of two automatic circles: the run pauses at
        // once for its picks; the centre hole lies under the camera.
        for (uint16_t op : {OpFundamentalXAxis, OpFundamentalXAxisFirst, OpFundamentalXAxisSecond}) {
            TAutoMethodInspection step;
            step.OpCode = op;
            p.Steps.push_back(step);
        }
        Start();
    }
};

void Fail(benchmark::State& state, const std::string& reason)
{
    std::fprintf(stderr, "FundamentalRepickBench: %s\n", reason.c_str());
    state.SkipWithError(reason.c_str());
}

void BM_RepickClickOnTheCentreHole(benchmark::State& state)
{
    RunningWindow window;
    TMainForm& f = *window.form;
    TAutoInspection& program = f.AutoInspection;
    std::string unusable = window.Unusable();
    if (unusable.empty()) {
        f.timerLive->Tick();  // pauses at the fundamental
        if (!program.Paused || program.ExecStepIndex != 1 || !f.FundamentalPickRoutes)
            unusable = "the run did not pause at its fundamental";
    }
    if (!unusable.empty()) {
        Fail(state, unusable);
        return;
    }
    const int x = f.imageRawImage->Width() / 2;
    const int y = f.imageRawImage->Height() / 2;
    auto& elements = f.GeometricSet.Elements;
    // The taught copy: the circle of a first click, with a diameter tolerance.
    f.FundamentalPickRoutes->RepickFundamentalFeature(f, x, y);
    auto* taught = elements.size() == 1 ? dynamic_cast<TCircle*>(elements[0].get()) : nullptr;
    if (!taught || !(taught->GetRadius() > 0.9)) {
        Fail(state, "no circle at the centre hole");
        return;
    }
    TStandardValue_Tolerance& diameter = taught->Tolerances[TCircle::DiameterTolerance];
    diameter.Nominal = 2.0;
    diameter.HasNominal = true;
    diameter.UpperTolerance = 0.01;
    diameter.HasUpperTolerance = true;
    program.Steps[1].Copy1 = CopyElement(*taught);
    program.Steps[1].Copy1Valid = 1;
    elements.clear();
    f.FundamentalRunPick = 0;
    program.StepDone = 0;
    long long picks = 0;
    for (auto _ : state) {
        f.FundamentalPickRoutes->RepickFundamentalFeature(f, x, y);
        state.PauseTiming();
        const auto* circle = elements.size() == 1 ? dynamic_cast<const TCircle*>(elements[0].get()) : nullptr;
        if (!circle || circle->Tolerances[TCircle::DiameterTolerance].Nominal != 2.0) {
            Fail(state, "the re-pick added no circle with the taught tolerance");
            break;
        }
        ++picks;
        elements.clear();
        f.FundamentalRunPick = 0;
        program.StepDone = 0;
        state.ResumeTiming();
    }
    state.counters["picks"] = static_cast<double>(picks);
    state.counters["interval_ms"] = 150;
}

}  // namespace

// The aggregates include the median.
BENCHMARK(BM_RepickClickOnTheCentreHole)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
