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
#include "SpcBenchProject.h"

#include "platform/win/WinApi.h"

#include "QuietQtMain.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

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

}  // namespace

BENCHMARK(BM_SpcSave)->Args({2048, 100})->Args({1, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpcLoad)->Args({2048, 100})->Args({1, 10000})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
