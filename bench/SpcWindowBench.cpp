// The SPC window's work in the operator's time. While a program runs the live
// picture ticks every 150 ms, and the window's work lands on that tick: a
// click on an item of 2047 subgroups of 5 (statistics, the five charts and
// the data grid refilled), one new value of a run while the window is shown
// (the item, its statistics when they changed, the data grid's row and the
// item grid's row), and the chart picture the reports insert. Each figure is
// also given as the share of that 150 ms interval it takes.
//
// The window is made as the main window makes it at start-up: constructed,
// created (FormCreate), with its real grids and charts, in a program folder
// of its own so that "Chart.bmp" lands there.
#include "platform/vcl/Grids.h"
#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"
#include "texts/VmMessage.h"

#include "QuietQtMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double LiveIntervalMs = 150.0;
constexpr int Subgroups = 2047;
constexpr int SubgroupSize = 5;

// A program folder for the benchmark's own side files.
const std::string& BenchFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "dravo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        ::setenv("DRAVO_HOME", pattern.c_str(), 1);
        return pattern;
    }();
    return folder;
}

// A measured diameter of 150 mm with a repeatable wobble within its limits,
// and now and then one past them, so that the data grid marks some cells.
double Diameter(int i)
{
    return 150.0 + 0.015 * std::sin(i * 12.9898) + (i % 97 == 0 ? 0.03 : 0.0);
}

TSpcStatistic BigItem()
{
    TSpcStatistic item;
    item.Name = "Hole 1";
    item.Key = "Circle_Diameter";
    item.SubgroupSize = SubgroupSize;
    item.ElementNumber = 1;
    item.Nominal = 150.0;
    item.UpperLimit = 150.02;
    item.LowerLimit = 149.98;
    for (int i = 0; i < Subgroups * SubgroupSize; ++i) item.AddValue(Diameter(i));
    return item;
}

// The window as the start-up makes it, with the one big item in its list
// and its row shown.
std::unique_ptr<TSpcFm> MakeWindow(const TSpcStatistic& item)
{
    BenchFolder();
    // The constructor builds the form and creates it (FormCreate), as the
    // main window's start-up has it do.
    auto window = std::make_unique<TSpcFm>(nullptr);
    SpcFm = window.get();
    window->Items.push_back(item);
    window->ShowObjectRow(0);
    return window;
}

// The operator's click on the item's row.
void SelectItem(TSpcFm& window)
{
    bool canSelect = true;
    window.SpcObjectStrGdSelectCell(window.SpcObjectStrGd, 0, 1, canSelect);
}

void ReportShare(benchmark::State& state, std::chrono::steady_clock::duration spent)
{
    const double ms = std::chrono::duration<double, std::milli>(spent).count() /
                      static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["share_of_150ms_%"] = 100.0 * ms / LiveIntervalMs;
}

void BM_SpcSelectItem(benchmark::State& state)
{
    const TSpcStatistic item = BigItem();
    auto window = MakeWindow(item);
    window->Show();
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SelectItem(*window);
        spent += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(window->SpcAnalysisStrGd->Cells(1, 7));
    ReportShare(state, spent);
    SpcFm = nullptr;
}

// One value of a run reaching the shown item, as the document hands it over:
// the item takes it, the statistics grid follows when they changed, then the
// data grid's row and the item grid's row.
void BM_SpcNewSample(benchmark::State& state)
{
    const TSpcStatistic item = BigItem();
    auto window = MakeWindow(item);
    window->Show();
    SelectItem(*window);
    int i = Subgroups * SubgroupSize;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        // Past the data grid's last row the item is put back as it was, so
        // that every value lands on a row the grid shows.
        if (window->Items[0].ValueCount >= 2047 * SubgroupSize + SubgroupSize - 1) {
            state.PauseTiming();
            window->Items[0] = item;
            i = Subgroups * SubgroupSize;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        if (window->Items[0].AddValue(Diameter(i++))) window->FillStatistics(0);
        window->ShowNewSample();
        window->ShowObjectRow(0);
        spent += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(window->SpcObjectStrGd->Cells(3, 1));
    ReportShare(state, spent);
    SpcFm = nullptr;
}

// "Chart.bmp" of the selected item's charts, written for a report.
void BM_SpcSaveChartBitmap(benchmark::State& state)
{
    const TSpcStatistic item = BigItem();
    auto window = MakeWindow(item);
    window->Show();
    SelectItem(*window);
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->SaveChartBitmap();
        spent += std::chrono::steady_clock::now() - start;
    }
    ReportShare(state, spent);
    SpcFm = nullptr;
}

}  // namespace

BENCHMARK(BM_SpcSelectItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpcNewSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpcSaveChartBitmap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
