// Speed of the image library's hot paths: the caliper on windows of several
// lengths, and whole-frame operations on a 640 x 480 camera frame. Every
// benchmark also reports the heap allocations it made per iteration.
#include "imaging/QevImage.h"
#include "imaging/QevMeasure.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A grey frame with vertical bars of several widths and contrasts, so that a
// horizontal caliper meets an edge every few pixels.
void PaintBars(QevImageBW8& image, int width, int height)
{
    image.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *image.PixelAddress(x, y) = static_cast<unsigned char>((x / 13) % 2 ? 60 + (x / 26) % 5 * 30 : 20);
}

void ReportAllocations(benchmark::State& state, long long before)
{
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
}

void BM_CaliperMeasure(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const int halfWidth = static_cast<int>(state.range(1));
    QevImageBW8 image;
    PaintBars(image, 1024, 64);
    auto gauge = std::make_unique<QevMeasure>();
    gauge->SetHalfWidth(halfWidth);
    gauge->SetWindow(100, 32, 100 + length - 1, 32);
    gauge->Measure(&image, true, true);  // the profile vectors grow once
    const long long before = allocations.load();
    for (auto _ : state) {
        gauge->Measure(&image, true, true);
        benchmark::DoNotOptimize(gauge->GetPeakCount(0));
    }
    ReportAllocations(state, before);
    state.counters["edges"] = gauge->GetPeakCount(0) + gauge->GetPeakCount(1);
}
BENCHMARK(BM_CaliperMeasure)->ArgsProduct({{50, 200, 800}, {0, 5}})->ArgNames({"length", "halfWidth"});

void BM_ThresholdFrame(benchmark::State& state)
{
    QevImageBW8 frame;
    PaintBars(frame, 640, 480);
    QevImageBW8 work;
    QevImage op;
    const long long before = allocations.load();
    for (auto _ : state) {
        op.CopyBW8(&frame, &work);
        op.Threshold(&work, 1, 0, 100);
        benchmark::DoNotOptimize(work.PixelAddress(0, 0));
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ThresholdFrame);

void BM_CopyColourFrame(benchmark::State& state)
{
    QevImageC24 frame;
    frame.Resize(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640 * 3; ++x) frame.PixelAddress(0, y)[x] = static_cast<unsigned char>(x + y);
    QevImageC24 copy;
    QevImage op;
    const long long before = allocations.load();
    for (auto _ : state) {
        op.CopyC24(&frame, &copy);
        benchmark::DoNotOptimize(copy.PixelAddress(0, 0));
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 3);
}
BENCHMARK(BM_CopyColourFrame);

}  // namespace
