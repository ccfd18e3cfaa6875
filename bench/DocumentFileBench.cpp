// Saving and loading a measurement file of points, lines and circles, on a
// document bound to its view and both object trees, so the load's tree
// nodes and the final redraw are counted too.
#include "DocumentScene.h"

#include "geometry/ViewSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchFile()
{
    return (std::filesystem::temp_directory_path() / ("dravo-bench-" + std::to_string(::getpid()) + ".vmf")).string();
}

void BM_SaveToFile(benchmark::State& state)
{
    ResetViewSettings();
    TDocumentScene d(true);
    d.Fill(static_cast<int>(state.range(0)), true);
    const std::string path = ScratchFile();
    for (auto _ : state) {
        if (!d.doc.SaveToFile(path)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_LoadFromFile(benchmark::State& state)
{
    ResetViewSettings();
    TDocumentScene d(true);
    d.Fill(static_cast<int>(state.range(0)), true);
    const std::string path = ScratchFile();
    if (!d.doc.SaveToFile(path)) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!d.doc.LoadFromFile(path)) state.SkipWithError("load failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["elements"] = static_cast<double>(d.doc.Elements.size());
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_SaveToFile)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromFile)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
