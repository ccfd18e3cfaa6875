// The document's full redraw (the fit-all view of a new element, taken by
// every construction while the view is not zoomed) over a mix of points,
// lines and circles, and the box selection over the whole view.
#include "DocumentScene.h"

#include "geometry/ViewSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RedrawAll(benchmark::State& state)
{
    ResetViewSettings();
    TDocumentScene v(false);
    v.Fill(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        v.doc.RedrawAll();
        benchmark::DoNotOptimize(ViewScale);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SelectInWholeView(benchmark::State& state)
{
    ResetViewSettings();
    TDocumentScene v(false);
    v.Fill(1000, false);
    v.doc.RedrawAll();
    v.doc.Grid.SetDragStart(0, 0);
    v.doc.Grid.SetDragPoint(495, 414);
    v.doc.NormalizeSelectBox();
    for (auto _ : state) {
        v.doc.Marks.clear();
        v.doc.SelectInBox();
        benchmark::DoNotOptimize(v.doc.Marks.data());
    }
    state.counters["marked"] = static_cast<double>(v.doc.Marks.size());
}

}  // namespace

BENCHMARK(BM_RedrawAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectInWholeView)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
