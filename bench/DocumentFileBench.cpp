// Saving and loading a measurement file of points, lines and circles, on a
// document bound to its view and both object trees, so the load's tree
// nodes and the final redraw are counted too.
#include "app/XTreeView.h"
#include "document/GeometricSet.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct TBoundDocument {
    TBoundDocument()
    {
        box = new TScrollBox(&form, &form);
        box->SetBounds(0, 0, 500, 420);
        view = new TImage(&form, box);
        view->SetBounds(0, 0, 495, 414);
        back = new TImage(&form, box);
        back->SetBounds(0, 0, 495, 414);
        back->Hide();
        tree = new TTreeView(&form, &form);
        xtree = new TXTreeView(&form, &form);
        doc.Init(nullptr, view, back, tree, xtree, nullptr, nullptr, box, nullptr);
    }
    // Points, lines and circles in turn over a 200 x 150 field, with values
    // that need all twelve digits.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            const double x = std::fmod(i * 37.71234567, 200.0) - 100.0;
            const double y = std::fmod(i * 23.31234567, 150.0) - 75.0;
            std::unique_ptr<TElement> e;
            if (i % 3 == 0) {
                auto p = std::make_unique<TPoint2D>();
                p->SetX(x);
                p->SetY(y);
                e = std::move(p);
            } else if (i % 3 == 1) {
                auto l = std::make_unique<TLine>();
                l->Start.SetX(x);
                l->Start.SetY(y);
                l->End.SetX(x + 12.3456789);
                l->End.SetY(y - 7.654321);
                l->UpdateLength();
                l->UpdateMidPoint();
                e = std::move(l);
            } else {
                auto c = std::make_unique<TCircle>();
                c->Center.SetX(x);
                c->Center.SetY(y);
                c->Radius = 3 + i % 5 / 3.0;
                c->Diameter = 2 * c->Radius;
                e = std::move(c);
            }
            e->Refresh(doc.Grid);
            e->UpdateWorldBounds();
            doc.Elements.push_back(std::move(e));
        }
    }

    TForm form{nullptr};
    TScrollBox* box;
    TImage* view;
    TImage* back;
    TTreeView* tree;
    TXTreeView* xtree;
    TGeometricSet doc;
};

std::string ScratchFile()
{
    return (std::filesystem::temp_directory_path() / ("dravo-bench-" + std::to_string(::getpid()) + ".vmf")).string();
}

void BM_SaveToFile(benchmark::State& state)
{
    ResetViewSettings();
    TBoundDocument d;
    d.Fill(static_cast<int>(state.range(0)));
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
    TBoundDocument d;
    d.Fill(static_cast<int>(state.range(0)));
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
