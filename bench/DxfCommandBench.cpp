// The DXF commands on the main window's document, the window started as the
// program's entry starts it (its creation binds the document to its
// pictures, trees and value grid):
//
// - BM_ImportCommand: File > Import DXF of a drawing of N LINE entities
//   through the command itself (the open dialog answered with the file), on
//   an empty document each time: the file read and checked, the unit set,
//   the elements added in one batch with the import flag, then the redraw.
// - BM_ImportReaderOnly: the reader's own share of that, the same file read,
//   checked and handed to a document that only counts.
// - BM_ExportDXF: TGeometricSet::ExportDXF of 10,000 points, lines and
//   circles into a file.
//
// The program folder is a temporary folder of each case holding the drawing
// templates of the build.
#include "DocumentScene.h"
#include "StartedProgram.h"

#include "app/MainForm.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "reports/dxf/DxfObj.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A millimetre drawing of count LINE entities over a 200 x 150 field.
std::string LineDrawing(int count)
{
    std::ostringstream out;
    out << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < count; ++i) {
        const double x = std::fmod(i * 37.71, 200.0) - 100.0;
        const double y = std::fmod(i * 23.31, 150.0) - 75.0;
        out << "0\nLINE\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n" << x + 12.3 << "\n21\n" << y - 7.6
            << "\n31\n0\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return out.str();
}

// The drawing templates of the build, beside the programs; false when one
// is missing.
bool CopyTemplates()
{
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
    std::error_code ec;
    for (const char* name : {"Header", "Header1", "Header1I", "Header2", "End"})
        if (!fs::copy_file(build / name, TStartedProgram::SideFile(name), fs::copy_options::overwrite_existing, ec))
            return false;
    return true;
}

// The main window started as the program's entry starts it
// (StartedProgram.h), in a program folder holding the drawing templates;
// every box is counted and answered with OK (the start's home search too:
// not Yes).
struct TDocumentWindow {
    TDocumentWindow()
    {
        ResetViewSettings();
        TemplatesReady = CopyTemplates();
        Responder().SetHandler([this](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            TDialogAnswer answer;
            answer.Result = IDOK;
            if (r.Kind == TDialogKind::OpenDialog || r.Kind == TDialogKind::SaveDialog) answer.Text = File.c_str();
            else ++Boxes;
            return answer;
        });
        form = &program.Start();
        Boxes = 0;
    }
    TGeometricSet& Doc() { return form->GeometricSet; }

    TStartedProgram program;
    TMainForm* form = nullptr;
    bool TemplatesReady = false;
    std::string File;
    int Boxes = 0;
};

void BM_ImportCommand(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TDocumentWindow w;
    if (!w.TemplatesReady) return state.SkipWithError("the drawing templates are not beside the programs");
    w.File = TStartedProgram::SideFile("lines.dxf");
    std::ofstream(w.File, std::ios::binary) << LineDrawing(count);
    for (auto _ : state) {
        state.PauseTiming();
        w.Doc().Clear();
        w.Doc().RedrawAll();
        state.ResumeTiming();
        w.form->DXFINPUT->Click();
    }
    if (w.Boxes != 0 || w.Doc().Elements.size() != static_cast<size_t>(count))
        return state.SkipWithError("the drawing was not imported");
    state.counters["elements"] = count;
}

// Counts what it is handed.
class CountingDocument : public TDocumentServices {
public:
    void AddImageElement(const TImageElement*) override { ++Added; }
    void ShowNewElement() override {}
    void RedrawUnlessSuspended() override {}
    void DrawNewestOnBackImage() override {}
    void AddNodeForNewest() override {}
    size_t Added = 0;
};

void BM_ImportReaderOnly(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string text = LineDrawing(count);
    for (auto _ : state) {
        CountingDocument document;
        TDxfObj dxf(&document);
        std::istringstream in(text);
        dxf.ReadHeader(in);
        float factor = 1.0f;
        DxfUnitFactor(factor, dxf.UnitCode);
        dxf.Scale *= factor;
        dxf.ApplyScale();
        dxf.ReadEntities(in);
        if (document.Added != static_cast<size_t>(count)) return state.SkipWithError("not every entity was read");
    }
    state.counters["elements"] = count;
}

void BM_ExportDXF(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TDocumentWindow w;
    if (!w.TemplatesReady) return state.SkipWithError("the drawing templates are not beside the programs");
    FillDocument(w.Doc(), count, true);
    w.Doc().RedrawAll();
    const std::string path = TStartedProgram::SideFile("export.dxf");
    for (auto _ : state)
        if (!w.Doc().ExportDXF(path.c_str(), false)) return state.SkipWithError("the drawing was not written");
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    state.counters["elements"] = count;
}

}  // namespace

BENCHMARK(BM_ImportCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportReaderOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDXF)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunStartedProgramBenchmarks(argc, argv); }
