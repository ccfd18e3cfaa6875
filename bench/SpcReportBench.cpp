// The reports of the SPC window, from the call to the file written: the
// current item to Excel and to Word (one item of 2047 subgroups of 5), the
// value sheet and the survey data sheet (2048 items of 25 values each)
// and the text file of every value (2048 items of 100 values each). The
// window is made as the program makes it (its constructor runs FormCreate)
// in a program folder of its own, its items defined and fed as the main
// window and the document feed them and the last one selected; "Chart.bmp"
// is written once before the Excel and Word cases, as their buttons write it.
//
// The office reports' file is written at the release of the last automation
// reference; their fixed waits run on the virtual clock and are not counted,
// and the desktop opener is recorded only. Each case reports the bytes of
// the file written.
#include "SpcBenchProject.h"

#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::string Home()
{
    static const std::string home = [] {
        const auto dir =
            std::filesystem::temp_directory_path() / ("dravo-spc-report-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return home;
}

// Piston rings: 74.000 +- 0.050, three decimals, now and then past a limit.
constexpr TSpcBenchItems Rings{"Ring", 74.0, 0.05, 0.06, 3};

void Fail(benchmark::State& state, const char* reason)
{
    std::fprintf(stderr, "SpcReportBench: %s\n", reason);
    state.SkipWithError(reason);
}

// Runs an office report on the project and takes its one file away after
// each run (not timed).
template <class Report>
void RunOfficeReport(benchmark::State& state, int items, int values, bool chartFirst, Report report)
{
    TSpcBenchProject p(items, values, Rings);
    if (chartFirst) p.window->SaveChartBitmap();
    double bytes = 0;
    for (auto _ : state) {
        report(*p.window);
        state.PauseTiming();
        const auto opened = RecordedOpenedDocuments();
        if (opened.size() != 1 || p.Boxes != 0) {
            ClearRecordedOpenedDocuments();
            return Fail(state, "no report written");
        }
        bytes = static_cast<double>(std::filesystem::file_size(opened[0].str()));
        std::filesystem::remove(opened[0].str());
        ClearRecordedOpenedDocuments();
        state.ResumeTiming();
    }
    state.counters["bytes"] = bytes;
}

void BM_ExportSpcToExcel(benchmark::State& state)
{
    RunOfficeReport(state, 1, static_cast<int>(state.range(0)) * 5, true, [](TSpcFm& w) { w.ExportSpcToExcel(); });
}

void BM_ExportSpcToWord(benchmark::State& state)
{
    RunOfficeReport(state, 1, static_cast<int>(state.range(0)) * 5, true, [](TSpcFm& w) { w.ExportSpcToWord(); });
}

void BM_WriteSpcInspectionSheet(benchmark::State& state)
{
    RunOfficeReport(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true,
                    [](TSpcFm& w) { w.WriteSpcInspectionSheet(); });
}

void BM_SpcSurveySheet(benchmark::State& state)
{
    RunOfficeReport(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false,
                    [](TSpcFm& w) { w.Btn_GCClick(w.Btn_GC); });
}

void BM_WriteSpcTextFile(benchmark::State& state)
{
    TSpcBenchProject p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), Rings);
    const AnsiString path = Home() + "values.txt";
    for (auto _ : state)
        if (!p.window->WriteSpcTextFile(path)) return Fail(state, "text file not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path.str()));
    std::filesystem::remove(path.str());
}

}  // namespace

// Subgroups of 5 of the one item.
BENCHMARK(BM_ExportSpcToExcel)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSpcToWord)->Arg(2047)->Unit(benchmark::kMillisecond);
// Items, values per item.
BENCHMARK(BM_WriteSpcInspectionSheet)->Args({2048, 25})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpcSurveySheet)->Args({2048, 25})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSpcTextFile)->Args({2048, 100})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("DRAVO_HOME", Home().c_str(), 1);
    QApplication app(argc, argv);
    UseVirtualClock(true);
    SetBeepSound(false);
    SetOpenedDocumentRecording(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Home());
    return 0;
}
