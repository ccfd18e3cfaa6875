// Saving and opening an SPC project: SaveSpcFile writes the count and every
// item's record through the atomic writer; LoadSpcFile reads the file whole,
// rebuilds every item from its values and then the window: the item grid's
// rows, the analysis and grade grids of each item, the charts and the data
// grid of the last one. The window is made as the program makes it (its
// constructor runs FormCreate); each load starts from the emptied project,
// as the open command leaves it.
//
// Two projects: 2048 items of 100 values (the largest project a file holds)
// and one item of 10,000 values. Each case reports the file's bytes.
//
// BM_SpcLoadMemory opens larger projects once each and reports the memory
// the open takes at its peak: the resident set's high-water mark
// (/proc/self/status VmHWM) over the resident set just before the open,
// the high-water mark set back to it first (clear_refs 5), per value.
#include "PeakMemory.h"
#include "SpcBenchProject.h"

#include "platform/win/WinApi.h"

#include "QuietQtMain.h"


#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ScratchFile()
{
    return (std::filesystem::temp_directory_path() / ("dravo-bench-" + std::to_string(::getpid()) + ".spf")).string();
}

// Holes: 150.0000 +- 0.0200, four decimals, as a measured diameter has.
constexpr TSpcBenchItems Holes{"Hole", 150.0, 0.02, 0.015, 4};

void Fail(benchmark::State& state, const char* reason)
{
    std::fprintf(stderr, "SpcFileBench: %s\n", reason);
    state.SkipWithError(reason);
}

void BM_SpcSave(benchmark::State& state)
{
    TSpcBenchProject p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), Holes);
    const std::string path = ScratchFile();
    for (auto _ : state)
        if (!p.window->SaveSpcFile(path)) return Fail(state, "save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_SpcLoad(benchmark::State& state)
{
    const size_t items = static_cast<size_t>(state.range(0));
    const std::string path = ScratchFile();
    {
        TSpcBenchProject source(static_cast<int>(items), static_cast<int>(state.range(1)), Holes);
        if (!source.window->SaveSpcFile(path)) return Fail(state, "save failed");
    }
    TSpcBenchProject p(0, 0, Holes);
    for (auto _ : state) {
        state.PauseTiming();
        p.window->ResetSpcView();
        p.window->Items.clear();
        state.ResumeTiming();
        p.window->LoadSpcFile(path);
        if (p.Boxes != 0 || p.window->Items.size() != items) return Fail(state, "load incomplete");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

using bench::RestartHighWaterMark;
using bench::StatusBytes;

void BM_SpcLoadMemory(benchmark::State& state)
{
    const size_t items = static_cast<size_t>(state.range(0));
    const int values = static_cast<int>(state.range(1));
    const std::string path = ScratchFile();
    TSpcBenchProject p(0, 0, Holes);
    {
        // Each item given its values at once, as taking values back out of
        // an item rebuilds it (AddValue value by value recomputes the
        // cumulative figures over every subgroup); the file does not depend
        // on the grids, so they are not filled on the way.
        std::vector<double> given(static_cast<size_t>(values));
        for (size_t i = 0; i < items; ++i) {
            TSpcStatistic item = TSpcBenchProject::Item(Holes, static_cast<int>(i));
            for (int k = 0; k < values; ++k)
                given[static_cast<size_t>(k)] = TSpcBenchProject::Value(Holes, static_cast<int>(i), values, k);
            item.Rebuild(given);
            p.window->Items.push_back(std::move(item));
        }
        if (!p.window->SaveSpcFile(path)) return Fail(state, "save failed");
    }
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        p.window->ResetSpcView();
        p.window->Items.clear();
        p.window->Items.shrink_to_fit();
        if (!RestartHighWaterMark()) return Fail(state, "the high-water mark cannot be set back");
        const double before = StatusBytes("VmRSS");
        state.ResumeTiming();
        p.window->LoadSpcFile(path);
        state.PauseTiming();
        peak = StatusBytes("VmHWM") - before;
        state.ResumeTiming();
        if (p.Boxes != 0 || p.window->Items.size() != items) return Fail(state, "load incomplete");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_value"] = peak / (static_cast<double>(items) * values);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_SpcSave)->Args({2048, 100})->Args({1, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpcLoad)->Args({2048, 100})->Args({1, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpcLoadMemory)
    ->Args({2048, 3000})
    ->Args({1, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
