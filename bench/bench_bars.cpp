// Bars on a seven-block chart through the automation interface on the built-in engine: one
// bar (the 462 day-cell reads and the segments of "書込" in date mode), and many bars drawn
// and saved, whose time must grow with their number and no faster.
#include <benchmark/benchmark.h>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_writer.h"
#include "chart/chart_generator.h"
#include "engine/workbook.h"
#include "engine/xlsx/writer.h"
#include "seven_block_chart.h"

namespace {

const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();

void BM_OneBarSevenBlocks(benchmark::State& state) {
    chart::ChartRefs refs = bench::sevenBlockChart();
    bars::BarRequest r;
    r.divisions = 7;
    r.startDate = "2021/5/20";  // block 1 to block 3: three segments
    r.endDate = "2021/9/10";
    r.label = "配線工事";
    auto sheet = automation::builtinModel(refs.WorkSheet);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bars::writeBarByDates(refs.WorkSheet, r));
        state.PauseTiming();
        while (!sheet->shapes().empty()) sheet->removeShape(sheet->shapes().back().id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneBarSevenBlocks)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// N bars of three segments each, then the package written: what `tarvelo-cli bars` does
// with a plan of N lines. The complexity fit says whether the time is linear in N.
void BM_ManyBarsSaved(benchmark::State& state) {
    bars::BarRequest r;
    r.divisions = 7;
    r.startDate = "2021/5/20";
    r.endDate = "2021/9/10";
    r.label = "配線工事";
    for (auto _ : state) {
        state.PauseTiming();
        chart::ChartRefs refs = bench::sevenBlockChart();
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i) {
            r.startRow = r.endRow = 7 + i % 8;
            bars::writeBarByDates(refs.WorkSheet, r);
        }
        benchmark::DoNotOptimize(
            engine::xlsx::packageBytes(*automation::builtinModel(refs.WorkBook)));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManyBarsSaved)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 1 << 14)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
