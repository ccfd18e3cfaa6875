// Saving and loading a measurement file of points, lines and circles, a DXF
// drawing read into the document, and the undo of a deletion of every
// element: each on the main window's document, the window started as the
// program's entry starts it (its creation binds the document to its
// inspection picture, pick picture, both object trees, value grid and
// caption), so the tree nodes, the grid and the redraw are counted too.
//
// BM_LoadOverSave times one save and one load of the same document in each
// iteration and reports their ratio (load_per_save) with both times.
//
// BM_LoadMemory opens a document once and reports the memory the open takes
// at its peak: the resident set's high-water mark (/proc/self/status VmHWM)
// over the resident set just before the open, the high-water mark set back
// to it first (clear_refs 5), per element, with the file's bytes per element.
#include "DocumentScene.h"
#include "PeakMemory.h"
#include "StartedProgram.h"

#include "app/MainForm.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "reports/dxf/DxfObj.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchFile()
{
    return (std::filesystem::temp_directory_path() / ("dravo-bench-" + std::to_string(::getpid()) + ".vmf")).string();
}

// The main window started as the program's entry starts it
// (StartedProgram.h), its document bound by the start.
struct TDocumentWindow {
    TDocumentWindow()
    {
        ResetViewSettings();
        // A message box would end the case; it is counted and answered (the
        // start's home search with OK, not Yes).
        Responder().SetHandler([this](const TDialogRequest&) -> std::optional<TDialogAnswer> {
            ++Boxes;
            TDialogAnswer answer;
            answer.Result = IDOK;
            return answer;
        });
        form = &program.Start();
        Boxes = 0;
    }
    TGeometricSet& Doc() { return form->GeometricSet; }

    TStartedProgram program;
    TMainForm* form = nullptr;
    int Boxes = 0;
};

void Fail(benchmark::State& state, const char* reason)
{
    std::fprintf(stderr, "DocumentFileBench: %s\n", reason);
    state.SkipWithError(reason);
}

void BM_Save(benchmark::State& state)
{
    TDocumentWindow w;
    FillDocument(w.Doc(), static_cast<int>(state.range(0)), true);
    w.Doc().RedrawAll();
    const std::string path = ScratchFile();
    for (auto _ : state)
        if (!w.Doc().SaveToFile(path)) return Fail(state, "save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_Load(benchmark::State& state)
{
    TDocumentWindow w;
    const auto count = static_cast<size_t>(state.range(0));
    FillDocument(w.Doc(), static_cast<int>(count), true);
    const std::string path = ScratchFile();
    if (!w.Doc().SaveToFile(path)) return Fail(state, "save failed");
    for (auto _ : state)
        if (!w.Doc().LoadFromFile(path) || w.Doc().Elements.size() != count) return Fail(state, "load failed");
    state.counters["elements"] = static_cast<double>(w.Doc().Elements.size());
    std::filesystem::remove(path);
}

void BM_LoadOverSave(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    TDocumentWindow w;
    const auto count = static_cast<size_t>(state.range(0));
    FillDocument(w.Doc(), static_cast<int>(count), true);
    const std::string path = ScratchFile();
    double save = 0.0;
    double load = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!w.Doc().SaveToFile(path)) return Fail(state, "save failed");
        const auto t1 = Clock::now();
        if (!w.Doc().LoadFromFile(path) || w.Doc().Elements.size() != count) return Fail(state, "load failed");
        const auto t2 = Clock::now();
        save += std::chrono::duration<double>(t1 - t0).count();
        load += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = 1e3 * save / n;
    state.counters["load_ms"] = 1e3 * load / n;
    state.counters["load_per_save"] = save > 0.0 ? load / save : 0.0;
    std::filesystem::remove(path);
}

using bench::RestartHighWaterMark;
using bench::StatusBytes;

void BM_LoadMemory(benchmark::State& state)
{
    TDocumentWindow w;
    const auto count = static_cast<size_t>(state.range(0));
    FillDocument(w.Doc(), static_cast<int>(count), true);
    const std::string path = ScratchFile();
    if (!w.Doc().SaveToFile(path)) return Fail(state, "save failed");
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Doc().Clear();
        w.Doc().RedrawAll();
        if (!RestartHighWaterMark()) return Fail(state, "the high-water mark cannot be set back");
        const double before = StatusBytes("VmRSS");
        state.ResumeTiming();
        const bool loaded = w.Doc().LoadFromFile(path);
        state.PauseTiming();
        peak = StatusBytes("VmHWM") - before;
        state.ResumeTiming();
        if (!loaded || w.Doc().Elements.size() != count) return Fail(state, "load failed");
    }
    const double n = static_cast<double>(count);
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_element"] = peak / n;
    state.counters["bytes_per_element"] = static_cast<double>(std::filesystem::file_size(path)) / n;
    std::filesystem::remove(path);
}

// A drawing of points, lines and circles in turn, in millimetres.
std::string Drawing(int count)
{
    std::ostringstream out;
    out << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < count; ++i) {
        const double x = std::fmod(i * 37.71, 200.0) - 100.0;
        const double y = std::fmod(i * 23.31, 150.0) - 75.0;
        if (i % 3 == 0)
            out << "0\nPOINT\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n";
        else if (i % 3 == 1)
            out << "0\nLINE\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n" << x + 12.3 << "\n21\n"
                << y - 7.6 << "\n31\n0\n";
        else
            out << "0\nCIRCLE\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n" << 3 + i % 5 << "\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return out.str();
}

// The import command's steps on an empty document: header, unit factor, the
// entities read with the import flag set, then the redraw.
void BM_DxfImport(benchmark::State& state)
{
    TDocumentWindow w;
    const int count = static_cast<int>(state.range(0));
    const std::string text = Drawing(count);
    for (auto _ : state) {
        state.PauseTiming();
        w.Doc().Clear();
        w.Doc().RedrawAll();
        state.ResumeTiming();
        std::istringstream in(text);
        TDxfObj dxf(&w.Doc());
        dxf.ReadHeader(in);
        float factor = 1.0f;
        DxfUnitFactor(factor, dxf.UnitCode);
        dxf.Scale *= factor;
        w.Doc().DxfInputActive = true;
        dxf.ReadEntities(in);
        w.Doc().DxfInputActive = false;
        w.Doc().RedrawAll();
    }
    if (w.Doc().Elements.size() != static_cast<size_t>(count)) return Fail(state, "not every entity was read");
    state.counters["elements"] = count;
}

// Every element marked and deleted together, then the deletion undone.
void BM_UndoDeleteAll(benchmark::State& state)
{
    TDocumentWindow w;
    const auto count = static_cast<size_t>(state.range(0));
    FillDocument(w.Doc(), static_cast<int>(count), true);
    w.Doc().RebuildViews();
    w.Doc().RedrawAll();
    for (auto _ : state) {
        state.PauseTiming();
        w.Doc().Marks.resize(count);
        std::iota(w.Doc().Marks.begin(), w.Doc().Marks.end(), 0);
        w.Doc().DeleteMarkedElements();
        state.ResumeTiming();
        w.Doc().UndoDelete();
    }
    if (w.Doc().Elements.size() != count) return Fail(state, "the undo did not restore every element");
    state.counters["elements"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOverSave)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMemory)->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDeleteAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunStartedProgramBenchmarks(argc, argv); }
