// The least-squares fits of the circle and the regression line over growing
// point counts: both set up and solve their normal equations in time linear
// in the number of points.
#include "geometry/Circle.h"
#include "geometry/RegressionLine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A small, repeatable wobble standing in for edge noise.
double Wobble(int i)
{
    return 0.002 * std::sin(i * 12.9898);
}

void BM_CircleFit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TCircle circle;
    circle.SetPointCount(n);
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        const double r = 2.5 + Wobble(i);
        circle.Points[i].X = 150.0 + r * std::cos(a);
        circle.Points[i].Y = 100.0 + r * std::sin(a);
    }
    for (auto _ : state) {
        const bool fitted = circle.FitLeastSquares();
        benchmark::DoNotOptimize(fitted);
        benchmark::DoNotOptimize(circle.Radius);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RegressionLineFit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TRegressionLine line;
    line.Points.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 10.0 * i / n;
        line.Points[i].X = 120.0 + t;
        line.Points[i].Y = 80.0 + 0.3 * t + Wobble(i);
    }
    for (auto _ : state) {
        const bool fitted = line.Fit();
        benchmark::DoNotOptimize(fitted);
        benchmark::DoNotOptimize(line.End.Y);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_CircleFit)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK(BM_RegressionLineFit)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();
