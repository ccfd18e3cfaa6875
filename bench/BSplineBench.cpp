// The B-spline's curve construction through growing numbers of points: chord
// parameters, knots, the banded interpolation system for the control points
// and the sampling of the curve, linear in the number of points.
#include "geometry/BSpline.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_BSplineBuildCurve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TBSpline spline;
    spline.SetCount(n);
    // A wavy outline some 20 mm long far out on the stage.
    for (int i = 0; i < n; ++i) {
        const double t = 20.0 * i / n;
        spline.Points[i].X = 150.0 + t;
        spline.Points[i].Y = 80.0 + 0.8 * std::sin(1.7 * t) + 0.1 * std::sin(13.0 * t);
    }
    for (auto _ : state) {
        spline.BuildCurve();
        benchmark::DoNotOptimize(spline.Curve.data());
        benchmark::DoNotOptimize(spline.ControlPoints.data());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_BSplineBuildCurve)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
