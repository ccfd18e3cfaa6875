// Opening the compensation setup form on a loaded compensation table:
// FillGrid until the grid holds every section of the three axes.
#include "machine/OpticalSetUpFm.h"
#include "machine/TarsinPciCounter.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>

namespace {

void BM_FillGridFromLoadedTable(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    // Only the card's tables are read: it need not be open.
    TTarsinPciCounter card;
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < sections; ++i) {
            card.Compensation.RulerReadouts[a].push_back(0.5f * static_cast<float>(i));
            card.Compensation.CalibratedValues[a].push_back(0.5f * static_cast<float>(i) + 0.0003f);
        }
    TOpticalSetUpFm form(nullptr);
    for (auto _ : state) {
        form.FillGrid(true, false, &card);
        benchmark::DoNotOptimize(form.OpticalRealStrGrid->Cells(sections, 6));
    }
    if (form.OpticalRealStrGrid->ColCount() != sections + 1)
        state.SkipWithError("the grid does not hold every section");
}

}  // namespace

BENCHMARK(BM_FillGridFromLoadedTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
