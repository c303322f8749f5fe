// One bar on a seven-block chart through the automation interface on the built-in engine:
// the 462 day-cell reads and the segments of "書込" in date mode.
#include <benchmark/benchmark.h>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_writer.h"
#include "chart/chart_generator.h"
#include "engine/workbook.h"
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

}  // namespace

BENCHMARK_MAIN();
