// The gear analysis over clouds of a 12-tooth gear's outline of growing
// size: one pass for the circle fit, one for the bins, one walk round the
// bins, so the time grows linearly with the points.
#include "commands/GearAnalysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The outline of the simulated part's gear (tip 1.75, root 1.3125, radial
// flanks), n points spread along its length, with a small wobble standing in
// for edge noise.
void GearCloud(int n, std::vector<double>& x, std::vector<double>& y)
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr int Teeth = 12;
    constexpr double Tip = 1.75, Root = 1.3125;
    const double pitch = 2 * Pi / Teeth;
    const double perTooth = Tip * pitch / 2 + Root * pitch / 2 + 2 * (Tip - Root);
    x.clear();
    y.clear();
    for (int i = 0; i < n; ++i) {
        const double s = perTooth * Teeth * i / n;
        const int k = static_cast<int>(s / perTooth);
        double u = s - k * perTooth;
        const double c = k * pitch;
        double r, a;
        if (u < Tip * pitch / 2) {
            r = Tip, a = c - pitch / 4 + u / Tip;
        } else if ((u -= Tip * pitch / 2) < Tip - Root) {
            r = Tip - u, a = c + pitch / 4;
        } else if ((u -= Tip - Root) < Root * pitch / 2) {
            r = Root, a = c + pitch / 4 + u / Root;
        } else {
            u -= Root * pitch / 2;
            r = Root + u, a = c + 3 * pitch / 4;
        }
        r += 0.0005 * std::sin(i * 12.9898);
        x.push_back(151.0 + r * std::cos(a));
        y.push_back(88.0 + r * std::sin(a));
    }
}

void BM_AnalyseGear(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x, y;
    GearCloud(n, x, y);
    TGearOutline outline;
    if (!AnalyseGearOutline(x, y, outline) || outline.Teeth != 12) {
        state.SkipWithError("the cloud is not analysed as the 12-tooth gear");
        return;
    }
    for (auto _ : state) {
        const bool finished = AnalyseGearOutline(x, y, outline);
        benchmark::DoNotOptimize(finished);
        benchmark::DoNotOptimize(outline.TipRadius);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_AnalyseGear)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);  // mean, median and spread of five runs
