// Formatting numbers with the codes offices use most: a million values each, the code
// parsed once and kept (the first call pays for it).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/number_format.h"

namespace {

void formatMillion(benchmark::State& state, const char* code) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int i = 0; i < 1'000'000; ++i)
            bytes += engine::formatNumber(1234.5 + i * 0.37, code).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}

BENCHMARK_CAPTURE(formatMillion, general, "General")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formatMillion, thousands, "#,##0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formatMillion, yen, "\"¥\"#,##0;[Red]\"¥\"-#,##0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formatMillion, percent, "0.00%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formatMillion, date, "yyyy/m/d")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formatMillion, era, "[$-411]ggge\"年\"m\"月\"d\"日\"")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
