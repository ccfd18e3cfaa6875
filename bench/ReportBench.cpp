// The Word and Excel reports of a document of points, lines and circles,
// from the call to the file written in "Reports" (the release of the last
// automation reference writes it). Excel's fixed 2000 ms wait after it is
// shown runs on the virtual clock and is not counted; the desktop opener
// is recorded only.
#include "DocumentScene.h"

#include "geometry/ViewSettings.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string Home()
{
    static const std::string home = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("dravo-report-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return home;
}

template <class Report>
void RunReport(benchmark::State& state, Report report)
{
    ResetViewSettings();
    TDocumentScene d(false);
    d.doc.ReportImage = new TImage(&d.form, &d.form);
    d.Fill(static_cast<int>(state.range(0)), true);
    double bytes = 0;
    for (auto _ : state) {
        report(d.doc);
        state.PauseTiming();
        const auto opened = RecordedOpenedDocuments();
        if (opened.size() != 1) state.SkipWithError("no report written");
        else bytes = static_cast<double>(std::filesystem::file_size(opened[0].str()));
        for (const AnsiString& f : opened) std::filesystem::remove(f.str());
        ClearRecordedOpenedDocuments();
        state.ResumeTiming();
    }
    state.counters["bytes"] = bytes;
}

void BM_ExportToExcel(benchmark::State& state) { RunReport(state, [](TGeometricSet& doc) { doc.ExportToExcel(); }); }
void BM_ExportToExcelWithImage(benchmark::State& state)
{
    RunReport(state, [](TGeometricSet& doc) { doc.ExportToExcelWithImage(); });
}
void BM_ExportToWord(benchmark::State& state) { RunReport(state, [](TGeometricSet& doc) { doc.ExportToWord(); }); }

}  // namespace

BENCHMARK(BM_ExportToExcel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToExcelWithImage)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToWord)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("DRAVO_HOME", Home().c_str(), 1);
    QApplication app(argc, argv);
    UseVirtualClock(true);
    SetOpenedDocumentRecording(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Home());
    return 0;
}
