// The SPC window's work in the operator's time. While a program runs the live
// picture ticks every 150 ms, and the window's work lands on that tick: a
// click on an item of 2047 subgroups of 5 (statistics, the five charts and
// the data grid refilled; the same item again, and back and forth between
// two items whose cells all change), one new value of a run while the window
// is shown (the item, its statistics when they changed, the data grid's row
// and the item grid's row), and the chart picture the reports insert. Each
// figure is also given as the share of that 150 ms interval it takes.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr double LiveIntervalMs = 150.0;
constexpr int Subgroups = 2047;
constexpr int SubgroupSize = 5;

// A program folder of the benchmark's own for the side files, removed with
// what it holds when the program ends.
class TBenchFolder {
public:
    TBenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dravo-spc-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        ::setenv("DRAVO_HOME", path_.c_str(), 1);
    }
    ~TBenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

void UseBenchFolder() { static const TBenchFolder folder; }

// A measured diameter of 150 mm with a repeatable wobble within its limits,
// and now and then one past them, so that the data grid marks some cells.
double Diameter(int i)
{
    return 150.0 + 0.015 * std::sin(i * 12.9898) + (i % 97 == 0 ? 0.03 : 0.0);
}

// An item of `subgroups` complete subgroups as opening its SPC file gives
// it: the record read back, which rebuilds every subgroup's statistics and
// limits from the values. Its values are the diameters from the first on.
TSpcStatistic BigItem(int subgroups, int first = 0)
{
    const int count = subgroups * SubgroupSize;
    std::ostringstream values;
    int out = 0;
    char text[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%.4f\n", Diameter(first + i));
        const double v = std::strtod(text, nullptr);
        out += v > 150.02 || v < 149.98 ? 1 : 0;
        values << text;
    }
    std::ostringstream record;
    record << "Hole 1\nCircle_Diameter\n" << SubgroupSize << "\n1\n150\n0.02\n-0.02\n150.02\n149.98\n" << count
           << "\n" << out << "\n" << subgroups << "\n"
           << values.str();
    std::istringstream in(record.str());
    TSpcStatistic item;
    item.Read(in);
    return item;
}

// The window as the start-up makes it, with the one big item in its list
// and its row shown.
std::unique_ptr<TSpcFm> MakeWindow(const TSpcStatistic& item)
{
    UseBenchFolder();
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
    const TSpcStatistic item = BigItem(Subgroups);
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

// The operator's clicks going back and forth between two items of 2047
// subgroups whose values differ, so that every cell of the data grid gets
// another text at each click (clicking the same item again writes the texts
// the cells already hold).
void BM_SpcSelectOtherItem(benchmark::State& state)
{
    const TSpcStatistic item = BigItem(Subgroups);
    auto window = MakeWindow(item);
    TSpcStatistic other = BigItem(Subgroups, 1);
    other.Name = "Hole 2";
    window->Items.push_back(other);
    window->ShowObjectRow(1);
    window->Show();
    int row = 1;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        row = 3 - row;
        const auto start = std::chrono::steady_clock::now();
        bool canSelect = true;
        window->SpcObjectStrGdSelectCell(window->SpcObjectStrGd, 0, row, canSelect);
        spent += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(window->SpcDataStrGd->Cells(1, 7));
    ReportShare(state, spent);
    SpcFm = nullptr;
}

// One value of a run reaching the shown item, as the document hands it over:
// the item takes it, the statistics grid follows when they changed, then the
// data grid's row and the item grid's row.
void BM_SpcNewSample(benchmark::State& state)
{
    // One subgroup short of the grid's last row, so that every value of the
    // next subgroup lands on a row the data grid shows; after that subgroup
    // the item is put back as it was.
    const TSpcStatistic item = BigItem(Subgroups - 1);
    auto window = MakeWindow(item);
    window->Show();
    SelectItem(*window);
    const int first = (Subgroups - 1) * SubgroupSize;
    int i = first;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        if (i == first + SubgroupSize) {
            state.PauseTiming();
            window->Items[0] = item;
            i = first;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        if (window->Items[0].AddValue(Diameter(i++)))
            window->FillStatistics(0);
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
    const TSpcStatistic item = BigItem(Subgroups);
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
BENCHMARK(BM_SpcSelectOtherItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpcNewSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpcSaveChartBitmap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
