// Pixel-to-machine conversion of one edge point, per mapping model: the cost
// every edge point of every gauging run pays.
#include "geometry/Calibrate.h"

#include <benchmark/benchmark.h>

namespace {

// The benchmark's argument is the mapping method, so each model gets its own timing.
void BM_ImageToMachine(benchmark::State& state)
{
    TCalibrate c;
    c.Method = static_cast<BYTE>(state.range(0));
    const double projective[8] = {0.01, 0.002, 5, -0.001, -0.01, 3, 0.0001, 0.0002};
    // Both coefficient sets are filled whichever model runs; Method alone selects between them.
    for (int i = 0; i < 8; ++i) c.CoeffLinearMatrix.RowPtr[i][0] = projective[i];
    const double secondOrder[12] = {1e-6, 2e-7, 1e-6, 0.01, 0, 5, 2e-7, 1e-6, 3e-7, 0, -0.01, 3};
    for (int i = 0; i < 12; ++i) c.CoeffNonLinear.RowPtr[i][0] = secondOrder[i];
    TImgPoint stage;
    stage.X = 120.0;
    stage.Y = 80.0;
    c.SetStagePosition(stage);
    TImgPoint p(0.0, 0.0);
    double u = 0.0;
    for (auto _ : state) {
        // The point moves along a diagonal, from (0, 480) to (1, 479) and on, so successive
        // conversions get different input. After u = 640 it starts again at 0.
        p.PixelX = u;
        p.PixelY = 480.0 - u;
        c.ImageToMachine(p);
        benchmark::DoNotOptimize(p.X);
        benchmark::DoNotOptimize(p.Y);
        u = u < 640.0 ? u + 1.0 : 0.0;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_ImageToMachine)->Arg(TCalibrate::MethodLinear)->Arg(TCalibrate::MethodMatrix)->Arg(TCalibrate::MethodNonLinear);
