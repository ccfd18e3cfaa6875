// The document's full redraw (the fit-all view of a new element, taken by
// every construction while the view is not zoomed) over a mix of points,
// lines and circles, and the box selection over the whole view.
#include "document/GeometricSet.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The feature view as the main window lays it out, with its document.
struct TFeatureView {
    TFeatureView()
    {
        box = new TScrollBox(&form, &form);
        box->SetBounds(0, 0, 500, 420);
        view = new TImage(&form, box);
        view->SetBounds(0, 0, 495, 414);
        back = new TImage(&form, box);
        back->SetBounds(0, 0, 495, 414);
        back->Hide();
        doc.Init(nullptr, view, back, nullptr, nullptr, nullptr, nullptr, box, nullptr);
    }
    // Points, lines and circles in turn, spread over a 200 x 150 field.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            const double x = std::fmod(i * 37.7, 200.0) - 100.0;
            const double y = std::fmod(i * 23.3, 150.0) - 75.0;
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
                l->End.SetX(x + 12);
                l->End.SetY(y - 7);
                l->UpdateLength();
                l->UpdateMidPoint();
                e = std::move(l);
            } else {
                auto c = std::make_unique<TCircle>();
                c->Center.SetX(x);
                c->Center.SetY(y);
                c->Radius = 3 + i % 5;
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
    TGeometricSet doc;
};

void BM_RedrawAll(benchmark::State& state)
{
    ResetViewSettings();
    TFeatureView v;
    v.Fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        v.doc.RedrawAll();
        benchmark::DoNotOptimize(ViewScale);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SelectInWholeView(benchmark::State& state)
{
    ResetViewSettings();
    TFeatureView v;
    v.Fill(1000);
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
