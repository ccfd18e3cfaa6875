// One frame of the simulated camera, the cost every tick of the live image
// pays on the simulated machine (the tick is 150 ms): grey and colour, NTSC
// and PAL sizes, over a plain stretch of the plate and over the dot grid,
// where most cells hold edges; and a whole grey acquisition through the
// TenMoons grabber (bitmap, flip and grey conversion included).
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// range(0): channels, range(1): width (640 or 768), range(2): 0 plain plate,
// 1 dot grid.
void BM_RenderFrame(benchmark::State& state)
{
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    const int channels = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = width == 640 ? 480 : 576;
    machine.SetPosition(state.range(2) ? SimPosition{166.0, 101.0, 75.0} : SimPosition{140.0, 100.0, 75.0});
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
    const SimFrameLayout layout{width, height, channels, width * channels, false};
    for (auto _ : state) {
        machine.Camera().Shoot({}, layout, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{1, 3}, {640, 768}, {0, 1}})
    ->ArgNames({"channels", "width", "dots"})
    ->Unit(benchmark::kMillisecond);

void BM_TenMoonsAcquireBW(benchmark::State& state)
{
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    machine.SetPosition({166.0, 101.0, 75.0});
    const int standard = static_cast<int>(state.range(0));
    TTenMoonsGrabber grabber(0, false, true, false, standard, 1, standard, 1, standard, 1, nullptr);
    if (!grabber.IsConnected()) {
        state.SkipWithError("the grabber did not connect");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(grabber.AcquireBW(0));
}
BENCHMARK(BM_TenMoonsAcquireBW)->Arg(1)->Arg(0)->ArgName("pal")->Unit(benchmark::kMillisecond);

}  // namespace
