// The DXF exchange: writing a drawing of 10,000 elements (points, lines,
// circles and arcs in turn), reading that file back into a document, and
// reading one SPLINE of 10,000 fit points (its curve built through them).
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/DocumentServices.h"
#include "geometry/Line.h"
#include "platform/vcl/ProgramFolder.h"
#include "reports/dxf/DxfObj.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

namespace {

// A multiple of four, so Elements() yields 2,500 of each kind. The read benchmark expects exactly
// this many elements back, so a drawing that loses even one ends as an error.
constexpr int ElementCount = 10000;

// Counts what it is handed; the reader's own work is what is measured.
class CountingDocument : public TDocumentServices {
public:
    void AddImageElement(const TImageElement*) override { ++Added; }
    void ShowNewElement() override {}
    void RedrawUnlessSuspended() override {}
    void DrawNewestOnBackImage() override {}
    void AddNodeForNewest() override {}
    // Starts at zero with each new document, so Read can compare it with the expected count after
    // a single pass.
    size_t Added = 0;
};

std::vector<std::unique_ptr<TElement>> Elements()
{
    std::vector<std::unique_ptr<TElement>> all;
    for (int i = 0; i < ElementCount; ++i) {
        // Each element is shifted from the last, so no two coincide: i = 0 lies at (100, 50) and i
        // = 9999 at (3799.63, 1149.89).
        const double x = 100.0 + 0.37 * i, y = 50.0 + 0.11 * i;
        switch (i % 4) {
        case 0: {
            auto p = std::make_unique<TPoint2D>();
            p->X = x;
            p->Y = y;
            all.push_back(std::move(p));
            break;
        }
        case 1: {
            auto l = std::make_unique<TLine>();
            l->Start.X = x;
            l->Start.Y = y;
            l->End.X = x + 10;
            l->End.Y = y - 3;
            all.push_back(std::move(l));
            break;
        }
        case 2: {
            auto c = std::make_unique<TCircle>();
            c->Center.X = x;
            c->Center.Y = y;
            c->Radius = 2.5;
            all.push_back(std::move(c));
            break;
        }
        default: {
            auto a = std::make_unique<TArc>();
            a->SetPointCount(3);
            // The third angle lies between the first two, so the points are not in order along the
            // arc. All three sit at distance 4 from (x, y), which agrees with the centre and
            // radius set before Compute runs.
            const double angles[] = {0.2, 1.4, 0.8};
            for (int k = 0; k < 3; ++k) {
                a->Points[k].X = x + 4 * std::cos(angles[k]);
                a->Points[k].Y = y + 4 * std::sin(angles[k]);
            }
            a->Center.X = x;
            a->Center.Y = y;
            a->Radius = 4;
            a->Compute();
            all.push_back(std::move(a));
        }
        }
    }
    return all;
}

// Returns an empty string when WriteFile fails; both callers test for that before using the text.
std::string WrittenDrawing(const std::vector<std::unique_ptr<TElement>>& elements)
{
    TDxfObj dxf;
    dxf.UnitCode = 4;
    // The benchmarks run beside the programs' folder.
    dxf.TemplateFolder = ProgramFolder() + "../bin/";
    dxf.BuildFromDocument(elements, false);
    std::ostringstream out;
    if (!dxf.WriteFile(out)) return {};
    return out.str();
}

void BM_DxfWrite10000Elements(benchmark::State& state)
{
    // Built once outside the loop, so the timing covers building the drawing and writing it as
    // text, not creating the elements.
    const auto elements = Elements();
    for (auto _ : state) {
        const std::string text = WrittenDrawing(elements);
        if (text.empty()) {
            state.SkipWithError("the templates were not found");
            // Google Benchmark allows leaving the loop early only after SkipWithError, so the two
            // belong together.
            return;
        }
        benchmark::DoNotOptimize(text.data());
    }
}

// Document, reader and stream are made anew in each pass, so the count starts at zero and the text
// is read from its beginning; their setup is timed too.
void Read(benchmark::State& state, const std::string& text, size_t expected)
{
    for (auto _ : state) {
        CountingDocument document;
        TDxfObj dxf(&document);
        std::istringstream in(text);
        dxf.ReadHeader(in);
        dxf.ReadEntities(in);
        if (document.Added != expected) {
            state.SkipWithError("not every entity was read");
            return;
        }
    }
}

void BM_DxfRead10000Elements(benchmark::State& state)
{
    const std::string text = WrittenDrawing(Elements());
    if (text.empty()) {
        state.SkipWithError("the templates were not found");
        return;
    }
    Read(state, text, ElementCount);
}

void BM_DxfReadSplineOf10000FitPoints(benchmark::State& state)
{
    std::ostringstream text;
    // Group 74 announces the number of fit points and must match the loop below.
    text << "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n100\nAcDbSpline\n71\n3\n74\n10000\n";
    for (int i = 0; i < 10000; ++i)
        text << " 11\n" << ClassicReal(100.0 + 0.002 * i) << "\n 21\n" << ClassicReal(50.0 + std::sin(0.01 * i)) << "\n 31\n0\n";
    text << "0\nENDSEC\n0\nEOF\n";
    // The whole spline counts as one element, however many fit points it has.
    Read(state, text.str(), 1);
}

}  // namespace

BENCHMARK(BM_DxfWrite10000Elements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfRead10000Elements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfReadSplineOf10000FitPoints)->Unit(benchmark::kMillisecond);
