// One overlay paint of a live frame (document elements on the live image and
// into the identification map) for documents of mixed elements: circles of
// 50 to 200 pixels, lines, points, arcs, ellipses and 100-point groups, at
// two segment lengths.
#include "measureui/MeasureUI.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

#include "QuietQtMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double Scale = 0.01;  // millimetres per pixel

struct TOverlayScene {
    TOverlayScene() : form(nullptr)
    {
        live = new TImage(&form, &form);
        live->SetBounds(0, 0, 640, 480);
        plot = new TImage(&form, &form);
        plot->SetBounds(0, 0, 640, 480);
        ui.SetRawImage(live);
        ui.SetCalibration(&calibration, nullptr);
        ui.SetDocument(&doc);
        ui.PlotImage = plot;
        double* a = calibration.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = Scale;
        a[4] = Scale;
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            const double u = 80 + (i * 37) % 480, v = 60 + (i * 53) % 360;
            const double r = (50 + (i * 7) % 151) * Scale;
            switch (i % 6) {
            case 0: {
                auto c = std::make_unique<TCircle>();
                c->Center.X = u * Scale;
                c->Center.Y = v * Scale;
                c->Radius = r;
                doc.Elements.push_back(std::move(c));
                break;
            }
            case 1: {
                auto l = std::make_unique<TLine>();
                l->Start.X = u * Scale;
                l->Start.Y = v * Scale;
                l->End.X = (u + 150) * Scale;
                l->End.Y = (v + 40) * Scale;
                l->Length = std::hypot(150, 40) * Scale;
                doc.Elements.push_back(std::move(l));
                break;
            }
            case 2: {
                auto p = std::make_unique<TPoint2D>();
                p->X = u * Scale;
                p->Y = v * Scale;
                doc.Elements.push_back(std::move(p));
                break;
            }
            case 3: {
                auto a = std::make_unique<TArc>();
                a->Center.X = u * Scale;
                a->Center.Y = v * Scale;
                a->Radius = r;
                a->StartAngle = 20.0;
                a->EndAngle = 200.0;
                a->IncludedAngle = 180.0;
                doc.Elements.push_back(std::move(a));
                break;
            }
            case 4: {
                auto e = std::make_unique<TEllipse>();
                e->Center.X = u * Scale;
                e->Center.Y = v * Scale;
                e->PrincipalCenter = e->Center;
                e->MA = r;
                e->MB = r * 0.6;
                e->FocalDistance = std::sqrt(e->MA * e->MA - e->MB * e->MB);
                doc.Elements.push_back(std::move(e));
                break;
            }
            default: {
                auto g = std::make_unique<TPoint2DCollect>();
                g->SetCount(100);
                for (int k = 0; k < 100; ++k) {
                    g->GetPoints()[k].X = (u + k) * Scale;
                    g->GetPoints()[k].Y = (v + 0.3 * k) * Scale;
                }
                doc.Elements.push_back(std::move(g));
                break;
            }
            }
        }
        for (size_t i = 0; i < doc.Elements.size(); ++i) ui.ElementIndices.push_back(static_cast<uint32_t>(i));
    }
    TForm form;
    TImage* live;
    TImage* plot;
    TCalibrate calibration;
    TGeometricSet doc;
    TMeasureUI ui;
};

void BM_DrawOverlay(benchmark::State& state)
{
    TOverlayScene scene;
    scene.Fill(static_cast<int>(state.range(0)));
    scene.ui.VsDist = static_cast<double>(state.range(1));
    for (auto _ : state) {
        scene.ui.DrawOverlay(0xFFFFFF, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_DrawOverlay)
    ->ArgNames({"elements", "VsDist"})
    ->ArgsProduct({{10, 100, 1000}, {20, 10}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
