// Reading an SPC item record rebuilds every subgroup's statistics, limits and
// capability indices from the stored values; it runs in time linear in the
// number of values.
#include "spc/SpcStatistic.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The record of an item with subgroups of five and `count` values around a
// nominal of 150 mm, as the SPC file holds it.
std::string ItemRecord(int count)
{
    const int n = 5;
    std::ostringstream out;
    out << "Hole 1\nCircle_Diameter\n" << n << "\n1\n150\n0.02\n-0.02\n150.02\n149.98\n"
        << count << "\n0\n" << count / n << "\n";
    for (int i = 0; i < count; ++i) {
        // Four decimals with a repeatable wobble, as a measured diameter has.
        char value[32];
        std::snprintf(value, sizeof value, "%.4f\n", 150.0 + 0.015 * std::sin(i * 12.9898));
        out << value;
    }
    return out.str();
}

void BM_SpcRecordLoad(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string record = ItemRecord(count);
    for (auto _ : state) {
        std::istringstream in(record);
        TSpcStatistic item;
        item.Read(in);
        benchmark::DoNotOptimize(item.Ppk);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_SpcRecordLoad)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
